// Sapphire II hashes. The completion is this library's own: a size-dependent run of 256 bytes, then a
// block naming the construction and the bit count, whose cipher bytes form the digest.
#include "hash/sapphire.h"

THashSapphire320::THashSapphire320(std::shared_ptr<TProcessor> processor) : THash(std::move(processor))
{
    // The constructor resets the state, so a hash used without Init still starts from the fixed
    // deck and indices.
    ResetState();
}

THashSapphire320::~THashSapphire320()
{
    SecureZero(cards_, sizeof cards_);
    SecureZero(digest_, sizeof digest_);
}

void THashSapphire320::ResetState()
{
    for (int i = 0; i < 256; ++i)
        cards_[i] = static_cast<uint8_t>(255 - i);
    rotor_ = 1;
    ratchet_ = 3;
    avalanche_ = 5;
    lastPlain_ = 7;
    lastCipher_ = 11;
    count_ = 0;
    // Done XORs cipher bytes into digest_, so digest_ must start at zero for the result to be
    // exactly those bytes.
    SecureZero(digest_, sizeof digest_);
}

void THashSapphire320::Init()
{
    ResetState();
    THash::Init();
}

uint8_t THashSapphire320::Feed(uint8_t b)
{
    // rotor_ is a uint8_t, so the post-increment wraps 255 to 0. The card is read at the old
    // rotor_, while the swap below uses the new one.
    ratchet_ = static_cast<uint8_t>(ratchet_ + cards_[rotor_++]);
    // Four cards rotate: lastCipher_'s card goes to rotor_, rotor_'s to lastPlain_, lastPlain_'s
    // to ratchet_ and ratchet_'s to lastCipher_.
    const uint8_t swap = cards_[lastCipher_];
    cards_[lastCipher_] = cards_[ratchet_];
    cards_[ratchet_] = cards_[lastPlain_];
    cards_[lastPlain_] = cards_[rotor_];
    cards_[rotor_] = swap;
    avalanche_ = static_cast<uint8_t>(avalanche_ + cards_[swap]);
    // The casts take every sum modulo 256. The cipher byte and the plain byte are kept, so the
    // next call's swap and output depend on this byte.
    lastCipher_ = static_cast<uint8_t>(
        b ^ cards_[static_cast<uint8_t>(cards_[avalanche_] + cards_[rotor_])] ^
        cards_[cards_[static_cast<uint8_t>(cards_[lastPlain_] + cards_[lastCipher_] + cards_[ratchet_])]]);
    lastPlain_ = b;
    ++count_;
    return lastCipher_;
}

void THashSapphire320::Calc(const void* buffer, size_t size)
{
    if (!buffer)
        return;
    auto p = static_cast<const uint8_t*>(buffer);
    for (size_t i = 0; i < size; ++i)
        Feed(p[i]);
}

void THashSapphire320::Done()
{
    const size_t size = DigestSize();
    uint8_t b = static_cast<uint8_t>(size);
    // The run depends on the digest size. For a 20-byte digest b starts at 20 and feeds 20^255 =
    // 235, then 235^254 = 21, then 21^253 = 232, and so on for 256 bytes.
    for (int i = 255; i >= 0; --i) {
        b ^= static_cast<uint8_t>(i);
        Feed(b);
    }
    // After 0x80, 2, 0 and the size come the five starting index values from ResetState. The rest,
    // up to byte 40, is zero except for the count written next.
    uint8_t block[40] = {0x80, 2, 0, static_cast<uint8_t>(size), 1, 3, 5, 7, 11};
    // count_ already includes the 256-byte run, since Feed counts every byte. A 3-byte message
    // gives 259 bytes, so 2072 bits, stored little-endian in block[9..16].
    const uint64_t bits = count_ * 8;
    for (int i = 0; i < 8; ++i)
        block[9 + i] = static_cast<uint8_t>(bits >> (8 * i));
    // Only the first size bytes of the block are fed, and each gives one digest byte.
    for (size_t j = 0; j < size; ++j)
        digest_[j] ^= Feed(block[j]);
    THash::Done();
}

const uint8_t* THashSapphire320::StaticTestVector()
{
    static const uint8_t v[40] = {0x86, 0x82, 0x2c, 0x97, 0x7b, 0x87, 0x28, 0x19, 0x96, 0x3f, 0x3f, 0x32, 0xce, 0x47,
                                  0x20, 0x4f, 0x1d, 0x57, 0xaf, 0xe7, 0x7f, 0xea, 0xbc, 0xfb, 0xe6, 0x0c, 0xce, 0x35,
                                  0x0f, 0x13, 0x8a, 0x90, 0x23, 0xa5, 0x59, 0x89, 0x6f, 0x85, 0x0b, 0x37};
    return v;
}

const uint8_t* THashSapphire288::StaticTestVector()
{
    static const uint8_t v[36] = {0x94, 0xe7, 0xff, 0x51, 0x6b, 0x92, 0xb6, 0xa9, 0x27, 0x64, 0x8c, 0x52,
                                  0x0d, 0x91, 0xc0, 0xa4, 0x8c, 0x2d, 0x98, 0xcd, 0x04, 0x9d, 0x1c, 0x46,
                                  0x45, 0x8c, 0x74, 0xc3, 0xee, 0x53, 0xf4, 0xa6, 0xa3, 0x8e, 0x6a, 0x4a};
    return v;
}

const uint8_t* THashSapphire256::StaticTestVector()
{
    static const uint8_t v[32] = {0x8f, 0x9a, 0x5d, 0x11, 0xbf, 0x1c, 0x63, 0x46, 0x94, 0xdf, 0x0c,
                                  0x03, 0x28, 0x45, 0xa2, 0x0d, 0x73, 0x3a, 0x36, 0xac, 0xa8, 0x4d,
                                  0xa6, 0x8b, 0x2b, 0x2c, 0x9b, 0x6e, 0xb9, 0xd1, 0x83, 0xb1};
    return v;
}

const uint8_t* THashSapphire224::StaticTestVector()
{
    static const uint8_t v[28] = {0x39, 0xf8, 0x7a, 0xe7, 0x10, 0x21, 0x79, 0x18, 0x6a, 0xab, 0x31, 0x4d, 0xa7, 0x85,
                                  0x1f, 0x5f, 0x7e, 0xd1, 0xd4, 0x89, 0x32, 0xbe, 0x81, 0xd7, 0x2c, 0xfa, 0x3a, 0x5a};
    return v;
}

const uint8_t* THashSapphire192::StaticTestVector()
{
    static const uint8_t v[24] = {0x92, 0xdb, 0x46, 0x11, 0x1f, 0x5e, 0x85, 0xb6, 0xf1, 0xa8, 0x9a, 0x4f,
                                  0x2f, 0x9c, 0x41, 0x13, 0x92, 0x51, 0xdf, 0xde, 0x00, 0xfe, 0xad, 0xe4};
    return v;
}

const uint8_t* THashSapphire160::StaticTestVector()
{
    static const uint8_t v[20] = {0x42, 0x89, 0xd3, 0x0a, 0x87, 0xdd, 0x6d, 0xe1, 0xde, 0xef,
                                  0x22, 0x2b, 0x87, 0x2c, 0x63, 0x1f, 0x54, 0xab, 0x84, 0xb0};
    return v;
}

const uint8_t* THashSapphire128::StaticTestVector()
{
    static const uint8_t v[16] = {0xe2, 0xdd, 0xbf, 0xf2, 0xc8, 0x08, 0xae, 0x82,
                                  0x80, 0xb8, 0x8b, 0x07, 0xe8, 0x8c, 0xe3, 0x07};
    return v;
}
