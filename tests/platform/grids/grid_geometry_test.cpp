// Grid geometry: cell rectangles and hit tests against column widths, line widths and the scroll position;
// shape changes that keep the current cell inside the grid.
#include "grid_fixture.h"

namespace {

TEST(GridGeometry, CellRectAndMouseToCellFollowWidthsAndScrolling)
{
    GridForm g(8, 40);
    TStringGrid* grid = g.grid;
    grid->SetScrollBars(ssNone);
    grid->SetDefaultRowHeight(20);
    grid->SetColWidths(0, 30);
    grid->SetColWidths(2, 90);
    grid->SetGridLineWidth(2);
    // Columns: 0 [0,30) line, 1 [32,96), 2 [98,188), 3 [190,254) ...
    EXPECT_EQ(grid->CellRect(0, 0), Rect(0, 0, 30, 20));
    EXPECT_EQ(grid->CellRect(2, 1), Rect(98, 22, 188, 42));
    EXPECT_EQ(grid->CellRect(3, 2), Rect(190, 44, 254, 64));

    grid->SetLeftCol(3);
    grid->SetTopRow(10);
    ASSERT_EQ(grid->LeftCol(), 3);
    ASSERT_EQ(grid->TopRow(), 10);
    // Fixed cells stay, scrolled-out cells have no rectangle, the rest move left and up.
    EXPECT_EQ(grid->CellRect(0, 0), Rect(0, 0, 30, 20));
    EXPECT_EQ(grid->CellRect(2, 10), TRect{});
    EXPECT_EQ(grid->CellRect(3, 5), TRect{});
    EXPECT_EQ(grid->CellRect(3, 10), Rect(32, 22, 96, 42));
    EXPECT_EQ(grid->CellRect(4, 11), Rect(98, 44, 162, 64));

    struct Case {
        int x, y, col, row;
    };
    const Case cases[] = {
        {0, 0, 0, 0},    {31, 21, 0, 0}, // on the lines: they belong to the cell before
        {32, 22, 3, 10}, {97, 43, 3, 10},   {98, 44, 4, 11}, {29, 50, 0, 11}, // fixed column beside a scrolled row
        {-1, 5, -1, -1}, {5, 5000, -1, -1},
    };
    for (const Case& c : cases) {
        int col = 99, row = 99;
        grid->MouseToCell(c.x, c.y, col, row);
        EXPECT_EQ(col, c.col) << c.x << "," << c.y;
        EXPECT_EQ(row, c.row) << c.x << "," << c.y;
        if (c.col >= 0) {
            TRect r = grid->CellRect(col, row);
            EXPECT_TRUE(c.x >= r.Left && c.x < r.Right + 2 && c.y >= r.Top && c.y < r.Bottom + 2);
        }
    }
}

TEST(GridGeometry, ScrollingStopsWhenTheLastCellIsShown)
{
    GridForm g(20, 100);
    TStringGrid* grid = g.grid;
    grid->SetScrollBars(ssNone);
    grid->SetLeftCol(1000);
    grid->SetTopRow(1000);
    int cw = grid->ClientWidth(), ch = grid->ClientHeight();
    TRect last = grid->CellRect(19, 99);
    ASSERT_GT(last.Width(), 0);
    EXPECT_LE(last.Right, cw);
    EXPECT_LE(last.Bottom, ch);
    // One step further back would leave the last column out of full view.
    EXPECT_GT(last.Right + 1 + grid->DefaultColWidth(), cw);
    EXPECT_EQ(grid->LeftCol() + grid->VisibleColCount() - 1, 19);
    EXPECT_EQ(grid->TopRow() + grid->VisibleRowCount() - 1, 99);
    grid->SetTopRow(-5);
    EXPECT_EQ(grid->TopRow(), grid->FixedRows());
}

TEST(GridGeometry, ShapeChangesKeepTheCurrentCellInside)
{
    GridForm g(6, 30);
    TStringGrid* grid = g.grid;
    grid->SetCells(5, 29, "poslední");
    grid->SetCells(2, 3, "zůstane");
    grid->SetCol(5);
    grid->SetRow(29);
    grid->SetColCount(3);
    grid->SetRowCount(4);
    EXPECT_EQ(grid->Col(), 2);
    EXPECT_EQ(grid->Row(), 3);
    EXPECT_EQ(grid->Cells(2, 3), "zůstane");
    grid->SetColCount(6);
    grid->SetRowCount(30);
    EXPECT_EQ(grid->Cells(5, 29), ""); // cells that went are gone, not brought back

    EXPECT_THROW(grid->SetFixedCols(6), EInvalidGridOperation);
    EXPECT_THROW(grid->ColWidths(6), EInvalidGridOperation);
    EXPECT_THROW(grid->SetCol(7), EInvalidGridOperation);
    grid->SetColCount(1); // fixed columns give way, one column stays movable
    EXPECT_EQ(grid->FixedCols(), 0);
    EXPECT_EQ(grid->Col(), 0);
}

} // namespace
