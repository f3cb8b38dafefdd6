// TZKVCheckbox and TZKVRadiobutton: painted check boxes and radio buttons in three looks.
#include "controls/zkv/check_buttons.h"

#include <cstdlib>

#include "controls/zkv/background.h"
#include "controls/zkv/painters.h"
#include "platform/controls/controls_publish.h"
#include "platform/controls/extctrls.h"
#include "platform/controls/messages.h"

// Implements a shared base for check boxes and radio buttons, plus the two controls themselves,
// each drawn in one of three looks chosen by ButtonType. The base paints its background, or what
// lies behind it, then the box and a 3-D caption, and returns the box so each subclass can add its
// mark and the focus rectangle. A down flag follows the press while the mouse is captured or Space
// is held. Releasing inside the control, letting go of Space, or an accelerator calls the hooks
// Released or Accelerated. A radio button that becomes checked unchecks the siblings with its
// GroupIndex, and it checks itself when it gains focus.
IMPLEMENT_CLASS(TZKVCheckControl)
IMPLEMENT_CLASS(TZKVCheckbox)
IMPLEMENT_CLASS(TZKVRadiobutton)

namespace {

// Two rings from the outside in: (outer top-left, outer bottom-right), (inner top-left, inner bottom-right).
void TwoRings(TCanvas* C, TRect R, TColor OuterTL, TColor OuterBR, TColor InnerTL, TColor InnerBR)
{
    Frame3D(C, R, OuterTL, OuterBR, 1);
    Frame3D(C, R, InnerTL, InnerBR, 1);
}

void Sunken(TCanvas* C, TRect R)
{
    // Sunken puts the shadow outside at top-left and the highlight at bottom-right, with a black
    // and white ring inside; Raised reverses this.
    TwoRings(C, R, clBtnShadow, clBtnHighlight, clBlack, clWhite);
}

void Raised(TCanvas* C, TRect R)
{
    TwoRings(C, R, clWhite, clBlack, clBtnHighlight, clBtnShadow);
}

// Black on a light colour, white on a dark one.
TColor Contrasting(TColor Color)
{
    const int32_t rgb = ColorToRGB(Color);
    const int luma = (299 * (rgb & 0xFF) + 587 * ((rgb >> 8) & 0xFF) + 114 * ((rgb >> 16) & 0xFF)) / 1000;
    // The threshold is 128: mid-grey (128, 128, 128) has luma 128 and gets black.
    return luma >= 128 ? clBlack : clWhite;
}

void Line(TCanvas* C, int X1, int Y1, int X2, int Y2)
{
    C->MoveTo(X1, Y1);
    C->LineTo(X2, Y2);
}

template <class C>
void PublishCheckControl(TPublisher<C>& p)
{
    // Both controls publish this common set, then add their own Checked and State or GroupIndex.
    TControlPublishing o;
    o.tabStop = true;
    PublishWinControl(p, o);
    PublishCaption(p);
    p.Component("Background", &C::Background, &C::SetBackground);
    p.Color("CheckMarkColor", &C::CheckMarkColor, &C::SetCheckMarkColor, clBlack);
    p.Color("CheckBoxColor", &C::CheckBoxColor, &C::SetCheckBoxColor, clWhite);
    p.Boolean("TransparentCheckbox", &C::TransparentCheckbox, &C::SetTransparentCheckbox, false);
    p.Enum("ButtonType", &C::ButtonType, &C::SetButtonType, bPascal);
    p.Object("Font3D", &C::Font3D);
}

} // namespace

// ---- TZKVCheckControl ---------------------------------------------------------------------------------------
TZKVCheckControl::TZKVCheckControl(TComponent* AOwner)
    : TZKVCustomControl(AOwner), font3D_(std::make_unique<TZKVFont3D>(this)), frame_(std::make_unique<TZKVFrame>(this))
{
    // The default size is 98 by 20, with a button-face colour of the control's own instead of the
    // parent's.
    SetBounds(0, 0, 98, 20);
    SetTabStop(true);
    SetParentColor(false);
    SetColor(clBtnFace);
    // Toggling is on release inside, from MouseUp; the class library's own click would come twice.
    ControlStyle().Exclude(csClickEvents);
}

TZKVCheckControl::~TZKVCheckControl() = default;

void TZKVCheckControl::SetCheckMarkColor(TColor Value)
{
    // This setter and the next three repaint even when the value is unchanged.
    checkMarkColor_ = Value;
    Invalidate();
}

void TZKVCheckControl::SetCheckBoxColor(TColor Value)
{
    checkBoxColor_ = Value;
    Invalidate();
}

void TZKVCheckControl::SetTransparentCheckbox(bool Value)
{
    transparentCheckbox_ = Value;
    Invalidate();
}

void TZKVCheckControl::SetButtonType(TZKVButtonTypeB Value)
{
    buttonType_ = Value;
    Invalidate();
}

void TZKVCheckControl::SetTextBuf(const std::string& Value)
{
    // An unchanged caption makes no base call and no repaint.
    if (Value == GetText())
        return;
    TZKVCustomControl::SetTextBuf(Value);
    Invalidate();
}

TRect TZKVCheckControl::PaintBoxAndCaption(bool Checked)
{
    TCanvas* c = Canvas();
    // Without a background of its own the control shows what lies behind it (a dialog's gradient, a panel),
    // not a grey box of its own size.
    if (Background() || !Parent())
        TZKVCustomControl::Paint();
    else
        PaintBehind(this, c->Handle());
    c->SetFont(Font());
    // bButton uses the whole client area as its box. The other looks use a 12-by-12 square at x 1,
    // centred vertically: height 20 gives Top 4 and Bottom 16.
    TRect box = buttonType_ == bButton ? ClientRect() : Rect(1, Height() / 2 - 6, 13, Height() / 2 + 6);
    PaintBox(box, Checked);

    std::string caption = Caption();
    TRect text = ClientRect();
    if (buttonType_ != bButton) {
        int offset = font3D_->Offset();
        // The caption starts 5 pixels right of the box and is sized to the text plus the 3-D
        // offset, twice across and once down. It is then centred: text 11 high with offset 1 in
        // height 20 gives Top (20 - 12) / 2 = 4 and Bottom 16.
        text = Bounds(box.Right + 5, 0, c->TextWidth(caption) + 2 * offset, c->TextHeight(caption) + offset);
        text.Top = (Height() - text.Height()) / 2;
        text.Bottom = text.Top + c->TextHeight(caption) + offset;
    }
    c->Brush()->SetStyle(bsClear);
    // The caption is dimmed by the control's enabled state from TControl.
    DrawText3D(*font3D_, c, caption, text, TControl::Enabled(), DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    return box;
}

void TZKVCheckControl::PaintBox(TRect Box, bool Checked)
{
    TCanvas* c = Canvas();
    // The inside of the two-pixel ring is filled only for the square looks, and only when the box
    // is not transparent.
    if (buttonType_ != bButton && !transparentCheckbox_) {
        c->Brush()->SetStyle(bsSolid);
        c->Brush()->SetColor(checkBoxColor_);
        c->FillRect(Rect(Box.Left + 2, Box.Top + 2, Box.Right - 2, Box.Bottom - 2));
    }
    // bPascal draws the control's frame object. bNormal is always sunken; bButton is sunken when
    // checked and raised otherwise.
    if (buttonType_ == bPascal)
        DrawFrame(*frame_, c, Box);
    else if (buttonType_ == bNormal || Checked)
        Sunken(c, Box);
    else
        Raised(c, Box);
}

void TZKVCheckControl::PaintFocus()
{
    if (!HandleAllocated() || !Focused())
        return;
    TCanvas* c = Canvas();
    TRect r = ClientRect();
    // For bButton the focus rectangle sits 3 pixels inside its frame; for the other looks it goes
    // around the whole client area.
    if (buttonType_ == bButton)
        r = Rect(r.Left + 3, r.Top + 3, r.Right - 3, r.Bottom - 3);
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(Color());
    c->DrawFocusRect(r);
}

void TZKVCheckControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    // A click focuses the control first, when it can take focus.
    if (HandleAllocated() && !Focused() && CanFocus())
        SetFocus();
    focused_ = true;
    if (HandleAllocated())
        SetCapture(WindowHandle());
    // tracking_ marks a press that began on this control, so MouseMove and MouseUp act only on
    // that press.
    tracking_ = true;
    SetDown(true);
    TZKVCustomControl::MouseDown(Button, Shift, X, Y);
}

void TZKVCheckControl::MouseMove(TShiftState Shift, int X, int Y)
{
    // While tracking, leaving or re-entering the control flips the down flag, repainting only on a
    // change.
    if (tracking_ && Inside(X, Y) != down_) {
        SetDown(Inside(X, Y));
        Repaint();
    }
    TZKVCustomControl::MouseMove(Shift, X, Y);
}

void TZKVCheckControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    // tracking_ is read before it is cleared, so only a press that began here and ends inside the
    // control calls Released.
    bool wasTracking = tracking_;
    tracking_ = false;
    if (HandleAllocated() && GetCapture() == WindowHandle())
        ReleaseCapture();
    SetDown(false);
    if (wasTracking && Inside(X, Y))
        Released();
    Invalidate();
    TZKVCustomControl::MouseUp(Button, Shift, X, Y);
}

void TZKVCheckControl::KeyDown(WORD& Key, TShiftState Shift)
{
    // Space shows the pressed look; key repeat only sets the flag again.
    if (Key == VK_SPACE) {
        SetDown(true);
        Invalidate();
    }
    TZKVCustomControl::KeyDown(Key, Shift);
}

void TZKVCheckControl::KeyUp(WORD& Key, TShiftState Shift)
{
    // Checking the down flag means a Space release with no matching press does nothing.
    if (Key == VK_SPACE && down_) {
        SetDown(false);
        Released();
        Invalidate();
    }
    TZKVCustomControl::KeyUp(Key, Shift);
}

void TZKVCheckControl::Dispatch(TMessage& Message)
{
    if (Message.Msg == CM_DIALOGCHAR) {
        // An accelerator focuses the control and calls Accelerated only if the focus really
        // arrived. Once the key matches, the message counts as handled either way.
        if (IsAccel(static_cast<wchar_t>(Message.WParam), Caption()) && CanFocus()) {
            SetFocus();
            if (Focused())
                Accelerated();
            Message.Result = 1;
        }
        return;
    }
    TZKVCustomControl::Dispatch(Message);
}

void TZKVCheckControl::DoEnter()
{
    // The flag is set before Repaint, so the focus rectangle shows at once.
    focused_ = true;
    Repaint();
    TZKVCustomControl::DoEnter();
}

void TZKVCheckControl::DoExit()
{
    focused_ = false;
    Repaint();
    TZKVCustomControl::DoExit();
}

// ---- TZKVCheckbox -------------------------------------------------------------------------------------------
void TZKVCheckbox::Publish(TPublisher<TZKVCheckbox>& p)
{
    PublishCheckControl(p);
    p.Enum("State", &TZKVCheckbox::State, &TZKVCheckbox::SetState, cbUnchecked);
    // Checked comes from State and is not stored, so only State goes into the form data.
    p.Boolean("Checked", &TZKVCheckbox::Checked, &TZKVCheckbox::SetChecked, false).Stored(false);
}

void TZKVCheckbox::SetState(TCheckBoxState Value)
{
    // Only a real change repaints and clicks.
    if (state_ == Value)
        return;
    state_ = Value;
    Invalidate();
    // Not while the form data is read: the handlers would run on a half-made form.
    if (!ComponentState().Contains(csLoading))
        Click();
}

void TZKVCheckbox::SetChecked(bool Value)
{
    // A grayed box ignores SetChecked; only SetState can move it out of the grayed state.
    if (state_ == cbGrayed)
        return;
    SetState(Value ? cbChecked : cbUnchecked);
}

void TZKVCheckbox::SetButtonType(TZKVButtonTypeB Value)
{
    if (ButtonType() == Value)
        return;
    TZKVCheckControl::SetButtonType(Value);
    // The window is recreated so that CreateParams applies the style bits for the new look.
    if (HandleAllocated())
        RecreateWnd();
}

void TZKVCheckbox::CreateParams(TCreateParams& Params)
{
    TZKVCheckControl::CreateParams(Params);
    if (ButtonType() == bButton)
        Params.Style |= 0x1005; // push-like automatic check box bits, kept for callers that read the style
}

void TZKVCheckbox::Paint()
{
    // The base paints the background, box and caption and returns the box for the mark.
    TRect box = PaintBoxAndCaption(Checked());
    TCanvas* c = Canvas();
    if (ButtonType() != bButton) {
        // The mark stays inside the box's two-pixel ring: box (1, 4, 13, 16) gives in (3, 6, 11,
        // 14).
        TRect in = Rect(box.Left + 2, box.Top + 2, box.Right - 2, box.Bottom - 2);
        if (state_ == cbChecked) {
            c->Pen()->SetColor(CheckMarkColor());
            c->Pen()->SetWidth(1);
            if (ButtonType() == bNormal) {
                // A cross of two double lines.
                Line(c, in.Left + 1, in.Top + 1, in.Right - 1, in.Bottom - 1);
                Line(c, in.Left + 2, in.Top + 1, in.Right - 1, in.Bottom - 2);
                Line(c, in.Right - 2, in.Top + 1, in.Left, in.Bottom - 1);
                Line(c, in.Right - 2, in.Top + 2, in.Left + 1, in.Bottom - 1);
            } else {
                // A tick, three pixels thick.
                for (int d = 0; d < 3; ++d) {
                    // Each pass draws the tick's short down-stroke and long up-stroke one pixel
                    // lower. With in (3, 6, 11, 14), d = 0 gives (4, 9) to (6, 11) and (6, 11) to
                    // (11, 5).
                    Line(c, in.Left + 1, in.Top + 3 + d, in.Left + 3, in.Top + 5 + d);
                    Line(c, in.Left + 3, in.Top + 5 + d, in.Right, in.Top - 1 + d);
                }
            }
        } else if (state_ == cbGrayed) {
            c->Brush()->SetStyle(bsSolid);
            if (Down()) {
                c->Brush()->SetColor(clBtnFace);
                c->FillRect(in);
            }
            // A grayed box is shown filled with the shadow colour.
            c->Brush()->SetColor(clBtnShadow);
            c->FillRect(in);
        }
    }
    // The focus rectangle is drawn last, over the mark.
    PaintFocus();
}

// ---- TZKVRadiobutton ----------------------------------------------------------------------------------------
void TZKVRadiobutton::Publish(TPublisher<TZKVRadiobutton>& p)
{
    PublishCheckControl(p);
    // Unlike the check box, Checked is stored here.
    p.Boolean("Checked", &TZKVRadiobutton::Checked, &TZKVRadiobutton::SetChecked, false);
    p.Integer("GroupIndex", &TZKVRadiobutton::GroupIndex, &TZKVRadiobutton::SetGroupIndex, 0);
}

void TZKVRadiobutton::SetDown(bool Value)
{
    TZKVCheckControl::SetDown(Value);
    // A radio button repaints on every change of the down flag.
    Invalidate();
}

void TZKVRadiobutton::SetChecked(bool Value)
{
    if (checked_ == Value)
        return;
    checked_ = Value;
    // Only the checked button is a tab stop, so Tab reaches a group once.
    SetTabStop(Value);
    if (Value) {
        if (TWinControl* parent = Parent()) {
            // Siblings on the same parent with the same GroupIndex are unchecked. Each nested
            // SetChecked(false) skips this loop and only repaints its own button.
            for (int i = 0; i < parent->ControlCount(); ++i) {
                auto* other = dynamic_cast<TZKVRadiobutton*>(parent->Controls(i));
                if (other && other != this && other->groupIndex_ == groupIndex_)
                    other->SetChecked(false);
            }
        }
        // A click fires only on checking, and not while the form data is read.
        if (!ComponentState().Contains(csLoading))
            Click();
    }
    Invalidate();
}

void TZKVRadiobutton::DoEnter()
{
    TZKVCheckControl::DoEnter();
    // Gaining focus, by Tab or by a click, checks the button.
    SetChecked(true);
}

void TZKVRadiobutton::PaintBox(TRect Box, bool Checked)
{
    if (ButtonType() == bButton) {
        // The bButton look keeps the base's raised or sunken box.
        TZKVCheckControl::PaintBox(Box, Checked);
        return;
    }
    // The mark is the box here: a radio button shows no square. Its fill keeps the mark's shape on any
    // background, a dark inner ring draws its outline against the fill, and the outer rings give the 3-D look
    // (which on a face as light as the highlight shows only on one side).
    TCanvas* c = Canvas();
    // This is the centre of a 13-by-13 pattern: with box (1, 4, 13, 16) it is (7, 10).
    const int cx = Box.Left + 6, cy = Box.Top + 6;
    auto pixel = [&](int dx, int dy, TColor color) { c->SetPixel(cx + dx, cy + dy, color); };
    // The outline contrasts with the fill, or with the button face when the fill is transparent.
    const TColor outline = Contrasting(TransparentCheckbox() ? clBtnFace : CheckBoxColor());
    for (int dy = -6; dy <= 6; ++dy)
        for (int dx = -6; dx <= 6; ++dx) {
            // upper splits the square along the anti-diagonal: dx + dy < 0 lies above-left, and on
            // the diagonal itself the left half counts as upper.
            const bool upper = dx + dy < 0 || (dx + dy == 0 && dx < 0);
            if (ButtonType() == bNormal) {
                // A sunken ring, pixel by pixel: shadow above-left and highlight below-right outside, the dark
                // outline inside.
                const int d2 = dx * dx + dy * dy;
                // Squared distance forms bands: 26 to 36 is the outer ring, 17 to 25 the outline,
                // and below 17 the fill. So (6, 0) with 36 is ring and (4, 3) with 25 is outline.
                if (d2 >= 26 && d2 <= 36)
                    pixel(dx, dy, upper ? clBtnShadow : clBtnHighlight);
                else if (d2 >= 17 && d2 < 26)
                    pixel(dx, dy, outline);
                else if (d2 < 17 && !TransparentCheckbox())
                    pixel(dx, dy, CheckBoxColor());
            } else {
                // A double diamond: upper edges shadow and lower ones highlight when checked (sunk in), the
                // reverse when not; then the dark outline.
                const int d = std::abs(dx) + std::abs(dy);
                // Manhattan distance gives diamonds: 5 and 6 are the two edge rings, 4 the
                // outline, and below 4 the fill.
                if (d == 6 || d == 5)
                    pixel(dx, dy, upper == Checked ? clBtnShadow : clBtnHighlight);
                else if (d == 4)
                    pixel(dx, dy, outline);
                else if (d < 4 && !TransparentCheckbox())
                    pixel(dx, dy, CheckBoxColor());
            }
        }
}

void TZKVRadiobutton::Paint()
{
    TRect box = PaintBoxAndCaption(checked_);
    TCanvas* c = Canvas();
    if (ButtonType() != bButton && checked_) {
        // The dot, in the mark colour, inside the outline.
        const int cx = box.Left + 6, cy = box.Top + 6;
        // The dot is a diamond of radius 2, 13 pixels in all, at the same centre as the ring.
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                if (std::abs(dx) + std::abs(dy) <= 2)
                    c->SetPixel(cx + dx, cy + dy, CheckMarkColor());
    }
    // The focus rectangle is drawn last, over the dot.
    PaintFocus();
}
