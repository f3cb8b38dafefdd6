// Encoding detection and line splitting of statement files.
#include "ledger/import/statement_text.h"

#include "platform/rtl/strings.h"

// Walks the bytes once: an ASCII byte stands alone, a lead byte sets how many continuation bytes
// follow, and any other byte (a stray continuation byte, C0, C1, or F5 and above) fails at once.
bool IsValidUtf8(std::string_view s)
{
    size_t i = 0;
    const size_t n = s.size();
    while (i < n) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        int more = 0;
        char32_t cp = 0;
        if (c >= 0xC2 && c <= 0xDF) {
            more = 1;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            more = 2;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            more = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        // The whole sequence must fit in the input, so a lead byte C3 as the last byte gives i + 1
        // >= n and fails.
        if (i + static_cast<size_t>(more) >= n)
            return false;
        for (int k = 1; k <= more; ++k) {
            const unsigned char d = static_cast<unsigned char>(s[i + k]);
            if ((d & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (d & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
        if ((more == 2 && cp < 0x800) || (more == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += more + 1;
    }
    return true;
}

TTextEncoding DetectTextEncoding(std::string_view b)
{
    // The byte-order marks are checked before the UTF-8 test, so a leading mark decides the
    // encoding whatever bytes follow it.
    if (b.size() >= 3 && b.substr(0, 3) == "\xEF\xBB\xBF")
        return TTextEncoding::Utf8Bom;
    if (b.size() >= 2 && b.substr(0, 2) == "\xFF\xFE")
        return TTextEncoding::Utf16LE;
    if (b.size() >= 2 && b.substr(0, 2) == "\xFE\xFF")
        return TTextEncoding::Utf16BE;
    return IsValidUtf8(b) ? TTextEncoding::Utf8 : TTextEncoding::Cp1250;
}

std::string DecodeStatementText(std::string_view b)
{
    switch (DetectTextEncoding(b)) {
        case TTextEncoding::Utf8:
            return std::string(b);
        case TTextEncoding::Utf8Bom:
            return std::string(b.substr(3));
        case TTextEncoding::Utf16LE:
        case TTextEncoding::Utf16BE: {
            const bool le = DetectTextEncoding(b) == TTextEncoding::Utf16LE;
            std::u16string u;
            u.reserve(b.size() / 2);
            // Decoding starts at byte 2, past the mark, and an odd last byte is dropped; FF FE 41
            // 00 gives the single unit 0x0041.
            for (size_t i = 2; i + 1 < b.size(); i += 2) {
                const auto lo = static_cast<unsigned char>(b[i + (le ? 0 : 1)]);
                const auto hi = static_cast<unsigned char>(b[i + (le ? 1 : 0)]);
                u.push_back(static_cast<char16_t>(lo | (hi << 8)));
            }
            return U16ToUtf8(u);
        }
        case TTextEncoding::Cp1250:
            break;
    }
    // Only cp1250 gets here, because every other case returns inside the switch.
    return Cp1250ToUtf8(b);
}

// The views point into Text, which must outlive them. A CR followed by LF is one line end, so
// "a\r\nb\n" gives "a" and "b", while "a\n\nb" keeps the empty middle line.
std::vector<std::string_view> SplitLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' || text[i] == '\r') {
            lines.push_back(text.substr(start, i - start));
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            start = i + 1;
        }
    }
    if (start < text.size())
        lines.push_back(text.substr(start));
    return lines;
}

std::string CollapseBlanks(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    bool blank = false;
    for (char c : text) {
        const bool b = c == ' ' || c == '\t' || c == '\r' || c == '\n';
        if (b) {
            // A blank counts only once something has been kept, and the single space is written
            // only before the next non-blank, so "  a \t b  " becomes "a b".
            blank = !out.empty();
            continue;
        }
        if (blank)
            out += ' ';
        blank = false;
        out += c;
    }
    return out;
}
