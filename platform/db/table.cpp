// TTable: opens the table file by folder and name and passes rows to and from the table engine.
#include "platform/db/table.h"

#include <algorithm>
#include <filesystem>
#include <numeric>
#include <utility>

#include "platform/db/db_texts.h"
#include "platform/paradox/paradox_table.h"
#include "platform/rtl/scope_guard.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/sysutils.h"

IMPLEMENT_CLASS(TTable)

namespace {

// Maps the engine's field types to the dataset's; a value not listed in the switch gives
// ftUnknown.
TFieldType FieldTypeOf(TPxFieldType t)
{
    switch (t) {
        case TPxFieldType::Alpha:
            return ftString;
        case TPxFieldType::Date:
            return ftDate;
        case TPxFieldType::Short:
            return ftSmallint;
        case TPxFieldType::Long:
            return ftInteger;
        case TPxFieldType::Money:
            return ftCurrency;
        case TPxFieldType::Number:
            return ftFloat;
        case TPxFieldType::Logical:
            return ftBoolean;
        case TPxFieldType::Memo:
            return ftMemo;
        case TPxFieldType::Binary:
            return ftBlob;
        case TPxFieldType::FmtMemo:
            return ftFmtMemo;
        case TPxFieldType::Ole:
            return ftParadoxOle;
        case TPxFieldType::Graphic:
            return ftGraphic;
        case TPxFieldType::Time:
            return ftTime;
        case TPxFieldType::Timestamp:
            return ftDateTime;
        case TPxFieldType::AutoInc:
            return ftAutoInc;
        case TPxFieldType::Bcd:
            return ftBCD;
        case TPxFieldType::Bytes:
            return ftBytes;
    }
    return ftUnknown;
}

#ifndef _WIN32
// The part of the file system that matches Name without regard to ASCII case, when only that does.
std::filesystem::path MatchCase(const std::filesystem::path& Dir, const std::string& Name)
{
    std::error_code ec;
    // The exact name is tried first, so the folder is scanned only when it does not exist as
    // written; error_code overloads keep a missing folder from throwing.
    if (std::filesystem::exists(Dir / Name, ec))
        return Dir / Name;
    // An empty Dir means the current folder; the first entry the iteration yields whose name
    // matches ignoring ASCII case is used.
    for (std::filesystem::directory_iterator it(Dir.empty() ? "." : Dir, ec), end; !ec && it != end; it.increment(ec))
        if (SameText(it->path().filename().string(), Name))
            return Dir / it->path().filename();
    // No match: the name as written is returned, so opening it later reports that name.
    return Dir / Name;
}
#endif

} // namespace

std::string NormalizeTablePath(const std::string& Path)
{
#ifdef _WIN32
    // On Windows only the separators change.
    std::string p = Path;
    for (char& c : p)
        if (c == '/')
            c = '\\';
    return p;
#else
    // Folders written as "VlDb Data\" or "DATA\" name one folder whatever the case of its letters.
    std::string p = Path;
    for (char& c : p)
        if (c == '\\')
            c = '/';
    // A leading slash keeps the path absolute; otherwise it stays relative.
    std::filesystem::path out = !p.empty() && p[0] == '/' ? std::filesystem::path("/") : std::filesystem::path();
    size_t start = 0;
    while (start < p.size()) {
        size_t end = p.find('/', start);
        if (end == std::string::npos)
            end = p.size();
        const std::string part = p.substr(start, end - start);
        // Empty parts (doubled or trailing separators) and "." are dropped, ".." is kept without
        // matching, and every other part is matched in the folder resolved so far: "DATA\Leden.db"
        // can become "data/LEDEN.DB".
        if (!part.empty() && part != ".")
            out = part == ".." ? out / part : MatchCase(out, part);
        start = end + 1;
    }
    return out.string();
#endif
}

TTable::TTable(TComponent* AOwner) : TDataSet(AOwner) {}

TTable::~TTable()
{
    Destroying();
    CloseQuietly();
}

void TTable::Publish(TPublisher<TTable>& p)
{
    p.String("DatabaseName", &TTable::DatabaseName, &TTable::SetDatabaseName);
    p.Boolean("Exclusive", &TTable::Exclusive, &TTable::SetExclusive, false);
    p.Boolean("ReadOnly", &TTable::ReadOnly, &TTable::SetReadOnly, false);
    p.String("TableName", &TTable::TableName, &TTable::SetTableName);
    p.Enum("TableType", &TTable::TableType, &TTable::SetTableType, ttDefault);
    p.Boolean("CachedUpdates", &TTable::CachedUpdates, &TTable::SetCachedUpdates, false);
    p.Enum("UpdateMode", &TTable::UpdateMode, &TTable::SetUpdateMode, upWhereAll);
    p.String("IndexFieldNames", &TTable::IndexFieldNames, &TTable::SetIndexFieldNames);
}

void TTable::SetIndexFieldNames(const std::string& Value)
{
    if (Value == indexFieldNames_)
        return;
    // A pending edit is posted first, since changing the order moves the row positions.
    if (Active())
        CheckBrowseMode();
    const std::string previous = std::exchange(indexFieldNames_, Value);
    // While closed, the names are only stored; InternalOpen resolves them.
    if (!Active())
        return;
    // An unknown field leaves the order as it was.
    TScopeGuard keep([&] {
        indexFieldNames_ = previous;
        ResolveIndexFields();
    });
    ResolveIndexFields();
    keep.Dismiss();
    Reread();
}

void TTable::ResolveIndexFields()
{
    indexFields_.clear();
    // All ones makes the next RowAt rebuild order_.
    orderVersion_ = ~std::uint64_t(0);
    size_t start = 0;
    // The comparison is <= so the piece after the last ';' is read too; empty pieces ("A;;B") are
    // skipped and an empty string gives no fields.
    while (start <= indexFieldNames_.size()) {
        size_t end = indexFieldNames_.find(';', start);
        if (end == std::string::npos)
            end = indexFieldNames_.size();
        const std::string name = Trim(indexFieldNames_.substr(start, end - start));
        if (!name.empty()) {
            auto def = std::find_if(fieldDefs_.begin(), fieldDefs_.end(),
                                    [&](const TFieldDef& d) { return AnsiCompareText(d.Name, name) == 0; });
            if (def == fieldDefs_.end())
                Error(Format(DbText::FieldNotFound, name));
            indexFields_.push_back(def->FieldNo);
        }
        start = end + 1;
    }
}

// With cached updates the copy's own counter, otherwise the engine's change count; 0 while no
// table is open.
std::uint64_t TTable::RowsVersion() const
{
    if (caching_)
        return cacheVersion_;
    return table_ ? table_->ChangeCount() : 0;
}

TParadoxValue TTable::ReadRowField(int Row, int FieldNo) const
{
    if (caching_)
        return cache_.at(static_cast<size_t>(Row))[static_cast<size_t>(FieldNo)];
    return table_->ReadField(Row, FieldNo);
}

int TTable::RowAt(int Position) const
{
    if (!Ordered())
        return Position;
    // order_ is rebuilt when the rows changed or its length no longer matches the row count.
    if (orderVersion_ != RowsVersion() || static_cast<int>(order_.size()) != InternalRecordCount()) {
        const int n = InternalRecordCount();
        // Each row's key fields are read once as text, then positions are sorted by comparing keys
        // field by field, ignoring case; stable_sort keeps equal rows in file order. Example: keys
        // "b", "A", "a" give order_ = {1, 2, 0}.
        std::vector<std::vector<std::string>> keys(static_cast<size_t>(n));
        for (int row = 0; row < n; ++row)
            for (int f : indexFields_)
                keys[static_cast<size_t>(row)].push_back(ReadRowField(row, f).AsString());
        order_.resize(static_cast<size_t>(n));
        std::iota(order_.begin(), order_.end(), 0);
        std::stable_sort(order_.begin(), order_.end(), [&](int a, int b) {
            const auto& ka = keys[static_cast<size_t>(a)];
            const auto& kb = keys[static_cast<size_t>(b)];
            for (size_t i = 0; i < ka.size(); ++i)
                if (const int c = AnsiCompareText(ka[i], kb[i]); c != 0)
                    return c < 0;
            return false;
        });
        orderVersion_ = RowsVersion();
    }
    // A position outside the rows, such as -1 or the row count, is passed through unchanged.
    if (Position < 0 || Position >= static_cast<int>(order_.size()))
        return Position;
    return order_[static_cast<size_t>(Position)];
}

int TTable::PositionOf(int Row) const
{
    if (!Ordered())
        return Row;
    // Called only for its rebuild of order_; the lookup after it is linear, and a row not found is
    // returned as it is.
    RowAt(0); // brings the order up to date
    const auto it = std::find(order_.begin(), order_.end(), Row);
    return it == order_.end() ? Row : static_cast<int>(it - order_.begin());
}

void TTable::SetDatabaseName(const std::string& Value)
{
    // Setting the current value returns before CheckInactive, so it does not raise on an open
    // table.
    if (Value == databaseName_)
        return;
    CheckInactive();
    databaseName_ = Value;
}

void TTable::SetTableName(const std::string& Value)
{
    if (Value == tableName_)
        return;
    CheckInactive();
    tableName_ = Value;
}

void TTable::SetTableType(TTableType Value)
{
    if (Value == tableType_)
        return;
    CheckInactive();
    tableType_ = Value;
}

void TTable::SetExclusive(bool Value)
{
    if (Value == exclusive_)
        return;
    CheckInactive();
    exclusive_ = Value;
}

void TTable::SetReadOnly(bool Value)
{
    if (Value == readOnly_)
        return;
    CheckInactive();
    readOnly_ = Value;
}

bool TTable::CanModify() const
{
    // Writes need an open table that neither this dataset nor the engine has marked read-only.
    return Active() && !readOnly_ && table_ && !table_->ReadOnly();
}

void TTable::CheckCanModify() const
{
    if (!CanModify())
        Error(DbText::ReadOnly);
}

std::string TTable::TablePath() const
{
    std::string name = tableName_;
    const size_t slash = name.find_last_of("\\/");
    // ".db" is added only when no '.' follows the last separator: "Data01\Leden" becomes
    // "Data01\Leden.db", "Leden.DB" stays.
    if (name.find('.', slash == std::string::npos ? 0 : slash) == std::string::npos)
        name += ".db";
    std::string path = databaseName_;
    // A backslash joins folder and name, and NormalizeTablePath turns it into this system's
    // separator; with an empty folder the name is used alone.
    if (!path.empty() && path.back() != '\\' && path.back() != '/')
        path += '\\';
    return NormalizeTablePath(path + name);
}

void TTable::InternalOpen()
{
    if (Trim(tableName_).empty())
        Error(DbText::MissingTableName);
    table_ = std::make_unique<TParadoxTable>(
        TablePath(), readOnly_ ? TParadoxTable::TMode::ReadOnly : TParadoxTable::TMode::ReadWrite, exclusive_);
    const auto& defs = table_->Fields();
    // FieldNo is the field's index in the engine's list, the index that ReadField and the records
    // use.
    for (int i = 0; i < static_cast<int>(defs.size()); ++i) {
        TFieldDef d;
        d.Name = defs[i].Name;
        d.DataType = FieldTypeOf(defs[i].Type);
        d.Size = defs[i].Size;
        d.FieldNo = i;
        fieldDefs_.push_back(std::move(d));
    }
    if (cachedUpdates_)
        TakeCache();
    // Runs after fieldDefs_ is filled, since it looks the names up there.
    ResolveIndexFields();
}

void TTable::InternalClose()
{
    // The engine rolls back a group its handle leaves open.
    batchDepth_ = 0;
    // Pending cached changes are discarded along with the copy.
    DropCache();
    table_.reset();
    order_.clear();
    orderVersion_ = ~std::uint64_t(0);
}

// ---- Cached updates

void TTable::TakeCache()
{
    // Reads every row into a fresh copy and clears the change log.
    std::vector<TParadoxRecord> rows;
    const int n = table_->RecordCount();
    rows.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        rows.push_back(table_->ReadRecord(i));
    cache_ = std::move(rows);
    log_.clear();
    // ApplyUpdates compares this count with the engine's to tell whether another handle wrote
    // since.
    cacheBase_ = table_->ChangeCount();
    // Bumping the version changes RowsVersion, so the index order is rebuilt over the new copy.
    ++cacheVersion_;
    caching_ = true;
    orderVersion_ = ~std::uint64_t(0);
}

void TTable::DropCache()
{
    orderVersion_ = ~std::uint64_t(0);
    caching_ = false;
    cache_.clear();
    log_.clear();
}

void TTable::SetCachedUpdates(bool Value)
{
    if (Value == cachedUpdates_)
        return;
    if (!Active()) {
        cachedUpdates_ = Value;
        return;
    }
    CheckBrowseMode();
    // Switching off with unapplied changes raises before cachedUpdates_ changes, so the switch
    // stays on.
    if (!Value && !log_.empty())
        Error(DbText::UpdatesPending);
    if (Value)
        TakeCache();
    else
        DropCache();
    cachedUpdates_ = Value;
    Reread();
}

void TTable::ApplyUpdates()
{
    CheckActive();
    if (!cachedUpdates_)
        Error(DbText::NotCaching);
    CheckBrowseMode();
    if (log_.empty())
        return;
    CheckCanModify();
    // Decides whether ReplayChange checks each row against the copy's original values.
    const bool changedElsewhere = table_->ChangeCount() != cacheBase_;
    // The kind reported to OnUpdateError: that of the change being written when the failure
    // happened.
    TUpdateKind kind = log_.front().Kind;
    try {
        // With upWhereKeyOnly any edit or delete is refused before anything is written.
        if (changedElsewhere && updateMode_ == upWhereKeyOnly)
            for (const TCachedChange& c : log_)
                if (c.Kind != ukInsert) {
                    kind = c.Kind;
                    Error(DbText::UpdateNoKey);
                }
        // All changes go out as one grouped write; on failure CancelUpdate undoes every open level
        // and batchDepth_ is reset to match.
        table_->BeginUpdate();
        try {
            for (const TCachedChange& c : log_) {
                kind = c.Kind;
                ReplayChange(c, changedElsewhere);
            }
        } catch (...) {
            // Drops every open level, a batch around this one included.
            table_->CancelUpdate();
            batchDepth_ = 0;
            throw;
        }
        table_->EndUpdate();
    } catch (EDatabaseError& e) {
        TUpdateAction action = uaFail;
        if (OnUpdateError)
            OnUpdateError(this, e, kind, action);
        if (action == uaAbort)
            Abort();
        throw;
    }
    // TakeCache clears the log, so the applied changes are not replayed twice.
    TakeCache();
    Reread();
}

void TTable::ReplayChange(const TCachedChange& Change, bool CheckRows)
{
    const int n = table_->RecordCount();
    if (Change.Kind == ukInsert) {
        // The insert position is clamped to the current row count, which earlier replayed deletes
        // may have lowered.
        table_->Insert(std::min(Change.Index, n), Change.Record);
        return;
    }
    // The conflict message numbers rows from 1.
    if (Change.Index >= n)
        Error(Format(DbText::UpdateConflict, Change.Index + 1));
    TParadoxRecord row = table_->ReadRecord(Change.Index);
    const auto& defs = table_->Fields();
    // A field counts as changed only for an edit whose new value differs from the copy's original.
    auto changes = [&](size_t f) { return Change.Kind == ukModify && !(Change.Record[f] == Change.Original[f]); };
    if (CheckRows)
        for (size_t f = 0; f < defs.size(); ++f) {
            // The engine numbers new rows itself: their copy never held the number.
            if (defs[f].Type == TPxFieldType::AutoInc)
                continue;
            // upWhereAll and deletes check every field; upWhereChanged checks only the fields this
            // edit changes.
            const bool check = updateMode_ == upWhereAll || Change.Kind == ukDelete || changes(f);
            if (check && !(row[f] == Change.Original[f]))
                Error(Format(DbText::UpdateConflict, Change.Index + 1));
        }
    if (Change.Kind == ukDelete) {
        table_->Delete(Change.Index);
        return;
    }
    // Only changed fields are written onto the row as the file now holds it, so another handle's
    // changes to other fields are kept.
    for (size_t f = 0; f < defs.size(); ++f)
        if (changes(f))
            row[f] = Change.Record[f];
    table_->Update(Change.Index, row);
}

void TTable::CancelUpdates()
{
    CheckActive();
    if (State() == dsEdit || State() == dsInsert)
        Cancel();
    // Without a copy, cancelling the edit is all there is to do.
    if (!caching_)
        return;
    TakeCache();
    Reread();
}

void TTable::BeginBatch()
{
    CheckActive();
    CheckCanModify();
    table_->BeginUpdate();
    // Each BeginBatch opens one engine level; batchDepth_ counts the levels opened here.
    ++batchDepth_;
}

void TTable::EndBatch()
{
    // An EndBatch without a matching BeginBatch does nothing.
    if (batchDepth_ == 0)
        return;
    // Only the outermost EndBatch posts a pending edit; if that fails, every level is cancelled
    // and the error is raised.
    if (batchDepth_ == 1) {
        try {
            CheckBrowseMode();
        } catch (...) {
            CancelBatch();
            throw;
        }
    }
    // The depth drops before EndUpdate; if the engine's write fails, the rows are re-read before
    // the error is raised.
    --batchDepth_;
    try {
        table_->EndUpdate();
    } catch (...) {
        Reread();
        throw;
    }
}

void TTable::CancelBatch()
{
    if (batchDepth_ == 0)
        return;
    if (State() == dsEdit || State() == dsInsert)
        Cancel();
    // Zeroed before CancelUpdate, which drops every open engine level at once.
    batchDepth_ = 0;
    table_->CancelUpdate();
    Reread();
}

TTableBatch::~TTableBatch()
{
    if (done_)
        return;
    // Exceptions are swallowed because this runs in a destructor, possibly while another exception
    // unwinds.
    try {
        table_.CancelBatch();
    } catch (...) {}
}

void TTableBatch::Commit()
{
    // Set before EndBatch, so the destructor never calls CancelBatch after Commit, even if
    // EndBatch throws.
    done_ = true;
    table_.EndBatch();
}

int TTable::InternalRecordCount() const
{
    if (caching_)
        return static_cast<int>(cache_.size());
    return table_ ? table_->RecordCount() : 0;
}

TParadoxRecord TTable::InternalRead(int Index) const
{
    // Maps the dataset position through the index order to the row in the file or copy.
    const int row = RowAt(Index);
    if (caching_)
        return cache_.at(static_cast<size_t>(row));
    return table_->ReadRecord(row);
}

TParadoxValue TTable::InternalReadField(int Index, int FieldNo) const
{
    return ReadRowField(RowAt(Index), FieldNo);
}

TParadoxRecord TTable::InternalNewRecord() const
{
    return table_ ? table_->NewRecord() : TParadoxRecord();
}

int TTable::InternalInsert(int Before, const TParadoxRecord& Record)
{
    // In an index order a new row's place is given by its values: the file gets it at its end.
    const int n = static_cast<int>(caching_ ? cache_.size() : table_->RecordCount());
    // In an index order the row goes at the end of the file or copy and RowAt later shows it at
    // its sorted place; otherwise the position is mapped to a row.
    Before = Ordered() ? n : RowAt(Before);
    if (!caching_)
        return PositionOf(table_->Insert(Before, Record));
    // The copy's position is clamped to 0..size and logged, so ApplyUpdates inserts it at the same
    // place.
    const int at = std::clamp(Before, 0, static_cast<int>(cache_.size()));
    cache_.insert(cache_.begin() + at, Record);
    log_.push_back({ukInsert, at, Record, {}});
    ++cacheVersion_;
    return PositionOf(at);
}

int TTable::InternalUpdate(int Index, const TParadoxRecord& Record)
{
    const int row = RowAt(Index);
    if (!caching_) {
        table_->Update(row, Record);
        return PositionOf(row);
    }
    TParadoxRecord& cached = cache_.at(static_cast<size_t>(row));
    // An unchanged record adds no log entry and keeps its position.
    if (cached == Record)
        return Index;
    // The copy's previous row is logged as Original for the conflict checks in ReplayChange.
    log_.push_back({ukModify, row, Record, cached});
    cached = Record;
    ++cacheVersion_;
    return PositionOf(row);
}

void TTable::InternalDelete(int Index)
{
    const int row = RowAt(Index);
    if (!caching_) {
        table_->Delete(row);
        return;
    }
    const auto at = cache_.begin() + row;
    // The deleted row is kept as Original so ApplyUpdates can check that the file still holds it.
    log_.push_back({ukDelete, row, {}, *at});
    cache_.erase(at);
    ++cacheVersion_;
}

std::uint64_t TTable::InternalChangeCount() const
{
    if (caching_)
        return cacheVersion_;
    return table_ ? table_->ChangeCount() : 0;
}
