// TZKVOfficeButton: a windowless rounded button with a small lamp that shows whether the mouse is over it and
// whether it is pressed.
#include "controls/zkv/office_button.h"

#include "controls/zkv/background.h"
#include "controls/zkv/painters.h"
#include "platform/controls/controls_publish.h"
#include "platform/controls/messages.h"
#include "platform/graphics/colors.h"

IMPLEMENT_CLASS(TZKVOfficeButton)

namespace {

constexpr int kLampSize = 11;
constexpr int kLampLeft = 8;
constexpr COLORREF kLampLight = 0xC0C0C0;
constexpr COLORREF kLampDark = 0x808080;

} // namespace

// The Font3D description is owned here and lives as long as the button. The default 100 x 25
// bounds put the lamp's top at (25 - 11) / 2 = 7.
TZKVOfficeButton::TZKVOfficeButton(TComponent* AOwner)
    : TZKVGraphicControl(AOwner), font3D_(std::make_unique<TZKVFont3D>(this))
{
    SetBounds(0, 0, 100, 25);
}

// Unregisters from the background so that it keeps no client pointer to this button. If the
// background went first, Notification has already cleared the field and nothing is called.
TZKVOfficeButton::~TZKVOfficeButton()
{
    if (background_)
        background_->RemoveClient(this);
}

void TZKVOfficeButton::Publish(TPublisher<TZKVOfficeButton>& p)
{
    PublishControl(p);
    PublishCaption(p);
    p.Color("BorderColor", &TZKVOfficeButton::BorderColor, &TZKVOfficeButton::SetBorderColor, 0x808080);
    p.Color("LedNormal", &TZKVOfficeButton::LedNormal, &TZKVOfficeButton::SetLedNormal, 0x800000);
    p.Color("LedIn", &TZKVOfficeButton::LedIn, &TZKVOfficeButton::SetLedIn, 0xFFFF00);
    p.Color("LedOut", &TZKVOfficeButton::LedOut, &TZKVOfficeButton::SetLedOut, 0x808000);
    p.Integer("RoundSize", &TZKVOfficeButton::RoundSize, &TZKVOfficeButton::SetRoundSize, 20);
    p.Object("Font3D", &TZKVOfficeButton::Font3D);
    p.Component("Background", &TZKVOfficeButton::Background, &TZKVOfficeButton::SetBackground);
}

// Shared by the four colour setters. An unchanged value causes no repaint.
void TZKVOfficeButton::SetColorField(TColor& Field, TColor Value)
{
    if (Field == Value)
        return;
    Field = Value;
    Invalidate();
}

// Zero is accepted and gives square corners, both for the outline and for the clip region in
// Paint.
void TZKVOfficeButton::SetRoundSize(int Value)
{
    if (Value < 0 || Value == roundSize_)
        return;
    roundSize_ = Value;
    Invalidate();
}

// The old background is detached before the new one is attached. The early return for the same
// value keeps a background from getting this client twice. Passing null only detaches.
void TZKVOfficeButton::SetBackground(TZKVBackground* Value)
{
    if (background_ == Value)
        return;
    if (background_)
        background_->RemoveClient(this);
    if (Value)
        Value->AddClient(this);
    background_ = Value;
    Invalidate();
}

// When the background component is being removed, only the pointer is dropped: calling
// RemoveClient on a component in removal is not needed.
void TZKVOfficeButton::Notification(TComponent* AComponent, TOperation Operation)
{
    TZKVGraphicControl::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == background_)
        background_ = nullptr;
}

// Enter and leave update the flags before the base class sees the message. Text and font changes
// repaint because Paint draws the caption itself. The base class gets every message.
void TZKVOfficeButton::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
        case CM_MOUSEENTER:
            MouseEntered();
            break;
        case CM_MOUSELEAVE:
            MouseLeft();
            break;
        case CM_TEXTCHANGED:
        case CM_FONTCHANGED:
            Invalidate();
            break;
        default:
            break;
    }
    TZKVGraphicControl::Dispatch(Message);
}

// All three flags change together, and there is one repaint per real change of state. A call that
// changes nothing paints nothing.
void TZKVOfficeButton::SetFlags(bool Over, bool Pressed, bool PressedOver)
{
    if (over_ == Over && pressed_ == Pressed && pressedOver_ == PressedOver)
        return;
    over_ = Over;
    pressed_ = Pressed;
    pressedOver_ = PressedOver;
    Repaint();
}

// Any mouse button presses the button. The over flag is kept, so the lamp shows LedIn if the mouse
// was over it.
void TZKVOfficeButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    SetFlags(over_, true, true);
    TZKVGraphicControl::MouseDown(Button, Shift, X, Y);
}

void TZKVOfficeButton::MouseMove(TShiftState Shift, int X, int Y)
{
    // While pressed the button holds the mouse and no enter or leave reaches it: the bounds decide.
    if (pressed_) {
        // Right and bottom edges are exclusive: with a width of 100, X = 99 is inside and X = 100
        // is outside. Re-entering while pressed sets pressedOver again, and leaving clears only
        // pressedOver.
        const bool inside = X >= 0 && Y >= 0 && X < Width() && Y < Height();
        if (inside && !over_)
            MouseEntered();
        else if (!inside && over_)
            MouseLeft();
    }
    TZKVGraphicControl::MouseMove(Shift, X, Y);
}

void TZKVOfficeButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    // All three flags are cleared even when the mouse is still over the button, so the lamp shows
    // LedNormal until the next enter.
    SetFlags(false, false, false);
    TZKVGraphicControl::MouseUp(Button, Shift, X, Y);
}

TRect TZKVOfficeButton::LampRect() const
{
    // Vertically centred. A height below 11 gives a negative top, and the lamp is then cut off.
    const int top = (Height() - kLampSize) / 2;
    return Rect(kLampLeft, top, kLampLeft + kLampSize, top + kLampSize);
}

TColor TZKVOfficeButton::LampColor() const
{
    // Not over: LedNormal, even while pressed. Over and pressed: LedIn. Over only: LedOut.
    if (!over_)
        return ledNormal_;
    return pressedOver_ ? ledIn_ : ledOut_;
}

void TZKVOfficeButton::DrawLamp(TCanvas* Canvas)
{
    // A disc in the lamp's colour whose rim is grey on the upper left and light grey on the lower right.
    HDC dc = Canvas->Handle();
    const TRect r = LampRect();
    const COLORREF face = static_cast<COLORREF>(ColorToRGB(LampColor()));
    constexpr int c2 = kLampSize - 1; // twice the centre
    for (int y = 0; y < kLampSize; ++y) {
        for (int x = 0; x < kLampSize; ++x) {
            // Doubling the offsets puts the centre pixel 5 at 0 without fractions.
            const int dx = 2 * x - c2, dy = 2 * y - c2;
            const int d2 = dx * dx + dy * dy; // four times the squared distance from the centre
            // 121 is 4 x 5.5 squared, so pixels more than 5.5 from the centre are skipped. Corner
            // (0, 0) gives 200 and is skipped.
            if (d2 > 11 * 11)
                continue;
            COLORREF colour = face;
            // This is the rim between 4.5 and 5.5 pixels out. At (0, 5), d2 = 100 and x + y = 5 <
            // 10, so the pixel is dark. At (10, 5), x + y = 15, so it is light. The diagonal x + y
            // = 10 counts as light.
            if (d2 > 9 * 9)
                colour = x + y < c2 ? kLampDark : kLampLight;
            SetPixel(dc, r.Left + x, r.Top + y, colour);
        }
    }
}

void TZKVOfficeButton::Paint()
{
    TCanvas* c = Canvas();
    const int w = Width(), h = Height();
    if (background_) {
        // Only inside the rounded outline: the corners keep what is behind the button.
        const int saved = SaveDC(c->Handle());
        // Clip regions are in device units, so the region is moved to where the canvas's logical
        // origin lies on the device.
        POINT origin{0, 0};
        LPtoDP(c->Handle(), &origin, 1);
        HRGN round = CreateRoundRectRgn(origin.x, origin.y, origin.x + w + 1, origin.y + h + 1, roundSize_, roundSize_);
        // RGN_AND keeps the existing clipping, so painting stays within the current update area.
        ExtSelectClipRgn(c->Handle(), round, RGN_AND);
        // Selecting the region copies it into the DC, so the handle can be deleted at once.
        DeleteObject(round);
        background_->PaintTo(c->Handle(), w, h, !pressedOver_);
        // Restoring drops the rounded clip, so the outlines and caption below are not clipped by
        // it.
        RestoreDC(c->Handle(), saved);
    }
    // With a clear brush, RoundRect draws only outlines and leaves the background visible.
    c->Brush()->SetStyle(bsClear);
    c->Pen()->SetColor(borderColor_);
    c->RoundRect(0, 0, w, h, roundSize_, roundSize_);
    // The inner outline is one pixel in: shadow while pressed over the button, highlight
    // otherwise.
    c->Pen()->SetColor(pressedOver_ ? clBtnShadow : clBtnHighlight);
    c->RoundRect(1, 1, w - 1, h - 1, roundSize_, roundSize_);
    DrawLamp(c);

    // The caption starts 4 pixels right of the lamp (8 + 11 + 4 = 23) and ends 4 pixels before the
    // right edge.
    TRect text = Rect(LampRect().Right + 4, 0, w - 4, h);
    // The caption shifts by one pixel down and right while pressed, even after the mouse has left.
    if (pressed_)
        text = Rect(text.Left + 1, text.Top + 1, text.Right + 1, text.Bottom + 1);
    c->SetFont(Font());
    c->Brush()->SetStyle(bsClear);
    DrawText3D(*font3D_, c, Caption(), text, Enabled(), DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}
