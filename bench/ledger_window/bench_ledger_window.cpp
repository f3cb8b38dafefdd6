// Drives the real ledger window over a full ledger (32 767 rows): opening it (module open, window creation,
// first activation, first paint), activating it again when nothing changed, and scrolling the grid by a page.
#include <cstdio>
#include <string>

#include "controls/misc/db_grid_sinea.h"
#include "ledger/ledger_module.h"
#include "ledger/ledger_window.h"
#include "ledger/stock_texts_module.h"
#include "platform/controls/application.h"
#include "platform/controls/testing.h"
#include "platform/db/fields.h"
#include "platform/paradox/paradox_table.h"
#include "platform/rtl/winapi.h"
#include "tests/support/working_folder.h"

namespace {

double Ms()
{
    LARGE_INTEGER f, c;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&c);
    return 1000.0 * static_cast<double>(c.QuadPart) / static_cast<double>(f.QuadPart);
}

void FillFull(const std::string& path)
{
    TParadoxTable t(path);
    t.BeginUpdate();
    for (int i = 0; i < TForm3::MaxLedgerRows; ++i) {
        TParadoxRecord rec = t.NewRecord();
        rec[t.FieldIndex("Text 80")] = TParadoxValue::Text("Položka " + std::to_string(i + 1));
        rec[t.FieldIndex("Castka")] = TParadoxValue::Float((i % 7 - 3) * 125.5);
        rec[t.FieldIndex("Text 2 100")] = TParadoxValue::Text("Doplněk");
        rec[t.FieldIndex("Kratky - Short")] = TParadoxValue::Integer(i + 1);
        t.Append(rec);
    }
    t.EndUpdate();
}

} // namespace

int main()
{
    TScratchWorkingFolder folder("kasomat-bench-ledger-window");
    FillFull((folder.Path() / "Data" / "Zaznam1.db").string());
    Application()->Initialize();
    Application()->CreateForm(DataModule2);
    Application()->CreateForm(DataModule6);
    TLedgerWindowHost host;
    host.Setting = [](const std::string& Key) { return Key == "StatusBar1"; };
    SetLedgerWindowHost(host);
    TypDatabaze(1);

    double open = 0, again = 0, scroll = 0;
    const double t0 = Ms();
    DataModule2->Soubor("Zaznam1.db");
    NewForm<TForm3>(nullptr, &Form3);
    TScriptedUser user;
    user.Act(Form3->ClassName(), [&](TCustomForm* f) {
        PumpUntil([] { return Form3->RunFrmWritten(); });
        UpdateWindow(f->WindowHandle());
        open = Ms() - t0;
        const int runs = 20;
        double a = Ms();
        for (int i = 0; i < runs; ++i)
            Form3->FormActivate(Form3);
        again = (Ms() - a) / runs;
        HWND grid = Form3->DbGrid1->WindowHandle();
        a = Ms();
        for (int i = 0; i < runs; ++i) {
            SendMessageW(grid, WM_KEYDOWN, VK_NEXT, 0);
            UpdateWindow(grid);
        }
        scroll = (Ms() - a) / runs;
        f->Close();
    });
    Form3->ShowModal();
    Form3->Free();
    std::printf("open a 32 767-row ledger in its window: %.1f ms\n", open);
    std::printf("activate again, nothing changed:       %.1f ms\n", again);
    std::printf("scroll the grid by a page:             %.1f ms\n", scroll);
    return 0;
}
