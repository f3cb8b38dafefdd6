// TAnimatedCursorImage: an animated cursor file read into icon frames.
#include "platform/graphics/ani_image.h"

#include "platform/graphics/bitmap.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/gif_image.h"
#include "platform/graphics/gif_texts.h"
#include "platform/rtl/exceptions.h"

// Loads an animated cursor by reading the rest of a stream into memory, parsing it with ReadAni,
// and loading each icon chunk into a TIconFrame through a temporary memory stream. Frames, default
// rate, title and author are replaced only after at least one icon has loaded, so a failed load
// keeps the earlier contents. A loaded cursor can be drawn into a TBitmap as a strip of equal
// cells, or into a TGIFImage with one frame per icon; saving always raises.
IMPLEMENT_CLASS(TIconFrame)
IMPLEMENT_CLASS(TAnimatedCursorImage)

TAnimatedCursorImage::TAnimatedCursorImage() = default;
TAnimatedCursorImage::~TAnimatedCursorImage() = default;

void TAnimatedCursorImage::LoadFromStream(TStream& Stream)
{
    const int64_t available = Stream.Size() - Stream.Position();
    // An empty remainder or one over 0x7FFFFFFF bytes is refused before a buffer of that size is
    // allocated.
    if (available <= 0 || available > 0x7FFFFFFF)
        lxgif::RaiseReadError();
    std::vector<uint8_t> bytes(static_cast<size_t>(available));
    Stream.ReadBuffer(bytes.data(), available);
    const lxgif::AniFile ani = lxgif::ReadAni(bytes.data(), bytes.size());
    // Frames are collected in a local vector, so an exception from ReadAni or the empty check
    // below leaves frames_ and the other fields untouched.
    std::vector<std::unique_ptr<TIconFrame>> frames;
    for (const lxgif::AniFrame& f : ani.frames) {
        auto frame = std::make_unique<TIconFrame>();
        try {
            TMemoryStream icon;
            icon.WriteBuffer(f.icon.data(), static_cast<int64_t>(f.icon.size()));
            icon.SetPosition(0);
            frame->Icon()->LoadFromStream(icon);
        } catch (const Exception&) {
            continue; // a frame whose icon does not load is dropped like one without an icon
        }
        frame->SetRate(f.rate);
        frames.push_back(std::move(frame));
    }
    if (frames.empty())
        lxgif::RaiseReadError();
    frames_ = std::move(frames);
    defaultRate_ = ani.defaultRate;
    title_ = ani.title;
    author_ = ani.author;
}

void TAnimatedCursorImage::LoadFromFile(const std::string& FileName)
{
    TFileStream stream(FileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(stream);
}

void TAnimatedCursorImage::SaveToStream(TStream&)
{
    throw EInvalidGraphicOperation(lxgif::AniSaveText());
}

void TAnimatedCursorImage::AssignToBitmap(TBitmap* Bitmap, TColor Background, bool Vertical) const
{
    // Every cell takes the largest icon width and height. For example, a 32x32 and a 48x48 icon
    // laid side by side give a 96x48 bitmap.
    int w = 0, h = 0;
    for (const auto& f : frames_) {
        w = std::max(w, f->Icon()->Width());
        h = std::max(h, f->Icon()->Height());
    }
    const int n = Count();
    Bitmap->SetPixelFormat(pf24bit);
    Bitmap->SetSize(Vertical ? w : w * n, Vertical ? h * n : h);
    TCanvas* c = Bitmap->Canvas();
    c->Brush()->SetColor(Background);
    c->FillRect(TRect(0, 0, Bitmap->Width(), Bitmap->Height()));
    for (int i = 0; i < n; ++i) {
        TIcon* icon = frames_[size_t(i)]->Icon();
        // Each icon is drawn at the top-left of its own cell, so smaller icons leave background to
        // their right and below.
        DrawIconEx(c->Handle(), Vertical ? 0 : i * w, Vertical ? i * h : 0, icon->Handle(), icon->Width(),
                   icon->Height(), 0, nullptr, DI_NORMAL);
    }
}

void TAnimatedCursorImage::AssignTo(TPersistent* Dest) const
{
    if (auto* gif = dynamic_cast<TGIFImage*>(Dest)) {
        // Assigning null empties the GIF first, so only this cursor's frames end up in it.
        gif->Assign(nullptr);
        gif->SetBackgroundColor(clWindow);
        for (const auto& f : frames_) {
            TIcon* icon = f->Icon();
            TBitmap bmp;
            bmp.SetPixelFormat(pf24bit);
            bmp.SetSize(icon->Width(), icon->Height());
            TCanvas* c = bmp.Canvas();
            c->Brush()->SetColor(clWindow);
            c->FillRect(TRect(0, 0, bmp.Width(), bmp.Height()));
            DrawIconEx(c->Handle(), 0, 0, icon->Handle(), icon->Width(), icon->Height(), 0, nullptr, DI_NORMAL);
            const int index = gif->AddFrame(&bmp);
            // rate * 100 / 6 equals rate * 1000 / 60, the rate in milliseconds. A rate of 6 gives
            // 100, and integer division turns a rate of 1 into 16.
            gif->Frame(index)->SetDelay(f->Rate() * 100 / 6);
        }
        // The GIF is set to show its first frame, unless no frame was added.
        if (gif->Count() > 0)
            gif->SetFrameIndex(0);
        return;
    }
    if (auto* bmp = dynamic_cast<TBitmap*>(Dest)) {
        AssignToBitmap(bmp, clWindow, false);
        return;
    }
    // Any other destination is passed to the base class.
    inherited::AssignTo(Dest);
}
