// The standard controls over the system's window classes, and the painted label and group box.
#include "platform/controls/stdctrls.h"

#include "platform/controls/application.h"
#include "platform/controls/controls_publish.h"
#include "platform/controls/controls_texts.h"
#include "platform/rtl/strings.h"

#include <algorithm>
#include <functional>

IMPLEMENT_CLASS(TCustomLabel)
IMPLEMENT_CLASS(TLabel)
IMPLEMENT_CLASS(TStaticText)
IMPLEMENT_CLASS(TCustomEdit)
IMPLEMENT_CLASS(TEdit)
IMPLEMENT_CLASS(TMemoStrings)
IMPLEMENT_CLASS(TCustomMemo)
IMPLEMENT_CLASS(TMemo)
IMPLEMENT_CLASS(TButtonControl)
IMPLEMENT_CLASS(TButton)
IMPLEMENT_CLASS(TCustomCheckBox)
IMPLEMENT_CLASS(TCheckBox)
IMPLEMENT_CLASS(TRadioButton)
IMPLEMENT_CLASS(TCustomGroupBox)
IMPLEMENT_CLASS(TGroupBox)
IMPLEMENT_CLASS(TCustomRadioGroup)
IMPLEMENT_CLASS(TRadioGroup)
IMPLEMENT_CLASS(TWinListStrings)
IMPLEMENT_CLASS(TCustomListBox)
IMPLEMENT_CLASS(TListBox)
IMPLEMENT_CLASS(TCustomComboBox)
IMPLEMENT_CLASS(TComboBox)

namespace {

std::wstring Wide(const std::string& s)
{
    return Utf8ToUtf16(s);
}

TOwnerDrawState DrawStateOf(UINT itemState)
{
    TOwnerDrawState s;
    if (itemState & ODS_SELECTED)
        s.Include(odSelected);
    if (itemState & ODS_GRAYED)
        s.Include(odGrayed);
    if (itemState & ODS_DISABLED)
        s.Include(odDisabled);
    if (itemState & ODS_CHECKED)
        s.Include(odChecked);
    if (itemState & ODS_FOCUS)
        s.Include(odFocused);
    if (itemState & ODS_DEFAULT)
        s.Include(odDefault);
    if (itemState & ODS_COMBOBOXEDIT)
        s.Include(odComboBoxEdit);
    return s;
}

// Owner-drawn lists are found by their window ID when they ask to be measured.
void GiveWindowId(HWND wnd)
{
    SetWindowLongPtrW(wnd, GWLP_ID, reinterpret_cast<LONG_PTR>(wnd));
}

// Draws an owner-drawn item through Draw with the canvas on the item's DC; the focus frame comes after.
template <class F>
void OwnerDraw(TControlCanvas* canvas, TControl* control, DRAWITEMSTRUCT& d, F draw)
{
    TOwnerDrawState state = DrawStateOf(d.itemState);
    canvas->PaintOn(d.hDC, [&] {
        if (state.Contains(odSelected)) {
            canvas->Brush()->SetColor(clHighlight);
            canvas->Font()->SetColor(clHighlightText);
        } else {
            canvas->Brush()->SetColor(control->Color());
        }
        TRect r = Rect(d.rcItem.left, d.rcItem.top, d.rcItem.right, d.rcItem.bottom);
        if (static_cast<int>(d.itemID) >= 0)
            draw(static_cast<int>(d.itemID), r, state);
        else
            canvas->FillRect(r);
        if (state.Contains(odFocused))
            DrawFocusRect(d.hDC, &d.rcItem);
    });
}

} // namespace

char32_t GetHotkey(const std::string& Caption)
{
    std::u32string s = Utf8ToU32(Caption);
    for (size_t i = 0; i + 1 < s.size(); ++i) {
        if (s[i] != U'&')
            continue;
        if (s[i + 1] == U'&') {
            ++i;
            continue;
        }
        return s[i + 1];
    }
    return 0;
}

bool IsAccel(wchar_t Key, const std::string& Caption)
{
    char32_t hot = GetHotkey(Caption);
    if (!hot || !Key)
        return false;
    std::string a, b;
    AppendUtf8(a, hot);
    AppendUtf8(b, static_cast<char32_t>(Key));
    return AnsiUpperCase(a) == AnsiUpperCase(b);
}

// ---- TCustomLabel ------------------------------------------------------------------------------------------
TCustomLabel::TCustomLabel(TComponent* AOwner) : TGraphicControl(AOwner)
{
    controlStyle_ = controlStyle_ + TControlStyle{csOpaque, csReplicatable};
    width_ = 65;
    height_ = 17;
    color_ = clBtnFace;
    parentColor_ = true;
}

void TCustomLabel::SetAutoSize(bool Value)
{
    if (autoSize_ == Value)
        return;
    autoSize_ = Value;
    AdjustBounds();
}

void TCustomLabel::SetWordWrap(bool Value)
{
    if (wordWrap_ == Value)
        return;
    wordWrap_ = Value;
    AdjustBounds();
    Invalidate();
}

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

void TCustomLabel::SetShowAccelChar(bool Value)
{
    if (showAccelChar_ == Value)
        return;
    showAccelChar_ = Value;
    AdjustBounds();
    Invalidate();
}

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

void TCustomLabel::Loaded()
{
    TGraphicControl::Loaded();
    AdjustBounds();
}

void TCustomLabel::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
        case CM_TEXTCHANGED:
        case CM_FONTCHANGED:
            AdjustBounds();
            Invalidate();
            return;
        case CM_DIALOGCHAR:
            if (focusControl_ && Enabled() && showAccelChar_ &&
                IsAccel(static_cast<wchar_t>(Message.WParam), Caption()) && focusControl_->CanFocus()) {
                focusControl_->SetFocus();
                Message.Result = 1;
            }
            return;
    }
    TGraphicControl::Dispatch(Message);
}

void TCustomLabel::DoDrawText(TCanvas* Canvas, TRect& R, UINT Flags)
{
    std::string text = Caption();
    if ((Flags & DT_CALCRECT) && (text.empty() || (showAccelChar_ && text.size() == 1 && text[0] == '&')))
        text = " ";
    if (!showAccelChar_)
        Flags |= DT_NOPREFIX;
    std::wstring w = Wide(text);
    HDC dc = Canvas->Handle();
    SelectObject(dc, Font()->Handle());
    SetTextColor(dc, static_cast<COLORREF>(ColorToRGB(Font()->Color())));
    SetBkMode(dc, TRANSPARENT);
    RECT rc{R.Left, R.Top, R.Right, R.Bottom};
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
    R = Rect(rc.left, rc.top, rc.right, rc.bottom);
}

void TCustomLabel::Paint()
{
    TCanvas* c = Canvas();
    TRect r = ClientRect();
    if (!Transparent()) {
        c->Brush()->SetColor(Color());
        c->Brush()->SetStyle(bsSolid);
        c->FillRect(r);
    }
    c->Brush()->SetStyle(bsClear);
    static const UINT align[] = {DT_LEFT, DT_RIGHT, DT_CENTER};
    UINT flags = DT_EXPANDTABS | (wordWrap_ ? DT_WORDBREAK : 0) | align[alignment_];
    if (layout_ != tlTop) {
        TRect calc = r;
        DoDrawText(c, calc, flags | DT_CALCRECT);
        int h = calc.Height();
        r.Top = layout_ == tlBottom ? r.Bottom - h : (r.Top + r.Bottom - h) / 2;
        r.Bottom = r.Top + h;
    }
    DoDrawText(c, r, flags);
}

void TCustomLabel::AdjustBounds()
{
    if (!autoSize_ || ComponentState().Contains(csLoading))
        return;
    HDC screen = GetDC(nullptr);
    TCanvas measure;
    measure.SetHandle(screen);
    TRect r = Rect(0, 0, wordWrap_ ? Width() : 0x7FFF, 0);
    DoDrawText(&measure, r, DT_EXPANDTABS | DT_CALCRECT | (wordWrap_ ? DT_WORDBREAK : 0));
    measure.SetHandle(nullptr);
    ReleaseDC(nullptr, screen);
    int x = Left();
    if (alignment_ == taRightJustify && !wordWrap_)
        x += Width() - r.Right;
    SetBounds(x, Top(), r.Right, r.Bottom);
}

void TLabel::Publish(TPublisher<TLabel>& p)
{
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
    int width = text.empty() ? Width() : r.right;
    int x = Left();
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
    Params.Style |= align[alignment_] | (showAccelChar_ ? 0 : SS_NOPREFIX) | SS_NOTIFY;
}

void TStaticText::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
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

// ---- TCustomEdit -------------------------------------------------------------------------------------------
TCustomEdit::TCustomEdit(TComponent* AOwner) : TWinControl(AOwner)
{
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
    if (passwordChar_)
        Params.Style |= ES_PASSWORD;
}

void TCustomEdit::InitializeHandle()
{
    creating_ = true;
    TWinControl::InitializeHandle();
    HWND h = WindowHandle();
    SendMessageW(h, EM_LIMITTEXT, static_cast<WPARAM>(maxLength_), 0);
    if (passwordChar_)
        SendMessageW(h, EM_SETPASSWORDCHAR, static_cast<WPARAM>(passwordChar_), 0);
    SendMessageW(h, EM_SETMODIFY, modified_ ? 1 : 0, 0);
    creating_ = false;
    AdjustHeight();
}

void TCustomEdit::Loaded()
{
    TWinControl::Loaded();
    AdjustHeight();
}

void TCustomEdit::AdjustHeight()
{
    if (!autoSize_ || borderStyle_ != bsSingle || ComponentState().Contains(csLoading))
        return;
    if (HandleAllocated() && (GetWindowLongW(WindowHandle(), GWL_STYLE) & ES_MULTILINE))
        return;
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
    RecreateWnd();
    AdjustHeight();
}

void TCustomEdit::DestroyWnd()
{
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
    SendMessageW(Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return static_cast<int>(start);
}

void TCustomEdit::SetSelStart(int Value)
{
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
    int start = std::clamp(SelStart(), 0, static_cast<int>(all.size()));
    int len = std::clamp(SelLength(), 0, static_cast<int>(all.size()) - start);
    return Utf16ToUtf8(all.substr(static_cast<size_t>(start), static_cast<size_t>(len)));
}

void TCustomEdit::SetSelText(const std::string& Value)
{
    SendMessageW(Handle(), EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(Wide(Value).c_str()));
}

void TCustomEdit::SelectAll()
{
    SendMessageW(Handle(), EM_SETSEL, 0, -1);
}
void TCustomEdit::ClearSelection()
{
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
    SendMessageW(Handle(), EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&rc));
}

void TCustomEdit::DoEnter()
{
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
            if (HIWORD(Message.WParam) == EN_CHANGE && !creating_)
                Change();
            return;
        case CN_CTLCOLOREDIT:
        case CN_CTLCOLORSTATIC: {
            HDC dc = reinterpret_cast<HDC>(Message.WParam);
            SetTextColor(dc, static_cast<COLORREF>(ColorToRGB(Font()->Color())));
            SetBkColor(dc, static_cast<COLORREF>(ColorToRGB(Color())));
            SetDCBrushColor(dc, static_cast<COLORREF>(ColorToRGB(Color())));
            Message.Result = reinterpret_cast<LRESULT>(GetStockObject(DC_BRUSH));
            return;
        }
        case CM_ENABLEDCHANGED:
            TWinControl::Dispatch(Message);
            Invalidate();
            return;
        case CM_FONTCHANGED:
            TWinControl::Dispatch(Message);
            AdjustHeight();
            return;
    }
    TWinControl::Dispatch(Message);
}

void TEdit::Publish(TPublisher<TEdit>& p)
{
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

// ---- TMemoStrings ------------------------------------------------------------------------------------------
std::vector<std::string> TMemoStrings::Split() const
{
    std::vector<std::string> lines;
    std::string text = memo_->Text();
    size_t start = 0;
    while (start < text.size()) {
        size_t brk = text.find_first_of("\r\n", start);
        if (brk == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, brk - start));
        start = brk + ((text[brk] == '\r' && brk + 1 < text.size() && text[brk + 1] == '\n') ? 2 : 1);
    }
    return lines;
}

void TMemoStrings::Join(const std::vector<std::string>& Lines)
{
    std::string text;
    for (size_t i = 0; i < Lines.size(); ++i) {
        if (i)
            text += "\r\n";
        text += Lines[i];
    }
    memo_->SetText(text);
}

std::string TMemoStrings::Get(int Index) const
{
    auto lines = Split();
    if (Index < 0 || Index >= static_cast<int>(lines.size()))
        IndexError(Index);
    return lines[static_cast<size_t>(Index)];
}

int TMemoStrings::GetCount() const
{
    return static_cast<int>(Split().size());
}

void TMemoStrings::Put(int Index, const std::string& S)
{
    auto lines = Split();
    if (Index < 0 || Index >= static_cast<int>(lines.size()))
        IndexError(Index);
    lines[static_cast<size_t>(Index)] = S;
    Join(lines);
}

void TMemoStrings::Clear()
{
    memo_->SetText("");
}

void TMemoStrings::Delete(int Index)
{
    auto lines = Split();
    if (Index < 0 || Index >= static_cast<int>(lines.size()))
        IndexError(Index);
    lines.erase(lines.begin() + Index);
    Join(lines);
}

void TMemoStrings::Insert(int Index, const std::string& S)
{
    auto lines = Split();
    if (Index < 0 || Index > static_cast<int>(lines.size()))
        IndexError(Index);
    lines.insert(lines.begin() + Index, S);
    Join(lines);
}

void TMemoStrings::SetText(const std::string& Value)
{
    // A final break adds no line.
    std::string v = Value;
    if (v.size() >= 2 && v.compare(v.size() - 2, 2, "\r\n") == 0)
        v.resize(v.size() - 2);
    else if (!v.empty() && (v.back() == '\n' || v.back() == '\r'))
        v.pop_back();
    std::vector<std::string> lines;
    TStringList parts;
    parts.SetText(v);
    for (int i = 0; i < parts.Count(); ++i)
        lines.push_back(parts[i]);
    Join(lines);
}

// ---- TCustomMemo -------------------------------------------------------------------------------------------
TCustomMemo::TCustomMemo(TComponent* AOwner) : TCustomEdit(AOwner), lines_(std::make_unique<TMemoStrings>(this))
{
    width_ = 185;
    height_ = 89;
    autoSelect_ = false;
    autoSize_ = false;
}

TCustomMemo::~TCustomMemo() = default;

void TCustomMemo::CreateParams(TCreateParams& Params)
{
    TCustomEdit::CreateParams(Params);
    static const DWORD align[] = {ES_LEFT, ES_RIGHT, ES_CENTER};
    static const DWORD bars[] = {0, WS_HSCROLL, WS_VSCROLL, WS_HSCROLL | WS_VSCROLL};
    Params.Style &= ~(wordWrap_ ? ES_AUTOHSCROLL : 0);
    Params.Style |= ES_MULTILINE | ES_WANTRETURN | align[alignment_] | bars[scrollBars_];
    if (wordWrap_)
        Params.Style &= ~static_cast<DWORD>(WS_HSCROLL);
}

void TCustomMemo::SetScrollBars(TScrollStyle Value)
{
    if (scrollBars_ == Value)
        return;
    scrollBars_ = Value;
    RecreateWnd();
}

void TCustomMemo::SetWordWrap(bool Value)
{
    if (wordWrap_ == Value)
        return;
    wordWrap_ = Value;
    RecreateWnd();
}

void TCustomMemo::SetAlignment(TAlignment Value)
{
    if (alignment_ == Value)
        return;
    alignment_ = Value;
    RecreateWnd();
}

void TCustomMemo::KeyPress(wchar_t& Key)
{
    TCustomEdit::KeyPress(Key);
    if ((Key == L'\r' && !wantReturns_) || (Key == L'\t' && !wantTabs_))
        Key = 0;
}

void TCustomMemo::Dispatch(TMessage& Message)
{
    if (Message.Msg == WM_GETDLGCODE) {
        TCustomEdit::Dispatch(Message);
        if (wantTabs_)
            Message.Result |= DLGC_WANTTAB;
        else
            Message.Result &= ~static_cast<LRESULT>(DLGC_WANTTAB);
        if (!wantReturns_)
            Message.Result &= ~static_cast<LRESULT>(DLGC_WANTALLKEYS);
        return;
    }
    TCustomEdit::Dispatch(Message);
}

void TMemo::Publish(TPublisher<TMemo>& p)
{
    PublishWinControl(p, {.color = clWindow, .tabStop = true});
    p.Strings("Lines", &TMemo::Lines);
    p.Enum("Alignment", &TMemo::Alignment, &TMemo::SetAlignment, taLeftJustify);
    p.Enum("ScrollBars", &TMemo::ScrollBars, &TMemo::SetScrollBars, ssNone);
    p.Boolean("WordWrap", &TMemo::WordWrap, &TMemo::SetWordWrap, true);
    p.Boolean("WantReturns", &TMemo::WantReturns, &TMemo::SetWantReturns, true);
    p.Boolean("WantTabs", &TMemo::WantTabs, &TMemo::SetWantTabs, false);
    p.Integer("MaxLength", &TMemo::MaxLength, &TMemo::SetMaxLength, 0);
    p.Boolean("ReadOnly", &TMemo::ReadOnly, &TMemo::SetReadOnly, false);
    p.Boolean("HideSelection", &TMemo::HideSelection, &TMemo::SetHideSelection, true);
    p.Enum("BorderStyle", &TMemo::BorderStyle, &TMemo::SetBorderStyle, bsSingle);
    p.Boolean("Ctl3D", &TMemo::Ctl3D, &TMemo::SetCtl3D, true);
    PUBLISH_CONTROL_EVENT(TMemo, OnChange);
}

// ---- TButtonControl ----------------------------------------------------------------------------------------
TButtonControl::TButtonControl(TComponent* AOwner) : TWinControl(AOwner)
{
    // Clicks come from the window's BN_CLICKED, not from the mouse messages.
    controlStyle_.Exclude(csClickEvents);
    color_ = clBtnFace;
    parentColor_ = false;
    SetTabStop(true);
}

void TButtonControl::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
        case WM_LBUTTONDBLCLK:
            // A quick second click is a click, not a double click, for a button.
            Message.Msg = WM_LBUTTONDOWN;
            break;
        case CN_CTLCOLORBTN:
        case CN_CTLCOLORSTATIC: {
            HDC dc = reinterpret_cast<HDC>(Message.WParam);
            SetTextColor(dc, static_cast<COLORREF>(ColorToRGB(Font()->Color())));
            SetBkColor(dc, static_cast<COLORREF>(ColorToRGB(Color())));
            SetDCBrushColor(dc, static_cast<COLORREF>(ColorToRGB(Color())));
            Message.Result = reinterpret_cast<LRESULT>(GetStockObject(DC_BRUSH));
            return;
        }
    }
    TWinControl::Dispatch(Message);
}

// ---- TButton -----------------------------------------------------------------------------------------------
TButton::TButton(TComponent* AOwner) : TButtonControl(AOwner)
{
    width_ = 75;
    height_ = 25;
}

void TButton::CreateParams(TCreateParams& Params)
{
    TButtonControl::CreateParams(Params);
    CreateSubClass(Params, L"BUTTON");
    Params.Style |= BS_PUSHBUTTON;
}

void TButton::InitializeHandle()
{
    TButtonControl::InitializeHandle();
    shownDefault_ = false;
    SetButtonStyle(IsActive());
}

bool TButton::IsActive() const
{
    TCustomForm* form = GetParentForm(this);
    TWinControl* focused = form ? form->ActiveControl() : nullptr;
    if (auto* b = dynamic_cast<TButton*>(focused); b && b->Focused())
        return b == this;
    return default_;
}

void TButton::SetDefault(bool Value)
{
    if (default_ == Value)
        return;
    default_ = Value;
    if (HandleAllocated())
        SetButtonStyle(IsActive());
}

void TButton::SetButtonStyle(bool ADefault)
{
    if (!HandleAllocated() || shownDefault_ == ADefault)
        return;
    shownDefault_ = ADefault;
    SendMessageW(WindowHandle(), BM_SETSTYLE, ADefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, 1);
}

void UpdateDefaultButtons(TWinControl* Root, HWND Focus)
{
    TWinControl* focusControl = Focus ? TWinControl::FindOwnControl(Focus) : nullptr;
    auto* focusButton = dynamic_cast<TButton*>(focusControl);
    std::function<void(TWinControl*)> walk = [&](TWinControl* w) {
        for (int i = 0; i < w->ControlCount(); ++i) {
            if (auto* b = dynamic_cast<TButton*>(w->Controls(i)))
                b->SetButtonStyle(focusButton ? b == focusButton : b->Default());
            if (auto* inner = dynamic_cast<TWinControl*>(w->Controls(i)))
                walk(inner);
        }
    };
    walk(Root);
}

void TButton::Click()
{
    if (TCustomForm* form = GetParentForm(this))
        form->SetModalResult(modalResult_);
    TButtonControl::Click();
}

void TButton::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
        case CN_COMMAND:
            if (HIWORD(Message.WParam) == BN_CLICKED)
                Click();
            return;
        case CM_DIALOGKEY: {
            WORD key = static_cast<WORD>(Message.WParam);
            bool plain = GetKeyState(VK_SHIFT) >= 0 && GetKeyState(VK_CONTROL) >= 0 && GetKeyState(VK_MENU) >= 0;
            if (plain && ((key == VK_RETURN && IsActive()) || (key == VK_ESCAPE && cancel_)) && CanFocus()) {
                Click();
                Message.Result = 1;
                return;
            }
            Message.Result = 0;
            return;
        }
        case CM_DIALOGCHAR:
            if (IsAccel(static_cast<wchar_t>(Message.WParam), Caption()) && CanFocus()) {
                Click();
                Message.Result = 1;
            }
            return;
        case WM_SETFOCUS:
        case WM_KILLFOCUS: {
            TButtonControl::Dispatch(Message);
            HWND focus = Message.Msg == WM_SETFOCUS ? WindowHandle() : reinterpret_cast<HWND>(Message.WParam);
            if (TCustomForm* form = GetParentForm(this))
                UpdateDefaultButtons(form, focus);
            return;
        }
    }
    TButtonControl::Dispatch(Message);
}

void TButton::Publish(TPublisher<TButton>& p)
{
    PublishWinControl(p, {.color = clBtnFace, .tabStop = true});
    PublishCaption(p);
    p.Boolean("Default", &TButton::Default, &TButton::SetDefault, false);
    p.Boolean("Cancel", &TButton::Cancel, &TButton::SetCancel, false);
    p.Integer("ModalResult", &TButton::ModalResult, &TButton::SetModalResult, mrNone);
}

// ---- TCustomCheckBox ---------------------------------------------------------------------------------------
TCustomCheckBox::TCustomCheckBox(TComponent* AOwner) : TButtonControl(AOwner)
{
    width_ = 97;
    height_ = 17;
}

void TCustomCheckBox::CreateParams(TCreateParams& Params)
{
    TButtonControl::CreateParams(Params);
    CreateSubClass(Params, L"BUTTON");
    // The state is ours: the window only shows it.
    Params.Style |= BS_3STATE | (alignment_ == taLeftJustify ? BS_LEFTTEXT : 0);
}

void TCustomCheckBox::InitializeHandle()
{
    TButtonControl::InitializeHandle();
    SendMessageW(WindowHandle(), BM_SETCHECK, static_cast<WPARAM>(state_), 0);
}

void TCustomCheckBox::SetAlignment(TAlignment Value)
{
    if (alignment_ == Value)
        return;
    alignment_ = Value;
    RecreateWnd();
}

void TCustomCheckBox::SetState(TCheckBoxState Value)
{
    if (state_ == Value)
        return;
    state_ = Value;
    if (HandleAllocated())
        SendMessageW(WindowHandle(), BM_SETCHECK, static_cast<WPARAM>(state_), 0);
    if (clicksDisabled_ == 0 && !ComponentState().Contains(csLoading))
        Click();
}

void TCustomCheckBox::Toggle()
{
    switch (state_) {
        case cbUnchecked:
            SetState(allowGrayed_ ? cbGrayed : cbChecked);
            break;
        case cbChecked:
            SetState(cbUnchecked);
            break;
        case cbGrayed:
            SetState(cbChecked);
            break;
    }
}

void TCustomCheckBox::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
        case CN_COMMAND:
            if (HIWORD(Message.WParam) == BN_CLICKED)
                Toggle();
            return;
        case CM_DIALOGCHAR:
            if (IsAccel(static_cast<wchar_t>(Message.WParam), Caption()) && CanFocus()) {
                SetFocus();
                if (Focused())
                    Toggle();
                Message.Result = 1;
            }
            return;
    }
    TButtonControl::Dispatch(Message);
}

void TCheckBox::Publish(TPublisher<TCheckBox>& p)
{
    PublishWinControl(p, {.color = clBtnFace, .tabStop = true});
    PublishCaption(p);
    p.Enum("Alignment", &TCheckBox::Alignment, &TCheckBox::SetAlignment, taRightJustify);
    p.Boolean("AllowGrayed", &TCheckBox::AllowGrayed, &TCheckBox::SetAllowGrayed, false);
    p.Boolean("Checked", &TCheckBox::Checked, &TCheckBox::SetChecked, false).Stored(false);
    p.Enum("State", &TCheckBox::State, &TCheckBox::SetState, cbUnchecked);
}

// ---- TRadioButton ------------------------------------------------------------------------------------------
TRadioButton::TRadioButton(TComponent* AOwner) : TButtonControl(AOwner)
{
    width_ = 113;
    height_ = 17;
    SetTabStop(false);
}

void TRadioButton::CreateParams(TCreateParams& Params)
{
    TButtonControl::CreateParams(Params);
    CreateSubClass(Params, L"BUTTON");
    Params.Style |= BS_RADIOBUTTON | (alignment_ == taLeftJustify ? BS_LEFTTEXT : 0);
}

void TRadioButton::InitializeHandle()
{
    TButtonControl::InitializeHandle();
    SendMessageW(WindowHandle(), BM_SETCHECK, checked_ ? BST_CHECKED : BST_UNCHECKED, 0);
}

void TRadioButton::SetAlignment(TAlignment Value)
{
    if (alignment_ == Value)
        return;
    alignment_ = Value;
    RecreateWnd();
}

void TRadioButton::SetChecked(bool Value)
{
    if (checked_ == Value)
        return;
    checked_ = Value;
    SetTabStop(Value);
    if (HandleAllocated())
        SendMessageW(WindowHandle(), BM_SETCHECK, Value ? BST_CHECKED : BST_UNCHECKED, 0);
    if (!Value)
        return;
    if (TWinControl* parent = Parent())
        for (int i = 0; i < parent->ControlCount(); ++i)
            if (auto* r = dynamic_cast<TRadioButton*>(parent->Controls(i)); r && r != this)
                r->SetChecked(false);
    if (clicksDisabled_ == 0 && !ComponentState().Contains(csLoading))
        Click();
}

void TRadioButton::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
        case CN_COMMAND:
            if (HIWORD(Message.WParam) == BN_CLICKED)
                SetChecked(true);
            else if (HIWORD(Message.WParam) == BN_DOUBLECLICKED)
                DblClick();
            return;
        case WM_SETFOCUS:
            // A radio button reached with the keyboard (arrows, Tab) is checked, as Windows' own buttons do it;
            // one being clicked gets its check from the click.
            TButtonControl::Dispatch(Message);
            if (!checked_ && GetCapture() != WindowHandle() && GetKeyState(VK_LBUTTON) >= 0)
                SetChecked(true);
            return;
        case CM_DIALOGCHAR:
            if (IsAccel(static_cast<wchar_t>(Message.WParam), Caption()) && CanFocus()) {
                SetFocus();
                if (Focused())
                    SetChecked(true);
                Message.Result = 1;
            }
            return;
    }
    TButtonControl::Dispatch(Message);
}

void TRadioButton::Publish(TPublisher<TRadioButton>& p)
{
    PublishWinControl(p, {.color = clBtnFace, .tabStop = false});
    PublishCaption(p);
    p.Enum("Alignment", &TRadioButton::Alignment, &TRadioButton::SetAlignment, taRightJustify);
    p.Boolean("Checked", &TRadioButton::Checked, &TRadioButton::SetChecked, false);
}

// ---- TCustomGroupBox ---------------------------------------------------------------------------------------
TCustomGroupBox::TCustomGroupBox(TComponent* AOwner) : TCustomControl(AOwner)
{
    controlStyle_ =
        TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks, csReplicatable};
    width_ = 185;
    height_ = 105;
    color_ = clBtnFace;
    parentColor_ = true;
}

int TCustomGroupBox::CaptionHeight()
{
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, Font()->Handle());
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return tm.tmHeight;
}

void TCustomGroupBox::AdjustClientRect(TRect& Rect)
{
    int h = CaptionHeight();
    Rect.Left += 2;
    Rect.Top += h;
    Rect.Right -= 2;
    Rect.Bottom -= 2;
    if (Rect.Right < Rect.Left)
        Rect.Right = Rect.Left;
    if (Rect.Bottom < Rect.Top)
        Rect.Bottom = Rect.Top;
}

void TCustomGroupBox::Paint()
{
    TCanvas* c = Canvas();
    c->Font()->Assign(Font());
    int h = c->TextHeight("0");
    RECT frame{0, h / 2, Width(), Height()};
    c->Brush()->SetColor(Color());
    c->Brush()->SetStyle(bsSolid);
    c->FillRect(ClientRect());
    DrawEdge(c->Handle(), &frame, EDGE_ETCHED, BF_RECT);
    std::string text = Caption();
    if (!text.empty()) {
        std::wstring w = Wide(text);
        RECT r{8, 0, 0, h};
        ::DrawTextW(c->Handle(), w.c_str(), static_cast<int>(w.size()), &r, DT_CALCRECT | DT_SINGLELINE);
        c->Brush()->SetColor(Color());
        c->FillRect(Rect(r.left - 1, r.top, r.right + 1, r.bottom));
        SetBkMode(c->Handle(), TRANSPARENT);
        SetTextColor(c->Handle(), static_cast<COLORREF>(ColorToRGB(Enabled() ? Font()->Color() : clGrayText)));
        ::DrawTextW(c->Handle(), w.c_str(), static_cast<int>(w.size()), &r, DT_SINGLELINE);
    }
}

void TCustomGroupBox::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
        case CM_TEXTCHANGED:
        case CM_ENABLEDCHANGED:
            Invalidate();
            TCustomControl::Dispatch(Message);
            return;
        case CM_FONTCHANGED:
            TCustomControl::Dispatch(Message);
            Realign();
            Invalidate();
            return;
        case CM_DIALOGCHAR:
            if (IsAccel(static_cast<wchar_t>(Message.WParam), Caption()) && CanFocus()) {
                SelectNext(nullptr, true, true);
                Message.Result = 1;
                return;
            }
            break;
    }
    TCustomControl::Dispatch(Message);
}

void TGroupBox::Publish(TPublisher<TGroupBox>& p)
{
    PublishWinControl(p, {.color = clBtnFace, .parentColor = true});
    PublishCaption(p);
}

// ---- TCustomRadioGroup -------------------------------------------------------------------------------------
TCustomRadioGroup::TCustomRadioGroup(TComponent* AOwner)
    : TCustomGroupBox(AOwner), items_(std::make_unique<TStringList>())
{
    // OnClick tells of a new choice only.
    controlStyle_.Exclude(csAcceptsControls);
    controlStyle_.Exclude(csClickEvents);
    items_->OnChange = [this](TObject*) { ItemsChanged(); };
}

TCustomRadioGroup::~TCustomRadioGroup()
{
    items_->OnChange = nullptr;
    // The buttons are ours; they go before the group's window does.
    for (TRadioButton* b : buttons_)
        delete b;
    buttons_.clear();
}

void TCustomRadioGroup::ItemsChanged()
{
    if (ComponentState().Contains(csLoading))
        return;
    if (itemIndex_ >= items_->Count())
        itemIndex_ = items_->Count() - 1;
    UpdateButtons();
}

void TCustomRadioGroup::UpdateButtons()
{
    updating_ = true;
    while (static_cast<int>(buttons_.size()) > items_->Count()) {
        delete buttons_.back();
        buttons_.pop_back();
    }
    while (static_cast<int>(buttons_.size()) < items_->Count()) {
        auto* b = new TRadioButton(this);
        b->OnClick = TNotifyEvent(this, &TCustomRadioGroup::ButtonClicked);
        b->SetParent(this);
        buttons_.push_back(b);
    }
    for (size_t i = 0; i < buttons_.size(); ++i) {
        buttons_[i]->SetCaption(items_->Strings(static_cast<int>(i)));
        buttons_[i]->SetChecked(static_cast<int>(i) == itemIndex_);
        buttons_[i]->SetTabStop(static_cast<int>(i) == itemIndex_ || (itemIndex_ < 0 && i == 0));
    }
    updating_ = false;
    ArrangeButtons();
}

void TCustomRadioGroup::ArrangeButtons()
{
    if (buttons_.empty())
        return;
    int n = static_cast<int>(buttons_.size());
    int cols = std::max(1, columns_);
    int rows = (n + cols - 1) / cols;
    int top = CaptionHeight();
    int colWidth = (Width() - 10) / cols;
    int rowHeight = (Height() - top - 5) / std::max(1, rows);
    int buttonHeight = std::min(rowHeight, CaptionHeight() + 4);
    for (int i = 0; i < n; ++i) {
        int col = i / rows, row = i % rows;
        int y = top + row * rowHeight + (rowHeight - buttonHeight) / 2;
        buttons_[static_cast<size_t>(i)]->SetBounds(8 + col * colWidth, y, colWidth - 8, buttonHeight);
    }
}

void TCustomRadioGroup::ButtonClicked(TObject* Sender)
{
    if (updating_)
        return;
    auto it = std::find(buttons_.begin(), buttons_.end(), Sender);
    if (it == buttons_.end() || !(*it)->Checked())
        return;
    int index = static_cast<int>(it - buttons_.begin());
    if (index == itemIndex_)
        return;
    itemIndex_ = index;
    for (size_t i = 0; i < buttons_.size(); ++i)
        buttons_[i]->SetTabStop(static_cast<int>(i) == index);
    Click();
}

void TCustomRadioGroup::SetItemIndex(int Value)
{
    if (ComponentState().Contains(csLoading)) {
        itemIndex_ = Value;
        return;
    }
    if (Value < -1)
        Value = -1;
    if (Value >= items_->Count())
        Value = items_->Count() - 1;
    if (itemIndex_ == Value)
        return;
    itemIndex_ = Value;
    updating_ = true;
    for (size_t i = 0; i < buttons_.size(); ++i) {
        buttons_[i]->SetChecked(static_cast<int>(i) == Value);
        buttons_[i]->SetTabStop(static_cast<int>(i) == Value || (Value < 0 && i == 0));
    }
    updating_ = false;
}

void TCustomRadioGroup::SetColumns(int Value)
{
    Value = std::clamp(Value, 1, 16);
    if (columns_ == Value)
        return;
    columns_ = Value;
    ArrangeButtons();
    Invalidate();
}

void TCustomRadioGroup::Loaded()
{
    TCustomGroupBox::Loaded();
    int index = itemIndex_;
    itemIndex_ = -1;
    UpdateButtons();
    SetItemIndex(index);
}

void TCustomRadioGroup::Resize()
{
    ArrangeButtons();
    TCustomGroupBox::Resize();
}

void TCustomRadioGroup::FontChanged()
{
    TCustomGroupBox::FontChanged();
    ArrangeButtons();
}

void TCustomRadioGroup::Dispatch(TMessage& Message)
{
    if (Message.Msg == WM_SETFOCUS) {
        // The focus goes on to the chosen button.
        if (itemIndex_ >= 0 && itemIndex_ < static_cast<int>(buttons_.size()) &&
            buttons_[static_cast<size_t>(itemIndex_)]->CanFocus()) {
            ::SetFocus(buttons_[static_cast<size_t>(itemIndex_)]->Handle());
            return;
        }
    }
    TCustomGroupBox::Dispatch(Message);
}

void TRadioGroup::Publish(TPublisher<TRadioGroup>& p)
{
    PublishWinControl(p, {.color = clBtnFace, .parentColor = true});
    PublishCaption(p);
    p.Strings("Items", &TRadioGroup::Items);
    p.Integer("ItemIndex", &TRadioGroup::ItemIndex, &TRadioGroup::SetItemIndex, -1);
    p.Integer("Columns", &TRadioGroup::Columns, &TRadioGroup::SetColumns, 1);
}

// ---- TWinListStrings ---------------------------------------------------------------------------------------
TWinListStrings::TWinListStrings(TWinControl* Control, const Messages& Msgs)
    : control_(Control), msgs_(Msgs), held_(std::make_unique<TStringList>())
{}

TWinListStrings::~TWinListStrings() = default;

bool TWinListStrings::Live() const
{
    return control_->HandleAllocated();
}
HWND TWinListStrings::Wnd() const
{
    return control_->WindowHandle();
}

void TWinListStrings::Changed()
{
    if (UpdateCount() == 0)
        OnChange(this);
}

void TWinListStrings::SetSorted(bool Value)
{
    sorted_ = Value;
    held_->SetSorted(Value);
}

int TWinListStrings::GetCount() const
{
    if (!Live())
        return held_->Count();
    LRESULT n = SendMessageW(Wnd(), msgs_.getCount, 0, 0);
    return n < 0 ? 0 : static_cast<int>(n);
}

std::string TWinListStrings::Get(int Index) const
{
    if (!Live())
        return held_->Strings(Index);
    LRESULT len = SendMessageW(Wnd(), msgs_.getTextLen, static_cast<WPARAM>(Index), 0);
    if (len == static_cast<LRESULT>(msgs_.err) || len < 0)
        IndexError(Index);
    std::wstring w(static_cast<size_t>(len) + 1, L'\0');
    LRESULT got = SendMessageW(Wnd(), msgs_.getText, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(w.data()));
    w.resize(got < 0 ? 0 : static_cast<size_t>(got));
    return Utf16ToUtf8(w);
}

TObject* TWinListStrings::GetObject(int Index) const
{
    if (!Live())
        return held_->Objects(Index);
    if (Index < 0 || Index >= GetCount())
        IndexError(Index);
    return reinterpret_cast<TObject*>(SendMessageW(Wnd(), msgs_.getItemData, static_cast<WPARAM>(Index), 0));
}

void TWinListStrings::PutObject(int Index, TObject* AObject)
{
    if (!Live()) {
        held_->SetObjects(Index, AObject);
        return;
    }
    if (Index < 0 || Index >= GetCount())
        IndexError(Index);
    SendMessageW(Wnd(), msgs_.setItemData, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(AObject));
}

int TWinListStrings::Add(const std::string& S)
{
    return AddObject(S, nullptr);
}

int TWinListStrings::AddObject(const std::string& S, TObject* AObject)
{
    int index;
    if (!Live()) {
        index = held_->AddObject(S, AObject);
    } else {
        LRESULT r = SendMessageW(Wnd(), msgs_.addString, 0, reinterpret_cast<LPARAM>(Wide(S).c_str()));
        if (r < 0)
            throw EOutOfResources(ControlsText::CannotAddListItem);
        index = static_cast<int>(r);
        if (AObject)
            SendMessageW(Wnd(), msgs_.setItemData, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(AObject));
    }
    Changed();
    return index;
}

void TWinListStrings::Insert(int Index, const std::string& S)
{
    if (Index < 0 || Index > GetCount())
        IndexError(Index);
    if (!Live()) {
        if (sorted_)
            held_->Add(S);
        else
            held_->Insert(Index, S);
    } else if (SendMessageW(Wnd(), msgs_.insertString, static_cast<WPARAM>(Index),
                            reinterpret_cast<LPARAM>(Wide(S).c_str())) < 0) {
        throw EOutOfResources(ControlsText::CannotAddListItem);
    }
    Changed();
}

void TWinListStrings::Delete(int Index)
{
    if (Index < 0 || Index >= GetCount())
        IndexError(Index);
    if (!Live())
        held_->Delete(Index);
    else
        SendMessageW(Wnd(), msgs_.deleteString, static_cast<WPARAM>(Index), 0);
    Changed();
}

void TWinListStrings::Clear()
{
    if (!Live())
        held_->Clear();
    else
        SendMessageW(Wnd(), msgs_.resetContent, 0, 0);
    Changed();
}

int TWinListStrings::IndexOf(const std::string& S) const
{
    // Exact match without case, as the window's own search does it.
    for (int i = 0; i < GetCount(); ++i)
        if (AnsiCompareText(Get(i), S) == 0)
            return i;
    return -1;
}

void TWinListStrings::SetUpdateState(bool Updating)
{
    if (Live())
        SendMessageW(Wnd(), WM_SETREDRAW, Updating ? 0 : 1, 0);
    if (!Updating) {
        if (Live())
            InvalidateRect(Wnd(), nullptr, TRUE);
        OnChange(this);
    }
}

void TWinListStrings::SaveFromWindow()
{
    if (!Live())
        return;
    auto list = std::make_unique<TStringList>();
    for (int i = 0; i < GetCount(); ++i)
        list->AddObject(Get(i), GetObject(i));
    list->SetSorted(sorted_);
    held_ = std::move(list);
}

void TWinListStrings::LoadIntoWindow()
{
    if (!Live())
        return;
    SendMessageW(Wnd(), msgs_.resetContent, 0, 0);
    for (int i = 0; i < held_->Count(); ++i) {
        LRESULT r = SendMessageW(Wnd(), msgs_.addString, 0, reinterpret_cast<LPARAM>(Wide(held_->Strings(i)).c_str()));
        if (r >= 0 && held_->Objects(i))
            SendMessageW(Wnd(), msgs_.setItemData, static_cast<WPARAM>(r), reinterpret_cast<LPARAM>(held_->Objects(i)));
    }
    held_->Clear();
}

// ---- TCustomListBox ----------------------------------------------------------------------------------------
namespace {
const TWinListStrings::Messages kListBoxMessages{
    LB_GETCOUNT,     LB_GETTEXT,      LB_GETTEXTLEN,  LB_ADDSTRING,   LB_INSERTSTRING,
    LB_DELETESTRING, LB_RESETCONTENT, LB_GETITEMDATA, LB_SETITEMDATA, static_cast<UINT>(LB_ERR)};
const TWinListStrings::Messages kComboBoxMessages{
    CB_GETCOUNT,     CB_GETLBTEXT,    CB_GETLBTEXTLEN, CB_ADDSTRING,   CB_INSERTSTRING,
    CB_DELETESTRING, CB_RESETCONTENT, CB_GETITEMDATA,  CB_SETITEMDATA, static_cast<UINT>(CB_ERR)};
} // namespace

TCustomListBox::TCustomListBox(TComponent* AOwner)
    : TWinControl(AOwner), items_(std::make_unique<TWinListStrings>(this, kListBoxMessages)),
      canvas_(std::make_unique<TControlCanvas>())
{
    canvas_->SetControl(this);
    // Clicks and double clicks come from the list's notifications.
    controlStyle_ = controlStyle_ - TControlStyle{csClickEvents, csDoubleClicks};
    width_ = 121;
    height_ = 97;
    color_ = clWindow;
    SetTabStop(true);
}

TCustomListBox::~TCustomListBox()
{
    canvas_->FreeHandle();
    DestroyHandle();
}

void TCustomListBox::CreateParams(TCreateParams& Params)
{
    TWinControl::CreateParams(Params);
    CreateSubClass(Params, L"LISTBOX");
    Params.Style |= LBS_NOTIFY | LBS_HASSTRINGS | WS_VSCROLL | LBS_USETABSTOPS;
    if (sorted_)
        Params.Style |= LBS_SORT;
    if (multiSelect_)
        Params.Style |= extendedSelect_ ? LBS_EXTENDEDSEL : LBS_MULTIPLESEL;
    if (style_ == lbOwnerDrawFixed)
        Params.Style |= LBS_OWNERDRAWFIXED;
    else if (style_ == lbOwnerDrawVariable)
        Params.Style |= LBS_OWNERDRAWVARIABLE;
    if (!integralHeight_)
        Params.Style |= LBS_NOINTEGRALHEIGHT;
    if (borderStyle_ == bsSingle)
        Params.ExStyle |= WS_EX_CLIENTEDGE;
}

void TCustomListBox::InitializeHandle()
{
    TWinControl::InitializeHandle();
    HWND h = WindowHandle();
    GiveWindowId(h);
    if (style_ == lbOwnerDrawFixed)
        SendMessageW(h, LB_SETITEMHEIGHT, 0, itemHeight_);
    items_->LoadIntoWindow();
    if (multiSelect_) {
        for (size_t i = 0; i < selected_.size(); ++i)
            if (selected_[i])
                SendMessageW(h, LB_SETSEL, TRUE, static_cast<LPARAM>(i));
    } else if (itemIndex_ >= 0) {
        SendMessageW(h, LB_SETCURSEL, static_cast<WPARAM>(itemIndex_), 0);
    }
}

void TCustomListBox::DestroyWnd()
{
    if (HandleAllocated()) {
        itemIndex_ = ItemIndex();
        selected_.clear();
        if (multiSelect_)
            for (int i = 0; i < items_->Count(); ++i)
                selected_.push_back(Selected(i));
        items_->SaveFromWindow();
    }
    TWinControl::DestroyWnd();
}

int TCustomListBox::ItemIndex()
{
    if (!HandleAllocated())
        return itemIndex_;
    if (multiSelect_)
        return static_cast<int>(SendMessageW(WindowHandle(), LB_GETCARETINDEX, 0, 0));
    return static_cast<int>(SendMessageW(WindowHandle(), LB_GETCURSEL, 0, 0));
}

void TCustomListBox::SetItemIndex(int Value)
{
    if (Value < -1 || Value >= items_->Count())
        Value = -1;
    if (!HandleAllocated()) {
        itemIndex_ = Value;
        return;
    }
    if (multiSelect_)
        SendMessageW(WindowHandle(), LB_SETCARETINDEX, static_cast<WPARAM>(Value), 0);
    else
        SendMessageW(WindowHandle(), LB_SETCURSEL, static_cast<WPARAM>(Value), 0);
}

bool TCustomListBox::Selected(int Index)
{
    if (Index < 0 || Index >= items_->Count())
        throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
    if (!HandleAllocated())
        return multiSelect_ ? (static_cast<size_t>(Index) < selected_.size() && selected_[static_cast<size_t>(Index)])
                            : Index == itemIndex_;
    return SendMessageW(WindowHandle(), LB_GETSEL, static_cast<WPARAM>(Index), 0) > 0;
}

void TCustomListBox::SetSelected(int Index, bool Value)
{
    if (Index < 0 || Index >= items_->Count())
        throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
    if (!multiSelect_) {
        if (Value)
            SetItemIndex(Index);
        else if (ItemIndex() == Index)
            SetItemIndex(-1);
        return;
    }
    if (!HandleAllocated()) {
        if (selected_.size() <= static_cast<size_t>(Index))
            selected_.resize(static_cast<size_t>(Index) + 1);
        selected_[static_cast<size_t>(Index)] = Value;
        return;
    }
    SendMessageW(WindowHandle(), LB_SETSEL, Value ? TRUE : FALSE, Index);
}

int TCustomListBox::SelCount()
{
    if (!multiSelect_)
        return -1;
    if (!HandleAllocated())
        return static_cast<int>(std::count(selected_.begin(), selected_.end(), true));
    return static_cast<int>(SendMessageW(WindowHandle(), LB_GETSELCOUNT, 0, 0));
}

void TCustomListBox::SetSorted(bool Value)
{
    if (sorted_ == Value)
        return;
    sorted_ = Value;
    items_->SetSorted(Value);
    RecreateWnd();
}

void TCustomListBox::SetMultiSelect(bool Value)
{
    if (multiSelect_ == Value)
        return;
    multiSelect_ = Value;
    RecreateWnd();
}

void TCustomListBox::SetExtendedSelect(bool Value)
{
    if (extendedSelect_ == Value)
        return;
    extendedSelect_ = Value;
    RecreateWnd();
}

void TCustomListBox::SetStyle(TListBoxStyle Value)
{
    if (style_ == Value)
        return;
    style_ = Value;
    RecreateWnd();
}

void TCustomListBox::SetItemHeight(int Value)
{
    if (Value <= 0 || itemHeight_ == Value)
        return;
    itemHeight_ = Value;
    if (HandleAllocated() && style_ == lbOwnerDrawFixed) {
        SendMessageW(WindowHandle(), LB_SETITEMHEIGHT, 0, Value);
        Invalidate();
    }
}

void TCustomListBox::SetIntegralHeight(bool Value)
{
    if (integralHeight_ == Value)
        return;
    integralHeight_ = Value;
    RecreateWnd();
}

void TCustomListBox::SetBorderStyle(TBorderStyle Value)
{
    if (borderStyle_ == Value)
        return;
    borderStyle_ = Value;
    RecreateWnd();
}

DWORD TCustomListBox::ListStyle() const
{
    if (WindowHandle())
        return static_cast<DWORD>(GetWindowLongW(WindowHandle(), GWL_STYLE));
    static const DWORD styles[] = {0, LBS_OWNERDRAWFIXED, LBS_OWNERDRAWVARIABLE};
    return styles[style_];
}

int TCustomListBox::TopIndex()
{
    return static_cast<int>(SendMessageW(Handle(), LB_GETTOPINDEX, 0, 0));
}
void TCustomListBox::SetTopIndex(int Value)
{
    SendMessageW(Handle(), LB_SETTOPINDEX, static_cast<WPARAM>(Value), 0);
}

int TCustomListBox::ItemAtPos(TPoint Pos, bool Existing)
{
    LRESULT r = SendMessageW(Handle(), LB_ITEMFROMPOINT, 0, MAKELPARAM(Pos.X, Pos.Y));
    int index = LOWORD(r);
    bool outside = HIWORD(r) != 0;
    if (outside)
        return Existing ? -1 : items_->Count();
    return index;
}

TRect TCustomListBox::ItemRect(int Index)
{
    RECT r{};
    SendMessageW(Handle(), LB_GETITEMRECT, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(&r));
    return Rect(r.left, r.top, r.right, r.bottom);
}

void TCustomListBox::DrawItem(int Index, TRect R, TOwnerDrawState State)
{
    if (OnDrawItem.Assigned()) {
        OnDrawItem(this, Index, R, State);
        return;
    }
    canvas_->FillRect(R);
    if (Index < items_->Count())
        canvas_->TextOut(R.Left + 2, R.Top, items_->Strings(Index));
}

void TCustomListBox::MeasureItem(int Index, int& Height)
{
    OnMeasureItem(this, Index, Height);
}

void TCustomListBox::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
        case CN_COMMAND:
            switch (HIWORD(Message.WParam)) {
                case LBN_SELCHANGE:
                    Click();
                    break;
                case LBN_DBLCLK:
                    DblClick();
                    break;
            }
            return;
        case CN_DRAWITEM: {
            auto& d = *reinterpret_cast<DRAWITEMSTRUCT*>(Message.LParam);
            if (!(ListStyle() & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) || d.CtlType != ODT_LISTBOX)
                break;
            OwnerDraw(canvas_.get(), this, d, [this](int i, TRect r, TOwnerDrawState s) { DrawItem(i, r, s); });
            Message.Result = 1;
            return;
        }
        case CN_MEASUREITEM: {
            auto& m = *reinterpret_cast<MEASUREITEMSTRUCT*>(Message.LParam);
            if (!(ListStyle() & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) || m.CtlType != ODT_LISTBOX)
                break;
            int h = itemHeight_;
            if (ListStyle() & LBS_OWNERDRAWVARIABLE)
                MeasureItem(static_cast<int>(m.itemID), h);
            m.itemHeight = static_cast<UINT>(std::max(h, 1));
            Message.Result = 1;
            return;
        }
        case CN_CTLCOLORLISTBOX: {
            HDC dc = reinterpret_cast<HDC>(Message.WParam);
            SetTextColor(dc, static_cast<COLORREF>(ColorToRGB(Font()->Color())));
            SetBkColor(dc, static_cast<COLORREF>(ColorToRGB(Color())));
            SetDCBrushColor(dc, static_cast<COLORREF>(ColorToRGB(Color())));
            Message.Result = reinterpret_cast<LRESULT>(GetStockObject(DC_BRUSH));
            return;
        }
    }
    TWinControl::Dispatch(Message);
}

void TListBox::Publish(TPublisher<TListBox>& p)
{
    PublishWinControl(p, {.color = clWindow, .tabStop = true});
    p.Enum("Style", &TListBox::Style, &TListBox::SetStyle, lbStandard);
    p.Boolean("Sorted", &TListBox::Sorted, &TListBox::SetSorted, false);
    p.Boolean("MultiSelect", &TListBox::MultiSelect, &TListBox::SetMultiSelect, false);
    p.Boolean("ExtendedSelect", &TListBox::ExtendedSelect, &TListBox::SetExtendedSelect, true);
    p.Integer("ItemHeight", &TListBox::ItemHeight, &TListBox::SetItemHeight, 16);
    p.Boolean("IntegralHeight", &TListBox::IntegralHeight, &TListBox::SetIntegralHeight, false);
    p.Enum("BorderStyle", &TListBox::BorderStyle, &TListBox::SetBorderStyle, bsSingle);
    p.Strings("Items", &TListBox::Items);
    PUBLISH_CONTROL_EVENT(TListBox, OnDrawItem);
    PUBLISH_CONTROL_EVENT(TListBox, OnMeasureItem);
}

// ---- TCustomComboBox ---------------------------------------------------------------------------------------
TCustomComboBox::TCustomComboBox(TComponent* AOwner)
    : TWinControl(AOwner), items_(std::make_unique<TWinListStrings>(this, kComboBoxMessages)),
      canvas_(std::make_unique<TControlCanvas>())
{
    canvas_->SetControl(this);
    controlStyle_ = controlStyle_ - TControlStyle{csClickEvents, csDoubleClicks};
    width_ = 145;
    height_ = 21;
    color_ = clWindow;
    SetTabStop(true);
}

TCustomComboBox::~TCustomComboBox()
{
    canvas_->FreeHandle();
    DestroyHandle();
}

// What the window is (a descendant may add owner drawing or pick the kind of box in its own CreateParams).
DWORD TCustomComboBox::BoxStyle() const
{
    if (WindowHandle())
        return static_cast<DWORD>(GetWindowLongW(WindowHandle(), GWL_STYLE));
    static const DWORD styles[] = {CBS_DROPDOWN, CBS_SIMPLE, CBS_DROPDOWNLIST, CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED,
                                   CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE};
    return styles[style_];
}

bool TCustomComboBox::OwnerDrawn() const
{
    return (BoxStyle() & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0;
}
bool TCustomComboBox::HasEdit() const
{
    return (BoxStyle() & 3) != CBS_DROPDOWNLIST;
}

void TCustomComboBox::CreateParams(TCreateParams& Params)
{
    TWinControl::CreateParams(Params);
    CreateSubClass(Params, L"COMBOBOX");
    static const DWORD styles[] = {CBS_DROPDOWN, CBS_SIMPLE, CBS_DROPDOWNLIST, CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED,
                                   CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE};
    Params.Style |= styles[style_] | CBS_AUTOHSCROLL | CBS_HASSTRINGS | WS_VSCROLL;
    if (sorted_)
        Params.Style |= CBS_SORT;
    // The window's height holds the dropped-down list too.
    if (style_ != csSimple)
        Params.Height = Height() + itemHeight_ * std::max(dropDownCount_, 1) + 2;
}

void TCustomComboBox::InitializeHandle()
{
    TWinControl::InitializeHandle();
    HWND h = WindowHandle();
    GiveWindowId(h);
    if (OwnerDrawn()) {
        SendMessageW(h, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), itemHeight_);
        if (BoxStyle() & CBS_OWNERDRAWFIXED)
            SendMessageW(h, CB_SETITEMHEIGHT, 0, itemHeight_);
    }
    if (maxLength_ > 0)
        SendMessageW(h, CB_LIMITTEXT, static_cast<WPARAM>(maxLength_), 0);
    std::string text = text_;
    items_->LoadIntoWindow();
    if (itemIndex_ >= 0)
        SendMessageW(h, CB_SETCURSEL, static_cast<WPARAM>(itemIndex_), 0);
    else if (HasEdit())
        SetWindowTextW(h, Wide(text).c_str());
}

void TCustomComboBox::DestroyWnd()
{
    if (HandleAllocated()) {
        itemIndex_ = ItemIndex();
        items_->SaveFromWindow();
    }
    TWinControl::DestroyWnd();
}

void TCustomComboBox::SetStyle(TComboBoxStyle Value)
{
    if (style_ == Value)
        return;
    style_ = Value;
    RecreateWnd();
}

int TCustomComboBox::ItemIndex()
{
    if (!HandleAllocated())
        return itemIndex_;
    return static_cast<int>(SendMessageW(WindowHandle(), CB_GETCURSEL, 0, 0));
}

void TCustomComboBox::SetItemIndex(int Value)
{
    if (Value < -1 || Value >= items_->Count())
        Value = -1;
    if (!HandleAllocated()) {
        itemIndex_ = Value;
        text_ = Value >= 0 ? items_->Strings(Value) : std::string();
        return;
    }
    SendMessageW(WindowHandle(), CB_SETCURSEL, static_cast<WPARAM>(Value), 0);
}

void TCustomComboBox::Loaded()
{
    TWinControl::Loaded();
    // Form data may give the text before the items or the style: a list picks its item now.
    if (!HasEdit() && !text_.empty() && ItemIndex() < 0)
        SetItemIndex(items_->IndexOf(text_));
}

void TCustomComboBox::SetTextBuf(const std::string& Value)
{
    if (ComponentState().Contains(csLoading) && !HandleAllocated()) {
        text_ = Value;
        return;
    }
    if (!HasEdit()) {
        // A list without an edit shows only its items: the text picks one (or none).
        SetItemIndex(items_->IndexOf(Value));
        text_ = ItemIndex() >= 0 ? items_->Strings(ItemIndex()) : std::string();
        return;
    }
    TWinControl::SetTextBuf(Value);
}

void TCustomComboBox::SetItemHeight(int Value)
{
    if (Value <= 0 || itemHeight_ == Value)
        return;
    itemHeight_ = Value;
    if (OwnerDrawn())
        RecreateWnd();
}

void TCustomComboBox::SetSorted(bool Value)
{
    if (sorted_ == Value)
        return;
    sorted_ = Value;
    items_->SetSorted(Value);
    RecreateWnd();
}

void TCustomComboBox::SetMaxLength(int Value)
{
    if (Value < 0)
        Value = 0;
    maxLength_ = Value;
    if (HandleAllocated())
        SendMessageW(WindowHandle(), CB_LIMITTEXT, static_cast<WPARAM>(Value), 0);
}

bool TCustomComboBox::DroppedDown()
{
    return HandleAllocated() && SendMessageW(WindowHandle(), CB_GETDROPPEDSTATE, 0, 0) != 0;
}

void TCustomComboBox::SetDroppedDown(bool Value)
{
    SendMessageW(Handle(), CB_SHOWDROPDOWN, Value ? TRUE : FALSE, 0);
}

int TCustomComboBox::SelStart()
{
    DWORD start = 0, end = 0;
    SendMessageW(Handle(), CB_GETEDITSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return static_cast<int>(start);
}

void TCustomComboBox::SetSelStart(int Value)
{
    SendMessageW(Handle(), CB_SETEDITSEL, 0, MAKELPARAM(Value, Value));
}

int TCustomComboBox::SelLength()
{
    DWORD start = 0, end = 0;
    SendMessageW(Handle(), CB_GETEDITSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return static_cast<int>(end - start);
}

void TCustomComboBox::SetSelLength(int Value)
{
    int start = SelStart();
    SendMessageW(Handle(), CB_SETEDITSEL, 0, MAKELPARAM(start, start + Value));
}

void TCustomComboBox::SelectAll()
{
    SendMessageW(Handle(), CB_SETEDITSEL, 0, MAKELPARAM(0, 0xFFFF));
}

void TCustomComboBox::Clear()
{
    SetText("");
    items_->Clear();
}

void TCustomComboBox::Change()
{
    OnChange(this);
}

void TCustomComboBox::DropDown()
{
    OnDropDown(this);
    // The list shows DropDownCount items (fewer when there are fewer).
    if (HandleAllocated() && (BoxStyle() & 3) != CBS_SIMPLE) {
        int n = std::clamp(items_->Count(), 1, std::max(dropDownCount_, 1));
        int itemH = static_cast<int>(SendMessageW(WindowHandle(), CB_GETITEMHEIGHT, 0, 0));
        if (itemH <= 0)
            itemH = itemHeight_;
        SetWindowPos(WindowHandle(), nullptr, 0, 0, Width(), Height() + itemH * n + 2,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    }
}

void TCustomComboBox::DrawItem(int Index, TRect R, TOwnerDrawState State)
{
    if (OnDrawItem.Assigned()) {
        OnDrawItem(this, Index, R, State);
        return;
    }
    canvas_->FillRect(R);
    if (Index < items_->Count())
        canvas_->TextOut(R.Left + 2, R.Top, items_->Strings(Index));
}

void TCustomComboBox::MeasureItem(int Index, int& Height)
{
    OnMeasureItem(this, Index, Height);
}

void TCustomComboBox::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
        case CN_COMMAND:
            switch (HIWORD(Message.WParam)) {
                case CBN_DROPDOWN:
                    DropDown();
                    break;
                case CBN_EDITCHANGE:
                    Change();
                    break;
                case CBN_SELCHANGE: {
                    int index = ItemIndex();
                    if (index >= 0 && HasEdit())
                        SetWindowTextW(WindowHandle(), Wide(items_->Strings(index)).c_str());
                    Click();
                    Change();
                    break;
                }
            }
            return;
        case CN_DRAWITEM: {
            auto& d = *reinterpret_cast<DRAWITEMSTRUCT*>(Message.LParam);
            if (!OwnerDrawn() || d.CtlType != ODT_COMBOBOX)
                break;
            OwnerDraw(canvas_.get(), this, d, [this](int i, TRect r, TOwnerDrawState s) { DrawItem(i, r, s); });
            Message.Result = 1;
            return;
        }
        case CN_MEASUREITEM: {
            auto& m = *reinterpret_cast<MEASUREITEMSTRUCT*>(Message.LParam);
            if (!OwnerDrawn() || m.CtlType != ODT_COMBOBOX)
                break;
            int h = itemHeight_;
            if ((BoxStyle() & CBS_OWNERDRAWVARIABLE) && static_cast<int>(m.itemID) >= 0)
                MeasureItem(static_cast<int>(m.itemID), h);
            m.itemHeight = static_cast<UINT>(std::max(h, 1));
            Message.Result = 1;
            return;
        }
        case CN_CTLCOLOREDIT:
        case CN_CTLCOLORLISTBOX:
        case CN_CTLCOLORSTATIC: {
            HDC dc = reinterpret_cast<HDC>(Message.WParam);
            SetTextColor(dc, static_cast<COLORREF>(ColorToRGB(Font()->Color())));
            SetBkColor(dc, static_cast<COLORREF>(ColorToRGB(Color())));
            SetDCBrushColor(dc, static_cast<COLORREF>(ColorToRGB(Color())));
            Message.Result = reinterpret_cast<LRESULT>(GetStockObject(DC_BRUSH));
            return;
        }
        case CM_WANTSPECIALKEY:
            // Enter and Esc close an open list before the form's default or cancel button sees them.
            if ((Message.WParam == VK_RETURN || Message.WParam == VK_ESCAPE) && DroppedDown()) {
                Message.Result = 1;
                return;
            }
            break;
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORSTATIC:
            // The combo's own edit and list ask the combo itself.
            Message.Msg += CN_BASE;
            Dispatch(Message);
            return;
    }
    TWinControl::Dispatch(Message);
}

void TComboBox::Publish(TPublisher<TComboBox>& p)
{
    PublishWinControl(p, {.color = clWindow, .tabStop = true});
    p.Enum("Style", &TComboBox::Style, &TComboBox::SetStyle, csDropDown);
    p.Integer("DropDownCount", &TComboBox::DropDownCount, &TComboBox::SetDropDownCount, 8);
    p.Integer("ItemHeight", &TComboBox::ItemHeight, &TComboBox::SetItemHeight, 16);
    p.Integer("MaxLength", &TComboBox::MaxLength, &TComboBox::SetMaxLength, 0);
    p.Boolean("Sorted", &TComboBox::Sorted, &TComboBox::SetSorted, false);
    p.Strings("Items", &TComboBox::Items);
    p.String(
        "Text", [](const TComboBox* c) { return c->Text(); },
        [](TComboBox* c, const std::string& v) { c->SetText(v); });
    PUBLISH_CONTROL_EVENT(TComboBox, OnChange);
    PUBLISH_CONTROL_EVENT(TComboBox, OnDropDown);
    PUBLISH_CONTROL_EVENT(TComboBox, OnDrawItem);
    PUBLISH_CONTROL_EVENT(TComboBox, OnMeasureItem);
}
