// The regular payments editor over a few payments of each group, some of them expired, in a working folder
// made by the installer, for the screenshot under Xvfb. Ends when the editor is closed; writes the file named
// by KASOMAT_READY_FILE once the picture stands.
#include <string>

#include "ledger/regular_payments.h"
#include "platform/controls/application.h"
#include "platform/controls/timer.h"
#include "platform/db/fields.h"
#include "platform/db/table.h"
#include "platform/rtl/clock.h"
#include "platform/rtl/winapi.h"
#include "shell/main_window.h"
#include "shell/program.h"
#include "tests/support/screenshot_program.h"
#include "tests/support/working_folder.h"

namespace {

void Open(TTable& T, const std::string& File)
{
    T.SetDatabaseName("Data\\");
    T.SetTableName(File);
    T.Open();
}

void NameGroup(const std::string& File, const std::string& Name)
{
    TTable t(nullptr);
    Open(t, File);
    if (t.IsEmpty())
        t.Append();
    else
        t.Edit();
    t.FieldByName("St 0")->SetAsString(Name);
    t.Post();
}

// Start and end as days from today (no end: never expires).
void AddPayment(int Group, const std::string& Name, int StartDays, int EndDays, bool HasEnd, double Amount,
                int InsertedMonths = 0)
{
    TTable t(nullptr);
    Open(t, RegularPaymentsTable(Group));
    t.Append();
    t.FieldByName("Nazev-Pl")->SetAsString(Name);
    t.FieldByName("P-Datum")->SetAsDateTime(Date() + StartDays);
    if (HasEnd)
        t.FieldByName("K-Datum")->SetAsDateTime(Date() + EndDays);
    t.FieldByName("Castka")->SetAsFloat(Amount);
    for (int m = 1; m <= InsertedMonths; ++m)
        t.FieldByName("D" + std::to_string(m))->SetAsBoolean(true);
    t.Post();
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    TScratchWorkingFolder folder("kasomat-regular-payments-shot");
    NameGroup("Položky1.db", "Domácnost");
    NameGroup("Položky2.db", "Chata");
    AddPayment(1, "Nájem a služby", -160, 200, true, -12500, 5);
    AddPayment(1, "Internet a televize", -160, 0, false, -599, 5);
    AddPayment(1, "Pojištění domácnosti", -400, -20, true, -310, 3);
    AddPayment(1, "Výplata", -160, 0, false, 32500, 5);
    AddPayment(1, "Spoření dětem", -100, 365, true, -1000, 4);
    AddPayment(2, "Splátka auta", -700, -3, true, -14200);
    AddPayment(3, "Elektřina na chatě", -300, -45, true, -650);

    StartScreenshotProgram();
    CreateStartUpModules(nullptr);
    Hlavni_Formular->Show();
    TRegularPaymentsWindow* editor = NewForm<TRegularPaymentsWindow>(nullptr);
    editor->Show();

    int step = 0;
    TTimer timer(nullptr);
    timer.SetInterval(300);
    timer.SetOnTimer([&](TObject*) {
        if (++step == 1)
            SetForegroundWindow(editor->Handle());
        if (step == 2)
            editor->Table1->First();
        if (step == 4)
            SignalReady();
        if (step > 4 && !editor->Visible())
            Application()->Terminate(); // the editor was closed
    });
    Application()->Run();
    editor->Free();
    FreeStartUpModules();
    return 0;
}
