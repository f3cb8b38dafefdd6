// TCustomDBGrid, TDBGrid, their columns, data link and in-place editor.
#include "platform/db/dbgrids.h"

#include "platform/classes/filer.h"
#include "platform/db/dbctrls.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/scope_guard.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/winapi.h"

#include <algorithm>

// Other units can point at this object so that this unit is linked in, the same way
// kDataControlsLink in dbctrls.h keeps the data controls.
const char kDataGridLinked = 1;

IMPLEMENT_CLASS(TColumnTitle)
IMPLEMENT_CLASS(TColumn)
IMPLEMENT_CLASS(TDBGridColumns)
IMPLEMENT_CLASS(TGridDataLink)
IMPLEMENT_CLASS(TCustomDBGrid)
IMPLEMENT_CLASS(TDBGrid)
IMPLEMENT_CLASS(TDBGridInplaceEdit)

namespace {

// True in the two states where the current row holds changes that are not posted yet: a row being
// edited and a row being inserted.
bool EditModes(TDataSetState s)
{
    return s == dsEdit || s == dsInsert;
}

// Fields whose value is not text a user types into a cell.
bool IsTextType(TFieldType t)
{
    // Blob, memo, graphic, OLE and byte fields answer false, and every other type answers true.
    // CanEditAcceptKey uses the answer to refuse typed characters, and CanEditModify uses it to
    // refuse editing unless the field has an OnSetText handler.
    switch (t) {
        case ftBlob:
        case ftMemo:
        case ftGraphic:
        case ftFmtMemo:
        case ftParadoxOle:
        case ftBytes:
        case ftVarBytes:
            return false;
        default:
            return true;
    }
}

// Turns the data grid's options into the plain grid's. For example, {dgEditing,
// dgAlwaysShowEditor, dgRowSelect} gives only goRowSelect, because row selection and cell editing
// are not combined.
TGridOptions GridOptionsFor(TDBGridOptions o)
{
    TGridOptions g;
    if (o.Contains(dgColLines))
        g += TGridOptions{goFixedVertLine, goVertLine};
    if (o.Contains(dgRowLines))
        g += TGridOptions{goFixedHorzLine, goHorzLine};
    if (o.Contains(dgColumnResize))
        g += TGridOptions{goColSizing, goColMoving};
    if (o.Contains(dgTabs))
        g.Include(goTabs);
    if (o.Contains(dgRowSelect)) {
        g.Include(goRowSelect);
    } else {
        if (o.Contains(dgEditing))
            g.Include(goEditing);
        // The editor is kept on screen only when editing is allowed at all.
        if (o.Contains(dgEditing) && o.Contains(dgAlwaysShowEditor))
            g.Include(goAlwaysShowEditor);
    }
    return g;
}

// The pixels a cell's text keeps free: 2 before it, 3 after it.
constexpr int CellTextMargins = 5;

// Text in a cell: two pixels in from the aligned side, clipped, on the canvas's brush. Text wider than the cell
// starts at its left edge whatever the alignment, so what is cut off is its end, never a number's sign or
// leading digits. Returns the width the text needs, margins included.
int WriteCellText(TCanvas* Canvas, const TRect& R, const std::string& Text, TAlignment Alignment)
{
    // Worked example: for a 100-pixel cell and 40-pixel text, right alignment starts at R.Right -
    // 43 and centring at R.Left + 30. For 98-pixel text, 98 + 5 > 100, so the text starts at
    // R.Left + 2.
    const int w = Canvas->TextWidth(Text);
    int x = R.Left + 2;
    if (Alignment != taLeftJustify && w + CellTextMargins <= R.Width())
        x = Alignment == taRightJustify ? R.Right - w - 3 : R.Left + (R.Width() - w) / 2;
    // Centred vertically. A row lower than the text starts it at the top instead of above the
    // cell.
    int y = R.Top + std::max((R.Height() - Canvas->TextHeight("Áy")) / 2, 0);
    Canvas->TextRect(R, x, y, Text);
    // DefaultDrawColumnCell compares this width with the cell's width to decide whether a number
    // column must grow.
    return w + CellTextMargins;
}

// Raises a reentrancy counter (layoutLock_, syncing_ or loading_) for one scope and lowers it when
// the scope ends, also when an exception leaves it. Nested scopes simply count higher, and the
// guarded code tests only for non-zero.
struct Counter {
    int& n;
    explicit Counter(int& c) : n(c) { ++n; }
    ~Counter() { --n; }
};

} // namespace

// ---- TColumnTitle ------------------------------------------------------------------------------------------
TColumnTitle::TColumnTitle(TColumn* Column) : column_(Column), font_(std::make_unique<TFont>())
{
    // A font change made through this object marks the title's font as its own. The copies Font()
    // takes from the grid are excluded by syncingFont_.
    font_->OnChange = TNotifyEvent(this, &TColumnTitle::FontChanged);
}

TColumnTitle::~TColumnTitle() = default;

void TColumnTitle::Publish(TPublisher<TColumnTitle>& p)
{
    p.Enum("Alignment", &TColumnTitle::Alignment, &TColumnTitle::SetAlignment, taLeftJustify);
    p.String("Caption", &TColumnTitle::Caption, &TColumnTitle::SetCaption).Stored(&TColumnTitle::IsCaptionStored);
    p.Color("Color", &TColumnTitle::Color, &TColumnTitle::SetColor).Stored(&TColumnTitle::IsColorStored);
    p.Object("Font", &TColumnTitle::Font).Stored(&TColumnTitle::IsFontStored);
}

TPersistent* TColumnTitle::GetOwner() const
{
    return column_;
}

std::string TColumnTitle::Caption() const
{
    // The caption comes from the first that applies: the explicit caption, the field's display
    // label while the dataset is active, then the bare field name. A column on "Amount" with no
    // caption shows the field's label, or "Amount" while the dataset is closed.
    if (captionSet_)
        return caption_;
    if (TField* f = column_->Field())
        return f->DisplayLabel();
    return column_->FieldName();
}

void TColumnTitle::SetCaption(const std::string& Value)
{
    // Setting a value equal to the caption now shown still makes it explicit, so from then on it
    // no longer follows the field's label.
    if (captionSet_ && Value == caption_)
        return;
    caption_ = Value;
    captionSet_ = true;
    column_->Changed();
}

TFont* TColumnTitle::Font() const
{
    // While no font of its own is set, every read copies the grid's TitleFont again, so later
    // title font changes show through. The copy runs with syncingFont_ raised so FontChanged does
    // not mistake it for a user change.
    if (!fontSet_) {
        auto* self = const_cast<TColumnTitle*>(this);
        if (TCustomDBGrid* g = column_->Grid()) {
            self->syncingFont_ = true;
            self->font_->Assign(g->TitleFont());
            self->syncingFont_ = false;
        }
    }
    return font_.get();
}

void TColumnTitle::FontChanged(TObject*)
{
    if (syncingFont_)
        return;
    // Any other change, such as the program setting a property on the returned font, makes the
    // font the title's own, and it stops following the grid.
    fontSet_ = true;
    column_->Changed();
}

TColor TColumnTitle::Color() const
{
    // Without an explicit colour the title follows the grid's FixedColor, or clBtnFace when the
    // column is in no grid.
    if (colorSet_)
        return color_;
    TCustomDBGrid* g = column_->Grid();
    return g ? g->FixedColor() : clBtnFace;
}

void TColumnTitle::SetColor(TColor Value)
{
    if (colorSet_ && Value == color_)
        return;
    color_ = Value;
    colorSet_ = true;
    column_->Changed();
}

void TColumnTitle::SetAlignment(TAlignment Value)
{
    if (Value == alignment_)
        return;
    alignment_ = Value;
    column_->Changed();
}

void TColumnTitle::Assign(const TPersistent* Source)
{
    auto* t = dynamic_cast<const TColumnTitle*>(Source);
    if (!t) {
        TPersistent::Assign(Source);
        return;
    }
    caption_ = t->caption_;
    captionSet_ = t->captionSet_;
    // Only an explicitly set font is copied. Otherwise fontSet_ stays false and the next Font()
    // read syncs from the grid's title font.
    if (t->fontSet_)
        font_->Assign(t->font_.get());
    fontSet_ = t->fontSet_;
    color_ = t->color_;
    colorSet_ = t->colorSet_;
    alignment_ = t->alignment_;
    // One change notice for the whole copy, rather than one per property.
    column_->Changed();
}

// ---- TColumn -----------------------------------------------------------------------------------------------
TColumn::TColumn(TCollection* Collection)
    : TCollectionItem(nullptr), title_(std::make_unique<TColumnTitle>(this)), font_(std::make_unique<TFont>()),
      pickList_(std::make_unique<TStringList>())
{
    // Same scheme as the title: only changes the column did not make itself set fontSet_.
    font_->OnChange = TNotifyEvent(this, &TColumn::FontChanged);
    // Joins the collection only now that its parts exist: the grid lays the columns out on every change.
    SetCollection(Collection);
}

TColumn::~TColumn()
{
    // Out of the collection while the parts still exist, so the grid's new layout never sees them half gone.
    SetCollection(nullptr);
}

void TColumn::Publish(TPublisher<TColumn>& p)
{
    p.Enum("Alignment", &TColumn::Alignment, &TColumn::SetAlignment).Stored(&TColumn::IsAlignmentStored);
    p.Enum("ButtonStyle", &TColumn::ButtonStyle, &TColumn::SetButtonStyle, cbsAuto);
    p.Color("Color", &TColumn::Color, &TColumn::SetColor).Stored(&TColumn::IsColorStored);
    p.Integer("DropDownRows", &TColumn::DropDownRows, &TColumn::SetDropDownRows, 7);
    p.String("FieldName", &TColumn::FieldName, &TColumn::SetFieldName);
    p.Object("Font", &TColumn::Font).Stored(&TColumn::IsFontStored);
    p.Strings("PickList", &TColumn::PickList);
    p.Boolean("ReadOnly", &TColumn::ReadOnly, &TColumn::SetReadOnly, false);
    p.Object("Title", &TColumn::Title);
    p.Boolean("Visible", &TColumn::Visible, &TColumn::SetVisible, true);
    p.Integer("Width", &TColumn::Width, &TColumn::SetWidth).Stored(&TColumn::IsWidthStored);
}

// Null when the column is not in a grid's column collection; every default then falls back to a
// fixed value (width 64, clWindow, left alignment).
TCustomDBGrid* TColumn::Grid() const
{
    auto* c = dynamic_cast<TDBGridColumns*>(Collection());
    return c ? c->Grid() : nullptr;
}

void TColumn::Changed()
{
    // Changing a column the grid made keeps every column as it now is, declared from here on.
    TCustomDBGrid* g = Grid();
    // layoutLock_ is raised while the grid itself builds or adjusts its columns, so those changes
    // keep the default_ flags. A change from outside, such as the program setting a width, clears
    // every flag: Customized() then answers true and LayoutChanged keeps the columns instead of
    // rebuilding them.
    if (default_ && g && !g->layoutLock_) {
        auto* cols = g->Columns();
        for (int i = 0; i < cols->Count(); ++i)
            cols->Items(i)->default_ = false;
    }
    // The collection's Update passes the change on to the grid's LayoutChanged unless the grid is
    // loading or being destroyed.
    TCollectionItem::Changed(false);
}

void TColumn::SetFieldName(const std::string& Value)
{
    if (Value == fieldName_)
        return;
    fieldName_ = Value;
    Changed();
}

// Null when the column has no grid or no field name, when the dataset is missing or closed, or
// when the dataset has no field of that name.
TField* TColumn::Field() const
{
    TCustomDBGrid* g = Grid();
    if (!g || fieldName_.empty())
        return nullptr;
    TDataSet* ds = g->DataLink()->DataSet();
    return ds && ds->Active() ? ds->FindField(fieldName_) : nullptr;
}

int TColumn::Width() const
{
    // Without an explicit width the column takes the grid's width for its field, so it changes as
    // the field appears and disappears.
    if (widthSet_)
        return width_;
    TCustomDBGrid* g = Grid();
    return g ? g->DefaultColumnWidth(Field()) : 64;
}

void TColumn::SetWidth(int Value)
{
    // Negative widths become 0, the same width SetColumnAttributes gives a hidden column.
    Value = std::max(Value, 0);
    if (widthSet_ && Value == width_)
        return;
    width_ = Value;
    widthSet_ = true;
    Changed();
}

TFont* TColumn::Font() const
{
    // Reading the font of a column without its own font first copies the grid's current font.
    if (!fontSet_)
        const_cast<TColumn*>(this)->RefreshDefaultFont();
    return font_.get();
}

// Also called for every column from the grid's FontChanged. A column with its own font, or without
// a grid, keeps its font as it is.
void TColumn::RefreshDefaultFont()
{
    TCustomDBGrid* g = Grid();
    if (fontSet_ || !g)
        return;
    syncingFont_ = true;
    font_->Assign(g->Font());
    syncingFont_ = false;
}

void TColumn::FontChanged(TObject*)
{
    if (syncingFont_)
        return;
    fontSet_ = true;
    Changed();
}

// Without an explicit colour the column follows the grid's Color, or clWindow outside a grid.
TColor TColumn::Color() const
{
    if (colorSet_)
        return color_;
    TCustomDBGrid* g = Grid();
    return g ? g->Color() : clWindow;
}

void TColumn::SetColor(TColor Value)
{
    if (colorSet_ && Value == color_)
        return;
    color_ = Value;
    colorSet_ = true;
    Changed();
}

// Without an explicit alignment the column takes the field's alignment, or left when the field
// cannot be found.
TAlignment TColumn::Alignment() const
{
    if (alignmentSet_)
        return alignment_;
    TField* f = Field();
    return f ? f->Alignment() : taLeftJustify;
}

void TColumn::SetAlignment(TAlignment Value)
{
    if (alignmentSet_ && Value == alignment_)
        return;
    alignment_ = Value;
    alignmentSet_ = true;
    Changed();
}

void TColumn::SetReadOnly(bool Value)
{
    if (Value == readOnly_)
        return;
    readOnly_ = Value;
    Changed();
}

void TColumn::SetVisible(bool Value)
{
    if (Value == visible_)
        return;
    visible_ = Value;
    Changed();
}

// A column without a field name takes the collection item's default name.
std::string TColumn::DisplayName() const
{
    return fieldName_.empty() ? TCollectionItem::DisplayName() : fieldName_;
}

void TColumn::Assign(const TPersistent* Source)
{
    auto* c = dynamic_cast<const TColumn*>(Source);
    if (!c) {
        TCollectionItem::Assign(Source);
        return;
    }
    // Fields are copied directly, with the set flags included, so values that were following the
    // grid or field keep following them. One Changed at the end announces the whole copy.
    fieldName_ = c->fieldName_;
    title_->Assign(c->title_.get());
    width_ = c->width_;
    widthSet_ = c->widthSet_;
    if (c->fontSet_)
        font_->Assign(c->font_.get());
    fontSet_ = c->fontSet_;
    color_ = c->color_;
    colorSet_ = c->colorSet_;
    alignment_ = c->alignment_;
    alignmentSet_ = c->alignmentSet_;
    readOnly_ = c->readOnly_;
    visible_ = c->visible_;
    pickList_->Assign(c->pickList_.get());
    buttonStyle_ = c->buttonStyle_;
    dropDownRows_ = c->dropDownRows_;
    Changed();
}

// ---- TDBGridColumns ----------------------------------------------------------------------------------------
TDBGridColumns::TDBGridColumns(TCustomDBGrid* Grid) : TCollection(TColumn::StaticClass(), Grid), grid_(Grid) {}

// An empty collection or one holding only grid-made columns answers false, and the grid then
// builds its columns from the dataset's visible fields.
bool TDBGridColumns::Customized() const
{
    for (int i = 0; i < Count(); ++i)
        if (!Items(i)->IsDefault())
            return true;
    return false;
}

void TDBGridColumns::RebuildColumns()
{
    // After the clear no column is declared, so the next layout makes the columns from the fields
    // again.
    Clear();
}

void TDBGridColumns::Update(TCollectionItem*)
{
    // A loading grid gets its single layout from Loaded, and a grid being destroyed needs none.
    if (grid_ && !grid_->ComponentState().Contains(csLoading) && !grid_->ComponentState().Contains(csDestroying))
        grid_->LayoutChanged();
}

// ---- TGridDataLink -----------------------------------------------------------------------------------------
void TGridDataLink::ActiveChanged()
{
    // Opening or closing the dataset changes which fields exist, so it is handled as a layout
    // change.
    grid_->LayoutChanged();
}
void TGridDataLink::DataSetChanged()
{
    grid_->DataChanged();
}
void TGridDataLink::DataSetScrolled(int Distance)
{
    // The distance is not used: the buffer has already moved, and DataChanged reads where the grid
    // now stands.
    grid_->Scroll(Distance);
}
void TGridDataLink::Reset()
{
    // Reached from Esc in KeyDown through the link.
    grid_->ResetRow();
}
void TGridDataLink::EditingChanged()
{
    grid_->EditingChanged();
}
void TGridDataLink::LayoutChanged()
{
    grid_->LayoutChanged();
}
void TGridDataLink::RecordChanged(TField* Field)
{
    grid_->RecordChanged(Field);
}
void TGridDataLink::UpdateData()
{
    // The link asks for pending data before a post. The grid writes the editor's text into the
    // field unless it is syncing itself.
    grid_->UpdateData();
}

// ---- TCustomDBGrid: construction ---------------------------------------------------------------------------
TCustomDBGrid::TCustomDBGrid(TComponent* AOwner)
    : TCustomGrid(AOwner), dataLink_(std::make_unique<TGridDataLink>(this)),
      columns_(std::make_unique<TDBGridColumns>(this)), titleFont_(std::make_unique<TFont>())
{
    // The collection's property name, under which its columns are stored.
    columns_->SetPropName("Columns");
    // The title font starts as a copy of the control's font and is independent of it from then on.
    titleFont_->Assign(Font());
    // A title font change can change the title row's height, so the grid measures again and lays
    // out again.
    titleFont_->OnChange = TNotifyEvent([this](TObject*) {
        MeasureFont();
        LayoutChanged();
    });
    width_ = 320;
    height_ = 120;
    // The plain grid keeps the horizontal bar; the vertical one tells where the dataset stands.
    TCustomGrid::SetScrollBars(ssHorizontal);
    // Measured before the first layout, so row heights and default column widths exist when
    // SetColumnAttributes uses them.
    MeasureFont();
    SetColumnAttributes();
}

TCustomDBGrid::~TCustomDBGrid()
{
    // csDestroying is set first. The callbacks that unlinking sets off (ActiveChanged to
    // LayoutChanged, DataChanged, EditingChanged) then return at once instead of laying out a
    // half-destroyed grid.
    Destroying();
    dataLink_->SetDataSource(nullptr);
    DestroyHandle();
}

void TCustomDBGrid::SetDataSource(TDataSource* Value)
{
    if (Value == dataLink_->DataSource())
        return;
    // The free notification moves from the old data source to the new one, so Notification hears
    // when the current data source is freed.
    if (TDataSource* old = dataLink_->DataSource())
        RemoveFreeNotification(old);
    dataLink_->SetDataSource(Value);
    if (Value)
        FreeNotification(Value);
    LayoutChanged();
}

void TCustomDBGrid::Notification(TComponent* AComponent, TOperation Operation)
{
    TCustomGrid::Notification(AComponent, Operation);
    // When the grid's own data source is freed, the grid lets go of it, so the link never keeps a
    // pointer to a freed component.
    if (Operation == opRemove && dataLink_ && AComponent == dataLink_->DataSource())
        SetDataSource(nullptr);
}

void TCustomDBGrid::Loaded()
{
    // Update and LayoutChanged ignore changes while loading, so this is the one layout that takes
    // in everything loaded.
    TCustomGrid::Loaded();
    LayoutChanged();
}

void TCustomDBGrid::DefineProperties(TFiler& Filer)
{
    // Widths live in the columns: the plain grid's lists of sizes are not stored.
    TCustomControl::DefineProperties(Filer);
}

void TCustomDBGrid::SetOptions(TDBGridOptions Value)
{
    if (Value == options_)
        return;
    options_ = Value;
    LayoutChanged();
}

void TCustomDBGrid::SetReadOnly(bool Value)
{
    if (Value == readOnly_)
        return;
    readOnly_ = Value;
    // Only turning read-only on puts the editor away. Turning it off leaves the editor to appear
    // at the next edit.
    if (Value)
        HideEditor();
}

void TCustomDBGrid::CreateParams(TCreateParams& Params)
{
    TCustomGrid::CreateParams(Params);
    // The window always has a vertical bar, which UpdateVertScrollBar drives from the dataset's
    // position rather than from the grid's rows.
    Params.Style |= WS_VSCROLL;
}

void TCustomDBGrid::InitializeHandle()
{
    TCustomGrid::InitializeHandle();
    // Lays out again once the window exists: the row count needs ClientHeight, and the scroll bar
    // needs the handle.
    LayoutChanged();
}

void TCustomDBGrid::FontChanged()
{
    TCustomGrid::FontChanged();
    MeasureFont();
    // Columns without a font of their own take the new font; the others keep theirs.
    for (int i = 0; i < columns_->Count(); ++i)
        columns_->Items(i)->RefreshDefaultFont();
    LayoutChanged();
}

void TCustomDBGrid::MeasureFont()
{
    // Measures on a screen device context. The average character width is never below 1, so
    // charWidth_ can multiply column widths without giving 0.
    auto measure = [](TFont* font, int& height, int& avg) {
        HDC dc = GetDC(nullptr);
        HGDIOBJ old = SelectObject(dc, font->Handle());
        TEXTMETRICW tm{};
        GetTextMetricsW(dc, &tm);
        SelectObject(dc, old);
        ReleaseDC(nullptr, dc);
        height = tm.tmHeight;
        avg = std::max(static_cast<int>(tm.tmAveCharWidth), 1);
    };
    int h = 13, titleH = 13, titleAvg = 7;
    measure(Font(), h, charWidth_);
    measure(titleFont_.get(), titleH, titleAvg);
    // The row height changes below must not start a layout or turn grid-made columns into declared
    // ones, so layoutLock_ is held around them.
    ++layoutLock_;
    // Rows are 4 pixels taller than the text: a 13-pixel font gives 17-pixel rows.
    SetDefaultRowHeight(h + 4);
    if (TitleOffset() && RowCount() > 0)
        SetRowHeights(0, titleH + 4);
    --layoutLock_;
}

int TCustomDBGrid::DefaultColumnWidth(TField* Field) const
{
    if (!Field)
        return DefaultColWidth();
    // Worked example: DisplayWidth 10 with the label "Amount" (6 characters) gives 10 characters.
    // At a character width of 7 that is 10 * 7 + 4 = 74 pixels. Any count is held between 2 and 60
    // characters.
    int chars = std::max(Field->DisplayWidth(), static_cast<int>(Utf8ToUtf16(Field->DisplayLabel()).size()));
    return std::clamp(chars, 2, 60) * charWidth_ + 4;
}

// ---- Layout ------------------------------------------------------------------------------------------------
TColumn* TCustomDBGrid::ColumnAt(int ACol) const
{
    // With the indicator column shown (offset 1), grid column 0 gives null and grid column 1 gives
    // column item 0. Grid columns beyond the collection also give null.
    int i = ACol - IndicatorOffset();
    return i >= 0 && i < columns_->Count() ? columns_->Items(i) : nullptr;
}

int TCustomDBGrid::SelectedIndex() const
{
    // -1 while the indicator column is current.
    return Col() - IndicatorOffset();
}

void TCustomDBGrid::SetSelectedIndex(int Value)
{
    // Indexes outside the collection are ignored.
    if (Value >= 0 && Value < columns_->Count())
        SetCol(Value + IndicatorOffset());
}

TField* TCustomDBGrid::SelectedField() const
{
    TColumn* c = ColumnAt(Col());
    return c ? c->Field() : nullptr;
}

void TCustomDBGrid::LayoutChanged()
{
    // A call made while a layout runs, while loading or while being destroyed does nothing, so a
    // layout never starts from inside another.
    if (layoutLock_ || ComponentState().Contains(csLoading) || ComponentState().Contains(csDestroying))
        return;
    {
        Counter lock(layoutLock_);
        TDataSet* ds = dataLink_->Active() ? dataLink_->DataSet() : nullptr;
        // When no column is declared, the columns are made again from the dataset's visible fields
        // and marked as the grid's own. The change notices this sets off reach LayoutChanged while
        // layoutLock_ is held, so they are ignored.
        if (!columns_->Customized()) {
            TUpdateGuard update(columns_.get());
            columns_->Clear();
            for (int i = 0; ds && i < ds->FieldCount(); ++i) {
                TField* f = ds->Fields(i);
                if (!f->Visible())
                    continue;
                TColumn* c = columns_->Add();
                c->fieldName_ = f->FieldName();
                c->default_ = true;
            }
        } else {
            // With declared columns, only leftover grid-made ones are removed. The loop runs
            // backwards so a deletion does not shift the indexes still to be visited.
            for (int i = columns_->Count() - 1; i >= 0; --i)
                if (columns_->Items(i)->IsDefault())
                    delete columns_->Items(i);
        }
        SetColumnAttributes();
        UpdateRowCount();
    }
    // Run after the lock is released, because moving the current cell can start editor and
    // selection work that must not see a locked layout.
    SyncCurrentRow();
    UpdateVertScrollBar();
    Invalidate();
}

void TCustomDBGrid::SetColumnAttributes()
{
    Counter lock(layoutLock_);
    const int ind = IndicatorOffset(), title = TitleOffset();
    const int n = columns_->Count();
    // Keeps at least one data column even with no columns, so the grid always has a cell beside
    // the fixed ones.
    SetColCount(std::max(n, 1) + ind);
    // There must be at least one row beyond the title row before it can be made fixed.
    if (RowCount() < title + 1)
        SetRowCount(title + 1);
    SetFixedCols(ind);
    SetFixedRows(title);
    TCustomGrid::SetOptions(GridOptionsFor(options_));
    // The indicator column is a fixed 12 pixels wide.
    if (ind)
        SetColWidths(0, 12);
    for (int i = 0; i < n; ++i) {
        TColumn* c = columns_->Items(i);
        // Hidden columns stay in the grid with width 0, so grid column positions keep matching
        // column item indexes.
        SetColWidths(i + ind, c->Visible() ? c->Width() : 0);
    }
    if (title) {
        int h = 13, avg = 7;
        HDC dc = GetDC(nullptr);
        HGDIOBJ old = SelectObject(dc, titleFont_->Handle());
        TEXTMETRICW tm{};
        if (GetTextMetricsW(dc, &tm))
            h = tm.tmHeight, avg = tm.tmAveCharWidth;
        SelectObject(dc, old);
        ReleaseDC(nullptr, dc);
        (void)avg;
        // The title row is 4 pixels taller than the title font's text.
        SetRowHeights(0, h + 4);
    } else if (RowHeights(0) != DefaultRowHeight()) {
        SetRowHeights(0, DefaultRowHeight()); // the title row's height does not stay with a data row
    }
}

void TCustomDBGrid::UpdateRowCount()
{
    // syncing_ makes SelectCell and SetEditText ignore the cell changes that resizing the row
    // count sets off.
    Counter sync(syncing_);
    const int title = TitleOffset();
    if (dataLink_->DataSource()) {
        // As many rows as fit in full below the titles: the window never needs the grid to scroll.
        int lw = options_.Contains(dgRowLines) ? GridLineWidth() : 0;
        int avail = ClientHeight() - (title ? RowHeights(0) + lw : 0);
        // Worked example: ClientHeight 120, a 19-pixel title row, 1-pixel lines and 17-pixel rows
        // give avail = 120 - 20 = 100 and n = 100 / 18 = 5 records buffered. There is always at
        // least 1.
        int n = std::max(avail / std::max(DefaultRowHeight() + lw, 1), 1);
        if (dataLink_->BufferCount() != n)
            dataLink_->SetBufferCount(n);
    }
    // An empty or closed dataset still shows one blank data row.
    int rows = dataLink_->Active() ? std::max(dataLink_->RecordCount(), 1) : 1;
    if (RowCount() != title + rows)
        SetRowCount(title + rows);
}

void TCustomDBGrid::SyncCurrentRow()
{
    if (!dataLink_->Active())
        return;
    Counter sync(syncing_);
    // The grid row of the dataset's current buffer record, held within the data rows. With a title
    // row, active record 3 is grid row 4.
    auto wanted = [this] { return std::clamp(TitleOffset() + dataLink_->ActiveRecord(), FixedRows(), RowCount() - 1); };
    // Putting the editor away may move the dataset once more (the focus coming back to the grid runs the
    // program's own handlers): the row is read after that, or the grid would stay on a row the dataset has left.
    if (wanted() != Row() && EditorMode()) {
        HideEditor();
        if (!dataLink_->Active())
            return;
    }
    int row = wanted();
    // The move runs under syncing_, so SelectCell does not take it for a user's move and move the
    // dataset back.
    if (row != Row())
        MoveColRow(Col(), row, true, false);
    // The grid never scrolls itself: the first data row stays at the top, and scrolling is done by
    // the dataset's buffer.
    if (TopRow() != FixedRows())
        MoveTopLeft(LeftCol(), FixedRows());
}

void TCustomDBGrid::ReloadEditor()
{
    TInplaceEdit* e = InplaceEditor();
    // Only an editor that is open and shown is reloaded.
    if (!e || !EditorMode() || !e->HandleAllocated() || !e->Visible())
        return;
    TDataSet* ds = dataLink_->DataSet();
    // What the user typed into a row still being edited stays.
    if (e->TextChanged() && ds && EditModes(ds->State()))
        return;
    // Raised so the text UpdateContents puts into the editor is not taken for typing or written
    // back into the field.
    Counter sync(syncing_);
    e->UpdateContents();
}

void TCustomDBGrid::DataChanged()
{
    if (ComponentState().Contains(csDestroying))
        return;
    // The order matters: the row count must fit the buffer before the current row is placed, and
    // the editor is reloaded only for the row then current.
    UpdateRowCount();
    SyncCurrentRow();
    ReloadEditor();
    UpdateVertScrollBar();
    Invalidate();
}

void TCustomDBGrid::Scroll(int)
{
    DataChanged();
}

void TCustomDBGrid::EditingChanged()
{
    if (ComponentState().Contains(csDestroying))
        return;
    // Editing state changes the indicator between an arrow, an I-beam and a star, and the current
    // row's cells.
    if (IndicatorOffset())
        InvalidateCell(0, Row());
    InvalidateRow(Row());
}

void TCustomDBGrid::RecordChanged(TField*)
{
    if (ComponentState().Contains(csDestroying))
        return;
    InvalidateRow(Row());
    ReloadEditor();
}

void TCustomDBGrid::UpdateData()
{
    // UpdateText writes the editor's text into the field through SetEditText.
    if (!syncing_)
        UpdateText();
}

// ---- Vertical scroll bar -----------------------------------------------------------------------------------
void TCustomDBGrid::UpdateVertScrollBar()
{
    if (!HandleAllocated())
        return;
    // Left zeroed when there is no data, so the bar gets a range of 0 and shows nothing to scroll.
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    TDataSet* ds = dataLink_->Active() ? dataLink_->DataSet() : nullptr;
    if (ds && !ds->IsEmpty()) {
        if (!ds->Filtered() && ds->State() != dsInsert) {
            // One bar position per record. With 50 records and RecNo 12 the range is 0 to 49 and
            // the thumb sits at 11. When every record fits in the grid, the range becomes 0.
            int n = ds->RecordCount();
            si.nMax = std::max(n - 1, 0);
            si.nPage = 1;
            si.nPos = std::max(ds->RecNo() - 1, 0);
            if (n <= dataLink_->RecordCount())
                si.nMax = 0;
        } else if (dataLink_->RecordCount() < dataLink_->BufferCount()) {
            // The rows do not fill the grid: every one of them is in view, and there is nothing to scroll.
            si.nMax = 0;
        } else {
            // Where a filtered set stands is known only at its ends.
            si.nMax = 4;
            si.nPage = 1;
            // The thumb is at the top at the first record, at the bottom at the last, and in the
            // middle anywhere between.
            si.nPos = ds->Bof() ? 0 : ds->Eof() ? 4 : 2;
        }
    }
    SetScrollInfo(WindowHandle(), SB_VERT, &si, TRUE);
}

void TCustomDBGrid::VertScroll(WPARAM WParam)
{
    TDataSet* ds = dataLink_->Active() ? dataLink_->DataSet() : nullptr;
    if (!ds)
        return;
    // A page is the number of records the grid shows, at least 1.
    int page = std::max(dataLink_->RecordCount(), 1);
    switch (LOWORD(WParam)) {
        case SB_LINEUP:
            MoveRecord(-1, false);
            break;
        case SB_LINEDOWN:
            MoveRecord(1, false);
            break;
        case SB_PAGEUP:
            MoveRecord(-page, false);
            break;
        case SB_PAGEDOWN:
            MoveRecord(page, false);
            break;
        case SB_TOP:
            ds->First();
            break;
        case SB_BOTTOM:
            ds->Last();
            break;
        case SB_THUMBPOSITION: {
            SCROLLINFO si{};
            si.cbSize = sizeof si;
            si.fMask = SIF_TRACKPOS | SIF_RANGE;
            GetScrollInfo(WindowHandle(), SB_VERT, &si);
            // An unfiltered set goes straight to the record number under the thumb. A filtered one
            // can only be sent to its first or last record, so a drop between the ends does
            // nothing.
            if (!ds->Filtered())
                ds->SetRecNo(si.nTrackPos + 1);
            else if (si.nTrackPos <= 0)
                ds->First();
            else if (si.nTrackPos >= si.nMax)
                ds->Last();
            break;
        }
        default:
            break;
    }
}

// ---- Moving between rows -----------------------------------------------------------------------------------
bool TCustomDBGrid::CanAppend() const
{
    TDataSet* ds = dataLink_->DataSet();
    // Requires an active, modifiable dataset, editing in the options, and neither the grid nor the
    // link read-only.
    return ds && dataLink_->Active() && options_.Contains(dgEditing) && !readOnly_ && !dataLink_->ReadOnly() &&
           ds->CanModify();
}

bool TCustomDBGrid::MoveRecord(int Distance, bool Append)
{
    TDataSet* ds = dataLink_->DataSet();
    // Returns whether the current record changed: false with no active dataset or a distance of 0.
    if (!ds || !dataLink_->Active() || Distance == 0)
        return false;
    TInplaceEdit* e = InplaceEditor();
    bool typed = e && EditorMode() && e->TextChanged();
    // A new row nobody filled in: going down keeps it rather than posting an empty row or adding another.
    if (Distance > 0 && ds->State() == dsInsert && !ds->Modified() && !typed)
        return false;
    const bool wasInserting = ds->State() == dsInsert;
    int moved = ds->MoveBy(Distance);
    // Moving down from the last record appends a new row when appending is allowed. The Down and
    // Tab keys ask for this; the scroll bar and the wheel do not.
    if (Append && Distance > 0 && moved == 0 && ds->Eof() && CanAppend()) {
        ds->Append();
        return true;
    }
    // A row being inserted is posted by the move: that is a move too, even when no row follows it.
    return moved != 0 || (wasInserting && ds->State() != dsInsert);
}

void TCustomDBGrid::ResetRow()
{
    TDataSet* ds = dataLink_->DataSet();
    TInplaceEdit* e = InplaceEditor();
    // "typed" means the editor is open and its text differs from the field's.
    bool typed = e && EditorMode() && e->TextChanged();
    if (typed) {
        Counter sync(syncing_);
        // The editor's text goes back to the field's value, so Esc drops what was typed into the
        // cell.
        e->UpdateContents();
    }
    // Esc drops what is typed into the cell; a row with nothing else changed goes back as it was.
    if (ds && EditModes(ds->State()) && (!typed || !ds->Modified()))
        ds->Cancel();
}

bool TCustomDBGrid::SelectCell(int ACol, int ARow)
{
    // Cell changes the grid makes itself, and any change while the dataset is closed, are allowed
    // without moving the dataset.
    if (syncing_ || !dataLink_->Active())
        return true;
    // OnColExit fires before the move, while the old column is still current.
    if (ACol != Col())
        ColExit();
    int dataRow = ARow - TitleOffset();
    int current = dataLink_->ActiveRecord();
    if (dataRow != current) {
        // Only rows holding a buffered record can be chosen.
        if (dataRow < 0 || dataRow >= dataLink_->RecordCount())
            return false;
        MoveRecord(dataRow - current, false);
        // Moving the dataset resyncs the grid through the link. The move is accepted only when the
        // grid row followed: with a title row, going from active record 2 to grid row 4 moves the
        // dataset by 1.
        return Row() == ARow;
    }
    return true;
}

void TCustomDBGrid::Click()
{
    // OnColEnter fires only when the current column differs from the one last entered.
    if (Col() != enteredCol_) {
        enteredCol_ = Col();
        ColEnter();
    }
    TCustomGrid::Click();
}

void TCustomDBGrid::ColEnter()
{
    OnColEnter(this);
}
void TCustomDBGrid::ColExit()
{
    OnColExit(this);
}
void TCustomDBGrid::EditButtonClick()
{
    OnEditButtonClick(this);
}

bool TCustomDBGrid::AcquireFocus()
{
    // Takes the focus for the grid unless the grid or its editor already has it. The answer is
    // always true.
    if (HandleAllocated() && CanFocus() && GetFocus() != WindowHandle()) {
        TInplaceEdit* e = InplaceEditor();
        if (!e || GetFocus() != e->WindowHandle())
            ::SetFocus(WindowHandle());
    }
    return true;
}

// ---- Keys and mouse ----------------------------------------------------------------------------------------
bool TCustomDBGrid::CanGridAcceptKey(WORD, TShiftState)
{
    // With the dataset closed the base grid gets no keys.
    return dataLink_->Active();
}

void TCustomDBGrid::KeyDown(WORD& Key, TShiftState Shift)
{
    TDataSet* ds = dataLink_->DataSet();
    if (!dataLink_->Active() || !ds) {
        TCustomGrid::KeyDown(Key, Shift);
        return;
    }
    // Keys the grid handles as dataset moves. Every other key, and these keys with other shift
    // states, go to the base grid.
    const bool ctrl = Shift.Contains(ssCtrl), plain = !ctrl && !Shift.Contains(ssShift) && !Shift.Contains(ssAlt);
    bool mine = false;
    switch (Key) {
        case VK_UP:
        case VK_DOWN:
        case VK_PRIOR:
        case VK_NEXT:
        case VK_ESCAPE:
            mine = !Shift.Contains(ssAlt);
            break;
        case VK_HOME:
        case VK_END:
            mine = ctrl;
            break;
        case VK_INSERT:
            mine = plain;
            break;
        case VK_DELETE:
            mine = ctrl;
            break;
        case VK_TAB:
            // Tab past the last cell goes on to the next record (a new one after the last).
            mine = options_.Contains(dgTabs) && !Shift.Contains(ssShift) && !Shift.Contains(ssAlt) &&
                   Col() == ColCount() - 1 && Row() == RowCount() - 1 && !options_.Contains(dgRowSelect);
            break;
        default:
            break;
    }
    if (!mine) {
        TCustomGrid::KeyDown(Key, Shift);
        return;
    }
    // OnKeyDown handlers run first and can keep the grid from acting by setting Key to 0.
    TCustomControl::KeyDown(Key, Shift); // OnKeyDown
    if (Key == 0)
        return;
    const WORD k = Key;
    // The key is taken, so the base grid does not also move the cell.
    Key = 0;
    const int page = std::max(dataLink_->RecordCount(), 1);
    switch (k) {
        case VK_UP:
            // Up on a new row nobody filled in drops that row instead of posting an empty record.
            if (ds->State() == dsInsert && !ds->Modified() &&
                !(InplaceEditor() && EditorMode() && InplaceEditor()->TextChanged()))
                ds->Cancel();
            else
                MoveRecord(-1, false);
            break;
        case VK_DOWN:
            MoveRecord(1, true);
            break;
        case VK_PRIOR:
            MoveRecord(-page, false);
            break;
        case VK_NEXT:
            MoveRecord(page, false);
            break;
        case VK_HOME:
            ds->First();
            break;
        case VK_END:
            ds->Last();
            break;
        case VK_ESCAPE:
            dataLink_->Reset();
            if (!options_.Contains(dgAlwaysShowEditor))
                HideEditor();
            break;
        case VK_INSERT:
            // Insert adds a row at the current position, and only when appending is allowed.
            if (CanAppend())
                ds->Insert();
            break;
        case VK_DELETE:
            // Ctrl+Del only calls OnDeleteRecord; the grid itself deletes nothing.
            if (OnDeleteRecord)
                OnDeleteRecord(this);
            break;
        case VK_TAB:
            // On to the first cell of the next row, also of a new row after a new row.
            if (MoveRecord(1, true))
                MoveColRow(FixedCols(), Row(), true, true);
            break;
    }
}

void TCustomDBGrid::KeyPress(wchar_t& Key)
{
    TCustomGrid::KeyPress(Key);
}

bool TCustomDBGrid::CanEditAcceptKey(wchar_t Key)
{
    // Control characters never start the editor.
    if (Key < L' ')
        return false;
    TColumn* c = ColumnAt(Col());
    TField* f = c ? c->Field() : nullptr;
    return f && IsTextType(f->DataType());
}

void TCustomDBGrid::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TGridState before = GridState();
    TCustomGrid::MouseUp(Button, Shift, X, Y);
    // OnCellClick fires only for a left click that ends in the plain or selecting state, not after
    // sizing or moving a column, and only on a data cell of an active dataset.
    if (Button != mbLeft || (before != gsNormal && before != gsSelecting))
        return;
    TGridCoord cell = MouseCoord(X, Y);
    if (cell.X >= IndicatorOffset() && cell.Y >= TitleOffset() && dataLink_->Active())
        if (TColumn* c = ColumnAt(cell.X))
            OnCellClick(c);
}

void TCustomDBGrid::Resize()
{
    TCustomGrid::Resize();
    if (ComponentState().Contains(csLoading))
        return;
    // A new height changes how many rows fit, so the buffer, the current row and the bar follow.
    UpdateRowCount();
    SyncCurrentRow();
    UpdateVertScrollBar();
}

bool TCustomDBGrid::FocusInside() const
{
    HWND f = GetFocus();
    // True when the grid or any child window of it, such as its editor, has the focus.
    return f && HandleAllocated() && (f == WindowHandle() || IsChild(WindowHandle(), f));
}

void TCustomDBGrid::DoExit()
{
    // Focus passing to the grid's own editor is not leaving the grid.
    TCustomGrid::DoExit();
    // Only a focus that has left both the grid and its editor counts as leaving.
    if (!FocusInside())
        FocusLeft();
}

void TCustomDBGrid::FocusLeft()
{
    TDataSet* ds = dataLink_->DataSet();
    // With dgCancelOnExit, a new row nobody filled in is dropped when the focus leaves the grid.
    if (options_.Contains(dgCancelOnExit) && ds && dataLink_->Active() && ds->State() == dsInsert && !ds->Modified())
        ds->Cancel();
}

void TCustomDBGrid::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
        case WM_VSCROLL:
            // An LParam of 0 marks the window's own scroll bar, which this grid drives itself;
            // messages from a scroll bar control go to the base grid.
            if (Message.LParam == 0) {
                VertScroll(Message.WParam);
                Message.Result = 0;
                return;
            }
            break;
        case WM_MOUSEWHEEL:
            // Each wheel message moves one record, whatever its delta: up goes back and down goes
            // forward, never appending.
            MoveRecord(GET_WHEEL_DELTA_WPARAM(Message.WParam) > 0 ? -1 : 1, false);
            Message.Result = 0;
            return;
        case CM_WANTSPECIALKEY:
            // A row being edited or inserted takes Esc before the dialog's cancel button does.
            if (static_cast<WORD>(Message.WParam) == VK_ESCAPE && dataLink_->Active() &&
                EditModes(dataLink_->DataSet()->State())) {
                Message.Result = 1;
                return;
            }
            break;
    }
    TCustomGrid::Dispatch(Message);
}

// ---- Editing -----------------------------------------------------------------------------------------------
bool TCustomDBGrid::CanEditShow() const
{
    // The editor is never shown during a layout, with the dataset closed, or on the indicator
    // column.
    return !layoutLock_ && dataLink_->Active() && ColumnAt(Col()) && TCustomGrid::CanEditShow();
}

bool TCustomDBGrid::CanEditModify()
{
    if (readOnly_ || !dataLink_->Active() || dataLink_->ReadOnly())
        return false;
    TColumn* c = ColumnAt(Col());
    if (!c || c->ReadOnly())
        return false;
    TField* f = c->Field();
    // A non-text field can still be edited when it has an OnSetText handler that turns text into
    // its value.
    return f && f->CanModify() && (IsTextType(f->DataType()) || f->OnSetText);
}

int TCustomDBGrid::GetEditLimit()
{
    TColumn* c = ColumnAt(Col());
    TField* f = c ? c->Field() : nullptr;
    // String fields limit the editor to the field's size; every other type gets 0.
    return f && f->DataType() == ftString ? f->Size() : 0;
}

std::string TCustomDBGrid::GetEditText(int ACol, int)
{
    TColumn* c = ColumnAt(ACol);
    TField* f = c ? c->Field() : nullptr;
    return f ? f->Text() : std::string();
}

void TCustomDBGrid::SetEditText(int ACol, int, const std::string& Value)
{
    // Text written while the grid syncs its editor is not the user's and is not stored.
    if (syncing_)
        return;
    TColumn* c = ColumnAt(ACol);
    TField* f = c ? c->Field() : nullptr;
    if (!f)
        return;
    // The row goes into edit state first; when it cannot, the text is dropped.
    if (!dataLink_->Editing() && !dataLink_->Edit())
        return;
    f->SetText(Value);
}

void TCustomDBGrid::EditorTextChanged()
{
    // The first change of a cell's text puts the row into edit state.
    if (syncing_ || !dataLink_->Active() || dataLink_->Editing())
        return;
    dataLink_->Edit();
}

TEditStyle TCustomDBGrid::GetEditStyle(int ACol, int)
{
    TColumn* c = ColumnAt(ACol);
    if (!c || c->ButtonStyle() == cbsNone)
        return esSimple;
    // An ellipsis column uses the list style to get its button. An automatic column gets a
    // drop-down only when its pick list has items.
    return c->ButtonStyle() == cbsEllipsis || c->PickList()->Count() > 0 ? esPickList : esSimple;
}

void TCustomDBGrid::GetPickListItems(int ACol, int, TStrings* Items)
{
    // An ellipsis column gets no items: its button calls OnEditButtonClick instead of opening a
    // list.
    if (TColumn* c = ColumnAt(ACol); c && c->ButtonStyle() != cbsEllipsis)
        Items->Assign(c->PickList());
}

TInplaceEdit* TCustomDBGrid::CreateEditor()
{
    return new TDBGridInplaceEdit(this);
}

void TCustomDBGrid::ColumnMoved(int FromIndex, int ToIndex)
{
    int ind = IndicatorOffset();
    // Moves involving the indicator column are ignored.
    if (FromIndex < ind || ToIndex < ind)
        return;
    // The grid has already moved its column. layoutLock_ keeps the collection's change notice from
    // starting a new layout.
    Counter lock(layoutLock_);
    columns_->Items(FromIndex - ind)->SetIndex(ToIndex - ind);
}

void TCustomDBGrid::ColWidthsChanged()
{
    // Widths the user dragged go into the columns. This runs under layoutLock_, so resizing keeps
    // grid-made columns the grid's, and the widths the grid sets itself are not copied back.
    if (!layoutLock_) {
        Counter lock(layoutLock_);
        for (int i = 0; i < columns_->Count() && i + IndicatorOffset() < ColCount(); ++i) {
            TColumn* c = columns_->Items(i);
            int w = ColWidths(i + IndicatorOffset());
            if (c->Visible() && w != c->Width())
                c->SetWidth(w);
        }
    }
    TCustomGrid::ColWidthsChanged();
}

// ---- Drawing -----------------------------------------------------------------------------------------------
TIndicatorKind TCustomDBGrid::IndicatorKind(int ARow) const
{
    if (!dataLink_->Active())
        return ikNone;
    int dataRow = ARow - TitleOffset();
    // Only the dataset's current record gets an indicator, and it shows the dataset's state.
    if (dataRow < 0 || dataRow >= dataLink_->RecordCount() || dataRow != dataLink_->ActiveRecord())
        return ikNone;
    switch (dataLink_->DataSet()->State()) {
        case dsEdit:
            return ikEdit;
        case dsInsert:
            return ikInsert;
        default:
            return ikCurrent;
    }
}

void TCustomDBGrid::DrawIndicator(const TRect& R, TIndicatorKind Kind)
{
    if (Kind == ikNone)
        return;
    TCanvas* cv = Canvas();
    // The figures are drawn around the cell's centre.
    int cx = (R.Left + R.Right) / 2, cy = (R.Top + R.Bottom) / 2;
    cv->Pen()->SetColor(clBlack);
    cv->Brush()->SetColor(clBlack);
    switch (Kind) {
        case ikCurrent: // an arrow pointing at the row
            cv->Polygon({Point(cx - 2, cy - 4), Point(cx + 2, cy), Point(cx - 2, cy + 4)});
            break;
        case ikEdit: // an I-beam
            cv->MoveTo(cx - 2, cy - 5);
            cv->LineTo(cx + 3, cy - 5);
            cv->MoveTo(cx, cy - 5);
            cv->LineTo(cx, cy + 6);
            cv->MoveTo(cx - 2, cy + 5);
            cv->LineTo(cx + 3, cy + 5);
            break;
        case ikInsert: // a star
            cv->MoveTo(cx, cy - 4);
            cv->LineTo(cx, cy + 5);
            cv->MoveTo(cx - 4, cy);
            cv->LineTo(cx + 5, cy);
            cv->MoveTo(cx - 3, cy - 3);
            cv->LineTo(cx + 4, cy + 4);
            cv->MoveTo(cx + 3, cy - 3);
            cv->LineTo(cx - 4, cy + 4);
            break;
        default:
            break;
    }
}

void TCustomDBGrid::DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState)
{
    TCanvas* cv = Canvas();
    const bool title = TitleOffset() && ARow == 0;
    if (IndicatorOffset() && ACol == 0) {
        // The title row's indicator cell stays blank.
        if (!title)
            DrawIndicator(ARect, IndicatorKind(ARow));
        return;
    }
    TColumn* col = ColumnAt(ACol);
    if (!col)
        return;
    if (title) {
        cv->Font()->Assign(col->Title()->Font());
        cv->Brush()->SetStyle(bsSolid);
        cv->Brush()->SetColor(col->Title()->Color());
        WriteCellText(cv, ARect, col->Title()->Caption(), col->Title()->Alignment());
        // The raised title edge is drawn only when both kinds of grid lines are on.
        if (DefaultDrawing() && options_.Contains(dgColLines) && options_.Contains(dgRowLines)) {
            RECT er{ARect.Left, ARect.Top, ARect.Right, ARect.Bottom};
            DrawEdge(cv->Handle(), &er, BDR_RAISEDINNER, BF_RECT);
        }
        return;
    }
    const int dataRow = ARow - TitleOffset();
    // Rows below the last record show the grid's colour only: their buffers hold nothing (the row of an empty
    // table is not a selected row either).
    if (!dataLink_->Active() || dataRow < 0 || dataRow >= dataLink_->RecordCount()) {
        cv->Brush()->SetStyle(bsSolid);
        cv->Brush()->SetColor(Color());
        cv->FillRect(ARect);
        return;
    }
    HWND focus = GetFocus();
    bool focused =
        HandleAllocated() && (focus == WindowHandle() || (InplaceEditor() && focus == InplaceEditor()->WindowHandle()));
    // A selected cell is highlighted while the grid or its editor has the focus, or always with
    // dgAlwaysShowSelection. The focused cell itself is highlighted only in row select mode.
    bool highlight = AState.Contains(gdSelected) && (focused || options_.Contains(dgAlwaysShowSelection)) &&
                     (!AState.Contains(gdFocused) || options_.Contains(dgRowSelect));
    cv->Font()->Assign(col->Font());
    cv->Brush()->SetStyle(bsSolid);
    if (highlight) {
        cv->Brush()->SetColor(clHighlight);
        cv->Font()->SetColor(clHighlightText);
    } else {
        cv->Brush()->SetColor(col->Color());
    }
    const int old = dataLink_->ActiveRecord();
    // The link's active record is switched to the row being drawn, so the fields read that row's
    // buffer. The guard puts it back even when drawing throws.
    dataLink_->SetActiveRecord(dataRow);
    TScopeGuard restore([&] { dataLink_->SetActiveRecord(old); });
    // With default drawing, the text is drawn first and then the program's OnDrawColumnCell draws
    // over it.
    if (DefaultDrawing())
        DefaultDrawColumnCell(ARect, ACol - IndicatorOffset(), col, AState);
    DrawColumnCell(ARect, ACol - IndicatorOffset(), col, AState);
}

void TCustomDBGrid::DefaultDrawColumnCell(const TRect& Rect, int, TColumn* Column, TGridDrawState)
{
    TField* f = Column ? Column->Field() : nullptr;
    // A number column that needs more room is noted, not widened here. Worked example: at width
    // 60, a cell text needing 75 pixels notes 60 + 75 - 60 = 75.
    const int need = WriteCellText(Canvas(), Rect, f ? f->DisplayText() : std::string(),
                                   Column ? Column->Alignment() : taLeftJustify);
    // A number that does not fit widens its column once the grid is painted (see Paint).
    if (need > Rect.Width() && dynamic_cast<TNumericField*>(f))
        tooNarrow_.push_back({Column, Column->Width() + need - Rect.Width()});
}

void TCustomDBGrid::Paint()
{
    // DefaultDrawColumnCell fills tooNarrow_ while the base grid paints the cells.
    tooNarrow_.clear();
    TCustomGrid::Paint();
    // Cutting a number short would show another number (an expense without its minus reads as an income):
    // a column of numbers is as wide as the widest number it has shown.
    std::vector<std::pair<TColumn*, int>> widen;
    // The list is taken out first, since setting widths below can start painting that fills it
    // again.
    widen.swap(tooNarrow_);
    // Held: a column the grid made stays the grid's (its columns are not declared by this).
    Counter lock(layoutLock_);
    for (const auto& [column, width] : widen) {
        // A column already at least as wide, for example one noted twice, is left alone.
        if (column->Width() >= width)
            continue;
        column->SetWidth(width);
        // The grid's own width list is set at once as well, so the next paint uses the new width.
        SetColWidths(ColumnIndexToGridCol(column->Index()), width);
    }
}

void TCustomDBGrid::DrawColumnCell(const TRect& Rect, int DataCol, TColumn* Column, TGridDrawState State)
{
    OnDrawColumnCell(this, Rect, DataCol, Column, State);
}

// ---- TDBGrid -----------------------------------------------------------------------------------------------
void TDBGrid::Publish(TPublisher<TDBGrid>& p)
{
    PublishWinControl(p, {.color = clWindow, .tabStop = true});
    p.Enum("BorderStyle", &TDBGrid::BorderStyle, &TDBGrid::SetBorderStyle, bsSingle);
    // Columns are stored only when at least one is declared. The grid-made columns are rebuilt
    // from the fields when the form is loaded.
    p.Collection("Columns", &TDBGrid::Columns).stored = [](const TObject* o) {
        return static_cast<const TDBGrid*>(o)->Columns()->Customized();
    };
    p.Component("DataSource", &TDBGrid::DataSource, &TDBGrid::SetDataSource);
    p.Boolean("DefaultDrawing", &TDBGrid::DefaultDrawing, &TDBGrid::SetDefaultDrawing, true);
    p.Color("FixedColor", &TDBGrid::FixedColor, &TDBGrid::SetFixedColor, clBtnFace);
    p.Set("Options", &TDBGrid::Options, &TDBGrid::SetOptions, kDefaultDBGridOptions);
    p.Boolean("ReadOnly", &TDBGrid::ReadOnly, &TDBGrid::SetReadOnly, false);
    p.Object("TitleFont", &TDBGrid::TitleFont);
    PUBLISH_CONTROL_EVENT(TDBGrid, OnCellClick);
    PUBLISH_CONTROL_EVENT(TDBGrid, OnColEnter);
    PUBLISH_CONTROL_EVENT(TDBGrid, OnColExit);
    PUBLISH_CONTROL_EVENT(TDBGrid, OnDeleteRecord);
    PUBLISH_CONTROL_EVENT(TDBGrid, OnDrawColumnCell);
    PUBLISH_CONTROL_EVENT(TDBGrid, OnEditButtonClick);
}

bool TDBGrid::SelectCell(int ACol, int ARow)
{
    bool can = true;
    // OnSelectCell is asked only for moves that are not the grid's own syncing.
    if (OnSelectCell && !Syncing())
        OnSelectCell(this, ACol, ARow, can);
    return can && TCustomDBGrid::SelectCell(ACol, ARow);
}

// ---- TDBGridInplaceEdit ------------------------------------------------------------------------------------
TCustomDBGrid* TDBGridInplaceEdit::DBGrid() const
{
    TCustomGrid* g = Grid();
    // Null while the grid is being destroyed, so the editor's late callbacks do not reach a
    // half-destroyed grid.
    return g && !g->ComponentState().Contains(csDestroying) ? dynamic_cast<TCustomDBGrid*>(g) : nullptr;
}

void TDBGridInplaceEdit::UpdateContents()
{
    // loading_ tells Change and SetTextBuf that the text is the field's value, not typing.
    Counter loading(loading_);
    TCustomDBGrid* g = DBGrid();
    TColumn* c = g ? g->ColumnAt(g->Col()) : nullptr;
    // Whether the current column shows an ellipsis button, read again each time the editor loads a
    // cell.
    ellipsis_ = c && c->ButtonStyle() == cbsEllipsis;
    TInplaceEditList::UpdateContents();
}

void TDBGridInplaceEdit::Change()
{
    // Only a real typed change puts the row into edit state.
    if (!loading_ && TextChanged())
        if (TCustomDBGrid* g = DBGrid())
            g->EditorTextChanged();
    TInplaceEditList::Change();
}

void TDBGridInplaceEdit::SetTextBuf(const std::string& Value)
{
    TInplaceEditList::SetTextBuf(Value);
    // The editor is a multi-line window, which reports no change for text it is given (the first typed
    // character, a value from the list).
    if (!loading_ && TextChanged())
        if (TCustomDBGrid* g = DBGrid())
            g->EditorTextChanged();
}

void TDBGridInplaceEdit::DoExit()
{
    TInplaceEditList::DoExit();
    // When the focus goes somewhere other than the grid, the typed text is written into the field
    // first, and then the grid's own leaving rules run.
    if (TCustomDBGrid* g = DBGrid(); g && !g->FocusInside()) {
        g->UpdateText();
        g->FocusLeft();
    }
}

void TDBGridInplaceEdit::KeyDown(WORD& Key, TShiftState Shift)
{
    // F4, Ctrl+Enter and Alt+Up or Alt+Down act as the button. On an ellipsis column they call
    // OnEditButtonClick instead of opening a list.
    bool button = Key == VK_F4 || (Key == VK_RETURN && Shift.Contains(ssCtrl)) ||
                  ((Key == VK_DOWN || Key == VK_UP) && Shift.Contains(ssAlt));
    if (ellipsis_ && button) {
        Key = 0;
        if (TCustomDBGrid* g = DBGrid())
            g->EditButtonClick();
        return;
    }
    TInplaceEditList::KeyDown(Key, Shift);
}

void TDBGridInplaceEdit::Dispatch(TMessage& Message)
{
    if (ellipsis_) {
        switch (Message.Msg) {
            case WM_LBUTTONDOWN:
            case WM_LBUTTONDBLCLK: {
                // The coordinates are signed shorts, so positions left of or above the window stay
                // negative.
                TPoint p = Point(static_cast<short>(LOWORD(static_cast<DWORD>(Message.LParam))),
                                 static_cast<short>(HIWORD(static_cast<DWORD>(Message.LParam))));
                if (ButtonRect().Contains(p)) {
                    // A click on the button takes the focus for the editor before the grid's
                    // handler runs.
                    if (GetFocus() != WindowHandle())
                        ::SetFocus(WindowHandle());
                    if (TCustomDBGrid* g = DBGrid())
                        g->EditButtonClick();
                    Message.Result = 0;
                    return;
                }
                break;
            }
            case WM_PAINT: {
                // The base editor paints first, and the ellipsis button is drawn over it: a push
                // button face with three small squares in the middle.
                TInplaceEditList::Dispatch(Message);
                TRect b = ButtonRect();
                if (b.Width() > 0 && HandleAllocated()) {
                    HDC dc = GetDC(WindowHandle());
                    RECT r{b.Left, b.Top, b.Right, b.Bottom};
                    DrawFrameControl(dc, &r, DFC_BUTTON, DFCS_BUTTONPUSH);
                    int y = (b.Top + b.Bottom) / 2, x = (b.Left + b.Right) / 2;
                    HBRUSH dots = GetSysColorBrush(COLOR_BTNTEXT);
                    for (int dx : {-4, 0, 4}) {
                        RECT d{x + dx - 1, y, x + dx + 1, y + 2};
                        FillRect(dc, &d, dots);
                    }
                    ReleaseDC(WindowHandle(), dc);
                }
                return;
            }
        }
    }
    TInplaceEditList::Dispatch(Message);
}
