// Digest classes against published test vectors, feeding in pieces and completion boundaries.
#include "hash/checksum.h"
#include "hash/hash_library.h"
#include "hash/haval.h"
#include "hash/md5.h"
#include "hash/ripemd.h"
#include "hash/sapphire.h"
#include "hash/sha.h"
#include "hash/sha1_x86.h"
#include "hash/snefru.h"
#include "hash/square.h"
#include "hash/tiger.h"
#include "hash_test_util.h"

#include <gtest/gtest.h>

namespace {

// k448 is 56 bytes long (448 bits). kMillionA makes each algorithm process many full blocks.
const std::string kMillionA(1000000, 'a');
const std::string kAlphabet = "abcdefghijklmnopqrstuvwxyz";
const std::string k448 = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";

// One case: the hash class to instantiate, the input message, and the expected lowercase hex
// digest.
struct Vector {
    const THashClass* cls;
    std::string message;
    const char* digest;
};

} // namespace

// Each vector is hashed in a single call through HashHex.
TEST(DigestVectors, PublishedValues)
{
    const Vector vectors[] = {
        // RFC 1320
        {&HashClass<THashMD4>(), "", "31d6cfe0d16ae931b73c59d7e0c089c0"},
        {&HashClass<THashMD4>(), "abc", "a448017aaf21d8525fc10ae87aa6729d"},
        {&HashClass<THashMD4>(), "message digest", "d9130a8164549fe818874806e1c7014b"},
        {&HashClass<THashMD4>(), kAlphabet, "d79e1c308aa5bbcdeea8ed63df412da9"},
        // RFC 1321
        {&HashClass<THashMD5>(), "", "d41d8cd98f00b204e9800998ecf8427e"},
        {&HashClass<THashMD5>(), "abc", "900150983cd24fb0d6963f7d28e17f72"},
        {&HashClass<THashMD5>(), kAlphabet, "c3fcd3d76192e4007dfb496cca67e13b"},
        {&HashClass<THashMD5>(), kMillionA, "7707d6ae4e027c70eea2a935c2296f21"},
        // FIPS 180
        {&HashClass<THashSHA>(), "abc", "0164b8a914cd2a5e74c4f7ff082c4d97f1edf880"},
        {&HashClass<THashSHA>(), k448, "d2516ee1acfa5baf33dfc1c471e438449ef134c8"},
        {&HashClass<THashSHA>(), kMillionA, "3232affa48628a26653b5aaa44541fd90d690603"},
        // FIPS 180-1
        {&HashClass<THashSHA1>(), "", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {&HashClass<THashSHA1>(), "abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {&HashClass<THashSHA1>(), k448, "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
        {&HashClass<THashSHA1>(), kMillionA, "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
        // The RIPEMD page
        {&HashClass<THashRipeMD128>(), "", "cdf26213a150dc3ecb610f18f6b38b46"},
        {&HashClass<THashRipeMD128>(), "abc", "c14a12199c66e4ba84636b0f69144c77"},
        {&HashClass<THashRipeMD128>(), kAlphabet, "fd2aa607f71dc8f510714922b371834e"},
        {&HashClass<THashRipeMD128>(), kMillionA, "4a7f5723f954eba1216c9d8f6320431f"},
        {&HashClass<THashRipeMD160>(), "", "9c1185a5c5e9fc54612808977ee8f548b2258d31"},
        {&HashClass<THashRipeMD160>(), "abc", "8eb208f7e05d987a9b044a8e98c6b087f15a0bfc"},
        {&HashClass<THashRipeMD160>(), kAlphabet, "f71c27109c692c1b56bbdceb5b9d2865b3708dbc"},
        {&HashClass<THashRipeMD160>(), kMillionA, "52783243c1697bdbe16d37f97f68f08325dc1528"},
        {&HashClass<THashRipeMD256>(), "", "02ba4c4e5f8ecd1877fc52d64d30e37a2d9774fb1e5d026380ae0168e3c5522d"},
        {&HashClass<THashRipeMD256>(), "abc", "afbd6e228b9d8cbbcef5ca2d03e6dba10ac0bc7dcbe4680e1e42d2e975459b65"},
        {&HashClass<THashRipeMD256>(), kMillionA, "ac953744e10e31514c150d4d8d7b677342e33399788296e43ae4850ce4f97978"},
        {&HashClass<THashRipeMD320>(), "",
         "22d65d5661536cdc75c1fdf5c6de7b41b9f27325ebc61e8557177d705a0ec880151c3a32a00899b8"},
        {&HashClass<THashRipeMD320>(), "abc",
         "de4c01b3054f8930a79d09ae738e92301e5a17085beffdc1b8d116713e74f82fa942d64cdbc4682d"},
        {&HashClass<THashRipeMD320>(), kMillionA,
         "bdee37f4371e20646b8b0d862dda16292ae36f40965e8c8509e63d1dbddecc503e2b63eb9245bb66"},
        // HAVAL (3, 4 and 5 passes)
        {&HashClass<THashHaval128>(), "", "c68f39913f901f3ddf44c707357a7d70"},
        {&HashClass<THashHaval160>(), "a", "4da08f514a7275dbc4cece4a347385983983a830"},
        {&HashClass<THashHaval256>(), "", "be417bb4dd5cfb76c7126f4f8eeb1553a449039307b1a3cd451dbfdc0fbbe330"},
        {&HashClass<THashHaval256>(), kAlphabet, "c9c7d8afa159fd9e965cb83ff5ee6f58aeda352c0eff005548153a61551c38ee"},
        {&HashClass<THashHaval256>(), "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "b45cb6e62f2b1320e4f8f1b0b273d45add47c321fd23999dcf403ac37636d963"},
        // Snefru-256 (8 passes) and Tiger
        {&HashClass<THashSnefru>(), "", "8617f366566a011837f4fb4ba5bedea2b892f3ed8b894023d16ae344b2be5881"},
        {&HashClass<THashSnefru>(), "abc", "7d033205647a2af3dc8339f6cb25643c33ebc622d32979c4b612b02c4903031b"},
        {&HashClass<THashSnefru>(), kMillionA, "4a02811f28c121f2162abb251a01a2a58e6cfc27534aab10ea6af0a8df17ffbf"},
        {&HashClass<THashTiger>(), "", "3293ac630c13f0245f92bbb1766e16167a4e58492dde73f3"},
        {&HashClass<THashTiger>(), "abc", "2aab1484e8c158f2bfb8c5ff41b57a525129131c957b5f93"},
        {&HashClass<THashTiger>(), kMillionA, "6db0e2729cbead93d715c6a7d36302e9b3cee0d2bc314b41"},
    };
    // Failures name the class and the message length rather than the message, since one message is
    // a million bytes.
    for (const Vector& v : vectors)
        EXPECT_EQ(HashHex(*v.cls, v.message), v.digest) << v.cls->className << " of " << v.message.size() << " bytes";
}

// These values come only from this code. They detect change, not correctness.
TEST(DigestVectors, OwnConstructionsKeepTheirValues)
{
    // No published vectors: the Sapphire completion and the Square hash are this library's own, and
    // HAVAL-192/224 with four passes has no independent implementation here. Pinned against change.
    EXPECT_EQ(HashHex(HashClass<THashHaval192>(), "HAVAL"), "0c1396d7772689c46773f3daaca4efa982adbfb2f1467eea");
    EXPECT_EQ(HashHex(HashClass<THashSapphire128>(), ""), "82e5a282113a7cffd7f16a6b9cb61fd7");
    EXPECT_EQ(HashHex(HashClass<THashSquare>(), "abc"), "069b63aa6787311b7fcd5983be9cc9df");
    // The Square cipher itself matches the reference implementation's behaviour.
    uint8_t key[16], in[16], out[16];
    // The key bytes run 0 to 15 and the input bytes are 0x01, 0x11, … 0xf1 (i = 15 gives 0xf1).
    for (int i = 0; i < 16; ++i) {
        key[i] = static_cast<uint8_t>(i);
        in[i] = static_cast<uint8_t>(0x10 * i + 1);
    }
    // Encrypt is called on the class without an instance, taking the raw 16-byte key and block.
    THashSquare::Encrypt(key, in, out);
    EXPECT_EQ(Hex(std::string(reinterpret_cast<char*>(out), 16)), "eb8d762a5d94f166752da68b23e86329");
}

// Every registered class must agree with itself on two points. The instance's DigestSize equals
// the class's digestSize, and the class's stored test vector equals a fresh digest of "abc".
TEST(DigestVectors, EveryClassPublishesItsDigestOfAbc)
{
    for (const auto& e : HashRegistry()) {
        const THashClass& cls = *e.cls;
        std::shared_ptr<THash> hash = cls.create(nullptr);
        // ASSERT ends the test at the first size mismatch, because the check below reads
        // digestSize bytes from testVector.
        ASSERT_EQ(hash->DigestSize(), cls.digestSize()) << e.text;
        EXPECT_EQ(Hex(std::string(reinterpret_cast<const char*>(cls.testVector()), cls.digestSize())),
                  HashHex(cls, "abc"))
            << e.text;
    }
}

namespace {

// Runs the published SHA-1 values, and digests of every length around the block boundaries fed from
// an odd address, through whichever path is selected; answers the digests of the lengths.
std::vector<std::string> CheckSha1Path()
{
    // The 55- and 56-byte messages straddle the padding limit. 55 bytes plus the 0x80 byte plus
    // the 8-byte length fill exactly one 64-byte block, while 56 bytes force a second block.
    const std::pair<std::string, const char*> vectors[] = {
        {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {k448, "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
        {std::string(55, 'a'), "c1c8bbdc22796e28c0e15163d20899b65621d65a"},
        {std::string(56, 'a'), "c2db330f6083854c99d4b5bfb6e8f29f201be699"},
        {kMillionA, "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
    };
    for (const auto& [message, digest] : vectors)
        EXPECT_EQ(HashHex(HashClass<THashSHA1>(), message), digest) << message.size() << " bytes";
    // Hashing starts at data() + 1, so the input is misaligned. n takes the values 0, 7, … 399,
    // which gives 58 digests. Because 7 shares no factor with 64, the lengths land on many
    // different offsets within a block.
    const std::string pattern = Pattern(401, 9);
    std::vector<std::string> digests;
    for (size_t n = 0; n < pattern.size() - 1; n += 7) {
        THashSHA1 hash;
        hash.Init();
        hash.Calc(pattern.data() + 1, n);
        hash.Done();
        digests.push_back(hash.DigestStr(fmtHEXL));
    }
    return digests;
}

// Forces the portable SHA-1 code for the object's lifetime and switches the forcing off again when
// the scope is left, even early. Later code in the same process then gets the normal selection
// again.
struct PortableSha1 {
    PortableSha1() { Sha1ForcePortable(true); }
    ~PortableSha1() { Sha1ForcePortable(false); }
};

} // namespace

// The portable results are collected first, inside the scope. EXPECT_FALSE confirms that the
// forcing really took effect.
TEST(Sha1Paths, PortableAndShaInstructionsAgree)
{
    std::vector<std::string> portable;
    {
        PortableSha1 force;
        EXPECT_FALSE(Sha1UsesX86());
        portable = CheckSha1Path();
    }
    if (!Sha1X86Available())
        GTEST_SKIP() << "this processor has no SHA instructions: only the portable SHA-1 was checked";
    // Without this check, an x86 path that failed to come back would make the comparison below pit
    // the portable code against itself.
    ASSERT_TRUE(Sha1UsesX86());
    EXPECT_EQ(CheckSha1Path(), portable);
}

// For each registered class, the 1000-byte message is fed in pieces sized around 64- and 128-byte
// blocks. With pieces of 63, for example, 15 full pieces cover 945 bytes and a last call of 55
// bytes ends the message.
TEST(DigestChunks, PiecesGiveTheSameDigestAsOneCall)
{
    const std::string message = Pattern(1000, 5);
    for (const auto& e : HashRegistry()) {
        const std::string whole = HashHex(*e.cls, message);
        for (size_t piece : {1, 3, 63, 64, 65, 127, 128, 129}) {
            std::shared_ptr<THash> hash = e.cls->create(nullptr);
            hash->Init();
            for (size_t at = 0; at < message.size(); at += piece)
                hash->Calc(message.data() + at, std::min(piece, message.size() - at));
            hash->Done();
            EXPECT_EQ(hash->DigestStr(fmtHEXL), whole) << e.text << " in pieces of " << piece;
        }
    }
}

TEST(DigestChunks, CompletionBoundaries)
{
    // 55/56 bytes for 64-byte blocks, 117/118 for HAVAL's 128 with its 10-byte trailer, 8/9 for Square.
    EXPECT_EQ(HashHex(HashClass<THashMD5>(), std::string(55, 'a')), "ef1772b6dff9a122358552954ad0df65");
    EXPECT_EQ(HashHex(HashClass<THashMD5>(), std::string(56, 'a')), "3b0c8ac703f828b04c6c197006d17218");
    EXPECT_EQ(HashHex(HashClass<THashSHA1>(), std::string(55, 'a')), "c1c8bbdc22796e28c0e15163d20899b65621d65a");
    EXPECT_EQ(HashHex(HashClass<THashSHA1>(), std::string(56, 'a')), "c2db330f6083854c99d4b5bfb6e8f29f201be699");
    // No digests are pinned for HAVAL here. The test only requires that appending one byte at each
    // length around its 128-byte block changes the digest.
    for (size_t n : {117, 118, 119, 128}) {
        const std::string m(n, 'x');
        EXPECT_NE(HashHex(HashClass<THashHaval256>(), m), HashHex(HashClass<THashHaval256>(), m + "x")) << n;
    }
    // Both inputs are all zeros, so the digests can differ only if the message length reaches the
    // digest.
    EXPECT_NE(HashHex(HashClass<THashSquare>(), std::string(8, '\0')),
              HashHex(HashClass<THashSquare>(), std::string(9, '\0')));
}

// 576 chunks of 1 MiB are 603,979,776 bytes, or 4,831,838,208 bits, which is above 2^32 =
// 4,294,967,296. Exactly 512 MiB would already be 2^32 bits.
TEST(DigestLongInput, CountsBeyond512MiBInSixtyFourBits)
{
    // 576 MiB of zeros: the bit count no longer fits in 32 bits.
    std::vector<char> chunk(1 << 20, 0);
    THashMD4 hash;
    hash.Init();
    for (int i = 0; i < 576; ++i)
        hash.Calc(chunk.data(), chunk.size());
    hash.Done();
    EXPECT_EQ(hash.DigestStr(fmtHEXL), "45ab7b467416c0f3cc9430a7b0391e69");
}
