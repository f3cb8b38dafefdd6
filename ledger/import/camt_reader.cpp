// The camt.053 statement reader.
#include "ledger/import/camt_reader.h"

#include <expat.h>

#include <cctype>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ledger/import/statement_text.h"
#include "platform/rtl/strings.h"

namespace {

std::string EntryText(int number)
{
    // number is the parser's entries_, which counts Ntry elements from 1 through all statements of
    // the file, not per statement.
    return "Výpis camt.053, položka " + std::to_string(number);
}

// "1234.5" -> 123450 hundredths; digits past the second decimal are rounded half up. False for anything else.
bool ParseDecimal(const std::string& text, std::int64_t& out)
{
    // Traces: "1234.5" gives whole 1234 and cents 5 with one decimal, scaled to 50, so 123450;
    // "0.125" gives 12, rounded up to 13; "12." and ".5" pass, while "", "-" and "." fail because
    // no digit was read.
    const std::string t = Trim(text);
    size_t i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == '-' || t[i] == '+'))
        negative = t[i++] == '-';
    std::int64_t whole = 0;
    int digits = 0;
    for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i, ++digits) {
        // Checked before each digit, so whole stays at most about 9 × 10^16 and whole * 100 below
        // stays inside int64.
        if (whole > 9'000'000'000'000'000 / 10 / 100)
            return false;
        whole = whole * 10 + (t[i] - '0');
    }
    std::int64_t cents = 0;
    int decimals = 0;
    bool roundUp = false;
    if (i < t.size() && t[i] == '.') {
        for (++i; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i, ++decimals) {
            // Two decimals are kept and the third decides rounding; later digits are read but
            // ignored.
            if (decimals < 2)
                cents = cents * 10 + (t[i] - '0');
            else if (decimals == 2)
                roundUp = t[i] >= '5';
        }
    }
    if (i != t.size() || (digits == 0 && decimals == 0))
        return false;
    for (int d = decimals; d < 2; ++d)
        cents *= 10;
    // Rounding is added before the sign, so "-0.125" becomes -13.
    out = whole * 100 + cents + (roundUp ? 1 : 0);
    if (negative)
        out = -out;
    return true;
}

// "2024-03-05", also with a time after it.
TStatementDate ParseIsoDate(const std::string& text)
{
    const std::string t = Trim(text);
    TStatementDate d;
    // Only the first ten characters are checked, so a time after the date, as in
    // "2024-03-05T10:00:00", is accepted and ignored; any failure returns a default
    // TStatementDate.
    if (t.size() < 10 || t[4] != '-' || t[7] != '-')
        return d;
    // All eight digits are checked first, so the stoi calls cannot throw.
    for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (t[i] < '0' || t[i] > '9')
            return d;
    d.Year = std::stoi(t.substr(0, 4));
    d.Month = std::stoi(t.substr(5, 2));
    d.Day = std::stoi(t.substr(8, 2));
    // Calendar checks are left to Valid(); a date failing them returns a default date as well.
    if (!d.Valid())
        return {};
    return d;
}

// Czech payments carry their symbols in the structured reference: "VS:123", "/VS/123/SS/9", or digits alone.
void ReadSymbols(const std::string& ref, TStatementEntry& e)
{
    // Keys are searched in the upper-cased text, so "vs:" matches too.
    const std::string up = UpperCase(ref);
    bool any = false;
    for (const char* key : {"VS", "KS", "SS"}) {
        size_t at = 0;
        // A key counts at its first occurrence not preceded by a letter and followed, after any
        // ":", "/", " " or "=", by at least one digit: "/VS/0012/SS/9" gives VS "12" and SS "9".
        while ((at = up.find(key, at)) != std::string::npos) {
            size_t p = at + 2;
            while (p < up.size() && (up[p] == ':' || up[p] == '/' || up[p] == ' ' || up[p] == '='))
                ++p;
            size_t q = p;
            while (q < up.size() && up[q] >= '0' && up[q] <= '9')
                ++q;
            if (q > p && (at == 0 || !isalpha(static_cast<unsigned char>(up[at - 1])))) {
                std::string digits = up.substr(p, q - p);
                const size_t nz = digits.find_first_not_of('0');
                // Leading zeros are dropped; a symbol of zeros only becomes empty.
                digits = nz == std::string::npos ? std::string() : digits.substr(nz);
                std::string& to = key[0] == 'V'   ? e.VariableSymbol
                                  : key[0] == 'K' ? e.ConstantSymbol
                                                  : e.SpecificSymbol;
                // A symbol already set, for example by an earlier Ref of the same entry, is kept.
                if (to.empty())
                    to = digits;
                any = true;
                break;
            }
            // q lies past the key, so the search always moves on.
            at = q;
        }
    }
    const std::string t = Trim(ref);
    // With no key found, a reference of digits only becomes the variable symbol if none is set;
    // any other non-empty reference, digits included when a variable symbol exists, goes to Extra.
    if (!any && !t.empty() && t.find_first_not_of("0123456789") == std::string::npos && e.VariableSymbol.empty()) {
        const size_t nz = t.find_first_not_of('0');
        e.VariableSymbol = nz == std::string::npos ? std::string() : t.substr(nz);
    } else if (!any && !t.empty()) {
        e.Extra += (e.Extra.empty() ? "" : " ") + t;
    }
}

void Append(std::string& to, const std::string& text, const char* separator = " ")
{
    // Blanks are collapsed first, so blank text adds nothing and the separator only joins two
    // non-empty parts.
    const std::string t = CollapseBlanks(text);
    if (t.empty())
        return;
    if (!to.empty())
        to += separator;
    to += t;
}

// The parse: a stack of element names (without namespace) and the statement, balance and entry being read.
class TCamtParser {
public:
    explicit TCamtParser(TStatementFile& file) : file_(file) {}

    // path_ gets the local name; text_ is cleared so only character data after the latest tag
    // reaches End.
    void Start(const char* name, const char** attrs)
    {
        path_.emplace_back(LocalName(name));
        text_.clear();
        const std::string& n = path_.back();
        // Any root other than Document is refused at its first tag.
        if (path_.size() == 1 && n != "Document")
            throw EStatementError("Soubor XML není výpis camt.053: jeho kořen je „" + n + "“, ne „Document“.");
        if (n == "BkToCstmrStmt")
            sawStatementRoot_ = true;
        // A statement counts only directly under BkToCstmrStmt and an entry only directly under
        // such a statement; inStmt_ is set only after the statement is appended, so
        // file_.Statements.back() exists whenever StatementField or FinishEntry runs.
        if (n == "Stmt" && Parent() == "BkToCstmrStmt") {
            file_.Statements.emplace_back();
            inStmt_ = true;
        } else if (inStmt_ && n == "Ntry" && Parent() == "Stmt") {
            inEntry_ = true;
            entry_ = Entry{};
            entry_.e.Line = ++entries_;
        } else if (inStmt_ && !inEntry_ && n == "Bal") {
            bal_ = Balance{};
        }
        // currency_ takes the Ccy attribute of an Amt start tag and is not cleared between
        // elements; an entry reads it when its own Amt ends.
        if (n == "Amt")
            for (const char** a = attrs; a && a[0]; a += 2)
                if (LocalName(a[0]) == "Ccy")
                    currency_ = UpperCase(Trim(a[1]));
    }

    // Expat may hand one element's text over in several pieces, so they are joined here until the
    // next tag.
    void Text(const char* s, int len) { text_.append(s, static_cast<size_t>(len)); }

    void End()
    {
        // Copied because path_ is popped below; the closing element stays on path_ while
        // dispatched, so the Ntry or Bal end tag itself reaches EntryField or StatementField
        // before FinishEntry runs or inStmt_ is cleared.
        const std::string n = path_.back();
        const std::string value = text_;
        text_.clear();
        if (inEntry_)
            EntryField(n, value);
        else if (inStmt_)
            StatementField(n, value);
        if (n == "Ntry" && inEntry_ && Parent() == "Stmt")
            FinishEntry();
        if (n == "Stmt" && inStmt_ && Parent() == "BkToCstmrStmt")
            inStmt_ = false;
        path_.pop_back();
    }

    bool SawStatementRoot() const { return sawStatementRoot_; }

private:
    struct Balance {
        std::string type, direction;
        std::int64_t amount = 0;
        bool hasAmount = false;
    };
    struct Entry {
        TStatementEntry e;
        std::string amountText, direction, status, reversal, txRef;
        bool hasAmount = false;
        TStatementDate valueDate;
        std::string debtorName, creditorName, debtorAccount, creditorAccount;
        int txCount = 0;
    };

    static std::string LocalName(const char* name)
    {
        // In namespace mode expat reports "uri|local", with '|' as set in ReadCamt053; a prefixed
        // name such as "ns:Stmt" is cut at its colon.
        const std::string s(name);
        const size_t cut = s.find_last_of("|:");
        return cut == std::string::npos ? s : s.substr(cut + 1);
    }
    const std::string& Parent(size_t up = 1) const
    {
        // Parent(1) is the parent of path_.back(), the current element; past the root it gives an
        // empty string.
        static const std::string none;
        return path_.size() > up ? path_[path_.size() - 1 - up] : none;
    }
    bool Within(const char* name) const
    {
        // The current element counts too.
        for (const std::string& p : path_)
            if (p == name)
                return true;
        return false;
    }

    void StatementField(const std::string& n, const std::string& v)
    {
        TStatement& s = file_.Statements.back();
        if (Within("Acct") && !Within("Bal")) {
            // An IBAN always sets Account; an Id under Othr only while Account is empty.
            if ((n == "IBAN" && Parent() == "Id") || (n == "Id" && Parent() == "Othr" && s.Account.empty()))
                s.Account = Trim(v);
            if (n == "Ccy" && Parent() == "Acct")
                s.Currency = UpperCase(Trim(v));
            return;
        }
        if (!Within("Bal"))
            return;
        // Cd, Amt and CdtDbtInd are gathered, and the balance is stored at the Bal end tag only if
        // its Amt parsed.
        if (n == "Cd" && Parent() == "CdOrPrtry")
            bal_.type = UpperCase(Trim(v));
        else if (n == "Amt" && Parent() == "Bal")
            bal_.hasAmount = ParseDecimal(v, bal_.amount);
        else if (n == "CdtDbtInd" && Parent() == "Bal")
            bal_.direction = UpperCase(Trim(v));
        else if (n == "Bal" && bal_.hasAmount) {
            // A CLBD of 100.50 with DBIT sets ClosingBalance to -10050.
            const std::int64_t amount = bal_.direction == "DBIT" ? -bal_.amount : bal_.amount;
            TStatementTotals& t = s.Totals;
            // OPBD always sets the opening balance, PRCD only while !t.OpeningBalance holds; other
            // types are ignored.
            if (bal_.type == "OPBD" || (bal_.type == "PRCD" && !t.OpeningBalance))
                t.OpeningBalance = amount;
            else if (bal_.type == "CLBD")
                t.ClosingBalance = amount;
        }
    }

    void EntryField(const std::string& n, const std::string& v)
    {
        Entry& x = entry_;
        const std::string& p = Parent();
        if (n == "TxDtls")
            ++x.txCount;
        if (x.txCount > 1 && Within("TxDtls"))
            return; // a batch: the first transaction's details stand for it
        if (n == "Amt" && p == "Ntry") {
            // The text is parsed in FinishEntry; the currency is CZK while no Ccy has been seen.
            x.amountText = v;
            x.hasAmount = true;
            x.e.Currency = currency_.empty() ? "CZK" : currency_;
        } else if (n == "CdtDbtInd" && p == "Ntry") {
            x.direction = UpperCase(Trim(v));
        } else if (n == "RvslInd" && p == "Ntry") {
            x.reversal = LowerCase(Trim(v));
        } else if ((n == "Sts" && p == "Ntry") || (n == "Cd" && p == "Sts" && Parent(2) == "Ntry")) {
            // Either the Sts text or a Cd inside Sts; blank text keeps any earlier value.
            if (!Trim(v).empty())
                x.status = UpperCase(Trim(v));
        } else if ((n == "Dt" || n == "DtTm") && p == "BookgDt") {
            // DtTm works too because ParseIsoDate reads only the date part.
            x.e.BookingDate = ParseIsoDate(v);
        } else if ((n == "Dt" || n == "DtTm") && p == "ValDt") {
            x.valueDate = ParseIsoDate(v);
        } else if (n == "AcctSvcrRef" && p == "Ntry") {
            // The entry's own AcctSvcrRef is the bank reference; one under Refs is kept as a
            // fallback for FinishEntry.
            x.e.BankReference = Trim(v);
        } else if (n == "AcctSvcrRef" && p == "Refs") {
            x.txRef = Trim(v);
        } else if (n == "EndToEndId" && p == "Refs") {
            const std::string t = Trim(v);
            // NOTPROVIDED is a placeholder and is not added.
            if (!t.empty() && t != "NOTPROVIDED")
                Append(x.e.Extra, "E2E " + t, ", ");
        } else if (n == "Nm" && Within("RltdPties") && !Within("UltmtDbtr") && !Within("UltmtCdtr")) {
            // Ultimate parties are ignored; a later Nm on the same side replaces an earlier one.
            if (Within("Dbtr") && !Within("DbtrAcct"))
                x.debtorName = CollapseBlanks(v);
            else if (Within("Cdtr") && !Within("CdtrAcct"))
                x.creditorName = CollapseBlanks(v);
        } else if ((n == "IBAN" || (n == "Id" && p == "Othr")) && Within("RltdPties")) {
            // Ids outside DbtrAcct and CdtrAcct are ignored, and each side keeps its first id.
            std::string& to = Within("DbtrAcct") ? x.debtorAccount : x.creditorAccount;
            if ((Within("DbtrAcct") || Within("CdtrAcct")) && to.empty())
                to = Trim(v);
        } else if (n == "Ustrd" && p == "RmtInf") {
            Append(x.e.Message, v);
        } else if (n == "Ref" && p == "CdtrRefInf") {
            ReadSymbols(v, x.e);
        } else if (n == "AddtlTxInf" || n == "AddtlNtryInf") {
            Append(x.e.Extra, v, ", ");
        }
    }

    void FinishEntry()
    {
        Entry& x = entry_;
        inEntry_ = false;
        TStatementEntry& e = x.e;
        std::int64_t amount = 0;
        // An entry needs a parseable, non-negative amount and a CRDT or DBIT direction: CRDT keeps
        // it positive, DBIT negates it.
        if (!x.hasAmount || !ParseDecimal(x.amountText, amount))
            throw EStatementError(EntryText(e.Line) + ": chybí částka (Amt) nebo není číslo s desetinnou tečkou.");
        if (amount < 0)
            throw EStatementError(EntryText(e.Line) + ": částka je záporná; směr platby udává CdtDbtInd.");
        if (x.direction == "CRDT")
            e.Amount = amount;
        else if (x.direction == "DBIT")
            e.Amount = -amount;
        else
            throw EStatementError(EntryText(e.Line) + ": chybí směr platby (CdtDbtInd CRDT nebo DBIT).");
        // The value date stands in for a missing or invalid booking date.
        if (!e.BookingDate.Valid())
            e.BookingDate = x.valueDate;
        if (!e.BookingDate.Valid())
            throw EStatementError(EntryText(e.Line) + ": chybí datum zaúčtování (BookgDt) ve tvaru RRRR-MM-DD.");
        e.Reversal = x.reversal == "true" || x.reversal == "1";
        // An empty status or BOOK counts as booked, any other code as pending.
        e.Status = x.status.empty() || x.status == "BOOK" ? TEntryStatus::Booked : TEntryStatus::Pending;
        if (e.BankReference.empty())
            e.BankReference = x.txRef;
        // The other side: who paid us, or whom we paid.
        const bool in = e.Amount >= 0;
        // A zero amount counts as incoming, so its counterparty is the debtor.
        e.CounterParty = in ? x.debtorName : x.creditorName;
        e.CounterAccount = in ? x.debtorAccount : x.creditorAccount;
        file_.Statements.back().Entries.push_back(std::move(e));
    }

    TStatementFile& file_;
    std::vector<std::string> path_;
    std::string text_, currency_;
    bool inStmt_ = false, inEntry_ = false, sawStatementRoot_ = false;
    Balance bal_;
    Entry entry_;
    int entries_ = 0;
};

struct TParseState {
    // Reached by every expat callback through the user data; failure keeps the first exception the
    // parser throws.
    TCamtParser* parser;
    XML_Parser xml;
    std::exception_ptr failure;
};

template <class F>
void Guarded(void* data, F&& f)
{
    // Exceptions are caught here instead of unwinding through expat's C frames; the first is
    // stored, parsing stops, and later callbacks do nothing.
    auto* st = static_cast<TParseState*>(data);
    if (st->failure)
        return;
    try {
        f(*st->parser);
    } catch (...) {
        st->failure = std::current_exception();
        XML_StopParser(st->xml, XML_FALSE);
    }
}

// cp1250 for files that say so (or are no UTF-8): each byte one character.
int UnknownEncoding(void*, const XML_Char* name, XML_Encoding* info)
{
    const std::string n = LowerCase(name);
    // Only these three names are accepted; any other unknown encoding fails with
    // XML_ERROR_UNKNOWN_ENCODING.
    if (n != "windows-1250" && n != "cp1250" && n != "x-cp1250")
        return XML_STATUS_ERROR;
    // Each byte maps to the one code point Cp1250ToUtf8 gives for it, so no convert function is
    // needed.
    for (int b = 0; b < 256; ++b) {
        const std::string utf8 = Cp1250ToUtf8(std::string(1, static_cast<char>(b)));
        size_t pos = 0;
        info->map[b] = static_cast<int>(DecodeUtf8(utf8, pos));
    }
    info->data = nullptr;
    info->convert = nullptr;
    info->release = nullptr;
    return XML_STATUS_OK;
}

std::string XmlErrorText(XML_Error code)
{
    switch (code) {
        case XML_ERROR_UNCLOSED_TOKEN:
        case XML_ERROR_PARTIAL_CHAR:
        case XML_ERROR_NO_ELEMENTS:
        case XML_ERROR_UNCLOSED_CDATA_SECTION:
            return "soubor končí uprostřed zápisu, je nejspíš neúplný";
        case XML_ERROR_TAG_MISMATCH:
            return "značky nejsou správně uzavřené";
        case XML_ERROR_INVALID_TOKEN:
            return "neplatný znak nebo zápis";
        case XML_ERROR_UNKNOWN_ENCODING:
        case XML_ERROR_INCORRECT_ENCODING:
            return "neznámé kódování znaků";
        case XML_ERROR_ABORTED:
            return "zpracování přerušeno";
        default:
            return "chybný zápis XML";
    }
}

} // namespace

bool LooksLikeCamt053(std::string_view bytes)
{
    // Only the first 4096 bytes are decoded: the first non-blank character must be '<' and one of
    // the two markers must appear there.
    const std::string head = DecodeStatementText(bytes.substr(0, 4096));
    const size_t start = head.find_first_not_of(" \t\r\n");
    return start != std::string::npos && head[start] == '<' &&
           (head.find("camt.053") != std::string::npos || head.find("BkToCstmrStmt") != std::string::npos);
}

TStatementFile ReadCamt053(std::string_view bytes)
{
    TStatementFile file;
    file.Format = TStatementFormat::Camt053;
    TCamtParser parser(file);
    // Text that is no UTF-8 and has no byte-order mark is read as cp1250, whatever its declaration says.
    const TTextEncoding enc = DetectTextEncoding(bytes);
    // Input starting "\0<" or "<\0" is UTF-16 without a mark and is left to expat's own detection.
    const bool cp1250 = enc == TTextEncoding::Cp1250 && bytes.substr(0, 2) != std::string_view("\0<", 2) &&
                        bytes.substr(0, 2) != std::string_view("<\0", 2);
    std::unique_ptr<std::remove_pointer_t<XML_Parser>, decltype(&XML_ParserFree)> xml(
        XML_ParserCreateNS(cp1250 ? "windows-1250" : nullptr, '|'), &XML_ParserFree);
    if (!xml)
        throw EOutOfMemory("Na čtení výpisu camt.053 nezbývá paměť.");
    TParseState st{&parser, xml.get(), nullptr};
    XML_SetUserData(xml.get(), &st);
    XML_SetUnknownEncodingHandler(xml.get(), &UnknownEncoding, nullptr);
    XML_SetElementHandler(
        xml.get(),
        [](void* d, const XML_Char* name, const XML_Char** attrs) {
            Guarded(d, [&](TCamtParser& p) { p.Start(name, attrs); });
        },
        [](void* d, const XML_Char*) { Guarded(d, [&](TCamtParser& p) { p.End(); }); });
    XML_SetCharacterDataHandler(
        xml.get(), [](void* d, const XML_Char* s, int len) { Guarded(d, [&](TCamtParser& p) { p.Text(s, len); }); });
    // A statement has no document type; one could only bring entity tricks.
    XML_SetStartDoctypeDeclHandler(xml.get(), [](void* d, const XML_Char*, const XML_Char*, const XML_Char*, int) {
        // Thrown inside Guarded, so this message is what the caller sees instead of an abort.
        Guarded(d, [](TCamtParser&) {
            throw EStatementError("Výpis camt.053 obsahuje definici typu dokumentu (DOCTYPE); takový "
                                  "soubor se nenačítá.");
        });
    });
    // XML_Parse takes an int length, so larger input is reported as invalid XML without parsing;
    // otherwise the whole input goes in one final call.
    const auto ok = bytes.size() > static_cast<size_t>(INT32_MAX)
                        ? XML_STATUS_ERROR
                        : XML_Parse(xml.get(), bytes.data(), static_cast<int>(bytes.size()), XML_TRUE);
    // Rethrown before the status check, because a parse stopped by Guarded would otherwise read as
    // "zpracování přerušeno".
    if (st.failure)
        std::rethrow_exception(st.failure);
    // Expat counts columns from 0, hence the +1.
    if (ok != XML_STATUS_OK)
        throw EStatementError("Výpis camt.053 není platný soubor XML: řádek " +
                              std::to_string(XML_GetCurrentLineNumber(xml.get())) + ", sloupec " +
                              std::to_string(XML_GetCurrentColumnNumber(xml.get()) + 1) + ": " +
                              XmlErrorText(XML_GetErrorCode(xml.get())) + ".");
    // A Document root without BkToCstmrStmt parses cleanly, so it is refused here.
    if (!parser.SawStatementRoot())
        throw EStatementError("Soubor XML není výpis camt.053: chybí v něm výpis BkToCstmrStmt.");
    return file;
}
