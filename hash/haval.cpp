// HAVAL. Constants are the fraction of pi in 32-bit words: the first eight start the state, the
// next 128 are the step constants of passes 2 to 5.
#include "hash/haval.h"

#include <utility>

namespace {

// ResetState starts every digest size from these words. The digest length only comes in through
// the pass count, the trailer bytes in Done, and Fold.
constexpr uint32_t kInitial[8] = {0x243F6A88, 0x85A308D3, 0x13198A2E, 0x03707344,
                                  0xA4093822, 0x299F31D0, 0x082EFA98, 0xEC4E6C89};
constexpr uint32_t kConstants[128] = {
    0x452821E6, 0x38D01377, 0xBE5466CF, 0x34E90C6C, 0xC0AC29B7, 0xC97C50DD, 0x3F84D5B5, 0xB5470917, 0x9216D5D9,
    0x8979FB1B, 0xD1310BA6, 0x98DFB5AC, 0x2FFD72DB, 0xD01ADFB7, 0xB8E1AFED, 0x6A267E96, 0xBA7C9045, 0xF12C7F99,
    0x24A19947, 0xB3916CF7, 0x0801F2E2, 0x858EFC16, 0x636920D8, 0x71574E69, 0xA458FEA3, 0xF4933D7E, 0x0D95748F,
    0x728EB658, 0x718BCD58, 0x82154AEE, 0x7B54A41D, 0xC25A59B5, 0x9C30D539, 0x2AF26013, 0xC5D1B023, 0x286085F0,
    0xCA417918, 0xB8DB38EF, 0x8E79DCB0, 0x603A180E, 0x6C9E0E8B, 0xB01E8A3E, 0xD71577C1, 0xBD314B27, 0x78AF2FDA,
    0x55605C60, 0xE65525F3, 0xAA55AB94, 0x57489862, 0x63E81440, 0x55CA396A, 0x2AAB10B6, 0xB4CC5C34, 0x1141E8CE,
    0xA15486AF, 0x7C72E993, 0xB3EE1411, 0x636FBC2A, 0x2BA9C55D, 0x741831F6, 0xCE5C3E16, 0x9B87931E, 0xAFD6BA33,
    0x6C24CF5C, 0x7A325381, 0x28958677, 0x3B8F4898, 0x6B4BB9AF, 0xC4BFE81B, 0x66282193, 0x61D809CC, 0xFB21A991,
    0x487CAC60, 0x5DEC8032, 0xEF845D5D, 0xE98575B1, 0xDC262302, 0xEB651B88, 0x23893E81, 0xD396ACC5, 0x0F6D6FF3,
    0x83F44239, 0x2E0B4482, 0xA4842004, 0x69C8F04A, 0x9E1F9B5E, 0x21C66842, 0xF6E96C9A, 0x670C9C61, 0xABD388F0,
    0x6A51A0D2, 0xD8542F68, 0x960FA728, 0xAB5133A3, 0x6EEF0B6C, 0x137A3BE4, 0xBA3BF050, 0x7EFB2A98, 0xA1F1651D,
    0x39AF0176, 0x66CA593E, 0x82430E88, 0x8CEE8619, 0x456F9FB4, 0x7D84A5C3, 0x3B8B5EBE, 0xE06F75D8, 0x85C12073,
    0x401A449F, 0x56C16AA6, 0x4ED3AA62, 0x363F7706, 0x1BFEDF72, 0x429B023D, 0x37D0D724, 0xD00A1248, 0xDB0FEAD3,
    0x49F1C09B, 0x075372C9, 0x80991B7B, 0x25D479D8, 0xF6E8DEF7, 0xE3FE501A, 0xB6794C3B, 0x976CE0BD, 0x04C006BA,
    0xC1A94FB6, 0x409F60C4,
};

// Word order of passes 2 to 5 (pass 1 takes the words in order).
constexpr int kOrder[4][32] = {{5,  14, 26, 18, 11, 28, 7,  16, 0,  23, 20, 22, 1, 10, 4,  8,
                                30, 3,  21, 9,  17, 24, 29, 6,  19, 12, 15, 13, 2, 25, 31, 27},
                               {19, 9,  4, 20, 28, 17, 8,  22, 29, 14, 25, 12, 24, 30, 16, 26,
                                31, 15, 7, 3,  1,  0,  18, 27, 13, 6,  21, 10, 23, 11, 5,  2},
                               {24, 4,  0,  14, 2, 7,  28, 23, 26, 6,  30, 20, 18, 25, 19, 3,
                                22, 11, 31, 21, 8, 27, 12, 9,  1,  29, 5,  15, 17, 10, 16, 13},
                               {27, 3, 21, 26, 17, 11, 20, 29, 19, 0,  12, 7,  13, 8, 31, 10,
                                5,  9, 14, 30, 18, 6,  28, 24, 2,  23, 16, 22, 4,  1, 25, 15}};

// s must be between 1 and 31, because a shift by 32 is undefined. Every call in this file passes a
// constant in that range.
inline uint32_t Ror(uint32_t x, int s)
{
    return (x >> s) | (x << (32 - s));
}

// The boolean functions of the five passes, arguments (x6 ... x0).
inline uint32_t F1(uint32_t x6, uint32_t x5, uint32_t x4, uint32_t x3, uint32_t x2, uint32_t x1, uint32_t x0)
{
    return (x1 & (x0 ^ x4)) ^ (x2 & x5) ^ (x3 & x6) ^ x0;
}
inline uint32_t F2(uint32_t x6, uint32_t x5, uint32_t x4, uint32_t x3, uint32_t x2, uint32_t x1, uint32_t x0)
{
    return (x2 & ((x1 & ~x3) ^ (x4 & x5) ^ x6 ^ x0)) ^ (x4 & (x1 ^ x5)) ^ (x3 & x5) ^ x0;
}
inline uint32_t F3(uint32_t x6, uint32_t x5, uint32_t x4, uint32_t x3, uint32_t x2, uint32_t x1, uint32_t x0)
{
    return (x3 & ((x1 & x2) ^ x6 ^ x0)) ^ (x1 & x4) ^ (x2 & x5) ^ x0;
}
inline uint32_t F4(uint32_t x6, uint32_t x5, uint32_t x4, uint32_t x3, uint32_t x2, uint32_t x1, uint32_t x0)
{
    return (x4 & ((x5 & ~x2) ^ (x3 & ~x6) ^ x1 ^ x6 ^ x0)) ^ (x3 & ((x1 & x2) ^ x5 ^ x6)) ^ (x2 & x6) ^ x0;
}
inline uint32_t F5(uint32_t x6, uint32_t x5, uint32_t x4, uint32_t x3, uint32_t x2, uint32_t x1, uint32_t x0)
{
    return (x0 & ((x1 & x2 & x3) ^ ~x5)) ^ (x1 & x4) ^ (x2 & x5) ^ (x3 & x6);
}

// The input permutation of each pass for a given pass count N, applied to (x6 ... x0).
template <int N>
inline uint32_t Phi1(uint32_t x6, uint32_t x5, uint32_t x4, uint32_t x3, uint32_t x2, uint32_t x1, uint32_t x0)
{
    // N is 3, 4 or 5, and the last branch covers 5.
    if constexpr (N == 3)
        return F1(x1, x0, x3, x5, x6, x2, x4);
    else if constexpr (N == 4)
        return F1(x2, x6, x1, x4, x5, x3, x0);
    else
        return F1(x3, x4, x1, x0, x5, x2, x6);
}
template <int N>
inline uint32_t Phi2(uint32_t x6, uint32_t x5, uint32_t x4, uint32_t x3, uint32_t x2, uint32_t x1, uint32_t x0)
{
    if constexpr (N == 3)
        return F2(x4, x2, x1, x0, x5, x3, x6);
    else if constexpr (N == 4)
        return F2(x3, x5, x2, x0, x1, x6, x4);
    else
        return F2(x6, x2, x1, x0, x3, x4, x5);
}
template <int N>
inline uint32_t Phi3(uint32_t x6, uint32_t x5, uint32_t x4, uint32_t x3, uint32_t x2, uint32_t x1, uint32_t x0)
{
    if constexpr (N == 3)
        return F3(x6, x1, x2, x3, x4, x5, x0);
    else if constexpr (N == 4)
        return F3(x1, x4, x3, x6, x0, x2, x5);
    else
        return F3(x2, x6, x0, x4, x3, x1, x5);
}
template <int N>
inline uint32_t Phi4(uint32_t x6, uint32_t x5, uint32_t x4, uint32_t x3, uint32_t x2, uint32_t x1, uint32_t x0)
{
    // There is no N == 3 branch because Compress only runs pass 4 when N is 4 or 5.
    if constexpr (N == 4)
        return F4(x6, x4, x0, x5, x2, x1, x3);
    else
        return F4(x1, x5, x3, x2, x0, x4, x6);
}
template <int N>
inline uint32_t Phi5(uint32_t x6, uint32_t x5, uint32_t x4, uint32_t x3, uint32_t x2, uint32_t x1, uint32_t x0)
{
    // Pass 5 only runs when N is 5, so there is a single permutation.
    return F5(x2, x5, x0, x6, x4, x3, x1);
}

// One step of pass P (1-based) of an N-pass HAVAL, step I (0..31): everything but the data is known at compile
// time, so the passes compile to straight-line code at any optimisation level. Step I writes x7; the words'
// roles turn by one from step to step (x_k of step I is t[(k - I) & 7]) and are back after eight.
template <int N, int P, int I>
inline __attribute__((always_inline)) void Step(uint32_t (&t)[8], const uint32_t* w)
{
    // The index of the word being written falls by one each step. Step 0 writes t[7], step 1
    // writes t[6], step 7 writes t[0], and step 8 writes t[7] again. Over 32 steps each word is
    // rewritten four times.
    constexpr int x0 = (0 - I) & 7, x1 = (1 - I) & 7, x2 = (2 - I) & 7, x3 = (3 - I) & 7;
    constexpr int x4 = (4 - I) & 7, x5 = (5 - I) & 7, x6 = (6 - I) & 7, x7 = (7 - I) & 7;
    // Pass 1 reads w in order. Later passes follow kOrder: for example, pass 3, step 0 reads w[19]
    // and adds kConstants[32].
    constexpr int word = P == 1 ? I : kOrder[P - 2][I];
    constexpr uint32_t k = P == 1 ? 0 : kConstants[(P - 2) * 32 + I];
    // The parts that do not wait for the previous step are summed first.
    const uint32_t rest = Ror(t[x7], 11) + w[word] + k;
    uint32_t f;
    if constexpr (P == 1)
        f = Phi1<N>(t[x6], t[x5], t[x4], t[x3], t[x2], t[x1], t[x0]);
    else if constexpr (P == 2)
        f = Phi2<N>(t[x6], t[x5], t[x4], t[x3], t[x2], t[x1], t[x0]);
    else if constexpr (P == 3)
        f = Phi3<N>(t[x6], t[x5], t[x4], t[x3], t[x2], t[x1], t[x0]);
    else if constexpr (P == 4)
        f = Phi4<N>(t[x6], t[x5], t[x4], t[x3], t[x2], t[x1], t[x0]);
    else
        f = Phi5<N>(t[x6], t[x5], t[x4], t[x3], t[x2], t[x1], t[x0]);
    // The new value is the rotated boolean function plus the old t[x7] rotated by 11, the message
    // word and the constant.
    t[x7] = Ror(f, 7) + rest;
}

// A comma fold runs the steps from I = 0 to 31 strictly left to right. This order matters because
// each step reads words that the previous steps wrote.
template <int N, int P, int... I>
inline __attribute__((always_inline)) void Pass(uint32_t (&t)[8], const uint32_t* w, std::integer_sequence<int, I...>)
{
    (Step<N, P, I>(t, w), ...);
}

// count is the number of 128-byte blocks. Each block is read as 32 words through LoadLE32.
template <int N>
void Compress(uint32_t* state, const uint8_t* blocks, size_t count)
{
    for (; count; --count, blocks += 128) {
        uint32_t w[32];
        for (int i = 0; i < 32; ++i)
            w[i] = LoadLE32(blocks + 4 * i);
        uint32_t t[8];
        // The passes work on a copy so that state still holds the values from before the block for
        // the feed-forward at the end.
        std::memcpy(t, state, sizeof t);
        constexpr auto steps = std::make_integer_sequence<int, 32>{};
        Pass<N, 1>(t, w, steps);
        Pass<N, 2>(t, w, steps);
        Pass<N, 3>(t, w, steps);
        // Passes 4 and 5 are only compiled into the 4- and 5-pass instances.
        if constexpr (N >= 4)
            Pass<N, 4>(t, w, steps);
        if constexpr (N == 5)
            Pass<N, 5>(t, w, steps);
        for (int k = 0; k < 8; ++k)
            state[k] += t[k];
    }
}

} // namespace

// The array length equals this class's digest size of 32 bytes. Each shorter class below has its
// own array of its own digest length.
const uint8_t* THashHaval256::StaticTestVector()
{
    static const uint8_t v[32] = {0x97, 0x6c, 0xd6, 0x25, 0x4c, 0x33, 0x79, 0x69, 0xe5, 0x91, 0x3b,
                                  0x15, 0x83, 0x92, 0xa2, 0x92, 0x1a, 0xf1, 0x6f, 0xca, 0x51, 0xf5,
                                  0x60, 0x1d, 0x48, 0x6e, 0x0a, 0x9d, 0xe0, 0x11, 0x56, 0xe7};
    return v;
}

// The state is set here as well as in Init, so DigestKey returns defined values even before the
// first Init.
THashHaval256::THashHaval256(std::shared_ptr<TProcessor> processor) : THash(std::move(processor))
{
    ResetState();
}

// Only the chaining words are cleared here.
THashHaval256::~THashHaval256()
{
    SecureZero(state_, sizeof state_);
}

// DigestSize goes through the virtual Class(), so each derived class gets its pass count without
// any code of its own. For example, 16 or 20 bytes give 3 passes, 24 or 28 give 4, and 32 gives 5.
int THashHaval256::Passes() const
{
    const size_t size = DigestSize();
    return size <= 20 ? 3 : size <= 28 ? 4 : 5;
}

void THashHaval256::ResetState()
{
    std::memcpy(state_, kInitial, sizeof state_);
}

// The state has to be reset before THash::Init, because the MAC's init step changes the starting
// state. Resetting after it would erase the key.
void THashHaval256::Init()
{
    buffer_.Reset();
    ResetState();
    THash::Init();
}

// Null or empty input returns early. buffer_ keeps partial blocks and passes whole blocks on, and
// the lambda hands its second argument to Transform as a block count.
void THashHaval256::Calc(const void* buffer, size_t size)
{
    if (!buffer || !size)
        return;
    buffer_.Feed(buffer, size, [this](const uint8_t* p, size_t n) { Transform(p, n); });
}

// Passes() is worked out again on every call. It is always the same for one object because it
// depends only on the class.
void THashHaval256::Transform(const uint8_t* blocks, size_t count)
{
    switch (Passes()) {
        case 3:
            return Compress<3>(state_, blocks, count);
        case 4:
            return Compress<4>(state_, blocks, count);
        default:
            return Compress<5>(state_, blocks, count);
    }
}

// Folds the extra words d[4] to d[7] into the first DigestSize / 4 words, so the digest sits at
// the front of state_.
void THashHaval256::Fold()
{
    uint32_t* d = state_;
    switch (DigestSize()) {
        // Each of d[0] to d[3] takes one byte from each of d[4] to d[7], rotated into place.
        case 16: {
            uint32_t t = (d[7] & 0x000000FF) | (d[6] & 0xFF000000) | (d[5] & 0x00FF0000) | (d[4] & 0x0000FF00);
            d[0] += Ror(t, 8);
            t = (d[7] & 0x0000FF00) | (d[6] & 0x000000FF) | (d[5] & 0xFF000000) | (d[4] & 0x00FF0000);
            d[1] += Ror(t, 16);
            t = (d[7] & 0x00FF0000) | (d[6] & 0x0000FF00) | (d[5] & 0x000000FF) | (d[4] & 0xFF000000);
            d[2] += Ror(t, 24);
            t = (d[7] & 0xFF000000) | (d[6] & 0x00FF0000) | (d[5] & 0x0000FF00) | (d[4] & 0x000000FF);
            d[3] += t;
            break;
        }
        // d[5] to d[7] are each cut into pieces of 6, 6, 7, 6 and 7 bits, which adds up to 32.
        // Each of the five output words takes one piece of each.
        case 20: {
            uint32_t t = (d[7] & 0x3F) | (d[6] & (0x7Fu << 25)) | (d[5] & (0x3Fu << 19));
            d[0] += Ror(t, 19);
            t = (d[7] & (0x3Fu << 6)) | (d[6] & 0x3F) | (d[5] & (0x7Fu << 25));
            d[1] += Ror(t, 25);
            t = (d[7] & (0x7Fu << 12)) | (d[6] & (0x3Fu << 6)) | (d[5] & 0x3F);
            d[2] += t;
            t = (d[7] & (0x3Fu << 19)) | (d[6] & (0x7Fu << 12)) | (d[5] & (0x3Fu << 6));
            d[3] += t >> 6;
            t = (d[7] & (0x7Fu << 25)) | (d[6] & (0x3Fu << 19)) | (d[5] & (0x7Fu << 12));
            d[4] += t >> 12;
            break;
        }
        // d[6] and d[7] are each cut into pieces of 5, 5, 6, 5, 5 and 6 bits, which adds up to 32.
        case 24: {
            uint32_t t = (d[7] & 0x1F) | (d[6] & (0x3Fu << 26));
            d[0] += Ror(t, 26);
            t = (d[7] & (0x1Fu << 5)) | (d[6] & 0x1F);
            d[1] += t;
            t = (d[7] & (0x3Fu << 10)) | (d[6] & (0x1Fu << 5));
            d[2] += t >> 5;
            t = (d[7] & (0x1Fu << 16)) | (d[6] & (0x3Fu << 10));
            d[3] += t >> 10;
            t = (d[7] & (0x1Fu << 21)) | (d[6] & (0x1Fu << 16));
            d[4] += t >> 16;
            t = (d[7] & (0x3Fu << 26)) | (d[6] & (0x1Fu << 21));
            d[5] += t >> 21;
            break;
        }
        // d[7] is split into pieces of 5, 5, 4, 5, 4, 5 and 4 bits, which adds up to 32. These are
        // added to d[0] to d[6].
        case 28:
            d[0] += (d[7] >> 27) & 0x1F;
            d[1] += (d[7] >> 22) & 0x1F;
            d[2] += (d[7] >> 18) & 0x0F;
            d[3] += (d[7] >> 13) & 0x1F;
            d[4] += (d[7] >> 9) & 0x0F;
            d[5] += (d[7] >> 4) & 0x1F;
            d[6] += d[7] & 0x0F;
            break;
        // A 32-byte digest keeps all eight words, so nothing is folded.
        default:
            break;
    }
}

void THashHaval256::Done()
{
    // Pad byte 1, zeros up to the last 10 bytes of a block, then version, passes and digest length,
    // and the 64-bit bit count.
    uint8_t* b = buffer_.Buffer();
    size_t p = buffer_.Pending();
    b[p++] = 0x01;
    // If the pad byte leaves more than 118 bytes used, the 10-byte trailer no longer fits. For
    // example, 118 pending bytes become p = 119, so this block is zero-filled and compressed, and
    // the trailer goes in a second block. With 117 pending bytes, p becomes 118 and the memset
    // below clears nothing.
    if (p > 118) {
        std::memset(b + p, 0, 128 - p);
        Transform(b, 1);
        p = 0;
    }
    std::memset(b + p, 0, 118 - p);
    // For a 32-byte digest, bits is 256. b[118] is then (0 << 6) | (5 << 3) | 1 = 0x29 and b[119]
    // is 64. For 16 bytes, b[118] is 0x19 and b[119] is 32.
    const uint32_t bits = static_cast<uint32_t>(DigestSize() * 8);
    b[118] = static_cast<uint8_t>(((bits & 3) << 6) | ((Passes() & 7) << 3) | 1);
    b[119] = static_cast<uint8_t>(bits >> 2);
    // The message length in bits is stored little-endian in the last eight bytes.
    const uint64_t count = buffer_.Count() * 8;
    for (int i = 0; i < 8; ++i)
        b[120 + i] = static_cast<uint8_t>(count >> (8 * i));
    Transform(b, 1);
    // Fold has to come after the last Transform. THash::Done runs last, so it sees the final
    // digest.
    buffer_.Clear();
    Fold();
    THash::Done();
}

const uint8_t* THashHaval224::StaticTestVector()
{
    static const uint8_t v[28] = {0x12, 0x4c, 0x43, 0xd2, 0xba, 0x48, 0x84, 0x59, 0x9d, 0x01, 0x3e, 0x8c, 0x87, 0x2b,
                                  0xfe, 0xa4, 0xc8, 0x8b, 0x0b, 0x6b, 0xf6, 0x30, 0x39, 0x74, 0xcb, 0xe0, 0x4e, 0x68};
    return v;
}

const uint8_t* THashHaval192::StaticTestVector()
{
    static const uint8_t v[24] = {0x7e, 0x29, 0x88, 0x1e, 0xd0, 0x5c, 0x91, 0x59, 0x03, 0xdd, 0x5e, 0x24,
                                  0xa8, 0xe8, 0x1c, 0xde, 0x5d, 0x91, 0x01, 0x42, 0xae, 0x66, 0x20, 0x7c};
    return v;
}

const uint8_t* THashHaval160::StaticTestVector()
{
    static const uint8_t v[20] = {0xb2, 0x1e, 0x87, 0x6c, 0x4d, 0x39, 0x1e, 0x2a, 0x89, 0x76,
                                  0x61, 0x14, 0x9d, 0x83, 0x57, 0x6b, 0x55, 0x30, 0xa0, 0x89};
    return v;
}

const uint8_t* THashHaval128::StaticTestVector()
{
    static const uint8_t v[16] = {0x9e, 0x40, 0xed, 0x88, 0x3f, 0xb6, 0x3e, 0x98,
                                  0x5d, 0x29, 0x9b, 0x40, 0xcd, 0xa2, 0xb8, 0xf2};
    return v;
}
