// The import's rules that need no window: each entry's identity (the digest kept in the row's "Bytes 2 20"),
// the ledger it goes to, the texts of its row and its state, and the totals the preview shows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ledger/import/statement.h"

enum class TImportState { New, AlreadyWritten, Pending, ForeignCurrency, OutsideYears };
// "nová", "již zapsaná", "čeká", "jiná měna", "mimo rok".
const char* ImportStateName(TImportState State);

// Size of the identity digest: the field "Bytes 2 20" of every ledger.
constexpr std::size_t ImportDigestSize = 20;

// The identity of an entry: the own account, then the bank's reference with date and amount where the format
// gives one, else date, amount, counter-account, symbols and texts; and the occurrence number (1, 2, ...) of
// that same content within its statement, so two identical payments of one day are two rows while the same
// statement read again, or one that overlaps it, gives the same digests.
std::string EntryIdentity(const std::string& Account, const TStatementEntry& Entry);
std::string EntryDigest(const std::string& Identity, int Occurrence);

// The ledger of a booking date: "Brezen.db" for the current year, "Data01\Brezen.db" for the year before,
// "" for any other year.
std::string LedgerFileFor(const TStatementDate& Date, int CurrentYear);
// "Březen", or "Březen 2023" for last year's ledger ("Březen minulého roku" when CurrentYear is 0).
std::string LedgerTitle(const std::string& LedgerFile, int CurrentYear);
// Month 1..12 and whether it is last year's, for a ledger file this import writes; false for any other name.
bool ParseLedgerFile(const std::string& LedgerFile, int& Month, bool& LastYear);

// Text as a cp1250 field keeps it: characters cp1250 lacks become "?", control characters go.
std::string StorableText(const std::string& Text);

struct TImportRow {
    TStatementEntry Entry;
    std::string Digest; // ImportDigestSize raw bytes
    std::string Ledger; // LedgerFileFor; "" outside the two years
    std::string Text80; // counter-party and message, shortened to 80 characters
    std::string Supplement; // symbols, counter-account, the message's rest; never empty
    TImportState State = TImportState::New;
    bool Ticked = false;
};

struct TImportPlan {
    TStatementFormat Format = TStatementFormat::Gpc;
    TStatementCheck Check;
    std::vector<TImportRow> Rows;
};

// The rows of every statement of the file in file order, with identities, ledgers, texts and the states that
// need no table (pending, foreign currency, outside the years; a digest met before in the file is already
// written). Rows that are new are ticked unless the statement's check fails.
TImportPlan PlanImport(const TStatementFile& File, int CurrentYear);
// Rows that may be ticked: new ones, and already-written ones (the user may want them twice).
bool Importable(const TImportRow& Row);

struct TImportTotals {
    int Rows = 0, Ticked = 0;
    std::int64_t Income = 0, Expense = 0; // of the ticked rows; Expense negative
};
TImportTotals PlanTotals(const TImportPlan& Plan);

// "1 řádek", "2 řádky", "5 řádků".
std::string CountText(int Count, const char* One, const char* Few, const char* Many);
