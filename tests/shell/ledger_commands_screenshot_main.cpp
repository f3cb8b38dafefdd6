// A session in a fresh working folder driven through the main window's menus, for the screenshots under Xvfb:
// January's ledger opened from the menu and three rows typed into its grid ("ledger"); then the ledger closed and
// January's line chart opened ("chart"); then the chart closed and January's print preview opened ("preview").
// Writes the file named by KASOMAT_READY_FILE when the stage's window stands, and ends when it is closed.
// KASOMAT_STATE_LOG names a file that gets a line per tick: where a session that never got ready stood.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "controls/misc/db_grid_sinea.h"
#include "ledger/ledger_module.h"
#include "ledger/ledger_window.h"
#include "platform/controls/application.h"
#include "platform/controls/menus.h"
#include "platform/controls/testing.h"
#include "platform/controls/timer.h"
#include "platform/db/dataset.h"
#include "platform/db/datasource.h"
#include "platform/db/dbgrids.h"
#include "platform/db/table.h"
#include "platform/rtl/clock.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/scope_guard.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/winapi.h"
#include "shell/main_window.h"
#include "shell/program.h"
#include "tests/support/screenshot_program.h"
#include "tests/support/working_folder.h"

namespace {

// The menu item chosen as the user chooses it: its command reaches the main window through the message loop.
void Choose(const char* Item)
{
    auto* item = dynamic_cast<TMenuItem*>(Hlavni_Formular->FindComponent(Item));
    PostMessageW(Hlavni_Formular->Handle(), WM_COMMAND, item->Command(), 0);
}

HWND WindowTitled(const char* Title)
{
    HWND w = FindWindowW(nullptr, Utf8ToUtf16(Title).c_str());
    return w && IsWindowVisible(w) ? w : nullptr;
}

// Each character goes to the control that has the focus then: the grid's cell editor once typing opened it.
void TypeText(const std::string& Text)
{
    for (wchar_t ch : Utf8ToUtf16(Text)) {
        PostMessageW(GetFocus(), WM_CHAR, ch, 1);
        Application()->ProcessMessages();
    }
}

int ColumnOf(TCustomDBGrid* Grid, const std::string& Field)
{
    for (int i = 0; i < Grid->Columns()->Count(); ++i)
        if (Grid->Columns()->Items(i)->FieldName() == Field)
            return i + Grid->IndicatorOffset();
    return 1;
}

// Types one row into the ledger's grid: the date, the text and the amount, as the user does cell by cell.
void TypeRow(TDbGridSinea* Grid, int Day, const std::string& Text, const std::string& Amount, bool Append)
{
    Grid->SetFocus();
    if (Append)
        SimulateKey(Grid, VK_DOWN);
    Grid->SetCol(ColumnOf(Grid, "Datum"));
    TypeText(DateToStr(EncodeDate(static_cast<WORD>(CurrentYear()), 1, static_cast<WORD>(Day))));
    Grid->SetCol(ColumnOf(Grid, "Text 80"));
    TypeText(Text);
    Grid->SetCol(ColumnOf(Grid, "Castka"));
    TypeText(Amount);
}

// A line to the file named by KASOMAT_STATE_LOG: where a session that never got ready stood.
void Log(const char* Format, int A, int B = 0)
{
    if (const char* path = std::getenv("KASOMAT_STATE_LOG"))
        if (FILE* f = std::fopen(path, "a")) {
            std::fprintf(f, Format, A, B);
            std::fputc('\n', f);
            std::fclose(f);
        }
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    TScratchWorkingFolder folder("kasomat-ledger-commands-shot");
    const std::string stage = __argc > 1 ? __argv[1] : "ledger";
    StartScreenshotProgram();
    CreateStartUpModules(nullptr);
    Hlavni_Formular->Show();

    // Each state waits for its condition on a tick, acts once and moves on.
    enum class S {
        OpenLedger,
        WaitLedger,
        TypeFirst,
        TypeSecond,
        Post,
        WaitPosted,
        LedgerShown,
        WaitChart,
        ChartShown,
        WaitPreview,
        PreviewShown,
        Closed
    };
    S s = S::OpenLedger;
    int wait = 0;
    TTimer timer(nullptr);
    timer.SetInterval(300);
    // Typing pumps messages and an error box runs its own loop: a tick arriving meanwhile must not act again (a
    // second TypeRow interleaving its keys with the first one's, or acting over the box, which then never closes).
    bool busy = false;
    timer.SetOnTimer([&](TObject*) {
        Log(busy ? "tick in state %d while busy" : "tick in state %d", static_cast<int>(s));
        if (busy)
            return;
        busy = true;
        TScopeGuard done([&] { busy = false; });
        switch (s) {
            case S::OpenLedger:
                Choose("Leden1");
                s = S::WaitLedger;
                break;
            case S::WaitLedger:
                if (Form3 && Form3->RunFrmWritten() && ++wait > 2)
                    s = S::TypeFirst;
                break;
            case S::TypeFirst:
                TypeRow(Form3->DbGrid1, 2, "Výplata", "32500", false);
                s = S::TypeSecond;
                break;
            case S::TypeSecond:
                TypeRow(Form3->DbGrid1, 5, "Nájem a zálohy na služby", "-12800", true);
                TypeRow(Form3->DbGrid1, 14, "Potraviny", "-2350", true);
                s = S::Post;
                break;
            case S::Post:
                SimulateKey(Form3->DbGrid1, VK_UP); // the row is written when the cursor leaves it
                s = S::WaitPosted;
                break;
            case S::WaitPosted: {
                // The three rows stand written: what the shot must show, and what the chart draws.
                TDataSet* rows = Form3->DbGrid1->DataSource()->DataSet();
                if (rows->State() != dsBrowse || rows->RecordCount() < 3) {
                    Log("rows written: %d, state %d", rows->RecordCount(), static_cast<int>(rows->State()));
                    break;
                }
                if (stage == "ledger") {
                    SignalReady();
                } else {
                    Form3->Close();
                }
                s = S::LedgerShown;
                break;
            }
            case S::LedgerShown:
                if (Form3)
                    break;
                if (stage == "ledger") {
                    s = S::Closed;
                    break;
                }
                Choose("GrLeden2");
                s = S::WaitChart;
                break;
            case S::WaitChart:
                if (!WindowTitled("Křivkový Graf - Leden"))
                    break;
                if (stage == "chart") {
                    SignalReady();
                } else {
                    PostMessageW(WindowTitled("Křivkový Graf - Leden"), WM_CLOSE, 0, 0);
                }
                s = S::ChartShown;
                break;
            case S::ChartShown:
                if (WindowTitled("Křivkový Graf - Leden"))
                    break;
                if (stage == "chart") {
                    s = S::Closed;
                    break;
                }
                Choose("TM1");
                s = S::WaitPreview;
                break;
            case S::WaitPreview:
                if (!WindowTitled("Náhled před tiskem"))
                    break;
                SignalReady();
                s = S::PreviewShown;
                break;
            case S::PreviewShown:
                if (!WindowTitled("Náhled před tiskem"))
                    s = S::Closed;
                break;
            case S::Closed:
                Application()->Terminate();
                break;
        }
    });
    Application()->Run();
    FreeStartUpModules();
    return 0;
}
