// The ledger window as the user feels it on a full ledger (32 767 rows, every field of the ledger table filled
// by the engine): for each command, the time from the key or button to the window painted again (the queued
// messages handled and every invalid part of the window and its children painted). Each figure is the median
// of several runs, printed against its goal. Run it with bench/ledger_window/run.sh (builds and runs it).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "controls/misc/db_grid_sinea.h"
#include "controls/misc/ita_buttons.h"
#include "ledger/chart_window.h"
#include "ledger/chart_window_spec.h"
#include "ledger/ledger_module.h"
#include "ledger/ledger_preview.h"
#include "ledger/ledger_report.h"
#include "ledger/ledger_search.h"
#include "ledger/ledger_window.h"
#include "ledger/stock_texts_module.h"
#include "platform/controls/application.h"
#include "platform/controls/testing.h"
#include "platform/db/dataset.h"
#include "platform/db/fields.h"
#include "platform/paradox/paradox_table.h"
#include "platform/report/report_preview.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/winapi.h"
#include "tests/ledger/fake_ledger_host.h"
#include "tests/support/working_folder.h"

namespace {

// KASOMAT_BENCH_RUNS sets the runs per figure.
const int kRuns = [] {
    const char* v = std::getenv("KASOMAT_BENCH_RUNS");
    return v && std::atoi(v) > 0 ? std::atoi(v) : 7;
}();

double Ms()
{
    LARGE_INTEGER f, c;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&c);
    return 1000.0 * static_cast<double>(c.QuadPart) / static_cast<double>(f.QuadPart);
}

// Every field of the ledger table holds a value, as a year of use leaves it.
void FillFull(const std::string& path)
{
    TParadoxTable t(path);
    t.BeginUpdate();
    const int date = PxDateDelta + static_cast<int>(EncodeDate(2026, 1, 1));
    for (int i = 0; i < TLedgerWindow::MaxLedgerRows; ++i) {
        TParadoxRecord rec = t.NewRecord();
        for (int f = 0; f < t.FieldCount(); ++f) {
            const TParadoxFieldDef& field = t.Fields()[f];
            switch (field.Type) {
                case TPxFieldType::Alpha: {
                    const std::string text = "Položka " + std::to_string(i + 1) + " " + field.Name.substr(0, 4);
                    rec[f] = TParadoxValue::Text(field.Size >= 24 ? text : std::to_string(i + 1).substr(0, field.Size));
                    break;
                }
                case TPxFieldType::Memo:
                case TPxFieldType::FmtMemo:
                    if (i % 50 == 0)
                        rec[f] = TParadoxValue::Text("Poznámka k položce " + std::to_string(i + 1));
                    break;
                case TPxFieldType::Date:
                    rec[f] = TParadoxValue::Integer(date + i * 30 / TLedgerWindow::MaxLedgerRows);
                    break;
                case TPxFieldType::Short:
                case TPxFieldType::Long:
                    rec[f] = TParadoxValue::Integer(i + 1);
                    break;
                case TPxFieldType::Number:
                case TPxFieldType::Money:
                    rec[f] = TParadoxValue::Float((i % 7 - 3) * 125.5);
                    break;
                case TPxFieldType::Logical:
                    rec[f] = TParadoxValue::Boolean(i % 3 == 0);
                    break;
                default:
                    break; // the autoincrement is the engine's
            }
        }
        rec[t.FieldIndex("Cislo")] = TParadoxValue::Float(0);
        t.Append(rec);
    }
    t.EndUpdate();
}

// Handles what the command queued, then paints every invalid part of the window and its children.
void Painted(HWND Wnd)
{
    Application()->ProcessMessages();
    RedrawWindow(Wnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    GdiFlush();
}

struct TFigure {
    std::string what;
    double goal;
    std::vector<double> ms;
};

std::vector<TFigure> figures;

void Record(const std::string& What, double Goal, double Ms)
{
    for (TFigure& f : figures)
        if (f.what == What) {
            f.ms.push_back(Ms);
            std::fprintf(stderr, "  %s: %.1f ms\n", What.c_str(), Ms);
            return;
        }
    figures.push_back({What, Goal, {Ms}});
    std::fprintf(stderr, "  %s: %.1f ms\n", What.c_str(), Ms);
}

// Times Action (from its start to the window painted) kRuns times, with Reset unmeasured after each run.
void Measure(const std::string& What, double Goal, HWND Wnd, const std::function<void()>& Action,
             const std::function<void()>& Reset = {})
{
    for (int i = 0; i < kRuns; ++i) {
        Painted(Wnd);
        const double t0 = Ms();
        Action();
        Painted(Wnd);
        Record(What, Goal, Ms() - t0);
        if (Reset) {
            Reset();
            Painted(Wnd);
        }
    }
}

} // namespace

int main()
{
    TScratchWorkingFolder folder("kasomat-bench-ledger-window");
    FillFull((folder.Path() / "Data" / "Zaznam1.db").string());
    FillFull((folder.Path() / "Data" / "Leden.db").string());
    Application()->Initialize();
    Application()->CreateForm(DataModule2);
    Application()->CreateForm(DataModule6);
    RegisterLedgerWindowClasses();
    RegisterChartWindowClasses();
    RegisterLedgerReportClasses();
    RegisterLedgerSearchClasses();
    TFakeLedgerHost host;

    for (int run = 0; run < kRuns; ++run) {
        const double t0 = Ms();
        DataModule2->Soubor("Zaznam1.db");
        const double t1 = Ms();
        NewLedgerWindow(nullptr, host, 1);
        const double t2 = Ms();
        TScriptedUser user;
        user.Act(Form3->ClassName(), [&](TCustomForm* f) {
            PumpUntil([] { return Form3->RunFrmWritten(); });
            Painted(f->WindowHandle());
            const double t3 = Ms();
            Record("open the window (F1)", 100, t3 - t0);
            Record("  of it: open the ledger table", 0, t1 - t0);
            Record("  of it: make the window", 0, t2 - t1);
            Record("  of it: show, activate, paint", 0, t3 - t2);
            if (run > 0) {
                f->Close();
                return;
            }
            const HWND wnd = f->WindowHandle();
            TDbGridSinea* grid = Form3->DbGrid1;
            TTable* t = DataModule2->Table1;
            auto home = [&] { SimulateKey(grid, VK_HOME, TShiftState{ssCtrl}); };
            home();
            // What the activation spends over the full ledger: with the rows as its last walk left them (a
            // dialog closed), and after they changed (the walk that numbers them, counts the hidden ones and
            // reads the amounts). A refresh, unmeasured, makes the rows count as changed.
            Measure("activate again, nothing changed", 100, wnd, [&] { Form3->FormActivate(Form3); });
            t->Refresh();
            Measure(
                "activate after a change", 100, wnd, [&] { Form3->FormActivate(Form3); }, [&] { t->Refresh(); });
            for (int i = 0; i < kRuns; ++i) {
                t->Refresh();
                Painted(wnd);
                const double w0 = Ms();
                Form3->Renumber();
                Record("  of it: the walk", 0, Ms() - w0);
            }
            Measure("sum the total, rows unchanged", 0, wnd, [&] { DataModule2->ReCalc(); });
            t->Refresh();
            Measure(
                "sum the total after a change", 0, wnd, [&] { DataModule2->ReCalc(); }, [&] { t->Refresh(); });
            // The peer in the same run: the whole window repainted with nothing changed, the floor under every
            // command below on this machine at this load.
            Measure("peer: repaint, nothing changed", 100, wnd,
                    [&] { RedrawWindow(wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN); });
            Measure(
                "Ctrl+End to the last row", 100, wnd, [&] { SimulateKey(grid, VK_END, TShiftState{ssCtrl}); }, home);
            Measure("PgDn", 100, wnd, [&] { SimulateKey(grid, VK_NEXT); });
            home();
            int amount = 1;
            Measure("post an edited amount", 100, wnd, [&] {
                t->Edit();
                t->FieldByName("Castka")->SetAsFloat(1000.25 + amount++);
                Form3->E3Click(nullptr);
            });
            // A full ledger takes no new row: deleting first makes room for the insertion.
            Measure("delete the row", 100, wnd, [&] { Form3->PDelete(); });
            Measure(
                "insert above", 100, wnd, [&] { Form3->PridatNad1Click(nullptr); }, [&] { Form3->E4Click(nullptr); });
            Measure(
                "marked-row filter on", 100, wnd,
                [&] {
                    Form3->BtnFiltrace->SetDown(true);
                    Form3->BtnFiltraceClick(nullptr);
                },
                [&] {
                    Form3->BtnFiltrace->SetDown(false);
                    Form3->BtnFiltraceClick(nullptr);
                });
            Form3->BtnFiltrace->SetDown(true);
            Form3->BtnFiltraceClick(nullptr);
            Measure(
                "marked-row filter off", 100, wnd,
                [&] {
                    Form3->BtnFiltrace->SetDown(false);
                    Form3->BtnFiltraceClick(nullptr);
                },
                [&] {
                    Form3->BtnFiltrace->SetDown(true);
                    Form3->BtnFiltraceClick(nullptr);
                });
            Form3->BtnFiltrace->SetDown(false);
            Form3->BtnFiltraceClick(nullptr);
            // The search dialog as the Hledat button opens it (the row count for its gauge, then the dialog), and
            // its Start over the rows to a text near the end.
            home();
            for (int i = 0; i < kRuns; ++i) {
                TScriptedUser searchUser;
                double s0 = 0;
                searchUser.Act("TFrmHledani", [&](TCustomForm* dialog) {
                    Painted(dialog->WindowHandle());
                    Record("search: Hledat to the dialog", 100, Ms() - s0);
                    auto* search = static_cast<TFrmHledani*>(dialog);
                    search->Edit1->SetText("Položka 32700 ");
                    const double s1 = Ms();
                    search->StartClick(nullptr);
                    Painted(wnd);
                    Painted(dialog->WindowHandle());
                    Record("search: Start to the row found", 100, Ms() - s1);
                    dialog->Close();
                });
                Painted(wnd);
                s0 = Ms();
                Form3->BtnHledaniClick(nullptr);
                home();
            }
            // The chart of the month: from the command to the chart window painted.
            for (int i = 0; i < kRuns; ++i) {
                TScriptedUser chartUser;
                double c0 = 0;
                chartUser.Act("TForm4", [&](TCustomForm* chart) {
                    Painted(chart->WindowHandle());
                    Record("chart of the month", 500, Ms() - c0);
                    chart->Close();
                });
                Painted(wnd);
                c0 = Ms();
                ZobrazGraf({"", "Leden.db", "LEDEN"}, Form3);
            }
            // The report preview of the month: its first page shown, then paging to the last.
            for (int i = 0; i < kRuns; ++i) {
                Painted(wnd);
                const double p0 = Ms();
                TLedgerReport* report = TiskSestavy("1", "");
                TFrmPrw* preview = report->Preview();
                Painted(preview->WindowHandle());
                Record("preview: first page", 500, Ms() - p0);
                const double p1 = Ms();
                SimulateKey(preview->QRPreview1, VK_END);
                Painted(preview->WindowHandle());
                Record("preview: to the last page", 100, Ms() - p1);
                if (i == 0)
                    std::printf("(the preview has %d pages)\n", preview->QRPreview1->PageCount());
                preview->Close();
                PumpUntil([&] { return Screen()->FormCount() <= 1; }, 2000);
            }
            f->Close();
        });
        Form3->ShowModal();
        Form3->Free();
        Form3 = nullptr;
    }

    std::printf("Ledger window over %d rows, key or button to the window painted, ms (median of %d runs):\n",
                TLedgerWindow::MaxLedgerRows, kRuns);
    std::printf("  %-30s %9s %9s %9s %7s\n", "", "median", "min", "max", "goal");
    for (TFigure& f : figures) {
        std::sort(f.ms.begin(), f.ms.end());
        const double median = f.ms[f.ms.size() / 2];
        if (f.goal > 0)
            std::printf("  %-30s %9.1f %9.1f %9.1f %7.0f %s\n", f.what.c_str(), median, f.ms.front(), f.ms.back(),
                        f.goal, median < f.goal ? "met" : "OVER");
        else // a part of the figure above it
            std::printf("  %-30s %9.1f %9.1f %9.1f\n", f.what.c_str(), median, f.ms.front(), f.ms.back());
    }
    return 0;
}
