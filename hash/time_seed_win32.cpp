// The time seed from the system clock and the performance counter.
#include "hash/hash_routines.h"
#include "platform/rtl/winapi.h"

uint32_t RndTimeSeed()
{
    SYSTEMTIME st;
    GetSystemTime(&st);
    LARGE_INTEGER counter;
    if (!QueryPerformanceCounter(&counter))
        counter.QuadPart = 0;
    const uint32_t ms = ((st.wHour * 60u + st.wMinute) * 60u + st.wSecond) * 1000u + st.wMilliseconds;
    return ms ^ static_cast<uint32_t>(counter.LowPart) ^ static_cast<uint32_t>(counter.HighPart);
}
