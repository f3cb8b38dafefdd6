// The hash layer: THash, TMAC and the registry.
#include "hash/hash.h"

#include "hash/hash_library.h"
#include "hash/hash_routines.h"

#include <cstring>
#include <mutex>
#include <vector>

void SecureZero(void* p, size_t n)
{
    // Writing through a volatile pointer keeps the compiler from dropping the stores as dead, even
    // when the buffer is released right after.
    volatile uint8_t* v = static_cast<volatile uint8_t*>(p);
    while (n--)
        *v++ = 0;
}

// ---- THash

const uint8_t* THash::StaticTestVector()
{
    static const uint8_t vector[32] = {};
    return vector;
}

void THash::Init()
{
    // Only a TMAC processor changes the start: it mixes its key into the state the subclass has
    // just set.
    if (auto mac = dynamic_cast<TMAC*>(Processor().get()))
        mac->InitHash(*this);
}

void THash::Done()
{
    // Without a processor the digest stays as computed; a TMAC finishes it, and any other
    // processor scrambles it in place.
    if (!Processor())
        return;
    if (auto mac = dynamic_cast<TMAC*>(Processor().get()))
        mac->DoneHash(*this);
    else
        Processor()->CodeBuffer(DigestKey(), DigestSize(), paScramble);
}

std::string THash::DigestStr(uint32_t format)
{
    return EncodeFormat(reinterpret_cast<const char*>(DigestKey()), static_cast<ptrdiff_t>(DigestSize()), format);
}

void THash::CodeInit(TPAction action)
{
    Init();
    // Wiping XORs time-seeded random bytes into the fresh state.
    if (action == paWipe)
        RndXORBuffer(RndTimeSeed(), DigestKey(), DigestSize());
    TProcessor::CodeInit(action);
}

void THash::CodeDone(TPAction action)
{
    TProcessor::CodeDone(action);
    // Only a calculation is finalized; every other action ends with the state reset.
    if (action == paCalc)
        Done();
    else
        Init();
}

void THash::CodeBuf(void* buffer, size_t size, TPAction action)
{
    // The chained processor runs first except when decoding, where it runs after, undoing the
    // encode steps in reverse order.
    if (action != paDecode)
        TProcessor::CodeBuf(buffer, size, action);
    if (Allows(action) && buffer) {
        auto p = static_cast<uint8_t*>(buffer);
        const size_t ds = DigestSize();
        switch (action) {
            case paCalc:
                Calc(buffer, size);
                break;
            case paScramble:
            case paWipe:
                // Each digest-sized chunk is hashed onto the running state, finalized and
                // overwritten with the digest; size 10 with a 4-byte digest gives chunks of 4, 4
                // and 2.
                for (size_t at = 0; at < size && ds; at += ds) {
                    const size_t n = std::min(ds, size - at);
                    Calc(p + at, n);
                    Done();
                    std::memcpy(p + at, DigestKey(), n);
                }
                break;
            case paEncode:
            case paDecode:
                // The keystream hashes only the digest, never the data, so the same starting state
                // yields the same stream and the XOR undoes itself on decode.
                for (size_t at = 0; at < size && ds; at += ds) {
                    const size_t n = std::min(ds, size - at);
                    // The digest is fed from a copy: checksums keep their state in the digest itself.
                    std::vector<uint8_t> key(DigestKey(), DigestKey() + ds);
                    Calc(key.data(), ds);
                    SecureZero(key.data(), ds);
                    Done();
                    XORBuffers(p + at, DigestKey(), n, p + at);
                }
                break;
        }
    }
    if (action == paDecode)
        TProcessor::CodeBuf(buffer, size, action);
}

std::string THash::CalcBuffer(const THashClass& cls, const void* buffer, size_t size,
                              std::shared_ptr<TProcessor> processor, uint32_t format)
{
    // A fresh instance from the class's factory, so no state is shared with other hashes.
    std::shared_ptr<THash> hash = cls.create(std::move(processor));
    hash->Init();
    hash->Calc(buffer, size);
    hash->Done();
    return hash->DigestStr(format);
}

std::string THash::CalcString(const THashClass& cls, const std::string& data, std::shared_ptr<TProcessor> processor,
                              uint32_t format)
{
    return CalcBuffer(cls, data.data(), data.size(), std::move(processor), format);
}

// ---- TMAC

TMAC::TMAC(std::string key, std::shared_ptr<TProcessor> processor)
    : TProcessor(std::move(processor)), key_(std::move(key))
{}

TMAC::~TMAC()
{
    WipeKey();
}

void TMAC::WipeKey()
{
    // Three fill passes over the key's current bytes; the size is unchanged, so an empty key
    // writes nothing.
    for (uint8_t fill : {0xAA, 0x55, 0x00}) {
        volatile char* p = key_.data();
        for (size_t i = 0; i < key_.size(); ++i)
            p[i] = static_cast<char>(fill);
    }
}

void TMAC::SetKey(std::string key)
{
    WipeKey();
    key_ = std::move(key);
}

void TMAC::InitHash(THash& hash)
{
    // An empty key leaves the state as the subclass set it.
    if (key_.empty())
        return;
    // The key is hashed raw by a fresh instance of the same class whose processor is this MAC's
    // own processor, not the MAC; at most DigestSize bytes are XORed in.
    std::string keyDigest = THash::CalcString(hash.Class(), key_, Processor(), fmtCOPY);
    const size_t n = std::min(keyDigest.size(), hash.DigestSize());
    XORBuffers(hash.DigestKey(), keyDigest.data(), n, hash.DigestKey());
    SecureZero(keyDigest.data(), keyDigest.size());
}

void TMAC::DoneHash(THash& hash)
{
    if (Processor())
        Processor()->CodeBuffer(hash.DigestKey(), hash.DigestSize(), paScramble);
}

// ---- Registry

namespace {

struct HashRegistryState {
    std::recursive_mutex lock;
    std::vector<THashRegistryEntry> entries;
};

HashRegistryState& RegistryState()
{
    static HashRegistryState* state = new HashRegistryState; // outlives static destructors that may look up classes
    return *state;
}

} // namespace

bool RegisterHash(const THashClass* cls, const std::string& description, const std::string& group)
{
    if (!cls)
        return false;
    std::string name = description;
    // A description that is empty or only spaces and tabs is replaced by the class name less a
    // leading T and then Hash: THashCRC32 gives CRC32.
    if (name.find_first_not_of(" \t") == std::string::npos) {
        name = cls->className;
        if (!name.empty() && name[0] == 'T')
            name.erase(0, 1);
        if (name.compare(0, 4, "Hash") == 0)
            name.erase(0, 4);
    }
    HashRegistryState& s = RegistryState();
    std::lock_guard<std::recursive_mutex> guard(s.lock);
    const std::string text = group + "=" + name;
    for (auto& e : s.entries) {
        // Registering the same class again, by pointer or by class name, replaces that entry's
        // text and class where it stands, so order is kept.
        if (e.cls == cls || std::strcmp(e.cls->className, cls->className) == 0) {
            e.text = text;
            e.cls = cls;
            return true;
        }
    }
    s.entries.push_back({text, cls});
    return true;
}

std::vector<THashRegistryEntry> HashRegistry()
{
    StartHashLibrary();
    HashRegistryState& s = RegistryState();
    std::lock_guard<std::recursive_mutex> guard(s.lock);
    // A copy is returned so callers iterate without holding the lock.
    return s.entries;
}

const THashClass* FindHashClass(const std::string& name)
{
    for (const auto& e : HashRegistry()) {
        // A name matches either the whole group=name text or the part after the first '='; the
        // first match in registration order wins.
        const std::string description = e.text.substr(e.text.find('=') + 1);
        if (e.text == name || description == name)
            return e.cls;
    }
    return nullptr;
}
