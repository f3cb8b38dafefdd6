// TRegistry and TRegIniFile on a key of the current user's hive that only this test process uses.
#include <gtest/gtest.h>

#include "platform/classes/registry.h"
#include "platform/classes/string_list.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/winapi.h"

namespace {

// Copies each line into a vector so a list compares and prints as a whole.
std::vector<std::string> Lines(const TStrings& list)
{
    std::vector<std::string> out;
    for (int i = 0; i < list.Count(); ++i)
        out.push_back(list[i]);
    return out;
}

// Fixture that gives each test a key under Software named after the process id and the test, so
// neither parallel runs nor tests share a key.
class Registry : public ::testing::Test {
protected:
    void SetUp() override
    {
        base_ = "Software\\KasomatTest-" + std::to_string(GetCurrentProcessId()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name();
    }
    // The leading backslash makes the path absolute from the root key. The key is deleted with its
    // subtree, and the check confirms it is gone.
    void TearDown() override
    {
        TRegistry reg;
        reg.DeleteKey("\\" + base_);
        EXPECT_FALSE(reg.KeyExists("\\" + base_));
    }
    std::string base_;
};

// Runs op and returns the message of the ERegistryException it throws, or "(no exception)" when it
// throws nothing.
std::string MessageOf(const std::function<void()>& op)
{
    try {
        op();
    } catch (const ERegistryException& e) {
        return e.what();
    }
    return "(no exception)";
}

} // namespace

TEST_F(Registry, KeyPathsAbsoluteAndRelative)
{
    TRegistry reg;
    EXPECT_EQ(reg.RootKey(), HKEY_CURRENT_USER);
    EXPECT_FALSE(reg.OpenKey("\\" + base_, false)); // not there yet
    // Passing true creates the key if it is missing. CurrentPath then holds the path without the
    // leading backslash.
    ASSERT_TRUE(reg.OpenKey("\\" + base_, true));
    EXPECT_EQ(reg.CurrentPath(), base_);
    ASSERT_TRUE(reg.OpenKey("Sub\\Deeper", true)); // relative to the current key
    EXPECT_EQ(reg.CurrentPath(), base_ + "\\Sub\\Deeper");
    ASSERT_TRUE(reg.OpenKey("\\" + base_ + "\\Sub", false)); // absolute again
    EXPECT_EQ(reg.CurrentPath(), base_ + "\\Sub");
    TStringList names;
    reg.GetKeyNames(&names);
    EXPECT_EQ(Lines(names), (std::vector<std::string>{"Deeper"}));
    // After CloseKey there is no current key.
    reg.CloseKey();
    EXPECT_EQ(reg.CurrentKey(), nullptr);
    // Without a current key a relative path starts at the root key.
    EXPECT_TRUE(reg.KeyExists(base_ + "\\Sub\\Deeper"));
    EXPECT_TRUE(reg.OpenKey(base_, false));
    EXPECT_EQ(reg.CurrentPath(), base_);
}

TEST_F(Registry, ValuesRoundTrip)
{
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("\\" + base_, true));
    // The Czech text checks that non-ASCII strings survive the round trip.
    reg.WriteString("Text", "Příliš žluťoučký kůň");
    reg.WriteString("Empty", "");
    reg.WriteInteger("Number", -5);
    reg.WriteBool("Flag", true);
    EXPECT_EQ(reg.ReadString("Text"), "Příliš žluťoučký kůň");
    EXPECT_EQ(reg.ReadString("Empty"), "");
    // ReadString of a missing value returns an empty string, whereas ReadInteger of a missing
    // value throws, as shown below.
    EXPECT_EQ(reg.ReadString("Missing"), "");
    EXPECT_EQ(reg.ReadInteger("Number"), -5);
    EXPECT_TRUE(reg.ReadBool("Flag"));
    EXPECT_TRUE(reg.ValueExists("Empty"));
    EXPECT_FALSE(reg.ValueExists("Missing"));

    // The messages quote the value name. Reading an integer where a string is stored, or the
    // reverse, gives the type message.
    EXPECT_EQ(MessageOf([&] { reg.ReadInteger("Missing"); }), "Hodnotu 'Missing' nelze přečíst z registru.");
    EXPECT_EQ(MessageOf([&] { reg.ReadInteger("Text"); }), "Hodnota 'Text' má v registru jiný typ, než program čeká.");
    EXPECT_EQ(MessageOf([&] { reg.ReadString("Number"); }),
              "Hodnota 'Number' má v registru jiný typ, než program čeká.");

    TStringList names;
    reg.GetValueNames(&names);
    // Sorted, because the test does not rely on the order in which the registry lists values.
    names.Sort();
    EXPECT_EQ(Lines(names), (std::vector<std::string>{"Empty", "Flag", "Number", "Text"}));
    // DeleteValue returns true only when there was a value to delete.
    EXPECT_TRUE(reg.DeleteValue("Empty"));
    EXPECT_FALSE(reg.DeleteValue("Empty"));
    EXPECT_FALSE(reg.ValueExists("Empty"));

    TRegistry closed;
    // A TRegistry with no open key refuses to write and names the value in the message.
    EXPECT_EQ(MessageOf([&] { closed.WriteString("x", "y"); }), "Hodnotu 'x' nelze zapsat do registru.");
}

TEST_F(Registry, DeleteKeyTakesTheSubtreeButNeverTheRoot)
{
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("\\" + base_ + "\\A\\B", true));
    reg.WriteString("v", "1");
    ASSERT_TRUE(reg.OpenKey("\\" + base_, false));
    // An empty path and a lone backslash are both refused, so the root key is never deleted.
    EXPECT_FALSE(reg.DeleteKey(""));
    EXPECT_FALSE(reg.DeleteKey("\\"));
    EXPECT_TRUE(reg.KeyExists("A\\B"));
    // Deleting A takes its subkey B and the value inside it. A second delete then finds nothing
    // and returns false.
    EXPECT_TRUE(reg.DeleteKey("A"));
    EXPECT_FALSE(reg.KeyExists("A"));
    EXPECT_FALSE(reg.DeleteKey("A"));
}

TEST_F(Registry, RegIniFileSectionsAreSubkeys)
{
    {
        TRegIniFile ini("\\" + base_); // the key is created even when only read
        // Reads of a missing section return the default and do not create the section's subkey, as
        // checked below.
        EXPECT_EQ(ini.ReadString("RunFrm", "RunFrm", "dflt"), "dflt");
        EXPECT_FALSE(ini.ReadBool("RunFrm", "RunFrm", false));
    }
    TRegistry check;
    EXPECT_TRUE(check.KeyExists("\\" + base_));
    EXPECT_FALSE(check.KeyExists("\\" + base_ + "\\RunFrm"));

    TRegIniFile ini("\\" + base_);
    // Each section becomes a subkey of the file's key, and booleans are stored in it as the
    // strings "1" and "0".
    ini.WriteBool("RunFrm", "RunFrm", true);
    ini.WriteBool("RunFrm", "FrmGraf", false);
    ini.WriteInteger("TForm3", "Left", 120);
    ini.WriteString("TForm3", "NormPos", "1,2,3,4");

    // Values are strings in the section's subkey.
    ASSERT_TRUE(check.OpenKey("\\" + base_ + "\\RunFrm", false));
    EXPECT_EQ(check.ReadString("RunFrm"), "1");
    EXPECT_EQ(check.ReadString("FrmGraf"), "0");
    // These values are written directly as a decimal string, a hex string, a non-number and a
    // DWORD, to see how ReadInteger treats each one.
    check.WriteString("Two", "2");
    check.WriteString("Hex", "0x10");
    check.WriteString("Junk", "ano");
    check.WriteInteger("Dword", 7);

    struct Case {
        const char* ident;
        int value;
    } cases[] = {{"RunFrm", 1}, {"FrmGraf", 0}, {"Two", 2}, {"Hex", 16}, {"Junk", -1}, {"Dword", 7}, {"None", -1}};
    for (const Case& c : cases)
        EXPECT_EQ(ini.ReadInteger("RunFrm", c.ident, -1), c.value) << c.ident;
    // The string "2" reads as true.
    EXPECT_TRUE(ini.ReadBool("RunFrm", "Two", false));
    EXPECT_FALSE(ini.ReadBool("RunFrm", "FrmGraf", true));
    EXPECT_EQ(ini.ReadInteger("TForm3", "Left", 0), 120);

    TStringList list;
    ini.ReadSections(&list);
    // Sorted, because subkey order is not relied on.
    list.Sort();
    EXPECT_EQ(Lines(list), (std::vector<std::string>{"RunFrm", "TForm3"}));
    ini.ReadSectionValues("TForm3", &list);
    list.Sort();
    EXPECT_EQ(Lines(list), (std::vector<std::string>{"Left=120", "NormPos=1,2,3,4"}));
    // A missing section gives an empty list, and the lines left from the previous call are
    // cleared.
    ini.ReadSection("Missing", &list);
    EXPECT_EQ(list.Count(), 0);

    ini.DeleteKey("TForm3", "Left");
    EXPECT_EQ(ini.ReadInteger("TForm3", "Left", -1), -1);
    // EraseSection removes the section's subkey, so only RunFrm remains.
    ini.EraseSection("TForm3");
    ini.ReadSections(&list);
    EXPECT_EQ(Lines(list), (std::vector<std::string>{"RunFrm"}));
    EXPECT_EQ(ini.CurrentPath(), base_); // section work leaves the file's key current
}
