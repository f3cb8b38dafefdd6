// Form placement on real windows and the test program's own registry key ("Software\lx_placement_tests",
// emptied before each test): save and restore, the screen-size names, dialogs, refused closing, windows saved
// off this screen, and the tracking sizes through the window hook.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/lx/lx_placement.h"
#include "platform/classes/formdata.h"
#include "platform/classes/registry.h"
#include "platform/controls/application.h"
#include "platform/controls/forms.h"
#include "platform/rtl/sysutils.h"

namespace {

// Each form class is its own section.
class TPlacedForm : public TForm {
    // "TPlacedForm" is the section that Value and Store below read and write under kKey.
    DECLARE_CLASS(TPlacedForm, TForm)
public:
    using TForm::TForm;
};
IMPLEMENT_CLASS(TPlacedForm)

// A form whose placement comes from its form data.
class TPlacedDataForm : public TForm {
    // The last test registers form data under the name "TPlacedDataForm", so NewForm of this class
    // is built from that text, and its placement comes with it.
    DECLARE_CLASS(TPlacedDataForm, TForm)
public:
    using TForm::TForm;
};
IMPLEMENT_CLASS(TPlacedDataForm)

const std::string kKey = "Software\\lx_placement_tests";

struct PlacementFixture : ::testing::Test {
    void SetUp() override
    {
        // Checked before anything is deleted, because the tests compare what the forms write with
        // kKey. A failure stops SetUp before the delete.
        ASSERT_EQ(TFormPlacement::ProgramName(), "lx_placement_tests") << "the tests' own key only";
        // The leading backslash names the key from the registry root rather than from a key that
        // is already open.
        TRegistry().DeleteKey("\\" + kKey);
    }
    void TearDown() override { TRegistry().DeleteKey("\\" + kKey); }

    // A form with its placement, as form data would make it.
    static TPlacedForm* MakeForm(TFormBorderStyle Style, int Left, int Top, int Width, int Height,
                                 TFormPlacement** Placement = nullptr)
    {
        auto* form = NewForm<TPlacedForm>(nullptr);
        form->SetBorderStyle(Style);
        form->SetBounds(Left, Top, Width, Height);
        // Made with the form as its owner. After the form's Free in the linked-storage test, the
        // link no longer holds this placement.
        auto* placement = new TFormPlacement(form);
        placement->SetName("FormPlacement1");
        placement->SetUseRegistry(true);
        // Called by hand, as reading form data would call it after the properties are set, so
        // UseRegistry is already true when it runs.
        placement->Loaded();
        // An optional out value, for the tests that change the placement's own properties after
        // the show.
        if (Placement)
            *Placement = placement;
        return form;
    }
    static std::string Value(const std::string& Name)
    {
        TRegIniFile reg(kKey);
        return reg.ReadString("TPlacedForm", Name, "<none>");
    }
    // Written before the form is made, so the form's first show finds it as a saved placement.
    static void Store(const std::string& Name, const std::string& Value)
    {
        TRegIniFile reg(kKey);
        reg.WriteString("TPlacedForm", Name, Value);
    }
    // Returns the window's normal (restored) rectangle. This is what NormPos holds, as the first
    // test compares the two directly.
    static RECT Normal(TCustomForm* Form)
    {
        WINDOWPLACEMENT wp{};
        wp.length = sizeof wp;
        GetWindowPlacement(Form->Handle(), &wp);
        return wp.rcNormalPosition;
    }
};

TEST_F(PlacementFixture, SizeableFormComesBackWhereItWasLeft)
{
    TPlacedForm* form = MakeForm(bsSizeable, 100, 100, 300, 200);
    form->Show();
    // Moved and resized through the window itself, not through the form's bounds. The saved value
    // therefore has to come from the real window.
    SetWindowPos(form->Handle(), nullptr, 150, 130, 420, 310, SWP_NOZORDER | SWP_NOACTIVATE);
    RECT moved = Normal(form);
    form->Close();
    // NormPos is written as left,top,right,bottom. For example, a normal rectangle at 150,130 that
    // is 420 by 310 is saved as "150,130,570,440".
    const std::string norm = Format("%d,%d,%d,%d", moved.left, moved.top, moved.right, moved.bottom);
    EXPECT_EQ(Value("NormPos"), norm);
    // The same rectangle is also stored under the name with the screen-size suffix. The
    // screen-size test shows that this name is read first.
    EXPECT_EQ(Value("NormPos" + PlacementScreenSuffix()), norm);
    EXPECT_EQ(Value("Visible"), "0") << "saved by the close, not by the destruction";
    // ShowCmd 1 is SW_SHOWNORMAL, the state the window had at the close.
    EXPECT_EQ(Value("ShowCmd"), "1");
    form->Free();

    // The design rectangle differs from the moved one, so matching the moved one can only come
    // from the restore.
    form = MakeForm(bsSizeable, 10, 10, 200, 150);
    form->Show();
    RECT back = Normal(form);
    EXPECT_EQ(back.left, moved.left);
    EXPECT_EQ(back.top, moved.top);
    EXPECT_EQ(back.right, moved.right);
    EXPECT_EQ(back.bottom, moved.bottom);
    form->Free();
}

TEST_F(PlacementFixture, DialogKeepsItsSizeAndIsNeverRestoredMinimised)
{
    Store("NormPos", "50,60,650,560");
    // ShowCmd 2 is SW_SHOWMINIMIZED. The saved size is 600 by 500, yet only the position 50,60 may
    // be taken for a dialog.
    Store("ShowCmd", "2");
    TPlacedForm* form = MakeForm(bsDialog, 200, 200, 300, 180);
    form->Show();
    RECT r = Normal(form);
    EXPECT_EQ(r.left, 50);
    EXPECT_EQ(r.top, 60);
    EXPECT_EQ(r.right - r.left, 300) << "designed width";
    EXPECT_EQ(r.bottom - r.top, 180) << "designed height";
    EXPECT_EQ(form->WindowState(), wsNormal);
    EXPECT_FALSE(IsIconic(form->Handle()));
    form->Free();
}

TEST_F(PlacementFixture, ScreenSizedNameComesFirstAndPlainNameIsTheFallback)
{
    // At first only the plain name exists, so it is the one used.
    Store("NormPos", "30,40,330,240");
    {
        TPlacedForm* form = MakeForm(bsSizeable, 200, 200, 100, 100);
        form->Show();
        EXPECT_EQ(Normal(form).left, 30) << "no value for this screen: the plain name";
        form->Free();
    }
    // Now the screen-size name also holds a value, with a different position, and it is chosen
    // over the plain one.
    Store("NormPos" + PlacementScreenSuffix(), "70,80,370,280");
    TPlacedForm* form = MakeForm(bsSizeable, 200, 200, 100, 100);
    form->Show();
    EXPECT_EQ(Normal(form).left, 70);
    EXPECT_EQ(Normal(form).top, 80);
    form->Free();
}

TEST_F(PlacementFixture, WindowSavedOffThisScreenIsPulledBackOntoIt)
{
    // Saved on a larger screen: near its far corner (off this one), or hanging over this one's edge.
    const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
    struct Case {
        const char* name;
        int left, top;
    };
    // In the first case the window starts entirely past this screen's corner. In the second it
    // starts on the screen, but a 400 by 300 window reaches 300 and 220 pixels past the right and
    // bottom edges.
    for (const Case& c : {Case{"off the screen", w + 600, h + 300}, Case{"over the edge", w - 100, h - 80}}) {
        SCOPED_TRACE(c.name);
        Store("NormPos", Format("%d,%d,%d,%d", c.left, c.top, c.left + 400, c.top + 300));
        TPlacedForm* form = MakeForm(bsSizeable, 10, 10, 100, 100);
        form->Show();
        RECT r;
        // GetWindowRect is used here instead of Normal because the check is made against the work
        // area in screen coordinates.
        GetWindowRect(form->Handle(), &r);
        RECT work{};
        // The work area leaves out the taskbar, so the window has to fit inside that area, not
        // just inside the screen.
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
        EXPECT_EQ(r.right - r.left, 400) << "size kept";
        EXPECT_EQ(r.bottom - r.top, 300);
        EXPECT_GE(r.left, work.left);
        EXPECT_GE(r.top, work.top);
        EXPECT_LE(r.right, work.right);
        EXPECT_LE(r.bottom, work.bottom);
        form->Free();
    }
}

// Works on rectangles alone, with no form and no registry, so no fixture is used.
TEST(PlacementOnScreen, KeepsTheWholeWindowOnTheWorkArea)
{
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    // w and h are the work area's width and height. The expected rectangles assume that the work
    // area starts at 0,0.
    const int w = work.right - work.left, h = work.bottom - work.top;
    struct Case {
        const char* name;
        RECT in, out;
    };
    // Off the far corner, a 400 by 300 window is slid back until its right and bottom meet w and
    // h, which gives w-400,h-300,w,h. A window larger than the work area is cut down to it rather
    // than moved.
    const Case cases[] = {
        {"inside stays", {10, 20, 410, 320}, {10, 20, 410, 320}},
        {"off the far corner", {w + 500, h + 500, w + 900, h + 800}, {w - 400, h - 300, w, h}},
        {"over the right edge", {w - 100, 50, w + 300, 350}, {w - 400, 50, w, 350}},
        {"above and left", {-500, -50, -100, 250}, {0, 0, 400, 300}},
        {"larger than the screen", {-10, -10, w + 90, h + 10}, {0, 0, w, h}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RECT r = PlacementOnScreen(c.in);
        EXPECT_EQ(r.left, c.out.left);
        EXPECT_EQ(r.top, c.out.top);
        EXPECT_EQ(r.right, c.out.right);
        EXPECT_EQ(r.bottom, c.out.bottom);
    }
}

TEST_F(PlacementFixture, OtherTextSizeIgnoresThePositionButNotTheState)
{
    Store("NormPos", "30,40,330,240");
    // The saved value is 24 dots per inch more than this screen uses. The saved position is then
    // dropped, so the form keeps its design left of 200, but ShowCmd 3 (SW_SHOWMAXIMIZED) still
    // maximises it.
    Store("PixelsPerInch", std::to_string(Screen()->PixelsPerInch() + 24));
    Store("ShowCmd", "3");
    TPlacedForm* form = MakeForm(bsSizeable, 200, 210, 300, 200);
    form->Show();
    EXPECT_EQ(Normal(form).left, 200);
    EXPECT_EQ(form->WindowState(), wsMaximized);
    form->Free();
}

TEST_F(PlacementFixture, RefusedCloseWritesNothingAndDestructionSavesVisible)
{
    // allow stays false for the whole test, so every close query refuses.
    bool allow = false;
    int ownShows = 0;
    auto* form = NewForm<TPlacedForm>(nullptr);
    form->SetBounds(100, 100, 300, 200);
    // Both handlers are set before the placement exists. The checks below show that they still run
    // after the placement takes over the form's events.
    form->OnCloseQuery = [&](TObject*, bool& CanClose) { CanClose = allow; };
    form->OnShow = [&](TObject*) { ++ownShows; };
    auto* placement = new TFormPlacement(form);
    placement->SetUseRegistry(true);
    placement->Loaded();
    form->Show();
    EXPECT_EQ(ownShows, 1) << "the form's own handler still runs";
    // The close is refused, so no placement is written and the window stays visible.
    form->Close();
    EXPECT_EQ(Value("NormPos"), "<none>");
    EXPECT_TRUE(IsWindowVisible(form->Handle()));
    form->Free(); // destroyed without a save since the restore
    // Visible is 1 because the form was still shown when it was destroyed.
    EXPECT_EQ(Value("Visible"), "1");
    EXPECT_NE(Value("NormPos"), "<none>");
}

TEST_F(PlacementFixture, MinMaxInfoOverridesOnlyItsNonZeroMembers)
{
    TFormPlacement* placement = nullptr;
    TPlacedForm* form = MakeForm(bsSizeable, 100, 100, 300, 200, &placement);
    form->Show();
    // Sends WM_GETMINMAXINFO with a zeroed structure and returns whatever the form's hook leaves
    // in it.
    auto ask = [&] {
        MINMAXINFO info{};
        SendMessageW(form->Handle(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
        return info;
    };
    MINMAXINFO before = ask();
    // Only the minimum tracking width is set. Each other member checked below must keep the value
    // from the first ask.
    placement->MinMaxInfo()->SetMinTrackWidth(333);
    MINMAXINFO after = ask();
    EXPECT_EQ(after.ptMinTrackSize.x, 333);
    EXPECT_EQ(after.ptMinTrackSize.y, before.ptMinTrackSize.y);
    EXPECT_EQ(after.ptMaxTrackSize.x, before.ptMaxTrackSize.x);
    EXPECT_EQ(after.ptMaxSize.x, before.ptMaxSize.x);
    EXPECT_EQ(after.ptMaxPosition.x, before.ptMaxPosition.x);

    // Zero means no override, so the value that came back before the override returns.
    placement->MinMaxInfo()->SetMinTrackWidth(0);
    EXPECT_EQ(ask().ptMinTrackSize.x, before.ptMinTrackSize.x) << "back to Windows' value";
    form->Free();
}

TEST_F(PlacementFixture, PreventResizeFixesTheSize)
{
    TFormPlacement* placement = nullptr;
    TPlacedForm* form = MakeForm(bsSizeable, 100, 100, 300, 200, &placement);
    form->Show();
    // Set after the show, on a window that already has its sizing border.
    placement->SetPreventResize(true);
    EXPECT_FALSE(form->BorderIcons().Contains(biMaximize));
    MINMAXINFO info{};
    SendMessageW(form->Handle(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    // The minimum width and the maximum height both equal the current size, so the size is pinned
    // from both sides.
    EXPECT_EQ(info.ptMinTrackSize.x, form->Width());
    EXPECT_EQ(info.ptMaxTrackSize.y, form->Height());
    RECT r;
    GetWindowRect(form->Handle(), &r);
    // One pixel inside the bottom-right corner of the window rectangle is where a sizing border
    // would answer HTBOTTOMRIGHT.
    LRESULT hit = SendMessageW(form->Handle(), WM_NCHITTEST, 0, MAKELPARAM(r.right - 1, r.bottom - 1));
    EXPECT_EQ(hit, HTNOWHERE) << "no sizing corner";
    placement->SetPreventResize(false);
    EXPECT_TRUE(form->BorderIcons().Contains(biMaximize)) << "the maximise button the form had";
    form->Free();
}

TEST_F(PlacementFixture, FormDataPlacementTakesOverTheFormsEvents)
{
    // The text asks for poScreenCenter and sets a MinTrackWidth of 333. The test checks that the
    // saved position wins over the centring and that the hook uses the width.
    RegisterFormData("TPlacedDataForm", R"(object PlacedDataForm: TPlacedDataForm
  Left = 120
  Top = 110
  Width = 300
  Height = 200
  Caption = 'Spotřeba vody'
  Position = poScreenCenter
  object FormPlacement1: TFormPlacement
    MinMaxInfo.MinTrackWidth = 333
    UseRegistry = True
  end
end
)");
    // Written directly under the TPlacedDataForm section, because Store writes only under
    // TPlacedForm.
    TRegIniFile(kKey).WriteString("TPlacedDataForm", "NormPos", "40,50,440,250");
    auto* form = NewForm<TPlacedDataForm>(nullptr);
    form->Show();
    RECT r = Normal(form);
    EXPECT_EQ(r.left, 40) << "restored on the first show, not centred";
    EXPECT_EQ(r.top, 50);
    // The poScreenCenter from the form data has been replaced by poDesigned.
    EXPECT_EQ(form->Position(), poDesigned);
    MINMAXINFO info{};
    SendMessageW(form->Handle(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(info.ptMinTrackSize.x, 333) << "the hook follows the form data";
    // Moves the window by 20,20 without resizing it. The saved "60,70,460,270" keeps the 400 by
    // 200 size of "40,50,440,250".
    SetWindowPos(form->Handle(), nullptr, 60, 70, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    form->Close();
    EXPECT_EQ(TRegIniFile(kKey).ReadString("TPlacedDataForm", "NormPos", ""), "60,70,460,270");
    form->Free();
}

// Values stored beside the placement: saved after it is written, loaded after it is read, in the same store.
class TRecordingLink : public TPlacementLink {
public:
    // Entries are kept in call order: "load <Sloupce>" for each load and "save NormPos=<value>"
    // for each save.
    std::vector<std::string> log;

protected:
    // Reads NormPos back through the placement's own store before writing its own value, so the
    // entry shows whether the placement had already written.
    void SavePlacement() override
    {
        log.push_back("save NormPos=" + FormPlacement()->ReadString("TPlacedForm", "NormPos", "-"));
        FormPlacement()->WriteString("TPlacedForm", "Sloupce", "120;80");
    }
    // Logs "-" until a save has written Sloupce.
    void LoadPlacement() override
    {
        log.push_back("load " + FormPlacement()->ReadString("TPlacedForm", "Sloupce", "-"));
    }
};

TEST_F(PlacementFixture, LinkedStorageFollowsThePlacement)
{
    TRecordingLink link;
    TFormPlacement* placement = nullptr;
    TPlacedForm* form = MakeForm(bsSizeable, 100, 100, 300, 200, &placement);
    // Linked before the show, so the load of the first show reaches the link.
    link.SetFormPlacement(placement);
    form->Show();
    form->Close();
    form->Show();
    // Show, Close, Show gives exactly three entries: load, save, load.
    ASSERT_EQ(link.log.size(), 3u);
    EXPECT_EQ(link.log[0], "load -");
    EXPECT_NE(link.log[1], "save NormPos=-") << "the placement is written first";
    // The second load reads back the "120;80" that the save wrote into the same store.
    EXPECT_EQ(link.log[2], "load 120;80");
    form->Free();
    EXPECT_EQ(link.FormPlacement(), nullptr) << "the placement that went let go of the link";
}

TEST_F(PlacementFixture, IniStoreKeepsQuotedValues)
{
    char folder[MAX_PATH]{};
    GetTempPathA(MAX_PATH, folder);
    // The test uses its own file in the temporary folder and deletes it before and after, so the
    // store starts empty.
    const std::string file = std::string(folder) + "lx_placement_tests.ini";
    DeleteFileA(file.c_str());
    // Has no owner form, because only the store's read and write are used.
    TFormPlacement placement(nullptr);
    placement.SetIniFileName(file);
    // Double quotes, single quotes, and plain text with non-ASCII letters must each read back
    // unchanged.
    for (const std::string value : {"\"uvozovky\"", "'apostrofy'", "prostý text"}) {
        SCOPED_TRACE(value);
        placement.WriteString("Sekce", "Hodnota", value);
        EXPECT_EQ(placement.ReadString("Sekce", "Hodnota", ""), value);
    }
    DeleteFileA(file.c_str());
}

} // namespace
