// The system clock on Windows: local time and the tick counter.
#include "platform/rtl/clock_system.h"

#include "platform/rtl/winapi.h"

double SystemNow()
{
    SYSTEMTIME st;
    GetLocalTime(&st);
    FILETIME ft;
    SystemTimeToFileTime(&st, &ft);
    const unsigned long long hundredNs = (static_cast<unsigned long long>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
    // FILETIME counts from 1.1.1601, which is 109205 days before 30.12.1899.
    const unsigned long long ms = hundredNs / 10000;
    return static_cast<double>(ms / 86400000) - 109205.0 + static_cast<double>(ms % 86400000) / 86400000.0;
}

uint32_t SystemTickCount()
{
    return GetTickCount();
}
