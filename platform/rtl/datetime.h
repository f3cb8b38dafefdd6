// TDateTime: days since 30.12.1899 as a double, the fraction being the time of day. Encoding, decoding,
// calendar arithmetic and the conversions to and from text in the locale's formats.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/rtl/sysutils.h"

using TDateTime = double;

// Before 30.12.1899 the whole days count down while the fraction still counts the time forwards:
// -1.25 is 29.12.1899 06:00.

// ---- Calendar ---------------------------------------------------------------------------------------------------
bool IsLeapYear(int year);
// Days of the month (1..12) in the year; 0 for a month out of range.
int MonthDays(int year, int month);
// Years 1..9999. EncodeDate raises EConvertError "Invalid argument to date encode" on an invalid date.
TDateTime EncodeDate(int year, int month, int day);
bool TryEncodeDate(int year, int month, int day, TDateTime& date);
// Hours 0..23, minutes and seconds 0..59, milliseconds 0..999; otherwise EConvertError
// "Invalid argument to time encode".
TDateTime EncodeTime(int hour, int min, int sec, int msec);
bool TryEncodeTime(int hour, int min, int sec, int msec, TDateTime& time);
// A value outside the years 1..9999 (or not a number) raises EConvertError "Invalid date".
void DecodeDate(TDateTime date, int& year, int& month, int& day);
bool TryDecodeDate(TDateTime date, int& year, int& month, int& day);
void DecodeTime(TDateTime time, int& hour, int& min, int& sec, int& msec);
// Date and time joined the way negative values need (the time adds to the magnitude).
TDateTime ComposeDateTime(TDateTime date, TDateTime time);
// The whole-day part and the time part of a value.
TDateTime DateOf(TDateTime value);
TDateTime TimeOf(TDateTime value);
// 1 = Sunday .. 7 = Saturday.
int DayOfWeek(TDateTime date);
// Moves by whole months; the day is clamped to the target month's length (31.1. + 1 -> 28. or 29.2.).
TDateTime IncMonth(TDateTime date, int months = 1);

// ---- To text -----------------------------------------------------------------------------------------------------
// Letters: c (short date, then the long time unless it is midnight), d dd ddd dddd ddddd (short date)
// dddddd (long date), m mm mmm mmmm (month; minutes right after an hour), yy yyyy, h hh, n nn, s ss, z zzz,
// t (short time) tt (long time), am/pm a/p ampm (12-hour clock), / (date separator), : (time separator),
// 'text' "text"; any other character as it stands.
std::string FormatDateTime(std::string_view format, TDateTime value);
std::string FormatDateTime(std::string_view format, TDateTime value, const TFormatSettings& fs);
std::string DateToStr(TDateTime date);
std::string DateToStr(TDateTime date, const TFormatSettings& fs);
std::string TimeToStr(TDateTime time);
std::string TimeToStr(TDateTime time, const TFormatSettings& fs);
std::string DateTimeToStr(TDateTime value);
std::string DateTimeToStr(TDateTime value, const TFormatSettings& fs);

// ---- From text ---------------------------------------------------------------------------------------------------
// Numbers separated by DateSeparator in the order of ShortDateFormat (day, month, year for Czech), blanks
// allowed around them. Two numbers ("15.3" or "15.3.") mean the current year. A year of one or two digits is
// placed by TwoDigitYearCenturyWindow. Invalid text raises EConvertError "'%s' is not a valid date".
TDateTime StrToDate(std::string_view s);
TDateTime StrToDate(std::string_view s, const TFormatSettings& fs);
bool TryStrToDate(std::string_view s, TDateTime& date);
bool TryStrToDate(std::string_view s, TDateTime& date, const TFormatSettings& fs);
// "h:mm[:ss[.zzz]]" with TimeSeparator, optionally followed (or preceded) by the AM or PM string.
// Raises EConvertError "'%s' is not a valid time".
TDateTime StrToTime(std::string_view s);
TDateTime StrToTime(std::string_view s, const TFormatSettings& fs);
bool TryStrToTime(std::string_view s, TDateTime& time, const TFormatSettings& fs);
// A date, optionally followed by blanks and a time. Raises EConvertError "'%s' is not a valid date and time".
TDateTime StrToDateTime(std::string_view s);
TDateTime StrToDateTime(std::string_view s, const TFormatSettings& fs);
bool TryStrToDateTime(std::string_view s, TDateTime& value, const TFormatSettings& fs);
