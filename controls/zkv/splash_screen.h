// TZKVSplashScreen, a picture window shown for a while, with its form TSplashForm.
#pragma once

#include <memory>

#include "controls/zkv/paint_objects.h"
#include "controls/zkv/zkv_classes.h"
#include "platform/controls/forms.h"

class TZKVBackground;

// The splash window: it shows its picture and fires OnSplashDone (Sender = the form) when it closes.
class TSplashForm : public TForm {
    DECLARE_CLASS(TSplashForm, TForm)
public:
    explicit TSplashForm(TComponent* AOwner);
    ~TSplashForm() override;
    static void Publish(TPublisher<TSplashForm>& p);

    TBitmap* Picture() const { return picture_.get(); }
    TNotifyEvent OnRun;
    TNotifyEvent OnSplashDone;

protected:
    void Paint() override;
    void DoClose(TCloseAction& Action) override;

private:
    std::unique_ptr<TBitmap> picture_;
};

class TZKVSplashScreen : public TZKVExecComponent {
    DECLARE_CLASS(TZKVSplashScreen, TZKVExecComponent)
public:
    explicit TZKVSplashScreen(TComponent* AOwner);
    ~TZKVSplashScreen() override;
    static void Publish(TPublisher<TZKVSplashScreen>& p);

    // Shows the window for DelayInMsec. The wait handles the program's messages (painting, timers), while
    // the program's other windows take no input; it ends early when the window is freed meanwhile, and
    // then nothing more touches it. Returns True.
    bool Execute() override;

    TBitmap* Image() const { return image_.get(); }
    void SetImage(const TBitmap* Value);
    const TNotifyEvent& OnRun() const { return onRun_; }
    void SetOnRun(const TNotifyEvent& Value) { onRun_ = Value; }
    const TNotifyEvent& OnSplashDone() const { return onSplashDone_; }
    void SetOnSplashDone(const TNotifyEvent& Value) { onSplashDone_ = Value; }
    int SplashWidth() const { return width_; }
    void SetSplashWidth(int Value) { width_ = Value; }
    int SplashHeight() const { return height_; }
    void SetSplashHeight(int Value) { height_ = Value; }
    // Negative values are ignored.
    int DelayInMsec() const { return delay_; }
    void SetDelayInMsec(int Value);
    TZKVBackground* Background() const { return background_; }
    void SetBackground(TZKVBackground* Value);
    TZKVFrame* OutsideFrame() const { return outside_.get(); }
    void SetOutsideFrame(const TZKVFrame* Value) { outside_->Assign(Value); }
    TZKVFrame* InsideFrame() const { return inside_.get(); }
    void SetInsideFrame(const TZKVFrame* Value) { inside_->Assign(Value); }
    // Negative values are ignored.
    int Borderwidth() const { return borderwidth_; }
    void SetBorderwidth(int Value);
    bool Screencenter() const { return screencenter_; }
    void SetScreencenter(bool Value) { screencenter_ = Value; }

    // The picture the window shows: background, centred image, outside frame, inside frame.
    std::unique_ptr<TBitmap> Compose() const;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    std::unique_ptr<TBitmap> image_;
    TNotifyEvent onRun_;
    TNotifyEvent onSplashDone_;
    int width_ = 300;
    int height_ = 200;
    int delay_ = 0;
    TZKVBackground* background_ = nullptr;
    std::unique_ptr<TZKVFrame> outside_;
    std::unique_ptr<TZKVFrame> inside_;
    int borderwidth_ = 2;
    bool screencenter_ = false;
};
