// The hash layer: THash (a processor that keeps a digest), the keyed TMAC, class descriptors and the
// registry of hash and checksum classes by group and description.
#pragma once

#include "hash/processor.h"
#include "hash/text_format.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class THash;

// A class reference: what the library's class-level operations need of a hash class.
struct THashClass {
    const char* className; // "THashMD5"
    std::shared_ptr<THash> (*create)(std::shared_ptr<TProcessor> processor);
    size_t (*digestSize)();
    const uint8_t* (*testVector)();
};

template <class T>
const THashClass& HashClass()
{
    static const THashClass cls{
        T::StaticClassName(),
        [](std::shared_ptr<TProcessor> p) -> std::shared_ptr<THash> { return std::make_shared<T>(std::move(p)); },
        &T::StaticDigestSize, &T::StaticTestVector};
    return cls;
}

class THash : public TProcessor {
public:
    using TProcessor::TProcessor;

    static const char* StaticClassName() { return "THash"; }
    static size_t StaticDigestSize() { return 0; }
    static const uint8_t* StaticTestVector(); // a fixed 32-byte block

    virtual const THashClass& Class() const = 0;
    const uint8_t* TestVector() const { return Class().testVector(); }
    size_t DigestSize() const { return Class().digestSize(); }

    // Resets the state for a new message; descendants call this last (it runs the MAC's init step).
    virtual void Init();
    virtual void Calc(const void* buffer, size_t size) {}
    // Completes the digest; descendants call this last (the chain step).
    virtual void Done();
    virtual uint8_t* DigestKey() = 0;
    std::string DigestStr(uint32_t format = fmtDefault);

    void CodeInit(TPAction action) override;
    void CodeDone(TPAction action) override;
    void CodeBuf(void* buffer, size_t size, TPAction action) override;

    // Digest of data by a fresh object of the class, encoded in the format.
    static std::string CalcString(const THashClass& cls, const std::string& data,
                                  std::shared_ptr<TProcessor> processor = nullptr, uint32_t format = fmtDefault);
    static std::string CalcBuffer(const THashClass& cls, const void* buffer, size_t size,
                                  std::shared_ptr<TProcessor> processor = nullptr, uint32_t format = fmtDefault);
};

// Fills memory with zeros in a way the optimiser keeps.
void SecureZero(void* p, size_t n);

// A key mixed into the digest of the hash it is attached to. Not a secure MAC: the key's digest is
// XORed into the starting state, which is open to length extension.
class TMAC : public TProcessor {
public:
    explicit TMAC(std::string key = {}, std::shared_ptr<TProcessor> processor = nullptr);
    ~TMAC() override;
    const std::string& Key() const { return key_; }
    void SetKey(std::string key);

    virtual void InitHash(THash& hash);
    virtual void DoneHash(THash& hash);

private:
    void WipeKey();
    std::string key_;
};

// Registry entries in order: "group=description" with the class.
struct THashRegistryEntry {
    std::string text;
    const THashClass* cls;
};

// A blank description becomes the class name without "T" and a leading "Hash".
bool RegisterHash(const THashClass* cls, const std::string& description, const std::string& group);
std::vector<THashRegistryEntry> HashRegistry();
// By description ("Message Digest 5") or entry text ("Hash=Message Digest 5"); null when absent.
const THashClass* FindHashClass(const std::string& name);
