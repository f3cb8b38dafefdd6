// The file helpers: path text, folder creation, search over Czech names, delete and rename, on the real disk.
#include "platform/rtl/file_utils.h"

#include "platform/rtl/exceptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <random>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Builds the path from the bytes read as UTF-8, so Czech names do not depend on the platform's
// narrow encoding.
fs::path U8(const std::string& s)
{
    return fs::path(std::u8string(s.begin(), s.end()));
}

// The reverse of U8: the path's text as UTF-8 bytes.
std::string Text(const fs::path& p)
{
    const std::u8string s = p.u8string();
    return std::string(s.begin(), s.end());
}

// A fresh folder under the temporary folder, its path written the Windows way with a trailing "\".
class FileUtilsTest : public ::testing::Test {
protected:
    FileUtilsTest()
    {
        // The shared counter keeps folders apart within one process, and the random number keeps
        // them apart across processes running at once.
        static std::atomic<int> counter{0};
        root_ = fs::temp_directory_path() /
                ("kasomat-files-" + std::to_string(std::random_device{}()) + "-" + std::to_string(counter++));
        fs::create_directories(root_);
        // The trailing separator lets tests append bare names to dir_.
        dir_ = IncludeTrailingBackslash(Text(root_));
    }
    ~FileUtilsTest() override
    {
        std::error_code ec;
        // The error_code form keeps the destructor from throwing if removal fails.
        fs::remove_all(root_, ec);
    }
    void Make(const std::string& name, const std::string& content = "x")
    {
        // Binary mode writes exactly the content bytes; the default "x" makes a one-byte file,
        // which the size check relies on.
        std::ofstream(root_ / U8(name), std::ios::binary) << content;
    }
    std::vector<std::string> Find(const std::string& mask, int attr)
    {
        std::vector<std::string> names;
        TSearchRec f;
        // FindFirst and FindNext return 0 while they find a name; FindClose runs once the loop
        // stops.
        for (int r = FindFirst(dir_ + mask, attr, f); r == 0; r = FindNext(f))
            names.push_back(f.Name);
        FindClose(f);
        // The search gives no set order, so the names are sorted before they are compared.
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path root_;
    std::string dir_;
};

} // namespace

TEST(FilePathText, SplitsWindowsPaths)
{
    struct Case {
        const char* path;
        const char* dir;
        const char* filePath;
        const char* name;
        const char* ext;
    };
    // Only a dot after the last separator starts an extension, and only the last such dot, so
    // "archiv.tar.gz" gives ".gz"; a drive prefix alone counts as the folder.
    const Case cases[] = {
        {"C:\\Data\\Leden.db", "C:\\Data", "C:\\Data\\", "Leden.db", ".db"},
        {"C:\\Leden.db", "C:\\", "C:\\", "Leden.db", ".db"},
        {"C:Leden.db", "C:", "C:", "Leden.db", ".db"},
        {"VlDb Data\\TelSez.DB", "VlDb Data", "VlDb Data\\", "TelSez.DB", ".DB"},
        {"Data.01\\Položky1", "Data.01", "Data.01\\", "Položky1", ""}, // a dot in the folder is no extension
        {"a\\b\\", "a\\b", "a\\b\\", "", ""},
        {"\\x.txt", "\\", "\\", "x.txt", ".txt"},
        {"archiv.tar.gz", "", "", "archiv.tar.gz", ".gz"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(ExtractFileDir(c.path), c.dir);
        EXPECT_EQ(ExtractFilePath(c.path), c.filePath);
        EXPECT_EQ(ExtractFileName(c.path), c.name);
        EXPECT_EQ(ExtractFileExt(c.path), c.ext);
    }
}

TEST(FilePathText, ChangesExtensionAndTrailingSeparator)
{
    EXPECT_EQ(ChangeFileExt("Data\\Leden.db", ".px"), "Data\\Leden.px");
    EXPECT_EQ(ChangeFileExt("Data.01\\Leden", ".db"), "Data.01\\Leden.db");
    EXPECT_EQ(ChangeFileExt("Leden.db", ""), "Leden");
    EXPECT_EQ(IncludeTrailingBackslash("C:\\Data"), "C:\\Data\\");
    EXPECT_EQ(IncludeTrailingBackslash("C:\\Data\\"), "C:\\Data\\");
    // An empty path stays empty instead of becoming a lone separator.
    EXPECT_EQ(IncludeTrailingBackslash(""), "");
    EXPECT_EQ(ExcludeTrailingBackslash("C:\\Data\\"), "C:\\Data");
    // A drive root keeps its separator.
    EXPECT_EQ(ExcludeTrailingBackslash("C:\\"), "C:\\");
}

TEST(FilePathText, MatchesMasksAsWindowsDoes)
{
    struct Case {
        const char* name;
        const char* mask;
        bool match;
    };
    // Matching ignores case, Czech letters included; "*.*" also matches names without a dot, and
    // "?" stands for exactly one character.
    const Case cases[] = {
        {"Kasomat.ini", "*.INI", true},
        {"KASOMAT.INI", "*.ini", true},
        {"Kasomat.ini.bak", "*.INI", false},
        {"README", "*.*", true},
        {"Leden.db", "*.*", true},
        {"Leden.db", "Leden.?b", true},
        {"Leden.db", "Leden.?", false},
        {"ŘÍJEN.DB", "říjen.db", true},
        {"Položky1.db", "Polo?ky1.*", true},
        {"a", "*", true},
        {"", "*", true},
        {"ab", "a", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " ~ " + c.mask);
        EXPECT_EQ(MatchesMask(c.name, c.mask), c.match);
    }
}

TEST_F(FileUtilsTest, FindsCzechNamesAndKeepsFoldersOutUnlessAsked)
{
    Make("Položky1.db");
    Make("Říjen.db");
    Make("Kasomat.ini");
    ASSERT_TRUE(CreateDir(dir_ + "VlDb Data"));

    // Without faDirectory the folder is left out even though "*.*" matches its name.
    EXPECT_EQ(Find("*.db", 0), (std::vector<std::string>{"Položky1.db", "Říjen.db"}));
    EXPECT_EQ(Find("*.*", 0), (std::vector<std::string>{"Kasomat.ini", "Položky1.db", "Říjen.db"}));
    std::vector<std::string> all = Find("*.*", faDirectory);
    // "." and ".." may come back along with folders; they are dropped so the comparison does not
    // depend on them.
    all.erase(std::remove_if(all.begin(), all.end(), [](const std::string& n) { return n == "." || n == ".."; }),
              all.end());
    // std::sort orders by bytes, so "Říjen.db", whose first UTF-8 byte is above every ASCII
    // letter, sorts after "VlDb Data".
    EXPECT_EQ(all, (std::vector<std::string>{"Kasomat.ini", "Položky1.db", "VlDb Data", "Říjen.db"}));

    TSearchRec f;
    ASSERT_EQ(FindFirst(dir_ + "Říjen.db", faAnyFile, f), 0);
    EXPECT_EQ(f.Name, "Říjen.db");
    // One byte, from Make's default content.
    EXPECT_EQ(f.Size, 1);
    EXPECT_FALSE(f.Attr & faDirectory);
    EXPECT_GT(f.Time, 40000.0); // a date of this century
    EXPECT_EQ(FindNext(f), 18); // no more files
}

TEST_F(FileUtilsTest, FindFirstReportsNothingFoundAndMissingFolder)
{
    TSearchRec f;
    // The test expects 2 for a pattern that matches nothing and 3 for a folder that does not
    // exist.
    EXPECT_EQ(FindFirst(dir_ + "*.db", 0, f), 2);
    EXPECT_EQ(FindFirst(dir_ + "Chybí\\*.*", faAnyFile, f), 3);
    // FindNext after a failed FindFirst keeps returning 18.
    EXPECT_EQ(FindNext(f), 18); // a closed search stays closed
}

TEST_F(FileUtilsTest, ForceDirectoriesMakesEveryLevelAndRefusesAFileInTheWay)
{
    const std::string deep = dir_ + "Záloha\\Data\\Data01\\";
    EXPECT_TRUE(ForceDirectories(deep));
    EXPECT_TRUE(DirectoryExists(deep));
    EXPECT_TRUE(DirectoryExists(dir_ + "Záloha\\Data"));
    // FileExists is false for a folder.
    EXPECT_FALSE(FileExists(dir_ + "Záloha"));
    EXPECT_TRUE(ForceDirectories(deep)); // already there

    Make("soubor");
    // An ordinary file where a folder level should go makes it return false, while an empty path
    // raises instead.
    EXPECT_FALSE(ForceDirectories(dir_ + "soubor\\pod"));
    EXPECT_THROW(ForceDirectories(""), EInOutError);
}

TEST_F(FileUtilsTest, DeleteAndRenameReportWhatHappened)
{
    Make("Leden.db", "abc");
    EXPECT_EQ(FileSize(dir_ + "Leden.db"), 3);
    EXPECT_TRUE(RenameFile(dir_ + "Leden.db", dir_ + "Únor.db"));
    EXPECT_FALSE(FileExists(dir_ + "Leden.db"));
    EXPECT_TRUE(FileExists(dir_ + "Únor.db"));

    Make("Březen.db");
    // RenameFile refuses to overwrite and leaves the source where it was.
    EXPECT_FALSE(RenameFile(dir_ + "Únor.db", dir_ + "Březen.db")); // never over an existing file
    EXPECT_TRUE(FileExists(dir_ + "Únor.db"));
    EXPECT_FALSE(RenameFile(dir_ + "Chybí.db", dir_ + "Duben.db"));

    EXPECT_TRUE(DeleteFile(dir_ + "Únor.db"));
    // A second delete of the same name reports false.
    EXPECT_FALSE(DeleteFile(dir_ + "Únor.db"));
    ASSERT_TRUE(CreateDir(dir_ + "Složka"));
    // DeleteFile does not remove a folder and FileSize gives -1 for one; RemoveDir is what removes
    // it.
    EXPECT_FALSE(DeleteFile(dir_ + "Složka"));
    EXPECT_EQ(FileSize(dir_ + "Složka"), -1);
    EXPECT_TRUE(RemoveDir(dir_ + "Složka"));
}
