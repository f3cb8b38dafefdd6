// A hash over the Square block cipher (Daemen, Knudsen, Rijmen): 16-byte blocks encrypted under the
// state as key.
#pragma once

#include "hash/md4.h"

extern const uint8_t kSquareSBox[256];

class THashSquare : public THash {
public:
    KASOMAT_HASH_CLASS(THashSquare, 16)
    explicit THashSquare(std::shared_ptr<TProcessor> processor = nullptr);
    ~THashSquare() override;

    void Init() override;
    void Calc(const void* buffer, size_t size) override;
    void Done() override;
    uint8_t* DigestKey() override { return reinterpret_cast<uint8_t*>(state_); }

    // The cipher alone: encrypts one 16-byte block under a 16-byte key.
    static void Encrypt(const uint8_t key[16], const uint8_t in[16], uint8_t out[16]);

private:
    void ResetState();
    void Transform(const uint8_t* blocks, size_t count);

    alignas(8) uint32_t state_[4] = {};
    TBlockBuffer buffer_{16};
};
