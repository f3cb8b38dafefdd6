// The memo: a multi-line edit and the lines it shows.
#include "platform/controls/stdctrls.h"

#include "platform/controls/application.h"
#include "platform/controls/controls_publish.h"
#include "platform/rtl/strings.h"

// ---- TMemoStrings ------------------------------------------------------------------------------------------
std::vector<std::string> TMemoStrings::Split() const
{
    std::vector<std::string> lines;
    std::string text = memo_->Text();
    size_t start = 0;
    // A break is CR LF, a lone CR or a lone LF. A break at the very end makes no empty last line,
    // because the loop stops when start reaches the end. For example, "a\r\n\r\nb" gives "a", ""
    // and "b", and empty text gives no lines.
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
    // Lines are joined with CR LF and get no break after the last one.
    for (size_t i = 0; i < Lines.size(); ++i) {
        if (i)
            text += "\r\n";
        text += Lines[i];
    }
    memo_->SetText(text);
}

std::string TMemoStrings::Get(int Index) const
{
    // Every Get splits the whole text again, so a loop over Count and Get costs the text length
    // once for each item.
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
    // The text is emptied directly, without a split or a join.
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
    // Index may equal the line count, which appends a line.
    if (Index < 0 || Index > static_cast<int>(lines.size()))
        IndexError(Index);
    lines.insert(lines.begin() + Index, S);
    Join(lines);
}

void TMemoStrings::SetText(const std::string& Value)
{
    // A final break adds no line.
    std::string v = Value;
    // Only one final break is removed. "x\r\ny\r\n" becomes "x\r\ny" and gives two lines, while
    // "x\n\n" keeps one break and so keeps an empty second line.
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
    // A memo neither selects all of its text on focus nor sizes itself.
    autoSelect_ = false;
    autoSize_ = false;
}

TCustomMemo::~TCustomMemo() = default;

void TCustomMemo::CreateParams(TCreateParams& Params)
{
    TCustomEdit::CreateParams(Params);
    static const DWORD align[] = {ES_LEFT, ES_RIGHT, ES_CENTER};
    static const DWORD bars[] = {0, WS_HSCROLL, WS_VSCROLL, WS_HSCROLL | WS_VSCROLL};
    // When wrapping, ES_AUTOHSCROLL is removed so lines break at the edge. Without wrapping, the
    // mask is all ones and the style is unchanged.
    Params.Style &= ~(wordWrap_ ? ES_AUTOHSCROLL : 0);
    // The scroll bar table is indexed by scrollBars_, and WS_HSCROLL is then removed again for a
    // wrapping memo.
    Params.Style |= ES_MULTILINE | ES_WANTRETURN | align[alignment_] | bars[scrollBars_];
    if (wordWrap_)
        Params.Style &= ~static_cast<DWORD>(WS_HSCROLL);
}

// Scroll bars, wrapping and alignment are all window styles fixed at creation, so each setter
// rebuilds the window.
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
    // The base sees the key first. An unwanted return or tab is then set to 0, which drops it.
    if ((Key == L'\r' && !wantReturns_) || (Key == L'\t' && !wantTabs_))
        Key = 0;
}

void TCustomMemo::Dispatch(TMessage& Message)
{
    if (Message.Msg == WM_GETDLGCODE) {
        // The edit's own answer is taken first and then adjusted. Adding DLGC_WANTTAB keeps Tab in
        // the memo, and removing it lets Tab move focus.
        TCustomEdit::Dispatch(Message);
        if (wantTabs_)
            Message.Result |= DLGC_WANTTAB;
        else
            Message.Result &= ~static_cast<LRESULT>(DLGC_WANTTAB);
        // Without WantReturns, the memo stops asking for every key, so Enter is not kept by the
        // memo.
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
