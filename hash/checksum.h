// The checksums: XOR-16, XOR-32, CRC-16 (CCITT and standard) and CRC-32, under the abstract TChecksum.
// A checksum's digest is its state, least significant byte first.
#pragma once

#include "hash/md4.h"

class TChecksum : public THash {
public:
    using THash::THash;
    static const char* StaticClassName() { return "TChecksum"; }
};

class THashXOR16 : public TChecksum {
public:
    KASOMAT_HASH_CLASS(THashXOR16, 2)
    explicit THashXOR16(std::shared_ptr<TProcessor> processor = nullptr);
    void Init() override;
    void Calc(const void* buffer, size_t size) override;
    void Done() override { THash::Done(); }
    uint8_t* DigestKey() override { return digest_; }

protected:
    uint16_t State() const { return static_cast<uint16_t>(digest_[0] | digest_[1] << 8); }
    void SetState(uint16_t s)
    {
        digest_[0] = static_cast<uint8_t>(s);
        digest_[1] = static_cast<uint8_t>(s >> 8);
    }
    virtual uint16_t StartValue() const { return 0; }

private:
    uint8_t digest_[2] = {};
};

class THashXOR32 : public TChecksum {
public:
    KASOMAT_HASH_CLASS(THashXOR32, 4)
    explicit THashXOR32(std::shared_ptr<TProcessor> processor = nullptr);
    void Init() override;
    void Calc(const void* buffer, size_t size) override;
    void Done() override { THash::Done(); }
    uint8_t* DigestKey() override { return digest_; }

protected:
    uint32_t State() const { return LoadLE32(digest_); }
    void SetState(uint32_t s) { std::memcpy(digest_, &s, 4); }

private:
    // An odd-length message starts with the word of its first two bytes and then runs over words from
    // its second byte; an even one over words from its first. Both are kept until the length is known.
    uint32_t even_ = 0, odd_ = 0;
    uint8_t first_ = 0, pendingEven_ = 0, pendingOdd_ = 0;
    uint64_t count_ = 0;
    uint8_t digest_[4] = {};
};

class THashCRC32 : public THashXOR32 {
public:
    KASOMAT_HASH_CLASS(THashCRC32, 4)
    explicit THashCRC32(std::shared_ptr<TProcessor> processor = nullptr);
    void Init() override;
    void Calc(const void* buffer, size_t size) override;
    void Done() override;
};

class THashCRC16CCITT : public THashXOR16 {
public:
    KASOMAT_HASH_CLASS(THashCRC16CCITT, 2)
    explicit THashCRC16CCITT(std::shared_ptr<TProcessor> processor = nullptr);
    void Calc(const void* buffer, size_t size) override;

protected:
    uint16_t StartValue() const override { return 0xFFFF; }
};

class THashCRC16Standard : public THashXOR16 {
public:
    KASOMAT_HASH_CLASS(THashCRC16Standard, 2)
    using THashXOR16::THashXOR16;
    void Calc(const void* buffer, size_t size) override;
};
