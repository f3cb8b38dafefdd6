// Code-page conversion: the cp1250 table, round trips and what malformed input becomes.
#include "platform/rtl/strings.h"

#include <gtest/gtest.h>

TEST(Cp1250, CzechLettersBothWays)
{
    // "Příliš žluťoučký kůň úpěl ďábelské ódy" in cp1250 bytes.
    const std::string cp =
        "P\xF8\xEDli\x9A \x9Elu\x9Dou\xE8k\xFD k\xF9\xF2 \xFAp\xECl \xEF\xE1\x62\x65lsk\xE9 \xF3\x64y";
    const std::string utf8 = "Příliš žluťoučký kůň úpěl ďábelské ódy";
    EXPECT_EQ(Cp1250ToUtf8(cp), utf8);
    EXPECT_EQ(Utf8ToCp1250(utf8), cp);
    EXPECT_EQ(Cp1250ToUtf8("\x80\x8A\xA0\xC8\xD8"), "€Š\u00A0ČŘ");
}

TEST(Cp1250, EveryByteRoundTrips)
{
    std::string all;
    for (int b = 0; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    const std::string utf8 = Cp1250ToUtf8(all);
    EXPECT_EQ(Utf8ToCp1250(utf8), all);
    EXPECT_EQ(U16ToUtf8(Utf8ToU16(utf8)), utf8);
    EXPECT_EQ(Utf16ToUtf8(Utf8ToUtf16(utf8)), utf8);
}

TEST(Cp1250, UnmappableAndMalformedBecomeQuestionMarks)
{
    struct Case {
        std::string utf8, cp;
    } cases[] = {
        {"Ωx", "?x"}, // Greek has no cp1250 byte
        {"a😀b", "a?b"}, // outside the BMP
        {"\xC3", "?"}, // truncated sequence
        {"\xC0\xAF", "??"}, // overlong '/'
        {"\xED\xA0\x80", "???"}, // encoded surrogate
        {"\xFF"
         "a",
         "?a"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utf8ToCp1250(c.utf8), c.cp) << c.utf8;
}

TEST(Utf16, SurrogatesAndReplacement)
{
    EXPECT_EQ(Utf8ToU16("a😀"), (std::u16string{u'a', 0xD83D, 0xDE00}));
    EXPECT_EQ(U16ToUtf8(u"č😀"), "č😀");
    EXPECT_EQ(U16ToUtf8(std::u16string{0xD83D, u'x'}), "\uFFFDx"); // lone high surrogate
    EXPECT_EQ(U16ToUtf8(std::u16string{0xDE00}), "\uFFFD");
    EXPECT_EQ(Utf8ToU16("\xE2\x82"), u"\uFFFD\uFFFD");
    EXPECT_EQ(Utf16ToUtf8(Utf8ToUtf16("Kč 😀")), "Kč 😀");
}
