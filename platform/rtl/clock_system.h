// The system's local time and millisecond counter, one implementation per platform.
#pragma once

#include <cstdint>

double SystemNow();
uint32_t SystemTickCount();
