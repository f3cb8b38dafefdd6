// The painted label and the static text over the system's static window.
#include "platform/controls/stdctrls.h"

#include "platform/controls/application.h"
#include "platform/controls/controls_publish.h"
#include "platform/controls/stdctrls_internal.h"
#include "platform/rtl/strings.h"

using stdctrls_internal::Wide;

// ---- TCustomLabel ------------------------------------------------------------------------------------------
TCustomLabel::TCustomLabel(TComponent* AOwner) : TGraphicControl(AOwner)
{
    // SetTransparent(true) works by removing csOpaque, so a new label starts opaque and Paint
    // fills its own background.
    controlStyle_ = controlStyle_ + TControlStyle{csOpaque, csReplicatable};
    width_ = 65;
    height_ = 17;
    color_ = clBtnFace;
    parentColor_ = true;
}

// Turning AutoSize on resizes at once through AdjustBounds. Turning it off keeps the current size,
// because AdjustBounds returns early when autoSize_ is false.
void TCustomLabel::SetAutoSize(bool Value)
{
    if (autoSize_ == Value)
        return;
    autoSize_ = Value;
    AdjustBounds();
}

// Wrapping changes how the text is measured. With wrapping, AdjustBounds keeps the width and finds
// the height. Without it, the text is measured as one line of nearly unbounded width.
void TCustomLabel::SetWordWrap(bool Value)
{
    if (wordWrap_ == Value)
        return;
    wordWrap_ = Value;
    AdjustBounds();
    Invalidate();
}

// Only a repaint follows. The bounds are not measured again, so a right-justified label keeps its
// right edge only from the next AdjustBounds on.
void TCustomLabel::SetAlignment(TAlignment Value)
{
    if (alignment_ == Value)
        return;
    alignment_ = Value;
    Invalidate();
}

void TCustomLabel::SetLayout(TTextLayout Value)
{
    if (layout_ == Value)
        return;
    layout_ = Value;
    Invalidate();
}

// There is no field to compare here: the state is read through Transparent() and kept in
// controlStyle_ as the absence of csOpaque.
void TCustomLabel::SetTransparent(bool Value)
{
    if (Transparent() == Value)
        return;
    if (Value)
        controlStyle_.Exclude(csOpaque);
    else
        controlStyle_.Include(csOpaque);
    Invalidate();
}

// Whether '&' is drawn or taken as a prefix changes the measured width, so the bounds are measured
// again as well as repainted.
void TCustomLabel::SetShowAccelChar(bool Value)
{
    if (showAccelChar_ == Value)
        return;
    showAccelChar_ = Value;
    AdjustBounds();
    Invalidate();
}

// FreeNotification makes the focus control report its removal, so Notification can clear the
// pointer before it dangles.
void TCustomLabel::SetFocusControl(TWinControl* Value)
{
    if (focusControl_ == Value)
        return;
    focusControl_ = Value;
    if (Value)
        Value->FreeNotification(this);
}

void TCustomLabel::Notification(TComponent* AComponent, TOperation Operation)
{
    TGraphicControl::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == focusControl_)
        focusControl_ = nullptr;
}

// AdjustBounds does nothing while csLoading is set, so the size is measured once, after all
// properties have been read.
void TCustomLabel::Loaded()
{
    TGraphicControl::Loaded();
    AdjustBounds();
}

// Text and font changes, and the accelerator check, end here without reaching the base Dispatch.
void TCustomLabel::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
        case CM_TEXTCHANGED:
        case CM_FONTCHANGED:
            AdjustBounds();
            Invalidate();
            return;
        case CM_DIALOGCHAR:
            // The accelerator moves focus only when the label is enabled, shows '&' as a prefix,
            // matches the key and has a focus control that can take focus. Result = 1 tells the
            // sender the key was used.
            if (focusControl_ && Enabled() && showAccelChar_ &&
                IsAccel(static_cast<wchar_t>(Message.WParam), Caption()) && focusControl_->CanFocus()) {
                focusControl_->SetFocus();
                Message.Result = 1;
            }
            return;
    }
    TGraphicControl::Dispatch(Message);
}

// DoDrawText serves both drawing and measuring. With DT_CALCRECT, DrawTextW writes the text's
// extent into rc, and R receives it at the end.
void TCustomLabel::DoDrawText(TCanvas* Canvas, TRect& R, UINT Flags)
{
    std::string text = Caption();
    // An empty caption, or a lone '&' taken as a prefix, would measure as nothing. A space keeps
    // one line's height, so an auto-sized label does not collapse.
    if ((Flags & DT_CALCRECT) && (text.empty() || (showAccelChar_ && text.size() == 1 && text[0] == '&')))
        text = " ";
    if (!showAccelChar_)
        Flags |= DT_NOPREFIX;
    std::wstring w = Wide(text);
    HDC dc = Canvas->Handle();
    // The font is selected straight into the canvas's DC, and the background mode is transparent,
    // so only the glyphs are drawn over what Paint filled.
    SelectObject(dc, Font()->Handle());
    SetTextColor(dc, static_cast<COLORREF>(ColorToRGB(Font()->Color())));
    SetBkMode(dc, TRANSPARENT);
    RECT rc{R.Left, R.Top, R.Right, R.Bottom};
    // The etched look is drawn only when painting. A measuring call takes the plain branch, so a
    // disabled label measures the same as an enabled one.
    if (!Enabled() && !(Flags & DT_CALCRECT)) {
        // Disabled text: a light copy one pixel down and right under the shadow-coloured text.
        OffsetRect(&rc, 1, 1);
        SetTextColor(dc, static_cast<COLORREF>(ColorToRGB(clBtnHighlight)));
        ::DrawTextW(dc, w.c_str(), static_cast<int>(w.size()), &rc, Flags);
        OffsetRect(&rc, -1, -1);
        SetTextColor(dc, static_cast<COLORREF>(ColorToRGB(clBtnShadow)));
        ::DrawTextW(dc, w.c_str(), static_cast<int>(w.size()), &rc, Flags);
    } else {
        ::DrawTextW(dc, w.c_str(), static_cast<int>(w.size()), &rc, Flags);
    }
    // The offsets cancel out, so R is the original rectangle when drawing and the measured extent
    // when measuring.
    R = Rect(rc.left, rc.top, rc.right, rc.bottom);
}

void TCustomLabel::Paint()
{
    TCanvas* c = Canvas();
    TRect r = ClientRect();
    // A transparent label skips the fill and leaves whatever lies beneath it visible.
    if (!Transparent()) {
        c->Brush()->SetColor(Color());
        c->Brush()->SetStyle(bsSolid);
        c->FillRect(r);
    }
    c->Brush()->SetStyle(bsClear);
    // The table is indexed by alignment_, so its order must follow TAlignment: left, right,
    // centre.
    static const UINT align[] = {DT_LEFT, DT_RIGHT, DT_CENTER};
    UINT flags = DT_EXPANDTABS | (wordWrap_ ? DT_WORDBREAK : 0) | align[alignment_];
    // Top layout draws from the top edge. Otherwise the text is measured first and the rectangle
    // is moved. For example, with a client height of 40 and a text height of 16, tlCenter gives a
    // top of (0+40-16)/2 = 12, and tlBottom gives 24.
    if (layout_ != tlTop) {
        TRect calc = r;
        DoDrawText(c, calc, flags | DT_CALCRECT);
        int h = calc.Height();
        r.Top = layout_ == tlBottom ? r.Bottom - h : (r.Top + r.Bottom - h) / 2;
        r.Bottom = r.Top + h;
    }
    DoDrawText(c, r, flags);
}

// Measuring uses a screen DC through a temporary canvas, so it does not depend on the label having
// been painted.
void TCustomLabel::AdjustBounds()
{
    if (!autoSize_ || ComponentState().Contains(csLoading))
        return;
    HDC screen = GetDC(nullptr);
    TCanvas measure;
    measure.SetHandle(screen);
    TRect r = Rect(0, 0, wordWrap_ ? Width() : 0x7FFF, 0);
    DoDrawText(&measure, r, DT_EXPANDTABS | DT_CALCRECT | (wordWrap_ ? DT_WORDBREAK : 0));
    // The canvas lets go of the handle before the DC is released, so it keeps no released DC.
    measure.SetHandle(nullptr);
    ReleaseDC(nullptr, screen);
    int x = Left();
    // A right-justified single line keeps its right edge. With Left 100, Width 65 and a measured
    // width of 40, x becomes 125 and the right edge stays at 165.
    if (alignment_ == taRightJustify && !wordWrap_)
        x += Width() - r.Right;
    SetBounds(x, Top(), r.Right, r.Bottom);
}

void TLabel::Publish(TPublisher<TLabel>& p)
{
    // The defaults given here are the values that need not be stored. Color and ParentColor agree
    // with the constructor.
    PublishControl(p, {.color = clBtnFace, .parentColor = true});
    PublishCaption(p);
    p.Boolean("AutoSize", &TLabel::AutoSize, &TLabel::SetAutoSize, true);
    p.Boolean("WordWrap", &TLabel::WordWrap, &TLabel::SetWordWrap, false);
    p.Enum("Alignment", &TLabel::Alignment, &TLabel::SetAlignment, taLeftJustify);
    p.Enum("Layout", &TLabel::Layout, &TLabel::SetLayout, tlTop);
    p.Boolean("Transparent", &TLabel::Transparent, &TLabel::SetTransparent, false);
    p.Boolean("ShowAccelChar", &TLabel::ShowAccelChar, &TLabel::SetShowAccelChar, true);
    p.Component("FocusControl", &TLabel::FocusControl, &TLabel::SetFocusControl);
}

// ---- TStaticText -------------------------------------------------------------------------------------------
TStaticText::TStaticText(TComponent* AOwner) : TWinControl(AOwner)
{
    width_ = 65;
    height_ = 17;
    color_ = clBtnFace;
    parentColor_ = true;
}

// Alignment is a window style set in CreateParams, so the window has to be rebuilt for it to take
// effect.
void TStaticText::SetAlignment(TAlignment Value)
{
    if (alignment_ == Value)
        return;
    alignment_ = Value;
    RecreateWnd();
}

void TStaticText::SetShowAccelChar(bool Value)
{
    if (showAccelChar_ == Value)
        return;
    showAccelChar_ = Value;
    // SS_NOPREFIX is fixed when the window is created, so the window is rebuilt.
    RecreateWnd();
}

void TStaticText::SetFocusControl(TWinControl* Value)
{
    if (focusControl_ == Value)
        return;
    focusControl_ = Value;
    if (Value)
        Value->FreeNotification(this);
}

void TStaticText::SetAutoSize(bool Value)
{
    if (autoSize_ == Value)
        return;
    autoSize_ = Value;
    AdjustBounds();
}

void TStaticText::Loaded()
{
    TWinControl::Loaded();
    AdjustBounds();
}

// Only a single line is measured, and the old font object is put back into the screen DC before
// the DC is released.
void TStaticText::AdjustBounds()
{
    if (!autoSize_ || ComponentState().Contains(csLoading))
        return;
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, Font()->Handle());
    RECT r{0, 0, 0x7FFF, 0};
    std::wstring text = Utf8ToUtf16(Caption());
    DrawTextW(dc, text.empty() ? L" " : text.c_str(), -1, &r,
              DT_CALCRECT | DT_EXPANDTABS | DT_SINGLELINE | (showAccelChar_ ? 0 : DT_NOPREFIX));
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    // An empty caption is measured as a space, which gives a usable height but keeps the current
    // width.
    int width = text.empty() ? Width() : r.right;
    int x = Left();
    // The right edge is kept. With Left 10, Width 65 and a measured width of 30, x becomes 45.
    if (alignment_ == taRightJustify)
        x += Width() - width;
    SetBounds(x, Top(), width, r.bottom);
}

void TStaticText::Notification(TComponent* AComponent, TOperation Operation)
{
    TWinControl::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == focusControl_)
        focusControl_ = nullptr;
}

void TStaticText::CreateParams(TCreateParams& Params)
{
    TWinControl::CreateParams(Params);
    CreateSubClass(Params, L"STATIC");
    static const DWORD align[] = {SS_LEFT, SS_RIGHT, SS_CENTER};
    // The alignment table is indexed by alignment_. SS_NOTIFY makes the static window send
    // notifications, which it otherwise does not.
    Params.Style |= align[alignment_] | (showAccelChar_ ? 0 : SS_NOPREFIX) | SS_NOTIFY;
}

void TStaticText::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
        // The text colour, background colour and DC brush colour are set from the control. The
        // returned brush is the stock DC_BRUSH, so nothing is created that would have to be freed.
        case CN_CTLCOLORSTATIC: {
            HDC dc = reinterpret_cast<HDC>(Message.WParam);
            SetTextColor(dc, static_cast<COLORREF>(ColorToRGB(Font()->Color())));
            SetBkColor(dc, static_cast<COLORREF>(ColorToRGB(Color())));
            SetDCBrushColor(dc, static_cast<COLORREF>(ColorToRGB(Color())));
            Message.Result = reinterpret_cast<LRESULT>(GetStockObject(DC_BRUSH));
            return;
        }
        case CM_TEXTCHANGED:
        case CM_FONTCHANGED:
            // The base handles the change first, and the bounds are then measured from the new
            // caption or font.
            TWinControl::Dispatch(Message);
            AdjustBounds();
            return;
        case CM_DIALOGCHAR:
            if (focusControl_ && Enabled() && showAccelChar_ &&
                IsAccel(static_cast<wchar_t>(Message.WParam), Caption()) && focusControl_->CanFocus()) {
                focusControl_->SetFocus();
                Message.Result = 1;
            }
            return;
    }
    TWinControl::Dispatch(Message);
}

void TStaticText::Publish(TPublisher<TStaticText>& p)
{
    PublishWinControl(p, {.color = clBtnFace, .parentColor = true});
    PublishCaption(p);
    p.Enum("Alignment", &TStaticText::Alignment, &TStaticText::SetAlignment, taLeftJustify);
    p.Boolean("AutoSize", &TStaticText::AutoSize, &TStaticText::SetAutoSize, true);
    p.Boolean("ShowAccelChar", &TStaticText::ShowAccelChar, &TStaticText::SetShowAccelChar, true);
    p.Component("FocusControl", &TStaticText::FocusControl, &TStaticText::SetFocusControl);
}
