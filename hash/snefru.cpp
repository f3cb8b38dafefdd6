// Snefru-256: words are big-endian; the last block is zero-filled and followed by a block that holds
// the bit count.
#include "hash/snefru.h"

namespace {

// Each pass takes two 256-entry boxes, so eight passes span all 16*256 entries of kSnefruSBoxes.
constexpr int kPasses = 8;

template <int S>
inline uint32_t Ror(uint32_t x)
{
    // S must be 1 to 31; the rounds use 8, 16 and 24.
    return (x >> S) | (x << (32 - S));
}

// Each word's low byte picks an S-box entry that goes into both neighbours; words 0-1, 4-5 ... use the pass's
// first box, words 2-3, 6-7 ... its second. Written out, so the sixteen words stay in registers or fixed slots.
#define SNEFRU_STEP(prev, cur, next, box)       \
    {                                           \
        const uint32_t entry = box[cur & 0xFF]; \
        prev ^= entry;                          \
        next ^= entry;                          \
    }
// clang-format off
#define SNEFRU_ROUND(S)                                                                          \
    SNEFRU_STEP(b15, b0, b1, box0) SNEFRU_STEP(b0, b1, b2, box0) SNEFRU_STEP(b1, b2, b3, box1)    \
    SNEFRU_STEP(b2, b3, b4, box1) SNEFRU_STEP(b3, b4, b5, box0) SNEFRU_STEP(b4, b5, b6, box0)     \
    SNEFRU_STEP(b5, b6, b7, box1) SNEFRU_STEP(b6, b7, b8, box1) SNEFRU_STEP(b7, b8, b9, box0)     \
    SNEFRU_STEP(b8, b9, b10, box0) SNEFRU_STEP(b9, b10, b11, box1) SNEFRU_STEP(b10, b11, b12, box1) \
    SNEFRU_STEP(b11, b12, b13, box0) SNEFRU_STEP(b12, b13, b14, box0)                             \
    SNEFRU_STEP(b13, b14, b15, box1) SNEFRU_STEP(b14, b15, b0, box1)                              \
    b0 = Ror<S>(b0); b1 = Ror<S>(b1); b2 = Ror<S>(b2); b3 = Ror<S>(b3);                           \
    b4 = Ror<S>(b4); b5 = Ror<S>(b5); b6 = Ror<S>(b6); b7 = Ror<S>(b7);                           \
    b8 = Ror<S>(b8); b9 = Ror<S>(b9); b10 = Ror<S>(b10); b11 = Ror<S>(b11);                       \
    b12 = Ror<S>(b12); b13 = Ror<S>(b13); b14 = Ror<S>(b14); b15 = Ror<S>(b15);
// clang-format on

void Compress(uint32_t* state, const uint32_t* input)
{
    // The sixteen words are the eight chaining words followed by the eight input words.
    uint32_t b0 = state[0], b1 = state[1], b2 = state[2], b3 = state[3];
    uint32_t b4 = state[4], b5 = state[5], b6 = state[6], b7 = state[7];
    uint32_t b8 = input[0], b9 = input[1], b10 = input[2], b11 = input[3];
    uint32_t b12 = input[4], b13 = input[5], b14 = input[6], b15 = input[7];
    // A pass's rotations total 64 bits. Each round's low byte is byte 0, then 2, then 3, then 1 of
    // the word as it entered, and the words end the pass unrotated.
    for (int pass = 0; pass < kPasses; ++pass) {
        // Pass p uses boxes 2p and 2p+1; for pass 3 they start at entries 1536 and 1792.
        const uint32_t* box0 = kSnefruSBoxes + (2 * pass) * 256;
        const uint32_t* box1 = box0 + 256;
        SNEFRU_ROUND(16)
        SNEFRU_ROUND(8)
        SNEFRU_ROUND(16)
        SNEFRU_ROUND(24)
    }
    // The words fold back in reverse order: state[0] takes b15 and state[7] takes b8, the words
    // that began as the input block.
    state[0] ^= b15;
    state[1] ^= b14;
    state[2] ^= b13;
    state[3] ^= b12;
    state[4] ^= b11;
    state[5] ^= b10;
    state[6] ^= b9;
    state[7] ^= b8;
}

#undef SNEFRU_ROUND
#undef SNEFRU_STEP

} // namespace

const uint8_t* THashSnefru::StaticTestVector()
{
    static const uint8_t v[32] = {0x7d, 0x03, 0x32, 0x05, 0x64, 0x7a, 0x2a, 0xf3, 0xdc, 0x83, 0x39,
                                  0xf6, 0xcb, 0x25, 0x64, 0x3c, 0x33, 0xeb, 0xc6, 0x22, 0xd3, 0x29,
                                  0x79, 0xc4, 0xb6, 0x12, 0xb0, 0x2c, 0x49, 0x03, 0x03, 0x1b};
    return v;
}

THashSnefru::THashSnefru(std::shared_ptr<TProcessor> processor) : THash(std::move(processor)) {}

THashSnefru::~THashSnefru()
{
    SecureZero(state_, sizeof state_);
    SecureZero(digest_, sizeof digest_);
}

void THashSnefru::Init()
{
    buffer_.Reset();
    SecureZero(state_, sizeof state_);
    SecureZero(digest_, sizeof digest_);
    THash::Init();
}

void THashSnefru::Transform(const uint8_t* blocks, size_t count)
{
    for (; count; --count, blocks += 32) {
        uint32_t input[8];
        for (int i = 0; i < 8; ++i)
            input[i] = LoadBE32(blocks + 4 * i);
        Compress(state_, input);
    }
}

void THashSnefru::Calc(const void* buffer, size_t size)
{
    // Empty or null input returns before digest_ or state_ is touched.
    if (!buffer || !size)
        return;
    // The digest bytes take part in the chain (a MAC key is XORed into them): they are the state.
    for (int i = 0; i < 8; ++i)
        state_[i] = LoadBE32(digest_ + 4 * i);
    // Whole blocks go through Transform. A partial tail stays in buffer_ until more input comes or
    // Done runs.
    buffer_.Feed(buffer, size, [this](const uint8_t* p, size_t n) { Transform(p, n); });
    for (int i = 0; i < 8; ++i) {
        // The words are written back so the next Calc or Done reads the same words through
        // LoadBE32.
        const uint32_t v = __builtin_bswap32(state_[i]);
        std::memcpy(digest_ + 4 * i, &v, 4);
    }
}

void THashSnefru::Done()
{
    // The chain lives in digest_ between calls, so it is reloaded here, as in Calc.
    for (int i = 0; i < 8; ++i)
        state_[i] = LoadBE32(digest_ + 4 * i);
    uint8_t* pending = buffer_.Buffer();
    const size_t p = buffer_.Pending();
    // The tail is zero-filled with no marker byte, and with nothing pending no extra block is
    // made. A 40-byte input gives one block in Calc, then 8 bytes plus 24 zeros here, then the
    // count block holding 320.
    if (p) {
        std::memset(pending + p, 0, 32 - p);
        Transform(pending, 1);
    }
    uint8_t last[32] = {};
    // The bit count goes big-endian into bytes 24-31; bytes 0-23 stay zero.
    const uint64_t bits = buffer_.Count() * 8;
    for (int i = 0; i < 8; ++i)
        last[24 + i] = static_cast<uint8_t>(bits >> (56 - 8 * i));
    Transform(last, 1);
    buffer_.Clear();
    for (int i = 0; i < 8; ++i) {
        const uint32_t v = __builtin_bswap32(state_[i]);
        std::memcpy(digest_ + 4 * i, &v, 4);
    }
    THash::Done();
}
