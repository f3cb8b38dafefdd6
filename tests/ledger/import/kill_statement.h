// The statement the kill test writes: 3 000 entries over the twelve months of 2024, each month its own ledger,
// among them identical payments of one day.
#pragma once

#include "ledger/import/statement.h"

inline TStatementFile KillStatement()
{
    TStatementFile f;
    f.Format = TStatementFormat::Csv;
    f.Statements.emplace_back();
    f.Statements[0].Account = "123456789/0100";
    for (int i = 0; i < 3000; ++i) {
        TStatementEntry e;
        e.BookingDate = {2024, 1 + i % 12, 1 + i / 12 % 28};
        e.Amount = -(100 + i % 7) * 100;
        e.CounterParty = "Obchod " + std::to_string(i % 5);
        f.Statements[0].Entries.push_back(e);
    }
    return f;
}
// Rows of each month: 250.
constexpr int KillRowsPerMonth = 250;
