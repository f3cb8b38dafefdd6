// Writing an import into the month ledgers and taking the last import back, through the table engine and its
// journals. Each ledger's rows are one grouped write: a kill at any moment leaves every ledger with all of its
// new rows or none, and the same import run again writes only what is missing. Before any row is written, the
// rows about to be written are kept in a small record file (replaced whole, synced), so "take the last import
// back" finds exactly those rows even after a crash; the rows are known by their digest in "Bytes 2 20" and a
// fingerprint of what was written, so a row changed since is named and kept.
//
// Ledger files are named as LedgerFileFor gives them, relative to the ledger folder `Data`. Everything runs on
// the main thread; rows of a ledger that the ledger window has open go through the engine's one in-process copy
// of that table, so the window sees them at its next refresh.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ledger/import/import_rules.h"

class TParadoxTable;

// The path of a ledger file below the ledger folder.
std::string LedgerPath(const std::string& DataFolder, const std::string& LedgerFile);

// The ledgers of one import, each opened (for reading) and read for its digests once: the check before the
// preview and the writing after it share them, so a full ledger is loaded and walked once, not twice, unless
// it changed in between. While it holds a ledger, other programs can read it but not write it.
class TImportLedgers {
public:
    explicit TImportLedgers(std::string DataFolder);
    ~TImportLedgers();
    TImportLedgers(const TImportLedgers&) = delete;
    TImportLedgers& operator=(const TImportLedgers&) = delete;

    const std::string& DataFolder() const { return folder_; }
    // Every digest the ledger holds, with how many rows hold it; read again when the ledger changed.
    const std::unordered_map<std::string, int>& Digests(const std::string& LedgerFile);

private:
    struct TLedger {
        std::unique_ptr<TParadoxTable> Table;
        std::uint64_t ReadAt = 0;
        std::unordered_map<std::string, int> Digests;
    };
    std::string folder_;
    std::map<std::string, TLedger> ledgers_;
};

// One pass over each ledger a row goes to: rows whose digest the ledger holds become "již zapsaná" and are
// unticked; rows of last year's ledgers when last year's folder has no such ledger become "mimo rok".
void MarkWrittenRows(TImportPlan& Plan, TImportLedgers& Ledgers);
void MarkWrittenRows(TImportPlan& Plan, const std::string& DataFolder);

struct TImportWriteResult {
    std::vector<std::pair<std::string, int>> Written; // ledger file and rows written, in the order of the year
    int Skipped = 0; // rows left out because they were written before
    int Total() const;
};
// Writes the ticked rows (a ticked already-written row is written again: the user asked for it). A row found
// written meanwhile is skipped unless it was ticked as already written. Raises with a Czech message, before
// anything is written, when a ledger would pass 32 767 rows or lacks the identity field.
TImportWriteResult WriteImport(const TImportPlan& Plan, TImportLedgers& Ledgers, const std::string& RecordFile,
                               const std::string& SourceName, const std::string& SourceDigest);
TImportWriteResult WriteImport(const TImportPlan& Plan, const std::string& DataFolder, const std::string& RecordFile,
                               const std::string& SourceName, const std::string& SourceDigest);
// "Zapsáno 5 řádků: Březen 3, Duben 2. Již zapsaných přeskočeno: 1."
std::string ImportResultText(const TImportWriteResult& Result, int CurrentYear);

// The record of the last import.
struct TImportRecord {
    std::string SourceName, SourceDigest;
    struct TRow {
        std::string Ledger, Digest, Fingerprint; // digest and fingerprint as hexadecimal text
        bool operator==(const TRow&) const = default;
    };
    std::vector<TRow> Rows;
};
// nullopt when there is no record; raises EInOutError in Czech for a damaged one.
std::optional<TImportRecord> ReadImportRecord(const std::string& File);
void WriteImportRecord(const std::string& File, const TImportRecord& Record);

struct TUndoResult {
    int Removed = 0;
    int Missing = 0; // rows no longer in their ledger
    std::vector<std::string> Changed; // "Březen: 5.3.2024 Kavárna -45,00" of each changed row, kept
};
// Removes the rows of the last import that are unchanged, then the record. Without a record: nullopt.
std::optional<TUndoResult> UndoImport(const std::string& DataFolder, const std::string& RecordFile, int CurrentYear);
std::string UndoResultText(const TUndoResult& Result);

// The digest of the statement file's bytes, as the record keeps it.
std::string SourceDigestOf(const std::string& Bytes);
