// TEditButton, TCustomComboEdit, TComboEdit and the placement of their drop-downs.
#include "controls/lx/lx_combo_edit.h"

#include <algorithm>

#include "platform/classes/typinfo.h"
#include "platform/controls/forms.h"
#include "platform/controls/messages.h"
#include "platform/controls/mouse_hook.h"
#include "platform/rtl/strings.h"

IMPLEMENT_CLASS(TEditButton)
IMPLEMENT_CLASS(TCustomComboEdit)
IMPLEMENT_CLASS(TComboEdit)

const char kLxComboEditLinked = 1;

void TComboEdit::Publish(TPublisher<TComboEdit>& p)
{
    PublishComboEdit(p, true);
}

// Works in screen pixels: below the edit unless it would pass the screen bottom, then directly
// above. Example: edit Left 100, Top 200, 120 x 21, popup 200 x 150, screen 1024 x 768: y = 221,
// and 221 + 150 fits. Then shift = 80, and epaRight gives X = 20, so both right edges sit at 220.
// With the edit at Left 30, X would be -50, so the shift is undone and the left edges line up
// instead.
TPoint ComboPopupPos(const TRect& EditRect, TSize PopupSize, TSize ScreenSize, TPopupAlign Align)
{
    TPoint p{EditRect.Left, EditRect.Top};
    int y = p.Y + EditRect.Height();
    if (y + PopupSize.cy > ScreenSize.cy)
        y = p.Y - PopupSize.cy;
    const int shift = PopupSize.cx - EditRect.Width();
    if (Align == epaRight) {
        p.X -= shift;
        if (p.X < 0)
            p.X += shift;
    } else if (p.X + PopupSize.cx > ScreenSize.cx) {
        p.X -= shift;
    }
    // Final clamp to the screen width, after either alignment rule; the vertical position gets no
    // such clamp.
    if (p.X < 0)
        p.X = 0;
    else if (p.X + PopupSize.cx > ScreenSize.cx)
        p.X = ScreenSize.cx - PopupSize.cx;
    return {p.X, y};
}

// Example: client 120, button 21, text 40, margin 2, button shown (text counts as 41).
// Right-justified gives 120 - 21 - 41 - 2 - 2 = 54; centred gives (120 - 21 - 41) / 2 = 29.
int AlignedTextLeft(int ClientWidth, int ButtonWidth, int TextWidth, int Margin, TAlignment Alignment, bool ButtonShown,
                    bool PopupShown)
{
    if (PopupShown)
        return Margin;
    if (ButtonShown)
        ++TextWidth;
    switch (Alignment) {
        case taRightJustify:
            return ClientWidth - ButtonWidth - TextWidth - Margin - 2;
        case taCenter:
            return (ClientWidth - ButtonWidth - TextWidth) / 2;
        default:
            return Margin;
    }
}

TEllipsisDots EllipsisDots(int ButtonWidth)
{
    TEllipsisDots d;
    // The 6 subtracted below is the three dots of 2 pixels each. Example: ButtonWidth 21 gives
    // Width 15, Gap clamp(4, 1, 3) = 3, and First (15 - 6 - 6) / 2 = 1. The dots then start at x =
    // 1, 6 and 11 and end by 13, inside the 15.
    d.Width = std::max(1, ButtonWidth - 6);
    d.Gap = std::clamp((d.Width - 6) / 2, 1, 3);
    d.First = (d.Width - 6 - 2 * d.Gap) / 2;
    return d;
}

// ---- TEditButton ---------------------------------------------------------------------------------------------
TEditButton::TEditButton(TComponent* AOwner, TCustomComboEdit* Edit) : TLxSpeedButton(AOwner), edit_(Edit)
{
    SetParentShowHint(true);
}

void TEditButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    // A left press on the open popup's button closes it with accept. noAction_ then makes Click
    // swallow the click that follows the release, so OnClick → EditButtonPressed does not reopen
    // the popup at once.
    if (Button == mbLeft && edit_) {
        if (edit_->PopupVisible()) {
            edit_->PopupCloseUp(true);
            noAction_ = true;
        } else if (edit_->TabStop() && edit_->CanFocus() && !edit_->Focused()) {
            edit_->SetFocus();
        }
    }
    TLxSpeedButton::MouseDown(Button, Shift, X, Y);
}

void TEditButton::Click()
{
    // One-shot: the flag is cleared on the first click it swallows.
    if (noAction_) {
        noAction_ = false;
        return;
    }
    TLxSpeedButton::Click();
}

// ---- TCustomComboEdit ----------------------------------------------------------------------------------------
namespace {

// The plain window that carries the button inside the edit.
class TButtonHost : public TCustomControl {
public:
    explicit TButtonHost(TComponent* AOwner) : TCustomControl(AOwner)
    {
        // The same 21 x 17 the constructor gives the button; UpdateControlsPos later sizes both
        // from buttonWidth_.
        SetBounds(0, 0, 21, 17);
        SetTabStop(false);
        SetColor(clBtnFace);
    }
};

} // namespace

// clickKey_ starts as Alt+Down, the shortcut KeyDown compares against.
TCustomComboEdit::TCustomComboEdit(TComponent* AOwner) : TCustomMaskEdit(AOwner), clickKey_(ShortCut(VK_DOWN, {ssAlt}))
{
    SetAutoSize(false);
    SetHeight(21);
    host_ = new TButtonHost(this);
    host_->SetParent(this);
    button_ = new TEditButton(this, this);
    button_->SetParent(host_);
    button_->SetBounds(0, 0, 21, 17);
    // The handler captures this; a read-only edit keeps the button's click inert. Only readOnly_
    // is checked here, so DirectInput false still lets the button open the popup.
    button_->OnClick = [this](TObject*) {
        if (!readOnly_)
            EditButtonPressed();
    };
}

TCustomComboEdit::~TCustomComboEdit()
{
    // Removes the mouse hook and clears OnClick, both of which capture this, so neither runs
    // against a destroyed edit.
    TThreadMouseHook::Remove(this);
    button_->OnClick = nullptr;
}

void TCustomComboEdit::CreateParams(TCreateParams& Params)
{
    TCustomMaskEdit::CreateParams(Params);
    // Keeps the edit's own painting out of the child button host.
    Params.Style |= WS_CLIPCHILDREN;
    // ES_RIGHT and ES_CENTER are creation styles, which is why SetAlignment recreates the window
    // to change them.
    if (alignment_ == taRightJustify)
        Params.Style |= ES_RIGHT;
    else if (alignment_ == taCenter)
        Params.Style |= ES_CENTER;
}

void TCustomComboEdit::InitializeHandle()
{
    // The right margin and EM_SETREADONLY need a window, so both are applied again once the handle
    // exists.
    TCustomMaskEdit::InitializeHandle();
    UpdateControlsPos();
    ApplyReadOnly();
}

void TCustomComboEdit::SetAlignment(TAlignment Value)
{
    if (alignment_ == Value)
        return;
    alignment_ = Value;
    if (HandleAllocated())
        RecreateWnd();
}

void TCustomComboEdit::SetButtonWidth(int Value)
{
    if (buttonWidth_ == Value)
        return;
    buttonWidth_ = Value;
    // Only the ellipsis glyph is built from the width; the other kinds keep their bitmap.
    if (glyphKind_ == gkEllipsis)
        RebuildGlyph();
    UpdateControlsPos();
}

void TCustomComboEdit::SetGlyph(const TBitmap* Value)
{
    button_->SetGlyph(Value);
    // Marks the glyph as custom, so RebuildGlyph leaves it alone until another kind is chosen.
    glyphKind_ = gkCustom;
}

void TCustomComboEdit::SetGlyphKind(TGlyphKind Value)
{
    if (glyphKind_ == Value)
        return;
    glyphKind_ = Value;
    RebuildGlyph();
}

void TCustomComboEdit::RebuildGlyph()
{
    switch (glyphKind_) {
        case gkCustom:
            // Returns before UpdateControlsPos: a custom glyph does not change the layout.
            return;
        case gkDefault:
            if (auto g = DefaultGlyph()) {
                button_->SetGlyph(g.get());
                button_->SetNumGlyphs(DefaultNumGlyphs());
                // Widens the button to one image plus 6 but never narrows it. Example: a 36-pixel
                // glyph with 2 images gives 18 + 6 = 24 over 21. With no default glyph, only the
                // layout is refreshed.
                buttonWidth_ = std::max(g->Width() / DefaultNumGlyphs() + 6, buttonWidth_);
            }
            break;
        case gkDropDown: {
            // The combo box's arrow (OBM_COMBO): black on white in one bit per pixel. Copied onto the transparent
            // magenta with an empty row below, since the glyph's transparent colour is its bottom-left pixel.
            TBitmap b;
            if (HBITMAP arrow = LoadBitmapW(nullptr, MAKEINTRESOURCEW(32738))) {
                BITMAP bm{};
                GetObjectW(arrow, sizeof(bm), &bm);
                b.SetSize(bm.bmWidth, bm.bmHeight + 1);
                TCanvas* c = b.Canvas();
                c->Brush()->SetColor(clFuchsia);
                c->FillRect(Rect(0, 0, bm.bmWidth, bm.bmHeight + 1));
                HDC src = CreateCompatibleDC(nullptr);
                HGDIOBJ old = SelectObject(src, arrow);
                SetTextColor(c->Handle(), RGB(0, 0, 0));
                SetBkColor(c->Handle(), RGB(255, 255, 255));
                // Monochrome-to-colour blit: 0 bits take the text colour (black) and 1 bits the
                // background (white). ANDed onto magenta, the arrow stays black and the rest stays
                // magenta.
                BitBlt(c->Handle(), 0, 0, bm.bmWidth, bm.bmHeight, src, 0, 0, SRCAND);
                SelectObject(src, old);
                DeleteDC(src);
                // The bitmap loaded here is released, after its DC has its old object back and is
                // deleted.
                DeleteObject(arrow);
            }
            button_->SetGlyph(&b);
            button_->SetNumGlyphs(1);
            // The drop-down arrow takes the width of the system's vertical scroll bar, replacing
            // any width set before.
            buttonWidth_ = GetSystemMetrics(SM_CXVSCROLL);
            break;
        }
        case gkEllipsis: {
            const TEllipsisDots d = EllipsisDots(buttonWidth_);
            TBitmap b;
            // Height 4 with the dots on rows 1–2; the magenta fill is the transparent part.
            b.SetSize(d.Width, 4);
            TCanvas* c = b.Canvas();
            c->Brush()->SetColor(clFuchsia);
            c->FillRect(Rect(0, 0, d.Width, 4));
            c->Brush()->SetColor(clBlack);
            for (int i = 0; i < 3; ++i) {
                const int x = d.First + i * (d.Gap + 2);
                c->FillRect(Rect(x, 1, x + 2, 3));
            }
            button_->SetGlyph(&b);
            button_->SetNumGlyphs(1);
            break;
        }
    }
    UpdateControlsPos();
}

void TCustomComboEdit::SetDirectInput(bool Value)
{
    directInput_ = Value;
    ApplyReadOnly();
}

void TCustomComboEdit::SetReadOnly(bool Value)
{
    readOnly_ = Value;
    ApplyReadOnly();
}

void TCustomComboEdit::ApplyReadOnly()
{
    // While the popup is open the edit stays locked by DropDownPopup. PopupCloseUp clears
    // popupVisible_ before calling this, so the lock is lifted there.
    if (popupVisible_)
        return;
    // Example: DirectInput false with ReadOnly false locks typing, but the button and popup still
    // work.
    const bool locked = readOnly_ || !directInput_;
    TCustomMaskEdit::SetReadOnly(locked);
    // The drop-down locks the window itself, behind the edit's own flag: unlock it here too.
    if (HandleAllocated())
        SendMessageW(Handle(), EM_SETREADONLY, locked ? TRUE : FALSE, 0);
}

void TCustomComboEdit::SetPopup(TPopupWindow* Value)
{
    // Routes the popup's close-up into PopupCloseUp; a null popup gets no handler, and
    // DropDownPopup then does nothing.
    popup_ = Value;
    if (popup_)
        popup_->OnCloseUp = [this](bool Accept) { PopupCloseUp(Accept); };
}

void TCustomComboEdit::UpdateControlsPos()
{
    // Example for width 121, height 21, button 21. A 3D single border gives the host 96, 0, 21 x
    // 17; a flat single border 98, 2, 21 x 17; no border 100, 0, 21 x 21.
    const int w = Width(), h = Height();
    if (BorderStyle() == bsSingle && Ctl3D())
        host_->SetBounds(w - buttonWidth_ - 4, 0, buttonWidth_, h - 4);
    else if (BorderStyle() == bsSingle)
        host_->SetBounds(w - buttonWidth_ - 2, 2, buttonWidth_, h - 4);
    else
        host_->SetBounds(w - buttonWidth_, 0, buttonWidth_, h);
    // The button fills the host, so host_->Width() is the button's width.
    button_->SetBounds(0, 0, host_->Width(), host_->Height());
    if (HandleAllocated())
        // Single-line: the text keeps clear of the button through the right margin.
        SendMessageW(Handle(), EM_SETMARGINS, EC_RIGHTMARGIN, MAKELPARAM(0, host_->Width() + 2));
}

int TCustomComboEdit::MinHeight()
{
    // The smaller of the system font's and the edit font's text height, with room for the borders.
    HDC dc = GetDC(nullptr);
    TEXTMETRICW sys{}, own{};
    HGDIOBJ old = SelectObject(dc, GetStockObject(SYSTEM_FONT));
    GetTextMetricsW(dc, &sys);
    SelectObject(dc, Font()->Handle());
    GetTextMetricsW(dc, &own);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    // Example: system font 16, edit font 13, border 1 gives 13 + 4 + 1 = 18.
    return std::min(sys.tmHeight, own.tmHeight) + 4 * GetSystemMetrics(SM_CYBORDER) + 1;
}

void TCustomComboEdit::Resize()
{
    // Not enforced while loading. A smaller height is raised, and this call returns without the
    // base Resize or repositioning.
    if (!ComponentState().Contains(csLoading)) {
        const int min = MinHeight();
        if (Height() < min) {
            SetHeight(min);
            return;
        }
    }
    TCustomMaskEdit::Resize();
    UpdateControlsPos();
}

void TCustomComboEdit::EditButtonPressed()
{
    // OnButtonClick runs on every press, popup or not, before the popup toggles.
    if (OnButtonClick)
        OnButtonClick(this);
    if (popupVisible_)
        PopupCloseUp(true);
    else
        DropDownPopup(true);
}

void TCustomComboEdit::PutPopupValue()
{
    const std::string t = Text();
    // Empty text is sent as an empty TPopupValue, not as an empty string.
    popup_->SetValue(t.empty() ? TPopupValue{} : TPopupValue{t});
}

void TCustomComboEdit::DropDownPopup(bool DisableEdit)
{
    // Does nothing without a popup, when read-only, or when already open.
    if (!popup_ || readOnly_ || popupVisible_)
        return;
    // Builds the edit's outer screen rectangle from the client origin, taking half the border
    // difference per side. Example: width 121, client 117 gives 2 pixels.
    const TPoint p = ClientOrigin();
    const TRect edit =
        Bounds(p.X - (Width() - ClientWidth()) / 2, p.Y - (Height() - ClientHeight()) / 2, Width(), Height());
    const TPoint at = ComboPopupPos(edit, {popup_->Width(), popup_->Height()},
                                    {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}, popupAlign_);
    // The popup gets the current text before it is shown.
    PutPopupValue();
    if (CanFocus())
        SetFocus();
    popup_->ShowAt(at.X, at.Y);
    popupVisible_ = true;
    if (DisableEdit) {
        // The read-only lock is set on the window directly; ApplyReadOnly undoes it on close-up.
        SendMessageW(Handle(), EM_SETREADONLY, TRUE, 0);
        // Remembers whether the caret was really hidden, so close-up shows it only in that case.
        caretHidden_ = HideCaret(Handle());
    }
    // A press anywhere but in the edit, its button or the popup closes it without taking the value.
    TThreadMouseHook::Install(this, [this](UINT Message, const MOUSEHOOKSTRUCT& Info) {
        // Only button presses close; moves and releases pass. Middle presses count in the client
        // area only.
        if (Message != WM_LBUTTONDOWN && Message != WM_RBUTTONDOWN && Message != WM_MBUTTONDOWN &&
            Message != WM_NCLBUTTONDOWN && Message != WM_NCRBUTTONDOWN)
            return;
        HWND w = Info.hwnd;
        // Presses in the edit, in its child host and button, or in the popup and its children are
        // left alone; the button handles its own press.
        if (!popupVisible_ || w == Handle() || (popup_ && (w == popup_->Handle() || IsChild(popup_->Handle(), w))) ||
            IsChild(Handle(), w))
            return;
        PopupCloseUp(false);
    });
}

void TCustomComboEdit::PopupCloseUp(bool Accept)
{
    // Guarded, so the many callers (hook, keys, focus loss, exit, mouse) can close it repeatedly
    // without harm.
    if (!popup_ || !popupVisible_)
        return;
    TThreadMouseHook::Remove(this);
    // Cancels any mouse capture still held, for example by a control in the popup, before it
    // hides.
    if (HWND capture = GetCapture())
        SendMessageW(capture, WM_CANCELMODE, 0, 0);
    // The value is read while the popup is still shown.
    TPopupValue value = FetchPopupValue();
    popupVisible_ = false;
    popup_->HidePopup();
    if (CanFocus() && !Focused())
        SetFocus();
    if (caretHidden_) {
        ShowCaret(Handle());
        caretHidden_ = false;
    }
    ApplyReadOnly();
    Invalidate();
    // ConfirmPopupValue takes the value by reference and may change or reject it; a rejected or
    // cancelled value leaves the text as it was.
    if (Accept && ConfirmPopupValue(value) && !readOnly_) {
        TakePopupValue(value);
        if (Focused())
            SelectAll();
    }
}

void TCustomComboEdit::TakePopupValue(const TPopupValue& Value)
{
    std::string text;
    // A string value is used as is; any other value takes the popup's own text.
    if (const std::string* s = std::get_if<std::string>(&Value))
        text = *s;
    else if (popup_)
        text = popup_->GetPopupText();
    // Text and Modified change only when the text really differs.
    if (Text() != text) {
        SetText(text);
        SetModified(true);
    }
}

int TCustomComboEdit::AlignedTextMargin()
{
    // LOWORD of EM_GETMARGINS is the left margin; without a window it counts as 0.
    const int own = HandleAllocated() ? LOWORD(SendMessageW(Handle(), EM_GETMARGINS, 0, 0)) : 0;
    // The border adds 1 pixel in 3D and 2 when flat.
    if (BorderStyle() == bsNone)
        return own;
    return own + (Ctl3D() ? 1 : 2);
}

bool TCustomComboEdit::PaintAlignedText(HDC DC, const std::string& AText, TAlignment AAlignment, bool StandardPaint)
{
    if (StandardPaint)
        return false;
    RECT client;
    GetClientRect(Handle(), &client);
    const int saved = SaveDC(DC);
    SelectObject(DC, Font()->Handle());
    COLORREF ink = ColorToRGB(Font()->Color());
    // Disabled text is grey, except at design time.
    if (!Enabled() && !ComponentState().Contains(csDesigning))
        ink = GetSysColor(COLOR_GRAYTEXT);
    if (!Ctl3D() && BorderStyle() == bsSingle) {
        HBRUSH frame = CreateSolidBrush(GetSysColor(COLOR_WINDOWFRAME));
        FrameRect(DC, &client, frame);
        DeleteObject(frame);
    }
    HBRUSH back = CreateSolidBrush(ColorToRGB(Color()));
    FillRect(DC, &client, back);
    DeleteObject(back);
    const std::wstring wide = Utf8ToUtf16(AText);
    SIZE size{};
    GetTextExtentPoint32W(DC, wide.c_str(), static_cast<int>(wide.size()), &size);
    const int margin = AlignedTextMargin();
    const bool buttonShown = button_->Visible() && buttonWidth_ > 0;
    // A hidden or zero-width button takes no room. The margin also serves as the text's top.
    const int x = AlignedTextLeft(client.right, buttonShown ? host_->Width() : 0, size.cx, margin, AAlignment,
                                  buttonShown, popupVisible_);
    SetTextColor(DC, ink);
    SetBkMode(DC, TRANSPARENT);
    ExtTextOutW(DC, x, margin, ETO_CLIPPED, &client, wide.c_str(), static_cast<UINT>(wide.size()), nullptr);
    RestoreDC(DC, saved);
    return true;
}

void TCustomComboEdit::Change()
{
    // While the popup is open, text changes go to PopupValueChanged instead of the base Change.
    if (popupVisible_)
        PopupValueChanged();
    else
        TCustomMaskEdit::Change();
}

void TCustomComboEdit::KeyDown(WORD& Key, TShiftState Shift)
{
    // With no button width the shortcut is not taken. The click goes through TEditButton::Click,
    // so a pending swallowed click absorbs it.
    if (buttonWidth_ > 0 && ShortCut(Key, Shift) == clickKey_) {
        button_->Click();
        Key = 0;
        return;
    }
    TCustomMaskEdit::KeyDown(Key, Shift);
}

void TCustomComboEdit::KeyPress(wchar_t& Key)
{
    // 27 is Escape. With the popup open, Enter closes it with accept and Escape without.
    if (Key == L'\r' || Key == 27) {
        if (popupVisible_) {
            PopupCloseUp(Key == L'\r');
            Key = 0;
            return;
        }
        // Without a popup, the key goes to the form as a dialog key. Enter is then consumed, while
        // Escape also reaches the base edit.
        if (TCustomForm* form = ParentForm()) {
            const bool enter = Key == L'\r';
            form->Perform(CM_DIALOGKEY, enter ? VK_RETURN : VK_ESCAPE, 0);
            if (enter) {
                Key = 0;
                return;
            }
        }
    }
    TCustomMaskEdit::KeyPress(Key);
}

void TCustomComboEdit::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    // A left press in an edit with a popup takes focus first; if focus did not arrive, the press
    // is dropped. An open popup closes unaccepted.
    if (Button == mbLeft && popup_) {
        if (CanFocus())
            SetFocus();
        if (!Focused())
            return;
        if (popupVisible_)
            PopupCloseUp(false);
    }
    TCustomMaskEdit::MouseDown(Button, Shift, X, Y);
}

void TCustomComboEdit::DoExit()
{
    PopupCloseUp(false);
    TCustomMaskEdit::DoExit();
}

void TCustomComboEdit::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
        case WM_PASTE:
        case WM_CUT:
            // Paste and cut are refused while typing is locked.
            if (!directInput_ || readOnly_)
                return;
            break;
        case WM_KILLFOCUS:
            PopupCloseUp(false);
            break;
        case CM_WANTSPECIALKEY:
            // Enter and Escape are handled when their character arrives (KeyPress): a shown popup takes them
            // before the form's default and cancel buttons do.
            if (Message.WParam == VK_RETURN || Message.WParam == VK_ESCAPE) {
                Message.Result = 1;
                return;
            }
            break;
        case CM_ENABLEDCHANGED:
            // The button's enabled state follows the edit's.
            button_->SetEnabled(Enabled());
            break;
        default:
            break;
    }
    TCustomMaskEdit::Dispatch(Message);
}
