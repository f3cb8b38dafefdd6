// TIniFile over the Windows profile functions: values, sections, the cp1250 file and the write errors.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/classes/inifile.h"
#include "platform/classes/string_list.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/winapi.h"
#include "tests/support/file_bytes.h"
#include "tests/support/settings_kills.h"

namespace {

// Copies each line into a vector so a whole list can be compared with one EXPECT_EQ and printed in
// full when it differs.
std::vector<std::string> Lines(const TStrings& list)
{
    std::vector<std::string> out;
    for (int i = 0; i < list.Count(); ++i)
        out.push_back(list[i]);
    return out;
}

// Fixture that gives each test its own ini file, named after the test, so no test reads sections
// another test wrote.
class IniFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        // KASOMAT_BINARY_DIR comes from the build, and the test name keeps the path unique, e.g.
        // inifile_IntegerText.ini.
        path_ = std::string(KASOMAT_BINARY_DIR) + "/inifile_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".ini";
        // The file is removed first, so one left by an earlier run that crashed cannot feed old
        // sections into this test.
        std::remove(path_.c_str());
    }
    void TearDown() override { std::remove(path_.c_str()); }
    std::string path_;
};

} // namespace

TEST_F(IniFile, ValuesRoundTripInCp1250)
{
    {
        // The writer lives in an inner scope, so it is destroyed before the raw bytes are read
        // back below.
        TIniFile ini(path_);
        ini.WriteString("Nastavení", "Jméno", "Žluťoučký kůň");
        ini.WriteInteger("Nastavení", "Barva", -16777201);
        ini.WriteBool("Nastavení", "Scr", true);
        ini.WriteBool("Nastavení", "Zvuk", false);
        ini.UpdateFile();
    }
    std::string bytes = ReadBytes(path_);
    // The section header and key are searched for as raw cp1250 bytes ending in CRLF; on failure
    // the whole file is printed.
    EXPECT_NE(bytes.find("[Nastaven\xED]\r\n"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("Jm\xE9no=\x8Elu\x9Dou\xE8k\xFD k\xF9\xF2\r\n"), std::string::npos) << bytes;
    // Booleans are stored in the file as the digits 1 and 0.
    EXPECT_NE(bytes.find("Scr=1\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("Zvuk=0\r\n"), std::string::npos);

    // A fresh object reads the file written above, so these values come from the disk and not from
    // the first object.
    TIniFile ini(path_);
    EXPECT_EQ(ini.ReadString("Nastavení", "Jméno", "ERROR"), "Žluťoučký kůň");
    EXPECT_EQ(ini.ReadString("NASTAVENí", "JMéNO", "ERROR"), "Žluťoučký kůň"); // names ignore case
    // A missing key yields the default that was passed in.
    EXPECT_EQ(ini.ReadString("Nastavení", "Chybí", "ERROR"), "ERROR");
    EXPECT_EQ(ini.ReadInteger("Nastavení", "Barva", 0), -16777201);
    EXPECT_TRUE(ini.ReadBool("Nastavení", "Scr", false));
    EXPECT_FALSE(ini.ReadBool("Nastavení", "Zvuk", true));
    // A missing key gives back the default true, so ReadBool does not turn absence into false.
    EXPECT_TRUE(ini.ReadBool("Nastavení", "Chybí", true));
}

TEST_F(IniFile, IntegerText)
{
    TIniFile ini(path_);
    // Each text is stored with WriteString and then read as an integer. -11073 is the default, so
    // the cases that expect it are texts ReadInteger rejects: empty, not a number, trailing
    // letters, and a number too large for int.
    struct Case {
        const char* text;
        int value;
    } cases[] = {
        {"42", 42},      {"-7", -7},        {"0x1F", 31},
        {"0X1f", 31},    {"$10", 16},       {"", -11073},
        {"abc", -11073}, {"12abc", -11073}, {"99999999999", -11073},
        {"2", 2},
    };
    for (const Case& c : cases) {
        ini.WriteString("S", "K", c.text);
        EXPECT_EQ(ini.ReadInteger("S", "K", -11073), c.value) << c.text;
    }
    // An integer text other than 0, here "2", reads as true.
    ini.WriteString("S", "K", "2");
    EXPECT_TRUE(ini.ReadBool("S", "K", false));
    EXPECT_EQ(ini.ReadInteger("S", "Chybí", -11073), -11073);
}

TEST_F(IniFile, SectionsAndKeys)
{
    TIniFile ini(path_);
    // Nothing has been written yet, so the section does not exist.
    EXPECT_FALSE(ini.SectionExists("A"));
    ini.WriteString("A", "one", "1");
    // An empty value still creates the key, and ValueExists below finds "two".
    ini.WriteString("A", "two", "");
    ini.WriteString("B", "three", "tři");
    TStringList list;
    // The stale line shows that ReadSections clears the list before it fills it.
    list.Add("stale");
    ini.ReadSections(&list);
    EXPECT_EQ(Lines(list), (std::vector<std::string>{"A", "B"}));
    // ReadSection fills the list with key names only, while ReadSectionValues fills it with
    // name=value lines.
    ini.ReadSection("A", &list);
    EXPECT_EQ(Lines(list), (std::vector<std::string>{"one", "two"}));
    ini.ReadSectionValues("B", &list);
    EXPECT_EQ(Lines(list), (std::vector<std::string>{"three=tři"}));
    // Section and key lookups ignore case.
    EXPECT_TRUE(ini.SectionExists("a"));
    EXPECT_TRUE(ini.ValueExists("A", "TWO"));
    EXPECT_FALSE(ini.ValueExists("A", "four"));

    // DeleteKey removes only the named key. EraseSection then removes the section together with
    // its remaining key.
    ini.DeleteKey("A", "one");
    EXPECT_FALSE(ini.ValueExists("A", "one"));
    EXPECT_TRUE(ini.ValueExists("A", "two"));
    ini.EraseSection("A");
    EXPECT_FALSE(ini.SectionExists("A"));
    EXPECT_EQ(ini.ReadString("B", "three", ""), "tři"); // other sections stay
}

TEST_F(IniFile, LongValueReadsBackWhole)
{
    TIniFile ini(path_);
    std::string value;
    // 300 copies of a four-character piece make a value of 1200 characters, which checks that the
    // read returns it whole.
    for (int i = 0; i < 300; ++i)
        value += "abcď";
    ini.WriteString("S", "Long", value);
    EXPECT_EQ(ini.ReadString("S", "Long", ""), value);
    // 400 keys in one section check that the list of key names also comes back whole.
    for (int i = 0; i < 400; ++i)
        ini.WriteInteger("Many", "Key" + std::to_string(i), i);
    TStringList keys;
    ini.ReadSection("Many", &keys);
    EXPECT_EQ(keys.Count(), 400);
}

TEST_F(IniFile, WritesThatWouldDamageTheFileAreRefused)
{
    TIniFile ini(path_);
    // The first write creates the file, and its bytes are kept to show that the refused writes
    // below leave it untouched.
    ini.WriteString("S", "Pas", "old");
    std::string before = ReadBytes(path_);
    // The three bad values are CRLF followed by text that would read as a new key, a bare LF, and
    // an embedded zero byte. The length 3 keeps the zero inside the std::string.
    for (const std::string& bad : {std::string("a\r\nEvil=1"), std::string("a\nb"), std::string("a\0b", 3)}) {
        try {
            ini.WriteString("S", "Pas", bad);
            ADD_FAILURE() << "accepted a value with a line break or zero";
        } catch (const EIniFileException& e) {
            // rfind at position 0 checks that the message starts with this prefix. The reason that
            // follows it is not fixed here.
            EXPECT_EQ(std::string(e.what()).rfind("Unable to write to " + path_, 0), 0u) << e.what();
        }
        // The same characters are also refused in a key name and in a section name.
        EXPECT_THROW(ini.WriteString("S", bad, "x"), EIniFileException);
        EXPECT_THROW(ini.WriteString(bad, "k", "x"), EIniFileException);
    }
    EXPECT_EQ(ReadBytes(path_), before);

    // The folder in this path does not exist. Writing throws with a Czech reason, while reading
    // quietly falls back to the default.
    TIniFile nowhere(std::string(KASOMAT_BINARY_DIR) + "/no-such-folder/x.ini");
    try {
        nowhere.WriteString("S", "K", "v");
        ADD_FAILURE() << "no exception";
    } catch (const EIniFileException& e) {
        EXPECT_EQ(std::string(e.what()), "Unable to write to " + nowhere.FileName() + " (složka neexistuje)");
    }
    EXPECT_EQ(nowhere.ReadString("S", "K", "default"), "default");
}

// A read-only file is not written, and says so once in Czech; the write of a value the file already holds
// leaves the file alone (nothing to refuse, nothing rewritten).
TEST_F(IniFile, AReadOnlyFileIsLeftAsItIs)
{
    TIniFile ini(path_);
    ini.WriteString("Nastaveni", "HAct", "1");
    const std::wstring wide = Utf8ToUtf16(path_);
    ASSERT_TRUE(SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_READONLY));
    const std::string before = ReadBytes(path_);
    // The unary plus turns each capture-less lambda into a plain function pointer, so all three
    // share one type in the initializer list.
    for (auto write :
         {+[](TIniFile& f) { f.WriteString("Nastaveni", "HAct", "0"); },
          +[](TIniFile& f) { f.DeleteKey("Nastaveni", "HAct"); }, +[](TIniFile& f) { f.EraseSection("Nastaveni"); }}) {
        try {
            write(ini);
            ADD_FAILURE() << "written";
        } catch (const EIniFileException& e) {
            EXPECT_EQ(std::string(e.what()), "Unable to write to " + path_ + " (soubor je jen pro čtení)");
        }
    }
    // Writing the value the file already holds does not throw, and the bytes stay exactly as they
    // were.
    ini.WriteString("Nastaveni", "HAct", "1");
    EXPECT_EQ(ReadBytes(path_), before);
    // Clears the read-only flag so that TearDown's remove can delete the file.
    SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_NORMAL);
}

// Each write replaces the file, and a read right after it sees the new value even within one tick of the
// file system's clock (the profile functions keep a file's text while its time of last write stays).
TEST_F(IniFile, EveryWriteIsSeenByTheNextRead)
{
    TIniFile ini(path_);
    // Each write is read back at once. 300 rounds make it likely that several writes fall within
    // one tick of the file time.
    for (int i = 0; i < 300; ++i) {
        ini.WriteInteger("S", "K", i);
        ASSERT_EQ(ini.ReadInteger("S", "K", -1), i);
    }
    // Nothing of the writes stays beside the file.
    WIN32_FIND_DATAW found;
    // ReplaceFileLeftovers gives a search pattern for files a write may leave beside the ini.
    // Finding no match means the writes left nothing behind.
    HANDLE h = FindFirstFileW(Utf8ToUtf16(ReplaceFileLeftovers(path_)).c_str(), &found);
    EXPECT_EQ(h, INVALID_HANDLE_VALUE) << Utf16ToUtf8(found.cFileName);
    if (h != INVALID_HANDLE_VALUE)
        FindClose(h);
}

// A writer killed at random moments while it writes leaves the file whole every time: the text before
// one of its writes or after it, never empty or cut short.
TEST_F(IniFile, AWriterKilledWhileWritingLeavesTheFileWhole)
{
    // The helper executable is looked for in the folder of this test program.
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    const std::wstring helper = std::filesystem::path(self).parent_path() / L"inifile_writer_helper.exe";
    // The helper writes to path_ and is killed 30 times. The checks expect every kill to have
    // happened, no damaged file to have been seen, and more writes than kills.
    const TSettingsKills run = KillSettingsWriters(helper, path_, 30, 20240611);
    EXPECT_EQ(run.Kills, 30);
    EXPECT_EQ(run.Damaged, 0) << run.FirstDamage;
    EXPECT_GT(run.Writes, 30);
    // The temporary file of the write a kill cut off is all that may stay; the program's start removes it.
    WIN32_FIND_DATAW found;
    HANDLE h = FindFirstFileW(Utf8ToUtf16(ReplaceFileLeftovers(path_)).c_str(), &found);
    if (h != INVALID_HANDLE_VALUE) {
        do
            DeleteFileW((std::filesystem::path(Utf8ToUtf16(path_)).parent_path() / found.cFileName).c_str());
        while (FindNextFileW(h, &found));
        FindClose(h);
    }
}

TEST(IniFileName, BareNameMeansTheWindowsFolder)
{
    // The process id keeps the file name distinct between runs.
    const std::string name = "kasomat_util_" + std::to_string(GetCurrentProcessId()) + ".ini";
    wchar_t folder[MAX_PATH];
    ASSERT_GT(GetWindowsDirectoryW(folder, MAX_PATH), 0u);
    // A bare name resolves to the Windows folder, and the value written through it is read back
    // through the full path.
    const std::string full = Utf16ToUtf8(folder) + "\\" + name;
    TIniFile bare(name);
    bare.WriteString("S", "K", "here");
    TIniFile absolute(full);
    EXPECT_EQ(absolute.ReadString("S", "K", ""), "here");
    // This test has no fixture, so it deletes its own file from the Windows folder.
    DeleteFileW(Utf8ToUtf16(full).c_str());
}
