// The ledger window's hooks, filled with the program's real dialogs, HTML writer and tool windows.
#include "shell/ledger_window_hooks.h"

#include <string>
#include <vector>

#include "controls/zkv/ini_entry.h"
#include "ledger/dataset_html.h"
#include "ledger/ledger_dialogs.h"
#include "ledger/ledger_module.h"
#include "ledger/ledger_search.h"
#include "ledger/ledger_window.h"
#include "ledger/ledger_window_dialogs.h"
#include "platform/classes/string_list.h"
#include "platform/controls/application.h"
#include "platform/controls/form_parts.h"
#include "platform/rtl/scope_guard.h"
#include "shell/desktop_tools.h"
#include "shell/intro_card.h"
#include "tools/alarm_windows.h"
#include "tools/calculator_dialog.h"
#include "tools/calendar_window.h"

namespace {

TComponent* ToolOwner()
{
    return Application()->MainForm();
}

void ExportHtml(TForm3*, const std::string& FileName, const std::vector<std::string>& Header,
                const std::vector<std::string>& Footer)
{
    TKDataSetToHTML html(nullptr);
    html.SetDataSet(DataModule2->Table1);
    html.Header()->Clear();
    for (const std::string& line : Header)
        html.Header()->Add(line);
    html.Footer()->Clear();
    for (const std::string& line : Footer)
        html.Footer()->Add(line);
    html.SaveToHTMLFile(FileName);
}

void OpenTool(TLedgerTool Tool)
{
    switch (Tool) {
        case ltCalculator:
            ShowModalAndFree<TdlgCalculator>(ToolOwner());
            break;
        case ltCalendar:
            ShowModalAndFree<TForm5>(ToolOwner());
            break;
        case ltAlarmClock:
            ShowAlarmSetting(ToolOwner(), false);
            break;
        // The ledger window showed the intro card already; these openers would show it again.
        case ltAddresses:
        case ltPhoneBook:
        case ltAreaCodes:
            OpenContactWindow(Tool == ltAddresses   ? TContactWindow::Addresses
                              : Tool == ltPhoneBook ? TContactWindow::PhoneBook
                                                    : TContactWindow::AreaCodes,
                              ToolOwner());
            break;
    }
}

} // namespace

void ConnectLedgerWindowDialogs()
{
    TLedgerWindowDialogs d;
    d.DotazMazani = [](TForm3* Window) { ShowDotazMazani([Window] { Window->PDelete(); }); };
    d.Hledani = [](TForm3*, int) { ShowFrmHledani(); };
    d.ZmenaMesice = [](TForm3*) { ShowZmenaMesice(); };
    d.SkrytaCastka = [](TForm3* Window) { ShowFrmSkrCst([Window] { Window->ShowHiddenCount(); }); };
    d.AutomatickyDoplnek = [](TForm3* Window) { ShowFrmAutDop(Window->DbSet, Window->DbSet->Section()); };
    d.ExportHtml = ExportHtml;
    d.IntroCard = [](const std::string& Picture) { ShowIntroCard(ToolOwner(), Picture); };
    d.Tool = OpenTool;
    SetLedgerWindowDialogs(std::move(d));
}
