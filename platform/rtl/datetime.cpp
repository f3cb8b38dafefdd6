// TDateTime: encoding, decoding, calendar arithmetic and text conversions.
#include "platform/rtl/datetime.h"

#include <cmath>

#include "platform/rtl/clock.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/strings.h"

namespace {

// The fraction of a TDateTime times this value gives the time of day in milliseconds.
constexpr long long kMsPerDay = 86400000;
constexpr long long kUnixEpochDays = 25569; // 1.1.1970 as a TDateTime
// kMinDay and kMaxDay bound the whole day numbers that SplitDateTime accepts.
constexpr long long kMinDay = -693593; // 1.1.0001
constexpr long long kMaxDay = 2958465; // 31.12.9999

// Days since 1.1.1970 of a civil date (proleptic Gregorian).
long long DaysFromCivil(long long y, long long m, long long d)
{
    // Counting years from March puts the leap day at the end of each year, and January and
    // February belong to the year before. For 1.1.1970: y is 1969, doy is 306 and doe is 135080,
    // so the result is 0.
    y -= m <= 2;
    // era is the 400-year cycle, floored for negative years.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void CivilFromDays(long long z, int& year, int& month, int& day)
{
    // Works on the same March-based years as DaysFromCivil, and the last line moves January and
    // February back into the following civil year.
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

// Whole day (as a TDateTime day number) and the milliseconds of the day. The time is rounded to the
// millisecond; a time that rounds up to midnight belongs to the next day.
bool SplitDateTime(TDateTime value, long long& day, long long& ms)
{
    // Rejects NaN, infinities and values whose day lies far outside 1.1.0001..31.12.9999 before
    // the cast to long long.
    if (!std::isfinite(value) || value <= kMinDay - 1.0 || value >= kMaxDay + 1.0)
        return false;
    day = static_cast<long long>(std::trunc(value));
    // The time is the absolute value of the fraction, so -1,25 gives day -1 and 21600000 ms
    // (6:00).
    ms = std::llround(std::fabs(value - static_cast<double>(day)) * kMsPerDay);
    // For example, 0,99999999999 gives 86399999,999 ms, which rounds to 86400000 and becomes day 1
    // at 0 ms.
    if (ms >= kMsPerDay) {
        ms = 0;
        ++day;
    }
    // Rounding up can push the day one past kMaxDay, so the range is checked again.
    return day >= kMinDay && day <= kMaxDay;
}

[[noreturn]] void InvalidDate()
{
    throw EConvertError("Invalid date");
}

} // namespace

// ---- Calendar ---------------------------------------------------------------------------------------------------

bool IsLeapYear(int year)
{
    // Follows the Gregorian rule: 1900 is not a leap year, but 2000 is.
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int MonthDays(int year, int month)
{
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    // An invalid month yields 0, so no day can pass the check in TryEncodeDate.
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool TryEncodeDate(int year, int month, int day, TDateTime& date)
{
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > MonthDays(year, month))
        return false;
    // DaysFromCivil counts from 1970, and adding 25569 moves day 0 to 30.12.1899, so 1.1.1970
    // encodes as 25569.
    date = static_cast<double>(DaysFromCivil(year, month, day) + kUnixEpochDays);
    return true;
}

TDateTime EncodeDate(int year, int month, int day)
{
    TDateTime d;
    if (!TryEncodeDate(year, month, day, d))
        throw EConvertError("Invalid argument to date encode");
    return d;
}

bool TryEncodeTime(int hour, int min, int sec, int msec, TDateTime& time)
{
    if (hour < 0 || hour > 23 || min < 0 || min > 59 || sec < 0 || sec > 59 || msec < 0 || msec > 999)
        return false;
    // For example, 12:00:00.000 is 43200000 ms and gives 0,5.
    time = ((hour * 3600LL + min * 60LL + sec) * 1000 + msec) / static_cast<double>(kMsPerDay);
    return true;
}

TDateTime EncodeTime(int hour, int min, int sec, int msec)
{
    TDateTime t;
    if (!TryEncodeTime(hour, min, sec, msec, t))
        throw EConvertError("Invalid argument to time encode");
    return t;
}

bool TryDecodeDate(TDateTime date, int& year, int& month, int& day)
{
    long long d, ms;
    if (!SplitDateTime(date, d, ms))
        return false;
    CivilFromDays(d - kUnixEpochDays, year, month, day);
    return true;
}

void DecodeDate(TDateTime date, int& year, int& month, int& day)
{
    if (!TryDecodeDate(date, year, month, day))
        InvalidDate();
}

void DecodeTime(TDateTime time, int& hour, int& min, int& sec, int& msec)
{
    long long d, ms;
    if (!SplitDateTime(time, d, ms)) {
        // The time of day of any finite value still means something; only the date part was out of range.
        if (!std::isfinite(time))
            InvalidDate();
        // Only the fraction is used here, and the modulo turns a time that rounds up to midnight
        // into 0.
        ms = std::llround(std::fabs(time - std::trunc(time)) * kMsPerDay) % kMsPerDay;
    }
    // For example, 45296789 ms decodes as 12:34:56.789.
    hour = static_cast<int>(ms / 3600000);
    min = static_cast<int>(ms / 60000 % 60);
    sec = static_cast<int>(ms / 1000 % 60);
    msec = static_cast<int>(ms % 1000);
}

TDateTime ComposeDateTime(TDateTime date, TDateTime time)
{
    // On negative dates the time is subtracted, so the fraction still reads as that time. Date -1
    // with time 0,25 gives -1,25, that is day -1 at 6:00.
    return date < 0 ? date - std::fabs(time) : date + std::fabs(time);
}

TDateTime DateOf(TDateTime value)
{
    return std::trunc(value);
}
TDateTime TimeOf(TDateTime value)
{
    // Taking the absolute value matches how SplitDateTime reads the time of a negative value.
    return std::fabs(value - std::trunc(value));
}

int DayOfWeek(TDateTime date)
{
    long long d, ms;
    if (!SplitDateTime(date, d, ms))
        InvalidDate();
    // Day 0 (30.12.1899) was a Saturday.
    return static_cast<int>(((d + 6) % 7 + 7) % 7) + 1;
}

TDateTime IncMonth(TDateTime date, int months)
{
    int y, m, d;
    DecodeDate(date, y, m, d);
    // total counts months from year 0. For 31.1.2021 plus one month, total is 24253, giving ny
    // 2021 and nm 2.
    long long total = static_cast<long long>(y) * 12 + (m - 1) + months;
    // Floored division keeps the month in 1..12 when total is negative.
    const long long ny = total >= 0 ? total / 12 : (total - 11) / 12;
    const int nm = static_cast<int>(total - ny * 12) + 1;
    if (ny < 1 || ny > 9999)
        throw EConvertError("Invalid argument to date encode");
    // Clamps the day to the new month's length, so 31.1.2021 becomes 28.2.2021.
    const int nd = std::min(d, MonthDays(static_cast<int>(ny), nm));
    return ComposeDateTime(EncodeDate(static_cast<int>(ny), nm, nd), TimeOf(date));
}

// ---- To text -----------------------------------------------------------------------------------------------------

namespace {

// Holds one decoded value shared by all tokens of a format. ms is the whole time of day, which 'c'
// uses to decide whether to print a time.
struct DateParts {
    int year, month, day, hour, min, sec, msec, dow;
    long long ms;
};

DateParts Parts(TDateTime value)
{
    long long d, ms;
    if (!SplitDateTime(value, d, ms))
        InvalidDate();
    DateParts p{};
    CivilFromDays(d - kUnixEpochDays, p.year, p.month, p.day);
    p.ms = ms;
    p.hour = static_cast<int>(ms / 3600000);
    p.min = static_cast<int>(ms / 60000 % 60);
    p.sec = static_cast<int>(ms / 1000 % 60);
    p.msec = static_cast<int>(ms % 1000);
    p.dow = static_cast<int>(((d + 6) % 7 + 7) % 7); // 0 = Sunday
    return p;
}

// Zero-pads to at least digits characters, and longer numbers are never cut.
std::string Number(int value, int digits)
{
    std::string s = std::to_string(value);
    if (static_cast<int>(s.size()) < digits)
        s.insert(0, digits - s.size(), '0');
    return s;
}

// Only s is folded to upper case, so word must be given in upper case.
bool StartsWithNoCase(std::string_view s, size_t i, std::string_view word)
{
    if (s.size() - i < word.size())
        return false;
    for (size_t k = 0; k < word.size(); ++k) {
        char c = s[i + k];
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 32);
        if (c != word[k])
            return false;
    }
    return true;
}

// Whether an hour at position i runs on the 12-hour clock: an am/pm marker follows before the next hour.
bool TwelveHourAfter(std::string_view f, size_t i)
{
    // Skips quoted literals, and an unclosed quote ends the search with false.
    while (i < f.size()) {
        const char c = f[i];
        if (c == '"' || c == '\'') {
            const size_t close = f.find(c, i + 1);
            if (close == std::string_view::npos)
                return false;
            i = close + 1;
            continue;
        }
        // Another hour token before any marker means this hour stays on the 24-hour clock.
        if (c == 'h' || c == 'H')
            return false;
        if ((c == 'a' || c == 'A') &&
            (StartsWithNoCase(f, i, "AM/PM") || StartsWithNoCase(f, i, "A/P") || StartsWithNoCase(f, i, "AMPM")))
            return true;
        ++i;
    }
    return false;
}

void AppendFormat(std::string& out, std::string_view f, const DateParts& p, const TFormatSettings& fs, int level)
{
    // Nested formats (ddddd, dddddd, t, tt, c) expand one level only. A nested format that refers
    // to one of them again writes nothing for it, which also stops a format that names itself.
    if (level >= 2)
        return;
    // An m right after an h token means minutes. In "hh:mm" the ':' is not a letter, so it leaves
    // lastToken at 'H'.
    char lastToken = ' ';
    bool twelveHour = false;
    size_t i = 0;
    while (i < f.size()) {
        const char starter = f[i];
        char token = starter;
        if (token >= 'a' && token <= 'z')
            token = static_cast<char>(token - 32);
        // countRun extends the token over repeats of the exact same character, so "Mm" is two
        // one-letter month tokens.
        size_t count = 1;
        auto countRun = [&]() {
            while (i + count < f.size() && (f[i + count] == starter))
                ++count;
        };
        if (token >= 'A' && token <= 'Z') {
            if (token == 'M' && lastToken == 'H')
                token = 'N';
        }
        switch (token) {
            case 'Y': {
                countRun();
                // One or two letters give the last two digits (2021 gives "21"), and three or more
                // give four digits.
                out += count <= 2 ? Number(p.year % 100, 2) : Number(p.year, 4);
                break;
            }
            case 'M': {
                countRun();
                // m and mm are numbers, while mmm and mmmm are month names indexed by month − 1.
                if (count <= 2)
                    out += Number(p.month, static_cast<int>(count));
                else if (count == 3)
                    out += fs.ShortMonthNames[p.month - 1];
                else
                    out += fs.LongMonthNames[p.month - 1];
                break;
            }
            case 'D': {
                countRun();
                // d and dd are numbers and ddd and dddd are day names indexed from Sunday. ddddd
                // gives the short date format, and six or more letters give the long date format.
                if (count <= 2)
                    out += Number(p.day, static_cast<int>(count));
                else if (count == 3)
                    out += fs.ShortDayNames[p.dow];
                else if (count == 4)
                    out += fs.LongDayNames[p.dow];
                else if (count == 5)
                    AppendFormat(out, fs.ShortDateFormat, p, fs, level + 1);
                else
                    AppendFormat(out, fs.LongDateFormat, p, fs, level + 1);
                break;
            }
            case 'H': {
                countRun();
                // Looks past the whole run of h letters for an am/pm marker.
                twelveHour = TwelveHourAfter(f, i + count);
                int h = p.hour;
                if (twelveHour) {
                    // On the 12-hour clock, hour 0 becomes 12 and hour 13 becomes 1.
                    h %= 12;
                    if (h == 0)
                        h = 12;
                }
                out += Number(h, count >= 2 ? 2 : 1);
                break;
            }
            case 'N': {
                countRun();
                out += Number(p.min, count >= 2 ? 2 : 1);
                break;
            }
            case 'S': {
                countRun();
                out += Number(p.sec, count >= 2 ? 2 : 1);
                break;
            }
            case 'Z': {
                countRun();
                // z and zz are unpadded, while zzz and longer pad to three digits.
                out += Number(p.msec, count >= 3 ? 3 : 1);
                break;
            }
            case 'T': {
                countRun();
                // t gives the short time format, and tt or longer gives the long time format.
                AppendFormat(out, count == 1 ? fs.ShortTimeFormat : fs.LongTimeFormat, p, fs, level + 1);
                break;
            }
            case 'C': {
                // c consumes one character. The time follows only when the time of day is not
                // exactly midnight.
                AppendFormat(out, fs.ShortDateFormat, p, fs, level + 1);
                if (p.ms != 0) {
                    out.push_back(' ');
                    AppendFormat(out, fs.LongTimeFormat, p, fs, level + 1);
                }
                break;
            }
            case 'A': {
                const bool pm = p.hour >= 12;
                if (StartsWithNoCase(f, i, "AM/PM")) {
                    // AM/PM copies the marker's own two letters from the format, keeping their
                    // case, so "am/pm" after noon writes "pm".
                    out.append(f.substr(pm ? i + 3 : i, 2));
                    count = 5;
                } else if (StartsWithNoCase(f, i, "A/P")) {
                    // A/P writes one letter, also in the format's case.
                    out.push_back(f[pm ? i + 2 : i]);
                    count = 3;
                } else if (StartsWithNoCase(f, i, "AMPM")) {
                    // AMPM writes the locale's strings instead of letters from the format.
                    out += pm ? fs.TimePMString : fs.TimeAMString;
                    count = 4;
                } else {
                    // Any other a is copied as a literal, and count stays 1.
                    out.push_back(starter);
                }
                break;
            }
            case '/':
                out += fs.DateSeparator;
                break;
            case ':':
                out += fs.TimeSeparator;
                break;
            case '"':
            case '\'': {
                const size_t close = f.find(starter, i + 1);
                const size_t end = close == std::string_view::npos ? f.size() : close;
                out.append(f.substr(i + 1, end - i - 1));
                // An unclosed quote copies the rest of the format.
                count = (close == std::string_view::npos ? f.size() : close + 1) - i;
                break;
            }
            default:
                out.push_back(starter);
                break;
        }
        // Only letters update lastToken, so separators and literals between h and m keep the
        // minutes rule.
        if (token >= 'A' && token <= 'Z')
            lastToken = token;
        i += count;
    }
}

} // namespace

std::string FormatDateTime(std::string_view format, TDateTime value, const TFormatSettings& fs)
{
    const DateParts p = Parts(value);
    std::string out;
    // An empty format means "c".
    AppendFormat(out, format.empty() ? std::string_view("c") : format, p, fs, 0);
    return out;
}

std::string FormatDateTime(std::string_view format, TDateTime value)
{
    return FormatDateTime(format, value, FormatSettings);
}
std::string DateToStr(TDateTime date, const TFormatSettings& fs)
{
    // ddddd expands to the short date format.
    return FormatDateTime("ddddd", date, fs);
}
std::string DateToStr(TDateTime date)
{
    return DateToStr(date, FormatSettings);
}
std::string TimeToStr(TDateTime time, const TFormatSettings& fs)
{
    // tt expands to the long time format.
    return FormatDateTime("tt", time, fs);
}
std::string TimeToStr(TDateTime time)
{
    return TimeToStr(time, FormatSettings);
}
std::string DateTimeToStr(TDateTime value, const TFormatSettings& fs)
{
    return FormatDateTime("c", value, fs);
}
std::string DateTimeToStr(TDateTime value)
{
    return DateTimeToStr(value, FormatSettings);
}

// ---- From text ---------------------------------------------------------------------------------------------------

namespace {

enum class DateOrder { DMY, MDY, YMD };

DateOrder OrderOf(std::string_view format)
{
    for (char c : format) {
        // OR with 0x20 folds ASCII capitals to lower case. The first d, m, y or e decides the
        // order, so "yyyy-mm-dd" gives YMD.
        switch (c | 0x20) {
            case 'd':
                return DateOrder::DMY;
            case 'm':
                return DateOrder::MDY;
            case 'y':
            case 'e':
                return DateOrder::YMD;
            default:
                break;
        }
    }
    // Without any of these letters, the order defaults to day first.
    return DateOrder::DMY;
}

void SkipBlanks(std::string_view s, size_t& pos)
{
    while (pos < s.size() && (s[pos] == ' ' || s[pos] == '\t'))
        ++pos;
}

// Up to four digits; digits counts what was read.
bool ScanNumber(std::string_view s, size_t& pos, int& value, int& digits)
{
    SkipBlanks(s, pos);
    value = 0;
    digits = 0;
    while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') {
        // A fifth digit fails the scan instead of ending the number.
        if (digits == 4)
            return false;
        value = value * 10 + (s[pos++] - '0');
        ++digits;
    }
    return digits > 0;
}

bool ScanText(std::string_view s, size_t& pos, std::string_view text)
{
    // An empty separator never matches, so dates then fail and times need an am/pm marker.
    if (text.empty())
        return false;
    size_t p = pos;
    SkipBlanks(s, p);
    // Skips blanks before the text, matches case-sensitively, and moves pos only on success.
    if (s.substr(p, text.size()) != text)
        return false;
    pos = p + text.size();
    return true;
}

int ExpandTwoDigitYear(int year, const TFormatSettings& fs)
{
    const int current = CurrentYear();
    // A window of zero or less places the year in the current century.
    if (fs.TwoDigitYearCenturyWindow <= 0)
        return year + current / 100 * 100;
    const int pivot = current - fs.TwoDigitYearCenturyWindow;
    // Otherwise the year lands in the hundred years starting at the pivot. With current year 2024
    // and window 50 the pivot is 1974, so 80 becomes 1980 and 30 becomes 2030.
    year += pivot / 100 * 100;
    if (year < pivot)
        year += 100;
    return year;
}

bool ScanDate(std::string_view s, size_t& pos, TDateTime& date, const TFormatSettings& fs)
{
    const DateOrder order = OrderOf(fs.ShortDateFormat);
    int n1, n2, n3, d1, d2, d3;
    if (!ScanNumber(s, pos, n1, d1) || !ScanText(s, pos, fs.DateSeparator) || !ScanNumber(s, pos, n2, d2))
        return false;
    int year, month, day;
    bool withYear = false;
    if (ScanText(s, pos, fs.DateSeparator)) {
        size_t p = pos;
        // Reading on a copy leaves pos just after the separator when no year follows.
        if (ScanNumber(s, p, n3, d3)) {
            pos = p;
            withYear = true;
        }
        // otherwise a trailing separator: "15.3."
    }
    if (withYear) {
        int yearDigits;
        switch (order) {
            case DateOrder::MDY:
                month = n1;
                day = n2;
                year = n3;
                yearDigits = d3;
                break;
            case DateOrder::DMY:
                day = n1;
                month = n2;
                year = n3;
                yearDigits = d3;
                break;
            default:
                year = n1;
                month = n2;
                day = n3;
                // In year-first order, the first number's digit count decides the century
                // expansion.
                yearDigits = d1;
                break;
        }
        // Only one- or two-digit years are expanded, so "0024" keeps year 24.
        if (yearDigits <= 2)
            year = ExpandTwoDigitYear(year, fs);
    } else {
        // Without a year, the current year is used. Day-first order reads the day and then the
        // month, and every other order reads the month first.
        year = CurrentYear();
        if (order == DateOrder::DMY) {
            day = n1;
            month = n2;
        } else {
            month = n1;
            day = n2;
        }
    }
    // Impossible dates such as 31.2. fail here.
    return TryEncodeDate(year, month, day, date);
}

bool ScanAmPm(std::string_view s, size_t& pos, const TFormatSettings& fs, int& ampm)
{
    size_t p = pos;
    SkipBlanks(s, p);
    // Compares in upper case, and tries the locale's markers before the literal AM and PM.
    const std::string rest = AnsiUpperCase(s.substr(p));
    const std::string am = AnsiUpperCase(fs.TimeAMString), pm = AnsiUpperCase(fs.TimePMString);
    // On a match pos moves past the marker, and on a miss it stays where it was.
    auto match = [&](const std::string& word, int which) {
        if (!word.empty() && rest.compare(0, word.size(), word) == 0) {
            pos = p + word.size();
            ampm = which;
            return true;
        }
        return false;
    };
    return match(am, 0) || match(pm, 1) || match("AM", 0) || match("PM", 1);
}

bool ScanTime(std::string_view s, size_t& pos, TDateTime& time, const TFormatSettings& fs)
{
    int ampm = -1;
    // A marker may stand before the time, as in "PM 3:15".
    ScanAmPm(s, pos, fs, ampm);
    int hour, min = 0, sec = 0, msec = 0, digits;
    if (!ScanNumber(s, pos, hour, digits))
        return false;
    bool withMinutes = false;
    if (ScanText(s, pos, fs.TimeSeparator)) {
        if (!ScanNumber(s, pos, min, digits))
            return false;
        withMinutes = true;
        if (ScanText(s, pos, fs.TimeSeparator)) {
            if (!ScanNumber(s, pos, sec, digits))
                return false;
            // Milliseconds follow the seconds after the decimal separator.
            if (ScanText(s, pos, fs.DecimalSeparator) && !ScanNumber(s, pos, msec, digits))
                return false;
        }
    }
    if (ampm < 0)
        ScanAmPm(s, pos, fs, ampm);
    // A bare hour needs a marker: "3 PM" reads, but "3" alone fails.
    if (!withMinutes && ampm < 0)
        return false;
    if (ampm >= 0) {
        if (hour < 1 || hour > 12)
            return false;
        // 12 AM becomes 0, 12 PM stays 12, and 3 PM becomes 15.
        hour = hour % 12 + (ampm == 1 ? 12 : 0);
    }
    return TryEncodeTime(hour, min, sec, msec, time);
}

bool AtEnd(std::string_view s, size_t pos)
{
    // Trailing blanks are allowed.
    SkipBlanks(s, pos);
    return pos == s.size();
}

} // namespace

bool TryStrToDate(std::string_view s, TDateTime& date, const TFormatSettings& fs)
{
    size_t pos = 0;
    TDateTime d;
    // The output is written only when the whole text has been parsed.
    if (!ScanDate(s, pos, d, fs) || !AtEnd(s, pos))
        return false;
    date = d;
    return true;
}

bool TryStrToDate(std::string_view s, TDateTime& date)
{
    return TryStrToDate(s, date, FormatSettings);
}

TDateTime StrToDate(std::string_view s, const TFormatSettings& fs)
{
    TDateTime d;
    if (!TryStrToDate(s, d, fs))
        throw EConvertError("'" + std::string(s) + "' is not a valid date");
    return d;
}

TDateTime StrToDate(std::string_view s)
{
    return StrToDate(s, FormatSettings);
}

bool TryStrToTime(std::string_view s, TDateTime& time, const TFormatSettings& fs)
{
    size_t pos = 0;
    TDateTime t;
    if (!ScanTime(s, pos, t, fs) || !AtEnd(s, pos))
        return false;
    time = t;
    return true;
}

TDateTime StrToTime(std::string_view s, const TFormatSettings& fs)
{
    TDateTime t;
    if (!TryStrToTime(s, t, fs))
        throw EConvertError("'" + std::string(s) + "' is not a valid time");
    return t;
}

TDateTime StrToTime(std::string_view s)
{
    return StrToTime(s, FormatSettings);
}

bool TryStrToDateTime(std::string_view s, TDateTime& value, const TFormatSettings& fs)
{
    size_t pos = 0;
    // t stays 0 when the text holds only a date, so the result is midnight.
    TDateTime d, t = 0;
    if (!ScanDate(s, pos, d, fs))
        return false;
    // Anything after the date must be a complete time followed only by blanks.
    if (!AtEnd(s, pos) && (!ScanTime(s, pos, t, fs) || !AtEnd(s, pos)))
        return false;
    value = ComposeDateTime(d, t);
    return true;
}

TDateTime StrToDateTime(std::string_view s, const TFormatSettings& fs)
{
    TDateTime v;
    if (!TryStrToDateTime(s, v, fs))
        throw EConvertError("'" + std::string(s) + "' is not a valid date and time");
    return v;
}

TDateTime StrToDateTime(std::string_view s)
{
    return StrToDateTime(s, FormatSettings);
}
