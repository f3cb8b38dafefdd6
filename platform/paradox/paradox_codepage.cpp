// Text of a table in its code page <-> UTF-8 text in memory.
#include "platform/paradox/paradox_codepage.h"

#include "platform/paradox/paradox_codepage_tables.h"
#include "platform/rtl/strings.h"

#include <cstdint>

namespace {

// Picks the 128-entry table for bytes 0x80 to 0xFF. 1252 and every other page fall to the default,
// but both public functions send 1250 and unknown pages elsewhere before calling this.
const std::uint16_t* HighHalf(int codePage)
{
    switch (codePage) {
        case 437:
            return PxCp437High;
        case 850:
            return PxCp850High;
        case 852:
            return PxCp852High;
        default:
            return PxCp1252High;
    }
}

// Encodes one code point as UTF-8. For example, U+00E9 gives 0xC0|(0xE9>>6) = 0xC3, then
// 0x80|(0xE9&0x3F) = 0xA9.
void AppendCodePoint(std::string& out, std::uint32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Next code point of a UTF-8 string; malformed sequences yield U+FFFD and skip one byte.
std::uint32_t NextUtf8CodePoint(std::string_view s, std::size_t& i)
{
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    // Counts the trailing bytes the lead byte announces. Continuation bytes 0x80 to 0xBF, leads
    // 0xC0 and 0xC1, and leads from 0xF5 up get -1.
    const int extra = b0 >= 0xF5 ? -1 : b0 >= 0xF0 ? 3 : b0 >= 0xE0 ? 2 : b0 >= 0xC2 ? 1 : -1;
    // The last trailing byte sits at i + extra and must lie inside the string, so a sequence cut
    // off at the end also yields U+FFFD.
    if (extra < 0 || i + extra >= s.size()) {
        ++i;
        return 0xFFFD;
    }
    // Keeps only the lead byte's payload bits: masks 0x1F, 0x0F and 0x07 for 1, 2 and 3 extra
    // bytes. For example, 0xC3 0xA9 gives (0x03<<6)|0x29 = 0xE9.
    std::uint32_t cp = b0 & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    i += extra + 1;
    return cp;
}

} // namespace

bool PxCodePageKnown(int codePage)
{
    return codePage == 1250 || codePage == 1252 || codePage == 437 || codePage == 850 || codePage == 852;
}

std::string PxDecodeText(int codePage, std::string_view stored)
{
    // Unknown pages read through the 1250 conversion, matching what PxCodePageKnown promises.
    if (!PxCodePageKnown(codePage) || codePage == 1250)
        return Cp1250ToUtf8(stored);
    const std::uint16_t* high = HighHalf(codePage);
    std::string out;
    out.reserve(stored.size() + stored.size() / 4);
    for (char c : stored) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80)
            out += c;
        else
            AppendCodePoint(out, high[b - 0x80]);
    }
    return out;
}

std::string PxEncodeText(int codePage, std::string_view utf8)
{
    if (!PxCodePageKnown(codePage) || codePage == 1250)
        return Utf8ToCp1250(utf8);
    const std::uint16_t* high = HighHalf(codePage);
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const std::uint32_t cp = NextUtf8CodePoint(utf8, i);
        if (cp < 0x80) {
            out += static_cast<char>(cp);
            continue;
        }
        char mapped = '?';
        // Reverse lookup by linear search. A code point missing from the table becomes '?', and so
        // does U+FFFD from malformed input unless the table holds it.
        for (int k = 0; k < 128; ++k) {
            if (high[k] == cp) {
                mapped = static_cast<char>(0x80 + k);
                break;
            }
        }
        out += mapped;
    }
    return out;
}
