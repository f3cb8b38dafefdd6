// The import's rules: identities, ledgers, row texts, states and totals.
#include "ledger/import/import_rules.h"

#include <map>
#include <set>

#include "hash/hash.h"
#include "hash/sha.h"
#include "ledger/import/statement_text.h"
#include "platform/rtl/strings.h"

namespace {

// Entry m - 1 belongs to month m. File names are plain ASCII, while the titles below carry
// diacritics.
const char* const MonthFiles[] = {"Leden.db",    "Unor.db",  "Brezen.db", "Duben.db", "Kveten.db",   "Cerven.db",
                                  "Cervenec.db", "Srpen.db", "Zari.db",   "Rijen.db", "Listopad.db", "Prosinec.db"};
const char* const MonthTitles[] = {"Leden",    "Únor",  "Březen", "Duben", "Květen",   "Červen",
                                   "Červenec", "Srpen", "Září",   "Říjen", "Listopad", "Prosinec"};
// The folder that holds the ledgers of the year before the current one.
constexpr const char* LastYearFolder = "Data01\\";

// Empty parts are skipped, and the separator goes only between two non-empty parts.
void Join(std::string& to, const std::string& part, const char* separator = ", ")
{
    if (part.empty())
        return;
    if (!to.empty())
        to += separator;
    to += part;
}

} // namespace

// New, and any value the switch does not list, reads as "nová".
const char* ImportStateName(TImportState s)
{
    switch (s) {
        case TImportState::AlreadyWritten:
            return "již zapsaná";
        case TImportState::Pending:
            return "čeká";
        case TImportState::ForeignCurrency:
            return "jiná měna";
        case TImportState::OutsideYears:
            return "mimo rok";
        case TImportState::New:
            break;
    }
    return "nová";
}

std::string StorableText(const std::string& text)
{
    std::string clean;
    clean.reserve(text.size());
    // Bytes below 0x20, tab, CR and LF among them, become spaces before the cp1250 round trip, so
    // a row's texts hold only what a cp1250 field can store.
    for (char c : text)
        clean += static_cast<unsigned char>(c) < 0x20 ? ' ' : c;
    return CollapseBlanks(Cp1250ToUtf8(Utf8ToCp1250(clean)));
}

std::string EntryIdentity(const std::string& account, const TStatementEntry& e)
{
    // Fields are joined with the 0x1F unit separator, so that neighbouring fields cannot run
    // together: "12" + "3" and "1" + "23" stay distinct.
    const char sep = '\x1F';
    std::string id = "KASOMAT-VYPIS-1";
    id += sep + UpperCase(CollapseBlanks(account));
    // The date as a YYYYMMDD number: 15 March 2024 gives 20240315.
    const std::string date = std::to_string(e.BookingDate.Year * 10000 + e.BookingDate.Month * 100 + e.BookingDate.Day);
    // With a bank reference, only reference, date, amount and currency count, and texts the bank
    // may later word differently do not. The markers "R" and "C" keep the two kinds of identity
    // apart.
    if (!e.BankReference.empty()) {
        id += sep + std::string("R") + sep + e.BankReference + sep + date + sep + std::to_string(e.Amount) + sep +
              e.Currency;
        return id;
    }
    id += sep + std::string("C") + sep + date + sep + std::to_string(e.Amount) + sep + e.Currency + sep +
          UpperCase(CollapseBlanks(e.CounterAccount)) + sep + e.VariableSymbol + sep + e.ConstantSymbol + sep +
          e.SpecificSymbol + sep + CollapseBlanks(e.CounterParty) + sep + CollapseBlanks(e.Message) + sep +
          CollapseBlanks(e.Extra) + sep + (e.Reversal ? "S" : "");
    return id;
}

std::string EntryDigest(const std::string& identity, int occurrence)
{
    // The occurrence number is appended after another separator, so the first and second identical
    // payment of a statement hash differently.
    return THash::CalcString(HashClass<THashSHA1>(), identity + '\x1F' + std::to_string(occurrence), nullptr, 1);
}

std::string LedgerFileFor(const TStatementDate& d, int currentYear)
{
    // An invalid date, or any year other than the current one or the one before, gives "". With
    // current year 2024, March 2023 gives "Data01\Brezen.db".
    if (!d.Valid())
        return {};
    if (d.Year == currentYear)
        return MonthFiles[d.Month - 1];
    if (d.Year == currentYear - 1)
        return std::string(LastYearFolder) + MonthFiles[d.Month - 1];
    return {};
}

bool ParseLedgerFile(const std::string& file, int& month, bool& lastYear)
{
    std::string name = file;
    // rfind at position 0 tests only whether the name starts with the folder. Names are matched
    // exactly and case-sensitively, and month is left untouched when nothing matches.
    lastYear = name.rfind(LastYearFolder, 0) == 0;
    if (lastYear)
        name = name.substr(std::string(LastYearFolder).size());
    for (int m = 0; m < 12; ++m) {
        if (name == MonthFiles[m]) {
            month = m + 1;
            return true;
        }
    }
    return false;
}

std::string LedgerTitle(const std::string& file, int currentYear)
{
    int month = 0;
    bool lastYear = false;
    // A file name this import does not write is shown as it is.
    if (!ParseLedgerFile(file, month, lastYear))
        return file;
    if (!lastYear)
        return MonthTitles[month - 1];
    return std::string(MonthTitles[month - 1]) +
           (currentYear > 0 ? " " + std::to_string(currentYear - 1) : std::string(" minulého roku"));
}

namespace {

// Text 80 and the supplement of an entry's row.
void RowTexts(const TStatementEntry& e, TImportRow& row)
{
    // The message follows the counter-party after ": " unless it is empty or repeats the
    // counter-party exactly.
    std::string main = StorableText(e.CounterParty);
    const std::string message = StorableText(e.Message);
    if (!message.empty() && message != main)
        Join(main, message, ": ");
    std::string extra = StorableText(e.Extra);
    // With neither counter-party nor message, the 076 text becomes the main text and is then
    // cleared, so it is not repeated in the supplement.
    if (main.empty()) {
        main = extra;
        extra.clear();
    }
    if (main.empty())
        main = e.Amount >= 0 ? "Příjem" : "Výdaj";
    if (e.Reversal)
        main = "Storno: " + main;
    // For example, a 95-character main text puts its first 80 characters in Text80, and the other
    // 15, trimmed, go to the supplement after "…".
    row.Text80 = Utf8Left(main, 80);
    const std::string rest = Trim(main.substr(row.Text80.size()));
    std::string supplement;
    if (!e.VariableSymbol.empty())
        Join(supplement, "VS " + e.VariableSymbol);
    if (!e.ConstantSymbol.empty())
        Join(supplement, "KS " + e.ConstantSymbol);
    if (!e.SpecificSymbol.empty())
        Join(supplement, "SS " + e.SpecificSymbol);
    if (!e.CounterAccount.empty())
        Join(supplement, "účet " + StorableText(e.CounterAccount));
    if (!rest.empty())
        Join(supplement, "…" + rest);
    Join(supplement, extra);
    if (supplement.empty())
        supplement = "Výpis z banky";
    // The supplement is passed through StorableText once more and cut to 100 characters, the size
    // of the ledger's second text field.
    row.Supplement = Utf8Left(StorableText(supplement), 100);
}

} // namespace

TImportPlan PlanImport(const TStatementFile& file, int currentYear)
{
    TImportPlan plan;
    plan.Format = file.Format;
    plan.Check = CheckStatementFile(file);
    // `seen` spans the whole file, while `occurrences` starts again for each statement. Two equal
    // payments in one statement therefore get occurrences 1 and 2, and a statement that appears
    // twice in the file yields equal digests, so its second copy is marked as already written.
    std::set<std::string> seen;
    for (const TStatement& s : file.Statements) {
        std::map<std::string, int> occurrences;
        for (const TStatementEntry& e : s.Entries) {
            TImportRow row;
            row.Entry = e;
            const std::string identity = EntryIdentity(s.Account, e);
            row.Digest = EntryDigest(identity, ++occurrences[identity]);
            row.Ledger = LedgerFileFor(e.BookingDate, currentYear);
            RowTexts(e, row);
            // The first state that applies wins: pending, then foreign currency, then outside the
            // years, then repeated. Only rows that pass the first three reach `seen`.
            if (e.Status == TEntryStatus::Pending)
                row.State = TImportState::Pending;
            else if (e.Currency != "CZK")
                row.State = TImportState::ForeignCurrency;
            else if (row.Ledger.empty())
                row.State = TImportState::OutsideYears;
            else if (!seen.insert(row.Digest).second)
                row.State = TImportState::AlreadyWritten; // a statement the file holds twice
            // Only new rows start ticked, and none of them do when a check was available and
            // failed.
            row.Ticked = row.State == TImportState::New && (!plan.Check.Available || plan.Check.Ok);
            plan.Rows.push_back(std::move(row));
        }
    }
    return plan;
}

bool Importable(const TImportRow& row)
{
    return row.State == TImportState::New || row.State == TImportState::AlreadyWritten;
}

TImportTotals PlanTotals(const TImportPlan& plan)
{
    // Sums only ticked rows, and a zero amount counts as income.
    TImportTotals t;
    t.Rows = static_cast<int>(plan.Rows.size());
    for (const TImportRow& r : plan.Rows) {
        if (!r.Ticked)
            continue;
        ++t.Ticked;
        (r.Entry.Amount >= 0 ? t.Income : t.Expense) += r.Entry.Amount;
    }
    return t;
}

std::string CountText(int n, const char* one, const char* few, const char* many)
{
    // 1 takes `one`, 2 to 4 take `few`, and anything else takes `many`: "0 řádků", "3 řádky", "22
    // řádků".
    return std::to_string(n) + " " + (n == 1 ? one : n >= 2 && n <= 4 ? few : many);
}
