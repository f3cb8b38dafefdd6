// Starting on a damaged or unusual working folder: a missing settings file comes back whole, a damaged table
// is named once and left as it is, and a folder the program cannot use is refused with one clear message.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "install/folder_layout.h"
#include "platform/controls/application.h"
#include "platform/controls/comctrls.h"
#include "platform/controls/testing.h"
#include "platform/paradox/paradox_codepage.h"
#include "shell/loading_window.h"
#include "shell/main_window.h"
#include "shell/program.h"
#include "shell/single_instance.h"
#include "shell_test_support.h"
#include "tools/phone_book_module.h"

namespace {

std::string ReadAll(const std::filesystem::path& Path)
{
    std::ifstream in(Path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::filesystem::path Under(const TWorkingFolder& W, std::string Relative)
{
    for (char& c : Relative)
        if (c == '\\')
            c = '/';
    return std::filesystem::path(Utf8ToUtf16(W.Path() + "/" + Relative));
}

// What the run showed before the test closed it, as the user would with "&Konec".
bool g_painted = false;
bool g_statusBar = false;
bool g_monthMenu = false;

void CALLBACK CloseWhenPainted(HWND, UINT, UINT_PTR, DWORD)
{
    if (Hlavni_Formular && Hlavni_Formular->FirstPaintDone() && !g_painted) {
        g_painted = true;
        g_statusBar = Hlavni_Formular->StatusBar1->Visible();
        g_monthMenu = Hlavni_Formular->MainMenu1->Items()->Items(1)->Visible();
        Hlavni_Formular->Close();
    }
}

TEST(WorkingFolder, MissingSettingsFileComesBackWholeAndIsToldOnce)
{
    TWorkingFolder w("missing-ini");
    const std::filesystem::path ini = Under(w, "Kasomat.ini");
    std::filesystem::remove(ini);

    g_painted = g_statusBar = g_monthMenu = false;
    Application()->ResetTerminated();
    {
        TScriptedUser user;
        user.AnswerMessageBox("chyběl", IDOK);
        const UINT_PTR timer = SetTimer(nullptr, 0, 50, &CloseWhenPainted);
        EXPECT_EQ(RunKasomat(), 0);
        KillTimer(nullptr, timer);
        EXPECT_TRUE(user.Done());
        EXPECT_TRUE(user.Unexpected().empty());
        EXPECT_EQ(user.MessageBoxes().size(), 1u);
    }
    // The window came up with the settings of a fresh working folder, not empty.
    EXPECT_TRUE(g_painted);
    EXPECT_TRUE(g_statusBar);
    EXPECT_TRUE(g_monthMenu);
    // The text the installer writes, whole: what the run itself wrote (paths, positions) changed nothing.
    const std::string folder = WorkingFolder();
    EXPECT_EQ(ReadAll(ini), PxEncodeText(1250, KasomatIniText(folder, '\\')));

    // Now it is there: nothing more to tell.
    const TFolderCheck again = CheckWorkingFolder(folder);
    EXPECT_EQ(again.Error, "");
    EXPECT_EQ(again.Notice, "");
}

TEST(WorkingFolder, FolderTheProgramCannotUseIsRefusedWithOneMessage)
{
    struct Case {
        const char* name;
        const char* says;
    };
    const Case cases[] = {
        {"read-only", "nelze zapisovat"},
        {"code page", "kódové stránce (1250)"},
        {"settings file cannot be written", "„Kasomat.ini“ v pracovní složce chybí a nelze jej vytvořit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TWorkingFolder w("refused");
        std::filesystem::path folder = Utf8ToUtf16(w.Path());
        std::filesystem::remove(Under(w, "Kasomat.ini"));
        if (std::string(c.name) == "read-only") {
            // Nobody may create files in sysfs, not even root.
            folder = L"Z:\\sys";
        } else if (std::string(c.name) == "code page") {
            folder /= L"\u03A9mega"; // Greek capital omega: not in code page 1250
            std::filesystem::create_directory(folder);
        } else {
            // The temporary file the settings are written to cannot be made: no partial file may result.
            std::filesystem::create_directories(folder / L"Kasomat.ini-new" / L"x");
        }
        TCurrentFolderGuard into; // back in w at the end of the case
        ASSERT_TRUE(into.Change(Utf16ToUtf8(folder.wstring())));

        Application()->ResetTerminated();
        TScriptedUser user;
        user.AnswerMessageBox("Kasomat", IDOK);
        g_painted = false;
        const UINT_PTR timer = SetTimer(nullptr, 0, 50, &CloseWhenPainted); // a start that went on ends
        EXPECT_EQ(RunKasomat(), 1);
        KillTimer(nullptr, timer);
        EXPECT_FALSE(g_painted);
        EXPECT_TRUE(user.Unexpected().empty());
        ASSERT_EQ(user.MessageBoxes().size(), 1u);
        EXPECT_NE(user.MessageBoxes()[0].second.find(c.says), std::string::npos) << user.MessageBoxes()[0].second;
        EXPECT_EQ(Hlavni_Formular, nullptr);
        if (std::string(c.name) != "read-only")
            EXPECT_FALSE(std::filesystem::exists(folder / L"Kasomat.ini"));
    }
}

// A settings file left damaged (cut to nothing, filled with zeros, overwritten by something else) is told
// once, kept aside byte for byte, and the run goes on with the last good copy the previous run kept, or with
// the settings of a fresh working folder when there is none.
TEST(WorkingFolder, DamagedSettingsFileIsKeptAsideAndTheLastGoodCopyTakesItsPlace)
{
    struct Case {
        const char* name;
        std::string bytes;
        const char* says;
        bool lastGood;
    };
    const std::string zeros = std::string(300, '\0');
    const Case cases[] = {
        {"0 bytes, last good copy", "", "je prázdný", true},
        {"0 bytes, no copy", "", "je prázdný", false},
        {"zeros, last good copy", zeros, "neobsahuje text nastavení", true},
        {"no section, last good copy", "[SetMesice]\r\nTextDop=x\r\n", "chybí v něm oddíl [Nastaveni]", true},
        {"no section, no copy", "[SetMesice]\r\nTextDop=x\r\n", "chybí v něm oddíl [Nastaveni]", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TWorkingFolder w("damaged-ini");
        const std::filesystem::path ini = Under(w, "Kasomat.ini");
        // The user hid the status bar; a run ends and keeps that as the last good copy.
        w.Ini().WriteBool("StatusBar1", false);
        Application()->ResetTerminated();
        {
            TScriptedUser user;
            g_painted = false;
            const UINT_PTR timer = SetTimer(nullptr, 0, 50, &CloseWhenPainted);
            EXPECT_EQ(RunKasomat(), 0);
            KillTimer(nullptr, timer);
            EXPECT_TRUE(user.MessageBoxes().empty());
        }
        const std::filesystem::path copy = Under(w, "Kasomat-zaloha.ini");
        EXPECT_EQ(ReadAll(copy), ReadAll(ini));
        if (!c.lastGood)
            std::filesystem::remove(copy);
        std::ofstream(ini, std::ios::binary | std::ios::trunc) << c.bytes;

        g_painted = g_statusBar = false;
        Application()->ResetTerminated();
        TScriptedUser user;
        user.AnswerMessageBox("poškozený", IDOK);
        const UINT_PTR timer = SetTimer(nullptr, 0, 50, &CloseWhenPainted);
        EXPECT_EQ(RunKasomat(), 0);
        KillTimer(nullptr, timer);
        EXPECT_TRUE(user.Done());
        EXPECT_TRUE(user.Unexpected().empty());
        ASSERT_EQ(user.MessageBoxes().size(), 1u);
        const std::string& text = user.MessageBoxes()[0].second;
        EXPECT_NE(text.find(c.says), std::string::npos) << text;
        EXPECT_NE(text.find("„Kasomat-poskozeny.ini“"), std::string::npos) << text;
        EXPECT_NE(text.find(c.lastGood ? "posledním dobrým nastavením" : "výchozím nastavením"), std::string::npos)
            << text;
        EXPECT_TRUE(g_painted);
        EXPECT_EQ(g_statusBar, !c.lastGood);
        EXPECT_EQ(ReadAll(Under(w, "Kasomat-poskozeny.ini")), c.bytes);
        EXPECT_EQ(SettingsFileDamage(ReadAll(ini)), TSettingsDamage::None);
    }
}

// A read-only settings file in a folder that can be written: one Czech message before any window, and the
// program ends with the file as it was.
TEST(WorkingFolder, ReadOnlySettingsFileIsToldInCzechBeforeAnyWindow)
{
    TWorkingFolder w("read-only-ini");
    const std::filesystem::path ini = Under(w, "Kasomat.ini");
    const std::string bytes = ReadAll(ini);
    ASSERT_TRUE(SetFileAttributesW(ini.c_str(), FILE_ATTRIBUTE_READONLY));
    Application()->ResetTerminated();
    TScriptedUser user;
    user.AnswerMessageBox("Kasomat", IDOK);
    g_painted = false;
    const UINT_PTR timer = SetTimer(nullptr, 0, 50, &CloseWhenPainted);
    EXPECT_EQ(RunKasomat(), 1);
    KillTimer(nullptr, timer);
    SetFileAttributesW(ini.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_FALSE(g_painted);
    EXPECT_TRUE(user.Unexpected().empty());
    ASSERT_EQ(user.MessageBoxes().size(), 1u);
    EXPECT_NE(user.MessageBoxes()[0].second.find("„Kasomat.ini“ v pracovní složce je jen pro čtení"), std::string::npos)
        << user.MessageBoxes()[0].second;
    EXPECT_EQ(ReadAll(ini), bytes);
    EXPECT_EQ(Hlavni_Formular, nullptr);
}

TEST(WorkingFolder, DamagedTableIsNamedOnceAndLeftAsItIs)
{
    // Every table the start opens; the last year's names are read because "StaraDat01" is on.
    for (const char* table :
         {"VlDb Data\\TelSez.DB", "VlDb Data\\TextData.db", "Data\\Položky1.db", "Data\\Data01\\Položky2.db"}) {
        SCOPED_TRACE(table);
        TWorkingFolder w("damaged");
        const std::filesystem::path file = Under(w, table);
        {
            // A header no table has: the sizes it states are out of range.
            std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
            const std::string junk(16, '\xFF');
            f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
        }
        const std::string bytes = ReadAll(file);

        TScriptedUser user;
        user.AnswerMessageBox("Kasomat", IDOK);
        {
            TStarted s;
            // The start went on: every module and form is there.
            EXPECT_NE(Hlavni_Formular, nullptr);
            EXPECT_NE(DataModule14, nullptr);
            EXPECT_EQ(Application()->MainForm(), Hlavni_Formular);
        }
        EXPECT_TRUE(user.Unexpected().empty());
        ASSERT_EQ(user.MessageBoxes().size(), 1u);
        const std::string& text = user.MessageBoxes()[0].second;
        EXPECT_NE(text.find(table), std::string::npos) << text;
        EXPECT_EQ(text.find(WorkingFolder()), std::string::npos) << text;
        EXPECT_NE(text.find("pokračuje bez dat této tabulky"), std::string::npos) << text;
        EXPECT_EQ(ReadAll(file), bytes);
    }
}

// A second start on the same working folder: no message, no window, and the running copy is woken; another
// working folder starts as before.
TEST(WorkingFolder, SecondStartOnTheSameFolderWakesTheRunningCopyAndEndsQuietly)
{
    TWorkingFolder w("second-start");
    TWorkingFolder other("second-start-other");
    TCurrentFolderGuard moves; // back in other at the end, which then puts its own folder back
    ASSERT_TRUE(moves.Change(w.Path()));

    // The running copy, as the first start leaves it: the mutex held and its window published.
    const std::string folder = WorkingFolder();
    TRunningCopy running(folder);
    ASSERT_TRUE(running.First());
    int woken = 0;
    Application()->HookMainWindow(
        [&](TMessage& m) {
            if (m.Msg != TRunningCopy::WakeUpMessage())
                return false;
            ++woken;
            return true;
        },
        &woken);
    running.Publish(Application()->Handle());

    Application()->ResetTerminated();
    {
        TScriptedUser user; // any message box or modal window would be recorded as unexpected
        g_painted = false;
        const UINT_PTR timer = SetTimer(nullptr, 0, 50, &CloseWhenPainted);
        EXPECT_EQ(RunKasomat(), 0);
        KillTimer(nullptr, timer);
        EXPECT_FALSE(g_painted) << "the second copy made a main window of its own";
        EXPECT_TRUE(user.Unexpected().empty());
        EXPECT_TRUE(user.MessageBoxes().empty());
        EXPECT_EQ(Hlavni_Formular, nullptr);
        PumpUntil([&] { return woken > 0; }, 2000);
        EXPECT_EQ(woken, 1);
    }

    // The same folder under another spelling is the same folder.
    std::string shouted = folder;
    for (char& c : shouted)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_FALSE(TRunningCopy(shouted + "\\").First());

    // Another working folder is a program of its own.
    EXPECT_TRUE(moves.Change(other.Path()));
    Application()->ResetTerminated();
    {
        TScriptedUser user;
        g_painted = false;
        const UINT_PTR timer = SetTimer(nullptr, 0, 50, &CloseWhenPainted);
        EXPECT_EQ(RunKasomat(), 0);
        KillTimer(nullptr, timer);
        EXPECT_TRUE(g_painted);
        EXPECT_TRUE(user.Unexpected().empty());
    }
    Application()->UnhookMainWindow(&woken);
    running.Publish(nullptr);
}

// The running copy, woken while it sits in the tray, comes back and to the front.
bool g_wakeSent = false;
bool g_backAndInFront = false;
std::unique_ptr<TRunningCopy> g_secondCopy;

void CALLBACK HideThenWake(HWND, UINT, UINT_PTR, DWORD)
{
    if (!Hlavni_Formular || !Hlavni_Formular->FirstPaintDone())
        return;
    if (!g_wakeSent) {
        g_wakeSent = true;
        Hlavni_Formular->App1Minimize(nullptr); // into the tray, as minimising puts it
        g_secondCopy = std::make_unique<TRunningCopy>(WorkingFolder());
        EXPECT_FALSE(g_secondCopy->First());
        EXPECT_TRUE(g_secondCopy->WakeRunningCopy(2000));
        return;
    }
    if (Hlavni_Formular->Visible() && GetForegroundWindow() == Hlavni_Formular->Handle()) {
        g_backAndInFront = true;
        Hlavni_Formular->Close();
    }
}

void CALLBACK GiveUp(HWND, UINT, UINT_PTR, DWORD)
{
    if (Hlavni_Formular)
        Hlavni_Formular->Close();
}

TEST(WorkingFolder, RunningCopyWokenFromTheTrayComesToTheFront)
{
    TWorkingFolder w("wake-from-tray");
    Application()->ResetTerminated();
    g_wakeSent = g_backAndInFront = false;
    TScriptedUser user;
    const UINT_PTR timer = SetTimer(nullptr, 0, 50, &HideThenWake);
    const UINT_PTR limit = SetTimer(nullptr, 0, 15000, &GiveUp);
    EXPECT_EQ(RunKasomat(), 0);
    KillTimer(nullptr, timer);
    KillTimer(nullptr, limit);
    g_secondCopy.reset();
    EXPECT_TRUE(g_wakeSent);
    EXPECT_TRUE(g_backAndInFront);
    EXPECT_TRUE(user.Unexpected().empty());
}

// A message at start (here a damaged table) is never hidden under the loading window, which stays on top.
HWND g_loadWindow = nullptr;
int g_boxes = 0;
bool g_covered = false;

BOOL CALLBACK FindBox(HWND h, LPARAM p)
{
    wchar_t cls[16];
    GetClassNameW(h, cls, 16);
    if (IsWindowVisible(h) && std::wstring(cls) == L"#32770") {
        *reinterpret_cast<HWND*>(p) = h;
        return FALSE;
    }
    return TRUE;
}

// Looks at the screen while the real message box is up, then presses its OK.
void CALLBACK LookAtTheBox(HWND, UINT, UINT_PTR, DWORD)
{
    HWND box = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), &FindBox, reinterpret_cast<LPARAM>(&box));
    if (!box)
        return;
    ++g_boxes;
    // Both are centred and both stay on top: which one a window manager puts above is its own choice, so the
    // loading window must be out of the way.
    RECT a, b, both;
    GetWindowRect(box, &a);
    GetWindowRect(g_loadWindow, &b);
    g_covered = g_covered || (IsWindowVisible(g_loadWindow) && IntersectRect(&both, &a, &b));
    PostMessageW(box, WM_COMMAND, IDOK, 0);
}

TEST(WorkingFolder, LoadingWindowStepsAsideForAMessage)
{
    TWorkingFolder w("message-over-loading");
    {
        std::fstream f(Under(w, "VlDb Data\\TelSez.DB"), std::ios::in | std::ios::out | std::ios::binary);
        const std::string junk(16, '\xFF');
        f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
    }
    TFormLoad* load = NewForm<TFormLoad>(nullptr);
    load->SetVisible(true);
    g_loadWindow = load->Handle();
    g_boxes = 0;
    g_covered = false;
    const UINT_PTR timer = SetTimer(nullptr, 0, 100, &LookAtTheBox);
    Application()->ResetTerminated();
    CreateStartUpModules(load);
    KillTimer(nullptr, timer);
    EXPECT_EQ(g_boxes, 1);
    EXPECT_FALSE(g_covered) << "the loading window lay over the message";
    EXPECT_TRUE(IsWindowVisible(g_loadWindow)) << "the loading window comes back after the message";
    FreeStartUpModules();
    load->Free();
}

} // namespace
