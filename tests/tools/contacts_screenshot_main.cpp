// The contact windows for the screenshots under Xvfb: "phone-book" (the telephone book after a name search),
// "address-book" (the address book), "area-codes" (the area codes after a town search), and the editors
// "phone-editor" and "address-editor", each over a few entries. Writes the file named by KASOMAT_READY_FILE
// once the window is painted and ends when it is closed.
#include <string>
#include <utility>
#include <vector>

#include "controls/lx/lx_switch.h"
#include "controls/zkv/button.h"
#include "controls/zkv/check_buttons.h"
#include "platform/controls/application.h"
#include "platform/controls/stdctrls.h"
#include "platform/controls/timer.h"
#include "platform/db/fields.h"
#include "platform/db/table.h"
#include "tests/support/screenshot_program.h"
#include "tests/support/working_folder.h"
#include "tools/address_book_editor.h"
#include "tools/address_book_window.h"
#include "tools/area_codes_module.h"
#include "tools/area_codes_window.h"
#include "tools/contact_window_parts.h"
#include "tools/phone_book_editor.h"
#include "tools/phone_book_module.h"
#include "tools/phone_book_window.h"

namespace {

using Row = std::vector<std::pair<const char*, const char*>>;

// Ends on the first record, so each window opens on the top row of what was added.
void AddRows(TTable* Table, const std::vector<Row>& Rows)
{
    for (const Row& row : Rows) {
        Table->Append();
        for (const auto& [field, value] : row)
            Table->FieldByName(field)->SetAsString(value);
        Table->Post();
    }
    Table->First();
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    // The first argument picks the window, and "phone-book" is the default. Any unknown name also
    // falls through to the telephone book.
    const std::string what = __argc > 1 ? __argv[1] : "phone-book";
    // The scratch folder lives until WinMain returns, so the tables stay usable for the whole run.
    TScratchWorkingFolder folder("kasomat-contacts-shot");
    StartScreenshotProgram();
    RegisterContactWindowClasses();
    Application()->CreateForm(DataModule14);
    Application()->CreateForm(DataModule19);

    TForm* form = nullptr;
    TForm* behind = nullptr; // the window an editor edits for
    if (what == "address-book" || what == "address-editor") {
        auto* w = NewForm<TAdresy>(Application());
        // The address book opens its table on activation, so this call comes before the rows are
        // added.
        w->FormActivate(w);
        AddRows(w->Table1, {{{"Prijmeni", "Dvořák"},
                             {"Jmeno", "Petr"},
                             {"Ulice", "Lidická 12"},
                             {"Mesto", "Brno"},
                             {"PSC", "602 00"},
                             {"Poznámka", "kolega z práce"}},
                            {{"Prijmeni", "Nováková"},
                             {"Jmeno", "Eva"},
                             {"Ulice", "Na Příkopě 3"},
                             {"Mesto", "Praha 1"},
                             {"PSC", "110 00"},
                             {"Poznámka", "sestřenice"}},
                            {{"Prijmeni", "Šťastný"},
                             {"Jmeno", "Jiří"},
                             {"Ulice", "Husova 8"},
                             {"Mesto", "České Budějovice"},
                             {"PSC", "370 01"}}});
        form = w;
        // Only the editor is shown. The address book stays unshown as the editor's owner and
        // dataset, and it is freed after it.
        if (what == "address-editor") {
            auto* e = NewForm<TFrmEditAdres>(w);
            e->SetDataSet(w->Table1);
            behind = w;
            form = e;
        }
    } else if (what == "area-codes") {
        TTable* codes = DataModule19->Table1;
        // Opened only to fill the table and closed again; the area codes window opens the table
        // itself when it is created.
        codes->Open();
        AddRows(codes, {{{"Mesto", "Praha"}, {"Predvolba", "02"}},
                        {{"Mesto", "Brno"}, {"Predvolba", "05"}},
                        {{"Mesto", "Plzeň"}, {"Predvolba", "019"}},
                        {{"Mesto", "Písek"}, {"Predvolba", "0362"}},
                        {{"Mesto", "Příbram"}, {"Predvolba", "0306"}},
                        {{"Mesto", "České Budějovice"}, {"Predvolba", "038"}}});
        codes->Close();
        auto* w = NewForm<TAreaCodesWindow>(Application());
        // The search is ticked on and run with "př", so the picture shows a filtered list of
        // towns.
        w->CheckBox1->SetChecked(true);
        w->Edit1->SetText("př");
        w->Hledat->Click();
        form = w;
    } else {
        AddRows(DataModule14->Table1, {{{"Prijmeni", "Dvořák Petr"}, {"Predvolba", "05"}, {"Telefon", "43 21 00 00"}},
                                       {{"Prijmeni", "Novák Jan"},
                                        {"Predvolba", "02"},
                                        {"Telefon", "24 81 11 11"},
                                        {"Poznamka", "soused, volat po 17. hodině"}},
                                       {{"Prijmeni", "nováková Eva"}, {"Predvolba", "0602"}, {"Telefon", "123 456"}},
                                       {{"Prijmeni", "NOVOTNÝ Karel"}, {"Predvolba", "019"}, {"Telefon", "7 12 34 56"}},
                                       {{"Prijmeni", "Čermák Aleš"}, {"Predvolba", "038"}, {"Telefon", "635 21 21"}}});
        auto* w = NewForm<TPhoneBookWindow>(Application());
        // A name search for "nov", which matches Novák, nováková and NOVOTNÝ, as the tests'
        // case-insensitive matching leads one to expect.
        w->LxSwitch1->SetStateOn(true);
        w->Edit1->SetText("nov");
        w->Hledat->Click();
        form = w;
        if (what == "phone-editor") {
            behind = w;
            // The editor is created with the telephone book window as its owner and works on the
            // same shared table.
            form = NewForm<TPhoneBookEditor>(w);
        }
    }
    form->Show();

    // Ticks every 300 ms. Readiness is signalled once, on the third tick, giving the window time
    // to paint. Every tick checks whether the window was closed and, if so, ends Run.
    int step = 0;
    TTimer timer(nullptr);
    timer.SetInterval(300);
    timer.SetOnTimer([&](TObject*) {
        if (++step == 3)
            SignalReady();
        if (!form->Visible())
            Application()->Terminate(); // the window was closed
    });
    Application()->Run();
    // The shown form is freed first. When it is an editor, the window it was edited for follows,
    // and then both data modules.
    form->Free();
    if (behind)
        behind->Free();
    DataModule14->Free();
    DataModule19->Free();
    return 0;
}
