// Date helpers of the LX controls: days of months, two-digit years, date order and date scanning.
#include "controls/lx/lx_date_utils.h"

#include <cmath>

#include "platform/rtl/clock.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/sysutils.h"

namespace {

// February has 28 days here; DaysPerMonth adds the leap day.
constexpr int kDaysPerMonth[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

bool IsDigit(char32_t c)
{
    return c >= U'0' && c <= U'9';
}

// The characters of Text standing under the letter in Format (blanks skipped, at most 20); the field's
// start value when Format is shorter than Text or holds no Width-long run of the letter, -1 for nothing.
std::u32string Collect(const std::u32string& format, const std::u32string& text, char32_t letter)
{
    std::u32string out;
    // Positions past the end of either string are ignored. At most 20 characters are gathered.
    size_t n = std::min(format.size(), text.size());
    for (size_t i = 0; i < n && out.size() < 20; ++i)
        if (format[i] == letter && text[i] != U' ')
            out += text[i];
    return out;
}

int ExtractField(const std::u32string& format, const std::u32string& text, char32_t letter, int width, bool byName,
                 int start)
{
    // A text longer than the format, such as one typed without the mask, falls back to start. For
    // width 3 and "DD/MM/YYYY" there is no "MMM", so 0 is returned and the month is read as a
    // number.
    if (format.size() < text.size() || format.find(std::u32string(size_t(width), letter)) == std::u32string::npos)
        return start;
    std::u32string field = Collect(format, text, letter);
    if (field.empty())
        return -1;
    if (byName) {
        int m = MonthFromName(U32ToUtf8(field), int(field.size()));
        // MonthFromName gives 0 for no match, which becomes -1 here.
        return m == 0 ? -1 : m;
    }
    int value = 0;
    for (char32_t c : field) {
        // The check before each multiply keeps the value below about a million, so int never
        // overflows.
        if (!IsDigit(c) || value > 99999)
            return -1;
        value = value * 10 + int(c - U'0');
    }
    return value;
}

// Numbers between date separators, as typed without the mask.
class TFreeScanner {
public:
    explicit TFreeScanner(std::string_view text) : text_(Utf8ToU32(text)) {}

    bool Scan(TDateOrder order, int& y, int& m, int& d)
    {
        y = m = d = 0;
        const std::string& shortFormat = FormatSettings.ShortDateFormat;
        // For a format that opens with 'g' or 'G', leading non-digits before the first number are
        // skipped.
        if (!shortFormat.empty() && (shortFormat[0] == 'g' || shortFormat[0] == 'G'))
            while (pos_ < text_.size() && !IsDigit(text_[pos_]))
                ++pos_;
        int n1, n2, n3;
        if (!Number(n1) || !Separator() || !Number(n2))
            return false;
        if (Separator()) {
            if (!Number(n3))
                return false;
            switch (order) {
                case doMDY:
                    m = n1;
                    d = n2;
                    y = n3;
                    break;
                case doDMY:
                    d = n1;
                    m = n2;
                    y = n3;
                    break;
                case doYMD:
                    y = n1;
                    m = n2;
                    d = n3;
                    break;
            }
            // Only the three-number form expands a two-digit year.
            y = ExpandYear(y);
        } else {
            // With two numbers, the current year is used. For example, "5/3" in day-month-year
            // order is 5 March; month-day-year and year-month-day orders read it month first.
            y = CurrentYear();
            if (order == doDMY) {
                d = n1;
                m = n2;
            } else {
                m = n1;
                d = n2;
            }
        }
        // One trailing separator is allowed, so "5/3/" also scans.
        Separator();
        SkipBlanks();
        // Leftover text fails the scan.
        return ValidDate(y, m, d) && pos_ == text_.size();
    }

private:
    void SkipBlanks()
    {
        while (pos_ < text_.size() && text_[pos_] == U' ')
            ++pos_;
    }
    // At most four digits: a digit is taken while the value read so far stays below 1000.
    bool Number(int& value)
    {
        SkipBlanks();
        size_t start = pos_;
        value = 0;
        // The value stops below 1000 before each new digit. So "20261" reads 2026 and leaves "1",
        // which then fails.
        while (pos_ < text_.size() && IsDigit(text_[pos_]) && value < 1000)
            value = value * 10 + int(text_[pos_++] - U'0');
        return pos_ > start;
    }
    bool Separator()
    {
        SkipBlanks();
        // The separator is read afresh on each call. An empty separator never matches, so the scan
        // fails.
        std::u32string sep = Utf8ToU32(FormatSettings.DateSeparator);
        if (sep.empty() || text_.compare(pos_, sep.size(), sep) != 0)
            return false;
        pos_ += sep.size();
        return true;
    }

    std::u32string text_;
    size_t pos_ = 0;
};

} // namespace

int DaysPerMonth(int AYear, int AMonth)
{
    if (AMonth < 1 || AMonth > 12)
        return 0;
    return kDaysPerMonth[AMonth - 1] + (AMonth == 2 && IsLeapYear(AYear) ? 1 : 0);
}

bool ValidDate(int Y, int M, int D)
{
    return Y >= 1 && Y <= 9999 && M >= 1 && M <= 12 && D >= 1 && D <= DaysPerMonth(Y, M);
}

bool IsValidDate(TDateTime Value)
{
    int y, m, d;
    return TryDecodeDate(Value, y, m, d) && ValidDate(y, m, d);
}

int ExpandYear(int Year)
{
    // The -1 that ExtractField gives for an empty field passes through unchanged and is rejected
    // later by ValidDate.
    if (Year >= 100 || Year < 0)
        return Year;
    // The window keeps both the near past and the near future: in 2026 "05" is 2005 and "99" is 1999.
    int current = CurrentYear();
    // In 2026, "60" first gives 2060. That is past 2056, so the result is 1960.
    int result = current / 100 * 100 + Year;
    if (result > current + CenturyOffset)
        result -= 100;
    else if (result <= current + CenturyOffset - 100)
        result += 100;
    return result;
}

bool FourDigitYear()
{
    // The check ignores case, so "yyyy" counts too.
    return UpperCase(FormatSettings.ShortDateFormat).find("YYYY") != std::string::npos;
}

TDateOrder GetDateOrder(std::string_view Format)
{
    for (char c : Format) {
        switch (c) {
            case 'D':
            case 'd':
                return doDMY;
            case 'E':
            case 'e':
            case 'Y':
            case 'y':
                return doYMD;
            case 'M':
            case 'm':
                return doMDY;
        }
    }
    return doDMY;
}

int MonthFromName(std::string_view Text, int Len)
{
    if (Len < 1)
        return 0;
    // Len counts characters, not bytes.
    std::string head = AnsiUpperCase(Utf8Left(Text, size_t(Len)));
    // The first matching name wins. With English names, "JU" gives June, not July.
    for (int i = 0; i < 12; ++i)
        if (AnsiUpperCase(Utf8Left(FormatSettings.LongMonthNames[size_t(i)], size_t(Len))) == head)
            return i + 1;
    return 0;
}

std::string DefDateFormat(bool FourDigitYear)
{
    // The result always uses two-digit day and month and '/' between the fields.
    switch (GetDateOrder(FormatSettings.ShortDateFormat)) {
        case doMDY:
            return FourDigitYear ? "MM/DD/YYYY" : "MM/DD/YY";
        case doYMD:
            return FourDigitYear ? "YYYY/MM/DD" : "YY/MM/DD";
        default:
            return FourDigitYear ? "DD/MM/YYYY" : "DD/MM/YY";
    }
}

std::string DefDateMask(char BlanksChar, bool FourDigitYear)
{
    // The two-digit-year mask fits every order. Only the four-digit mask differs for year-first
    // order.
    std::string mask = "!99/99/99;1;";
    if (FourDigitYear)
        mask = GetDateOrder(FormatSettings.ShortDateFormat) == doYMD ? "!9999/99/99;1;" : "!99/99/9999;1;";
    return mask + BlanksChar;
}

bool ScanDateStr(std::string_view Format, std::string_view Text, int& Y, int& M, int& D)
{
    std::u32string format = Utf8ToU32(UpperCase(Format));
    std::u32string text = Utf8ToU32(Text);
    // The month is read by name only when the format holds MMM. Otherwise 0 makes it read as a
    // number.
    M = ExtractField(format, text, U'M', 3, true, 0);
    if (M == 0)
        M = ExtractField(format, text, U'M', 1, false, 0);
    // A day or year field not present in the format defaults to 1 and the current year. For
    // example, "DD/MM/YYYY" with "05/03/2026" gives D 5, M 3, Y 2026.
    D = ExtractField(format, text, U'D', 1, false, 1);
    Y = ExpandYear(ExtractField(format, text, U'Y', 1, false, CurrentYear()));
    if (ValidDate(Y, M, D))
        return true;
    // The free scan reads the original text in Format's order.
    return TFreeScanner(Text).Scan(GetDateOrder(Format), Y, M, D);
}

TDateTime StrToDateFmtDef(std::string_view Format, std::string_view Text, TDateTime Default)
{
    // An empty text gives the null date, not Default.
    if (Text.empty())
        return NullDate;
    int y, m, d;
    if (!ScanDateStr(Format, Text, y, m, d))
        return std::trunc(Default);
    return EncodeDate(y, m, d);
}

TDateTime StrToDateFmt(std::string_view DateFormat, std::string_view Text)
{
    if (Text.empty())
        return NullDate;
    int y, m, d;
    // No date is encoded before the text scans as valid.
    if (!ScanDateStr(DateFormat, Text, y, m, d))
        throw EConvertError(Format("'%s' is not a valid date", std::string(Text)));
    return EncodeDate(y, m, d);
}
