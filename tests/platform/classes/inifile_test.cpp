// TIniFile over the Windows profile functions: values, sections, the cp1250 file and the write errors.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "classes/inifile.h"
#include "classes/string_list.h"
#include "rtl/exceptions.h"
#include "rtl/strings.h"
#include "rtl/winapi.h"
#include "tests/support/file_bytes.h"

namespace {

std::vector<std::string> Lines(const TStrings& list)
{
    std::vector<std::string> out;
    for (int i = 0; i < list.Count(); ++i)
        out.push_back(list[i]);
    return out;
}

class IniFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        path_ = std::string(KASOMAT_BINARY_DIR) + "/inifile_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".ini";
        std::remove(path_.c_str());
    }
    void TearDown() override { std::remove(path_.c_str()); }
    std::string path_;
};

}  // namespace

TEST_F(IniFile, ValuesRoundTripInCp1250)
{
    {
        TIniFile ini(path_);
        ini.WriteString("Nastavení", "Jméno", "Žluťoučký kůň");
        ini.WriteInteger("Nastavení", "Barva", -16777201);
        ini.WriteBool("Nastavení", "Scr", true);
        ini.WriteBool("Nastavení", "Zvuk", false);
        ini.UpdateFile();
    }
    std::string bytes = ReadBytes(path_);
    EXPECT_NE(bytes.find("[Nastaven\xED]\r\n"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("Jm\xE9no=\x8Elu\x9Dou\xE8k\xFD k\xF9\xF2\r\n"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("Scr=1\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("Zvuk=0\r\n"), std::string::npos);

    TIniFile ini(path_);
    EXPECT_EQ(ini.ReadString("Nastavení", "Jméno", "ERROR"), "Žluťoučký kůň");
    EXPECT_EQ(ini.ReadString("NASTAVENí", "JMéNO", "ERROR"), "Žluťoučký kůň");  // names ignore case
    EXPECT_EQ(ini.ReadString("Nastavení", "Chybí", "ERROR"), "ERROR");
    EXPECT_EQ(ini.ReadInteger("Nastavení", "Barva", 0), -16777201);
    EXPECT_TRUE(ini.ReadBool("Nastavení", "Scr", false));
    EXPECT_FALSE(ini.ReadBool("Nastavení", "Zvuk", true));
    EXPECT_TRUE(ini.ReadBool("Nastavení", "Chybí", true));
}

TEST_F(IniFile, IntegerText)
{
    TIniFile ini(path_);
    struct Case {
        const char* text;
        int value;
    } cases[] = {
        {"42", 42}, {"-7", -7}, {"0x1F", 31}, {"0X1f", 31}, {"$10", 16}, {"", -11073}, {"abc", -11073},
        {"12abc", -11073}, {"99999999999", -11073}, {"2", 2},
    };
    for (const Case& c : cases) {
        ini.WriteString("S", "K", c.text);
        EXPECT_EQ(ini.ReadInteger("S", "K", -11073), c.value) << c.text;
    }
    ini.WriteString("S", "K", "2");
    EXPECT_TRUE(ini.ReadBool("S", "K", false));
    EXPECT_EQ(ini.ReadInteger("S", "Chybí", -11073), -11073);
}

TEST_F(IniFile, SectionsAndKeys)
{
    TIniFile ini(path_);
    EXPECT_FALSE(ini.SectionExists("A"));
    ini.WriteString("A", "one", "1");
    ini.WriteString("A", "two", "");
    ini.WriteString("B", "three", "tři");
    TStringList list;
    list.Add("stale");
    ini.ReadSections(&list);
    EXPECT_EQ(Lines(list), (std::vector<std::string>{"A", "B"}));
    ini.ReadSection("A", &list);
    EXPECT_EQ(Lines(list), (std::vector<std::string>{"one", "two"}));
    ini.ReadSectionValues("B", &list);
    EXPECT_EQ(Lines(list), (std::vector<std::string>{"three=tři"}));
    EXPECT_TRUE(ini.SectionExists("a"));
    EXPECT_TRUE(ini.ValueExists("A", "TWO"));
    EXPECT_FALSE(ini.ValueExists("A", "four"));

    ini.DeleteKey("A", "one");
    EXPECT_FALSE(ini.ValueExists("A", "one"));
    EXPECT_TRUE(ini.ValueExists("A", "two"));
    ini.EraseSection("A");
    EXPECT_FALSE(ini.SectionExists("A"));
    EXPECT_EQ(ini.ReadString("B", "three", ""), "tři");  // other sections stay
}

TEST_F(IniFile, LongValueReadsBackWhole)
{
    TIniFile ini(path_);
    std::string value;
    for (int i = 0; i < 300; ++i)
        value += "abcď";
    ini.WriteString("S", "Long", value);
    EXPECT_EQ(ini.ReadString("S", "Long", ""), value);
    for (int i = 0; i < 400; ++i)
        ini.WriteInteger("Many", "Key" + std::to_string(i), i);
    TStringList keys;
    ini.ReadSection("Many", &keys);
    EXPECT_EQ(keys.Count(), 400);
}

TEST_F(IniFile, WritesThatWouldDamageTheFileAreRefused)
{
    TIniFile ini(path_);
    ini.WriteString("S", "Pas", "old");
    std::string before = ReadBytes(path_);
    for (const std::string& bad : {std::string("a\r\nEvil=1"), std::string("a\nb"), std::string("a\0b", 3)}) {
        try {
            ini.WriteString("S", "Pas", bad);
            ADD_FAILURE() << "accepted a value with a line break or zero";
        } catch (const EIniFileException& e) {
            EXPECT_EQ(std::string(e.what()).rfind("Unable to write to " + path_, 0), 0u) << e.what();
        }
        EXPECT_THROW(ini.WriteString("S", bad, "x"), EIniFileException);
        EXPECT_THROW(ini.WriteString(bad, "k", "x"), EIniFileException);
    }
    EXPECT_EQ(ReadBytes(path_), before);

    TIniFile nowhere(std::string(KASOMAT_BINARY_DIR) + "/no-such-folder/x.ini");
    try {
        nowhere.WriteString("S", "K", "v");
        ADD_FAILURE() << "no exception";
    } catch (const EIniFileException& e) {
        EXPECT_EQ(std::string(e.what()), "Unable to write to " + nowhere.FileName());
    }
    EXPECT_EQ(nowhere.ReadString("S", "K", "default"), "default");
}

TEST(IniFileName, BareNameMeansTheWindowsFolder)
{
    const std::string name = "kasomat_util_" + std::to_string(GetCurrentProcessId()) + ".ini";
    wchar_t folder[MAX_PATH];
    ASSERT_GT(GetWindowsDirectoryW(folder, MAX_PATH), 0u);
    const std::string full = Utf16ToUtf8(folder) + "\\" + name;
    TIniFile bare(name);
    bare.WriteString("S", "K", "here");
    TIniFile absolute(full);
    EXPECT_EQ(absolute.ReadString("S", "K", ""), "here");
    DeleteFileW(Utf8ToUtf16(full).c_str());
}
