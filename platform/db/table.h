// TTable: a dataset over one Paradox table file in a folder; every post and delete is written at once,
// or, inside a batch, all of them together.
#pragma once

#include <memory>
#include <string>

#include "platform/db/dataset.h"

class TParadoxTable;

enum TTableType { ttDefault, ttParadox };
DECLARE_ENUM_NAMES(TTableType, "ttDefault", "ttParadox")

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

protected:
    void InternalOpen() override;
    void InternalClose() override;
    int InternalRecordCount() const override;
    TParadoxRecord InternalRead(int Index) const override;
    TParadoxValue InternalReadField(int Index, int FieldNo) const override;
    TParadoxRecord InternalNewRecord() const override;
    int InternalInsert(int Before, const TParadoxRecord& Record) override;
    void InternalUpdate(int Index, const TParadoxRecord& Record) override;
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
