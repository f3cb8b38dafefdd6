// Fuzz target: the HTML writer's escaping of field texts and labels. The result must be well formed: no raw
// markup character, every '&' the start of one of the writer's entities or of a numeric reference to a
// character code page 1250 lacks, and the rest valid UTF-8 of characters the file's code page has. For valid
// UTF-8 (all that tables and windows hand the writer) reading the result back gives the text again.
#include "ledger/dataset_html.h"
#include "platform/rtl/strings.h"

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

// The code point at Text[I] when it is one of strict UTF-8 (no overlong form, no surrogate, at most
// U+10FFFF), advancing I; nothing otherwise.
std::optional<char32_t> StrictCodePoint(const std::string& Text, size_t& I)
{
    const auto b = static_cast<unsigned char>(Text[I]);
    if (b < 0x80) {
        ++I;
        return b;
    }
    const int more = b >= 0xC2 && b <= 0xDF ? 1 : b >= 0xE0 && b <= 0xEF ? 2 : b >= 0xF0 && b <= 0xF4 ? 3 : -1;
    if (more < 0 || I + static_cast<size_t>(more) >= Text.size())
        return std::nullopt;
    char32_t c = b & (0x3F >> more);
    for (int k = 1; k <= more; ++k) {
        const auto n = static_cast<unsigned char>(Text[I + k]);
        if ((n & 0xC0) != 0x80)
            return std::nullopt;
        c = (c << 6) | (n & 0x3F);
    }
    const char32_t least[] = {0, 0x80, 0x800, 0x10000};
    if (c < least[more] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return std::nullopt;
    I += more + 1;
    return c;
}

bool InCodePage(char32_t C)
{
    return C < 0x80 || Utf8ToCp1250(U32ToUtf8(std::u32string(1, C))) != "?";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string in(reinterpret_cast<const char*>(data), size);
    const std::string out = TKDataSetToHTML::EscapeHTML(in);
    bool strict = true;
    for (size_t i = 0; i < in.size();)
        if (!StrictCodePoint(in, i)) {
            strict = false;
            break;
        }
    std::u32string readBack;
    for (size_t i = 0; i < out.size();) {
        const char c = out[i];
        if (c == '<' || c == '>' || c == '"')
            abort();
        if (c != '&') {
            const auto cp = StrictCodePoint(out, i);
            if (!cp || !InCodePage(*cp))
                abort();
            if (cp)
                readBack += *cp;
            else
                ++i;
            continue;
        }
        const size_t semi = out.find(';', i);
        if (semi == std::string::npos)
            abort();
        const std::string entity = out.substr(i + 1, semi - i - 1);
        i = semi + 1;
        if (entity == "amp")
            readBack += U'&';
        else if (entity == "lt")
            readBack += U'<';
        else if (entity == "gt")
            readBack += U'>';
        else if (entity == "quot")
            readBack += U'"';
        else if (entity.size() >= 2 && entity.size() <= 8 && entity[0] == '#' &&
                 entity.find_first_not_of("0123456789", 1) == std::string::npos) {
            const unsigned long v = std::stoul(entity.substr(1));
            const bool scalar = v >= 0x80 && v <= 0x10FFFF && (v < 0xD800 || v > 0xDFFF);
            if (!scalar || InCodePage(static_cast<char32_t>(v)))
                abort();
            readBack += static_cast<char32_t>(v);
        } else {
            abort();
        }
    }
    if (strict && readBack != Utf8ToU32(in))
        abort();
    return 0;
}
