// The edits a profile write makes to an INI text: only the lines they must change, every other byte kept.
#include <gtest/gtest.h>

#include <string>

#include "platform/classes/ini_text.h"

namespace {

// The fixture contains a comment line, a key padded with spaces, raw non-UTF-8 bytes, a name
// without "=", and a blank line before the next section. All of these must come back unchanged
// wherever an edit does not touch them.
const std::string Fixture = "; Kasomat\r\n"
                            "[Nastaveni]\r\n"
                            "Directory=C:\\Kasomat\\Kasomat.ini\r\n"
                            "  HAct = 1 \r\n"
                            "Pas=\x93\x9B\r\n"
                            "Bare\r\n"
                            "\r\n"
                            "[SetMesice]\r\n"
                            "TextDop=Doplněk\r\n";

} // namespace

TEST(IniText, SetValue)
{
    // Each case holds an input text, a section, a key and a value, plus the exact text expected
    // after the write.
    struct Case {
        const char* what;
        std::string text, section, key, value, expected;
    };
    const Case cases[] = {
        {"an existing value: only it changes, the name stays as written", Fixture, "NASTAVENI", "hact", "0",
         "; Kasomat\r\n[Nastaveni]\r\nDirectory=C:\\Kasomat\\Kasomat.ini\r\n  HAct =0\r\nPas=\x93\x9B\r\nBare\r\n\r\n"
         "[SetMesice]\r\nTextDop=Doplněk\r\n"},
        {"a name without a value gets one", Fixture, "Nastaveni", "bare", "x",
         "; Kasomat\r\n[Nastaveni]\r\nDirectory=C:\\Kasomat\\Kasomat.ini\r\n  HAct = 1 \r\nPas=\x93\x9B\r\nBare=x\r\n"
         "\r\n[SetMesice]\r\nTextDop=Doplněk\r\n"},
        {"a new key goes after the section's last line, before the blank one", Fixture, "Nastaveni", "Tipy", "1",
         "; Kasomat\r\n[Nastaveni]\r\nDirectory=C:\\Kasomat\\Kasomat.ini\r\n  HAct = 1 \r\nPas=\x93\x9B\r\nBare\r\n"
         "Tipy=1\r\n\r\n[SetMesice]\r\nTextDop=Doplněk\r\n"},
        {"a new key in the last section", Fixture, "SetMesice", "Barva", "255", Fixture + "Barva=255\r\n"},
        {"a new section at the end after a blank line", Fixture, "SetUziv1", "A", "",
         Fixture + "\r\n[SetUziv1]\r\nA=\r\n"},
        {"an empty file", "", "Nastaveni", "HAct", "1", "[Nastaveni]\r\nHAct=1\r\n"},
        {"a last line without an ending", "[S]\r\nA=1", "S", "B", "2", "[S]\r\nA=1\r\nB=2\r\n"},
        {"bare LF lines stay bare", "[S]\nA=1\n", "S", "B", "2", "[S]\nA=1\nB=2\n"},
        {"the first of two equal keys", "[S]\r\nA=1\r\nA=2\r\n", "S", "A", "3", "[S]\r\nA=3\r\nA=2\r\n"},
        {"a comment is not a key", "[S]\r\n;A=1\r\n", "S", "A", "2", "[S]\r\n;A=1\r\nA=2\r\n"},
        {"Czech names (cp1250) ignore case", "[Nastaven\xED]\r\nJm\xE9no=a\r\n", "NASTAVEN\xCD", "JM\xC9NO", "b",
         "[Nastaven\xED]\r\nJm\xE9no=b\r\n"},
        {"a key of another section is not taken", "[A]\r\nK=1\r\n[B]\r\n", "B", "K", "2",
         "[A]\r\nK=1\r\n[B]\r\nK=2\r\n"},
    };
    // SCOPED_TRACE labels any failure with the case's description.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(IniTextSetValue(c.text, c.section, c.key, c.value), c.expected);
    }
    // Writing the value a key already holds gives the text back byte for byte.
    EXPECT_EQ(IniTextSetValue(Fixture, "Nastaveni", "Pas", "\x93\x9B"), Fixture);
}

TEST(IniText, DeleteKeyAndEraseSection)
{
    // Section and key match without regard to case. The whole HAct line, with its line ending, is
    // removed.
    EXPECT_EQ(IniTextDeleteKey(Fixture, "nastaveni", "HACT"),
              "; Kasomat\r\n[Nastaveni]\r\nDirectory=C:\\Kasomat\\Kasomat.ini\r\nPas=\x93\x9B\r\nBare\r\n\r\n"
              "[SetMesice]\r\nTextDop=Doplněk\r\n");
    // A missing key or a missing section leaves the text unchanged.
    EXPECT_EQ(IniTextDeleteKey(Fixture, "Nastaveni", "Chybi"), Fixture);
    EXPECT_EQ(IniTextDeleteKey(Fixture, "Chybi", "HAct"), Fixture);
    // Erasing a section removes its header and every line up to the next section, including the
    // blank line.
    EXPECT_EQ(IniTextEraseSection(Fixture, "Nastaveni"), "; Kasomat\r\n[SetMesice]\r\nTextDop=Doplněk\r\n");
    // Erasing the last section cuts the text from its header to the end and keeps the blank line
    // before it.
    EXPECT_EQ(IniTextEraseSection(Fixture, "SetMesice"),
              "; Kasomat\r\n[Nastaveni]\r\nDirectory=C:\\Kasomat\\Kasomat.ini\r\n  HAct = 1 \r\nPas=\x93\x9B\r\n"
              "Bare\r\n\r\n");
    EXPECT_EQ(IniTextEraseSection(Fixture, "Chybi"), Fixture);
}

TEST(IniText, SectionHasValues)
{
    EXPECT_TRUE(IniTextSectionHasValues(Fixture, "nastaveni"));
    EXPECT_TRUE(IniTextSectionHasValues(Fixture, "SetMesice"));
    EXPECT_FALSE(IniTextSectionHasValues(Fixture, "SetUziv1"));
    // Blank lines, comments and a bare name without "=" do not count as values.
    EXPECT_FALSE(IniTextSectionHasValues("[Nastaveni]\r\n\r\n; nic\r\nBare\r\n[Jine]\r\nA=1\r\n", "Nastaveni"));
    // A key named like the section does not make it a section.
    EXPECT_FALSE(IniTextSectionHasValues("Nastaveni=1\r\n", "Nastaveni"));
    // Spaces around and inside the brackets are ignored, and a key with an empty value still
    // counts.
    EXPECT_TRUE(IniTextSectionHasValues(" [ Nastaveni ] \nA=\n", "Nastaveni"));
}
