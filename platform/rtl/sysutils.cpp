// Locale settings and the conversions between numbers and text.
#include "platform/rtl/sysutils.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/strings.h"

// The settings read by every overload here that takes no TFormatSettings argument (FloatToStrF,
// FloatToStr, FormatFloat, TryStrToFloat, TextToFloat, StrToFloat, StrToFloatDef).
TFormatSettings FormatSettings;

// A default-constructed TFormatSettings, so it holds exactly what the struct's member initialisers
// give.
TFormatSettings CzechFormatSettings()
{
    return TFormatSettings{};
}

// Starts from the defaults and overrides only the separators, currency layout, date and time
// pictures and the month and day names. With CurrencyFormat 0 and NegCurrFormat 0, CurrencyText
// turns "1.00" into "$1.00" and a negative one into "($1.00)".
TFormatSettings EnglishFormatSettings()
{
    TFormatSettings fs;
    fs.DecimalSeparator = ".";
    fs.ThousandSeparator = ",";
    fs.DateSeparator = "/";
    fs.TimeSeparator = ":";
    fs.ListSeparator = ",";
    fs.CurrencyString = "$";
    fs.CurrencyFormat = 0;
    fs.NegCurrFormat = 0;
    fs.CurrencyDecimals = 2;
    fs.ShortDateFormat = "M/d/yyyy";
    fs.LongDateFormat = "dddd, mmmm d, yyyy";
    fs.ShortTimeFormat = "h:mm AMPM";
    fs.LongTimeFormat = "h:mm:ss AMPM";
    fs.TimeAMString = "AM";
    fs.TimePMString = "PM";
    fs.ShortMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    fs.LongMonthNames = {"January", "February", "March",     "April",   "May",      "June",
                         "July",    "August",   "September", "October", "November", "December"};
    fs.ShortDayNames = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    fs.LongDayNames = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    return fs;
}

// ---- Integers ------------------------------------------------------------------------------------------------

std::string IntToStr(long long value)
{
    // No grouping and no locale: -1234 gives "-1234" under any settings.
    return std::to_string(value);
}

namespace {

// Produces the hex digits least significant first, pads with '0' up to the clamped width, then
// reverses. For value 0x1F and digits 4: "F1", then "F100", then "001F". A width smaller than the
// digits needed never truncates, and value 0 still yields "0" because the loop runs once.
std::string HexDigits(uint64_t value, int digits)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    do {
        out.push_back(kHex[value & 0xF]);
        value >>= 4;
    } while (value != 0);
    digits = std::clamp(digits, 0, 32);
    while (static_cast<int>(out.size()) < digits)
        out.push_back('0');
    std::reverse(out.begin(), out.end());
    return out;
}

[[noreturn]] void InvalidInteger(std::string_view s)
{
    // The text is quoted as given, untrimmed, so the caller sees the leading blanks too.
    throw EConvertError("'" + std::string(s) + "' is not a valid integer value");
}

// Parses the whole text as an integer between lo and hi; hex may use the full unsigned width of hexBits.
bool ParseInteger(std::string_view s, int64_t lo, int64_t hi, int hexBits, int64_t& value)
{
    size_t i = 0;
    // Only spaces and tabs are skipped, and only at the front. A trailing blank reaches the digit
    // loop and makes the parse fail.
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
        ++i;
    bool negative = false;
    // A sign may come before a hex prefix, so "-$10" is accepted.
    if (i < s.size() && (s[i] == '-' || s[i] == '+'))
        negative = s[i++] == '-';
    bool hex = false;
    // Hex is marked by '$', a bare 'x' or 'X', or "0x"/"0X". The two-character form is tested only
    // when a second character exists, so "0" alone stays decimal.
    if (i < s.size() && (s[i] == '$' || s[i] == 'x' || s[i] == 'X')) {
        hex = true;
        ++i;
    } else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
        hex = true;
        i += 2;
    }
    // Empty text, a lone sign and a lone prefix all fail here, before the digit loop.
    if (i >= s.size())
        return false;
    uint64_t magnitude = 0;
    // The largest magnitude the hex form may reach: 0xFFFFFFFF for 32 bits, every bit set for 64.
    const uint64_t hexLimit = hexBits >= 64 ? std::numeric_limits<uint64_t>::max() : (uint64_t{1} << hexBits) - 1;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (hex && c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            return false;
        const uint64_t base = hex ? 16 : 10;
        // Checks before multiplying, so the uint64 accumulator can never wrap, however many digits
        // follow.
        if (magnitude > (std::numeric_limits<uint64_t>::max() - d) / base)
            return false;
        magnitude = magnitude * base + d;
        if (hex && magnitude > hexLimit)
            return false;
        if (!hex && magnitude > static_cast<uint64_t>(hi) + 1)
            return false;
    }
    if (hex) {
        // Hex text gives the bit pattern: "$FFFFFFFF" is -1 as a 32-bit integer.
        int64_t v = hexBits >= 64 ? static_cast<int64_t>(magnitude)
                                  : static_cast<int64_t>(static_cast<int32_t>(static_cast<uint32_t>(magnitude)));
        value = negative ? -v : v;
        if (negative && v == lo)
            return false;
        return true;
    }
    // The magnitude hi + 1 maps straight to lo. For int32, "-2147483648" gives 2147483648 == hi +
    // 1, which becomes lo without negating a value that does not fit.
    if (negative) {
        if (magnitude > static_cast<uint64_t>(hi) + 1)
            return false;
        value = magnitude == static_cast<uint64_t>(hi) + 1 ? lo : -static_cast<int64_t>(magnitude);
    } else {
        // Without a sign the magnitude must fit in hi, so "2147483648" fails for int32.
        if (magnitude > static_cast<uint64_t>(hi))
            return false;
        value = static_cast<int64_t>(magnitude);
    }
    // The final check keeps the result inside [lo, hi] for every decimal path.
    return value >= lo && value <= hi;
}

} // namespace

// Each signed overload casts to the unsigned type of the same width, so negatives print as their
// two's-complement bits. IntToHex(int32_t(-1), 0) gives "FFFFFFFF", while the int64 overload gives
// sixteen F's.
std::string IntToHex(int32_t value, int digits)
{
    return HexDigits(static_cast<uint32_t>(value), digits);
}
std::string IntToHex(int64_t value, int digits)
{
    return HexDigits(static_cast<uint64_t>(value), digits);
}
std::string IntToHex(uint32_t value, int digits)
{
    return HexDigits(value, digits);
}
std::string IntToHex(uint64_t value, int digits)
{
    return HexDigits(value, digits);
}

// Parses within the int32 range, with 32 hex bits. On failure value is left untouched.
bool TryStrToInt(std::string_view s, int32_t& value)
{
    int64_t v;
    if (!ParseInteger(s, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), 32, v))
        return false;
    value = static_cast<int32_t>(v);
    return true;
}

// The full int64 range; hex may use all 64 bits, so "$FFFFFFFFFFFFFFFF" reads as -1.
bool TryStrToInt64(std::string_view s, int64_t& value)
{
    return ParseInteger(s, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max(), 64, value);
}

// Same acceptance as TryStrToInt, but failure throws EConvertError instead of returning false.
int32_t StrToInt(std::string_view s)
{
    int32_t v;
    if (!TryStrToInt(s, v))
        InvalidInteger(s);
    return v;
}

int64_t StrToInt64(std::string_view s)
{
    int64_t v;
    if (!TryStrToInt64(s, v))
        InvalidInteger(s);
    return v;
}

// Any text TryStrToInt rejects, the empty string included, yields def.
int32_t StrToIntDef(std::string_view s, int32_t def)
{
    int32_t v;
    return TryStrToInt(s, v) ? v : def;
}

int64_t StrToInt64Def(std::string_view s, int64_t def)
{
    int64_t v;
    return TryStrToInt64(s, v) ? v : def;
}

namespace {
// NaN fails both comparisons, so it throws EInvalidOp, as do infinities and doubles too large in
// magnitude for int64.
void CheckInt64Range(double value)
{
    // 2^63 is exactly representable; anything at or past it does not fit.
    if (!(value > -9223372036854775808.0 - 1024.0 && value < 9223372036854775808.0))
        throw EInvalidOp("Invalid floating point operation");
}
} // namespace

int64_t Round(double value)
{
    // nearbyint follows the current rounding mode. Under the default round-to-nearest-even, 2.5
    // gives 2 and 3.5 gives 4.
    const double r = std::nearbyint(value);
    CheckInt64Range(r);
    if (r < -9223372036854775807.0)
        return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(r);
}

int64_t Trunc(double value)
{
    // Cuts toward zero: -2.7 gives -2 and 2.7 gives 2.
    const double r = std::trunc(value);
    CheckInt64Range(r);
    if (r < -9223372036854775807.0)
        return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(r);
}

// ---- Decimal digits --------------------------------------------------------------------------------------------

namespace {

// The cap on significant digits used throughout: FloatToDecimal asks to_chars for 15 significant
// digits, and every precision argument is clamped to this.
constexpr int kMaxPrecision = 15;

// Rounds the digit string to keep digits, half away from zero; a carry past the first digit moves the exponent.
void RoundDigits(std::string& digits, int& exponent, int keep)
{
    // Nothing lies beyond the kept digits, so there is nothing to round.
    if (keep >= static_cast<int>(digits.size()))
        return;
    // A negative keep means the value lies below half of the last place kept, so the record
    // becomes zero (empty digits).
    if (keep < 0) {
        digits.clear();
        return;
    }
    // Rounds half away from zero on the magnitude: only the first dropped digit decides.
    const bool up = digits[keep] >= '5';
    digits.resize(keep);
    if (!up)
        return;
    int i = keep - 1;
    while (i >= 0 && digits[i] == '9')
        digits[i--] = '0';
    if (i >= 0) {
        ++digits[i];
    } else {
        // A carry ran past the first digit. For "999" with exponent 1 (9.99) and keep 2, the
        // digits become "10" with exponent 2, which is 10. With keep 0, "6" at exponent 0 (0.6)
        // becomes "1" at exponent 1, which is 1.
        digits.insert(digits.begin(), '1');
        digits.resize(keep > 0 ? keep : 1);
        ++exponent;
    }
}

void StripTrailingZeros(std::string& digits)
{
    while (!digits.empty() && digits.back() == '0')
        digits.pop_back();
}

} // namespace

// Builds the record value = 0.Digits × 10^Exponent with no trailing zeros in Digits; zero has
// empty Digits. For 123.456 with decimals 1, the digits "123456…" and Exponent 3 are kept to 3 + 1
// = 4 places, giving "1235", i.e. 123.5.
TFloatRec FloatToDecimal(double value, int precision, int decimals)
{
    TFloatRec rec;
    // Read before the special cases, so -0.0 and -INF keep their sign; zero returns early with the
    // sign set and no digits.
    rec.Negative = std::signbit(value);
    if (std::isnan(value)) {
        rec.Special = true;
        rec.Digits = "NAN";
        // NaN never carries a sign, so it never prints as "-NAN".
        rec.Negative = false;
        return rec;
    }
    if (std::isinf(value)) {
        rec.Special = true;
        rec.Digits = "INF";
        return rec;
    }
    if (value == 0)
        return rec;
    char buf[64];
    // Scientific form with 14 fraction digits, which is 15 significant digits, already rounded by
    // to_chars. The terminator is written because atoi below reads up to it.
    const auto res =
        std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, kMaxPrecision - 1);
    *res.ptr = '\0';
    // buf: "d.ddddddddddddddde[+-]xx"
    std::string digits;
    const char* p = buf;
    for (; *p && *p != 'e'; ++p)
        if (*p != '.')
            digits.push_back(*p);
    // atoi reads the exponent with its sign, e.g. "-03" gives -3. Adding one moves the point ahead
    // of the first digit, matching the 0.Digits form.
    const int exp10 = std::atoi(p + 1);
    rec.Exponent = exp10 + 1;
    int keep = std::clamp(precision, 1, kMaxPrecision);
    if (decimals >= 0)
        keep = std::min(keep, rec.Exponent + decimals);
    RoundDigits(digits, rec.Exponent, keep);
    StripTrailingZeros(digits);
    rec.Digits = std::move(digits);
    // When rounding removed every digit the exponent is reset, so every zero record looks the
    // same.
    if (rec.Digits.empty())
        rec.Exponent = 0;
    return rec;
}

// Puts the separator before each group of three counted from the right: "1234567" with "," gives
// "1,234,567". It expects bare digits; a sign would be counted as a digit.
std::string GroupThousands(std::string_view digits, std::string_view separator)
{
    std::string out;
    const size_t n = digits.size();
    for (size_t i = 0; i < n; ++i) {
        out.push_back(digits[i]);
        const size_t fromRight = n - 1 - i;
        if (fromRight > 0 && fromRight % 3 == 0)
            out.append(separator);
    }
    return out;
}

// ---- Floating point to text ------------------------------------------------------------------------------------

namespace {

std::string SpecialText(const TFloatRec& rec)
{
    // Yields "NAN", "INF" or "-INF".
    return (rec.Negative ? "-" : "") + rec.Digits;
}

// Integer and fraction digits of a rounded record, the fraction padded to decimals.
void SplitFixed(const TFloatRec& rec, int decimals, std::string& intPart, std::string& fracPart)
{
    const std::string& d = rec.Digits;
    const int e = rec.Exponent;
    // With the point after the digits, the integer part is padded with zeros: Digits "12" at
    // Exponent 4 gives "1200" and an empty fraction.
    if (e > 0) {
        intPart = d.substr(0, std::min<size_t>(e, d.size()));
        intPart.append(static_cast<size_t>(std::max<int>(0, e - static_cast<int>(d.size()))), '0');
        fracPart = static_cast<int>(d.size()) > e ? d.substr(e) : std::string();
    } else {
        intPart.clear();
        // With the point before the digits, zeros fill the gap: Digits "5" at Exponent -1 gives
        // fraction "05" (0.05).
        fracPart = std::string(static_cast<size_t>(-e), '0') + d;
    }
    // Excess fraction digits are dropped, not rounded, so callers round the record to the same
    // decimals first.
    if (static_cast<int>(fracPart.size()) > decimals)
        fracPart.resize(decimals);
    fracPart.append(static_cast<size_t>(decimals - static_cast<int>(fracPart.size())), '0');
}

// Sign first, then the absolute value padded to minDigits: (-5, 3, false) gives "-005", and (5, 3,
// true) gives "+005".
std::string ExponentText(int exponent, int minDigits, bool plusSign)
{
    std::string out;
    if (exponent < 0)
        out.push_back('-');
    else if (plusSign)
        out.push_back('+');
    std::string num = std::to_string(std::abs(exponent));
    if (static_cast<int>(num.size()) < minDigits)
        num.insert(0, minDigits - num.size(), '0');
    return out + num;
}

std::string GeneralText(double value, int precision, int digits, const TFormatSettings& fs)
{
    // Rounds to p significant digits only, with no limit on decimals.
    const int p = std::clamp(precision, 2, kMaxPrecision);
    const TFloatRec rec = FloatToDecimal(value, p, -1);
    if (rec.Special)
        return SpecialText(rec);
    if (rec.Digits.empty())
        return "0";
    std::string out = rec.Negative ? "-" : "";
    // Switches to scientific form when the integer digits exceed the precision or the value is
    // below 0.0001. 1e-4 has Exponent -3 and stays "0.0001", while 1e-5 has Exponent -4 and
    // becomes "1E-5"; with digits 0 the exponent is not padded.
    if (rec.Exponent > p || rec.Exponent < -3) {
        out.push_back(rec.Digits[0]);
        if (rec.Digits.size() > 1)
            out += fs.DecimalSeparator + rec.Digits.substr(1);
        out += "E" + ExponentText(rec.Exponent - 1, std::clamp(digits, 0, 4), false);
        return out;
    }
    std::string intPart, fracPart;
    // Asks for as many decimals as there are digits plus leading zeros, so no digit is cut. For
    // 123.45 (Digits "12345", Exponent 3) that is 5 decimals, giving "45000", stripped to "45".
    SplitFixed(rec, static_cast<int>(rec.Digits.size()) + std::max(0, -rec.Exponent), intPart, fracPart);
    StripTrailingZeros(fracPart);
    out += intPart.empty() ? "0" : intPart;
    if (!fracPart.empty())
        out += fs.DecimalSeparator + fracPart;
    return out;
}

std::string ExponentFormText(double value, int precision, int digits, const TFormatSettings& fs)
{
    const int p = std::clamp(precision, 2, kMaxPrecision);
    const TFloatRec rec = FloatToDecimal(value, p, -1);
    if (rec.Special)
        return SpecialText(rec);
    std::string mantissa = rec.Digits;
    // The mantissa always shows p digits, padded with zeros. For 1234.5 with p 5 and digits 3 the
    // result is "1.2345E+003"; zero shows all zeros with exponent +000.
    mantissa.resize(p, '0');
    std::string out = (rec.Negative && !rec.Digits.empty()) ? "-" : "";
    out.push_back(mantissa[0]);
    out += fs.DecimalSeparator + mantissa.substr(1);
    out += "E" + ExponentText(rec.Digits.empty() ? 0 : rec.Exponent - 1, std::clamp(digits, 0, 4), true);
    return out;
}

// ffFixed, ffNumber and ffCurrency share this: the unsigned number text, and whether it is negative.
// False when the value, rounded to the precision, has more integer digits than the precision holds.
bool FixedDigits(double value, int p, int digits, bool group, const TFormatSettings& fs, std::string& text,
                 bool& negative)
{
    // Decimals are clamped to 0..18, and the record is rounded to both the precision and these
    // decimals.
    const int decimals = std::clamp(digits, 0, 18);
    const TFloatRec rec = FloatToDecimal(value, p, decimals);
    // More integer digits than the precision cannot be shown exactly in fixed form. 1e20 at p 15
    // has Exponent 21, so it fails here.
    if (rec.Exponent > p)
        return false;
    std::string intPart, fracPart;
    SplitFixed(rec, decimals, intPart, fracPart);
    if (intPart.empty())
        intPart = "0";
    // Grouping is asked for by ffNumber and ffCurrency. With "," and "." as separators and 2
    // decimals, 1234567.891 gives "1,234,567.89".
    text = group ? GroupThousands(intPart, fs.ThousandSeparator) : intPart;
    if (decimals > 0)
        text += fs.DecimalSeparator + fracPart;
    negative = rec.Negative && !rec.Digits.empty(); // a value that rounds to zero shows no sign
    return true;
}

} // namespace

std::string CurrencyText(const std::string& number, bool negative, const TFormatSettings& fs)
{
    // number is the unsigned text; the sign is expressed only through the layout picked here.
    const std::string& c = fs.CurrencyString;
    if (!negative) {
        switch (fs.CurrencyFormat) {
            case 0:
                return c + number;
            case 1:
                return number + c;
            case 2:
                return c + " " + number;
            // Any CurrencyFormat other than 0 to 2 puts the symbol after the number with a blank.
            default:
                return number + " " + c;
        }
    }
    switch (fs.NegCurrFormat) {
        case 0:
            return "(" + c + number + ")";
        case 1:
            return "-" + c + number;
        case 2:
            return c + "-" + number;
        case 3:
            return c + number + "-";
        case 4:
            return "(" + number + c + ")";
        case 5:
            return "-" + number + c;
        case 6:
            return number + "-" + c;
        case 7:
            return number + c + "-";
        case 8:
            return "-" + number + " " + c;
        case 9:
            return "-" + c + " " + number;
        case 10:
            return number + " " + c + "-";
        case 11:
            return c + " " + number + "-";
        case 12:
            return c + " -" + number;
        case 13:
            return number + "- " + c;
        case 14:
            return "(" + c + " " + number + ")";
        // Any NegCurrFormat other than 0 to 14 gives the bracketed form with a blank before the
        // symbol.
        default:
            return "(" + number + " " + c + ")";
    }
}

std::string FloatToStrF(double value, TFloatFormat format, int precision, int digits, const TFormatSettings& fs)
{
    // NaN and infinities give the same text whatever the format.
    if (!std::isfinite(value))
        return SpecialText(FloatToDecimal(value, precision, -1));
    switch (format) {
        case ffGeneral:
            return GeneralText(value, precision, digits, fs);
        case ffExponent:
            return ExponentFormText(value, precision, digits, fs);
        case ffFixed:
        case ffNumber:
        case ffCurrency: {
            // The fixed forms round to 2..15 significant digits; digits then only sets the
            // decimals.
            const int p = std::clamp(precision, 2, kMaxPrecision);
            // Past the precision's integer digits the fixed form would invent digits: use the general form.
            std::string number;
            bool negative = false;
            if (!FixedDigits(value, p, digits, format != ffFixed, fs, number, negative))
                return GeneralText(value, p, 0, fs);
            if (format == ffCurrency)
                return CurrencyText(number, negative, fs);
            return negative ? "-" + number : number;
        }
    }
    // Reached only by a format value outside the listed cases.
    return GeneralText(value, precision, digits, fs);
}

std::string FloatToStrF(double value, TFloatFormat format, int precision, int digits)
{
    return FloatToStrF(value, format, precision, digits, FormatSettings);
}

std::string FloatToStr(double value, const TFormatSettings& fs)
{
    // Fifteen significant digits in general form: 0.1 gives "0.1", while 1e15 has 16 integer
    // digits and gives "1E15".
    return GeneralText(value, 15, 0, fs);
}
std::string FloatToStr(double value)
{
    return FloatToStr(value, FormatSettings);
}

// ---- FormatFloat ------------------------------------------------------------------------------------------------

namespace {

// What one section of a picture asks for.
struct PictureSection {
    std::string_view text;
    // The count of '0' and '#' before the point.
    int intPlaceholders = 0;
    int firstIntZero = -1; // index among the integer placeholders of the first '0'
    // The count of '0' and '#' after the point.
    int fracPlaceholders = 0;
    int fracForced = 0; // fraction digits always shown (up to the last '0')
    // Set by a ',' anywhere in the section before the exponent, whatever its position.
    bool thousands = false;
    bool scientific = false;
    // The count of '0' after "E+" or "E-", capped at 4.
    int expDigits = 0;
};

// Length of a quoted run starting at s[i] (a quote), including both quotes; an unclosed quote runs to the end.
size_t QuotedLength(std::string_view s, size_t i)
{
    // The closing quote must be the same character as the opening one. For "'abc'x" at 0 the
    // length is 5.
    const size_t close = s.find(s[i], i + 1);
    return close == std::string_view::npos ? s.size() - i : close - i + 1;
}

// The text inside the quoted run at s[i] of length len.
std::string_view QuotedContent(std::string_view s, size_t i, size_t len)
{
    // An unclosed run gives everything after the opening quote; a lone quote at the end gives
    // empty text.
    const bool closed = len >= 2 && s[i + len - 1] == s[i];
    return s.substr(i + 1, closed ? len - 2 : len - 1);
}

bool IsExponentAt(std::string_view s, size_t i)
{
    // An 'E' only counts as an exponent when a sign follows it; "E" alone is literal text.
    return (s[i] == 'E' || s[i] == 'e') && i + 1 < s.size() && (s[i + 1] == '+' || s[i + 1] == '-');
}

// Semicolons inside quotes do not split. The result always has at least one element, and at most
// three: "#,##0;(#,##0);'zero'" gives three sections, while "0;" gives "0" and an empty second
// section.
std::vector<std::string_view> SplitSections(std::string_view picture)
{
    std::vector<std::string_view> sections;
    size_t start = 0;
    for (size_t i = 0; i < picture.size();) {
        const char c = picture[i];
        if (c == '\'' || c == '"') {
            i += QuotedLength(picture, i);
        } else if (c == ';') {
            sections.push_back(picture.substr(start, i - start));
            start = ++i;
            if (sections.size() == 2)
                break; // the third section runs to the end
        } else {
            ++i;
        }
    }
    sections.push_back(picture.substr(std::min(start, picture.size())));
    return sections;
}

// Counts placeholders on each side of the first '.'. Quoted text is skipped and anything after the
// exponent is ignored. For "#,##0.0#" the counts are 4 integer placeholders with the first '0' at
// index 3, 2 fraction placeholders with 1 forced, and grouping on.
PictureSection AnalyseSection(std::string_view text)
{
    PictureSection sec;
    sec.text = text;
    bool afterPoint = false;
    for (size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (c == '\'' || c == '"') {
            i += QuotedLength(text, i);
            continue;
        }
        if (IsExponentAt(text, i)) {
            sec.scientific = true;
            i += 2;
            while (i < text.size() && text[i] == '0') {
                ++sec.expDigits;
                ++i;
            }
            break; // what follows the exponent is literal text
        }
        if (c == '0' || c == '#') {
            if (afterPoint) {
                ++sec.fracPlaceholders;
                if (c == '0')
                    sec.fracForced = sec.fracPlaceholders;
            } else {
                if (c == '0' && sec.firstIntZero < 0)
                    sec.firstIntZero = sec.intPlaceholders;
                ++sec.intPlaceholders;
            }
        } else if (c == '.') {
            afterPoint = true;
        } else if (c == ',') {
            sec.thousands = true;
        }
        ++i;
    }
    sec.expDigits = std::min(sec.expDigits, 4);
    return sec;
}

// The digits a section shows for a non-negative value, before they are laid into the picture.
struct SectionDigits {
    std::string intDigits; // every integer digit to show, forced zeros included
    std::string fracDigits; // the fraction digits to show
    int exponent = 0; // scientific only
    bool zero = true; // the value rounds to zero in this section
};

// Picks the digits for a non-negative magnitude. In scientific form the placeholders set the
// significant digits; in fixed form the fraction placeholders set the decimals.
SectionDigits RoundForSection(const PictureSection& sec, double magnitude)
{
    SectionDigits out;
    if (sec.scientific) {
        // At least one integer digit is shown even for a picture such as ".00E+00".
        const int intCount = std::max(sec.intPlaceholders, 1);
        const int precision = std::min(intCount + sec.fracPlaceholders, kMaxPrecision);
        const TFloatRec rec = FloatToDecimal(magnitude, precision, -1);
        std::string digits = rec.Digits;
        out.zero = digits.empty();
        // The exponent shifts so that the first intCount digits sit before the point. For
        // "0.00E+00" and 1234.5, the precision is 3, the digits "123" at Exponent 4, and the
        // exponent 3, which renders as 1.23E+03.
        out.exponent = out.zero ? 0 : rec.Exponent - intCount;
        // Padding with zeros fills every placeholder, even for zero, whose digits are empty.
        digits.resize(intCount + sec.fracPlaceholders, '0');
        out.intDigits = digits.substr(0, intCount);
        out.fracDigits = digits.substr(intCount);
    } else {
        const TFloatRec rec = FloatToDecimal(magnitude, kMaxPrecision, sec.fracPlaceholders);
        out.zero = rec.Digits.empty();
        SplitFixed(rec, sec.fracPlaceholders, out.intDigits, out.fracDigits);
        // Every placeholder from the first '0' to the point must show a digit. For "#0.00" and 0.5
        // the integer part is empty, so it becomes "0".
        const int forced = sec.firstIntZero < 0 ? 0 : sec.intPlaceholders - sec.firstIntZero;
        if (static_cast<int>(out.intDigits.size()) < forced)
            out.intDigits.insert(0, forced - out.intDigits.size(), '0');
    }
    // Optional fraction digits show only up to the last one that is not zero.
    size_t shown = out.fracDigits.size();
    // Trailing zeros beyond the last forced '0' are dropped: "0.0#" with 1.5 has fraction "50",
    // which shrinks to "5".
    while (shown > static_cast<size_t>(sec.fracForced) && out.fracDigits[shown - 1] == '0')
        --shown;
    out.fracDigits.resize(shown);
    return out;
}

std::string RenderSection(const PictureSection& sec, const SectionDigits& digits, bool minus, const TFormatSettings& fs)
{
    // The minus sign, when asked for, comes before everything, literal text included.
    std::string out = minus ? "-" : "";
    const std::string_view text = sec.text;
    const int n = static_cast<int>(digits.intDigits.size());
    // Places a separator after a digit whenever a multiple of three digits remain to its right.
    // Grouping is off in scientific form.
    auto emitInt = [&](int idx) {
        out.push_back(digits.intDigits[idx]);
        const int fromRight = n - 1 - idx;
        if (sec.thousands && !sec.scientific && fromRight > 0 && fromRight % 3 == 0)
            out += fs.ThousandSeparator;
    };
    int intSeen = 0;
    int fracSeen = 0;
    bool afterPoint = false;
    // Nothing remains to place when there are no integer placeholders and no integer digits.
    bool intDone = sec.intPlaceholders == 0 && n == 0;
    auto flushIntIfNoPlaceholders = [&]() {
        // A picture with no integer placeholders (".00") still shows the integer digits before the point.
        if (!intDone && sec.intPlaceholders == 0) {
            for (int k = 0; k < n; ++k)
                emitInt(k);
            intDone = true;
        }
    };
    for (size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (c == '\'' || c == '"') {
            const size_t len = QuotedLength(text, i);
            out.append(QuotedContent(text, i, len));
            i += len;
            continue;
        }
        if (IsExponentAt(text, i)) {
            flushIntIfNoPlaceholders();
            out.push_back(c);
            // The 'E' keeps the case written in the picture, a '+' in the picture forces the plus
            // sign, and at least one exponent digit is shown.
            out += ExponentText(digits.exponent, std::max(sec.expDigits, 1), text[i + 1] == '+');
            i += 2;
            while (i < text.size() && text[i] == '0')
                ++i;
            // The rest is literal text.
            for (; i < text.size();) {
                if (text[i] == '\'' || text[i] == '"') {
                    const size_t len = QuotedLength(text, i);
                    out.append(QuotedContent(text, i, len));
                    i += len;
                } else {
                    out.push_back(text[i++]);
                }
            }
            break;
        }
        if (c == '0' || c == '#') {
            if (afterPoint) {
                // Fraction placeholders beyond the trimmed digits print nothing.
                if (fracSeen < static_cast<int>(digits.fracDigits.size()))
                    out.push_back(digits.fracDigits[fracSeen]);
                ++fracSeen;
            } else {
                // Integer digits are right-aligned to the placeholders; extra digits go at the first one.
                const int j = n - sec.intPlaceholders + intSeen;
                if (intSeen == 0)
                    for (int k = 0; k <= j && k < n; ++k)
                        emitInt(k);
                else if (j >= 0)
                    emitInt(j);
                ++intSeen;
                if (intSeen == sec.intPlaceholders)
                    intDone = true;
            }
        } else if (c == '.') {
            if (!afterPoint) {
                flushIntIfNoPlaceholders();
                afterPoint = true;
                // The separator appears only when some fraction digit remains, so "0.##" with 3
                // gives "3", not "3.".
                if (!digits.fracDigits.empty())
                    out += fs.DecimalSeparator;
            }
        } else if (c == ',') {
            // grouping switch, not shown
        } else {
            // Any other character is copied as it stands, e.g. blanks or a '%' that does not scale
            // the value.
            out.push_back(c);
        }
        ++i;
    }
    // A picture with no point and no integer placeholders gets its integer digits at the end.
    if (!afterPoint)
        flushIntIfNoPlaceholders();
    return out;
}

} // namespace

std::string FormatFloat(std::string_view picture, double value, const TFormatSettings& fs)
{
    // An empty picture means the plain general form.
    if (picture.empty())
        return FloatToStr(value, fs);
    if (!std::isfinite(value))
        return SpecialText(FloatToDecimal(value, kMaxPrecision, -1));
    const std::vector<std::string_view> sections = SplitSections(picture);
    const PictureSection positive = AnalyseSection(sections[0]);
    // An empty negative or zero section counts as absent, so the positive or general form is used
    // instead.
    const bool hasNegative = sections.size() > 1 && !sections[1].empty();
    const bool hasZero = sections.size() > 2 && !sections[2].empty();
    const double magnitude = std::fabs(value);
    const bool positiveEmpty = sections[0].empty();

    // An empty positive section stands for the general form, for every value that falls back to it.
    if (positiveEmpty && !(value < 0 && hasNegative)) {
        if (value == 0 && hasZero) {
            const PictureSection zero = AnalyseSection(sections[2]);
            return RenderSection(zero, RoundForSection(zero, 0.0), false, fs);
        }
        return GeneralText(value, kMaxPrecision, 0, fs);
    }

    // Huge values would fill the picture with invented digits.
    if (!positive.scientific && magnitude >= 1e18)
        return GeneralText(value, kMaxPrecision, 0, fs);

    // The negative section is rendered without a minus; any sign must be written in the section
    // itself.
    if (value < 0 && hasNegative) {
        const PictureSection negative = AnalyseSection(sections[1]);
        const SectionDigits d = RoundForSection(negative, magnitude);
        // A negative that rounds to zero in its own section falls through to the zero handling
        // below.
        if (!d.zero)
            return RenderSection(negative, d, false, fs);
    } else {
        const SectionDigits d = RoundForSection(positive, magnitude);
        if (!d.zero)
            return RenderSection(positive, d, value < 0, fs);
    }
    // Values that round to zero use the zero section when one exists. With no zero section, -0.04
    // under "0.0" gives "0.0" with no minus.
    if (hasZero) {
        const PictureSection zero = AnalyseSection(sections[2]);
        return RenderSection(zero, RoundForSection(zero, 0.0), false, fs);
    }
    if (positiveEmpty)
        return GeneralText(0.0, kMaxPrecision, 0, fs);
    return RenderSection(positive, RoundForSection(positive, 0.0), false, fs);
}

std::string FormatFloat(std::string_view picture, double value)
{
    return FormatFloat(picture, value, FormatSettings);
}

// ---- Text to floating point --------------------------------------------------------------------------------------

bool TryStrToFloat(std::string_view s, double& value, const TFormatSettings& fs)
{
    std::string_view t = s;
    // Bytes up to the blank, control characters included, are trimmed at both ends.
    while (!t.empty() && static_cast<unsigned char>(t.front()) <= ' ')
        t.remove_prefix(1);
    while (!t.empty() && static_cast<unsigned char>(t.back()) <= ' ')
        t.remove_suffix(1);
    // Rewrite into the C form ("-123.45e6") after checking the shape strictly.
    std::string c;
    size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
        if (t[i] == '-')
            c.push_back('-');
        ++i;
    }
    // Digits on either side of the separator count, so "5" and ".5" pass and a lone separator
    // fails.
    int mantissaDigits = 0;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') {
        c.push_back(t[i++]);
        ++mantissaDigits;
    }
    const std::string& dec = fs.DecimalSeparator;
    if (!dec.empty() && t.substr(i, dec.size()) == dec) {
        i += dec.size();
        c.push_back('.');
        while (i < t.size() && t[i] >= '0' && t[i] <= '9') {
            c.push_back(t[i++]);
            ++mantissaDigits;
        }
    }
    if (mantissaDigits == 0)
        return false;
    // An exponent needs at least one digit, so "1e" and "1e+" fail.
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        c.push_back('e');
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-'))
            c.push_back(t[i++]);
        int expDigits = 0;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9') {
            c.push_back(t[i++]);
            ++expDigits;
        }
        if (expDigits == 0)
            return false;
    }
    // Any character left after the number fails the whole text.
    if (i != t.size())
        return false;
    double v = 0;
    const auto res = std::from_chars(c.data(), c.data() + c.size(), v);
    if (res.ec == std::errc::result_out_of_range) {
        // Underflow to zero is fine; overflow is not a number we can hold.
        size_t e = c.find('e');
        // A negative exponent out of range means the value is too small, so it becomes a zero with
        // the mantissa's sign.
        if (e != std::string::npos && c.size() > e + 1 && c[e + 1] == '-') {
            value = c[0] == '-' ? -0.0 : 0.0;
            return true;
        }
        return false;
    }
    // Infinity also fails, so only finite values are ever stored in value.
    if (res.ec != std::errc() || res.ptr != c.data() + c.size() || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

bool TryStrToFloat(std::string_view s, double& value)
{
    return TryStrToFloat(s, value, FormatSettings);
}
bool TextToFloat(std::string_view s, double& value, const TFormatSettings& fs)
{
    // Same acceptance and result as TryStrToFloat with the given settings.
    return TryStrToFloat(s, value, fs);
}
bool TextToFloat(std::string_view s, double& value)
{
    return TryStrToFloat(s, value, FormatSettings);
}

double StrToFloat(std::string_view s, const TFormatSettings& fs)
{
    double v;
    if (!TryStrToFloat(s, v, fs))
        throw EConvertError("'" + std::string(s) + "' is not a valid floating point value");
    return v;
}

double StrToFloat(std::string_view s)
{
    return StrToFloat(s, FormatSettings);
}

double StrToFloatDef(std::string_view s, double def)
{
    double v;
    // Uses the global settings, so a separator other than FormatSettings' gives def.
    return TryStrToFloat(s, v) ? v : def;
}

// ---- Format -------------------------------------------------------------------------------------------------------

namespace {

[[noreturn]] void BadFormat(std::string_view format)
{
    throw EConvertError("Format '" + std::string(format) + "' invalid or incompatible with argument");
}

[[noreturn]] void MissingArgument(std::string_view format)
{
    throw EConvertError("No argument for format '" + std::string(format) + "'");
}

// Width counts UTF-8 code points, not bytes, so "č" counts as one. Text already as wide as width,
// or a width of zero or less, is left unchanged.
std::string Pad(std::string text, int width, bool left)
{
    const size_t len = Utf8Length(text);
    if (width > 0 && len < static_cast<size_t>(width)) {
        const std::string blanks(width - len, ' ');
        text = left ? text + blanks : blanks + text;
    }
    return text;
}

double FloatArg(const TVarRec& a, std::string_view format)
{
    if (a.kind == TVarRec::vtExtended)
        return a.d;
    // A currency argument holds ten-thousandths in the integer field: 12345 gives 1.2345.
    if (a.kind == TVarRec::vtCurrency)
        return static_cast<double>(a.i) / 10000.0;
    BadFormat(format);
}

} // namespace

// Walks the format and expands each "%[index:][-][width][.precision]type" from args in order.
// Literal text is copied, and "%%" gives '%'. A missing argument throws, and so does a mismatched
// kind.
std::string FormatV(std::string_view format, std::span<const TVarRec> args, const TFormatSettings& fs)
{
    std::string out;
    size_t argIndex = 0;
    // Arguments are taken strictly in order; an index spec only moves the position the next ones
    // are taken from.
    auto next = [&]() -> const TVarRec& {
        if (argIndex >= args.size())
            MissingArgument(format);
        return args[argIndex++];
    };
    // A '*' takes the next argument, which must be an integer, and clamps it to ±100000. Plain
    // digits give their value, no digits give -1, and more than 100000 throws.
    auto readNumber = [&](size_t& i, bool& star) -> int {
        star = false;
        if (i < format.size() && format[i] == '*') {
            ++i;
            star = true;
            const TVarRec& a = next();
            if (a.kind != TVarRec::vtInteger && a.kind != TVarRec::vtInt64)
                BadFormat(format);
            return static_cast<int>(std::clamp<int64_t>(a.i, -100000, 100000));
        }
        int v = -1;
        while (i < format.size() && format[i] >= '0' && format[i] <= '9') {
            v = (v < 0 ? 0 : v) * 10 + (format[i++] - '0');
            if (v > 100000)
                BadFormat(format);
        }
        return v;
    };
    for (size_t i = 0; i < format.size();) {
        const char ch = format[i];
        if (ch != '%') {
            out.push_back(ch);
            ++i;
            continue;
        }
        ++i;
        if (i < format.size() && format[i] == '%') {
            out.push_back('%');
            ++i;
            continue;
        }
        bool star;
        int number = readNumber(i, star);
        // "%1:s" takes argument 1 and later specs continue from 2; "%:s" restarts at argument 0.
        // Width and star are reset so the width may follow the index.
        if (i < format.size() && format[i] == ':') {
            if (number < 0)
                number = 0;
            argIndex = static_cast<size_t>(number);
            ++i;
            number = -1;
            star = false;
        }
        bool left = false;
        // A '-' counts only when no number came before it.
        if (number < 0 && !star && i < format.size() && format[i] == '-') {
            left = true;
            ++i;
        }
        int width = number;
        if (width < 0 && !star)
            width = readNumber(i, star);
        // A negative '*' width justifies left with its absolute value; no width at all becomes 0.
        if (width < 0) {
            if (star)
                left = true; // a negative '*' width justifies left
            width = -width;
            if (!star)
                width = 0;
        }
        int precision = -1;
        if (i < format.size() && format[i] == '.') {
            ++i;
            precision = readNumber(i, star);
            if (precision < 0)
                precision = 0;
        }
        if (i >= format.size())
            BadFormat(format);
        // Setting bit 0x20 folds the ASCII letters to lower case, so "%D" works like "%d".
        const char type = static_cast<char>(format[i] | 0x20);
        ++i;
        // The value argument is taken after any '*' arguments, so "%*d" reads the width first.
        const TVarRec& a = next();
        std::string text;
        switch (type) {
            case 'd':
            case 'u': {
                if (a.kind != TVarRec::vtInteger && a.kind != TVarRec::vtInt64)
                    BadFormat(format);
                bool negative = false;
                std::string digits;
                if (type == 'd') {
                    negative = a.i < 0;
                    // The magnitude is computed in unsigned arithmetic, so the lowest int64 prints
                    // correctly. Precision pads with zeros after the sign: "%.5d" with -42 gives
                    // "-00042".
                    digits = std::to_string(negative ? 0 - static_cast<uint64_t>(a.i) : static_cast<uint64_t>(a.i));
                } else if (a.kind == TVarRec::vtInteger) {
                    // "%u" with a 32-bit argument reinterprets its bits, so -1 gives "4294967295".
                    digits = std::to_string(static_cast<uint32_t>(a.i));
                } else {
                    digits = std::to_string(static_cast<uint64_t>(a.i));
                }
                if (precision > 0 && static_cast<int>(digits.size()) < precision)
                    digits.insert(0, precision - digits.size(), '0');
                text = (negative ? "-" : "") + digits;
                break;
            }
            case 'x': {
                // Precision sets the minimum hex digit count; no precision clamps to 0 and pads
                // nothing.
                if (a.kind == TVarRec::vtInteger)
                    text = IntToHex(static_cast<uint32_t>(a.i), precision);
                else if (a.kind == TVarRec::vtInt64)
                    text = IntToHex(static_cast<uint64_t>(a.i), precision);
                else
                    BadFormat(format);
                break;
            }
            case 'e':
                // Precision counts significant digits (15 by default) and the exponent always has
                // three digits with a sign, so 1234.5 gives "1.23450000000000E+003".
                text = FloatToStrF(FloatArg(a, format), ffExponent, precision < 0 ? 15 : precision, 3, fs);
                break;
            case 'f':
                // Precision gives the decimals (2 by default) at 15 significant digits, so 3.14159
                // gives "3.14".
                text = FloatToStrF(FloatArg(a, format), ffFixed, 15, precision < 0 ? 2 : precision, fs);
                break;
            case 'g':
                text = FloatToStrF(FloatArg(a, format), ffGeneral, precision < 0 ? 15 : precision, 3, fs);
                break;
            case 'n':
                text = FloatToStrF(FloatArg(a, format), ffNumber, 15, precision < 0 ? 2 : precision, fs);
                break;
            case 'm':
                // Without a precision the decimals come from fs.CurrencyDecimals; the layout comes
                // from CurrencyText.
                text = FloatToStrF(FloatArg(a, format), ffCurrency, 15, precision < 0 ? fs.CurrencyDecimals : precision,
                                   fs);
                break;
            case 's': {
                if (a.kind != TVarRec::vtString)
                    BadFormat(format);
                // Precision limits the text to that many whole characters, never splitting a UTF-8
                // sequence.
                text = precision >= 0 ? Utf8Left(a.s, static_cast<size_t>(precision)) : std::string(a.s);
                break;
            }
            case 'p': {
                if (a.kind != TVarRec::vtPointer)
                    BadFormat(format);
                // The pointer value is padded to two hex digits per byte of a pointer: 16 digits
                // where pointers have 8 bytes.
                text = IntToHex(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(a.p)),
                                static_cast<int>(sizeof(void*) * 2));
                break;
            }
            default:
                BadFormat(format);
        }
        // Width padding applies to every conversion, the numbers included.
        out += Pad(std::move(text), width, left);
    }
    return out;
}
