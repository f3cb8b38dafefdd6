// The data-aware controls and the navigator.
#include "platform/db/dbctrls.h"

#include "platform/classes/stream.h"
#include "platform/controls/controls_publish.h"
#include "platform/controls/msgbox.h"
#include "platform/db/dbgrids.h"
#include "platform/graphics/bitmap.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/winapi.h"

#include <algorithm>
#include <cmath>

const char kDataControlsLinked = 1;

IMPLEMENT_CLASS(TDBEdit)
IMPLEMENT_CLASS(TDBText)
IMPLEMENT_CLASS(TDBMemo)
IMPLEMENT_CLASS(TDBCheckBox)
IMPLEMENT_CLASS(TDBListBox)
IMPLEMENT_CLASS(TDBComboBox)
IMPLEMENT_CLASS(TDBRadioGroup)
IMPLEMENT_CLASS(TDBImage)
IMPLEMENT_CLASS(TNavButton)
IMPLEMENT_CLASS(TNavDataLink)
IMPLEMENT_CLASS(TDBNavigator)

namespace {

// Raises the referenced counter for the life of the guard and lowers it in the destructor, so the
// count is restored even when the guarded call throws; nested guards stack, and the owning control
// treats any nonzero value as loading.
struct Counter {
    int& n;
    explicit Counter(int& c) : n(c) { ++n; }
    ~Counter() { --n; }
};

// A character that changes an edit's text: printable ones, Backspace, and Ctrl+V, Ctrl+X, Ctrl+Z.
bool IsEditingChar(wchar_t Key)
{
    // Esc (27) and Enter (13) lie below the space and are not in the list, so they never count as
    // edits here; the memo adds Enter and Tab itself when it keeps them.
    return Key >= L' ' || Key == 8 || Key == 0x16 || Key == 0x18 || Key == 0x1A;
}

// Clipboard messages that change an edit's text.
bool IsEditingMessage(UINT Msg)
{
    return Msg == WM_PASTE || Msg == WM_CUT || Msg == WM_CLEAR || Msg == WM_UNDO;
}

// Parts of a ';'-separated list.
std::vector<std::string> SplitValues(const std::string& List)
{
    // Always returns at least one part: an empty list gives one empty part, and "a;b;" gives "a",
    // "b" and a trailing empty part. TDBCheckBox::UpdateData relies on this when it takes front().
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        size_t end = List.find(';', start);
        out.push_back(List.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return out;
}

// Compares with AnsiCompareText, so case is ignored: with the list "Yes;Y", the text "y" matches.
// An empty entry matches empty text.
bool InValues(const std::string& Text, const std::string& List)
{
    for (const std::string& v : SplitValues(List))
        if (AnsiCompareText(v, Text) == 0)
            return true;
    return false;
}

// Publishes the two link properties that every field-bound control in this file shares.
template <class C>
void PublishFieldLink(TPublisher<C>& p)
{
    p.String("DataField", &C::DataField, &C::SetDataField);
    p.Component("DataSource", &C::DataSource, &C::SetDataSource);
}

} // namespace

TDBFieldBinding::TDBFieldBinding() : link_(std::make_unique<TFieldDataLink>()) {}

// One handler serves both data and active changes, so a control also refreshes when its source
// opens or closes. DataChange is copied into OnDataChange before it is moved into OnActiveChange;
// the other order would leave OnDataChange empty.
void TDBFieldBinding::BindLink(TNotifyEvent DataChange, TNotifyEvent UpdateData)
{
    link_->OnDataChange = DataChange;
    link_->OnUpdateData = std::move(UpdateData);
    link_->OnActiveChange = std::move(DataChange);
}

// The callbacks are cleared before the source is detached, so any active change raised by
// detaching finds no handler in a control that is being destroyed.
void TDBFieldBinding::UnbindLink()
{
    link_->OnDataChange = nullptr;
    link_->OnActiveChange = nullptr;
    link_->SetDataSource(nullptr);
}

// Writes pending edits to the field. If the field rejects them, focus goes back to the control and
// the exception is rethrown, so the caller's DoExit never reaches its base class.
void TDBFieldBinding::UpdateRecordOrStay(TWinControl* Control)
{
    try {
        link_->UpdateRecord();
    } catch (...) {
        if (Control->CanFocus())
            Control->SetFocus();
        throw;
    }
}

// loading_ is nonzero while DataChange fills the control, so text taken from the field never marks
// the link as modified.
void TDBFieldBinding::TextChanged()
{
    if (!loading_)
        link_->Modified();
}

// Only paste, cut, clear and undo are checked, and MayEdit decides them. A refused message gets
// Result 0 and false, and the caller then drops it. Every other message passes.
bool TDBFieldBinding::PassEditingMessage(TMessage& Message)
{
    if (IsEditingMessage(Message.Msg) && !MayEdit()) {
        Message.Result = 0;
        return false;
    }
    return true;
}

// Delete and Shift+Insert change the text without a character reaching KeyPress, so they are
// checked here. If the link cannot enter edit state, Key becomes 0 and the key is swallowed.
void TDBFieldBinding::GateKeyDown(WORD& Key, TShiftState Shift)
{
    if ((Key == VK_DELETE || (Key == VK_INSERT && Shift.Contains(ssShift))) && !link_->Edit())
        Key = 0;
}

// Esc resets the link to the field's stored value, consumes the key and returns true so the caller
// can react. An editing character that MayEdit refuses beeps and is dropped. Every other case
// returns false.
bool TDBFieldBinding::GateKeyPress(wchar_t& Key, bool Editing)
{
    if (Key == 27) {
        link_->Reset();
        Key = 0;
        return true;
    }
    if (Editing && !MayEdit()) {
        MessageBeep(0);
        Key = 0;
    }
    return false;
}

// The data source property, its free notification and the link's hooks, the same in every control.
#define KASOMAT_DB_FIELD_IMPL(Class, Base)                                       \
    void Class::SetDataSource(TDataSource* Value)                                \
    {                                                                            \
        RelinkDataSource(this, link_.get(), Value);                              \
    }                                                                            \
    void Class::Notification(TComponent* AComponent, TOperation Operation)       \
    {                                                                            \
        Base::Notification(AComponent, Operation);                               \
        if (Operation == opRemove && link_ && AComponent == link_->DataSource()) \
            SetDataSource(nullptr);                                              \
    }

// ---- TDBEdit -----------------------------------------------------------------------------------------------
KASOMAT_DB_FIELD_IMPL(TDBEdit, TCustomEdit)

TDBEdit::TDBEdit(TComponent* AOwner) : TCustomEdit(AOwner)
{
    BindLink(TNotifyEvent(this, &TDBEdit::DataChange), TNotifyEvent(this, &TDBEdit::UpdateData));
}

// Destroying() runs first so that csDestroying is set; every DataChange checks that flag and
// returns at once if unbinding triggers it.
TDBEdit::~TDBEdit()
{
    Destroying();
    UnbindLink();
}

// The last argument of each property entry is its default value.
void TDBEdit::Publish(TPublisher<TDBEdit>& p)
{
    PublishWinControl(p, {.color = clWindow, .tabStop = true});
    PublishFieldLink(p);
    p.Integer("MaxLength", &TDBEdit::MaxLength, &TDBEdit::SetMaxLength, 0);
    p.Char("PasswordChar", &TDBEdit::PasswordChar, &TDBEdit::SetPasswordChar, U'\0');
    p.Enum("CharCase", &TDBEdit::CharCase, &TDBEdit::SetCharCase, ecNormal);
    p.Boolean("ReadOnly", &TDBEdit::ReadOnly, &TDBEdit::SetReadOnly, false);
    p.Boolean("AutoSelect", &TDBEdit::AutoSelect, &TDBEdit::SetAutoSelect, true);
    p.Boolean("HideSelection", &TDBEdit::HideSelection, &TDBEdit::SetHideSelection, true);
    p.Enum("BorderStyle", &TDBEdit::BorderStyle, &TDBEdit::SetBorderStyle, bsSingle);
    PUBLISH_CONTROL_EVENT(TDBEdit, OnChange);
}

// The link is made read-only first, so it also refuses edit state, and then the window follows.
void TDBEdit::SetReadOnly(bool Value)
{
    link_->SetReadOnly(Value);
    TCustomEdit::SetReadOnly(Value);
}

// With focus and a modifiable field, the edit shows Text, the form used for editing; otherwise it
// shows DisplayText. A string field caps MaxLength at the field's size. With no field, the
// designer shows the control's name. The Counter keeps SetText from marking the link as modified.
void TDBEdit::DataChange(TObject*)
{
    if (ComponentState().Contains(csDestroying))
        return;
    std::string text;
    if (TField* f = Field()) {
        text = focused_ && link_->CanModify() ? f->Text() : f->DisplayText();
        if (f->DataType() == ftString)
            SetMaxLength(f->Size());
    } else if (ComponentState().Contains(csDesigning)) {
        text = Name();
    }
    Counter loading(loading_);
    SetText(text);
    SetModified(false);
}

void TDBEdit::UpdateData(TObject*)
{
    TField* f = Field();
    if (!f)
        return;
    // The window converts what is typed; text set by the program gets the same case here.
    std::string text = Text();
    if (CharCase() == ecUpperCase)
        text = AnsiUpperCase(text);
    else if (CharCase() == ecLowerCase)
        text = AnsiLowerCase(text);
    f->SetText(text);
}

// The link is marked modified before the base class fires OnChange.
void TDBEdit::Change()
{
    TextChanged();
    TCustomEdit::Change();
}

void TDBEdit::SetTextBuf(const std::string& Value)
{
    const bool changed = Value != Text();
    TCustomEdit::SetTextBuf(Value);
    // Without a window no change notification comes: a hidden edit's text still counts as typed.
    if (changed && !HandleAllocated())
        Change();
}

void TDBEdit::Dispatch(TMessage& Message)
{
    // A paste or cut puts the row into edit state first, like typing; refused, it changes nothing.
    if (PassEditingMessage(Message))
        TCustomEdit::Dispatch(Message);
}

void TDBEdit::KeyDown(WORD& Key, TShiftState Shift)
{
    TCustomEdit::KeyDown(Key, Shift);
    GateKeyDown(Key, Shift);
}

// After Esc has reset the value, the whole text is selected.
void TDBEdit::KeyPress(wchar_t& Key)
{
    TCustomEdit::KeyPress(Key);
    if (GateKeyPress(Key, IsEditingChar(Key)))
        SelectAll();
}

// Switches to the editing form of the value, but only when nothing unsaved is pending, so text
// that was typed earlier is not overwritten.
void TDBEdit::DoEnter()
{
    focused_ = true;
    if (!link_->IsModified())
        DataChange(this);
    TCustomEdit::DoEnter();
}

void TDBEdit::DoExit()
{
    // Works like UpdateRecordOrStay, but also selects the rejected text. On failure focused_ stays
    // true and the base DoExit is skipped.
    try {
        link_->UpdateRecord();
    } catch (...) {
        SelectAll();
        if (CanFocus())
            SetFocus();
        throw;
    }
    // Only after a successful write does the edit return to display form.
    focused_ = false;
    if (!link_->IsModified())
        DataChange(this);
    TCustomEdit::DoExit();
}

// ---- TDBText -----------------------------------------------------------------------------------------------
KASOMAT_DB_FIELD_IMPL(TDBText, TCustomLabel)

TDBText::TDBText(TComponent* AOwner) : TCustomLabel(AOwner)
{
    // ShowAccelChar is off, so an '&' in field data is shown as it stands and is not taken as an
    // accelerator.
    SetAutoSize(false);
    SetShowAccelChar(false);
    // Only DataChange is bound; the label never writes back to its field.
    BindLink(TNotifyEvent(this, &TDBText::DataChange));
}

TDBText::~TDBText()
{
    Destroying();
    UnbindLink();
}

void TDBText::Publish(TPublisher<TDBText>& p)
{
    PublishControl(p, {.color = clBtnFace, .parentColor = true});
    PublishFieldLink(p);
    p.Enum("Alignment", &TDBText::Alignment, &TDBText::SetAlignment, taLeftJustify);
    p.Boolean("AutoSize", &TDBText::AutoSize, &TDBText::SetAutoSize, false);
    p.Boolean("Transparent", &TDBText::Transparent, &TDBText::SetTransparent, false);
    p.Boolean("WordWrap", &TDBText::WordWrap, &TDBText::SetWordWrap, false);
}

// Shows DisplayText. With no field it shows the control's name in the designer and empty text at
// run time.
void TDBText::DataChange(TObject*)
{
    if (ComponentState().Contains(csDestroying))
        return;
    TField* f = Field();
    SetCaption(f ? f->DisplayText() : ComponentState().Contains(csDesigning) ? Name() : std::string());
}

// ---- TDBMemo -----------------------------------------------------------------------------------------------
KASOMAT_DB_FIELD_IMPL(TDBMemo, TCustomMemo)

TDBMemo::TDBMemo(TComponent* AOwner) : TCustomMemo(AOwner)
{
    BindLink(TNotifyEvent(this, &TDBMemo::DataChange), TNotifyEvent(this, &TDBMemo::UpdateData));
}

TDBMemo::~TDBMemo()
{
    Destroying();
    UnbindLink();
}

void TDBMemo::Publish(TPublisher<TDBMemo>& p)
{
    PublishWinControl(p, {.color = clWindow, .tabStop = true});
    PublishFieldLink(p);
    p.Enum("Alignment", &TDBMemo::Alignment, &TDBMemo::SetAlignment, taLeftJustify);
    p.Enum("ScrollBars", &TDBMemo::ScrollBars, &TDBMemo::SetScrollBars, ssNone);
    p.Boolean("WordWrap", &TDBMemo::WordWrap, &TDBMemo::SetWordWrap, true);
    p.Boolean("WantReturns", &TDBMemo::WantReturns, &TDBMemo::SetWantReturns, true);
    p.Boolean("WantTabs", &TDBMemo::WantTabs, &TDBMemo::SetWantTabs, false);
    p.Integer("MaxLength", &TDBMemo::MaxLength, &TDBMemo::SetMaxLength, 0);
    p.Boolean("ReadOnly", &TDBMemo::ReadOnly, &TDBMemo::SetReadOnly, false);
    p.Boolean("HideSelection", &TDBMemo::HideSelection, &TDBMemo::SetHideSelection, true);
    p.Enum("BorderStyle", &TDBMemo::BorderStyle, &TDBMemo::SetBorderStyle, bsSingle);
    PUBLISH_CONTROL_EVENT(TDBMemo, OnChange);
}

void TDBMemo::SetReadOnly(bool Value)
{
    link_->SetReadOnly(Value);
    TCustomMemo::SetReadOnly(Value);
}

void TDBMemo::DataChange(TObject*)
{
    if (ComponentState().Contains(csDestroying))
        return;
    std::string text;
    if (TField* f = Field()) {
        // Blob fields are read raw with AsString; other fields are read through Text.
        text = dynamic_cast<TBlobField*>(f) ? f->AsString() : f->Text();
        // Bare LFs are widened only when the text holds no CRLF at all. "a\nb" becomes "a\r\nb",
        // while mixed text such as "a\r\nb\nc" is left as it is.
        if (text.find('\n') != std::string::npos && text.find("\r\n") == std::string::npos)
            text = StringReplace(text, "\n", "\r\n", {rfReplaceAll});
    } else if (ComponentState().Contains(csDesigning)) {
        text = Name();
    }
    Counter loading(loading_);
    SetText(text);
    SetModified(false);
}

void TDBMemo::UpdateData(TObject*)
{
    TField* f = Field();
    if (!f)
        return;
    // Blob fields receive the raw text, CR LF pairs included; other fields go through SetText.
    if (dynamic_cast<TBlobField*>(f))
        f->SetAsString(Text());
    else
        f->SetText(Text());
}

void TDBMemo::Change()
{
    TextChanged();
    TCustomMemo::Change();
}

void TDBMemo::SetTextBuf(const std::string& Value)
{
    const bool changed = Value != Text();
    TCustomMemo::SetTextBuf(Value);
    // A multi-line edit window reports no change for text it is given: the program's text counts as typed.
    if (changed)
        Change();
}

void TDBMemo::Dispatch(TMessage& Message)
{
    // A refused paste, cut, clear or undo never reaches the window.
    if (!PassEditingMessage(Message))
        return;
    TCustomMemo::Dispatch(Message);
    // Esc is the memo's while it has a change to give back; after that it is the window's way out again.
    if (Message.Msg == WM_GETDLGCODE && Message.WParam == VK_ESCAPE && !link_->IsModified())
        Message.Result &= ~static_cast<LRESULT>(DLGC_WANTALLKEYS);
}

void TDBMemo::KeyDown(WORD& Key, TShiftState Shift)
{
    TCustomMemo::KeyDown(Key, Shift);
    GateKeyDown(Key, Shift);
}

void TDBMemo::KeyPress(wchar_t& Key)
{
    TCustomMemo::KeyPress(Key);
    // Enter and Tab count as edits only when the memo keeps them itself; otherwise they move focus
    // or close the dialog.
    GateKeyPress(Key, IsEditingChar(Key) || (Key == L'\r' && WantReturns()) || (Key == L'\t' && WantTabs()));
}

void TDBMemo::DoExit()
{
    UpdateRecordOrStay(this);
    TCustomMemo::DoExit();
}

// ---- TDBCheckBox -------------------------------------------------------------------------------------------
KASOMAT_DB_FIELD_IMPL(TDBCheckBox, TCustomCheckBox)

TDBCheckBox::TDBCheckBox(TComponent* AOwner) : TCustomCheckBox(AOwner)
{
    BindLink(TNotifyEvent(this, &TDBCheckBox::DataChange), TNotifyEvent(this, &TDBCheckBox::UpdateData));
}

TDBCheckBox::~TDBCheckBox()
{
    Destroying();
    UnbindLink();
}

void TDBCheckBox::Publish(TPublisher<TDBCheckBox>& p)
{
    PublishWinControl(p, {.color = clBtnFace, .tabStop = true});
    PublishCaption(p);
    PublishFieldLink(p);
    p.Enum("Alignment", &TDBCheckBox::Alignment, &TDBCheckBox::SetAlignment, taRightJustify);
    p.Boolean("AllowGrayed", &TDBCheckBox::AllowGrayed, &TDBCheckBox::SetAllowGrayed, false);
    p.Boolean("ReadOnly", &TDBCheckBox::ReadOnly, &TDBCheckBox::SetReadOnly, false);
    p.String("ValueChecked", &TDBCheckBox::ValueChecked, &TDBCheckBox::SetValueChecked, "True");
    p.String("ValueUnchecked", &TDBCheckBox::ValueUnchecked, &TDBCheckBox::SetValueUnchecked, "False");
}

// The field is read again so that the box reflects the new mapping at once.
void TDBCheckBox::SetValueChecked(const std::string& Value)
{
    if (Value == valueChecked_)
        return;
    valueChecked_ = Value;
    DataChange(this);
}

void TDBCheckBox::SetValueUnchecked(const std::string& Value)
{
    if (Value == valueUnchecked_)
        return;
    valueUnchecked_ = Value;
    DataChange(this);
}

void TDBCheckBox::DataChange(TObject*)
{
    if (ComponentState().Contains(csDestroying))
        return;
    // A control with no field shows unchecked.
    TCheckBoxState s = cbUnchecked;
    if (TField* f = Field()) {
        // Order of tests: null gives grayed when AllowGrayed is set, else unchecked. A boolean
        // field uses its value. Text in ValueChecked gives checked, and because that test comes
        // first, it wins when the text is also in ValueUnchecked. Text in ValueUnchecked gives
        // unchecked. Any other text gives grayed, even when AllowGrayed is off.
        if (f->IsNull())
            s = AllowGrayed() ? cbGrayed : cbUnchecked;
        else if (dynamic_cast<TBooleanField*>(f))
            s = f->AsBoolean() ? cbChecked : cbUnchecked;
        else if (InValues(f->Text(), valueChecked_))
            s = cbChecked;
        else if (InValues(f->Text(), valueUnchecked_))
            s = cbUnchecked;
        else
            s = cbGrayed;
    }
    Counter loading(loading_);
    SetState(s);
}

void TDBCheckBox::UpdateData(TObject*)
{
    TField* f = Field();
    if (!f)
        return;
    // Grayed clears the field to null. Otherwise the first entry of the matching list is written:
    // with ValueChecked "Yes;Y" the field gets "Yes". An empty list writes empty text.
    if (State() == cbGrayed)
        f->Clear();
    else if (dynamic_cast<TBooleanField*>(f))
        f->SetAsBoolean(Checked());
    else
        f->SetText(SplitValues(Checked() ? valueChecked_ : valueUnchecked_).front());
}

// A click first asks MayEdit; if that is refused, the state stays as it was and nothing is marked
// modified.
void TDBCheckBox::Toggle()
{
    if (!MayEdit())
        return;
    TCustomCheckBox::Toggle();
    link_->Modified();
}

void TDBCheckBox::DoExit()
{
    UpdateRecordOrStay(this);
    TCustomCheckBox::DoExit();
}

// ---- TDBListBox --------------------------------------------------------------------------------------------
KASOMAT_DB_FIELD_IMPL(TDBListBox, TCustomListBox)

TDBListBox::TDBListBox(TComponent* AOwner) : TCustomListBox(AOwner)
{
    BindLink(TNotifyEvent(this, &TDBListBox::DataChange), TNotifyEvent(this, &TDBListBox::UpdateData));
}

TDBListBox::~TDBListBox()
{
    Destroying();
    UnbindLink();
}

void TDBListBox::Publish(TPublisher<TDBListBox>& p)
{
    PublishWinControl(p, {.color = clWindow, .tabStop = true});
    PublishFieldLink(p);
    p.Strings("Items", &TDBListBox::Items);
    p.Integer("ItemHeight", &TDBListBox::ItemHeight, &TDBListBox::SetItemHeight, 16);
    p.Boolean("IntegralHeight", &TDBListBox::IntegralHeight, &TDBListBox::SetIntegralHeight, false);
    p.Boolean("ReadOnly", &TDBListBox::ReadOnly, &TDBListBox::SetReadOnly, false);
    p.Enum("BorderStyle", &TDBListBox::BorderStyle, &TDBListBox::SetBorderStyle, bsSingle);
}

void TDBListBox::DataChange(TObject*)
{
    if (ComponentState().Contains(csDestroying))
        return;
    TField* f = Field();
    Counter loading(loading_);
    // A field value that is not in Items gives index -1, so nothing is selected.
    SetItemIndex(f ? Items()->IndexOf(f->Text()) : -1);
}

void TDBListBox::UpdateData(TObject*)
{
    TField* f = Field();
    if (!f)
        return;
    int i = ItemIndex();
    // With no selection, the field receives empty text.
    f->SetText(i >= 0 ? Items()->Strings(i) : std::string());
}

void TDBListBox::Click()
{
    if (!loading_) {
        // Edit state shows the field's value again: the user's choice is put back after it.
        int chosen = ItemIndex();
        // If edit state is refused, the field's selection is restored and the base Click, and so
        // OnClick, is skipped.
        if (!MayEdit()) {
            DataChange(this);
            return;
        }
        {
            // The choice is put back under the loading guard, so any Click it raises does not run
            // this branch again.
            Counter loading(loading_);
            SetItemIndex(chosen);
        }
        link_->Modified();
    }
    TCustomListBox::Click();
}

void TDBListBox::DoExit()
{
    UpdateRecordOrStay(this);
    TCustomListBox::DoExit();
}

// ---- TDBComboBox -------------------------------------------------------------------------------------------
KASOMAT_DB_FIELD_IMPL(TDBComboBox, TCustomComboBox)

TDBComboBox::TDBComboBox(TComponent* AOwner) : TCustomComboBox(AOwner)
{
    BindLink(TNotifyEvent(this, &TDBComboBox::DataChange), TNotifyEvent(this, &TDBComboBox::UpdateData));
}

TDBComboBox::~TDBComboBox()
{
    Destroying();
    UnbindLink();
}

void TDBComboBox::Publish(TPublisher<TDBComboBox>& p)
{
    PublishWinControl(p, {.color = clWindow, .tabStop = true});
    PublishFieldLink(p);
    p.Enum("Style", &TDBComboBox::Style, &TDBComboBox::SetStyle, csDropDown);
    p.Strings("Items", &TDBComboBox::Items);
    p.Integer("DropDownCount", &TDBComboBox::DropDownCount, &TDBComboBox::SetDropDownCount, 8);
    p.Integer("MaxLength", &TDBComboBox::MaxLength, &TDBComboBox::SetMaxLength, 0);
    p.Boolean("Sorted", &TDBComboBox::Sorted, &TDBComboBox::SetSorted, false);
    p.Boolean("ReadOnly", &TDBComboBox::ReadOnly, &TDBComboBox::SetReadOnly, false);
    PUBLISH_CONTROL_EVENT(TDBComboBox, OnChange);
}

// A drop-down list yields the selected item's text, or empty text when nothing is selected. The
// other styles yield the edit text, which need not be one of the Items.
std::string TDBComboBox::CurrentValue()
{
    if (Style() == csDropDownList) {
        int i = ItemIndex();
        return i >= 0 ? Items()->Strings(i) : std::string();
    }
    return Text();
}

// In list style, i may be -1, which clears the selection. In the other styles an item is selected
// only when it matches, and the text is set anyway, so values outside Items still show. Everything
// runs under loading_ so that Change and Click ignore it.
void TDBComboBox::ShowValue(const std::string& Value)
{
    Counter loading(loading_);
    int i = Items()->IndexOf(Value);
    if (Style() == csDropDownList || i >= 0)
        SetItemIndex(i);
    if (Style() != csDropDownList)
        SetText(Value);
}

void TDBComboBox::DataChange(TObject*)
{
    if (ComponentState().Contains(csDestroying))
        return;
    TField* f = Field();
    ShowValue(f ? f->Text() : std::string());
}

void TDBComboBox::UpdateData(TObject*)
{
    if (TField* f = Field())
        f->SetText(CurrentValue());
}

void TDBComboBox::Click()
{
    if (!loading_) {
        // The choice is captured before MayEdit, because entering edit state refreshes the box
        // from the field.
        std::string chosen = CurrentValue();
        if (!MayEdit()) {
            DataChange(this);
            return;
        }
        ShowValue(chosen);
        link_->Modified();
    }
    TCustomComboBox::Click();
}

void TDBComboBox::Change()
{
    if (!loading_) {
        // Typing goes to the box's own edit window: the row goes into edit state here, keeping the text.
        if (!link_->Editing()) {
            std::string typed = Text();
            if (!MayEdit()) {
                MessageBeep(0);
                DataChange(this);
                return;
            }
            ShowValue(typed);
            // The caret goes to the end, counted in UTF-16 units: "é1" is 3 bytes in UTF-8 but
            // gives a caret position of 2.
            SetSelStart(static_cast<int>(Utf8ToUtf16(typed).size()));
        }
        link_->Modified();
    }
    TCustomComboBox::Change();
}

void TDBComboBox::KeyPress(wchar_t& Key)
{
    TCustomComboBox::KeyPress(Key);
    // Unlike TDBEdit, Esc resets the value here without selecting the text.
    GateKeyPress(Key, IsEditingChar(Key));
}

void TDBComboBox::DoExit()
{
    UpdateRecordOrStay(this);
    TCustomComboBox::DoExit();
}

// ---- TDBRadioGroup -----------------------------------------------------------------------------------------
KASOMAT_DB_FIELD_IMPL(TDBRadioGroup, TCustomRadioGroup)

TDBRadioGroup::TDBRadioGroup(TComponent* AOwner) : TCustomRadioGroup(AOwner), values_(std::make_unique<TStringList>())
{
    BindLink(TNotifyEvent(this, &TDBRadioGroup::DataChange), TNotifyEvent(this, &TDBRadioGroup::UpdateData));
}

TDBRadioGroup::~TDBRadioGroup()
{
    Destroying();
    UnbindLink();
}

void TDBRadioGroup::Publish(TPublisher<TDBRadioGroup>& p)
{
    PublishWinControl(p, {.color = clBtnFace, .parentColor = true});
    PublishCaption(p);
    PublishFieldLink(p);
    p.Strings("Items", &TDBRadioGroup::Items);
    p.Integer("Columns", &TDBRadioGroup::Columns, &TDBRadioGroup::SetColumns, 1);
    p.Boolean("ReadOnly", &TDBRadioGroup::ReadOnly, &TDBRadioGroup::SetReadOnly, false);
    p.Strings("Values", &TDBRadioGroup::Values);
}

// Item i's value is Values[i] when that entry exists, else the item's caption. With Items A, B, C
// and Values "1", "2", the value of C is "C". Comparison is exact and case-sensitive, and the
// first match wins.
int TDBRadioGroup::IndexOfValue(const std::string& Value) const
{
    for (int i = 0; i < Items()->Count(); ++i) {
        const std::string v = i < values_->Count() ? values_->Strings(i) : Items()->Strings(i);
        if (v == Value)
            return i;
    }
    return -1;
}

std::string TDBRadioGroup::Value() const
{
    int i = ItemIndex();
    // No selection, or an index past the Items, gives empty text.
    if (i < 0 || i >= Items()->Count())
        return std::string();
    return i < values_->Count() ? values_->Strings(i) : Items()->Strings(i);
}

void TDBRadioGroup::DataChange(TObject*)
{
    if (ComponentState().Contains(csDestroying))
        return;
    TField* f = Field();
    Counter loading(loading_);
    SetItemIndex(f ? IndexOfValue(f->Text()) : -1);
}

void TDBRadioGroup::UpdateData(TObject*)
{
    if (TField* f = Field())
        f->SetText(Value());
}

void TDBRadioGroup::Click()
{
    if (!loading_) {
        // The index is captured before MayEdit, because entering edit state reselects the field's
        // value; the choice is then restored under the guard.
        int chosen = ItemIndex();
        if (!MayEdit()) {
            DataChange(this);
            return;
        }
        {
            Counter loading(loading_);
            SetItemIndex(chosen);
        }
        link_->Modified();
    }
    TCustomRadioGroup::Click();
}

// ---- TDBImage ----------------------------------------------------------------------------------------------
KASOMAT_DB_FIELD_IMPL(TDBImage, TCustomControl)

TDBImage::TDBImage(TComponent* AOwner) : TCustomControl(AOwner), picture_(std::make_unique<TPicture>())
{
    width_ = 105;
    height_ = 105;
    color_ = clWindow;
    SetTabStop(true);
    // Every change to the picture, from the program or from loading, passes through
    // PictureChanged.
    picture_->OnChange = TNotifyEvent(this, &TDBImage::PictureChanged);
    BindLink(TNotifyEvent(this, &TDBImage::DataChange), TNotifyEvent(this, &TDBImage::UpdateData));
}

TDBImage::~TDBImage()
{
    Destroying();
    UnbindLink();
    // The callback is cleared so that the picture member, destroyed after this body, cannot call
    // back into the control.
    picture_->OnChange = nullptr;
}

void TDBImage::Publish(TPublisher<TDBImage>& p)
{
    PublishWinControl(p, {.color = clWindow, .tabStop = true});
    PublishFieldLink(p);
    p.Enum("BorderStyle", &TDBImage::BorderStyle, &TDBImage::SetBorderStyle, bsSingle);
    p.Boolean("Center", &TDBImage::Center, &TDBImage::SetCenter, true);
    p.Boolean("ReadOnly", &TDBImage::ReadOnly, &TDBImage::SetReadOnly, false);
    p.Boolean("Stretch", &TDBImage::Stretch, &TDBImage::SetStretch, false);
}

// The client edge is a creation style, which is why SetBorderStyle recreates the window instead of
// only repainting.
void TDBImage::CreateParams(TCreateParams& Params)
{
    TCustomControl::CreateParams(Params);
    if (borderStyle_ == bsSingle)
        Params.ExStyle |= WS_EX_CLIENTEDGE;
}

void TDBImage::SetStretch(bool Value)
{
    if (Value == stretch_)
        return;
    stretch_ = Value;
    Invalidate();
}

void TDBImage::SetCenter(bool Value)
{
    if (Value == center_)
        return;
    center_ = Value;
    Invalidate();
}

void TDBImage::SetBorderStyle(TBorderStyle Value)
{
    if (Value == borderStyle_)
        return;
    borderStyle_ = Value;
    RecreateWnd();
}

void TDBImage::DataChange(TObject*)
{
    if (ComponentState().Contains(csDestroying))
        return;
    // The guard keeps SetGraphic's change notice from marking the link as modified.
    Counter loading(loading_);
    // bad_ is reset on every load, so the note shows only for the current record.
    bad_ = false;
    TField* f = Field();
    // A null field and empty data both show no picture; any other data is read as a bitmap.
    std::string data = f && !f->IsNull() ? f->AsString() : std::string();
    if (data.empty()) {
        picture_->SetGraphic(nullptr);
    } else {
        // A damaged or foreign picture is shown as a note; the field keeps its data.
        try {
            TStringStream s(data);
            TBitmap bmp;
            bmp.LoadFromStream(s);
            picture_->SetGraphic(&bmp);
        } catch (const Exception&) {
            picture_->SetGraphic(nullptr);
            bad_ = true;
        }
    }
    Invalidate();
}

void TDBImage::UpdateData(TObject*)
{
    TField* f = Field();
    if (!f)
        return;
    TGraphic* g = picture_->Graphic();
    // A missing or empty picture clears the field to null.
    if (!g || g->Empty()) {
        f->Clear();
        return;
    }
    // The picture is written to the field through its bitmap as a string of bytes.
    TStringStream s;
    picture_->Bitmap()->SaveToStream(s);
    f->SetAsString(s.DataString());
}

void TDBImage::PictureChanged(TObject*)
{
    if (!loading_) {
        // A new picture clears the note even before the row is checked.
        bad_ = false;
        if (!link_->Editing()) {
            // Edit state shows the field's picture again: the program's picture is put back after it.
            TPicture keep;
            // The copy is taken before MayEdit, because entering edit state reloads the field's
            // picture. If edit state is refused, DataChange shows the field's picture again.
            keep.Assign(picture_.get());
            if (!MayEdit()) {
                DataChange(this);
                return;
            }
            Counter loading(loading_);
            picture_->Assign(&keep);
        }
        link_->Modified();
    }
    Invalidate();
}

// The background is filled with the control's colour first. Stretch fills the client area;
// otherwise the graphic is centred or placed at the top left.
void TDBImage::Paint()
{
    TCanvas* cv = Canvas();
    TRect r = ClientRect();
    cv->Brush()->SetStyle(bsSolid);
    cv->Brush()->SetColor(Color());
    cv->FillRect(r);
    TGraphic* g = picture_->Graphic();
    if (g && !g->Empty()) {
        if (stretch_) {
            cv->StretchDraw(r, g);
        } else {
            // Offsets may be negative, so a large image is cropped equally on both sides: a
            // 125-wide image in a 105-wide client gives x = -10.
            int x = center_ ? (r.Width() - g->Width()) / 2 : 0, y = center_ ? (r.Height() - g->Height()) / 2 : 0;
            cv->Draw(x, y, g);
        }
    } else if (bad_) {
        cv->Font()->Assign(Font());
        const std::string note = "Obrázek nelze zobrazit";
        cv->TextOut((r.Width() - cv->TextWidth(note)) / 2, (r.Height() - cv->TextHeight(note)) / 2, note);
    }
}

// ---- TDBNavigator ------------------------------------------------------------------------------------------
void TNavDataLink::ActiveChanged()
{
    // The link only forwards its data-set events to the navigator that owns it.
    navigator_->ActiveChanged();
}
void TNavDataLink::DataSetChanged()
{
    navigator_->DataChanged();
}
void TNavDataLink::EditingChanged()
{
    navigator_->EditingChanged();
}

std::string NavigatorHint(TNavigateBtn Button)
{
    static const char* const hints[] = {"First record",  "Prior record", "Next record", "Last record", "Insert record",
                                        "Delete record", "Edit record",  "Post edit",   "Cancel edit", "Refresh data"};
    // The array is indexed by the enum value with no range check, so the table must follow the
    // order nbFirst to nbRefresh.
    return hints[Button];
}

namespace {

// The button's picture, drawn on olive (the transparent colour), 15 x 15.
std::unique_ptr<TBitmap> MakeNavGlyph(TNavigateBtn Button)
{
    auto bmp = std::make_unique<TBitmap>();
    bmp->SetSize(15, 15);
    TCanvas* c = bmp->Canvas();
    // Olive fills the whole 15 x 15 square; the shapes are drawn in black on top of it.
    c->Brush()->SetColor(clOlive);
    c->FillRect(Rect(0, 0, 15, 15));
    c->Pen()->SetColor(clBlack);
    c->Brush()->SetColor(clBlack);
    auto tri = [&](bool right, int x) {
        // A triangle 5 wide, 9 high, its point at x (right) or its base at x (left).
        if (right)
            c->Polygon({Point(x, 3), Point(x + 4, 7), Point(x, 11)});
        else
            c->Polygon({Point(x + 4, 3), Point(x, 7), Point(x + 4, 11)});
    };
    auto bar = [&](int x) { c->FillRect(Rect(x, 3, x + 2, 12)); };
    switch (Button) {
        case nbFirst:
            // The bar covers x 3 to 4, then a left-pointing triangle spans x 6 to 10. nbLast
            // mirrors this with the triangle at 5 to 9 and the bar at 10 to 11.
            bar(3);
            tri(false, 6);
            break;
        case nbPrior:
            tri(false, 5);
            break;
        case nbNext:
            tri(true, 6);
            break;
        case nbLast:
            tri(true, 5);
            bar(10);
            break;
        case nbInsert:
            // Two crossed bars form a plus; nbDelete keeps only the horizontal one.
            c->FillRect(Rect(6, 3, 9, 12));
            c->FillRect(Rect(3, 6, 12, 9));
            break;
        case nbDelete:
            c->FillRect(Rect(3, 6, 12, 9));
            break;
        case nbEdit:
            c->Polygon({Point(3, 10), Point(7, 4), Point(11, 10)});
            break;
        case nbPost:
            c->Pen()->SetColor(clGreen);
            // Each stroke is drawn twice, one pixel apart, to make a mark two pixels thick.
            for (int d = 0; d < 2; ++d) {
                c->MoveTo(3, 7 + d);
                c->LineTo(6, 10 + d);
                c->LineTo(12, 4 + d);
            }
            break;
        case nbCancel:
            c->Pen()->SetColor(clMaroon);
            for (int d = 0; d < 2; ++d) {
                c->MoveTo(3 + d, 3);
                c->LineTo(12 + d, 12);
                c->MoveTo(11 + d, 3);
                c->LineTo(2 + d, 12);
            }
            break;
        case nbRefresh: {
            // Most of a circle, with an arrowhead at its open end.
            c->Pen()->SetColor(clNavy);
            c->Pen()->SetWidth(2);
            const double pi = 3.14159265358979;
            // The arc runs from 40° to 330° in 10° steps, radius 4.5, around (7,7), with y negated
            // because screen y grows downward. At 40° the point is (7+lround(3.45),
            // 7-lround(2.89)) = (10,4). The arrowhead sits near that open start.
            for (int deg = 40; deg <= 330; deg += 10) {
                const double a = deg * pi / 180;
                const int x = 7 + static_cast<int>(std::lround(4.5 * std::cos(a)));
                const int y = 7 - static_cast<int>(std::lround(4.5 * std::sin(a)));
                if (deg == 40)
                    c->MoveTo(x, y);
                else
                    c->LineTo(x, y);
            }
            c->Pen()->SetWidth(1);
            c->Brush()->SetColor(clNavy);
            c->Polygon({Point(9, 1), Point(13, 5), Point(8, 6)});
            break;
        }
    }
    return bmp;
}

} // namespace

TDBNavigator::TDBNavigator(TComponent* AOwner)
    : TCustomPanel(AOwner), link_(std::make_unique<TNavDataLink>(this)), hints_(std::make_unique<TStringList>())
{
    SetBevelOuter(bvNone);
    SetCaption("");
    width_ = 241;
    height_ = 25;
    // Ten buttons are made, one for each TNavigateBtn value from 0 to 9. Each is parented to the
    // navigator, and its click lambda captures its own index.
    for (int i = 0; i < 10; ++i) {
        auto index = static_cast<TNavigateBtn>(i);
        auto* b = new TNavButton(this);
        b->index_ = index;
        b->SetParent(this);
        auto glyph = MakeNavGlyph(index);
        b->SetGlyph(glyph.get());
        b->SetNumGlyphs(1);
        b->SetHint(NavigatorHint(index));
        b->TControl::OnClick = TNotifyEvent([this, index](TObject*) { BtnClick(index); });
        buttons_[static_cast<size_t>(i)] = b;
    }
    // The hints callback and the layout come after every button exists; LayoutButtons returns
    // early while buttons_[0] is null.
    hints_->OnChange = TNotifyEvent(this, &TDBNavigator::HintsChanged);
    LayoutButtons();
    // Sets the buttons' first enabled states.
    ActiveChanged();
}

TDBNavigator::~TDBNavigator()
{
    Destroying();
    // The data source is detached so that the data set stops calling back through the link into a
    // navigator that is being destroyed.
    link_->SetDataSource(nullptr);
    hints_->OnChange = nullptr;
}

void TDBNavigator::Publish(TPublisher<TDBNavigator>& p)
{
    // mouseEvents is false, so the panel publishes no mouse events of its own.
    PublishWinControl(p, {.color = clBtnFace, .mouseEvents = false});
    p.Boolean("ConfirmDelete", &TDBNavigator::ConfirmDelete, &TDBNavigator::SetConfirmDelete, true);
    p.Component("DataSource", &TDBNavigator::DataSource, &TDBNavigator::SetDataSource);
    p.Boolean("Flat", &TDBNavigator::Flat, &TDBNavigator::SetFlat, false);
    p.Strings("Hints", &TDBNavigator::Hints);
    p.Set("VisibleButtons", &TDBNavigator::VisibleButtons, &TDBNavigator::SetVisibleButtons, kAllNavButtons);
    p.Event("BeforeAction", &TDBNavigator::BeforeAction);
    p.Event("OnClick", &TDBNavigator::OnClick);
}

void TDBNavigator::SetDataSource(TDataSource* Value)
{
    // The buttons are refreshed only when the source actually changed.
    if (RelinkDataSource(this, link_.get(), Value))
        ActiveChanged();
}

void TDBNavigator::Notification(TComponent* AComponent, TOperation Operation)
{
    TCustomPanel::Notification(AComponent, Operation);
    // When the linked source is freed, its free notification arrives here and the link is cleared.
    if (Operation == opRemove && link_ && AComponent == link_->DataSource())
        SetDataSource(nullptr);
}

void TDBNavigator::SetVisibleButtons(TNavButtonSet Value)
{
    if (Value == visible_)
        return;
    visible_ = Value;
    // Hidden buttons give up their width to the visible ones.
    LayoutButtons();
    Invalidate();
}

void TDBNavigator::SetFlat(bool Value)
{
    if (Value == flat_)
        return;
    flat_ = Value;
    for (TNavButton* b : buttons_)
        b->SetFlat(Value);
}

void TDBNavigator::HintsChanged(TObject*)
{
    SetNavHints(buttons_, hints_.get(), NavigatorHint);
}

void TDBNavigator::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    TCustomPanel::SetBounds(ALeft, ATop, AWidth, AHeight);
    LayoutButtons();
}

void TDBNavigator::Resize()
{
    TCustomPanel::Resize();
    LayoutButtons();
}

// LayoutButtons does nothing while csLoading is set, so once streaming ends, hints, layout and
// button states are applied in one pass.
void TDBNavigator::Loaded()
{
    TCustomPanel::Loaded();
    HintsChanged(this);
    LayoutButtons();
    ActiveChanged();
}

void TDBNavigator::LayoutButtons()
{
    // Skipped before the buttons exist and while loading.
    if (buttons_[0] == nullptr || ComponentState().Contains(csLoading))
        return;
    const int w = Width(), h = Height();
    const std::array<int, 10> lengths = NavButtonLengths(visible_, w);
    int x = 0;
    for (int i = 0; i < 10; ++i) {
        TNavButton* b = buttons_[static_cast<size_t>(i)];
        const bool shown = visible_.Contains(static_cast<TNavigateBtn>(i));
        b->SetVisible(shown);
        // A hidden button is made invisible and moved just past the right edge (x = w + 1). Shown
        // buttons are placed left to right at full height.
        b->SetBounds(shown ? x : w + 1, 0, lengths[static_cast<size_t>(i)], h);
        if (shown)
            x += lengths[static_cast<size_t>(i)];
    }
}

// Every button is checked again after the panel's enabled state changes.
void TDBNavigator::SetEnabled(bool Value)
{
    TCustomPanel::SetEnabled(Value);
    ActiveChanged();
}

void TDBNavigator::ActiveChanged()
{
    // An active change checks all buttons; DataChanged checks only kNavMoveButtons and
    // EditingChanged only kNavEditButtons.
    UpdateNavButtons(this, buttons_, link_.get(), link_->ReadOnly(), kAllNavButtons);
}

void TDBNavigator::DataChanged()
{
    UpdateNavButtons(this, buttons_, link_.get(), link_->ReadOnly(), kNavMoveButtons);
}

void TDBNavigator::EditingChanged()
{
    UpdateNavButtons(this, buttons_, link_.get(), link_->ReadOnly(), kNavEditButtons);
}

// A null data set gives the empty set. Bof turns off First and Prior; Eof turns off Next and Last.
// Delete needs a non-empty set, and Bof with Eof means empty. Edit needs browse state; Post and
// Cancel need edit or insert. For an empty writable set in browse state, only Insert, Edit and
// Refresh are on.
TNavButtonSet NavButtonsEnabled(TDataSet* DataSet, bool ReadOnly)
{
    TNavButtonSet on;
    if (!DataSet)
        return on;
    const bool canModify = DataSet->CanModify() && !ReadOnly;
    const bool editing = DataSet->State() == dsEdit || DataSet->State() == dsInsert;
    auto set = [&](TNavigateBtn b, bool Value) {
        if (Value)
            on.Include(b);
    };
    set(nbFirst, !DataSet->Bof());
    set(nbPrior, !DataSet->Bof());
    set(nbNext, !DataSet->Eof());
    set(nbLast, !DataSet->Eof());
    set(nbDelete, canModify && !(DataSet->Bof() && DataSet->Eof()));
    set(nbInsert, canModify);
    set(nbEdit, canModify && !editing);
    set(nbPost, canModify && editing);
    set(nbCancel, canModify && editing);
    set(nbRefresh, canModify);
    return on;
}

// Returns false and does nothing when the source is unchanged. Otherwise it drops the free
// notification on the old source and registers one on the new, so a freed source reaches
// Notification and the link is cleared.
bool RelinkDataSource(TComponent* Owner, TDataLink* Link, TDataSource* Value)
{
    if (Value == Link->DataSource())
        return false;
    if (TDataSource* old = Link->DataSource())
        Owner->RemoveFreeNotification(old);
    Link->SetDataSource(Value);
    if (Value)
        Owner->FreeNotification(Value);
    return true;
}

int NavVisibleCount(TNavButtonSet Visible)
{
    int n = 0;
    for (int i = 0; i < 10; ++i)
        n += Visible.Contains(static_cast<TNavigateBtn>(i)) ? 1 : 0;
    // At least 1, so NavButtonLengths never divides by zero when no button is visible.
    return std::max(n, 1);
}

// Splits Length evenly and spreads the remainder over the visible buttons with an error counter
// that starts at n/2. For width 241 with all 10 visible: size 24, rest 1, and the counter runs 4,
// 3, 2, 1, 0, then -1 at button 5, which gets 25; the total is 241. Hidden buttons still get size,
// but they are placed off screen.
std::array<int, 10> NavButtonLengths(TNavButtonSet Visible, int Length)
{
    const int n = NavVisibleCount(Visible);
    const int size = Length / n, rest = Length - n * size;
    std::array<int, 10> lengths{};
    int counter = n / 2;
    for (int i = 0; i < 10; ++i) {
        lengths[static_cast<size_t>(i)] = size;
        if (!Visible.Contains(static_cast<TNavigateBtn>(i)) || rest == 0)
            continue;
        counter -= rest;
        if (counter < 0) {
            counter += n;
            ++lengths[static_cast<size_t>(i)];
        }
    }
    return lengths;
}

// The action runs only when the link and its data set are active. BeforeAction and OnClick fire
// only outside the designer, and OnClick fires even when no action ran. An exception from the
// action skips OnClick.
void NavigatorClick(TComponent* Navigator, TDataLink* Link, TNavigateBtn Index, bool ConfirmDelete,
                    const TNavClickEvent& BeforeAction, const TNavClickEvent& OnClick)
{
    const bool running = !Navigator->ComponentState().Contains(csDesigning);
    TDataSet* ds = Link->DataSet();
    if (ds && Link->Active() && ds->Active()) {
        if (running && BeforeAction)
            BeforeAction(Navigator, Index);
        NavigateAction(ds, Index, ConfirmDelete);
    }
    if (running && OnClick)
        OnClick(Navigator, Index);
}

void NavigateAction(TDataSet* DataSet, TNavigateBtn Index, bool ConfirmDelete)
{
    switch (Index) {
        case nbFirst:
            DataSet->First();
            break;
        case nbPrior:
            DataSet->Prior();
            break;
        case nbNext:
            DataSet->Next();
            break;
        case nbLast:
            DataSet->Last();
            break;
        case nbInsert:
            DataSet->Insert();
            break;
        case nbDelete:
            // With confirmation on, the record is deleted unless the dialog returns mrCancel.
            if (!ConfirmDelete || MessageDlg("Delete record?", mtConfirmation, mbOKCancel) != mrCancel)
                DataSet->Delete();
            break;
        case nbEdit:
            DataSet->Edit();
            break;
        case nbPost:
            DataSet->Post();
            break;
        case nbCancel:
            DataSet->Cancel();
            break;
        case nbRefresh:
            DataSet->Refresh();
            break;
    }
}

void TDBNavigator::BtnClick(TNavigateBtn Index)
{
    // Passes the navigator's own link, delete setting and events to the shared click handler.
    NavigatorClick(this, link_.get(), Index, confirmDelete_, BeforeAction, OnClick);
}
