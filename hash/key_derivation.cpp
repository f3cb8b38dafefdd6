// HMAC and PBKDF2 over a hash class: one hash object serves every round, and every copy of the key is wiped.
#include "hash/key_derivation.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

// The HMAC of one key, kept for many messages: the key's inner and outer pads and one hash object.
class THmac {
public:
    THmac(const THashClass& Cls, std::string_view Key, size_t BlockSize)
        : hash_(Cls.create(nullptr)), inner_(BlockSize, 0x36), outer_(BlockSize, 0x5C)
    {
        std::string key(Key);
        if (key.size() > BlockSize)
            key = Digest(key.data(), key.size());
        for (size_t i = 0; i < key.size(); ++i) {
            inner_[i] ^= static_cast<uint8_t>(key[i]);
            outer_[i] ^= static_cast<uint8_t>(key[i]);
        }
        SecureZero(key.data(), key.size());
    }
    ~THmac()
    {
        SecureZero(inner_.data(), inner_.size());
        SecureZero(outer_.data(), outer_.size());
    }
    THmac(const THmac&) = delete;
    THmac& operator=(const THmac&) = delete;

    size_t Size() const { return hash_->DigestSize(); }

    // The HMAC of Data into Out (Size() bytes); Data may be Out.
    void Calc(const void* Data, size_t Size, uint8_t* Out)
    {
        hash_->Init();
        hash_->Calc(inner_.data(), inner_.size());
        hash_->Calc(Data, Size);
        hash_->Done();
        std::copy_n(hash_->DigestKey(), this->Size(), Out);
        hash_->Init();
        hash_->Calc(outer_.data(), outer_.size());
        hash_->Calc(Out, this->Size());
        hash_->Done();
        std::copy_n(hash_->DigestKey(), this->Size(), Out);
    }

private:
    std::string Digest(const void* Data, size_t Size)
    {
        hash_->Init();
        hash_->Calc(Data, Size);
        hash_->Done();
        return std::string(reinterpret_cast<const char*>(hash_->DigestKey()), hash_->DigestSize());
    }

    std::shared_ptr<THash> hash_;
    std::vector<uint8_t> inner_, outer_;
};

} // namespace

std::string HmacDigest(const THashClass& Cls, std::string_view Key, std::string_view Data, size_t BlockSize)
{
    THmac hmac(Cls, Key, BlockSize);
    std::string out(hmac.Size(), '\0');
    hmac.Calc(Data.data(), Data.size(), reinterpret_cast<uint8_t*>(out.data()));
    return out;
}

std::string Pbkdf2(const THashClass& Cls, std::string_view Password, std::string_view Salt, uint32_t Rounds,
                   size_t Length, size_t BlockSize)
{
    if (Rounds == 0)
        throw std::invalid_argument("PBKDF2 needs at least one round");
    THmac hmac(Cls, Password, BlockSize);
    const size_t h = hmac.Size();
    std::string out;
    std::vector<uint8_t> u(std::max(h, Salt.size() + 4)), t(h);
    for (uint32_t block = 1; out.size() < Length; ++block) {
        // U1 = HMAC(P, S || INT(i)); T = U1 ^ U2 ^ ... ^ Uc, with Uj = HMAC(P, Uj-1).
        std::copy(Salt.begin(), Salt.end(), u.begin());
        const size_t n = Salt.size();
        u[n] = static_cast<uint8_t>(block >> 24);
        u[n + 1] = static_cast<uint8_t>(block >> 16);
        u[n + 2] = static_cast<uint8_t>(block >> 8);
        u[n + 3] = static_cast<uint8_t>(block);
        hmac.Calc(u.data(), n + 4, u.data());
        std::copy_n(u.begin(), h, t.begin());
        for (uint32_t r = 1; r < Rounds; ++r) {
            hmac.Calc(u.data(), h, u.data());
            for (size_t i = 0; i < h; ++i)
                t[i] ^= u[i];
        }
        out.append(reinterpret_cast<const char*>(t.data()), std::min(h, Length - out.size()));
    }
    SecureZero(u.data(), u.size());
    SecureZero(t.data(), t.size());
    return out;
}
