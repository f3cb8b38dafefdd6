// The main window's ledger, chart and print commands: their families and member tables, what a member stands
// for at the moment it runs, the opener that runs it, and the one-window guard.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/controls/forms.h"

class TMenuItem;
class TTable;

enum class TCommandFamily {
    Ledger, // a ledger of the current year: months (group 0), record groups 1 and 2
    PreviousYear, // the same ledgers of the previous year
    Chart, // the chart of one ledger
    YearlyChart, // the twelve months of the current year in one chart
    Print, // the print preview of one ledger
};

// One member of a family: the handler name form data binds, and its place in the family.
struct TLedgerCommand {
    std::string Handler; // "Leden1Click"
    TCommandFamily Family;
    int Group; // 0 the months, 1 and 2 the record groups
    int Number; // month or item 1..12; 0 for the yearly charts
    std::string ChartKind; // charts only: "Krivkovy", "Sl3D", "KOLAC", "R..."; "" the bars
};

// Every member of every family.
const std::vector<TLedgerCommand>& LedgerCommands();
// The member bound to Handler; null for a name no family has.
const TLedgerCommand* FindLedgerCommand(const std::string& Handler);

// What a member does when it runs now: names come from the names model (and, for the previous year, from that
// year's own names table), never from menu captions.
struct TCommandAction {
    TCommandFamily Family = TCommandFamily::Ledger;
    int Kind = -1; // ledgers: 0 month, 1 group 1, 2 group 2, 4 previous year
    std::string Caption; // ledgers: the window caption
    std::string File; // ledgers and charts: the table, relative to the ledger folder
    std::string ChartKind, ChartName; // charts
    std::string PrintCode, PrintTitle; // prints
};
TCommandAction ResolveLedgerCommand(const TLedgerCommand& Command);

// The month's file ("Leden.db") and name as a chart or title shows it ("Leden"), for months 1..12.
std::string MonthLedgerFile(int Month);
std::string MonthTitle(int Month);
// File N of a record group: "Zaznam1.db" .. "Zaznam12.db" for group 1, "Zaznam01.db" .. "Zaznam012.db" for 2.
std::string RecordLedgerFile(int Group, int Number);
// The name of record ledger Number of Group (1 or 2) in the previous year's names table (Položky1.db or
// Položky2.db in Data\Data01 under the current folder), with the placeholder when empty.
std::string PreviousYearItemName(int Group, int Number);

// ---- The one-window guard
// What a command has open. Set before its window is made and cleared after the window is freed, so nothing
// slips in between (the registry flags the windows write are kept for compatibility, but not relied on).
enum class TBusyWith { Ledger, Chart, Restore };
class TCommandBusyScope {
public:
    explicit TCommandBusyScope(TBusyWith What);
    ~TCommandBusyScope();
    TCommandBusyScope(const TCommandBusyScope&) = delete;
    TCommandBusyScope& operator=(const TCommandBusyScope&) = delete;
    // The modal window this scope opened: a chart may still be opened from it.
    void SetWindow(TCustomForm* Window);
};
// A ledger or a restore may start: nothing of the above is open and no modal window runs.
bool LedgerCommandsAllowed();
// A chart may open: no chart or restore is open, and the only modal window running (if any) is a ledger
// window this guard let in, whose chart button offers the main window's chart menus.
bool ChartCommandsAllowed();
// The refusal told to the user: DatabaseBusyText while a ledger is open, else which window keeps the command
// out (a chart, a tool, a question) or that a restore runs.
extern const char* const DatabaseBusyText;
std::string GuardRefusalText(bool Chart);

// ---- Running
// Runs the member bound to Handler with Owner (the main window) as the windows' owner: the guard, then the
// family's steps. A failure of the data engine (a missing table) is raised for the application's handler.
void RunLedgerCommand(const std::string& Handler, TComponent* Owner);
// The handler name an item or control runs through its OnClick ("" when none).
std::string ClickHandlerOf(TObject* Sender);

// ---- Menus
// Items bound to a record-group command take that item's name from the names model; a submenu holding only
// one group's ledgers takes the group's name. Runs over Parent's whole tree.
void CopyGroupCaptions(TMenuItem* Parent);
// Of Parent's submenus, those holding only the ledgers of one group (the months, group 1 or group 2) are shown
// by the setting "DatabazeMesic", "DatabazeUzv" or "DatabazeUzv2".
void ShowLedgerSubmenus(TMenuItem* Parent, const std::function<bool(const std::string& Key)>& Setting);
// The picture of an item with tag 1..Count: index tag - 1; -1 for any other tag.
int ItemImageByTag(const TMenuItem* Item, int Count);
