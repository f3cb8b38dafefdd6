// TZKVImage: a picture shown with a raised or sunken edge band, at the top-left corner or centred.
#include "controls/zkv/image3d.h"

#include <algorithm>
#include <cstdint>

#include "platform/controls/controls_publish.h"

// Keeps the picture and a 24-bit copy of it whose outer band is lightened or darkened; Paint only
// copies that finished image to its origin. Changes to the picture, band side, width or intensity
// rebuild the copy, while Center only moves it and so just repaints.
IMPLEMENT_CLASS(TZKVImage)

namespace {

uint8_t Lighter(uint8_t c, int Intensity)
{
    // Moves a channel toward 255 by Intensity/200 of the gap: c=100 with Intensity=100 gives 100 +
    // 155*100/200 = 177, and Intensity 200 gives 255.
    return static_cast<uint8_t>(c + (255 - c) * Intensity / 200);
}

uint8_t Darker(uint8_t c, int Intensity)
{
    // Moves a channel toward 0 the same way: c=100 with Intensity=100 gives 100 - 50 = 50, and
    // Intensity 200 gives 0.
    return static_cast<uint8_t>(c - c * Intensity / 200);
}

} // namespace

TZKVImage::TZKVImage(TComponent* AOwner)
    : TZKVGraphicControl(AOwner), picture_(std::make_unique<TBitmap>()), shown_(std::make_unique<TBitmap>())
{
    SetBounds(0, 0, 105, 105);
    picture_->OnChange = TNotifyEvent(this, &TZKVImage::PictureChanged);
}

TZKVImage::~TZKVImage()
{
    // Detached before the members are destroyed, so a change signalled by the picture cannot reach
    // Rebuild on a control being torn down.
    picture_->OnChange = nullptr;
}

void TZKVImage::Publish(TPublisher<TZKVImage>& p)
{
    PublishControl(p);
    p.Object("Picture", &TZKVImage::Picture);
    p.Boolean("Center", &TZKVImage::Center, &TZKVImage::SetCenter, false);
    p.Boolean("Border3DIn", &TZKVImage::Border3DIn, &TZKVImage::SetBorder3DIn, false);
    p.Integer("Borderwidth", &TZKVImage::Borderwidth, &TZKVImage::SetBorderwidth, 2);
    p.Integer("Intensity", &TZKVImage::Intensity, &TZKVImage::SetIntensity, 100);
}

void TZKVImage::SetPicture(const TBitmap* Value)
{
    if (Value) {
        picture_->Assign(Value); // signals the change
        return;
    }
    // A null picture gets no change signal, so the copy is rebuilt by hand.
    picture_->SetSize(0, 0);
    Rebuild();
}

void TZKVImage::SetCenter(bool Value)
{
    if (center_ == Value)
        return;
    center_ = Value;
    Invalidate();
}

void TZKVImage::SetBorder3DIn(bool Value)
{
    if (border3DIn_ == Value)
        return;
    border3DIn_ = Value;
    Rebuild();
}

void TZKVImage::SetBorderwidth(int Value)
{
    if (Value < 1 || Value == borderwidth_)
        return;
    borderwidth_ = Value;
    Rebuild();
}

void TZKVImage::SetIntensity(int Value)
{
    if (Value < 0 || Value > 200 || Value == intensity_)
        return;
    intensity_ = Value;
    Rebuild();
}

TPoint TZKVImage::PictureOrigin() const
{
    if (!center_)
        return Point(0, 0);
    // Integer halves: a 105-wide control and a 50-wide picture put the picture at x = 52 - 25 =
    // 27; a picture larger than the control gets a negative origin.
    return Point(Width() / 2 - shown_->Width() / 2, Height() / 2 - shown_->Height() / 2);
}

void TZKVImage::Rebuild()
{
    const int w = picture_->Empty() ? 0 : picture_->Width();
    const int h = picture_->Empty() ? 0 : picture_->Height();
    if (w <= 0 || h <= 0) {
        shown_->SetSize(0, 0);
        Invalidate();
        return;
    }
    // A 24-bit copy whatever the picture's own depth, so the band can be worked on byte by byte.
    shown_->SetPixelFormat(pf24bit);
    shown_->SetSize(w, h);
    BitBlt(shown_->Canvas()->Handle(), 0, 0, w, h, picture_->Canvas()->Handle(), 0, 0, SRCCOPY);

    // Example: a 10 by 6 picture with Borderwidth 5 gets a band of min(5, 3) = 3 pixels.
    const int band = std::min(borderwidth_, std::min(w, h) / 2);
    for (int y = 0; y < h; ++y) {
        auto* row = static_cast<uint8_t*>(shown_->ScanLine(y));
        for (int x = 0; x < w; ++x) {
            const int nearTopLeft = std::min(x, y);
            const int nearBottomRight = std::min(w - 1 - x, h - 1 - y);
            if (std::min(nearTopLeft, nearBottomRight) >= band)
                continue;
            // The corners are split on the diagonal between the two sides that meet there.
            const bool topLeft = nearTopLeft < nearBottomRight;
            // Ties go to the bottom-right side. Raised (Border3DIn false) lightens the top-left
            // side, and sunken darkens it.
            const bool lighter = topLeft != border3DIn_;
            uint8_t* px = row + 3 * x;
            // All three bytes get the same treatment, so the channel order within the row does not
            // matter.
            for (int i = 0; i < 3; ++i)
                px[i] = lighter ? Lighter(px[i], intensity_) : Darker(px[i], intensity_);
        }
    }
    Invalidate();
}

void TZKVImage::Paint()
{
    if (shown_->Empty())
        return;
    const TPoint at = PictureOrigin();
    BitBlt(Canvas()->Handle(), at.X, at.Y, shown_->Width(), shown_->Height(), shown_->Canvas()->Handle(), 0, 0,
           SRCCOPY);
}
