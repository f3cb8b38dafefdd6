// The chart window over real ledgers of a working folder made by the installer, for the screenshots under
// Xvfb: "line" July's running balance ("menu" with the chart's pop-up menu open, "special" with the special
// functions, "mono" in monochrome, "save" with the picture's save dialog open), "bar" and "bar3d" July's rows as
// bars, "pie" as a pie, "yearline", "yearbar", "yearbar3d" and "yearpie" the twelve months.
// Writes the file named by KASOMAT_READY_FILE once the chart is drawn and ends when the window is closed.
#include <string>
#include <vector>

#include "controls/lx/lx_popup_menu.h"
#include "controls/zkv/button.h"
#include "controls/zkv/check_buttons.h"
#include "controls/zkv/label.h"
#include "controls/zkv/reg_entry.h"
#include "ledger/chart_window.h"
#include "ledger/chart_window_spec.h"
#include "ledger/ledger_module.h"
#include "ledger/ledger_reader_module.h"
#include "platform/chart/chart.h"
#include "platform/controls/application.h"
#include "platform/controls/stdctrls.h"
#include "platform/controls/timer.h"
#include "platform/db/fields.h"
#include "platform/db/table.h"
#include "platform/rtl/clock.h"
#include "platform/rtl/datetime.h"
#include "tests/support/screenshot_program.h"
#include "tests/support/working_folder.h"

namespace {

struct TRow {
    int day;
    const char* text;
    double castka;
};

void Fill(const std::string& File, int Year, int Month, const std::vector<TRow>& Rows)
{
    TTable t(nullptr);
    t.SetDatabaseName("Data\\");
    t.SetTableName(File);
    t.Open();
    int n = 0;
    for (const TRow& r : Rows) {
        t.Append();
        t.FieldByName("Datum")->SetAsDateTime(EncodeDate(Year, Month, r.day));
        t.FieldByName("Text 80")->SetAsString(r.text);
        t.FieldByName("Castka")->SetAsFloat(r.castka);
        t.FieldByName("Kratky - Short")->SetAsInteger(++n);
        t.Post();
    }
}

const std::vector<TRow> July = {
    {1, "Výplata za červen", 38250},
    {2, "Nájem a zálohy", -14500},
    {3, "Potraviny", -1874.5},
    {5, "Léky", -312},
    {7, "Elektřina – záloha", -1450},
    {9, "Pojištění domácnosti", -2140},
    {10, "Vrácený přeplatek za vodu", 1265.4},
    {12, "Tankování", -1899.9},
    {15, "Dovolená – ubytování", -8600},
    {18, "Potraviny", -2210},
    {21, "Prodej kola", 3500},
    {24, "Dárek k narozeninám", -950},
    {27, "Kino", -420},
    {30, "Drogerie", -615},
};

void CALLBACK CloseMenu(HWND, UINT, UINT_PTR Id, DWORD)
{
    KillTimer(nullptr, Id);
    EndMenu();
}

// Runs while the menu's own loop runs: the ready signal, then the menu is closed again.
void CALLBACK MenuShown(HWND, UINT, UINT_PTR Id, DWORD)
{
    KillTimer(nullptr, Id);
    SignalReady();
    SetTimer(nullptr, 0, 1500, CloseMenu);
}

void CALLBACK CloseDialog(HWND, UINT, UINT_PTR Id, DWORD)
{
    KillTimer(nullptr, Id);
    if (HWND dialog = GetActiveWindow())
        PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
}

// Runs while the save dialog's own loop runs: the ready signal, then the dialog is cancelled.
void CALLBACK DialogShown(HWND, UINT, UINT_PTR Id, DWORD)
{
    KillTimer(nullptr, Id);
    SignalReady();
    SetTimer(nullptr, 0, 1500, CloseDialog);
}

// The chart's pop-up menu, as a right click in the middle of the chart opens it.
void OpenChartMenu()
{
    auto* chart = dynamic_cast<TChartWindow*>(Screen()->ActiveForm());
    if (!chart)
        return;
    TPoint p = chart->DBChart1->ClientToScreen(TPoint{chart->DBChart1->Width() / 3, chart->DBChart1->Height() / 4});
    SetTimer(nullptr, 0, 800, MenuShown);
    chart->LxPopupMenu1->Popup(p.X, p.Y);
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    const std::string what = __argc > 1 ? __argv[1] : "line";
    TScratchWorkingFolder folder("kasomat-chart-shot");
    const int year = [] {
        int y = 0, m = 0, d = 0;
        DecodeDate(Date(), y, m, d);
        return y;
    }();
    Fill("Cervenec.db", year, 7, July);
    const bool yearly = what.rfind("year", 0) == 0;
    if (yearly) {
        const char* const files[12] = {"Leden.db",  "Unor.db",   "Brezen.db",   "Duben.db",
                                       "Kveten.db", "Cerven.db", "Cervenec.db", "Srpen.db",
                                       "Zari.db",   "Rijen.db",  "Listopad.db", "Prosinec.db"};
        for (int m = 0; m < 12; ++m) {
            if (m == 6)
                continue;
            Fill(files[m], year, m + 1,
                 {{1, "Výplata", 36000.0 + m * 450}, {2, "Nájem a zálohy", -14500}, {10, "Nákupy", -9000.0 - m * 610}});
        }
    }

    StartScreenshotProgram();
    {
        // As the main window leaves it at start.
        TZKVRegEntry flags(nullptr);
        flags.SetArea("\\Software\\TAMIX\\Kasomat 2002");
        flags.SetSection("RunFrm");
        flags.WriteBool("FrmGraf", false);
    }
    RegisterChartWindowClasses();
    NewForm<TLedgerDataModule>(nullptr, &DataModule2);
    NewForm<TLedgerReaderModule>(nullptr, &DataModule23);

    int step = 0;
    TTimer timer(nullptr);
    timer.SetInterval(300);
    timer.SetOnTimer([&](TObject*) {
        ++step;
        if (step == 2 && what == "mono") {
            if (auto* chart = dynamic_cast<TChartWindow*>(Screen()->ActiveForm()))
                chart->ZobrazMonoClick(nullptr);
        } else if (step == 4 && what == "save") {
            timer.SetEnabled(false);
            // Ready once the dialog stands; closing the chart window closes it first.
            SetTimer(nullptr, 0, 1500, DialogShown);
            if (auto* chart = dynamic_cast<TChartWindow*>(Screen()->ActiveForm()))
                chart->ExportClick(nullptr);
        } else if (step == 4 && what == "menu") {
            timer.SetEnabled(false);
            OpenChartMenu();
        } else if (step == 4 && what == "special") {
            if (auto* chart = dynamic_cast<TChartWindow*>(Screen()->ActiveForm())) {
                chart->SpecFunClick(nullptr);
                chart->SpecialWindow()->VP->SetChecked(true);
                chart->SpecialWindow()->VPClick(nullptr);
            }
        } else if (step == (what == "special" ? 6 : 4)) {
            SignalReady();
        }
    });
    const char* kind = what == "bar3d"       ? "Sl3D"
                       : what == "pie"       ? "KOLAC"
                       : what == "bar"       ? ""
                       : what == "yearpie"   ? "RKOLAC"
                       : what == "yearline"  ? "RKrivkovy"
                       : what == "yearbar"   ? "RSloupcovy"
                       : what == "yearbar3d" ? "RSloupcovy3D"
                                             : "Krivkovy";
    ZobrazGraf({kind, "Cervenec.db", "Červenec"});

    DataModule23->Free();
    DataModule2->Free();
    return 0;
}
