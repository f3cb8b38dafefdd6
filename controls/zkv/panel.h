// TZKVPanel: a panel with an optional dialog frame, an outer and an inner frame of the set, a background and a
// 3-D caption.
#pragma once

#include <memory>

#include "controls/zkv/paint_objects.h"
#include "platform/controls/extctrls.h"

class TZKVBackground;

class TZKVPanel : public TCustomPanel {
    DECLARE_CLASS(TZKVPanel, TCustomPanel)
public:
    explicit TZKVPanel(TComponent* AOwner);
    ~TZKVPanel() override;
    static void Publish(TPublisher<TZKVPanel>& p);

    // Copies the description and recreates the window.
    TZKVFont3D* Font3D() const { return font3D_.get(); }
    void SetFont3D(const TZKVFont3D* Value);
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool Value);
    // Painted over the panel's face; the panel joins the background's client list.
    TZKVBackground* Background() const { return background_; }
    void SetBackground(TZKVBackground* Value);
    // Three rings at the edge, as a dialog's frame.
    bool DlgFrame() const { return dlgFrame_; }
    void SetDlgFrame(bool Value);
    TZKVFrame* FrameInner() const { return frameInner_.get(); }
    void SetFrameInner(const TZKVFrame* Value) { frameInner_->Assign(Value); }
    TZKVFrame* FrameOuter() const { return frameOuter_.get(); }
    void SetFrameOuter(const TZKVFrame* Value) { frameOuter_->Assign(Value); }
    // The gap between the outer and the inner frame; only values above 0 are taken.
    int Borderwidth() const { return borderwidth_; }
    void SetBorderwidth(int Value);

    // Where the caption goes: inside the dialog frame, the outer frame, the gap and the inner frame.
    TRect CaptionRect() const;

    void Notification(TComponent* AComponent, TOperation Operation) override;

protected:
    void Paint() override;
    // Children keep clear of every ring drawn; a frame of style frameNone takes no room.
    void AdjustClientRect(TRect& Rect) override;

private:
    void FrameChanged(TObject*);
    // R less every ring drawn inside it and the gap between the frames.
    TRect Inside(TRect R) const;

    std::unique_ptr<TZKVFont3D> font3D_;
    std::unique_ptr<TZKVFrame> frameInner_;
    std::unique_ptr<TZKVFrame> frameOuter_;
    bool autoSize_ = false;
    TZKVBackground* background_ = nullptr;
    bool dlgFrame_ = false;
    int borderwidth_ = 0;
};
