// The texts a user can meet from the clock panel (the window timer's own come from the class library).
#pragma once

namespace LxTimerTexts {
// The alarm time that cannot be: hour, minute and second joined by the time separator.
inline constexpr const char* InvalidTime = "'%s' is not a valid time";
} // namespace LxTimerTexts
