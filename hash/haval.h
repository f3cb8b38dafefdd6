// HAVAL (Zheng, Pieprzyk, Seberry): 128-byte blocks, 3 to 5 passes, digests of 128 to 256 bits.
#pragma once

#include "hash/md4.h"

// The shorter classes add nothing but their class line and reuse its constructor. Because Passes
// and Fold go by DigestSize(), their digest size alone sets the pass count and the folding.
class THashHaval256 : public THash {
public:
    KASOMAT_HASH_CLASS(THashHaval256, 32)
    explicit THashHaval256(std::shared_ptr<TProcessor> processor = nullptr);
    ~THashHaval256() override;

    void Init() override;
    void Calc(const void* buffer, size_t size) override;
    void Done() override;
    // After Done, the first DigestSize() bytes here are the digest, because Fold gathers the
    // result into the front words.
    uint8_t* DigestKey() override { return reinterpret_cast<uint8_t*>(state_); }

    // 3 passes up to 20 digest bytes, 4 up to 28, else 5.
    int Passes() const;

private:
    void ResetState();
    void Transform(const uint8_t* blocks, size_t count);
    void Fold();

    // Starts at zero and is then filled by ResetState in the constructor.
    alignas(8) uint32_t state_[8] = {};
    // Blocks are 128 bytes, matching the stride of Compress and the trailer positions 118 to 127
    // in Done.
    TBlockBuffer buffer_{128};
};

class THashHaval224 : public THashHaval256 {
public:
    KASOMAT_HASH_CLASS(THashHaval224, 28)
    using THashHaval256::THashHaval256;
};

class THashHaval192 : public THashHaval256 {
public:
    KASOMAT_HASH_CLASS(THashHaval192, 24)
    using THashHaval256::THashHaval256;
};

class THashHaval160 : public THashHaval256 {
public:
    KASOMAT_HASH_CLASS(THashHaval160, 20)
    using THashHaval256::THashHaval256;
};

class THashHaval128 : public THashHaval256 {
public:
    KASOMAT_HASH_CLASS(THashHaval128, 16)
    using THashHaval256::THashHaval256;
};
