// The control core: timers, the busy cursor, chained window procedures, layout (also after a failing child),
// graphic children.
#include "platform/classes/thread.h"
#include "platform/controls/application.h"
#include "platform/controls/forms.h"
#include "platform/controls/testing.h"
#include "platform/controls/timer.h"
#include "platform/rtl/exceptions.h"
#include "test_button.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace {

TEST(Timer, TicksRunOnTheMainThreadAndStopWhenDisabled)
{
    TTimer timer(nullptr);
    DWORD mainThread = GetCurrentThreadId();
    int ticks = 0;
    DWORD tickThread = 0;
    timer.SetInterval(20);
    // There is no SetEnabled(true) call: the timer is expected to tick once it has an interval and
    // a handler.
    timer.SetOnTimer([&](TObject*) {
        tickThread = GetCurrentThreadId();
        if (++ticks == 3)
            timer.SetEnabled(false); // from inside its own tick
    });
    EXPECT_TRUE(PumpUntil([&] { return ticks >= 3; }, 3000));
    EXPECT_EQ(tickThread, mainThread);
    // Pumps for 100 ms with a condition that never holds, giving a still-running timer time to
    // tick again; ticks staying at 3 shows that disabling it inside its own tick stopped it.
    PumpUntil([] { return false; }, 100);
    EXPECT_EQ(ticks, 3);
}

// The thread's timers share one hidden window: each ticks at its own pace, one freed in its own tick leaves the
// others running, and the window goes with the last timer.
TEST(Timer, TimersShareOneWindowThatGoesWithTheLast)
{
    // Counts message-only windows of the utility class by calling FindWindowExW with the previous
    // match as the starting point until it returns null.
    auto utilityWindows = [] {
        int n = 0;
        HWND w = nullptr;
        while ((w = FindWindowExW(HWND_MESSAGE, w, L"KasomatUtilWindow", nullptr)) != nullptr)
            ++n;
        return n;
    };
    // Later counts are taken relative to this one, so windows that already existed do not matter.
    const int before = utilityWindows();
    auto fast = std::make_unique<TTimer>(nullptr);
    auto slow = std::make_unique<TTimer>(nullptr);
    auto* once = new TTimer(nullptr);
    // Three timers add only one window.
    EXPECT_EQ(utilityWindows(), before + 1);
    int fastTicks = 0, onceTicks = 0, slowTicks = 0;
    fast->SetInterval(10);
    fast->SetOnTimer([&](TObject*) { ++fastTicks; });
    once->SetInterval(10);
    once->SetOnTimer([&](TObject*) {
        ++onceTicks;
        // Deleting the timer inside its own handler: onceTicks staying at 1 shows it ticked
        // exactly once, and the others go on.
        delete once; // from inside its own tick
    });
    slow->SetInterval(150);
    slow->SetOnTimer([&](TObject*) { ++slowTicks; });
    // At 10 ms against 150 ms, fast should reach five ticks and end up ahead of slow.
    EXPECT_TRUE(PumpUntil([&] { return slowTicks >= 1 && fastTicks >= 5; }, 3000));
    EXPECT_EQ(onceTicks, 1);
    EXPECT_GT(fastTicks, slowTicks);
    fast.reset();
    const int slowBefore = slowTicks;
    // With fast and once gone, slow still ticks, and the window stays because slow still uses it.
    EXPECT_TRUE(PumpUntil([&] { return slowTicks > slowBefore; }, 3000)); // the others' going left it running
    EXPECT_EQ(utilityWindows(), before + 1);
    slow.reset();
    // Freeing the last timer removes the shared window.
    EXPECT_EQ(utilityWindows(), before);
}

TEST(Timer, WorkerCallsReachTheMainThreadThroughTheLoop)
{
    Application(); // installs the wake-up hook
    DWORD mainThread = GetCurrentThreadId();
    DWORD ranOn = 0;
    // A plain std::thread, not a TThread; TThread::Queue with nullptr still hands the call to the
    // main thread.
    std::thread worker([&] { TThread::Queue(nullptr, [&] { ranOn = GetCurrentThreadId(); }); });
    // Joined before pumping, so the call is already queued; it runs only when the loop on this
    // thread serves it, which gives the main thread's id.
    worker.join();
    EXPECT_TRUE(PumpUntil([&] { return ranOn != 0; }, 2000));
    EXPECT_EQ(ranOn, mainThread);
}

TEST(BusyCursor, NestedScopesRestoreInTurnAlsoOnExceptions)
{
    // Precondition: no cursor override is left over from earlier code.
    ASSERT_EQ(Screen()->Cursor(), crDefault);
    {
        TBusyCursor outer;
        EXPECT_EQ(Screen()->Cursor(), crHourGlass);
        {
            // The inner scope sets its own cursor, and its destructor puts back the outer one.
            TBusyCursor inner(crSQLWait);
            EXPECT_EQ(Screen()->Cursor(), crSQLWait);
        }
        EXPECT_EQ(Screen()->Cursor(), crHourGlass);
        try {
            // This destructor runs during stack unwinding, so the throw still restores the
            // hourglass.
            TBusyCursor failing(crHandPoint);
            throw EDatabaseError("x");
        } catch (const EDatabaseError&) {}
        EXPECT_EQ(Screen()->Cursor(), crHourGlass);
    }
    EXPECT_EQ(Screen()->Cursor(), crDefault);
    // The hourglass slot holds the system wait cursor, and custom slots can be set by index and
    // read back.
    EXPECT_EQ(Screen()->Cursors(crHourGlass), LoadCursorW(nullptr, IDC_WAIT));
    HCURSOR own = LoadCursorW(nullptr, IDC_CROSS);
    Screen()->SetCursors(5, own);
    EXPECT_EQ(Screen()->Cursors(5), own);
}

WNDPROC previousProc = nullptr;
int hookedPaints = 0;
// Sits in front of the form's window procedure: it counts WM_NCACTIVATE, answers its own private
// message with 1234 and passes every other message to the procedure it replaced.
LRESULT CALLBACK HookProc(HWND h, UINT msg, WPARAM w, LPARAM l)
{
    if (msg == WM_NCACTIVATE)
        ++hookedPaints;
    if (msg == WM_USER + 77)
        return 1234;
    return CallWindowProcW(previousProc, h, msg, w, l);
}

TEST(WindowProc, SubclassedWindowStillReachesItsControl)
{
    TForm* f = NewForm<TForm>(nullptr);
    f->SetCaption("Podtřída");
    HWND h = f->Handle();
    // SetWindowLongPtrW returns the previous procedure, which is kept both for chaining and for
    // restoring it later.
    previousProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(HookProc)));
    // Answered by the hook alone, without reaching the form.
    EXPECT_EQ(SendMessageW(h, WM_USER + 77, 0, 0), 1234);
    // Passed through the hook to the form's own procedure, which updates Caption.
    SetWindowTextW(h, L"Nový");
    EXPECT_EQ(f->Caption(), "Nový");
    int clicks = 0;
    f->OnClick = [&](TObject*) { ++clicks; };
    SendMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
    SendMessageW(h, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
    EXPECT_EQ(clicks, 1);
    // FindControl still maps the handle to the form after the window procedure has been replaced.
    EXPECT_EQ(TWinControl::FindControl(h), f);
    // Puts the form's own procedure back before the form is freed.
    SetWindowLongPtrW(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previousProc));
    f->Free();
    EXPECT_FALSE(IsWindow(h));
}

// A control is found from its window on its own thread and on another; a child window destroyed with its parent
// (no detaching of its own) finds nothing afterwards.
TEST(WindowProc, BindingFoundFromAnyThreadAndGoneWithTheWindow)
{
    TForm* f = NewForm<TForm>(nullptr);
    auto* child = new TTestButton(f);
    child->SetParent(f);
    HWND form = f->Handle(), inner = child->Handle();
    EXPECT_EQ(TWinControl::FindControl(inner), child);
    TWinControl* fromWorker = nullptr;
    // Looked up from a second thread: the handle-to-control binding is not per thread.
    std::thread([&] { fromWorker = TWinControl::FindControl(inner); }).join();
    EXPECT_EQ(fromWorker, child);
    // DestroyWindow on the raw handle, not Free: the child never detaches itself, yet its binding
    // goes with its window.
    DestroyWindow(form); // the child's window goes with its parent's
    EXPECT_FALSE(IsWindow(inner));
    EXPECT_EQ(FindWindowTarget(inner), nullptr);
    // The form object still has to be freed after its window has been destroyed.
    f->Free();
}

TEST(WindowProc, UtilityWindowHandlesItsMessages)
{
    int got = 0;
    // Creates a window whose messages go to this handler as a TMessage; the Result the handler
    // sets is what SendMessageW returns.
    HWND w = AllocateHWnd([&](TMessage& m) {
        if (m.Msg == WM_USER + 1) {
            got = static_cast<int>(m.WParam);
            m.Result = 7;
        } else {
            m.Result = 0;
        }
    });
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(IsWindowVisible(w));
    EXPECT_EQ(SendMessageW(w, WM_USER + 1, 42, 0), 7);
    EXPECT_EQ(got, 42);
    DeallocateHWnd(w);
    EXPECT_FALSE(IsWindow(w));
}

// A control with no window of its own; it counts its paints and records the last press in its own
// coordinates.
class TMark : public TGraphicControl {
public:
    using TGraphicControl::TGraphicControl;
    int paints = 0;
    TPoint lastDown{-1, -1};

protected:
    void Paint() override
    {
        ++paints;
        Canvas()->Brush()->SetColor(clRed);
        Canvas()->FillRect(Rect(0, 0, Width(), Height()));
    }
    void MouseDown(TMouseButton b, TShiftState s, int x, int y) override
    {
        lastDown = Point(x, y);
        // Keeps the base handling, so the control's own mouse processing, and with it OnClick,
        // still runs.
        TGraphicControl::MouseDown(b, s, x, y);
    }
};

TEST(Layout, AlignedChildrenShareTheClientAreaAndAnchorsFollowTheEdges)
{
    TForm* f = NewForm<TForm>(nullptr);
    // Without a border the client area matches the bounds: 400 by 300.
    f->SetBorderStyle(bsNone);
    f->SetBounds(0, 0, 400, 300);
    auto* top = new TTestButton(f);
    top->SetHeight(30);
    top->SetAlign(alTop);
    top->SetParent(f);
    auto* bottom = new TTestButton(f);
    bottom->SetHeight(20);
    bottom->SetAlign(alBottom);
    bottom->SetParent(f);
    auto* client = new TTestButton(f);
    client->SetAlign(alClient);
    client->SetParent(f);
    // Top takes rows 0 to 30, bottom takes 300 − 20 = 280 to 300, and client fills what is left,
    // 30 to 280.
    EXPECT_EQ(top->BoundsRect(), Rect(0, 0, 400, 30));
    EXPECT_EQ(bottom->BoundsRect(), Rect(0, 280, 400, 300));
    EXPECT_EQ(client->BoundsRect(), Rect(0, 30, 400, 280));

    auto* corner = new TMark(f);
    corner->SetBounds(350, 250, 40, 20);
    // Anchored to the right and bottom edges, it keeps its distance to them: 400 − 390 = 10 and
    // 300 − 270 = 30.
    corner->SetAnchors({akRight, akBottom});
    corner->SetParent(f);
    corner->BringToFront();
    f->Show();
    f->SetBounds(0, 0, 500, 350);
    EXPECT_EQ(client->BoundsRect(), Rect(0, 30, 500, 330));
    // After the resize to 500 by 350, client runs from 30 to 350 − 20 = 330; corner's right edge
    // is 500 − 10 = 490 and its bottom is 350 − 30 = 320, with its 40 by 20 size kept.
    EXPECT_EQ(corner->BoundsRect(), Rect(450, 300, 490, 320));
    f->Free();
}

TEST(Layout, AChildWhoseResizeThrowsDoesNotStopItsParentAligning)
{
    TForm* f = NewForm<TForm>(nullptr);
    f->SetBorderStyle(bsNone);
    f->SetBounds(0, 0, 400, 300);
    auto* client = new TMark(f);
    client->SetAlign(alClient);
    client->SetParent(f);
    bool fail = true;
    client->OnResize = [&](TObject*) {
        if (fail)
            throw Exception("Chyba v OnResize");
    };
    // The exception thrown in the child's OnResize reaches the caller of the form's SetBounds.
    EXPECT_THROW(f->SetBounds(0, 0, 500, 350), Exception);
    fail = false;
    // With the handler quiet, the next resize aligns the child to the full 300 by 200 client area,
    // so the earlier throw did not leave the parent's alignment stuck.
    f->SetBounds(0, 0, 300, 200);
    EXPECT_EQ(client->BoundsRect(), Rect(0, 0, 300, 200));
    f->Free();
}

TEST(GraphicControl, PaintsOnItsParentAndGetsItsMouseClicks)
{
    TForm* f = NewForm<TForm>(nullptr);
    f->SetBorderStyle(bsNone);
    f->SetBounds(0, 0, 200, 100);
    auto* mark = new TMark(f);
    mark->SetBounds(50, 20, 30, 30);
    mark->SetParent(f);
    int clicks = 0;
    mark->OnClick = [&](TObject*) { ++clicks; };
    f->Show();
    f->Repaint();
    EXPECT_GE(mark->paints, 1);
    // Form point (60,30) minus the mark's origin (50,20) gives (10,10) in the mark's coordinates.
    SendMessageW(f->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(60, 30));
    SendMessageW(f->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(60, 30));
    EXPECT_EQ(mark->lastDown, Point(10, 10));
    EXPECT_EQ(clicks, 1);
    // A press on the control that is released outside it is no click.
    SendMessageW(f->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(60, 30));
    // (150,90) lies outside the mark's rectangle, which spans 50 to 80 across and 20 to 50 down.
    SendMessageW(f->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(150, 90));
    EXPECT_EQ(clicks, 1);
    f->Free();
}

TEST(Focus, TabMovesThroughTabStopsInTabOrder)
{
    TForm* f = NewForm<TForm>(nullptr);
    TTestButton* b[3];
    for (int i = 0; i < 3; ++i) {
        b[i] = new TTestButton(f);
        b[i]->SetParent(f);
        b[i]->SetTabStop(true);
        b[i]->SetTop(i * 30);
    }
    // Setting tab order 0 moves b2 first and shifts the others back one.
    b[2]->SetTabOrder(0); // order now b2, b0, b1
    f->Show();
    b[2]->SetFocus();
    EXPECT_EQ(f->ActiveControl(), b[2]);
    SimulateKey(b[2], VK_TAB);
    EXPECT_EQ(f->ActiveControl(), b[0]);
    EXPECT_EQ(Screen()->ActiveControl(), b[0]);
    // Shift+Tab goes backwards, from b0 back to b2.
    SimulateKey(b[0], VK_TAB, {ssShift});
    EXPECT_EQ(f->ActiveControl(), b[2]);
    b[0]->SetEnabled(false);
    // Disabled controls are skipped: after b2 comes b0, which is disabled, so focus goes to b1.
    SimulateKey(b[2], VK_TAB);
    EXPECT_EQ(f->ActiveControl(), b[1]);
    f->Free();
}

} // namespace
