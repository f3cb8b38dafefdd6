// Helpers shared by the hash library's tests.
#pragma once

#include "hash/hash.h"

#include <string>

inline std::string Hex(const std::string& bytes)
{
    return EncodeFormat(bytes, fmtHEXL);
}

inline std::string HashHex(const THashClass& cls, const std::string& data)
{
    return THash::CalcString(cls, data, nullptr, fmtHEXL);
}

// A byte string without zeros at known places: b[i] = (i * 7 + 1) mod 251 + seed.
inline std::string Pattern(size_t n, unsigned seed = 0)
{
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i)
        s[i] = static_cast<char>((i * 7 + 1) % 251 + seed);
    return s;
}
