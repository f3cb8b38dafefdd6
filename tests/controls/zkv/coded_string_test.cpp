// The coded settings string: the plain +75 rule, and the escape for values a settings file cannot hold,
// read back through a model of the profile functions (trim blanks, strip one pair of equal quotes).
#include <gtest/gtest.h>

#include <string>

#include "controls/zkv/coded_string.h"
#include "platform/rtl/strings.h"
#include "tests/controls/zkv/profile_model.h"

namespace {

std::string Char(unsigned char c)
{
    return Cp1250ToUtf8(std::string(1, static_cast<char>(c)));
}

} // namespace

TEST(CodedString, PlainRuleOnCp1250Bytes)
{
    // Each cp1250 byte goes up by 75 modulo 256: 'A' (65) -> 140 'Ś', 'ň' (242) -> 61 '='.
    EXPECT_EQ(CodedSettingsText("A"), "Ś");
    EXPECT_EQ(CodedSettingsText("ň"), "=");
    EXPECT_EQ(CodedSettingsText(""), "");
    EXPECT_EQ(PlainFromSettingsText("Ś="), "Aň");
    EXPECT_EQ(PlainFromSettingsText(""), "");
    EXPECT_EQ(DecodeBytes(CodeBytes(std::string("\x00\xff\x80", 3))), std::string("\x00\xff\x80", 3));
}

TEST(CodedString, CzechPasswordsKeepThePlainForm)
{
    for (std::string pw :
         {"Příliš žluťoučký kůň úpěl ďábelské ódy", "ČÁĎÉĚÍŇÓŘŠŤÚŮÝŽ", "áčďéěíňóřšťúůýž", "heslo=ň", "ňaňa"}) {
        std::string stored = CodedSettingsText(pw);
        EXPECT_EQ(Utf8ToCp1250(stored), CodeBytes(Utf8ToCp1250(pw))) << pw;
        EXPECT_EQ(PlainFromSettingsText(ThroughProfile(stored)), pw) << pw;
    }
}

TEST(CodedString, UnstorableCodedBytesAreEscaped)
{
    // µ (181), ż (191) and Â (194) code to NUL, LF and CR; ľ (190) to a tab, Á (193) to a form feed, Ď (207)
    // to ^Z, Ő/×/Ü to a blank and quotes, which the profile functions trim or strip at the ends.
    struct Case {
        std::string plain;
    };
    const Case cases[] = {{"µ"},      {"aµb"}, {"ż"},   {"xżx"}, {"Â"},   {"aÂ"},  {"ľa"},    {"aľ"},  {"Őheslo"},
                          {"hesloŐ"}, {"×a×"}, {"ÜxÜ"}, {"Ő"},   {"%µ%"}, {"Ála"}, {"heslÁ"}, {"Ďas"}, {"loĎ"}};
    for (const auto& c : cases) {
        std::string stored = CodedSettingsText(c.plain);
        std::string bytes = Utf8ToCp1250(stored);
        EXPECT_EQ(bytes.find_first_of(std::string("\r\n\0", 3)), std::string::npos) << c.plain;
        EXPECT_EQ(bytes.substr(0, 2), "\" ") << c.plain;
        EXPECT_EQ(PlainFromSettingsText(ThroughProfile(stored)), c.plain) << c.plain;
    }
    // A tab inside a value survives the file, so it keeps the plain form.
    EXPECT_EQ(Utf8ToCp1250(CodedSettingsText("aľb")), "\xAC\t\xAD");
}

TEST(CodedString, EveryByteInEveryPositionRoundTrips)
{
    for (int c = 1; c < 256; ++c) {
        std::string ch = Char(static_cast<unsigned char>(c));
        for (const std::string& pw : {ch, ch + "ab", "ab" + ch, "a" + ch + "b", ch + ch}) {
            std::string stored = CodedSettingsText(pw);
            ASSERT_EQ(Utf8ToCp1250(stored).find_first_of(std::string("\r\n\0", 3)), std::string::npos) << c;
            ASSERT_EQ(PlainFromSettingsText(ThroughProfile(stored)), pw) << "byte " << c;
        }
    }
}

TEST(CodedString, OldFilesReadByThePlainRule)
{
    // Every value the plain rule could store comes back from the file as written and is never taken for
    // an escape: an escaped value is the only kind that reads back with a leading blank.
    for (int c = 1; c < 256; ++c) {
        for (int d : {0x61, 0xE8, 0x22, 0x20, 0x81}) {
            std::string coded = CodeBytes(std::string{static_cast<char>(c), static_cast<char>(d)});
            if (NeedsEscape(coded))
                continue;
            std::string read = ThroughProfile(Cp1250ToUtf8(coded));
            ASSERT_EQ(Utf8ToCp1250(read), coded) << c << " " << d;
            ASSERT_NE(coded[0], ' ');
            EXPECT_EQ(Utf8ToCp1250(PlainFromSettingsText(read)), DecodeBytes(coded));
            EXPECT_EQ(CodedSettingsText(Cp1250ToUtf8(DecodeBytes(coded))), Cp1250ToUtf8(coded));
        }
    }
    // A file written by hand: "Pas=»°ľ" holds the coded "pe" and a tab inside.
    EXPECT_EQ(PlainFromSettingsText(Cp1250ToUtf8("\xBB\xB0\x09\xB0")), Cp1250ToUtf8("pe\xBE"
                                                                                    "e"));
}

TEST(CodedString, DamagedEscapeKeepsItsBytes)
{
    // A stray '%' without two hex digits is taken as it stands instead of reading past the end.
    EXPECT_EQ(PlainFromSettingsText(" %"), Cp1250ToUtf8(DecodeBytes("%")));
    EXPECT_EQ(PlainFromSettingsText(" %4"), Cp1250ToUtf8(DecodeBytes("%4")));
    EXPECT_EQ(PlainFromSettingsText(" %zz"), Cp1250ToUtf8(DecodeBytes("%zz")));
    EXPECT_EQ(PlainFromSettingsText(" "), "");
}
