// String formats: hexadecimal, MIME base 64, UU and XX, and the format registry.
#include "hash/text_format.h"
#include "hash_test_util.h"
#include "platform/rtl/exceptions.h"

#include <gtest/gtest.h>

// Each case decodes to the bytes whose lowercase hex is given. A "0x" or "$" marker restarts
// decoding, so "12 $34" keeps only "34". Spaces, ";" and "h" are skipped. A trailing unpaired
// digit is dropped, so "ABC" gives "ab". In "0x12 0x34" the digits 1,2,0,3,4 are read and the last
// odd one is dropped, which gives "1203".
TEST(TextFormat, HexDecodeSkipsSeparatorsAndRestartsAtThePrefix)
{
    struct Case {
        const char* text;
        const char* hex;
    } cases[] = {
        {"0x1F2e", "1f2e"}, {"$0A", "0a"},         {"ABC", "ab"}, {"1F 2E;h", "1f2e"},
        {"12 $34", "34"},   {"0x12 0x34", "1203"}, // only the first marker restarts; the later "0" is a digit
    };
    for (const Case& c : cases)
        EXPECT_EQ(Hex(DecodeFormat(c.text, fmtHEX)), c.hex) << c.text;
    // fmtHEX encodes in upper case and fmtHEXL in lower case; both are fed the same two bytes.
    EXPECT_EQ(EncodeFormat(std::string("\x1f\xab", 2), fmtHEX), "1FAB");
    EXPECT_EQ(EncodeFormat(std::string("\x1f\xab", 2), fmtHEXL), "1fab");
}

// The unknown-format message quotes the number it was given. fmtNone decodes and encodes to an
// empty string rather than copying its input.
TEST(TextFormat, InvalidTextAndUnknownFormatsRaise)
{
    try {
        DecodeFormat("12G4", fmtHEX);
        FAIL();
    } catch (const ETextFormat& e) {
        EXPECT_STREQ(e.what(), "Input is not an valid Hexadecimal Format.");
    }
    try {
        DecodeFormat("abc", 4711);
        FAIL();
    } catch (const ETextFormat& e) {
        EXPECT_STREQ(e.what(), "String Format \"4711\" not exists.");
    }
    EXPECT_EQ(DecodeFormat("anything", fmtNone), "");
    EXPECT_EQ(EncodeFormat("anything", fmtNone), "");
    // "!" lies outside the base 64 alphabet, so decoding raises instead of skipping it as it skips
    // white space.
    EXPECT_THROW(DecodeFormat("M!!!", fmtMIME64), ETextFormat);
}

TEST(TextFormat, Mime64MatchesRfc4648AndIgnoresLineBreaks)
{
    const char* vectors[][2] = {{"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"}, {"foob", "Zm9vYg=="},
                                {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {"abc", "YWJj"}};
    for (auto& v : vectors) {
        EXPECT_EQ(EncodeFormat(v[0], fmtMIME64), v[1]);
        EXPECT_EQ(DecodeFormat(v[1], fmtMIME64), v[0]);
    }
    EXPECT_EQ(EncodeFormat(std::string(1, '\0'), fmtMIME64), "AA==");
    EXPECT_EQ(DecodeFormat("Zm9v\r\nYmFy", fmtMIME64), "foobar");
    // White space is ignored even between the two padding signs.
    EXPECT_EQ(DecodeFormat(" Zm9vYg = =\n", fmtMIME64), "foob");
    EXPECT_EQ(DecodeFormat("Zm9vYg", fmtMIME64), "foob"); // missing padding is supplied
    // The 300 bytes encode to 400 characters. Each insert makes the text 2 characters longer, so
    // stepping by 78 from 76 cuts it into lines of 76 characters separated by CR LF.
    const std::string data = Pattern(300);
    std::string wrapped = EncodeFormat(data, fmtMIME64);
    for (size_t at = 76; at < wrapped.size(); at += 78)
        wrapped.insert(at, "\r\n");
    EXPECT_EQ(DecodeFormat(wrapped, fmtMIME64), data);
}

// A full line holds 45 bytes: the length character 'M' (32 + 45) and 60 characters. So 46 bytes
// give 1 + 60 chars, then '!' (32 + 1) and one group of 4. A zero byte encodes as '`' rather than
// a space. XX marks the same 45-byte line with 'h'.
TEST(TextFormat, UUAndXXLinesOf45Bytes)
{
    const std::string encoded = EncodeFormat(Pattern(46), fmtUU);
    ASSERT_EQ(encoded.size(), 1u + 60 + 1 + 4);
    EXPECT_EQ(encoded[0], 'M');
    EXPECT_EQ(encoded[61], '!');
    EXPECT_EQ(EncodeFormat("Cat", fmtUU), "#0V%T");
    EXPECT_EQ(EncodeFormat(std::string(1, '\0'), fmtUU), "!````");
    EXPECT_EQ(EncodeFormat(Pattern(45), fmtXX)[0], 'h');
    // Every length decodes back, with or without line breaks between lines.
    for (uint32_t format : {fmtUU, fmtXX}) {
        for (size_t n = 0; n <= 100; ++n) {
            const std::string data = Pattern(n, 3);
            const std::string text = EncodeFormat(data, format);
            EXPECT_EQ(DecodeFormat(text, format), data) << format << " " << n;
            std::string lines;
            // The encoder puts nothing between lines, and a full line is 61 characters. Cutting
            // every 61 characters therefore places CR LF exactly on line boundaries.
            for (size_t at = 0; at < text.size(); at += 61)
                lines += text.substr(at, 61) + "\r\n";
            EXPECT_EQ(DecodeFormat(lines, format), data) << format << " " << n;
        }
    }
}

// The lengths don't match the data. "N" announces 46 bytes and carries none, "#0V%" is one
// character short of a group, "M0V%T" announces 45 bytes for one group, and "#0V%T~" has a
// character past its group.
TEST(TextFormat, UUDecodingRejectsMalformedLines)
{
    for (const char* text : {"N", "#0V%", "M0V%T", "#0V%T~"})
        EXPECT_THROW(DecodeFormat(text, fmtUU), ETextFormat) << text;
    // Calling the class's Decode directly, with a pointer and a length, raises just as
    // DecodeFormat does.
    EXPECT_THROW(TTextFormatUU::Class()->Decode("N", 1), ETextFormat);
}

// Registering a format whose number is already taken replaces the entry in place, so the count
// stays the same. An entry answering fmtDefault is not added. The registry is shared by every
// test, so the real hex format is registered again before the test ends.
TEST(TextFormat, RegistryReplacesByNumberAndSkipsTheDefaultMarker)
{
    struct Shout : TTextFormat {
        std::string Encode(const char* v, size_t n) const override { return "!" + std::string(v, n); }
        uint32_t Format() const override { return fmtHEX; }
    };
    struct Marker : TTextFormat {
        uint32_t Format() const override { return fmtDefault; }
    };
    // Static objects, because the registry keeps their pointers after the test returns.
    static const Shout shout;
    static const Marker marker;
    const size_t count = StringFormatCount();
    RegisterStringFormats({&shout, &marker});
    EXPECT_EQ(StringFormatCount(), count);
    EXPECT_EQ(EncodeFormat("x", fmtHEX), "!x");
    RegisterStringFormats({TTextFormatHEX::Class()});
    EXPECT_EQ(EncodeFormat("x", fmtHEX), "78");
    // The replaced entry and the restored one sit at the same index.
    EXPECT_EQ(StringFormatAt(1), TTextFormatHEX::Class());
    // fmtDefault looks up the MIME base 64 format.
    EXPECT_EQ(StringFormat(fmtDefault), TTextFormatMIME64::Class());
    EXPECT_EQ(TTextFormat::Class()->DisplayName(), "copy Input to Output");
    EXPECT_EQ(StringFormat(fmtXX)->DisplayName(), "XX Coding");
}
