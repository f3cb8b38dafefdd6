// Locale comparison on Windows: CompareStringW with the Czech sort order, as the class library compared.
#include "platform/rtl/collation.h"

#include "platform/rtl/strings.h"
#include "platform/rtl/winapi.h"

int SystemCollate(std::string_view a, std::string_view b, bool withCase)
{
    static const LCID kCzech = MAKELCID(MAKELANGID(LANG_CZECH, SUBLANG_DEFAULT), SORT_DEFAULT);
    const std::wstring wa = Utf8ToUtf16(a);
    const std::wstring wb = Utf8ToUtf16(b);
    const int r = CompareStringW(kCzech, withCase ? 0 : NORM_IGNORECASE, wa.c_str(), static_cast<int>(wa.size()),
                                 wb.c_str(), static_cast<int>(wb.size()));
    if (r == 0)
        return CzechCollate(a, b, withCase); // the call failed: fall back to the same order
    return r - CSTR_EQUAL;
}
