// The data grid over a real table, driven as a user drives it: layout and following the dataset, typing and
// posting, Esc, insert and append, pick lists, read-only columns, the delete key, drawing and form data.
#include "dbctrls_fixture.h"

#include "platform/classes/formdata.h"

namespace {

// The grid is focused after the form is shown, so Key and Type reach the grid, or its cell editor
// once typing has opened one.
struct GridOnTable : DbForm {
    TDBGrid* grid = nullptr;
    explicit GridOnTable(const std::vector<TLedgerRow>& rows = {{"Nájem", -5000, 0, 1},
                                                                {"Plyn", -800, 0, 2},
                                                                {"Výplata", 30000, 0, 3}})
        : DbForm(rows)
    {
        grid = new TDBGrid(form);
        grid->SetParent(form);
        grid->SetBounds(0, 0, 600, 300);
        grid->SetDataSource(source);
        Show();
        grid->SetFocus();
        Application()->ProcessMessages();
    }
    int ColOf(const std::string& field) const
    {
        for (int i = 0; i < grid->Columns()->Count(); ++i)
            if (grid->Columns()->Items(i)->FieldName() == field)
                return i + grid->IndicatorOffset();
        // A missing field records a failure but returns 1, so the test goes on and fails on its
        // own checks.
        ADD_FAILURE() << "no column " << field;
        return 1;
    }
    bool Editing() const
    {
        TInplaceEdit* e = grid->InplaceEditor();
        // Editor mode alone isn't enough: the editor must also exist, have a window and be visible
        // on screen.
        return grid->EditorMode() && e && e->HandleAllocated() && IsWindowVisible(e->WindowHandle());
    }
};

TEST(DBGridLayout, ColumnsTitlesAndWindowFollowTheDataset)
{
    GridOnTable g;
    TDBGrid* grid = g.grid;
    ASSERT_EQ(grid->Columns()->Count(), 8);
    EXPECT_FALSE(grid->Columns()->Customized());
    // Eight default columns, one per field of SmallLedgerFields, plus the indicator column.
    EXPECT_EQ(grid->ColCount(), 9);
    EXPECT_EQ(grid->FixedCols(), 1);
    EXPECT_EQ(grid->FixedRows(), 1);
    EXPECT_EQ(grid->RowCount(), 4); // titles and the three records
    // A label changed after the columns were built still reaches the title of column 2, Castka.
    // Money fields are right-aligned.
    g.table->FieldByName("Castka")->SetDisplayLabel("Částka");
    EXPECT_EQ(grid->Columns()->Items(2)->Title()->Caption(), "Částka");
    EXPECT_EQ(grid->Columns()->Items(2)->Alignment(), taRightJustify);

    // The indicator marks the current record and follows the dataset when the program moves it.
    EXPECT_EQ(grid->IndicatorKind(1), ikCurrent);
    g.table->Last();
    // Row 0 holds the titles, so the third record sits on grid row 3.
    EXPECT_EQ(grid->Row(), 3);
    EXPECT_EQ(grid->IndicatorKind(3), ikCurrent);
    EXPECT_EQ(grid->IndicatorKind(1), ikNone);

    // Painting every row reads their buffers without moving the dataset.
    int painted = 0;
    grid->OnDrawColumnCell = [&](TObject*, const TRect&, int, TColumn* c, TGridDrawState) {
        if (c->FieldName() == "Text 80")
            ++painted;
    };
    {
        Snapshot shot(grid);
    }
    // Each of the three rows draws its Text 80 cell once, and afterwards the dataset is back on
    // record 3 with that record's values.
    EXPECT_EQ(painted, 3);
    EXPECT_EQ(g.table->RecNo(), 3);
    EXPECT_EQ(g.table->FieldByName("Text 80")->AsString(), "Výplata");

    // A grid shorter than the table shows a window of it; moving down past it scrolls the window.
    grid->SetClientHeight(grid->RowHeights(0) + 1 + 2 * (grid->DefaultRowHeight() + 1));
    Application()->ProcessMessages();
    EXPECT_EQ(grid->RowCount(), 3);
    g.table->First();
    g.Key(VK_DOWN);
    g.Key(VK_DOWN);
    EXPECT_EQ(g.table->RecNo(), 3);
    // From record 1 on row 1, the first Down reaches row 2 and the second scrolls the window by
    // one. Record 3 therefore shows on row 2.
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_EQ(g.table->State(), dsBrowse); // moving down in browse state appends nothing
}

TEST(DBGridLayout, TwoGridsOfDifferentHeightsEachShowTheCurrentRow)
{
    std::vector<TLedgerRow> rows;
    for (int i = 1; i <= 20; ++i)
        rows.push_back({Format("R%.2d", i), 0, 0, i});
    GridOnTable g(rows);
    TDBGrid* tall = g.grid;
    TDBGrid* shortGrid = new TDBGrid(g.form);
    shortGrid->SetParent(g.form);
    shortGrid->SetBounds(0, 0, 300, 100);
    shortGrid->SetDataSource(g.source);
    shortGrid->SetClientHeight(shortGrid->RowHeights(0) + 1 + 3 * (shortGrid->DefaultRowHeight() + 1));
    // The short grid fits three records, for a RowCount of 4; the tall one fits ten, for 11.
    tall->SetClientHeight(tall->RowHeights(0) + 1 + 10 * (tall->DefaultRowHeight() + 1));
    Application()->ProcessMessages();
    ASSERT_EQ(shortGrid->RowCount(), 4);
    ASSERT_EQ(tall->RowCount(), 11);

    // What each grid paints, top to bottom, and the text on the row it marks as current.
    std::vector<std::string>* sink = nullptr;
    for (TDBGrid* grid : {shortGrid, tall})
        grid->OnDrawColumnCell = [&](TObject*, const TRect&, int, TColumn* c, TGridDrawState) {
            if (sink && c->FieldName() == "Text 80")
                sink->push_back(g.table->FieldByName("Text 80")->AsString());
        };
    auto painted = [&](TDBGrid* grid) {
        std::vector<std::string> texts;
        sink = &texts;
        {
            Snapshot shot(grid);
        }
        sink = nullptr;
        return texts;
    };
    // For each grid, the row it marks must paint the current text and carry the indicator for the
    // state. The short grid's whole window is then compared, and the dataset must still be on the
    // same record.
    auto check = [&](const std::string& current, const std::vector<std::string>& shortRows) {
        SCOPED_TRACE(current);
        ASSERT_EQ(g.table->FieldByName("Text 80")->AsString(), current);
        for (TDBGrid* grid : {shortGrid, tall}) {
            std::vector<std::string> texts = painted(grid);
            const int row = grid->Row() - grid->FixedRows();
            ASSERT_GE(row, 0);
            ASSERT_LT(row, static_cast<int>(texts.size()));
            EXPECT_EQ(texts[row], current);
            EXPECT_EQ(grid->IndicatorKind(grid->Row()), g.table->State() == dsInsert ? ikInsert : ikCurrent);
        }
        EXPECT_EQ(painted(shortGrid), shortRows);
        EXPECT_EQ(g.table->FieldByName("Text 80")->AsString(), current);
    };
    check("R01", {"R01", "R02", "R03"});
    g.table->MoveBy(5);
    // MoveBy(5) from R01 reaches R06, past the short window, which scrolls so R06 is its bottom
    // row: R04 to R06.
    check("R06", {"R04", "R05", "R06"});
    g.table->Prior();
    // R05 is already in the window, so the short grid doesn't scroll.
    check("R05", {"R04", "R05", "R06"});
    g.table->Last();
    check("R20", {"R18", "R19", "R20"});
    g.table->MoveBy(-4);
    // From R20, MoveBy(-4) reaches R16, above the window R18 to R20, so the window's top moves to
    // R16.
    check("R16", {"R16", "R17", "R18"});
    g.table->Insert();
    // Insert opens an empty row in place of R16 and pushes the rest down, so R18 drops out of the
    // short window.
    check("", {"", "R16", "R17"});
    g.table->Cancel();
    check("R16", {"R16", "R17", "R18"});

    // Keys in the short grid move the dataset; the tall grid follows with its own window.
    shortGrid->SetFocus();
    Application()->ProcessMessages();
    g.Key(VK_DOWN);
    g.Key(VK_DOWN);
    g.Key(VK_DOWN);
    // From R16 in the window R16 to R18, three Downs reach R19. The last one scrolls by one, so
    // R19 ends on the bottom row, 3.
    check("R19", {"R17", "R18", "R19"});
    EXPECT_EQ(shortGrid->Row(), 3);
}

TEST(DBGridLayout, OptionsShapeTheFixedCellsAndKeys)
{
    GridOnTable g;
    TDBGrid* grid = g.grid;
    struct Case {
        TDBGridOptions options;
        int fixedCols, fixedRows, rowCount;
        bool editing;
    };
    // Dropping the indicator removes the fixed column. Dropping the titles as well removes the
    // fixed row and one row of the count. Row select and the absence of editing both stop typing
    // from editing.
    const Case cases[] = {
        {kDefaultDBGridOptions, 1, 1, 4, true},
        {kDefaultDBGridOptions - TDBGridOptions{dgIndicator}, 0, 1, 4, true},
        {kDefaultDBGridOptions - TDBGridOptions{dgTitles, dgIndicator}, 0, 0, 3, true},
        {kDefaultDBGridOptions + TDBGridOptions{dgRowSelect}, 1, 1, 4, false},
        {kDefaultDBGridOptions - TDBGridOptions{dgEditing}, 1, 1, 4, false},
    };
    for (const Case& c : cases) {
        grid->SetOptions(c.options);
        EXPECT_EQ(grid->FixedCols(), c.fixedCols);
        EXPECT_EQ(grid->FixedRows(), c.fixedRows);
        EXPECT_EQ(grid->RowCount(), c.rowCount);
        EXPECT_EQ(grid->ColCount(), 8 + c.fixedCols);
        // Each case starts on record 1, because the Up at the end of the previous case returns
        // there, so the first data row is current.
        EXPECT_EQ(grid->IndicatorKind(c.fixedRows), ikCurrent);
        if (!c.options.Contains(dgTitles))
            EXPECT_EQ(grid->RowHeights(0), grid->DefaultRowHeight());
        grid->SetSelectedIndex(1);
        g.Type("x");
        EXPECT_EQ(g.table->State(), c.editing ? dsEdit : dsBrowse) << c.options.Bits();
        // The first Esc closes the editor and the second gives up the row, as the Esc test shows,
        // so each case ends back in browse state.
        g.Key(VK_ESCAPE);
        g.Key(VK_ESCAPE);
        EXPECT_EQ(g.table->State(), dsBrowse);
        g.Key(VK_DOWN);
        EXPECT_EQ(g.table->RecNo(), 2);
        g.Key(VK_UP);
        EXPECT_EQ(g.table->RecNo(), 1);
    }
    // No typed x was ever posted, so the file still holds the original text.
    EXPECT_EQ(g.FileText(0), "Nájem");
}

TEST(DBGridEditing, TypedCellIsPostedWhenTheRowChanges)
{
    GridOnTable g;
    TDBGrid* grid = g.grid;
    grid->SetCol(g.ColOf("Text 80"));
    g.Type("Nájemné");
    EXPECT_TRUE(g.Editing());
    EXPECT_EQ(g.table->State(), dsEdit);
    EXPECT_EQ(grid->IndicatorKind(1), ikEdit);
    // Typed text stays in the editor and the dataset's buffer until the row is posted.
    EXPECT_EQ(g.FileText(0), "Nájem"); // nothing written yet

    // Moving to another row posts the edited one. The indicator then marks the new current row.
    g.Key(VK_DOWN);
    EXPECT_EQ(g.table->State(), dsBrowse);
    EXPECT_EQ(g.table->RecNo(), 2);
    EXPECT_EQ(g.FileText(0), "Nájemné");
    EXPECT_EQ(grid->IndicatorKind(2), ikCurrent);

    // A number typed with the locale's comma goes into a money field; Tab on to the next cell keeps the row.
    grid->SetCol(g.ColOf("Castka"));
    // The text is typed with a comma, as the locale writes it. Up posts record 2, and the engine
    // reads the value back as -812.5.
    g.Type("-812,5");
    g.Key(VK_UP);
    EXPECT_EQ(g.FileText(1, "Castka"), "-812.5");
}

TEST(DBGridEditing, EscDropsTheTypedTextAndTheEditState)
{
    GridOnTable g;
    TDBGrid* grid = g.grid;
    grid->SetCol(g.ColOf("Text 80"));
    g.Type("Omyl");
    ASSERT_EQ(g.table->State(), dsEdit);
    // The typed text never reached the field, so a single Esc drops both the text and the edit
    // state.
    g.Key(VK_ESCAPE);
    EXPECT_EQ(g.table->State(), dsBrowse);
    EXPECT_EQ(grid->IndicatorKind(1), ikCurrent);
    EXPECT_EQ(g.table->FieldByName("Text 80")->AsString(), "Nájem");
    g.Key(VK_DOWN);
    EXPECT_EQ(g.FileText(0), "Nájem");

    // A cell already written stays until a second Esc gives up the whole row.
    g.Key(VK_UP);
    grid->SetCol(g.ColOf("Text 80"));
    g.Type("Nové");
    // Tab writes "Nové" into the field, so the next Esc takes back only the "1" typed after it. It
    // takes a second Esc to cancel the row.
    g.Key(VK_TAB); // the text goes into the field
    g.Type("1");
    g.Key(VK_ESCAPE);
    EXPECT_EQ(g.table->State(), dsEdit);
    EXPECT_EQ(g.table->FieldByName("Text 80")->AsString(), "Nové");
    g.Key(VK_ESCAPE);
    EXPECT_EQ(g.table->State(), dsBrowse);
    EXPECT_EQ(g.table->FieldByName("Text 80")->AsString(), "Nájem");
    EXPECT_EQ(g.FileText(0), "Nájem");
}

TEST(DBGridEditing, InsertKeyAndDownOnTheLastRowAddRows)
{
    GridOnTable g;
    TDBGrid* grid = g.grid;
    // Insert with record 2 current opens the new row on grid row 2 and adds a row to the grid,
    // making RowCount 5.
    g.table->SetRecNo(2);
    g.Key(VK_INSERT);
    EXPECT_EQ(g.table->State(), dsInsert);
    EXPECT_EQ(grid->IndicatorKind(2), ikInsert);
    EXPECT_EQ(grid->RowCount(), 5);
    grid->SetCol(g.ColOf("Text 80"));
    g.Type("Voda");
    g.Key(VK_DOWN);
    EXPECT_EQ(g.FileRows(), 4);
    // The posted row lands between Nájem and Plyn, at file row 1.
    EXPECT_EQ(g.FileText(1), "Voda"); // before the row that was current

    // Down on the last record appends a row below it; leaving it empty adds nothing.
    g.table->Last();
    g.Key(VK_DOWN);
    EXPECT_EQ(g.table->State(), dsInsert);
    EXPECT_EQ(grid->IndicatorKind(grid->RowCount() - 1), ikInsert);
    // An untouched new row isn't posted, and Down from it adds no second one.
    g.Key(VK_DOWN); // an untouched new row is not posted, nor is another one added
    EXPECT_EQ(g.table->State(), dsInsert);
    // Leaving the untouched row by moving up drops it, so the file still has 4 rows.
    g.Key(VK_UP);
    EXPECT_EQ(g.table->State(), dsBrowse);
    EXPECT_EQ(g.FileRows(), 4);

    // Typed into, the appended row is posted by the next move.
    g.Key(VK_DOWN);
    g.Type("Elektřina");
    g.Key(VK_UP);
    EXPECT_EQ(g.FileRows(), 5);
    EXPECT_EQ(g.FileText(4), "Elektřina");

    // An empty table: Down starts the first row.
    GridOnTable empty(std::vector<TLedgerRow>{});
    empty.grid->SetCol(empty.ColOf("Text 80"));
    empty.Key(VK_DOWN);
    EXPECT_EQ(empty.table->State(), dsInsert);
    empty.Type("První");
    empty.Key(VK_DOWN);
    EXPECT_EQ(empty.FileRows(), 1);
}

TEST(DBGridEditing, PickListSetsTheCell)
{
    GridOnTable g;
    TDBGrid* grid = g.grid;
    // Adding a column makes the set customized, which replaces the eight default columns with only
    // these two. ColCount is then 3, counting the indicator.
    TColumn* text = grid->Columns()->Add();
    text->SetFieldName("Text 80");
    text->PickList()->Add("Plyn");
    text->PickList()->Add("Voda");
    TColumn* amount = grid->Columns()->Add();
    amount->SetFieldName("Castka");
    ASSERT_TRUE(grid->Columns()->Customized());
    ASSERT_EQ(grid->ColCount(), 3);
    grid->SetCol(1);
    grid->ShowEditor();
    auto* editor = dynamic_cast<TInplaceEditList*>(grid->InplaceEditor());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->EditStyle(), esPickList);
    EXPECT_EQ(editor->PickList()->Count(), 2);
    // Alt+Down opens the list. The cell holds Nájem, which isn't in the list, so two Downs reach
    // its second item, Voda. Enter writes it and closes the list.
    g.Key(VK_DOWN, {ssAlt});
    ASSERT_TRUE(editor->ListVisible());
    g.Key(VK_DOWN);
    g.Key(VK_DOWN);
    g.Key(VK_RETURN);
    EXPECT_FALSE(editor->ListVisible());
    EXPECT_EQ(g.table->State(), dsEdit);
    EXPECT_EQ(g.table->FieldByName("Text 80")->AsString(), "Voda");
    g.Key(VK_DOWN);
    EXPECT_EQ(g.FileText(0), "Voda");

    // The money column has no list.
    grid->SetCol(2);
    grid->ShowEditor();
    // The same editor object serves the money column, which switches its style back to simple.
    EXPECT_EQ(editor->EditStyle(), esSimple);
}

TEST(DBGridEditing, ReadOnlyColumnsAndGridRefuseTyping)
{
    GridOnTable g;
    TDBGrid* grid = g.grid;
    grid->SetCol(g.ColOf("Text 80"));
    // The Columns index is the grid column minus the indicator. Changing a default column also
    // marks the column set as customized.
    grid->Columns()->Items(g.ColOf("Text 80") - 1)->SetReadOnly(true);
    EXPECT_TRUE(grid->Columns()->Customized());
    g.Type("x");
    EXPECT_EQ(g.table->State(), dsBrowse);
    g.Key(VK_INSERT);
    EXPECT_EQ(g.table->State(), dsInsert); // a read-only column does not stop new rows
    g.Key(VK_ESCAPE);
    EXPECT_EQ(g.table->State(), dsBrowse);

    // With the whole grid read-only, typing, the Insert key and Down on the last record all leave
    // the table in browse state, and the file keeps its 3 rows.
    grid->SetReadOnly(true);
    grid->SetCol(g.ColOf("Castka"));
    g.Type("5");
    g.Key(VK_INSERT);
    g.table->Last();
    g.Key(VK_DOWN);
    EXPECT_EQ(g.table->State(), dsBrowse);
    EXPECT_EQ(g.FileRows(), 3);
}

TEST(DBGridKeys, CtrlDelGoesOnlyToTheProgram)
{
    GridOnTable g;
    g.Key(VK_DELETE, {ssCtrl});
    // Ctrl+Del with no handler does nothing. With a handler, only the handler runs: no row is
    // deleted and the state doesn't change.
    EXPECT_EQ(g.FileRows(), 3); // no handler: nothing happens
    int asked = 0;
    g.grid->OnDeleteRecord = [&](TObject*) { ++asked; };
    g.Key(VK_DELETE, {ssCtrl});
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(g.FileRows(), 3);
    EXPECT_EQ(g.table->State(), dsBrowse);
}

TEST(DBGridKeys, ColumnEventsCellClicksAndTheEllipsisButton)
{
    GridOnTable g;
    TDBGrid* grid = g.grid;
    for (const char* name : {"Text 80", "Castka"})
        grid->Columns()->Add()->SetFieldName(name);
    grid->Columns()->Items(0)->SetButtonStyle(cbsEllipsis);
    ASSERT_EQ(grid->ColCount(), 3);
    std::vector<std::string> log;
    grid->OnColEnter = [&](TObject*) { log.push_back("enter " + std::to_string(grid->SelectedIndex())); };
    grid->OnColExit = [&](TObject*) { log.push_back("exit " + std::to_string(grid->SelectedIndex())); };
    grid->OnCellClick = [&](TColumn* c) { log.push_back("click " + c->FieldName()); };
    grid->OnEditButtonClick = [&](TObject*) { log.push_back("button " + grid->SelectedField()->FieldName()); };

    // Tab moves from column 0 to column 1. The click on grid column 1, row 2 goes back to column 0
    // on record 2. F4 in the editor fires the ellipsis button's event. The expected log below
    // follows this order.
    g.Key(VK_TAB);
    TRect cell = grid->CellRect(1, 2);
    SendMessageW(grid->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(cell.Left + 3, cell.Top + 3));
    SendMessageW(grid->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(cell.Left + 3, cell.Top + 3));
    Application()->ProcessMessages();
    EXPECT_EQ(g.table->RecNo(), 2); // a click on another row moves the dataset there
    grid->ShowEditor();
    g.Key(VK_F4); // the button's key, in the editor
    const std::vector<std::string> expected = {"exit 0",  "enter 1",       "exit 1",
                                               "enter 0", "click Text 80", "button Text 80"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(g.table->State(), dsBrowse);

    // Tab past the last cell goes on to the next record, and past the last record starts a new one.
    g.table->Last();
    // Index 1 is Castka, the last of the two columns, so the next Tab passes the last cell of the
    // last record.
    grid->SetSelectedIndex(1);
    g.Key(VK_TAB);
    EXPECT_EQ(g.table->State(), dsInsert);
    EXPECT_EQ(grid->SelectedIndex(), 0);
    // Filled in to its last cell, Tab posts the new row and starts the next one at its first cell.
    g.Type("Elektřina");
    g.Key(VK_TAB);
    g.Type("-1200");
    g.Key(VK_TAB);
    // Filled in to its last cell, the new row is posted, making 4 rows in the file, and another
    // insert starts. Esc drops that untouched row.
    EXPECT_EQ(g.table->State(), dsInsert);
    EXPECT_EQ(grid->SelectedIndex(), 0);
    EXPECT_EQ(g.FileRows(), 4);
    g.Key(VK_ESCAPE);
    EXPECT_EQ(g.table->State(), dsBrowse);
    EXPECT_EQ(g.FileRows(), 4);
}

TEST(DBGridKeys, TheCellEditorCountsAsTheGridForEnterAndExit)
{
    GridOnTable g;
    TDBGrid* grid = g.grid;
    for (const char* name : {"Text 80", "Castka"})
        grid->Columns()->Add()->SetFieldName(name);
    int enters = 0, exits = 0;
    grid->OnEnter = [&](TObject*) { ++enters; };
    grid->OnExit = [&](TObject*) { ++exits; };
    // Typing opens the editor, Tab closes it and opens the next: the focus goes between grid and editor.
    g.Type("Byt");
    g.Key(VK_TAB);
    g.Type("-1");
    g.Key(VK_TAB);
    EXPECT_EQ(enters, 0);
    EXPECT_EQ(exits, 0);
    EXPECT_EQ(g.table->RecNo(), 2); // the last Tab went on to the next row
    g.Key(VK_ESCAPE);
    g.Key(VK_ESCAPE);
}

TEST(DBGridKeys, EscCancelsARowBeforeTheDialogsCancelButton)
{
    GridOnTable g;
    auto* cancel = new TButton(g.form);
    cancel->SetParent(g.form);
    cancel->SetBounds(8, 310, 80, 24);
    // With a Cancel button on the form, Esc still goes first to the grid while it has a row to
    // cancel.
    cancel->SetCancel(true);
    int clicked = 0;
    cancel->OnClick = [&](TObject*) { ++clicked; };
    g.grid->SetFocus();
    Application()->ProcessMessages();
    g.Key(VK_INSERT);
    ASSERT_EQ(g.table->State(), dsInsert);
    g.Key(VK_ESCAPE);
    EXPECT_EQ(g.table->State(), dsBrowse);
    EXPECT_EQ(clicked, 0);
    g.Key(VK_ESCAPE); // nothing left to cancel: the dialog's button has it
    EXPECT_EQ(clicked, 1);
}

TEST(DBGridKeys, LeavingTheGridDropsAnUntouchedNewRow)
{
    GridOnTable g;
    auto* other = new TEdit(g.form);
    other->SetParent(g.form);
    other->SetBounds(8, 310, 80, 24);
    g.Key(VK_INSERT);
    ASSERT_EQ(g.table->State(), dsInsert);
    other->SetFocus();
    Application()->ProcessMessages();
    // Moving the focus to another control drops a new row that was never typed into.
    EXPECT_EQ(g.table->State(), dsBrowse);

    // Typed into, the new row stays, with the text in its field, when the focus leaves from the editor.
    g.grid->SetFocus();
    Application()->ProcessMessages();
    g.Key(VK_INSERT);
    // With the default columns, index 1 is Text 80, so the typed text goes into that field.
    g.grid->SetSelectedIndex(1);
    g.Type("Nový");
    ASSERT_EQ(g.Focused(), g.grid->InplaceEditor());
    other->SetFocus();
    Application()->ProcessMessages();
    EXPECT_EQ(g.table->State(), dsInsert);
    EXPECT_EQ(g.table->FieldByName("Text 80")->AsString(), "Nový");
    g.table->Post();
    EXPECT_EQ(g.FileRows(), 4);
}

TEST(DBGridDrawing, OnDrawColumnCellColoursARowsFont)
{
    // Same-letter texts give each cell a steady amount of ink to count. The short field is 2 only
    // on the BBBBBBBB row, grid row 2.
    GridOnTable g({{"AAAAAAAA", 1, 0, 1}, {"BBBBBBBB", 2, 0, 2}, {"CCCCCCCC", 3, 0, 3}});
    TDBGrid* grid = g.grid;
    // With default drawing off, the handler draws each cell: it sets the colours, then calls the
    // default cell drawing with them.
    grid->SetDefaultDrawing(false);
    grid->OnDrawColumnCell = [&](TObject*, const TRect& r, int col, TColumn* c, TGridDrawState s) {
        TCanvas* cv = grid->Canvas();
        cv->Brush()->SetColor(clWhite);
        // The dataset is read at draw time, so the colour follows the row being drawn.
        if (g.table->FieldByName("Kratky - Short")->AsInteger() == 2)
            cv->Font()->SetColor(clRed);
        grid->DefaultDrawColumnCell(r, col, c, s);
    };
    // On the last record the highlighted cell is on row 3, so its own colours don't cover rows 1
    // and 2.
    g.table->Last(); // the highlighted cell is elsewhere
    Snapshot shot(grid);
    const int col = g.ColOf("Text 80");
    EXPECT_GT(shot.Count(grid->CellRect(col, 2), RGB(255, 0, 0)), 10);
    EXPECT_EQ(shot.Count(grid->CellRect(col, 1), RGB(255, 0, 0)), 0);
    EXPECT_GT(shot.Count(grid->CellRect(col, 1), RGB(0, 0, 0)), 10);
    // The indicator's arrow sits on the current row only.
    EXPECT_GT(shot.Count(grid->CellRect(0, 3), RGB(0, 0, 0)), 5);
    EXPECT_EQ(shot.Count(grid->CellRect(0, 1), RGB(0, 0, 0)), 0);
}

TEST(DBGridDrawing, ANumberIsNeverCutShort)
{
    // A text that shows only at its start: "X" and no-break spaces.
    std::string blankTail = "X";
    for (int i = 0; i < 30; ++i)
        blankTail += "\u00A0";
    GridOnTable g({{blankTail, -123456.5, 0, 1}});
    TDBGrid* grid = g.grid;
    TColumn* amount = grid->Columns()->Items(g.ColOf("Castka") - grid->IndicatorOffset());
    TColumn* text = grid->Columns()->Items(g.ColOf("Text 80") - grid->IndicatorOffset());
    // Thirty pixels is too narrow for the amount's display text, and the text column is set
    // narrower than its content.
    amount->SetWidth(30);
    text->SetWidth(40);
    text->SetAlignment(taRightJustify);
    grid->SetCol(g.ColOf("Datum")); // the cells drawn are not the highlighted one
    {
        Snapshot shot(grid);
        // Right-aligned text wider than its cell shows its start: the left part of the cell holds text.
        const TRect cell = grid->CellRect(g.ColOf("Text 80"), 1);
        // The cell's leftmost 12 pixels must hold ink, which shows that the start of the text is
        // drawn rather than its blank end.
        EXPECT_GT(shot.Count(Rect(cell.Left, cell.Top, cell.Left + 12, cell.Bottom), RGB(0, 0, 0)), 5);
    }
    // A number's column widens to the whole number once painted; a text's column keeps its width.
    TCanvas* c = grid->Canvas();
    c->Font()->Assign(amount->Font());
    // The column must be at least as wide as the display text in the column's font, plus 5 pixels.
    const int need = c->TextWidth(g.table->FieldByName("Castka")->DisplayText()) + 5;
    EXPECT_GE(grid->CellRect(g.ColOf("Castka"), 1).Width(), need);
    EXPECT_EQ(text->Width(), 40);
}

TEST(DBGridEditing, RefusedTextStaysInTheCellAndNothingIsLost)
{
    GridOnTable g;
    TDBGrid* grid = g.grid;
    grid->SetCol(g.ColOf("Castka"));
    g.Type("abc");
    TScriptedUser user;
    user.AnswerMessageBox("abc", IDOK);
    // Down with text the money field can't take shows a message containing the text. The script
    // answers it with OK.
    g.Key(VK_DOWN);
    EXPECT_TRUE(user.Done());
    EXPECT_TRUE(user.Unexpected().empty());
    // The move is refused: the record stays at 1 in edit state, the editor keeps "abc" to be
    // corrected, and the file still has the old amount.
    EXPECT_EQ(g.table->RecNo(), 1);
    EXPECT_EQ(g.table->State(), dsEdit);
    ASSERT_NE(grid->InplaceEditor(), nullptr);
    EXPECT_EQ(grid->InplaceEditor()->Text(), "abc");
    EXPECT_EQ(g.FileText(0, "Castka"), "-5000");
    g.Key(VK_ESCAPE);
    EXPECT_EQ(g.table->State(), dsBrowse);
}

TEST(DBGridFormData, ControlsAreReadAndWrittenWithTheirForm)
{
    TDbScratch dir;
    // The form text names the data folder in its backslash form, as Folder gives it, so reading
    // the form opens this table.
    MakeLedger(dir.File("Data/Leden.db"), {{"Nájem", -5000, 0, 1}}, SmallLedgerFields());
    const std::string text = "object Form1: TForm\n"
                             "  Caption = 'Data'\n"
                             "  object Table1: TTable\n"
                             "    Active = True\n"
                             "    DatabaseName = '" +
                             dir.Folder("Data") +
                             "'\n"
                             "    TableName = 'Leden.db'\n"
                             "  end\n"
                             "  object DataSource1: TDataSource\n"
                             "    DataSet = Table1\n"
                             "  end\n"
                             "  object Grid1: TDBGrid\n"
                             "    Left = 8\n"
                             "    Top = 8\n"
                             "    Width = 400\n"
                             "    Height = 200\n"
                             "    DataSource = DataSource1\n"
                             "    Options = [dgEditing, dgTitles, dgIndicator, dgColLines, dgRowLines, dgTabs]\n"
                             "    Columns = <\n"
                             "      item\n"
                             "        FieldName = 'Datum'\n"
                             "        PickList = (\n"
                             "          '1.1.2026'\n"
                             "          '2.1.2026')\n"
                             "        Width = 80\n"
                             "      end\n"
                             "      item\n"
                             "        Color = clYellow\n"
                             "        FieldName = 'Text 80'\n"
                             "        ReadOnly = True\n"
                             "        Title.Caption = 'Informační text'\n"
                             "        Title.Color = clAqua\n"
                             "        Width = 200\n"
                             "      end>\n"
                             "  end\n"
                             "  object HlText: TDBEdit\n"
                             "    Visible = False\n"
                             "    CharCase = ecUpperCase\n"
                             "    DataField = 'Text 80'\n"
                             "    DataSource = DataSource1\n"
                             "  end\n"
                             "  object DBNavigator2: TDBNavigator\n"
                             "    ConfirmDelete = False\n"
                             "    DataSource = DataSource1\n"
                             "    VisibleButtons = [nbFirst, nbPrior, nbNext, nbLast]\n"
                             "  end\n"
                             "end\n";
    // The root is read with no owner, so the unique_ptr alone owns the form.
    std::unique_ptr<TComponent> form(ReadComponentFromText(text, nullptr));
    auto* grid = static_cast<TDBGrid*>(form->FindComponent("Grid1"));
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->DataSource(), form->FindComponent("DataSource1"));
    ASSERT_EQ(grid->Columns()->Count(), 2);
    TColumn* d = grid->Columns()->Items(0);
    TColumn* t = grid->Columns()->Items(1);
    EXPECT_EQ(d->PickList()->Count(), 2);
    EXPECT_EQ(d->Width(), 80);
    // Grid column 1 is the first data column, because the indicator takes column 0.
    EXPECT_EQ(grid->ColWidths(1), 80);
    EXPECT_TRUE(t->ReadOnly());
    EXPECT_EQ(t->Color(), clYellow);
    EXPECT_EQ(t->Title()->Caption(), "Informační text");
    EXPECT_EQ(t->Title()->Color(), clAqua);
    // A column without a title caption shows its field name.
    EXPECT_EQ(d->Title()->Caption(), "Datum");
    // The Options list in the text leaves out dgConfirmDelete, so it is off after reading.
    EXPECT_FALSE(grid->Options().Contains(dgConfirmDelete));
    EXPECT_EQ(grid->ColCount(), 3);
    auto* edit = static_cast<TDBEdit*>(form->FindComponent("HlText"));
    EXPECT_EQ(edit->Text(), "Nájem");
    auto* nav = static_cast<TDBNavigator*>(form->FindComponent("DBNavigator2"));
    EXPECT_FALSE(nav->ConfirmDelete());
    EXPECT_FALSE(nav->Buttons(nbInsert)->Visible());
    EXPECT_TRUE(nav->Buttons(nbLast)->Visible());

    const std::string out = WriteComponentToText(form.get());
    EXPECT_NE(out.find("Title.Caption = 'Informační text'"), std::string::npos) << out;
    EXPECT_NE(out.find("FieldName = 'Datum'"), std::string::npos) << out;
    // A caption that is only the field name isn't written back. The navigator's buttons aren't
    // written as objects of their own.
    EXPECT_EQ(out.find("Title.Caption = 'Datum'"), std::string::npos) << out;
    EXPECT_NE(out.find("'2.1.2026'"), std::string::npos) << out;
    EXPECT_NE(out.find("DataField = 'Text 80'"), std::string::npos) << out;
    EXPECT_NE(out.find("VisibleButtons = [nbFirst, nbPrior, nbNext, nbLast]"), std::string::npos) << out;
    EXPECT_EQ(out.find("object TNavButton"), std::string::npos) << out;
}

} // namespace
