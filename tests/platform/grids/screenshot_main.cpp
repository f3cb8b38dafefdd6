// A string grid with a fixed row and column, one coloured cell and the pick list of a cell open, for the
// screenshot under Xvfb. Writes the file named by KASOMAT_READY_FILE once the list is open.
#include "controls/application.h"
#include "controls/forms.h"
#include "controls/timer.h"
#include "grids/inplace_edit.h"
#include "grids/string_grid.h"
#include "tests/support/screenshot_program.h"

// Sets up the form and grid first, then a timer that opens the pick list after the main loop has
// started. Run then returns only when the application ends.
int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    TForm* form = nullptr;
    StartScreenshotProgram();
    // CreateForm fills in the null form pointer, and every later call goes through that pointer.
    Application()->CreateForm(form);
    form->SetCaption("Mřížka");
    form->SetBounds(100, 80, 460, 300);

    auto* grid = new TStringGrid(form);
    grid->SetParent(form);
    grid->SetBounds(10, 10, 430, 240);
    grid->SetColCount(4);
    grid->SetRowCount(12);
    grid->SetColWidths(0, 40);
    grid->SetColWidths(1, 80);
    grid->SetColWidths(2, 150);
    grid->SetColWidths(3, 100);
    // Adds goEditing to the grid's existing options instead of replacing them. This keeps the
    // default lines and fixed-cell behaviour.
    grid->SetOptions(grid->Options() + TGridOptions{goEditing});
    const char* titles[] = {"Č.", "Datum", "Informační text", "Částka"};
    for (int c = 0; c < 4; ++c)
        grid->SetCells(c, 0, titles[c]);
    const char* texts[] = {"Nájem", "Plyn", "Elektřina", "Voda", "Potraviny"};
    // Row 0 holds the titles, so data starts at row 1. For example, row 7 gets texts[7 % 5] =
    // "Elektřina" and the amount "-1050,00".
    for (int r = 1; r < 12; ++r) {
        grid->SetCells(0, r, std::to_string(r));
        grid->SetCells(1, r, std::to_string(r) + ".3.2026");
        grid->SetCells(2, r, texts[r % 5]);
        grid->SetCells(3, r, std::to_string(-150 * r) + ",00");
    }
    // Only cell (3, 2) is painted here, with an orange fill and red text inset by 2 pixels. The
    // handler leaves every other cell untouched.
    grid->OnDrawCell = [grid](TObject*, int c, int r, TRect rect, TGridDrawState) {
        if (c == 3 && r == 2) {
            TCanvas* canvas = grid->Canvas();
            canvas->Brush()->SetColor(RGBColor(255, 200, 120));
            canvas->FillRect(rect);
            canvas->Font()->SetColor(clRed);
            canvas->TextOut(rect.Left + 2, rect.Top + 2, grid->Cells(c, r));
        }
    };
    // Only column 2 gets a pick list, so the editor opened on column 2 is the list kind.
    grid->OnGetEditStyle = [](TObject*, int c, int, TEditStyle& s) { s = c == 2 ? esPickList : esSimple; };
    // Adds all five texts in array order. The array is captured by copy, so the lambda holds its
    // own pointers.
    grid->OnGetPickListItems = [texts](TObject*, int, int, TStrings* items) {
        for (const char* t : texts)
            items->Add(t);
    };

    // The timer fires every 300 ms. Tick 1 opens the list on cell (2, 4), and tick 3 signals
    // ready, so the drop-down has at least one more tick to paint.
    int step = 0;
    TTimer timer(nullptr);
    timer.SetInterval(300);
    // Captures step and grid by reference. Both stay alive because timer and step live until Run
    // returns.
    timer.SetOnTimer([&](TObject*) {
        ++step;
        if (step == 1) {
            grid->SetFocus();
            grid->SetCol(2);
            grid->SetRow(4);
            grid->ShowEditor();
            // dynamic_cast yields null when the editor is not a list editor, and then DropDown is
            // skipped.
            if (auto* e = dynamic_cast<TInplaceEditList*>(grid->InplaceEditor()))
                e->DropDown();
        } else if (step == 3) {
            SignalReady();
        }
    });
    Application()->Run();
    return 0;
}
