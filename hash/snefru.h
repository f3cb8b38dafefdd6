// Snefru-256 (Merkle), eight passes: 32-byte input blocks beside the 32-byte chaining state.
#pragma once

#include "hash/md4.h"

// Sixteen boxes of 256 words, two for each pass.
extern const uint32_t kSnefruSBoxes[16 * 256];

class THashSnefru : public THash {
public:
    KASOMAT_HASH_CLASS(THashSnefru, 32)
    explicit THashSnefru(std::shared_ptr<TProcessor> processor = nullptr);
    ~THashSnefru() override;

    void Init() override;
    void Calc(const void* buffer, size_t size) override;
    void Done() override;
    uint8_t* DigestKey() override { return digest_; }

private:
    void Transform(const uint8_t* blocks, size_t count);

    // state_ is a working copy during Calc and Done; digest_, returned by DigestKey, carries the
    // chain between calls.
    uint32_t state_[8] = {};
    uint8_t digest_[32] = {};
    TBlockBuffer buffer_{32};
};
