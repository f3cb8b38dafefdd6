// The password digest of the settings file: PBKDF2-HMAC-SHA-1 from the hash library, salt from the system.
#include "shell/password_digest.h"

#include <charconv>
#include <stdexcept>

#include "hash/hash.h"
#include "hash/key_derivation.h"
#include "hash/sha.h"
#include "platform/rtl/winapi.h"

#include <bcrypt.h>

namespace {

constexpr std::string_view Prefix = " $pbkdf2-sha1$";
constexpr size_t SaltSize = 16, DigestSize = 20;
// With the default of 300,000 rounds this is 30,000,000, and a stored count above it is refused
// before any hashing.
constexpr std::uint32_t MostRounds = PasswordDigestRounds * 100;

// Each byte becomes two lowercase digits, high half first: byte 0xA7 gives "a7".
std::string Hex(std::string_view Bytes)
{
    static const char Digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : Bytes) {
        out += Digits[c >> 4];
        out += Digits[c & 15];
    }
    return out;
}

// Size bytes need exactly 2 × Size digits; a pair that is not two hex digits fails the whole text,
// and Bytes may then hold only the part read so far.
bool FromHex(std::string_view Text, size_t Size, std::string& Bytes)
{
    if (Text.size() != 2 * Size)
        return false;
    Bytes.clear();
    for (size_t i = 0; i < Text.size(); i += 2) {
        unsigned v = 0;
        const auto [end, ec] = std::from_chars(Text.data() + i, Text.data() + i + 2, v, 16);
        if (ec != std::errc() || end != Text.data() + i + 2)
            return false;
        Bytes += static_cast<char>(v);
    }
    return true;
}

std::string RandomSalt()
{
    std::string salt(SaltSize, '\0');
    // When the system's generator fails, no salt is made up: the throw stops the digest from being
    // made.
    if (!BCRYPT_SUCCESS(BCryptGenRandom(nullptr, reinterpret_cast<PUCHAR>(salt.data()), static_cast<ULONG>(salt.size()),
                                        BCRYPT_USE_SYSTEM_PREFERRED_RNG)))
        throw std::runtime_error("Systém nedal náhodná čísla pro uložení hesla.");
    return salt;
}

std::string Digest(std::string_view Password, std::string_view Salt, std::uint32_t Rounds)
{
    return Pbkdf2(HashClass<THashSHA1>(), Password, Salt, Rounds, DigestSize);
}

} // namespace

// Checks only the leading " $" and that no '%' appears, so a value of another kind passes here and
// then fails PasswordDigestMatches.
bool IsPasswordDigest(std::string_view Stored)
{
    return Stored.size() >= 2 && Stored[0] == ' ' && Stored[1] == '$' && Stored.find('%') == std::string_view::npos;
}

std::string PasswordDigestValue(std::string_view Password, std::string_view Salt, std::uint32_t Rounds)
{
    // A given Salt is used unchanged; only a 16-byte one yields the 32 hex digits that
    // PasswordDigestMatches demands.
    const std::string salt = Salt.empty() ? RandomSalt() : std::string(Salt);
    return "\"" + std::string(Prefix) + std::to_string(Rounds) + "$" + Hex(salt) + "$" +
           Hex(Digest(Password, salt, Rounds)) + "\"";
}

bool PasswordDigestMatches(std::string_view Stored, std::string_view Typed)
{
    if (Stored.substr(0, Prefix.size()) != Prefix)
        return false;
    std::string_view rest = Stored.substr(Prefix.size());
    std::uint32_t rounds = 0;
    const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), rounds);
    // Rounds must lie in 1..MostRounds and be followed directly by '$': for "
    // $pbkdf2-sha1$300000$...", rest starts "300000$" and end points at that '$'.
    if (ec != std::errc() || rounds == 0 || rounds > MostRounds || end == rest.data() + rest.size() || *end != '$')
        return false;
    // Skips the digits and their '$', leaving "<salt hex>$<digest hex>".
    rest.remove_prefix(static_cast<size_t>(end - rest.data()) + 1);
    const size_t dollar = rest.find('$');
    std::string salt, digest;
    if (dollar == std::string_view::npos || !FromHex(rest.substr(0, dollar), SaltSize, salt) ||
        !FromHex(rest.substr(dollar + 1), DigestSize, digest))
        return false;
    // Digest asks for DigestSize bytes, the length the stored digest was just checked to have, so
    // both indexes below stay in range.
    const std::string typed = Digest(Typed, salt, rounds);
    // The whole digest is compared, so the time taken says nothing of how much of it matched.
    unsigned char differ = 0;
    for (size_t i = 0; i < DigestSize; ++i)
        differ |= static_cast<unsigned char>(typed[i] ^ digest[i]);
    return differ == 0;
}
