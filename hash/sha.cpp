// SHA and SHA-1: one compression function, with or without the rotation in the expansion.
#include "hash/sha.h"

#include "hash/hash_routines.h"
#include "hash/sha1_x86.h"

namespace {

template <int S>
inline uint32_t Rol(uint32_t x)
{
    // S must be 1 to 31, because at 0 the right shift would be by 32. The code uses 1, 5 and 30.
    return (x << S) | (x >> (32 - S));
}

// Message word i (16..79): SHA-1 rotates the expansion by one, SHA does not.
template <bool Rotate>
inline uint32_t Expand(uint32_t* w, int i)
{
    // w is a 16-word ring: slots (i+13)&15, (i+8)&15, (i+2)&15 and i&15 hold words i-3, i-8, i-14
    // and i-16. For i = 16 that is w[13], w[8], w[2] and w[0].
    const uint32_t t = w[(i + 13) & 15] ^ w[(i + 8) & 15] ^ w[(i + 2) & 15] ^ w[i & 15];
    // The result takes slot i&15, since word i-16 is not needed again.
    return w[i & 15] = Rotate ? Rol<1>(t) : t;
}

// Written out step by step with the registers' roles turning by name, so its speed does not hang on what
// the optimiser chooses to unroll.
#define SHA_F1(x, y, z) ((z) ^ ((x) & ((y) ^ (z))))
#define SHA_F2(x, y, z) ((x) ^ (y) ^ (z))
#define SHA_F3(x, y, z) (((x) & (y)) | ((z) & ((x) | (y))))
#define SHA_W(i) (w[i] = LoadBE32(blocks + 4 * (i)))
#define SHA_X(i) Expand<Rotate>(w, i)
// A step moves no registers. SHA_FIVE turns the argument order instead, so after five steps a to e
// hold their usual roles again.
#define SHA_STEP(a, b, c, d, e, F, K, W)     \
    e += Rol<5>(a) + F(b, c, d) + (K) + (W); \
    b = Rol<30>(b);
#define SHA_FIVE(F, K, W, i)                \
    SHA_STEP(a, b, c, d, e, F, K, W(i))     \
    SHA_STEP(e, a, b, c, d, F, K, W(i + 1)) \
    SHA_STEP(d, e, a, b, c, F, K, W(i + 2)) \
    SHA_STEP(c, d, e, a, b, F, K, W(i + 3)) \
    SHA_STEP(b, c, d, e, a, F, K, W(i + 4))
#define SHA_TWENTY(F, K, W, i) \
    SHA_FIVE(F, K, W, i) SHA_FIVE(F, K, W, i + 5) SHA_FIVE(F, K, W, i + 10) SHA_FIVE(F, K, W, i + 15)

template <bool Rotate>
void Compress(uint32_t* h, const uint8_t* blocks, size_t count)
{
    for (; count; --count, blocks += 64) {
        uint32_t w[16]; // loaded as the first sixteen steps use them
        uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4];
        // Steps 0-15 load big-endian words as they go and steps 16-19 already expand, so step 15
        // and steps 16-19 are written singly between the F1 groups.
        SHA_FIVE(SHA_F1, 0x5A827999u, SHA_W, 0)
        SHA_FIVE(SHA_F1, 0x5A827999u, SHA_W, 5)
        SHA_FIVE(SHA_F1, 0x5A827999u, SHA_W, 10)
        SHA_STEP(a, b, c, d, e, SHA_F1, 0x5A827999u, SHA_W(15))
        SHA_STEP(e, a, b, c, d, SHA_F1, 0x5A827999u, SHA_X(16))
        SHA_STEP(d, e, a, b, c, SHA_F1, 0x5A827999u, SHA_X(17))
        SHA_STEP(c, d, e, a, b, SHA_F1, 0x5A827999u, SHA_X(18))
        SHA_STEP(b, c, d, e, a, SHA_F1, 0x5A827999u, SHA_X(19))
        SHA_TWENTY(SHA_F2, 0x6ED9EBA1u, SHA_X, 20)
        SHA_TWENTY(SHA_F3, 0x8F1BBCDCu, SHA_X, 40)
        SHA_TWENTY(SHA_F2, 0xCA62C1D6u, SHA_X, 60)
        h[0] += a;
        // The working registers are added to the chaining words after every block.
        h[1] += b;
        h[2] += c;
        h[3] += d;
        h[4] += e;
    }
}

#undef SHA_TWENTY
#undef SHA_FIVE
#undef SHA_STEP
#undef SHA_X
#undef SHA_W
#undef SHA_F3
#undef SHA_F2
#undef SHA_F1

} // namespace

const uint8_t* THashSHA::StaticTestVector()
{
    static const uint8_t v[20] = {0x01, 0x64, 0xb8, 0xa9, 0x14, 0xcd, 0x2a, 0x5e, 0x74, 0xc4,
                                  0xf7, 0xff, 0x08, 0x2c, 0x4d, 0x97, 0xf1, 0xed, 0xf8, 0x80};
    return v;
}

void THashSHA::Transform(const uint8_t* blocks, size_t count)
{
    // false skips the one-bit rotation in Expand; SHA-1 passes true.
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
    // The force flag is read on every call, so Sha1ForcePortable takes effect at the next batch of
    // blocks. Both paths update state_ the same way.
    if (Sha1UsesX86())
        return Sha1CompressX86(state_, blocks, count);
#endif
    Compress<true>(state_, blocks, count);
}
