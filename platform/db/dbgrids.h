// The data grid: TCustomDBGrid and TDBGrid show the rows of a data source in a window of record buffers that
// follows the dataset without moving it, with an indicator column, titles, columns and in-place editing.
#pragma once

#include "platform/classes/collection.h"
#include "platform/classes/string_list.h"
#include "platform/db/datasource.h"
#include "platform/db/fields.h"
#include "platform/grids/grids.h"
#include "platform/grids/inplace_edit.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

// Form data makes the grid by class name: a source that includes this header links it (and the data-aware
// controls) into the program even when its code names neither.
extern const char kDataGridLinked;
[[gnu::used]] static const char* const kDataGridLink = &kDataGridLinked;

class TCustomDBGrid;
class TColumn;

enum TColumnButtonStyle { cbsAuto, cbsEllipsis, cbsNone };
DECLARE_ENUM_NAMES(TColumnButtonStyle, "cbsAuto", "cbsEllipsis", "cbsNone")

enum TDBGridOption {
    dgEditing,
    dgAlwaysShowEditor,
    dgTitles,
    dgIndicator,
    dgColumnResize,
    dgColLines,
    dgRowLines,
    dgTabs,
    dgRowSelect,
    dgAlwaysShowSelection,
    dgConfirmDelete,
    dgCancelOnExit
};
DECLARE_ENUM_NAMES(TDBGridOption, "dgEditing", "dgAlwaysShowEditor", "dgTitles", "dgIndicator", "dgColumnResize",
                   "dgColLines", "dgRowLines", "dgTabs", "dgRowSelect", "dgAlwaysShowSelection", "dgConfirmDelete",
                   "dgCancelOnExit")
using TDBGridOptions = TSet<TDBGridOption>;
inline constexpr TDBGridOptions kDefaultDBGridOptions{dgEditing,  dgTitles, dgIndicator,     dgColumnResize, dgColLines,
                                                      dgRowLines, dgTabs,   dgConfirmDelete, dgCancelOnExit};

// What the indicator cell of a row shows.
enum TIndicatorKind { ikNone, ikCurrent, ikEdit, ikInsert };

using TDrawColumnCellEvent =
    TEvent<void(TObject* Sender, const TRect& Rect, int DataCol, TColumn* Column, TGridDrawState State)>;
using TDBGridClickEvent = TEvent<void(TColumn* Column)>;

// A column's title: caption (the field's display label unless set), font, colour and alignment.
class TColumnTitle : public TPersistent {
    DECLARE_CLASS(TColumnTitle, TPersistent)
public:
    explicit TColumnTitle(TColumn* Column);
    ~TColumnTitle() override;
    static void Publish(TPublisher<TColumnTitle>& p);

    std::string Caption() const;
    void SetCaption(const std::string& Value);
    bool IsCaptionStored() const { return captionSet_; }
    TFont* Font() const;
    bool IsFontStored() const { return fontSet_; }
    TColor Color() const;
    void SetColor(TColor Value);
    bool IsColorStored() const { return colorSet_; }
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment Value);
    void Assign(const TPersistent* Source) override;
    TPersistent* GetOwner() const override;

private:
    void FontChanged(TObject* Sender);
    TColumn* column_;
    std::string caption_;
    bool captionSet_ = false;
    std::unique_ptr<TFont> font_;
    bool fontSet_ = false;
    bool syncingFont_ = false;
    TColor color_ = clBtnFace;
    bool colorSet_ = false;
    TAlignment alignment_ = taLeftJustify;
};

// One column of a data grid. Unset values follow the field (alignment, width) or the grid (font, colour).
class TColumn : public TCollectionItem {
    DECLARE_CLASS(TColumn, TCollectionItem)
public:
    explicit TColumn(TCollection* Collection);
    ~TColumn() override;
    static void Publish(TPublisher<TColumn>& p);

    TCustomDBGrid* Grid() const;
    const std::string& FieldName() const { return fieldName_; }
    void SetFieldName(const std::string& Value);
    // The field of the grid's dataset with that name; null when there is none (or the set is closed).
    TField* Field() const;
    TColumnTitle* Title() const { return title_.get(); }
    int Width() const;
    void SetWidth(int Value);
    bool IsWidthStored() const { return widthSet_; }
    TFont* Font() const;
    bool IsFontStored() const { return fontSet_; }
    TColor Color() const;
    void SetColor(TColor Value);
    bool IsColorStored() const { return colorSet_; }
    TAlignment Alignment() const;
    void SetAlignment(TAlignment Value);
    bool IsAlignmentStored() const { return alignmentSet_; }
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool Value);
    bool Visible() const { return visible_; }
    void SetVisible(bool Value);
    TStrings* PickList() const { return pickList_.get(); }
    void SetPickList(const TStrings* Value) { pickList_->Assign(Value); }
    TColumnButtonStyle ButtonStyle() const { return buttonStyle_; }
    void SetButtonStyle(TColumnButtonStyle Value) { buttonStyle_ = Value; }
    int DropDownRows() const { return dropDownRows_; }
    void SetDropDownRows(int Value) { dropDownRows_ = Value < 1 ? 1 : Value; }
    // A column the grid made for a field because none were declared.
    bool IsDefault() const { return default_; }

    std::string DisplayName() const override;
    void Assign(const TPersistent* Source) override;

private:
    friend class TCustomDBGrid;
    friend class TColumnTitle;
    void FontChanged(TObject* Sender);
    void RefreshDefaultFont();
    void Changed();

    std::string fieldName_;
    std::unique_ptr<TColumnTitle> title_;
    int width_ = 64;
    bool widthSet_ = false;
    std::unique_ptr<TFont> font_;
    bool fontSet_ = false;
    bool syncingFont_ = false;
    TColor color_ = clWindow;
    bool colorSet_ = false;
    TAlignment alignment_ = taLeftJustify;
    bool alignmentSet_ = false;
    bool readOnly_ = false;
    bool visible_ = true;
    std::unique_ptr<TStringList> pickList_;
    TColumnButtonStyle buttonStyle_ = cbsAuto;
    int dropDownRows_ = 7;
    bool default_ = false;
};

class TDBGridColumns : public TCollection {
    DECLARE_CLASS(TDBGridColumns, TCollection)
public:
    explicit TDBGridColumns(TCustomDBGrid* Grid);
    TCustomDBGrid* Grid() const { return grid_; }
    TColumn* Items(int Index) const { return ItemsAs<TColumn>(Index); }
    TColumn* Add() { return static_cast<TColumn*>(TCollection::Add()); }
    // Columns that a program or form data declared (the rest the grid makes from the fields).
    bool Customized() const;
    // Drops declared columns; the grid then shows one column per visible field again.
    void RebuildColumns();

protected:
    void Update(TCollectionItem* Item) override;

private:
    TCustomDBGrid* grid_;
};

// The grid's link: a window of rows and the notifications that keep the grid in step.
class TGridDataLink : public TDataLink {
    DECLARE_CLASS(TGridDataLink, TDataLink)
public:
    explicit TGridDataLink(TCustomDBGrid* Grid) : grid_(Grid) {}
    // Drops the pending edit: text typed into the current cell, or else the row's edit or insert state.
    void Reset();

protected:
    void ActiveChanged() override;
    void DataSetChanged() override;
    void DataSetScrolled(int Distance) override;
    void EditingChanged() override;
    void LayoutChanged() override;
    void RecordChanged(TField* Field) override;
    void UpdateData() override;

private:
    TCustomDBGrid* grid_;
};

class TCustomDBGrid : public TCustomGrid {
    DECLARE_CLASS(TCustomDBGrid, TCustomGrid)
public:
    explicit TCustomDBGrid(TComponent* AOwner);
    ~TCustomDBGrid() override;

    TDataSource* DataSource() const { return dataLink_->DataSource(); }
    void SetDataSource(TDataSource* Value);
    TGridDataLink* DataLink() const { return dataLink_.get(); }
    TDBGridColumns* Columns() const { return columns_.get(); }
    TDBGridOptions Options() const { return options_; }
    void SetOptions(TDBGridOptions Value);
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool Value);
    TFont* TitleFont() const { return titleFont_.get(); }
    void SetTitleFont(const TFont* Value) { titleFont_->Assign(Value); }

    // The column (0-based among the columns) of the current cell, and its field.
    int SelectedIndex() const;
    void SetSelectedIndex(int Value);
    TField* SelectedField() const;
    // What the indicator of grid row ARow shows.
    TIndicatorKind IndicatorKind(int ARow) const;
    int IndicatorOffset() const { return options_.Contains(dgIndicator) ? 1 : 0; }
    int TitleOffset() const { return options_.Contains(dgTitles) ? 1 : 0; }

    // Draws a data cell as the grid does: the field's display text in the canvas's font and brush.
    void DefaultDrawColumnCell(const TRect& Rect, int DataCol, TColumn* Column, TGridDrawState State);
    // The in-place editor's text goes into the field now.
    void UpdateEditorText() { UpdateText(); }

    TDrawColumnCellEvent OnDrawColumnCell;
    TDBGridClickEvent OnCellClick;
    TNotifyEvent OnColEnter, OnColExit, OnEditButtonClick;
    // Ctrl+Del: the grid never deletes a row itself; the program decides here (and asks, if it wants to).
    TNotifyEvent OnDeleteRecord;

    void Notification(TComponent* AComponent, TOperation Operation) override;
    void Loaded() override;
    void Dispatch(TMessage& Message) override;
    void Click() override;
    void DefineProperties(TFiler& Filer) override;

protected:
    friend class TGridDataLink;
    friend class TDBGridColumns;
    friend class TColumn;
    friend class TColumnTitle;
    friend class TDBGridInplaceEdit;

    // The columns changed or the dataset's fields did: columns, widths and rows are laid out again.
    virtual void LayoutChanged();
    void DataChanged();
    // The dataset moved by Distance rows: the window follows.
    virtual void Scroll(int Distance);
    void EditingChanged();
    void RecordChanged(TField* Field);
    void UpdateData();
    // Columns and fixed cells from the options and the column list.
    virtual void SetColumnAttributes();
    virtual void ColEnter();
    virtual void ColExit();
    virtual void EditButtonClick();
    virtual void DrawColumnCell(const TRect& Rect, int DataCol, TColumn* Column, TGridDrawState State);
    // The indicator's mark for a row in the rectangle (the data row's state in Kind).
    virtual void DrawIndicator(const TRect& Rect, TIndicatorKind Kind);

    void DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) override;
    void Paint() override;
    bool SelectCell(int ACol, int ARow) override;
    std::string GetEditText(int ACol, int ARow) override;
    void SetEditText(int ACol, int ARow, const std::string& Value) override;
    bool CanEditShow() const override;
    bool CanEditModify() override;
    bool CanEditAcceptKey(wchar_t Key) override;
    bool CanGridAcceptKey(WORD Key, TShiftState Shift) override;
    int GetEditLimit() override;
    TEditStyle GetEditStyle(int ACol, int ARow) override;
    void GetPickListItems(int ACol, int ARow, TStrings* Items) override;
    TInplaceEdit* CreateEditor() override;
    void ColumnMoved(int FromIndex, int ToIndex) override;
    void ColWidthsChanged() override;
    void CreateParams(TCreateParams& Params) override;
    void InitializeHandle() override;
    void KeyDown(WORD& Key, TShiftState Shift) override;
    void KeyPress(wchar_t& Key) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void Resize() override;
    void DoExit() override;
    void FontChanged() override;
    // The focus went to a control outside the grid and its editor.
    virtual void FocusLeft();
    bool FocusInside() const;

    // The column of grid column ACol; null for the indicator.
    TColumn* ColumnAt(int ACol) const;
    int ColumnIndexToGridCol(int Index) const { return Index + IndicatorOffset(); }
    bool AcquireFocus();
    // True while the grid follows a change of the dataset (not the user's own move).
    bool Syncing() const { return syncing_ > 0; }

private:
    void EditorTextChanged();
    void UpdateRowCount();
    void SyncCurrentRow();
    void ReloadEditor();
    void UpdateVertScrollBar();
    void VertScroll(WPARAM WParam);
    // True when the grid went to another row (a new one appended counts).
    bool MoveRecord(int Distance, bool Append);
    void ResetRow();
    bool CanAppend() const;
    int DefaultColumnWidth(TField* Field) const;
    void MeasureFont();

    std::unique_ptr<TGridDataLink> dataLink_;
    std::unique_ptr<TDBGridColumns> columns_;
    std::unique_ptr<TFont> titleFont_;
    TDBGridOptions options_ = kDefaultDBGridOptions;
    bool readOnly_ = false;
    int layoutLock_ = 0;
    int syncing_ = 0;
    int loadingEditor_ = 0;
    int enteredCol_ = -1;
    int charWidth_ = 7;
    // Columns whose numbers did not fit in this painting, with the width they need.
    std::vector<std::pair<TColumn*, int>> tooNarrow_;
};

class TDBGrid : public TCustomDBGrid {
    DECLARE_CLASS(TDBGrid, TCustomDBGrid)
public:
    using TCustomDBGrid::TCustomDBGrid;
    static void Publish(TPublisher<TDBGrid>& p);

    // Ordinary grid events, for programs that want them.
    TSelectCellEvent OnSelectCell;

protected:
    bool SelectCell(int ACol, int ARow) override;
};

// The data grid's in-place editor: its first change puts the row into edit state, and a column with an
// ellipsis button reports the button's click to the grid.
class TDBGridInplaceEdit : public TInplaceEditList {
    DECLARE_CLASS(TDBGridInplaceEdit, TInplaceEditList)
public:
    explicit TDBGridInplaceEdit(TComponent* AOwner) : TInplaceEditList(AOwner) {}
    void UpdateContents() override;
    void Dispatch(TMessage& Message) override;
    bool Ellipsis() const { return ellipsis_; }

protected:
    void Change() override;
    void SetTextBuf(const std::string& Value) override;
    void KeyDown(WORD& Key, TShiftState Shift) override;
    void DoExit() override;

private:
    TCustomDBGrid* DBGrid() const;
    int loading_ = 0;
    bool ellipsis_ = false;
};
