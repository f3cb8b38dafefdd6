// Low-level routines of the hash library: CRCs, byte order, rotations, buffer scrambler, time seed.
#pragma once

#include <cstddef>
#include <cstdint>

// Reflected CRC-32 (polynomial $EDB88320) continued from crc, with no inversion on either side.
uint32_t CRC32(uint32_t crc, const void* buffer, size_t length);
// Reflected CRC-16 (polynomial $A001) continued from crc, with no inversion.
uint16_t CRC16(uint16_t crc, const void* buffer, size_t length);

inline uint32_t SwapInteger(uint32_t value)
{
    return __builtin_bswap32(value);
}
// Swaps the byte order of count 32-bit words in place.
void SwapIntegerBuffer(void* buffer, size_t count);

inline uint32_t ROL(uint32_t value, unsigned shift)
{
    shift &= 31;
    return (value << shift) | (value >> ((32 - shift) & 31));
}
inline uint32_t ROR(uint32_t value, unsigned shift)
{
    shift &= 31;
    return (value >> shift) | (value << ((32 - shift) & 31));
}

// dest[i] := a[i] xor b[i] for length bytes, worked from the end down (dest may be a or b).
void XORBuffers(const void* a, const void* b, size_t length, void* dest);
// Index of the highest set bit, 0 for 0.
unsigned BitsHighest(uint32_t value);

// Overwrites each byte with the top byte of a linear congruential sequence that takes the byte in.
void RndXORBuffer(uint32_t seed, void* buffer, size_t size);
// Milliseconds of the current UTC day mixed with the high-resolution counter.
uint32_t RndTimeSeed();
