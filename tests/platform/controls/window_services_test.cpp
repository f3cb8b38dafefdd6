// Driven by real mouse and key input: a form's size constraints, the thread mouse hook, a pop-up that a click leaves
// without activation, and drag and drop between controls.
#include "classes/formdata.h"
#include "controls/application.h"
#include "controls/forms.h"
#include "controls/mouse_hook.h"
#include "controls/popup_window.h"
#include "controls/testing.h"
#include "tests/support/gui_test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Shows a 320x240 form at (100, 100) and pumps messages for up to 2000 ms until it is the
// foreground window, so the real input sent afterwards goes to it. The result of the wait is not
// checked, so the form is returned either way.
FormPtr ShownForm(const std::string& caption)
{
    FormPtr f(NewForm<TForm>(nullptr));
    f->SetCaption(caption);
    f->SetBounds(100, 100, 320, 240);
    f->Show();
    SetForegroundWindow(f->Handle());
    PumpUntil([&] { return GetForegroundWindow() == f->Handle(); }, 2000);
    return f;
}

// Outer size taken from the window itself rather than from the form's Width and Height, so tests
// can check that the two agree.
SIZE WindowSize(HWND w)
{
    RECT r;
    GetWindowRect(w, &r);
    return {r.right - r.left, r.bottom - r.top};
}

// Sends one real mouse event through the system input queue. p is used only when the flags include
// a move. It is scaled to the 0..65535 absolute range of the primary screen; for example, on a
// 1920-wide screen x = 959 becomes MulDiv(959, 65535, 1919) = 32750. Button-only flags act at the
// cursor's current position.
void RealMouse(DWORD flags, POINT p = {})
{
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = flags;
    if (flags & MOUSEEVENTF_MOVE) {
        // Without MOUSEEVENTF_ABSOLUTE, dx and dy would be taken as a relative move.
        in.mi.dwFlags |= MOUSEEVENTF_ABSOLUTE;
        in.mi.dx = MulDiv(p.x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
        in.mi.dy = MulDiv(p.y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
    }
    SendInput(1, &in, sizeof(INPUT));
}

// A plain self-painted control to drag from and drop on.
class TPad : public TCustomControl {
public:
    // Owned by and placed on the form: 80x60 at (left, 20) in its client area.
    TPad(TCustomForm* form, int left) : TCustomControl(form)
    {
        SetParent(form);
        SetBounds(left, 20, 80, 60);
    }
    // The client centre (40, 30) in screen coordinates. This is where the tests point the mouse,
    // and the drop check in DragLog expects exactly these client coordinates.
    POINT Centre() const
    {
        const TPoint p = ClientToScreen(Point(40, 30));
        return {p.X, p.Y};
    }
};

// What the drag's events reported, in order.
struct DragLog {
    std::vector<std::string> lines;
    // The handlers hold this log by pointer. OnDragOver is set only when accept is true, and it
    // accepts only drags from source. OnEndDrag tells apart the target, any other object and a
    // null target, which is a cancel.
    void Wire(TPad* source, TPad* target, bool accept)
    {
        source->OnEndDrag = [this, target](TObject*, TObject* t, int, int) {
            lines.push_back(t == target ? "end on target" : t ? "end elsewhere" : "end cancelled");
        };
        if (accept)
            target->OnDragOver = [this, source](TObject*, TObject* s, int, int, TDragState st, bool& a) {
                lines.push_back(st == dsDragEnter ? "enter" : st == dsDragLeave ? "leave" : "move");
                a = s == source;
            };
        target->OnDragDrop = [this, source](TObject*, TObject* s, int x, int y) {
            lines.push_back(s == source && x == 40 && y == 30 ? "drop at centre" : "drop elsewhere");
        };
    }
};

} // namespace

// With dmAutomatic, pressing the left button on the source starts the drag, and the press does not
// reach OnMouseDown. The test waits for Dragging before moving, so the moves happen during the
// drag.
TEST(DragDrop, AutomaticDragDropsOnAnAcceptingTarget)
{
    FormPtr f = ShownForm("Tažení");
    auto* source = new TPad(f.get(), 20);
    auto* target = new TPad(f.get(), 200);
    source->SetDragMode(dmAutomatic);
    DragLog log;
    log.Wire(source, target, true);
    int clicks = 0;
    source->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { ++clicks; };

    RealMouse(MOUSEEVENTF_MOVE, source->Centre());
    RealMouse(MOUSEEVENTF_LEFTDOWN);
    ASSERT_TRUE(PumpUntil([&] { return source->Dragging(); }, 3000));
    RealMouse(MOUSEEVENTF_MOVE, {source->Centre().x + 40, source->Centre().y});
    RealMouse(MOUSEEVENTF_MOVE, target->Centre());
    RealMouse(MOUSEEVENTF_LEFTUP);
    // rfind at position 0 matches only at the start, so this waits for the line written by
    // OnEndDrag.
    ASSERT_TRUE(PumpUntil([&] { return !log.lines.empty() && log.lines.back().rfind("end", 0) == 0; }, 3000));

    // Any number of "move" lines may come between enter and drop. Only the first line and the last
    // two are checked.
    ASSERT_GE(log.lines.size(), 3u);
    EXPECT_EQ(log.lines.front(), "enter");
    EXPECT_EQ(log.lines[log.lines.size() - 2], "drop at centre");
    EXPECT_EQ(log.lines.back(), "end on target");
    EXPECT_FALSE(source->Dragging());
    EXPECT_EQ(clicks, 0);   // the press started the drag instead
}

// Drags started from code. The first is immediate and is cancelled with Esc once the target has
// reported, so the target's last over-event is a leave. The second is not immediate, with a
// threshold of 3, and ends over a target that refuses it.
TEST(DragDrop, EscOrARefusingTargetEndsWithoutADrop)
{
    FormPtr f = ShownForm("Tažení");
    auto* source = new TPad(f.get(), 20);
    auto* target = new TPad(f.get(), 200);
    {
        DragLog log;
        log.Wire(source, target, true);
        RealMouse(MOUSEEVENTF_MOVE, source->Centre());
        // The condition never holds, so this just pumps for 50 ms, letting the cursor move be
        // handled before BeginDrag.
        PumpUntil([] { return false; }, 50);
        source->BeginDrag(true);
        RealMouse(MOUSEEVENTF_MOVE, target->Centre());
        ASSERT_TRUE(PumpUntil([&] { return !log.lines.empty(); }, 3000));
        INPUT esc[2] = {};
        esc[0].type = esc[1].type = INPUT_KEYBOARD;
        esc[0].ki.wVk = esc[1].ki.wVk = VK_ESCAPE;
        esc[1].ki.dwFlags = KEYEVENTF_KEYUP;
        SendInput(2, esc, sizeof(INPUT));
        ASSERT_TRUE(PumpUntil([&] { return log.lines.back() == "end cancelled"; }, 3000));
        EXPECT_EQ(log.lines.front(), "enter");
        EXPECT_EQ(log.lines[log.lines.size() - 2], "leave");
        EXPECT_FALSE(source->Dragging());
    }
    {
        DragLog log;
        // Wire with accept false does not touch OnDragOver, so the handler from the first block,
        // bound to a log that is gone, is cleared here.
        target->OnDragOver = nullptr;
        log.Wire(source, target, false);   // no OnDragOver: the target refuses
        RealMouse(MOUSEEVENTF_MOVE, source->Centre());
        PumpUntil([] { return false; }, 50);
        source->BeginDrag(false, 3);
        RealMouse(MOUSEEVENTF_MOVE, target->Centre());
        RealMouse(MOUSEEVENTF_LEFTUP);
        ASSERT_TRUE(PumpUntil([&] { return !log.lines.empty(); }, 3000));
        // With no OnDragOver, the target reports nothing and refuses the drop. The release only
        // ends the drag, with a null target.
        EXPECT_EQ(log.lines, std::vector<std::string>{"end cancelled"});
    }
}

// Limits of 300..500 by 200..400. SetBounds at 120x90 is raised to 300x200. MoveWindow then goes
// past SetBounds: 900x700 is cut to 500x400, and 350x250 lies inside and stays.
TEST(FormConstraints, SetBoundsAndRealResizesKeepWithinThem)
{
    FormPtr f = ShownForm("Omezení");
    f->Constraints()->SetMinWidth(300);
    f->Constraints()->SetMinHeight(200);
    f->Constraints()->SetMaxWidth(500);
    f->Constraints()->SetMaxHeight(400);

    f->SetBounds(100, 100, 120, 90);
    EXPECT_EQ(f->Width(), 300);
    EXPECT_EQ(f->Height(), 200);

    struct Case { int w, h, wantW, wantH; };
    const Case cases[] = {{120, 90, 300, 200}, {900, 700, 500, 400}, {350, 250, 350, 250}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        // Resized past the form's own SetBounds, as the user's frame drag or another program would.
        MoveWindow(f->Handle(), 100, 100, c.w, c.h, TRUE);
        const SIZE s = WindowSize(f->Handle());
        EXPECT_EQ(s.cx, c.wantW);
        EXPECT_EQ(s.cy, c.wantH);
        EXPECT_EQ(f->Width(), c.wantW);
        EXPECT_EQ(f->Height(), c.wantH);
    }

    // Tightening the limits moves a form that lies outside them at once.
    f->Constraints()->SetMinWidth(450);
    // The form is 350 wide from the last case, so raising the minimum to 450 widens it at once.
    EXPECT_EQ(f->Width(), 450);
    EXPECT_EQ(WindowSize(f->Handle()).cx, 450);
    // A maximum below the minimum takes the minimum with it.
    f->Constraints()->SetMaxWidth(400);
    // Here the minimum is lowered to 400 to match the new maximum.
    EXPECT_EQ(f->Constraints()->MinWidth(), 400);
}

// The loaded Width and Height (200x150) lie under the loaded minimums, yet the form ends at
// 260x180. The limits therefore apply to bounds read before them in the text. Writing the form
// back out includes the constraint.
TEST(FormConstraints, ReadFromFormData)
{
    TForm* f = NewForm<TForm>(nullptr);
    ReadComponentFromText("object Okno: TForm\n  Width = 200\n  Height = 150\n"
                          "  Constraints.MinHeight = 180\n  Constraints.MinWidth = 260\nend\n",
                          f);
    EXPECT_EQ(f->Constraints()->MinWidth(), 260);
    EXPECT_EQ(f->Width(), 260);
    EXPECT_EQ(f->Height(), 180);
    EXPECT_NE(WriteComponentToText(f).find("Constraints.MinWidth = 260"), std::string::npos);
    f->Free();
}

TEST(ThreadMouseHook, RoutesRealMouseInputToItsControlAndGoesWithIt)
{
    FormPtr f = ShownForm("Háček");
    std::vector<UINT> seen;
    HWND seenWindow = nullptr;
    POINT seenPoint{};
    // The callback removes its own hook on the button-up, so removal from inside the hook call
    // must work.
    TThreadMouseHook::Install(f.get(), [&](UINT msg, const MOUSEHOOKSTRUCT& info) {
        if (msg == WM_LBUTTONDOWN || msg == WM_LBUTTONUP) {
            seen.push_back(msg);
            seenWindow = info.hwnd;
            seenPoint = info.pt;
        }
        if (msg == WM_LBUTTONUP)
            TThreadMouseHook::Remove(f.get());   // a pop-up closing from inside the hook
    });
    EXPECT_TRUE(TThreadMouseHook::Active());
    EXPECT_EQ(TThreadMouseHook::Target(), f.get());

    // The click lands 150 pixels right and 120 down from the form's top-left corner, within its
    // 320x240 window.
    RealClick({f->Left() + 150, f->Top() + 120});
    ASSERT_TRUE(PumpUntil([&] { return seen.size() >= 2; }, 3000));
    EXPECT_EQ(seen, (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP}));
    EXPECT_EQ(seenWindow, f->Handle());
    // info.pt is in screen coordinates, so it equals the form's Left plus 150.
    EXPECT_EQ(seenPoint.x, f->Left() + 150);
    EXPECT_FALSE(TThreadMouseHook::Active());

    // Nothing more arrives once it is removed.
    RealClick({f->Left() + 150, f->Top() + 120});
    // The condition never holds. This gives a stray hook call 200 ms to arrive before the count is
    // checked.
    PumpUntil([] { return false; }, 200);
    EXPECT_EQ(seen.size(), 2u);

    // Installed for a control that is destroyed: the hook goes with it.
    TThreadMouseHook::Install(f.get(), [](UINT, const MOUSEHOOKSTRUCT&) {});
    // Destroying the form while its hook is installed must remove the hook and clear the target.
    f.reset();
    EXPECT_FALSE(TThreadMouseHook::Active());
    EXPECT_EQ(TThreadMouseHook::Target(), nullptr);
}

TEST(NoActivatePopup, ShowsTopMostAndTakesClicksWithoutTheActivation)
{
    FormPtr f = ShownForm("Kalendář");
    ASSERT_EQ(GetActiveWindow(), f->Handle());
    auto* popup = new TNoActivatePopup(f.get());
    popup->SetBounds(0, 0, 120, 90);
    int downs = 0;
    popup->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { ++downs; };

    // The popup spans screen x from Left+40 to Left+160 and y from Top+60 to Top+150. The click at
    // (Left+100, Top+100) falls inside it, so it reaches the popup's OnMouseDown. The form stays
    // active and in the foreground through the show, the click and the hide.
    popup->ShowAt(f->Left() + 40, f->Top() + 60);
    EXPECT_TRUE(popup->PoppedUp());
    EXPECT_TRUE(GetWindowLongW(popup->Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_EQ(GetWindow(popup->Handle(), GW_OWNER), f->Handle());
    EXPECT_EQ(GetActiveWindow(), f->Handle());

    RealClick({f->Left() + 100, f->Top() + 100});
    ASSERT_TRUE(PumpUntil([&] { return downs == 1; }, 3000));
    EXPECT_EQ(GetActiveWindow(), f->Handle());
    EXPECT_EQ(GetForegroundWindow(), f->Handle());

    popup->HidePopup();
    EXPECT_FALSE(popup->PoppedUp());
    EXPECT_EQ(GetActiveWindow(), f->Handle());
}
