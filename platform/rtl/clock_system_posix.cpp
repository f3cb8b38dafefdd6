// The system clock on Linux.
#include "platform/rtl/clock_system.h"

#include <chrono>
#include <ctime>

double SystemNow()
{
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    // localtime_r fills tm_gmtoff, the local offset from UTC in seconds. Adding that offset to t
    // turns the count into local wall-clock seconds.
    localtime_r(&t, &local);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    // Days from 30.12.1899 to 1.1.1970 are 25569.
    const long long days = static_cast<long long>(t + local.tm_gmtoff) / 86400;
    const long long secs = (static_cast<long long>(t + local.tm_gmtoff) % 86400 + 86400) % 86400;
    // The result is days past the 1970 epoch plus a day fraction. For example, 216000 local
    // seconds give days 2 and secs 43200, so the result is 25571.5.
    return 25569.0 + static_cast<double>(days) + (secs * 1000.0 + ms) / 86400000.0;
}

uint32_t SystemTickCount()
{
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    // The value is truncated to 32 bits, so the millisecond count wraps about every 49.7 days.
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}
