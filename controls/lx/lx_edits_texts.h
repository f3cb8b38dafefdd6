// The texts a user can meet from the number edits.
#pragma once

namespace LxEditTexts {
// Each "%d" is replaced by the limit with the edit's decimal places.
inline constexpr const char* OutOfRange = "Value must be between %d and %d";
} // namespace LxEditTexts
