// The main window as a desktop: the default layout, move mode, the start menu, the tray, the intro card, the
// switch-off, the background picture, the tip of the day and the screen saver, driven as a user would.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "controls/lx/lx_gif_animator.h"
#include "controls/lx/lx_label.h"
#include "controls/lx/lx_popup_menu.h"
#include "controls/lx/lx_speed_button.h"
#include "controls/lx/lx_tray_icon.h"
#include "controls/misc/countdown_alarm.h"
#include "controls/misc/dither_overlay.h"
#include "controls/misc/ita_buttons.h"
#include "controls/misc/ita_toolbar.h"
#include "controls/misc/stretch_handle.h"
#include "controls/zkv/background.h"
#include "controls/zkv/button.h"
#include "controls/zkv/command_label.h"
#include "controls/zkv/fill_background.h"
#include "controls/zkv/label.h"
#include "controls/zkv/tip_dialog.h"
#include "ledger/item_names_module.h"
#include "platform/controls/buttons.h"
#include "platform/controls/comctrls.h"
#include "platform/controls/extctrls.h"
#include "platform/controls/stdctrls.h"
#include "platform/controls/testing.h"
#include "platform/controls/timer.h"
#include "platform/graphics/bitmap.h"
#include "platform/rtl/scope_guard.h"
#include "platform/services/recording_fakes.h"
#include "shell/about_box.h"
#include "shell/intro_card.h"
#include "shell/main_window_menus.h"
#include "shell/shutdown_wait.h"
#include "shell_test_support.h"
#include "tests/support/gui_test_support.h"
#include "tests/support/real_keys.h"

namespace {

bool Has(const std::vector<std::string>& Calls, const std::string& Prefix)
{
    for (const auto& c : Calls)
        if (c.rfind(Prefix, 0) == 0)
            return true;
    return false;
}

// Whether the program was told to end. Its quit message is taken off the queue, so that the modal loops of the
// tests after it run.
bool QuitPosted()
{
    MSG msg;
    bool posted = false;
    while (PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE))
        posted = true;
    Application()->ResetTerminated();
    return posted;
}

// Left and top of the twelve buttons of the default layout, from the table of places.
const int Places[12][2] = {{128, 40}, {544, 40}, {272, 40},  {272, 96},  {408, 40},  {408, 96},
                           {544, 96}, {128, 96}, {272, 152}, {408, 152}, {272, 208}, {408, 208}};

TEST(DesktopLayout, DefaultPlacesFollowTheClientWidthTruncatingTowardZero)
{
    // (ClientWidth - 26) div 2 - 373: at 25 the quotient of -1 by 2 is 0, not -1.
    const struct {
        int width, x0;
    } cases[] = {{1024, 126}, {800, 14}, {772, 0}, {500, -136}, {27, -373}, {25, -373}, {24, -374}, {0, -386}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        EXPECT_EQ(DesktopOriginX(c.width), c.x0);
    }

    TWorkingFolder w("layout");
    {
        TStarted s;
        THlavni_Formular* m = Hlavni_Formular;
        // A narrow window: the default layout puts buttons at negative lefts, and they are stored so.
        m->SetWindowState(wsNormal);
        m->SetClientWidth(300);
        ASSERT_EQ(m->ClientWidth(), 300);
        s.Item("DefaultPohyb")->Click();
        const int x0 = DesktopOriginX(300);
        ASSERT_LT(x0, 0);
        for (int i = 0; i < 12; ++i) {
            SCOPED_TRACE(i + 1);
            EXPECT_EQ(m->ZKVButton[static_cast<size_t>(i)]->Left(), x0 + Places[i][0]);
            EXPECT_EQ(m->ZKVButton[static_cast<size_t>(i)]->Top(), Places[i][1]);
        }
    }
    EXPECT_EQ(w.Ini().ReadInteger("But1.L"), DesktopOriginX(300) + 128);
    EXPECT_EQ(w.Ini().ReadInteger("But12.T"), 208);
}

TEST(DesktopMoveMode, AButtonIsTakenUpDraggedAndItsPlaceStoredAtTheEnd)
{
    TWorkingFolder w("move-mode");
    w.Ini().WriteBool("GradientBckg1", false);
    int left = 0, top = 0;
    {
        TStarted s;
        THlavni_Formular* m = Hlavni_Formular;
        m->Show();
        TZKVButton* konec = m->ZKVButton[6];
        EXPECT_FALSE(m->FillBckg1->Visible());

        s.Item("AnoNePohyb")->Click();
        EXPECT_TRUE(m->MoveMode());
        EXPECT_TRUE(s.Item("AnoNePohyb")->Checked());
        EXPECT_TRUE(dynamic_cast<TLxPopupMenu*>(m->PopupMenu1)->ShowCheckMarks());
        EXPECT_TRUE(m->Pohyb->Enabled());
        EXPECT_EQ(m->Background1->BackgroundStyle(), bBrushFillUseCurrent);
        EXPECT_TRUE(m->FillBckg1->Visible());

        // "Konec " takes the handles and does not close the program.
        konec->Click();
        EXPECT_EQ(m->Pohyb->AttachedControl(), konec);
        EXPECT_TRUE(m->Visible());
        EXPECT_FALSE(QuitPosted());

        // Dragged by the body of the handles, 37 right and 21 down.
        const int startLeft = konec->Left(), startTop = konec->Top();
        auto mouse = [&](UINT msg, int x, int y, WPARAM keys = 0) { m->Pohyb->Perform(msg, keys, MAKELPARAM(x, y)); };
        mouse(WM_MOUSEMOVE, 30, 20);
        mouse(WM_LBUTTONDOWN, 30, 20, MK_LBUTTON);
        mouse(WM_MOUSEMOVE, 50, 30, MK_LBUTTON);
        mouse(WM_MOUSEMOVE, 67, 41, MK_LBUTTON);
        mouse(WM_LBUTTONUP, 67, 41);
        EXPECT_EQ(konec->Left(), startLeft + 37);
        EXPECT_EQ(konec->Top(), startTop + 21);
        left = konec->Left();
        top = konec->Top();

        // Off again: the handles go, the gradient comes back and the fill follows "GradientBckg1".
        s.Item("AnoNePohyb")->Click();
        EXPECT_FALSE(m->MoveMode());
        EXPECT_FALSE(s.Item("AnoNePohyb")->Checked());
        EXPECT_FALSE(m->Pohyb->Attached());
        EXPECT_FALSE(m->Pohyb->Enabled());
        EXPECT_EQ(m->Background1->BackgroundStyle(), bGradient);
        EXPECT_FALSE(m->FillBckg1->Visible());
        // Positions reach the settings only at the end of the run.
        EXPECT_NE(w.Ini().ReadInteger("But7.L"), left);
    }
    EXPECT_EQ(w.Ini().ReadInteger("But7.L"), left);
    EXPECT_EQ(w.Ini().ReadInteger("But7.T"), top);
}

// The mouse as the user moves it: pressed at From, moved in steps to To, released there (screen points).
void RealDrag(POINT From, POINT To)
{
    auto send = [](DWORD Flags) {
        INPUT in{};
        in.type = INPUT_MOUSE;
        in.mi.dwFlags = Flags;
        SendInput(1, &in, sizeof in);
        PumpUntil([] { return false; }, 30);
    };
    SetCursorPos(From.x, From.y);
    PumpUntil([] { return false; }, 50);
    send(MOUSEEVENTF_LEFTDOWN);
    for (int i = 1; i <= 10; ++i) {
        SetCursorPos(From.x + (To.x - From.x) * i / 10, From.y + (To.y - From.y) * i / 10);
        send(MOUSEEVENTF_MOVE);
    }
    send(MOUSEEVENTF_LEFTUP);
    PumpUntil([] { return false; }, 100);
}

// A button is dragged far beyond its own size: it goes where the mouse let it go and no band is left; "Přesunout
// na střed okna" then puts it, with the handles, at its default place.
TEST(DesktopMoveMode, AButtonDraggedFarGoesWhereItIsLetGoAndBackToTheMiddle)
{
    TWorkingFolder w("move-far");
    TStarted s;
    THlavni_Formular* m = Hlavni_Formular;
    m->Show();
    SetForegroundWindow(m->Handle());
    PumpUntil([] { return false; }, 200);
    s.Item("AnoNePohyb")->Click();
    TZKVButton* konec = m->ZKVButton[6];
    konec->Click();
    ASSERT_EQ(m->Pohyb->AttachedControl(), konec);
    PumpUntil([] { return false; }, 100);

    const int startLeft = konec->Left(), startTop = konec->Top();
    const TPoint from = m->Pohyb->ClientToScreen(Point(m->Pohyb->Width() / 2 + 10, m->Pohyb->Height() / 2));
    RealDrag({from.X, from.Y}, {from.X + 180, from.Y + 150});
    EXPECT_EQ(konec->Left(), startLeft + 180);
    EXPECT_EQ(konec->Top(), startTop + 150);
    EXPECT_EQ(m->Pohyb->Left(), konec->Left() - 2);
    EXPECT_EQ(m->Pohyb->Top(), konec->Top() - 2);
    EXPECT_EQ(m->Pohyb->Band(), TRect{});
    EXPECT_NE(GetCapture(), m->Pohyb->Handle());

    // A second, shorter drag starts from where the first ended.
    const TPoint again = m->Pohyb->ClientToScreen(Point(m->Pohyb->Width() / 2, m->Pohyb->Height() / 2));
    RealDrag({again.X, again.Y}, {again.X - 40, again.Y + 10});
    EXPECT_EQ(konec->Left(), startLeft + 140);
    EXPECT_EQ(konec->Top(), startTop + 160);

    s.Item("DefaultPohyb")->Click();
    const int x0 = DesktopOriginX(m->ClientWidth());
    EXPECT_EQ(konec->Left(), x0 + Places[6][0]);
    EXPECT_EQ(konec->Top(), Places[6][1]);
    EXPECT_EQ(m->Pohyb->AttachedControl(), konec);
    EXPECT_EQ(m->Pohyb->Left(), konec->Left() - 2);
    EXPECT_EQ(m->Pohyb->Top(), konec->Top() - 2);
}

TEST(DesktopStartMenu, TheStartButtonFollowsTheMouseAndTheMenuItsButtons)
{
    TWorkingFolder w("start-menu");
    TStarted s;
    THlavni_Formular* m = Hlavni_Formular;
    m->Show();
    const HWND wnd = m->Handle();
    auto moveTo = [&](int x, int y) { SendMessageW(wnd, WM_MOUSEMOVE, 0, MAKELPARAM(x, y)); };
    ASSERT_FALSE(m->StartBtn->Visible());

    // Over the bottom strip: the start button shows; over the desktop it goes again.
    moveTo(m->ActiveMenu->Left() + 200, m->ActiveMenu->Top() + 10);
    EXPECT_TRUE(m->StartBtn->Visible());
    moveTo(m->ClientWidth() - 5, 5);
    EXPECT_FALSE(m->StartBtn->Visible());
    // Over the status bar as over the strip.
    if (m->StatusBar1->Visible()) {
        SendMessageW(m->StatusBar1->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(20, 5));
        EXPECT_TRUE(m->StartBtn->Visible());
    }

    m->ZKVButton[3]->SetCaption("Domácnost");
    m->StartBtn->Click();
    EXPECT_TRUE(m->StartMenu->Visible());
    EXPECT_EQ(dynamic_cast<TControl*>(s.Find("MnSkup1"))->Caption(), "Domácnost");
    // A click on the desktop closes the menu; "Storno" closes it and hides the start button.
    SendMessageW(wnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(m->ClientWidth() - 5, 5));
    SendMessageW(wnd, WM_LBUTTONUP, 0, MAKELPARAM(m->ClientWidth() - 5, 5));
    EXPECT_FALSE(m->StartMenu->Visible());
    m->StartBtn->SetVisible(true);
    m->StartBtn->Click();
    dynamic_cast<TLxSpeedButton*>(s.Find("StornoMenu"))->Click();
    EXPECT_FALSE(m->StartMenu->Visible());
    EXPECT_FALSE(m->StartBtn->Visible());
}

// The start menu as the user sees it: the arrows are shadowed labels, their white shadow up and to the left
// of the dark letters, and the menu's speed buttons answer the real mouse.
TEST(DesktopStartMenu, TheArrowsWearAShadowAndTheButtonsAnswerTheMouse)
{
    TWorkingFolder w("start-menu-arrows");
    TStarted s;
    THlavni_Formular* m = Hlavni_Formular;
    m->Show();
    SetForegroundWindow(m->Handle());
    m->StartBtn->SetVisible(true);
    m->StartBtn->BringToFront();
    PumpUntil([] { return false; }, 200);
    const TPoint start = m->StartBtn->ClientToScreen(Point(m->StartBtn->Width() / 2, m->StartBtn->Height() / 2));
    RealClick({start.X, start.Y});
    ASSERT_TRUE(PumpUntil([&] { return m->StartMenu->Visible(); }));
    PumpUntil([] { return false; }, 200);

    const COLORREF shadow = GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF faceColour = GetSysColor(COLOR_BTNFACE);
    const int face = GetRValue(faceColour) + GetGValue(faceColour) + GetBValue(faceColour);
    HDC dc = GetDC(m->StartMenu->Handle());
    int shown = 0;
    for (int n = 1; n <= 6; ++n) {
        SCOPED_TRACE(n);
        auto* arrow = dynamic_cast<TLxLabel*>(s.Find("LxLabel" + std::to_string(n)));
        ASSERT_NE(arrow, nullptr);
        EXPECT_EQ(arrow->Caption(), "->");
        if (!arrow->Visible())
            continue;
        ++shown;
        // Letters are the dark pixels; each letter pixel's shadow lies one pixel up and to the left.
        int letters = 0, shadowed = 0;
        for (int y = arrow->Top() + 1; y < arrow->Top() + arrow->Height(); ++y)
            for (int x = arrow->Left() + 1; x < arrow->Left() + arrow->Width(); ++x) {
                const COLORREF p = GetPixel(dc, x, y);
                if (GetRValue(p) + GetGValue(p) + GetBValue(p) > 150)
                    continue;
                ++letters;
                const COLORREF q = GetPixel(dc, x - 1, y - 1);
                const int b = GetRValue(q) + GetGValue(q) + GetBValue(q);
                shadowed += b > face || b <= 150 ? 1 : 0;
            }
        EXPECT_GT(letters, 4);
        EXPECT_EQ(shadowed, letters);
        EXPECT_GT(Snapshot(m->StartMenu).Count(arrow->BoundsRect(), shadow), 2);
    }
    ReleaseDC(m->StartMenu->Handle(), dc);
    EXPECT_GT(shown, 0);

    auto* storno = dynamic_cast<TLxSpeedButton*>(s.Find("StornoMenu"));
    ASSERT_NE(storno, nullptr);
    const TPoint p = storno->ClientToScreen(Point(storno->Width() / 2, storno->Height() / 2));
    RealClick({p.X, p.Y});
    EXPECT_TRUE(PumpUntil([&] { return !m->StartMenu->Visible(); }));
    EXPECT_FALSE(m->StartBtn->Visible());
}

// Closes whatever menu is open once its loop runs.
void CALLBACK EndMenuSoon(HWND, UINT, UINT_PTR Id, DWORD)
{
    KillTimer(nullptr, Id);
    EndMenu();
}

// What the shown pop-up menu holds on the screen, read from its window while it is open.
std::vector<std::vector<COLORREF>> shownMenu;

// The menu whose items' places are taken with its picture, and those places in the menu window's client area.
HMENU shownMenuHandle = nullptr;
std::vector<RECT> shownItems;

void CALLBACK CaptureMenuAndEnd(HWND, UINT, UINT_PTR Id, DWORD)
{
    KillTimer(nullptr, Id);
    shownMenu.clear();
    shownItems.clear();
    if (HWND menu = FindWindowW(L"#32768", nullptr)) {
        for (int i = 0; shownMenuHandle && i < GetMenuItemCount(shownMenuHandle); ++i) {
            RECT item{};
            GetMenuItemRect(nullptr, shownMenuHandle, static_cast<UINT>(i), &item);
            MapWindowPoints(nullptr, menu, reinterpret_cast<POINT*>(&item), 2);
            shownItems.push_back(item);
        }
        RECT r{};
        GetClientRect(menu, &r);
        HDC dc = GetDC(menu);
        for (int y = 0; y < r.bottom; ++y) {
            shownMenu.emplace_back();
            for (int x = 0; x < r.right; ++x)
                shownMenu.back().push_back(GetPixel(dc, x, y));
        }
        ReleaseDC(menu, dc);
    }
    EndMenu();
}

// Where the picture's opaque pixels stand in the shown menu, or (-1, -1).
TPoint FindPicture(TBitmap* Cell)
{
    const int w = Cell->Width(), h = Cell->Height();
    const int rows = static_cast<int>(shownMenu.size());
    for (int y0 = 0; y0 + h <= rows; ++y0)
        for (int x0 = 0; x0 + w <= static_cast<int>(shownMenu[y0].size()); ++x0) {
            bool all = true;
            for (int y = 0; y < h && all; ++y)
                for (int x = 0; x < w && all; ++x) {
                    const TColor c = Cell->Canvas()->Pixel(x, y);
                    if (c != clFuchsia)
                        all = shownMenu[y0 + y][x0 + x] == static_cast<COLORREF>(c);
                }
            if (all)
                return Point(x0, y0);
        }
    return Point(-1, -1);
}

TEST(DesktopPopupButtons, ShownMenusDrawTheirItemsPictures)
{
    TWorkingFolder w("menu-pictures");
    TStarted s;
    THlavni_Formular* m = Hlavni_Formular;
    m->Show();
    TBitmap strip;
    LoadLedgerGlyphStrip(&strip);
    struct Case {
        const char* menu;
        TLedgerGlyph first; // the picture of its first item
        TLxMenuStyle style;
    };
    const Case cases[] = {
        {"PopupMenu1", lgCalculator, msBtnRaised}, {"LxPopupMenu2", lgMonthResult, msBtnRaised},
        {"LxPopupMenu4", lgChart, msBtnRaised},    {"LxPopupMenu3", lgMonthResult, msBtnRaised},
        {"PopUpBudik", lgClock, msBtnRaised},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.menu);
        auto* menu = dynamic_cast<TLxPopupMenu*>(s.Find(c.menu));
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->Style(), c.style);
        EXPECT_FALSE(menu->ShowCheckMarks());
        shownMenu.clear();
        SetTimer(nullptr, 0, 300, &CaptureMenuAndEnd);
        menu->Popup(200, 200);
        ASSERT_FALSE(shownMenu.empty()) << "no menu was shown";
        TBitmap cell;
        TitaGlyphs::CopyCell(&strip, &cell, lgCount, c.first, 1);
        const TPoint at = FindPicture(&cell);
        EXPECT_GE(at.X, 0) << "the first item's picture is not in the shown menu";
        EXPECT_LT(at.Y, 24) << "the picture stands on the first item";
    }
}

// Down pressed on the keyboard while the menu is open selects its first item; the picture is taken after.
void CALLBACK SelectFirstThenCapture(HWND, UINT, UINT_PTR Id, DWORD)
{
    KillTimer(nullptr, Id);
    INPUT in[2] = {};
    in[0].type = in[1].type = INPUT_KEYBOARD;
    in[0].ki.wVk = in[1].ki.wVk = VK_DOWN;
    in[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, in, sizeof(INPUT));
    SetTimer(nullptr, 0, 300, &CaptureMenuAndEnd);
}

// On Wine's menus, as white as its highlight colour, the item the keyboard selected stands out from the others
// in its whole face, not in a one-pixel frame.
TEST(DesktopPopupButtons, TheSelectedItemOfAShownMenuStandsOut)
{
    TWorkingFolder w("menu-selection");
    TStarted s;
    THlavni_Formular* m = Hlavni_Formular;
    m->Show();
    SetForegroundWindow(m->Handle());
    auto* menu = dynamic_cast<TLxPopupMenu*>(s.Find("PopupMenu1"));
    ASSERT_NE(menu, nullptr);
    shownMenu.clear();
    shownMenuHandle = menu->Handle();
    SetTimer(nullptr, 0, 300, &SelectFirstThenCapture);
    menu->Popup(200, 200);
    shownMenuHandle = nullptr;
    ASSERT_GE(shownItems.size(), 2u) << "no menu was shown";
    const RECT first = shownItems[0], second = shownItems[1];
    ASSERT_EQ(first.right - first.left, second.right - second.left);
    // Right of the captions, inside the items' frames.
    int apart = 0, all = 0;
    for (int x = first.right - 16; x < first.right - 4; ++x)
        for (int dy = 4; dy < first.bottom - first.top - 4; ++dy) {
            ++all;
            apart += ColourDistance(shownMenu.at(first.top + dy).at(x), shownMenu.at(second.top + dy).at(x)) >= 60;
        }
    EXPECT_EQ(apart, all);
}

TEST(DesktopPopupButtons, AMenuButtonDropsItsMenuWhereItStandsWithTheGroupsNames)
{
    TWorkingFolder w("popup-buttons");
    TStarted s;
    THlavni_Formular* m = Hlavni_Formular;
    m->Show();
    s.Item("VlDt2")->SetCaption("Chata");
    TZKVButton* group1 = m->ZKVButton[3];
    bool popped = false;
    auto* menu = dynamic_cast<TPopupMenu*>(s.Find("LxPopupMenu1"));
    menu->OnPopup = [&](TObject*) { popped = true; };
    SetTimer(nullptr, 0, 200, &EndMenuSoon);
    group1->Click();
    EXPECT_TRUE(popped);
    EXPECT_EQ(m->PopupButton(4)->BoundsRect(), group1->BoundsRect());
    EXPECT_FALSE(m->PopupButton(4)->Visible());
    EXPECT_EQ(menu->Items()->Items(1)->Caption(), "Chata");

    // The start menu's button opens the same menu, its hidden button moved to it.
    m->StartBtnClick(m->StartBtn);
    auto* mnSkup1 = dynamic_cast<TControl*>(s.Find("MnSkup1"));
    popped = false;
    SetTimer(nullptr, 0, 200, &EndMenuSoon);
    mnSkup1->Click();
    EXPECT_TRUE(popped);
    const TPoint at = m->ScreenToClient(m->StartMenu->ClientToScreen(Point(mnSkup1->Left(), mnSkup1->Top())));
    EXPECT_EQ(m->PopupButton(4)->Left(), at.X);
    EXPECT_EQ(m->PopupButton(4)->Top(), at.Y);
}

TEST(DesktopTray, MinimisingHidesIntoTheTrayAndItsMenuBringsTheWindowBack)
{
    TRecordingShell shell;
    TScopedShellService scoped(shell);
    TWorkingFolder w("tray");
    w.Ini().WriteBool("TrayIcon1", false);
    w.Ini().WriteBool("DatabazeUzv", false);
    TStarted s;
    THlavni_Formular* m = Hlavni_Formular;
    m->Show();
    ASSERT_FALSE(m->LxTrayIcon1->Active());

    // Minimised with "TrayIcon1" off the window still goes into the tray.
    Application()->Minimize();
    EXPECT_FALSE(m->Visible());
    EXPECT_TRUE(m->LxTrayIcon1->Active());
    EXPECT_EQ(shell.Icons().size(), 1u);
    EXPECT_TRUE(m->Zobrazeni->Visible());

    // The menu as it opens: the group-1 submenu by its key, the group-2 names from the names model.
    DataModule12->Rename(1, 3, "Chata & sklep", m);
    m->LxTrayIcon1->PopupMenu()->OnPopup(m->LxTrayIcon1->PopupMenu());
    EXPECT_TRUE(s.Item("TrDatabaze")->Visible());
    EXPECT_FALSE(s.Item("TrUziv1")->Visible());
    EXPECT_TRUE(s.Item("TrUziv2")->Visible());
    EXPECT_EQ(s.Item("TrS2_3")->Caption(), MenuCaptionOf("Chata & sklep"));
    EXPECT_EQ(s.Item("TrUziv2")->Caption(), MenuCaptionOf(DataModule12->Names(1).Group));

    // "Zobrazení": the window is back and the icon follows "TrayIcon1" again.
    s.Item("Zobrazeni")->Click();
    EXPECT_TRUE(m->Visible());
    EXPECT_FALSE(m->Zobrazeni->Visible());
    EXPECT_FALSE(m->LxTrayIcon1->Active());
    EXPECT_TRUE(shell.Icons().empty());
    EXPECT_TRUE(Has(shell.Calls(), "NotifyIcon delete"));

    // The settings dialog switching the icon on shows it at once; "Konec" in its menu ends the program.
    m->SetTrayIconActive(true);
    EXPECT_EQ(shell.Icons().size(), 1u);
    s.Item("TrKonec")->Click();
    EXPECT_TRUE(QuitPosted());
}

TEST(DesktopIntroCard, ClosesAtTheThirdTickCountedFromWhenItShows)
{
    TWorkingFolder w("intro-card");
    TStarted s;
    // Made long before it shows: no tick is counted while it waits.
    TIntroCard* card = NewForm<TIntroCard>(Hlavni_Formular);
    EXPECT_FALSE(card->Timer1->Enabled());
    EXPECT_EQ(card->Timer1->Interval(), 700u);
    card->Timer1Timer(card->Timer1);
    card->Timer1Timer(card->Timer1);
    card->Picture("Cal")->SetVisible(true);
    EXPECT_EQ(card->ShowModal(), mrCancel);
    EXPECT_EQ(card->Ticks(), 3);
    card->Free();

    // Before a tool window only while "Scr" is on, with that tool's picture.
    TScriptedUser user;
    user.ClickButton("Kalendář", "Zavřít ");
    s.Item("Kalendar")->Click();
    EXPECT_TRUE(user.Done());
    EXPECT_TRUE(user.Unexpected().empty());

    w.Ini().WriteBool("Scr", true);
    std::vector<std::string> shown;
    user.Act("TForm45",
             [&](TCustomForm* f) {
                 for (const char* name : TIntroCard::PictureNames)
                     if (static_cast<TIntroCard*>(f)->Picture(name)->Visible())
                         shown.push_back(name);
             })
        .ClickButton("Kalendář", "Zavřít ");
    s.Item("Kalendar")->Click();
    EXPECT_TRUE(user.Done());
    EXPECT_EQ(shown, std::vector<std::string>{"Cal"});
}

// The fake that also looks at the program when the system is asked to switch off.
struct TWatchingSystem : TRecordingSystem {
    std::function<void()> OnExit;
    DWORD ExitSession(UINT Flags) override
    {
        if (OnExit)
            OnExit();
        return TRecordingSystem::ExitSession(Flags);
    }
};

// Set by a timer the wait panel starts as it shows: its messages have run (its paint and, under X, the exposure
// that maps it) only once the timer has fired.
bool waitPanelPumped = false;
void CALLBACK WaitPanelPumped(HWND, UINT, UINT_PTR Id, DWORD)
{
    KillTimer(nullptr, Id);
    waitPanelPumped = true;
}

TEST(DesktopSwitchOff, TheQuestionOverTheOverlayThenTheExitComponentThroughTheFake)
{
    TWatchingSystem system;
    TScopedSystemService scoped(system);
    TWorkingFolder w("switch-off");
    TStarted s;
    THlavni_Formular* m = Hlavni_Formular;
    m->Show();
    auto* overlay = dynamic_cast<TDitherMP*>(s.Find("DoredEre"));
    ASSERT_TRUE(overlay);

    // "Ne": nothing happens and the overlay goes.
    bool covered = false;
    TScriptedUser user;
    user.Act("Okamžitě vypne", [&](TCustomForm*) { covered = overlay->Overlay() != nullptr; })
        .ClickButton("Okamžitě vypne", "Ne   ");
    m->ZKVButton[1]->Click();
    EXPECT_TRUE(user.Done());
    EXPECT_TRUE(covered);
    EXPECT_EQ(overlay->Overlay(), nullptr);
    EXPECT_FALSE(Has(system.Calls(), "ExitSession"));

    // Windows refusing: the user is told, the wait panel goes and the program stays.
    system.SetExitSessionError(ERROR_PRIVILEGE_NOT_HELD);
    user.ClickButton("Okamžitě vypne", "Ano     ").AnswerMessageBox("Windows počítač nevypnuly", IDOK);
    m->ZKVButton[1]->Click();
    EXPECT_TRUE(user.Done());
    EXPECT_TRUE(Has(system.Calls(), "ExitSession 0x1"));
    EXPECT_FALSE(Form26->Visible());
    EXPECT_FALSE(QuitPosted());

    // "Ano": the wait panel, shown and painted on the screen, then the shutdown without a further question; the
    // program ends.
    system.SetExitSessionError(0);
    bool waiting = false, shownAtExit = false, pumpedAtExit = false;
    user.ClickButton("Okamžitě vypne", "Ano     ");
    Form26->OnShow = [&](TObject*) {
        waiting = true;
        waitPanelPumped = false;
        SetTimer(nullptr, 0, 0, &WaitPanelPumped);
    };
    system.OnExit = [&] {
        shownAtExit = IsWindowVisible(Form26->Handle()) != FALSE;
        pumpedAtExit = waitPanelPumped;
    };
    m->ZKVButton[1]->Click();
    EXPECT_TRUE(user.Done());
    EXPECT_TRUE(user.Unexpected().empty());
    EXPECT_TRUE(waiting);
    EXPECT_TRUE(shownAtExit);
    EXPECT_TRUE(pumpedAtExit);
    EXPECT_EQ(std::count(system.Calls().begin(), system.Calls().end(), "ExitSession 0x1"), 2);
    EXPECT_TRUE(QuitPosted());
}

namespace {

// Pictures for the background tests, in the working folder (Windows paths, as the file dialog gives them).
struct TBackgroundFiles {
    std::string good, notJpeg, huge, textBmp, damagedMetafile;
    TBackgroundFiles()
    {
        const std::string w = WorkingFolder() + "\\";
        good = w + "good.bmp";
        notJpeg = w + "broken.jpg";
        huge = w + "huge.jpg";
        textBmp = w + "text.bmp";
        damagedMetafile = w + "damaged.emf";
        TBitmap b;
        b.SetWidth(40);
        b.SetHeight(30);
        b.SaveToFile(good);
        std::ofstream(notJpeg, std::ios::binary) << "no JPEG at all";
        std::ofstream(textBmp, std::ios::binary) << "Leden 2002: nájem, elektřina, plyn";
        // A JPEG whose frame header claims 65500 x 65500 pixels.
        std::ifstream in(std::string(KASOMAT_SOURCE_DIR) + "/resources/graphics/fixtures/quad.jpg", std::ios::binary);
        std::vector<char> jpeg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (size_t i = 0; i + 8 < jpeg.size(); ++i)
            if (jpeg[i] == '\xFF' && (jpeg[i + 1] == '\xC0' || jpeg[i + 1] == '\xC2')) {
                jpeg[i + 5] = jpeg[i + 7] = '\xFF';
                jpeg[i + 6] = jpeg[i + 8] = '\xDC';
                break;
            }
        std::ofstream(huge, std::ios::binary).write(jpeg.data(), static_cast<std::streamsize>(jpeg.size()));
        // A metafile whose pen is selected from past its handle table.
        HDC dc = CreateEnhMetaFileW(nullptr, nullptr, nullptr, nullptr);
        HPEN pen = CreatePen(PS_SOLID, 1, RGB(200, 0, 0));
        SelectObject(dc, pen);
        Rectangle(dc, 0, 0, 50, 50);
        HENHMETAFILE h = CloseEnhMetaFile(dc);
        DeleteObject(pen);
        std::vector<unsigned char> bits(GetEnhMetaFileBits(h, 0, nullptr));
        GetEnhMetaFileBits(h, static_cast<UINT>(bits.size()), bits.data());
        DeleteEnhMetaFile(h);
        for (size_t pos = 108; pos + 12 <= bits.size();) { // EMR_SELECTOBJECT of a handle of the table
            uint32_t type, size, index;
            std::memcpy(&type, &bits[pos], 4);
            std::memcpy(&size, &bits[pos + 4], 4);
            std::memcpy(&index, &bits[pos + 8], 4);
            if (type == EMR_SELECTOBJECT && index < 0x80000000u)
                bits[pos + 8] = 200;
            pos += size ? size : bits.size();
        }
        std::ofstream(damagedMetafile, std::ios::binary)
            .write(reinterpret_cast<const char*>(bits.data()), static_cast<std::streamsize>(bits.size()));
    }
};

// Runs the message loop until the main window's first paint is over.
bool FirstPaintOver(THlavni_Formular* m)
{
    m->Show();
    return PumpUntil([m] { return m->FirstPaintDone(); });
}

} // namespace

TEST(DesktopBackground, AChosenPictureIsShownAndStoredAndZadneBringsBackTheGradient)
{
    TWorkingFolder w("background");
    TBackgroundFiles f;
    TStarted s;
    THlavni_Formular* m = Hlavni_Formular;
    const std::string folder = ProcessFolderWhileStarted();
    ASSERT_TRUE(w.Ini().ReadBool("GradientBckg1"));
    ASSERT_TRUE(m->FillBckg1->Visible());

    TScriptedUser user;
    user.AnswerFileDialog("Obrázek pro pozadí Hlavního okna", f.good)
        .AnswerMessageBox("Soubor se bude načítat ze " + f.good + "\n Cesta Nastavena...", IDOK);
    s.Item("Otevrit1")->Click();
    EXPECT_TRUE(user.Done());
    for (const auto& u : user.Unexpected())
        ADD_FAILURE() << u;
    EXPECT_EQ(w.Ini().ReadString("PozadiPath"), f.good);
    EXPECT_TRUE(w.Ini().ReadBool("PozadiBckg1"));
    EXPECT_TRUE(m->Pozadi->Visible());
    EXPECT_FALSE(m->FillBckg1->Visible());
    EXPECT_EQ(m->Pozadi->Picture()->Width(), 40);
    EXPECT_EQ(ProcessFolderWhileStarted(), folder);
    // The choice writes what it names: the gradient the user had stays chosen beneath the picture.
    EXPECT_TRUE(w.Ini().ReadBool("GradientBckg1"));

    s.Item("Zadne1")->Click();
    EXPECT_FALSE(m->Pozadi->Visible());
    EXPECT_FALSE(w.Ini().ReadBool("PozadiBckg1"));
    EXPECT_TRUE(w.Ini().ReadBool("GradientBckg1"));
    EXPECT_TRUE(m->FillBckg1->Visible());
}

TEST(DesktopBackground, APictureThatCannotBeUsedIsRefusedInCzechAndChangesNothing)
{
    TWorkingFolder w("background-refused");
    TBackgroundFiles f;
    TStarted s;
    THlavni_Formular* m = Hlavni_Formular;
    {
        TScriptedUser user;
        user.AnswerMessageBox("Cesta Nastavena", IDOK);
        ASSERT_TRUE(m->SetBackgroundPicture(f.good));
    }
    const struct {
        std::string file;
        const char* reason;
    } cases[] = {
        {f.notJpeg, "(Obrázek JPEG nelze načíst: soubor není obrázek JPEG)"},
        {f.huge, "(Obrázek JPEG nelze načíst: obrázek je příliš velký (65500 × 65500 bodů"},
        {f.textBmp, "(Obrázek BMP je poškozený nebo to není bitmapa)"},
        {f.damagedMetafile, "(Metasoubor nelze použít: záznam č. "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        w.Ini().WriteString("PozadiPath", f.good);
        std::string shown;
        TScriptedUser user;
        user.AnswerFileDialog("Obrázek pro pozadí Hlavního okna", c.file)
            .AnswerMessageBox("Obrázek se nepodařilo načíst", IDOK);
        s.Item("Otevrit1")->Click();
        EXPECT_TRUE(user.Done());
        EXPECT_TRUE(user.Unexpected().empty());
        shown = user.MessageBoxes().empty() ? "" : user.MessageBoxes().back().second;
        EXPECT_NE(shown.find("Soubor: " + c.file), std::string::npos) << shown;
        EXPECT_NE(shown.find(c.reason), std::string::npos) << shown;
        EXPECT_EQ(w.Ini().ReadString("PozadiPath"), f.good);
        EXPECT_EQ(m->Pozadi->Picture()->Width(), 40);
    }
}

TEST(DesktopBackground, APictureBadAtStartIsLeftOutWithACzechMessageNamingIt)
{
    TWorkingFolder w("background-start");
    TBackgroundFiles f;
    for (const std::string& file : {f.notJpeg, f.huge, f.damagedMetafile}) {
        SCOPED_TRACE(file);
        w.Ini().WriteBool("PozadiBckg1", true);
        w.Ini().WriteString("PozadiPath", file);
        std::string shown;
        TScriptedUser user;
        user.AnswerMessageBox("Obrázek pozadí hlavního okna", IDOK);
        TStarted s;
        EXPECT_TRUE(user.Done());
        EXPECT_TRUE(user.Unexpected().empty());
        shown = user.MessageBoxes().empty() ? "" : user.MessageBoxes().back().second;
        const std::string name = file.substr(file.rfind('\\') + 1);
        EXPECT_NE(shown.find("„" + name + "“ nelze načíst: "), std::string::npos) << shown;
        EXPECT_NE(shown.find("Kasomat se spouští bez něj"), std::string::npos) << shown;
        EXPECT_EQ(shown.find("JPEG file"), std::string::npos) << shown;
        EXPECT_FALSE(Hlavni_Formular->Pozadi->Visible());
        EXPECT_TRUE(Hlavni_Formular->FillBckg1->Visible());
    }
}

TEST(DesktopBackground, AStartEndedWhileDrawingThePictureStartsWithoutIt)
{
    TWorkingFolder w("background-marker");
    TBackgroundFiles f;
    w.Ini().WriteBool("PozadiBckg1", true);
    w.Ini().WriteString("PozadiPath", f.good);
    const std::string marker = w.Path() + "/Kasomat.pozadi";
    {
        // A start that gets through its first paint leaves no marker behind.
        TStarted s;
        EXPECT_TRUE(std::filesystem::exists(marker));
        EXPECT_TRUE(Hlavni_Formular->Pozadi->Visible());
        ASSERT_TRUE(FirstPaintOver(Hlavni_Formular));
        EXPECT_FALSE(std::filesystem::exists(marker));
    }
    // A run that ended before that paint was over: the next start says why and goes on without the picture.
    std::ofstream(marker) << f.good;
    std::string shown;
    TScriptedUser user;
    user.AnswerMessageBox("Při minulém spuštění se Kasomat ukončil během kreslení obrázku pozadí", IDOK);
    TStarted s;
    EXPECT_TRUE(user.Done());
    shown = user.MessageBoxes().empty() ? "" : user.MessageBoxes().back().second;
    EXPECT_NE(shown.find("„good.bmp“"), std::string::npos) << shown;
    EXPECT_FALSE(Hlavni_Formular->Pozadi->Visible());
    EXPECT_FALSE(w.Ini().ReadBool("PozadiBckg1"));
    EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST(DesktopTips, TheCheckBoxWritesTipyAsTheUserLeftIt)
{
    TWorkingFolder w("tips");
    w.Ini().WriteBool("Tipy", true);
    TStarted s;
    const struct {
        const char* name;
        int clicks;
        bool tipy;
    } cases[] = {{"unchecked", 1, false}, {"unchecked and checked again", 2, true}, {"left alone", 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        w.Ini().WriteBool("Tipy", true);
        bool checkedAtStart = false;
        TScriptedUser user;
        user.Act("tipy pro Kasomat",
                 [&](TCustomForm* f) {
                     TCheckBox* box = static_cast<TTipDialog*>(f)->SetupCheck;
                     checkedAtStart = box->Checked();
                     for (int i = 0; i < c.clicks; ++i)
                         box->SetChecked(!box->Checked());
                 })
            .ClickButton("tipy pro Kasomat", "OK");
        s.Item("PracovnTipy1")->Click();
        EXPECT_TRUE(user.Done());
        EXPECT_TRUE(checkedAtStart);
        EXPECT_EQ(w.Ini().ReadBool("Tipy"), c.tipy);
    }
}

// Esc closes the tip of the day as its "OK" does.
TEST(DesktopTips, EscClosesTheTip)
{
    TWorkingFolder w("tips-esc");
    TStarted s;
    bool closed = false;
    TScriptedUser user;
    user.Act("tipy pro Kasomat", [&](TCustomForm* f) {
        ASSERT_TRUE(BringForward(f->Handle()));
        PressKeys({VK_ESCAPE});
        closed = f->ModalResult() != mrNone;
        if (!closed)
            f->SetModalResult(mrCancel);
    });
    s.Item("PracovnTipy1")->Click();
    EXPECT_TRUE(user.Done());
    EXPECT_TRUE(closed);
}

TEST(DesktopSystem, StartingSwitchesTheSaverOnAtFiveMinutesAndItStartsOnRequest)
{
    TRecordingSystem system;
    TScopedSystemService scoped(system);
    TWorkingFolder w("system");
    TStarted s;
    THlavni_Formular* m = Hlavni_Formular;
    EXPECT_EQ(system.Calls(), (std::vector<std::string>{"SetScreenSaverActive 1", "SetScreenSaverTimeout 300"}));
    // The countdown nobody set does not run.
    EXPECT_FALSE(m->Alarm2->Counting());

    // The user switched the saver off in Windows since: the user is told, nothing is switched.
    system.SetScreenSaverActive(false);
    const size_t calls = system.Calls().size();
    TScriptedUser user;
    user.AnswerMessageBox("Spořič obrazovky Windows není zapnut", IDOK);
    m->ZKVButton[0]->Click();
    EXPECT_TRUE(user.Done());
    EXPECT_EQ(system.Calls().size(), calls);

    system.SetScreenSaverActive(true);
    m->ZKVButton[0]->Click();
    EXPECT_EQ(system.Calls().back(), "StartScreenSaver");
}

TEST(DesktopSystem, TheRealSaverSettingIsOnAtFiveMinutesAfterStart)
{
    // Windows' own values (Wine keeps them in the test's prefix), put back afterwards.
    BOOL wasActive = FALSE;
    UINT wasTimeout = 0;
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETSCREENSAVEACTIVE, 0, &wasActive, 0));
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETSCREENSAVETIMEOUT, 0, &wasTimeout, 0));
    TScopeGuard restore([&] {
        SystemParametersInfoW(SPI_SETSCREENSAVEACTIVE, wasActive, nullptr, 0);
        SystemParametersInfoW(SPI_SETSCREENSAVETIMEOUT, wasTimeout, nullptr, 0);
    });
    ASSERT_TRUE(SystemParametersInfoW(SPI_SETSCREENSAVEACTIVE, FALSE, nullptr, 0));
    ASSERT_TRUE(SystemParametersInfoW(SPI_SETSCREENSAVETIMEOUT, 900, nullptr, 0));

    TWorkingFolder w("system-real");
    TStarted s;
    BOOL active = FALSE;
    UINT timeout = 0;
    SystemParametersInfoW(SPI_GETSCREENSAVEACTIVE, 0, &active, 0);
    SystemParametersInfoW(SPI_GETSCREENSAVETIMEOUT, 0, &timeout, 0);
    EXPECT_TRUE(active);
    EXPECT_EQ(timeout, 300u);
}

TEST(DesktopAbout, VersionLinesPicturesAndLinks)
{
    TRecordingShell shell;
    TScopedShellService scoped(shell);
    TWorkingFolder w("about");
    TStarted s;
    std::string verze, winVer;
    bool animated = false, still = true;
    TScriptedUser user;
    user.Act("Informace",
             [&](TCustomForm* f) {
                 auto* box = static_cast<TInfoBox*>(f);
                 verze = box->Verze->Caption();
                 winVer = box->WinVer->Caption();
                 animated = box->LxGIFAnimator2->Animate() && box->LxGIFAnimator2->Image()->Count() > 1;
                 still = !box->LxGIFAnimator1->Animate();
                 box->MailLink->Run();
             })
        .ClickButton("Informace", "OK");
    s.Item("Informace_O1")->Click();
    EXPECT_TRUE(user.Done());
    EXPECT_EQ(verze, "Verze 4.6");
    EXPECT_EQ(winVer, "Windows Verze 2.6");
    EXPECT_TRUE(animated);
    EXPECT_TRUE(still);
    EXPECT_TRUE(Has(shell.Calls(), "ShellExecute open mailto:"));
}

} // namespace
