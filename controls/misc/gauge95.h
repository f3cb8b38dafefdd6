// TGauge95: a window-less progress gauge of separate boxes in a sunken, raised or no frame.
//
// The width decides the number of boxes: unless the gauge is aligned, it snaps to a whole number of boxes
// plus the frame. A progress change that lights or puts out a box repaints at once, so the gauge advances
// while the program does long work without processing messages.
#pragma once

#include "platform/controls/controls.h"

// Form data makes the gauge by class name: a source that includes this header links it.
extern const char kGauge95Linked;
[[gnu::used]] static const char* const kGauge95Link = &kGauge95Linked;

// The gauge's frame (form data names the values bsNone, bsLowered, bsRaised).
enum TGaugeBevelStyle { gbsNone, gbsLowered, gbsRaised };
DECLARE_ENUM_NAMES(TGaugeBevelStyle, "bsNone", "bsLowered", "bsRaised")

// Pixels the frame takes from the width: 1 without a bevel, 3 with one (a 3D line plus the box margin).
int GaugeFrameWidth(TGaugeBevelStyle Bevel);

// The size a gauge takes for a requested size, and the boxes that fit.
struct TGaugeFit {
    int Width = 0;
    int Height = 0;
    int BoxCount = 0;
};
TGaugeFit FitGauge(TGaugeBevelStyle Bevel, int BoxWidth, bool Aligned, int Width, int Height);

// Lit boxes for a progress: the share of (Progress - Min) in (Max - Min) of BoxCount, in exact integers
// (a floating-point share falls just short of whole numbers and loses a box), 0 for an empty range or a
// negative share, at most BoxCount.
int GaugeLitBoxes(int Progress, int MinValue, int MaxValue, int BoxCount);

// Box Index (0-based) of a gauge of the given size.
TRect GaugeBoxRect(TGaugeBevelStyle Bevel, int BoxWidth, int Height, int Index);

class TGauge95 : public TGraphicControl {
    DECLARE_CLASS(TGauge95, TGraphicControl)
public:
    explicit TGauge95(TComponent* AOwner);
    ~TGauge95() override;
    static void Publish(TPublisher<TGauge95>& p);

    int MinValue() const { return minValue_; }
    void SetMinValue(int Value);
    int MaxValue() const { return maxValue_; }
    void SetMaxValue(int Value);
    // Taken only when it lies in MinValue..MaxValue.
    int Progress() const { return progress_; }
    void SetProgress(int Value);
    TGaugeBevelStyle BevelStyle() const { return bevelStyle_; }
    void SetBevelStyle(TGaugeBevelStyle Value);
    TColor BoxColor() const { return boxColor_; }
    void SetBoxColor(TColor Value);
    // At least 1.
    int BoxCount() const { return boxCount_; }
    void SetBoxCount(int Value);
    // Box plus gap in pixels, at least 3.
    int BoxWidth() const { return boxWidth_; }
    void SetBoxWidth(int Value);

    // Moves Progress by Value when the result lies in MinValue..MaxValue; otherwise nothing changes.
    void AddProgress(int Value);
    // Progress as a percentage of the range; 0 for an empty range.
    double PercentDone() const;

    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

protected:
    void Paint() override;

private:
    void AskForBoxes();

    int minValue_ = 0;
    int maxValue_ = 100;
    int progress_ = 0;
    TGaugeBevelStyle bevelStyle_ = gbsLowered;
    TColor boxColor_ = clHighlight;
    int boxCount_ = 20;
    int boxWidth_ = 12;
};
