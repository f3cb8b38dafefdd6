// Currency: money as a 64-bit fixed-point number with four decimals, and its text conversions.
#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/rtl/sysutils.h"

// A value in ten-thousandths: ±922 337 203 685 477,5807 at most. Every operation that leaves that range
// raises EOverflow; division by zero raises EZeroDivide. Results round half away from zero.
class Currency {
public:
    constexpr Currency() = default;
    Currency(int value); // whole units
    Currency(long long value);
    Currency(double value); // rounded to four decimals on its 15-digit decimal form
    static constexpr Currency FromRaw(int64_t tenThousandths) { return Currency(tenThousandths, RawTag{}); }

    int64_t Raw() const { return raw_; }
    double ToDouble() const { return static_cast<double>(raw_) / 10000.0; }
    explicit operator double() const { return ToDouble(); }

    Currency operator-() const;
    Currency& operator+=(Currency other);
    Currency& operator-=(Currency other);
    Currency& operator*=(Currency other);
    Currency& operator/=(Currency other);
    friend Currency operator+(Currency a, Currency b) { return a += b; }
    friend Currency operator-(Currency a, Currency b) { return a -= b; }
    friend Currency operator*(Currency a, Currency b) { return a *= b; }
    friend Currency operator/(Currency a, Currency b) { return a /= b; }
    friend bool operator==(Currency a, Currency b) { return a.raw_ == b.raw_; }
    friend std::strong_ordering operator<=>(Currency a, Currency b) { return a.raw_ <=> b.raw_; }

private:
    struct RawTag {};
    constexpr Currency(int64_t raw, RawTag) : raw_(raw) {}
    int64_t raw_ = 0;
};

// Plain text: no grouping, only the decimals that are not zero ("1234,5").
std::string CurrToStr(Currency value);
std::string CurrToStr(Currency value, const TFormatSettings& fs);
// As FloatToStrF with the currency's 19 digits: ffFixed/ffNumber/ffCurrency with digits decimals (0..18).
std::string CurrToStrF(Currency value, TFloatFormat format, int digits);
std::string CurrToStrF(Currency value, TFloatFormat format, int digits, const TFormatSettings& fs);
// The number text of StrToFloat, converted exactly (no detour through a double); a fifth decimal rounds,
// an exact half to the even neighbour ("0,00005" -> 0, "0,00015" -> 0,0002).
// Raises EConvertError "'%s' is not a valid floating point value".
Currency StrToCurr(std::string_view s);
Currency StrToCurr(std::string_view s, const TFormatSettings& fs);
Currency StrToCurrDef(std::string_view s, Currency def);
bool TryStrToCurr(std::string_view s, Currency& value);
bool TryStrToCurr(std::string_view s, Currency& value, const TFormatSettings& fs);
