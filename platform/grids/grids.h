// The grid base: TCustomGrid (fixed and scrolling rows and columns, selection, keys, mouse, scroll bars and
// the in-place editor) and TDrawGrid (cells drawn by its owner through OnDrawCell).
#pragma once

#include "platform/classes/string_list.h"
#include "platform/controls/controls.h"
#include "platform/controls/controls_publish.h"
#include "platform/controls/stdctrls.h"

#include <string>
#include <vector>

class TInplaceEdit;

enum TGridOption {
    goFixedVertLine,
    goFixedHorzLine,
    goVertLine,
    goHorzLine,
    goRangeSelect,
    goDrawFocusSelected,
    goRowSizing,
    goColSizing,
    goRowMoving,
    goColMoving,
    goEditing,
    goTabs,
    goRowSelect,
    goAlwaysShowEditor,
    goThumbTracking
};
DECLARE_ENUM_NAMES(TGridOption, "goFixedVertLine", "goFixedHorzLine", "goVertLine", "goHorzLine", "goRangeSelect",
                   "goDrawFocusSelected", "goRowSizing", "goColSizing", "goRowMoving", "goColMoving", "goEditing",
                   "goTabs", "goRowSelect", "goAlwaysShowEditor", "goThumbTracking")
using TGridOptions = TSet<TGridOption>;

enum TGridDrawStateItem { gdSelected, gdFocused, gdFixed };
using TGridDrawState = TSet<TGridDrawStateItem>;

enum TGridState { gsNormal, gsSelecting, gsRowSizing, gsColSizing, gsRowMoving, gsColMoving };
// How the in-place editor offers values: typed only, or from a drop-down list as well.
enum TEditStyle { esSimple, esPickList };

struct TGridCoord {
    int X = 0, Y = 0;
    bool operator==(const TGridCoord&) const = default;
};
// Columns Left..Right and rows Top..Bottom, both ends included.
struct TGridRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    bool Contains(int ACol, int ARow) const { return ACol >= Left && ACol <= Right && ARow >= Top && ARow <= Bottom; }
    bool operator==(const TGridRect&) const = default;
};

using TDrawCellEvent = TEvent<void(TObject* Sender, int ACol, int ARow, TRect Rect, TGridDrawState State)>;
using TSelectCellEvent = TEvent<void(TObject* Sender, int ACol, int ARow, bool& CanSelect)>;
using TGetEditEvent = TEvent<void(TObject* Sender, int ACol, int ARow, std::string& Value)>;
using TSetEditEvent = TEvent<void(TObject* Sender, int ACol, int ARow, const std::string& Value)>;
using TMovedEvent = TEvent<void(TObject* Sender, int FromIndex, int ToIndex)>;
using TGetEditStyleEvent = TEvent<void(TObject* Sender, int ACol, int ARow, TEditStyle& Style)>;
using TGetPickListEvent = TEvent<void(TObject* Sender, int ACol, int ARow, TStrings* Items)>;

class TCustomGrid : public TCustomControl {
    DECLARE_CLASS(TCustomGrid, TCustomControl)
public:
    explicit TCustomGrid(TComponent* AOwner);
    ~TCustomGrid() override;

    // ---- Shape -----------------------------------------------------------------------------------------
    int ColCount() const { return colCount_; }
    void SetColCount(int Value);
    int RowCount() const { return rowCount_; }
    void SetRowCount(int Value);
    // Fixed columns and rows stay in place while the rest scrolls; at least one column and row stay movable.
    int FixedCols() const { return fixedCols_; }
    void SetFixedCols(int Value);
    int FixedRows() const { return fixedRows_; }
    void SetFixedRows(int Value);
    int DefaultColWidth() const { return defaultColWidth_; }
    void SetDefaultColWidth(int Value);
    int DefaultRowHeight() const { return defaultRowHeight_; }
    void SetDefaultRowHeight(int Value);
    int ColWidths(int Index) const;
    void SetColWidths(int Index, int Value);
    int RowHeights(int Index) const;
    void SetRowHeights(int Index, int Value);
    int GridLineWidth() const { return gridLineWidth_; }
    void SetGridLineWidth(int Value);

    // ---- Looks and behaviour ---------------------------------------------------------------------------
    TGridOptions Options() const { return options_; }
    void SetOptions(TGridOptions Value);
    TColor FixedColor() const { return fixedColor_; }
    void SetFixedColor(TColor Value);
    TScrollStyle ScrollBars() const { return scrollBars_; }
    void SetScrollBars(TScrollStyle Value);
    TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TBorderStyle Value);
    // When on, the grid paints backgrounds, frames and (string grids) texts before OnDrawCell.
    bool DefaultDrawing() const { return defaultDrawing_; }
    void SetDefaultDrawing(bool Value);

    // ---- Position and selection ------------------------------------------------------------------------
    int Col() const { return current_.X; }
    void SetCol(int Value);
    int Row() const { return current_.Y; }
    void SetRow(int Value);
    // The first scrolling column and row shown.
    int LeftCol() const { return topLeft_.X; }
    void SetLeftCol(int Value);
    int TopRow() const { return topLeft_.Y; }
    void SetTopRow(int Value);
    // Scrolling columns and rows shown in full.
    int VisibleColCount() const;
    int VisibleRowCount() const;
    TGridRect Selection() const;
    void SetSelection(const TGridRect& Value);
    TGridState GridState() const { return gridState_; }

    // ---- Geometry --------------------------------------------------------------------------------------
    // The cell's rectangle in client coordinates (without its grid lines); empty when it is not shown.
    TRect CellRect(int ACol, int ARow) const;
    // The cell under a client point; -1 for a coordinate outside the cells.
    void MouseToCell(int X, int Y, int& ACol, int& ARow) const;
    TGridCoord MouseCoord(int X, int Y) const;
    void InvalidateCell(int ACol, int ARow);
    void InvalidateCol(int ACol);
    void InvalidateRow(int ARow);
    void InvalidateRect(const TGridRect& R);

    // ---- Editing ---------------------------------------------------------------------------------------
    // True while the in-place editor edits the current cell.
    bool EditorMode() const { return editorMode_; }
    void SetEditorMode(bool Value);
    TInplaceEdit* InplaceEditor() const { return inplaceEdit_; }
    void ShowEditor();
    // Hides the editor; its text goes into the cell first.
    void HideEditor();
    // Puts the editor's text into the cell it edits (when the user changed it).
    void UpdateText();
    // Throws away what the user typed: the editor shows the cell's value again and (unless it always shows)
    // goes away.
    void CancelEdit();
    // The data under the editor changed: it loads the cell's value (and pick list) again.
    void InvalidateEditor();

    void MoveColumn(int FromIndex, int ToIndex);
    void MoveRow(int FromIndex, int ToIndex);

    void Dispatch(TMessage& Message) override;
    void Loaded() override;
    void DefineProperties(TFiler& Filer) override;

protected:
    friend class TInplaceEdit;
    friend class TInplaceEditList;

    // ---- Hooks for descendants -------------------------------------------------------------------------
    virtual void DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) {}
    // May the cell become the current one? The move is dropped when not.
    virtual bool SelectCell(int ACol, int ARow) { return true; }
    virtual std::string GetEditText(int ACol, int ARow) { return ""; }
    virtual void SetEditText(int ACol, int ARow, const std::string& Value) {}
    // Whether the current cell may be edited at all, and whether its text may be changed.
    virtual bool CanEditShow() const;
    virtual bool CanEditModify() { return true; }
    // Whether a typed character opens the editor.
    virtual bool CanEditAcceptKey(wchar_t Key) { return Key >= L' '; }
    // Whether the grid takes a key at all (a data grid refuses some while its data set cannot change).
    virtual bool CanGridAcceptKey(WORD Key, TShiftState Shift) { return true; }
    virtual int GetEditLimit() { return 0; }
    virtual TEditStyle GetEditStyle(int ACol, int ARow) { return esSimple; }
    virtual void GetPickListItems(int ACol, int ARow, TStrings* Items) {}
    // The editor class: a descendant returns its own (owned by the grid).
    virtual TInplaceEdit* CreateEditor();
    virtual void TopLeftChanged() {}
    virtual void ColumnMoved(int FromIndex, int ToIndex) {}
    virtual void RowMoved(int FromIndex, int ToIndex) {}
    virtual void ColWidthsChanged();
    virtual void RowHeightsChanged();
    // After ColCount or RowCount changed.
    virtual void SizeChanged(int OldColCount, int OldRowCount) {}

    // ---- Moving --------------------------------------------------------------------------------------
    // Makes (ACol, ARow) the current cell when SelectCell agrees; the anchor of a range selection follows
    // when MoveAnchor; Show scrolls the cell into view. Out-of-range cells: EInvalidGridOperation.
    void MoveColRow(int ACol, int ARow, bool MoveAnchor, bool Show);
    // MoveColRow as the user does it: then OnClick.
    void FocusCell(int ACol, int ARow, bool MoveAnchor);
    void MoveTopLeft(int ALeft, int ATop);
    // Scrolls so the cell is fully shown where that is possible.
    void ClampInView(TGridCoord Coord);
    void UpdateScrollBars();

    void Paint() override;
    void CreateParams(TCreateParams& Params) override;
    void InitializeHandle() override;
    void KeyDown(WORD& Key, TShiftState Shift) override;
    void KeyPress(wchar_t& Key) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void Resize() override;
    // The grid's own cell editor counts as the grid: focus moving between them neither enters nor leaves it.
    void DoEnter() override;
    void DoExit() override;

private:
    struct Axis {
        int fixedExtent = 0; // fixed cells with their lines
        int gridExtent = 0; // client width or height
        int lastFull = 0; // last scrolling cell shown in full (first one - 1 when none)
        int lastShown = 0; // last scrolling cell shown at all
    };
    Axis CalcAxis(bool Horz) const;
    int Extent(bool Horz, int Index) const { return Horz ? ColWidths(Index) : RowHeights(Index); }
    int CountOf(bool Horz) const { return Horz ? colCount_ : rowCount_; }
    int FixedOf(bool Horz) const { return Horz ? fixedCols_ : fixedRows_; }
    int FirstOf(bool Horz) const { return Horz ? topLeft_.X : topLeft_.Y; }
    int MaxFirst(bool Horz) const;
    // Client position of cell Index's left (top) edge, or -1 when it is not shown.
    int CellStart(bool Horz, int Index) const;
    int CellAt(bool Horz, int Pos) const;
    // A column (row) border under the point for sizing; -1 when none.
    int SizingIndex(bool Horz, int Pos) const;
    void ChangeSize(int NewColCount, int NewRowCount);
    void ScrollMessage(bool Horz, WPARAM WParam);
    void SelectionChanged(const TGridRect& OldSel);
    void UpdateEdit();
    void PlaceEditor();
    void ShowEditorChar(wchar_t Ch);
    bool HasFocus() const;
    bool WantsSpecialKey(WORD Key) const;

    int colCount_ = 5, rowCount_ = 5;
    int fixedCols_ = 1, fixedRows_ = 1;
    int defaultColWidth_ = 64, defaultRowHeight_ = 24;
    std::vector<int> colWidths_, rowHeights_; // empty: every one has the default
    int gridLineWidth_ = 1;
    TGridOptions options_{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect};
    TColor fixedColor_ = clBtnFace;
    TScrollStyle scrollBars_ = ssBoth;
    TBorderStyle borderStyle_ = bsSingle;
    bool defaultDrawing_ = true;

    TGridCoord current_{1, 1}, anchor_{1, 1}, topLeft_{1, 1};
    bool focusFromEditor_ = false;
    TGridState gridState_ = gsNormal;
    int sizingIndex_ = -1, sizingStart_ = 0; // column/row being sized and its left/top edge
    int moveIndex_ = -1; // column/row being dragged

    TInplaceEdit* inplaceEdit_ = nullptr;
    bool editorMode_ = false;
    TGridCoord editCell_{-1, -1}; // the cell the editor's text belongs to
    bool updatingScrollBars_ = false;
};

// A grid whose cells its owner draws.
class TDrawGrid : public TCustomGrid {
    DECLARE_CLASS(TDrawGrid, TCustomGrid)
public:
    explicit TDrawGrid(TComponent* AOwner);
    static void Publish(TPublisher<TDrawGrid>& p);

    TDrawCellEvent OnDrawCell;
    TSelectCellEvent OnSelectCell;
    TGetEditEvent OnGetEditText;
    TSetEditEvent OnSetEditText;
    TNotifyEvent OnTopLeftChanged;
    TMovedEvent OnColumnMoved;
    TMovedEvent OnRowMoved;
    // A cell's editor offers a drop-down list when OnGetEditStyle says esPickList; OnGetPickListItems fills it.
    TGetEditStyleEvent OnGetEditStyle;
    TGetPickListEvent OnGetPickListItems;

protected:
    void DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) override;
    bool SelectCell(int ACol, int ARow) override;
    std::string GetEditText(int ACol, int ARow) override;
    void SetEditText(int ACol, int ARow, const std::string& Value) override;
    TEditStyle GetEditStyle(int ACol, int ARow) override;
    void GetPickListItems(int ACol, int ARow, TStrings* Items) override;
    TInplaceEdit* CreateEditor() override;
    void TopLeftChanged() override;
    void ColumnMoved(int FromIndex, int ToIndex) override;
    void RowMoved(int FromIndex, int ToIndex) override;
};

// Publishes what every grid shows to form data (a descendant's Publish calls it first).
template <class C>
void PublishGrid(TPublisher<C>& p)
{
    PublishWinControl(p, {.color = clWindow, .tabStop = true});
    p.Enum("BorderStyle", &C::BorderStyle, &C::SetBorderStyle, bsSingle);
    p.Integer("ColCount", &C::ColCount, &C::SetColCount, 5);
    p.Integer("RowCount", &C::RowCount, &C::SetRowCount, 5);
    p.Integer("FixedCols", &C::FixedCols, &C::SetFixedCols, 1);
    p.Integer("FixedRows", &C::FixedRows, &C::SetFixedRows, 1);
    p.Integer("DefaultColWidth", &C::DefaultColWidth, &C::SetDefaultColWidth, 64);
    p.Integer("DefaultRowHeight", &C::DefaultRowHeight, &C::SetDefaultRowHeight, 24);
    p.Boolean("DefaultDrawing", &C::DefaultDrawing, &C::SetDefaultDrawing, true);
    p.Color("FixedColor", &C::FixedColor, &C::SetFixedColor, clBtnFace);
    p.Integer("GridLineWidth", &C::GridLineWidth, &C::SetGridLineWidth, 1);
    p.Set("Options", &C::Options, &C::SetOptions,
          TGridOptions{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect});
    p.Enum("ScrollBars", &C::ScrollBars, &C::SetScrollBars, ssBoth);
    PUBLISH_CONTROL_EVENT(C, OnDrawCell);
    PUBLISH_CONTROL_EVENT(C, OnSelectCell);
    PUBLISH_CONTROL_EVENT(C, OnGetEditText);
    PUBLISH_CONTROL_EVENT(C, OnSetEditText);
    PUBLISH_CONTROL_EVENT(C, OnTopLeftChanged);
    PUBLISH_CONTROL_EVENT(C, OnColumnMoved);
    PUBLISH_CONTROL_EVENT(C, OnRowMoved);
}
