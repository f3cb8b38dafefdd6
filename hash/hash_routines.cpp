// Low-level routines of the hash library.
#include "hash/hash_routines.h"

#include <array>

namespace {

constexpr std::array<uint32_t, 256> MakeCRC32Table()
{
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
        t[i] = c;
    }
    return t;
}

constexpr std::array<uint16_t, 256> MakeCRC16Table()
{
    std::array<uint16_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint16_t c = static_cast<uint16_t>(i);
        for (int k = 0; k < 8; ++k) c = (c & 1) ? static_cast<uint16_t>((c >> 1) ^ 0xA001u) : static_cast<uint16_t>(c >> 1);
        t[i] = c;
    }
    return t;
}

constexpr auto kCRC32Table = MakeCRC32Table();
constexpr auto kCRC16Table = MakeCRC16Table();

}  // namespace

uint32_t CRC32(uint32_t crc, const void* buffer, size_t length)
{
    if (!buffer) return crc;
    auto p = static_cast<const uint8_t*>(buffer);
    for (size_t i = 0; i < length; ++i) crc = (crc >> 8) ^ kCRC32Table[(crc ^ p[i]) & 0xFF];
    return crc;
}

uint16_t CRC16(uint16_t crc, const void* buffer, size_t length)
{
    if (!buffer) return crc;
    auto p = static_cast<const uint8_t*>(buffer);
    for (size_t i = 0; i < length; ++i) crc = static_cast<uint16_t>((crc >> 8) ^ kCRC16Table[(crc ^ p[i]) & 0xFF]);
    return crc;
}

void SwapIntegerBuffer(void* buffer, size_t count)
{
    auto p = static_cast<uint8_t*>(buffer);
    for (size_t i = 0; i < count; ++i, p += 4) {
        uint8_t a = p[0], b = p[1];
        p[0] = p[3]; p[1] = p[2]; p[2] = b; p[3] = a;
    }
}

void XORBuffers(const void* a, const void* b, size_t length, void* dest)
{
    auto pa = static_cast<const uint8_t*>(a);
    auto pb = static_cast<const uint8_t*>(b);
    auto pd = static_cast<uint8_t*>(dest);
    while (length > 0) {
        --length;
        pd[length] = pa[length] ^ pb[length];
    }
}

unsigned BitsHighest(uint32_t value)
{
    return value == 0 ? 0 : 31u - static_cast<unsigned>(__builtin_clz(value));
}

void RndXORBuffer(uint32_t seed, void* buffer, size_t size)
{
    if (!buffer) return;
    auto p = static_cast<uint8_t*>(buffer);
    uint32_t x = seed;
    for (size_t i = 0; i < size; ++i) {
        x = (x ^ p[i]) * 134775813u + 1u;
        p[i] = static_cast<uint8_t>(x >> 24);
    }
}
