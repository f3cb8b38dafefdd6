// TKRBStar: seeding, projection, the wrap pass and the animation step of the star field.
#include "controls/misc/star_field.h"

#include <cmath>

#include "platform/controls/controls_publish.h"
#include "platform/rtl/clock.h"

IMPLEMENT_CLASS(TKRBStar)

const char kStarFieldLinked = 1;

// Indexed by DepthIndex(Z): index 0 for the nearest stars up to 15 at full depth, the entries
// stepping down from the brightest colour to the darkest.
const std::array<TColor, 16> TKRBStar::Brightness = {
    TColor(0xFFFFFF), TColor(0xFFFFFF), TColor(0xFFFFFF), TColor(0xFFFFFF), TColor(0xEEEEEE), TColor(0xDDDDDD),
    TColor(0xCCCCCC), TColor(0xBBBBBB), TColor(0xAAAAAA), TColor(0x999999), TColor(0x888888), TColor(0x777777),
    TColor(0x555555), TColor(0x333333), TColor(0x111111), TColor(0x000000)};

namespace {

// Depth indices below this draw a star as a plus of five pixels.
constexpr int NearIndex = 7;

int RoundHalfEven(double v)
{
    // std::nearbyint follows the current rounding mode; in the default round-to-nearest-even mode
    // 2.5 gives 2 and 3.5 gives 4.
    return static_cast<int>(std::nearbyint(v));
}

// Brings v into [Low, High] by whole steps of Span (Low + Span == High).
float IntoRange(float v, double Low, double High, double Span)
{
    // Example: v=1300 in [-1000, 1000] with Span 2000: ceil(300/2000)=1, so d becomes -700.
    double d = v;
    if (d > High)
        d -= Span * std::ceil((d - High) / Span);
    if (d < Low)
        d += Span * std::ceil((Low - d) / Span);
    return static_cast<float>(d);
}

} // namespace

TKRBStar::TKRBStar(TComponent* AOwner) : TCustomPanel(AOwner)
{
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    // Depth is at least 2000; a screen 2560 pixels wide gives 5120, so stars spread across wider
    // screens.
    depth_ = screenWidth > 2000 ? 2 * screenWidth : 2000;
    width_ = 300;
    height_ = 200;
    SetColor(clBlack);
    Seed();
}

TKRBStar::~TKRBStar()
{
    Destroying();
}

void TKRBStar::Seed()
{
    // Every entry of stars_ is seeded, not only the first numberOfStars_; subtracting half centres
    // X and Y on zero, while Z starts non-negative.
    const int half = depth_ / 2;
    for (TStarPoint& s : stars_) {
        s.X = static_cast<float>(Random(depth_) - half);
        s.Y = static_cast<float>(Random(depth_) - half);
        s.Z = static_cast<float>(Random(depth_));
    }
}

void TKRBStar::SetNumberOfStars(uint16_t Value)
{
    // Clamping to MaxStars keeps every loop bounded by numberOfStars_ inside stars_.
    numberOfStars_ = std::min<uint16_t>(Value, MaxStars);
    Seed();
    Repaint();
}

void TKRBStar::SetZoomFactor(int Value)
{
    if (zoomFactor_ == Value)
        return;
    zoomFactor_ = Value;
    Repaint();
}

void TKRBStar::SetSpeed(int Value)
{
    if (speed_ == Value)
        return;
    speed_ = Value;
    Repaint();
}

void TKRBStar::SetWarpStart(bool Value)
{
    if (warpStart_ == Value)
        return;
    warpStart_ = Value;
    // The timer is rebuilt on each change; with warpInterval_ of 0 or less none is made, and stars
    // then move only when Paint runs.
    delete timer_;
    timer_ = nullptr;
    if (warpStart_ && warpInterval_ > 0) {
        timer_ = new TTimer(this);
        timer_->SetInterval(static_cast<unsigned>(warpInterval_));
        timer_->SetOnTimer([this](TObject*) { Tick(); });
    }
}

void TKRBStar::SetWarpInterval(int Value)
{
    if (warpInterval_ == Value)
        return;
    warpInterval_ = Value;
    delete timer_;
    timer_ = nullptr;
    if (warpStart_ && warpInterval_ >= 1) {
        timer_ = new TTimer(this);
        timer_->SetInterval(static_cast<unsigned>(warpInterval_));
        timer_->SetOnTimer([this](TObject*) { Tick(); });
    }
}

void TKRBStar::Tick()
{
    // The setter frees the timer when the animation stops; a tick still queued then has nothing to do. A panel
    // nobody sees (hidden, or on a hidden form) does not animate.
    if (!warpStart_ || !HandleAllocated() || !IsWindowVisible(WindowHandle()))
        return;
    // Draws straight onto the canvas without clearing; each moving star is erased by redrawing it
    // at its old place.
    AnimationStep(Canvas());
}

void TKRBStar::Paint()
{
    TCanvas* c = Canvas();
    c->Brush()->SetColor(clBlack);
    c->Brush()->SetStyle(bsSolid);
    c->FillRect(ClientRect());
    AnimationStep(c);
}

int TKRBStar::DepthIndex(float Z) const
{
    // Scales Z to 0..15; with depth 2000, Z=900 gives 6.75 and so 7, and Z=1000 gives 7.5 and so 8
    // under half-even rounding.
    return RoundHalfEven(static_cast<double>(Z) * 15 / depth_);
}

bool TKRBStar::Project(int Index, TPoint& Point) const
{
    const TStarPoint& s = Star(Index);
    const double zoom = zoomFactor_ * 0.01;
    const int cx = Width() / 2, cy = Height() / 2;
    double x, y;
    // The first half of the stars use fixed divisors and ignore Z, so they stay still; the rest
    // divide by Z for perspective. Example: X=150, Z=1000, zoom 1.0 puts the star 30 pixels right
    // of the centre.
    if (Index < numberOfStars_ / 2) {
        x = 200.0 * s.X / 300 * zoom + cx;
        y = 200.0 * s.Y / 500 * zoom + cy;
    } else {
        // Guards the division by Z.
        if (s.Z == 0)
            return false;
        x = 200.0 * s.X / s.Z * zoom + cx;
        y = 200.0 * s.Y / s.Z * zoom + cy;
    }
    // Rejects huge or non-finite results before they are converted to int.
    if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > 1e6 || std::fabs(y) > 1e6)
        return false;
    Point = TPoint{RoundHalfEven(x), RoundHalfEven(y)};
    const int inset = BevelWidth() + 1;
    // The point must lie strictly inside the bevel inset so stars never paint over the frame.
    return Point.X > inset && Point.X < Width() - inset && Point.Y > inset && Point.Y < Height() - inset;
}

void TKRBStar::PlotStar(TCanvas* Canvas, int Index, TColor Color, bool Plus)
{
    TPoint p;
    if (!Project(Index, p))
        return;
    const int inset = BevelWidth() + 1;
    const auto inside = [&](int x, int y) {
        return x > inset && x < Width() - inset && y > inset && y < Height() - inset;
    };
    Canvas->SetPixel(p.X, p.Y, Color);
    if (!Plus)
        return;
    // Each arm of the plus is clipped on its own; the centre pixel was already checked by Project.
    for (TPoint d : {TPoint{-1, 0}, TPoint{1, 0}, TPoint{0, -1}, TPoint{0, 1}})
        if (inside(p.X + d.X, p.Y + d.Y))
            Canvas->SetPixel(p.X + d.X, p.Y + d.Y, Color);
}

void TKRBStar::Wrap()
{
    const double half = depth_ / 2;
    for (int i = 0; i < numberOfStars_; ++i) {
        TStarPoint& s = stars_[static_cast<size_t>(i)];
        s.X = IntoRange(s.X, -half, half, depth_);
        s.Y = IntoRange(s.Y, -half, half, depth_);
        // z must lie above 0 and at most depth.
        if (s.Z <= 0)
            s.Z = static_cast<float>(s.Z + depth_ * (std::floor(-static_cast<double>(s.Z) / depth_) + 1));
        if (s.Z > depth_)
            s.Z = IntoRange(s.Z, 0, depth_, depth_);
    }
    wrapPending_ = false;
}

void TKRBStar::AnimationStep(TCanvas* Canvas)
{
    if (ComponentState().Contains(csDesigning) && !warpStart_) {
        Canvas->Brush()->SetColor(clBlack);
        Canvas->FillRect(ClientRect());
    }
    // Wrapping is deferred to the next step, so stars that passed the viewer in the last step
    // reappear far away before anything is drawn.
    if (wrapPending_)
        Wrap();
    const int still = numberOfStars_ / 2;
    for (int i = 0; i < still; ++i)
        PlotStar(Canvas, i, clWhite, false);
    for (int i = still; i < numberOfStars_; ++i) {
        TStarPoint& s = stars_[static_cast<size_t>(i)];
        if (s.Z > 0) {
            // The old position is painted over in the panel colour, or with Warp10 in a random one
            // of the first 15 brightness entries, which leaves trails.
            const TColor erase = warp10_ ? Brightness[static_cast<size_t>(Random(15))] : Color();
            PlotStar(Canvas, i, erase, DepthIndex(s.Z) < NearIndex);
        }
        // A star that reaches Z of 0 or less is not drawn this step; wrapPending_ makes the next
        // step's Wrap bring it back into range.
        s.Z -= static_cast<float>(speed_);
        wrapPending_ = true;
        if (s.Z > 0) {
            // Z equal to depth already gives 15; the min keeps the index in the table if Z lies
            // slightly above depth.
            const int index = std::min(DepthIndex(s.Z), 15);
            PlotStar(Canvas, i, Brightness[static_cast<size_t>(index)], index < NearIndex);
        }
    }
    // The bevel is drawn last, over any star pixels that landed next to the edge.
    if (BevelOuter() != bvNone) {
        TRect r = ClientRect();
        const bool lowered = BevelOuter() == bvLowered;
        Frame3D(Canvas, r, lowered ? clBtnShadow : clBtnHighlight, lowered ? clBtnHighlight : clBtnShadow,
                BevelWidth());
    }
}

void TKRBStar::Publish(TPublisher<TKRBStar>& p)
{
    using C = TKRBStar;
    PublishWinControl(p, {.color = clBlack});
    p.Enum("BevelInner", &C::BevelInner, &C::SetBevelInner, bvNone);
    p.Enum("BevelOuter", &C::BevelOuter, &C::SetBevelOuter, bvRaised);
    p.Integer("BevelWidth", &C::BevelWidth, &C::SetBevelWidth, 1);
    p.Integer("NumberOfStars", &C::NumberOfStars, &C::SetNumberOfStars, 200);
    p.Integer("ZoomFactor", &C::ZoomFactor, &C::SetZoomFactor, 100);
    p.Integer("Speed", &C::Speed, &C::SetSpeed, 20);
    p.Integer("WarpInterval", &C::WarpInterval, &C::SetWarpInterval, 1);
    // WarpStart defaults to false, so no timer exists until it is set; WarpInterval defaults to 1
    // millisecond.
    p.Boolean("WarpStart", &C::WarpStart, &C::SetWarpStart, false);
    p.Boolean("Warp10", &C::Warp10, &C::SetWarp10, false);
}
