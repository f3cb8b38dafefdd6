// TLxCustomLabel and TLxLabel: shadowed caption, embossed disabled text, auto size, accelerator, hover events.
#include "controls/lx/lx_label.h"

#include <algorithm>

#include "controls/lx/lx_button_paint.h"
#include "controls/lx/lx_graphics.h"
#include "platform/controls/controls_publish.h"
#include "platform/controls/stdctrls.h"

// Paints a window-less label whose caption is drawn twice: once moved as a shadow and once in
// place. A disabled label always shows a shadow, turning into a one-pixel embossed look when
// ShadowSize is 0. Paint fills the background unless the label is transparent and, for non-top
// layouts, measures the text with DT_CALCRECT first. It then draws through DoDrawText, which
// chooses the colours and hands off to DrawShadowedText. AdjustBounds measures the same shadowed
// text on a screen DC to size the control. mouseInControl_ and dragging_ drive
// OnMouseEnter/OnMouseLeave from mouse messages and button presses.
IMPLEMENT_CLASS(TLxCustomLabel)
IMPLEMENT_CLASS(TLxLabel)

const char kLxLabelLinked = 1;

namespace {

TRect Moved(const TRect& R, int dx, int dy)
{
    return Rect(R.Left + dx, R.Top + dy, R.Right + dx, R.Bottom + dy);
}

} // namespace

// Example: R (10, 10, 50, 30) with size 2 and spRightBottom gives (12, 12, 52, 32). A value
// outside the four positions leaves R unchanged.
TRect ShadowRect(const TRect& R, int ShadowSize, TShadowPosition ShadowPos)
{
    int s = ShadowSize;
    switch (ShadowPos) {
        case spLeftTop:
            return Moved(R, -s, -s);
        case spLeftBottom:
            return Moved(R, -s, s);
        case spRightBottom:
            return Moved(R, s, s);
        case spRightTop:
            return Moved(R, s, -s);
    }
    return R;
}

void DrawShadowedText(HDC DC, const std::string& Text, TRect& R, UINT Flags, int ShadowSize, TColor ShadowColor,
                      TShadowPosition ShadowPos)
{
    // The shadow pass goes first so the text lies on top of it. The DC's own text colour is saved
    // and restored around that pass, so the second pass uses the colour the caller set. Example
    // union: text (0, 0, 40, 13) and a one-pixel spLeftTop shadow (-1, -1, 39, 12) give (-1, -1,
    // 40, 13).
    TRect text = R;
    TRect shadow = ShadowRect(R, ShadowSize, ShadowPos);
    COLORREF old = SetTextColor(DC, static_cast<COLORREF>(ColorToRGB(ShadowColor)));
    LxPaint::DrawTextUtf8(DC, Text, shadow, Flags);
    SetTextColor(DC, old);
    LxPaint::DrawTextUtf8(DC, Text, text, Flags);
    R = Rect(std::min(text.Left, shadow.Left), std::min(text.Top, shadow.Top), std::max(text.Right, shadow.Right),
             std::max(text.Bottom, shadow.Bottom));
}

bool MouseIsOverControl(TControl* Control)
{
    // A disabled control is never reported as under the mouse, without querying the cursor.
    if (!Control->Enabled())
        return false;
    POINT p{};
    GetCursorPos(&p);
    return FindDragTarget(Point(p.x, p.y), true) == Control && IsForegroundTask();
}

// ---- TLxCustomLabel ----------------------------------------------------------------------------------------
TLxCustomLabel::TLxCustomLabel(TComponent* AOwner) : TGraphicControl(AOwner)
{
    // csOpaque is on from the start, so Transparent begins false; the default size is 65 x 17.
    controlStyle_ = controlStyle_ + TControlStyle{csOpaque, csReplicatable};
    width_ = 65;
    height_ = 17;
    color_ = clBtnFace;
    parentColor_ = true;
}

TLxCustomLabel::~TLxCustomLabel() = default;

TColor TLxCustomLabel::LabelFontColor() const
{
    return Font()->Color();
}

std::string TLxCustomLabel::LabelText() const
{
    return Caption();
}

TRect TLxCustomLabel::TextRect() const
{
    // The client rect less the margins, then one more pixel on every side; the focus rectangle in
    // Paint is drawn one pixel outside this.
    TRect r = ClientRect();
    r.Left += leftMargin_;
    r.Right -= rightMargin_;
    return Rect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1);
}

void TLxCustomLabel::DoDrawText(TRect& R, UINT Flags)
{
    std::string text = LabelText();
    // When measuring, an empty caption or a lone "&" with accelerators on is measured as a space,
    // so the label still gets a size.
    if ((Flags & DT_CALCRECT) && (text.empty() || (showAccelChar_ && text == "&")))
        text += " ";
    if (!showAccelChar_)
        Flags |= DT_NOPREFIX;
    TCanvas* c = Canvas();
    c->SetFont(Font());
    c->Font()->SetColor(LabelFontColor());
    int size = shadowSize_;
    TColor shadow = shadowColor_;
    TShadowPosition pos = shadowPos_;
    // A disabled label uses grey text with a highlight shadow. Its own shadow size and position
    // stay, except that size 0 becomes one pixel to the right and below.
    if (!Enabled()) {
        c->Font()->SetColor(clGrayText);
        shadow = clBtnHighlight;
        if (size == 0) {
            // The embossed look of disabled text.
            size = 1;
            pos = spRightBottom;
        }
    }
    HDC dc = LxPaint::TextDC(c);
    SetBkMode(dc, TRANSPARENT);
    // Set on the DC itself because DrawShadowedText draws the main pass in the DC's current text
    // colour.
    SetTextColor(dc, static_cast<COLORREF>(ColorToRGB(c->Font()->Color())));
    DrawShadowedText(dc, text, R, Flags, size, shadow, pos);
}

void TLxCustomLabel::Paint()
{
    // A drag cannot survive disabling, so CM_MOUSELEAVE is not held back by a stale dragging_.
    if (!Enabled())
        dragging_ = false;
    TCanvas* c = Canvas();
    if (!Transparent()) {
        c->Brush()->SetColor(Color());
        c->Brush()->SetStyle(bsSolid);
        c->FillRect(ClientRect());
    }
    c->Brush()->SetStyle(bsClear);
    TRect r = TextRect();
    // Indexed directly by alignment_, so the order of this table must follow TAlignment's values.
    static const UINT align[] = {DT_LEFT, DT_RIGHT, DT_CENTER};
    UINT flags = DT_EXPANDTABS | (wordWrap_ ? DT_WORDBREAK : 0) | align[alignment_];
    // Measuring narrows the rect to the text, so the horizontal bounds are restored from the
    // margins before the vertical move. tlBottom moves by all the free height, the other layout by
    // half. Example: Height 40 and measured bottom 14 give free 26, a shift of 26 or 13.
    if (layout_ != tlTop) {
        TRect calc = r;
        c->SetFont(Font());
        DoDrawText(calc, flags | DT_CALCRECT);
        calc.Left = ClientRect().Left + leftMargin_;
        calc.Right = ClientRect().Right - rightMargin_;
        int free = Height() - calc.Bottom;
        r = Moved(calc, 0, layout_ == tlBottom ? free : free / 2);
    }
    DoDrawText(r, flags);
    // Drawn only at run time, with ShowFocus on, while the linked control holds the focus.
    if (showFocus_ && focusControl_ && focusControl_->Focused() && !ComponentState().Contains(csDesigning)) {
        r = Rect(r.Left - 1, r.Top - 1, r.Right + 1, r.Bottom + 1);
        c->Font()->SetColor(clWindowText);
        c->Brush()->SetStyle(bsSolid);
        c->Brush()->SetColor(Color());
        c->DrawFocusRect(r);
    }
}

void TLxCustomLabel::AdjustBounds()
{
    // Skipped while loading; Loaded calls it again once every property is read.
    if (!autoSize_ || ComponentState().Contains(csLoading))
        return;
    std::string text = LabelText();
    if (text.empty() || (showAccelChar_ && text == "&"))
        text += " ";
    UINT flags = DT_CALCRECT | DT_EXPANDTABS | (wordWrap_ ? DT_WORDBREAK : 0) | (showAccelChar_ ? 0 : DT_NOPREFIX);
    TRect r = TextRect();
    // Measures on a screen DC through a temporary canvas. The handle is taken back out before the
    // canvas goes out of scope, and the DC is released here.
    HDC dc = GetDC(nullptr);
    {
        TCanvas measure;
        measure.SetHandle(dc);
        measure.SetFont(Font());
        HDC mdc = LxPaint::TextDC(&measure);
        DrawShadowedText(mdc, text, r, flags, shadowSize_, shadowColor_, shadowPos_);
        measure.SetHandle(nullptr);
    }
    ReleaseDC(nullptr, dc);
    // The margins and the one-pixel border that TextRect removed are added back.
    r.Left -= leftMargin_ + 1;
    r.Right += rightMargin_ + 1;
    r.Top -= 1;
    r.Bottom += 1;
    int x = Left();
    // A right-justified label keeps its right edge. Example: Left 100, Width 80 and a new width of
    // 50 give x = 130.
    if (alignment_ == taRightJustify)
        x = Left() + Width() - r.Width();
    SetBounds(x, Top(), r.Width(), r.Height());
}

void TLxCustomLabel::Loaded()
{
    TGraphicControl::Loaded();
    AdjustBounds();
}

void TLxCustomLabel::SetAlignment(TAlignment Value)
{
    if (alignment_ == Value)
        return;
    alignment_ = Value;
    Invalidate();
}

void TLxCustomLabel::SetAutoSize(bool Value)
{
    if (autoSize_ == Value)
        return;
    autoSize_ = Value;
    AdjustBounds();
}

void TLxCustomLabel::SetLayout(TTextLayout Value)
{
    if (layout_ == Value)
        return;
    layout_ = Value;
    Invalidate();
}

void TLxCustomLabel::SetShadowColor(TColor Value)
{
    if (shadowColor_ == Value)
        return;
    shadowColor_ = Value;
    Invalidate();
}

void TLxCustomLabel::SetShadowSize(int Value)
{
    // Clamped to 0 to 255. A new size changes the measured size, so the bounds are recomputed.
    Value = std::clamp(Value, 0, 255);
    if (shadowSize_ == Value)
        return;
    shadowSize_ = Value;
    AdjustBounds();
    Invalidate();
}

// Position and colour leave the size of the text-and-shadow union unchanged, so these setters only
// repaint.
void TLxCustomLabel::SetShadowPos(TShadowPosition Value)
{
    if (shadowPos_ == Value)
        return;
    shadowPos_ = Value;
    Invalidate();
}

void TLxCustomLabel::SetShowAccelChar(bool Value)
{
    if (showAccelChar_ == Value)
        return;
    showAccelChar_ = Value;
    Invalidate();
}

void TLxCustomLabel::SetShowFocus(bool Value)
{
    if (showFocus_ == Value)
        return;
    showFocus_ = Value;
    Invalidate();
}

void TLxCustomLabel::SetFocusControl(TWinControl* Value)
{
    if (focusControl_ == Value)
        return;
    focusControl_ = Value;
    // FreeNotification makes Notification clear the pointer when that control is freed. A repaint
    // is needed only when the focus rectangle can show.
    if (Value)
        Value->FreeNotification(this);
    if (showFocus_)
        Invalidate();
}

void TLxCustomLabel::SetTransparent(bool Value)
{
    if (Transparent() == Value)
        return;
    if (Value)
        controlStyle_ = controlStyle_ - TControlStyle{csOpaque};
    else
        controlStyle_ = controlStyle_ + TControlStyle{csOpaque};
    Invalidate();
}

void TLxCustomLabel::SetWordWrap(bool Value)
{
    if (wordWrap_ == Value)
        return;
    wordWrap_ = Value;
    AdjustBounds();
    Invalidate();
}

void TLxCustomLabel::Notification(TComponent* AComponent, TOperation Operation)
{
    TGraphicControl::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == focusControl_)
        focusControl_ = nullptr;
}

void TLxCustomLabel::MouseEnter()
{
    OnMouseEnter(this);
}

void TLxCustomLabel::MouseLeave()
{
    OnMouseLeave(this);
}

// Compares the real cursor state with mouseInControl_ and fires enter or leave only on a change.
void TLxCustomLabel::UpdateTracking()
{
    bool over = MouseIsOverControl(this);
    if (over == mouseInControl_)
        return;
    mouseInControl_ = over;
    if (over)
        MouseEnter();
    else
        MouseLeave();
}

void TLxCustomLabel::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TGraphicControl::MouseDown(Button, Shift, X, Y);
    // A left press on an enabled label starts dragging_, during which CM_MOUSELEAVE is ignored.
    if (Button == mbLeft && Enabled())
        dragging_ = true;
    if (Button == mbRight)
        UpdateTracking();
}

void TLxCustomLabel::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TGraphicControl::MouseUp(Button, Shift, X, Y);
    // Ending a drag rechecks the cursor, so a leave held back during the drag is delivered now.
    // The right button rechecks on both press and release.
    if (Button == mbLeft && dragging_) {
        dragging_ = false;
        UpdateTracking();
    }
    if (Button == mbRight)
        UpdateTracking();
}

void TLxCustomLabel::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
        // New text or font can change the measured size, so the bounds are adjusted before the
        // repaint. Messages handled in this switch return without reaching the base Dispatch.
        case CM_TEXTCHANGED:
        case CM_FONTCHANGED:
            AdjustBounds();
            Invalidate();
            return;
        case CM_ENABLEDCHANGED:
        case CM_VISIBLECHANGED:
            Invalidate();
            UpdateTracking();
            return;
        case CM_MOUSEENTER:
            // Entering counts only for an enabled label while this program's window is in front.
            if (!mouseInControl_ && Enabled() && IsForegroundTask()) {
                mouseInControl_ = true;
                MouseEnter();
            }
            return;
        case CM_MOUSELEAVE:
            if (mouseInControl_ && !dragging_) {
                mouseInControl_ = false;
                MouseLeave();
            }
            return;
        case CM_DIALOGCHAR:
            // On a matching accelerator the linked control gets the focus if it can take it.
            // Result 1 marks the key as handled even when the focus could not move.
            if (focusControl_ && Enabled() && showAccelChar_ &&
                IsAccel(static_cast<wchar_t>(Message.WParam), LabelText())) {
                if (focusControl_->CanFocus())
                    focusControl_->SetFocus();
                Message.Result = 1;
            }
            return;
    }
    TGraphicControl::Dispatch(Message);
}

// ---- TLxLabel ----------------------------------------------------------------------------------------------
void TLxLabel::Publish(TPublisher<TLxLabel>& p)
{
    // Each default given here equals the value the constructor or the field initialiser starts
    // with.
    PublishControl(p, {.color = clBtnFace, .parentColor = true});
    PublishCaption(p);
    p.Enum("Alignment", &TLxLabel::Alignment, &TLxLabel::SetAlignment, taLeftJustify);
    p.Boolean("AutoSize", &TLxLabel::AutoSize, &TLxLabel::SetAutoSize, true);
    p.Enum("Layout", &TLxLabel::Layout, &TLxLabel::SetLayout, tlTop);
    p.Color("ShadowColor", &TLxLabel::ShadowColor, &TLxLabel::SetShadowColor, clBtnHighlight);
    p.Integer("ShadowSize", &TLxLabel::ShadowSize, &TLxLabel::SetShadowSize, 1);
    p.Enum("ShadowPos", &TLxLabel::ShadowPos, &TLxLabel::SetShadowPos, spLeftTop);
    p.Boolean("ShowAccelChar", &TLxLabel::ShowAccelChar, &TLxLabel::SetShowAccelChar, true);
    p.Boolean("ShowFocus", &TLxLabel::ShowFocus, &TLxLabel::SetShowFocus, false);
    p.Component("FocusControl", &TLxLabel::FocusControl, &TLxLabel::SetFocusControl);
    p.Boolean("Transparent", &TLxLabel::Transparent, &TLxLabel::SetTransparent, false);
    p.Boolean("WordWrap", &TLxLabel::WordWrap, &TLxLabel::SetWordWrap, false);
    PUBLISH_CONTROL_EVENT(TLxLabel, OnMouseEnter);
    PUBLISH_CONTROL_EVENT(TLxLabel, OnMouseLeave);
}
