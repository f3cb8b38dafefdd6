// Status bar, tab and page controls, up-down, progress and track bars through their real windows.
#include "extctrls_test_support.h"
#include "platform/controls/comctrls.h"
#include "platform/controls/testing.h"
#include "platform/rtl/strings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Tests the common control wrappers by reading state back from their native windows with window
// messages, so each check compares a wrapper's properties with what the window holds. The helpers
// at the top read status bar parts and texts, tab captions and window text, and fake left-button
// clicks; TPlainEdit is a minimal system edit used as an up-down buddy. Each test builds controls
// on a TFormFixture and creates the handles or shows the form. It then changes properties or sends
// input and checks both the wrapper and the window. Events are counted to tell user changes, which
// fire them, from changes made in code, which do not.
std::wstring StatusText(TStatusBar* bar, int part)
{
    HWND h = bar->Handle();
    // SB_GETTEXTLENGTHW packs the length in the low word and drawing flags in the high word, so
    // only LOWORD is the length.
    int len = LOWORD(SendMessageW(h, SB_GETTEXTLENGTHW, static_cast<WPARAM>(part), 0));
    // One extra slot for the terminating null that SB_GETTEXTW writes; the resize then drops it.
    std::wstring w(static_cast<size_t>(len) + 1, L'\0');
    SendMessageW(h, SB_GETTEXTW, static_cast<WPARAM>(part), reinterpret_cast<LPARAM>(w.data()));
    w.resize(static_cast<size_t>(len));
    return w;
}

std::vector<int> StatusParts(TStatusBar* bar)
{
    // SB_GETPARTS fills at most 16 right edges and returns the part count; an edge of -1 means the
    // part runs to the end of the bar.
    int edges[16] = {};
    int n = static_cast<int>(SendMessageW(bar->Handle(), SB_GETPARTS, 16, reinterpret_cast<LPARAM>(edges)));
    return std::vector<int>(edges, edges + n);
}

std::vector<std::wstring> TabTexts(TCustomTabControl* tabs)
{
    std::vector<std::wstring> out;
    HWND h = tabs->Handle();
    int n = static_cast<int>(SendMessageW(h, TCM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        // cchTextMax of 64 cuts captions to 63 characters; the test captions are shorter.
        wchar_t buf[64] = {};
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = buf;
        item.cchTextMax = 64;
        SendMessageW(h, TCM_GETITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
        out.push_back(buf);
    }
    return out;
}

// A press and release of the left button at a client point of a window.
void ClickAt(HWND h, TPoint p)
{
    LPARAM at = MAKELPARAM(p.X, p.Y);
    SendMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(h, WM_LBUTTONUP, 0, at);
}

void ClickTab(TCustomTabControl* tabs, int index)
{
    TRect r = tabs->TabRect(index);
    // A zero-width rect means the tab has no place in the strip, and a click there would miss it.
    ASSERT_GT(r.Width(), 0);
    ClickAt(tabs->Handle(), Point((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
}

// A plain system edit, to be the up-down's buddy.
class TPlainEdit : public TWinControl {
public:
    // Fixed bounds give the up-down a known right edge to attach to.
    explicit TPlainEdit(TComponent* AOwner) : TWinControl(AOwner) { SetBounds(10, 10, 80, 21); }

protected:
    void CreateParams(TCreateParams& Params) override
    {
        TWinControl::CreateParams(Params);
        // The window is made from the system EDIT class, so the edit keeps its own text handling,
        // which the up-down reads and writes.
        CreateSubClass(Params, L"EDIT");
        Params.Style |= ES_AUTOHSCROLL;
    }
};

std::string WindowText(HWND h)
{
    wchar_t buf[64] = {};
    // Text past 63 wide characters is cut off; the checks only read short numbers.
    GetWindowTextW(h, buf, 64);
    return Utf16ToUtf8(buf);
}

TEST(StatusBar, PanelTextsWidthsAndBevelsReachTheWindow)
{
    TFormFixture form;
    auto* bar = form.Add<TStatusBar>();
    auto* p0 = bar->Panels()->Add();
    p0->SetWidth(100);
    p0->SetText("Řádků: 12");
    auto* p1 = bar->Panels()->Add();
    p1->SetWidth(80);
    auto* p2 = bar->Panels()->Add();
    p2->SetText("konec");
    form->Handle();
    EXPECT_EQ(bar->Align(), alBottom);
    // The bar is aligned to the bottom, so its lower edge meets the bottom of the form's client
    // area.
    EXPECT_EQ(bar->Top() + bar->Height(), form->ClientHeight());
    // Widths 100 and 80 become right edges 100 and 180; the last panel, with no width set, gets -1
    // and fills the rest.
    EXPECT_EQ(StatusParts(bar), (std::vector<int>{100, 180, -1}));
    EXPECT_EQ(StatusText(bar, 0), L"Řádků: 12");
    // Changing one panel later (as the ledger does with Panels[1]) updates the window.
    bar->Panels()->Items(1)->SetText("3 skrytých");
    EXPECT_EQ(StatusText(bar, 1), L"3 skrytých");
    p1->SetBevel(pbRaised);
    // The bevel flag comes back in the high word of the length reply, so only the high-word bit of
    // SBT_POPOUT is compared.
    EXPECT_EQ(HIWORD(SendMessageW(bar->Handle(), SB_GETTEXTLENGTHW, 1, 0)) & HIWORD(SBT_POPOUT), HIWORD(SBT_POPOUT));
    p1->SetAlignment(taCenter);
    // Centred text is sent with a leading tab character, which puts the caption at index 1 of the
    // window's text.
    EXPECT_EQ(StatusText(bar, 1).find(L"3 skrytých"), 1u);
    // Deleting a panel gives the last one the rest of the bar; panels added to a live bar show at once.
    bar->Panels()->Delete(2);
    // With panel 2 gone, panel 1 changes from edge 180 to -1 and takes the remaining width.
    EXPECT_EQ(StatusParts(bar), (std::vector<int>{100, -1}));
    bar->Panels()->Add()->SetText("nový");
    // The new panel is now last, so panel 1 goes back to edge 180 and the new panel ends at -1.
    EXPECT_EQ(StatusParts(bar), (std::vector<int>{100, 180, -1}));
    EXPECT_EQ(StatusText(bar, 2), L"nový");
}

TEST(StatusBar, SimplePanelShowsOneTextAndComesBack)
{
    TFormFixture form;
    auto* bar = form.Add<TStatusBar>();
    bar->Panels()->Add()->SetText("a");
    bar->Panels()->Add()->SetText("b");
    form->Handle();
    // The simple text is set before the switch, so the window shows it as soon as it turns simple.
    bar->SetSimpleText("Hledám…");
    bar->SetSimplePanel(true);
    EXPECT_TRUE(SendMessageW(bar->Handle(), SB_ISSIMPLE, 0, 0));
    EXPECT_EQ(StatusText(bar, 0), L"Hledám…"); // a simple bar answers for its one part
    bar->SetSimplePanel(false);
    EXPECT_FALSE(SendMessageW(bar->Handle(), SB_ISSIMPLE, 0, 0));
    // Leaving simple mode brings back the panel texts set before it.
    EXPECT_EQ(StatusText(bar, 1), L"b");
    // Size grip follows the property through a new window.
    EXPECT_TRUE(GetWindowLongW(bar->Handle(), GWL_STYLE) & SBARS_SIZEGRIP);
    // Changing the grip style needs a new window; the panel text checked next shows that the
    // panels survive the change.
    bar->SetSizeGrip(false);
    EXPECT_FALSE(GetWindowLongW(bar->Handle(), GWL_STYLE) & SBARS_SIZEGRIP);
    EXPECT_EQ(StatusText(bar, 0), L"a");
}

TEST(StatusBar, OwnerDrawnPanelIsPaintedByOnDrawPanel)
{
    TFormFixture form;
    auto* bar = form.Add<TStatusBar>();
    bar->Panels()->Add()->SetWidth(60);
    auto* drawn = bar->Panels()->Add();
    drawn->SetStyle(psOwnerDraw);
    std::vector<TStatusPanel*> seen;
    TRect area{};
    // The first panel is not owner-drawn and is 60 wide, so the panel painted here must be the
    // second one, starting at x 60 or more.
    bar->OnDrawPanel = [&](TStatusBar* sb, TStatusPanel* panel, const TRect& r) {
        seen.push_back(panel);
        area = r;
        sb->Canvas()->Brush()->SetColor(clRed);
        sb->Canvas()->FillRect(r);
    };
    form->Show();
    // Forces a repaint; the owner-draw call may still come through the message queue, hence the
    // pump below with its limit of 2000.
    RedrawWindow(bar->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    ASSERT_TRUE(PumpUntil([&] { return !seen.empty(); }, 2000));
    EXPECT_EQ(seen.front(), drawn);
    EXPECT_GE(area.Left, 60);
}

TEST(PageControl, SheetsMakeTabsAndOnlyTheActiveSheetShows)
{
    TFormFixture form;
    auto* pc = form.Add<TPageControl>();
    pc->SetBounds(0, 0, 300, 200);
    std::vector<TTabSheet*> sheets;
    for (const char* caption : {"Zobrazení v menu", "Grafika okna", "Další funkce"}) {
        auto* sheet = new TTabSheet(form.get());
        // Setting the page control attaches the sheet and adds its tab; the caption is set
        // afterwards and still reaches the tab.
        sheet->SetPageControl(pc);
        sheet->SetCaption(caption);
        sheets.push_back(sheet);
    }
    form->Handle();
    EXPECT_EQ(TabTexts(pc), (std::vector<std::wstring>{L"Zobrazení v menu", L"Grafika okna", L"Další funkce"}));
    EXPECT_EQ(pc->ActivePage(), sheets[0]);
    // A sheet fills the area inside the tabs.
    EXPECT_EQ(sheets[0]->BoundsRect(), pc->DisplayRect());
    // A top above 10 shows the display area starts below the tab row, not at the top of the
    // control.
    EXPECT_GT(pc->DisplayRect().Top, 10);
    int changes = 0;
    pc->OnChange = [&](TObject*) { ++changes; };
    pc->SetActivePage(sheets[2]); // from code: no events
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(sheets[2]->Visible());
    EXPECT_FALSE(sheets[0]->Visible());
    // TCM_GETCURSEL counts from zero, so 2 is the third tab.
    EXPECT_EQ(SendMessageW(pc->Handle(), TCM_GETCURSEL, 0, 0), 2);
    // A hidden tab drops out of the strip; the tab indexes after it move up.
    sheets[1]->SetTabVisible(false);
    EXPECT_EQ(TabTexts(pc), (std::vector<std::wstring>{L"Zobrazení v menu", L"Další funkce"}));
    // TabIndex counts visible tabs only: the third sheet moves to 1, and the hidden sheet has -1.
    EXPECT_EQ(sheets[2]->TabIndex(), 1);
    EXPECT_EQ(sheets[1]->TabIndex(), -1);
    // The active third sheet now sits at tab 1, and the window's selection follows it.
    EXPECT_EQ(SendMessageW(pc->Handle(), TCM_GETCURSEL, 0, 0), 1);
    // Moving a sheet reorders its tab.
    sheets[2]->SetPageIndex(0);
    EXPECT_EQ(TabTexts(pc), (std::vector<std::wstring>{L"Další funkce", L"Zobrazení v menu"}));
    EXPECT_EQ(pc->ActivePageIndex(), 0);
    // Renaming a sheet renames its tab.
    sheets[0]->SetCaption("Menu");
    // Index 1 because the moved sheet now leads the strip.
    EXPECT_EQ(TabTexts(pc)[1], L"Menu");
}

TEST(PageControl, MultiLineWrapsTabsThatDoNotFitAndTheSheetsMoveDown)
{
    TFormFixture form;
    auto* pc = form.Add<TPageControl>();
    pc->SetBounds(0, 0, 200, 200);
    std::vector<TTabSheet*> sheets;
    for (const char* caption : {"Zobrazení v menu", "Grafika okna", "Grafika tlačítek", "Další funkce"}) {
        auto* sheet = new TTabSheet(form.get());
        sheet->SetPageControl(pc);
        sheet->SetCaption(caption);
        sheets.push_back(sheet);
    }
    // Set before the handle exists, so the active page must be carried into the window when it is
    // made.
    pc->SetActivePage(sheets[2]);
    form->Handle();
    EXPECT_EQ(SendMessageW(pc->Handle(), TCM_GETROWCOUNT, 0, 0), 1);
    // The DisplayRect top with one row of tabs is the baseline for the wrapped layout.
    const int oneRow = pc->DisplayRect().Top;
    // The window is made again with the style; the tabs, the active sheet and its place follow.
    pc->SetMultiLine(true);
    // Asking for the handle makes the new window with the multi-line style.
    pc->Handle();
    EXPECT_GT(SendMessageW(pc->Handle(), TCM_GETROWCOUNT, 0, 0), 1);
    EXPECT_GT(pc->DisplayRect().Top, oneRow);
    EXPECT_EQ(TabTexts(pc).size(), 4u);
    EXPECT_EQ(pc->ActivePage(), sheets[2]);
    EXPECT_EQ(sheets[2]->BoundsRect(), pc->DisplayRect());
}

TEST(PageControl, ClickOnATabAsksOnChangingThenSwitchesAndFiresOnChange)
{
    TFormFixture form;
    auto* pc = form.Add<TPageControl>();
    pc->SetBounds(0, 0, 300, 200);
    auto* first = new TTabSheet(form.get());
    first->SetPageControl(pc);
    first->SetCaption("První");
    auto* second = new TTabSheet(form.get());
    second->SetPageControl(pc);
    second->SetCaption("Druhá");
    form->Show();
    std::vector<std::string> log;
    // Starts false so that OnChanging refuses the first click.
    bool allow = false;
    pc->OnChanging = [&](TObject*, bool& AllowChange) {
        log.push_back("changing from " + pc->ActivePage()->Caption());
        AllowChange = allow;
    };
    pc->OnChange = [&](TObject*) { log.push_back("change to " + pc->ActivePage()->Caption()); };
    ClickTab(pc, 1);
    EXPECT_EQ(pc->ActivePage(), first); // refused
    EXPECT_EQ(SendMessageW(pc->Handle(), TCM_GETCURSEL, 0, 0), 0);
    allow = true;
    ClickTab(pc, 1);
    EXPECT_EQ(pc->ActivePage(), second);
    EXPECT_TRUE(second->Visible());
    EXPECT_FALSE(first->Visible());
    // Both the refused click and the allowed one ask OnChanging; only the allowed one reaches
    // OnChange.
    EXPECT_EQ(log, (std::vector<std::string>{"changing from První", "changing from První", "change to Druhá"}));
    // Ctrl+Tab goes round to the next page and asks the same way; Ctrl+Shift+Tab goes back.
    log.clear();
    // The key goes to the focused control, so the page control takes the focus first.
    pc->SetFocus();
    SimulateKey(pc, VK_TAB, TShiftState{ssCtrl});
    EXPECT_EQ(pc->ActivePage(), first);
    // With two pages, Ctrl+Tab from the second page goes round to the first.
    EXPECT_EQ(log, (std::vector<std::string>{"changing from Druhá", "change to První"}));
    SimulateKey(pc, VK_TAB, TShiftState{ssCtrl, ssShift});
    EXPECT_EQ(pc->ActivePage(), second);
}

TEST(PageControl, FreeingSheetsKeepsTheControlConsistent)
{
    TFormFixture form;
    auto* pc = form.Add<TPageControl>();
    auto* a = new TTabSheet(form.get());
    a->SetPageControl(pc);
    auto* b = new TTabSheet(form.get());
    b->SetPageControl(pc);
    form->Handle();
    pc->SetActivePage(b);
    // Deleting the active sheet makes the remaining sheet active and visible.
    delete b;
    EXPECT_EQ(pc->PageCount(), 1);
    EXPECT_EQ(pc->ActivePage(), a);
    EXPECT_TRUE(a->Visible());
    delete a;
    // With no sheets left, there is no active page and the window holds no tabs.
    EXPECT_EQ(pc->ActivePage(), nullptr);
    EXPECT_EQ(SendMessageW(pc->Handle(), TCM_GETITEMCOUNT, 0, 0), 0);
}

TEST(TabControl, TabsAndTabIndexFollowTheListAndTheUser)
{
    TFormFixture form;
    auto* tc = form.Add<TTabControl>();
    // With no tabs there is no index; adding the first tab selects it.
    EXPECT_EQ(tc->TabIndex(), -1);
    tc->Tabs()->Add("Jméno");
    tc->Tabs()->Add("Příjmení");
    EXPECT_EQ(tc->TabIndex(), 0);
    form->Show();
    EXPECT_EQ(TabTexts(tc), (std::vector<std::wstring>{L"Jméno", L"Příjmení"}));
    int changes = 0;
    tc->OnChange = [&](TObject*) { ++changes; };
    ClickTab(tc, 1);
    EXPECT_EQ(tc->TabIndex(), 1);
    EXPECT_EQ(changes, 1);
    tc->SetTabIndex(0);
    EXPECT_EQ(SendMessageW(tc->Handle(), TCM_GETCURSEL, 0, 0), 0);
    // An index past the last tab leaves no tab selected, and setting the index from code fires no
    // OnChange.
    tc->SetTabIndex(5);
    EXPECT_EQ(tc->TabIndex(), -1);
    EXPECT_EQ(changes, 1);
    tc->SetTabIndex(1);
    tc->Tabs()->Delete(1);
    // Deleting the selected last tab moves the selection to the tab before it.
    EXPECT_EQ(tc->TabIndex(), 0);
}

TEST(UpDown, AssociatedEditShowsThePositionAndArrowsMoveIt)
{
    TFormFixture form;
    auto* edit = form.Add<TPlainEdit>();
    auto* ud = form.Add<TUpDown>();
    ud->SetMin(0);
    ud->SetMax(5);
    ud->SetPosition(3);
    // Associating after the position is set still shows 3 in the edit once the windows exist.
    ud->SetAssociate(edit);
    form->Show();
    EXPECT_EQ(WindowText(edit->Handle()), "3");
    // The arrows sit at the edit's right edge.
    EXPECT_EQ(ud->Left(), edit->Left() + edit->Width());
    ud->SetPosition(4);
    EXPECT_EQ(WindowText(edit->Handle()), "4");
    ud->SetPosition(9); // beyond Max
    // Positions past Max are clamped, so 9 becomes 5 and the edit shows it.
    EXPECT_EQ(ud->Position(), 5);
    EXPECT_EQ(WindowText(edit->Handle()), "5");

    std::vector<TUDBtnType> clicks;
    bool allow = true;
    int changing = 0;
    ud->OnClick = [&](TObject*, TUDBtnType b) { clicks.push_back(b); };
    ud->OnChanging = [&](TObject*, bool& AllowChange) {
        ++changing;
        AllowChange = allow;
    };
    // A point three quarters down lies on the lower arrow, which steps back: 5 becomes 4.
    TPoint down = Point(ud->Width() / 2, ud->Height() * 3 / 4);
    ClickAt(ud->Handle(), down);
    EXPECT_EQ(ud->Position(), 4);
    EXPECT_EQ(WindowText(edit->Handle()), "4");
    allow = false;
    // This time OnChanging refuses, so the position stays at 4; the handler still runs, giving two
    // calls in all.
    ClickAt(ud->Handle(), down);
    EXPECT_EQ(ud->Position(), 4);
    EXPECT_EQ(changing, 2);
    ASSERT_FALSE(clicks.empty());
    EXPECT_EQ(clicks.front(), btPrev);
    // Text typed into the edit is where the arrows continue from.
    allow = true;
    SetWindowTextW(edit->Handle(), L"1");
    // A quarter down is the upper arrow; it starts from the typed 1 and steps to 2.
    ClickAt(ud->Handle(), Point(ud->Width() / 2, ud->Height() / 4));
    EXPECT_EQ(ud->Position(), 2);
    EXPECT_EQ(clicks.back(), btNext);
    // Text that is no number leaves the last good position.
    SetWindowTextW(edit->Handle(), L"abc");
    EXPECT_EQ(ud->Position(), 2);
}

TEST(UpDown, WrapAndIncrementAndAFreedAssociate)
{
    TFormFixture form;
    auto* edit = form.Add<TPlainEdit>();
    auto* ud = form.Add<TUpDown>();
    ud->SetMax(10);
    ud->SetIncrement(4);
    ud->SetWrap(true);
    ud->SetAssociate(edit);
    // Position 8 with increment 4 and Max 10, so the next step up would be 12.
    ud->SetPosition(8);
    form->Show();
    TPoint up = Point(ud->Width() / 2, ud->Height() / 4);
    ClickAt(ud->Handle(), up);
    int wrapped = ud->Position();
    EXPECT_LT(wrapped, 4); // 12 is beyond 10: round to the start
    ClickAt(ud->Handle(), up);
    // After the wrap, steps go up again by the increment of 4.
    EXPECT_EQ(ud->Position(), wrapped + 4);
    delete edit;
    // Freeing the edit clears the up-down's link to it, so later position changes do not reach the
    // freed window.
    EXPECT_EQ(ud->Associate(), nullptr);
    ud->SetPosition(6);
    EXPECT_EQ(ud->Position(), 6);
}

TEST(ProgressBar, PositionStaysInRangeAndStepItStartsOverPastMax)
{
    // The same with and without a window: the window's own arithmetic and ours agree.
    for (bool withWindow : {false, true}) {
        TFormFixture form;
        auto* bar = form.Add<TProgressBar>();
        if (withWindow) {
            // Asked for before the form's window: the form makes it, and only once.
            HWND h = bar->Handle();
            EXPECT_EQ(GetWindow(form->Handle(), GW_CHILD), h);
            EXPECT_EQ(GetWindow(h, GW_HWNDNEXT), nullptr);
        }
        bar->SetMax(50);
        // 70 is past Max 50 and clamps to 50; the -5 below it clamps to Min 0.
        bar->SetPosition(70);
        EXPECT_EQ(bar->Position(), 50) << withWindow;
        bar->SetPosition(-5);
        EXPECT_EQ(bar->Position(), 0) << withWindow;
        bar->SetStep(20);
        // Step 20 from 0 gives 20, then 40.
        bar->StepIt();
        bar->StepIt();
        EXPECT_EQ(bar->Position(), 40) << withWindow;
        bar->StepIt();
        // 40 + 20 = 60 is past Max 50, so StepIt starts over: the expected 10 is 60 less the range
        // of 50.
        EXPECT_EQ(bar->Position(), 10) << withWindow;
        bar->StepBy(100);
        // StepBy does not start over: 10 + 100 clamps to 50.
        EXPECT_EQ(bar->Position(), 50) << withWindow;
        bar->SetMin(20);
        bar->SetMax(30);
        // Narrowing the range to 20..30 pulls the position of 50 down to the new Max.
        EXPECT_EQ(bar->Position(), 30) << withWindow;
    }
}

TEST(TrackBar, UserMovesFireOnChangeAndCodeDoesNot)
{
    TFormFixture form;
    auto* tb = form.Add<TTrackBar>();
    tb->SetMax(20);
    tb->SetFrequency(5);
    tb->SetPosition(3);
    form->Show();
    EXPECT_EQ(SendMessageW(tb->Handle(), TBM_GETPOS, 0, 0), 3);
    EXPECT_EQ(SendMessageW(tb->Handle(), TBM_GETRANGEMAX, 0, 0), 20);
    int changes = 0;
    tb->OnChange = [&](TObject*) { ++changes; };
    // The position is set from code, so OnChange stays silent.
    tb->SetPosition(7);
    EXPECT_EQ(changes, 0);
    // The Right arrow key moves the thumb one step, from 7 to 8, and counts as a user move.
    SendMessageW(tb->Handle(), WM_KEYDOWN, VK_RIGHT, 0);
    EXPECT_EQ(tb->Position(), 8);
    EXPECT_GE(changes, 1);
    tb->SetPosition(99);
    EXPECT_EQ(tb->Position(), 20);
    tb->SetOrientation(trVertical);
    EXPECT_TRUE(GetWindowLongW(tb->Handle(), GWL_STYLE) & TBS_VERT);
    // Turning the bar vertical gives a window with TBS_VERT; the position survives, and the
    // control becomes taller than wide.
    EXPECT_EQ(tb->Position(), 20);
    EXPECT_GT(tb->Height(), tb->Width());
}

} // namespace
