// HMAC and PBKDF2 over the library's classes against the published test vectors (RFC 2202, RFC 6070).
#include "hash/key_derivation.h"
#include "hash/md5.h"
#include "hash/sha.h"
#include "hash/sha1_x86.h"

#include <gtest/gtest.h>

#include "hash_test_util.h"

// Each case computes HMAC of the data under the key with the given class. The keys include short
// ones and an 80-byte key, longer than the 64-byte block, which HMAC hashes down first.
TEST(KeyDerivation, HmacOfRfc2202)
{
    struct Case {
        const THashClass& cls;
        std::string key, data, hex;
    };
    const Case cases[] = {
        {HashClass<THashSHA1>(), std::string(20, '\x0b'), "Hi There", "b617318655057264e28bc0b6fb378c8ef146be00"},
        {HashClass<THashSHA1>(), "Jefe", "what do ya want for nothing?", "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79"},
        {HashClass<THashSHA1>(), std::string(80, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First",
         "aa4ae5e15272d00e95705637ce8a3b55ed402112"},
        {HashClass<THashMD5>(), std::string(16, '\x0b'), "Hi There", "9294727a3638bb1c13f48ef8158bfc9d"},
        {HashClass<THashMD5>(), "Jefe", "what do ya want for nothing?", "750c783e6ab0b503eaa86e310a5db738"},
    };
    for (const Case& c : cases) {
        // The trace names the expected digest, so a failure shows which case it was.
        SCOPED_TRACE(c.hex);
        EXPECT_EQ(Hex(HmacDigest(c.cls, c.key, c.data)), c.hex);
    }
}

// Each case gives the password, salt, iteration count and output length. The 25-byte case needs
// two 20-byte SHA-1 blocks, with the second truncated to 5 bytes. The two-argument string
// constructor keeps the embedded zero bytes in the last case.
TEST(KeyDerivation, Pbkdf2OfRfc6070)
{
    struct Case {
        std::string password, salt;
        uint32_t rounds;
        size_t length;
        std::string hex;
    };
    const Case cases[] = {
        {"password", "salt", 1, 20, "0c0420aeb2698345cf5eac70bf2d83c965ad8ee6"},
        {"password", "salt", 2, 20, "ea600e44311f192490414fa62d3027f05da0c066"},
        {"password", "salt", 4096, 20, "4b26e5f19ecd8cad1b1bff6b7839d8b12183b633"},
        {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 25,
         "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
        {std::string("pass\0word", 9), std::string("sa\0lt", 5), 4096, 16, "56fa6aa75548099dcc37d7f03425e0c3"},
    };
    // The SHA instructions and the portable code give the same keys.
    for (bool portable : {false, true}) {
        // The forcing switch is global, so it is switched off again after the loop for the tests
        // that follow.
        Sha1ForcePortable(portable);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.hex);
            EXPECT_EQ(Hex(Pbkdf2(HashClass<THashSHA1>(), c.password, c.salt, c.rounds, c.length)), c.hex);
        }
    }
    Sha1ForcePortable(false);
    // Zero iterations are refused with an exception rather than returning a key.
    EXPECT_THROW(Pbkdf2(HashClass<THashSHA1>(), "p", "s", 0, 20), std::invalid_argument);
}
