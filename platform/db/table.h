// TTable: a dataset over one Paradox table file in a folder; every post and delete is written at once,
// or, inside a batch, all of them together, or, with cached updates on, when they are applied.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/db/dataset.h"

class TParadoxTable;

enum TTableType { ttDefault, ttParadox };
DECLARE_ENUM_NAMES(TTableType, "ttDefault", "ttParadox")

// What ApplyUpdates checks of a cached change before it writes it, when the table was changed through another
// handle since the cache was taken (see ApplyUpdates).
enum TUpdateMode { upWhereAll, upWhereChanged, upWhereKeyOnly };
DECLARE_ENUM_NAMES(TUpdateMode, "upWhereAll", "upWhereChanged", "upWhereKeyOnly")

class TTable : public TDataSet {
    DECLARE_CLASS(TTable, TDataSet)
public:
    explicit TTable(TComponent* AOwner);
    ~TTable() override;
    static void Publish(TPublisher<TTable>& p);

    // A folder, absolute or relative to the current one; backslashes and slashes both separate.
    const std::string& DatabaseName() const { return databaseName_; }
    void SetDatabaseName(const std::string& Value);
    // A file name, possibly with a subfolder ("Data01\Leden.db"); ".db" is added when it has no extension.
    const std::string& TableName() const { return tableName_; }
    void SetTableName(const std::string& Value);
    TTableType TableType() const { return tableType_; }
    void SetTableType(TTableType Value);
    bool Exclusive() const { return exclusive_; }
    void SetExclusive(bool Value);
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool Value);
    bool CanModify() const override;
    // Fields separated by ";" whose values order the rows, as an index on them would (letter case ignored,
    // in Czech alphabetical order, rows with equal values in the order the file holds them). The file keeps
    // its own order: the dataset shows the rows sorted, puts a new row at its place and moves an edited one
    // there when it is posted. Empty (the default): the file's order.
    const std::string& IndexFieldNames() const { return indexFieldNames_; }
    void SetIndexFieldNames(const std::string& Value);
    // The path the table opens: folder and name joined, separators of this system.
    std::string TablePath() const;

    // ---- Grouped writes
    // Groups the posts and deletes until the matching EndBatch into one write (one journal, one flush).
    // EndBatch posts a pending edit first. When that post or the write fails, every change since the
    // outermost BeginBatch is undone, the rows are re-read and the error raised. CancelBatch drops a
    // pending edit and every change since the outermost BeginBatch (all open levels). Closing the table
    // inside a batch cancels it. TTableBatch is the scope guard for it.
    void BeginBatch();
    void EndBatch();
    void CancelBatch();
    bool InBatch() const { return batchDepth_ > 0; }

    // ---- Cached updates
    // With CachedUpdates on, the dataset works on a copy of the rows taken when the table opens (or when
    // the switch goes on): posts and deletes change only that copy, nothing reaches the file and other
    // handles see nothing of them, until ApplyUpdates; nor does the dataset see their changes until an apply
    // or CancelUpdates takes the copy again. The copy holds every row: meant for small tables.
    // Switching on or off posts a pending edit first; switching off with changes not yet applied raises
    // EDatabaseError and leaves the switch on. Closing the table drops the changes not yet applied.
    // Inside a batch, changes still go to the copy.
    bool CachedUpdates() const { return cachedUpdates_; }
    void SetCachedUpdates(bool Value);
    // Changes made in the copy and not yet applied.
    bool UpdatesPending() const { return !log_.empty(); }
    TUpdateMode UpdateMode() const { return updateMode_; }
    void SetUpdateMode(TUpdateMode Value) { updateMode_ = Value; }
    // Posts a pending edit, then writes the cached inserts, edits and deletes, in the order they were made,
    // as one grouped write. Rows are found by their position (these tables have no key), and an edit writes
    // only the fields it changed. When the table was changed through another handle since the copy was
    // taken, each edited or deleted row is checked first by UpdateMode: upWhereAll, every field must still
    // hold what the copy read; upWhereChanged, the fields the edit changes must (a delete checks every field),
    // so the other handle's changes to other fields are kept; upWhereKeyOnly has no key to find a row by, so
    // any such edit or delete is refused.
    // On success the copy is taken again from the file and the current row stays where it was. On any
    // failure (a refused check, a write error) OnUpdateError hears of it (uaAbort makes it a silent EAbort),
    // the file stays byte-identical, the copy keeps every change for another try or CancelUpdates, and the
    // error is raised. Inside a batch, the applied changes join the batch's write, and a failure cancels the
    // batch as well.
    void ApplyUpdates();
    // Drops a pending edit and every change not yet applied; the copy is taken again from the file.
    void CancelUpdates();

protected:
    void InternalOpen() override;
    void InternalClose() override;
    int InternalRecordCount() const override;
    TParadoxRecord InternalRead(int Index) const override;
    TParadoxValue InternalReadField(int Index, int FieldNo) const override;
    TParadoxRecord InternalNewRecord() const override;
    int InternalInsert(int Before, const TParadoxRecord& Record) override;
    int InternalUpdate(int Index, const TParadoxRecord& Record) override;
    void InternalDelete(int Index) override;
    std::uint64_t InternalChangeCount() const override;
    void CheckCanModify() const override;

private:
    std::string databaseName_;
    std::string tableName_;
    TTableType tableType_ = ttDefault;
    bool exclusive_ = false;
    bool readOnly_ = false;
    int batchDepth_ = 0;
    std::unique_ptr<TParadoxTable> table_;

    // The index order: the file's row (or the copy's, with cached updates) at each position the dataset sees.
    // Built again whenever the rows changed through any handle.
    std::string indexFieldNames_;
    std::vector<int> indexFields_; // field numbers
    mutable std::vector<int> order_;
    mutable std::uint64_t orderVersion_ = ~std::uint64_t(0);
    bool Ordered() const { return !indexFields_.empty(); }
    int RowAt(int Position) const; // the file's row at a dataset position
    int PositionOf(int Row) const; // and back
    void ResolveIndexFields();
    std::uint64_t RowsVersion() const;
    TParadoxValue ReadRowField(int Row, int FieldNo) const;

    // One cached change: where it was made (a position in the copy at that moment), the row written and,
    // for an edit or a delete, the row as the copy held it before.
    struct TCachedChange {
        TUpdateKind Kind = ukModify;
        int Index = 0;
        TParadoxRecord Record;
        TParadoxRecord Original;
    };
    void TakeCache();
    void DropCache();
    void ReplayChange(const TCachedChange& Change, bool CheckRows);
    bool cachedUpdates_ = false;
    TUpdateMode updateMode_ = upWhereAll;
    bool caching_ = false; // the copy below is what the dataset reads
    std::vector<TParadoxRecord> cache_;
    std::vector<TCachedChange> log_;
    std::uint64_t cacheBase_ = 0; // the engine's change count when the copy was taken
    std::uint64_t cacheVersion_ = 0;
};

// A command that writes many rows (a renumbering walk, a restore): Commit writes them as one; leaving the
// scope without Commit (an exception) undoes them all.
class TTableBatch {
public:
    explicit TTableBatch(TTable& Table) : table_(Table) { table_.BeginBatch(); }
    ~TTableBatch();
    TTableBatch(const TTableBatch&) = delete;
    TTableBatch& operator=(const TTableBatch&) = delete;
    void Commit();

private:
    TTable& table_;
    bool done_ = false;
};

// A path written with backslashes (as stored settings and form data have them) in this system's form.
std::string NormalizeTablePath(const std::string& Path);
