// The CSV statement reader.
#include "ledger/import/csv_reader.h"

#include <algorithm>
#include <sstream>

#include "hash/hash.h"
#include "hash/sha.h"
#include "ledger/import/statement_text.h"
#include "platform/rtl/strings.h"

// A single pass decides each character by state. Inside quotes, "" yields one quote, a lone quote
// ends quoting, and line breaks go into the cell. Outside quotes, the separator ends a cell and
// CR, LF or CRLF end a record. For example, a;"b;c" gives the cells a and b;c.
std::vector<TCsvRecord> ParseCsvRecords(std::string_view text, char sep)
{
    std::vector<TCsvRecord> records;
    TCsvRecord rec;
    std::string cell;
    int line = 1;
    rec.Line = 1;
    // any marks a record with content or a separator. wasQuoted keeps a quoted cell untrimmed.
    bool quoted = false, wasQuoted = false, any = false;
    const auto endCell = [&] {
        rec.Cells.push_back(wasQuoted ? cell : Trim(cell));
        cell.clear();
        wasQuoted = false;
    };
    const auto endRecord = [&] {
        endCell();
        records.push_back(std::move(rec));
        rec = TCsvRecord{};
        any = false;
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '"') {
                if (i + 1 < text.size() && text[i + 1] == '"') {
                    cell += '"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                // Line breaks inside a quoted cell still advance the counter, so the next record's
                // Line stays right. A CR that is followed by LF is not counted; the LF is.
                if (c == '\n' || (c == '\r' && !(i + 1 < text.size() && text[i + 1] == '\n')))
                    ++line;
                cell += c;
            }
            continue;
        }
        // A quote starts quoting only when the cell so far is blank. Elsewhere it is kept as an
        // ordinary character.
        if (c == '"' && Trim(cell).empty()) {
            cell.clear();
            quoted = wasQuoted = any = true;
        } else if (c == sep) {
            endCell();
            any = true;
        } else if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            if (any || !cell.empty() || !rec.Cells.empty())
                endRecord();
            else
                rec.Cells.clear();
            rec.Line = ++line;
        } else {
            cell += c;
            any = true;
        }
    }
    // Flushes a last record that has no line break after it.
    if (any || !cell.empty() || !rec.Cells.empty())
        endRecord();
    return records;
}

namespace {

bool BlankRecord(const TCsvRecord& r)
{
    for (const std::string& c : r.Cells)
        if (!Trim(c).empty())
            return false;
    return true;
}

std::string HashKey(const std::string& text)
{
    // The key is the first 8 bytes of the SHA-1 digest, written as 16 uppercase hex digits.
    const std::string d = THash::CalcString(HashClass<THashSHA1>(), text, nullptr, 1);
    static const char* hex = "0123456789ABCDEF";
    std::string key;
    for (size_t i = 0; i < 8 && i < d.size(); ++i) {
        key += hex[static_cast<unsigned char>(d[i]) >> 4];
        key += hex[static_cast<unsigned char>(d[i]) & 15];
    }
    return key;
}

// The best run for one separator: the first record of the longest run of records of one width of 3 or more.
struct TRun {
    int start = -1, length = 0, width = 0;
};
// A run is a record plus the following records of the same cell count, with all-blank records of
// any width counted in. For widths 5,5,1(blank),5,2 the run starts at record 0 with length 4. Runs
// narrower than 3 are ignored, and on a tie the earlier run wins.
TRun BestRun(const std::vector<TCsvRecord>& records)
{
    TRun best;
    for (size_t i = 0; i < records.size();) {
        const size_t w = records[i].Cells.size();
        size_t j = i + 1;
        while (j < records.size() && (records[j].Cells.size() == w || BlankRecord(records[j])))
            ++j;
        const int len = static_cast<int>(j - i);
        if (w >= 3 && len > best.length) {
            best.start = static_cast<int>(i);
            best.length = len;
            best.width = static_cast<int>(w);
        }
        i = j;
    }
    return best;
}

// Day, month and year from a date cell; false when it does not read in that form.
bool ParseCsvDate(const std::string& cell, TCsvDateForm form, TStatementDate& out)
{
    std::vector<int> parts;
    std::string t = Trim(cell);
    // A time after the date is ignored.
    const size_t space = t.find_first_of(" T", form == TCsvDateForm::DayMonthYear ? 6 : 8);
    std::string date = t.substr(0, space);
    std::string digits;
    // The appended "." flushes the last digit group. A group longer than 4 digits fails, so
    // "20240105" does not read.
    for (char c : date + ".") {
        if (c >= '0' && c <= '9') {
            digits += c;
        } else if (c == '.' || c == '-' || c == '/' || c == ' ') {
            if (!digits.empty()) {
                if (digits.size() > 4)
                    return false;
                parts.push_back(std::stoi(digits));
                digits.clear();
            }
        } else {
            return false;
        }
    }
    if (parts.size() != 3)
        return false;
    TStatementDate d;
    if (form == TCsvDateForm::YearMonthDay)
        d = {parts[0], parts[1], parts[2]};
    else if (form == TCsvDateForm::MonthDayYear)
        d = {parts[2], parts[0], parts[1]};
    else
        d = {parts[2], parts[1], parts[0]};
    // Two-digit years 00-79 fall in the 2000s and 80-99 in the 1900s. For example, "5.1.24"
    // becomes 2024.
    if (d.Year < 100)
        d.Year += d.Year < 80 ? 2000 : 1900;
    if (!d.Valid())
        return false;
    out = d;
    return true;
}

// "-1 234,50 Kč" -> -123450 with a decimal comma; thousands points or blanks between digits are allowed.
bool ParseCsvAmount(const std::string& cell, bool decimalComma, std::int64_t& out)
{
    // Trace of "-1 234,50 Kč" with a decimal comma: the sign is taken, whole becomes 1234 and
    // cents 50, giving -123450. For "12,5", cents 5 is scaled to 50, giving 1250.
    std::string t = cell;
    t = StringReplace(t, "\xE2\x88\x92", "-", rfReplaceAll); // minus sign
    t = StringReplace(t, "\xC2\xA0", "", rfReplaceAll); // no-break space
    t = StringReplace(t, "\xE2\x80\xAF", "", rfReplaceAll); // narrow no-break space
    t = Trim(t);
    // Each listed unit is stripped once when it ends the text, so a unit alone (the text no longer
    // than it) stays and then fails.
    for (const char* unit : {"Kč", "CZK", "Kc", "EUR", "USD"}) {
        const std::string u(unit);
        if (t.size() > u.size() && t.compare(t.size() - u.size(), u.size(), u) == 0)
            t = Trim(t.substr(0, t.size() - u.size()));
    }
    const char point = decimalComma ? ',' : '.';
    const char group = decimalComma ? '.' : ',';
    bool negative = false;
    size_t i = 0;
    if (i < t.size() && (t[i] == '-' || t[i] == '+'))
        negative = t[i++] == '-';
    std::int64_t whole = 0;
    int digits = 0, decimals = 0;
    std::int64_t cents = 0;
    bool inDecimals = false;
    for (; i < t.size(); ++i) {
        const char c = t[i];
        if (c >= '0' && c <= '9') {
            if (inDecimals) {
                // More than two decimals fail. At most 15 whole digits keep whole*100 within
                // int64.
                if (++decimals > 2)
                    return false;
                cents = cents * 10 + (c - '0');
            } else {
                if (++digits > 15)
                    return false;
                whole = whole * 10 + (c - '0');
            }
        } else if (c == point && !inDecimals) {
            inDecimals = true;
        } else if ((c == group || c == ' ') && !inDecimals && digits > 0) {
            continue;
        } else if (c == '-' && i + 1 == t.size() && !negative) {
            negative = true; // "1234,50-"
        } else {
            return false;
        }
    }
    // A text holding only a sign fails here.
    if (digits == 0 && decimals == 0)
        return false;
    for (int d = decimals; d < 2; ++d)
        cents *= 10;
    out = (whole * 100 + cents) * (negative ? -1 : 1);
    return true;
}

std::string Lower(const std::string& s)
{
    return AnsiLowerCase(Trim(s));
}

bool Contains(const std::string& title, std::initializer_list<const char*> words)
{
    for (const char* w : words)
        if (title.find(w) != std::string::npos)
            return true;
    return false;
}

std::string Cell(const TCsvRecord& r, int column)
{
    // A column of -1 or past the record's end gives an empty string, so unmapped optional fields
    // stay empty.
    return column >= 0 && column < static_cast<int>(r.Cells.size()) ? Trim(r.Cells[column]) : std::string();
}

// One data record by the mapping: the entry, or the Czech reason it does not read.
TCsvRowReading ReadRecord(const TCsvRecord& r, const TCsvLayout& layout, const TCsvMapping& m)
{
    TCsvRowReading out;
    out.Line = r.Line;
    const auto title = [&](int column) {
        // Columns beyond the layout's titles are named "sloupec N", 1-based.
        return column < static_cast<int>(layout.Titles.size()) ? layout.Titles[column]
                                                               : "sloupec " + std::to_string(column + 1);
    };
    const auto fail = [&](int column, const std::string& expected) {
        out.Error = "Soubor CSV, řádek " + std::to_string(r.Line) + ", sloupec „" + title(column) + "“: očekáváno " +
                    expected + ", je tam „" + Cell(r, column) + "“.";
        return out;
    };
    using C = TCsvMapping;
    TStatementEntry& e = out.Entry;
    e.Line = r.Line;
    const int dc = m.Columns[C::Date];
    if (!ParseCsvDate(Cell(r, dc), m.DateForm, e.BookingDate))
        return fail(dc, std::string("datum ve tvaru ") + CsvDateFormName(m.DateForm));
    const int ac = m.Columns[C::Amount];
    if (ac >= 0) {
        if (!ParseCsvAmount(Cell(r, ac), m.DecimalComma, e.Amount))
            return fail(ac, m.DecimalComma ? "částka s desetinnou čárkou" : "částka s desetinnou tečkou");
    } else {
        // Empty credit or debit cells count as zero, and at least one must be filled. The debit's
        // sign is dropped, so "-200" and "200" both subtract. For example, credit empty and debit
        // 200,00 gives -20000.
        std::int64_t credit = 0, debit = 0;
        const int cc = m.Columns[C::Credit], bc = m.Columns[C::Debit];
        const bool hasCredit = cc >= 0 && !Cell(r, cc).empty(), hasDebit = bc >= 0 && !Cell(r, bc).empty();
        if (hasCredit && !ParseCsvAmount(Cell(r, cc), m.DecimalComma, credit))
            return fail(cc, "částka příjmu");
        if (hasDebit && !ParseCsvAmount(Cell(r, bc), m.DecimalComma, debit))
            return fail(bc, "částka výdaje");
        if (!hasCredit && !hasDebit)
            return fail(cc >= 0 ? cc : bc, "částka příjmu nebo výdaje");
        e.Amount = credit - (debit < 0 ? -debit : debit);
    }
    e.CounterParty = CollapseBlanks(Cell(r, m.Columns[C::CounterParty]));
    e.Message = CollapseBlanks(Cell(r, m.Columns[C::Message]));
    e.CounterAccount = Trim(Cell(r, m.Columns[C::CounterAccount]));
    std::string vs = Trim(Cell(r, m.Columns[C::VariableSymbol]));
    // Leading zeros are removed: "000123" becomes "123", and an all-zero symbol becomes empty.
    const size_t nz = vs.find_first_not_of('0');
    e.VariableSymbol = nz == std::string::npos ? std::string() : vs.substr(nz);
    const std::string currency = UpperCase(Trim(Cell(r, m.Columns[C::Currency])));
    // An empty currency, Kč or KC (matched upper-cased) becomes CZK.
    e.Currency = currency.empty() || currency == "KČ" || currency == "KC" ? "CZK" : currency;
    e.BankReference = Trim(Cell(r, m.Columns[C::Reference]));
    out.Ok = true;
    return out;
}

} // namespace

const char* CsvDateFormName(TCsvDateForm form)
{
    switch (form) {
        case TCsvDateForm::YearMonthDay:
            return "RRRR-MM-DD";
        case TCsvDateForm::MonthDayYear:
            return "M/D/RRRR";
        case TCsvDateForm::DayMonthYear:
            break;
    }
    return "D.M.RRRR";
}

const char* CsvColumnName(TCsvMapping::TColumn c)
{
    // Indexed by TColumn, so the order must follow the enum. ColumnCount has no name.
    static const char* const names[] = {"Datum",  "Částka",    "Příjem (kredit)",   "Výdaj (debet)", "Protistrana",
                                        "Zpráva", "Protiúčet", "Variabilní symbol", "Měna",          "Reference banky"};
    return names[c];
}

bool TCsvMapping::Complete() const
{
    return Columns[Date] >= 0 && (Columns[Amount] >= 0 || Columns[Credit] >= 0 || Columns[Debit] >= 0);
}

std::string TCsvMapping::Serialize() const
{
    // The fields are the format number 1, the separator's character code, the decimal comma as 0
    // or 1, the date form, then the ten column indexes. With the defaults this gives
    // 1,59,1,0,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1.
    std::string s = "1," + std::to_string(static_cast<unsigned char>(Separator)) + "," + (DecimalComma ? "1" : "0") +
                    "," + std::to_string(static_cast<int>(DateForm));
    for (int c : Columns)
        s += "," + std::to_string(c);
    return s;
}

std::optional<TCsvMapping> TCsvMapping::Parse(const std::string& text)
{
    std::vector<int> v;
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, ',')) {
        const std::string t = Trim(part);
        // Each field must be 1 to 4 characters of digits and minus signs.
        if (t.empty() || t.size() > 4 || t.find_first_not_of("-0123456789") != std::string::npos)
            return std::nullopt;
        v.push_back(std::stoi(t));
    }
    // There must be exactly 14 values with format number 1. The separator, date form and each
    // column (-1..255) are then range-checked, and any value out of range rejects the whole text.
    if (v.size() != 4 + ColumnCount || v[0] != 1)
        return std::nullopt;
    TCsvMapping m;
    if (v[1] != ';' && v[1] != ',' && v[1] != '\t' && v[1] != '|')
        return std::nullopt;
    m.Separator = static_cast<char>(v[1]);
    m.DecimalComma = v[2] != 0;
    if (v[3] < 0 || v[3] > 2)
        return std::nullopt;
    m.DateForm = static_cast<TCsvDateForm>(v[3]);
    for (int i = 0; i < ColumnCount; ++i) {
        if (v[4 + i] < -1 || v[4 + i] > 255)
            return std::nullopt;
        m.Columns[i] = v[4 + i];
    }
    return m;
}

TCsvLayout CsvLayoutFor(std::string_view text, char sep)
{
    const std::vector<TCsvRecord> records = ParseCsvRecords(text, sep);
    const TRun run = BestRun(records);
    TCsvLayout l;
    l.Separator = sep;
    if (run.start < 0)
        return l;
    // The first record of the best run is the title line unless it reads as data.
    const TCsvRecord& first = records[run.start];
    // A first record whose cells read as dates or amounts is data: the file has no title line.
    bool data = false;
    for (const std::string& c : first.Cells) {
        TStatementDate d;
        // If any single cell reads as a date in D.M.RRRR or RRRR-MM-DD form, the whole record
        // counts as data.
        if (ParseCsvDate(c, TCsvDateForm::DayMonthYear, d) || ParseCsvDate(c, TCsvDateForm::YearMonthDay, d))
            data = true;
    }
    std::string line;
    if (data) {
        l.TitleRecord = -1;
        l.FirstDataRecord = run.start;
        for (int i = 0; i < run.width; ++i)
            l.Titles.push_back("Sloupec " + std::to_string(i + 1));
        line = "#" + std::to_string(run.width);
    } else {
        l.TitleRecord = run.start;
        l.FirstDataRecord = run.start + 1;
        for (const std::string& c : first.Cells) {
            l.Titles.push_back(CollapseBlanks(c));
            line += Lower(c) + "\x1F";
        }
    }
    // The hashed text is "#" plus the width when there are no titles. Otherwise it is the lowered
    // titles, each followed by \x1F. Either way the separator is appended, so the same titles
    // under another separator give another key.
    l.Key = "K" + HashKey(line + (sep == '\t' ? "\tT" : std::string(1, sep)));
    return l;
}

TCsvLayout DetectCsvLayout(std::string_view text)
{
    TCsvLayout best;
    int bestScore = 0;
    for (char sep : {';', '\t', ','}) {
        const TRun run = BestRun(ParseCsvRecords(text, sep));
        // Length dominates and width only breaks ties. For example, 10 rows of 4 scores 10004 and
        // beats 9 rows of 12 at 9012. Separators are tried as ';', tab, ',' and a tie keeps the
        // earlier one.
        const int score = run.start < 0 ? 0 : run.length * 1000 + run.width;
        if (score > bestScore) {
            bestScore = score;
            best = CsvLayoutFor(text, sep);
        }
    }
    if (bestScore == 0)
        throw EStatementError("Soubor není výpis v žádném známém tvaru: není to GPC, camt.053 ani tabulka CSV "
                              "se sloupci oddělenými středníkem, čárkou nebo tabulátorem.");
    return best;
}

bool LooksLikeCsv(std::string_view text)
{
    for (char sep : {';', '\t', ','})
        if (BestRun(ParseCsvRecords(text.substr(0, 65536), sep)).start >= 0)
            return true;
    return false;
}

TCsvMapping GuessCsvMapping(std::string_view text, const TCsvLayout& layout)
{
    using C = TCsvMapping;
    TCsvMapping m;
    m.Separator = layout.Separator;
    // Each role keeps the first column that matched it.
    const auto set = [&](C::TColumn what, int column) {
        if (m.Columns[what] < 0)
            m.Columns[what] = column;
    };
    if (layout.TitleRecord >= 0) {
        for (int i = 0; i < static_cast<int>(layout.Titles.size()); ++i) {
            // Titles are lowered and matched by substring. The first keyword group that fits
            // decides the column's role, so the order of the tests matters: a title with both
            // "datum" and "částka" is taken as a date.
            const std::string t = Lower(layout.Titles[i]);
            if (Contains(t, {"datum", "date"}))
                set(C::Date, i);
            else if (Contains(t, {"částka", "objem", "amount", "suma"}))
                set(C::Amount, i);
            else if (Contains(t, {"zpráva", "poznámka", "popis", "message", "note", "informace"}))
                set(C::Message, i);
            else if (Contains(t, {"příjem", "kredit", "credit", "připsáno"}))
                set(C::Credit, i);
            else if (Contains(t, {"výdaj", "debet", "debit", "odepsáno"}))
                set(C::Debit, i);
            else if (Contains(t, {"měna", "currency"}))
                set(C::Currency, i);
            else if (Contains(t, {"vs", "variabilní"}))
                set(C::VariableSymbol, i);
            else if (Contains(t, {"protiúčet", "číslo účtu", "účet protistrany", "account"}))
                set(C::CounterAccount, i);
            else if (Contains(t, {"protistran", "příjemce", "plátce", "název", "jméno", "counterparty", "name"}))
                set(C::CounterParty, i);
            else if (t == "id" || Contains(t, {"id pohybu", "id transakce", "reference"}))
                set(C::Reference, i);
        }
        // When an amount column was found, credit and debit are cleared, so the mapping uses the
        // single amount.
        if (m.Columns[C::Amount] >= 0)
            m.Columns[C::Credit] = m.Columns[C::Debit] = -1;
    }
    // Decimal comma and date form from the first data rows.
    const std::vector<TCsvRecord> records = ParseCsvRecords(text, layout.Separator);
    int commas = 0, points = 0;
    // Decimal votes are counted over at most 20 rows from the first data record. A cell votes for
    // the separator that comes last and has at most two characters after it. "1.234,50" votes
    // comma, "1,234.50" votes point, and "1234" does not vote.
    for (int i = layout.FirstDataRecord; i < static_cast<int>(records.size()) && i < layout.FirstDataRecord + 20; ++i) {
        for (C::TColumn a : {C::Amount, C::Credit, C::Debit}) {
            const std::string v = Cell(records[i], m.Columns[a]);
            const size_t c = v.rfind(','), p = v.rfind('.');
            if (c != std::string::npos && (p == std::string::npos || c > p) && v.size() - c <= 3)
                ++commas;
            else if (p != std::string::npos && (c == std::string::npos || p > c) && v.size() - p <= 3)
                ++points;
        }
        // The date form is guessed from the first data row only. A 4th character of '-' as in
        // "2024-01-05" gives YearMonthDay; otherwise it stays DayMonthYear, and MonthDayYear is
        // never guessed.
        if (i == layout.FirstDataRecord) {
            const std::string d = Cell(records[i], m.Columns[C::Date]);
            if (d.size() >= 10 && d[4] == '-')
                m.DateForm = TCsvDateForm::YearMonthDay;
        }
    }
    // A tie, including no votes at all, chooses the decimal comma.
    m.DecimalComma = commas >= points;
    return m;
}

std::vector<TCsvRowReading> PreviewCsv(std::string_view text, const TCsvLayout& layout, const TCsvMapping& m, int count)
{
    std::vector<TCsvRowReading> rows;
    if (!m.Complete())
        return rows;
    const std::vector<TCsvRecord> records = ParseCsvRecords(text, layout.Separator);
    // A negative FirstDataRecord is taken as 0. Blank records are skipped and do not count toward
    // count.
    for (size_t i = static_cast<size_t>(std::max(layout.FirstDataRecord, 0));
         i < records.size() && static_cast<int>(rows.size()) < count; ++i)
        if (!BlankRecord(records[i]))
            rows.push_back(ReadRecord(records[i], layout, m));
    return rows;
}

TStatementFile ReadCsv(std::string_view text, const TCsvLayout& layout, const TCsvMapping& m)
{
    if (!m.Complete())
        throw EStatementError("Sloupce souboru CSV nejsou určené: chybí datum nebo částka.");
    TStatementFile file;
    file.Format = TStatementFormat::Csv;
    // All rows go into one statement with no account or balances set.
    file.Statements.emplace_back();
    TStatement& s = file.Statements.back();
    const std::vector<TCsvRecord> records = ParseCsvRecords(text, layout.Separator);
    for (size_t i = static_cast<size_t>(std::max(layout.FirstDataRecord, 0)); i < records.size(); ++i) {
        if (BlankRecord(records[i]))
            continue;
        TCsvRowReading r = ReadRecord(records[i], layout, m);
        // The first row that does not read throws, so no partial file is returned.
        if (!r.Ok)
            throw EStatementError(r.Error);
        s.Entries.push_back(std::move(r.Entry));
    }
    return file;
}
