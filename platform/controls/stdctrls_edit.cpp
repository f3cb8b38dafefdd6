// The edit over the system's edit window.
#include "platform/controls/stdctrls.h"

#include "platform/controls/application.h"
#include "platform/controls/controls_publish.h"
#include "platform/controls/stdctrls_internal.h"
#include "platform/rtl/strings.h"

#include <algorithm>
#include <cstdlib>

namespace {

// What a disabled field lies on: the button face, or, where the face is about as light as the window colour
// (Wine's own scheme), a shade between the face and the shadow, so that the field still looks out of use.
TColor DisabledFieldColor()
{
    const int32_t face = ColorToRGB(clBtnFace), window = ColorToRGB(clWindow), shadow = ColorToRGB(clBtnShadow);
    // apart is the largest gap between face and window over the three colour bytes: face (212,
    // 208, 200) against window (255, 255, 255) gives 55, so the face colour is kept.
    int apart = 0;
    for (int shift = 0; shift <= 16; shift += 8)
        apart = std::max(apart, std::abs(((face >> shift) & 0xFF) - ((window >> shift) & 0xFF)));
    if (apart >= 24)
        return clBtnFace;
    // Each byte is two parts face to one part shadow: face 240 and shadow 150 give (480 + 150) / 3
    // = 210.
    int32_t mix = 0;
    for (int shift = 0; shift <= 16; shift += 8)
        mix |= ((2 * ((face >> shift) & 0xFF) + ((shadow >> shift) & 0xFF)) / 3) << shift;
    return static_cast<TColor>(mix);
}

} // namespace

using stdctrls_internal::Wide;

// ---- TCustomEdit -------------------------------------------------------------------------------------------
TCustomEdit::TCustomEdit(TComponent* AOwner) : TWinControl(AOwner)
{
    // The height may be replaced by AdjustHeight once the window and font are known.
    width_ = 121;
    height_ = 21;
    color_ = clWindow;
    SetTabStop(true);
}

void TCustomEdit::CreateParams(TCreateParams& Params)
{
    TWinControl::CreateParams(Params);
    CreateSubClass(Params, L"EDIT");
    Params.Style |= ES_AUTOHSCROLL | ES_AUTOVSCROLL;
    // A single border is a sunken client edge under Ctl3D and a flat line otherwise; bsNone has
    // neither.
    if (borderStyle_ == bsSingle) {
        if (ctl3D_)
            Params.ExStyle |= WS_EX_CLIENTEDGE;
        else
            Params.Style |= WS_BORDER;
    }
    if (!hideSelection_)
        Params.Style |= ES_NOHIDESEL;
    if (readOnly_)
        Params.Style |= ES_READONLY;
    if (charCase_ == ecUpperCase)
        Params.Style |= ES_UPPERCASE;
    else if (charCase_ == ecLowerCase)
        Params.Style |= ES_LOWERCASE;
    // ES_PASSWORD only turns hiding on; the character itself is sent in InitializeHandle.
    if (passwordChar_)
        Params.Style |= ES_PASSWORD;
}

void TCustomEdit::InitializeHandle()
{
    // creating_ silences Change while the window takes its start values, so set-up raises no
    // OnChange.
    creating_ = true;
    TWinControl::InitializeHandle();
    HWND h = WindowHandle();
    // A maxLength_ of 0 lifts the window's limit.
    SendMessageW(h, EM_LIMITTEXT, static_cast<WPARAM>(maxLength_), 0);
    if (passwordChar_)
        SendMessageW(h, EM_SETPASSWORDCHAR, static_cast<WPARAM>(passwordChar_), 0);
    // The flag saved by DestroyWnd is restored, so a recreated window keeps it.
    SendMessageW(h, EM_SETMODIFY, modified_ ? 1 : 0, 0);
    creating_ = false;
    // The height is fitted only after creating_ is cleared and the window exists, so the
    // multi-line test can read its style.
    AdjustHeight();
}

void TCustomEdit::Loaded()
{
    TWinControl::Loaded();
    // AdjustHeight does nothing while loading, so it runs once here with the loaded font and
    // border.
    AdjustHeight();
}

void TCustomEdit::AdjustHeight()
{
    if (!autoSize_ || borderStyle_ != bsSingle || ComponentState().Contains(csLoading))
        return;
    if (HandleAllocated() && (GetWindowLongW(WindowHandle(), GWL_STYLE) & ES_MULTILINE))
        return;
    // The font is measured on a screen DC: tmHeight 13 and SM_CYBORDER 1 give 13 + 8 = 21 with
    // Ctl3D and 13 + 6 = 19 without.
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, Font()->Handle());
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    // The text and the border around it: a sunken edge takes more room than a line.
    SetHeight(tm.tmHeight + GetSystemMetrics(SM_CYBORDER) * (ctl3D_ ? 8 : 6));
}

void TCustomEdit::SetAutoSize(bool Value)
{
    if (autoSize_ == Value)
        return;
    autoSize_ = Value;
    AdjustHeight();
}

void TCustomEdit::SetCtl3D(bool Value)
{
    if (ctl3D_ == Value)
        return;
    ctl3D_ = Value;
    // Ctl3D switches between a client edge and a border style, so the window is recreated and the
    // height refitted for the new border room.
    RecreateWnd();
    AdjustHeight();
}

void TCustomEdit::DestroyWnd()
{
    // The window's modified flag is saved before it goes.
    modified_ = Modified();
    TWinControl::DestroyWnd();
}

void TCustomEdit::SetMaxLength(int Value)
{
    if (Value < 0)
        Value = 0;
    if (maxLength_ == Value)
        return;
    maxLength_ = Value;
    if (HandleAllocated())
        SendMessageW(WindowHandle(), EM_LIMITTEXT, static_cast<WPARAM>(Value), 0);
}

void TCustomEdit::SetPasswordChar(char32_t Value)
{
    if (passwordChar_ == Value)
        return;
    passwordChar_ = Value;
    RecreateWnd();
}

void TCustomEdit::SetCharCase(TEditCharCase Value)
{
    if (charCase_ == Value)
        return;
    // Text already present is converted before the window is recreated with the matching ES_
    // style.
    charCase_ = Value;
    // The window converts what is typed; what is there already is converted here.
    if (Value == ecUpperCase)
        SetText(AnsiUpperCase(Text()));
    else if (Value == ecLowerCase)
        SetText(AnsiLowerCase(Text()));
    RecreateWnd();
}

void TCustomEdit::SetReadOnly(bool Value)
{
    if (readOnly_ == Value)
        return;
    readOnly_ = Value;
    // Read-only can change on a live window, so no recreation is needed; readOnly_ also reaches
    // new windows through CreateParams.
    if (HandleAllocated())
        SendMessageW(WindowHandle(), EM_SETREADONLY, Value ? 1 : 0, 0);
}

void TCustomEdit::SetHideSelection(bool Value)
{
    if (hideSelection_ == Value)
        return;
    hideSelection_ = Value;
    RecreateWnd();
}

void TCustomEdit::SetBorderStyle(TBorderStyle Value)
{
    if (borderStyle_ == Value)
        return;
    borderStyle_ = Value;
    RecreateWnd();
}

bool TCustomEdit::Modified() const
{
    // The window sets its own flag when the user edits, so it wins while it exists.
    if (WindowHandle())
        return SendMessageW(WindowHandle(), EM_GETMODIFY, 0, 0) != 0;
    return modified_;
}

void TCustomEdit::SetModified(bool Value)
{
    modified_ = Value;
    if (HandleAllocated())
        SendMessageW(WindowHandle(), EM_SETMODIFY, Value ? 1 : 0, 0);
}

int TCustomEdit::SelStart()
{
    DWORD start = 0, end = 0;
    // EM_GETSEL gives positions in UTF-16 units.
    SendMessageW(Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return static_cast<int>(start);
}

void TCustomEdit::SetSelStart(int Value)
{
    // Equal start and end place the caret with nothing selected.
    SendMessageW(Handle(), EM_SETSEL, Value, Value);
}

int TCustomEdit::SelLength()
{
    DWORD start = 0, end = 0;
    SendMessageW(Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return static_cast<int>(end - start);
}

void TCustomEdit::SetSelLength(int Value)
{
    int start = SelStart();
    SendMessageW(Handle(), EM_SETSEL, start, start + Value);
}

std::string TCustomEdit::SelText()
{
    std::wstring all = Wide(Text());
    // Positions are UTF-16 units, so the text is widened before cutting; both values are clamped
    // to keep substr in range: five units with start 7 gives start 5 and length 0, an empty
    // string.
    int start = std::clamp(SelStart(), 0, static_cast<int>(all.size()));
    int len = std::clamp(SelLength(), 0, static_cast<int>(all.size()) - start);
    return Utf16ToUtf8(all.substr(static_cast<size_t>(start), static_cast<size_t>(len)));
}

void TCustomEdit::SetSelText(const std::string& Value)
{
    // EM_REPLACESEL replaces the selection, or inserts at the caret; wParam 0 means the change
    // can't be undone; the wide temporary lives until SendMessageW returns.
    SendMessageW(Handle(), EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(Wide(Value).c_str()));
}

void TCustomEdit::SelectAll()
{
    // 0 to -1 selects the whole text.
    SendMessageW(Handle(), EM_SETSEL, 0, -1);
}
void TCustomEdit::ClearSelection()
{
    // WM_CLEAR deletes the selection without touching the clipboard.
    SendMessageW(Handle(), WM_CLEAR, 0, 0);
}
void TCustomEdit::Clear()
{
    SetText("");
}
void TCustomEdit::CopyToClipboard()
{
    SendMessageW(Handle(), WM_COPY, 0, 0);
}
void TCustomEdit::CutToClipboard()
{
    SendMessageW(Handle(), WM_CUT, 0, 0);
}
void TCustomEdit::PasteFromClipboard()
{
    SendMessageW(Handle(), WM_PASTE, 0, 0);
}

void TCustomEdit::SetEditRect(const TRect& R)
{
    RECT rc{R.Left, R.Top, R.Right, R.Bottom};
    // EM_SETRECTNP sets the formatting rectangle without a redraw, and the window only takes it
    // for multi-line edits.
    SendMessageW(Handle(), EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&rc));
}

void TCustomEdit::DoEnter()
{
    // Entry by mouse is left alone, so the click can place the caret; multi-line edits are never
    // selected whole.
    if (autoSelect_ && !controlState_.Contains(csLButtonDown) && !(GetWindowLongW(Handle(), GWL_STYLE) & ES_MULTILINE))
        SelectAll();
    TWinControl::DoEnter();
}

void TCustomEdit::Change()
{
    if (creating_)
        return;
    OnChange(this);
}

void TCustomEdit::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
        case CN_COMMAND:
            // Other notifications are swallowed; the command never reaches the base class.
            if (HIWORD(Message.WParam) == EN_CHANGE && !creating_)
                Change();
            return;
        case CN_CTLCOLOREDIT:
        case CN_CTLCOLORSTATIC: {
            HDC dc = reinterpret_cast<HDC>(Message.WParam);
            // A disabled edit in the window colour lies on the face colour, as Windows shows one, so that it
            // does not look like a field waiting for input.
            const TColor back = !Enabled() && Color() == clWindow ? DisabledFieldColor() : Color();
            // Disabled text is drawn in the grey text colour.
            SetTextColor(dc, static_cast<COLORREF>(ColorToRGB(Enabled() ? Font()->Color() : clGrayText)));
            SetBkColor(dc, static_cast<COLORREF>(ColorToRGB(back)));
            SetDCBrushColor(dc, static_cast<COLORREF>(ColorToRGB(back)));
            Message.Result = reinterpret_cast<LRESULT>(GetStockObject(DC_BRUSH));
            return;
        }
        case CM_ENABLEDCHANGED:
            TWinControl::Dispatch(Message);
            // The colours chosen above depend on Enabled, so the control is repainted.
            Invalidate();
            return;
        case CM_FONTCHANGED:
            TWinControl::Dispatch(Message);
            // The height is fitted after the base class has taken the new font.
            AdjustHeight();
            return;
    }
    TWinControl::Dispatch(Message);
}

void TEdit::Publish(TPublisher<TEdit>& p)
{
    // The defaults given match the constructor's colour and tab stop.
    PublishWinControl(p, {.color = clWindow, .tabStop = true});
    p.String(
        "Text", [](const TEdit* e) { return e->Text(); }, [](TEdit* e, const std::string& v) { e->SetText(v); });
    p.Integer("MaxLength", &TEdit::MaxLength, &TEdit::SetMaxLength, 0);
    p.Char("PasswordChar", &TEdit::PasswordChar, &TEdit::SetPasswordChar, U'\0');
    p.Enum("CharCase", &TEdit::CharCase, &TEdit::SetCharCase, ecNormal);
    p.Boolean("ReadOnly", &TEdit::ReadOnly, &TEdit::SetReadOnly, false);
    p.Boolean("AutoSelect", &TEdit::AutoSelect, &TEdit::SetAutoSelect, true);
    p.Boolean("HideSelection", &TEdit::HideSelection, &TEdit::SetHideSelection, true);
    p.Enum("BorderStyle", &TEdit::BorderStyle, &TEdit::SetBorderStyle, bsSingle);
    p.Boolean("Ctl3D", &TEdit::Ctl3D, &TEdit::SetCtl3D, true);
    p.Boolean("AutoSize", &TEdit::AutoSize, &TEdit::SetAutoSize, true);
    PUBLISH_CONTROL_EVENT(TEdit, OnChange);
}
