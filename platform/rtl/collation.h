// The platform's locale comparison behind AnsiCompareText and AnsiCompareStr (negative, zero, positive).
#pragma once

#include <string_view>

int SystemCollate(std::string_view a, std::string_view b, bool withCase);
