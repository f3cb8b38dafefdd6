// The windows the ledger window's commands open but does not own: its small dialogs, the HTML table writer,
// the intro card and the household tools. Each is one hook; an empty hook makes its command do nothing.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ledger/ledger_host.h"

class TForm3;

struct TLedgerWindowDialogs {
    // TDotazMazani over the current row: "Ano" deletes it through Window->PDelete().
    std::function<void(TForm3* Window)> DotazMazani;
    // TFrmHledani with its gauge's maximum; its "Start" runs Window->FindDialog1Find.
    std::function<void(TForm3* Window, int GaugeMax)> Hledani;
    // TZmenaMesice, the supplement editor of the current row.
    std::function<void(TForm3* Window)> ZmenaMesice;
    // TFrmSkrCst, the hidden amount and text of the current row.
    std::function<void(TForm3* Window)> SkrytaCastka;
    // TFrmAutDop, the default supplement (it opens TFrmNahraditD itself).
    std::function<void(TForm3* Window)> AutomatickyDoplnek;
    // TKDataSetToHTML over the ledger table: writes FileName with Header and Footer around the table it
    // writes; raises when the file cannot be written.
    std::function<void(TForm3* Window, const std::string& FileName, const std::vector<std::string>& Header,
                       const std::vector<std::string>& Footer)>
        ExportHtml;
};
void SetLedgerWindowDialogs(TLedgerWindowDialogs Dialogs);
const TLedgerWindowDialogs& LedgerWindowDialogs();
