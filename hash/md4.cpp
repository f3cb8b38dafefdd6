// MD4 (RFC 1320) and the shared buffering of its descendants.
#include "hash/md4.h"

// THashMD4::ResetState copies words 0..3, which MD5 inherits. The RIPEMD-160 reset takes words
// 0..4, the RIPEMD-256 reset takes 0..3 with 5..8, and the RIPEMD-320 reset takes all ten.
const uint32_t kMD4InitialWords[10] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0,
                                       0x76543210, 0xFEDCBA98, 0x89ABCDEF, 0x01234567, 0x3C2D1E0F};

// The 16 bytes match StaticDigestSize. The array is static, so the returned pointer stays valid
// for the whole run.
const uint8_t* THashMD4::StaticTestVector()
{
    static const uint8_t v[16] = {0xa4, 0x48, 0x01, 0x7a, 0xaf, 0x21, 0xd8, 0x52,
                                  0x5f, 0xc1, 0x0a, 0xe8, 0x7a, 0xa6, 0x72, 0x9d};
    return v;
}

THashMD4::THashMD4(std::shared_ptr<TProcessor> processor) : THash(std::move(processor))
{
    // A virtual call made during construction reaches THashMD4::ResetState, never an override.
    // Descendants with other initial words therefore call their own ResetState again in their
    // constructors.
    ResetState();
}

THashMD4::~THashMD4()
{
    // DigestKey exposes state_ as the digest, so the chaining words are wiped before the object's
    // memory is released.
    SecureZero(state_, sizeof state_);
}

void THashMD4::ResetState()
{
    // All 16 words are cleared first, so the twelve words MD4 leaves unused keep nothing from an
    // earlier message.
    SecureZero(state_, sizeof state_);
    std::memcpy(state_, kMD4InitialWords, 4 * sizeof(uint32_t));
}

void THashMD4::Init()
{
    buffer_.Reset();
    ResetState();
    THash::Init();
}

void THashMD4::Calc(const void* buffer, size_t size)
{
    // A null pointer or a zero size returns before the buffer sees anything, so neither changes
    // the running hash.
    if (!buffer || !size)
        return;
    // Transform reads the callback's n as a count of 64-byte blocks and steps 64 bytes per count.
    buffer_.Feed(buffer, size, [this](const uint8_t* p, size_t n) { Transform(p, n); });
}

void THashMD4::Done()
{
    // Pad byte and length order are virtual so descendants can change the padding; MD4 pads with
    // 0x80 and a little-endian length. The padded blocks pass through Transform before FinishState
    // and the base Done see the state.
    buffer_.Finish(PadByte(), BigEndianLength(), [this](const uint8_t* p, size_t n) { Transform(p, n); });
    FinishState();
    THash::Done();
}

namespace {

inline uint32_t Rol(uint32_t x, int s)
{
    // The shifts used in this file run from 3 to 19, so neither shift is by 0 or 32.
    return (x << s) | (x >> (32 - s));
}

} // namespace

void THashMD4::Transform(const uint8_t* blocks, size_t count)
{
    uint32_t a0 = state_[0], b0 = state_[1], c0 = state_[2], d0 = state_[3];
    // The chaining words stay in locals across all blocks and are written back to state_ once,
    // after the last block.
    for (; count; --count, blocks += 64) {
        uint32_t x[16];
        for (int i = 0; i < 16; ++i)
            x[i] = LoadLE32(blocks + 4 * i);
        uint32_t a = a0, b = b0, c = c0, d = d0;
#define F(x, y, z) (((x) & (y)) | (~(x) & (z)))
#define G(x, y, z) (((x) & (y)) | ((x) & (z)) | ((y) & (z)))
#define H(x, y, z) ((x) ^ (y) ^ (z))
#define R1(a, b, c, d, k, s) a = Rol(a + F(b, c, d) + x[k], s)
#define R2(a, b, c, d, k, s) a = Rol(a + G(b, c, d) + x[k] + 0x5A827999u, s)
#define R3(a, b, c, d, k, s) a = Rol(a + H(b, c, d) + x[k] + 0x6ED9EBA1u, s)
        // Round 1 takes the words in order 0..15. Each group of four steps rotates the roles a, d,
        // c, b with shifts 3, 7, 11 and 19.
        for (int i = 0; i < 16; i += 4) {
            R1(a, b, c, d, i, 3);
            R1(d, a, b, c, i + 1, 7);
            R1(c, d, a, b, i + 2, 11);
            R1(b, c, d, a, i + 3, 19);
        }
        // Round 2 walks the words by column: i = 0 gives words 0, 4, 8, 12, then i = 1 gives words
        // 1, 5, 9, 13.
        for (int i = 0; i < 4; ++i) {
            R2(a, b, c, d, i, 3);
            R2(d, a, b, c, i + 4, 5);
            R2(c, d, a, b, i + 8, 9);
            R2(b, c, d, a, i + 12, 13);
        }
        // With offsets 0, 8, 4, 12, this order gives the word sequence 0, 8, 4, 12, 2, 10, 6, 14,
        // 1, 9, 5, 13, 3, 11, 7, 15.
        static const int order[4] = {0, 2, 1, 3};
        for (int j = 0; j < 4; ++j) {
            const int i = order[j];
            R3(a, b, c, d, i, 3);
            R3(d, a, b, c, i + 8, 9);
            R3(c, d, a, b, i + 4, 11);
            R3(b, c, d, a, i + 12, 15);
        }
#undef F
#undef G
#undef H
#undef R1
#undef R2
#undef R3
        // Each block's result is added to its input words modulo 2^32, which chains it to the next
        // block.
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
