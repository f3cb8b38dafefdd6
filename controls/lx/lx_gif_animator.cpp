// TLxImageControl and TLxGIFAnimator: a double-buffered picture control and the GIF player on top of it.
#include "controls/lx/lx_gif_animator.h"

#include "platform/controls/controls_publish.h"
#include "platform/graphics/canvas.h"

IMPLEMENT_CLASS(TLxImageControl)
IMPLEMENT_CLASS(TLxGIFAnimator)

// ---- TLxImageControl ----------------------------------------------------------------------------------------

TLxImageControl::TLxImageControl(TComponent* AOwner) : TGraphicControl(AOwner)
{
    // csOpaque promises that the control covers every pixel itself. Paint keeps that promise by
    // filling the whole buffer with Color before the picture is drawn.
    controlStyle_.Include(csOpaque);
    width_ = 105;
    height_ = 105;
    SetParentColor(true);
}

TLxImageControl::~TLxImageControl() = default;

void TLxImageControl::Paint()
{
    // A zero or negative size has nothing to show, so no buffer is made and the lock is not taken.
    const int w = Width(), h = Height();
    if (w <= 0 || h <= 0)
        return;
    // lock_ is recursive because PaintFrame reaches ComposedFrame, which takes the same lock again
    // on this thread.
    std::lock_guard guard(lock_);
    TBitmap buffer;
    buffer.SetSize(w, h);
    TCanvas* c = buffer.Canvas();
    c->Brush()->SetColor(Color());
    c->FillRect(TRect(0, 0, w, h));
    // drawing_ stays true for the whole PaintFrame call, and the Done guard clears it even if
    // PaintFrame throws. PictureChanged reads it so that a change raised while painting does not
    // invalidate from inside Paint.
    drawing_ = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{drawing_};
    PaintFrame(c);
    // The finished buffer is copied in one draw, so the screen never shows the fill without the
    // picture.
    Canvas()->Draw(0, 0, &buffer);
}

void TLxImageControl::PictureChanged()
{
    // While the component is being destroyed, nothing is resized or repainted.
    if (ComponentState().Contains(csDestroying))
        return;
    AdjustToImage();
    // During Paint the frame being drawn already reflects the change, so a repaint is requested
    // only from outside Paint.
    if (!drawing_)
        Invalidate();
}

void TLxImageControl::Resize()
{
    inherited::Resize();
    AdjustToImage();
}

void TLxImageControl::PaintParentBackground(TCanvas* Canvas, const TRect& Rect)
{
    // Without a parent the control falls back to its own colour.
    Canvas->Brush()->SetColor(Parent() ? Parent()->Color() : Color());
    Canvas->FillRect(Rect);
}

// ---- TLxGIFAnimator -----------------------------------------------------------------------------------------

TLxGIFAnimator::TLxGIFAnimator(TComponent* AOwner) : TLxImageControl(AOwner), image_(std::make_unique<TGIFImage>())
{
    graphic_ = image_.get();
    // Every change to the GIF, such as a load or an Assign, arrives at ImageChanged, which drops
    // the composed cache and re-reads the frame index.
    image_->OnChange = TNotifyEvent(this, &TLxGIFAnimator::ImageChanged);
    timer_ = new TLxTimer(this);
    timer_->SetEnabled(false);
    // The timer starts stopped with interval 0. SetAnimate installs the tick handler and the real
    // interval.
    timer_->SetInterval(0);
}

TLxGIFAnimator::~TLxGIFAnimator()
{
    // Events are cleared first so that teardown calls back into no handler. The timer is stopped
    // and unhooked before the image and cache go, so no tick runs against a half-destroyed
    // control.
    OnStart = nullptr;
    OnStop = nullptr;
    OnChange = nullptr;
    OnFrameChanged = nullptr;
    timer_->SetEnabled(false);
    timer_->SetOnTimer(nullptr);
    image_->OnChange = nullptr;
    cache_.reset();
}

void TLxGIFAnimator::SetImage(const TGIFImage* Value)
{
    // Assign fires image_->OnChange, and so ImageChanged, on this thread while the recursive lock
    // is already held.
    std::lock_guard guard(lock_);
    image_->Assign(Value);
}

void TLxGIFAnimator::ImageChanged(TObject*)
{
    {
        std::lock_guard guard(lock_);
        // After a change the frames may differ entirely, so cacheIndex_ -1 forces a full rebuild
        // on the next Compose.
        cache_.reset();
        cacheIndex_ = -1;
        frameIndex_ = image_->FrameIndex();
        timer_->SetInterval(FrameInterval());
    }
    // PictureChanged and OnChange run after the lock is released, so handlers never run while it
    // is held.
    PictureChanged();
    OnChange(this);
}

unsigned TLxGIFAnimator::FrameInterval() const
{
    // With one frame, or an index out of range, the interval is 0. Otherwise the delay is clamped:
    // delay 20 gives 50, 300 stays 300, and 60000 gives 10000.
    if (frameIndex_ < 0 || frameIndex_ >= image_->Count() || image_->Count() < 2)
        return 0;
    return std::clamp<unsigned>(image_->Frame(frameIndex_)->Delay(), 50, 10000);
}

void TLxGIFAnimator::SetFrameIndex(int Value)
{
    // Out-of-range or unchanged values return before any event or repaint.
    if (Value < 0 || Value >= image_->Count() || Value == frameIndex_)
        return;
    {
        std::lock_guard guard(lock_);
        frameIndex_ = Value;
        timer_->SetInterval(FrameInterval());
    }
    OnFrameChanged(this);
    PictureChanged();
}

void TLxGIFAnimator::SetStretch(bool Value)
{
    if (Value == stretch_)
        return;
    stretch_ = Value;
    PictureChanged();
}

void TLxGIFAnimator::SetCenter(bool Value)
{
    if (Value == center_)
        return;
    center_ = Value;
    PictureChanged();
}

void TLxGIFAnimator::SetTransparent(bool Value)
{
    if (Value == transparent_)
        return;
    {
        std::lock_guard guard(lock_);
        transparent_ = Value;
        cache_.reset();
        cacheIndex_ = -1;
    }
    PictureChanged();
}

void TLxGIFAnimator::SetAutoSize(bool Value)
{
    if (Value == autoSize_)
        return;
    autoSize_ = Value;
    PictureChanged();
}

void TLxGIFAnimator::SetAsyncDrawing(bool Value)
{
    asyncDrawing_ = Value;
}

void TLxGIFAnimator::SetAnimate(bool Value)
{
    if (Value == animate_)
        return;
    // animate_ mirrors what the timer reports after enabling, not the requested value.
    if (Value) {
        timer_->SetOnTimer(TNotifyEvent(this, &TLxGIFAnimator::TimerTick));
        timer_->SetInterval(FrameInterval());
        timer_->SetEnabled(true);
        animate_ = timer_->Enabled();
        OnStart(this);
    } else {
        timer_->SetEnabled(false);
        timer_->SetOnTimer(nullptr);
        animate_ = false;
        OnStop(this);
        // The repaint shows the frame on which the ticks stopped.
        PictureChanged();
    }
}

void TLxGIFAnimator::TimerTick(TObject*)
{
    // Hidden controls, single-frame images and parents without a window skip the tick entirely.
    // The frame index does not advance, so playback pauses instead of jumping ahead.
    if (!Visible() || image_->Count() < 2 || !Parent() || !Parent()->HandleAllocated())
        return;
    std::lock_guard guard(lock_);
    // The index wraps: with 4 frames, index 3 goes to 0.
    frameIndex_ = frameIndex_ + 1 >= image_->Count() ? 0 : frameIndex_ + 1;
    OnFrameChanged(this);
    Invalidate();
    timer_->SetInterval(FrameInterval());
    // Without Loop, play stops when the index returns to 0, after the last frame was shown once.
    // SetAnimate then runs under the held recursive lock.
    if (!loop_ && frameIndex_ == 0)
        SetAnimate(false);
}

void TLxGIFAnimator::AdjustToImage()
{
    // While loading, sizing waits for Loaded. AutoSize uses the GIF's logical screen size, not the
    // current frame's size.
    if (ComponentState().Contains(csLoading) || !autoSize_ || image_->Empty())
        return;
    const int w = image_->ScreenWidth(), h = image_->ScreenHeight();
    if (w != Width() || h != Height())
        SetBounds(Left(), Top(), w, h);
}

void TLxGIFAnimator::Loaded()
{
    inherited::Loaded();
    // After streaming, AutoSize is applied and one repaint is made with the final property values.
    PictureChanged();
}

void TLxGIFAnimator::DrawFrameAt(TCanvas* Canvas, TGIFFrame* Frame)
{
    TBitmap* bmp = Frame->Bitmap();
    if (!bmp || bmp->Empty())
        return;
    // Frames with a transparency key are drawn with that fixed key. Frames without one are drawn
    // opaque.
    const bool keyed = Frame->TransparentColor() != static_cast<TColor>(lxgif::kGifNoColor);
    if (keyed) {
        bmp->SetTransparentColor(Frame->TransparentColor());
        bmp->SetTransparentMode(tmFixed);
    }
    bmp->SetTransparent(keyed);
    Canvas->Draw(Frame->Left(), Frame->Top(), bmp);
}

void TLxGIFAnimator::FillFrameRect(TCanvas* Canvas, TGIFFrame* Frame)
{
    Canvas->FillRect(
        TRect(Frame->Left(), Frame->Top(), Frame->Left() + Frame->Width(), Frame->Top() + Frame->Height()));
}

// Compose expects its caller to hold lock_. It updates cache_, cacheIndex_ and cacheTransparent_.
void TLxGIFAnimator::Compose(int Index)
{
    const int count = image_->Count();
    // An empty image leaves no cache, so ComposedFrame returns null.
    if (count == 0) {
        cache_.reset();
        cacheIndex_ = -1;
        return;
    }
    // Out-of-range indexes are clamped, for example -1 becomes 0.
    Index = std::clamp(Index, 0, count - 1);
    if (cache_ && cacheIndex_ == Index)
        return;
    // Going on from the frame before: undo what it asked to undo, then draw the new one over it.
    if (cache_ && Index > 0 && cacheIndex_ == Index - 1 && image_->Frame(Index - 1)->Disposal() != 3) {
        TCanvas* c = cache_->Canvas();
        // Disposal 3 is excluded above because the picture from before the previous frame is not
        // kept, so that case falls through to a full rebuild.
        if (image_->Frame(Index - 1)->Disposal() == 2)
            FillFrameRect(c, image_->Frame(Index - 1));
        DrawFrameAt(c, image_->Frame(Index));
        cacheIndex_ = Index;
        return;
    }
    const int sw = image_->ScreenWidth(), sh = image_->ScreenHeight();
    auto bmp = std::make_unique<TBitmap>();
    bmp->SetPixelFormat(pf24bit);
    bmp->SetSize(sw, sh);
    // A key on the target frame wins and also becomes the transparency key of the result.
    // Otherwise the image background is used when the image is transparent, and clWindow in every
    // other case.
    TColor background = clWindow;
    TColor key = clNone;
    const TColor frameKey = image_->Frame(Index)->TransparentColor();
    if (frameKey != static_cast<TColor>(lxgif::kGifNoColor)) {
        background = key = frameKey;
    } else if (image_->BackgroundColor() != static_cast<TColor>(lxgif::kGifNoColor) && image_->Transparent()) {
        background = image_->BackgroundColor();
    }
    TCanvas* c = bmp->Canvas();
    c->Brush()->SetColor(background);
    c->FillRect(TRect(0, 0, sw, sh));
    int first = Index;
    // The walk goes back to a frame from which drawing can start. That frame covers the whole
    // screen and is either opaque or an earlier frame disposed to background. For example, with
    // frames 0 to 5 and frame 3 full and opaque, Index 5 starts at 3.
    for (; first > 0; --first) {
        TGIFFrame* f = image_->Frame(first);
        const bool covers = f->Left() == 0 && f->Top() == 0 && f->Width() >= sw && f->Height() >= sh;
        const bool opaque = f->TransparentColor() == static_cast<TColor>(lxgif::kGifNoColor);
        if (covers && (opaque || (first < Index && f->Disposal() == 2)))
            break;
    }
    for (int i = first; i < Index; ++i) {
        TGIFFrame* f = image_->Frame(i);
        switch (f->Disposal()) {
            case 2:
                // The start frame's area is already background, so only later disposal-2 frames
                // are filled. A disposal-2 start frame is not drawn at all.
                if (i > first)
                    FillFrameRect(c, f);
                break;
            // A disposal-3 frame restores what lay under it, so skipping it leaves the canvas as
            // it was.
            case 3:
                break;
            default:
                DrawFrameAt(c, f); // 0, 1 and the reserved values: left in place
        }
    }
    DrawFrameAt(c, image_->Frame(Index));
    // The key is applied only when the control is Transparent. cacheTransparent_ keeps the key so
    // that PaintFrame can set the bitmap's mode on each paint.
    if (key != clNone && transparent_) {
        bmp->SetTransparentColor(key);
        bmp->SetTransparentMode(tmFixed);
        bmp->SetTransparent(true);
    }
    cache_ = std::move(bmp);
    cacheIndex_ = Index;
    cacheTransparent_ = key;
}

TBitmap* TLxGIFAnimator::ComposedFrame()
{
    std::lock_guard guard(lock_);
    // The returned bitmap belongs to cache_ and stays valid until the next image, frame or
    // transparency change rebuilds it.
    Compose(frameIndex_);
    return cache_.get();
}

void TLxGIFAnimator::PaintFrame(TCanvas* Canvas)
{
    const TRect client(0, 0, Width(), Height());
    // The parent's colour shows under a transparent or empty image.
    if (image_->Transparent() || image_->Empty())
        PaintParentBackground(Canvas, client);
    const int sw = image_->ScreenWidth(), sh = image_->ScreenHeight();
    if (sw < 1 || sh < 1)
        return;
    TBitmap* bmp = ComposedFrame();
    if (!bmp)
        return;
    // With neither Stretch nor Center, the image is drawn at its natural size at the top left.
    // With Center, a 200x100 client and a 50x40 image give (75,30,125,70).
    TRect r(0, 0, sw, sh);
    if (stretch_)
        r = client;
    else if (center_)
        r = TRect((client.Width() - sw) / 2, (client.Height() - sh) / 2, 0, 0);
    if (!stretch_ && center_) {
        r.Right = r.Left + sw;
        r.Bottom = r.Top + sh;
    }
    // The bitmap's canvas stays locked during StretchDraw. The Unlock guard releases it on every
    // exit.
    bmp->Canvas()->Lock();
    struct Unlock {
        TBitmap* b;
        ~Unlock() { b->Canvas()->Unlock(); }
    } unlock{bmp};
    bmp->SetTransparent(cacheTransparent_ != clNone && transparent_);
    Canvas->StretchDraw(r, bmp);
}

void TLxGIFAnimator::Publish(TPublisher<TLxGIFAnimator>& p)
{
    PublishControl(p, {clBtnFace, true, true});
    p.Object("Image", &TLxGIFAnimator::Image);
    p.Boolean("AutoSize", &TLxGIFAnimator::AutoSize, &TLxGIFAnimator::SetAutoSize, true);
    p.Boolean("Center", &TLxGIFAnimator::Center, &TLxGIFAnimator::SetCenter, false);
    p.Boolean("Stretch", &TLxGIFAnimator::Stretch, &TLxGIFAnimator::SetStretch, false);
    p.Boolean("Transparent", &TLxGIFAnimator::Transparent, &TLxGIFAnimator::SetTransparent, true);
    p.Boolean("Loop", &TLxGIFAnimator::Loop, &TLxGIFAnimator::SetLoop, true);
    p.Boolean("AsyncDrawing", &TLxGIFAnimator::AsyncDrawing, &TLxGIFAnimator::SetAsyncDrawing, false);
    p.Integer("FrameIndex", &TLxGIFAnimator::FrameIndex, &TLxGIFAnimator::SetFrameIndex, 0);
    p.Boolean("Animate", &TLxGIFAnimator::Animate, &TLxGIFAnimator::SetAnimate, false);
    p.Event(
        "OnStart", [](const TLxGIFAnimator* c) -> const auto& { return c->OnStart; },
        [](TLxGIFAnimator* c, const auto& e) { c->OnStart = e; });
    p.Event(
        "OnStop", [](const TLxGIFAnimator* c) -> const auto& { return c->OnStop; },
        [](TLxGIFAnimator* c, const auto& e) { c->OnStop = e; });
    p.Event(
        "OnChange", [](const TLxGIFAnimator* c) -> const auto& { return c->OnChange; },
        [](TLxGIFAnimator* c, const auto& e) { c->OnChange = e; });
    p.Event(
        "OnFrameChanged", [](const TLxGIFAnimator* c) -> const auto& { return c->OnFrameChanged; },
        [](TLxGIFAnimator* c, const auto& e) { c->OnFrameChanged = e; });
}
