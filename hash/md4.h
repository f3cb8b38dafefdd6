// MD4 (RFC 1320) and the buffering, completion and digest handling shared by its descendants.
#pragma once

#include "hash/block_buffer.h"
#include "hash/hash.h"

// The class-level facts every hash class publishes.
#define KASOMAT_HASH_CLASS(Name, Size)        \
    static const char* StaticClassName()      \
    {                                         \
        return #Name;                         \
    }                                         \
    static size_t StaticDigestSize()          \
    {                                         \
        return Size;                          \
    }                                         \
    static const uint8_t* StaticTestVector(); \
    const THashClass& Class() const override  \
    {                                         \
        return HashClass<Name>();             \
    }

class THashMD4 : public THash {
public:
    KASOMAT_HASH_CLASS(THashMD4, 16)
    explicit THashMD4(std::shared_ptr<TProcessor> processor = nullptr);
    ~THashMD4() override;

    void Init() override;
    void Calc(const void* buffer, size_t size) override;
    void Done() override;
    uint8_t* DigestKey() override { return reinterpret_cast<uint8_t*>(state_); }

protected:
    // Sets the chaining words; called by each constructor and by Init.
    virtual void ResetState();
    virtual void Transform(const uint8_t* blocks, size_t count);
    virtual uint8_t PadByte() const { return 0x80; }
    virtual bool BigEndianLength() const { return false; }
    // After the last block, before the chain step.
    virtual void FinishState() {}

    alignas(8) uint32_t state_[16] = {}; // the chaining words are the digest bytes
    TBlockBuffer buffer_{64};
};

// MD4 and RIPEMD-320 share these initial words.
extern const uint32_t kMD4InitialWords[10];
