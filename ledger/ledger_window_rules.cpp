// The ledger window's rules that need no window.
#include "ledger/ledger_window_rules.h"

#include <cctype>

#include "platform/rtl/datetime.h"

// The name is upper-cased byte by byte first, so "Leden.db" and "LEDEN.DB" both give 1.
// "ZAZNAM5.DB" and "ZAZNAM05.DB" give 5, and any name with a folder in front matches nothing and
// gives 0.
int LedgerMonthNumber(const std::string& TableName)
{
    static const char* const months[12] = {"LEDEN.DB",  "UNOR.DB",   "BREZEN.DB",   "DUBEN.DB",
                                           "KVETEN.DB", "CERVEN.DB", "CERVENEC.DB", "SRPEN.DB",
                                           "ZARI.DB",   "RIJEN.DB",  "LISTOPAD.DB", "PROSINEC.DB"};
    std::string name;
    for (char c : TableName)
        name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (int m = 1; m <= 12; ++m) {
        if (name == months[m - 1] || name == "ZAZNAM" + std::to_string(m) + ".DB" ||
            name == "ZAZNAM0" + std::to_string(m) + ".DB")
            return m;
    }
    return 0;
}

// The end date is exclusive: on the end day itself the payment is no longer due. The start date is
// inclusive: a payment starting today is due.
bool PaymentDue(const TRegularPayment& Payment, TDateTime Today, bool MarkedForMonth)
{
    if (MarkedForMonth)
        return false;
    if (Payment.HasEnd && !(Today < Payment.End))
        return false;
    if (Payment.HasStart && Payment.Start > Today)
        return false;
    return true;
}

// Only the year is taken from Today when the month is valid. If today is in month 7: LedgerMonth 3
// gives the first of month 3, and LedgerMonth 0 or 13 gives the first of month 7.
TDateTime AcceptedPaymentDate(TDateTime Today, int LedgerMonth)
{
    int year = 0, month = 0, day = 0;
    DecodeDate(Today, year, month, day);
    return EncodeDate(year, LedgerMonth >= 1 && LedgerMonth <= 12 ? LedgerMonth : month, 1);
}

// Separators are 4 pixels, "Zavřít" 103, the clock 0 and every other button 22.
int LedgerToolWidth(TLedgerToolPart Part)
{
    switch (Part) {
        case tpSep1:
        case tpSep2:
        case tpSep3:
        case tpSep4:
            return 4;
        case tpZavrit:
            return 103;
        case tpCas:
            return 0;
        default:
            return 22;
    }
}

// Every part gets a Left, a hidden one too (where it would start), but x moves on only past
// visible parts. With Hledani off, its three parts are hidden and S1 starts at 15.
std::array<TLedgerToolPlace, tpCount> LedgerToolPlaces(const TLedgerToolGroups& Groups)
{
    std::array<TLedgerToolPlace, tpCount> places{};
    auto shown = [&](int part) {
        switch (part) {
            case tpHledani:
            case tpFiltrace:
            case tpSep1:
                return Groups.Hledani;
            case tpS1:
            case tpS3:
            case tpS2:
            case tpS4:
            case tpSep2:
                return Groups.Sipky;
            case tpE1:
            case tpE2:
            case tpE3:
            case tpE4:
            case tpSep3:
                return Groups.Editace;
            case tpGrafy:
                // The chart button needs both its own group and the settings group; a previous
                // year's ledger hides it even when MenuGrafu is on.
                return Groups.MenuGrafu && Groups.Nastaveni;
            case tpNastaveni:
                return Groups.Nastaveni;
            case tpKalkulacka:
                return Groups.TlKal;
            case tpCas:
                return Groups.Cas;
            default:
                return true;
        }
    };
    int x = 15;
    for (int part = 0; part < tpCount; ++part) {
        places[part].Visible = shown(part);
        places[part].Left = x;
        if (places[part].Visible)
            x += LedgerToolWidth(static_cast<TLedgerToolPart>(part));
    }
    return places;
}
