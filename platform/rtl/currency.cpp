// Currency: 64-bit fixed point with four decimals.
#include "platform/rtl/currency.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/rtl/exceptions.h"

namespace {

// Raw values are ten-thousandths, so 1,5 is stored as 15000.
constexpr int64_t kScale = 10000;
constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();

// Every out-of-range result in this file ends here as EOverflow.
[[noreturn]] void Overflow()
{
    throw EOverflow("Floating point overflow");
}

// Unsigned 128-bit arithmetic, enough for multiplying and dividing raw values (i686 has no __int128).
struct U128 {
    uint64_t hi = 0, lo = 0;
};

// Multiplies the 32-bit halves schoolbook-style, and mid gathers the carries out of the low half,
// so a full 64 × 64-bit product keeps all its bits.
U128 Mul64(uint64_t a, uint64_t b)
{
    const uint64_t a0 = a & 0xFFFFFFFF, a1 = a >> 32, b0 = b & 0xFFFFFFFF, b1 = b >> 32;
    const uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
    const uint64_t mid = (p00 >> 32) + (p01 & 0xFFFFFFFF) + (p10 & 0xFFFFFFFF);
    U128 r;
    r.lo = (mid << 32) | (p00 & 0xFFFFFFFF);
    r.hi = p11 + (p01 >> 32) + (p10 >> 32) + (mid >> 32);
    return r;
}

// n / d, rounded half away from zero; false when the quotient needs more than 64 bits.
bool DivRound(U128 n, uint64_t d, uint64_t& q)
{
    // Restoring long division, one dividend bit at a time from the top. When rem's top bit shifts
    // out, the true remainder is at least 2^64 and so above d, and the wrapped subtraction still
    // leaves the right value.
    U128 quot;
    uint64_t rem = 0;
    for (int bit = 127; bit >= 0; --bit) {
        const bool carry = rem >> 63;
        rem = (rem << 1) | ((bit >= 64 ? n.hi >> (bit - 64) : n.lo >> bit) & 1);
        const bool ge = carry || rem >= d;
        if (ge)
            rem -= d;
        if (bit >= 64)
            quot.hi |= static_cast<uint64_t>(ge) << (bit - 64);
        else
            quot.lo |= static_cast<uint64_t>(ge) << bit;
    }
    // A quotient wider than 64 bits cannot become a Currency.
    if (quot.hi != 0)
        return false;
    // Half away from zero: rem >= d - rem.
    if (rem >= d - rem) {
        // Rounding up the largest uint64 would wrap to zero.
        if (quot.lo == std::numeric_limits<uint64_t>::max())
            return false;
        ++quot.lo;
    }
    q = quot.lo;
    return true;
}

// Negating in unsigned arithmetic gives 2^63 for INT64_MIN without signed overflow.
uint64_t Magnitude(int64_t v)
{
    return v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
}

// A negative result may reach 2^63, one more than the positive limit, and that maps to INT64_MIN.
int64_t WithSign(uint64_t magnitude, bool negative)
{
    if (negative) {
        if (magnitude > static_cast<uint64_t>(kMax) + 1)
            Overflow();
        return magnitude == static_cast<uint64_t>(kMax) + 1 ? kMin : -static_cast<int64_t>(magnitude);
    }
    if (magnitude > static_cast<uint64_t>(kMax))
        Overflow();
    return static_cast<int64_t>(magnitude);
}

// Computes a × b / d on magnitudes with 128-bit headroom. The result is negative when an odd
// number of the three operands are negative.
int64_t MulDivRound(int64_t a, int64_t b, int64_t d)
{
    uint64_t q;
    if (!DivRound(Mul64(Magnitude(a), Magnitude(b)), Magnitude(d), q))
        Overflow();
    return WithSign(q, ((a < 0) != (b < 0)) != (d < 0));
}

// Decimal digits with a point position -> raw value: digits x 10^(exponent - digits.size()) x 10^4.
// The digit after the fourth decimal rounds half away from zero, or half to even when halfEven is set.
bool DigitsToRaw(const std::string& digits, int exponent, bool negative, int64_t& raw, bool halfEven = false)
{
    // Keep the digits down to the fourth decimal and round on the next one.
    const int keep = exponent + 4;
    uint64_t magnitude = 0;
    const int n = static_cast<int>(digits.size());
    for (int i = 0; i < keep; ++i) {
        // Positions past the last digit count as zeros. For example, "125" with exponent 2 has
        // keep 6 and gives 125000, that is 12,5.
        const int d = i < n ? digits[i] - '0' : 0;
        // Checks before each step that magnitude × 10 + d still fits in uint64.
        if (magnitude > (std::numeric_limits<uint64_t>::max() - d) / 10)
            return false;
        magnitude = magnitude * 10 + d;
    }
    // A negative keep means the value lies below the fifth decimal and stays 0. For "5" with
    // exponent -4 (0,00005), keep is 0 and the digit is an exact half, so with halfEven and
    // magnitude 0 being even it stays 0.
    if (keep >= 0 && keep < n && digits[keep] >= '5') {
        const bool exactHalf = digits[keep] == '5' && digits.find_first_not_of('0', keep + 1) == std::string::npos;
        if (!(halfEven && exactHalf && magnitude % 2 == 0))
            ++magnitude;
    }
    if (magnitude > static_cast<uint64_t>(kMax) + (negative ? 1 : 0))
        return false;
    raw = negative ? (magnitude == static_cast<uint64_t>(kMax) + 1 ? kMin : -static_cast<int64_t>(magnitude))
                   : static_cast<int64_t>(magnitude);
    return true;
}

// Integer and fraction texts of |raw| rounded to decimals (0..4) half away from zero.
void SplitRaw(int64_t raw, int decimals, std::string& intPart, std::string& fracPart, bool& negative)
{
    uint64_t m = Magnitude(raw);
    uint64_t unit = 1;
    for (int i = decimals; i < 4; ++i)
        unit *= 10;
    const uint64_t rem = m % unit;
    m -= rem;
    // Example: raw 12355 at two decimals has unit 100 and rem 55. Since 110 ≥ 100, m becomes 12400
    // and the texts are "1" and "24".
    if (unit > 1 && rem * 2 >= unit)
        m += unit; // may exceed int64 range by one unit: fine in uint64
    // A value that rounds to zero loses its sign, so raw -1 at two decimals prints without a
    // minus.
    negative = raw < 0 && m != 0;
    intPart = std::to_string(m / kScale);
    std::string frac = std::to_string(m % kScale);
    // Pads the fraction to four digits, so raw 10005 gives "0005" rather than "5".
    frac.insert(0, 4 - frac.size(), '0');
    fracPart = frac.substr(0, decimals);
}

} // namespace

// Any int times 10000 fits in 64 bits, so no check is needed.
Currency::Currency(int value) : raw_(static_cast<int64_t>(value) * kScale) {}

Currency::Currency(long long value)
{
    // Checking the range in whole units before multiplying keeps the product from overflowing.
    if (value > kMax / kScale || value < kMin / kScale)
        Overflow();
    raw_ = value * kScale;
}

Currency::Currency(double value)
{
    if (!std::isfinite(value))
        throw EInvalidOp("Invalid floating point operation");
    // The digits go through DigitsToRaw without halfEven, so a fifth decimal of 5 always rounds
    // away from zero.
    const TFloatRec rec = FloatToDecimal(value, 15, 4);
    if (!DigitsToRaw(rec.Digits, rec.Exponent, rec.Negative, raw_))
        Overflow();
}

Currency Currency::operator-() const
{
    // INT64_MIN has no positive counterpart.
    if (raw_ == kMin)
        Overflow();
    return FromRaw(-raw_);
}

Currency& Currency::operator+=(Currency other)
{
    // The builtin stores the wrapped sum and reports whether it overflowed.
    if (__builtin_add_overflow(raw_, other.raw_, &raw_))
        Overflow();
    return *this;
}

Currency& Currency::operator-=(Currency other)
{
    if (__builtin_sub_overflow(raw_, other.raw_, &raw_))
        Overflow();
    return *this;
}

Currency& Currency::operator*=(Currency other)
{
    // 1,5 × 2,5 is 15000 × 25000 / 10000 = 37500, that is 3,75. For 0,0001 × 0,5 the quotient 5000
    // / 10000 is an exact half and rounds to 0,0001.
    raw_ = MulDivRound(raw_, other.raw_, kScale);
    return *this;
}

Currency& Currency::operator/=(Currency other)
{
    if (other.raw_ == 0)
        throw EZeroDivide("Floating point division by zero");
    // The dividend is scaled up first. For 1 / 3 that gives 10000 × 10000 / 30000 = 3333,3, which
    // rounds to 3333 (0,3333).
    raw_ = MulDivRound(raw_, kScale, other.raw_);
    return *this;
}

// The variant holds the raw integer, not a double.
TVarRec::TVarRec(const Currency& v) : kind(vtCurrency), i(v.Raw()) {}

std::string CurrToStr(Currency value, const TFormatSettings& fs)
{
    std::string intPart, fracPart;
    bool negative;
    SplitRaw(value.Raw(), 4, intPart, fracPart, negative);
    // Example: raw 12500 splits into "1" and "2500" and trims to "25", giving "1,25" with a comma
    // separator.
    while (!fracPart.empty() && fracPart.back() == '0')
        fracPart.pop_back();
    std::string out = negative ? "-" + intPart : intPart;
    if (!fracPart.empty())
        out += fs.DecimalSeparator + fracPart;
    return out;
}

std::string CurrToStr(Currency value)
{
    return CurrToStr(value, FormatSettings);
}

std::string CurrToStrF(Currency value, TFloatFormat format, int digits, const TFormatSettings& fs)
{
    if (format == ffGeneral)
        return CurrToStr(value, fs);
    // The exponent form goes through a double with 15 significant digits.
    if (format == ffExponent)
        return FloatToStrF(value.ToDouble(), ffExponent, 15, digits, fs);
    std::string intPart, fracPart;
    bool negative;
    // SplitRaw rounds to at most four decimals, and the resize below pads any further decimals
    // with zeros.
    const int decimals = std::clamp(digits, 0, 18);
    SplitRaw(value.Raw(), std::min(decimals, 4), intPart, fracPart, negative);
    fracPart.resize(static_cast<size_t>(decimals), '0'); // past the fourth decimal every digit is zero
    // ffFixed leaves the integer part ungrouped, and every other format reaching this line groups
    // thousands.
    std::string number = format == ffFixed ? intPart : GroupThousands(intPart, fs.ThousandSeparator);
    if (!fracPart.empty())
        number += fs.DecimalSeparator + fracPart;
    if (format != ffCurrency)
        return negative ? "-" + number : number;
    return CurrencyText(number, negative, fs);
}

std::string CurrToStrF(Currency value, TFloatFormat format, int digits)
{
    return CurrToStrF(value, format, digits, FormatSettings);
}

bool TryStrToCurr(std::string_view s, Currency& value, const TFormatSettings& fs)
{
    // The shape is StrToFloat's; the range check comes from DigitsToRaw.
    double check;
    // TryStrToFloat only validates the shape of the text, and its double is not used.
    if (!TryStrToFloat(s, check, fs))
        return false;
    // Re-read the digits exactly.
    std::string digits;
    int pointPos = -1;
    bool negative = false;
    int exponent = 0;
    size_t i = 0;
    // Skips leading characters up to and including space, control characters among them.
    while (i < s.size() && static_cast<unsigned char>(s[i]) <= ' ')
        ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        negative = s[i++] == '-';
    const std::string& dec = fs.DecimalSeparator;
    for (; i < s.size(); ++i) {
        if (s[i] >= '0' && s[i] <= '9') {
            digits.push_back(s[i]);
        } else if (pointPos < 0 && !dec.empty() && s.substr(i, dec.size()) == dec) {
            // pointPos counts the digits before the separator, and a second separator ends the
            // scan.
            pointPos = static_cast<int>(digits.size());
            // Jumps over a separator several characters long, and the loop's increment covers its
            // last character.
            i += dec.size() - 1;
        } else {
            break;
        }
    }
    // Without a separator, the point lies after the last digit.
    if (pointPos < 0)
        pointPos = static_cast<int>(digits.size());
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        bool expNegative = false;
        if (i < s.size() && (s[i] == '+' || s[i] == '-'))
            expNegative = s[i++] == '-';
        for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
            exponent = exponent * 10 + (s[i] - '0');
            // The cap keeps a long exponent from overflowing int.
            if (exponent > 1000)
                exponent = 1000; // far past any currency value either way
        }
        if (expNegative)
            exponent = -exponent;
    }
    // Drop leading zeros so that the point position counts significant integer digits.
    size_t lead = 0;
    while (lead < digits.size() && digits[lead] == '0')
        ++lead;
    digits.erase(0, lead);
    // "0012,5" gives "125" with point 4 − 2 = 2 (12,5). "1,5e2" gives "15" with point 3 (150).
    // "0,05" gives "5" with point -1.
    const int point = pointPos - static_cast<int>(lead) + exponent;
    // Digits that were all zeros give zero, and the sign is dropped.
    if (digits.empty()) {
        value = Currency();
        return true;
    }
    int64_t raw;
    if (!DigitsToRaw(digits, point, negative, raw, true))
        return false;
    value = Currency::FromRaw(raw);
    return true;
}

bool TryStrToCurr(std::string_view s, Currency& value)
{
    return TryStrToCurr(s, value, FormatSettings);
}

Currency StrToCurr(std::string_view s, const TFormatSettings& fs)
{
    Currency v;
    if (!TryStrToCurr(s, v, fs))
        throw EConvertError("'" + std::string(s) + "' is not a valid floating point value");
    return v;
}

Currency StrToCurr(std::string_view s)
{
    return StrToCurr(s, FormatSettings);
}

// Uses the global FormatSettings.
Currency StrToCurrDef(std::string_view s, Currency def)
{
    Currency v;
    return TryStrToCurr(s, v) ? v : def;
}
