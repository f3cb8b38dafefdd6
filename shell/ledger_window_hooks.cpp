// The ledger window's hooks, filled with the program's real dialogs and HTML writer.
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

namespace {

// The header and footer lines replace whatever the writer held, in the given order. The table of
// DataModule2 is then written to FileName.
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

} // namespace

void ConnectLedgerWindowDialogs()
{
    // Each hook captures the window that invokes it, so a dialog's callback acts on that same
    // window. The filled set is then moved into SetLedgerWindowDialogs.
    TLedgerWindowDialogs d;
    // PDelete is handed to the dialog as its callback; it is not called here.
    d.DotazMazani = [](TForm3* Window) { ShowDotazMazani([Window] { Window->PDelete(); }); };
    d.Hledani = [](TForm3*, int) { ShowFrmHledani(); };
    d.ZmenaMesice = [](TForm3*) { ShowZmenaMesice(); };
    d.SkrytaCastka = [](TForm3* Window) { ShowFrmSkrCst([Window] { Window->ShowHiddenCount(); }); };
    d.AutomatickyDoplnek = [](TForm3* Window) { ShowFrmAutDop(Window->DbSet, Window->DbSet->Section()); };
    d.ExportHtml = ExportHtml;
    SetLedgerWindowDialogs(std::move(d));
}
