// Statements written by hand for the tests, in each format: builders that keep the fixed widths right.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/rtl/strings.h"

namespace samples {

// Decimal digits of v, left-padded with '0' to width; a longer number is not cut, so Zeros(42, 5)
// gives "00042" but Zeros(123456, 3) gives all six digits and shifts every later column.
inline std::string Zeros(std::uint64_t v, size_t width)
{
    std::string s = std::to_string(v);
    // The conditional keeps the unsigned subtraction from wrapping when the number already has
    // width digits or more.
    return std::string(width > s.size() ? width - s.size() : 0, '0') + s;
}
// UTF-8 text as cp1250, blank-padded or cut to width.
inline std::string Field(const std::string& utf8, size_t width)
{
    // The cut happens after conversion, so width counts converted bytes, not UTF-8 bytes.
    std::string s = Utf8ToCp1250(utf8).substr(0, width);
    // substr has already limited s to width bytes, so this subtraction cannot wrap.
    return s + std::string(width - s.size(), ' ');
}

// Default account for both GpcHeader and GpcItem, so a header and its items agree unless a test
// overrides one of them.
constexpr const char* Account = "0000000123456789";

// GPC header: balances and turnovers in hundredths.
inline std::string GpcHeader(std::int64_t opening, std::int64_t closing, std::int64_t debit, std::int64_t credit,
                             const std::string& account = Account)
{
    // Each balance is written as its magnitude in 14 digits followed by its sign, e.g. opening
    // -12345 gives "00000000012345-". Turnovers get no sign, only a trailing "0".
    std::string r = "074" + account + Field("Jan Novák", 20) + "010324" + Zeros(opening < 0 ? -opening : opening, 14) +
                    (opening < 0 ? "-" : "+") + Zeros(closing < 0 ? -closing : closing, 14) +
                    (closing < 0 ? "-" : "+") + Zeros(debit, 14) + "0" + Zeros(credit, 14) + "0" + "003" + "310324" +
                    std::string(14, ' ');
    return r;
}

// Defaults that make one complete item line, so a test sets only the fields it checks.
struct GpcItem {
    std::string counter = "0000190000123457";
    std::string id = "0000000000001";
    std::uint64_t amount = 10000;
    char code = '1';
    std::uint64_t vs = 0, ks = 800000308, ss = 0;
    std::string date = "050324"; // DDMMYY, value and posting
    std::string text = "Kavárna";
    std::string currency = "203";
    std::string account = Account;
};
// The amount is 12 unsigned digits, and its sign is not part of the number but the single code
// character after it. Zeros(10000, 12) gives "000000010000". The three symbols take 10 digits
// each.
inline std::string GpcLine(const GpcItem& i)
{
    return "075" + i.account + i.counter + i.id + Zeros(i.amount, 12) + std::string(1, i.code) + Zeros(i.vs, 10) +
           Zeros(i.ks, 10) + Zeros(i.ss, 10) + i.date + Field(i.text, 20) + "0" + "1" + i.currency + i.date;
}

// Lines joined with an end of line; the file as a bank writes it (cp1250).
inline std::string Lines(const std::vector<std::string>& lines, const std::string& eol = "\r\n", bool lastEol = true)
{
    // With the defaults, {"a", "b"} gives "a\r\nb\r\n", and with lastEol false it gives "a\r\nb".
    // An empty vector gives "" in both cases.
    std::string s;
    for (size_t k = 0; k < lines.size(); ++k)
        s += lines[k] + (k + 1 < lines.size() || lastEol ? eol : "");
    return s;
}

// A camt.053 entry.
struct CamtEntry {
    // The defaults describe one booked debit.
    std::string amount = "100.00", ccy = "CZK", direction = "DBIT", status = "BOOK", date = "2024-03-05";
    std::string ref = "", name = "Kavárna U Lípy", message = "", strdRef = "", iban = "CZ6508000000192000145399";
    bool reversal = false;
};
inline std::string CamtEntryXml(const CamtEntry& e)
{
    const bool in = e.direction == "CRDT";
    // A credit names the other side as debtor, and every other direction names it as creditor, so
    // both the name and the IBAN land under the tag a reader expects.
    const std::string party = in ? "Dbtr" : "Cdtr";
    std::string x = "<Ntry><Amt Ccy=\"" + e.ccy + "\">" + e.amount + "</Amt><CdtDbtInd>" + e.direction + "</CdtDbtInd>";
    // The reversal flag is written only when set, and it follows the direction.
    if (e.reversal)
        x += "<RvslInd>true</RvslInd>";
    // One date serves as both booking and value date.
    x += "<Sts>" + e.status + "</Sts><BookgDt><Dt>" + e.date + "</Dt></BookgDt><ValDt><Dt>" + e.date + "</Dt></ValDt>";
    // An empty ref leaves out the AcctSvcrRef element entirely.
    if (!e.ref.empty())
        x += "<AcctSvcrRef>" + e.ref + "</AcctSvcrRef>";
    // All strings are inserted verbatim, with no XML escaping.
    x += "<NtryDtls><TxDtls><Refs><EndToEndId>NOTPROVIDED</EndToEndId></Refs><RltdPties><" + party + "><Nm>" + e.name +
         "</Nm></" + party + "><" + party + "Acct><Id><IBAN>" + e.iban + "</IBAN></Id></" + party + "Acct></RltdPties>";
    // RmtInf appears only when there is something to put in it. It can hold the unstructured text,
    // the structured reference, or both.
    if (!e.message.empty() || !e.strdRef.empty()) {
        x += "<RmtInf>";
        if (!e.message.empty())
            x += "<Ustrd>" + e.message + "</Ustrd>";
        if (!e.strdRef.empty())
            x += "<Strd><CdtrRefInf><Ref>" + e.strdRef + "</Ref></CdtrRefInf></Strd>";
        x += "</RmtInf>";
    }
    return x + "</TxDtls></NtryDtls></Ntry>";
}
// Currency and date are fixed. Only the balance code, the amount text and the direction vary.
inline std::string CamtBalance(const char* type, const std::string& amount, const char* direction = "CRDT")
{
    return std::string("<Bal><Tp><CdOrPrtry><Cd>") + type + "</Cd></CdOrPrtry></Tp><Amt Ccy=\"CZK\">" + amount +
           "</Amt><CdtDbtInd>" + direction + "</CdtDbtInd><Dt><Dt>2024-03-31</Dt></Dt></Bal>";
}
// declaration changes only the encoding named in the prolog, not the bytes, so a test can declare
// an encoding that differs from the text's real one.
inline std::string Camt(const std::vector<CamtEntry>& entries, const std::string& opening = "",
                        const std::string& closing = "", const std::string& declaration = "UTF-8")
{
    std::string x = "<?xml version=\"1.0\" encoding=\"" + declaration +
                    "\"?>\n<Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.053.001.02\">\n<BkToCstmrStmt>"
                    "<GrpHdr><MsgId>1</MsgId></GrpHdr>\n<Stmt><Id>S1</Id><Acct><Id><IBAN>CZ1201000000000123456789"
                    "</IBAN></Id><Ccy>CZK</Ccy></Acct>\n";
    // An empty balance string leaves that balance out.
    if (!opening.empty())
        x += CamtBalance("OPBD", opening) + "\n";
    if (!closing.empty())
        x += CamtBalance("CLBD", closing) + "\n";
    for (const CamtEntry& e : entries)
        x += CamtEntryXml(e) + "\n";
    return x + "</Stmt></BkToCstmrStmt></Document>\n";
}

} // namespace samples
