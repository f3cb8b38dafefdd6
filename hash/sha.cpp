// SHA and SHA-1: one compression function, with or without the rotation in the expansion.
#include "hash/sha.h"

#include "hash/hash_routines.h"
#include "hash/sha1_x86.h"

namespace {

template <int S>
inline uint32_t Rol(uint32_t x) { return (x << S) | (x >> (32 - S)); }

template <bool Rotate>
void Compress(uint32_t* h, const uint8_t* blocks, size_t count)
{
    for (; count; --count, blocks += 64) {
        uint32_t w[16];
        for (int i = 0; i < 16; ++i) w[i] = LoadBE32(blocks + 4 * i);
        uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4];
        auto expand = [&](int i) {
            const uint32_t t = w[(i + 13) & 15] ^ w[(i + 8) & 15] ^ w[(i + 2) & 15] ^ w[i & 15];
            return w[i & 15] = Rotate ? Rol<1>(t) : t;
        };
#define SHA_STEP(f, k, wi)                               \
    {                                                    \
        const uint32_t t = Rol<5>(a) + (f) + e + (k) + (wi); \
        e = d; d = c; c = Rol<30>(b); b = a; a = t;      \
    }
        for (int i = 0; i < 16; ++i) SHA_STEP(d ^ (b & (c ^ d)), 0x5A827999u, w[i])
        for (int i = 16; i < 20; ++i) SHA_STEP(d ^ (b & (c ^ d)), 0x5A827999u, expand(i))
        for (int i = 20; i < 40; ++i) SHA_STEP(b ^ c ^ d, 0x6ED9EBA1u, expand(i))
        for (int i = 40; i < 60; ++i) SHA_STEP((b & c) | (d & (b | c)), 0x8F1BBCDCu, expand(i))
        for (int i = 60; i < 80; ++i) SHA_STEP(b ^ c ^ d, 0xCA62C1D6u, expand(i))
#undef SHA_STEP
        h[0] += a; h[1] += b; h[2] += c; h[3] += d; h[4] += e;
    }
}

}  // namespace

const uint8_t* THashSHA::StaticTestVector()
{
    static const uint8_t v[20] = {0x01, 0x64, 0xb8, 0xa9, 0x14, 0xcd, 0x2a, 0x5e, 0x74, 0xc4,
                                  0xf7, 0xff, 0x08, 0x2c, 0x4d, 0x97, 0xf1, 0xed, 0xf8, 0x80};
    return v;
}

void THashSHA::Transform(const uint8_t* blocks, size_t count)
{
    Compress<false>(state_, blocks, count);
}

void THashSHA::FinishState()
{
    SwapIntegerBuffer(state_, 5);
}

const uint8_t* THashSHA1::StaticTestVector()
{
    static const uint8_t v[20] = {0xa9, 0x99, 0x3e, 0x36, 0x47, 0x06, 0x81, 0x6a, 0xba, 0x3e,
                                  0x25, 0x71, 0x78, 0x50, 0xc2, 0x6c, 0x9c, 0xd0, 0xd8, 0x9d};
    return v;
}

void THashSHA1::Transform(const uint8_t* blocks, size_t count)
{
#ifdef KASOMAT_SHA1_X86
    if (Sha1UsesX86()) return Sha1CompressX86(state_, blocks, count);
#endif
    Compress<true>(state_, blocks, count);
}
