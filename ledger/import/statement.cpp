// Statement dates and amounts as text, and the statement's own check.
#include "ledger/import/statement.h"

#include <cstdlib>

#include "platform/rtl/datetime.h"

// A date is valid only with Year 1 to 9999, Month 1 to 12 and Day from 1 up to MonthDays(Year,
// Month), so the default all-zero date is invalid.
bool TStatementDate::Valid() const
{
    return Year >= 1 && Year <= 9999 && Month >= 1 && Month <= 12 && Day >= 1 && Day <= MonthDays(Year, Month);
}

std::string FormatStatementDate(const TStatementDate& d)
{
    // Day and month are not zero-padded: 5 March 2024 gives "5.3.2024".
    return std::to_string(d.Day) + "." + std::to_string(d.Month) + "." + std::to_string(d.Year);
}

const char* StatementFormatName(TStatementFormat Format)
{
    switch (Format) {
        case TStatementFormat::Gpc:
            return "GPC";
        case TStatementFormat::Camt053:
            return "camt.053";
        case TStatementFormat::Csv:
            break;
    }
    return "CSV";
}

// Hundredths become a comma-decimal text with a space between thousands groups, e.g. -123456789
// gives "-1 234 567,89".
std::string FormatHundredths(std::int64_t amount)
{
    const bool negative = amount < 0;
    // The magnitude as unsigned, so the most negative value has one too.
    std::uint64_t m = negative ? 0 - static_cast<std::uint64_t>(amount) : static_cast<std::uint64_t>(amount);
    // Adding 100 always gives three digits, and substr(1) drops the leading 1: m = 5 gives "105",
    // then "05".
    const std::string cents = std::to_string(m % 100 + 100).substr(1);
    std::string whole = std::to_string(m / 100);
    // Spaces go in from the right every three digits, e.g. "1234567" takes one at 4 and then at 1;
    // since i must stay above 0, a group of exactly three digits never gets a leading space.
    for (int i = static_cast<int>(whole.size()) - 3; i > 0; i -= 3)
        whole.insert(static_cast<size_t>(i), " ");
    return (negative ? "-" : "") + whole + "," + cents;
}

namespace {

std::string Signed(std::int64_t v)
{
    // Only positive values get "+"; zero stays "0,00" and negatives keep the minus from
    // FormatHundredths.
    return (v > 0 ? "+" : "") + FormatHundredths(v);
}

} // namespace

TStatementCheck CheckStatement(const TStatement& s, TStatementFormat format)
{
    TStatementCheck c;
    const TStatementTotals& t = s.Totals;
    // Without both balances the check cannot be made: the result stays Available false, Ok true,
    // with empty text.
    if (!t.OpeningBalance || !t.ClosingBalance)
        return c;
    c.Available = true;
    std::int64_t net = 0;
    std::int64_t outPlain = 0, inPlain = 0, outReversed = 0, inReversed = 0;
    for (const TStatementEntry& e : s.Entries) {
        // Pending entries count neither in the net nor in the turnovers.
        if (e.Status != TEntryStatus::Booked)
            continue;
        net += e.Amount;
        // Booked amounts are split by sign and by Reversal into four positive sums, e.g. -200
        // plain adds 200 to outPlain and +50 reversal adds 50 to inReversed.
        if (e.Amount < 0)
            (e.Reversal ? outReversed : outPlain) += -e.Amount;
        else
            (e.Reversal ? inReversed : inPlain) += e.Amount;
    }
    c.Ok = *t.OpeningBalance + net == *t.ClosingBalance;
    // Turnovers are compared only for GPC and only when both are given. With outPlain 200 and
    // inReversed 50, a debit turnover of 150 matches the "against" way and 200 matches the "with
    // the money's way" way.
    if (format == TStatementFormat::Gpc && t.DebitTurnover && t.CreditTurnover) {
        // Banks count a reversal either against the turnover of what it reverses or with the money's way.
        const bool against = *t.DebitTurnover == outPlain - inReversed && *t.CreditTurnover == inPlain - outReversed;
        const bool withWay = *t.DebitTurnover == outPlain + outReversed && *t.CreditTurnover == inPlain + inReversed;
        c.Ok = c.Ok && (against || withWay) &&
               *t.OpeningBalance + *t.CreditTurnover - *t.DebitTurnover == *t.ClosingBalance;
    }
    // The account clause is left out entirely when the statement names no account.
    const std::string account = s.Account.empty() ? std::string() : " účtu " + s.Account;
    if (c.Ok) {
        c.Text = "Výpis" + account + " souhlasí: počáteční zůstatek " + FormatHundredths(*t.OpeningBalance) +
                 ", pohyby " + Signed(net) + ", konečný zůstatek " + FormatHundredths(*t.ClosingBalance) + ".";
    } else {
        c.Text = "Pozor: položky výpisu" + account + " nesouhlasí s jeho zůstatky a obraty (pohyby " + Signed(net) +
                 ", podle výpisu " + Signed(*t.ClosingBalance - *t.OpeningBalance) +
                 "). Výpis je nejspíš neúplný: nic není zaškrtnuto.";
    }
    return c;
}

TStatementCheck CheckStatementFile(const TStatementFile& f)
{
    TStatementCheck all;
    std::string okTexts;
    for (const TStatement& s : f.Statements) {
        const TStatementCheck c = CheckStatement(s, f.Format);
        if (!c.Available)
            continue;
        all.Available = true;
        // Only the first failing statement's text is kept, so the message names that statement.
        if (!c.Ok && all.Ok) {
            all.Ok = false;
            all.Text = c.Text;
        }
        if (c.Ok)
            okTexts += (okTexts.empty() ? "" : " ") + c.Text;
    }
    // When several statements are present and all checkable ones agree, one summary line replaces
    // their joined texts. A single statement keeps its own text.
    if (all.Ok)
        all.Text =
            f.Statements.size() > 1 && all.Available ? "Všechny výpisy souboru souhlasí se svými zůstatky." : okTexts;
    // When no statement could be checked, this overrides everything above, with a separate wording
    // for CSV.
    if (!all.Available)
        all.Text = f.Format == TStatementFormat::Csv ? "Soubor CSV neuvádí zůstatky: kontrolu výpisu nelze provést."
                                                     : "Výpis neuvádí zůstatky: kontrolu nelze provést.";
    return all;
}
