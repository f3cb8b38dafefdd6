// String grid contents (cells, objects, whole columns and rows), drawing through OnDrawCell, and form data.
#include "classes/formdata.h"
#include "grid_fixture.h"
#include "tests/support/gui_test_support.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Checks that Rows and Cols give live views of the cells. Writes through them change the grid, and
// they cannot grow past its size.
TEST(StringGridCells, ColumnsAndRowsAreStringListsOverTheCells)
{
    TStringGrid grid(nullptr);
    grid.SetColCount(3);
    grid.SetRowCount(4);
    TStringList names;
    names.Add("Datum");
    names.Add("Text");
    names.Add("Částka");
    // Assigning three names to row 0 writes cells (0,0) to (2,0) of the 3 by 4 grid.
    grid.Rows(0)->Assign(&names);
    EXPECT_EQ(grid.Cells(2, 0), "Částka");
    EXPECT_EQ(grid.Cols(2)->Strings(0), "Částka");
    // A column view has one entry per row, so column 1 counts 4 entries.
    EXPECT_EQ(grid.Cols(1)->Count(), 4);

    TStrings* col = grid.Cols(1);
    col->SetStrings(2, "nájem");
    // Row 0 holds "Text" and row 2 was just set. The first empty row is 1, so Add returns 1.
    EXPECT_EQ(col->Add("plyn"), 1);   // the first empty cell
    EXPECT_EQ(grid.Cells(1, 1), "plyn");
    EXPECT_EQ(grid.Cells(1, 2), "nájem");
    TObject marker;
    grid.SetObjects(1, 3, &marker);
    EXPECT_EQ(col->Objects(3), &marker);
    // Rows 0 to 2 now hold text, and row 3 holds only the marker object. The throw shows that a
    // cell with an object counts as taken.
    EXPECT_THROW(col->Add("nevejde se"), EInvalidGridOperation);   // a full line has no room
    EXPECT_THROW(col->Insert(0, "x"), EInvalidGridOperation);
    // Column 3 equals ColCount, so it lies one past the last column. Row -1 is likewise out of
    // range.
    EXPECT_THROW(grid.Cells(3, 0), EInvalidGridOperation);
    EXPECT_THROW(grid.SetCells(0, -1, "x"), EInvalidGridOperation);
    TStringList tooLong;
    for (int i = 0; i < 5; ++i)
        tooLong.Add("r");
    // Five strings do not fit a column of four rows, so the whole Assign is refused.
    EXPECT_THROW(grid.Cols(0)->Assign(&tooLong), EInvalidGridOperation);

    // Clear empties both the texts and the objects of column 1, but the grid keeps its size.
    col->Clear();
    EXPECT_EQ(grid.Cells(1, 2), "");
    EXPECT_EQ(grid.Objects(1, 3), nullptr);

    grid.SetCells(0, 1, "a");
    grid.SetCells(0, 3, "c");
    // Row 1 moves to 3, and the rows between shift up by one. So "c" moves from row 3 to row 2.
    grid.MoveRow(1, 3);
    EXPECT_EQ(grid.Cells(0, 3), "a");
    EXPECT_EQ(grid.Cells(0, 2), "c");
}

TEST(GridDrawing, OnDrawCellPaintsCellsWithTheirState)
{
    GridForm g(5, 5);
    TStringGrid* grid = g.grid;
    // The fixed colour is checked inside fixed cell (0, 3), which the handler does not paint.
    grid->SetFixedColor(clYellow);
    struct Drawn { int col, row; TGridDrawState state; };
    std::vector<Drawn> drawn;
    grid->OnDrawCell = [&](TObject*, int c, int r, TRect rect, TGridDrawState s) {
        drawn.push_back({c, r, s});
        // The red fill is the only painting the handler does. Other cells keep the grid's own
        // drawing, which the plain-cell check relies on.
        if (c == 3 && r == 2) {
            grid->Canvas()->Brush()->SetColor(clRed);
            grid->Canvas()->FillRect(rect);
        }
    };
    // Makes (2, 2) the current cell, which is why its state below is gdSelected plus gdFocused.
    grid->SetCol(2);
    grid->SetRow(2);
    Snapshot shot(grid);
    TRect red = grid->CellRect(3, 2), fixed = grid->CellRect(0, 3), plain = grid->CellRect(4, 4);
    // Samples are taken 5 or 10 pixels inside each cell, away from the grid lines.
    EXPECT_EQ(shot.At(red.Left + 5, red.Top + 5), RGB(255, 0, 0));
    EXPECT_EQ(shot.At(fixed.Left + 10, fixed.Top + 10), RGB(255, 255, 0));
    EXPECT_EQ(shot.At(plain.Left + 10, plain.Top + 10), static_cast<COLORREF>(ColorToRGB(clWindow)));

    auto stateOf = [&](int c, int r) {
        for (const Drawn& d : drawn)
            if (d.col == c && d.row == r)
                return d.state;
        // ADD_FAILURE records the miss but lets the test go on, with an empty state as the result.
        ADD_FAILURE() << "cell " << c << "," << r << " not drawn";
        return TGridDrawState{};
    };
    EXPECT_EQ(stateOf(0, 0), TGridDrawState{gdFixed});
    EXPECT_EQ(stateOf(2, 2), (TGridDrawState{gdSelected, gdFocused}));
    EXPECT_EQ(stateOf(4, 4), TGridDrawState{});
    // 25 is 5 × 5, the number of handler calls expected for one full paint.
    EXPECT_EQ(drawn.size(), 25u);
}

// Gives thirteen ColWidths entries, one per column of ColCount. FixedRows is absent, so the grid's
// default applies.
const char* const kForm = R"(object Form1: TForm
  Left = 10
  Top = 10
  Width = 400
  Height = 300
  object InfoPol: TStringGrid
    Left = 8
    Top = 8
    Width = 300
    Height = 120
    ColCount = 13
    RowCount = 2
    DefaultColWidth = 40
    DefaultRowHeight = 18
    FixedColor = clInfoBk
    Options = [goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goEditing, goTabs]
    ScrollBars = ssHorizontal
    TabOrder = 0
    ColWidths = (
      70
      40
      40
      55
      40
      40
      40
      40
      40
      40
      40
      40
      40)
  end
end
)";

TEST(StringGridFormData, DescriptionReadsBackAndWritesTheSame)
{
    TComponent* root = ReadComponentFromText(kForm, nullptr);
    std::unique_ptr<TForm, FormFree> form(dynamic_cast<TForm*>(root));
    ASSERT_NE(form, nullptr);
    auto* grid = dynamic_cast<TStringGrid*>(form->FindComponent("InfoPol"));
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->ColCount(), 13);
    EXPECT_EQ(grid->RowCount(), 2);
    // FixedRows is not in the text, so 1 comes from the grid's default.
    EXPECT_EQ(grid->FixedRows(), 1);
    EXPECT_EQ(grid->ColWidths(0), 70);
    EXPECT_EQ(grid->ColWidths(3), 55);
    EXPECT_EQ(grid->ColWidths(12), 40);
    // Row 1 has no height of its own in the text, so it takes DefaultRowHeight.
    EXPECT_EQ(grid->RowHeights(1), 18);
    EXPECT_EQ(grid->FixedColor(), clInfoBk);
    EXPECT_EQ(grid->Options(), (TGridOptions{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goEditing,
                                             goTabs}));
    EXPECT_EQ(grid->ScrollBars(), ssHorizontal);

    std::string written = WriteComponentToText(form.get());
    // Compares parsed trees rather than raw text, so layout differences in the writer do not
    // matter.
    TFormObject again = ParseFormData(written);
    TFormObject original = ParseFormData(kForm);
    ASSERT_EQ(again.children.size(), 1u);
    // Sorts properties by name, so only the set of names and values is compared, not their order.
    auto props = [](const TFormObject& o) {
        std::vector<std::pair<std::string, TFormValue>> v;
        for (const auto& p : o.properties)
            v.emplace_back(p.name, p.value);
        std::sort(v.begin(), v.end(), [](auto& a, auto& b) { return a.first < b.first; });
        return v;
    };
    EXPECT_EQ(props(again.children[0]), props(original.children[0])) << written;
}

TEST(StringGridFormData, BadSizeListsAreRefusedWithAClearError)
{
    std::string text = kForm;
    // "      55\n" is 9 characters: six spaces, two digits and a newline. Swapping it for a quoted
    // string makes the fourth width a non-number.
    text.replace(text.find("      55\n"), 9, "      'x'\n");
    EXPECT_THROW(ReadComponentFromText(text, nullptr), EFilerError);
}

}  // namespace
