// TFenkGradient: the eight gradient patterns, the sunken frame and the kept buffer.
#include "controls/misc/fenk_gradient.h"

#include <cmath>
#include <cstdint>

#include "platform/controls/controls_publish.h"
#include "platform/controls/extctrls.h"

IMPLEMENT_CLASS(TFenkGradient)

const char kFenkGradientLinked = 1;

TColor GradientStepColor(TColor Begin, TColor End, int Step, int Steps)
{
    const int32_t b = ColorToRGB(Begin), e = ColorToRGB(End);
    auto channel = [&](int shift) {
        const int cb = (b >> shift) & 0xFF, ce = (e >> shift) & 0xFF;
        // C++ division truncates towards zero, as the rule asks, also for a falling channel.
        const int v = cb + (Steps == 0 ? 0 : Step * (ce - cb) / Steps);
        return ((v % 256) + 256) % 256;
    };
    return RGBColor(channel(0), channel(8), channel(16));
}

namespace {

struct PatternPainter {
    TCanvas* c;
    int w, h;
    const TGradientLook& look;

    void Fill(const TRect& r, int step, int steps)
    {
        c->Brush()->SetColor(GradientStepColor(look.BeginColor, look.EndColor, step, steps));
        c->FillRect(r);
    }

    // The point at Angle degrees on the circle of radius R around the centre, rounded half to even.
    TPoint AnglePoint(int Angle, int cx, int cy, int r) const
    {
        const double rad = Angle * 3.14159265358979323846 / 180.0;
        return Point(cx + static_cast<int>(std::lrint(std::cos(rad) * r)),
                     cy - static_cast<int>(std::lrint(std::sin(rad) * r)));
    }

    void Radial(int quarters)
    {
        const int cx = w / 2, cy = h / 2, r = w > h ? w / 2 : h / 2;
        const int x1 = -(w / 4), y1 = -(h / 4), x2 = w + w / 4, y2 = h + h / 4;
        const int part = 360 / quarters, s = look.StartAngle;
        // The wedges meet in the centre without covering its pixel: it takes the begin colour.
        Fill(Rect(0, 0, w, h), 0, 1);
        // Wedges this thin leave gaps when filled without their outline: they are outlined in their colour.
        c->Pen()->SetStyle(psSolid);
        for (int a = s; a <= s + 359; ++a) {
            const int k = (a - s) / part, offset = (a - s) % part;
            // Even parts brighten towards their end, odd ones come back.
            const int step = k % 2 == 0 ? offset : part - 1 - offset;
            const TColor color = GradientStepColor(look.BeginColor, look.EndColor, step, part);
            c->Brush()->SetColor(color);
            c->Pen()->SetColor(color);
            // A thin wedge, counter-clockwise from the radial at a to the one a little further (the other way
            // round it would be a pie of nearly 360 degrees covering everything drawn before). The radials go
            // through points far out: on the circle itself two degrees can round to one point, which draws a
            // whole ellipse. Three degrees rather than two, so neighbouring wedges leave no pixel out.
            const TPoint from = AnglePoint(a, cx, cy, r * 64), to = AnglePoint(a + 3, cx, cy, r * 64);
            c->Pie(x1, y1, x2, y2, from.X, from.Y, to.X, to.Y);
        }
        c->Pen()->SetStyle(psClear);
    }

    void Draw()
    {
        const int n = look.Steps;
        switch (look.Style) {
        case gsHorizontal:
            for (int i = 0; i <= n; ++i)
                Fill(Rect(int(int64_t{i} * w / (n + 1)), 0, int(int64_t{i + 1} * w / (n + 1)), h), i, n);
            break;
        case gsVertical:
            for (int i = 0; i <= n; ++i)
                Fill(Rect(0, int(int64_t{i} * h / (n + 1)), w, int(int64_t{i + 1} * h / (n + 1))), i, n);
            break;
        case gsElliptic: {
            double x1 = -w / 4.0, y1 = -h / 4.0, x2 = w + w / 4.0 + 4, y2 = h + h / 4.0 + 4;
            const double dx = 0.75 * w / 155, dy = 0.75 * h / 155;
            for (int i = 0; i <= 155; ++i) {
                x1 += dx, x2 -= dx, y1 += dy, y2 -= dy;
                c->Brush()->SetColor(GradientStepColor(look.BeginColor, look.EndColor, i, 155));
                c->Ellipse(int(x1), int(y1), int(x2), int(y2));
            }
            break;
        }
        case gsRectangle: {
            double x1 = 0, y1 = 0, x2 = w + 2, y2 = h + 2;
            const double dx = w / 2.0 / n, dy = h / 2.0 / n;
            for (int i = 0; i <= n; ++i) {
                x1 += dx, x2 -= dx, y1 += dy, y2 -= dy;
                Fill(Rect(int(x1), int(y1), int(x2), int(y2)), i, n);
            }
            break;
        }
        case gsVertCenter: {
            const int half = h / 2;
            if (half == 0)
                return Fill(Rect(0, 0, w, h), 0, 1);
            for (int i = 0; i <= half; ++i) {
                Fill(Rect(0, i, w, i + 1), i, half);
                Fill(Rect(0, h - i - 1, w, h - i), i, half);
            }
            break;
        }
        case gsHorizCenter: {
            const int half = w / 2;
            if (half == 0)
                return Fill(Rect(0, 0, w, h), 0, 1);
            for (int i = 0; i <= half; ++i) {
                Fill(Rect(i, 0, i + 1, h), i, half);
                Fill(Rect(w - i - 1, 0, w - i, h), i, half);
            }
            break;
        }
        case gsRadial1: Radial(2); break;
        case gsRadial2: Radial(4); break;
        }
    }
};

}  // namespace

void DrawGradientPattern(TCanvas* Canvas, int Width, int Height, const TGradientLook& Look)
{
    if (Width <= 0 || Height <= 0 || Look.Steps < 1)
        return;
    Canvas->Pen()->SetStyle(psClear);
    Canvas->Pen()->SetMode(pmCopy);
    Canvas->Brush()->SetStyle(bsSolid);
    PatternPainter{Canvas, Width, Height, Look}.Draw();
}

TFenkGradient::TFenkGradient(TComponent* AOwner) : TGraphicControl(AOwner), buffer_(std::make_unique<TBitmap>())
{
    controlStyle_.Include(csOpaque);
    controlStyle_.Include(csNoStdEvents);
    width_ = 75;
    height_ = 75;
    buffer_->Canvas()->Pen()->SetStyle(psClear);
    buffer_->Canvas()->Pen()->SetMode(pmCopy);
}

TFenkGradient::~TFenkGradient() = default;

template <class T>
void TFenkGradient::Change(T& Field, const T& Value)
{
    if (Field == Value)
        return;
    Field = Value;
    dirty_ = true;
    Invalidate();
}

void TFenkGradient::SetBeginColor(TColor Value) { Change(look_.BeginColor, Value); }
void TFenkGradient::SetEndColor(TColor Value) { Change(look_.EndColor, Value); }
void TFenkGradient::SetGradientStyle(TGradientStyle Value) { Change(look_.Style, Value); }
void TFenkGradient::SetStartAngle(int Value) { Change(look_.StartAngle, Value); }
void TFenkGradient::SetCtl3D(bool Value) { Change(ctl3D_, Value); }

void TFenkGradient::SetSteps(int Value)
{
    if (Value >= 1)
        Change(look_.Steps, Value);
}

void TFenkGradient::Dispatch(TMessage& Message)
{
    if (Message.Msg == WM_ERASEBKGND) {
        Message.Result = 1;
        return;
    }
    TGraphicControl::Dispatch(Message);
}

void TFenkGradient::Paint()
{
    if (width_ <= 0 || height_ <= 0)
        return;
    if (dirty_ || buffer_->Width() != width_ || buffer_->Height() != height_) {
        ++patternDraws_;
        buffer_->SetSize(width_, height_);
        TCanvas* c = buffer_->Canvas();
        DrawGradientPattern(c, width_, height_, look_);
        if (ctl3D_) {
            c->Pen()->SetStyle(psSolid);
            TRect outer = Rect(0, 0, width_, height_);
            Frame3D(c, outer, clGray, clWhite, 2);
            TRect inner = Rect(1, 1, width_ - 1, height_ - 1);
            Frame3D(c, inner, clBlack, clSilver, 1);
            c->Pen()->SetStyle(psClear);
        }
        dirty_ = false;
    }
    Canvas()->Draw(0, 0, buffer_.get());
}

void TFenkGradient::Publish(TPublisher<TFenkGradient>& p)
{
    PublishControl(p, {clBtnFace, false, false});
    p.Color("BeginColor", &TFenkGradient::BeginColor, &TFenkGradient::SetBeginColor, clNavy);
    p.Color("EndColor", &TFenkGradient::EndColor, &TFenkGradient::SetEndColor, clAqua);
    p.Enum("GradientStyle", &TFenkGradient::GradientStyle, &TFenkGradient::SetGradientStyle, gsVertical);
    p.Integer("Steps", &TFenkGradient::Steps, &TFenkGradient::SetSteps, 255);
    p.Integer("StartAngle", &TFenkGradient::StartAngle, &TFenkGradient::SetStartAngle, 0);
    p.Boolean("Ctl3D", &TFenkGradient::Ctl3D, &TFenkGradient::SetCtl3D, false);
}
