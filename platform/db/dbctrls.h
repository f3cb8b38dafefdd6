// The data-aware controls: edits, labels, memos, check boxes, lists, combo boxes, radio groups and pictures
// that show one field of a data source and write a changed value back when the row is posted, and the
// navigator whose buttons move through a dataset and edit it.
#pragma once

#include "platform/controls/buttons.h"
#include "platform/controls/extctrls.h"
#include "platform/controls/stdctrls.h"
#include "platform/db/datasource.h"
#include "platform/db/fields.h"

#include <array>
#include <memory>
#include <string>

// Form data makes these controls by class name: a source that includes this header links them (and the data
// grid) into the program even when its code names none of them.
extern const char kDataControlsLinked;
[[gnu::used]] static const char* const kDataControlsLink = &kDataControlsLinked;

// What every single-field control holds: its link and the link's published face.
class TDBFieldBinding {
public:
    TDBFieldBinding();
    TFieldDataLink* Link() const { return link_.get(); }
    TField* Field() const { return link_->Field(); }

protected:
    // The link's hooks: DataChange also runs when the link becomes active or inactive.
    void BindLink(TNotifyEvent DataChange, TNotifyEvent UpdateData = {});
    // Lets go of the data source; the control's destructor calls it.
    void UnbindLink();
    // Writes a pending change into the field; when the field refuses it, the focus stays on Control.
    void UpdateRecordOrStay(TWinControl* Control);

    // The edit gate of the text controls: an edit goes ahead only when the field can be modified and the row
    // is put into edit state first.
    bool MayEdit() { return link_->CanModify() && link_->Edit(); }
    // The control's text changed: the user's change unless the control is showing the field's value.
    void TextChanged();
    // A paste, cut, clear or undo that the gate refuses is answered 0 here (false: do not pass it on).
    bool PassEditingMessage(TMessage& Message);
    // Delete and Shift+Insert put the row into edit state; refused, the key is dropped.
    void GateKeyDown(WORD& Key, TShiftState Shift);
    // Esc gives the field's value back and is taken (true). A character that changes the text (Editing) is
    // dropped with a beep when the gate refuses it.
    bool GateKeyPress(wchar_t& Key, bool Editing);

    std::unique_ptr<TFieldDataLink> link_;
    int loading_ = 0; // the control shows the field's value: its own change notifications are not the user's
};

#define KASOMAT_DB_FIELD_PROPERTIES             \
    TDataSource* DataSource() const             \
    {                                           \
        return link_->DataSource();             \
    }                                           \
    void SetDataSource(TDataSource* Value);     \
    const std::string& DataField() const        \
    {                                           \
        return link_->FieldName();              \
    }                                           \
    void SetDataField(const std::string& Value) \
    {                                           \
        link_->SetFieldName(Value);             \
    }                                           \
    void Notification(TComponent* AComponent, TOperation Operation) override;

// ---- TDBEdit -----------------------------------------------------------------------------------------------
// Shows the field's display text, and its edit text while it has the focus. Typing puts the row into edit
// state; the text goes into the field when the row is posted or the focus leaves. Text set by the program
// is written the same way, so a hidden edit can carry a value into a field.
class TDBEdit : public TCustomEdit, public TDBFieldBinding {
    DECLARE_CLASS(TDBEdit, TCustomEdit)
public:
    explicit TDBEdit(TComponent* AOwner);
    ~TDBEdit() override;
    static void Publish(TPublisher<TDBEdit>& p);
    KASOMAT_DB_FIELD_PROPERTIES
    bool ReadOnly() const { return link_->ReadOnly(); }
    void SetReadOnly(bool Value);
    void Dispatch(TMessage& Message) override;

protected:
    void Change() override;
    void KeyDown(WORD& Key, TShiftState Shift) override;
    void KeyPress(wchar_t& Key) override;
    void DoEnter() override;
    void DoExit() override;
    void SetTextBuf(const std::string& Value) override;

private:
    void DataChange(TObject* Sender);
    void UpdateData(TObject* Sender);
    bool focused_ = false;
};

// ---- TDBText -----------------------------------------------------------------------------------------------
// A label showing the field's display text.
class TDBText : public TCustomLabel, public TDBFieldBinding {
    DECLARE_CLASS(TDBText, TCustomLabel)
public:
    explicit TDBText(TComponent* AOwner);
    ~TDBText() override;
    static void Publish(TPublisher<TDBText>& p);
    KASOMAT_DB_FIELD_PROPERTIES

private:
    void DataChange(TObject* Sender);
};

// ---- TDBMemo -----------------------------------------------------------------------------------------------
class TDBMemo : public TCustomMemo, public TDBFieldBinding {
    DECLARE_CLASS(TDBMemo, TCustomMemo)
public:
    explicit TDBMemo(TComponent* AOwner);
    ~TDBMemo() override;
    static void Publish(TPublisher<TDBMemo>& p);
    KASOMAT_DB_FIELD_PROPERTIES
    bool ReadOnly() const { return link_->ReadOnly(); }
    void SetReadOnly(bool Value);
    void Dispatch(TMessage& Message) override;

protected:
    void Change() override;
    void KeyDown(WORD& Key, TShiftState Shift) override;
    void KeyPress(wchar_t& Key) override;
    void DoExit() override;
    void SetTextBuf(const std::string& Value) override;

private:
    void DataChange(TObject* Sender);
    void UpdateData(TObject* Sender);
};

// ---- TDBCheckBox -------------------------------------------------------------------------------------------
// Checked when the field holds one of ValueChecked ("True" or a ';'-separated list), unchecked for one of
// ValueUnchecked, grayed otherwise. A boolean field is read and written as a flag.
class TDBCheckBox : public TCustomCheckBox, public TDBFieldBinding {
    DECLARE_CLASS(TDBCheckBox, TCustomCheckBox)
public:
    explicit TDBCheckBox(TComponent* AOwner);
    ~TDBCheckBox() override;
    static void Publish(TPublisher<TDBCheckBox>& p);
    KASOMAT_DB_FIELD_PROPERTIES
    bool ReadOnly() const { return link_->ReadOnly(); }
    void SetReadOnly(bool Value) { link_->SetReadOnly(Value); }
    const std::string& ValueChecked() const { return valueChecked_; }
    void SetValueChecked(const std::string& Value);
    const std::string& ValueUnchecked() const { return valueUnchecked_; }
    void SetValueUnchecked(const std::string& Value);

protected:
    void Toggle() override;
    void DoExit() override;

private:
    void DataChange(TObject* Sender);
    void UpdateData(TObject* Sender);
    std::string valueChecked_ = "True", valueUnchecked_ = "False";
};

// ---- TDBListBox --------------------------------------------------------------------------------------------
// Selects the item equal to the field's text; choosing an item writes it.
class TDBListBox : public TCustomListBox, public TDBFieldBinding {
    DECLARE_CLASS(TDBListBox, TCustomListBox)
public:
    explicit TDBListBox(TComponent* AOwner);
    ~TDBListBox() override;
    static void Publish(TPublisher<TDBListBox>& p);
    KASOMAT_DB_FIELD_PROPERTIES
    bool ReadOnly() const { return link_->ReadOnly(); }
    void SetReadOnly(bool Value) { link_->SetReadOnly(Value); }
    void Click() override;

protected:
    void DoExit() override;

private:
    void DataChange(TObject* Sender);
    void UpdateData(TObject* Sender);
};

// ---- TDBComboBox -------------------------------------------------------------------------------------------
class TDBComboBox : public TCustomComboBox, public TDBFieldBinding {
    DECLARE_CLASS(TDBComboBox, TCustomComboBox)
public:
    explicit TDBComboBox(TComponent* AOwner);
    ~TDBComboBox() override;
    static void Publish(TPublisher<TDBComboBox>& p);
    KASOMAT_DB_FIELD_PROPERTIES
    bool ReadOnly() const { return link_->ReadOnly(); }
    void SetReadOnly(bool Value) { link_->SetReadOnly(Value); }
    void Click() override;

protected:
    void Change() override;
    void KeyPress(wchar_t& Key) override;
    void DoExit() override;

private:
    void DataChange(TObject* Sender);
    void UpdateData(TObject* Sender);
    std::string CurrentValue();
    void ShowValue(const std::string& Value);
};

// ---- TDBRadioGroup -----------------------------------------------------------------------------------------
// Item i stands for Values[i] (or its caption where Values has no line i).
class TDBRadioGroup : public TCustomRadioGroup, public TDBFieldBinding {
    DECLARE_CLASS(TDBRadioGroup, TCustomRadioGroup)
public:
    explicit TDBRadioGroup(TComponent* AOwner);
    ~TDBRadioGroup() override;
    static void Publish(TPublisher<TDBRadioGroup>& p);
    KASOMAT_DB_FIELD_PROPERTIES
    bool ReadOnly() const { return link_->ReadOnly(); }
    void SetReadOnly(bool Value) { link_->SetReadOnly(Value); }
    TStrings* Values() const { return values_.get(); }
    void SetValues(const TStrings* Value) { values_->Assign(Value); }
    // The value of the chosen item ("" when none).
    std::string Value() const;
    void Click() override;

private:
    void DataChange(TObject* Sender);
    void UpdateData(TObject* Sender);
    int IndexOfValue(const std::string& Value) const;
    std::unique_ptr<TStringList> values_;
};

// ---- TDBImage ----------------------------------------------------------------------------------------------
// Shows the picture a graphic or blob field holds (a Windows bitmap); a picture the program puts into
// Picture goes into the field when the row is posted. A field that holds no readable picture shows a note.
class TDBImage : public TCustomControl, public TDBFieldBinding {
    DECLARE_CLASS(TDBImage, TCustomControl)
public:
    explicit TDBImage(TComponent* AOwner);
    ~TDBImage() override;
    static void Publish(TPublisher<TDBImage>& p);
    KASOMAT_DB_FIELD_PROPERTIES
    bool ReadOnly() const { return link_->ReadOnly(); }
    void SetReadOnly(bool Value) { link_->SetReadOnly(Value); }
    TPicture* Picture() const { return picture_.get(); }
    void SetPicture(const TPicture* Value) { picture_->Assign(Value); }
    bool Stretch() const { return stretch_; }
    void SetStretch(bool Value);
    bool Center() const { return center_; }
    void SetCenter(bool Value);
    TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TBorderStyle Value);
    // True when the field's data could not be read as a picture.
    bool BadPicture() const { return bad_; }

protected:
    void CreateParams(TCreateParams& Params) override;
    void Paint() override;

private:
    void DataChange(TObject* Sender);
    void UpdateData(TObject* Sender);
    void PictureChanged(TObject* Sender);
    std::unique_ptr<TPicture> picture_;
    bool stretch_ = false;
    bool center_ = true;
    bool bad_ = false;
    TBorderStyle borderStyle_ = bsSingle;
};

// ---- TDBNavigator ------------------------------------------------------------------------------------------
enum TNavigateBtn { nbFirst, nbPrior, nbNext, nbLast, nbInsert, nbDelete, nbEdit, nbPost, nbCancel, nbRefresh };
DECLARE_ENUM_NAMES(TNavigateBtn, "nbFirst", "nbPrior", "nbNext", "nbLast", "nbInsert", "nbDelete", "nbEdit", "nbPost",
                   "nbCancel", "nbRefresh")

// What a navigator button does to an active dataset; Delete asks "Delete record?" first when ConfirmDelete is set.
void NavigateAction(TDataSet* DataSet, TNavigateBtn Index, bool ConfirmDelete);
using TNavButtonSet = TSet<TNavigateBtn>;
inline constexpr TNavButtonSet kAllNavButtons{nbFirst,  nbPrior, nbNext, nbLast,   nbInsert,
                                              nbDelete, nbEdit,  nbPost, nbCancel, nbRefresh};
using TNavClickEvent = TEvent<void(TObject* Sender, TNavigateBtn Button)>;

// The state rules of the data navigators (this one and those built on its buttons).
// The buttons that can act on DataSet now: none without a dataset; ReadOnly keeps the navigator from
// changing the data.
TNavButtonSet NavButtonsEnabled(TDataSet* DataSet, bool ReadOnly);
// The buttons a data change updates, and those an editing change updates.
inline constexpr TNavButtonSet kNavMoveButtons{nbFirst, nbPrior, nbNext, nbLast, nbDelete};
inline constexpr TNavButtonSet kNavEditButtons{nbInsert, nbEdit, nbPost, nbCancel, nbRefresh};
// Enables the buttons in Which as NavButtonsEnabled says; all ten go off while Navigator is disabled or its
// link has no active dataset. Nothing happens while the navigator is being destroyed.
template <class Button>
void UpdateNavButtons(const TControl* Navigator, const std::array<Button*, 10>& Buttons, TDataLink* Link, bool ReadOnly,
                      TNavButtonSet Which)
{
    if (Navigator->ComponentState().Contains(csDestroying))
        return;
    TDataSet* ds = Navigator->Enabled() && Link->Active() ? Link->DataSet() : nullptr;
    if (!ds)
        Which = kAllNavButtons;
    const TNavButtonSet enabled = NavButtonsEnabled(ds, ReadOnly);
    for (int i = 0; i < 10; ++i)
        if (Which.Contains(static_cast<TNavigateBtn>(i)))
            Buttons[static_cast<size_t>(i)]->SetEnabled(enabled.Contains(static_cast<TNavigateBtn>(i)));
}
// Points Link at Value and moves Owner's free notification from the old data source to it; false when Link
// already had Value.
bool RelinkDataSource(TComponent* Owner, TDataLink* Link, TDataSource* Value);
// The button row: each button's length along a row of Length, the pixels left over spread one at a time over
// the visible buttons (a hidden one gets the plain length); Count is the number of visible buttons, at least 1.
int NavVisibleCount(TNavButtonSet Visible);
std::array<int, 10> NavButtonLengths(TNavButtonSet Visible, int Length);
// Hints by position from Hints; a missing or empty line takes Default's.
template <class Button>
void SetNavHints(const std::array<Button*, 10>& Buttons, const TStrings* Hints, std::string (*Default)(TNavigateBtn))
{
    for (int i = 0; i < 10; ++i) {
        std::string h = i < Hints->Count() ? Hints->Strings(i) : std::string();
        Buttons[static_cast<size_t>(i)]->SetHint(h.empty() ? Default(static_cast<TNavigateBtn>(i)) : h);
    }
}
// A button's click: at run time BeforeAction, the action when Link has an active dataset, then OnClick
// (at design time only the action).
void NavigatorClick(TComponent* Navigator, TDataLink* Link, TNavigateBtn Index, bool ConfirmDelete,
                    const TNavClickEvent& BeforeAction, const TNavClickEvent& OnClick);

class TDBNavigator;

class TNavButton : public TSpeedButton {
    DECLARE_CLASS(TNavButton, TSpeedButton)
public:
    explicit TNavButton(TComponent* AOwner) : TSpeedButton(AOwner) {}
    TNavigateBtn Index() const { return index_; }

private:
    friend class TDBNavigator;
    TNavigateBtn index_ = nbFirst;
};

class TNavDataLink : public TDataLink {
    DECLARE_CLASS(TNavDataLink, TDataLink)
public:
    explicit TNavDataLink(TDBNavigator* Navigator) : navigator_(Navigator) {}

protected:
    void ActiveChanged() override;
    void DataSetChanged() override;
    void EditingChanged() override;

private:
    TDBNavigator* navigator_;
};

// Ten buttons in a row: first, prior, next, last, insert, delete, edit, post, cancel, refresh. A button acts
// on the data source's dataset (BeforeAction first, OnClick after) and is enabled only when its action can be
// done now.
class TDBNavigator : public TCustomPanel {
    DECLARE_CLASS(TDBNavigator, TCustomPanel)
public:
    explicit TDBNavigator(TComponent* AOwner);
    ~TDBNavigator() override;
    static void Publish(TPublisher<TDBNavigator>& p);

    TDataSource* DataSource() const { return link_->DataSource(); }
    void SetDataSource(TDataSource* Value);
    TNavButtonSet VisibleButtons() const { return visible_; }
    void SetVisibleButtons(TNavButtonSet Value);
    bool Flat() const { return flat_; }
    void SetFlat(bool Value);
    // Replaces the default hints by position; empty lines keep the default.
    TStrings* Hints() const { return hints_.get(); }
    void SetHints(const TStrings* Value) { hints_->Assign(Value); }
    bool ConfirmDelete() const { return confirmDelete_; }
    void SetConfirmDelete(bool Value) { confirmDelete_ = Value; }
    TNavButton* Buttons(TNavigateBtn Index) const { return buttons_[Index]; }

    // What clicking a button does.
    void BtnClick(TNavigateBtn Index);

    TNavClickEvent BeforeAction;
    TNavClickEvent OnClick; // after the action (the plain control click is not used)

    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void Loaded() override;
    void SetEnabled(bool Value) override;

protected:
    friend class TNavDataLink;
    void ActiveChanged();
    void DataChanged();
    void EditingChanged();
    void Resize() override;

private:
    void LayoutButtons();
    void HintsChanged(TObject* Sender);

    std::unique_ptr<TNavDataLink> link_;
    std::array<TNavButton*, 10> buttons_{};
    TNavButtonSet visible_ = kAllNavButtons;
    bool flat_ = false;
    bool confirmDelete_ = true;
    std::unique_ptr<TStringList> hints_;
};

// The default hint of a navigator button.
std::string NavigatorHint(TNavigateBtn Button);
