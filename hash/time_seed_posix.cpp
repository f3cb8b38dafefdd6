// The time seed from the C++ clocks (the native build).
#include "hash/hash_routines.h"

#include <chrono>

uint32_t RndTimeSeed()
{
    using namespace std::chrono;
    const auto now = system_clock::now().time_since_epoch();
    const uint64_t msOfDay = static_cast<uint64_t>(duration_cast<milliseconds>(now).count()) % 86400000u;
    const uint64_t counter = static_cast<uint64_t>(steady_clock::now().time_since_epoch().count());
    return static_cast<uint32_t>(msOfDay) ^ static_cast<uint32_t>(counter) ^ static_cast<uint32_t>(counter >> 32);
}
