// TZKVLed and TZKVDigital.
#include "controls/zkv/zkv_indicators.h"

#include <algorithm>
#include <string>

#include "controls/zkv/painters.h"
#include "platform/controls/controls_publish.h"
#include "platform/graphics/canvas.h"

IMPLEMENT_CLASS(TZKVLed)
IMPLEMENT_CLASS(TZKVDigital)

// ---- TZKVLed ------------------------------------------------------------------------------------------------
TZKVLed::TZKVLed(TComponent* AOwner) : TZKVGraphicControl(AOwner), timer_(std::make_unique<TZKVTimer32>(nullptr))
{
    // The timer starts off, with 200 ms matching the published Interval default. Each tick flips
    // lit_ and repaints, which makes the lamp blink. The timer has no owner; timer_ alone holds
    // it.
    timer_->SetEnabled(false);
    timer_->SetInterval(200);
    timer_->SetOnTimer([this](TObject*) {
        lit_ = !lit_;
        Invalidate();
    });
    // The size is always 15x15, because the overridden SetBounds ignores any other width and
    // height.
    SetBounds(Left(), Top(), 15, 15);
}

TZKVLed::~TZKVLed()
{
    timer_.reset(); // no tick may reach a half-destroyed lamp
}

// Paint's fixed coordinates (ellipse 2..14, highlight pixels) assume exactly this size.
void TZKVLed::SetBounds(int ALeft, int ATop, int, int)
{
    TZKVGraphicControl::SetBounds(ALeft, ATop, 15, 15);
}

// Sets the lamp state directly. If the timer is running, its next tick flips it again.
void TZKVLed::SetLedisOn(bool Value)
{
    lit_ = Value;
    Invalidate();
}

// Shared by the three colour setters: stores the value and repaints.
void TZKVLed::Changed(TColor& Field, TColor Value)
{
    Field = Value;
    Invalidate();
}

void TZKVLed::SetLedOnColor(TColor Value)
{
    Changed(onColor_, Value);
}
void TZKVLed::SetLedOffColor(TColor Value)
{
    Changed(offColor_, Value);
}
void TZKVLed::SetLedShadow(TColor Value)
{
    Changed(shadow_, Value);
}

// Draws a grey-outlined circle filled with the on or off colour, then nine pixels in LedShadow
// near the upper left as a highlight.
void TZKVLed::Paint()
{
    TCanvas* c = Canvas();
    c->Pen()->SetColor(static_cast<TColor>(0x808080));
    c->Pen()->SetWidth(1);
    c->Pen()->SetStyle(psSolid);
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(lit_ ? onColor_ : offColor_);
    c->Ellipse(2, 2, 14, 14);
    static const int highlight[][2] = {{6, 5}, {7, 5}, {8, 5}, {5, 6}, {5, 7}, {5, 8}, {6, 6}, {6, 7}, {7, 6}};
    for (const auto& p : highlight)
        c->SetPixel(p[0], p[1], shadow_);
}

void TZKVLed::Publish(TPublisher<TZKVLed>& p)
{
    PublishControl(p);
    p.Boolean("LedisOn", &TZKVLed::LedisOn, &TZKVLed::SetLedisOn, false);
    p.Color("LedOnColor", &TZKVLed::LedOnColor, &TZKVLed::SetLedOnColor, static_cast<TColor>(0x0000FF));
    p.Color("LedOffColor", &TZKVLed::LedOffColor, &TZKVLed::SetLedOffColor, static_cast<TColor>(0x008000));
    p.Color("LedShadow", &TZKVLed::LedShadow, &TZKVLed::SetLedShadow, static_cast<TColor>(0xFFFFFF));
    p.Integer("Interval", &TZKVLed::Interval, &TZKVLed::SetInterval, 200);
    p.Boolean("Blinking", &TZKVLed::Blinking, &TZKVLed::SetBlinking, false);
}

// ---- Seven-segment digits -----------------------------------------------------------------------------------
uint8_t ZKVDigitSegments(char C, bool Point)
{
    // Indexed by C - '0'. Each entry ORs the segment bits of that digit.
    static const uint8_t digits[10] = {
        segA | segB | segC | segD | segE | segF, // 0
        segB | segC, // 1
        segA | segB | segD | segE | segG, // 2
        segA | segB | segC | segD | segG, // 3
        segB | segC | segF | segG, // 4
        segA | segC | segD | segF | segG, // 5
        segA | segC | segD | segE | segF | segG, // 6
        segA | segB | segC, // 7
        segA | segB | segC | segD | segE | segF | segG, // 8
        segA | segB | segC | segD | segF | segG, // 9
    };
    // Every other character lights nothing and draws as a blank; '-' lights only segment g. Point
    // adds the decimal-point bit to either.
    uint8_t s = 0;
    if (C >= '0' && C <= '9')
        s = digits[C - '0'];
    else if (C == '-')
        s = segG;
    return Point ? static_cast<uint8_t>(s | segPoint) : s;
}

// Out must hold 8 lines: seven segments plus the point. Bit i of Segments selects the i-th line of
// the table, a..g in that order. With Left 0, Top 0 and Unit 5: l = 5, r = 15, m = 15, b = 30, so
// segment a runs from (6,0) to (15,0).
int ZKVSegmentLines(uint8_t Segments, int Left, int Top, int Unit, TZKVSegmentLine* Out)
{
    // The digit stands in units 1..3 across and 0..6 down; the ends are left open so the segments stay apart.
    const int l = Left + Unit, r = Left + 3 * Unit, t = Top, m = Top + 3 * Unit, b = Top + 6 * Unit;
    const TZKVSegmentLine all[7] = {
        {l + 1, t, r, t}, // a
        {r, t + 1, r, m}, // b
        {r, m + 1, r, b}, // c
        {l + 1, b, r, b}, // d
        {l, m + 1, l, b}, // e
        {l, t + 1, l, m}, // f
        {l + 1, m, r, m}, // g
    };
    int n = 0;
    for (int i = 0; i < 7; ++i)
        if (Segments & (1 << i))
            Out[n++] = all[i];
    if (Segments & segPoint) {
        // The point sits half a unit right of the digit on its bottom line and is at least 1 pixel
        // long.
        const int x = r + Unit / 2 + 1;
        Out[n++] = {x, b, x + std::max(1, Unit / 2), b};
    }
    return n;
}

// ---- TZKVDigital --------------------------------------------------------------------------------------------
TZKVDigital::TZKVDigital(TComponent* AOwner)
    : TZKVGraphicControl(AOwner), outside_(std::make_unique<TZKVFrame>(this)),
      inside_(std::make_unique<TZKVFrame>(this))
{
    // The inner frame starts lowered, and the control starts at 100x33.
    inside_->SetFrameStyle(frameLowered);
    SetBounds(Left(), Top(), 100, 33);
}

TZKVDigital::~TZKVDigital() = default;

int TZKVDigital::BorderWidth() const
{
    // The outer frame's width counts only while it is shown; the inner frame always adds its
    // thickness.
    return (outside_->FrameStyle() == frameNone ? 0 : outside_->FrameWidth()) + inside_->Thickness();
}

void TZKVDigital::Changed()
{
    Invalidate();
}

void TZKVDigital::SetDigitOnColor(TColor Value)
{
    onColor_ = Value;
    Changed();
}
void TZKVDigital::SetDigitShadow(TColor Value)
{
    shadow_ = Value;
    Changed();
}
void TZKVDigital::SetDigitBackground(TColor Value)
{
    background_ = Value;
    Changed();
}
void TZKVDigital::SetBorder3D(bool Value)
{
    border3D_ = Value;
    Changed();
}

static int DigitCount(int Value)
{
    // The count of decimal characters, so 123456789 gives 9.
    return static_cast<int>(std::to_string(Value).size());
}

int TZKVDigital::UnitFor(int Value) const
{
    const int inset = BorderWidth() + 2;
    const int w = Width() - 2 * inset, h = Height() - 2 * inset;
    // Each digit takes 4 units across and 7 down. With a border width of 2, the inset is 4 and a
    // 100x33 control leaves 92x25. For 9 digits that gives min(25 / 7, 92 / 36) = 2. The unit
    // never drops below 1.
    return std::max(1, std::min(h / 7, w / (4 * DigitCount(Value))));
}

TPoint TZKVDigital::OriginFor(int Value) const
{
    const int unit = UnitFor(Value);
    // Centres the digits. With 9 digits at unit 2 they are 72 wide, so left = (100 - 72) / 2 = 14
    // and top = (33 - 12) / 2 = 10.
    return {(Width() - 4 * unit * DigitCount(Value)) / 2, (Height() - 6 * unit) / 2};
}

void TZKVDigital::SetNumber(int Value)
{
    // Negative values are ignored.
    if (Value < 0)
        return;
    // Draws straight onto the canvas only when the control can show now; otherwise the next Paint
    // shows the new number.
    const bool canDraw = Parent() && Parent()->HandleAllocated() && Visible();
    if (canDraw)
        DrawNumber(number_, background_, background_);
    number_ = Value;
    // Fires after number_ has changed but before the new number is drawn.
    if (OnNewNumber)
        OnNewNumber(this);
    if (canDraw)
        DrawNumber(number_, shadow_, onColor_);
}

void TZKVDigital::DrawNumber(int Value, TColor Shadow, TColor On)
{
    const std::string text = std::to_string(Value);
    const int unit = UnitFor(Value);
    const TPoint origin = OriginFor(Value);
    const int left = origin.X, top = origin.Y;
    TCanvas* c = Canvas();
    c->Pen()->SetStyle(psSolid);
    // Segments are drawn 2 pixels thick from unit 4 upwards.
    c->Pen()->SetWidth(unit >= 4 ? 2 : 1);
    // The shadow one pixel aside first, then the lit segments over it.
    for (int pass = 0; pass < 2; ++pass) {
        c->Pen()->SetColor(pass == 0 ? Shadow : On);
        const int d = pass == 0 ? 1 : 0;
        for (size_t i = 0; i < text.size(); ++i) {
            TZKVSegmentLine lines[8];
            // Each digit starts 4 units to the right of the one before. No decimal point is drawn.
            int n = ZKVSegmentLines(ZKVDigitSegments(text[i]), left + static_cast<int>(i) * 4 * unit, top, unit, lines);
            for (int k = 0; k < n; ++k) {
                c->MoveTo(lines[k].X1 + d, lines[k].Y1 + d);
                c->LineTo(lines[k].X2 + d, lines[k].Y2 + d);
            }
        }
    }
}

// Fills the background, draws both frames, then the number, so a full repaint needs no erase pass.
void TZKVDigital::Paint()
{
    TCanvas* c = Canvas();
    TRect r{0, 0, Width(), Height()};
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(background_);
    c->FillRect(r);
    DrawFrame(*outside_, c, r);
    // The inner frame sits inside the outer one's width (none when the outer frame is off).
    const int inset = outside_->FrameStyle() == frameNone ? 0 : outside_->FrameWidth();
    DrawFrame(*inside_, c, TRect{inset, inset, Width() - inset, Height() - inset});
    DrawNumber(number_, shadow_, onColor_);
}

void TZKVDigital::Publish(TPublisher<TZKVDigital>& p)
{
    PublishControl(p);
    // Shows 123456789 until Number is set.
    p.Integer("Number", &TZKVDigital::Number, &TZKVDigital::SetNumber, 123456789);
    p.Color("DigitOnColor", &TZKVDigital::DigitOnColor, &TZKVDigital::SetDigitOnColor, static_cast<TColor>(0x00FFFF));
    p.Color("DigitShadow", &TZKVDigital::DigitShadow, &TZKVDigital::SetDigitShadow, static_cast<TColor>(0));
    p.Color("DigitBackground", &TZKVDigital::DigitBackground, &TZKVDigital::SetDigitBackground,
            static_cast<TColor>(0x008080));
    p.Object("OutsideBorder", &TZKVDigital::OutsideBorder);
    p.Object("InsideBorder", &TZKVDigital::InsideBorder);
    p.Boolean("Border3D", &TZKVDigital::Border3D, &TZKVDigital::SetBorder3D, true);
    PUBLISH_CONTROL_EVENT(TZKVDigital, OnNewNumber);
}
