// The ledger grid: the indicator's markers, marks by clicks that stay on their records, the ledger module's
// marked-row filter and total, the keys, and switching marking on.
#include "controls/misc/db_grid_sinea.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "controls/misc/db_navigator_sinea.h"
#include "ledger_grid_fixture.h"
#include "platform/classes/formdata.h"

namespace {

// Each case fixes the current-row flag, dataset state, mark and sign, and the expected image and
// colour. The sixth argument (clBtnFace) is the fill of unmarked rows and the fifth (clSilver) the
// fill of marked ones. Images 0 to 2 are the current row in browse, edit and insert. Image 3 is a
// marked row elsewhere, and 4 to 6 are marked current rows. -1 means no picture. Turning the sign
// off falls back to the unmarked images but keeps the marked colour.
TEST(SineaIndicator, ImageAndColourForEveryRowState)
{
    struct Case {
        bool current;
        TDataSetState state;
        bool marked;
        bool signum;
        int image;
        TColor color;
    };
    const Case cases[] = {
        {false, dsBrowse, false, true, -1, clBtnFace},
        {true, dsBrowse, false, true, 0, clBtnFace},
        {true, dsEdit, false, true, 1, clBtnFace},
        {true, dsInsert, false, true, 2, clBtnFace},
        {false, dsBrowse, true, true, 3, clSilver}, // a marked row elsewhere: the check
        {true, dsBrowse, true, true, 4, clSilver},
        {true, dsEdit, true, true, 5, clSilver},
        {true, dsInsert, true, true, 6, clSilver},
        {false, dsBrowse, true, false, -1, clSilver}, // without the sign only the colour
        {true, dsEdit, true, false, 1, clSilver},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.current << " " << c.state << " " << c.marked << " " << c.signum);
        TSineaIndicator ind = SineaIndicator(c.current, c.state, c.marked, c.signum, clSilver, clBtnFace);
        EXPECT_EQ(ind.ImageIndex, c.image);
        EXPECT_EQ(ind.Color, c.color);
    }
}

// Toggle adds a key that is absent and removes one that is present. Tracing 5, 2, 9, 2, 7 gives 5,
// 2, 9, then the second 2 removes itself, then 7 follows. The result is 5, 9, 7, so a removal
// leaves the others in their marking order.
TEST(CheckedList, TogglesKeysAndKeepsTheOrderOfMarking)
{
    TCheckedList list;
    for (int key : {5, 2, 9, 2, 7})
        list.Toggle(key);
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Items(0), 5);
    EXPECT_EQ(list.Items(1), 9);
    EXPECT_EQ(list.Items(2), 7);
    EXPECT_FALSE(list.IsIn(2));
    EXPECT_TRUE(list.IsIn(9));
}

using LedgerGrid = LedgerGridFixture;

// ClickIndicator picks a record by its grid row and moves the cursor there. The counter checkRows
// grows by one per toggle: 1 after the first click, 3 after the third. The right-button click adds
// nothing to it.
TEST_F(LedgerGrid, ALeftClickInTheIndicatorMarksTheClickedRowAndASecondUnmarksIt)
{
    ClickIndicator(3); // the third record
    EXPECT_EQ(CurrentText(), "řádek 3");
    EXPECT_EQ(MarkedTexts(), (std::set<std::string>{"řádek 3"}));
    EXPECT_EQ(checkRows, 1);
    ClickIndicator(1);
    EXPECT_EQ(MarkedTexts(), (std::set<std::string>{"řádek 1", "řádek 3"}));
    ClickIndicator(3);
    EXPECT_EQ(MarkedTexts(), (std::set<std::string>{"řádek 1"}));
    EXPECT_EQ(checkRows, 3);
    // The right button opens the pop-up menu and leaves the marks alone.
    ClickIndicator(5, true);
    EXPECT_EQ(MarkedTexts(), (std::set<std::string>{"řádek 1"}));
    EXPECT_EQ(checkRows, 3);
}

// The indicator cell of a grid row as painted: its fill colour just inside the cell lines.
TColor IndicatorFill(TDbGridSinea* grid, int ARow)
{
    // Cell rectangle first, so the sample point can be taken one pixel inside its top-left corner,
    // past the grid lines.
    TRect cell = grid->CellRect(0, ARow);
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    // An off-screen bitmap the size of the whole grid, so the paint can land anywhere without
    // touching the screen.
    HBITMAP bmp = CreateCompatibleBitmap(screen, grid->Width(), grid->Height());
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, bmp);
    // The grid paints into the memory DC given in wParam rather than into its own window DC.
    grid->Perform(WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
    COLORREF c = GetPixel(dc, cell.Left + 1, cell.Top + 1);
    // The original bitmap goes back into the DC before the new one is deleted, because a bitmap
    // still selected into a DC should not be deleted.
    SelectObject(dc, old);
    DeleteObject(bmp);
    DeleteDC(dc);
    return static_cast<TColor>(c);
}

// Forty records, so that moving by 25 brings records other than the marked ones into the visible
// grid rows.
struct LedgerGridLong : LedgerGridFixture {
    int Rows() const override { return 40; }
};

TEST_F(LedgerGridLong, MarksStayOnTheirRecordsThroughScrollingInsertsDeletesAndRenumbering)
{
    ClickIndicator(2);
    ClickIndicator(4);
    const std::set<std::string> marked{"řádek 2", "řádek 4"};
    ASSERT_EQ(MarkedTexts(), marked);

    // Scrolled so that other records stand in those grid rows: the paint shows marks on them only.
    table->MoveBy(25);
    Application()->ProcessMessages();
    // Row 0 is the title row, so the loop starts at 1. The test treats yellow as the marked fill,
    // and none of the records shown after the scroll is marked.
    for (int row = 1; row < grid->RowCount(); ++row) {
        SCOPED_TRACE(row);
        EXPECT_NE(IndicatorFill(grid, row), clYellow);
    }
    // Back at the top, the marked records stand in rows 2 and 4 again while row 3 stays plain. The
    // marks follow the records, not the grid rows.
    table->First();
    Application()->ProcessMessages();
    EXPECT_EQ(IndicatorFill(grid, 2), clYellow);
    EXPECT_EQ(IndicatorFill(grid, 4), clYellow);
    EXPECT_NE(IndicatorFill(grid, 3), clYellow);

    // A row inserted above, and one deleted above.
    table->First();
    // A posted insert at the top shifts every record one row down, yet the set of marked texts is
    // unchanged.
    table->Insert();
    table->FieldByName("Text 80")->SetAsString("nový");
    table->Post();
    EXPECT_EQ(MarkedTexts(), marked);
    // Deleting the first record shifts them back up. The marks must survive that too.
    ASSERT_TRUE(table->Locate("Text 80", {"řádek 1"}));
    table->Delete();
    EXPECT_EQ(MarkedTexts(), marked);

    // The ledger window numbers its rows again at every activation.
    table->DisableControls();
    // Rewrites the numbering field of every record from 1 upward. DisableControls keeps the grid
    // from repainting on each post, and EnableControls comes only after First has put the cursor
    // back at the top.
    int k = 0;
    for (table->First(); !table->Eof(); table->Next()) {
        table->Edit();
        table->FieldByName("Kratky - Short")->SetAsInteger(++k);
        table->Post();
    }
    table->First();
    table->EnableControls();
    EXPECT_EQ(MarkedTexts(), marked);
    Application()->ProcessMessages();
    // "nový", "řádek 2", "řádek 3", "řádek 4": the second and the fourth row carry the marks.
    EXPECT_EQ(IndicatorFill(grid, 2), clYellow);
    EXPECT_EQ(IndicatorFill(grid, 4), clYellow);
    EXPECT_NE(IndicatorFill(grid, 1), clYellow);
}

// An appended record that has not been posted has no key value yet. ToggleCheck must do nothing on
// it, and Cancel then throws the unposted record away.
TEST_F(LedgerGrid, ARecordWithoutItsKeyIsNeverMarked)
{
    table->Last();
    table->Append(); // not posted: no identity yet
    Application()->ProcessMessages();
    grid->ToggleCheck();
    EXPECT_EQ(checkRows, 0);
    EXPECT_EQ(grid->Checked().Count(), 0);
    table->Cancel();

    // A key field the dataset does not have: nothing can be marked (rather than every row alike).
    grid->SetKeyField("Neexistuje");
    // With a key field the dataset lacks, GetKeyValue yields 0 and toggling adds no key.
    table->First();
    grid->ToggleCheck();
    EXPECT_EQ(grid->Checked().Count(), 0);
    EXPECT_EQ(grid->GetKeyValue(), 0);
}

TEST_F(LedgerGrid, TheMarkedRowFilterAndTheMarkedOnlyTotalFollowTheGrid)
{
    // The module gets the grid's list of checked keys before any click, so the later clicks reach
    // its filter and total through that list.
    module->SetMarkedRows(grid->CheckedKeys());
    ClickIndicator(2);
    ClickIndicator(5);
    // Only the two marked records pass the filter. The total then sums their values, 2 and 5.
    module->SwitchFilter(true);
    EXPECT_EQ(table->RecordCount(), 2);
    module->ReOpen();
    EXPECT_EQ(module->Total(), 7); // 2 + 5
    // With the filter on, the record of row 2 shows first, so clicking row 1 unmarks it and only 5
    // remains.
    ClickIndicator(1); // "řádek 2" now stands first: unmark it
    module->SwitchFilter(true);
    module->ReOpen();
    EXPECT_EQ(module->Total(), 5);

    // The grid goes while the filter still asks it: nothing passes, and nothing reads the freed grid.
    form->Free();
    // Both pointers are cleared so nothing later in the test reaches the freed form or its grid.
    form = nullptr;
    grid = nullptr;
    // Refresh runs the filter again. With the grid gone it lets no record through.
    table->Refresh();
    EXPECT_EQ(table->RecordCount(), 0);
    module->ReOpen();
    EXPECT_EQ(module->Total(), 0);
}

// What each key does, with and without its handler.
TEST_F(LedgerGrid, KeysReachTheirEventsAndDelNeverDeletes)
{
    // Del never deletes, with or without a handler, and the count is checked after each case. Ins
    // without a handler falls back to inserting a record. Esc with a handler leaves the edit open,
    // while without one it cancels. With EnterIsTab, Enter fires nothing and moves one column on.
    struct Case {
        const char* name;
        WORD key;
        TShiftState shift;
        bool handlers;
        bool enterIsTab;
        const char* fired; // the events in order, "" for none
        TDataSetState stateAfter;
    };
    // Taken once, because every case must end with the dataset holding the same number of records.
    const int rows = Rows();
    const Case cases[] = {
        {"Del", VK_DELETE, {}, true, false, "del", dsBrowse},
        {"Ctrl+Del", VK_DELETE, {ssCtrl}, true, false, "del", dsBrowse},
        {"Del without handler", VK_DELETE, {}, false, false, "", dsBrowse},
        {"Ctrl+Del without handler", VK_DELETE, {ssCtrl}, false, false, "", dsBrowse},
        {"Ins", VK_INSERT, {}, true, false, "ins", dsBrowse},
        {"Ins without handler", VK_INSERT, {}, false, false, "", dsInsert},
        {"Esc", VK_ESCAPE, {}, true, false, "esc", dsEdit},
        {"Esc without handler", VK_ESCAPE, {}, false, false, "", dsBrowse},
        {"Enter", VK_RETURN, {}, true, false, "enter", dsBrowse},
        {"Enter as Tab", VK_RETURN, {}, true, true, "", dsBrowse},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string fired;
        // Builds a handler that appends its name to fired, separating names with a space, so the
        // order of events shows in one string.
        auto note = [&fired](const char* what) {
            return [&fired, what](TObject*) { fired += fired.empty() ? what : std::string(" ") + what; };
        };
        // All four handlers are set or cleared together on each case, so a handler left over from
        // the previous case cannot fire.
        grid->OnClickDel = c.handlers ? TSiClickKeyEvent(note("del")) : nullptr;
        grid->OnClickIns = c.handlers ? TSiClickKeyEvent(note("ins")) : nullptr;
        grid->OnClickEsc = c.handlers ? TSiClickKeyEvent(note("esc")) : nullptr;
        grid->OnClickEnter = c.handlers ? TSiClickKeyEvent(note("enter")) : nullptr;
        grid->SetEnterIsTab(c.enterIsTab);
        table->First();
        // Esc needs a record in edit state so that the handled and unhandled cases differ in the
        // resulting state.
        if (c.key == VK_ESCAPE)
            table->Edit();
        grid->SetFocus();
        // Starting in column 1 lets the Enter-as-Tab case check a move of exactly one column.
        grid->SetCol(1);
        int colBefore = grid->Col();
        SimulateKey(grid, c.key, c.shift);
        Application()->ProcessMessages();
        EXPECT_EQ(fired, c.fired);
        EXPECT_EQ(table->State(), c.stateAfter);
        if (c.enterIsTab) {
            EXPECT_EQ(grid->Col(), colBefore + 1);
        }
        // Cancels any insert or edit left by the case and closes the editor, so the next case
        // starts in browse state.
        if (table->State() != dsBrowse)
            table->Cancel();
        grid->HideEditor();
        EXPECT_EQ(table->RecordCount(), rows);
    }
}

// A space posted as WM_CHAR goes to OnClickSpace with the field name of the selected column, here
// column 2. The grid swallows the key, so it opens no editor and starts no edit.
TEST_F(LedgerGrid, SpaceGoesToItsHandlerWithTheSelectedField)
{
    std::string field;
    grid->OnClickSpace = [&](TObject*, const std::string& name) { field = name; };
    grid->SetFocus();
    grid->SetCol(2);
    PostMessageW(grid->Handle(), WM_CHAR, L' ', 1);
    Application()->ProcessMessages();
    EXPECT_EQ(field, "Text 80");
    EXPECT_FALSE(grid->EditorMode()); // swallowed: it opened no editor
    EXPECT_EQ(table->State(), dsBrowse);
}

TEST_F(LedgerGrid, MarkingNeedsAKeyFieldAndHoldsTheMarkersOnlyWhileOn)
{
    // Seven marker images of 8 by 13 pixels, one for each image index 0 to 6 in the indicator
    // table. They exist only while marking is on.
    EXPECT_NE(grid->MarkerImages(), nullptr);
    EXPECT_EQ(grid->MarkerImages()->Count(), 7);
    EXPECT_EQ(grid->MarkerImages()->Width(), 8);
    EXPECT_EQ(grid->MarkerImages()->Height(), 13);
    grid->SetCheckEnabled(false);
    EXPECT_EQ(grid->MarkerImages(), nullptr);

    // An empty key field makes enabling marking fail with a message box. TScriptedUser answers the
    // box whose text contains the given fragment, and Done confirms that the answer was used.
    grid->SetKeyField("");
    TScriptedUser user;
    user.AnswerMessageBox("musí být definována", IDOK);
    grid->SetCheckEnabled(true);
    EXPECT_TRUE(user.Done());
    ASSERT_EQ(user.MessageBoxes().size(), 1u);
    EXPECT_EQ(user.MessageBoxes()[0].second, "Položka \"KeyField\" musí být definována");
    // After the message, marking stays off and no marker images are created.
    EXPECT_FALSE(grid->CheckEnabled());
    EXPECT_EQ(grid->MarkerImages(), nullptr);
}

// Locking n data columns makes FixedCols the indicator offset plus n. It paints the locked columns
// silver with the locked font. Locking every data column is refused and keeps the previous lock,
// and 0 restores the grid's colour.
TEST_F(LedgerGrid, LockedColumnsLeaveOneScrollingColumn)
{
    const int ind = grid->IndicatorOffset();
    const int dataCols = grid->ColCount() - ind;
    grid->LockedFont()->SetColor(clMaroon);
    grid->SetLockedCols(1);
    EXPECT_EQ(grid->FixedCols(), ind + 1);
    EXPECT_EQ(grid->Columns()->Items(0)->Color(), clSilver);
    EXPECT_EQ(grid->Columns()->Items(0)->Font()->Color(), clMaroon);
    grid->SetLockedCols(dataCols); // all of them: nothing changes
    EXPECT_EQ(grid->FixedCols(), ind + 1);
    grid->SetLockedCols(0);
    EXPECT_EQ(grid->FixedCols(), ind);
    EXPECT_EQ(grid->Columns()->Items(0)->Color(), grid->Color());
}

} // namespace

namespace {

// Title clicks do nothing until enabled. Grid column 2 sits behind the indicator, so it is title
// index 2 and Columns item 1. A click on the already active title adds no entry. OnChangeTitle can
// rewrite the index, and OnClickTitle then reports the rewritten one, here "Datum@1". The
// previously active title goes back to FixedColor.
TEST_F(LedgerGrid, AClickedTitleBecomesTheActiveTitleWhenEnabled)
{
    std::vector<std::string> clicked;
    grid->OnClickTitle = [&](TObject*, const std::string& field, int index) {
        clicked.push_back(field + "@" + std::to_string(index));
    };
    // Sends a button press and release at the centre of the title cell (row 0) of the given
    // column, then lets queued messages run.
    auto clickTitle = [&](int col) {
        TRect r = grid->CellRect(col, 0);
        LPARAM at = MAKELPARAM((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
        SendMessageW(grid->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageW(grid->Handle(), WM_LBUTTONUP, 0, at);
        Application()->ProcessMessages();
    };
    clickTitle(2);
    EXPECT_TRUE(clicked.empty()); // off by default, as the ledger has it
    grid->SetClickTitleEnabled(true);
    grid->SetActiveTitleColor(clAqua);
    clickTitle(2);
    EXPECT_EQ(grid->ActiveTitleIndex(), 2);
    EXPECT_EQ(grid->Columns()->Items(1)->Title()->Color(), clAqua);
    clickTitle(2); // the same title again: no change
    // A handler may redirect the click.
    grid->OnChangeTitle = [](TObject*, int& index) { index = 1; };
    clickTitle(3);
    EXPECT_EQ(grid->ActiveTitleIndex(), 1);
    EXPECT_EQ(grid->Columns()->Items(1)->Title()->Color(), grid->FixedColor());
    EXPECT_EQ(grid->Columns()->Items(0)->Title()->Color(), clAqua);
    EXPECT_EQ(clicked, (std::vector<std::string>{"Text 80@2", "Datum@1"}));
}

TEST_F(LedgerGrid, FormDataSetsTheKeyFieldBeforeMarkingIsSwitchedOn)
{
    grid->SetCheckedColor(clSilver);
    grid->SetCheckedSignum(true);
    const std::string text = WriteComponentToText(form);
    // In the written text KeyField must come before CheckEnabled, so that a read sets the key
    // before switching marking on and raises no message box.
    size_t key = text.find("KeyField = 'Autoincrement'");
    size_t check = text.find("CheckEnabled = True");
    ASSERT_NE(key, std::string::npos) << text;
    ASSERT_NE(check, std::string::npos) << text;
    EXPECT_LT(key, check);

    // Read back: marking is on and no message box asked for the key field.
    TScriptedUser user;
    std::unique_ptr<TComponent> copy(ReadComponentFromText("object Kopie: TForm\n"
                                                           "  object Grid: TDbGridSinea\n"
                                                           "    KeyField = 'Autoincrement'\n"
                                                           "    CheckEnabled = True\n"
                                                           "    CheckedColor = clSilver\n"
                                                           "    CheckedSignum = True\n"
                                                           "  end\n"
                                                           "  object Nav: TDBNavigatorSinea\n"
                                                           "  end\n"
                                                           "  object Moves: TDBNavigatorSinea\n"
                                                           "    VisibleButtons = [nbFirst, nbPrior, nbNext, nbLast]\n"
                                                           "    NavigOrientation = noVertical\n"
                                                           "  end\n"
                                                           "end\n",
                                                           nullptr));
    auto* g = static_cast<TDbGridSinea*>(copy->FindComponent("Grid"));
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(g->CheckEnabled());
    EXPECT_TRUE(user.MessageBoxes().empty());
    EXPECT_EQ(g->CheckedColor(), clSilver);
    auto* nav = static_cast<TDBNavigatorSinea*>(copy->FindComponent("Nav"));
    auto* moves = static_cast<TDBNavigatorSinea*>(copy->FindComponent("Moves"));
    // Nav lists no buttons in the text and keeps the editing default. Moves stacks its four
    // buttons vertically, so the second starts where the first ends.
    EXPECT_EQ(nav->VisibleButtons(), kEditingNavButtons);
    EXPECT_EQ(moves->VisibleButtons(), (TNavButtonSet{nbFirst, nbPrior, nbNext, nbLast}));
    EXPECT_EQ(moves->NavigOrientation(), noVertical);
    EXPECT_EQ(moves->Buttons(nbPrior)->Top(), moves->Buttons(nbFirst)->Height()); // stacked
    // The form is freed through the framework's own Free, then released from the unique_ptr so it
    // is not deleted a second time.
    static_cast<TForm*>(copy.get())->Free();
    copy.release();
}

} // namespace
