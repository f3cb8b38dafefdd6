// Long use leaks nothing: every window of the program opened and closed many times over the real main window
// in a working folder made by the installer, and afterwards the process holds as many GDI objects (and USER
// handles where GetGuiResources answers), windows, forms and live heap objects as it did before.
// Two warm-up rounds first let caches fill (fonts, glyphs, the ledger's table list); a leak of one handle or
// object per open then shows as at least kRounds more.
#include <gtest/gtest.h>
#include <intrin.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "ledger/ledger_preview.h"
#include "platform/controls/testing.h"
#include "platform/db/fields.h"
#include "platform/db/table.h"
#include "platform/rtl/strings.h"
#include "shell/settings_dialog.h"
#include "shell_test_support.h"

// Live heap objects: the test program's own count of what operator new handed out and delete took back.
namespace {
std::atomic<long> g_liveBlocks{0};
}

void* operator new(std::size_t n)
{
    void* p = std::malloc(n ? n : 1);
    if (!p)
        throw std::bad_alloc();
    ++g_liveBlocks;
    return p;
}
void* operator new[](std::size_t n)
{
    return operator new(n);
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept
{
    void* p = std::malloc(n ? n : 1);
    if (p)
        ++g_liveBlocks;
    return p;
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept
{
    return operator new(n, t);
}
void operator delete(void* p) noexcept
{
    if (p) {
        --g_liveBlocks;
        std::free(p);
    }
}
void operator delete[](void* p) noexcept
{
    operator delete(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    operator delete(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    operator delete(p);
}

namespace {

// Rounds per window after the warm-up. 200 rounds of every window take about five minutes under Wine, too long
// for the normal suite; the counts are compared exactly (no slack), so a leak of one per open shows after any
// number of rounds, and ten also show one that happens only now and then.
constexpr int kWarmUp = 2;
constexpr int kRounds = 10;

struct TCounts {
    long Objects = 0;
    DWORD Gdi = 0, User = 0;
    int Windows = 0, Forms = 0;
};

BOOL CALLBACK CountWindow(HWND Wnd, LPARAM Count)
{
    ++*reinterpret_cast<int*>(Count);
    EnumChildWindows(Wnd, CountWindow, Count);
    return TRUE;
}

// Wine does not answer GetGuiResources, but keeps the process's GDI objects in the handle table the PEB
// points to (GdiSharedHandleTable): entries of 24 bytes whose type byte (offset 14) is not 0 are live objects.
// The reading is used only once it has counted ten new brushes and their deletion right.
constexpr size_t kGdiEntrySize = 24, kGdiTypeOffset = 14, kGdiEntries = 0x10000;

const unsigned char* WineGdiTable()
{
    if (!GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version"))
        return nullptr;
    const auto* peb = reinterpret_cast<const unsigned char*>(__readfsdword(0x30));
    return *reinterpret_cast<const unsigned char* const*>(peb + 0x94);
}

long WineGdiObjects(const unsigned char* Table)
{
    long n = 0;
    for (size_t i = 0; i < kGdiEntries; ++i)
        n += Table[i * kGdiEntrySize + kGdiTypeOffset] != 0;
    return n;
}

// The way this process's GDI objects are counted: 1 GetGuiResources, 2 Wine's handle table, 0 not at all.
int GdiCounting()
{
    static const int how = [] {
        if (GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS) != 0)
            return 1;
        const unsigned char* table = WineGdiTable();
        if (!table)
            return 0;
        const long before = WineGdiObjects(table);
        HBRUSH brushes[10];
        for (int i = 0; i < 10; ++i)
            brushes[i] = CreateSolidBrush(RGB(i, 1, 2));
        const long made = WineGdiObjects(table);
        for (HBRUSH b : brushes)
            DeleteObject(b);
        return made - before == 10 && WineGdiObjects(table) == before ? 2 : 0;
    }();
    return how;
}

TCounts Count()
{
    // Frees the forms and objects released by posted messages first.
    for (int i = 0; i < 5; ++i)
        Application()->ProcessMessages();
    TCounts c;
    c.Objects = g_liveBlocks.load();
    switch (GdiCounting()) {
        case 1:
            c.Gdi = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
            c.User = GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS);
            break;
        case 2:
            c.Gdi = static_cast<DWORD>(WineGdiObjects(WineGdiTable()));
            break;
    }
    EnumThreadWindows(GetCurrentThreadId(), CountWindow, reinterpret_cast<LPARAM>(&c.Windows));
    c.Forms = Screen()->FormCount();
    return c;
}

TCounts Minus(const TCounts& a, const TCounts& b)
{
    return {a.Objects - b.Objects, a.Gdi - b.Gdi, a.User - b.User, a.Windows - b.Windows, a.Forms - b.Forms};
}

BOOL CALLBACK ListWindow(HWND Wnd, LPARAM List)
{
    reinterpret_cast<std::vector<HWND>*>(List)->push_back(Wnd);
    EnumChildWindows(Wnd, ListWindow, List);
    return TRUE;
}

std::vector<HWND> ThreadWindows()
{
    std::vector<HWND> list;
    EnumThreadWindows(GetCurrentThreadId(), ListWindow, reinterpret_cast<LPARAM>(&list));
    return list;
}

// What kRounds opens leave behind, after the warm-up; the windows left are named, to tell where they come from.
TCounts LeftBehind(const std::function<void()>& OpenAndClose)
{
    for (int i = 0; i < kWarmUp; ++i)
        OpenAndClose();
    // Listed before counting, so the list itself is no object left behind.
    const std::vector<HWND> windowsBefore = ThreadWindows();
    const TCounts before = Count();
    for (int i = 0; i < kRounds; ++i)
        OpenAndClose();
    const TCounts after = Count();
    for (HWND w : ThreadWindows()) {
        if (std::find(windowsBefore.begin(), windowsBefore.end(), w) != windowsBefore.end())
            continue;
        wchar_t cls[128] = {}, title[128] = {};
        GetClassNameW(w, cls, 128);
        GetWindowTextW(w, title, 128);
        std::printf("  window left: class \"%s\", title \"%s\", %s\n", Utf16ToUtf8(cls).c_str(),
                    Utf16ToUtf8(title).c_str(), IsWindowVisible(w) ? "visible" : "hidden");
    }
    return Minus(after, before);
}

struct TWindowCase {
    const char* Name;
    std::function<void()> OpenAndClose;
};

class LeakTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_ = std::make_unique<TWorkingFolder>("Leaks");
        folder_->Ini().WriteBool("Scr", false);
        FullMonth();
        started_ = std::make_unique<TStarted>();
        Hlavni_Formular->Show();
        // The application's one hint window is made the first time the cursor rests on a hint, wherever an
        // earlier test left the cursor: it would count as left by whichever window was open then.
        Application()->SetShowHint(false);
    }
    void TearDown() override
    {
        started_.reset();
        folder_.reset();
    }

    // January with three entries a day.
    static void FullMonth()
    {
        TTable t(nullptr);
        t.SetDatabaseName("Data\\");
        t.SetTableName("Leden.db");
        t.Open();
        for (int day = 1; day <= 31; ++day)
            for (int k = 0; k < 3; ++k) {
                t.Append();
                t.FieldByName("Datum")->SetAsDateTime(EncodeDate(2026, 1, day));
                t.FieldByName("Text 80")->SetAsString("Položka " + std::to_string(day) + "/" + std::to_string(k));
                t.FieldByName("Castka")->SetAsFloat(k == 0 ? 1500 : -123.45 * (day + k));
                t.Post();
            }
    }

    // Opens a modal or modeless form by Open and closes it as the user would, checking nothing else came up.
    static void CloseWhenShown(const std::string& Window, const std::function<void()>& Open)
    {
        TScriptedUser user;
        user.Act(Window, [](TCustomForm* f) { f->Close(); });
        Open();
        PumpUntil([&] { return user.Done(); });
        EXPECT_TRUE(user.Done()) << Window;
        for (const std::string& u : user.Unexpected())
            ADD_FAILURE() << u;
    }

    static TFrmPrw* Preview()
    {
        for (int i = 0; i < Screen()->FormCount(); ++i)
            if (auto* p = dynamic_cast<TFrmPrw*>(Screen()->Forms(i)))
                return p;
        return nullptr;
    }

    std::unique_ptr<TWorkingFolder> folder_;
    std::unique_ptr<TStarted> started_;
};

TEST_F(LeakTest, EveryWindowOpenedAndClosedEndsWhereItStarted)
{
    THlavni_Formular* m = Hlavni_Formular;
    auto menu = [&](const char* Item, const char* Window) {
        return [=] { CloseWhenShown(Window, [=] { started_->Item(Item)->Click(); }); };
    };
    auto handler = [&](void (THlavni_Formular::*Click)(TObject*), const char* Window) {
        return [=] { CloseWhenShown(Window, [=] { (m->*Click)(nullptr); }); };
    };
    const std::vector<TWindowCase> windows = {
        {"ledger of a full month", menu("Leden1", "TForm3")},
        {"chart", menu("GrLeden2", "TForm4")},
        {"print preview",
         [&] {
             started_->Item("S2T3")->Click();
             TFrmPrw* preview = Preview();
             ASSERT_NE(preview, nullptr);
             preview->ZavritClick(nullptr);
             EXPECT_TRUE(PumpUntil([&] { return Preview() == nullptr; }));
         }},
        {"calculator", handler(&THlavni_Formular::Kalkulacka1Click, "TdlgCalculator")},
        {"water meter", handler(&THlavni_Formular::vodaClick, "TSpotrebaVody")},
        {"electricity meter", handler(&THlavni_Formular::elektClick, "TSpotrebaElektriny")},
        {"gas meter", handler(&THlavni_Formular::plynClick, "TSpotrebaPlynu")},
        {"phone book", handler(&THlavni_Formular::Telefonnseznam1Click, "TForm15")},
        {"area codes", handler(&THlavni_Formular::PedvolbyvR1Click, "TForm18")},
        {"addresses", handler(&THlavni_Formular::Adresy2Click, "TAdresy")},
        {"calendar", handler(&THlavni_Formular::KalendarClick, "TForm5")},
        {"alarm clock", handler(&THlavni_Formular::Budik1Click, "TFrmBudik")},
        {"item names", handler(&THlavni_Formular::VlDtNastavClick, "TForm13")},
        {"stock texts", handler(&THlavni_Formular::BkMatyClick, "TForm8")},
        {"regular payments", handler(&THlavni_Formular::PrPlatbyClick, "TForm17")},
        {"settings",
         [&] {
             // Lives as long as the main window; shown without waiting.
             m->Vlastnosti1Click(nullptr);
             ASSERT_TRUE(PumpUntil([] { return Form11->Visible(); }));
             Form11->Close();
             EXPECT_TRUE(PumpUntil([] { return !Form11->Visible(); }));
         }},
        {"backup", handler(&THlavni_Formular::ZalohaClick, "TFrmZaloha")},
        {"restore", handler(&THlavni_Formular::Natenzlohy1Click, "TFrmOpenZaloha")},
        {"about box", handler(&THlavni_Formular::Informace_O1Click, "TInfoBox")},
    };
    static const char* const how[] = {"not counted", "GetGuiResources", "Wine's GDI handle table"};
    std::printf("GDI objects: %s; USER handles: %s\n", how[GdiCounting()],
                GdiCounting() == 1 ? "GetGuiResources" : "windows only");
    for (const TWindowCase& w : windows) {
        SCOPED_TRACE(w.Name);
        const TCounts left = LeftBehind(w.OpenAndClose);
        std::printf("%-24s objects %+ld, GDI %+ld, USER %+ld, windows %+d, forms %+d\n", w.Name, left.Objects,
                    static_cast<long>(left.Gdi), static_cast<long>(left.User), left.Windows, left.Forms);
        EXPECT_EQ(left.Objects, 0) << "live objects";
        EXPECT_EQ(left.Gdi, 0u) << "GDI objects";
        EXPECT_EQ(left.User, 0u) << "USER handles";
        EXPECT_EQ(left.Windows, 0) << "windows";
        EXPECT_EQ(left.Forms, 0) << "forms";
    }
}

// The measure itself: a window that leaves one object, one (hidden) window and one brush behind per open is
// caught.
TEST_F(LeakTest, ALeakOfOnePerOpenIsSeen)
{
    std::vector<HWND> leaked;
    std::vector<HBRUSH> brushes;
    // No allocation of their own inside the measure.
    leaked.reserve(kWarmUp + kRounds);
    brushes.reserve(kWarmUp + kRounds);
    const TCounts left = LeftBehind([&] {
        CloseWhenShown("TdlgCalculator", [] { Hlavni_Formular->Kalkulacka1Click(nullptr); });
        static_cast<void>(new int(1));
        leaked.push_back(CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr));
        brushes.push_back(CreateSolidBrush(RGB(1, 2, 3)));
    });
    EXPECT_EQ(left.Objects, kRounds);
    EXPECT_EQ(left.Windows, kRounds);
    // Counted one way or the other here: Wine's table is read when GetGuiResources gives nothing.
    ASSERT_NE(GdiCounting(), 0);
    EXPECT_EQ(left.Gdi, static_cast<DWORD>(kRounds));
    if (GdiCounting() == 1)
        EXPECT_EQ(left.User, static_cast<DWORD>(kRounds));
    for (HWND w : leaked)
        DestroyWindow(w);
    for (HBRUSH b : brushes)
        DeleteObject(b);
}

} // namespace
