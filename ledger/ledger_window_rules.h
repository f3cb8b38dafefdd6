// The ledger window's rules that need no window: month numbers, due payments, the date of an accepted
// payment and the places of the button toolbar's buttons.
#pragma once

#include <array>
#include <string>

#include "platform/rtl/clock.h"

// 1..12 for the twelve month ledgers and the twelve ledgers of either record group, compared without case;
// 0 for any other name, a name with a folder before it ("Data01\Leden.db") included.
int LedgerMonthNumber(const std::string& TableName);

// One row of the regular payments table as the offer reads it. A null date is absent.
struct TRegularPayment {
    bool HasEnd = false; // "K-Datum"
    TDateTime End = 0;
    bool HasStart = false; // "P-Datum"
    TDateTime Start = 0;
};
// Offered today: the payment runs until the day before its end date (an absent end date never expires),
// it has started (a start date ahead is not offered yet) and it is not marked for the ledger's month.
bool PaymentDue(const TRegularPayment& Payment, TDateTime Today, bool MarkedForMonth);

// The date an accepted payment gets in the ledger of month LedgerMonth (1..12) of the current year: the first
// day of that month, whenever it is accepted. Any other month number gives the first day of today's month.
TDateTime AcceptedPaymentDate(TDateTime Today, int LedgerMonth);

// The button toolbar's parts in their order from the left.
enum TLedgerToolPart {
    tpHledani,
    tpFiltrace,
    tpSep1,
    tpS1,
    tpS3,
    tpS2,
    tpS4,
    tpSep2,
    tpE1,
    tpE2,
    tpE3,
    tpE4,
    tpSep3,
    tpNastaveni,
    tpGrafy,
    tpBarva,
    tpSep4,
    tpZavrit,
    tpKalkulacka,
    tpCas,
    tpCount
};
// The groups the view settings show or hide.
struct TLedgerToolGroups {
    bool Hledani = true, Sipky = true, Editace = true, MenuGrafu = true, TlKal = true, Cas = true;
    // Off for a previous year's ledger: the settings and chart buttons go.
    bool Nastaveni = true;
};
struct TLedgerToolPlace {
    bool Visible = true;
    int Left = 0;
};
// The width of each part (the clock's is set by the window width, so it is 0 here).
int LedgerToolWidth(TLedgerToolPart Part);
// Visible parts from the left edge at 15 in their order, each at the end of the one before: with every group
// shown the parts take their designed places (search 15 ... "Zavřít" 317, calculator 420, clock 442); a hidden
// part leaves no gap.
std::array<TLedgerToolPlace, tpCount> LedgerToolPlaces(const TLedgerToolGroups& Groups);
