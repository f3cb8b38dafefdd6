// SHA (FIPS 180, no rotation in the message expansion) and SHA-1 (FIPS 180-1).
#pragma once

#include "hash/ripemd.h"

class THashSHA : public THashRipeMD160 {
public:
    KASOMAT_HASH_CLASS(THashSHA, 20)
    using THashRipeMD160::THashRipeMD160;

protected:
    void Transform(const uint8_t* blocks, size_t count) override;
    bool BigEndianLength() const override { return true; }
    void FinishState() override; // the digest words become big-endian
    virtual bool RotateExpansion() const { return false; }
};

class THashSHA1 : public THashSHA {
public:
    KASOMAT_HASH_CLASS(THashSHA1, 20)
    using THashSHA::THashSHA;

protected:
    void Transform(const uint8_t* blocks, size_t count) override;
    bool RotateExpansion() const override { return true; }
};
