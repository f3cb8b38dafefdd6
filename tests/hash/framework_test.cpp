// The processing chain, the hash framework, the registry and the checksums.
#include "classes/stream.h"
#include "hash/checksum.h"
#include "hash/crc32_x86.h"
#include "hash/hash_library.h"
#include "hash/hash_routines.h"
#include "hash/md5.h"
#include "hash/sapphire.h"
#include "hash/sha.h"
#include "hash_test_util.h"
#include "rtl/exceptions.h"
#include "tests/support/file_bytes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// A folder of the test's own under the build tree: emptied first, removed when the test ends.
class TWorkDir {
public:
    explicit TWorkDir(const char* name)
        : path_(std::filesystem::path(KASOMAT_BINARY_DIR) / "tests" / "hash" / "work" / name)
    {
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TWorkDir()
    {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
        std::filesystem::remove(path_.parent_path(), ec);   // "work" too, when no other test uses it
    }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace

// The folding path (long runs, where the processor has carry-less multiplication) and the table path give
// the same CRC for every length and alignment around the block sizes; long runs match zlib's crc32 (values
// pinned by us with Python's zlib module).
TEST(Routines, Crc32PathsAgree)
{
    std::string data(100000, '\0');
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 31 + (i >> 11));
    EXPECT_EQ(~CRC32(0xFFFFFFFFu, data.data(), data.size()), 0xE94D25AFu);
    EXPECT_EQ(~CRC32(0xFFFFFFFFu, std::string(1000000, 'a').data(), 1000000), 0xDC25BFBCu);
    for (size_t offset : {0, 1, 7}) {
        for (size_t length = 0; length <= 300; ++length) {
            const char* p = data.data() + offset;
            const uint32_t fast = CRC32(0x12345678u, p, length);
            Crc32ForcePortable(true);
            const uint32_t table = CRC32(0x12345678u, p, length);
            Crc32ForcePortable(false);
            ASSERT_EQ(fast, table) << offset << " + " << length;
        }
    }
    Crc32ForcePortable(true);
    EXPECT_EQ(~CRC32(0xFFFFFFFFu, data.data(), data.size()), 0xE94D25AFu);
    Crc32ForcePortable(false);
}

TEST(Routines, CrcScrambleAndBits)
{
    EXPECT_EQ(~CRC32(0xFFFFFFFFu, "123456789", 9), 0xCBF43926u);   // the CRC catalogue's check value
    // Eight bytes at a time plus a tail, from any starting offset: every split gives the whole's CRC
    // (0x414FA339 is the widely published CRC-32 of this sentence).
    const std::string fox = "The quick brown fox jumps over the lazy dog";
    for (size_t cut = 0; cut <= fox.size(); ++cut) {
        const uint32_t head = CRC32(0xFFFFFFFFu, fox.data(), cut);
        EXPECT_EQ(~CRC32(head, fox.data() + cut, fox.size() - cut), 0x414FA339u) << cut;
    }
    EXPECT_EQ(CRC16(0, "123456789", 9), 0xBB3D);
    EXPECT_EQ(CRC32(5, nullptr, 3), 5u);
    EXPECT_EQ(BitsHighest(0), 0u);
    EXPECT_EQ(BitsHighest(2048), 11u);
    EXPECT_EQ(SwapInteger(0x11223344), 0x44332211u);
    uint8_t buf[3] = {1, 2, 3};
    RndXORBuffer(0, buf, 3);   // x = (0 xor 1) * 134775813 + 1 = 134775814: top byte 8
    EXPECT_EQ(buf[0], 8);
}

TEST(Processor, CircularChainsAreRefused)
{
    auto a = std::make_shared<TProcessor>();
    auto b = std::make_shared<TProcessor>(a);
    auto c = std::make_shared<TProcessor>(b);
    for (auto* target : {a.get(), b.get()}) {
        try {
            target->SetProcessor(target == a.get() ? c : b);
            FAIL();
        } catch (const EProcessor& e) {
            EXPECT_STREQ(e.what(), "Circular Processor detected, Processor Object is invalid.");
        }
    }
    EXPECT_EQ(a->Processor(), nullptr);
    EXPECT_EQ(b->Processor(), a);
}

TEST(Registry, TwentyEightClassesInOrder)
{
    const auto entries = HashRegistry();
    ASSERT_EQ(entries.size(), 28u);
    EXPECT_EQ(entries[0].text, "Hash=Message Digest 4");
    EXPECT_EQ(entries[3].text, "Hash=Secure Hash Algorithm 1");
    EXPECT_EQ(entries[22].text, "Hash=Tiger");
    EXPECT_EQ(entries[23].text, "Checksum=XOR-16");
    EXPECT_EQ(entries[27].text, "Checksum=CRC-32");
    EXPECT_EQ(FindHashClass("Message Digest 5"), &HashClass<THashMD5>());
    EXPECT_EQ(FindHashClass("Checksum=CRC-32"), &HashClass<THashCRC32>());
    EXPECT_EQ(FindHashClass("nothing"), nullptr);
    // A second registration replaces the entry; a blank description is made from the class name.
    RegisterHash(&HashClass<THashMD5>(), " ", "Digest");
    EXPECT_EQ(HashRegistry().size(), 28u);
    EXPECT_EQ(HashRegistry()[1].text, "Digest=MD5");
    RegisterHash(&HashClass<THashMD5>(), "Message Digest 5", "Hash");
    EXPECT_EQ(HashRegistry()[1].text, "Hash=Message Digest 5");
}

TEST(Checksums, Values)
{
    struct Case {
        const THashClass* cls;
        std::string data;
        const char* digest;   // least significant byte first
    } cases[] = {
        {&HashClass<THashCRC32>(), "abc", "c2412435"},
        {&HashClass<THashCRC32>(), "", "00000000"},
        {&HashClass<THashCRC32>(), "123456789", "2639f4cb"},
        {&HashClass<THashCRC16Standard>(), "abc", "3897"},
        {&HashClass<THashCRC16Standard>(), "123456789", "3dbb"},
        {&HashClass<THashCRC16CCITT>(), "123456789", "b129"},
        {&HashClass<THashXOR16>(), "", "0000"},
        {&HashClass<THashXOR16>(), "abc", "2288"},
        {&HashClass<THashXOR32>(), "abc", "422f0c00"},
        {&HashClass<THashXOR32>(), "a", "61000000"},
        {&HashClass<THashXOR32>(), "ab", "61620000"},
    };
    for (const Case& c : cases) EXPECT_EQ(HashHex(*c.cls, c.data), c.digest) << c.cls->className << " " << c.data;
}

TEST(Checksums, Xor32IsTheSameHoweverTheInputIsCut)
{
    for (size_t n : {1, 2, 3, 4097, 8193}) {
        const std::string data = Pattern(n);
        const std::string whole = HashHex(HashClass<THashXOR32>(), data);
        THashXOR32 hash;
        hash.Init();
        for (size_t at = 0; at < n; at += 3) hash.Calc(data.data() + at, std::min<size_t>(3, n - at));
        hash.Done();
        EXPECT_EQ(hash.DigestStr(fmtHEXL), whole) << n;
        // The stream path feeds 4096-byte chunks.
        TStringStream stream(data);
        THashXOR32 streamed;
        streamed.CodeStream(&stream, nullptr, -1, paCalc);
        EXPECT_EQ(streamed.DigestStr(fmtHEXL), whole) << n;
    }
}

TEST(HashActions, EncodeThenDecodeRestoresTheInput)
{
    const std::string data = Pattern(5000, 9);
    auto makers = {
        +[] { return std::shared_ptr<THash>(std::make_shared<THashMD5>()); },
        +[] { return std::shared_ptr<THash>(std::make_shared<THashSHA1>(std::make_shared<TMAC>("secret"))); },
        +[] { return std::shared_ptr<THash>(std::make_shared<THashSapphire160>(std::make_shared<THashCRC32>())); },
    };
    for (auto make : makers) {
        auto encoder = make();
        const std::string encoded = encoder->CodeString(data, paEncode, fmtMIME64);
        EXPECT_NE(DecodeFormat(encoded, fmtMIME64), data);
        EXPECT_EQ(make()->CodeString(encoded, paDecode, fmtMIME64), data);
    }
    // A different key does not decode.
    auto keyed = std::make_shared<THashSHA1>(std::make_shared<TMAC>("secret"));
    auto other = std::make_shared<THashSHA1>(std::make_shared<TMAC>("Secret"));
    EXPECT_NE(other->CodeString(keyed->CodeString(data, paEncode, fmtHEX), paDecode, fmtHEX), data);
}

TEST(HashActions, CalculateKeepsTheDigestAndOtherActionsReset)
{
    THashMD5 hash;
    hash.CodeString("abc", paCalc, fmtCOPY);
    EXPECT_EQ(hash.DigestStr(fmtHEXL), "900150983cd24fb0d6963f7d28e17f72");
    hash.CodeString("abc", paScramble, fmtCOPY);
    EXPECT_EQ(hash.DigestStr(fmtHEXL), "0123456789abcdeffedcba9876543210");   // MD5's initial state
    // Wipe overwrites the data (its output depends on the time seed), keeping the length.
    std::string secret = Pattern(100);
    std::string wiped = secret;
    hash.CodeBuffer(wiped.data(), wiped.size(), paWipe);
    EXPECT_EQ(wiped.size(), secret.size());
    EXPECT_NE(wiped, secret);
    // A forbidden action leaves the bytes alone.
    hash.SetActions(ActionBit(paCalc));
    std::string kept = secret;
    hash.CodeBuffer(kept.data(), kept.size(), paScramble);
    EXPECT_EQ(kept, secret);
}

TEST(HashActions, MacKeyChangesTheDigest)
{
    const std::string plain = HashHex(HashClass<THashMD5>(), "message");
    const std::string keyed = THash::CalcString(HashClass<THashMD5>(), "message", std::make_shared<TMAC>("k"), fmtHEXL);
    EXPECT_NE(plain, keyed);
    EXPECT_EQ(keyed, THash::CalcString(HashClass<THashMD5>(), "message", std::make_shared<TMAC>("k"), fmtHEXL));
    EXPECT_EQ(plain, THash::CalcString(HashClass<THashMD5>(), "message", std::make_shared<TMAC>(""), fmtHEXL));
}

TEST(StreamsAndFiles, ProgressAndShortSources)
{
    const std::string data = Pattern(4096 * 2 + 1);
    std::vector<std::pair<int64_t, int64_t>> seen;
    SetProgress([&](TProcessor*, int64_t pos, int64_t total) { seen.emplace_back(pos, total); });
    TStringStream stream(data);
    THashMD5 hash;
    hash.CodeStream(&stream, nullptr, -1, paCalc);
    SetProgress(nullptr);
    EXPECT_EQ(hash.DigestStr(fmtHEXL), HashHex(HashClass<THashMD5>(), data));
    const std::vector<std::pair<int64_t, int64_t>> expected = {{0, 8193}, {4096, 8193}, {8192, 8193}, {8193, 8193}, {0, 0}};
    EXPECT_EQ(seen, expected);
    // A source shorter than the size asked for is an error, not a digest over part of the data.
    TStringStream shortStream(data);
    EXPECT_THROW(hash.CodeStream(&shortStream, nullptr, 10000, paCalc), EReadError);
}

TEST(StreamsAndFiles, InPlaceAndSeparateDestination)
{
    const TWorkDir work("files");
    const auto& dir = work.Path();
    const std::string data = Pattern(4096 * 2 + 1, 4);
    const auto src = dir / "data.bin";
    WriteBytes(src, data);

    THashSHA1 hash;
    hash.CodeFile(src.string(), "", paEncode);
    const std::string encoded = ReadBytes(src);
    EXPECT_EQ(encoded.size(), data.size());
    EXPECT_NE(encoded, data);
    THashSHA1().CodeFile(src.string(), src.string(), paDecode);
    EXPECT_EQ(ReadBytes(src), data);

    // A separate destination that was longer is cut to the new size.
    const auto dst = dir / "out.bin";
    WriteBytes(dst, std::string(20000, 'z'));
    THashSHA1().CodeFile(src.string(), dst.string(), paEncode);
    EXPECT_EQ(ReadBytes(dst), encoded);

    THashMD5 md5;
    md5.CodeFile(src.string(), dst.string(), paCalc);
    EXPECT_EQ(md5.DigestStr(fmtHEXL), HashHex(HashClass<THashMD5>(), data));
    EXPECT_EQ(ReadBytes(dst), encoded);   // calculate never writes
    EXPECT_THROW(md5.CodeFile((dir / "missing.bin").string(), "", paCalc), EFOpenError);
}

TEST(StreamsAndFiles, OneFileUnderTwoSpellingsIsProcessedInPlace)
{
    const TWorkDir work("spellings");
    const auto& dir = work.Path();
    const std::string data = Pattern(10000, 2);
    const auto src = dir / "data.bin";
    WriteBytes(src, data);
    const std::string other = (dir / "." / "sub" / ".." / "data.bin").string();
    std::filesystem::create_directories(dir / "sub");
    THashSHA1().CodeFile(src.string(), other, paEncode);
    const std::string encoded = ReadBytes(src);
    ASSERT_EQ(encoded.size(), data.size());
    THashSHA1().CodeFile(other, src.string(), paDecode);
    EXPECT_EQ(ReadBytes(src), data);
}
