// The colour-name table and colour <-> text conversion.
#include "platform/graphics/colors.h"

#include "platform/graphics/graphics_texts.h"
#include "platform/rtl/exceptions.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace {

// One row of the colour-name table: a colour value and the identifier text that names it.
struct ColorName {
    TColor value;
    const char* name;
};

// Every lookup scans these rows front to back and stops at the first match. If two rows shared a
// value or a name, only the earlier row would ever be found. clLtGray and clDkGray have no rows of
// their own; their values equal clSilver and clGray, so ColorToIdent gives them those names.
constexpr ColorName kColorNames[] = {
    {clBlack, "clBlack"},
    {clMaroon, "clMaroon"},
    {clGreen, "clGreen"},
    {clOlive, "clOlive"},
    {clNavy, "clNavy"},
    {clPurple, "clPurple"},
    {clTeal, "clTeal"},
    {clGray, "clGray"},
    {clSilver, "clSilver"},
    {clRed, "clRed"},
    {clLime, "clLime"},
    {clYellow, "clYellow"},
    {clBlue, "clBlue"},
    {clFuchsia, "clFuchsia"},
    {clAqua, "clAqua"},
    {clWhite, "clWhite"},
    {clMoneyGreen, "clMoneyGreen"},
    {clSkyBlue, "clSkyBlue"},
    {clCream, "clCream"},
    {clMedGray, "clMedGray"},
    {clActiveBorder, "clActiveBorder"},
    {clActiveCaption, "clActiveCaption"},
    {clAppWorkSpace, "clAppWorkSpace"},
    {clBackground, "clBackground"},
    {clBtnFace, "clBtnFace"},
    {clBtnHighlight, "clBtnHighlight"},
    {clBtnShadow, "clBtnShadow"},
    {clBtnText, "clBtnText"},
    {clCaptionText, "clCaptionText"},
    {clDefault, "clDefault"},
    {clGradientActiveCaption, "clGradientActiveCaption"},
    {clGradientInactiveCaption, "clGradientInactiveCaption"},
    {clGrayText, "clGrayText"},
    {clHighlight, "clHighlight"},
    {clHighlightText, "clHighlightText"},
    {clHotLight, "clHotLight"},
    {clInactiveBorder, "clInactiveBorder"},
    {clInactiveCaption, "clInactiveCaption"},
    {clInactiveCaptionText, "clInactiveCaptionText"},
    {clInfoBk, "clInfoBk"},
    {clInfoText, "clInfoText"},
    {clMenu, "clMenu"},
    {clMenuBar, "clMenuBar"},
    {clMenuHighlight, "clMenuHighlight"},
    {clMenuText, "clMenuText"},
    {clNone, "clNone"},
    {clScrollBar, "clScrollBar"},
    {cl3DDkShadow, "cl3DDkShadow"},
    {cl3DLight, "cl3DLight"},
    {clWindow, "clWindow"},
    {clWindowFrame, "clWindowFrame"},
    {clWindowText, "clWindowText"},
};

// Compares the bytes of a with the null-terminated b, each folded with tolower after a cast to
// unsigned char so that high bytes stay in range. For example, "CLRED" matches "clRed".
bool EqualNoCase(const std::string& a, const char* b)
{
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    // The strings are equal only if both ended at the same index. "clRe" against "clRed" stops
    // with b still at 'd', so it is false.
    return i == a.size() && b[i] == 0;
}

} // namespace

// On a miss, ident is left untouched and the caller gets false.
bool ColorToIdent(TColor color, std::string& ident)
{
    for (const auto& c : kColorNames)
        if (c.value == color) {
            ident = c.name;
            return true;
        }
    return false;
}

// The text is matched exactly as given, so " clRed" with a leading space misses here and falls to
// StringToColor's number path, which then throws.
bool IdentToColor(const std::string& ident, TColor& color)
{
    for (const auto& c : kColorNames)
        if (EqualNoCase(ident, c.name)) {
            color = c.value;
            return true;
        }
    return false;
}

// For example, clRed gives "clRed" and 0x00123456 gives "$00123456". A system colour with no row
// prints its raw 32 bits: index 25 gives "$80000019".
std::string ColorToString(TColor color)
{
    std::string ident;
    if (ColorToIdent(color, ident))
        return ident;
    char buf[16];
    // The cast to unsigned prints the two's-complement bits of a negative TColor rather than a
    // minus sign. Sixteen bytes hold "$", eight digits and the terminator.
    std::snprintf(buf, sizeof buf, "$%08X", static_cast<unsigned>(color));
    return buf;
}

TColor StringToColor(const std::string& text)
{
    TColor color;
    if (IdentToColor(text, color))
        return color;
    // Numbers: "$hex", "0x" hex or decimal, each within 32 bits.
    std::string s = text;
    // Spaces are trimmed only on the number path, because the name lookup above has already run on
    // the untrimmed text.
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.erase(s.begin());
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.pop_back();
    bool negative = false;
    size_t pos = 0;
    // A sign may come before the hex prefix. "-$10" parses 16, and the negation below turns it
    // into 0xFFFFFFF0.
    if (pos < s.size() && (s[pos] == '-' || s[pos] == '+'))
        negative = s[pos++] == '-';
    int base = 10;
    if (pos < s.size() && s[pos] == '$') {
        base = 16;
        ++pos;
    } else if (pos + 1 < s.size() && s[pos] == '0' && (s[pos + 1] == 'x' || s[pos + 1] == 'X')) {
        base = 16;
        pos += 2;
    }
    const std::string digits = s.substr(pos);
    bool ok = !digits.empty();
    // Every remaining character must be a digit of the chosen base. So "12a", a bare "$" and an
    // empty string all throw, and strtoull only ever sees digits.
    for (char ch : digits)
        if (!(base == 16 ? std::isxdigit(static_cast<unsigned char>(ch))
                         : std::isdigit(static_cast<unsigned char>(ch))))
            ok = false;
    if (ok) {
        errno = 0;
        unsigned long long v = std::strtoull(digits.c_str(), nullptr, base);
        // Hex reads the 32 bits as they stand ($80000000 is a system colour); decimal stays in int32.
        const unsigned long long limit = base == 16 ? 0xFFFFFFFFull : (negative ? 0x80000000ull : 0x7FFFFFFFull);
        // errno catches strtoull's range overflow, and the limit keeps decimal in int32.
        // "-2147483648" gives v = 0x80000000, which passes with a minus sign. "2147483648" without
        // a sign exceeds 0x7FFFFFFF and throws.
        if (errno == 0 && v <= limit) {
            uint32_t bits = static_cast<uint32_t>(v);
            // The negation is done in unsigned arithmetic so that it wraps to the two's-complement
            // bits: 0 - 0x80000000 stays 0x80000000, which is INT32_MIN.
            if (negative)
                bits = 0u - bits;
            return static_cast<TColor>(bits);
        }
    }
    // Every failed parse ends here, with the original untrimmed text in the message.
    throw EConvertError(GraphicsText::NotValidInteger(text));
}

void GetColorValues(const std::function<void(const std::string&)>& proc)
{
    // The callback gets only the name. Callers that need the value look it up again through
    // IdentToColor.
    for (const auto& c : kColorNames)
        proc(c.name);
}
