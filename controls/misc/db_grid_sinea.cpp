// TDbGridSinea: marks, the indicator's markers, the active title, locked columns and key events.
#include "controls/misc/db_grid_sinea.h"

#include <algorithm>

#include "controls/misc/misc_texts.h"
#include "platform/controls/application.h"
#include "platform/graphics/bitmap.h"
#include "platform/rtl/winapi.h"

IMPLEMENT_CLASS(TDbGridSinea)

const char kLedgerGridLinked = 1;
// The navigator comes with the grid (both are named by form data only).
extern const char kCaptionedNavigatorLinked;
// Any program linking the grid then links the navigator too; gnu::used keeps the otherwise unread
// pointer from being dropped.
[[gnu::used]] static const char* const kCaptionedNavigatorLink = &kCaptionedNavigatorLinked;

namespace {

// The marker bitmaps, in image-list order.
constexpr const char* MarkerResources[7] = {"DBGARROWSI", "DBEDITSI",  "DBINSERTSI", "DBCHECKED",
                                            "DBCHEARROW", "DBCHEEDIT", "DBCHEINSERT"};

// Restores the link's active record however the lookup ends.
class TActiveRecordScope {
public:
    // Moves the link to Row so that field reads see that row; the destructor puts the old active
    // record back, also on an early return or an exception.
    TActiveRecordScope(TDataLink* Link, int Row) : link_(Link), old_(Link->ActiveRecord())
    {
        link_->SetActiveRecord(Row);
    }
    ~TActiveRecordScope() { link_->SetActiveRecord(old_); }
    TActiveRecordScope(const TActiveRecordScope&) = delete;
    TActiveRecordScope& operator=(const TActiveRecordScope&) = delete;

private:
    TDataLink* link_;
    int old_;
};

} // namespace

// ---- TCheckedList ----

void TCheckedList::Toggle(int Key)
{
    // keys_ answers lookups and order_ keeps the order of toggling; both are changed together, so
    // the find always succeeds. Toggling 5, 7, 5 leaves keys {7} and order [7].
    if (keys_.erase(Key)) {
        order_.erase(std::find(order_.begin(), order_.end(), Key));
        return;
    }
    keys_.insert(Key);
    order_.push_back(Key);
}

// ---- indicator ----

TSineaIndicator SineaIndicator(bool Current, TDataSetState State, bool Marked, bool CheckedSignum, TColor CheckedColor,
                               TColor FixedColor)
{
    TSineaIndicator r;
    // A marked row takes CheckedColor whether it is current or not.
    r.Color = Marked ? CheckedColor : FixedColor;
    if (Current)
        r.ImageIndex = State == dsEdit ? 1 : State == dsInsert ? 2 : 0;
    if (CheckedSignum && Marked)
        r.ImageIndex += 4;
    return r;
}

// ---- TDbGridSinea ----

TDbGridSinea::TDbGridSinea(TComponent* AOwner)
    : TCustomDBGrid(AOwner), checked_(std::make_shared<TCheckedList>()), lockedFont_(std::make_unique<TFont>())
{}

TDbGridSinea::~TDbGridSinea() = default;

std::function<bool(int)> TDbGridSinea::CheckedKeys() const
{
    // The returned function holds the list weakly: it does not keep the list alive and answers
    // false once the grid is gone.
    std::weak_ptr<TCheckedList> list = checked_;
    return [list](int Key) {
        std::shared_ptr<TCheckedList> l = list.lock();
        return l && l->IsIn(Key);
    };
}

TField* TDbGridSinea::GetKeyField() const
{
    TDataSet* ds = DataSource() ? DataSource()->DataSet() : nullptr;
    // Null when there is no data set, no KeyField or no field of that name.
    if (!ds || keyField_.empty())
        return nullptr;
    return ds->FindField(keyField_);
}

int TDbGridSinea::GetKeyValue() const
{
    TField* f = GetKeyField();
    // 0 stands for a missing field or a null value as well.
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

bool TDbGridSinea::RowKey(int DataRow, int& Key) const
{
    TGridDataLink* link = DataLink();
    // DataRow indexes the records the link holds, not the data set; it is checked before the link
    // is moved.
    if (DataRow < 0 || !link->Active() || DataRow >= link->RecordCount())
        return false;
    TField* f = GetKeyField();
    if (!f)
        return false;
    // From here the field reads DataRow; the scope restores the active record on every return
    // below.
    TActiveRecordScope scope(link, DataRow);
    if (f->IsNull())
        return false;
    Key = f->AsInteger();
    return true;
}

bool TDbGridSinea::RowMarked(int DataRow) const
{
    int key;
    return RowKey(DataRow, key) && checked_->IsIn(key);
}

void TDbGridSinea::ToggleCheck()
{
    // Marks always apply to the current record, identified by its integer key.
    if (!checkEnabled_ || !DataLink()->Active())
        return;
    TField* f = GetKeyField();
    if (!f || f->IsNull())
        return; // a record without its identity yet cannot carry a mark
    checked_->Toggle(f->AsInteger());
    // OnCheckRow runs after the toggle, so the handler sees the new state.
    if (OnCheckRow)
        OnCheckRow(this);
    Invalidate();
}

void TDbGridSinea::SetCheckEnabled(bool Value)
{
    if (checkEnabled_ == Value)
        return;
    // Marking needs the key field: without KeyField a message is shown and the grid stays
    // unmarked.
    if (Value && keyField_.empty()) {
        Application()->MessageBox(MiscTexts::KeyFieldMissing, Application()->Title(), MB_OK);
        return;
    }
    checkEnabled_ = Value;
    // Marker images exist only while marking is on.
    if (checkEnabled_)
        LoadMarkerImages();
    else
        images_.reset();
    Invalidate();
}

void TDbGridSinea::LoadMarkerImages()
{
    if (images_)
        return;
    auto images = std::make_unique<TImageList>(nullptr);
    // The bitmaps come from the running executable's resources; the first one sets the list's
    // image size and white is masked out as transparent.
    HINSTANCE instance = GetModuleHandleW(nullptr);
    for (const char* name : MarkerResources) {
        TBitmap bitmap;
        bitmap.LoadFromResourceName(instance, name);
        if (images->Count() == 0)
            images->SetSize(bitmap.Width(), bitmap.Height());
        images->AddMasked(&bitmap, clWhite);
    }
    images_ = std::move(images);
}

void TDbGridSinea::SetCheckedColor(TColor Value)
{
    if (checkedColor_ == Value)
        return;
    checkedColor_ = Value;
    Invalidate();
}

void TDbGridSinea::SetCheckedSignum(bool Value)
{
    if (checkedSignum_ == Value)
        return;
    checkedSignum_ = Value;
    Invalidate();
}

void TDbGridSinea::SetCtl3D(bool Value)
{
    if (ctl3D_ == Value)
        return;
    ctl3D_ = Value;
    Invalidate();
}

// ---- active title ----

TColumn* TDbGridSinea::ActiveColumn() const
{
    // activeTitleIndex_ counts grid columns, indicator included: with the indicator shown, index 1
    // is column 0 and index 0 (the indicator) has no column.
    int index = activeTitleIndex_ - IndicatorOffset();
    return index >= 0 && index < Columns()->Count() ? Columns()->Items(index) : nullptr;
}

void TDbGridSinea::SetActiveTitleIndex(int Value)
{
    // The old title goes back to the title font and fixed colour before the new one is coloured;
    // callers also use it with the same index to apply the look again.
    if (TColumn* old = ActiveColumn()) {
        old->Title()->Font()->Assign(TitleFont());
        old->Title()->SetColor(FixedColor());
    }
    activeTitleIndex_ = Value;
    if (TColumn* now = ActiveColumn()) {
        now->Title()->Font()->Assign(TitleFont());
        now->Title()->SetColor(activeTitleColor_);
    }
    Invalidate();
}

void TDbGridSinea::SetActiveTitleBevel(TSiActiveTitleBevel Value)
{
    if (activeTitleBevel_ == Value)
        return;
    activeTitleBevel_ = Value;
    Invalidate();
}

void TDbGridSinea::SetActiveTitleColor(TColor Value)
{
    activeTitleColor_ = Value;
    // Re-applies through the index setter so the active title takes the new colour at once.
    SetActiveTitleIndex(activeTitleIndex_);
}

void TDbGridSinea::SetActiveColumnBold(bool Value)
{
    activeColumnBold_ = Value;
    if (TColumn* c = ActiveColumn()) {
        // Bold goes on the active column's data font, not on its title.
        TFontStyles style = c->Font()->Style();
        if (Value)
            style.Include(fsBold);
        else
            style.Exclude(fsBold);
        c->Font()->SetStyle(style);
    }
    Invalidate();
}

void TDbGridSinea::TitleClick(int ACol)
{
    if (!clickTitleEnabled_)
        return;
    // OnChangeTitle gets the index by reference and may redirect the click to another column.
    int index = ACol;
    if (OnChangeTitle)
        OnChangeTitle(this, index);
    // OnClickTitle fires only when the active title really changes, with the column's field name
    // or an empty name.
    if (index != activeTitleIndex_) {
        SetActiveTitleIndex(index);
        TColumn* c = ActiveColumn();
        if (OnClickTitle)
            OnClickTitle(this, c ? c->FieldName() : std::string(), activeTitleIndex_);
    }
    Invalidate();
}

void TDbGridSinea::ColumnMoved(int FromIndex, int ToIndex)
{
    TCustomDBGrid::ColumnMoved(FromIndex, ToIndex);
    // The active title follows its column when that column is dragged.
    if (FromIndex == activeTitleIndex_)
        activeTitleIndex_ = ToIndex;
}

// ---- locked columns ----

void TDbGridSinea::ApplyColumnLook(int Index, const TFont* Font, TColor Color)
{
    // Index counts Columns, without the indicator; the active column keeps its bold while
    // ActiveColumnBold is on.
    if (Index < 0 || Index >= Columns()->Count())
        return;
    TColumn* c = Columns()->Items(Index);
    c->Font()->Assign(Font);
    if (activeColumnBold_ && c == ActiveColumn()) {
        TFontStyles style = c->Font()->Style();
        style.Include(fsBold);
        c->Font()->SetStyle(style);
    }
    c->SetColor(Color);
}

void TDbGridSinea::UpdateLockedCols()
{
    int ind = IndicatorOffset();
    // With the indicator shown, 4 data columns give ColCount 5: 2 locked columns are fixed
    // (FixedCols 3), a request for 3 is left as it stands.
    if (ColCount() - 1 - ind <= lockedCols_)
        return; // at least one data column keeps scrolling
    SetFixedCols(ind + lockedCols_);
    for (int i = 0; i < lockedCols_; ++i)
        ApplyColumnLook(i, lockedFont_.get(), lockedColor_);
}

void TDbGridSinea::SetLockedCols(int Value)
{
    Value = std::max(Value, 0);
    // A negative count means none; columns leaving the lock get the grid's font and colour back.
    for (int i = Value; i < lockedCols_; ++i)
        ApplyColumnLook(i, Font(), Color());
    // The fixed count is lowered here because UpdateLockedCols may return early and would then
    // leave the old fixed columns in place.
    if (Value < lockedCols_ && ColCount() - 1 - IndicatorOffset() > Value)
        SetFixedCols(IndicatorOffset() + Value);
    lockedCols_ = Value;
    UpdateLockedCols();
}

void TDbGridSinea::SetLockedFont(const TFont* Value)
{
    lockedFont_->Assign(Value);
    UpdateLockedCols();
}

void TDbGridSinea::SetLockedColor(TColor Value)
{
    lockedColor_ = Value;
    UpdateLockedCols();
}

void TDbGridSinea::SetColumnAttributes()
{
    // After the base has set the columns' attributes, the locked font and colour are applied on
    // top again.
    TCustomDBGrid::SetColumnAttributes();
    UpdateLockedCols();
}

void TDbGridSinea::CreateWnd()
{
    // Locking and the active title's look are applied again once the window exists.
    TCustomDBGrid::CreateWnd();
    UpdateLockedCols();
    SetActiveTitleIndex(activeTitleIndex_);
}

void TDbGridSinea::ColEnter()
{
    // Landing on a locked column, or on the first scrolling one, scrolls back to the first
    // scrolling column and moves the focus there, so locked columns cannot be entered.
    if (Col() <= FixedCols() && FixedCols() < ColCount()) {
        SetLeftCol(FixedCols());
        if (Col() != FixedCols())
            SetCol(FixedCols());
    }
    TCustomDBGrid::ColEnter();
}

// ---- drawing ----

void TDbGridSinea::DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState)
{
    // The local copy only decides the look; AState still carries gdFixed for the active-title test
    // below.
    TGridDrawState state = AState;
    // Locked data columns are fixed for scrolling only: they draw as data cells.
    if (state.Contains(gdFixed) && ctl3D_ && ARow >= TitleOffset() && ACol >= IndicatorOffset())
        state.Exclude(gdFixed);
    TCustomDBGrid::DrawCell(ACol, ARow, ARect, state);
    // activeTitleIndex_ is compared with the grid column, indicator included.
    if (AState.Contains(gdFixed) && TitleOffset() && ARow == 0 && ctl3D_ && ACol == activeTitleIndex_)
        DrawActiveTitle(ARect);
    // Marks are drawn over the indicator column after the base drew it.
    if (checkEnabled_ && IndicatorOffset() && ACol == 0 && ARow >= TitleOffset())
        DrawMarks(ARow, ARect);
}

void TDbGridSinea::DrawActiveTitle(const TRect& R)
{
    TCanvas* c = Canvas();
    RECT r{R.Left, R.Top, R.Right, R.Bottom};
    switch (activeTitleBevel_) {
        case stbLowered:
            DrawEdge(c->Handle(), &r, BDR_SUNKENINNER, BF_TOPLEFT);
            DrawEdge(c->Handle(), &r, BDR_SUNKENOUTER, BF_BOTTOMRIGHT);
            break;
        case stbRaised:
            DrawEdge(c->Handle(), &r, BDR_RAISEDINNER, BF_TOPLEFT);
            DrawEdge(c->Handle(), &r, BDR_RAISEDOUTER, BF_BOTTOMRIGHT);
            break;
        case stbNone:
            // Without a bevel the active title gets a one-pixel outline in its own colour.
            c->Pen()->SetColor(activeTitleColor_);
            c->Polyline({Point(R.Left, R.Bottom), Point(R.Right - 1, R.Bottom), Point(R.Right - 1, R.Top),
                         Point(R.Left, R.Top), Point(R.Left, R.Bottom - 1)});
            break;
    }
}

void TDbGridSinea::DrawMarks(int ARow, TRect R)
{
    int margin = 2;
    // With both kinds of grid lines the fill keeps one pixel off every side so the lines stay
    // visible, and the image sits one pixel closer to the edge.
    if (Options().Contains(dgColLines) && Options().Contains(dgRowLines)) {
        R.Left += 1;
        R.Top += 1;
        R.Right -= 1;
        R.Bottom -= 1;
        margin = 1;
    }
    const int dataRow = ARow - TitleOffset();
    TGridDataLink* link = DataLink();
    // Only rows the link holds have a record behind them.
    bool holds = link->Active() && dataRow >= 0 && dataRow < link->RecordCount();
    // A row without a record is drawn unmarked, not current and in the inactive state.
    bool marked = holds && RowMarked(dataRow);
    bool current = holds && dataRow == link->ActiveRecord();
    TDataSetState state = holds ? link->DataSet()->State() : dsInactive;
    TSineaIndicator ind = SineaIndicator(current, state, marked, checkedSignum_, checkedColor_, FixedColor());
    TCanvas* c = Canvas();
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(ind.Color);
    c->FillRect(R);
    if (ind.ImageIndex >= 0 && images_) {
        images_->SetBkColor(ind.Color);
        // The marker is aligned to the right edge and centred vertically.
        images_->Draw(c, R.Right - images_->Width() - margin, (R.Top + R.Bottom - images_->Height()) / 2,
                      ind.ImageIndex);
    }
}

void TDbGridSinea::Scroll(int Distance)
{
    TCustomDBGrid::Scroll(Distance);
    // The indicator column of the visible rows is repainted, because records and their marks move
    // under it when the grid scrolls.
    if (IndicatorOffset())
        InvalidateRect(TGridRect{0, 0, 1, VisibleRowCount()});
}

// ---- selection, mouse ----

bool TDbGridSinea::SelectCell(int ACol, int ARow)
{
    bool can = true;
    // OnSelectCell can veto a move by clearing can; it is asked neither in row-select mode nor
    // while the grid is syncing.
    if (!Options().Contains(dgRowSelect) && OnSelectCell && !Syncing())
        OnSelectCell(this, ACol, ARow, can);
    return can && TCustomDBGrid::SelectCell(ACol, ARow);
}

void TDbGridSinea::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    // The cell is taken before the base handler runs, so it names the cell under the pointer at
    // the press.
    TGridCoord cell = MouseCoord(X, Y);
    TCustomDBGrid::MouseDown(Button, Shift, X, Y);
    if (ComponentState().Contains(csDesigning))
        return;
    // A title click counts only when the grid is not resizing a column.
    if (Options().Contains(dgTitles) && cell.Y == 0 && cell.X >= 0 && GridState() != gsColSizing)
        TitleClick(cell.X);
    // Only the left button marks: the right one opens the pop-up menu.
    if (Button != mbLeft || !Options().Contains(dgIndicator) || cell.X != 0 || cell.Y < TitleOffset())
        return;
    TGridDataLink* link = DataLink();
    int dataRow = cell.Y - TitleOffset();
    if (!link->Active() || dataRow >= link->RecordCount())
        return;
    // Clicking a row's indicator first makes that row current; when the move is refused or lands
    // elsewhere, nothing is marked.
    if (dataRow != link->ActiveRecord()) {
        // The clicked record becomes the current one; a row that cannot be left keeps the mark where it is.
        if (!SelectCell(Col(), cell.Y) || link->ActiveRecord() != dataRow)
            return;
    }
    ToggleCheck();
}

void TDbGridSinea::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TCustomDBGrid::MouseUp(Button, Shift, X, Y);
    if (TitleOffset() && MouseCoord(X, Y).Y == 0)
        UpdateLockedCols();
}

// ---- keys ----

void TDbGridSinea::KeyDown(WORD& Key, TShiftState Shift)
{
    // With EnterIsTab, Enter travels as Tab, so OnClickEnter below never fires then.
    if (enterIsTab_ && Key == VK_RETURN)
        Key = VK_TAB;
    const bool active = DataLink()->Active() && CanGridAcceptKey(Key, Shift);
    const bool plain = !Shift.Contains(ssCtrl) && !Shift.Contains(ssShift) && !Shift.Contains(ssAlt);
    bool own = false;
    TSiClickKeyEvent* handler = nullptr;
    if (active) {
        switch (Key) {
            // Delete without Alt is always taken from the grid, even with no OnClickDel handler.
            case VK_DELETE: // plain or with Ctrl: the program's delete, never the grid's
                own = !Shift.Contains(ssAlt);
                handler = &OnClickDel;
                break;
            case VK_ESCAPE:
                own = static_cast<bool>(OnClickEsc);
                handler = &OnClickEsc;
                break;
            case VK_INSERT:
                // Escape is taken only with a handler, Insert only without Ctrl, Shift or Alt and
                // with a handler.
                own = plain && OnClickIns;
                handler = &OnClickIns;
                break;
            default:
                break;
        }
    }
    if (own) {
        // Only TWinControl's KeyDown runs, so OnKeyDown gets the key and the grid's own handling
        // is skipped; a handler that clears Key cancels the program's action as well.
        TWinControl::KeyDown(Key, Shift); // OnKeyDown
        if (Key == 0)
            return;
        Key = 0;
        if (*handler)
            (*handler)(this);
        return;
    }
    // Kept because the base may clear Key.
    const WORD pressed = Key;
    TCustomDBGrid::KeyDown(Key, Shift);
    if (active && pressed == VK_RETURN && OnClickEnter)
        OnClickEnter(this);
}

void TDbGridSinea::KeyUp(WORD& Key, TShiftState Shift)
{
    if (enterIsTab_ && Key == VK_RETURN)
        Key = VK_TAB;
    TCustomDBGrid::KeyUp(Key, Shift);
}

void TDbGridSinea::KeyPress(wchar_t& Key)
{
    // Space is consumed and reported with the selected field's name, or an empty name when no
    // field is selected.
    if (Key == L' ' && OnClickSpace) {
        Key = 0;
        TField* f = SelectedField();
        OnClickSpace(this, f ? f->FieldName() : std::string());
        return;
    }
    // Outside the cell editor Enter becomes Tab; inside it Enter reaches the grid unchanged.
    if (Key == L'\r' && enterIsTab_ && !EditorMode())
        Key = L'\t';
    TCustomDBGrid::KeyPress(Key);
}

void TDbGridSinea::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
        case WM_GETDLGCODE:
            TCustomDBGrid::Dispatch(Message);
            // Asking for characters makes the dialog pass Space and the other character keys to
            // KeyPress.
            Message.Result |= DLGC_WANTCHARS;
            return;
        case WM_SETFOCUS:
            TCustomDBGrid::Dispatch(Message);
            // Focus reports the current cell through OnSelectCell as a move would; the veto is
            // ignored here.
            if (!Options().Contains(dgRowSelect) && OnSelectCell && !Syncing()) {
                bool can = true;
                OnSelectCell(this, Col(), Row(), can);
            }
            return;
        default:
            TCustomDBGrid::Dispatch(Message);
    }
}

// ---- form data ----

void TDbGridSinea::Publish(TPublisher<TDbGridSinea>& p)
{
    PublishWinControl(p, {.color = clWindow, .tabStop = true});
    p.Enum("BorderStyle", &TDbGridSinea::BorderStyle, &TDbGridSinea::SetBorderStyle, bsSingle);
    // Columns are stored only once they have been customised.
    p.Collection("Columns", &TDbGridSinea::Columns).stored = [](const TObject* o) {
        return static_cast<const TDbGridSinea*>(o)->Columns()->Customized();
    };
    p.Boolean("Ctl3D", &TDbGridSinea::Ctl3D, &TDbGridSinea::SetCtl3D, true);
    p.Component("DataSource", &TDbGridSinea::DataSource, &TDbGridSinea::SetDataSource);
    p.Boolean("DefaultDrawing", &TDbGridSinea::DefaultDrawing, &TDbGridSinea::SetDefaultDrawing, true);
    p.Color("FixedColor", &TDbGridSinea::FixedColor, &TDbGridSinea::SetFixedColor, clBtnFace);
    p.Set("Options", &TDbGridSinea::Options, &TDbGridSinea::SetOptions, kDefaultDBGridOptions);
    p.Boolean("ReadOnly", &TDbGridSinea::ReadOnly, &TDbGridSinea::SetReadOnly, false);
    p.Object("TitleFont", &TDbGridSinea::TitleFont);
    p.Integer("ActiveTitleIndex", &TDbGridSinea::ActiveTitleIndex, &TDbGridSinea::SetActiveTitleIndex, 0);
    p.Enum("ActiveTitleBevel", &TDbGridSinea::ActiveTitleBevel, &TDbGridSinea::SetActiveTitleBevel, stbLowered);
    p.Color("ActiveTitleColor", &TDbGridSinea::ActiveTitleColor, &TDbGridSinea::SetActiveTitleColor, clBtnFace);
    p.Boolean("ActiveColumnBold", &TDbGridSinea::ActiveColumnBold, &TDbGridSinea::SetActiveColumnBold, false);
    p.Integer("LockedCols", &TDbGridSinea::LockedCols, &TDbGridSinea::SetLockedCols, 0);
    p.Object("LockedFont", &TDbGridSinea::LockedFont);
    p.Color("LockedColor", &TDbGridSinea::LockedColor, &TDbGridSinea::SetLockedColor, clSilver);
    // KeyField before CheckEnabled: switching marking on needs it.
    p.String("KeyField", &TDbGridSinea::KeyField, &TDbGridSinea::SetKeyField);
    p.Boolean("ClickTitleEnabled", &TDbGridSinea::ClickTitleEnabled, &TDbGridSinea::SetClickTitleEnabled, false);
    p.Boolean("CheckEnabled", &TDbGridSinea::CheckEnabled, &TDbGridSinea::SetCheckEnabled, false);
    p.Color("CheckedColor", &TDbGridSinea::CheckedColor, &TDbGridSinea::SetCheckedColor, clGray);
    p.Boolean("CheckedSignum", &TDbGridSinea::CheckedSignum, &TDbGridSinea::SetCheckedSignum, false);
    p.Boolean("EnterIsTab", &TDbGridSinea::EnterIsTab, &TDbGridSinea::SetEnterIsTab, false);
    PUBLISH_CONTROL_EVENT(TDbGridSinea, OnCellClick);
    PUBLISH_CONTROL_EVENT(TDbGridSinea, OnColEnter);
    PUBLISH_CONTROL_EVENT(TDbGridSinea, OnColExit);
    PUBLISH_CONTROL_EVENT(TDbGridSinea, OnDrawColumnCell);
    PUBLISH_CONTROL_EVENT(TDbGridSinea, OnEditButtonClick);
    p.Event("OnClickSpace", &TDbGridSinea::OnClickSpace);
    p.Event("OnClickEnter", &TDbGridSinea::OnClickEnter);
    p.Event("OnClickIns", &TDbGridSinea::OnClickIns);
    p.Event("OnClickDel", &TDbGridSinea::OnClickDel);
    p.Event("OnClickEsc", &TDbGridSinea::OnClickEsc);
    p.Event("OnCheckRow", &TDbGridSinea::OnCheckRow);
    p.Event("OnChangeTitle", &TDbGridSinea::OnChangeTitle);
    p.Event("OnClickTitle", &TDbGridSinea::OnClickTitle);
}
