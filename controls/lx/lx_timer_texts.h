// The texts a user can meet from the timer and the clock panel.
#pragma once

namespace LxTimerTexts {
inline constexpr const char* NotEnoughTimers = "Not enough timers available";
// The alarm time that cannot be: hour, minute and second joined by the time separator.
inline constexpr const char* InvalidTime = "'%s' is not a valid time";
} // namespace LxTimerTexts
