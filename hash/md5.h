// MD5 (RFC 1321).
#pragma once

#include "hash/md4.h"

class THashMD5 : public THashMD4 {
public:
    KASOMAT_HASH_CLASS(THashMD5, 16)
    using THashMD4::THashMD4;

protected:
    // Only the block step changes; all other behaviour comes from THashMD4.
    void Transform(const uint8_t* blocks, size_t count) override;
};
