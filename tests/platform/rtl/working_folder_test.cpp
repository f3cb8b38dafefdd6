// The working folder's owner on the real disk: the folder fixed at start against the process's current folder,
// the guard putting the current folder back when the guarded code throws, and a current folder longer than
// MAX_PATH read and put back whole.
#include "platform/rtl/working_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>

namespace {

namespace fs = std::filesystem;

fs::path U8(const std::string& s)
{
    return fs::path(std::u8string(s.begin(), s.end()));
}

std::string Text(const fs::path& p)
{
    const std::u8string s = p.u8string();
    return std::string(s.begin(), s.end());
}

// A fresh folder with a Czech name under the temporary folder, removed at the end.
class TTempFolder {
public:
    TTempFolder() : path_(fs::temp_directory_path() / U8("pracovní-" + std::to_string(std::random_device{}())))
    {
        fs::create_directories(path_);
        path_ = fs::canonical(path_);
    }
    ~TTempFolder()
    {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& Path() const { return path_; }
    std::string Str() const { return Text(path_); }

private:
    fs::path path_;
};

TEST(WorkingFolder, FixedAtStartItStaysWhileTheProcessFolderMoves)
{
    TTempFolder start, other;
    TCurrentFolderGuard keep;
    ASSERT_TRUE(keep.Change(start.Str()));
    // The system's own folder moved: a relative name is made there.
    std::ofstream(U8("značka.txt")) << "x";
    EXPECT_TRUE(fs::exists(start.Path() / U8("značka.txt")));
    // Nothing fixed yet: the process's current folder.
    EXPECT_EQ(WorkingFolder(), start.Str());

    FixWorkingFolder();
    ASSERT_TRUE(keep.Change(other.Str()));
    EXPECT_EQ(WorkingFolder(), start.Str());

    ReleaseWorkingFolder();
    EXPECT_EQ(WorkingFolder(), other.Str());
}

TEST(WorkingFolder, TheGuardPutsTheFolderBackWhenTheGuardedCodeThrows)
{
    TTempFolder elsewhere;
    // Nothing is fixed here: WorkingFolder() is the process's current folder.
    const std::string before = WorkingFolder();
    EXPECT_THROW(
        {
            TCurrentFolderGuard keep;
            ASSERT_TRUE(keep.Change(elsewhere.Str()));
            ASSERT_EQ(WorkingFolder(), elsewhere.Str());
            throw std::runtime_error("failed while elsewhere");
        },
        std::runtime_error);
    EXPECT_EQ(WorkingFolder(), before);

    // A change the guard did not make itself (a file dialog's, here an outer guard's) is put back too; a refused
    // change moves nothing.
    {
        TCurrentFolderGuard dialog;
        {
            TCurrentFolderGuard keep;
            ASSERT_TRUE(dialog.Change(elsewhere.Str()));
            EXPECT_FALSE(keep.Change(Text(elsewhere.Path() / "chybí")));
            EXPECT_EQ(WorkingFolder(), elsewhere.Str());
        }
        EXPECT_EQ(WorkingFolder(), before);
    }
    EXPECT_EQ(WorkingFolder(), before);
}

TEST(WorkingFolder, AFolderLongerThanMaxPathIsReadAndPutBackWhole)
{
    TTempFolder base;
    // Made through the long-path form where the system needs it; 260 is MAX_PATH.
    fs::path deep = base.Path();
    while (Text(deep).size() <= 300)
        deep /= U8("dlouhá-složka-" + std::string(40, 'x'));
    std::error_code ec;
#ifdef _WIN32
    fs::create_directories(fs::path(L"\\\\?\\" + deep.wstring()), ec);
#else
    fs::create_directories(deep, ec);
#endif
    ASSERT_FALSE(ec) << ec.message();

    const std::string before = WorkingFolder();
    {
        TCurrentFolderGuard outer;
        if (!outer.Change(Text(deep)))
            GTEST_SKIP() << "this system does not let a folder of " << Text(deep).size()
                         << " characters be the current folder";
        EXPECT_EQ(WorkingFolder(), Text(deep));
        FixWorkingFolder();
        {
            TCurrentFolderGuard inner;
            ASSERT_TRUE(inner.Change(base.Str()));
            EXPECT_EQ(WorkingFolder(), Text(deep));
        }
        ReleaseWorkingFolder();
        // The inner guard put the long folder back (the C runtime's own query cannot tell it at this length).
        EXPECT_EQ(WorkingFolder(), Text(deep));
    }
    EXPECT_EQ(WorkingFolder(), before);
}

} // namespace
