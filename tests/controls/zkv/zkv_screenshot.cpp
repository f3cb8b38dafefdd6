// An address form with the data navigator over a real table, flat edits (one focused), a data-aware 3-D label,
// two lamps and a seven-segment display, for the screenshot under Xvfb. Writes the file named by KASOMAT_READY_FILE once painted.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "controls/zkv/db_label.h"
#include "controls/zkv/zkv_indicators.h"
#include "controls/zkv/zkv_navigator.h"
#include "controls/zkv/zkv_office_edit.h"
#include "platform/controls/application.h"
#include "platform/controls/forms.h"
#include "platform/controls/stdctrls.h"
#include "platform/controls/timer.h"
#include "platform/db/table.h"
#include "platform/paradox/paradox_table.h"

namespace {

// Constructs the control with the form as its owner argument, parents it to the form so it appears
// there, and sets its position and size in pixels. The typed pointer is returned so callers can
// keep configuring the control.
template <class T>
T* Place(TForm* form, int x, int y, int w, int h)
{
    T* c = new T(form);
    c->SetParent(form);
    c->SetBounds(x, y, w, h);
    return c;
}

// The 10 by 10 box is only a starting size. The caption text is set on the returned label
// afterwards.
void Caption(TForm* form, int x, int y, const std::string& text)
{
    Place<TLabel>(form, x, y, 10, 10)->SetCaption(text);
}

// Builds a fresh two-field Paradox table of three rows in a temporary folder and returns that
// folder. The TTable below then opens it by folder and file name.
std::filesystem::path MakeTable()
{
    // The process id in the folder name keeps concurrent runs apart. remove_all clears anything a
    // previous run with the same id left behind.
    auto folder = std::filesystem::temp_directory_path() / ("kasomat-zkvshot-" + std::to_string(GetCurrentProcessId()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "Adresy.db").string();
    // Field order matters: the rows below are filled by index, 0 for Jmeno and 1 for Mesto.
    TParadoxTable::Create(path, {{"Jmeno", TPxFieldType::Alpha, 40}, {"Mesto", TPxFieldType::Alpha, 40}});
    TParadoxTable t(path);
    const char* rows[][2] = {{"Jana Dvořáková", "Brno"}, {"Petr Novák", "Olomouc"}, {"Eva Šťastná", "Plzeň"}};
    for (const auto& row : rows) {
        TParadoxRecord r = t.NewRecord();
        r[0] = TParadoxValue::Text(row[0]);
        r[1] = TParadoxValue::Text(row[1]);
        t.Append(r);
    }
    return folder;
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    // The table must exist on disk before table->Open further down reads it.
    const auto folder = MakeTable();
    TForm* form = nullptr;
    Application()->Initialize();
    Application()->SetTitle("Kasomat");
    Application()->CreateForm(form);
    form->SetCaption("Adresář");
    form->SetBounds(60, 60, 420, 260);

    auto* table = new TTable(form);
    table->SetDatabaseName(folder.string());
    table->SetTableName("Adresy.db");
    auto* source = new TDataSource(form);
    source->SetDataSet(table);
    // Open positions the dataset on the first record and Next moves it to the second, so every
    // data-aware control shows the middle row.
    table->Open();
    table->Next();

    auto* nav = Place<TZKVDBNavigator>(form, 12, 12, 240, 25);
    nav->SetDataSource(source);
    // A second navigator on the same source: vertical, flat, with just the four movement buttons.
    auto* side = Place<TZKVDBNavigator>(form, 370, 12, 25, 80);
    side->SetDirection(kVertical);
    side->SetVisibleButtons(TNavButtonSet{nbFirst, nbPrior, nbNext, nbLast});
    // The bounds are applied again after the direction and button set change, so the final size is
    // this one whatever those setters did.
    side->SetBounds(370, 12, 25, 80);
    side->SetFlat(true);
    side->SetDataSource(source);

    Caption(form, 12, 54, "Jméno:");
    auto* name = Place<TZKVDBOfficeEdit>(form, 90, 50, 200, 19);
    name->SetDataSource(source);
    name->SetDataField("Jmeno");
    Caption(form, 12, 82, "Město:");
    auto* town = Place<TZKVDBOfficeEdit>(form, 90, 78, 200, 19);
    town->SetDataSource(source);
    town->SetDataField("Mesto");
    Caption(form, 12, 110, "Poznámka:");
    // A plain edit with no data source, so its text stays as set here.
    Place<TZKVOfficeEdit>(form, 90, 106, 200, 19)->SetText("zavolat v pondělí");
    auto* disabled = Place<TZKVOfficeEdit>(form, 90, 134, 200, 19);
    disabled->SetText("nelze upravit");
    disabled->SetEnabled(false);

    Caption(form, 12, 170, "Heslo:");
    auto* on = Place<TZKVLed>(form, 90, 169, 15, 15);
    on->SetLedisOn(true);
    Caption(form, 112, 170, "zapnuto");
    // The second lamp is left in its default state, captioned as off.
    Place<TZKVLed>(form, 180, 169, 15, 15);
    Caption(form, 202, 170, "vypnuto");
    Caption(form, 12, 200, "Položek:");
    auto* digits = Place<TZKVDigital>(form, 90, 192, 120, 33);
    digits->SetNumber(2026);

    // Bound to the same field as the town edit, so it shows the same city in raised bold text.
    auto* shown = Place<TZKVDBLabel>(form, 230, 198, 10, 10);
    shown->Font()->SetSize(12);
    shown->Font()->SetStyle(TFontStyles{fsBold});
    shown->Font3D()->SetStyle3D(fontRaised);
    shown->SetDataSource(source);
    shown->SetDataField("Mesto");

    form->Show();
    name->SetFocus();

    // The ready file is created empty on the second tick, about 600 ms after the loop starts, so
    // the form has painted at least once. Nothing is written when the variable is unset or the
    // file cannot be opened. Later ticks do nothing.
    int step = 0;
    TTimer timer(nullptr);
    timer.SetInterval(300);
    timer.SetOnTimer([&](TObject*) {
        if (++step == 2)
            if (const char* ready = std::getenv("KASOMAT_READY_FILE"))
                if (FILE* f = std::fopen(ready, "w"))
                    std::fclose(f);
    });
    // Run returns only when the message loop ends. The table is closed before its folder is
    // removed, and the error_code overload keeps a failed removal from throwing.
    Application()->Run();
    table->Close();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    return 0;
}
