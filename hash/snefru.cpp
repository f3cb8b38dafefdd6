// Snefru-256: words are big-endian; the last block is zero-filled and followed by a block that holds
// the bit count.
#include "hash/snefru.h"

namespace {

constexpr int kPasses = 8;

inline uint32_t Ror(uint32_t x, int s) { return (x >> s) | (x << (32 - s)); }

void Compress(uint32_t* state, const uint32_t* input)
{
    uint32_t block[16];
    for (int i = 0; i < 8; ++i) block[i] = state[i];
    for (int i = 0; i < 8; ++i) block[8 + i] = input[i];
    static const int shifts[4] = {16, 8, 16, 24};
    for (int pass = 0; pass < kPasses; ++pass) {
        const uint32_t* box0 = kSnefruSBoxes + (2 * pass) * 256;
        const uint32_t* box1 = box0 + 256;
        for (int byteInWord = 0; byteInWord < 4; ++byteInWord) {
            for (int i = 0; i < 16; ++i) {
                const uint32_t entry = ((i >> 1) & 1 ? box1 : box0)[block[i] & 0xFF];
                block[(i - 1) & 15] ^= entry;
                block[(i + 1) & 15] ^= entry;
            }
            for (int i = 0; i < 16; ++i) block[i] = Ror(block[i], shifts[byteInWord]);
        }
    }
    for (int i = 0; i < 8; ++i) state[i] ^= block[15 - i];
}

}  // namespace

const uint8_t* THashSnefru::StaticTestVector()
{
    static const uint8_t v[32] = {0x7d, 0x03, 0x32, 0x05, 0x64, 0x7a, 0x2a, 0xf3, 0xdc, 0x83, 0x39, 0xf6, 0xcb, 0x25, 0x64, 0x3c,
                                  0x33, 0xeb, 0xc6, 0x22, 0xd3, 0x29, 0x79, 0xc4, 0xb6, 0x12, 0xb0, 0x2c, 0x49, 0x03, 0x03, 0x1b};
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
        for (int i = 0; i < 8; ++i) input[i] = LoadBE32(blocks + 4 * i);
        Compress(state_, input);
    }
}

void THashSnefru::Calc(const void* buffer, size_t size)
{
    if (!buffer || !size) return;
    // The digest bytes take part in the chain (a MAC key is XORed into them): they are the state.
    for (int i = 0; i < 8; ++i) state_[i] = LoadBE32(digest_ + 4 * i);
    buffer_.Feed(buffer, size, [this](const uint8_t* p, size_t n) { Transform(p, n); });
    for (int i = 0; i < 8; ++i) {
        const uint32_t v = __builtin_bswap32(state_[i]);
        std::memcpy(digest_ + 4 * i, &v, 4);
    }
}

void THashSnefru::Done()
{
    for (int i = 0; i < 8; ++i) state_[i] = LoadBE32(digest_ + 4 * i);
    uint8_t* pending = buffer_.Buffer();
    const size_t p = buffer_.Pending();
    if (p) {
        std::memset(pending + p, 0, 32 - p);
        Transform(pending, 1);
    }
    uint8_t last[32] = {};
    const uint64_t bits = buffer_.Count() * 8;
    for (int i = 0; i < 8; ++i) last[24 + i] = static_cast<uint8_t>(bits >> (56 - 8 * i));
    Transform(last, 1);
    buffer_.Clear();
    for (int i = 0; i < 8; ++i) {
        const uint32_t v = __builtin_bswap32(state_[i]);
        std::memcpy(digest_ + 4 * i, &v, 4);
    }
    THash::Done();
}
