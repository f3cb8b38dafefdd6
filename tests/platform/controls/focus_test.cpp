// Driven by real key and mouse input: where the activation goes when a modal window closes, which window's menu
// a shortcut reaches, the keys an edit keeps for itself, the pop-up menu of a graphic control, and a main form
// restored from the tray in the state it had.
#include "platform/classes/formdata.h"
#include "platform/controls/application.h"
#include "platform/controls/extctrls.h"
#include "platform/controls/forms.h"
#include "platform/controls/menus.h"
#include "platform/controls/stdctrls.h"
#include "platform/controls/testing.h"
#include "tests/support/gui_test_support.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

void RealKeys(std::initializer_list<WORD> keys)
{
    // Presses the keys in order and lets them go in the reverse order (Ctrl+V: {VK_CONTROL, 'V'}).
    std::vector<INPUT> in;
    for (WORD k : keys) {
        INPUT i{};
        i.type = INPUT_KEYBOARD;
        i.ki.wVk = k;
        in.push_back(i);
    }
    for (auto it = keys.end(); it != keys.begin();) {
        INPUT i{};
        i.type = INPUT_KEYBOARD;
        i.ki.wVk = *--it;
        i.ki.dwFlags = KEYEVENTF_KEYUP;
        in.push_back(i);
    }
    SendInput(static_cast<UINT>(in.size()), in.data(), sizeof(INPUT));
}

void CALLBACK EndMenuSoon(HWND, UINT, UINT_PTR Id, DWORD)
{
    KillTimer(nullptr, Id);
    EndMenu();
}

void RealRightClick(POINT p)
{
    SetCursorPos(p.x, p.y);
    INPUT in[2] = {};
    in[0].type = in[1].type = INPUT_MOUSE;
    in[0].mi.dwFlags = MOUSEEVENTF_RIGHTDOWN;
    in[1].mi.dwFlags = MOUSEEVENTF_RIGHTUP;
    SendInput(2, in, sizeof(INPUT));
}

// A form with a main menu whose one command has the shortcut Key (with Ctrl), counting its runs.
struct CommandForm {
    TForm* form = NewForm<TForm>(nullptr);
    int runs = 0;
    CommandForm(const char* caption, WORD key)
    {
        form->SetCaption(caption);
        form->SetBounds(60, 60, 420, 300);
        auto* menu = new TMainMenu(form);
        auto* top = new TMenuItem(form);
        top->SetCaption("&Nástroje");
        menu->Items()->Add(top);
        auto* item = new TMenuItem(form);
        item->SetCaption("&Elektřina");
        item->SetShortCut(ShortCut(key, {ssCtrl}));
        item->OnClick = [this](TObject*) { ++runs; };
        top->Add(item);
        form->SetMenu(menu);
    }
    ~CommandForm()
    {
        form->SetMenu(nullptr);
        form->Free();
    }
    bool ShowActive()
    {
        form->Show();
        SetForegroundWindow(form->Handle());
        return PumpUntil([&] { return GetForegroundWindow() == form->Handle(); }, 3000);
    }
};

// A plain window of another thread, standing for another program's window (a taskbar) that the system may
// activate when this program leaves itself no enabled window.
class TOtherProgramWindow {
public:
    TOtherProgramWindow()
    {
        thread_ = std::thread([this] {
            WNDCLASSW wc{};
            wc.lpfnWndProc = DefWindowProcW;
            wc.hInstance = GetModuleHandleW(nullptr);
            wc.lpszClassName = L"KasomatTestTaskbar";
            RegisterClassW(&wc);
            wnd_ = CreateWindowExW(0, wc.lpszClassName, L"Taskbar", WS_POPUP | WS_VISIBLE | WS_BORDER, 0, 560, 640, 30,
                                   nullptr, nullptr, wc.hInstance, nullptr);
            threadId_ = GetCurrentThreadId();
            ready_ = true;
            MSG msg;
            while (GetMessageW(&msg, nullptr, 0, 0) > 0)
                DispatchMessageW(&msg);
            DestroyWindow(wnd_);
        });
        while (!ready_)
            Sleep(10);
    }
    ~TOtherProgramWindow()
    {
        PostThreadMessageW(threadId_, WM_QUIT, 0, 0);
        thread_.join();
    }
    HWND Handle() const { return wnd_; }

private:
    std::thread thread_;
    std::atomic<bool> ready_{false};
    HWND wnd_ = nullptr;
    DWORD threadId_ = 0;
};

} // namespace

TEST(ModalEnd, TheOpenerIsActiveAgainAndTakesAShortcutAtOnce)
{
    if (Application()->MainForm())
        GTEST_SKIP() << "another main form is alive";
    TOtherProgramWindow taskbar;
    CommandForm main("Kasomat", 'E');
    Application()->FormCreated(main.form);
    ASSERT_TRUE(main.ShowActive());

    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        TForm* tool = NewForm<TForm>(nullptr);
        tool->SetCaption("Evidence spotřeby Elektřiny");
        tool->SetBounds(120, 120, 300, 200);
        TScriptedUser user;
        user.SetModalResult("Evidence spotřeby Elektřiny", mrOk);
        tool->ShowModal();
        tool->Free();
        EXPECT_TRUE(user.Done());
        // The activation went back to the window that opened the tool, not to the other program's window.
        EXPECT_EQ(GetActiveWindow(), main.form->Handle());
        EXPECT_EQ(GetForegroundWindow(), main.form->Handle());
        const int before = main.runs;
        RealKeys({VK_CONTROL, 'E'});
        EXPECT_TRUE(PumpUntil([&] { return main.runs == before + 1; }, 3000)) << "the shortcut was lost";
    }
    Application()->FormDestroyed(main.form);
}

TEST(ShortCutOwner, AnotherFormAndAnEditKeepTheirKeys)
{
    if (Application()->MainForm())
        GTEST_SKIP() << "another main form is alive";
    CommandForm main("Kasomat", 'V');
    Application()->FormCreated(main.form);
    auto* field = new TEdit(main.form);
    field->SetParent(main.form);
    field->SetBounds(10, 10, 200, 24);
    auto* button = new TButton(main.form);
    button->SetParent(main.form);
    button->SetBounds(10, 50, 100, 26);
    ASSERT_TRUE(main.ShowActive());

    auto clipboard = [](const wchar_t* text) {
        ASSERT_TRUE(OpenClipboard(nullptr));
        EmptyClipboard();
        const size_t bytes = (wcslen(text) + 1) * sizeof(wchar_t);
        HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, bytes);
        memcpy(GlobalLock(mem), text, bytes);
        GlobalUnlock(mem);
        SetClipboardData(CF_UNICODETEXT, mem);
        CloseClipboard();
    };
    clipboard(L"heslo");

    // Outside an edit the shortcut runs the command.
    button->SetFocus();
    RealKeys({VK_CONTROL, 'V'});
    EXPECT_TRUE(PumpUntil([&] { return main.runs == 1; }, 3000));
    // In an edit Ctrl+V pastes and runs nothing.
    field->SetFocus();
    RealKeys({VK_CONTROL, 'V'});
    EXPECT_TRUE(PumpUntil([&] { return field->Text() == "heslo"; }, 3000));
    EXPECT_EQ(main.runs, 1);

    // A modeless window with no menu of its own (the settings window): the main form's shortcut stays quiet.
    TForm* settings = NewForm<TForm>(nullptr);
    settings->SetCaption("Nastavení");
    settings->SetBounds(200, 150, 300, 200);
    auto* password = new TEdit(settings);
    password->SetParent(settings);
    password->SetBounds(10, 10, 200, 24);
    auto* ok = new TButton(settings);
    ok->SetParent(settings);
    ok->SetBounds(10, 50, 100, 26);
    settings->Show();
    ASSERT_TRUE(PumpUntil([&] { return GetForegroundWindow() == settings->Handle(); }, 3000));
    ok->SetFocus();
    RealKeys({VK_CONTROL, 'V'});
    PumpUntil([] { return false; }, 300);
    password->SetFocus();
    RealKeys({VK_CONTROL, 'V'});
    EXPECT_TRUE(PumpUntil([&] { return password->Text() == "heslo"; }, 3000));
    PumpUntil([] { return false; }, 200);
    EXPECT_EQ(main.runs, 1);
    settings->Free();
    Application()->FormDestroyed(main.form);
}

TEST(GraphicContextMenu, RightClickAndTheMenuKeyOverAGraphicControlOpenThePopupMenu)
{
    TForm* form = NewForm<TForm>(nullptr);
    form->SetCaption("Plocha");
    form->SetBounds(80, 80, 400, 300);
    auto* popup = new TPopupMenu(form);
    auto* item = new TMenuItem(form);
    item->SetCaption("Kalkulačka");
    popup->Items()->Add(item);
    std::vector<std::string> opened;
    popup->OnPopup = [&](TObject*) {
        opened.push_back(popup->PopupComponent() ? popup->PopupComponent()->Name() : "");
        // Closes the menu once its loop runs.
        SetTimer(nullptr, 0, 100, EndMenuSoon);
    };
    form->SetPopupMenu(popup);
    // A windowless control over the whole client area, without a menu of its own (the desktop's fill).
    auto* fill = new TShape(form);
    fill->SetName("Fill");
    fill->SetParent(form);
    fill->SetAlign(alClient);
    form->Show();
    SetForegroundWindow(form->Handle());
    ASSERT_TRUE(PumpUntil([&] { return GetForegroundWindow() == form->Handle(); }, 3000));

    POINT p{form->ClientWidth() / 2, form->ClientHeight() / 2};
    ClientToScreen(form->Handle(), &p);
    RealRightClick(p);
    EXPECT_TRUE(PumpUntil([&] { return opened.size() == 1; }, 3000)) << "right click";
    RealKeys({VK_APPS});
    EXPECT_TRUE(PumpUntil([&] { return opened.size() == 2; }, 3000)) << "the Menu key";
    PumpUntil([] { return false; }, 300);
    EXPECT_EQ(opened, (std::vector<std::string>{"Fill", "Fill"}));
    form->Free();
}

TEST(TrayRestore, AMaximisedMainFormComesBackMaximised)
{
    if (Application()->MainForm())
        GTEST_SKIP() << "another main form is alive";
    TForm* main = NewForm<TForm>(nullptr);
    main->SetCaption("Kasomat 4.6");
    main->SetBounds(0, 0, 800, 580);
    main->SetWindowState(wsMaximized);
    Application()->FormCreated(main);
    main->Show();
    ASSERT_TRUE(IsZoomed(main->Handle()));
    // Into the tray as the program does it: minimised, then hidden; back: shown, then restored.
    Application()->Minimize();
    main->SetVisible(false);
    PumpUntil([] { return false; }, 100);
    main->SetVisible(true);
    Application()->Restore();
    PumpUntil([] { return false; }, 100);
    EXPECT_TRUE(IsWindowVisible(main->Handle()));
    EXPECT_FALSE(IsIconic(main->Handle()));
    EXPECT_TRUE(IsZoomed(main->Handle()));
    EXPECT_EQ(main->WindowState(), wsMaximized);
    Application()->FormDestroyed(main);
    main->Free();
}

TEST(TrayRestore, AMaximisedWindowWithAFixedBorderIsMappedAtTheWorkAreasSize)
{
    // A window manager keeps a window that the user cannot resize at the size it was mapped with, maximised or
    // not (a ledger window of 570 x 160 pixels under openbox): its normal size is the maximised one, its border
    // outside the work area, so that its caption and client area fill the work area exactly, as a maximised
    // window's do.
    TForm* form = NewForm<TForm>(nullptr);
    form->SetCaption("Měsíc leden");
    form->SetBorderStyle(bsSingle);
    form->SetBounds(0, 0, 570, 160);
    form->SetWindowState(wsMaximized);
    form->Show();
    RECT work;
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    WINDOWPLACEMENT wp{};
    wp.length = sizeof wp;
    ASSERT_TRUE(GetWindowPlacement(form->Handle(), &wp));
    EXPECT_EQ(wp.showCmd, static_cast<UINT>(SW_SHOWMAXIMIZED));
    const int border = GetSystemMetrics(SM_CXFIXEDFRAME);
    EXPECT_EQ(wp.rcNormalPosition.right - wp.rcNormalPosition.left, work.right - work.left + 2 * border);
    EXPECT_EQ(wp.rcNormalPosition.bottom - wp.rcNormalPosition.top, work.bottom - work.top + 2 * border);
    for (const RECT& placed : {wp.rcNormalPosition, [&] {
                                   RECT r;
                                   GetWindowRect(form->Handle(), &r);
                                   return r;
                               }()}) {
        EXPECT_EQ(placed.left, work.left - border);
        EXPECT_EQ(placed.right, work.right + border);
        EXPECT_EQ(placed.bottom, work.bottom + border);
    }
    POINT origin{0, 0};
    ClientToScreen(form->Handle(), &origin);
    EXPECT_EQ(origin.x, work.left);
    EXPECT_EQ(form->ClientWidth(), work.right - work.left);
    EXPECT_EQ(origin.y + form->ClientHeight(), work.bottom);
    form->Free();
}

TEST(HintWindow, BelongsToTheApplicationSoItGetsNoTaskbarButton)
{
    // A window without an owner gets a button on Wine's taskbar even as a tool window ("Verze 4.6" there).
    auto* hint = new THintWindow(nullptr);
    hint->HandleNeeded();
    EXPECT_EQ(GetWindow(hint->Handle(), GW_OWNER), Application()->Handle());
    EXPECT_TRUE(GetWindowLongW(hint->Handle(), GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
    delete hint;
}
