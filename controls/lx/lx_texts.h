// The texts of the LX controls that a user can see.
#pragma once

inline constexpr const char* kLxTextNotImplemented = "Funkce ještě není implementovaná";
