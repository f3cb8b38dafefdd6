// Grids driven as a user drives them: keys through the message loop, clicks and scroll-bar messages.
#include "grid_fixture.h"

#include <vector>

namespace {

// Drives a shown string grid the way a user would, then checks the current cell, the selection,
// the scroll position and the cell texts. Keys and characters go through GridForm's helpers, while
// mouse and scroll messages are sent straight to the grid's window. Keys reach whichever control
// holds the focus, so once the in-place editor opens they go to the editor rather than the grid.
// EditGrid turns on editing and logs every text the grid stores through OnSetEditText; PickGrid
// adds a drop-down list for column 2 only. The tests start at the first movable cell, column 1,
// row 1, behind one fixed row and one fixed column.
TEST(GridKeys, NavigationMovesTheCurrentCellAndKeepsItShown)
{
    GridForm g(12, 60);
    TStringGrid* grid = g.grid;
    grid->SetOptions(grid->Options() + TGridOptions{goTabs});
    struct Step {
        WORD key;
        TShiftState shift;
        int col, row;
    };
    // The expected cells are evaluated when the array is built, before any key is pressed, so
    // VisibleRowCount and TopRow here are those of the unscrolled grid.
    const Step steps[] = {
        {VK_RIGHT, {}, 2, 1},
        {VK_DOWN, {}, 2, 2},
        {VK_UP, {}, 2, 1},
        {VK_UP, {}, 2, 1}, // no moving into the fixed row
        {VK_END, {}, 11, 1},
        {VK_HOME, {}, 1, 1},
        {VK_NEXT, {}, 1, 1 + grid->VisibleRowCount()},
        {VK_END, {ssCtrl}, 11, 59},
        {VK_PRIOR, {ssCtrl}, 11, grid->TopRow()},
        {VK_HOME, {ssCtrl}, 1, 1},
        {VK_TAB, {ssShift}, 1, 1}, // nothing before the first cell
        {VK_LEFT, {}, 1, 1},
    };
    for (const Step& s : steps) {
        g.Key(s.key, s.shift);
        int expectedRow = s.row;
        // Ctrl+PgUp goes to the top row of the view as it stands after the key, which the value
        // captured at construction cannot know, so the row is read again.
        if (s.key == VK_PRIOR && s.shift.Contains(ssCtrl))
            expectedRow = grid->TopRow();
        EXPECT_EQ(grid->Col(), s.col) << "key " << s.key;
        EXPECT_EQ(grid->Row(), expectedRow) << "key " << s.key;
        // Every move must scroll as needed, so that the new current cell is fully visible.
        EXPECT_TRUE(g.CurrentShown()) << "key " << s.key;
    }
    // Tab runs along the row and on into the next one.
    grid->SetCol(11);
    grid->SetRow(3);
    // Tab from the last column wraps to the first movable column of the next row, and Shift+Tab
    // undoes that.
    g.Key(VK_TAB);
    EXPECT_EQ(grid->Col(), 1);
    EXPECT_EQ(grid->Row(), 4);
    EXPECT_TRUE(g.CurrentShown());
    g.Key(VK_TAB, {ssShift});
    EXPECT_EQ(grid->Col(), 11);
    EXPECT_EQ(grid->Row(), 3);
}

TEST(GridKeys, ShiftExtendsARangeAndPlainKeysCollapseIt)
{
    GridForm g;
    TStringGrid* grid = g.grid;
    // From 1,1, Shift+Down and Shift+Right stretch the range to 2,2 while the anchor stays at 1,1;
    // TGridRect lists left, top, right, bottom.
    g.Key(VK_DOWN, {ssShift});
    g.Key(VK_RIGHT, {ssShift});
    EXPECT_EQ(grid->Selection(), (TGridRect{1, 1, 2, 2}));
    // A plain key collapses the range to the new current cell, 2,3.
    g.Key(VK_DOWN);
    EXPECT_EQ(grid->Selection(), (TGridRect{2, 3, 2, 3}));
    // Row selection widens the range to every movable column, 1 to 5 of the default six.
    grid->SetOptions(grid->Options() + TGridOptions{goRowSelect});
    EXPECT_EQ(grid->Selection(), (TGridRect{1, 3, 5, 3}));
}

TEST(GridScrolling, ScrollBarsMoveTheViewAndFollowTheCurrentCell)
{
    GridForm g(12, 60);
    TStringGrid* grid = g.grid;
    HWND h = grid->Handle();
    // One line down moves TopRow from 1 to 2; the scroll position counts from the first movable
    // row, so it reads 1.
    SendMessageW(h, WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(grid->TopRow(), 2);
    EXPECT_EQ(GetScrollPos(h, SB_VERT), 1);
    SendMessageW(h, WM_VSCROLL, SB_PAGEDOWN, 0);
    EXPECT_EQ(grid->TopRow(), 2 + grid->VisibleRowCount());
    // Scrolled to the far right, column 11 is the last one shown, and the horizontal position
    // again equals LeftCol minus the one fixed column.
    SendMessageW(h, WM_HSCROLL, SB_BOTTOM, 0);
    EXPECT_EQ(grid->LeftCol() + grid->VisibleColCount() - 1, 11);
    EXPECT_EQ(GetScrollPos(h, SB_HORZ), grid->LeftCol() - 1);
    // Scrolling alone leaves the current cell; moving it brings the view back.
    EXPECT_EQ(grid->Row(), 1);
    // Moving the current cell from row 1 to 2 scrolls the view back to show it, and the scroll bar
    // follows.
    g.Key(VK_DOWN);
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_TRUE(g.CurrentShown());
    EXPECT_EQ(GetScrollPos(h, SB_VERT), grid->TopRow() - 1);
}

TEST(GridMouse, ClicksSelectTheCellUnderThePointer)
{
    GridForm g(12, 60);
    TStringGrid* grid = g.grid;
    std::vector<std::pair<int, int>> asked;
    // Logs every cell the grid asks about and refuses column 3.
    grid->OnSelectCell = [&](TObject*, int c, int r, bool& can) {
        asked.emplace_back(c, r);
        can = c != 3;
    };
    g.ClickCell(2, 3);
    EXPECT_EQ(grid->Col(), 2);
    EXPECT_EQ(grid->Row(), 3);
    // Scrolls so that cell 5,22 is on screen; ClickCell fails the test for a cell with no
    // rectangle.
    grid->SetTopRow(20);
    grid->SetLeftCol(4);
    g.ClickCell(5, 22);
    EXPECT_EQ(grid->Col(), 5);
    EXPECT_EQ(grid->Row(), 22);
    g.ClickCell(0, 21); // a fixed cell selects nothing
    EXPECT_EQ(grid->Row(), 22);
    // Brings column 3 back into view, so that its click reaches the handler.
    grid->SetLeftCol(1);
    g.ClickCell(3, 21); // refused by OnSelectCell
    EXPECT_EQ(grid->Col(), 5);
    EXPECT_EQ(asked.back(), std::make_pair(3, 21));
    // Shift+click stretches a range from the current cell.
    TRect r = grid->CellRect(2, 23);
    // Shift+click keeps the current cell 5,22 as the anchor, so the range covers columns 2 to 5
    // and rows 22 to 23.
    g.Click(r.Left + 3, r.Top + 3, MK_SHIFT);
    EXPECT_EQ(grid->Selection(), (TGridRect{2, 22, 5, 23}));
}

TEST(GridMouse, DraggingATitleBorderSizesAndATitleMovesTheColumn)
{
    GridForm g(5, 5);
    TStringGrid* grid = g.grid;
    grid->SetOptions(grid->Options() + TGridOptions{goColSizing, goColMoving});
    grid->SetCells(1, 1, "A");
    grid->SetCells(3, 1, "C");
    HWND h = grid->Handle();
    TRect r1 = grid->CellRect(1, 0);
    // Pressing on the right edge of column 1's title and dragging 30 pixels widens the column from
    // the default 64 to 94.
    SendMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(r1.Right, 5));
    SendMessageW(h, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(r1.Right + 30, 5));
    SendMessageW(h, WM_LBUTTONUP, 0, MAKELPARAM(r1.Right + 30, 5));
    EXPECT_EQ(grid->ColWidths(1), 64 + 30);

    int from = -1, to = -1;
    grid->OnColumnMoved = [&](TObject*, int f, int t) {
        from = f;
        to = t;
    };
    TRect title1 = grid->CellRect(1, 0), title3 = grid->CellRect(3, 0);
    // Pressing on column 1's title and releasing over column 3's, with no move message between,
    // moves the column to 3; the column that was at 3 shifts left to 2.
    SendMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(title1.Left + 10, 5));
    SendMessageW(h, WM_LBUTTONUP, 0, MAKELPARAM(title3.Left + 10, 5));
    EXPECT_EQ(from, 1);
    EXPECT_EQ(to, 3);
    EXPECT_EQ(grid->Cells(3, 1), "A");
    EXPECT_EQ(grid->Cells(2, 1), "C");
    EXPECT_EQ(grid->ColWidths(3), 94); // the width goes with its column

    // Rows move by their fixed cell the same way.
    grid->SetOptions(grid->Options() + TGridOptions{goRowMoving});
    int rowFrom = -1, rowTo = -1;
    grid->OnRowMoved = [&](TObject*, int f, int t) {
        rowFrom = f;
        rowTo = t;
    };
    TRect head1 = grid->CellRect(0, 1), head3 = grid->CellRect(0, 3);
    // Dragging row 1's fixed cell onto row 3 moves the row, so A, now in column 3, ends up at row
    // 3.
    SendMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, head1.Top + 5));
    SendMessageW(h, WM_LBUTTONUP, 0, MAKELPARAM(5, head3.Top + 5));
    EXPECT_EQ(rowFrom, 1);
    EXPECT_EQ(rowTo, 3);
    EXPECT_EQ(grid->Cells(3, 3), "A");
}

// ---- The in-place editor ---------------------------------------------------------------------------------
struct EditGrid : GridForm {
    // Each stored text as column,row=value, in the order stored.
    std::vector<std::string> stored;
    EditGrid() : GridForm(6, 30)
    {
        grid->SetOptions(grid->Options() + TGridOptions{goEditing});
        grid->OnSetEditText = [this](TObject*, int c, int r, const std::string& v) {
            stored.push_back(std::to_string(c) + "," + std::to_string(r) + "=" + v);
        };
    }
};

TEST(GridEditor, TypingOpensTheEditorAndMovingOnStoresTheText)
{
    EditGrid g;
    TStringGrid* grid = g.grid;
    // Typing a character on a cell opens the editor with that character; the cell keeps its old
    // text until the editor is left.
    g.Type("Nájem");
    ASSERT_TRUE(g.Editing());
    EXPECT_EQ(grid->InplaceEditor()->Text(), "Nájem");
    EXPECT_EQ(grid->Cells(1, 1), "");
    // Down stores the text, closes the editor, moves on and gives the focus back to the grid.
    g.Key(VK_DOWN);
    EXPECT_FALSE(g.Editing());
    EXPECT_EQ(grid->Cells(1, 1), "Nájem");
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_EQ(g.stored, std::vector<std::string>{"1,1=Nájem"});
    EXPECT_EQ(GetFocus(), grid->Handle());

    // F2 edits the text already there; Enter stores and closes.
    grid->SetCells(2, 2, "100");
    g.Key(VK_RIGHT);
    // F2 opens the editor on the cell's current text; End then puts the caret after it, so the
    // typed 5 is appended.
    g.Key(VK_F2);
    ASSERT_TRUE(g.Editing());
    EXPECT_EQ(grid->InplaceEditor()->Text(), "100");
    g.Key(VK_END);
    g.Type("5");
    g.Key(VK_RETURN);
    EXPECT_FALSE(g.Editing());
    EXPECT_EQ(grid->Cells(2, 2), "1005");
    EXPECT_EQ(grid->Row(), 2);
    // Opening and closing without a change stores nothing.
    g.Key(VK_RETURN);
    EXPECT_TRUE(g.Editing());
    g.Key(VK_RETURN);
    EXPECT_EQ(g.stored.size(), 2u);
}

TEST(GridEditor, EscapeThrowsAwayWhatWasTyped)
{
    EditGrid g;
    TStringGrid* grid = g.grid;
    grid->SetCells(1, 1, "Plyn");
    g.Key(VK_F2);
    g.Type("xyz");
    // Escape drops the typing and closes the editor without calling OnSetEditText.
    g.Key(VK_ESCAPE);
    EXPECT_FALSE(g.Editing());
    EXPECT_EQ(grid->Cells(1, 1), "Plyn");
    EXPECT_TRUE(g.stored.empty());
    g.Key(VK_DOWN); // moving on after Esc stores nothing either
    EXPECT_EQ(grid->Cells(1, 1), "Plyn");
    EXPECT_TRUE(g.stored.empty());
}

TEST(GridEditor, TextReachesTheCellWhenTheFocusLeavesTheGrid)
{
    EditGrid g;
    TStringGrid* grid = g.grid;
    // A second control below the grid, which ends 200 pixels down, to take the focus.
    auto* other = new TEdit(g.form);
    other->SetParent(g.form);
    other->SetTop(220);
    g.Type("Voda");
    ASSERT_TRUE(g.Editing());
    // Moving the focus away stores the editor's text even without a key.
    other->SetFocus();
    Application()->ProcessMessages();
    EXPECT_EQ(grid->Cells(1, 1), "Voda");
}

TEST(GridEditor, EnterReachesTheDefaultButtonOnlyWhenNothingIsEdited)
{
    EditGrid g;
    TStringGrid* grid = g.grid;
    auto* ok = new TButton(g.form);
    ok->SetParent(g.form);
    ok->SetTop(220);
    ok->SetDefault(true);
    int clicks = 0;
    ok->OnClick = [&](TObject*) { ++clicks; };
    grid->SetFocus();
    Application()->ProcessMessages();
    g.Type("Voda");
    // The first Enter only stores the text and closes the editor; the default button is clicked
    // only by the second Enter, which finds no editor open.
    g.Key(VK_RETURN);
    EXPECT_EQ(grid->Cells(1, 1), "Voda");
    EXPECT_EQ(clicks, 0);
    g.Key(VK_RETURN);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(g.Editing());
}

TEST(GridEditor, ACellThatRefusesTheTextKeepsTheEditorAndTheText)
{
    EditGrid g;
    TStringGrid* grid = g.grid;
    bool refuse = true;
    // Throws while refuse is set, standing for a cell whose value fails to convert.
    grid->OnSetEditText = [&](TObject*, int, int, const std::string&) {
        if (refuse)
            throw EConvertError("'abc' není platné číslo");
    };
    g.Type("abc");
    // Perform delivers the key within this call, so the exception from OnSetEditText reaches
    // EXPECT_THROW; the row, the open editor and the typed text must all survive it.
    EXPECT_THROW(
        {
            WORD key = VK_DOWN;
            grid->InplaceEditor()->Perform(WM_KEYDOWN, key, 0);
        },
        EConvertError);
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_TRUE(g.Editing());
    EXPECT_EQ(grid->InplaceEditor()->Text(), "abc");
    refuse = false;
    // Once the text is accepted, the same key stores it and moves on.
    g.Key(VK_DOWN);
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_EQ(grid->Cells(1, 1), "abc");
}

TEST(GridEditor, AnEditorThatAlwaysShowsFollowsTheCurrentCell)
{
    EditGrid g;
    TStringGrid* grid = g.grid;
    grid->SetCells(1, 2, "Plyn");
    // With the editor always shown, it opens at once, takes the focus and moves with the current
    // cell, showing each cell's text.
    grid->SetOptions(grid->Options() + TGridOptions{goAlwaysShowEditor});
    Application()->ProcessMessages();
    ASSERT_TRUE(g.Editing());
    EXPECT_EQ(GetFocus(), grid->InplaceEditor()->Handle());
    g.Type("Nájem");
    g.Key(VK_DOWN);
    EXPECT_EQ(grid->Cells(1, 1), "Nájem");
    ASSERT_TRUE(g.Editing());
    EXPECT_EQ(grid->InplaceEditor()->Text(), "Plyn");
    // The editor sits on the new cell's rectangle.
    EXPECT_EQ(grid->InplaceEditor()->Left(), grid->CellRect(1, 2).Left);
    EXPECT_EQ(grid->InplaceEditor()->Top(), grid->CellRect(1, 2).Top);
    // Left and Right leave the cell only from the ends of its text.
    g.Key(VK_END);
    // Right leaves the cell only when the caret is at the end of the text, hence End first.
    g.Key(VK_RIGHT);
    EXPECT_EQ(grid->Col(), 2);
    // Data changed under the editor: it shows the new value.
    grid->SetCells(2, 2, "nový");
    // InvalidateEditor reloads the editor from the cell that was changed underneath it.
    grid->InvalidateEditor();
    EXPECT_EQ(grid->InplaceEditor()->Text(), "nový");
    // Esc takes the typing back but the editor stays.
    g.Type("x");
    // Escape restores the cell's text but, with the editor always shown, keeps the editor open.
    g.Key(VK_ESCAPE);
    EXPECT_TRUE(g.Editing());
    EXPECT_EQ(grid->InplaceEditor()->Text(), "nový");
}

// ---- Pick lists ------------------------------------------------------------------------------------------
struct PickGrid : EditGrid {
    PickGrid()
    {
        // Column 2 gets a pick list, and every other column a plain editor.
        grid->OnGetEditStyle = [](TObject*, int c, int, TEditStyle& s) { s = c == 2 ? esPickList : esSimple; };
        grid->OnGetPickListItems = [](TObject*, int, int, TStrings* items) {
            items->Add("Nájem");
            items->Add("Plyn");
            items->Add("Elektřina");
        };
    }
    // Null while the grid's editor is not a list editor.
    TInplaceEditList* Editor() const { return dynamic_cast<TInplaceEditList*>(grid->InplaceEditor()); }
};

TEST(GridPickList, ChosenValueGoesIntoTheCell)
{
    PickGrid g;
    TStringGrid* grid = g.grid;
    g.Key(VK_RIGHT);
    g.Key(VK_F2);
    TInplaceEditList* e = g.Editor();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->EditStyle(), esPickList);
    // Alt+Down opens the list while the keyboard stays in the editor; the list opens right under
    // the editor, aligned with its left edge.
    g.Key(VK_DOWN, {ssAlt});
    ASSERT_TRUE(e->ListVisible());
    HWND list = e->ActiveList()->Handle();
    EXPECT_TRUE(IsWindowVisible(list));
    EXPECT_EQ(GetFocus(), e->Handle()); // the editor keeps the keyboard
    // The list opens under the cell.
    RECT lr, er;
    GetWindowRect(list, &lr);
    GetWindowRect(e->Handle(), &er);
    EXPECT_EQ(lr.top, er.bottom);
    EXPECT_EQ(lr.left, er.left);

    // Two Down presses end on Plyn, the second item, and Enter takes it into the cell and closes
    // the list.
    g.Key(VK_DOWN);
    g.Key(VK_DOWN);
    g.Key(VK_RETURN);
    EXPECT_FALSE(e->ListVisible());
    EXPECT_FALSE(IsWindowVisible(list));
    EXPECT_EQ(grid->Cells(2, 1), "Plyn");

    // Esc closes the list and leaves the cell alone; a click on an item takes it.
    g.Key(VK_F4);
    ASSERT_TRUE(e->ListVisible());
    g.Key(VK_ESCAPE);
    EXPECT_FALSE(e->ListVisible());
    EXPECT_EQ(grid->Cells(2, 1), "Plyn");
    EXPECT_TRUE(g.Editing());
    g.Key(VK_F4);
    TRect item = e->ActiveList()->ItemRect(2);
    // A click on item 2 takes Elektřina and closes the list, with the focus back in the editor.
    SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(item.Left + 2, item.Top + 2));
    SendMessageW(list, WM_LBUTTONUP, 0, MAKELPARAM(item.Left + 2, item.Top + 2));
    Application()->ProcessMessages();
    EXPECT_FALSE(e->ListVisible());
    EXPECT_EQ(grid->Cells(2, 1), "Elektřina");
    EXPECT_EQ(GetFocus(), e->Handle());

    // Other columns get a plain editor.
    g.Key(VK_ESCAPE);
    EXPECT_EQ(grid->Cells(2, 1), "Elektřina");
    g.Key(VK_LEFT);
    g.Key(VK_F2);
    // The same editor object serves column 1 and switches to the plain style there, where Alt+Down
    // opens nothing.
    EXPECT_EQ(e->EditStyle(), esSimple);
    g.Key(VK_DOWN, {ssAlt});
    EXPECT_FALSE(e->ListVisible());
}

TEST(GridPickList, TheButtonOpensTheListAndLeavingTheEditorClosesIt)
{
    PickGrid g;
    g.Key(VK_RIGHT);
    g.Key(VK_F2);
    TInplaceEditList* e = g.Editor();
    ASSERT_NE(e, nullptr);
    // The middle of the drop-down button at the right end of the editor.
    int x = e->Width() - e->ButtonWidth() / 2;
    SendMessageW(e->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, 3));
    SendMessageW(e->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(x, 3));
    ASSERT_TRUE(e->ListVisible());
    // Moving the focus out of the editor closes the list and hides its window.
    g.grid->SetFocus();
    Application()->ProcessMessages();
    EXPECT_FALSE(e->ListVisible());
    EXPECT_FALSE(IsWindowVisible(e->ActiveList()->Handle()));
    // The form goes while the editor is open and its list is down.
    g.Key(VK_F2);
    g.Key(VK_F4);
    EXPECT_TRUE(e->ListVisible());
}

} // namespace
