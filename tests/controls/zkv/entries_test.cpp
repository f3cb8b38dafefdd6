// The settings entry over a real settings file and the run-state entry over the real registry (Wine):
// stored forms, the missing, empty and not-set-up readings, OnError, and the coded password.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>

#include "classes/inifile.h"
#include "classes/registry.h"
#include "controls/application.h"
#include "controls/testing.h"
#include "controls/zkv/coded_string.h"
#include "controls/zkv/ini_entry.h"
#include "controls/zkv/reg_entry.h"
#include "rtl/exceptions.h"
#include "rtl/strings.h"
#include "rtl/winapi.h"
#include "tests/support/file_bytes.h"

namespace {

// Each test gets its own settings file in the build folder, named after the test and removed
// before and after. The entry points at section "Nastaveni", and its OnError handler checks that
// Sender is the entry and counts calls in errors_.
class IniEntry : public ::testing::Test {
protected:
    void SetUp() override
    {
        path_ = std::string(KASOMAT_BINARY_DIR) + "/zkv_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".ini";
        std::remove(path_.c_str());
        entry_ = std::make_unique<TZKVINIEntry>(nullptr);
        entry_->SetFilename(path_);
        entry_->SetSection("Nastaveni");
        entry_->SetOnError([this](TObject* Sender) {
            EXPECT_EQ(Sender, entry_.get());
            ++errors_;
        });
    }
    void TearDown() override { std::remove(path_.c_str()); }
    // The file as it is on the disk.
    std::string FileBytes()
    {
        // UpdateFile is asked of a fresh TIniFile on the same path before ReadBytes, so the bytes
        // are read only after that flush call.
        TIniFile(path_).UpdateFile();
        return ReadBytes(path_);
    }

    std::string path_;
    std::unique_ptr<TZKVINIEntry> entry_;
    int errors_ = 0;
};

}  // namespace

// These are the values a new entry holds when no form data has set them. The file entry and the
// registry entry start with the same section name.
TEST_F(IniEntry, DefaultsOfTheFormData)
{
    TZKVINIEntry e(nullptr);
    EXPECT_EQ(e.Filename(), "FILE.INI");
    EXPECT_EQ(e.Section(), "ENTRY1");
    TZKVRegEntry r(nullptr);
    EXPECT_EQ(r.Area(), "\\Software\\Company\\Product");
    EXPECT_EQ(r.Section(), "ENTRY1");
}

// Every type goes through the real file, and the test checks the exact line each one writes, with
// CRLF endings under the section header. The name is written as the single-byte text the test
// spells out, integers in decimal, booleans as 1 and 0, and the password as the plain CodeBytes
// form.
TEST_F(IniEntry, StoredFormsOfEveryType)
{
    entry_->WriteString("Jmeno", "Žluťoučký kůň");
    entry_->WriteInteger("Left", -120);
    entry_->WriteBool("Scr", true);
    entry_->WriteBool("StatusBar1", false);
    entry_->WriteCoded("Pas", "heslo");
    std::string bytes = FileBytes();
    EXPECT_NE(bytes.find("[Nastaveni]\r\n"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("Jmeno=\x8Elu\x9Dou\xE8k\xFD k\xF9\xF2\r\n"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("Left=-120\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("Scr=1\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("StatusBar1=0\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("Pas=" + CodeBytes("heslo") + "\r\n"), std::string::npos);

    // Reading back through the same entry gives each written value and fires no OnError.
    EXPECT_EQ(entry_->ReadString("Jmeno"), "Žluťoučký kůň");
    EXPECT_EQ(entry_->ReadInteger("Left"), -120);
    EXPECT_TRUE(entry_->ReadBool("Scr"));
    EXPECT_FALSE(entry_->ReadBool("StatusBar1"));
    EXPECT_EQ(entry_->ReadCoded("Pas"), "heslo");
    EXPECT_EQ(errors_, 0);
}

// The four cases cover what a read returns when something is missing. A key or section absent from
// the file reads "ERROR" for both texts and -11073 for the integer, with OnError once per read. An
// empty key reads empty texts and -11037 with no OnError. An entry with no section shows the
// message box on each of the eight calls instead.
TEST_F(IniEntry, MissingEmptyAndNotSetUpReadings)
{
    entry_->WriteString("Jiny", "x");
    struct Case {
        const char* what;
        std::string section;
        std::string key;
        std::string str, coded;
        int integer;
        int errorsPerRead;  // ReadString, ReadCoded and ReadInteger fire it; ReadBool never does
        // Whether each of the eight reads and writes must show the not-set-up message box.
        bool box;
    };
    const Case cases[] = {
        {"missing key", "Nastaveni", "Nic", "ERROR", "ERROR", -11073, 1, false},
        {"missing section", "Jinde", "Jiny", "ERROR", "ERROR", -11073, 1, false},
        {"empty key", "Nastaveni", "", "", "", -11037, 0, false},
        {"not set up", "", "Jiny", "", "", -11037, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        entry_->SetSection(c.section);
        errors_ = 0;
        TScriptedUser user;
        // The loop makes eight calls, four reads and four writes, so eight answers are scripted.
        // TScriptedUser later checks that all were used and that no other box came up.
        if (c.box)
            for (int i = 0; i < 8; ++i)
                user.AnswerMessageBox("Please specify both Filename and Section for TINIEntry", IDOK);
        EXPECT_EQ(entry_->ReadString(c.key), c.str);
        EXPECT_EQ(entry_->ReadCoded(c.key), c.coded);
        EXPECT_EQ(entry_->ReadInteger(c.key), c.integer);
        EXPECT_FALSE(entry_->ReadBool(c.key));
        // Three of the four reads can fire OnError, so the expected count is three times the
        // per-read figure.
        EXPECT_EQ(errors_, 3 * c.errorsPerRead);
        // The file is taken before the writes so the empty-key and not-set-up cases can show that
        // nothing was written.
        std::string before = FileBytes();
        entry_->WriteString(c.key, "a");
        entry_->WriteCoded(c.key, "a");
        entry_->WriteInteger(c.key, 1);
        entry_->WriteBool(c.key, true);
        // For a missing key or section the writes create them, and the last write (WriteBool true)
        // is what ReadBool then sees.
        if (c.key.empty() || c.box)
            EXPECT_EQ(FileBytes(), before);  // nothing written
        else
            EXPECT_TRUE(entry_->ReadBool(c.key));  // the key (and section) made
        EXPECT_TRUE(user.Done());
        EXPECT_TRUE(user.Unexpected().empty());
        EXPECT_EQ(user.MessageBoxes().size(), c.box ? 8u : 0u);
    }

    // A cleared filename with a section set is also "not set up". It shows the same box and
    // returns the same -11037 as an empty key.
    entry_->SetSection("Nastaveni");
    entry_->SetFilename("");
    TScriptedUser user;
    user.AnswerMessageBox("Please specify both Filename and Section for TINIEntry", IDOK);
    EXPECT_EQ(entry_->ReadInteger("Jiny"), -11037);
    EXPECT_TRUE(user.Done());
}

TEST_F(IniEntry, IntegerTexts)
{
    // The file is written byte for byte, so each value text reaches ReadInteger exactly as given.
    WriteBytes(path_, "[Nastaveni]\r\nA=12\r\nB=-5\r\nC=0x1F\r\nD=\r\nE=abc\r\nF=ERROR\r\nG=0X10\r\nH=2\r\n");
    struct Case { const char* key; int integer; int errors; bool boolean; };
    // Decimal texts with a sign read as written, and 0x or 0X marks hex, so "0x1F" gives 31 and
    // "0X10" gives 16. An empty value, a word or "ERROR" gives -11073 with one OnError. ReadBool
    // is true only where the integer read worked, and it adds no error of its own, so the count
    // stays the same after it.
    const Case cases[] = {{"A", 12, 0, true},   {"B", -5, 0, true},     {"C", 31, 0, true},
                          {"D", -11073, 1, false}, {"E", -11073, 1, false}, {"F", -11073, 1, false},
                          {"G", 16, 0, true},   {"H", 2, 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        errors_ = 0;
        EXPECT_EQ(entry_->ReadInteger(c.key), c.integer);
        EXPECT_EQ(errors_, c.errors);
        EXPECT_EQ(entry_->ReadBool(c.key), c.boolean);
        EXPECT_EQ(errors_, c.errors);
    }
    // The word "ERROR" stored as a value is a missing key to ReadString.
    errors_ = 0;
    EXPECT_EQ(entry_->ReadString("F"), "ERROR");
    // ReadCoded returns the stored "ERROR" undecoded and fires OnError as well, which takes the
    // count to two.
    EXPECT_EQ(entry_->ReadCoded("F"), "ERROR");
    EXPECT_EQ(errors_, 2);
}

TEST_F(IniEntry, CodedPasswordsSurviveTheFile)
{
    // Czech letters, 'ň' (coded '='), and the letters whose coded byte the file cannot hold as it is:
    // ż -> LF, Â -> CR, µ -> NUL, ľ -> tab, Á -> form feed, Ď -> ^Z, Ő -> blank, × -> '"', Ü -> '\''.
    const char* const passwords[] = {"Příliš žluťoučký kůň", "ňouma", "ň", "=", "heslo ň",
                                     "ż",      "ażb",   "Â", "µµ", "ľheslo", "hesloľ", "aľb",
                                     "Őa",     "aŐ",    "×a×", "ÜÜ", "%41", " mezera ", "Ála", "Ďábel", "ŽALUDĎ"};
    // Each password goes through the real file and back. These include blanks at both ends, as in
    // " mezera ", and a literal "%41" that must not be taken for an escape.
    for (const char* pw : passwords) {
        entry_->WriteCoded("Pas", pw);
        EXPECT_EQ(entry_->ReadCoded("Pas"), pw);
    }
    EXPECT_EQ(errors_, 0);

    // Every cp1250 character, alone and between others, through the real profile functions.
    for (int c = 1; c < 256; ++c) {
        // Every byte from 1 to 255 is tried as a cp1250 character, alone and between 'x' and 'y',
        // so it sits both at the ends and in the middle. ASSERT stops at the first failing byte.
        std::string ch = Cp1250ToUtf8(std::string(1, static_cast<char>(c)));
        for (const std::string& pw : {ch, "x" + ch + "y"}) {
            entry_->WriteCoded("Pas", pw);
            ASSERT_EQ(entry_->ReadCoded("Pas"), pw) << "byte " << c;
        }
    }

    // A Czech password is stored by the plain rule; one with an unstorable coded byte in the escaped form.
    entry_->WriteCoded("Pas", "kůň");
    // No coded byte of "kůň" is unstorable, so its line holds the plain CodeBytes form.
    EXPECT_NE(FileBytes().find("Pas=" + CodeBytes("k\xF9\xF2") + "\r\n"), std::string::npos);
    entry_->WriteCoded("Pas", "ażb");
    // This is the escaped line as it lands in the file. A quote and a blank open it, and a closing
    // quote ends it. 'a' (97) + 75 = 172 (0xAC) and 'b' becomes 0xAD, both kept as bytes. The
    // coded line feed from ż is written as %0A.
    EXPECT_NE(FileBytes().find("Pas=\" \xAC%0A\xAD\"\r\n"), std::string::npos) << FileBytes();
}

TEST_F(IniEntry, OldSettingsFileReadsByThePlainRule)
{
    // Written by an earlier version: "Pas" holds "Kůň=" coded by the plain rule ('=' codes to 136).
    WriteBytes(path_, "[Nastaveni]\r\nPas=" + CodeBytes("K\xF9\xF2=") + "\r\nHAct=1\r\n[SetMesice]\r\nX=1\r\n");
    // A plain-coded value reads back with no escape, even though '=' codes to byte 136.
    EXPECT_EQ(entry_->ReadCoded("Pas"), "Kůň=");
    // A write changes its own line only.
    entry_->WriteBool("HAct", false);
    // The whole file is compared, which shows that only HAct's value changed and that the coded
    // line and the other section keep every byte.
    EXPECT_EQ(FileBytes(),
              "[Nastaveni]\r\nPas=" + CodeBytes("K\xF9\xF2=") + "\r\nHAct=0\r\n[SetMesice]\r\nX=1\r\n");
}

// Two entries on one file see each other's writes at once. Switching the section changes what the
// same key reads: "SetMesice" has no "Scr", so the read is false.
TEST_F(IniEntry, NoCachingBetweenCalls)
{
    TZKVINIEntry other(nullptr);
    other.SetFilename(path_);
    other.SetSection("Nastaveni");
    entry_->WriteInteger("Scr", 1);
    EXPECT_TRUE(other.ReadBool("Scr"));
    other.WriteInteger("Scr", 0);
    EXPECT_FALSE(entry_->ReadBool("Scr"));
    entry_->SetSection("SetMesice");
    EXPECT_FALSE(entry_->ReadBool("Scr"));
}

TEST_F(IniEntry, RefusedWriteRaises)
{
    // The folder does not exist, so the write cannot be made. It must throw EIniFileException, and
    // rfind(…, 0) == 0 checks that the message starts with "Unable to write to" and the file name.
    entry_->SetFilename(std::string(KASOMAT_BINARY_DIR) + "/no-such-folder/x/Kasomat.ini");
    try {
        entry_->WriteString("A", "b");
        FAIL() << "no exception";
    } catch (const EIniFileException& e) {
        EXPECT_EQ(std::string(e.what()).rfind("Unable to write to " + entry_->Filename(), 0), 0u) << e.what();
    }
}

namespace {

// Each test gets its own registry area under a test-only key, deleted before and after, with the
// section "RunFrm".
class RegEntry : public ::testing::Test {
protected:
    void SetUp() override
    {
        area_ = "\\Software\\KasomatTests\\zkv_" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name());
        TRegistry().DeleteKey(area_);
        entry_.SetArea(area_);
        entry_.SetSection("RunFrm");
    }
    void TearDown() override { TRegistry().DeleteKey(area_); }

    std::string area_;
    TZKVRegEntry entry_{nullptr};
};

}  // namespace

// Booleans are stored as the strings "1" and "0" in the subkey that Section names under Area. A
// missing subkey or a missing value reads false, and a read alone creates no subkey.
TEST_F(RegEntry, FlagsAreStringsInTheSubkey)
{
    EXPECT_FALSE(entry_.ReadBool("RunFrm"));  // missing subkey
    EXPECT_FALSE(TRegistry().KeyExists(area_ + "\\RunFrm"));
    entry_.WriteBool("RunFrm", true);
    entry_.WriteBool("FrmGraf", false);
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(area_ + "\\RunFrm", false));
    EXPECT_EQ(reg.ReadString("RunFrm"), "1");
    EXPECT_EQ(reg.ReadString("FrmGraf"), "0");
    EXPECT_TRUE(entry_.ReadBool("RunFrm"));
    EXPECT_FALSE(entry_.ReadBool("FrmGraf"));
    EXPECT_FALSE(entry_.ReadBool("Nic"));  // missing value

    struct Case { const char* text; bool value; };
    // Texts are written straight to the registry. "2", "0x10" and "-1" read true; "0", a word and
    // "" read false.
    for (const Case& c : {Case{"2", true}, Case{"0", false}, Case{"ano", false}, Case{"", false},
                          Case{"0x10", true}, Case{"-1", true}}) {
        reg.WriteString("X", c.text);
        EXPECT_EQ(entry_.ReadBool("X"), c.value) << c.text;
    }
    entry_.WriteBool("RunFrm", false);
    EXPECT_FALSE(entry_.ReadBool("RunFrm"));
}

TEST_F(RegEntry, NotSetUpAndEmptyKey)
{
    // An empty key neither writes nor creates the subkey.
    entry_.WriteBool("", true);
    EXPECT_FALSE(entry_.ReadBool(""));
    EXPECT_FALSE(TRegistry().KeyExists(area_ + "\\RunFrm"));

    TScriptedUser user;
    // One answer is scripted for each of the three calls made with an empty section or area, since
    // each of them shows the box.
    user.AnswerMessageBox("Please specify both Filename and Section for TRegEntry", IDOK)
        .AnswerMessageBox("Please specify both Filename and Section for TRegEntry", IDOK)
        .AnswerMessageBox("Please specify both Filename and Section for TRegEntry", IDOK);
    entry_.SetSection("");
    entry_.WriteBool("RunFrm", true);
    EXPECT_FALSE(entry_.ReadBool("RunFrm"));
    entry_.SetSection("RunFrm");
    entry_.SetArea("");
    EXPECT_FALSE(entry_.ReadBool("RunFrm"));
    EXPECT_TRUE(user.Done());
    EXPECT_TRUE(user.Unexpected().empty());
    EXPECT_FALSE(TRegistry().KeyExists(area_ + "\\RunFrm"));
}

// The flags are written under the program's real area, and whatever was there is put back
// afterwards. The old values are read first, with false as the default. At the end the flags are
// rewritten if the subkey existed, and the subkey is deleted if it did not.
TEST(RunStateFlags, StoredUnderTheProgramsArea)
{
    // The program's own flags: "RunFrm" and "FrmGraf" in the subkey "RunFrm"; what was there is put back.
    const std::string area = "\\Software\\TAMIX\\Kasomat 2002";
    TRegIniFile saved(area);
    const bool hadKey = saved.KeyExists(area + "\\RunFrm");
    const bool runFrm = saved.ReadBool("RunFrm", "RunFrm", false), frmGraf = saved.ReadBool("RunFrm", "FrmGraf", false);

    TZKVRegEntry flags(nullptr);
    flags.SetArea(area);
    flags.SetSection("RunFrm");
    flags.WriteBool("RunFrm", true);
    flags.WriteBool("FrmGraf", false);
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(area + "\\RunFrm", false));
    EXPECT_EQ(reg.ReadString("RunFrm"), "1");
    EXPECT_EQ(reg.ReadString("FrmGraf"), "0");
    EXPECT_TRUE(flags.ReadBool("RunFrm"));
    EXPECT_FALSE(flags.ReadBool("FrmGraf"));
    reg.CloseKey();

    if (hadKey) {
        flags.WriteBool("RunFrm", runFrm);
        flags.WriteBool("FrmGraf", frmGraf);
    } else {
        TRegistry().DeleteKey(area + "\\RunFrm");
    }
}
