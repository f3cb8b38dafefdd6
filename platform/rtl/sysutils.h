// Locale settings and the conversions between numbers and text: Format, FormatFloat, FloatToStr, StrToFloat,
// IntToStr, StrToInt. Every routine reads the process-wide FormatSettings unless it is given its own.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

// ---- Locale settings -----------------------------------------------------------------------------------------
// Text fields are UTF-8. Date and time formats use the FormatDateTime letters (datetime.h).
struct TFormatSettings {
    std::string DecimalSeparator = ",";
    std::string ThousandSeparator = "\u00A0"; // Czech Windows groups with the no-break space (0xA0 in cp1250)
    std::string DateSeparator = ".";
    std::string TimeSeparator = ":";
    std::string ListSeparator = ";";
    std::string CurrencyString = "Kč";
    uint8_t CurrencyFormat = 3; // 0 "Kč1", 1 "1Kč", 2 "Kč 1", 3 "1 Kč"
    uint8_t NegCurrFormat = 8; // 0..15, as Windows numbers them; 8 is "-1 Kč"
    uint8_t CurrencyDecimals = 2;
    std::string ShortDateFormat = "d.M.yyyy";
    std::string LongDateFormat = "d. mmmm yyyy";
    std::string ShortTimeFormat = "h:mm";
    std::string LongTimeFormat = "h:mm:ss";
    std::string TimeAMString = "dop.";
    std::string TimePMString = "odp.";
    std::array<std::string, 12> ShortMonthNames = {"led", "úno", "bře", "dub", "kvě", "čvn",
                                                   "čvc", "srp", "zář", "říj", "lis", "pro"};
    std::array<std::string, 12> LongMonthNames = {"leden",    "únor",  "březen", "duben", "květen",   "červen",
                                                  "červenec", "srpen", "září",   "říjen", "listopad", "prosinec"};
    std::array<std::string, 7> ShortDayNames = {"ne", "po", "út", "st", "čt", "pá", "so"}; // Sunday first
    std::array<std::string, 7> LongDayNames = {"neděle", "pondělí", "úterý", "středa", "čtvrtek", "pátek", "sobota"};
    // A year typed with one or two digits becomes the one within [current year - window, + 99];
    // 0 puts it in the current century.
    int TwoDigitYearCenturyWindow = 50;
};

// The Czech settings the program runs with.
TFormatSettings CzechFormatSettings();
// Neutral settings: '.' decimals, ',' thousands, "M/d/yyyy", English names ("$", formats 0 and 0).
TFormatSettings EnglishFormatSettings();

// The process-wide settings (main thread). Tests swap them with ScopedFormatSettings.
extern TFormatSettings FormatSettings;

class ScopedFormatSettings {
public:
    explicit ScopedFormatSettings(TFormatSettings settings) : saved_(FormatSettings)
    {
        FormatSettings = std::move(settings);
    }
    ~ScopedFormatSettings() { FormatSettings = std::move(saved_); }
    ScopedFormatSettings(const ScopedFormatSettings&) = delete;
    ScopedFormatSettings& operator=(const ScopedFormatSettings&) = delete;

private:
    TFormatSettings saved_;
};

// ---- Integers ------------------------------------------------------------------------------------------------
std::string IntToStr(long long value);
// Upper-case hex, at least digits digits; a negative value shows its two's complement at the width of its type.
std::string IntToHex(int32_t value, int digits);
std::string IntToHex(int64_t value, int digits);
std::string IntToHex(uint32_t value, int digits);
std::string IntToHex(uint64_t value, int digits);
// Decimal or hex ("$1F", "0x1F"), optional sign, leading blanks allowed. Text that is no 32-bit integer raises
// EConvertError "'%s' is not a valid integer value".
int32_t StrToInt(std::string_view s);
int64_t StrToInt64(std::string_view s);
int32_t StrToIntDef(std::string_view s, int32_t def);
int64_t StrToInt64Def(std::string_view s, int64_t def);
bool TryStrToInt(std::string_view s, int32_t& value);
bool TryStrToInt64(std::string_view s, int64_t& value);

// Rounds halves to the even neighbour; Trunc cuts towards zero. Both raise EInvalidOp outside 64 bits.
int64_t Round(double value);
int64_t Trunc(double value);

// ---- Floating point to text ------------------------------------------------------------------------------------
enum TFloatFormat { ffGeneral, ffExponent, ffFixed, ffNumber, ffCurrency };

// The shortest of fixed or scientific with up to 15 significant digits: 1234.5 -> "1234,5", 1e-7 -> "1E-7".
std::string FloatToStr(double value);
std::string FloatToStr(double value, const TFormatSettings& fs);
// precision: significant digits (2..15); digits: exponent digits (ffGeneral, ffExponent) or decimals.
// ffFixed, ffNumber and ffCurrency fall back to ffGeneral when the value, rounded to precision digits, has more
// integer digits than precision (99999.9 with precision 5 gives "1E5").
std::string FloatToStrF(double value, TFloatFormat format, int precision, int digits);
std::string FloatToStrF(double value, TFloatFormat format, int precision, int digits, const TFormatSettings& fs);

// The picture language: 0 (digit), # (optional digit), . (decimal separator), , (thousands grouping when it
// stands in the integer part), E+ E- e+ e- (scientific, followed by 0s for the exponent digits), 'text' and
// "text" literal, any other character literal; up to three sections "positive;negative;zero". Values are
// rounded half away from zero on their 15-digit decimal form (0.005 -> "0,01", 1.005 -> "1,01"). A value that
// rounds to zero takes the zero section (or shows without a sign). An empty picture, or an empty positive
// section where a value falls back to it (";;", ";-0.00"), gives the general form of FloatToStr.
std::string FormatFloat(std::string_view picture, double value);
std::string FormatFloat(std::string_view picture, double value, const TFormatSettings& fs);

// ---- Text to floating point --------------------------------------------------------------------------------------
// Blanks at either end, an optional sign, digits with the locale's decimal separator (no grouping) and an
// optional exponent. Raises EConvertError "'%s' is not a valid floating point value".
double StrToFloat(std::string_view s);
double StrToFloat(std::string_view s, const TFormatSettings& fs);
double StrToFloatDef(std::string_view s, double def);
bool TryStrToFloat(std::string_view s, double& value);
bool TryStrToFloat(std::string_view s, double& value, const TFormatSettings& fs);
// TryStrToFloat under its class-library name.
bool TextToFloat(std::string_view s, double& value);
bool TextToFloat(std::string_view s, double& value, const TFormatSettings& fs);

// ---- Format -------------------------------------------------------------------------------------------------------
// One argument of Format: an integer, a float, a currency, a text or a pointer.
class Currency;
struct TVarRec {
    enum Kind { vtInteger, vtInt64, vtExtended, vtCurrency, vtString, vtPointer };
    Kind kind;
    int64_t i = 0;
    double d = 0;
    std::string_view s;
    const void* p = nullptr;

    TVarRec(int v) : kind(vtInteger), i(v) {}
    TVarRec(unsigned v) : kind(vtInt64), i(v) {}
    TVarRec(long v) : kind(sizeof(long) == 4 ? vtInteger : vtInt64), i(v) {}
    TVarRec(unsigned long v) : kind(vtInt64), i(static_cast<int64_t>(v)) {}
    TVarRec(long long v) : kind(vtInt64), i(v) {}
    TVarRec(unsigned long long v) : kind(vtInt64), i(static_cast<int64_t>(v)) {}
    TVarRec(short v) : kind(vtInteger), i(v) {}
    TVarRec(unsigned short v) : kind(vtInteger), i(v) {}
    TVarRec(double v) : kind(vtExtended), d(v) {}
    TVarRec(float v) : kind(vtExtended), d(v) {}
    TVarRec(const Currency& v);
    TVarRec(const char* v) : kind(vtString), s(v ? v : "") {}
    TVarRec(std::string_view v) : kind(vtString), s(v) {}
    TVarRec(const std::string& v) : kind(vtString), s(v) {}
    TVarRec(const void* v) : kind(vtPointer), p(v) {}
    TVarRec(char) = delete; // a character is text: pass std::string(1, c)
    TVarRec(bool) = delete;
};

// "%[index:][-][width][.precision]type": d u (integers; precision = least digits), x (upper-case hex),
// e f g n m (floats and currencies: scientific, fixed, general, fixed with grouping, money; f n m default to
// 2 decimals, e g to 15 digits), s (text; precision = most characters), p (pointer), %% (a percent sign).
// '*' takes width or precision from the arguments. Width and precision count characters. A directive without
// its argument, or with one of the wrong kind, raises EConvertError.
std::string FormatV(std::string_view format, std::span<const TVarRec> args, const TFormatSettings& fs);

template <typename... Args>
std::string Format(std::string_view format, const Args&... args)
{
    const TVarRec recs[] = {TVarRec(args)..., TVarRec(0)};
    return FormatV(format, std::span<const TVarRec>(recs, sizeof...(Args)), FormatSettings);
}
template <typename... Args>
std::string Format(const TFormatSettings& fs, std::string_view format, const Args&... args)
{
    const TVarRec recs[] = {TVarRec(args)..., TVarRec(0)};
    return FormatV(format, std::span<const TVarRec>(recs, sizeof...(Args)), fs);
}

// ---- Shared with the currency and date code --------------------------------------------------------------------
// A value as decimal digits: value = 0.Digits x 10^Exponent. Digits has no trailing zeros; empty means zero.
struct TFloatRec {
    std::string Digits;
    int Exponent = 0;
    bool Negative = false;
    bool Special = false; // NaN or an infinity: Digits holds "NAN" or "INF"
};
// The value's 15 significant digits, rounded half away from zero to at most precision significant digits
// and at most decimals digits after the point (decimals < 0: no such limit).
TFloatRec FloatToDecimal(double value, int precision, int decimals);
// Places the currency string around an unsigned number text by CurrencyFormat or NegCurrFormat.
std::string CurrencyText(const std::string& number, bool negative, const TFormatSettings& fs);
// The integer text with the thousands separator between groups of three.
std::string GroupThousands(std::string_view digits, std::string_view separator);
