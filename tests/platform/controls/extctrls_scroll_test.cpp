// The scroll bar control and the scroll box, through scroll messages as the window sends them.
#include "extctrls_test_support.h"
#include "platform/controls/extctrls_scroll.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// What the scroll bar's parent receives when the user works the bar.
void UserScroll(TScrollBar* bar, WORD code, int trackPos = 0)
{
    // The message follows the bar's kind, WM_HSCROLL for a horizontal bar and WM_VSCROLL for a
    // vertical one. lParam carries the bar's own handle, which is how a scroll message names a
    // scroll bar control rather than the window's own bars.
    UINT msg = bar->Kind() == sbHorizontal ? WM_HSCROLL : WM_VSCROLL;
    // The track position goes in the high word of wParam, cut to 16 bits. Every call in this file
    // leaves it at 0.
    SendMessageW(bar->Parent()->Handle(), msg, MAKEWPARAM(code, static_cast<WORD>(trackPos)),
                 reinterpret_cast<LPARAM>(bar->Handle()));
}

TEST(ScrollBar, ScrollCodesMoveThePositionWithinRange)
{
    TFormFixture form;
    auto* bar = form.Add<TScrollBar>();
    bar->SetKind(sbVertical);
    bar->SetAlign(alRight);
    // Position 50 in a range of 0 to 100, as the SB_TOP and SB_BOTTOM cases expect.
    bar->SetParams(50, 0, 100);
    bar->SetSmallChange(3);
    bar->SetLargeChange(20);
    form->Handle();
    // Aligned to the right, the vertical bar spans the form's client height while keeping a narrow
    // width, so it comes out taller than wide.
    EXPECT_GT(bar->Height(), bar->Width());
    EXPECT_TRUE(GetWindowLongW(bar->Handle(), GWL_STYLE) & SBS_VERT);
    struct Case {
        WORD code;
        int from, expected;
        TScrollCode seen;
    };
    // A line moves by SmallChange and a page by LargeChange: 50 − 3 = 47 and 50 + 20 = 70. The
    // last two cases show the limits holding: 10 − 20 = −10 stops at 0, and 95 + 20 = 115 stops at
    // 100.
    const Case cases[] = {
        {SB_LINEUP, 50, 47, scLineUp}, {SB_LINEDOWN, 50, 53, scLineDown},
        {SB_PAGEUP, 50, 30, scPageUp}, {SB_PAGEDOWN, 50, 70, scPageDown},
        {SB_TOP, 50, 0, scTop},        {SB_BOTTOM, 50, 100, scBottom},
        {SB_PAGEUP, 10, 0, scPageUp},  {SB_PAGEDOWN, 95, 100, scPageDown},
    };
    for (const Case& k : cases) {
        // The start position is set before this round's handler is installed, so only the user's
        // scroll is recorded.
        bar->SetPosition(k.from);
        std::vector<TScrollCode> codes;
        // A new handler each round captures this round's vector, and exactly one OnScroll is
        // expected per message.
        bar->OnScroll = [&](TObject*, TScrollCode code, int&) { codes.push_back(code); };
        UserScroll(bar, k.code);
        EXPECT_EQ(bar->Position(), k.expected) << "code " << k.code << " from " << k.from;
        ASSERT_EQ(codes.size(), 1u);
        EXPECT_EQ(codes[0], k.seen);
        // The native control must agree with Position, so SIF_POS is read back from the window
        // itself through SB_CTL.
        SCROLLINFO si{};
        si.cbSize = sizeof si;
        si.fMask = SIF_POS;
        GetScrollInfo(bar->Handle(), SB_CTL, &si);
        EXPECT_EQ(si.nPos, k.expected);
    }
}

TEST(ScrollBar, OnScrollMayChangeTheTargetAndOnChangeFiresOnlyOnAMove)
{
    TFormFixture form;
    auto* bar = form.Add<TScrollBar>();
    form->Handle();
    std::vector<std::string> log;
    // OnScroll gets the proposed position by reference, so capping it at 40 changes where the bar
    // lands.
    bar->OnScroll = [&](TObject*, TScrollCode, int& pos) {
        log.push_back("scroll " + std::to_string(pos));
        if (pos > 40)
            pos = 40;
    };
    bar->OnChange = [&](TObject*) { log.push_back("change " + std::to_string(bar->Position())); };
    // Starting from 0, the first line down proposes 30, which passes and moves. The second
    // proposes 60, is cut to 40, and OnChange reports 40. SB_ENDSCROLL proposes the current 40,
    // and since nothing moves, no change follows.
    bar->SetSmallChange(30);
    UserScroll(bar, SB_LINEDOWN);
    UserScroll(bar, SB_LINEDOWN);
    UserScroll(bar, SB_ENDSCROLL);
    EXPECT_EQ(log, (std::vector<std::string>{"scroll 30", "change 30", "scroll 60", "change 40", "scroll 40"}));
    // A minimum of 10 above a maximum of 5 is refused, and the failed call leaves the old maximum
    // of 100.
    EXPECT_THROW(bar->SetParams(0, 10, 5), EInvalidOperation);
    EXPECT_EQ(bar->Max(), 100);
}

TEST(ScrollBox, ChildrenGiveTheRangeAndScrollingMovesThem)
{
    TFormFixture form;
    auto* box = form.Add<TScrollBox>();
    box->SetBorderStyle(bsNone);
    box->SetBounds(0, 0, 100, 80);
    auto* child = new TScrollBox(form.get()); // any window control will do
    child->SetParent(box);
    // The child's bottom, 150 + 30 = 180, makes the vertical range. Its right edge at 20 + 30 = 50
    // fits inside the width of 100, so no horizontal bar appears.
    child->SetBounds(20, 150, 30, 30);
    form->Handle();
    EXPECT_EQ(box->VertScrollBar()->ScrollRange(), 180);
    EXPECT_TRUE(box->VertScrollBar()->IsScrollBarVisible());
    EXPECT_FALSE(box->HorzScrollBar()->IsScrollBarVisible());
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_RANGE | SIF_PAGE;
    GetScrollInfo(box->Handle(), SB_VERT, &si);
    // The native range counts from zero inclusively, so a range of 180 shows as nMax 179. The page
    // is the visible client height.
    EXPECT_EQ(si.nMax, 179);
    EXPECT_EQ(static_cast<int>(si.nPage), box->ClientHeight());

    // Scrolling by 40 moves the child up by the same amount: 150 − 40 = 110.
    box->VertScrollBar()->SetPosition(40);
    EXPECT_EQ(child->Top(), 110);
    // The window's own scroll messages: a line is the increment, the bottom is the end of the range.
    SendMessageW(box->Handle(), WM_VSCROLL, SB_LINEDOWN, 0);
    // The line increment here is 8, so 40 becomes 48 and the child moves to 150 − 48 = 102.
    EXPECT_EQ(box->VertScrollBar()->Position(), 48);
    EXPECT_EQ(child->Top(), 102);
    SendMessageW(box->Handle(), WM_VSCROLL, SB_BOTTOM, 0);
    // The furthest position is the range minus the page, which puts the child's bottom edge on the
    // client's bottom.
    EXPECT_EQ(box->VertScrollBar()->Position(), 180 - box->ClientHeight());
    EXPECT_EQ(child->Top() + child->Height(), box->ClientHeight());
    box->VertScrollBar()->SetPosition(1000); // beyond the end: kept at the end
    EXPECT_EQ(box->VertScrollBar()->Position(), 180 - box->ClientHeight());
    SendMessageW(box->Handle(), WM_VSCROLL, SB_TOP, 0);
    // Back at position 0, the child returns to its own top of 150.
    EXPECT_EQ(child->Top(), 150);
    // A fixed range wins over the children; growing the box past it takes the bar away.
    box->VertScrollBar()->SetRange(300);
    EXPECT_EQ(box->VertScrollBar()->ScrollRange(), 300);
    box->VertScrollBar()->SetPosition(200);
    // Once the client height covers the whole range of 300, the position drops to 0 and the child
    // is back at 150.
    box->SetHeight(400);
    EXPECT_EQ(box->VertScrollBar()->Position(), 0);
    EXPECT_EQ(child->Top(), 150);
    EXPECT_FALSE(box->VertScrollBar()->IsScrollBarVisible());
}

TEST(ScrollBox, ScrollInViewBringsAChildIntoSight)
{
    TFormFixture form;
    auto* box = form.Add<TScrollBox>();
    box->SetBorderStyle(bsNone);
    box->SetBounds(0, 0, 100, 100);
    auto* a = new TScrollBox(form.get());
    a->SetParent(box);
    a->SetBounds(0, 0, 20, 20);
    auto* b = new TScrollBox(form.get());
    b->SetParent(box);
    b->SetBounds(250, 300, 20, 20);
    form->Handle();
    // b at 250, 300 lies far outside the 100 x 100 client. Afterwards it must sit inside it
    // horizontally and end above the client's bottom.
    box->ScrollInView(b);
    EXPECT_GE(b->Left(), 0);
    EXPECT_LE(b->Left() + b->Width(), box->ClientWidth());
    EXPECT_LE(b->Top() + b->Height(), box->ClientHeight());
    // Scrolling back to a at the origin returns both offsets to zero.
    box->ScrollInView(a);
    EXPECT_EQ(a->Left(), 0);
    EXPECT_EQ(a->Top(), 0);
}

} // namespace
