// RIPEMD-128, -160, -256 and -320 (Dobbertin, Bosselaers, Preneel).
#pragma once

#include "hash/md4.h"

// RIPEMD-128 inherits THashMD4's constructors and state reset and overrides only the block
// transform.
class THashRipeMD128 : public THashMD4 {
public:
    KASOMAT_HASH_CLASS(THashRipeMD128, 16)
    using THashMD4::THashMD4;

protected:
    void Transform(const uint8_t* blocks, size_t count) override;
};

class THashRipeMD160 : public THashMD4 {
public:
    KASOMAT_HASH_CLASS(THashRipeMD160, 20)
    explicit THashRipeMD160(std::shared_ptr<TProcessor> processor = nullptr);

protected:
    // The three wider variants override ResetState as well as Transform. THashSHA and THashSHA1
    // derive from this class without overriding ResetState or the constructor, so they start from
    // the chaining state RIPEMD-160 sets up here.
    void ResetState() override;
    void Transform(const uint8_t* blocks, size_t count) override;
};

class THashRipeMD256 : public THashMD4 {
public:
    KASOMAT_HASH_CLASS(THashRipeMD256, 32)
    explicit THashRipeMD256(std::shared_ptr<TProcessor> processor = nullptr);

protected:
    void ResetState() override;
    void Transform(const uint8_t* blocks, size_t count) override;
};

class THashRipeMD320 : public THashMD4 {
public:
    KASOMAT_HASH_CLASS(THashRipeMD320, 40)
    explicit THashRipeMD320(std::shared_ptr<TProcessor> processor = nullptr);

protected:
    void ResetState() override;
    void Transform(const uint8_t* blocks, size_t count) override;
};
