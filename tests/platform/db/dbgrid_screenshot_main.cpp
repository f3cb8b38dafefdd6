// A data grid over a small ledger in a scratch folder: one row's font coloured by OnDrawColumnCell, the
// indicator on the current row and the pick list of a cell open, with a navigator below it, for the screenshot under Xvfb. Writes the
// file named by KASOMAT_READY_FILE once the list is open.
#include "controls/application.h"
#include "controls/forms.h"
#include "controls/timer.h"
#include "db/dbctrls.h"
#include "db/dbgrids.h"
#include "db/table.h"
#include "db_test_support.h"
#include "tests/support/screenshot_program.h"

#include <cstdlib>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    TDbScratch dir;
    MakeLedger(dir.File("Data/Leden.db"),
               {{"Nájem", -5200, 0, 1}, {"Plyn", -850, 0, 2}, {"Výplata", 31500, 0, 3}, {"Elektřina", -1240, 0, 4},
                {"Potraviny", -3675.5, 0, 5}, {"Voda", -410, 0, 6}},
               {{"Datum", TPxFieldType::Date, 0}, {"Text 80", TPxFieldType::Alpha, 80},
                {"Castka", TPxFieldType::Money, 0}, {"Cena", TPxFieldType::Money, 0},
                {"Kratky - Short", TPxFieldType::Short, 0}});

    TForm* form = nullptr;
    StartScreenshotProgram();
    Application()->CreateForm(form);
    form->SetCaption("Pokladní kniha");
    form->SetBounds(100, 80, 520, 330);

    auto* table = new TTable(form);
    table->SetDatabaseName(dir.Folder("Data"));
    table->SetTableName("Leden.db");
    table->Open();
    // Dates of the rows, as the ledger has them.
    for (int i = 1; i <= 6; ++i) {
        table->SetRecNo(i);
        table->Edit();
        table->FieldByName("Datum")->SetAsString(std::to_string(i * 4) + ".3.2026");
        table->Post();
    }
    table->First();
    auto* source = new TDataSource(form);
    source->SetDataSet(table);

    auto* grid = new TDBGrid(form);
    grid->SetParent(form);
    grid->SetBounds(10, 10, 490, 240);
    struct ColumnLayout { const char* field; const char* title; int width; };
    for (ColumnLayout c : {ColumnLayout{"Datum", "Datum", 80}, ColumnLayout{"Text 80", "Informační text", 180},
                         ColumnLayout{"Castka", "Částka", 110}, ColumnLayout{"Kratky - Short", "Č.", 40}}) {
        TColumn* col = grid->Columns()->Add();
        col->SetFieldName(c.field);
        col->Title()->SetCaption(c.title);
        col->SetWidth(c.width);
    }
    for (const char* t : {"Nájem", "Plyn", "Elektřina", "Voda", "Potraviny"})
        grid->Columns()->Items(1)->PickList()->Add(t);
    grid->SetDataSource(source);
    auto* nav = new TDBNavigator(form);
    nav->SetParent(form);
    nav->SetBounds(10, 258, 240, 25);
    nav->SetDataSource(source);
    // Incomes in green, the second row in red.
    grid->OnDrawColumnCell = [grid, table](TObject*, const TRect& r, int col, TColumn* c, TGridDrawState s) {
        if (!s.Contains(gdSelected) || s.Contains(gdFocused)) {
            if (table->FieldByName("Kratky - Short")->AsInteger() == 2) grid->Canvas()->Font()->SetColor(clRed);
            else if (table->FieldByName("Castka")->AsFloat() > 0) grid->Canvas()->Font()->SetColor(clGreen);
        }
        grid->DefaultDrawColumnCell(r, col, c, s);
    };

    int step = 0;
    TTimer timer(nullptr);
    timer.SetInterval(300);
    timer.SetOnTimer([&](TObject*) {
        ++step;
        if (step == 1) {
            grid->SetFocus();
            table->SetRecNo(4);
            grid->SetSelectedIndex(1);
            if (!std::getenv("NOEDIT")) grid->ShowEditor();
            if (auto* e = dynamic_cast<TInplaceEditList*>(grid->InplaceEditor()))
                if (!std::getenv("NODROP")) e->DropDown();
        } else if (step == 5 && std::getenv("SELFCLOSE")) {
            PostMessageW(form->Handle(), WM_CLOSE, 0, 0);
        } else if (step == 3) {
            SignalReady();
        }
    });
    Application()->Run();
    table->Close();
    return 0;
}
