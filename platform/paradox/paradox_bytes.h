// Little- and big-endian access to unaligned bytes of table files.
#pragma once

#include <cstdint>

// Little-endian: the bytes {0x34, 0x12} read as 0x1234.
inline std::uint16_t PxGet16(const std::uint8_t* p)
{
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
inline std::uint32_t PxGet32(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
// Only the low 16 bits of v are written.
inline void PxPut16(std::uint8_t* p, std::uint32_t v)
{
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}
inline void PxPut32(std::uint8_t* p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
// Reads n bytes big-endian (n at most 8). For example, {0x01, 0x02} reads as 0x0102.
inline std::uint64_t PxGetBE(const std::uint8_t* p, int n)
{
    std::uint64_t v = 0;
    for (int i = 0; i < n; ++i)
        v = (v << 8) | p[i];
    return v;
}
// Writes the low n bytes of v, with the least significant byte last.
inline void PxPutBE(std::uint8_t* p, int n, std::uint64_t v)
{
    for (int i = n - 1; i >= 0; --i) {
        p[i] = static_cast<std::uint8_t>(v);
        v >>= 8;
    }
}
