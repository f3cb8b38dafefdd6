// The grids' in-place editor (TInplaceEdit), its variant with a drop-down pick list (TInplaceEditList) and
// the pop-up list box that list opens under the cell (TPopupListbox).
#pragma once

#include "platform/controls/stdctrls.h"
#include "platform/grids/grids.h"

#include <string>

// An edit over the grid's current cell. It passes the keys that move between cells to the grid, and keeps
// the text it was given so the grid stores only what the user changed.
class TInplaceEdit : public TCustomEdit {
    DECLARE_CLASS(TInplaceEdit, TCustomEdit)
public:
    explicit TInplaceEdit(TComponent* AOwner);

    TCustomGrid* Grid() const { return grid_; }
    // Loads the text of the grid's current cell (and, in descendants, the cell's pick list).
    virtual void UpdateContents();
    // True when the text differs from what the cell gave.
    bool TextChanged() const;
    // What the cell gave: after the grid stored the text, it is the new original.
    void SetOriginal(const std::string& Text) { original_ = Text; }
    void Dispatch(TMessage& Message) override;

protected:
    friend class TCustomGrid;
    void CreateParams(TCreateParams& Params) override;
    void KeyDown(WORD& Key, TShiftState Shift) override;
    void KeyPress(wchar_t& Key) override;
    // The cell's area moved or changed size: the text area follows.
    virtual void BoundsChanged();
    // The editor shows over Rect of the grid, or hides when Rect is empty.
    void Move(const TRect& Rect);
    void SetGrid(TCustomGrid* Value) { grid_ = Value; }

    TCustomGrid* grid_ = nullptr;
    std::string original_;
};

class TInplaceEditList;

// The list a pick-list editor drops down: a top-level list box that never takes the focus, so the editor
// keeps the keyboard while it is open.
class TPopupListbox : public TCustomListBox {
    DECLARE_CLASS(TPopupListbox, TCustomListBox)
public:
    TPopupListbox(TComponent* AOwner, TInplaceEditList* Editor);
    void Dispatch(TMessage& Message) override;

protected:
    void CreateParams(TCreateParams& Params) override;

private:
    TInplaceEditList* editor_;
};

// An in-place editor with a button that drops down a list of values for the cell. Alt+Down or F4 opens
// the list, Up/Down choose in it, Enter or a click takes the value, Esc closes it without one.
class TInplaceEditList : public TInplaceEdit {
    DECLARE_CLASS(TInplaceEditList, TInplaceEdit)
public:
    explicit TInplaceEditList(TComponent* AOwner);

    TEditStyle EditStyle() const { return editStyle_; }
    void SetEditStyle(TEditStyle Value);
    // The values offered; filled from the grid whenever the editor moves to a cell.
    TStrings* PickList() const { return items_.get(); }
    int DropDownRows() const { return dropDownRows_; }
    void SetDropDownRows(int Value) { dropDownRows_ = Value < 1 ? 1 : Value; }
    bool ListVisible() const { return listVisible_; }
    TPopupListbox* ActiveList() const { return list_; }
    int ButtonWidth() const { return buttonWidth_; }

    void DropDown();
    // Closes the list; Accept puts the chosen value into the editor and the cell.
    void CloseUp(bool Accept);
    void UpdateContents() override;
    void Dispatch(TMessage& Message) override;
    ~TInplaceEditList() override;

protected:
    void KeyDown(WORD& Key, TShiftState Shift) override;
    void BoundsChanged() override;
    void PaintButton(HDC DC);
    TRect ButtonRect() const;

private:
    std::unique_ptr<TStringList> items_;
    TPopupListbox* list_ = nullptr;
    TEditStyle editStyle_ = esSimple;
    int dropDownRows_ = 7;
    int buttonWidth_ = 16;
    bool listVisible_ = false;
};
