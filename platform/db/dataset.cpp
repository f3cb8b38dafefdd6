// TDataSet: states, navigation over the rows that pass the filter, editing, bookmarks and notifications.
#include "platform/db/dataset.h"

#include <algorithm>

#include "platform/db/datasource.h"
#include "platform/db/db_texts.h"
#include "platform/db/fields.h"
#include "platform/db/filter_expression.h"
#include "platform/rtl/scope_guard.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/sysutils.h"

IMPLEMENT_CLASS(TDataSet)

namespace {
// The two states in which the current row buffer holds changes that are not yet written.
bool EditModes(TDataSetState s)
{
    return s == dsEdit || s == dsInsert;
}
// Returned by reference for out-of-range fields, a closed dataset or rows that have gone. It is a
// static object, so the reference stays valid.
const TParadoxValue kNull;
// Buffers kept for reuse beyond those in the window.
constexpr std::size_t MaxSpareBuffers = 64;
} // namespace

TDataSet::TDataSet(TComponent* AOwner) : TComponent(AOwner) {}

TDataSet::~TDataSet()
{
    Destroying();
    // The loops run over copies so they stay valid if detaching removes entries from sources_ or
    // fields_.
    for (TDataSource* s : std::vector<TDataSource*>(sources_))
        s->SetDataSet(nullptr);
    // Fields of another owner outlive the dataset unbound; our own default ones go with the component.
    for (TField* f : std::vector<TField*>(fields_))
        f->SetDataSet(nullptr);
}

void TDataSet::Publish(TPublisher<TDataSet>& p)
{
    p.Boolean("Active", &TDataSet::Active, &TDataSet::SetActive, false);
    p.String("Filter", &TDataSet::Filter, &TDataSet::SetFilter);
    p.Boolean("Filtered", &TDataSet::Filtered, &TDataSet::SetFiltered, false);
    p.Set("FilterOptions", &TDataSet::FilterOptions, &TDataSet::SetFilterOptions);
    p.Event("BeforeOpen", &TDataSet::BeforeOpen);
    p.Event("AfterOpen", &TDataSet::AfterOpen);
    p.Event("BeforeClose", &TDataSet::BeforeClose);
    p.Event("AfterClose", &TDataSet::AfterClose);
    p.Event("BeforeInsert", &TDataSet::BeforeInsert);
    p.Event("AfterInsert", &TDataSet::AfterInsert);
    p.Event("BeforeEdit", &TDataSet::BeforeEdit);
    p.Event("AfterEdit", &TDataSet::AfterEdit);
    p.Event("BeforePost", &TDataSet::BeforePost);
    p.Event("AfterPost", &TDataSet::AfterPost);
    p.Event("BeforeCancel", &TDataSet::BeforeCancel);
    p.Event("AfterCancel", &TDataSet::AfterCancel);
    p.Event("BeforeDelete", &TDataSet::BeforeDelete);
    p.Event("AfterDelete", &TDataSet::AfterDelete);
    p.Event("BeforeScroll", &TDataSet::BeforeScroll);
    p.Event("AfterScroll", &TDataSet::AfterScroll);
    p.Event("OnNewRecord", &TDataSet::OnNewRecord);
    p.Event("OnCalcFields", &TDataSet::OnCalcFields);
    p.Event("OnPostError", &TDataSet::OnPostError);
    p.Event("OnEditError", &TDataSet::OnEditError);
    p.Event("OnDeleteError", &TDataSet::OnDeleteError);
    p.Event("OnUpdateError", &TDataSet::OnUpdateError);
    p.Event("OnFilterRecord", &TDataSet::OnFilterRecord);
}

void TDataSet::Error(const std::string& Message) const
{
    // Always throws, with the component name as a prefix when it has one, e.g. "Orders: " followed
    // by the message.
    throw EDatabaseError(Name().empty() ? Message : Name() + ": " + Message);
}

void TDataSet::CheckActive() const
{
    if (state_ == dsInactive)
        Error(DbText::DataSetClosed);
}

void TDataSet::CheckInactive() const
{
    if (state_ != dsInactive)
        Error(DbText::DataSetOpen);
}

void TDataSet::CheckCanModify() const
{
    if (!CanModify())
        Error(DbText::ReadOnly);
}

void TDataSet::CheckEditMode() const
{
    if (!EditModes(state_))
        Error(DbText::NotEditing);
}

// ---- Opening and closing ----------------------------------------------------------------------------------

namespace {
// Numbers the opens and re-reads of all datasets, for RowsStamp.
std::uint64_t NextOpening()
{
    static std::uint64_t openings = 0;
    return ++openings;
}
} // namespace

void TDataSet::SetActive(bool Value)
{
    // While loading from a stream, the value is only remembered; Loaded opens the dataset once all
    // properties have been read.
    if (ComponentState().Contains(csLoading)) {
        streamedActive_ = Value;
        return;
    }
    if (Value == Active())
        return;
    if (Value) {
        DoNotify(BeforeOpen);
        try {
            fieldDefs_.clear();
            InternalOpen();
            // A dataset with no persistent fields gets one default field per definition. Otherwise
            // the existing fields are matched to the definitions and may throw, which tears the
            // open down below.
            if (fields_.empty())
                CreateFields();
            else
                BindFields();
            const int n = InternalRecordCount();
            // Each row gets a fresh id from nextId_. Ids are never reused, so a bookmark from an
            // earlier open finds no row.
            ids_.resize(n);
            for (auto& id : ids_)
                id = nextId_++;
            // Sets the baseline that SyncExternalChanges compares against, so only later changes
            // from other handles count.
            knownChanges_ = InternalChangeCount();
            opening_ = NextOpening();
            // A blank record with Row -1. BufferValue reads it directly; it is shown when the
            // window has no rows.
            Own(emptyRec_, InternalNewRecord());
            passingValid_ = false;
            windowStale_ = false;
            windowReusable_ = false;
            state_ = dsBrowse;
            modified_ = false;
            // With no row passing the filter, cur_ is -1 and eof_ is true as well as bof_.
            cur_ = FindPassing(0, 1);
            bof_ = true;
            eof_ = cur_ < 0;
            activeRec_ = 0;
            Resync(0);
        } catch (...) {
            // Any failure while opening leaves the dataset closed before the exception goes on.
            Teardown();
            throw;
        }
        DataEvent(deUpdateState);
        DoNotify(AfterOpen);
        DoNotify(AfterScroll);
    } else {
        DoNotify(BeforeClose);
        // A pending edit is dropped, as a close does.
        CloseQuietly();
        DataEvent(deUpdateState);
        DoNotify(AfterClose);
    }
}

void TDataSet::Open()
{
    SetActive(true);
}
void TDataSet::Close()
{
    SetActive(false);
}

// Closes without events or notifications to the sources.
void TDataSet::CloseQuietly()
{
    if (state_ == dsInactive)
        return;
    Teardown();
}

void TDataSet::Teardown()
{
    // The state becomes inactive before InternalClose, so a reentrant call sees a closed dataset.
    state_ = dsInactive;
    opening_ = 0;
    modified_ = false;
    ForgetRows();
    bof_ = eof_ = true;
    InternalClose();
    DestroyDefaultFields();
    // Only fields of other owners are left after DestroyDefaultFields; they stay in fields_ but
    // are unbound.
    for (TField* f : fields_)
        f->Bind(-1);
    fieldDefs_.clear();
}

void TDataSet::Loaded()
{
    TComponent::Loaded();
    if (streamedActive_) {
        streamedActive_ = false;
        SetActive(true);
    }
}

void TDataSet::CreateFields()
{
    // The flag marks these fields, owned by the dataset, for deletion at close.
    defaultFields_ = true;
    for (const TFieldDef& d : fieldDefs_) {
        TField* f = CreateDefaultField(d.DataType, this);
        f->SetFieldName(d.Name);
        f->SetSize(d.Size);
        f->SetDataSet(this);
        f->Bind(d.FieldNo);
    }
}

void TDataSet::BindFields()
{
    defaultFields_ = false;
    for (TField* f : fields_) {
        // Names match case-insensitively. A field with no definition, or one that cannot hold the
        // definition's type, throws.
        auto it = std::find_if(fieldDefs_.begin(), fieldDefs_.end(),
                               [f](const TFieldDef& d) { return AnsiSameText(d.Name, f->FieldName()); });
        if (it == fieldDefs_.end())
            Error(Format(DbText::FieldNotFound, f->FieldName()));
        if (!f->AcceptsType(it->DataType))
            Error(Format(DbText::TypeMismatch, f->DisplayName(), FieldTypeName(f->DataType()),
                         FieldTypeName(it->DataType)));
        f->Bind(it->FieldNo);
    }
}

void TDataSet::DestroyDefaultFields()
{
    if (!defaultFields_)
        return;
    defaultFields_ = false;
    // Runs over a copy, and deletes only fields the dataset owns.
    for (TField* f : std::vector<TField*>(fields_))
        if (f->Owner() == this)
            delete f;
}

// ---- Fields -----------------------------------------------------------------------------------------------

TField* TDataSet::Fields(int Index) const
{
    if (Index < 0 || Index >= FieldCount())
        throw EListError(Format("List index out of bounds (%d)", Index));
    return fields_[Index];
}

TField* TDataSet::FindField(std::string_view FieldName) const
{
    for (TField* f : fields_)
        if (AnsiSameText(f->FieldName(), FieldName))
            return f;
    return nullptr;
}

TField* TDataSet::FieldByName(std::string_view FieldName) const
{
    TField* f = FindField(FieldName);
    if (!f)
        Error(Format(DbText::FieldNotFound, std::string(FieldName)));
    return f;
}

void TDataSet::AddField(TField* Field)
{
    // A field already listed is ignored even while active; a new field may be added only while
    // inactive.
    if (std::find(fields_.begin(), fields_.end(), Field) != fields_.end())
        return;
    CheckInactive();
    fields_.push_back(Field);
}

void TDataSet::RemoveField(TField* Field)
{
    auto it = std::find(fields_.begin(), fields_.end(), Field);
    if (it == fields_.end())
        return;
    fields_.erase(it);
    // Fields may be removed while active, but no layout event is sent during destruction.
    if (Active() && !ComponentState().Contains(csDestroying))
        DataEvent(deLayoutChange);
}

int TDataSet::FieldIndexOf(const TField* Field) const
{
    auto it = std::find(fields_.begin(), fields_.end(), Field);
    return it == fields_.end() ? -1 : static_cast<int>(it - fields_.begin());
}

void TDataSet::FieldIndexChanged(TField* Field, int NewIndex)
{
    int old = FieldIndexOf(Field);
    if (old < 0)
        return;
    // An out-of-range index is clamped, e.g. 10 with 3 fields becomes 2.
    NewIndex = std::clamp(NewIndex, 0, FieldCount() - 1);
    if (NewIndex == old)
        return;
    fields_.erase(fields_.begin() + old);
    fields_.insert(fields_.begin() + NewIndex, Field);
    if (Active())
        DataEvent(deLayoutChange);
}

void TDataSet::GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root)
{
    // Only fields owned by Root are handed on, so fields of another owner are not streamed with
    // this one.
    for (TField* f : fields_)
        if (f->Owner() == Root)
            Proc(f);
}

void TDataSet::Notification(TComponent* AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
}

// ---- Row buffers --------------------------------------------------------------------------------------------

void TDataSet::ForgetRows()
{
    // Drops every buffer, including the spares, and the filter cache.
    window_.clear();
    windowRecs_.clear();
    spareBufs_.clear();
    ids_.clear();
    cur_ = -1;
    activeRec_ = 0;
    displayRec_ = -1;
    windowStale_ = false;
    windowReusable_ = false;
    passing_.clear();
    passingValid_ = false;
    filterBuf_ = nullptr;
}

void TDataSet::Own(TRowBuffer& Buffer, TParadoxRecord Record)
{
    // Row -1 marks a buffer whose Rec is a whole record in memory, not one read field by field
    // from the table.
    Buffer.Row = -1;
    Buffer.Rec = std::move(Record);
    Buffer.Have.clear();
}

TDataSet::TRowBuffer TDataSet::TakeBuffer(int Row)
{
    TRowBuffer b;
    // Reuses a spare buffer's allocations when one is left. Have is cleared so each field of the
    // new row is read again.
    if (!spareBufs_.empty()) {
        b = std::move(spareBufs_.back());
        spareBufs_.pop_back();
    }
    b.Row = Row;
    std::fill(b.Have.begin(), b.Have.end(), false);
    return b;
}

void TDataSet::Recycle(TRowBuffer& Buffer)
{
    // At most 64 spares are kept; beyond that the buffer is left to be freed. Row -1 on the source
    // marks it unused either way.
    if (spareBufs_.size() < MaxSpareBuffers)
        spareBufs_.push_back(std::move(Buffer));
    Buffer.Row = -1;
}

void TDataSet::RecycleWindow()
{
    for (TRowBuffer& b : windowRecs_)
        Recycle(b);
    windowRecs_.clear();
    window_.clear();
}

const TParadoxValue& TDataSet::BufferValue(const TRowBuffer& Buffer, int FieldNo) const
{
    // A buffer with Row -1 is read straight from its record, with a bounds check.
    if (Buffer.Row < 0)
        return FieldNo >= 0 && FieldNo < static_cast<int>(Buffer.Rec.Count()) ? Buffer.Rec[FieldNo] : kNull;
    const std::size_t n = fieldDefs_.size();
    if (FieldNo < 0 || FieldNo >= static_cast<int>(n))
        return kNull;
    // Rec and Have are sized to the field count on first use. They are filled through a const
    // reference, so they change even for const callers.
    if (Buffer.Rec.Count() != n)
        Buffer.Rec = TParadoxRecord(n);
    if (Buffer.Have.size() != n)
        Buffer.Have.assign(n, false);
    // Fields are read from the table on first access and cached in the buffer until it is
    // recycled.
    if (!Buffer.Have[FieldNo]) {
        // Rows another handle took away show empty until the dataset moves and sees the change.
        if (Buffer.Row >= InternalRecordCount())
            return kNull;
        Buffer.Rec[FieldNo] = InternalReadField(Buffer.Row, FieldNo);
        Buffer.Have[FieldNo] = true;
    }
    return Buffer.Rec[FieldNo];
}

const TParadoxValue& TDataSet::ActiveValue(int FieldNo) const
{
    // While a filter or Locate probes a row, field reads come from the probe buffer.
    if (filterBuf_)
        return BufferValue(*filterBuf_, FieldNo);
    if (state_ == dsInactive)
        return kNull;
    if (window_.empty())
        return BufferValue(emptyRec_, FieldNo);
    // displayRec_ wins when it is in range, so the field controls can read another window row.
    // Otherwise the current row is used.
    const int i = displayRec_ >= 0 && displayRec_ < static_cast<int>(window_.size()) ? displayRec_ : activeRec_;
    return BufferValue(windowRecs_[i], FieldNo);
}

TDataSet::TRowBuffer& TDataSet::CurrentBuffer()
{
    return windowRecs_.at(activeRec_);
}

void TDataSet::SetFieldValue(TField* Field, const TParadoxValue& Value)
{
    // Requires edit or insert state. The change is reported as deFieldChange with the field, which
    // also fires the field's OnChange.
    CheckEditMode();
    CurrentBuffer().Rec[Field->FieldNo() - 1] = Value;
    modified_ = true;
    DataEvent(deFieldChange, reinterpret_cast<std::intptr_t>(Field));
}

void TDataSet::SetDisplayRecord(int Index)
{
    displayRec_ = Index;
}

void TDataSet::BufferCountChanged()
{
    // Refills when a link wants a different number of rows. This is skipped while editing, so the
    // pending row's buffer is not replaced.
    if (Active() && !EditModes(state_))
        Resync();
}

void TDataSet::Probe(int Row)
{
    // Points the probe at Row and clears its cache so fields are read fresh.
    probe_.Row = Row;
    std::fill(probe_.Have.begin(), probe_.Have.end(), false);
}

bool TDataSet::Passes(int Index)
{
    // The probe is set even without a filter, because Locate relies on it.
    Probe(Index);
    if (!FilterActive())
        return true;
    const TDataSetState saved = state_;
    // The state is dsFilter and filterBuf_ points at the probe, so field reads see the tested row.
    // The guard restores both even if the expression or the handler throws.
    state_ = dsFilter;
    filterBuf_ = &probe_;
    bool accept = true;
    TScopeGuard restore([&] {
        state_ = saved;
        filterBuf_ = nullptr;
    });
    if (filterExpr_)
        accept = filterExpr_->Matches([this](const std::string& f) { return FieldByName(f)->AsString(); },
                                      filterOptions_.Contains(foCaseInsensitive),
                                      filterOptions_.Contains(foNoPartialCompare));
    // OnFilterRecord is consulted only for rows the expression accepted, and it may reject them.
    if (accept && OnFilterRecord)
        OnFilterRecord(this, accept);
    return accept;
}

void TDataSet::EnsurePassing()
{
    if (passingValid_)
        return;
    passing_.clear();
    const int n = InternalRecordCount();
    // Tests every row once; the list stays cached until passingValid_ is cleared.
    for (int i = 0; i < n; ++i)
        if (Passes(i))
            passing_.push_back(i);
    passingValid_ = true;
}

void TDataSet::RowInserted(int Row)
{
    if (!passingValid_)
        return;
    // Without a filter, the cache is dropped instead of updated.
    if (!FilterActive()) {
        passingValid_ = false;
        return;
    }
    // Keeps passing_ sorted. Indices from Row on shift up by one, then the new row is added if it
    // passes. Example: {2,5,7} with a row inserted at 5 becomes {2,6,8}, then {2,5,6,8} if the row
    // passes.
    auto at = std::lower_bound(passing_.begin(), passing_.end(), Row);
    for (auto it = at; it != passing_.end(); ++it)
        ++*it;
    if (Passes(Row))
        passing_.insert(at, Row);
}

void TDataSet::RowDeleted(int Row)
{
    if (!passingValid_)
        return;
    // Removes Row and shifts later indices down. Example: {2,5,7} with row 5 deleted becomes
    // {2,6}.
    auto at = std::lower_bound(passing_.begin(), passing_.end(), Row);
    if (at != passing_.end() && *at == Row)
        at = passing_.erase(at);
    for (auto it = at; it != passing_.end(); ++it)
        --*it;
}

void TDataSet::RowUpdated(int Row)
{
    if (!passingValid_)
        return;
    if (!FilterActive()) {
        passingValid_ = false;
        return;
    }
    // Only this row is tested again; it is added to or removed from the list as its new values
    // decide.
    auto at = std::lower_bound(passing_.begin(), passing_.end(), Row);
    const bool listed = at != passing_.end() && *at == Row;
    const bool passes = Passes(Row);
    if (passes && !listed)
        passing_.insert(at, Row);
    else if (!passes && listed)
        passing_.erase(at);
}

// Step > 0 finds the first passing row at or after From; otherwise the last passing row at or
// before From. Returns -1 when there is none or From is out of range. Example with passing_
// {2,5,7}: From 3 gives 5 going forward and 2 going back.
int TDataSet::FindPassing(int From, int Step)
{
    const int n = InternalRecordCount();
    if (From < 0 || From >= n)
        return -1;
    if (!FilterActive())
        return From;
    EnsurePassing();
    if (Step > 0) {
        auto it = std::lower_bound(passing_.begin(), passing_.end(), From);
        return it == passing_.end() ? -1 : *it;
    }
    auto it = std::upper_bound(passing_.begin(), passing_.end(), From);
    return it == passing_.begin() ? -1 : *(it - 1);
}

int TDataSet::LinkWant() const
{
    // The largest buffer count any data link asks for, and at least 1.
    int want = 1;
    for (TDataSource* s : sources_)
        for (int i = 0; i < s->DataLinkCount(); ++i)
            want = std::max(want, s->DataLinks(i)->BufferCount());
    return want;
}

// The rows around the current one, the current one at WantedPos if the rows allow it. Buffers of rows
// that stay in the window are kept with what they have decoded.
void TDataSet::FillWindow(int WantedPos, int Want)
{
    displayRec_ = -1;
    // With no valid current row, the window becomes empty and activeRec_ becomes 0.
    if (cur_ < 0 || cur_ >= InternalRecordCount()) {
        cur_ = -1;
        activeRec_ = 0;
        RecycleWindow();
        windowReusable_ = true;
        return;
    }
    // Example: Want 5 with WantedPos 1 << 20 (from Last) becomes 4, the last slot.
    WantedPos = std::clamp(WantedPos, 0, Want - 1);
    before_.clear();
    after_.clear();
    int i = cur_;
    // Takes up to WantedPos rows before the current one, then fills after it, then takes more
    // before it if the end was reached. Example: Want 5, WantedPos 2, current row 8 of rows 0–9:
    // before {7,6}, after {9}, then 5 before. The window is {5,6,7,8,9} with activeRec_ 3.
    while (static_cast<int>(before_.size()) < WantedPos && (i = FindPassing(i - 1, -1)) >= 0)
        before_.push_back(i);
    i = cur_;
    while (static_cast<int>(before_.size() + after_.size()) + 1 < Want && (i = FindPassing(i + 1, 1)) >= 0)
        after_.push_back(i);
    i = before_.empty() ? cur_ : before_.back();
    while (static_cast<int>(before_.size() + after_.size()) + 1 < Want && (i = FindPassing(i - 1, -1)) >= 0)
        before_.push_back(i);
    window_.assign(before_.rbegin(), before_.rend());
    activeRec_ = static_cast<int>(window_.size());
    window_.push_back(cur_);
    window_.insert(window_.end(), after_.begin(), after_.end());

    // Old and new rows are both in table order: one pass pairs them up.
    std::vector<TRowBuffer> old = std::move(windowRecs_);
    windowRecs_.clear();
    windowRecs_.reserve(window_.size());
    std::size_t j = 0;
    for (int row : window_) {
        // When windowReusable_ is false, every old buffer is recycled, because the rows may have
        // changed under them. Otherwise only buffers of rows that left the window are recycled.
        while (j < old.size() && (!windowReusable_ || old[j].Row < row))
            Recycle(old[j++]);
        if (j < old.size() && old[j].Row == row)
            windowRecs_.push_back(std::move(old[j++]));
        else
            windowRecs_.push_back(TakeBuffer(row));
    }
    for (; j < old.size(); ++j)
        Recycle(old[j]);
    windowReusable_ = true;
}

void TDataSet::Resync(int WantedPos)
{
    // A negative WantedPos keeps the current row at its present slot.
    if (WantedPos < 0)
        WantedPos = Pos();
    // While controls are disabled, only the current row is loaded and the window is marked stale.
    // WindowCount, ActiveRecord or EnableControls rebuild it later at pendingPos_.
    if (disableCount_ > 0) {
        // The links hear nothing now: keep only the current row and put the window together when needed.
        pendingPos_ = std::clamp(WantedPos, 0, LinkWant() - 1);
        FillWindow(0, 1);
        windowStale_ = true;
    } else {
        FillWindow(WantedPos, LinkWant());
        windowStale_ = false;
    }
}

// The full window again after the controls were disabled, keeping a row being edited or inserted.
void TDataSet::RebuildWindow(int WantedPos)
{
    windowStale_ = false;
    // Outside edit modes, or with no slot for the current row, a plain refill is enough.
    if (!EditModes(state_) || activeRec_ >= static_cast<int>(window_.size())) {
        FillWindow(WantedPos, LinkWant());
        return;
    }
    // The edited buffer is moved out and its old slot is marked Row -1, so FillWindow recycles
    // that slot instead of pairing it with a row.
    TRowBuffer own = std::move(windowRecs_[activeRec_]);
    windowRecs_[activeRec_].Row = -1;
    if (state_ == dsInsert) {
        PlaceInsertRow(std::move(own), insertAtEnd_, WantedPos);
        return;
    }
    // In edit state the refilled buffer at the current slot is replaced with the edited one,
    // keeping the changes not yet written.
    FillWindow(WantedPos, LinkWant());
    if (activeRec_ < static_cast<int>(windowRecs_.size())) {
        Recycle(windowRecs_[activeRec_]);
        windowRecs_[activeRec_] = std::move(own);
    }
}

// The insert row appears in window_ as -1. When appending, the window ends at the last row and the
// new row follows; the first row is dropped if the window grows past want. Otherwise the new row
// goes before the current one and the last row is dropped. Example with want 3: {4,5,6} with
// current 5 becomes {4,-1,5}.
void TDataSet::PlaceInsertRow(TRowBuffer Own, bool AtEnd, int WantedPos)
{
    const int want = LinkWant();
    if (AtEnd) {
        FillWindow(want - 1, want);
        window_.push_back(-1);
        windowRecs_.push_back(std::move(Own));
        if (static_cast<int>(window_.size()) > want) {
            Recycle(windowRecs_.front());
            window_.erase(window_.begin());
            windowRecs_.erase(windowRecs_.begin());
        }
        activeRec_ = static_cast<int>(window_.size()) - 1;
    } else {
        FillWindow(WantedPos, want);
        // With no rows, the insert row is the window's only entry.
        if (window_.empty())
            activeRec_ = 0;
        window_.insert(window_.begin() + activeRec_, -1);
        windowRecs_.insert(windowRecs_.begin() + activeRec_, std::move(Own));
        if (static_cast<int>(window_.size()) > want) {
            Recycle(windowRecs_.back());
            window_.pop_back();
            windowRecs_.pop_back();
        }
    }
    displayRec_ = -1;
    windowStale_ = false;
}

int TDataSet::WindowCount()
{
    // A stale window is rebuilt first, so links read the full window.
    if (windowStale_ && state_ != dsInactive)
        RebuildWindow(pendingPos_);
    return static_cast<int>(window_.size());
}

int TDataSet::ActiveRecord()
{
    if (windowStale_ && state_ != dsInactive)
        RebuildWindow(pendingPos_);
    return activeRec_;
}

void TDataSet::SyncExternalChanges()
{
    // Nothing happens unless the table's change counter moved.
    const std::uint64_t c = InternalChangeCount();
    if (c == knownChanges_)
        return;
    knownChanges_ = c;
    passingValid_ = false;
    windowReusable_ = false;
    const int n = InternalRecordCount();
    // Only a change in row count renews the ids, which invalidates every bookmark; updates alone
    // keep them. cur_ is clamped to the last row, or -1 when the table is empty.
    if (n != static_cast<int>(ids_.size())) {
        // Rows came or went through another handle: old bookmarks no longer say where a row is.
        ids_.resize(n);
        for (auto& id : ids_)
            id = nextId_++;
        if (cur_ >= n)
            cur_ = n - 1;
    }
}

// ---- Navigation ---------------------------------------------------------------------------------------------

bool TDataSet::IsEmpty() const
{
    // A dataset in insert state is never empty, even with no rows.
    return (cur_ < 0 || window_.empty()) && state_ != dsInsert;
}

void TDataSet::First()
{
    CheckBrowseMode();
    DoNotify(BeforeScroll);
    SyncExternalChanges();
    // Settles any pending edit first, then moves to the first passing row.
    cur_ = FindPassing(0, 1);
    bof_ = true;
    eof_ = cur_ < 0;
    Resync(0);
    DataEvent(deDataSetChange);
    DoNotify(AfterScroll);
}

void TDataSet::Last()
{
    CheckBrowseMode();
    DoNotify(BeforeScroll);
    SyncExternalChanges();
    cur_ = FindPassing(InternalRecordCount() - 1, -1);
    eof_ = true;
    bof_ = cur_ < 0;
    // Clamped in FillWindow to the last slot, so the last row shows at the bottom.
    Resync(1 << 20);
    DataEvent(deDataSetChange);
    DoNotify(AfterScroll);
}

// Moves one passing row at a time and returns how far it got. Example: 3 rows, current row 1,
// MoveBy(5) moves 1 and sets eof_. Scroll events fire even when nothing moved.
int TDataSet::MoveBy(int Distance)
{
    CheckBrowseMode();
    if (Distance == 0)
        return 0;
    DoNotify(BeforeScroll);
    SyncExternalChanges();
    int moved = 0;
    const int step = Distance > 0 ? 1 : -1;
    if (step > 0)
        bof_ = false;
    else
        eof_ = false;
    while (moved != Distance && cur_ >= 0) {
        int next = FindPassing(cur_ + step, step);
        if (next < 0) {
            if (step > 0)
                eof_ = true;
            else
                bof_ = true;
            break;
        }
        cur_ = next;
        moved += step;
    }
    if (cur_ < 0)
        bof_ = eof_ = true;
    // The window position shifts with the row, clamped in FillWindow, so the controls scroll.
    Resync(Pos() + moved);
    if (moved != 0)
        DataEvent(deDataSetScroll, moved);
    DoNotify(AfterScroll);
    return moved;
}

int TDataSet::RecordCount()
{
    CheckActive();
    SyncExternalChanges();
    // With a filter, the count is the length of the passing list, which is built on first use.
    if (!FilterActive())
        return InternalRecordCount();
    EnsurePassing();
    return static_cast<int>(passing_.size());
}

int TDataSet::RecNo()
{
    CheckActive();
    // 1-based position among the rows shown; 0 with no current row or while inserting.
    if (cur_ < 0 || state_ == dsInsert)
        return 0;
    if (!FilterActive())
        return cur_ + 1;
    // The current row counts even when an edit took it out of the filter.
    EnsurePassing();
    return static_cast<int>(std::lower_bound(passing_.begin(), passing_.end(), cur_) - passing_.begin()) + 1;
}

void TDataSet::SetRecNo(int Value)
{
    CheckBrowseMode();
    // Values below 1 are ignored. A value past the end stops at the last row.
    if (Value < 1)
        return;
    int now = RecNo();
    if (now == 0) {
        First();
        now = 1;
    }
    MoveBy(Value - now);
}

void TDataSet::Refresh()
{
    CheckBrowseMode();
    Reread();
}

void TDataSet::Reread()
{
    if (state_ == dsInactive)
        return;
    knownChanges_ = ~InternalChangeCount(); // re-read whatever happened
    opening_ = NextOpening(); // a new order, another set of rows, a group of writes undone
    SyncExternalChanges();
    const int n = InternalRecordCount();
    if (cur_ >= n)
        cur_ = n - 1;
    // A current row that no longer passes gives way to the next passing row, or else to the
    // previous one.
    if (cur_ >= 0 && !Passes(cur_)) {
        int next = FindPassing(cur_ + 1, 1);
        cur_ = next >= 0 ? next : FindPassing(cur_ - 1, -1);
    }
    if (cur_ < 0)
        cur_ = FindPassing(0, 1);
    bof_ = eof_ = cur_ < 0;
    Resync();
    DataEvent(deDataSetChange);
}

bool TDataSet::Locate(const std::string& KeyFields, const std::vector<std::string>& KeyValues,
                      TSet<TLocateOption> Options)
{
    CheckBrowseMode();
    // KeyFields is split on ';' and each name trimmed; empty names are skipped. "Name; City" gives
    // two keys. Unknown names throw through FieldByName.
    std::vector<TField*> keys;
    size_t start = 0;
    // "<=" also reads the name after the last ';'.
    while (start <= KeyFields.size()) {
        size_t end = KeyFields.find(';', start);
        if (end == std::string::npos)
            end = KeyFields.size();
        std::string name = Trim(KeyFields.substr(start, end - start));
        if (!name.empty())
            keys.push_back(FieldByName(name));
        start = end + 1;
    }
    // The number of key fields must equal the number of values.
    if (keys.empty() || keys.size() != KeyValues.size())
        Error(DbText::LocateKeys);
    SyncExternalChanges();
    const int n = InternalRecordCount();
    // Linear scan in table order, skipping rows outside the filter. The first match becomes the
    // current row; with no match the position stays and false is returned.
    for (int i = 0; i < n; ++i) {
        if (FilterActive()) {
            EnsurePassing();
            if (!std::binary_search(passing_.begin(), passing_.end(), i))
                continue;
        }
        Probe(i);
        // Keys are read through the probe, so the current row and window are not touched while
        // searching.
        filterBuf_ = &probe_;
        bool match = true;
        {
            TScopeGuard restore([&] { filterBuf_ = nullptr; });
            for (size_t k = 0; k < keys.size() && match; ++k) {
                std::string value = keys[k]->AsString();
                const std::string& want = KeyValues[k];
                if (Options.Contains(loPartialKey))
                    value = Utf8Left(value, Utf8Length(want));
                match = Options.Contains(loCaseInsensitive) ? AnsiSameText(value, want) : value == want;
            }
        }
        if (match) {
            DoNotify(BeforeScroll);
            cur_ = i;
            bof_ = eof_ = false;
            Resync();
            DataEvent(deDataSetChange);
            DoNotify(AfterScroll);
            return true;
        }
    }
    return false;
}

// ---- Editing ------------------------------------------------------------------------------------------------

void TDataSet::SetState(TDataSetState Value)
{
    if (state_ == Value)
        return;
    state_ = Value;
    // Every state change clears modified_.
    modified_ = false;
    DataEvent(deUpdateState);
}

void TDataSet::CheckOperation(void (TDataSet::*Op)(), TDataSetErrorEvent& ErrorEvent)
{
    // Only EDatabaseError reaches the handler. daFail rethrows and daAbort calls Abort; any other
    // action runs Op again.
    for (;;) {
        try {
            (this->*Op)();
            return;
        } catch (EDatabaseError& e) {
            TDataAction action = daFail;
            if (ErrorEvent)
                ErrorEvent(this, e, action);
            if (action == daFail)
                throw;
            if (action == daAbort)
                Abort();
        }
    }
}

void TDataSet::Edit()
{
    CheckActive();
    // Already editing: nothing to do. An empty dataset goes to Insert instead.
    if (EditModes(state_))
        return;
    if (IsEmpty()) {
        Insert();
        return;
    }
    CheckBrowseMode();
    CheckCanModify();
    DoNotify(BeforeEdit);
    CheckOperation(&TDataSet::InternalEditOp, OnEditError);
    SetState(dsEdit);
    DataEvent(deRecordChange);
    DoNotify(AfterEdit);
}

void TDataSet::InternalEditOp()
{
    SyncExternalChanges();
    if (cur_ < 0 || cur_ >= InternalRecordCount())
        Error(DbText::RecordDeleted);
    // The whole record is loaded into the current buffer (Row -1), so edits go into memory and
    // never into the table's lazily read fields.
    Own(CurrentBuffer(), InternalRead(cur_));
}

void TDataSet::BeginInsertAppend(bool AtEnd)
{
    CheckBrowseMode();
    CheckCanModify();
    SyncExternalChanges();
    const int n = InternalRecordCount();
    // A positive maxRecords_ limits the row count; 0 means no limit.
    if (maxRecords_ > 0 && n >= maxRecords_)
        Error(Format(DbText::TableFull, maxRecords_));
    DoNotify(BeforeInsert);
    DoNotify(BeforeScroll);
    TRowBuffer own = TakeBuffer(-1);
    Own(own, InternalNewRecord());
    insertAtEnd_ = AtEnd;
    // Append makes the last passing row current and places the new row after it. Insert places it
    // before the current row, or at the end when there is none.
    if (AtEnd) {
        insertBefore_ = n;
        cur_ = FindPassing(n - 1, -1);
    } else {
        insertBefore_ = cur_ >= 0 ? cur_ : n;
    }
    // While disabled, the window holds only the new row until it is rebuilt.
    if (disableCount_ > 0) {
        pendingPos_ = AtEnd ? LinkWant() - 1 : Pos();
        RecycleWindow();
        window_.push_back(-1);
        windowRecs_.push_back(std::move(own));
        activeRec_ = 0;
        windowStale_ = true;
    } else {
        PlaceInsertRow(std::move(own), AtEnd, activeRec_);
    }
    displayRec_ = -1;
    SetState(dsInsert);
    try {
        DoNotify(OnNewRecord);
    } catch (...) {
        // If OnNewRecord throws, the new row is dropped and browsing resumes.
        state_ = dsBrowse;
        modified_ = false;
        Resync();
        DataEvent(deUpdateState);
        throw;
    }
    // Cleared after OnNewRecord, so defaults set there do not count as changes. CheckBrowseMode
    // then cancels a row that holds only defaults.
    modified_ = false;
    DataEvent(deDataSetChange);
    DoNotify(AfterInsert);
    DoNotify(AfterScroll);
}

void TDataSet::Insert()
{
    BeginInsertAppend(false);
}
void TDataSet::Append()
{
    BeginInsertAppend(true);
}

void TDataSet::UpdateRecord()
{
    CheckEditMode();
    DataEvent(deUpdateRecord);
}

// The controls write what was typed into the row before it is posted. Text that does not convert fails the
// post: the post-error event hears of it first (the conversion's own message follows it, once), the row stays
// as typed and nothing is written.
void TDataSet::UpdateRecordForPost()
{
    try {
        UpdateRecord();
    } catch (const EConvertError& e) {
        EDatabaseError error(e.Message());
        TDataAction action = daFail;
        if (OnPostError)
            OnPostError(this, error, action);
        // Any action other than daAbort rethrows the conversion error itself.
        if (action == daAbort)
            Abort();
        throw;
    }
}

void TDataSet::Post()
{
    UpdateRecordForPost();
    // The update-data handlers may have posted the row already (a move with the controls disabled does).
    if (!EditModes(state_))
        return;
    DataEvent(deCheckBrowseMode);
    DoNotify(BeforePost);
    // A required field that is null fails the post before anything is written. Read-only and
    // auto-increment fields are exempt.
    for (TField* f : fields_)
        if (f->Required() && !f->ReadOnly() && f->DataType() != ftAutoInc && f->IsNull())
            Error(Format(DbText::FieldRequired, f->DisplayName()));
    CheckOperation(&TDataSet::InternalPostOp, OnPostError);
    SetState(dsBrowse);
    Resync();
    DataEvent(deDataSetChange);
    DoNotify(AfterPost);
}

void TDataSet::InternalPostOp()
{
    SyncExternalChanges();
    const TParadoxRecord rec = CurrentBuffer().Rec;
    if (state_ == dsInsert) {
        // The target is clamped to the current count, because rows may have gone since the insert
        // began.
        const int at = InternalInsert(std::min(insertBefore_, InternalRecordCount()), rec);
        ids_.insert(ids_.begin() + at, nextId_++);
        cur_ = at;
        // The counter is taken after our own write, so SyncExternalChanges does not treat it as a
        // change from elsewhere and renew every id.
        knownChanges_ = InternalChangeCount();
        windowReusable_ = false;
        RowInserted(at);
    } else {
        if (cur_ < 0 || cur_ >= InternalRecordCount())
            Error(DbText::RecordDeleted);
        const int at = InternalUpdate(cur_, rec);
        knownChanges_ = InternalChangeCount();
        windowReusable_ = false;
        if (at == cur_) {
            RowUpdated(cur_);
        } else {
            // The row moved to its place in the table's order; it stays the current row.
            const auto id = ids_[static_cast<size_t>(cur_)];
            ids_.erase(ids_.begin() + cur_);
            // A moved row is handled as a delete plus an insert, so the indices in passing_ shift
            // correctly. Its id goes with it, so bookmarks still find it.
            RowDeleted(cur_);
            ids_.insert(ids_.begin() + at, id);
            RowInserted(at);
            cur_ = at;
        }
    }
}

void TDataSet::Cancel()
{
    if (!EditModes(state_))
        return;
    DataEvent(deCheckBrowseMode);
    DoNotify(BeforeCancel);
    SetState(dsBrowse);
    // The edited buffer has Row -1, so FillWindow pairs it with no row and recycles it, and the
    // current row is read from the table again.
    Resync();
    DataEvent(deDataSetChange);
    DoNotify(AfterCancel);
}

void TDataSet::Delete()
{
    CheckActive();
    // Deleting the row being inserted just cancels it.
    if (state_ == dsInsert) {
        Cancel();
        return;
    }
    if (IsEmpty())
        Error(DbText::EmptyDataSet);
    CheckCanModify();
    DataEvent(deCheckBrowseMode);
    DoNotify(BeforeDelete);
    DoNotify(BeforeScroll);
    CheckOperation(&TDataSet::InternalDeleteOp, OnDeleteError);
    state_ = dsBrowse;
    modified_ = false;
    Resync();
    DataEvent(deUpdateState);
    DataEvent(deDataSetChange);
    DoNotify(AfterDelete);
    DoNotify(AfterScroll);
}

void TDataSet::InternalDeleteOp()
{
    SyncExternalChanges();
    if (cur_ < 0 || cur_ >= InternalRecordCount())
        Error(DbText::RecordDeleted);
    InternalDelete(cur_);
    ids_.erase(ids_.begin() + cur_);
    knownChanges_ = InternalChangeCount();
    windowReusable_ = false;
    RowDeleted(cur_);
    // The row that followed now sits at the same index. At the end, the previous row becomes
    // current and eof_ is set.
    int next = FindPassing(cur_, 1);
    if (next < 0) {
        next = FindPassing(cur_ - 1, -1);
        eof_ = true;
    }
    cur_ = next;
    if (cur_ < 0)
        bof_ = eof_ = true;
}

void TDataSet::CheckBrowseMode()
{
    CheckActive();
    DataEvent(deCheckBrowseMode);
    // Controls write what was typed first. A modified row is posted; otherwise the edit is
    // cancelled.
    if (EditModes(state_)) {
        UpdateRecordForPost();
        if (modified_)
            Post();
        else
            Cancel();
    }
}

// ---- Bookmarks ----------------------------------------------------------------------------------------------

TBookmark TDataSet::GetBookmark()
{
    CheckActive();
    // An empty bookmark when there is no current row or while inserting.
    if (cur_ < 0 || state_ == dsInsert || cur_ >= static_cast<int>(ids_.size()))
        return {};
    return TBookmark(ids_[cur_]);
}

int TDataSet::RowOf(const TBookmark& Bookmark) const
{
    if (Bookmark.IsNull())
        return -1;
    // A linear search. It gives -1 once ids were renewed, which happens when the row count changed
    // elsewhere or on a new open.
    auto it = std::find(ids_.begin(), ids_.end(), Bookmark.id_);
    return it == ids_.end() ? -1 : static_cast<int>(it - ids_.begin());
}

void TDataSet::GotoBookmark(const TBookmark& Bookmark)
{
    CheckBrowseMode();
    SyncExternalChanges();
    const int row = RowOf(Bookmark);
    if (row < 0)
        Error(DbText::RecordNotFound);
    DoNotify(BeforeScroll);
    cur_ = row;
    bof_ = eof_ = false;
    Resync();
    DataEvent(deDataSetChange);
    DoNotify(AfterScroll);
}

bool TDataSet::BookmarkValid(const TBookmark& Bookmark) const
{
    return Active() && RowOf(Bookmark) >= 0;
}

int TDataSet::CompareBookmarks(const TBookmark& A, const TBookmark& B) const
{
    const int a = RowOf(A), b = RowOf(B);
    // Unknown bookmarks get row -1, so they sort before every valid one.
    return a < b ? -1 : a > b ? 1 : 0;
}

// ---- Notifications ------------------------------------------------------------------------------------------

void TDataSet::DisableControls()
{
    // Calls nest. The state at the first call is kept, so EnableControls can tell whether it
    // changed.
    if (disableCount_++ == 0)
        disableState_ = state_;
}

void TDataSet::EnableControls()
{
    // Only the call that brings the count back to 0 acts. Calls when the count is already 0 are
    // ignored.
    if (disableCount_ == 0 || --disableCount_ > 0)
        return;
    if (windowStale_ && state_ != dsInactive)
        RebuildWindow(pendingPos_);
    if (disableState_ != state_)
        DataEvent(deUpdateState);
    if (state_ != dsInactive)
        DataEvent(deDataSetChange);
}

void TDataSet::DataEvent(TDataEvent Event, std::intptr_t Info)
{
    // A field's OnChange fires even while controls are disabled; only the data sources are
    // silenced.
    if (Event == deFieldChange) {
        if (auto* f = reinterpret_cast<TField*>(Info); f && f->OnChange)
            f->OnChange(f);
    }
    if (disableCount_ > 0)
        return;
    // Iterates over a copy and skips any source removed while an earlier one handled the event.
    for (TDataSource* s : std::vector<TDataSource*>(sources_))
        if (std::find(sources_.begin(), sources_.end(), s) != sources_.end())
            s->DataEvent(Event, Info);
}

void TDataSet::AddDataSource(TDataSource* Source)
{
    if (std::find(sources_.begin(), sources_.end(), Source) == sources_.end())
        sources_.push_back(Source);
}

void TDataSet::RemoveDataSource(TDataSource* Source)
{
    sources_.erase(std::remove(sources_.begin(), sources_.end(), Source), sources_.end());
}

// ---- Filters ------------------------------------------------------------------------------------------------

void TDataSet::SetFiltered(bool Value)
{
    if (Value == filtered_)
        return;
    // A pending edit is settled before the filter changes, and the dataset then returns to its
    // first row.
    if (Active())
        CheckBrowseMode();
    filtered_ = Value;
    passingValid_ = false;
    if (Active())
        First();
}

void TDataSet::SetFilter(const std::string& Value)
{
    if (Value == filter_)
        return;
    std::unique_ptr<TFilterExpression> expr;
    // A filter of only whitespace leaves no expression. The expression is built before any edit is
    // settled or filter_ changes.
    if (!Trim(Value).empty())
        expr = std::make_unique<TFilterExpression>(Value);
    if (Active())
        CheckBrowseMode();
    filter_ = Value;
    filterExpr_ = std::move(expr);
    passingValid_ = false;
    // The dataset moves only when filtering is in effect; otherwise only the cache is dropped.
    if (Active() && filtered_)
        First();
}

void TDataSet::SetFilterOptions(TFilterOptions Value)
{
    if (Value == filterOptions_)
        return;
    if (Active())
        CheckBrowseMode();
    filterOptions_ = Value;
    passingValid_ = false;
    if (Active() && filtered_)
        First();
}
