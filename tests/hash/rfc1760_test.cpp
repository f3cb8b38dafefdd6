// The RFC 1760 word format.
#include "hash/text_format_rfc1760.h"
#include "hash_test_util.h"
#include "platform/rtl/exceptions.h"

#include <gtest/gtest.h>

namespace {

// Turns the hex test values into raw bytes with the fmtHEX decoder.
std::string FromHex(const char* hex)
{
    return DecodeFormat(hex, fmtHEX);
}

} // namespace

TEST(Rfc1760, Rfc2289ExamplesBothWays)
{
    // Each 8-byte value must encode to exactly these six words, and the words must decode back to
    // the same bytes.
    const char* vectors[][2] = {{"9E876134D90499DD", "INCH SEA ANNE LONG AHEM TOUR"},
                                {"7965E05436F5029F", "EASE OIL FUM CURE AWRY AVIS"},
                                {"50FE1962C4965880", "BAIL TUFT BITS GANG CHEF THY"},
                                {"3F3BF4B4145FD74B", "TAG SLOW NOV MIN WOOL KENO"},
                                {"8C0992FB250847B1", "GIST AMOS MOOT AIDS FOOD SEEM"}};
    for (auto& v : vectors) {
        EXPECT_EQ(EncodeFormat(FromHex(v[0]), fmtRFC1760), v[1]);
        EXPECT_EQ(DecodeFormat(v[1], fmtRFC1760), FromHex(v[0]));
    }
    // Decoding accepts lowercase and treats commas, brackets, line breaks, parentheses and hyphens
    // as word separators.
    EXPECT_EQ(DecodeFormat("inch, sea [anne]\r\n(long) ahem-tour", fmtRFC1760), FromHex("9E876134D90499DD"));
}

TEST(Rfc1760, BadWordsAndChecksumsRaise)
{
    // Three altered last words and one text of separators only. All four must raise the same error
    // message.
    for (const char* text :
         {"INCH SEA ANNE LONG AHEM TOUT", "INCH SEA ANNE LONG AHEM XYZZ", "INCH SEA ANNE LONG AHEM TOURS", "  ,; "}) {
        try {
            DecodeFormat(text, fmtRFC1760);
            ADD_FAILURE() << text;
        } catch (const ETextFormat& e) {
            EXPECT_STREQ(e.what(), "Input is not an valid RFC1760 Format.");
        }
    }
}

TEST(Rfc1760, ChangingAWordUsuallyBreaksTheChecksum)
{
    // Two checksum bits for eight bytes: about one change in four goes unnoticed.
    int caught = 0;
    // The first five words stay fixed and only the last is replaced, with twelve candidates.
    // Requiring at least six failures leaves room for the quarter expected to pass unnoticed.
    for (const char* last :
         {"LONG", "SEA", "ANNE", "INCH", "AHEM", "BAIL", "TUFT", "BITS", "GANG", "CHEF", "THY", "KENO"}) {
        try {
            DecodeFormat(std::string("INCH SEA ANNE LONG AHEM ") + last, fmtRFC1760);
        } catch (const ETextFormat&) {
            ++caught;
        }
    }
    EXPECT_GE(caught, 6);
}

TEST(Rfc1760, EveryLengthRoundTripsOrIsRefused)
{
    // Lengths 0 to 64 with three seeds. Seed 77 forces a zero last byte. Encoding may refuse only
    // for length 7, or for even lengths other than 8 that end in zero; every other input must
    // round trip exactly.
    for (size_t n = 0; n <= 64; ++n) {
        for (unsigned seed : {0u, 1u, 77u}) {
            std::string data = Pattern(n, seed);
            if (seed == 77 && n > 0)
                data.back() = '\0'; // a trailing zero must not be lost silently
            std::string text;
            try {
                text = TTextFormatRFC1760::Class()->Encode(data.data(), data.size());
            } catch (const ETextFormat& e) {
                EXPECT_STREQ(e.what(), "Input can not be convert to RFC1760 Format.");
                EXPECT_TRUE(n == 7 || (n % 2 == 0 && n != 8 && data.back() == '\0')) << n;
                continue;
            }
            EXPECT_EQ(TTextFormatRFC1760::Class()->Decode(text.data(), text.size()), data) << n << " " << seed;
        }
    }
    // An 8-byte input encodes to more than one word, so the text contains a space.
    EXPECT_EQ(EncodeFormat(Pattern(8), fmtRFC1760).find(' ', 0) != std::string::npos, true);
}

TEST(Rfc1760, DamagedDictionaryFailsEveryOperation)
{
    // One bit of the loaded dictionary is flipped, and the damaged copy becomes the dictionary
    // source.
    std::string dictionary = LoadRFC1760Resource();
    ASSERT_EQ(dictionary.size(), 8249u);
    dictionary[100] ^= 1;
    SetRFC1760DictionarySource([dictionary] { return dictionary; });
    // Both encoding and decoding must detect the damaged dictionary and raise the dictionary
    // error.
    for (int decode = 0; decode < 2; ++decode) {
        try {
            if (decode)
                TTextFormatRFC1760::Class()->Decode("INCH", 4);
            else
                TTextFormatRFC1760::Class()->Encode("abcdefgh", 8);
            ADD_FAILURE();
        } catch (const ETextFormat& e) {
            EXPECT_STREQ(e.what(), "Used Dictionary in RFC1760 is invalid.");
        }
    }
    EXPECT_THROW(DecodeFormat("INCH SEA ANNE LONG AHEM TOUR", fmtRFC1760), ETextFormat);
    // A dictionary that is far too short must also make encoding fail.
    SetRFC1760DictionarySource([] { return std::string("short"); });
    EXPECT_THROW(EncodeFormat("abcdefgh", fmtRFC1760), ETextFormat);
    // Passing nullptr restores the built-in dictionary, which the known vector then confirms.
    // Without this reset, the global source would stay damaged for any later test.
    SetRFC1760DictionarySource(nullptr);
    EXPECT_EQ(EncodeFormat(FromHex("9E876134D90499DD"), fmtRFC1760), "INCH SEA ANNE LONG AHEM TOUR");
}
