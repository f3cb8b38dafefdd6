// The coded settings string and its escape for bytes a settings file cannot hold.
//
// The plain rule stores each cp1250 byte c as (c + 75) mod 256. Some coded bytes do not survive the profile
// functions: a zero byte, CR and LF (181, 194 and 191 code to them) cannot be written at all, blanks, tabs,
// the other spacing controls and ^Z at either end are trimmed (so even a password that starts or ends with
// 'Á' or 'Ď' is hit), and one pair of equal quotes around the value is stripped. Such a
// value is stored escaped instead:
//
//     "<blank><body>"
//
// The outer quotes are stripped by the profile functions and protect the blanks inside, so the text read
// back starts with a blank. The plain rule can never give that for a value it could store: the profile
// functions trim a leading blank, so an unquoted value never reads back with one, and a quoted value never
// read back as written. The body is the coded bytes with every byte below 32 and '%' written as '%' and two
// upper-case hex digits. Everything else (the plain coded form of every password the old rule could store)
// is written and read exactly as before.
#include "controls/zkv/coded_string.h"

#include "platform/rtl/strings.h"

namespace {

constexpr unsigned char Shift = 75;

// Trimmed at the ends of a value: blanks, tabs and the other spacing controls, and ^Z.
bool IsTrimmed(unsigned char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r') || c == 0x1A;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

} // namespace

std::string CodeBytes(std::string_view cp1250)
{
    std::string out(cp1250);
    for (char& c : out)
        c = static_cast<char>(static_cast<unsigned char>(c) + Shift);
    return out;
}

std::string DecodeBytes(std::string_view coded)
{
    std::string out(coded);
    for (char& c : out)
        c = static_cast<char>(static_cast<unsigned char>(c) - Shift);
    return out;
}

bool NeedsEscape(std::string_view coded)
{
    if (coded.empty())
        return false;
    for (char c : coded)
        if (c == '\0' || c == '\r' || c == '\n')
            return true;
    auto first = static_cast<unsigned char>(coded.front()), last = static_cast<unsigned char>(coded.back());
    if (IsTrimmed(first) || IsTrimmed(last))
        return true;
    return coded.size() >= 2 && (first == '"' || first == '\'') && last == first;
}

std::string CodedSettingsText(std::string_view Plain)
{
    std::string coded = CodeBytes(Utf8ToCp1250(Plain));
    if (!NeedsEscape(coded))
        return Cp1250ToUtf8(coded);
    static const char Hex[] = "0123456789ABCDEF";
    std::string out = "\" ";
    for (char ch : coded) {
        auto c = static_cast<unsigned char>(ch);
        if (c < 32 || c == '%') {
            out += '%';
            out += Hex[c >> 4];
            out += Hex[c & 15];
        } else {
            out += ch;
        }
    }
    out += '"';
    return Cp1250ToUtf8(out);
}

std::string PlainFromSettingsText(std::string_view Stored)
{
    std::string bytes = Utf8ToCp1250(Stored);
    if (bytes.empty() || bytes[0] != ' ')
        return Cp1250ToUtf8(DecodeBytes(bytes));
    std::string coded;
    for (size_t i = 1; i < bytes.size(); ++i) {
        if (bytes[i] == '%' && i + 2 < bytes.size() && HexDigit(bytes[i + 1]) >= 0 && HexDigit(bytes[i + 2]) >= 0) {
            coded += static_cast<char>(HexDigit(bytes[i + 1]) * 16 + HexDigit(bytes[i + 2]));
            i += 2;
        } else {
            coded += bytes[i]; // a damaged escape keeps its bytes
        }
    }
    return Cp1250ToUtf8(DecodeBytes(coded));
}
