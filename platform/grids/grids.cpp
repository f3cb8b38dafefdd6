// TCustomGrid and TDrawGrid.
#include "platform/grids/grids.h"

#include "platform/rtl/scope_guard.h"

#include "platform/classes/filer.h"
#include "platform/grids/inplace_edit.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/scope_guard.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/winapi.h"

#include <algorithm>

IMPLEMENT_CLASS(TCustomGrid)
IMPLEMENT_CLASS(TDrawGrid)

namespace {

// Every bounds check in this file ends here; [[noreturn]] lets a caller put it as the only
// statement of an if without needing a return path afterwards.
[[noreturn]] void IndexOutOfRange()
{
    throw EInvalidGridOperation("Grid index out of range");
}

// A default TRect. CellRect returns it for a cell that is not shown, and moving the editor to it
// hides the editor; callers recognise it by a width or height that is not positive.
TRect EmptyRect()
{
    return TRect{};
}

} // namespace

// ---- Construction ------------------------------------------------------------------------------------------
TCustomGrid::TCustomGrid(TComponent* AOwner) : TCustomControl(AOwner)
{
    // Paint fills the whole client area before drawing cells, so the control can be opaque. Double
    // clicks reach MouseDown as ssDouble, which opens the editor on the current cell.
    controlStyle_.Include(csOpaque);
    controlStyle_.Include(csDoubleClicks);
    width_ = 320;
    height_ = 120;
    color_ = clWindow;
    SetTabStop(true);
}

TCustomGrid::~TCustomGrid()
{
    // The editor may still hear from its window while the grid goes: it must not call back.
    Destroying();
    if (inplaceEdit_)
        inplaceEdit_->SetGrid(nullptr);
}

void TCustomGrid::CreateParams(TCreateParams& Params)
{
    // Scroll bars and the border become window styles only here, which is why SetScrollBars and
    // SetBorderStyle must recreate the window for a change to take effect.
    TCustomControl::CreateParams(Params);
    if (scrollBars_ == ssHorizontal || scrollBars_ == ssBoth)
        Params.Style |= WS_HSCROLL;
    if (scrollBars_ == ssVertical || scrollBars_ == ssBoth)
        Params.Style |= WS_VSCROLL;
    if (borderStyle_ == bsSingle)
        Params.ExStyle |= WS_EX_CLIENTEDGE;
    // Without the redraw class styles a resize does not repaint the whole window; Resize clamps
    // the top-left cell and invalidates on its own.
    Params.WindowClass.style &= ~static_cast<UINT>(CS_HREDRAW | CS_VREDRAW);
}

void TCustomGrid::InitializeHandle()
{
    // Scroll bar ranges need a window, and UpdateScrollBars returns early until one exists, so
    // they are set once the handle is made.
    TCustomControl::InitializeHandle();
    UpdateScrollBars();
}

void TCustomGrid::Loaded()
{
    // Widths and heights read by DefineProperties are in place after loading, so the scroll bars
    // and the picture are brought up to date once here.
    TCustomControl::Loaded();
    UpdateScrollBars();
    Invalidate();
}

// ---- Shape -------------------------------------------------------------------------------------------------
void TCustomGrid::SetColCount(int Value)
{
    // A count below 1 becomes 1, so the grid always has at least one column. ChangeSize can then
    // lower fixedCols_ to colCount_ - 1, which is never negative.
    if (Value < 1)
        Value = 1;
    if (Value != colCount_)
        ChangeSize(Value, rowCount_);
}

void TCustomGrid::SetRowCount(int Value)
{
    if (Value < 1)
        Value = 1;
    if (Value != rowCount_)
        ChangeSize(colCount_, Value);
}

// The order matters: the editor is closed while its cell still exists, sizes and counts change,
// SizeChanged sees the old counts, and only then are positions clamped and the view refreshed.
void TCustomGrid::ChangeSize(int NewColCount, int NewRowCount)
{
    // The editor's text goes into its cell while that cell still exists.
    if (editCell_.X >= NewColCount || editCell_.Y >= NewRowCount)
        HideEditor();
    // Kept for SizeChanged, which runs after the new counts are stored and needs both the old and
    // the new counts.
    int oldCols = colCount_, oldRows = rowCount_;
    // Per-index widths exist only after one was set. When present they are cut or padded with the
    // default, so there is always exactly one entry per column.
    if (!colWidths_.empty())
        colWidths_.resize(static_cast<size_t>(NewColCount), defaultColWidth_);
    if (!rowHeights_.empty())
        rowHeights_.resize(static_cast<size_t>(NewRowCount), defaultRowHeight_);
    colCount_ = NewColCount;
    rowCount_ = NewRowCount;
    // Fixed counts must stay below the counts, so at least one scrolling cell remains. Example: 3
    // fixed columns and a new count of 2 leave 1 fixed column.
    if (fixedCols_ >= colCount_)
        fixedCols_ = colCount_ - 1;
    if (fixedRows_ >= rowCount_)
        fixedRows_ = rowCount_ - 1;
    SizeChanged(oldCols, oldRows);
    // The current cell and the anchor are kept among the non-fixed cells. Because of the rule
    // above, the lower bound never exceeds the upper bound.
    auto clamp = [&](TGridCoord& c) {
        c.X = std::clamp(c.X, fixedCols_, colCount_ - 1);
        c.Y = std::clamp(c.Y, fixedRows_, rowCount_ - 1);
    };
    clamp(current_);
    clamp(anchor_);
    // MaxFirst never returns less than the fixed count, so these clamp bounds are always ordered.
    // The first shown cell cannot scroll past the point where the view would end in empty space.
    topLeft_.X = std::clamp(topLeft_.X, fixedCols_, MaxFirst(true));
    topLeft_.Y = std::clamp(topLeft_.Y, fixedRows_, MaxFirst(false));
    UpdateScrollBars();
    Invalidate();
    // Moves the editor to its cell's new rectangle, or hides it if that cell is no longer on
    // screen.
    PlaceEditor();
}

void TCustomGrid::SetFixedCols(int Value)
{
    if (Value < 0)
        IndexOutOfRange();
    // Equal counts are refused too, because at least one column must be left to scroll and to hold
    // the current cell.
    if (Value >= colCount_)
        throw EInvalidGridOperation("Fixed column count must be less than column count");
    if (Value == fixedCols_)
        return;
    // The editor's text is committed before its cell possibly becomes fixed.
    HideEditor();
    fixedCols_ = Value;
    // The current cell, the anchor and the first shown column all jump to the first non-fixed
    // column, so none of them stays inside the fixed area.
    current_.X = anchor_.X = topLeft_.X = Value;
    UpdateScrollBars();
    Invalidate();
}

void TCustomGrid::SetFixedRows(int Value)
{
    if (Value < 0)
        IndexOutOfRange();
    if (Value >= rowCount_)
        throw EInvalidGridOperation("Fixed row count must be less than row count");
    if (Value == fixedRows_)
        return;
    HideEditor();
    fixedRows_ = Value;
    // Same rule as for columns: the position, the anchor and the top row move to the first
    // non-fixed row.
    current_.Y = anchor_.Y = topLeft_.Y = Value;
    UpdateScrollBars();
    Invalidate();
}

void TCustomGrid::SetDefaultColWidth(int Value)
{
    // A new default drops every per-column width, so all columns take it. The call returns early
    // only when both the value is unchanged and no custom widths exist.
    Value = std::max(Value, 0);
    if (Value == defaultColWidth_ && colWidths_.empty())
        return;
    defaultColWidth_ = Value;
    // Clearing the vector, not refilling it, is what makes later ColWidths calls report the
    // default for every index.
    colWidths_.clear();
    ColWidthsChanged();
}

void TCustomGrid::SetDefaultRowHeight(int Value)
{
    Value = std::max(Value, 0);
    if (Value == defaultRowHeight_ && rowHeights_.empty())
        return;
    defaultRowHeight_ = Value;
    rowHeights_.clear();
    RowHeightsChanged();
}

int TCustomGrid::ColWidths(int Index) const
{
    if (Index < 0 || Index >= colCount_)
        IndexOutOfRange();
    // With no per-column vector every valid index reports the default width; the index is checked
    // first in either case.
    return colWidths_.empty() ? defaultColWidth_ : colWidths_[static_cast<size_t>(Index)];
}

int TCustomGrid::RowHeights(int Index) const
{
    if (Index < 0 || Index >= rowCount_)
        IndexOutOfRange();
    return rowHeights_.empty() ? defaultRowHeight_ : rowHeights_[static_cast<size_t>(Index)];
}

void TCustomGrid::SetColWidths(int Index, int Value)
{
    Value = std::max(Value, 0);
    // ColWidths does the bounds check here and throws before the vector can be touched with a bad
    // index.
    if (ColWidths(Index) == Value)
        return;
    // The vector is created only on the first width that differs from the current one. Example: 5
    // columns with default 64, and column 2 set to 100, give {64, 64, 100, 64, 64}.
    if (colWidths_.empty())
        colWidths_.assign(static_cast<size_t>(colCount_), defaultColWidth_);
    colWidths_[static_cast<size_t>(Index)] = Value;
    ColWidthsChanged();
}

void TCustomGrid::SetRowHeights(int Index, int Value)
{
    Value = std::max(Value, 0);
    if (RowHeights(Index) == Value)
        return;
    if (rowHeights_.empty())
        rowHeights_.assign(static_cast<size_t>(rowCount_), defaultRowHeight_);
    rowHeights_[static_cast<size_t>(Index)] = Value;
    RowHeightsChanged();
}

void TCustomGrid::ColWidthsChanged()
{
    // Changed widths move the furthest allowed first column. Only a lower bound is enforced here
    // (min), so the view is pulled back when it would now show empty space, and it is never pushed
    // forward.
    topLeft_.X = std::min(topLeft_.X, MaxFirst(true));
    UpdateScrollBars();
    Invalidate();
    PlaceEditor();
}

void TCustomGrid::RowHeightsChanged()
{
    topLeft_.Y = std::min(topLeft_.Y, MaxFirst(false));
    UpdateScrollBars();
    Invalidate();
    PlaceEditor();
}

void TCustomGrid::SetGridLineWidth(int Value)
{
    // Negative widths become 0. The line width enters both axes through LineWidthOf, so both axes
    // are recomputed.
    Value = std::max(Value, 0);
    if (Value == gridLineWidth_)
        return;
    gridLineWidth_ = Value;
    ColWidthsChanged();
    RowHeightsChanged();
}

// ---- Looks and behaviour -----------------------------------------------------------------------------------
void TCustomGrid::SetOptions(TGridOptions Value)
{
    if (Value == options_)
        return;
    // The editor is usable only with goEditing and without goRowSelect. These are the same two
    // terms that CanEditShow tests first.
    bool editable = Value.Contains(goEditing) && !Value.Contains(goRowSelect);
    // The editor is hidden before the new options are stored, so its text is committed under the
    // options that allowed the edit.
    if (!editable)
        HideEditor();
    options_ = Value;
    // Line options change the pitch that LineWidthOf gives, so both axes are laid out again even
    // if only the behaviour options changed.
    ColWidthsChanged();
    RowHeightsChanged();
    // With goAlwaysShowEditor the editor appears at once at the current cell instead of waiting
    // for F2, Enter or a typed key.
    if (editable && options_.Contains(goAlwaysShowEditor))
        ShowEditor();
}

void TCustomGrid::SetFixedColor(TColor Value)
{
    if (Value == fixedColor_)
        return;
    fixedColor_ = Value;
    Invalidate();
}

void TCustomGrid::SetScrollBars(TScrollStyle Value)
{
    if (Value == scrollBars_)
        return;
    scrollBars_ = Value;
    // The scroll bar styles are read only in CreateParams, so the window has to be made again.
    RecreateWnd();
}

void TCustomGrid::SetBorderStyle(TBorderStyle Value)
{
    if (Value == borderStyle_)
        return;
    borderStyle_ = Value;
    RecreateWnd();
}

void TCustomGrid::SetDefaultDrawing(bool Value)
{
    if (Value == defaultDrawing_)
        return;
    defaultDrawing_ = Value;
    Invalidate();
}

// ---- Geometry ----------------------------------------------------------------------------------------------
namespace {
// Horz means the axis along which columns are laid out, so vertical lines set the column pitch.
// Either the fixed or the normal line option makes the width count, which gives fixed and
// scrolling cells one common spacing.
int LineWidthOf(const TGridOptions& o, int width, bool horz)
{
    bool shown = horz ? (o.Contains(goVertLine) || o.Contains(goFixedVertLine))
                      : (o.Contains(goHorzLine) || o.Contains(goFixedHorzLine));
    return shown ? width : 0;
}
} // namespace

TCustomGrid::Axis TCustomGrid::CalcAxis(bool Horz) const
{
    Axis a;
    int lw = LineWidthOf(options_, gridLineWidth_, Horz);
    for (int i = 0; i < FixedOf(Horz); ++i)
        a.fixedExtent += Extent(Horz, i) + lw;
    a.gridExtent = Horz ? ClientWidth() : ClientHeight();
    int first = FirstOf(Horz);
    a.lastFull = a.lastShown = first - 1;
    int pos = a.fixedExtent;
    for (int i = first; i < CountOf(Horz) && pos < a.gridExtent; ++i) {
        int end = pos + Extent(Horz, i);
        a.lastShown = i;
        if (end <= a.gridExtent)
            a.lastFull = i;
        pos = end + lw;
    }
    return a;
}

int TCustomGrid::MaxFirst(bool Horz) const
{
    int fixed = FixedOf(Horz), count = CountOf(Horz);
    if (count - 1 < fixed)
        return fixed;
    int lw = LineWidthOf(options_, gridLineWidth_, Horz);
    int fixedExtent = 0;
    for (int i = 0; i < fixed; ++i)
        fixedExtent += Extent(Horz, i) + lw;
    int avail = (Horz ? ClientWidth() : ClientHeight()) - fixedExtent;
    int first = count - 1;
    int sum = Extent(Horz, first);
    while (first > fixed && sum + lw + Extent(Horz, first - 1) <= avail) {
        sum += lw + Extent(Horz, first - 1);
        --first;
    }
    return first;
}

// Returns the pixel offset of a cell's leading edge, or -1 when the index is out of range,
// scrolled off before the first shown cell, or starting at or past the client edge. Scrolling
// cells are placed after all fixed cells and counted from FirstOf.
int TCustomGrid::CellStart(bool Horz, int Index) const
{
    if (Index < 0 || Index >= CountOf(Horz))
        return -1;
    int lw = LineWidthOf(options_, gridLineWidth_, Horz);
    int extent = Horz ? ClientWidth() : ClientHeight();
    int pos = 0;
    if (Index < FixedOf(Horz)) {
        for (int i = 0; i < Index; ++i)
            pos += Extent(Horz, i) + lw;
        return pos < extent ? pos : -1;
    }
    int first = FirstOf(Horz);
    if (Index < first)
        return -1;
    for (int i = 0; i < FixedOf(Horz); ++i)
        pos += Extent(Horz, i) + lw;
    // The loop stops once pos reaches the edge. Nothing further can be in view then, and the check
    // below turns that case into -1.
    for (int i = first; i < Index && pos < extent; ++i)
        pos += Extent(Horz, i) + lw;
    return pos < extent ? pos : -1;
}

int TCustomGrid::CellAt(bool Horz, int Pos) const
{
    int extent = Horz ? ClientWidth() : ClientHeight();
    if (Pos < 0 || Pos >= extent)
        return -1;
    int lw = LineWidthOf(options_, gridLineWidth_, Horz);
    int start = 0;
    for (int i = 0; i < FixedOf(Horz); ++i) {
        start += Extent(Horz, i) + lw;
        if (Pos < start)
            return i;
    }
    for (int i = FirstOf(Horz); i < CountOf(Horz); ++i) {
        start += Extent(Horz, i) + lw;
        if (Pos < start)
            return i;
    }
    return -1;
}

TRect TCustomGrid::CellRect(int ACol, int ARow) const
{
    int x = CellStart(true, ACol), y = CellStart(false, ARow);
    if (x < 0 || y < 0)
        return EmptyRect();
    // The rectangle is the cell's own size without its line. For a partly shown cell it can run
    // past the client edge.
    return Rect(x, y, x + ColWidths(ACol), y + RowHeights(ARow));
}

void TCustomGrid::MouseToCell(int X, int Y, int& ACol, int& ARow) const
{
    TGridCoord c = MouseCoord(X, Y);
    ACol = c.X;
    ARow = c.Y;
}

TGridCoord TCustomGrid::MouseCoord(int X, int Y) const
{
    // Both indices are returned or neither: a point that misses on one axis gives {-1, -1}, which
    // callers test through either coordinate.
    TGridCoord c{CellAt(true, X), CellAt(false, Y)};
    if (c.X < 0 || c.Y < 0)
        return TGridCoord{-1, -1};
    return c;
}

int TCustomGrid::VisibleColCount() const
{
    Axis a = CalcAxis(true);
    // Counts only wholly visible scrolling cells from the top-left one. The result is 0 when even
    // the first does not fit, because lastFull is then first - 1.
    return std::max(a.lastFull - topLeft_.X + 1, 0);
}

int TCustomGrid::VisibleRowCount() const
{
    Axis a = CalcAxis(false);
    return std::max(a.lastFull - topLeft_.Y + 1, 0);
}

void TCustomGrid::InvalidateCell(int ACol, int ARow)
{
    InvalidateRect(TGridRect{ACol, ARow, ACol, ARow});
}
void TCustomGrid::InvalidateCol(int ACol)
{
    InvalidateRect(TGridRect{ACol, 0, ACol, rowCount_ - 1});
}
void TCustomGrid::InvalidateRow(int ARow)
{
    InvalidateRect(TGridRect{0, ARow, colCount_ - 1, ARow});
}

// Turns a block of cell indices into one pixel rectangle covering every shown cell of the block
// with its line. Without a window there is nothing to invalidate.
void TCustomGrid::InvalidateRect(const TGridRect& R)
{
    if (!HandleAllocated())
        return;
    // The union of the shown cells of the block, with their lines.
    RECT box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    bool any = false;
    // Walks one axis of the block. An index in the scrolled-off range between the fixed cells and
    // FirstOf jumps to FirstOf - 1, and the loop's increment then lands on FirstOf. A fixed cell
    // that does not start in view is skipped. The first scrolling cell that does not start in view
    // ends the walk, because every later one lies further on.
    auto cols = [&](bool horz, int from, int to, auto&& fn) {
        for (int i = std::max(from, 0); i <= std::min(to, CountOf(horz) - 1); ++i) {
            if (i >= FixedOf(horz) && i < FirstOf(horz)) {
                i = FirstOf(horz) - 1;
                continue;
            }
            int s = CellStart(horz, i);
            if (s < 0) {
                if (i >= FixedOf(horz))
                    break;
                continue;
            }
            fn(s, s + Extent(horz, i) + gridLineWidth_);
        }
    };
    int l = INT32_MAX, r = INT32_MIN, t = INT32_MAX, b = INT32_MIN;
    cols(true, R.Left, R.Right, [&](int s, int e) {
        l = std::min(l, s);
        r = std::max(r, e);
    });
    cols(false, R.Top, R.Bottom, [&](int s, int e) {
        t = std::min(t, s);
        b = std::max(b, e);
    });
    // When either axis has no shown cell the extremes stay inverted, so nothing is invalidated.
    if (l < r && t < b) {
        box = RECT{l, t, r, b};
        any = true;
    }
    if (any)
        ::InvalidateRect(WindowHandle(), &box, FALSE);
}

// ---- Position and selection --------------------------------------------------------------------------------
TGridRect TCustomGrid::Selection() const
{
    // The block between the anchor and the current cell, with corners put in order. Example:
    // anchor (5,2) and current (3,4) give Left 3, Top 2, Right 5, Bottom 4.
    TGridRect r{std::min(anchor_.X, current_.X), std::min(anchor_.Y, current_.Y), std::max(anchor_.X, current_.X),
                std::max(anchor_.Y, current_.Y)};
    // Row selection always spans every non-fixed column, whatever the two corners say.
    if (options_.Contains(goRowSelect)) {
        r.Left = fixedCols_;
        r.Right = colCount_ - 1;
    }
    return r;
}

void TCustomGrid::SetSelection(const TGridRect& Value)
{
    TGridRect old = Selection();
    auto inside = [&](int c, int r) { return c >= fixedCols_ && c < colCount_ && r >= fixedRows_ && r < rowCount_; };
    // Both corners must be non-fixed cells inside the grid, otherwise the call throws before
    // anything changes.
    if (!inside(Value.Left, Value.Top) || !inside(Value.Right, Value.Bottom))
        IndexOutOfRange();
    HideEditor();
    // The bottom-right corner becomes the anchor and the top-left corner becomes current, which
    // Selection then puts back in order. Without goRangeSelect the selection shrinks to the
    // top-left cell.
    anchor_ = TGridCoord{Value.Right, Value.Bottom};
    current_ = TGridCoord{Value.Left, Value.Top};
    if (!options_.Contains(goRangeSelect))
        anchor_ = current_;
    // Only the current cell is scrolled into view, not the whole block.
    ClampInView(current_);
    SelectionChanged(old);
}

void TCustomGrid::SetCol(int Value)
{
    // Goes through FocusCell, so SelectCell can refuse the move and Click fires only on a real
    // change. The anchor follows, so this ends any range.
    if (Value != current_.X)
        FocusCell(Value, current_.Y, true);
}

void TCustomGrid::SetRow(int Value)
{
    if (Value != current_.Y)
        FocusCell(current_.X, Value, true);
}

void TCustomGrid::SetLeftCol(int Value)
{
    // MoveTopLeft clamps the value, so any integer is accepted here.
    MoveTopLeft(Value, topLeft_.Y);
}
void TCustomGrid::SetTopRow(int Value)
{
    MoveTopLeft(topLeft_.X, Value);
}

void TCustomGrid::FocusCell(int ACol, int ARow, bool MoveAnchor)
{
    // Compares before and after so that a move refused by SelectCell, or one to the same cell,
    // does not raise Click.
    TGridCoord before = current_;
    MoveColRow(ACol, ARow, MoveAnchor, true);
    if (current_ != before)
        Click();
}

void TCustomGrid::MoveColRow(int ACol, int ARow, bool MoveAnchor, bool Show)
{
    // Fixed cells pass this check. Only the grid's overall bounds are enforced here; callers such
    // as KeyDown clamp to non-fixed cells themselves.
    if (ACol < 0 || ACol >= colCount_ || ARow < 0 || ARow >= rowCount_)
        IndexOutOfRange();
    // SelectCell can refuse the move, and then nothing changes at all, including the editor.
    if (!SelectCell(ACol, ARow))
        return;
    // Taken before the move so that both the old and the new selection get repainted.
    TGridRect old = Selection();
    TGridCoord target{ACol, ARow};
    if (editCell_.X >= 0 && editCell_ != target) {
        // Throws (and nothing moves) when the cell refuses the text.
        if (options_.Contains(goAlwaysShowEditor))
            UpdateText();
        else
            HideEditor();
    }
    current_ = target;
    // Without goRangeSelect the anchor always follows, so the selection is a single cell even when
    // MoveAnchor is false.
    if (MoveAnchor || !options_.Contains(goRangeSelect))
        anchor_ = current_;
    if (Show)
        ClampInView(current_);
    SelectionChanged(old);
    // UpdateEdit sees that editCell_ differs from the new current cell, moves the always-shown
    // editor there and loads that cell's contents.
    if (options_.Contains(goAlwaysShowEditor))
        UpdateEdit();
}

void TCustomGrid::SelectionChanged(const TGridRect& OldSel)
{
    // Both regions are repainted. Their overlap is simply invalidated twice.
    InvalidateRect(OldSel);
    InvalidateRect(Selection());
}

// Works out on each axis a top-left that shows Coord wholly, then moves once. Fixed cells are
// always in view. An index before the first shown cell becomes the first. An index past lastFull
// walks back as MaxFirst does, to the smallest first cell that still shows it whole, and taking
// the max with the current first keeps the view from moving backwards.
void TCustomGrid::ClampInView(TGridCoord Coord)
{
    TGridCoord tl = topLeft_;
    for (bool horz : {true, false}) {
        int index = horz ? Coord.X : Coord.Y;
        int& first = horz ? tl.X : tl.Y;
        if (index < FixedOf(horz))
            continue;
        Axis a = CalcAxis(horz);
        if (index < first) {
            first = index;
        } else if (index > a.lastFull) {
            int lw = LineWidthOf(options_, gridLineWidth_, horz);
            int avail = a.gridExtent - a.fixedExtent;
            int f = index;
            int sum = Extent(horz, f);
            while (f > FixedOf(horz) && sum + lw + Extent(horz, f - 1) <= avail) {
                sum += lw + Extent(horz, f - 1);
                --f;
            }
            first = std::max(f, first);
        }
    }
    if (tl != topLeft_)
        MoveTopLeft(tl.X, tl.Y);
}

void TCustomGrid::MoveTopLeft(int ALeft, int ATop)
{
    // The max keeps the clamp bounds ordered. The position is held between the fixed count and the
    // furthest first cell that still fills the view.
    ALeft = std::clamp(ALeft, fixedCols_, std::max(MaxFirst(true), fixedCols_));
    ATop = std::clamp(ATop, fixedRows_, std::max(MaxFirst(false), fixedRows_));
    // An unchanged position does nothing, so TopLeftChanged fires only on a real scroll.
    if (ALeft == topLeft_.X && ATop == topLeft_.Y)
        return;
    topLeft_ = TGridCoord{ALeft, ATop};
    UpdateScrollBars();
    Invalidate();
    PlaceEditor();
    TopLeftChanged();
}

void TCustomGrid::UpdateScrollBars()
{
    // SetScrollInfo can show or hide a bar and so resize the client area, which leads back here
    // through Resize. The flag stops that re-entry.
    if (!HandleAllocated() || updatingScrollBars_)
        return;
    updatingScrollBars_ = true;
    for (bool horz : {true, false}) {
        bool wanted = horz ? (scrollBars_ == ssHorizontal || scrollBars_ == ssBoth)
                           : (scrollBars_ == ssVertical || scrollBars_ == ssBoth);
        if (!wanted)
            continue;
        // One unit per scrolling cell; the page is what the last scroll position shows.
        int scrolling = CountOf(horz) - FixedOf(horz);
        int maxFirst = MaxFirst(horz);
        SCROLLINFO si{};
        si.cbSize = sizeof si;
        si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        si.nMin = 0;
        si.nMax = std::max(scrolling - 1, 0);
        si.nPage = static_cast<UINT>(std::max(CountOf(horz) - maxFirst, 1));
        // The position counts scrolling cells, so the first non-fixed cell is position 0.
        // ScrollMessage adds the fixed count back.
        si.nPos = FirstOf(horz) - FixedOf(horz);
        SetScrollInfo(WindowHandle(), horz ? SB_HORZ : SB_VERT, &si, TRUE);
    }
    updatingScrollBars_ = false;
}

void TCustomGrid::ScrollMessage(bool Horz, WPARAM WParam)
{
    int first = FirstOf(Horz);
    // A page is the number of wholly visible cells, at least 1, so a page step never stands still.
    int page = std::max(Horz ? VisibleColCount() : VisibleRowCount(), 1);
    int fixed = FixedOf(Horz);
    switch (LOWORD(WParam)) {
        case SB_LINEUP:
            --first;
            break;
        case SB_LINEDOWN:
            ++first;
            break;
        case SB_PAGEUP:
            first -= page;
            break;
        case SB_PAGEDOWN:
            first += page;
            break;
        case SB_TOP:
            first = fixed;
            break;
        case SB_BOTTOM:
            first = MaxFirst(Horz);
            break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: {
            // Without goThumbTracking, dragging the thumb does not scroll; only its release does.
            if (LOWORD(WParam) == SB_THUMBTRACK && !options_.Contains(goThumbTracking))
                return;
            SCROLLINFO si{};
            si.cbSize = sizeof si;
            si.fMask = SIF_TRACKPOS;
            GetScrollInfo(WindowHandle(), Horz ? SB_HORZ : SB_VERT, &si);
            // The inverse of nPos in UpdateScrollBars. MoveTopLeft clamps whatever this gives.
            first = fixed + si.nTrackPos;
            break;
        }
        default:
            return;
    }
    // Every case only computes a target; MoveTopLeft does the clamping and raises TopLeftChanged
    // if the view moved.
    if (Horz)
        MoveTopLeft(first, topLeft_.Y);
    else
        MoveTopLeft(topLeft_.X, first);
}

void TCustomGrid::Resize()
{
    TCustomControl::Resize();
    // MaxFirst depends on the client size, so a resize can make the current first cell too far on;
    // the max keeps the clamp bounds ordered.
    topLeft_.X = std::clamp(topLeft_.X, fixedCols_, std::max(MaxFirst(true), fixedCols_));
    topLeft_.Y = std::clamp(topLeft_.Y, fixedRows_, std::max(MaxFirst(false), fixedRows_));
    UpdateScrollBars();
    Invalidate();
    PlaceEditor();
}

// ---- Editing -----------------------------------------------------------------------------------------------
bool TCustomGrid::CanEditShow() const
{
    // The editor may show only when editing is on, row select is off, the editor mode is on or
    // always-show is set, the window exists, and the grid is neither being designed nor being
    // destroyed.
    return options_.Contains(goEditing) && !options_.Contains(goRowSelect) &&
           (editorMode_ || options_.Contains(goAlwaysShowEditor)) && HandleAllocated() &&
           !ComponentState().Contains(csDesigning) && !ComponentState().Contains(csDestroying);
}

TInplaceEdit* TCustomGrid::CreateEditor()
{
    return new TInplaceEdit(this);
}

bool TCustomGrid::HasFocus() const
{
    // The grid counts as focused when either its own window or its editor's window has the focus;
    // painting and clicks rely on this.
    HWND f = GetFocus();
    return f && (f == WindowHandle() || (inplaceEdit_ && f == inplaceEdit_->WindowHandle()));
}

void TCustomGrid::SetEditorMode(bool Value)
{
    if (Value)
        ShowEditor();
    else
        HideEditor();
}

void TCustomGrid::ShowEditor()
{
    // The mode is set first because CanEditShow needs it. It is cleared again if UpdateEdit did
    // not end with an editor at a cell.
    editorMode_ = true;
    UpdateEdit();
    if (!inplaceEdit_ || editCell_.X < 0)
        editorMode_ = false;
}

void TCustomGrid::UpdateEdit()
{
    if (!CanEditShow())
        return;
    // The editor is made lazily on first use, and CreateEditor lets a subclass choose its kind.
    if (!inplaceEdit_) {
        inplaceEdit_ = CreateEditor();
        inplaceEdit_->SetGrid(this);
        inplaceEdit_->SetParent(this);
    }
    // Contents are reloaded only when the edited cell changes, so a repeated call does not discard
    // what was typed.
    if (editCell_ != current_) {
        editCell_ = current_;
        inplaceEdit_->UpdateContents();
    }
    // Focus is read before PlaceEditor, which may hand it back to the grid. It moves into the
    // editor only if the grid side held it.
    bool focused = HasFocus();
    PlaceEditor();
    if (focused && inplaceEdit_->Visible() && GetFocus() != inplaceEdit_->WindowHandle())
        ::SetFocus(inplaceEdit_->Handle());
}

void TCustomGrid::PlaceEditor()
{
    if (!inplaceEdit_ || editCell_.X < 0)
        return;
    TRect r = CellRect(editCell_.X, editCell_.Y);
    if (r.Width() <= 0 || r.Height() <= 0) {
        // Scrolled out of sight: what was typed is kept in the cell.
        if (inplaceEdit_->HandleAllocated() && GetFocus() == inplaceEdit_->WindowHandle()) {
            UpdateText();
            ::SetFocus(Handle());
        }
        // editCell_ stays set, so when the cell scrolls back into view the next PlaceEditor puts
        // the editor there again with its text.
        inplaceEdit_->Move(EmptyRect());
        return;
    }
    inplaceEdit_->Move(r);
}

void TCustomGrid::ShowEditorChar(wchar_t Ch)
{
    ShowEditor();
    if (!inplaceEdit_ || !inplaceEdit_->Visible())
        return;
    // The typed character replaces the cell's text, and the selection start goes after it:
    // w.size() is 1.
    std::wstring w(1, Ch);
    std::string s = Utf16ToUtf8(w);
    inplaceEdit_->SetText(s);
    inplaceEdit_->SetSelStart(static_cast<int>(w.size()));
}

void TCustomGrid::UpdateText()
{
    // Writes to the cell only when there is an editor at a cell, its text changed, and the cell
    // may be modified.
    if (!inplaceEdit_ || editCell_.X < 0 || !inplaceEdit_->TextChanged() || !CanEditModify())
        return;
    std::string text = inplaceEdit_->Text();
    SetEditText(editCell_.X, editCell_.Y, text);
    // The stored text becomes the editor's baseline, so an immediate second call writes nothing.
    inplaceEdit_->SetOriginal(text);
}

void TCustomGrid::HideEditor()
{
    if (!inplaceEdit_ || editCell_.X < 0) {
        editorMode_ = false;
        return;
    }
    // Commits first. If the cell throws, the exception leaves before editCell_ is cleared, so the
    // editor stays where it is.
    UpdateText();
    // Read before the editor is moved away, so that the focus can be handed back to the grid and
    // not lost with the hidden editor.
    bool hadFocus = inplaceEdit_->HandleAllocated() && GetFocus() == inplaceEdit_->WindowHandle();
    TGridCoord cell = editCell_;
    editCell_ = TGridCoord{-1, -1};
    editorMode_ = false;
    inplaceEdit_->Move(EmptyRect());
    if (hadFocus && HandleAllocated())
        ::SetFocus(WindowHandle());
    // Repaints the cell the editor covered, now showing the stored text.
    InvalidateCell(cell.X, cell.Y);
}

void TCustomGrid::CancelEdit()
{
    if (!inplaceEdit_ || editCell_.X < 0)
        return;
    // Reloads the cell's own text into the editor and makes it the baseline, which discards what
    // was typed. An always-shown editor stays with the text selected.
    std::string text = GetEditText(editCell_.X, editCell_.Y);
    inplaceEdit_->SetText(text);
    inplaceEdit_->SetOriginal(text);
    if (options_.Contains(goAlwaysShowEditor))
        inplaceEdit_->SelectAll();
    else
        HideEditor();
}

void TCustomGrid::InvalidateEditor()
{
    if (!inplaceEdit_ || editCell_.X < 0)
        return;
    // Forgetting the cell makes UpdateEdit treat the current cell as new and reload its contents.
    editCell_ = TGridCoord{-1, -1};
    if (CanEditShow()) {
        UpdateEdit();
    } else {
        editorMode_ = false;
        inplaceEdit_->Move(EmptyRect());
    }
}

// ---- Moving columns and rows -------------------------------------------------------------------------------
void TCustomGrid::MoveColumn(int FromIndex, int ToIndex)
{
    if (FromIndex < 0 || FromIndex >= colCount_ || ToIndex < 0 || ToIndex >= colCount_)
        IndexOutOfRange();
    if (FromIndex == ToIndex)
        return;
    HideEditor();
    // A custom width travels with its column. Example: widths {10, 20, 30} with column 0 moved to
    // 2 become {20, 30, 10}.
    if (!colWidths_.empty()) {
        int w = colWidths_[static_cast<size_t>(FromIndex)];
        colWidths_.erase(colWidths_.begin() + FromIndex);
        colWidths_.insert(colWidths_.begin() + ToIndex, w);
    }
    // The hook runs after the width has moved and before the layout is recomputed. TDrawGrid
    // passes it on as OnColumnMoved.
    ColumnMoved(FromIndex, ToIndex);
    ColWidthsChanged();
}

void TCustomGrid::MoveRow(int FromIndex, int ToIndex)
{
    if (FromIndex < 0 || FromIndex >= rowCount_ || ToIndex < 0 || ToIndex >= rowCount_)
        IndexOutOfRange();
    if (FromIndex == ToIndex)
        return;
    HideEditor();
    if (!rowHeights_.empty()) {
        int h = rowHeights_[static_cast<size_t>(FromIndex)];
        rowHeights_.erase(rowHeights_.begin() + FromIndex);
        rowHeights_.insert(rowHeights_.begin() + ToIndex, h);
    }
    RowMoved(FromIndex, ToIndex);
    RowHeightsChanged();
}

// ---- Painting ----------------------------------------------------------------------------------------------
void TCustomGrid::Paint()
{
    TCanvas* canvas = Canvas();
    TRect client = ClientRect();
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(Color());
    // The background is filled first, so space past the last cell shows the grid's colour.
    canvas->FillRect(client);

    Axis h = CalcAxis(true), v = CalcAxis(false);
    std::vector<int> cols, rows;
    // Fixed cells are drawn only if they start in view. Scrolling cells run from the top-left one
    // up to the last partly visible one.
    for (int c = 0; c < fixedCols_; ++c)
        if (CellStart(true, c) >= 0)
            cols.push_back(c);
    for (int c = topLeft_.X; c <= h.lastShown; ++c)
        cols.push_back(c);
    for (int r = 0; r < fixedRows_; ++r)
        if (CellStart(false, r) >= 0)
            rows.push_back(r);
    for (int r = topLeft_.Y; r <= v.lastShown; ++r)
        rows.push_back(r);

    bool focused = HasFocus();
    bool rowSelect = options_.Contains(goRowSelect);
    TGridRect sel = Selection();
    // The raised edge on fixed cells is drawn only when both fixed line options are set.
    bool edgeOnFixed = options_.Contains(goFixedVertLine) && options_.Contains(goFixedHorzLine);
    int lwH = LineWidthOf(options_, gridLineWidth_, true), lwV = LineWidthOf(options_, gridLineWidth_, false);

    for (int r : rows) {
        for (int c : cols) {
            TRect rc = CellRect(c, r);
            if (rc.Width() <= 0 || rc.Height() <= 0)
                continue;
            TGridDrawState state;
            // A cell is fixed if either its column or its row is fixed. Fixed cells never count as
            // focused or selected.
            bool fixed = c < fixedCols_ || r < fixedRows_;
            if (fixed) {
                state.Include(gdFixed);
            } else {
                if (focused && c == current_.X && r == current_.Y)
                    state.Include(gdFocused);
                if (sel.Contains(c, r))
                    state.Include(gdSelected);
            }
            canvas->Font()->Assign(Font());
            if (defaultDrawing_) {
                canvas->Brush()->SetStyle(bsSolid);
                if (fixed) {
                    canvas->Brush()->SetColor(fixedColor_);
                } else if (state.Contains(gdSelected) &&
                           (!state.Contains(gdFocused) || options_.Contains(goDrawFocusSelected) || rowSelect)) {
                    canvas->Brush()->SetColor(clHighlight);
                    canvas->Font()->SetColor(clHighlightText);
                } else {
                    canvas->Brush()->SetColor(Color());
                }
                canvas->FillRect(rc);
            }
            // DrawCell is called for every shown cell even when defaultDrawing_ is off, in which
            // case it alone paints the cell.
            DrawCell(c, r, rc, state);
            if (defaultDrawing_ && fixed && edgeOnFixed) {
                RECT er{rc.Left, rc.Top, rc.Right, rc.Bottom};
                DrawEdge(canvas->Handle(), &er, BDR_RAISEDINNER, BF_RECT);
            }
            // The focus rectangle is left out under a visible editor, which covers the cell
            // anyway.
            bool editing = inplaceEdit_ && editCell_.X == c && editCell_.Y == r && inplaceEdit_->Visible();
            if (defaultDrawing_ && state.Contains(gdFocused) && !rowSelect && !editing) {
                canvas->Brush()->SetColor(Color());
                canvas->DrawFocusRect(rc);
            }
        }
    }

    // Grid lines after each shown column and row, fixed ones and the rest by their own options.
    if (!cols.empty() && !rows.empty()) {
        // Lines extend to the end of the last shown row and column plus one line, clipped to the
        // client area.
        int bottom = std::min(CellRect(cols.front(), rows.back()).Bottom + lwV, client.Bottom);
        int right = std::min(CellRect(cols.back(), rows.front()).Right + lwH, client.Right);
        int fixedBottom = v.fixedExtent, fixedRight = h.fixedExtent;
        auto fill = [&](int l, int t, int r, int b, TColor color) {
            if (l >= r || t >= b)
                return;
            canvas->Brush()->SetColor(color);
            canvas->FillRect(Rect(l, t, r, b));
        };
        if (lwH > 0)
            for (int c : cols) {
                int x = CellRect(c, rows.front()).Right;
                bool fixedCol = c < fixedCols_;
                // A fixed vertical line runs the full height within fixed columns, but only across
                // the fixed rows in scrolling columns. There the normal line, in silver, covers
                // the rest.
                if (options_.Contains(goFixedVertLine))
                    fill(x, 0, x + lwH, fixedCol ? bottom : fixedBottom, clBtnShadow);
                if (!fixedCol && options_.Contains(goVertLine))
                    fill(x, fixedBottom, x + lwH, bottom, clSilver);
            }
        if (lwV > 0)
            for (int r : rows) {
                int y = CellRect(cols.front(), r).Bottom;
                bool fixedRow = r < fixedRows_;
                // Same split for horizontal lines: fixed rows get full-width lines, and scrolling
                // rows get the fixed style only across the fixed columns.
                if (options_.Contains(goFixedHorzLine))
                    fill(0, y, fixedRow ? right : fixedRight, y + lwV, clBtnShadow);
                if (!fixedRow && options_.Contains(goHorzLine))
                    fill(fixedRight, y, right, y + lwV, clSilver);
            }
    }

    if (defaultDrawing_ && rowSelect && focused) {
        // In row selection one focus rectangle spans the shown part of the current row, from the
        // top-left column to the last shown column.
        TRect first = CellRect(topLeft_.X, current_.Y), last = CellRect(h.lastShown, current_.Y);
        if (first.Height() > 0 && last.Height() > 0) {
            canvas->Brush()->SetColor(Color());
            canvas->DrawFocusRect(Rect(first.Left, first.Top, last.Right, first.Bottom));
        }
    }
}

// ---- Keys --------------------------------------------------------------------------------------------------
bool TCustomGrid::WantsSpecialKey(WORD Key) const
{
    // Arrows always belong to the grid, and Tab does only with goTabs.
    switch (Key) {
        case VK_LEFT:
        case VK_RIGHT:
        case VK_UP:
        case VK_DOWN:
            return true;
        case VK_TAB:
            return options_.Contains(goTabs);
        // Out of the editor, Enter and Esc belong to the dialog's default and cancel buttons first.
        case VK_RETURN:
        case VK_ESCAPE:
            return editorMode_;
        default:
            return false;
    }
}

void TCustomGrid::KeyDown(WORD& Key, TShiftState Shift)
{
    TCustomControl::KeyDown(Key, Shift);
    // An inherited handler may consume the key by setting it to 0.
    if (Key == 0)
        return;
    // When CanGridAcceptKey refuses, the key is consumed and nothing moves.
    if (!CanGridAcceptKey(Key, Shift)) {
        Key = 0;
        return;
    }
    bool rowSelect = options_.Contains(goRowSelect);
    bool ctrl = Shift.Contains(ssCtrl);
    // Shift extends the range only with goRangeSelect; otherwise the anchor follows the current
    // cell.
    bool moveAnchor = !(Shift.Contains(ssShift) && options_.Contains(goRangeSelect));
    int page = std::max(VisibleRowCount(), 1);
    TGridCoord cur = current_, tl = topLeft_;
    bool keepInView = false; // a scroll by Ctrl+arrow takes the current cell along
    switch (Key) {
        case VK_UP:
            if (ctrl) {
                --tl.Y;
                keepInView = true;
            } else
                --cur.Y;
            break;
        case VK_DOWN:
            if (ctrl) {
                ++tl.Y;
                keepInView = true;
            } else
                ++cur.Y;
            break;
        case VK_LEFT:
            // In row selection, left and right scroll the view instead of moving a cell, and the
            // current cell is not pulled along because the whole row stays selected.
            if (ctrl || rowSelect) {
                --tl.X;
                keepInView = !rowSelect;
            } else
                --cur.X;
            break;
        case VK_RIGHT:
            if (ctrl || rowSelect) {
                ++tl.X;
                keepInView = !rowSelect;
            } else
                ++cur.X;
            break;
        case VK_PRIOR:
            // Ctrl+PgUp goes to the top shown row. PgUp moves both the view and the current cell
            // up a page, and MoveTopLeft clamps the view.
            if (ctrl)
                cur.Y = topLeft_.Y;
            else {
                tl.Y -= page;
                cur.Y -= page;
            }
            break;
        case VK_NEXT:
            if (ctrl)
                cur.Y = std::max(CalcAxis(false).lastFull, topLeft_.Y);
            else {
                tl.Y += page;
                cur.Y += page;
            }
            break;
        case VK_HOME:
            if (ctrl)
                cur = TGridCoord{fixedCols_, fixedRows_};
            else if (rowSelect)
                cur.Y = fixedRows_;
            else
                cur.X = fixedCols_;
            break;
        case VK_END:
            if (ctrl)
                cur = TGridCoord{colCount_ - 1, rowCount_ - 1};
            else if (rowSelect)
                cur.Y = rowCount_ - 1;
            else
                cur.X = colCount_ - 1;
            break;
        case VK_TAB:
            // Alt+Tab, and Tab without goTabs, are left to the system and the dialog.
            if (!options_.Contains(goTabs) || Shift.Contains(ssAlt))
                return;
            // Tab never extends a range. It moves to the next cell and wraps to the next row's
            // first non-fixed column; at the last cell it stays put.
            moveAnchor = true;
            if (rowSelect) {
                cur.Y += Shift.Contains(ssShift) ? -1 : 1;
            } else if (!Shift.Contains(ssShift)) {
                if (cur.X < colCount_ - 1)
                    ++cur.X;
                else if (cur.Y < rowCount_ - 1) {
                    cur.X = fixedCols_;
                    ++cur.Y;
                }
            } else {
                if (cur.X > fixedCols_)
                    --cur.X;
                else if (cur.Y > fixedRows_) {
                    cur.X = colCount_ - 1;
                    --cur.Y;
                }
            }
            break;
        case VK_F2:
            if (options_.Contains(goEditing) && !rowSelect)
                ShowEditor();
            Key = 0;
            return;
        case VK_RETURN:
            if (!options_.Contains(goEditing) || rowSelect)
                return;
            // Enter toggles the editor. With always-show it commits and selects all instead of
            // closing.
            if (editCell_.X >= 0 && editorMode_) {
                if (options_.Contains(goAlwaysShowEditor)) {
                    UpdateText();
                    inplaceEdit_->SelectAll();
                } else {
                    HideEditor();
                }
            } else {
                ShowEditor();
            }
            Key = 0;
            return;
        case VK_ESCAPE:
            // Esc is consumed only when an editor cell exists, so without one it can still reach
            // the dialog's cancel button.
            if (editCell_.X >= 0) {
                CancelEdit();
                Key = 0;
            }
            return;
        default:
            return;
    }
    // Every movement key is consumed, and the target is kept within the non-fixed cells.
    Key = 0;
    cur.X = std::clamp(cur.X, fixedCols_, colCount_ - 1);
    cur.Y = std::clamp(cur.Y, fixedRows_, rowCount_ - 1);
    // The view scrolls first, so that keepInView below works with the new top-left. Example:
    // Ctrl+Down with top row 5 and current row 5 moves the top to 6, then the current row is
    // clamped to 6.
    if (tl != topLeft_)
        MoveTopLeft(tl.X, tl.Y);
    if (keepInView) {
        Axis h = CalcAxis(true), v = CalcAxis(false);
        // The max guards against a view in which no cell is wholly visible.
        cur.X = std::clamp(cur.X, topLeft_.X, std::max(h.lastFull, topLeft_.X));
        cur.Y = std::clamp(cur.Y, topLeft_.Y, std::max(v.lastFull, topLeft_.Y));
    }
    if (cur != current_)
        FocusCell(cur.X, cur.Y, moveAnchor);
}

void TCustomGrid::KeyPress(wchar_t& Key)
{
    TCustomControl::KeyPress(Key);
    // A character the editor passes on is the editor's. One that reaches the grid itself while the editor is up
    // (the focus was moved from the editor to the grid) starts the cell as it would with no editor up.
    const bool editorHasIt =
        editorMode_ && inplaceEdit_ && inplaceEdit_->HandleAllocated() && GetFocus() == inplaceEdit_->WindowHandle();
    if (Key == 0 || editorHasIt)
        return;
    // A key the cell accepts opens the editor with that character as its text.
    if (options_.Contains(goEditing) && !options_.Contains(goRowSelect) && CanEditAcceptKey(Key) && CanEditModify()) {
        ShowEditorChar(Key);
        Key = 0;
    }
}

void TCustomGrid::DoEnter()
{
    // The enter notification is suppressed when the focus comes back from the grid's own editor,
    // which WM_SETFOCUS records in focusFromEditor_.
    if (!focusFromEditor_)
        TCustomControl::DoEnter();
}

void TCustomGrid::DoExit()
{
    // The text is committed first, both when the focus leaves for another control and when it
    // moves into the editor.
    UpdateText();
    // Nor is the focus passing into the grid's own cell editor leaving the grid.
    if (inplaceEdit_ && inplaceEdit_->HandleAllocated() && GetFocus() == inplaceEdit_->WindowHandle())
        return;
    TCustomControl::DoExit();
}

// ---- Mouse -------------------------------------------------------------------------------------------------
int TCustomGrid::SizingIndex(bool Horz, int Pos) const
{
    // A few pixels either side of a border between two shown cells.
    Axis a = CalcAxis(Horz);
    int lw = LineWidthOf(options_, gridLineWidth_, Horz);
    auto check = [&](int i) {
        int s = CellStart(Horz, i);
        if (s < 0)
            return false;
        // The border is taken at the middle of the line after the cell, with a 3-pixel tolerance
        // each side.
        int border = s + Extent(Horz, i) + lw / 2;
        return Pos >= border - 3 && Pos <= border + 3;
    };
    // Shown scrolling cells are searched from the last one back, then the fixed cells. When two
    // borders lie within 3 pixels of the point, the later cell's border wins.
    for (int i = a.lastShown; i >= FirstOf(Horz); --i)
        if (check(i))
            return i;
    for (int i = FixedOf(Horz) - 1; i >= 0; --i)
        if (check(i))
            return i;
    return -1;
}

void TCustomGrid::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    bool hadFocus = HasFocus();
    // The focus is taken first. hadFocus still tells whether this click landed on an already
    // focused grid, which decides about editing.
    if (!hadFocus && CanFocus() && HandleAllocated())
        ::SetFocus(WindowHandle());
    if (Button == mbLeft && !ComponentState().Contains(csDesigning)) {
        TGridCoord cell = MouseCoord(X, Y);
        Axis h = CalcAxis(true), v = CalcAxis(false);
        bool inFixedRows = Y >= 0 && Y < v.fixedExtent, inFixedCols = X >= 0 && X < h.fixedExtent;
        // Sizing starts only from the fixed header band, a column border among the fixed rows or a
        // row border among the fixed columns.
        int sizeCol = inFixedRows && options_.Contains(goColSizing) ? SizingIndex(true, X) : -1;
        int sizeRow = inFixedCols && options_.Contains(goRowSizing) ? SizingIndex(false, Y) : -1;
        if (sizeCol >= 0) {
            HideEditor();
            gridState_ = gsColSizing;
            sizingIndex_ = sizeCol;
            // The cell's start is stored, so that MouseMove can set the width as the mouse
            // position minus this start.
            sizingStart_ = CellStart(true, sizeCol);
            SetCapture(WindowHandle());
        } else if (sizeRow >= 0) {
            HideEditor();
            gridState_ = gsRowSizing;
            sizingIndex_ = sizeRow;
            sizingStart_ = CellStart(false, sizeRow);
            SetCapture(WindowHandle());
        } else if (cell.X >= fixedCols_ && cell.Y < fixedRows_ && cell.Y >= 0 && options_.Contains(goColMoving)) {
            HideEditor();
            gridState_ = gsColMoving;
            moveIndex_ = cell.X;
            SetCapture(WindowHandle());
        } else if (cell.Y >= fixedRows_ && cell.X < fixedCols_ && cell.X >= 0 && options_.Contains(goRowMoving)) {
            HideEditor();
            gridState_ = gsRowMoving;
            moveIndex_ = cell.Y;
            SetCapture(WindowHandle());
        } else if (cell.X >= fixedCols_ && cell.Y >= fixedRows_) {
            // A click on the current cell opens the editor when the grid already had focus or on a
            // double click. Shift always selects instead.
            bool edit = options_.Contains(goEditing) && !options_.Contains(goRowSelect) && !Shift.Contains(ssShift) &&
                        cell == current_ && (hadFocus || Shift.Contains(ssDouble));
            if (edit) {
                ShowEditor();
            } else {
                bool extend = Shift.Contains(ssShift) && options_.Contains(goRangeSelect);
                FocusCell(cell.X, cell.Y, !extend);
                // The drag selection starts only if the cell became current, which SelectCell may
                // have refused.
                if (current_ == cell) {
                    gridState_ = gsSelecting;
                    SetCapture(WindowHandle());
                }
            }
        }
    }
    TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TCustomGrid::MouseMove(TShiftState Shift, int X, int Y)
{
    switch (gridState_) {
        case gsSelecting: {
            if (!options_.Contains(goRangeSelect) && !options_.Contains(goRowSelect))
                break;
            // The position is clamped into the client area, so dragging outside the grid selects
            // the edge cell.
            TGridCoord cell{CellAt(true, std::clamp(X, 0, std::max(ClientWidth() - 1, 0))),
                            CellAt(false, std::clamp(Y, 0, std::max(ClientHeight() - 1, 0)))};
            if (cell.X < fixedCols_ || cell.Y < fixedRows_)
                break;
            if (cell != current_)
                MoveColRow(cell.X, cell.Y, !options_.Contains(goRangeSelect), true);
            break;
        }
        case gsColSizing:
            // Widths are set live on every move, so the column follows the mouse. A negative
            // result becomes 0.
            SetColWidths(sizingIndex_, std::max(X - sizingStart_, 0));
            break;
        case gsRowSizing:
            SetRowHeights(sizingIndex_, std::max(Y - sizingStart_, 0));
            break;
        default:
            break;
    }
    TCustomControl::MouseMove(Shift, X, Y);
}

void TCustomGrid::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TGridState state = gridState_;
    // The state is reset before the capture is released, so the drag is over whatever messages
    // follow.
    gridState_ = gsNormal;
    if (state != gsNormal && GetCapture() == WindowHandle())
        ReleaseCapture();
    if (state == gsColMoving || state == gsRowMoving) {
        bool horz = state == gsColMoving;
        int pos = horz ? X : Y;
        int target = CellAt(horz, std::clamp(pos, 0, std::max((horz ? ClientWidth() : ClientHeight()) - 1, 0)));
        // A drop onto a fixed cell, or outside every cell (-1), or back onto the start cell moves
        // nothing.
        if (target >= FixedOf(horz) && target != moveIndex_) {
            if (horz)
                MoveColumn(moveIndex_, target);
            else
                MoveRow(moveIndex_, target);
        }
        moveIndex_ = -1;
    }
    TCustomControl::MouseUp(Button, Shift, X, Y);
}

// ---- Messages ----------------------------------------------------------------------------------------------
void TCustomGrid::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
        case WM_GETDLGCODE: {
            LRESULT code = DLGC_WANTARROWS;
            // Characters are wanted unless row selection is on without editing, because in that
            // mode there is nothing to type into.
            if (!options_.Contains(goRowSelect) || options_.Contains(goEditing))
                code |= DLGC_WANTCHARS;
            if (options_.Contains(goTabs))
                code |= DLGC_WANTTAB;
            Message.Result = code;
            return;
        }
        case CM_WANTSPECIALKEY:
            Message.Result = WantsSpecialKey(static_cast<WORD>(Message.WParam)) ? 1 : 0;
            return;
        case WM_HSCROLL:
        case WM_VSCROLL:
            // An LParam of 0 means the window's own scroll bars and not a separate scroll bar
            // control.
            if (Message.LParam == 0) {
                ScrollMessage(Message.Msg == WM_HSCROLL, Message.WParam);
                Message.Result = 0;
                return;
            }
            break;
        case WM_MOUSEWHEEL: {
            int delta = GET_WHEEL_DELTA_WPARAM(Message.WParam);
            // The wheel moves the current row by one per message, whatever the size of the delta,
            // and stops at the fixed rows and the last row.
            int row = std::clamp(current_.Y + (delta > 0 ? -1 : 1), fixedRows_, rowCount_ - 1);
            if (row != current_.Y)
                FocusCell(current_.X, row, true);
            Message.Result = 0;
            return;
        }
        case WM_SETFOCUS: {
            // The focus coming back from the grid's own cell editor is no entry into the grid (DoEnter).
            focusFromEditor_ = inplaceEdit_ && inplaceEdit_->HandleAllocated() &&
                               reinterpret_cast<HWND>(Message.WParam) == inplaceEdit_->WindowHandle();
            {
                // The guard clears the flag even if the inherited dispatch throws, so DoEnter is
                // suppressed only for this one message.
                TScopeGuard reset([this] { focusFromEditor_ = false; });
                TCustomControl::Dispatch(Message);
            }
            // Focus changes the highlight and the focus rectangle, so the selection is repainted
            // on both gaining and losing focus.
            InvalidateRect(Selection());
            if (options_.Contains(goAlwaysShowEditor))
                UpdateEdit();
            return;
        }
        case WM_KILLFOCUS:
            TCustomControl::Dispatch(Message);
            InvalidateRect(Selection());
            return;
        case WM_CANCELMODE:
            // Cancel mode ends any drag or sizing and releases the capture, and the message then
            // goes on to the inherited handler.
            if (gridState_ != gsNormal && GetCapture() == WindowHandle())
                ReleaseCapture();
            gridState_ = gsNormal;
            break;
        case WM_SETCURSOR:
            if (LOWORD(Message.LParam) == HTCLIENT && gridState_ == gsNormal) {
                POINT p;
                GetCursorPos(&p);
                ::ScreenToClient(WindowHandle(), &p);
                Axis h = CalcAxis(true), v = CalcAxis(false);
                // The sizing cursor appears only where MouseDown would start sizing: at a border
                // inside the header band, with the matching option set.
                bool col = options_.Contains(goColSizing) && p.y < v.fixedExtent && SizingIndex(true, p.x) >= 0;
                bool row = options_.Contains(goRowSizing) && p.x < h.fixedExtent && SizingIndex(false, p.y) >= 0;
                if (col || row) {
                    ::SetCursor(LoadCursorW(nullptr, col ? IDC_SIZEWE : IDC_SIZENS));
                    Message.Result = 1;
                    return;
                }
            }
            break;
    }
    TCustomControl::Dispatch(Message);
}

// ---- Form data ---------------------------------------------------------------------------------------------
void TCustomGrid::DefineProperties(TFiler& Filer)
{
    TCustomControl::DefineProperties(Filer);
    auto defineSizes = [&](const char* name, bool horz) {
        // Reads a list of integers. Entries past the current count are ignored, each value is
        // clamped to 0 to 32767, and anything other than a list of integers throws.
        auto read = [this, horz](TReader& Reader) {
            const TFormValue& v = Reader.Value();
            if (v.kind != TFormValue::vaList)
                throw EReadError("Invalid property value");
            int n = std::min(static_cast<int>(v.list.size()), CountOf(horz));
            for (int i = 0; i < n; ++i) {
                if (v.list[static_cast<size_t>(i)].kind != TFormValue::vaInteger)
                    throw EReadError("Invalid property value");
                int size = static_cast<int>(std::clamp<int64_t>(v.list[static_cast<size_t>(i)].integer, 0, 32767));
                if (horz)
                    SetColWidths(i, size);
                else
                    SetRowHeights(i, size);
            }
        };
        // Writes every index's extent, defaults included, so that positions in the list keep
        // matching the indices.
        auto write = [this, horz](TWriter& Writer) {
            TFormValue list;
            list.kind = TFormValue::vaList;
            for (int i = 0; i < CountOf(horz); ++i) {
                TFormValue item;
                item.kind = TFormValue::vaInteger;
                item.integer = Extent(horz, i);
                list.list.push_back(item);
            }
            Writer.WriteValue(list);
        };
        const std::vector<int>& sizes = horz ? colWidths_ : rowHeights_;
        int def = horz ? defaultColWidth_ : defaultRowHeight_;
        // The property is written only when some custom size differs from the default; a grid with
        // no custom sizes stores nothing.
        bool hasData = std::any_of(sizes.begin(), sizes.end(), [def](int s) { return s != def; });
        Filer.DefineProperty(name, read, write, hasData);
    };
    defineSizes("ColWidths", true);
    defineSizes("RowHeights", false);
}

// ---- TDrawGrid ---------------------------------------------------------------------------------------------
TDrawGrid::TDrawGrid(TComponent* AOwner) : TCustomGrid(AOwner) {}

void TDrawGrid::Publish(TPublisher<TDrawGrid>& p)
{
    PublishGrid(p);
}

void TDrawGrid::DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState)
{
    // All cell drawing is left to the event handler; the grid itself paints only background, lines
    // and focus.
    OnDrawCell(this, ACol, ARow, ARect, AState);
}

bool TDrawGrid::SelectCell(int ACol, int ARow)
{
    // A move is allowed unless the handler clears the flag.
    bool can = true;
    OnSelectCell(this, ACol, ARow, can);
    return can;
}

std::string TDrawGrid::GetEditText(int ACol, int ARow)
{
    // With no handler setting it, the editor starts with empty text.
    std::string value;
    OnGetEditText(this, ACol, ARow, value);
    return value;
}

void TDrawGrid::SetEditText(int ACol, int ARow, const std::string& Value)
{
    OnSetEditText(this, ACol, ARow, Value);
}

TEditStyle TDrawGrid::GetEditStyle(int ACol, int ARow)
{
    // The simple style is the default, which a handler may change for each cell.
    TEditStyle style = esSimple;
    OnGetEditStyle(this, ACol, ARow, style);
    return style;
}

void TDrawGrid::GetPickListItems(int ACol, int ARow, TStrings* Items)
{
    OnGetPickListItems(this, ACol, ARow, Items);
}

TInplaceEdit* TDrawGrid::CreateEditor()
{
    // The list editor, so that cells can use the styles and pick list items supplied by the
    // handlers above.
    return new TInplaceEditList(this);
}

void TDrawGrid::TopLeftChanged()
{
    OnTopLeftChanged(this);
}
void TDrawGrid::ColumnMoved(int FromIndex, int ToIndex)
{
    OnColumnMoved(this, FromIndex, ToIndex);
}
void TDrawGrid::RowMoved(int FromIndex, int ToIndex)
{
    OnRowMoved(this, FromIndex, ToIndex);
}
