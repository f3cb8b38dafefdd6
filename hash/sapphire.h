// Sapphire II hashes: bytes run through the Sapphire II stream cipher's state, digests of 16 to 40 bytes.
#pragma once

#include "hash/md4.h"

class THashSapphire320 : public THash {
public:
    KASOMAT_HASH_CLASS(THashSapphire320, 40)
    explicit THashSapphire320(std::shared_ptr<TProcessor> processor = nullptr);
    ~THashSapphire320() override;

    void Init() override;
    void Calc(const void* buffer, size_t size) override;
    void Done() override;
    uint8_t* DigestKey() override { return digest_; }

private:
    void ResetState();
    uint8_t Feed(uint8_t b); // one byte through the cipher; gives the cipher byte

    uint8_t cards_[256] = {};
    uint8_t rotor_ = 0, ratchet_ = 0, avalanche_ = 0, lastPlain_ = 0, lastCipher_ = 0;
    uint64_t count_ = 0;
    uint8_t digest_[40] = {};
};

#define KASOMAT_SAPPHIRE_CLASS(Name, Size)        \
    class Name : public THashSapphire320 {        \
    public:                                       \
        KASOMAT_HASH_CLASS(Name, Size)            \
        using THashSapphire320::THashSapphire320; \
    };
KASOMAT_SAPPHIRE_CLASS(THashSapphire288, 36)
KASOMAT_SAPPHIRE_CLASS(THashSapphire256, 32)
KASOMAT_SAPPHIRE_CLASS(THashSapphire224, 28)
KASOMAT_SAPPHIRE_CLASS(THashSapphire192, 24)
KASOMAT_SAPPHIRE_CLASS(THashSapphire160, 20)
KASOMAT_SAPPHIRE_CLASS(THashSapphire128, 16)
#undef KASOMAT_SAPPHIRE_CLASS
