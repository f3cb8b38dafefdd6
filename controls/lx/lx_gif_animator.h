// TLxImageControl and TLxGIFAnimator: a window-less control that paints a picture double-buffered, and the
// control that plays a GIF image's frames on the ticks of its own threaded timer.
//
// Frames are composed by the GIF disposal rules into a cached bitmap of the image's screen size. Ticks run on
// the main thread (the timer hands them over); AsyncDrawing is kept for form data but changes nothing, since
// painting from a worker thread into the parent's window is not safe.
#pragma once

#include "controls/lx/lx_timer.h"
#include "platform/controls/controls.h"
#include "platform/graphics/gif_image.h"

#include <memory>
#include <mutex>

class TLxImageControl : public TGraphicControl {
    DECLARE_CLASS(TLxImageControl, TGraphicControl)
public:
    explicit TLxImageControl(TComponent* AOwner);
    ~TLxImageControl() override;

protected:
    // Sizes the control to the picture.
    virtual void AdjustToImage() = 0;
    // Draws the picture on Canvas (the control's client area, already filled with Color).
    virtual void PaintFrame(TCanvas* Canvas) = 0;
    // Paints into an off-screen bitmap, then copies it in one go.
    void Paint() override;
    // Sizes to the picture and repaints it.
    void PictureChanged();
    void Resize() override;
    // The parent's colour under a transparent or empty picture.
    void PaintParentBackground(TCanvas* Canvas, const TRect& Rect);

    std::recursive_mutex lock_;
    bool drawing_ = false;
    TGraphic* graphic_ = nullptr;
};

class TLxGIFAnimator : public TLxImageControl {
    DECLARE_CLASS(TLxGIFAnimator, TLxImageControl)
public:
    explicit TLxGIFAnimator(TComponent* AOwner);
    ~TLxGIFAnimator() override;

    TGIFImage* Image() const { return image_.get(); }
    // Copies the picture.
    void SetImage(const TGIFImage* Value);
    bool Animate() const { return animate_; }
    void SetAnimate(bool Value);
    int FrameIndex() const { return frameIndex_; }
    // Values outside the frames are ignored.
    void SetFrameIndex(int Value);
    bool Loop() const { return loop_; }
    void SetLoop(bool Value) { loop_ = Value; }
    bool Stretch() const { return stretch_; }
    void SetStretch(bool Value);
    bool Center() const { return center_; }
    void SetCenter(bool Value);
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool Value);
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool Value);
    bool AsyncDrawing() const { return asyncDrawing_; }
    void SetAsyncDrawing(bool Value);

    // The current frame's display time: 0 with fewer than 2 frames, else its delay kept within 50 ms to 10 s.
    unsigned FrameInterval() const;
    // The picture shown for the current frame (composed on demand and cached).
    TBitmap* ComposedFrame();
    TLxTimer* AnimationTimer() const { return timer_; }

    TNotifyEvent OnStart, OnStop, OnChange, OnFrameChanged;

    static void Publish(TPublisher<TLxGIFAnimator>& p);

protected:
    void AdjustToImage() override;
    void PaintFrame(TCanvas* Canvas) override;
    void Loaded() override;
    void TimerTick(TObject* Sender);

private:
    void ImageChanged(TObject* Sender);
    void Compose(int Index);
    void DrawFrameAt(TCanvas* Canvas, TGIFFrame* Frame);
    void FillFrameRect(TCanvas* Canvas, TGIFFrame* Frame);

    std::unique_ptr<TGIFImage> image_;
    TLxTimer* timer_ = nullptr;
    bool animate_ = false;
    int frameIndex_ = -1;
    bool loop_ = true;
    bool stretch_ = false;
    bool center_ = false;
    bool transparent_ = true;
    bool autoSize_ = true;
    bool asyncDrawing_ = false;
    std::unique_ptr<TBitmap> cache_;
    int cacheIndex_ = -1;
    TColor cacheTransparent_ = clNone;
};
