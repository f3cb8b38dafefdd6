// TALProgressBar: gradient lines, the unfilled part, and the buffered painting of the progress bar.
#include "controls/misc/al_progress_bar.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/controls/controls_publish.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/winapi.h"

// Draws a progress bar in layers inside the frame_ bitmap, then copies frame_ to the control's
// canvas with one Draw. First the fill covers the whole control: a tiled bitmap, a gradient with
// one colour per pixel line, or a single colour. The unfilled part is then painted over in the
// background colour, and the border and the position text go on top. The tiled or gradient picture
// is kept in bar_, and BuildBar rebuilds it only when rebuild_ is set or the control's size has
// changed. SetPosition clears rebuild_ around its Repaint, so moving the bar reuses bar_. The free
// functions compute line colours and the unfilled rectangle and keep no state.
IMPLEMENT_CLASS(TALProgressBar)

const char kALProgressBarLinked = 1;

TColor GetGradientColor(TColor From, TColor To, int Index, int Count)
{
    // Index is 1-based. A Count of 0 or less leaves no valid index, so such a call always throws.
    if (Index < 1 || Index > Count)
        throw ERangeError("ColorIndex can't be less than 1 or greater than " + std::to_string(Count));
    const int32_t a = ColorToRGB(From);
    // With one step there is no interval to divide, since Count - 1 would be 0, so the start
    // colour is the answer.
    if (Count == 1)
        return a;
    const int32_t b = ColorToRGB(To);
    // Each 8-bit channel moves in equal steps. For example, a channel going from 0 to 255 at Index
    // 3 of Count 5 gives 0 + MulDiv(2, 255, 4) = 128, so the third of five lines is half way.
    auto channel = [&](int shift) {
        const int ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
        return (ca + MulDiv(Index - 1, cb - ca, Count - 1)) & 0xFF;
    };
    return RGBColor(channel(0), channel(8), channel(16));
}

std::vector<TColor> BarGradientLines(TBarColorStyle Style, TProgressDirection Direction, TColor Color1,
                                     TColor Color2, TColor Color3, int Length)
{
    // Every line starts as Color1, which is already the whole answer for cs1Color. A negative
    // Length gives an empty vector.
    std::vector<TColor> lines(static_cast<size_t>(std::max(Length, 0)), Color1);
    if (Style == cs1Color || Length <= 0)
        return lines;
    // Reversed directions start their gradient at the far end, where filling begins.
    const bool reversed = Direction == pdRightToLeft || Direction == pdBottomToTop;
    const bool three = Style == cs3Colors;
    TColor from1 = Color1, to1 = Color2, from2 = Color2, to2 = Color3;
    // Reversed, three colours run Color3 to Color2 and then Color2 to Color1. Two colours run
    // Color2 to Color1 over the whole length, and the second loop then has no lines.
    if (reversed) {
        from1 = three ? Color3 : Color2;
        to1 = three ? Color2 : Color1;
        from2 = Color2;
        to2 = Color1;
    }
    const int k = three ? Length / 2 : Length;
    for (int i = 1; i <= k; ++i)
        lines[static_cast<size_t>(i - 1)] = GetGradientColor(from1, to1, i, k);
    for (int j = k + 1; j <= Length; ++j)
        lines[static_cast<size_t>(j - 1)] = GetGradientColor(from2, to2, j - k, Length - k);
    return lines;
}

TRect BarUnfilledRect(TProgressDirection Direction, bool ShowBorder, int Width, int Height, int Position, int Min,
                      int Max)
{
    // The border takes one pixel on each side, so the fill length is measured inside it.
    const int b = ShowBorder ? 1 : 0;
    const TRect inner = Rect(b, b, Width - b, Height - b);
    const bool horizontal = Direction == pdLeftToRight || Direction == pdRightToLeft;
    const int length = horizontal ? inner.Width() : inner.Height();
    int filled = 0;
    // An empty range shows an empty bar instead of dividing by zero.
    if (Min < Position && Max != Min) {
        // share is the fraction of the range reached. For example, Min 0, Max 100 and Position 30
        // on a 198-pixel inner length give lrint(59.4) = 59 filled and 139 unfilled pixels. The
        // clamp keeps the result in 0..length.
        const double share = (double(Position) - Min) / std::abs(double(Max) - Min);
        filled = std::clamp(static_cast<int>(std::lrint(share * length)), 0, std::max(length, 0));
    }
    const int unfilled = length - filled;
    // The unfilled part lies on the side the filling grows towards: the right end for
    // left-to-right, the left end for right-to-left, and the top for bottom-to-top.
    switch (Direction) {
    case pdLeftToRight: return Rect(inner.Right - unfilled, inner.Top, inner.Right, inner.Bottom);
    case pdRightToLeft: return Rect(inner.Left, inner.Top, inner.Left + unfilled, inner.Bottom);
    case pdBottomToTop: return Rect(inner.Left, inner.Top, inner.Right, inner.Top + unfilled);
    case pdTopToBottom: break;
    }
    // Reached for pdTopToBottom, whose unfilled part is at the bottom.
    return Rect(inner.Left, inner.Bottom - unfilled, inner.Right, inner.Bottom);
}

TALProgressBar::TALProgressBar(TComponent* AOwner)
    : TGraphicControl(AOwner), barBitmap_(std::make_unique<TBitmap>()), frame_(std::make_unique<TBitmap>()),
      bar_(std::make_unique<TBitmap>())
{
    width_ = 200;
    height_ = 20;
    // The position text is drawn on the frame buffer's canvas, so that canvas takes the control
    // font. FontChanged keeps it in step.
    frame_->Canvas()->SetFont(Font());
}

TALProgressBar::~TALProgressBar() = default;

// Shared by the plain setters. An equal value is neither stored nor repainted. A different one
// repaints with rebuild_ set, so the bar buffer is rebuilt too.
template <class T>
void TALProgressBar::Change(T& Field, const T& Value)
{
    if (Field == Value)
        return;
    Field = Value;
    Repaint();
}

void TALProgressBar::SetMin(int Value) { Change(min_, Value); }
void TALProgressBar::SetMax(int Value) { Change(max_, Value); }
void TALProgressBar::SetDirection(TProgressDirection Value) { Change(direction_, Value); }
void TALProgressBar::SetBarColorStyle(TBarColorStyle Value) { Change(barColorStyle_, Value); }
void TALProgressBar::SetBarColor1(TColor Value) { Change(barColor1_, Value); }
void TALProgressBar::SetBarColor2(TColor Value) { Change(barColor2_, Value); }
void TALProgressBar::SetBarColor3(TColor Value) { Change(barColor3_, Value); }
void TALProgressBar::SetBackgroundColor(TColor Value) { Change(backgroundColor_, Value); }
void TALProgressBar::SetShowBorder(bool Value) { Change(showBorder_, Value); }
void TALProgressBar::SetBorderColor1(TColor Value) { Change(borderColor1_, Value); }
void TALProgressBar::SetBorderColor2(TColor Value) { Change(borderColor2_, Value); }
void TALProgressBar::SetShowPosText(bool Value) { Change(showPosText_, Value); }
void TALProgressBar::SetPosTextPrefix(const std::string& Value) { Change(posTextPrefix_, Value); }
void TALProgressBar::SetPosTextSuffix(const std::string& Value) { Change(posTextSuffix_, Value); }

// Repaints even when the picture is the same, because the bitmaps are not compared.
void TALProgressBar::SetBarBitmap(const TBitmap* Value)
{
    barBitmap_->Assign(Value);
    Repaint();
}

void TALProgressBar::SetPosition(int Value)
{
    // Values outside Min..Max are dropped without notice, and the old position stays.
    if (position_ == Value || Value < min_ || Value > max_)
        return;
    position_ = Value;
    // Moving the bar reuses the gradient or tiled picture.
    rebuild_ = false;
    Repaint();
    // Restored straight after the repaint, so any later change rebuilds bar_ again.
    rebuild_ = true;
}

void TALProgressBar::FontChanged()
{
    TGraphicControl::FontChanged();
    // frame_ may be null here; then there is no canvas to update and nothing is repainted.
    if (frame_) {
        frame_->Canvas()->SetFont(Font());
        Repaint();
    }
}

void TALProgressBar::BuildBar()
{
    // Counted for BarBuilds.
    ++barBuilds_;
    bar_->SetSize(width_, height_);
    TCanvas* c = bar_->Canvas();
    if (!barBitmap_->Empty()) {
        const int pw = barBitmap_->Width(), ph = barBitmap_->Height();
        // Tiles from the top-left corner. The <= bounds add one more, partial tile to cover the
        // right and bottom edges: a width of 200 with 64-pixel tiles draws columns at 0, 64, 128
        // and 192.
        for (int col = 0; col <= width_ / pw; ++col)
            for (int row = 0; row <= height_ / ph; ++row)
                c->Draw(col * pw, row * ph, barBitmap_.get());
        return;
    }
    // Horizontal bars get one gradient line per pixel column, vertical bars one per pixel row.
    const bool horizontal = direction_ == pdLeftToRight || direction_ == pdRightToLeft;
    const auto lines =
        BarGradientLines(barColorStyle_, direction_, barColor1_, barColor2_, barColor3_, horizontal ? width_ : height_);
    c->Brush()->SetStyle(bsSolid);
    for (size_t i = 0; i < lines.size(); ++i) {
        const int at = static_cast<int>(i);
        c->Brush()->SetColor(lines[i]);
        c->FillRect(horizontal ? Rect(at, 0, at + 1, height_) : Rect(0, at, width_, at + 1));
    }
}

void TALProgressBar::Paint()
{
    // A control with no area has nothing to draw, and no zero-sized buffer is made.
    if (width_ <= 0 || height_ <= 0)
        return;
    frame_->SetSize(width_, height_);
    TCanvas* c = frame_->Canvas();
    // While properties are still being read, the fill step is skipped, so no bar buffer is built
    // from half-set values.
    if (!ComponentState().Contains(csReading)) {
        if (!barBitmap_->Empty() || barColorStyle_ != cs1Color) {
            // bar_ is rebuilt unless SetPosition cleared rebuild_ and bar_ still matches the
            // control's size.
            if (rebuild_ || bar_->Width() != width_ || bar_->Height() != height_)
                BuildBar();
            c->Draw(0, 0, bar_.get());
        } else {
            // A single colour with no picture needs no buffer, so the frame is filled directly.
            c->Brush()->SetStyle(bsSolid);
            c->Brush()->SetColor(barColor1_);
            c->FillRect(Rect(0, 0, width_, height_));
        }
    }
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(backgroundColor_);
    // The background covers the unfilled part, so the fill shows only over the filled length.
    c->FillRect(BarUnfilledRect(direction_, showBorder_, width_, height_, position_, min_, max_));
    // One pixel wide: BorderColor1 along the top and left, BorderColor2 along the bottom and
    // right.
    if (showBorder_) {
        c->Pen()->SetColor(borderColor1_);
        c->MoveTo(width_ - 1, 0);
        c->LineTo(0, 0);
        c->LineTo(0, height_);
        c->Pen()->SetColor(borderColor2_);
        c->MoveTo(1, height_ - 1);
        c->LineTo(width_ - 1, height_ - 1);
        c->LineTo(width_ - 1, 0);
    }
    if (showPosText_) {
        const std::string text = posTextPrefix_ + std::to_string(position_) + posTextSuffix_;
        // bsClear lets the fill show behind the centred text.
        c->Brush()->SetStyle(bsClear);
        c->TextOut(width_ / 2 - c->TextWidth(text) / 2, height_ / 2 - c->TextHeight(text) / 2, text);
    }
    // The finished frame reaches the screen in one copy, so the partly drawn layers are never
    // seen.
    Canvas()->Draw(0, 0, frame_.get());
}

void TALProgressBar::Publish(TPublisher<TALProgressBar>& p)
{
    PublishControl(p, {clBtnFace, false, true});
    // The defaults given here equal the field initialisers in the header.
    p.Integer("Min", &TALProgressBar::Min, &TALProgressBar::SetMin, 0);
    p.Integer("Max", &TALProgressBar::Max, &TALProgressBar::SetMax, 100);
    p.Integer("Position", &TALProgressBar::Position, &TALProgressBar::SetPosition, 0);
    p.Enum("Direction", &TALProgressBar::Direction, &TALProgressBar::SetDirection, pdLeftToRight);
    p.Enum("BarColorStyle", &TALProgressBar::BarColorStyle, &TALProgressBar::SetBarColorStyle, cs3Colors);
    p.Color("BarColor1", &TALProgressBar::BarColor1, &TALProgressBar::SetBarColor1, clGreen);
    p.Color("BarColor2", &TALProgressBar::BarColor2, &TALProgressBar::SetBarColor2, clYellow);
    p.Color("BarColor3", &TALProgressBar::BarColor3, &TALProgressBar::SetBarColor3, clRed);
    p.Object("BarBitmap", &TALProgressBar::BarBitmap);
    p.Color("BackgroundColor", &TALProgressBar::BackgroundColor, &TALProgressBar::SetBackgroundColor, clBtnFace);
    p.Boolean("ShowBorder", &TALProgressBar::ShowBorder, &TALProgressBar::SetShowBorder, true);
    p.Color("BorderColor1", &TALProgressBar::BorderColor1, &TALProgressBar::SetBorderColor1, clBtnShadow);
    p.Color("BorderColor2", &TALProgressBar::BorderColor2, &TALProgressBar::SetBorderColor2, clBtnHighlight);
    p.Boolean("ShowPosText", &TALProgressBar::ShowPosText, &TALProgressBar::SetShowPosText, true);
    p.String("PosTextPrefix", &TALProgressBar::PosTextPrefix, &TALProgressBar::SetPosTextPrefix);
    p.String("PosTextSuffix", &TALProgressBar::PosTextSuffix, &TALProgressBar::SetPosTextSuffix, "%");
}
