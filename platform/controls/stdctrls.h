// The standard controls: labels, static text, edits and memos, push buttons, check and radio buttons, group
// boxes and radio groups, list and combo boxes. Window controls stand on the system's window classes;
// labels and group boxes are painted here.
#pragma once

#include "platform/classes/string_list.h"
#include "platform/controls/controls.h"
#include "platform/controls/forms.h"

#include <memory>
#include <string>
#include <vector>

enum TTextLayout { tlTop, tlCenter, tlBottom };
DECLARE_ENUM_NAMES(TTextLayout, "tlTop", "tlCenter", "tlBottom")
enum TEditCharCase { ecNormal, ecUpperCase, ecLowerCase };
DECLARE_ENUM_NAMES(TEditCharCase, "ecNormal", "ecUpperCase", "ecLowerCase")
enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };
DECLARE_ENUM_NAMES(TScrollStyle, "ssNone", "ssHorizontal", "ssVertical", "ssBoth")
enum TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };
DECLARE_ENUM_NAMES(TCheckBoxState, "cbUnchecked", "cbChecked", "cbGrayed")
enum TListBoxStyle { lbStandard, lbOwnerDrawFixed, lbOwnerDrawVariable };
DECLARE_ENUM_NAMES(TListBoxStyle, "lbStandard", "lbOwnerDrawFixed", "lbOwnerDrawVariable")
enum TComboBoxStyle { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };
DECLARE_ENUM_NAMES(TComboBoxStyle, "csDropDown", "csSimple", "csDropDownList", "csOwnerDrawFixed",
                   "csOwnerDrawVariable")
enum TOwnerDrawStateItem { odSelected, odGrayed, odDisabled, odChecked, odFocused, odDefault, odComboBoxEdit };
using TOwnerDrawState = TSet<TOwnerDrawStateItem>;

using TDrawItemEvent = TEvent<void(TWinControl* Control, int Index, TRect Rect, TOwnerDrawState State)>;
using TMeasureItemEvent = TEvent<void(TWinControl* Control, int Index, int& Height)>;

// The accelerator of a caption ("&Soubor" -> 's'), or 0.
char32_t GetHotkey(const std::string& Caption);
// True when Key is the accelerator of Caption (letters compared without case).
bool IsAccel(wchar_t Key, const std::string& Caption);

// ---- Labels ------------------------------------------------------------------------------------------------
class TCustomLabel : public TGraphicControl {
    DECLARE_CLASS(TCustomLabel, TGraphicControl)
public:
    explicit TCustomLabel(TComponent* AOwner);

    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool Value);
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool Value);
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment Value);
    TTextLayout Layout() const { return layout_; }
    void SetLayout(TTextLayout Value);
    bool Transparent() const { return !controlStyle_.Contains(csOpaque); }
    void SetTransparent(bool Value);
    bool ShowAccelChar() const { return showAccelChar_; }
    void SetShowAccelChar(bool Value);
    TWinControl* FocusControl() const { return focusControl_; }
    void SetFocusControl(TWinControl* Value);

    void Notification(TComponent* AComponent, TOperation Operation) override;
    void Dispatch(TMessage& Message) override;
    void Loaded() override;

protected:
    void Paint() override;
    // Draws the caption into Rect with DrawText's Flags (DT_CALCRECT measures instead).
    void DoDrawText(TCanvas* Canvas, TRect& Rect, UINT Flags);
    void AdjustBounds();

private:
    bool autoSize_ = true;
    bool wordWrap_ = false;
    TAlignment alignment_ = taLeftJustify;
    TTextLayout layout_ = tlTop;
    bool showAccelChar_ = true;
    TWinControl* focusControl_ = nullptr;
};

class TLabel : public TCustomLabel {
    DECLARE_CLASS(TLabel, TCustomLabel)
public:
    using TCustomLabel::TCustomLabel;
    static void Publish(TPublisher<TLabel>& p);
};

// Text in a static window (it takes part in the z-order of window controls).
class TStaticText : public TWinControl {
    DECLARE_CLASS(TStaticText, TWinControl)
public:
    explicit TStaticText(TComponent* AOwner);
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment Value);
    bool ShowAccelChar() const { return showAccelChar_; }
    void SetShowAccelChar(bool Value);
    TWinControl* FocusControl() const { return focusControl_; }
    void SetFocusControl(TWinControl* Value);
    // Sized to its caption in its font whenever either changes.
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool Value);
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void Dispatch(TMessage& Message) override;
    void Loaded() override;
    static void Publish(TPublisher<TStaticText>& p);

protected:
    void CreateParams(TCreateParams& Params) override;

private:
    void AdjustBounds();

    TAlignment alignment_ = taLeftJustify;
    bool autoSize_ = true;
    bool showAccelChar_ = true;
    TWinControl* focusControl_ = nullptr;
};

// ---- Edits -------------------------------------------------------------------------------------------------
class TCustomEdit : public TWinControl {
    DECLARE_CLASS(TCustomEdit, TWinControl)
public:
    explicit TCustomEdit(TComponent* AOwner);

    int MaxLength() const { return maxLength_; }
    void SetMaxLength(int Value);
    char32_t PasswordChar() const { return passwordChar_; }
    void SetPasswordChar(char32_t Value);
    TEditCharCase CharCase() const { return charCase_; }
    void SetCharCase(TEditCharCase Value);
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool Value);
    bool AutoSelect() const { return autoSelect_; }
    void SetAutoSelect(bool Value) { autoSelect_ = Value; }
    bool HideSelection() const { return hideSelection_; }
    void SetHideSelection(bool Value);
    TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TBorderStyle Value);
    // A sunken 3-D border (true) or a flat line.
    bool Ctl3D() const { return ctl3D_; }
    void SetCtl3D(bool Value);
    // The height follows the font (single-line edits with a border).
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool Value);
    bool Modified() const;
    void SetModified(bool Value);

    // Selection in characters (UTF-16 units of the window, which equal characters for Czech text).
    int SelStart();
    void SetSelStart(int Value);
    int SelLength();
    void SetSelLength(int Value);
    std::string SelText();
    void SetSelText(const std::string& Value);
    void SelectAll();
    void ClearSelection();
    void Clear();
    void CopyToClipboard();
    void CutToClipboard();
    void PasteFromClipboard();
    // The rectangle the text is laid out in (controls with buttons inside make it narrower); multi-line only.
    void SetEditRect(const TRect& Rect);

    TNotifyEvent OnChange;

    void Dispatch(TMessage& Message) override;

protected:
    void CreateParams(TCreateParams& Params) override;
    void InitializeHandle() override;
    void DestroyWnd() override;
    void DoEnter() override;
    void Loaded() override;
    virtual void Change();
    void AdjustHeight();

    int maxLength_ = 0;
    char32_t passwordChar_ = 0;
    TEditCharCase charCase_ = ecNormal;
    bool readOnly_ = false;
    bool autoSelect_ = true;
    bool hideSelection_ = true;
    TBorderStyle borderStyle_ = bsSingle;
    bool ctl3D_ = true;
    bool autoSize_ = true;
    bool modified_ = false;
    bool creating_ = false;
};

class TEdit : public TCustomEdit {
    DECLARE_CLASS(TEdit, TCustomEdit)
public:
    using TCustomEdit::TCustomEdit;
    static void Publish(TPublisher<TEdit>& p);
};

class TCustomMemo;
// A memo's lines: the window's text split at line breaks (or the text held while there is no window).
class TMemoStrings : public TStrings {
    DECLARE_CLASS(TMemoStrings, TStrings)
public:
    explicit TMemoStrings(TCustomMemo* Memo) : memo_(Memo) {}
    void Clear() override;
    void Delete(int Index) override;
    void Insert(int Index, const std::string& S) override;
    void SetText(const std::string& Value) override;

protected:
    std::string Get(int Index) const override;
    int GetCount() const override;
    void Put(int Index, const std::string& S) override;

private:
    std::vector<std::string> Split() const;
    void Join(const std::vector<std::string>& Lines);
    TCustomMemo* memo_;
};

class TCustomMemo : public TCustomEdit {
    DECLARE_CLASS(TCustomMemo, TCustomEdit)
public:
    explicit TCustomMemo(TComponent* AOwner);
    ~TCustomMemo() override;

    TStrings* Lines() const { return lines_.get(); }
    void SetLines(const TStrings* Value) { lines_->Assign(Value); }
    TScrollStyle ScrollBars() const { return scrollBars_; }
    void SetScrollBars(TScrollStyle Value);
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool Value);
    bool WantReturns() const { return wantReturns_; }
    void SetWantReturns(bool Value) { wantReturns_ = Value; }
    bool WantTabs() const { return wantTabs_; }
    void SetWantTabs(bool Value) { wantTabs_ = Value; }
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment Value);

    void Dispatch(TMessage& Message) override;

protected:
    void CreateParams(TCreateParams& Params) override;
    void KeyPress(wchar_t& Key) override;

private:
    std::unique_ptr<TMemoStrings> lines_;
    TScrollStyle scrollBars_ = ssNone;
    bool wordWrap_ = true;
    bool wantReturns_ = true;
    bool wantTabs_ = false;
    TAlignment alignment_ = taLeftJustify;
};

class TMemo : public TCustomMemo {
    DECLARE_CLASS(TMemo, TCustomMemo)
public:
    using TCustomMemo::TCustomMemo;
    static void Publish(TPublisher<TMemo>& p);
};

// ---- Buttons -----------------------------------------------------------------------------------------------
class TButtonControl : public TWinControl {
    DECLARE_CLASS(TButtonControl, TWinControl)
public:
    explicit TButtonControl(TComponent* AOwner);
    void Dispatch(TMessage& Message) override;

protected:
    // Clicks made by setting a state (Checked := true) are kept quiet while this is above zero.
    int clicksDisabled_ = 0;
};

class TButton : public TButtonControl {
    DECLARE_CLASS(TButton, TButtonControl)
public:
    explicit TButton(TComponent* AOwner);

    bool Default() const { return default_; }
    void SetDefault(bool Value);
    bool Cancel() const { return cancel_; }
    void SetCancel(bool Value) { cancel_ = Value; }
    TModalResult ModalResult() const { return modalResult_; }
    void SetModalResult(TModalResult Value) { modalResult_ = Value; }
    // True when Enter presses this button now: it has the focus, or it is the default button and no other
    // button has the focus.
    bool IsActive() const;

    void Click() override;
    void Dispatch(TMessage& Message) override;
    static void Publish(TPublisher<TButton>& p);

protected:
    void CreateParams(TCreateParams& Params) override;
    void InitializeHandle() override;
    // Shows the default-button frame when active.
    virtual void SetButtonStyle(bool ADefault);
    bool shownDefault_ = false;

private:
    friend void UpdateDefaultButtons(TWinControl* Root, HWND Focus);
    bool default_ = false;
    bool cancel_ = false;
    TModalResult modalResult_ = mrNone;
};

// Gives every button under Root the frame that Focus (the window taking the focus) leaves it.
void UpdateDefaultButtons(TWinControl* Root, HWND Focus);

class TCustomCheckBox : public TButtonControl {
    DECLARE_CLASS(TCustomCheckBox, TButtonControl)
public:
    explicit TCustomCheckBox(TComponent* AOwner);

    TCheckBoxState State() const { return state_; }
    void SetState(TCheckBoxState Value);
    bool Checked() const { return state_ == cbChecked; }
    void SetChecked(bool Value) { SetState(Value ? cbChecked : cbUnchecked); }
    bool AllowGrayed() const { return allowGrayed_; }
    void SetAllowGrayed(bool Value) { allowGrayed_ = Value; }
    // Where the box stands: taRightJustify puts the caption on the right of it.
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment Value);

    void Dispatch(TMessage& Message) override;

protected:
    void CreateParams(TCreateParams& Params) override;
    void InitializeHandle() override;
    // The user's click: unchecked -> (grayed ->) checked -> unchecked.
    virtual void Toggle();

private:
    TCheckBoxState state_ = cbUnchecked;
    bool allowGrayed_ = false;
    TAlignment alignment_ = taRightJustify;
};

class TCheckBox : public TCustomCheckBox {
    DECLARE_CLASS(TCheckBox, TCustomCheckBox)
public:
    using TCustomCheckBox::TCustomCheckBox;
    static void Publish(TPublisher<TCheckBox>& p);
};

class TRadioButton : public TButtonControl {
    DECLARE_CLASS(TRadioButton, TButtonControl)
public:
    explicit TRadioButton(TComponent* AOwner);

    bool Checked() const { return checked_; }
    // Checking one unchecks the radio buttons beside it (same parent) and clicks it.
    void SetChecked(bool Value);
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment Value);

    void Dispatch(TMessage& Message) override;
    static void Publish(TPublisher<TRadioButton>& p);

protected:
    void CreateParams(TCreateParams& Params) override;
    void InitializeHandle() override;

private:
    bool checked_ = false;
    TAlignment alignment_ = taRightJustify;
};

// ---- Group boxes -------------------------------------------------------------------------------------------
class TCustomGroupBox : public TCustomControl {
    DECLARE_CLASS(TCustomGroupBox, TCustomControl)
public:
    explicit TCustomGroupBox(TComponent* AOwner);
    void Dispatch(TMessage& Message) override;

protected:
    void AdjustClientRect(TRect& Rect) override;
    void Paint() override;
    int CaptionHeight();
};

class TGroupBox : public TCustomGroupBox {
    DECLARE_CLASS(TGroupBox, TCustomGroupBox)
public:
    using TCustomGroupBox::TCustomGroupBox;
    static void Publish(TPublisher<TGroupBox>& p);
};

class TCustomRadioGroup : public TCustomGroupBox {
    DECLARE_CLASS(TCustomRadioGroup, TCustomGroupBox)
public:
    explicit TCustomRadioGroup(TComponent* AOwner);
    ~TCustomRadioGroup() override;

    TStrings* Items() const { return items_.get(); }
    void SetItems(const TStrings* Value) { items_->Assign(Value); }
    int ItemIndex() const { return itemIndex_; }
    // -1 clears the choice; a value past the items is clamped to the last one (kept as is while loading,
    // when the items may come later).
    void SetItemIndex(int Value);
    int Columns() const { return columns_; }
    void SetColumns(int Value);
    // The radio button of item Index (for tests and for enabling single items).
    TRadioButton* Buttons(int Index) const { return buttons_.at(static_cast<size_t>(Index)); }
    int ButtonCount() const { return static_cast<int>(buttons_.size()); }

    void Loaded() override;
    void Dispatch(TMessage& Message) override;

protected:
    void Resize() override;
    void FontChanged() override;

private:
    void ItemsChanged();
    void UpdateButtons();
    void ArrangeButtons();
    void ButtonClicked(TObject* Sender);

    std::unique_ptr<TStringList> items_;
    std::vector<TRadioButton*> buttons_;
    int itemIndex_ = -1;
    int columns_ = 1;
    bool updating_ = false;
};

class TRadioGroup : public TCustomRadioGroup {
    DECLARE_CLASS(TRadioGroup, TCustomRadioGroup)
public:
    using TCustomRadioGroup::TCustomRadioGroup;
    static void Publish(TPublisher<TRadioGroup>& p);
};

// ---- List and combo boxes ----------------------------------------------------------------------------------
// Items of a list or combo box: the window's list while it exists, a string list otherwise.
class TWinListStrings : public TStrings {
    DECLARE_CLASS(TWinListStrings, TStrings)
public:
    struct Messages {
        UINT getCount, getText, getTextLen, addString, insertString, deleteString, resetContent, getItemData,
            setItemData, err;
    };
    TWinListStrings(TWinControl* Control, const Messages& Msgs);
    ~TWinListStrings() override;

    int Add(const std::string& S) override;
    int AddObject(const std::string& S, TObject* AObject) override;
    void Clear() override;
    void Delete(int Index) override;
    void Insert(int Index, const std::string& S) override;
    int IndexOf(const std::string& S) const override;
    // The window is about to go (the items move into the held list) or has come (they move into it).
    void SaveFromWindow();
    void LoadIntoWindow();
    bool Sorted() const { return sorted_; }
    void SetSorted(bool Value);
    TNotifyEvent OnChange;

protected:
    std::string Get(int Index) const override;
    int GetCount() const override;
    TObject* GetObject(int Index) const override;
    void PutObject(int Index, TObject* AObject) override;
    void SetUpdateState(bool Updating) override;

private:
    bool Live() const;
    HWND Wnd() const;
    void Changed();
    TWinControl* control_;
    Messages msgs_;
    std::unique_ptr<TStringList> held_;
    bool sorted_ = false;
};

class TCustomListBox : public TWinControl {
    DECLARE_CLASS(TCustomListBox, TWinControl)
public:
    explicit TCustomListBox(TComponent* AOwner);
    ~TCustomListBox() override;

    TStrings* Items() const { return items_.get(); }
    void SetItems(const TStrings* Value) { items_->Assign(Value); }
    int ItemIndex();
    void SetItemIndex(int Value);
    bool Sorted() const { return sorted_; }
    void SetSorted(bool Value);
    bool MultiSelect() const { return multiSelect_; }
    void SetMultiSelect(bool Value);
    bool ExtendedSelect() const { return extendedSelect_; }
    void SetExtendedSelect(bool Value);
    bool Selected(int Index);
    void SetSelected(int Index, bool Value);
    int SelCount();
    TListBoxStyle Style() const { return style_; }
    void SetStyle(TListBoxStyle Value);
    int ItemHeight() const { return itemHeight_; }
    void SetItemHeight(int Value);
    bool IntegralHeight() const { return integralHeight_; }
    void SetIntegralHeight(bool Value);
    TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TBorderStyle Value);
    TCanvas* Canvas() const { return canvas_.get(); }
    int TopIndex();
    void SetTopIndex(int Value);
    // The item at a client point (-1 outside the items).
    int ItemAtPos(TPoint Pos, bool Existing);
    TRect ItemRect(int Index);
    void Clear() { items_->Clear(); }

    TDrawItemEvent OnDrawItem;
    TMeasureItemEvent OnMeasureItem;

    void Dispatch(TMessage& Message) override;

protected:
    void CreateParams(TCreateParams& Params) override;
    void InitializeHandle() override;
    void DestroyWnd() override;
    virtual void DrawItem(int Index, TRect Rect, TOwnerDrawState State);
    virtual void MeasureItem(int Index, int& Height);
    // The window's style (owner drawing may come from a descendant's CreateParams).
    DWORD ListStyle() const;

private:
    std::unique_ptr<TWinListStrings> items_;
    std::unique_ptr<TControlCanvas> canvas_;
    int itemIndex_ = -1; // while there is no window
    std::vector<bool> selected_;
    bool sorted_ = false;
    bool multiSelect_ = false;
    bool extendedSelect_ = true;
    TListBoxStyle style_ = lbStandard;
    int itemHeight_ = 16;
    bool integralHeight_ = false;
    TBorderStyle borderStyle_ = bsSingle;
};

class TListBox : public TCustomListBox {
    DECLARE_CLASS(TListBox, TCustomListBox)
public:
    using TCustomListBox::TCustomListBox;
    static void Publish(TPublisher<TListBox>& p);
};

class TCustomComboBox : public TWinControl {
    DECLARE_CLASS(TCustomComboBox, TWinControl)
public:
    explicit TCustomComboBox(TComponent* AOwner);
    ~TCustomComboBox() override;

    TComboBoxStyle Style() const { return style_; }
    void SetStyle(TComboBoxStyle Value);
    TStrings* Items() const { return items_.get(); }
    void SetItems(const TStrings* Value) { items_->Assign(Value); }
    int ItemIndex();
    // Selects an item (the text follows); fires no event.
    void SetItemIndex(int Value);
    int DropDownCount() const { return dropDownCount_; }
    void SetDropDownCount(int Value) { dropDownCount_ = Value; }
    int ItemHeight() const { return itemHeight_; }
    void SetItemHeight(int Value);
    bool Sorted() const { return sorted_; }
    void SetSorted(bool Value);
    int MaxLength() const { return maxLength_; }
    void SetMaxLength(int Value);
    bool DroppedDown();
    void SetDroppedDown(bool Value);
    TCanvas* Canvas() const { return canvas_.get(); }
    int SelStart();
    void SetSelStart(int Value);
    int SelLength();
    void SetSelLength(int Value);
    void SelectAll();
    void Clear();

    TNotifyEvent OnChange;
    TNotifyEvent OnDropDown;
    TDrawItemEvent OnDrawItem;
    TMeasureItemEvent OnMeasureItem;

    void Dispatch(TMessage& Message) override;
    void Loaded() override;

protected:
    void CreateParams(TCreateParams& Params) override;
    void InitializeHandle() override;
    void DestroyWnd() override;
    void SetTextBuf(const std::string& Value) override;
    virtual void Change();
    virtual void DropDown();
    virtual void DrawItem(int Index, TRect Rect, TOwnerDrawState State);
    virtual void MeasureItem(int Index, int& Height);
    // The window's kind: owner-drawn items, an edit field.
    DWORD BoxStyle() const;
    bool OwnerDrawn() const;
    bool HasEdit() const;

private:
    std::unique_ptr<TWinListStrings> items_;
    std::unique_ptr<TControlCanvas> canvas_;
    TComboBoxStyle style_ = csDropDown;
    int itemIndex_ = -1; // while there is no window
    int dropDownCount_ = 8;
    int itemHeight_ = 16;
    bool sorted_ = false;
    int maxLength_ = 0;
};

class TComboBox : public TCustomComboBox {
    DECLARE_CLASS(TComboBox, TCustomComboBox)
public:
    using TCustomComboBox::TCustomComboBox;
    static void Publish(TPublisher<TComboBox>& p);
};
