// What GetPrivateProfileString gives back for a value written with WritePrivateProfileString: blanks, the
// spacing controls and ^Z trimmed at both ends, then one pair of equal quotes stripped. Text is UTF-8 of
// cp1250, as the settings file holds it.
#pragma once

#include <string>

#include "platform/rtl/strings.h"

inline std::string ThroughProfile(const std::string& written)
{
    std::string v = Utf8ToCp1250(written);
    auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r') || c == '\x1A'; };
    while (!v.empty() && blank(v.front()))
        v.erase(v.begin());
    while (!v.empty() && blank(v.back()))
        v.pop_back();
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    return Cp1250ToUtf8(v);
}
