// TStringGrid and the string-list view of its columns and rows.
#include "platform/grids/string_grid.h"

#include "platform/grids/inplace_edit.h"
#include "platform/rtl/exceptions.h"

IMPLEMENT_CLASS(TStringGridStrings)
IMPLEMENT_CLASS(TStringGrid)

namespace {
// Every bounds check in this file throws through here. Being noreturn lets AddObject fall off its
// end without a return value.
[[noreturn]] void IndexOutOfRange()
{
    throw EInvalidGridOperation("Grid index out of range");
}
} // namespace

// ---- TStringGridStrings ------------------------------------------------------------------------------------
TStringGridStrings::TStringGridStrings(TStringGrid* Grid, bool IsCol, int Index)
    : grid_(Grid), isCol_(IsCol), index_(Index)
{}

// A column's length is the grid's row count and a row's length is its column count. Resizing the
// grid changes the length of views that already exist.
int TStringGridStrings::GetCount() const
{
    return isCol_ ? grid_->RowCount() : grid_->ColCount();
}

std::string TStringGridStrings::Get(int Index) const
{
    // Cells takes (column, row). For a column view, index_ fixes the column and Index walks the
    // rows. An Index outside the grid throws from CheckCell.
    return isCol_ ? grid_->Cells(index_, Index) : grid_->Cells(Index, index_);
}

void TStringGridStrings::Put(int Index, const std::string& S)
{
    // Writes go through SetCells, so a view shares the grid's repaint and in-place editor update.
    if (isCol_)
        grid_->SetCells(index_, Index, S);
    else
        grid_->SetCells(Index, index_, S);
}

TObject* TStringGridStrings::GetObject(int Index) const
{
    return isCol_ ? grid_->Objects(index_, Index) : grid_->Objects(Index, index_);
}

// Objects are kept as plain pointers. As with SetObjects, nothing is repainted.
void TStringGridStrings::PutObject(int Index, TObject* AObject)
{
    if (isCol_)
        grid_->SetObjects(index_, Index, AObject);
    else
        grid_->SetObjects(Index, index_, AObject);
}

int TStringGridStrings::Add(const std::string& S)
{
    return AddObject(S, nullptr);
}

// Takes the first cell whose text is empty and whose object is null. For example, a row "a", "",
// "c" receives Add("x") at index 1, and the call returns 1. A cell with empty text but a non-null
// object counts as occupied.
int TStringGridStrings::AddObject(const std::string& S, TObject* AObject)
{
    for (int i = 0; i < Count(); ++i)
        if (Get(i).empty() && !GetObject(i)) {
            Put(i, S);
            PutObject(i, AObject);
            return i;
        }
    // A full line has no room: refusing keeps the caller from believing the text was stored.
    IndexOutOfRange();
}

// A non-TStrings source goes to the base Assign. A string-list source is copied cell by cell, and
// the view keeps the grid's length.
void TStringGridStrings::Assign(const TPersistent* Source)
{
    auto* src = dynamic_cast<const TStrings*>(Source);
    if (!src) {
        TStrings::Assign(Source);
        return;
    }
    // The length is checked before any write, so a source that is too long leaves the line
    // untouched instead of half copied.
    if (src->Count() > Count())
        IndexOutOfRange();
    for (int i = 0; i < Count(); ++i) {
        // A source shorter than the line blanks the rest. For example, 2 strings into a 4-row
        // column give cells 2 and 3 empty text and a null object.
        Put(i, i < src->Count() ? src->Strings(i) : std::string());
        PutObject(i, i < src->Count() ? src->Objects(i) : nullptr);
    }
}

// Clearing blanks every cell's text and object. The length stays, because the grid fixes it.
void TStringGridStrings::Clear()
{
    for (int i = 0; i < Count(); ++i) {
        Put(i, std::string());
        PutObject(i, nullptr);
    }
}

// The length of a line is set by the grid's counts, so removing one element is refused.
void TStringGridStrings::Delete(int)
{
    throw EInvalidGridOperation("Cannot delete a cell line of a grid");
}
void TStringGridStrings::Insert(int, const std::string&)
{
    throw EInvalidGridOperation("Cannot insert into a grid line");
}

// ---- TStringGrid -------------------------------------------------------------------------------------------
TStringGrid::TStringGrid(TComponent* AOwner) : TDrawGrid(AOwner)
{
    // Sizes the cell storage to the counts the base constructor left.
    SizeChanged(0, 0);
}

TStringGrid::~TStringGrid()
{
    // Set before the cells go, so the editor no longer asks for them.
    Destroying();
}

void TStringGrid::Publish(TPublisher<TStringGrid>& p)
{
    PublishGrid(p);
}

// Rows are resized first, then every row, so cells still inside the new bounds keep their text and
// object at the same [row][col].
void TStringGrid::SizeChanged(int OldColCount, int OldRowCount)
{
    // Cells added by growing start with empty text and a null object.
    cells_.resize(static_cast<size_t>(RowCount()));
    for (auto& row : cells_)
        row.resize(static_cast<size_t>(ColCount()));
    // Views of columns or rows that no longer exist are destroyed here, so pointers Cols or Rows
    // gave for them stop being valid. Growing adds no views; Cols and Rows create them when first
    // asked.
    if (cols_.size() > static_cast<size_t>(ColCount()))
        cols_.resize(static_cast<size_t>(ColCount()));
    if (rows_.size() > static_cast<size_t>(RowCount()))
        rows_.resize(static_cast<size_t>(RowCount()));
    TDrawGrid::SizeChanged(OldColCount, OldRowCount);
}

void TStringGrid::CheckCell(int ACol, int ARow) const
{
    if (ACol < 0 || ARow < 0 || ACol >= ColCount() || ARow >= RowCount())
        IndexOutOfRange();
}

const std::string& TStringGrid::Cells(int ACol, int ARow) const
{
    CheckCell(ACol, ARow);
    // The reference points into cells_ and lasts only until the next resize or move of a column or
    // row.
    return At(ACol, ARow).text;
}

void TStringGrid::SetCells(int ACol, int ARow, const std::string& Value)
{
    CheckCell(ACol, ARow);
    Cell& c = At(ACol, ARow);
    // An unchanged value skips both the repaint and the editor update.
    if (c.text == Value)
        return;
    c.text = Value;
    InvalidateCell(ACol, ARow);
    // The editor over this cell shows the new text (unless the user is changing it right now).
    if (auto* e = InplaceEditor(); e && EditorMode() && Col() == ACol && Row() == ARow && !e->TextChanged()) {
        e->SetText(Value);
        // Resetting the original after the text keeps TextChanged false, so a later edit is still
        // measured against the stored value.
        e->SetOriginal(Value);
    }
}

TObject* TStringGrid::Objects(int ACol, int ARow) const
{
    CheckCell(ACol, ARow);
    return At(ACol, ARow).object;
}

// Unlike SetCells, this does not repaint the cell.
void TStringGrid::SetObjects(int ACol, int ARow, TObject* Value)
{
    CheckCell(ACol, ARow);
    At(ACol, ARow).object = Value;
}

TStrings* TStringGrid::Cols(int Index)
{
    if (Index < 0 || Index >= ColCount())
        IndexOutOfRange();
    // cols_ grows to Index + 1 on demand, with empty slots for columns never asked for. For
    // example, Cols(3) on an empty cols_ makes 4 slots, and only slot 3 is filled. Later calls
    // return the same view.
    if (cols_.size() <= static_cast<size_t>(Index))
        cols_.resize(static_cast<size_t>(Index) + 1);
    auto& p = cols_[static_cast<size_t>(Index)];
    if (!p)
        p = std::make_unique<TStringGridStrings>(this, true, Index);
    return p.get();
}

// Same lazy creation as Cols, over rows_ and the row count.
TStrings* TStringGrid::Rows(int Index)
{
    if (Index < 0 || Index >= RowCount())
        IndexOutOfRange();
    if (rows_.size() <= static_cast<size_t>(Index))
        rows_.resize(static_cast<size_t>(Index) + 1);
    auto& p = rows_[static_cast<size_t>(Index)];
    if (!p)
        p = std::make_unique<TStringGridStrings>(this, false, Index);
    return p.get();
}

void TStringGrid::DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState)
{
    // The text is drawn 2 pixels in from the cell's top-left. The base drawing then runs for the
    // same cell.
    if (DefaultDrawing())
        Canvas()->TextRect(ARect, ARect.Left + 2, ARect.Top + 2, Cells(ACol, ARow));
    TDrawGrid::DrawCell(ACol, ARow, ARect, AState);
}

// OnGetEditText may change what the editor shows without changing the stored cell.
std::string TStringGrid::GetEditText(int ACol, int ARow)
{
    std::string value = Cells(ACol, ARow);
    if (OnGetEditText)
        OnGetEditText(this, ACol, ARow, value);
    return value;
}

void TStringGrid::SetEditText(int ACol, int ARow, const std::string& Value)
{
    // The cell is stored before the base call runs.
    SetCells(ACol, ARow, Value);
    TDrawGrid::SetEditText(ACol, ARow, Value);
}

void TStringGrid::ColumnMoved(int FromIndex, int ToIndex)
{
    // Each row's cell is erased and then reinserted, so ToIndex counts positions after the
    // removal. For example, a b c d moved 0 to 2 gives b c a d. Existing column views keep their
    // index and now show whichever column sits there.
    for (auto& row : cells_) {
        Cell c = std::move(row[static_cast<size_t>(FromIndex)]);
        row.erase(row.begin() + FromIndex);
        row.insert(row.begin() + ToIndex, std::move(c));
    }
    Invalidate();
    TDrawGrid::ColumnMoved(FromIndex, ToIndex);
}

void TStringGrid::RowMoved(int FromIndex, int ToIndex)
{
    // The whole row vector is moved the same way, erased first and inserted at ToIndex. Row views
    // keep their index.
    auto row = std::move(cells_[static_cast<size_t>(FromIndex)]);
    cells_.erase(cells_.begin() + FromIndex);
    cells_.insert(cells_.begin() + ToIndex, std::move(row));
    Invalidate();
    TDrawGrid::RowMoved(FromIndex, ToIndex);
}
