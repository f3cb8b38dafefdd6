// The preview window over a two-page month ledger in a working folder made by the installer, for the
// screenshot under Xvfb. Writes the file named by KASOMAT_READY_FILE once the first page is shown.
#include "controls/application.h"
#include "controls/timer.h"
#include "ledger_report.h"
#include "platform/report/report_preview.h"
#include "report_test_support.h"
#include "tests/support/screenshot_program.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    TReportScratch scratch;
    int rc = 0;
    {
        TLedgerReportHost host(nullptr);
        host.Table1->SetDatabaseName(scratch.Folder("Data"));
        host.Table1->SetTableName("Brezen.db");
        host.Table1->Open();
        std::vector<TLedgerRow> rows = {
            {"1.3.2026", "Výplata za únor", 38250},
            {"1.3.2026", "Nájem a zálohy: VODNÉ, STOČNÉ, VÝTAH, OSVĚTLENÍ, ÚKLID SPOLEČNÝCH PROSTOR DOMU", -14500},
            {"2.3.2026", "Potraviny – týdenní nákup", -1874.5},
        };
        for (const TLedgerRow& r : MonthRows(60)) rows.push_back(r);
        AppendRows(*host.Table1, rows);
        host.Table1->First();

        StartScreenshotProgram();
        TReportPreviewForm* form = nullptr;
        Application()->CreateForm(form);
        form->SetReport(host.QR);
        form->Preview()->SetZoom(100);

        int step = 0;
        TTimer timer(nullptr);
        timer.SetInterval(300);
        timer.SetOnTimer([&](TObject*) {
            if (++step == 3)
                SignalReady();
        });
        Application()->Run();
        host.Table1->Close();
    }
    return rc;
}
