// The windows the ledger window's commands open but does not own: its small dialogs, the HTML table writer,
// the intro card and the household tools. Each is one hook; an empty hook makes its command do nothing.
#pragma once

#include <functional>
#include <string>
#include <vector>

class TForm3;

// The household tools the ledger window launches.
enum TLedgerTool { ltCalculator, ltCalendar, ltAddresses, ltPhoneBook, ltAreaCodes, ltAlarmClock };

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
    // TForm45 with the picture "Kalk", "Cal", "Adr" or "Tel", shown before a tool when "Scr" is on.
    std::function<void(const std::string& Picture)> IntroCard;
    // The tool's window (TdlgCalculator, TForm5, TAdresy, TForm15, TForm18, TFrmBudik): made, shown modally
    // and freed.
    std::function<void(TLedgerTool Tool)> Tool;
};
void SetLedgerWindowDialogs(TLedgerWindowDialogs Dialogs);
const TLedgerWindowDialogs& LedgerWindowDialogs();
