// The file collector on a real folder tree with Czech names and a link that points back up the tree.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "controls/zkv/file_collector.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/winapi.h"

namespace {

namespace fs = std::filesystem;

class FileCollector : public ::testing::Test {
protected:
    void SetUp() override
    {
        root_ = fs::path(Utf8ToUtf16(std::string(KASOMAT_BINARY_DIR) + "/zkv-collector-" +
                                     ::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::error_code ec;
        fs::remove_all(root_, ec);
        fs::create_directories(root_);
    }
    void TearDown() override
    {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    void Touch(const std::string& Relative)
    {
        const fs::path p = root_ / fs::path(Utf8ToUtf16(Relative));
        fs::create_directories(p.parent_path());
        std::ofstream(p) << "x";
    }
    // The root as the collector reports it, with Windows separators.
    std::string Root() const
    {
        std::string s = Utf16ToUtf8(fs::absolute(root_).make_preferred().wstring());
        return s;
    }

    // A symbolic link to a folder. Wine accepts CreateSymbolicLink without making anything; there the link
    // is made on the host's file system, where Wine shows it as a reparse point.
    static bool MakeFolderLink(const fs::path& Link, const fs::path& Target)
    {
        auto exists = [&] {
            const DWORD a = GetFileAttributesW(Link.c_str());
            return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
        };
        if (CreateSymbolicLinkW(Link.c_str(), Target.c_str(), SYMBOLIC_LINK_FLAG_DIRECTORY) && exists())
            return true;
        using UnixName = char*(CDECL*)(const wchar_t*);
        auto unixName = reinterpret_cast<UnixName>(
            reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
        if (!unixName)
            return false;
        char* link = unixName(fs::absolute(Link).c_str());
        char* target = unixName(fs::absolute(Target).c_str());
        std::wstring command = L"Z:\\bin\\ln -s \"" + Utf8ToUtf16(target) + L"\" \"" + Utf8ToUtf16(link) + L"\"";
        HeapFree(GetProcessHeap(), 0, link);
        HeapFree(GetProcessHeap(), 0, target);
        STARTUPINFOW si{};
        si.cb = sizeof si;
        PROCESS_INFORMATION pi{};
        if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
            return false;
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
        // A host program's handle cannot be waited on: look for the link instead.
        for (int i = 0; i < 100 && !exists(); ++i)
            Sleep(50);
        return exists();
    }

    fs::path root_;
};

TEST_F(FileCollector, FilesSortedBeforeSubfoldersAndALinkLoopEnds)
{
    for (const char* f : {"Žádost.db", "bod.db", "účet.db", "Čtvrtletí.db", "dům.db", "poznámka.txt",
                          "Účty/zima.db", "Data01/Leden.db", "Data01/Únor.db"})
        Touch(f);
    // A link from deep inside back to the root: followed, it would never end.
    ASSERT_TRUE(MakeFolderLink(root_ / L"Účty" / L"smyčka", root_));

    TZKVFileCollector collector(nullptr);
    collector.SetInitialDirectory(Root() + "\\\\");
    collector.SetFileMask("*.db");
    std::vector<std::string> found;
    int folders = 0;
    collector.SetOnFileFound([&](TObject* Sender, const std::string& Path) {
        EXPECT_EQ(Sender, &collector);
        found.push_back(Path);
    });
    collector.SetOnDirectoryFound([&](TObject*) { ++folders; });

    EXPECT_TRUE(collector.Execute());
    const std::string r = Root() + "\\";
    const std::vector<std::string> expected{
        r + "bod.db",          r + "Čtvrtletí.db",     r + "dům.db", r + "účet.db", r + "Žádost.db",
        r + "Data01\\Leden.db", r + "Data01\\Únor.db", r + "Účty\\zima.db"};
    EXPECT_EQ(found, expected);
    ASSERT_EQ(collector.LocatedObjects()->Count(), static_cast<int>(expected.size()));
    for (int i = 0; i < collector.LocatedObjects()->Count(); ++i)
        EXPECT_EQ(collector.LocatedObjects()->Strings(i), expected[static_cast<size_t>(i)]);
    EXPECT_EQ(folders, 3);

    // The next run starts afresh.
    collector.SetFileMask("*.txt");
    EXPECT_TRUE(collector.Execute());
    EXPECT_EQ(collector.LocatedObjects()->Count(), 1);
}

TEST_F(FileCollector, FilesOnlyInSubfoldersAreListedButDoNotCount)
{
    Touch("Data/Leden.db");
    TZKVFileCollector collector(nullptr);
    collector.SetInitialDirectory(Root());
    collector.SetFileMask("*.db");
    EXPECT_FALSE(collector.Execute());
    ASSERT_EQ(collector.LocatedObjects()->Count(), 1);
    EXPECT_EQ(collector.LocatedObjects()->Strings(0), Root() + "\\Data\\Leden.db");
}

} // namespace
