// MD5 (RFC 1321).
#include "hash/md5.h"

// The 16 bytes match the 16-byte digest size given by KASOMAT_HASH_CLASS. The static array keeps
// the returned pointer valid for the whole run.
const uint8_t* THashMD5::StaticTestVector()
{
    static const uint8_t v[16] = {0x90, 0x01, 0x50, 0x98, 0x3c, 0xd2, 0x4f, 0xb0,
                                  0xd6, 0x96, 0x3f, 0x7d, 0x28, 0xe1, 0x7f, 0x72};
    return v;
}

namespace {

inline uint32_t Rol(uint32_t x, int s)
{
    // MD5's shifts here run from 4 to 23, so neither shift is by 0 or 32.
    return (x << s) | (x >> (32 - s));
}

} // namespace

void THashMD5::Transform(const uint8_t* blocks, size_t count)
{
    // MD5 keeps MD4's layout: four chaining words in state_[0..3], with the same buffering,
    // padding and little-endian length inherited from THashMD4.
    uint32_t a0 = state_[0], b0 = state_[1], c0 = state_[2], d0 = state_[3];
    for (; count; --count, blocks += 64) {
        uint32_t x[16];
        for (int i = 0; i < 16; ++i)
            x[i] = LoadLE32(blocks + 4 * i);
        uint32_t a = a0, b = b0, c = c0, d = d0;
// Unlike MD4's steps, each step adds its own constant t and then adds b after the rotation, so
// every step depends on the result of the step before.
#define STEP(f, a, b, c, d, k, t, s) a = b + Rol(a + f(b, c, d) + x[k] + t, s)
// F is the select function (x ? y : z) written as z ^ (x & (y ^ z)). G selects with z as the
// chooser: it gives x where z is set and y elsewhere.
#define F(x, y, z) ((z) ^ ((x) & ((y) ^ (z))))
#define G(x, y, z) ((y) ^ ((z) & ((x) ^ (y))))
#define H(x, y, z) ((x) ^ (y) ^ (z))
#define I(x, y, z) ((y) ^ ((x) | ~(z)))
        // Round 1 takes the words in order 0..15, with the shifts 7, 12, 17, 22 repeating.
        STEP(F, a, b, c, d, 0, 0xd76aa478, 7);
        STEP(F, d, a, b, c, 1, 0xe8c7b756, 12);
        STEP(F, c, d, a, b, 2, 0x242070db, 17);
        STEP(F, b, c, d, a, 3, 0xc1bdceee, 22);
        STEP(F, a, b, c, d, 4, 0xf57c0faf, 7);
        STEP(F, d, a, b, c, 5, 0x4787c62a, 12);
        STEP(F, c, d, a, b, 6, 0xa8304613, 17);
        STEP(F, b, c, d, a, 7, 0xfd469501, 22);
        STEP(F, a, b, c, d, 8, 0x698098d8, 7);
        STEP(F, d, a, b, c, 9, 0x8b44f7af, 12);
        STEP(F, c, d, a, b, 10, 0xffff5bb1, 17);
        STEP(F, b, c, d, a, 11, 0x895cd7be, 22);
        STEP(F, a, b, c, d, 12, 0x6b901122, 7);
        STEP(F, d, a, b, c, 13, 0xfd987193, 12);
        STEP(F, c, d, a, b, 14, 0xa679438e, 17);
        STEP(F, b, c, d, a, 15, 0x49b40821, 22);
        // Round 2 starts at word 1 and steps by 5 modulo 16: 1, 6, 11, 0, 5, 10 and onward.
        STEP(G, a, b, c, d, 1, 0xf61e2562, 5);
        STEP(G, d, a, b, c, 6, 0xc040b340, 9);
        STEP(G, c, d, a, b, 11, 0x265e5a51, 14);
        STEP(G, b, c, d, a, 0, 0xe9b6c7aa, 20);
        STEP(G, a, b, c, d, 5, 0xd62f105d, 5);
        STEP(G, d, a, b, c, 10, 0x02441453, 9);
        STEP(G, c, d, a, b, 15, 0xd8a1e681, 14);
        STEP(G, b, c, d, a, 4, 0xe7d3fbc8, 20);
        STEP(G, a, b, c, d, 9, 0x21e1cde6, 5);
        STEP(G, d, a, b, c, 14, 0xc33707d6, 9);
        STEP(G, c, d, a, b, 3, 0xf4d50d87, 14);
        STEP(G, b, c, d, a, 8, 0x455a14ed, 20);
        STEP(G, a, b, c, d, 13, 0xa9e3e905, 5);
        STEP(G, d, a, b, c, 2, 0xfcefa3f8, 9);
        STEP(G, c, d, a, b, 7, 0x676f02d9, 14);
        STEP(G, b, c, d, a, 12, 0x8d2a4c8a, 20);
        // Round 3 starts at word 5 and steps by 3 modulo 16: 5, 8, 11, 14, 1, 4 and onward.
        STEP(H, a, b, c, d, 5, 0xfffa3942, 4);
        STEP(H, d, a, b, c, 8, 0x8771f681, 11);
        STEP(H, c, d, a, b, 11, 0x6d9d6122, 16);
        STEP(H, b, c, d, a, 14, 0xfde5380c, 23);
        STEP(H, a, b, c, d, 1, 0xa4beea44, 4);
        STEP(H, d, a, b, c, 4, 0x4bdecfa9, 11);
        STEP(H, c, d, a, b, 7, 0xf6bb4b60, 16);
        STEP(H, b, c, d, a, 10, 0xbebfbc70, 23);
        STEP(H, a, b, c, d, 13, 0x289b7ec6, 4);
        STEP(H, d, a, b, c, 0, 0xeaa127fa, 11);
        STEP(H, c, d, a, b, 3, 0xd4ef3085, 16);
        STEP(H, b, c, d, a, 6, 0x04881d05, 23);
        STEP(H, a, b, c, d, 9, 0xd9d4d039, 4);
        STEP(H, d, a, b, c, 12, 0xe6db99e5, 11);
        STEP(H, c, d, a, b, 15, 0x1fa27cf8, 16);
        STEP(H, b, c, d, a, 2, 0xc4ac5665, 23);
        // Round 4 starts at word 0 and steps by 7 modulo 16: 0, 7, 14, 5, 12, 3 and onward.
        STEP(I, a, b, c, d, 0, 0xf4292244, 6);
        STEP(I, d, a, b, c, 7, 0x432aff97, 10);
        STEP(I, c, d, a, b, 14, 0xab9423a7, 15);
        STEP(I, b, c, d, a, 5, 0xfc93a039, 21);
        STEP(I, a, b, c, d, 12, 0x655b59c3, 6);
        STEP(I, d, a, b, c, 3, 0x8f0ccc92, 10);
        STEP(I, c, d, a, b, 10, 0xffeff47d, 15);
        STEP(I, b, c, d, a, 1, 0x85845dd1, 21);
        STEP(I, a, b, c, d, 8, 0x6fa87e4f, 6);
        STEP(I, d, a, b, c, 15, 0xfe2ce6e0, 10);
        STEP(I, c, d, a, b, 6, 0xa3014314, 15);
        STEP(I, b, c, d, a, 13, 0x4e0811a1, 21);
        STEP(I, a, b, c, d, 4, 0xf7537e82, 6);
        STEP(I, d, a, b, c, 11, 0xbd3af235, 10);
        STEP(I, c, d, a, b, 2, 0x2ad7d2bb, 15);
        STEP(I, b, c, d, a, 9, 0xeb86d391, 21);
#undef STEP
#undef F
#undef G
#undef H
#undef I
        // Feed-forward: the block's result is added to its input words modulo 2^32.
        a0 += a;
        b0 += b;
        c0 += c;
        d0 += d;
    }
    state_[0] = a0;
    state_[1] = b0;
    state_[2] = c0;
    state_[3] = d0;
}
