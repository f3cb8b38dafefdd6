// Strings: code-page conversion and the portable string helpers.
#include "platform/rtl/strings.h"

#include "platform/rtl/collation.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace {

// cp1250 bytes 0x80..0xFF as code points.
constexpr std::array<char16_t, 128> kCp1250High = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021, 0x0088, 0x2030, 0x0160, 0x2039, 0x015A,
    0x0164, 0x017D, 0x0179, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0098, 0x2122,
    0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A, 0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6,
    0x00A7, 0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B, 0x00B0, 0x00B1, 0x02DB, 0x0142,
    0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C, 0x0154,
    0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7, 0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD,
    0x00CE, 0x010E, 0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7, 0x0158, 0x016E, 0x00DA,
    0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF, 0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F, 0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4,
    0x0151, 0x00F6, 0x00F7, 0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

// Every decoder here returns this for bytes or units that form no character, and AppendUtf8 writes
// it in place of an invalid code point.
constexpr char32_t kReplacement = 0xFFFD;

// Code point -> cp1250 byte, or -1.
int Cp1250Byte(char32_t cp)
{
    if (cp < 0x80)
        return static_cast<int>(cp);
    // ASCII maps to itself; anything else is found by a linear search of the 128 entries. The byte
    // is 0x80 plus the index found.
    for (size_t i = 0; i < kCp1250High.size(); ++i)
        if (kCp1250High[i] == cp)
            return static_cast<int>(0x80 + i);
    return -1;
}

void AppendU16(std::u16string& out, char32_t cp)
{
    // Above the basic plane the value is split into a surrogate pair. For example, U+1F600 less
    // 0x10000 is 0xF600, which gives 0xD800 + 0x3D = 0xD83D and 0xDC00 + 0x200 = 0xDE00.
    if (cp >= 0x10000) {
        cp -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
        out.push_back(static_cast<char16_t>(cp));
    }
}

template <typename Ch>
char32_t DecodeU16(std::basic_string_view<Ch> s, size_t& pos)
{
    // Serves both u16 and wide text, hence the cast through char16_t. A high surrogate without a
    // low one after it yields U+FFFD and consumes only itself, so the next unit is decoded on its
    // own. A lone low surrogate also yields U+FFFD.
    char32_t c = static_cast<char16_t>(s[pos++]);
    if (c >= 0xD800 && c <= 0xDBFF) {
        if (pos < s.size()) {
            char32_t d = static_cast<char16_t>(s[pos]);
            if (d >= 0xDC00 && d <= 0xDFFF) {
                ++pos;
                return 0x10000 + ((c - 0xD800) << 10) + (d - 0xDC00);
            }
        }
        return kReplacement;
    }
    if (c >= 0xDC00 && c <= 0xDFFF)
        return kReplacement;
    return c;
}

} // namespace

char32_t DecodeUtf8(std::string_view s, size_t& pos)
{
    // Requires pos < s.size(). On success pos moves past the whole sequence. Every failure moves
    // it by exactly one byte, so decoding resumes at the next byte and a bad sequence of n bytes
    // yields up to n replacements.
    const auto b0 = static_cast<unsigned char>(s[pos]);
    if (b0 < 0x80) {
        ++pos;
        return b0;
    }
    int len;
    char32_t cp;
    char32_t min;
    if ((b0 & 0xE0) == 0xC0) {
        len = 2;
        cp = b0 & 0x1F;
        min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3;
        cp = b0 & 0x0F;
        min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4;
        cp = b0 & 0x07;
        min = 0x10000;
    } else {
        ++pos;
        return kReplacement;
    }
    // A sequence cut off by the end of the text: a lead byte 0xC4 as the last byte gives U+FFFD.
    if (pos + len > s.size()) {
        ++pos;
        return kReplacement;
    }
    for (int i = 1; i < len; ++i) {
        const auto b = static_cast<unsigned char>(s[pos + i]);
        if ((b & 0xC0) != 0x80) {
            ++pos;
            return kReplacement;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not characters.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        // For example, C0 80 would decode to 0, below min 0x80, so it gives U+FFFD, and the lone
        // 0x80 then gives a second one.
        ++pos;
        return kReplacement;
    }
    pos += len;
    return cp;
}

void AppendUtf8(std::string& out, char32_t cp)
{
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        cp = kReplacement;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::u32string Utf8ToU32(std::string_view utf8)
{
    std::u32string out;
    // The byte count is an upper bound here, since every code point takes at least one byte.
    out.reserve(utf8.size());
    for (size_t pos = 0; pos < utf8.size();)
        out.push_back(DecodeUtf8(utf8, pos));
    return out;
}

std::string U32ToUtf8(std::u32string_view u32)
{
    std::string out;
    out.reserve(u32.size());
    for (char32_t cp : u32)
        AppendUtf8(out, cp);
    return out;
}

std::string Cp1250ToUtf8(std::string_view cp1250)
{
    std::string out;
    // Reserves a quarter extra because bytes from 0x80 up grow to two or three UTF-8 bytes. Every
    // byte has a table entry, so this direction keeps all text.
    out.reserve(cp1250.size() + cp1250.size() / 4);
    for (char ch : cp1250) {
        const auto b = static_cast<unsigned char>(ch);
        if (b < 0x80)
            out.push_back(ch);
        else
            AppendUtf8(out, kCp1250High[b - 0x80]);
    }
    return out;
}

std::string Utf8ToCp1250(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    for (size_t pos = 0; pos < utf8.size();) {
        // Writes exactly one byte per decoded code point, so "čaj" (four UTF-8 bytes) gives three.
        const int b = Cp1250Byte(DecodeUtf8(utf8, pos));
        out.push_back(b < 0 ? '?' : static_cast<char>(b));
    }
    return out;
}

std::u16string Utf8ToU16(std::string_view utf8)
{
    std::u16string out;
    out.reserve(utf8.size());
    for (size_t pos = 0; pos < utf8.size();)
        AppendU16(out, DecodeUtf8(utf8, pos));
    return out;
}

std::string U16ToUtf8(std::u16string_view utf16)
{
    std::string out;
    out.reserve(utf16.size());
    for (size_t pos = 0; pos < utf16.size();)
        AppendUtf8(out, DecodeU16(utf16, pos));
    return out;
}

std::wstring Utf8ToUtf16(std::string_view utf8)
{
    std::wstring out;
    out.reserve(utf8.size());
    for (size_t pos = 0; pos < utf8.size();) {
        const char32_t cp = DecodeUtf8(utf8, pos);
        // Where wchar_t is two bytes, code points above U+FFFF become surrogate pairs. Where it is
        // four, each code point is one wchar_t.
        if constexpr (sizeof(wchar_t) == 2) {
            std::u16string units;
            AppendU16(units, cp);
            for (char16_t u : units)
                out.push_back(static_cast<wchar_t>(u));
        } else {
            out.push_back(static_cast<wchar_t>(cp));
        }
    }
    return out;
}

std::string Utf16ToUtf8(std::wstring_view wide)
{
    std::string out;
    out.reserve(wide.size());
    for (size_t pos = 0; pos < wide.size();) {
        // The reverse of Utf8ToUtf16: two-byte wide text is decoded as UTF-16 with pairs joined,
        // four-byte wide text is taken unit by unit.
        if constexpr (sizeof(wchar_t) == 2) {
            AppendUtf8(out, DecodeU16(wide, pos));
        } else {
            AppendUtf8(out, static_cast<char32_t>(wide[pos++]));
        }
    }
    return out;
}

// ---- Case ---------------------------------------------------------------------------------------------------

namespace {

char32_t UpperChar(char32_t c)
{
    // Maps ASCII, Latin-1, Latin Extended-A, Greek and Cyrillic letters only; every other code
    // point, digits and symbols included, comes back unchanged.
    if (c < 0x80)
        return (c >= 'a' && c <= 'z') ? c - 32 : c;
    if ((c >= 0xE0 && c <= 0xFE && c != 0xF7))
        return c - 0x20;
    if (c == 0xFF)
        return 0x178;
    // In this block each letter sits next to its partner. Mostly the even code point is the
    // capital, but in 0x139..0x148 and 0x179..0x17E the odd one is. U+010D is odd outside those
    // runs and becomes U+010C; U+0148 is even inside one and becomes U+0147. The listed exceptions
    // stay as they are.
    if (c >= 0x100 && c <= 0x17F) {
        if (c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F || c == 0x130 || c == 0x178)
            return c;
        const bool oddIsUpper = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        const bool isOdd = c & 1;
        if (oddIsUpper)
            return isOdd ? c : c - 1;
        return isOdd ? c - 1 : c;
    }
    if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2)
        return c - 0x20;
    if (c >= 0x430 && c <= 0x44F)
        return c - 0x20;
    if (c >= 0x450 && c <= 0x45F)
        return c - 0x50;
    return c;
}

char32_t LowerChar(char32_t c)
{
    if (c < 0x80)
        return (c >= 'A' && c <= 'Z') ? c + 32 : c;
    // Mirrors UpperChar over the same ranges. For example, U+010C is even outside the odd-capital
    // runs, so it becomes U+010D.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return c + 0x20;
    if (c == 0x178)
        return 0xFF;
    if (c >= 0x100 && c <= 0x17F) {
        if (c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F || c == 0x130)
            return c;
        const bool oddIsUpper = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        const bool isOdd = c & 1;
        if (oddIsUpper)
            return isOdd ? c + 1 : c;
        return isOdd ? c : c + 1;
    }
    if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2)
        return c + 0x20;
    if (c >= 0x410 && c <= 0x42F)
        return c + 0x20;
    if (c >= 0x400 && c <= 0x40F)
        return c + 0x50;
    return c;
}

template <typename F>
std::string MapChars(std::string_view s, F f)
{
    std::string out;
    out.reserve(s.size());
    for (size_t pos = 0; pos < s.size();) {
        const size_t start = pos;
        const char32_t c = DecodeUtf8(s, pos);
        // Malformed bytes pass through untouched rather than turning into U+FFFD.
        if (c == kReplacement && pos - start == 1 && static_cast<unsigned char>(s[start]) >= 0x80) {
            out.push_back(s[start]);
            continue;
        }
        // Each code point maps to exactly one code point, so the number of characters never
        // changes, only their bytes may.
        AppendUtf8(out, f(c));
    }
    return out;
}

} // namespace

std::string AnsiUpperCase(std::string_view s)
{
    return MapChars(s, UpperChar);
}
std::string AnsiLowerCase(std::string_view s)
{
    return MapChars(s, LowerChar);
}

std::string UpperCase(std::string_view s)
{
    // Changes only ASCII letters; bytes from 0x80 up stay, so every non-ASCII letter keeps its
    // case. UpperCase("čaj") gives "čAJ".
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 32);
    return out;
}

std::string LowerCase(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + 32);
    return out;
}

// ---- Czech collation ------------------------------------------------------------------------------------------

namespace {

// One collation element: the letter (primary), its accent (secondary) and its case (tertiary).
struct CollationKey {
    // CzechCollate compares level by level: all primaries first, then all secondaries, then the
    // tertiaries. A secondary of 0 means no accent, and a tertiary of 1 marks a capital.
    uint32_t primary;
    uint16_t secondary;
    uint8_t tertiary;
};

// Base letter and accent rank for the accented Latin letters; the letters that Czech sorts on their own
// (č ř š ž) are not here, they get their own primary weight.
struct Accented {
    char32_t ch;
    char base;
    uint8_t accent;
};
// Accent ranks start at 1, so an accented letter follows its plain one only when every primary
// ties. "a" sorts before "á", but "áb" sorts before "ac".
constexpr Accented kAccented[] = {
    {0xE1, 'a', 1},  {0xE0, 'a', 2},  {0xE2, 'a', 3},  {0xE4, 'a', 4},  {0xE3, 'a', 5},  {0xE5, 'a', 6},
    {0x103, 'a', 7}, {0x105, 'a', 8}, {0x101, 'a', 9}, {0xE7, 'c', 1},  {0x107, 'c', 2}, {0x10F, 'd', 1},
    {0x111, 'd', 2}, {0xE9, 'e', 1},  {0x11B, 'e', 2}, {0xE8, 'e', 3},  {0xEA, 'e', 4},  {0xEB, 'e', 5},
    {0x119, 'e', 6}, {0x113, 'e', 7}, {0xED, 'i', 1},  {0xEC, 'i', 2},  {0xEE, 'i', 3},  {0xEF, 'i', 4},
    {0x12B, 'i', 5}, {0x13A, 'l', 1}, {0x13E, 'l', 2}, {0x142, 'l', 3}, {0x148, 'n', 1}, {0x144, 'n', 2},
    {0xF1, 'n', 3},  {0xF3, 'o', 1},  {0xF2, 'o', 2},  {0xF4, 'o', 3},  {0xF6, 'o', 4},  {0xF5, 'o', 5},
    {0x151, 'o', 6}, {0xF8, 'o', 7},  {0x155, 'r', 1}, {0x15B, 's', 1}, {0x15F, 's', 2}, {0x165, 't', 1},
    {0x163, 't', 2}, {0xFA, 'u', 1},  {0x16F, 'u', 2}, {0xF9, 'u', 3},  {0xFB, 'u', 4},  {0xFC, 'u', 5},
    {0x171, 'u', 6}, {0x16B, 'u', 7}, {0xFD, 'y', 1},  {0xFF, 'y', 2},  {0x17A, 'z', 1}, {0x17C, 'z', 2},
};

// Czech alphabet order of the primary letters; "ch" (written here as '#') follows h.
constexpr std::u32string_view kAlphabet = U"abc\u010Ddefgh#ijklmnopqr\u0159s\u0161tuvwxyz\u017E";

// Symbols get 0x100 plus their code point, which stays below 0x20000 even for U+206F. Digits get
// 0x20000..0x20009, letters 0x20100 plus their alphabet index, and others 0x30000 plus the
// lower-case code point. Symbols therefore sort before digits, and digits before letters.
constexpr uint32_t kSymbolBase = 0x100;
constexpr uint32_t kDigitBase = 0x20000;
constexpr uint32_t kLetterBase = 0x20100;
constexpr uint32_t kOtherBase = 0x30000;

uint32_t LetterWeight(char32_t lower)
{
    const size_t i = kAlphabet.find(lower);
    // 0 can mean not found because every letter weight is at least kLetterBase. For example, 'č'
    // is at index 3, giving 0x20103; '#' is at index 9, giving 0x20109, between h (0x20108) and i
    // (0x2010A).
    return i == std::u32string_view::npos ? 0 : kLetterBase + static_cast<uint32_t>(i);
}

// Hyphens, apostrophes and soft hyphens do not count, except to break a tie ("coop" < "co-op").
bool IsIgnorable(char32_t c)
{
    return c == '-' || c == '\'' || c == 0xAD;
}

// Makes one key per counted character and returns in ignored how many hyphens, apostrophes and
// soft hyphens were left out.
std::vector<CollationKey> CollationKeys(std::string_view s, size_t& ignored)
{
    const std::u32string text = Utf8ToU32(s);
    std::vector<CollationKey> keys;
    keys.reserve(text.size());
    ignored = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        if (IsIgnorable(c)) {
            ++ignored;
            continue;
        }
        const char32_t lower = LowerChar(c);
        // A capital is any character that LowerChar changes, so when case counts, lower case sorts
        // first.
        const uint8_t tertiary = (lower != c) ? 1 : 0;
        // "ch", "Ch" and "CH" are one letter; "cH" is not.
        if (lower == 'c' && i + 1 < text.size() && (text[i + 1] == 'h' || (c == 'C' && text[i + 1] == 'H'))) {
            // One key with the weight of ch, and the 'h' is skipped. "chata" gives four keys and
            // sorts after "hrad" and before "ines".
            keys.push_back({LetterWeight('#'), 0, tertiary});
            ++i;
            continue;
        }
        if (uint32_t w = LetterWeight(lower)) {
            keys.push_back({w, 0, tertiary});
            continue;
        }
        bool found = false;
        for (const Accented& a : kAccented) {
            if (a.ch == lower) {
                keys.push_back({LetterWeight(static_cast<char32_t>(a.base)), a.accent, tertiary});
                found = true;
                break;
            }
        }
        if (found)
            continue;
        // Digits and symbols carry no case. Latin-1 signs in 0xA0..0xBF and the general
        // punctuation block count as symbols too.
        if (c >= '0' && c <= '9')
            keys.push_back({kDigitBase + (c - '0'), 0, 0});
        else if (c < 0x80 || (c >= 0xA0 && c <= 0xBF) || (c >= 0x2000 && c <= 0x206F))
            keys.push_back({kSymbolBase + c, 0, 0});
        else
            keys.push_back({kOtherBase + lower, 0, tertiary});
    }
    return keys;
}

int Sign(long long v)
{
    return v < 0 ? -1 : (v > 0 ? 1 : 0);
}

} // namespace

int CzechCollate(std::string_view a, std::string_view b, bool withCase)
{
    size_t ia, ib;
    const auto ka = CollationKeys(a, ia);
    const auto kb = CollationKeys(b, ib);
    // Primaries are compared over the common length first, and only then does length decide. "ab"
    // sorts before "b", while "ab" sorts before "abc" only through the length test.
    const size_t n = std::min(ka.size(), kb.size());
    for (size_t i = 0; i < n; ++i)
        if (ka[i].primary != kb[i].primary)
            return ka[i].primary < kb[i].primary ? -1 : 1;
    if (ka.size() != kb.size())
        return ka.size() < kb.size() ? -1 : 1;
    // Accents decide only after every letter and the length tie. In "raj" against "ráj", the
    // second key has 0 against 1, so "raj" comes first.
    for (size_t i = 0; i < n; ++i)
        if (ka[i].secondary != kb[i].secondary)
            return ka[i].secondary < kb[i].secondary ? -1 : 1;
    if (withCase)
        for (size_t i = 0; i < n; ++i)
            if (ka[i].tertiary != kb[i].tertiary)
                return ka[i].tertiary < kb[i].tertiary ? -1 : 1;
    // When all keys tie, the text with fewer ignored characters comes first. Otherwise the two
    // texts compare as 0.
    if (ia != ib)
        return ia < ib ? -1 : 1;
    return 0;
}

int AnsiCompareText(std::string_view a, std::string_view b)
{
    return SystemCollate(a, b, false);
}
int AnsiCompareStr(std::string_view a, std::string_view b)
{
    if (int r = SystemCollate(a, b, true))
        return r;
    return CompareStr(a, b); // different texts never compare equal
}
bool AnsiSameText(std::string_view a, std::string_view b)
{
    // Plain ASCII (field names, keys) compares in place, without two upper-cased copies; a text with other
    // letters keeps one after upper-casing, so it never equals a plain one.
    auto plain = [](std::string_view s) {
        return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    };
    const bool plainA = plain(a), plainB = plain(b);
    if (plainA != plainB)
        return false;
    if (!plainA)
        return AnsiUpperCase(a) == AnsiUpperCase(b);
    if (a.size() != b.size())
        return false;
    auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
    for (size_t i = 0; i < a.size(); ++i)
        if (upper(a[i]) != upper(b[i]))
            return false;
    return true;
}

int CompareStr(std::string_view a, std::string_view b)
{
    // Sign folds compare's result, of any magnitude, into -1, 0 or 1.
    return Sign(a.compare(b));
}
// Names are looked up by these all the time (components, properties, fields): no copies.
namespace {
unsigned char AsciiUpper(char c)
{
    return static_cast<unsigned char>(c >= 'a' && c <= 'z' ? c - 32 : c);
}
} // namespace

int CompareText(std::string_view a, std::string_view b)
{
    // Compares ASCII-upper-cased bytes as unsigned values, then lengths. "abc" and "ABCD" tie on
    // three bytes, so the shorter gives -1. Non-ASCII bytes compare by value without any case
    // folding.
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const unsigned char x = AsciiUpper(a[i]), y = AsciiUpper(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}
bool SameText(std::string_view a, std::string_view b)
{
    // Lengths must match first, because folding ASCII case never changes a length.
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (AsciiUpper(a[i]) != AsciiUpper(b[i]))
            return false;
    return true;
}

// ---- Trimming, searching, replacing ---------------------------------------------------------------------------

namespace {
bool IsBlank(char c)
{
    // Every byte up to space counts as blank, so tabs, line breaks and other control bytes are
    // trimmed. UTF-8 sequences use only bytes from 0x80 up, so they are never cut.
    return static_cast<unsigned char>(c) <= 0x20;
}
} // namespace

std::string TrimLeft(std::string_view s)
{
    size_t i = 0;
    while (i < s.size() && IsBlank(s[i]))
        ++i;
    return std::string(s.substr(i));
}

std::string TrimRight(std::string_view s)
{
    size_t n = s.size();
    while (n > 0 && IsBlank(s[n - 1]))
        --n;
    return std::string(s.substr(0, n));
}

std::string Trim(std::string_view s)
{
    return TrimLeft(TrimRight(s));
}

size_t Pos(std::string_view sub, std::string_view s)
{
    // The result is 1-based: Pos("b", "abc") gives 2. 0 means not found, and an empty sub also
    // gives 0.
    if (sub.empty())
        return 0;
    const size_t i = s.find(sub);
    return i == std::string_view::npos ? 0 : i + 1;
}

size_t AnsiPosText(std::string_view sub, std::string_view s)
{
    // Case mapping keeps byte lengths within the Latin ranges but not everywhere, so search code points.
    const std::u32string hay = Utf8ToU32(AnsiUpperCase(s));
    const std::u32string needle = Utf8ToU32(AnsiUpperCase(sub));
    if (needle.empty())
        return 0;
    const size_t i = hay.find(needle);
    if (i == std::u32string::npos)
        return 0;
    // Convert the code-point index back to a byte position in the original text.
    size_t pos = 0;
    // The result is a 1-based byte index into s. For "čaj" and "AJ" the match starts at code point
    // 1; the decode steps over the two bytes of č, and 3 is returned.
    for (size_t k = 0; k < i; ++k)
        DecodeUtf8(s, pos);
    return pos + 1;
}

std::string Copy(std::string_view s, long long index, long long count)
{
    // 1-based. An index below 1 counts as 1 without shortening count, and count is clipped at the
    // end. Copy("abcdef", 0, 3) gives "abc", and Copy("abc", 2, 10) gives "bc".
    if (index < 1)
        index = 1;
    if (count <= 0 || index > static_cast<long long>(s.size()))
        return {};
    const size_t start = static_cast<size_t>(index - 1);
    return std::string(s.substr(start, static_cast<size_t>(std::min<long long>(count, s.size() - start))));
}

void Delete(std::string& s, long long index, long long count)
{
    // Unlike Copy, an index below 1 deletes nothing at all.
    if (index < 1 || count <= 0 || index > static_cast<long long>(s.size()))
        return;
    const size_t start = static_cast<size_t>(index - 1);
    s.erase(start, static_cast<size_t>(std::min<long long>(count, s.size() - start)));
}

void Insert(std::string_view sub, std::string& s, long long index)
{
    // The index is clamped into 1..size+1, so any index past the end appends.
    if (index < 1)
        index = 1;
    if (index > static_cast<long long>(s.size()) + 1)
        index = static_cast<long long>(s.size()) + 1;
    s.insert(static_cast<size_t>(index - 1), sub);
}

std::string StringReplace(std::string_view s, std::string_view from, std::string_view to, unsigned flags)
{
    // An empty from would match at every position, so the text is returned unchanged.
    if (from.empty())
        return std::string(s);
    std::string out;
    if (flags & rfIgnoreCase) {
        // Work on code points so that the match positions map back to the original text.
        const std::u32string text = Utf8ToU32(s);
        // Upper-casing maps one code point to one, so upper has the same length as text and index
        // i names the same character in both. Unmatched characters are copied from text with their
        // own case, and the replacement is inserted as given.
        const std::u32string upper = Utf8ToU32(AnsiUpperCase(U32ToUtf8(text)));
        const std::u32string pattern = Utf8ToU32(AnsiUpperCase(from));
        std::u32string result;
        size_t i = 0;
        bool done = false;
        while (i < text.size()) {
            if (!done && upper.compare(i, pattern.size(), pattern) == 0) {
                result += Utf8ToU32(to);
                i += pattern.size();
                // Without rfReplaceAll, done stops any further match, and the rest of the text is
                // copied through.
                if (!(flags & rfReplaceAll))
                    done = true;
            } else {
                result.push_back(text[i++]);
            }
        }
        return U32ToUtf8(result);
    }
    // The case-sensitive path searches bytes. Without rfReplaceAll it stops after the first hit,
    // so ("aXbX", "X", "-") gives "a-bX". The min keeps the final substr in range.
    size_t i = 0;
    while (i <= s.size()) {
        const size_t hit = s.find(from, i);
        if (hit == std::string_view::npos)
            break;
        out.append(s.substr(i, hit - i));
        out.append(to);
        i = hit + from.size();
        if (!(flags & rfReplaceAll))
            break;
    }
    out.append(s.substr(std::min(i, s.size())));
    return out;
}

std::string AnsiQuotedStr(std::string_view s, char quote)
{
    // Each quote inside is doubled: "it's" with ' gives "'it''s'".
    std::string out(1, quote);
    for (char c : s) {
        out.push_back(c);
        if (c == quote)
            out.push_back(c);
    }
    out.push_back(quote);
    return out;
}

std::string QuotedStr(std::string_view s)
{
    return AnsiQuotedStr(s, '\'');
}

std::string AnsiDequotedStr(std::string_view s, char quote)
{
    // Text that does not both start and end with quote comes back as it is.
    if (s.size() < 2 || s.front() != quote || s.back() != quote)
        return std::string(s);
    std::string out;
    for (size_t i = 1; i + 1 < s.size(); ++i) {
        out.push_back(s[i]);
        // A doubled quote yields one, so "'it''s'" gives "it's". The i + 2 test keeps the closing
        // quote from being taken as the second of a pair.
        if (s[i] == quote && i + 2 < s.size() && s[i + 1] == quote)
            ++i;
    }
    return out;
}

size_t Utf8Length(std::string_view s)
{
    size_t n = 0;
    // Counts code points the way DecodeUtf8 steps, so each malformed byte counts as one character.
    for (size_t pos = 0; pos < s.size(); ++n)
        DecodeUtf8(s, pos);
    return n;
}

std::string Utf8Left(std::string_view s, size_t n)
{
    size_t pos = 0;
    // Cuts after n code points and never inside a sequence. Utf8Left("čaj", 1) gives the two bytes
    // of "č".
    for (size_t k = 0; k < n && pos < s.size(); ++k)
        DecodeUtf8(s, pos);
    return std::string(s.substr(0, pos));
}

std::string StringOfChar(char c, long long count)
{
    // A count of zero or below gives an empty string.
    return count > 0 ? std::string(static_cast<size_t>(count), c) : std::string();
}
