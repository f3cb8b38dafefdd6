// Sapphire II hashes. The completion is this library's own: a size-dependent run of 256 bytes, then a
// block naming the construction and the bit count, whose cipher bytes form the digest.
#include "hash/sapphire.h"

THashSapphire320::THashSapphire320(std::shared_ptr<TProcessor> processor) : THash(std::move(processor))
{
    ResetState();
}

THashSapphire320::~THashSapphire320()
{
    SecureZero(cards_, sizeof cards_);
    SecureZero(digest_, sizeof digest_);
}

void THashSapphire320::ResetState()
{
    for (int i = 0; i < 256; ++i) cards_[i] = static_cast<uint8_t>(255 - i);
    rotor_ = 1;
    ratchet_ = 3;
    avalanche_ = 5;
    lastPlain_ = 7;
    lastCipher_ = 11;
    count_ = 0;
    SecureZero(digest_, sizeof digest_);
}

void THashSapphire320::Init()
{
    ResetState();
    THash::Init();
}

uint8_t THashSapphire320::Feed(uint8_t b)
{
    ratchet_ = static_cast<uint8_t>(ratchet_ + cards_[rotor_++]);
    const uint8_t swap = cards_[lastCipher_];
    cards_[lastCipher_] = cards_[ratchet_];
    cards_[ratchet_] = cards_[lastPlain_];
    cards_[lastPlain_] = cards_[rotor_];
    cards_[rotor_] = swap;
    avalanche_ = static_cast<uint8_t>(avalanche_ + cards_[swap]);
    lastCipher_ = static_cast<uint8_t>(
        b ^ cards_[static_cast<uint8_t>(cards_[avalanche_] + cards_[rotor_])] ^
        cards_[cards_[static_cast<uint8_t>(cards_[lastPlain_] + cards_[lastCipher_] + cards_[ratchet_])]]);
    lastPlain_ = b;
    ++count_;
    return lastCipher_;
}

void THashSapphire320::Calc(const void* buffer, size_t size)
{
    if (!buffer) return;
    auto p = static_cast<const uint8_t*>(buffer);
    for (size_t i = 0; i < size; ++i) Feed(p[i]);
}

void THashSapphire320::Done()
{
    const size_t size = DigestSize();
    uint8_t b = static_cast<uint8_t>(size);
    for (int i = 255; i >= 0; --i) {
        b ^= static_cast<uint8_t>(i);
        Feed(b);
    }
    uint8_t block[40] = {0x80, 2, 0, static_cast<uint8_t>(size), 1, 3, 5, 7, 11};
    const uint64_t bits = count_ * 8;
    for (int i = 0; i < 8; ++i) block[9 + i] = static_cast<uint8_t>(bits >> (8 * i));
    for (size_t j = 0; j < size; ++j) digest_[j] ^= Feed(block[j]);
    THash::Done();
}

const uint8_t* THashSapphire320::StaticTestVector()
{
    static const uint8_t v[40] = {};
    return v;
}

const uint8_t* THashSapphire288::StaticTestVector()
{
    static const uint8_t v[36] = {};
    return v;
}

const uint8_t* THashSapphire256::StaticTestVector()
{
    static const uint8_t v[32] = {};
    return v;
}

const uint8_t* THashSapphire224::StaticTestVector()
{
    static const uint8_t v[28] = {};
    return v;
}

const uint8_t* THashSapphire192::StaticTestVector()
{
    static const uint8_t v[24] = {};
    return v;
}

const uint8_t* THashSapphire160::StaticTestVector()
{
    static const uint8_t v[20] = {};
    return v;
}

const uint8_t* THashSapphire128::StaticTestVector()
{
    static const uint8_t v[16] = {};
    return v;
}
