// TZKVLed (a round lamp that can blink) and TZKVDigital (a number in seven-segment digits).
#pragma once

#include <cstdint>
#include <memory>

#include "controls/zkv/paint_objects.h"
#include "controls/zkv/zkv_controls.h"
#include "controls/zkv/zkv_timer.h"
#include "platform/classes/events.h"
#include "platform/controls/controls.h"

// ---- TZKVLed ------------------------------------------------------------------------------------------------
// Always 15 x 15. Blinking, its own thread timer toggles the lit state every Interval ms.
class TZKVLed : public TZKVGraphicControl {
    DECLARE_CLASS(TZKVLed, TZKVGraphicControl)
public:
    explicit TZKVLed(TComponent* AOwner);
    ~TZKVLed() override;

    bool LedisOn() const { return lit_; }
    void SetLedisOn(bool Value); // while blinking it sets the current phase only
    TColor LedOnColor() const { return onColor_; }
    void SetLedOnColor(TColor Value);
    TColor LedOffColor() const { return offColor_; }
    void SetLedOffColor(TColor Value);
    TColor LedShadow() const { return shadow_; }
    void SetLedShadow(TColor Value);
    uint16_t Interval() const { return timer_->Interval(); }
    void SetInterval(uint16_t Value) { timer_->SetInterval(Value); }
    bool Blinking() const { return timer_->Enabled(); }
    void SetBlinking(bool Value) { timer_->SetEnabled(Value); }

    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    static void Publish(TPublisher<TZKVLed>& p);

protected:
    void Paint() override;

private:
    void Changed(TColor& Field, TColor Value);

    bool lit_ = false;
    TColor onColor_ = static_cast<TColor>(0x0000FF);
    TColor offColor_ = static_cast<TColor>(0x008000);
    TColor shadow_ = static_cast<TColor>(0xFFFFFF);
    std::unique_ptr<TZKVTimer32> timer_;
};

// ---- Seven-segment digits -----------------------------------------------------------------------------------
// Segment bits: a top, b upper right, c lower right, d bottom, e lower left, f upper left, g middle.
enum : uint8_t {
    segA = 0x01,
    segB = 0x02,
    segC = 0x04,
    segD = 0x08,
    segE = 0x10,
    segF = 0x20,
    segG = 0x40,
    segPoint = 0x80 // the decimal point after the digit
};

// The lit segments of '0'-'9', '-' and ' ' (anything else is blank); Point adds the decimal point.
uint8_t ZKVDigitSegments(char C, bool Point = false);

// The lines of one segment set in a digit cell of Unit pixels per unit (cell 4 x 7 units from Left, Top);
// each line is (x1, y1, x2, y2), end point excluded as LineTo draws it. The point is a 1-unit square at the
// cell's bottom right.
struct TZKVSegmentLine {
    int X1, Y1, X2, Y2;
};
int ZKVSegmentLines(uint8_t Segments, int Left, int Top, int Unit, TZKVSegmentLine* Out /* 8 entries */);

// ---- TZKVDigital --------------------------------------------------------------------------------------------
class TZKVDigital : public TZKVGraphicControl {
    DECLARE_CLASS(TZKVDigital, TZKVGraphicControl)
public:
    explicit TZKVDigital(TComponent* AOwner);
    ~TZKVDigital() override;

    int Number() const { return number_; }
    // A negative value is ignored. Otherwise the old number is erased, the new one stored, OnNewNumber fired and
    // the new number drawn.
    void SetNumber(int Value);
    TColor DigitOnColor() const { return onColor_; }
    void SetDigitOnColor(TColor Value);
    TColor DigitShadow() const { return shadow_; }
    void SetDigitShadow(TColor Value);
    TColor DigitBackground() const { return background_; }
    void SetDigitBackground(TColor Value);
    // The frame around the control, and the one inside it (inset by the outer frame's width).
    TZKVFrame* OutsideBorder() const { return outside_.get(); }
    void SetOutsideBorder(const TZKVFrame* Value) { outside_->Assign(Value); }
    TZKVFrame* InsideBorder() const { return inside_.get(); }
    void SetInsideBorder(const TZKVFrame* Value) { inside_->Assign(Value); }
    bool Border3D() const { return border3D_; }
    void SetBorder3D(bool Value);
    TNotifyEvent OnNewNumber;

    // The digit unit and the left and top of the first digit cell for the current size and number.
    int DigitUnit() const { return UnitFor(number_); }
    TPoint DigitOrigin() const { return OriginFor(number_); }

    static void Publish(TPublisher<TZKVDigital>& p);

protected:
    void Paint() override;

private:
    int UnitFor(int Value) const;
    TPoint OriginFor(int Value) const;
    int BorderWidth() const;
    void DrawNumber(int Value, TColor Shadow, TColor On);
    void Changed();

    int number_ = 123456789;
    TColor onColor_ = static_cast<TColor>(0x00FFFF);
    TColor shadow_ = static_cast<TColor>(0x000000);
    TColor background_ = static_cast<TColor>(0x008080);
    bool border3D_ = true;
    std::unique_ptr<TZKVFrame> outside_;
    std::unique_ptr<TZKVFrame> inside_;
};
