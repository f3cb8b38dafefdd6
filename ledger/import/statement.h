// A bank statement as the readers give it: per statement of a file, the own account, the entries and the
// statement's own totals, and the Czech failure every reader raises for a file it cannot read.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/exceptions.h"

// A file that is no statement, or one with a malformed line: the message names the line and what was expected.
class EStatementError : public Exception {
public:
    using Exception::Exception;
    const char* ClassName() const noexcept override { return "EStatementError"; }
};

struct TStatementDate {
    int Year = 0, Month = 0, Day = 0;
    bool Valid() const;
    auto operator<=>(const TStatementDate&) const = default;
};
// "D.M.YYYY", as the preview shows it.
std::string FormatStatementDate(const TStatementDate& Date);

enum class TEntryStatus { Booked, Pending };

struct TStatementEntry {
    TStatementDate BookingDate;
    std::int64_t Amount = 0; // hundredths; an expense negative, a reversal with the sign of the money's way
    std::string Currency = "CZK"; // ISO code, upper case
    TEntryStatus Status = TEntryStatus::Booked;
    bool Reversal = false;
    std::string BankReference; // the bank's own reference of the entry; "" when the format gives none
    std::string CounterAccount; // "19-2000145399/0800" or an IBAN; "" when none
    std::string VariableSymbol, ConstantSymbol, SpecificSymbol;
    std::string CounterParty; // the other side's name
    std::string Message; // the message for the payee or the bank's description
    std::string Extra; // anything further the statement says
    int Line = 0; // the line (GPC, CSV) or entry number (camt.053) it was read from
};

// Money of a statement's own totals, in hundredths, when the statement gives it.
struct TStatementTotals {
    std::optional<std::int64_t> OpeningBalance, ClosingBalance;
    std::optional<std::int64_t> DebitTurnover, CreditTurnover; // GPC only: both positive for money out / in
};

struct TStatement {
    std::string Account; // own account as the statement names it
    std::string Currency = "CZK"; // of the balances
    TStatementTotals Totals;
    std::vector<TStatementEntry> Entries;
};

enum class TStatementFormat { Gpc, Camt053, Csv };
const char* StatementFormatName(TStatementFormat Format); // "GPC", "camt.053", "CSV"

struct TStatementFile {
    TStatementFormat Format = TStatementFormat::Gpc;
    std::vector<TStatement> Statements;
};

// The outcome of a statement's own check: whether it could be made, and whether the entries add up to it.
struct TStatementCheck {
    bool Available = false;
    bool Ok = true;
    std::string Text; // Czech, for the line under the preview's list
};
// GPC: the items against the turnovers and the balances; camt.053: opening + booked entries = closing.
TStatementCheck CheckStatement(const TStatement& Statement, TStatementFormat Format);
// All statements of the file in one line; Ok only when every one that can be checked adds up.
TStatementCheck CheckStatementFile(const TStatementFile& File);

// "1 234,50" style amount text of hundredths, with a minus for negatives.
std::string FormatHundredths(std::int64_t Amount);
