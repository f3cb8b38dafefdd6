// Tiger: the three 64-bit chaining words are the digest, least significant byte first.
#include "hash/tiger.h"

namespace {

// The four S-boxes are consecutive 256-entry slices of one table.
const uint64_t* const T1 = kTigerSBoxes;
const uint64_t* const T2 = kTigerSBoxes + 256;
const uint64_t* const T3 = kTigerSBoxes + 512;
const uint64_t* const T4 = kTigerSBoxes + 768;

// The message word enters c; the even-numbered bytes of c select entries subtracted from a, the
// odd-numbered ones entries added to b, and b is then scaled by the pass multiplier, all with
// 64-bit wraparound.
template <uint64_t Mul>
inline void Round(uint64_t& a, uint64_t& b, uint64_t& c, uint64_t x)
{
    c ^= x;
    a -= T1[c & 0xFF] ^ T2[(c >> 16) & 0xFF] ^ T3[(c >> 32) & 0xFF] ^ T4[(c >> 48) & 0xFF];
    b += T4[(c >> 8) & 0xFF] ^ T3[(c >> 24) & 0xFF] ^ T2[(c >> 40) & 0xFF] ^ T1[(c >> 56) & 0xFF];
    b *= Mul;
}

// Eight rounds, one per message word, rotating the roles of the three registers each round.
template <uint64_t Mul>
inline void Pass(uint64_t& a, uint64_t& b, uint64_t& c, const uint64_t* x)
{
    Round<Mul>(a, b, c, x[0]);
    Round<Mul>(b, c, a, x[1]);
    Round<Mul>(c, a, b, x[2]);
    Round<Mul>(a, b, c, x[3]);
    Round<Mul>(b, c, a, x[4]);
    Round<Mul>(c, a, b, x[5]);
    Round<Mul>(a, b, c, x[6]);
    Round<Mul>(b, c, a, x[7]);
}

// Stirs the eight message words between passes, so each pass sees different input.
inline void KeySchedule(uint64_t* x)
{
    x[0] -= x[7] ^ 0xA5A5A5A5A5A5A5A5ULL;
    x[1] ^= x[0];
    x[2] += x[1];
    x[3] -= x[2] ^ ((~x[1]) << 19);
    x[4] ^= x[3];
    x[5] += x[4];
    x[6] -= x[5] ^ ((~x[4]) >> 23);
    x[7] ^= x[6];
    x[0] += x[7];
    x[1] -= x[0] ^ ((~x[7]) << 19);
    x[2] ^= x[1];
    x[3] += x[2];
    x[4] -= x[3] ^ ((~x[2]) >> 23);
    x[5] ^= x[4];
    x[6] += x[5];
    x[7] -= x[6] ^ 0x0123456789ABCDEFULL;
}

} // namespace

const uint8_t* THashTiger::StaticTestVector()
{
    static const uint8_t v[24] = {0x2a, 0xab, 0x14, 0x84, 0xe8, 0xc1, 0x58, 0xf2, 0xbf, 0xb8, 0xc5, 0xff,
                                  0x41, 0xb5, 0x7a, 0x52, 0x51, 0x29, 0x13, 0x1c, 0x95, 0x7b, 0x5f, 0x93};
    return v;
}

THashTiger::THashTiger(std::shared_ptr<TProcessor> processor) : THashMD4(std::move(processor))
{
    // Calling it here sets Tiger's starting words; a virtual call made while THashMD4 is being
    // built cannot reach this override.
    ResetState();
}

void THashTiger::SetRounds(int rounds)
{
    if (rounds >= 3 && rounds <= 32)
        rounds_ = rounds;
}

void THashTiger::ResetState()
{
    // The whole inherited state is cleared before the three chaining words are written over its
    // start.
    SecureZero(state_, sizeof state_);
    const uint64_t init[3] = {0x0123456789ABCDEFULL, 0xFEDCBA9876543210ULL, 0xF096A5B4C3B2E187ULL};
    std::memcpy(state_, init, sizeof init);
}

void THashTiger::Transform(const uint8_t* blocks, size_t count)
{
    uint64_t h[3];
    std::memcpy(h, state_, sizeof h);
    // Blocks are 64 bytes, read as eight little-endian words; the chaining words live in h and are
    // stored back once, after the last block.
    for (; count; --count, blocks += 64) {
        uint64_t x[8];
        for (int i = 0; i < 8; ++i)
            x[i] = LoadLE64(blocks + 8 * i);
        uint64_t a = h[0], b = h[1], c = h[2];
        Pass<5>(a, b, c, x);
        KeySchedule(x);
        Pass<7>(c, a, b, x);
        KeySchedule(x);
        Pass<9>(b, c, a, x);
        // Passes past the third reuse multiplier 9 and rotate the registers, so the next pass
        // starts on a different one.
        for (int pass = 3; pass < rounds_; ++pass) {
            KeySchedule(x);
            Pass<9>(a, b, c, x);
            const uint64_t t = a;
            a = c;
            c = b;
            b = t;
        }
        // The feed-forward combines each register with its old chaining word by xor, subtraction
        // from b, and addition respectively.
        h[0] ^= a;
        h[1] = b - h[1];
        h[2] += c;
    }
    std::memcpy(state_, h, sizeof h);
}
