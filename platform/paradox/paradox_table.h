// A Paradox table (.DB with its .MB blob file) opened by path: field descriptors, records in table order,
// insert before a record, append, update, delete, and creating a table from field definitions.
#pragma once

#include "platform/paradox/paradox_types.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TPxTableData;

struct TParadoxCreateOptions {
    int Level = 7; // 4, 5 or 7
    int CodePage = 1250;
    int BlockSizeK = 0; // 0 chooses by record size
};

// Every failure raises EDBEngineError with a Czech message that names the file. A damaged table, or one
// of a version this engine does not know, does not open; a write either completes or leaves the files as
// they were (rollback journal beside the table, replayed at the next open after a crash). A damaged
// journal, or one that was not written for this table as it stands (left beside a table restored from a
// backup, copied in from another folder), is refused with its own message and table and journal left as
// they are.
//
// Handles of one file in one process share one copy of it. Between processes a table is locked: one
// process that may write it, or any number that only read it; an open that would break this is refused
// (EDBEngineError saying another program has the table open), never turned into a silent read-only one.
//
// Threading: tables are used from the program's main thread only; nothing here locks between threads.
class TParadoxTable {
public:
    enum class TMode { ReadWrite, ReadOnly };

    // `exclusive` refuses to open a table this process already has open, and keeps others from opening it.
    explicit TParadoxTable(const std::string& path, TMode mode = TMode::ReadWrite, bool exclusive = false);
    // An update group this handle left open is rolled back (as CancelUpdate), never committed.
    ~TParadoxTable();
    TParadoxTable(const TParadoxTable&) = delete;
    TParadoxTable& operator=(const TParadoxTable&) = delete;

    // Creates an empty table (and its .MB when a field needs one). Never replaces an existing file.
    static void Create(const std::string& path, const std::vector<TParadoxFieldDef>& fields,
                       const TParadoxCreateOptions& options = {});

    const std::string& FileName() const;
    bool ReadOnly() const { return readOnly_; }
    int Level() const; // 3, 4, 5 or 7
    int CodePage() const;
    const std::vector<TParadoxFieldDef>& Fields() const;
    int FieldCount() const { return static_cast<int>(Fields().size()); }
    // Field names compare without regard to ASCII letter case; -1 when there is no such field.
    int FieldIndex(const std::string& name) const;
    int RecordCount() const;
    // Grows with every change made through any handle of the same file in this process.
    std::uint64_t ChangeCount() const;

    TParadoxRecord NewRecord() const { return TParadoxRecord(Fields().size()); }
    TParadoxRecord ReadRecord(int index) const;
    TParadoxValue ReadField(int index, int field) const;
    // Money, number and integer fields without building a value; null reads as 0.
    double ReadFloat(int index, int field) const;

    // Inserts before record `before` (RecordCount() appends) and returns the new record's index.
    // Autoincrement fields get the next value whatever the record holds.
    int Insert(int before, const TParadoxRecord& record);
    int Append(const TParadoxRecord& record) { return Insert(RecordCount(), record); }
    // Autoincrement fields keep their value. A record that stores as the row already does writes nothing.
    void Update(int index, const TParadoxRecord& record);
    void Delete(int index);

    // Groups the changes until the matching EndUpdate into one write (one journal, one flush); when one of
    // them, or the write, fails, all of the group's changes are undone and the error raised. CancelUpdate
    // drops the group's changes (every open level of this handle). Changes made through other handles of
    // the same file while a group is open belong to the group.
    void BeginUpdate();
    void EndUpdate();
    void CancelUpdate();

private:
    void CheckWritable() const;
    std::shared_ptr<TPxTableData> data_;
    bool readOnly_;
    bool exclusive_;
    int updateDepth_ = 0;
};
