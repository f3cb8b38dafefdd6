// The GPC statement reader.
#include "ledger/import/gpc_reader.h"

#include <cstdint>
#include <string>

#include "ledger/import/statement_text.h"
#include "platform/rtl/strings.h"

namespace {

// Each header and item record is laid out over 128 single-byte columns. ReadGpc refuses a longer
// line unless everything past column 128 trims away, and LooksLikeGpc lets a first line run up to
// two characters past it.
constexpr size_t RecordLength = 128;

// Converts a cp1250 field to UTF-8 and trims it, so a field of blanks becomes an empty string.
std::string Text(std::string_view cp1250)
{
    return Trim(Cp1250ToUtf8(cp1250));
}

// The raw field is not trimmed, so blanks in a faulty field stay visible between the quotation
// marks of an error message.
std::string Shown(std::string_view cp1250)
{
    return "„" + Cp1250ToUtf8(cp1250) + "“";
}

// One record and where it came from; columns are 1-based as the format describes them.
class TRecord {
public:
    // Keeps a view of the line, not a copy, so the line must outlive the record. In ReadGpc both
    // live within one pass of the loop over `text`.
    TRecord(std::string_view line, int number) : line_(line), number_(number) {}

    std::string_view Raw(int from, int length) const
    {
        // The 1-based column becomes an offset: Raw(4, 16) yields offsets 3 to 18. A column past
        // the end of the line gives an empty view, and substr clips a field that runs past the
        // end, so a short line gives a shorter field.
        const size_t at = static_cast<size_t>(from - 1);
        return at >= line_.size() ? std::string_view() : line_.substr(at, static_cast<size_t>(length));
    }

    [[noreturn]] void Fail(int from, int length, const std::string& expected) const
    {
        // One column reads as "znak 61"; a range such as Fail(4, 16, ...) reads as "znaky 4–19".
        // The message goes on with what was expected and the quoted raw bytes.
        const std::string columns = length == 1
                                        ? "znak " + std::to_string(from)
                                        : "znaky " + std::to_string(from) + "–" + std::to_string(from + length - 1);
        throw EStatementError("Výpis GPC, řádek " + std::to_string(number_) + ", " + columns + ": očekáváno " +
                              expected + ", je tam " + Shown(Raw(from, length)) + ".");
    }

    std::uint64_t Number(int from, int length, const char* what) const
    {
        // Every character must be a decimal digit, so a blank inside a numeric field is an error,
        // while an empty view (past the line end) reads as 0. For example, "000000012345" gives
        // 12345; the widest field read here has 14 digits, which fits in uint64.
        const std::string_view s = Raw(from, length);
        std::uint64_t v = 0;
        for (char c : s) {
            if (c < '0' || c > '9')
                Fail(from, length, std::string(what) + " (jen číslice)");
            v = v * 10 + static_cast<std::uint64_t>(c - '0');
        }
        return v;
    }

    // A DDMMYY date; "000000" (and blanks, where allowed) read as no date.
    TStatementDate Date(int from, const char* what, bool optional) const
    {
        const std::string_view s = Raw(from, 6);
        if (optional && (s == "000000" || Trim(s).empty()))
            return {};
        const auto v = Number(from, 6, what);
        TStatementDate d;
        // For example, 150324 gives Day 15 (150324 / 10000), Month 3 (1503 % 100) and yy 24.
        d.Day = static_cast<int>(v / 10000);
        d.Month = static_cast<int>(v / 100 % 100);
        const int yy = static_cast<int>(v % 100);
        // Two-digit years below 80 count as 2000s and the rest as 1900s: 24 becomes 2024 and 95
        // becomes 1995.
        d.Year = yy < 80 ? 2000 + yy : 1900 + yy;
        // The digits alone do not make a date: anything TStatementDate::Valid refuses is reported
        // with the expected DDMMRR shape.
        if (!d.Valid())
            Fail(from, 6, std::string(what) + " ve tvaru DDMMRR");
        return d;
    }

    // Hundredths with the sign at `signAt`: "-" negative; "+", "0" and a blank positive.
    std::int64_t Money(int from, int length, int signAt, const char* what) const
    {
        // The digits are the magnitude in hundredths. For example, "00000000012345" with "-" at
        // signAt gives -12345, that is -123.45. A sign column past the line end is an empty view
        // and fails the sign check.
        const auto v = static_cast<std::int64_t>(Number(from, length, what));
        const std::string_view sign = Raw(signAt, 1);
        if (sign != "+" && sign != "-" && sign != "0" && sign != " ")
            Fail(signAt, 1, "znaménko + nebo -");
        return sign == "-" ? -v : v;
    }

    int Line() const { return number_; }

private:
    std::string_view line_;
    int number_;
};

// "000000" + "0123456789" -> "123456789"; a prefix is written before a hyphen; all zeros: no account.
std::string AccountNumber(std::string_view raw)
{
    // Any character that is not a digit, a blank included, makes the field plain trimmed text with
    // no prefix handling.
    for (char c : raw)
        if (c < '0' || c > '9')
            return Text(raw);
    // Drops leading zeros, and a field of only zeros becomes "".
    const auto strip = [](std::string_view s) {
        const size_t nz = s.find_first_not_of('0');
        return nz == std::string_view::npos ? std::string() : std::string(s.substr(nz));
    };
    // Only a whole 16-character field has the 6 + 10 split; a field clipped by a short line just
    // loses its leading zeros.
    if (raw.size() != 16)
        return strip(raw);
    // For example, "0000190000123457" splits into "000019" and "0000123457", which become "19" and
    // "123457", so the result is "19-123457".
    const std::string prefix = strip(raw.substr(0, 6)), number = strip(raw.substr(6));
    if (number.empty() && prefix.empty())
        return {};
    return prefix.empty() ? number : prefix + "-" + number;
}

// Trims, then drops leading zeros: "0000001234" becomes "1234", and a field of blanks or zeros
// becomes "".
std::string Symbol(std::string_view raw)
{
    const std::string t = Trim(raw);
    const size_t nz = t.find_first_not_of('0');
    return nz == std::string::npos ? std::string() : t.substr(nz);
}

// A numeric currency code some banks put in columns 120-122; anything else leaves the account's crowns.
std::string CurrencyOf(std::string_view code)
{
    // Matching is exact against the three raw characters, so "978" matches but " 978" or "97 "
    // falls through to the default.
    static const struct {
        const char* numeric;
        const char* iso;
    } known[] = {{"978", "EUR"}, {"840", "USD"}, {"826", "GBP"}, {"756", "CHF"}, {"985", "PLN"}, {"348", "HUF"},
                 {"946", "RON"}, {"975", "BGN"}, {"752", "SEK"}, {"208", "DKK"}, {"578", "NOK"}, {"392", "JPY"},
                 {"124", "CAD"}, {"036", "AUD"}, {"643", "RUB"}, {"980", "UAH"}, {"156", "CNY"}};
    for (const auto& k : known)
        if (code == k.numeric)
            return k.iso;
    return "CZK";
}

// Joins texts with one space between them; an empty text leaves `to` as it is, so a blank half of
// a 078 or 079 record adds nothing.
void AddText(std::string& to, const std::string& text)
{
    if (text.empty())
        return;
    if (!to.empty())
        to += ' ';
    to += text;
}

} // namespace

bool LooksLikeGpc(std::string_view text)
{
    // Only the first non-blank line decides. It must start with "074" and hold 114 to 130 UTF-8
    // characters (not bytes), which allows a header that lost its trailing blanks and up to two
    // extra characters. Empty or all-blank text is not GPC.
    for (std::string_view line : SplitLines(text)) {
        if (Trim(line).empty())
            continue;
        const size_t n = Utf8Length(line);
        return line.substr(0, 3) == "074" && n >= 114 && n <= RecordLength + 2;
    }
    return false;
}

TStatementFile ReadGpc(std::string_view bytes)
{
    // Fixed columns count characters: cp1250 has one byte for each (UTF-8 input is brought to it first).
    const std::string text = Utf8ToCp1250(DecodeStatementText(bytes));
    // Any exception below leaves this file half-built and discards it, so the caller gets either
    // every statement or nothing.
    TStatementFile file;
    file.Format = TStatementFormat::Gpc;
    // Points at the most recent item, so that 076, 078 and 079 records can add text to it. Each
    // header sets it back to null, so a text record directly after a header is an error.
    TStatementEntry* last = nullptr;
    // Counts blank lines too, so the line numbers in error messages match the file as an editor
    // shows it.
    int number = 0;
    for (std::string_view line : SplitLines(text)) {
        ++number;
        if (Trim(line).empty())
            continue;
        const TRecord r(line, number);
        // On a line shorter than three characters the type is shorter too and matches no known
        // type.
        const std::string_view type = line.substr(0, 3);
        if (type != "074" && type != "075") {
            // Record 076 adds the rest of its line, with runs of blanks collapsed, to Extra.
            // Records 078 and 079 each add two 35-character halves, from columns 4 and 39, to
            // Message.
            if (type == "076" || type == "078" || type == "079") {
                if (!last)
                    throw EStatementError("Výpis GPC, řádek " + std::to_string(number) + ": záznam " +
                                          std::string(type) + " nenásleduje za žádnou položkou (075).");
                if (type == "076")
                    AddText(last->Extra, CollapseBlanks(Text(r.Raw(4, 125))));
                else {
                    AddText(last->Message, Text(r.Raw(4, 35)));
                    AddText(last->Message, Text(r.Raw(39, 35)));
                }
            }
            continue; // a record type this reader does not know
        }
        // A header may lose its trailing filler blanks; an item ends in a date and must be whole.
        const size_t need = type == "074" ? 114 : RecordLength;
        // Uses byte length, which equals the column count because the text is cp1250 at this
        // point.
        if (line.size() < need)
            throw EStatementError("Výpis GPC, řádek " + std::to_string(number) + ": záznam " + std::string(type) +
                                  " má " + std::to_string(line.size()) + " znaků místo " +
                                  std::to_string(RecordLength) + ". Soubor je nejspíš neúplný.");
        if (line.size() > RecordLength && !Trim(line.substr(RecordLength)).empty())
            throw EStatementError("Výpis GPC, řádek " + std::to_string(number) + ": záznam má víc než " +
                                  std::to_string(RecordLength) + " znaků.");
        // Both header dates are checked for shape and then discarded; only the account and the
        // four totals are kept.
        if (type == "074") {
            TStatement s;
            s.Account = AccountNumber(r.Raw(4, 16));
            r.Date(40, "datum starého zůstatku", true);
            s.Totals.OpeningBalance = r.Money(46, 14, 60, "starý zůstatek");
            s.Totals.ClosingBalance = r.Money(61, 14, 75, "nový zůstatek");
            s.Totals.DebitTurnover = r.Money(76, 14, 90, "obrat debet");
            s.Totals.CreditTurnover = r.Money(91, 14, 105, "obrat kredit");
            r.Date(109, "datum výpisu", true);
            file.Statements.push_back(std::move(s));
            last = nullptr;
            continue;
        }
        if (file.Statements.empty())
            throw EStatementError("Výpis GPC, řádek " + std::to_string(number) +
                                  ": položka (075) stojí před hlavičkou výpisu (074).");
        TStatement& s = file.Statements.back();
        TStatementEntry e;
        e.Line = number;
        // Accounts are compared after normalising, so zero padding in either field does not
        // matter; an item under another account stops the whole file.
        const std::string own = AccountNumber(r.Raw(4, 16));
        if (own != s.Account)
            r.Fail(4, 16, "číslo účtu z hlavičky výpisu (" + s.Account + ")");
        // The amount is 12 digits of hundredths with no sign; the accounting code at column 61
        // gives its direction.
        const auto amount = static_cast<std::int64_t>(r.Number(49, 12, "částka v haléřích"));
        const std::string_view code = r.Raw(61, 1);
        // Codes 1 and 5 make the amount negative, and 2 and 4 keep it positive; 4 and 5 also mark
        // a reversal. For example, "000000012345" with code 1 gives -12345.
        if (code == "1" || code == "5")
            e.Amount = -amount;
        else if (code == "2" || code == "4")
            e.Amount = amount;
        else
            r.Fail(61, 1, "účtovací kód 1, 2, 4 nebo 5");
        e.Reversal = code == "4" || code == "5";
        e.CounterAccount = AccountNumber(r.Raw(20, 16));
        const std::string id = Trim(r.Raw(36, 13));
        // A reference of only zeros, or of blanks, counts as none, so EntryIdentity falls back to
        // the entry's content.
        e.BankReference = id.find_first_not_of('0') == std::string::npos ? std::string() : id;
        e.VariableSymbol = Symbol(r.Raw(62, 10));
        // The constant symbol's field often starts with the counter-account's bank code.
        const std::string_view ks = r.Raw(72, 10);
        // For example, with counter-account "123457" and a constant-symbol field "0800000308", the
        // bank "0800" is appended to give "123457/0800", and "000308" leaves the constant "308". A
        // bank that holds any non-digit or is "0000" is not appended.
        const std::string bank(ks.substr(0, 4));
        if (!e.CounterAccount.empty() && bank.find_first_not_of("0123456789") == std::string::npos && bank != "0000")
            e.CounterAccount += "/" + bank;
        std::string constant = Symbol(ks.substr(4));
        // Constant symbols shorter than four digits are padded on the left with zeros: "308"
        // becomes "0308".
        if (!constant.empty() && constant.size() < 4)
            constant = std::string(4 - constant.size(), '0') + constant;
        e.ConstantSymbol = constant;
        e.SpecificSymbol = Symbol(r.Raw(82, 10));
        // The value date is kept only as a fallback for an item whose booking date is zero or
        // blank.
        const TStatementDate valueDate = r.Date(92, "datum valuty", true);
        e.CounterParty = Text(r.Raw(98, 20));
        e.Currency = CurrencyOf(r.Raw(120, 3));
        e.BookingDate = r.Date(123, "datum zaúčtování", true);
        // The entry takes the value date when there is no booking date. With neither date, the
        // error points at the booking-date columns.
        if (!e.BookingDate.Valid())
            e.BookingDate = valueDate;
        if (!e.BookingDate.Valid())
            r.Fail(123, 6, "datum zaúčtování ve tvaru DDMMRR");
        s.Entries.push_back(std::move(e));
        // Only the newest item can take text records, because `last` is moved to it at once.
        last = &s.Entries.back();
    }
    // A file made only of blank lines or of record types this reader does not know is refused here
    // as well.
    if (file.Statements.empty())
        throw EStatementError("Soubor není výpis GPC: chybí hlavička výpisu (záznam 074).");
    return file;
}
