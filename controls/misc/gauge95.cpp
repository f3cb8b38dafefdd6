// TGauge95: size rule, lit boxes and the off-screen painting of the box gauge.
#include "controls/misc/gauge95.h"

#include <algorithm>
#include <cstdint>

#include "platform/controls/controls_publish.h"
#include "platform/controls/extctrls.h"
#include "platform/graphics/bitmap.h"

IMPLEMENT_CLASS(TGauge95)

const char kGauge95Linked = 1;

// The frame takes 1 pixel without a bevel and 3 with one; both the size fitting and the box
// rectangles depend on this.
int GaugeFrameWidth(TGaugeBevelStyle Bevel)
{
    return Bevel == gbsNone ? 1 : 3;
}

// Keeps room for at least one box and a content height of at least 3. Example: gbsLowered,
// BoxWidth 12, not aligned, 243 x 24 gives f 3, w 240, h 20, 20 boxes, and the size stays 243 x
// 24.
TGaugeFit FitGauge(TGaugeBevelStyle Bevel, int BoxWidth, bool Aligned, int Width, int Height)
{
    const int f = GaugeFrameWidth(Bevel);
    int w = std::max(Width - f, BoxWidth);
    int h = std::max(Height - f - 1, 3);
    TGaugeFit fit;
    fit.BoxCount = w / BoxWidth;
    // An unaligned gauge shrinks to whole boxes. An aligned one keeps the width its alignment gave
    // it, and any leftover pixels stay empty.
    if (!Aligned)
        w = fit.BoxCount * BoxWidth;
    fit.Width = w + f;
    fit.Height = h + f + 1;
    return fit;
}

int GaugeLitBoxes(int Progress, int MinValue, int MaxValue, int BoxCount)
{
    const int64_t range = int64_t{MaxValue} - MinValue;
    if (range == 0)
        return 0;
    // Computed in 64 bits so that a large range times BoxCount cannot overflow. Example: Progress
    // 50 in 0..100 with 20 boxes lights 50 × 20 / 100 = 10 boxes. The clamp covers a reversed
    // range or a progress outside it.
    const int64_t lit = (int64_t{Progress} - MinValue) * BoxCount / range;
    return static_cast<int>(std::clamp<int64_t>(lit, 0, BoxCount));
}

TRect GaugeBoxRect(TGaugeBevelStyle Bevel, int BoxWidth, int Height, int Index)
{
    // The frame line (when shown) plus a one-pixel margin lie before the first box.
    const int inset = Bevel == gbsNone ? 1 : 2;
    // Each box is BoxWidth - 2 wide, which leaves a 2-pixel gap before the next one. Example:
    // lowered bevel, BoxWidth 12, Height 24, Index 0 gives Rect(2, 2, 12, 22).
    const int left = inset + Index * BoxWidth;
    return Rect(left, inset, left + BoxWidth - 2, inset + Height - GaugeFrameWidth(Bevel) - 1);
}

TGauge95::TGauge95(TComponent* AOwner) : TGraphicControl(AOwner)
{
    controlStyle_.Include(csFramed);
    controlStyle_.Include(csOpaque);
    color_ = clBtnFace;
    width_ = 243;
    height_ = 24;
}

TGauge95::~TGauge95() = default;

void TGauge95::SetMinValue(int Value)
{
    if (minValue_ == Value)
        return;
    minValue_ = Value;
    Repaint();
}

void TGauge95::SetMaxValue(int Value)
{
    if (maxValue_ == Value)
        return;
    maxValue_ = Value;
    Repaint();
}

void TGauge95::SetProgress(int Value)
{
    // Values outside MinValue..MaxValue are dropped, not clamped.
    if (progress_ == Value || Value < minValue_ || Value > maxValue_)
        return;
    const int litBefore = GaugeLitBoxes(progress_, minValue_, maxValue_, boxCount_);
    progress_ = Value;
    // A search steps the gauge once per row: painting only when a box lights or goes out keeps a long run from
    // spending its time in thousands of identical paints.
    if (GaugeLitBoxes(progress_, minValue_, maxValue_, boxCount_) != litBefore)
        Repaint();
}

void TGauge95::AddProgress(int Value)
{
    // Summed in 64 bits so that the bounds check sees the true result and not a wrapped one.
    const int64_t next = int64_t{progress_} + Value;
    if (next < minValue_ || next > maxValue_)
        return;
    SetProgress(static_cast<int>(next));
}

double TGauge95::PercentDone() const
{
    // Equal bounds report 0 instead of dividing by zero.
    if (maxValue_ == minValue_)
        return 0;
    return (double(progress_) - minValue_) / (double(maxValue_) - minValue_) * 100.0;
}

void TGauge95::SetBevelStyle(TGaugeBevelStyle Value)
{
    if (bevelStyle_ == Value)
        return;
    const bool hadBevel = bevelStyle_ != gbsNone;
    bevelStyle_ = Value;
    const bool hasBevel = Value != gbsNone;
    // A bevel widens the frame from 1 to 3 pixels. The size changes by 2 so the boxes keep their
    // room, and SetBounds then refits.
    if (hadBevel != hasBevel) {
        const int d = hasBevel ? 2 : -2;
        SetBounds(left_, top_, width_ + d, height_ + d);
    }
    Invalidate();
}

void TGauge95::SetBoxColor(TColor Value)
{
    if (boxColor_ == Value)
        return;
    boxColor_ = Value;
    Invalidate();
}

void TGauge95::SetBoxCount(int Value)
{
    Value = std::max(Value, 1);
    if (boxCount_ == Value)
        return;
    boxCount_ = Value;
    // Resizes to the requested box count. SetBounds then recomputes boxCount_ from the fitted
    // width.
    AskForBoxes();
    Invalidate();
}

void TGauge95::SetBoxWidth(int Value)
{
    Value = std::max(Value, 3);
    if (boxWidth_ == Value)
        return;
    boxWidth_ = Value;
    AskForBoxes();
    Invalidate();
}

void TGauge95::AskForBoxes()
{
    // The width is the boxes plus the frame: for example 20 × 12 + 1 + 2 = 243.
    SetBounds(left_, top_, boxCount_ * boxWidth_ + 1 + (bevelStyle_ != gbsNone ? 2 : 0), height_);
}

void TGauge95::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    // While form data is loaded, the stored bounds are taken unchanged and boxCount_ keeps the
    // value that was read.
    if (!ComponentState().Contains(csLoading) && !ComponentState().Contains(csReading)) {
        const TGaugeFit fit = FitGauge(bevelStyle_, boxWidth_, align_ != alNone, AWidth, AHeight);
        boxCount_ = fit.BoxCount;
        AWidth = fit.Width;
        AHeight = fit.Height;
    }
    TGraphicControl::SetBounds(ALeft, ATop, AWidth, AHeight);
}

void TGauge95::Paint()
{
    // Composed off-screen and copied in one step, so advancing does not flicker.
    TBitmap buffer;
    buffer.SetSize(width_, height_);
    TCanvas* c = buffer.Canvas();
    TRect r = Rect(0, 0, width_, height_);
    if (bevelStyle_ == gbsLowered)
        Frame3D(c, r, clBtnShadow, clBtnHighlight, 1);
    else if (bevelStyle_ == gbsRaised)
        Frame3D(c, r, clBtnHighlight, clBtnShadow, 1);
    c->Brush()->SetStyle(bsSolid);
    // With ParentColor set and a parent present, the background follows the parent's colour.
    c->Brush()->SetColor(parentColor_ && parent_ ? parent_->Color() : color_);
    c->FillRect(r);
    // A disabled gauge still shows how many boxes are lit, but in the inactive caption colour.
    c->Brush()->SetColor(Enabled() ? boxColor_ : clInactiveCaption);
    const int lit = GaugeLitBoxes(progress_, minValue_, maxValue_, boxCount_);
    // Only the lit boxes are filled; the rest keep the background.
    for (int i = 0; i < lit; ++i)
        c->FillRect(GaugeBoxRect(bevelStyle_, boxWidth_, height_, i));
    Canvas()->Draw(0, 0, &buffer);
}

void TGauge95::Publish(TPublisher<TGauge95>& p)
{
    PublishControl(p, {clBtnFace, false, true});
    p.Integer("MinValue", &TGauge95::MinValue, &TGauge95::SetMinValue, 0);
    p.Integer("MaxValue", &TGauge95::MaxValue, &TGauge95::SetMaxValue, 100);
    p.Integer("Progress", &TGauge95::Progress, &TGauge95::SetProgress, 0);
    p.Enum("BevelStyle", &TGauge95::BevelStyle, &TGauge95::SetBevelStyle, gbsLowered);
    p.Color("BoxColor", &TGauge95::BoxColor, &TGauge95::SetBoxColor, clHighlight);
    p.Integer("BoxCount", &TGauge95::BoxCount, &TGauge95::SetBoxCount, 20);
    p.Integer("BoxWidth", &TGauge95::BoxWidth, &TGauge95::SetBoxWidth, 12);
}
