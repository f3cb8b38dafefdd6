// The docking model: leaving and entering a dock, dragging within it, the probes that find a dock, and the
// grab offset of a toolbar pulled off its dock.
#include "controls/misc/toolbar_dock_model.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

// Rectangles in failure messages.
void PrintTo(const TRect& r, std::ostream* os)
{
    *os << "(" << r.Left << "," << r.Top << "," << r.Right << "," << r.Bottom << ")";
}

namespace {

// Builds a model straight from its public fields. Vertical defaults to false, so a dock is
// horizontal with rows unless told otherwise.
TToolDockModel Dock(int Width, int Height, std::vector<TRect> Bars, bool Vertical = false)
{
    TToolDockModel m;
    m.Vertical = Vertical;
    m.Width = Width;
    m.Height = Height;
    m.Bars = std::move(Bars);
    return m;
}

void ExpectDock(const TToolDockModel& m, int Width, int Height, const std::vector<TRect>& Bars)
{
    EXPECT_EQ(m.Width, Width);
    EXPECT_EQ(m.Height, Height);
    // ASSERT rather than EXPECT stops the check before it indexes past the shorter list.
    ASSERT_EQ(m.Bars.size(), Bars.size());
    for (size_t i = 0; i < Bars.size(); ++i)
        EXPECT_EQ(m.Bars[i], Bars[i]) << "bar " << i;
}

}  // namespace

// Leaving: only a toolbar alone in its row takes the row with it; the rows beyond move back.
TEST(ToolDockModel, RemoveShrinksOnlyAnEmptiedRow)
{
    // Each case gives the dock, the index of the leaving bar, the expected size and the remaining
    // bars in their new places.
    struct Case {
        const char* name;
        TToolDockModel dock;
        size_t leaving;
        int width, height;
        std::vector<TRect> rest;
    };
    // In the first case the 29-high top row goes, so the height drops from 85 to 56 and the others
    // move up 29. In the middle case 30 goes (85 to 55) and the bar at 59 moves to 29. A bar
    // sharing its row leaves both the height and its neighbour's x of 100 unchanged. In the column
    // case the width drops from 52 to 26.
    const std::vector<Case> cases = {
        {"alone in the top row", Dock(400, 85, {Bounds(0, 0, 300, 29), Bounds(0, 29, 200, 30), Bounds(0, 59, 100, 26)}),
         0, 400, 56, {Bounds(0, 0, 200, 30), Bounds(0, 30, 100, 26)}},
        {"alone in the middle row", Dock(400, 85, {Bounds(0, 0, 300, 29), Bounds(0, 29, 200, 30), Bounds(0, 59, 100, 26)}),
         1, 400, 55, {Bounds(0, 0, 300, 29), Bounds(0, 29, 100, 26)}},
        {"sharing its row", Dock(400, 56, {Bounds(0, 0, 100, 26), Bounds(100, 0, 120, 26), Bounds(0, 26, 90, 30)}),
         0, 400, 56, {Bounds(100, 0, 120, 26), Bounds(0, 26, 90, 30)}},
        {"the last of the dock", Dock(400, 26, {Bounds(0, 0, 100, 26)}), 0, 400, 0, {}},
        {"alone in a left column", Dock(52, 300, {Bounds(0, 0, 26, 100), Bounds(26, 0, 26, 80)}, true),
         0, 26, 300, {Bounds(0, 0, 26, 80)}},
    };
    // Each case is taken by value, so Remove changes a copy of that case's dock.
    for (Case c : cases) {
        SCOPED_TRACE(c.name);
        c.dock.Remove(c.leaving);
        ExpectDock(c.dock, c.width, c.height, c.rest);
    }
}

// Entering: a new row at the dock's end, and the dock grows by it (also an empty, zero-size dock).
TEST(ToolDockModel, AddPutsTheToolbarInANewRowAtTheEnd)
{
    struct Case {
        const char* name;
        TToolDockModel dock;
        TSize size;
        int along;
        int width, height;
        TRect placed;
    };
    // Below one row, the 30-high bar lands at y 29 and the height becomes 29 + 30 = 59. The along
    // value is the offset in the new row: x 15 in the empty dock, and y 40 in the column dock,
    // whose width grows from 26 to 52.
    const std::vector<Case> cases = {
        {"below one row", Dock(400, 29, {Bounds(0, 0, 300, 29)}), {200, 30}, 0, 400, 59, Bounds(0, 29, 200, 30)},
        {"into an empty dock", Dock(400, 0, {}), {200, 26}, 15, 400, 26, Bounds(15, 0, 200, 26)},
        {"into a right column", Dock(26, 300, {Bounds(0, 0, 26, 100)}, true), {26, 120}, 40, 52, 300,
         Bounds(26, 40, 26, 120)},
    };
    for (Case c : cases) {
        SCOPED_TRACE(c.name);
        const size_t i = c.dock.Add(c.size, c.along);
        EXPECT_EQ(c.dock.Bars[i], c.placed);
        EXPECT_EQ(c.dock.Width, c.width);
        EXPECT_EQ(c.dock.Height, c.height);
    }
}

// Dragging inside the dock: along the row (kept inside), pushing in a row, into another row, swapping rows.
TEST(ToolDockModel, DragWithinRearrangesTheDock)
{
    struct Case {
        const char* name;
        TToolDockModel dock;
        TPoint point, grab;   // the mouse in dock coordinates; the press point in the dragged toolbar
        int height;
        std::vector<TRect> bars;
    };
    // The bar's new start is the point minus the grab, 60 - 10 = 50 in the first case. In the next
    // cases 380 is held to 400 - 100 = 300 and -5 to 0. A wanted 50 becomes 120 - 100 = 20 because
    // of the bar ahead, and 80 becomes 100 because of the bar behind.
    const std::vector<Case> cases = {
        {"along the row", Dock(400, 26, {Bounds(0, 0, 100, 26)}), {60, 10}, {10, 10}, 26, {Bounds(50, 0, 100, 26)}},
        {"kept inside the right end", Dock(400, 26, {Bounds(0, 0, 100, 26)}), {390, 10}, {10, 10}, 26,
         {Bounds(300, 0, 100, 26)}},
        {"kept inside the left end", Dock(400, 26, {Bounds(50, 0, 100, 26)}), {5, 10}, {10, 10}, 26,
         {Bounds(0, 0, 100, 26)}},
        {"stopped by the next toolbar's edge", Dock(400, 26, {Bounds(120, 0, 100, 26), Bounds(0, 0, 100, 26)}),
         {60, 10}, {10, 10}, 26, {Bounds(120, 0, 100, 26), Bounds(20, 0, 100, 26)}},
        {"stopped by the previous toolbar's right edge",
         Dock(400, 26, {Bounds(0, 0, 100, 26), Bounds(150, 0, 100, 26)}), {90, 10}, {10, 10}, 26,
         {Bounds(0, 0, 100, 26), Bounds(100, 0, 100, 26)}},
        {"a wide toolbar pushes the next one on by its own width",
         Dock(400, 26, {Bounds(100, 0, 80, 26), Bounds(0, 0, 150, 26)}), {15, 10}, {10, 10}, 26,
         {Bounds(180, 0, 80, 26), Bounds(0, 0, 150, 26)}},
        {"up into the row above, after its last toolbar",
         Dock(400, 52, {Bounds(0, 0, 120, 26), Bounds(0, 26, 100, 26)}), {10, 12}, {10, 10}, 26,
         {Bounds(0, 0, 120, 26), Bounds(120, 0, 100, 26)}},
        {"down into the row below, before its first toolbar",
         Dock(400, 52, {Bounds(150, 26, 100, 26), Bounds(0, 0, 100, 26)}), {10, 40}, {10, 10}, 26,
         {Bounds(150, 0, 100, 26), Bounds(0, 0, 100, 26)}},
        {"rows of other heights change places",
         Dock(400, 59, {Bounds(0, 0, 300, 29), Bounds(0, 29, 200, 30)}), {10, 10}, {10, 10}, 59,
         {Bounds(0, 30, 300, 29), Bounds(0, 0, 200, 30)}},
        {"a row that is full changes places",
         Dock(300, 52, {Bounds(0, 0, 250, 26), Bounds(0, 26, 200, 26)}), {10, 5}, {10, 10}, 52,
         {Bounds(0, 26, 250, 26), Bounds(0, 0, 200, 26)}},
        {"the middle line not crossed keeps the rows",
         Dock(400, 52, {Bounds(0, 0, 120, 26), Bounds(0, 26, 100, 26)}), {10, 16}, {10, 10}, 52,
         {Bounds(0, 0, 120, 26), Bounds(0, 26, 100, 26)}},
    };
    // The width is read before the drag because every case expects it unchanged; the dragged bar
    // is always the last one in Bars.
    for (Case c : cases) {
        SCOPED_TRACE(c.name);
        const int width = c.dock.Width;
        c.dock.DragWithin(c.dock.Bars.size() - 1, c.point, c.grab);
        ExpectDock(c.dock, width, c.height, c.bars);
    }
}

// The rows swap with the rows between them shifting, and a vertical dock works in columns.
TEST(ToolDockModel, ArrangeSwapsDistantRowsAndColumns)
{
    // Arrange(2, 0) moves the third row to the front. With heights 26, 30 and 29 in the new order,
    // the rows start at 0, 26 and 56, and the dock keeps its 85.
    TToolDockModel rows = Dock(400, 85, {Bounds(0, 0, 300, 29), Bounds(0, 29, 380, 30), Bounds(0, 59, 350, 26)});
    rows.Arrange(2, 0);
    ExpectDock(rows, 400, 85, {Bounds(0, 56, 300, 29), Bounds(0, 26, 380, 30), Bounds(0, 0, 350, 26)});

    TToolDockModel columns = Dock(52, 300, {Bounds(0, 0, 26, 100), Bounds(26, 0, 26, 100)}, true);
    // The second column's bar joins the first column at y 150 - 10 = 140, which empties its own
    // column and shrinks the width from 52 to 26.
    columns.DragWithin(1, Point(10, 150), Point(10, 10));
    ExpectDock(columns, 26, 300, {Bounds(0, 0, 26, 100), Bounds(0, 140, 26, 100)});
}

TEST(ToolDockModel, ProbesFindTheFirstDockTheyMeet)
{
    // Rect(100, 50, 500, 50) has equal top and bottom, so the first dock has no area. The cases
    // show that a probe still finds it from up to 4 pixels below its line, but not from 5 above.
    const TRect top = Rect(100, 50, 500, 50);      // an empty top dock: zero height
    const TRect bottom = Rect(100, 400, 500, 426);
    struct Case {
        const char* name;
        TPoint at;
        int dock;
    };
    const std::vector<Case> cases = {
        {"on the empty dock's edge line", {300, 50}, 0},
        {"4 pixels below the edge line", {300, 54}, 0},
        {"5 pixels above it", {300, 45}, -1},
        {"inside the bottom dock", {120, 410}, 1},
        {"between the docks", {300, 200}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FindDockIndex(DockProbe(c.at), {top, bottom}), c.dock);
    }
    // A rectangle covering both docks gives 0, the first dock in list order.
    EXPECT_EQ(FindDockIndex(Rect(0, 0, 600, 600), {top, bottom}), 0);
}

TEST(ToolDockModel, GrabOffsetOfAToolbarPulledOff)
{
    // An x of 40 stays 40 in a horizontal dock, while in the vertical case the y of 90 becomes the
    // x.
    EXPECT_EQ(FloatGrabOffset(false, Point(40, 12), 26), Point(40, 20));
    EXPECT_EQ(FloatGrabOffset(false, Point(40, -8), 26), Point(40, 18));
    EXPECT_EQ(FloatGrabOffset(true, Point(7, 90), 26), Point(90, 20));
}
