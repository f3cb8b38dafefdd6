// Low-level routines of the hash library.
#include "hash/hash_routines.h"
#include "hash/crc32_x86.h"

#include <array>

namespace {

// Slicing by sixteen: table k gives the CRC of a byte followed by k zero bytes, so sixteen bytes are folded in
// with sixteen independent look-ups instead of a chain of sixteen.
using CRC32Tables = std::array<std::array<uint32_t, 256>, 16>;

// Built at compile time. t[0][i] is the CRC of byte i, made with eight reflected shift steps. Each
// later table extends the one before it by one zero byte: t[k][i] = (t[k-1][i] >> 8) ^
// t[0][t[k-1][i] & 0xFF]. So t[15] covers a byte that still has fifteen bytes after it in a
// 16-byte block.
constexpr CRC32Tables MakeCRC32Tables()
{
    CRC32Tables t{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
        t[0][i] = c;
    }
    for (int k = 1; k < 16; ++k)
        for (uint32_t i = 0; i < 256; ++i)
            t[k][i] = (t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFF];
    return t;
}

// Uses the same bit-by-bit construction as t[0] of the CRC-32 tables, with 16-bit values. Only one
// table is built, because CRC16 works one byte at a time.
constexpr std::array<uint16_t, 256> MakeCRC16Table()
{
    std::array<uint16_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint16_t c = static_cast<uint16_t>(i);
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? static_cast<uint16_t>((c >> 1) ^ 0xA001u) : static_cast<uint16_t>(c >> 1);
        t[i] = c;
    }
    return t;
}

constexpr CRC32Tables kCRC32 = MakeCRC32Tables();
constexpr auto kCRC16Table = MakeCRC16Table();

} // namespace

// A null buffer leaves crc unchanged, whatever the length. Since nothing is inverted, the caller
// supplies any starting value and final inversion it needs.
uint32_t CRC32(uint32_t crc, const void* buffer, size_t length)
{
    if (!buffer)
        return crc;
    auto p = static_cast<const uint8_t*>(buffer);
#ifdef KASOMAT_CRC32_X86
    // Only multiples of 16 bytes go to the x86 folder. For example, with length 100 the folder
    // takes 96 bytes and the byte loop handles the last 4. Inputs shorter than 64 bytes never
    // reach this branch.
    if (length >= 64 && Crc32UsesX86()) {
        const size_t folded = length & ~size_t{15};
        crc = Crc32FoldX86(crc, p, folded);
        p += folded;
        length -= folded;
    }
#endif
    const auto& t = kCRC32;
    // Reads four bytes as a little-endian word whatever the host order is. q[3] is widened first
    // so that shifting it by 24 cannot reach the sign bit of int.
    auto word = [](const uint8_t* q) { return q[0] | q[1] << 8 | q[2] << 16 | static_cast<uint32_t>(q[3]) << 24; };
    for (; length >= 16; length -= 16, p += 16) {
        // The running CRC is XORed only into the first word, because its 32 bits line up with the
        // block's first four bytes. Byte 0 has fifteen bytes after it, so it goes through t[15],
        // and the last byte goes through t[0].
        const uint32_t a = crc ^ word(p), b = word(p + 4), c = word(p + 8), d = word(p + 12);
        crc = t[15][a & 0xFF] ^ t[14][(a >> 8) & 0xFF] ^ t[13][(a >> 16) & 0xFF] ^ t[12][a >> 24] ^ t[11][b & 0xFF] ^
              t[10][(b >> 8) & 0xFF] ^ t[9][(b >> 16) & 0xFF] ^ t[8][b >> 24] ^ t[7][c & 0xFF] ^ t[6][(c >> 8) & 0xFF] ^
              t[5][(c >> 16) & 0xFF] ^ t[4][c >> 24] ^ t[3][d & 0xFF] ^ t[2][(d >> 8) & 0xFF] ^ t[1][(d >> 16) & 0xFF] ^
              t[0][d >> 24];
    }
    // Handles the 0 to 15 leftover bytes one at a time, using table 0 only.
    for (; length; --length)
        crc = (crc >> 8) ^ t[0][(crc ^ *p++) & 0xFF];
    return crc;
}

uint16_t CRC16(uint16_t crc, const void* buffer, size_t length)
{
    if (!buffer)
        return crc;
    auto p = static_cast<const uint8_t*>(buffer);
    for (size_t i = 0; i < length; ++i)
        crc = static_cast<uint16_t>((crc >> 8) ^ kCRC16Table[(crc ^ p[i]) & 0xFF]);
    return crc;
}

// count is a number of 32-bit words, so 4 * count bytes are touched. There is no null check.
void SwapIntegerBuffer(void* buffer, size_t count)
{
    auto p = static_cast<uint8_t*>(buffer);
    for (size_t i = 0; i < count; ++i, p += 4) {
        uint8_t a = p[0], b = p[1];
        p[0] = p[3];
        p[1] = p[2];
        p[2] = b;
        p[3] = a;
    }
}

// Because each index is read before it is written, going from the end down gives the same result
// when dest aliases a or b.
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

// The zero case is handled separately because __builtin_clz(0) is undefined. For example, 0x80 has
// 24 leading zeros, so the result is 7.
unsigned BitsHighest(uint32_t value)
{
    return value == 0 ? 0 : 31u - static_cast<unsigned>(__builtin_clz(value));
}

// The byte is mixed into x before it is overwritten. So each output depends on the seed and on
// every input byte up to it. A null buffer is left alone.
void RndXORBuffer(uint32_t seed, void* buffer, size_t size)
{
    if (!buffer)
        return;
    auto p = static_cast<uint8_t*>(buffer);
    uint32_t x = seed;
    for (size_t i = 0; i < size; ++i) {
        x = (x ^ p[i]) * 134775813u + 1u;
        p[i] = static_cast<uint8_t>(x >> 24);
    }
}
