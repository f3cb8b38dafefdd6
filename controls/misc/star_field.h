// TKRBStar: a panel that shows a flight through a star field, half of the stars standing still and half coming
// towards the viewer and brightening as they approach.
#pragma once

#include <array>
#include <cstdint>

#include "platform/controls/extctrls.h"
#include "platform/controls/timer.h"

// Any program that includes this header links the star field, so form data can name it.
extern const char kStarFieldLinked;
[[gnu::used]] static const char* const kStarFieldLink = &kStarFieldLinked;

struct TStarPoint {
    float X = 0, Y = 0, Z = 0;
};

// Stars 0 .. N/2 - 1 stand still, N/2 .. N - 1 move. Positions come from the runtime's Random (seed RandSeed
// for a repeatable field). While WarpStart is on and WarpInterval is at least 1 a timer of that many
// milliseconds runs one animation step per tick on the main thread; a panel that is not showing skips its
// steps. Every paint clears the panel and runs one step too.
class TKRBStar : public TCustomPanel {
    DECLARE_CLASS(TKRBStar, TCustomPanel)
public:
    static constexpr int MaxStars = 1000;

    explicit TKRBStar(TComponent* AOwner);
    ~TKRBStar() override;
    static void Publish(TPublisher<TKRBStar>& p);

    // At most MaxStars; setting it seeds every star anew.
    uint16_t NumberOfStars() const { return numberOfStars_; }
    void SetNumberOfStars(uint16_t Value);
    // Scale in per cent.
    int ZoomFactor() const { return zoomFactor_; }
    void SetZoomFactor(int Value);
    // Depth units a moving star comes closer per step.
    int Speed() const { return speed_; }
    void SetSpeed(int Value);
    int WarpInterval() const { return warpInterval_; }
    void SetWarpInterval(int Value);
    bool WarpStart() const { return warpStart_; }
    void SetWarpStart(bool Value);
    // Leave grey trails instead of erasing the last position.
    bool Warp10() const { return warp10_; }
    void SetWarp10(bool Value) { warp10_ = Value; }

    // The depth of the field: 2000, or twice the screen width on screens wider than 2000 pixels.
    int Depth() const { return depth_; }
    const TStarPoint& Star(int Index) const { return stars_.at(static_cast<size_t>(Index)); }
    void SetStar(int Index, const TStarPoint& Value) { stars_.at(static_cast<size_t>(Index)) = Value; }
    // The animation's timer (null while none runs).
    TTimer* Timer() const { return timer_; }

    // Where a star shows on a panel of this size and zoom; nothing when the point falls outside the client
    // area less the bevel width and one pixel.
    bool Project(int Index, TPoint& Point) const;
    // One animation step drawn on Canvas (the panel's own, or a bitmap of the panel's size).
    void AnimationStep(TCanvas* Canvas);

    // The grey of each depth index (0 nearest).
    static const std::array<TColor, 16> Brightness;

protected:
    void Paint() override;

private:
    void Seed();
    void Wrap();
    void Tick();
    void PlotStar(TCanvas* Canvas, int Index, TColor Color, bool Plus);
    int DepthIndex(float Z) const;

    uint16_t numberOfStars_ = 200;
    int zoomFactor_ = 100;
    int speed_ = 20;
    int warpInterval_ = 1;
    bool warpStart_ = false;
    bool warp10_ = false;
    bool wrapPending_ = false;
    int depth_ = 2000;
    std::array<TStarPoint, MaxStars> stars_{};
    TTimer* timer_ = nullptr; // owned
};
