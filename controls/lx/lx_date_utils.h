// Date helpers of the LX controls: days of months, two-digit years, the locale's date order, and the
// scanning of a typed date in the short date format. They read the runtime's format settings and clock.
#pragma once

#include <string>
#include <string_view>

#include "platform/rtl/datetime.h"

// Two-digit years land in the hundred years that end CenturyOffset years after the current one.
constexpr int CenturyOffset = 30;
// The date value of a missing date.
constexpr TDateTime NullDate = 0.0;

enum TDateOrder { doMDY, doDMY, doYMD };

// IsLeapYear is the runtime's.
// Days of the month 1..12 (29 for February of a leap year); 0 for a month out of range.
int DaysPerMonth(int AYear, int AMonth);
// Year 1..9999, month 1..12, day 1..DaysPerMonth.
bool ValidDate(int Y, int M, int D);
bool IsValidDate(TDateTime Value);
// A year below 100 placed in the window (current year - 70, current year + 30]; others unchanged.
int ExpandYear(int Year);

// True when the short date format writes the year with four digits.
bool FourDigitYear();
// The order of day, month and year in Format: its first D, E, M or Y decides; doDMY when none.
TDateOrder GetDateOrder(std::string_view Format);
// The month 1..12 whose long name starts like the first Len characters of Text (any case); 0 for none.
int MonthFromName(std::string_view Text, int Len);
// "DD/MM/YYYY" and the like for the locale's date order; the '/' stands for the date separator.
std::string DefDateFormat(bool FourDigitYear);
// The edit mask for such a date ("!99/99/9999;1;" and the blanks character).
std::string DefDateMask(char BlanksChar, bool FourDigitYear);

// Reads the date typed in Text: first by the characters standing under the letters of Format (the
// date edits' mask format), then as numbers between date separators in Format's order. True on a valid
// date that uses up the text.
bool ScanDateStr(std::string_view Format, std::string_view Text, int& Y, int& M, int& D);
// The date in Text; NullDate for an empty text. A text that is no date raises EConvertError.
TDateTime StrToDateFmt(std::string_view Format, std::string_view Text);
// The same, Default (whole days) for a text that is no date.
TDateTime StrToDateFmtDef(std::string_view Format, std::string_view Text, TDateTime Default);
