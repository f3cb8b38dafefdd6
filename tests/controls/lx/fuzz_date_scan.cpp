// Fuzz target: the date edits' scanning of a typed date. Input: one settings byte (the locale's date order,
// date separator, two- or four-digit years), then the text. A text the scanner takes gives a valid date,
// and the date shown for it (formatted with the edit's format) scans back to that same date; with two-digit
// years, to the date of the same day, month and year of the century, which then shows the same.
#include "controls/lx/lx_date_utils.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/sysutils.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const TFormatSettings saved = FormatSettings;
    static const char* const orders[] = {"d.M.yyyy", "M/d/yyyy", "yyyy-MM-dd", "dd.MM.yy"};
    static const char* const separators[] = {".", "/", "-", " "};
    FormatSettings.ShortDateFormat = orders[data[0] & 3];
    FormatSettings.DateSeparator = separators[(data[0] >> 2) & 3];
    const bool fourDigits = (data[0] & 0x10) != 0;
    const std::string format = DefDateFormat(fourDigits);
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    int y = 0, m = 0, d = 0;
    if (ScanDateStr(format, text, y, m, d)) {
        if (!ValidDate(y, m, d))
            abort();
        const std::string shown = FormatDateTime(format, EncodeDate(y, m, d));
        int y2 = 0, m2 = 0, d2 = 0;
        if (!ScanDateStr(format, shown, y2, m2, d2))
            abort();
        if (m2 != m || d2 != d)
            abort();
        if (fourDigits ? y2 != y : (y2 % 100 != y % 100 || FormatDateTime(format, EncodeDate(y2, m2, d2)) != shown))
            abort();
        if (StrToDateFmt(format, text) != EncodeDate(y, m, d))
            abort();
    }
    FormatSettings = saved;
    return 0;
}
