// The main window's ledger, chart and print commands: member tables, the opener and the one-window guard.
#include "shell/ledger_commands.h"

#include <algorithm>
#include <functional>
#include <unordered_map>

#include "controls/lx/lx_placement.h"
#include "controls/zkv/ini_entry.h"
#include "ledger/chart_window.h"
#include "ledger/item_names_module.h"
#include "ledger/ledger_module.h"
#include "ledger/ledger_report.h"
#include "ledger/ledger_window.h"
#include "platform/controls/application.h"
#include "platform/controls/comctrls.h"
#include "platform/controls/form_parts.h"
#include "platform/controls/menus.h"
#include "platform/controls/testing.h"
#include "platform/db/fields.h"
#include "platform/db/table.h"
#include "platform/rtl/clock.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/sysutils.h"
#include "shell/main_window.h"

// GuardRefusalText returns this text unchanged. The three texts below are Format patterns: the
// first %s takes LedgerWord or ChartWord, and the second %s of WindowOpenText takes the modal
// window's caption.
const char* const DatabaseBusyText = "Databáze je již aktivní !";
const char* const WindowOpenText = "%s teď nelze otevřít, protože je otevřeno okno „%s“. Zavřete je a zkuste to znovu.";
const char* const OtherWindowOpenText =
    "%s teď nelze otevřít, protože je otevřeno jiné okno programu. Zavřete je a zkuste to znovu.";
const char* const RestoreRunningText = "%s teď nelze otevřít, protože se obnovuje záloha. Počkejte, až skončí.";
// This word goes into the refusal patterns when a ledger is refused; ChartWord goes in when a
// chart is refused.
const char* const LedgerWord = "Databázi";
const char* const ChartWord = "Graf";

namespace {

using Names = std::array<const char*, 12>;

// Indexed by month - 1. ResolveLedgerCommand appends these names to "Měsíc " to build the captions
// of month ledgers.
constexpr Names MonthsLower = {"leden",    "únor",  "březen", "duben", "květen",   "červen",
                               "červenec", "srpen", "září",   "říjen", "listopad", "prosinec"};
// Each list below gives, in month or item order, the handler stems of one family and group. Entry
// n - 1 belongs to member n, and BuildTable appends "Click" to it.
constexpr Names MonthLedgerOpeners = {"Leden1",    "Unor1",  "Brezen1", "Duben1", "Kveten1",   "Cerven1",
                                      "Cervenec1", "Srpen1", "Zari1",   "Rijen1", "Listopad1", "Prosinec1"};
constexpr Names PreviousMonthOpeners = {"N1Leden1",  "N2Unor1",   "N3Brezen1",    "N4Duben1",
                                        "N5Kveten1", "N6Cerven1", "N7Cervenec1",  "N8Srpen1",
                                        "N9Zari1",   "N10Rijen1", "N11Listopad1", "N12Prosinec1"};
constexpr Names MonthLine = {"GrLeden2",   "GrUnor",  "GrBrezen", "GrDuben", "GrKveten",   "GrCerven",
                             "GrCervenec", "GrSrpen", "GrZari",   "GrRijen", "GrListopad", "GrProsinec"};
constexpr Names MonthBars = {"Leden2",    "Unor2",  "Brezen2", "Dub",    "Kveten2",   "Cerven2",
                             "Cervenec2", "Srpen2", "Zari2",   "Rijen2", "Listopad2", "Prosinec2"};
constexpr Names Month3D = {"Led02",  "Unr02", "Brz02", "Dub02", "Kve02", "Cer02",
                           "Cerv02", "Srp02", "Zar02", "Rij02", "Lis02", "Pro02"};
constexpr Names Group1Line = {"Leden4",   "nor2",   "Bezen2", "Duben4", "Kvten2",    "erven2",
                              "ervenec2", "Srpen4", "Z2",     "jen2",   "Listopad4", "Prosinec4"};
constexpr Names Group1Bars = {"Leden3",   "nor1",   "Bezen1", "Duben3", "Kvten1",    "erven1",
                              "ervenec1", "Srpen3", "Z1",     "jen1",   "Listopad3", "Prosinec3"};
constexpr Names Group13D = {"Led03",  "Uno03", "Brz03", "Dub03", "Kve03", "Cer03",
                            "Cerv03", "Srp03", "Zar03", "Rij03", "Lis03", "Pro03"};

// The ChartKind values stored in chart members. Bars is the kind given to the plain bar members.
constexpr const char* Line = "Krivkovy";
constexpr const char* Bars = "";
constexpr const char* Bars3D = "Sl3D";
constexpr const char* Pie = "KOLAC";

// Builds 280 members: 36 current-year ledgers, 36 previous-year ledgers, 168 charts, 4 yearly
// charts and 36 prints. Two handler sets for group 2 (Kr and k, and Sl and s) resolve to members
// with the same group, number and kind.
std::vector<TLedgerCommand> BuildTable()
{
    std::vector<TLedgerCommand> t;
    // Twelve members named by a list or by a prefix and the number (and a suffix).
    auto listed = [&t](const Names& Handlers, TCommandFamily Family, int Group, const char* Kind = "") {
        // Number runs 1..12 while the list index runs 0..11. For example, n = 4 of MonthBars gives
        // "DubClick" with Number 4.
        for (int n = 1; n <= 12; ++n)
            t.push_back({std::string(Handlers[static_cast<size_t>(n - 1)]) + "Click", Family, Group, n, Kind});
    };
    // For example, numbered("VlDt", Ledger, 1) yields "VlDt1Click" .. "VlDt12Click" with Numbers
    // 1..12.
    auto numbered = [&t](const char* Prefix, TCommandFamily Family, int Group, const char* Kind = "") {
        for (int n = 1; n <= 12; ++n)
            t.push_back({Prefix + std::to_string(n) + "Click", Family, Group, n, Kind});
    };
    using F = TCommandFamily;
    listed(MonthLedgerOpeners, F::Ledger, 0);
    numbered("VlDt", F::Ledger, 1);
    numbered("VlD", F::Ledger, 2);

    listed(PreviousMonthOpeners, F::PreviousYear, 0);
    numbered("LVD", F::PreviousYear, 1);
    numbered("LV2D", F::PreviousYear, 2);

    listed(MonthLine, F::Chart, 0, Line);
    listed(Group1Line, F::Chart, 1, Line);
    numbered("Kr", F::Chart, 2, Line);
    numbered("k", F::Chart, 2, Line);
    listed(MonthBars, F::Chart, 0, Bars);
    listed(Group1Bars, F::Chart, 1, Bars);
    numbered("Sl", F::Chart, 2, Bars);
    numbered("s", F::Chart, 2, Bars);
    listed(Month3D, F::Chart, 0, Bars3D);
    listed(Group13D, F::Chart, 1, Bars3D);
    numbered("p", F::Chart, 2, Bars3D);
    // The pie members have no lists: all three groups are numbered, and the months use the prefix
    // MK.
    numbered("MK", F::Chart, 0, Pie);
    numbered("UK", F::Chart, 1, Pie);
    numbered("U2K", F::Chart, 2, Pie);

    // The yearly charts carry Number 0. ResolveLedgerCommand gives them a fixed chart name and no
    // File.
    t.push_back({"GrKrRocniClick", F::YearlyChart, 0, 0, "RKrivkovy"});
    t.push_back({"GrSlRocniClick", F::YearlyChart, 0, 0, "RSloupcovy"});
    t.push_back({"RonGraf2Click", F::YearlyChart, 0, 0, "RSloupcovy3D"});
    t.push_back({"RonGraf3Click", F::YearlyChart, 0, 0, "RKOLAC"});

    // Print members: TM for the months, ST for group 1 and S2T for group 2.
    numbered("TM", F::Print, 0);
    numbered("ST", F::Print, 1);
    numbered("S2T", F::Print, 2);
    return t;
}

// The map is built once, on the first lookup, and maps each handler to its position in the static
// table. emplace keeps the first position if a name occurs twice.
const std::unordered_map<std::string, size_t>& Index()
{
    static const std::unordered_map<std::string, size_t> index = [] {
        std::unordered_map<std::string, size_t> m;
        const auto& t = LedgerCommands();
        for (size_t i = 0; i < t.size(); ++i)
            m.emplace(t[i].Handler, i);
        return m;
    }();
    return index;
}

// The name of item Number of record group Group (1 or 2) as the names model holds it.
std::string GroupItemName(int Group, int Number)
{
    // Without the names model, the name comes from ItemPlaceholder(Number).
    if (!DataModule12)
        return ItemPlaceholder(Number);
    // Group 1 reads Names(0) and group 2 reads Names(1). Item Number is read at index Number - 1.
    return DataModule12->Names(Group - 1).Items.at(static_cast<size_t>(Number - 1));
}

// ---- The guard's state
struct TBusyEntry {
    // What the scope has open. window stays null until SetWindow gives it the modal window this
    // scope opened.
    TBusyWith what;
    TCustomForm* window = nullptr;
};
// Each TCommandBusyScope pushes one entry on construction and pops the top entry on destruction.
// The stack is therefore correct only while scopes end in reverse order of creation.
std::vector<TBusyEntry>& BusyStack()
{
    static std::vector<TBusyEntry> stack;
    return stack;
}

// The text is worked out at the moment of refusal, from what the stack and the modal windows hold
// then.
void Refuse(bool Chart)
{
    Application()->MessageBox(GuardRefusalText(Chart), Application()->Title(), MB_OK | MB_ICONWARNING);
}

// The caption of the window that holds the program modal now: a modal form, or else the last window shown
// over the disabled main window (a message box, a system dialog).
std::string ModalWindowCaption()
{
    // A modal form of the program takes precedence over any popup window.
    if (TCustomForm* top = TModalLoopScope::Top())
        return top->Caption();
    TCustomForm* main = Application()->MainForm();
    // With no main window or no handle, the caption is empty, and GuardRefusalText falls back to
    // OtherWindowOpenText.
    if (!main || !main->HandleAllocated())
        return {};
    // When the main window has no popup, GetLastActivePopup returns the main window itself, so
    // that case also gives no caption.
    HWND popup = GetLastActivePopup(main->WindowHandle());
    if (!popup || popup == main->WindowHandle())
        return {};
    // At most 255 characters of the caption are read. A result of 0 (no text, or a failure) gives
    // an empty caption.
    wchar_t text[256];
    const int n = GetWindowTextW(popup, text, 256);
    return Utf16ToUtf8(std::wstring_view(text, n > 0 ? static_cast<size_t>(n) : 0));
}

// The result is false when there is no owner, or when the owner has no TZKVINIEntry named
// "INISet".
bool MenOkn(TComponent* Owner)
{
    auto* ini = Owner ? dynamic_cast<TZKVINIEntry*>(Owner->FindComponent("INISet")) : nullptr;
    return ini && ini->ReadBool("MenOkn");
}

void OpenLedger(const TCommandAction& A, TComponent* Owner)
{
    // The guard is checked first, so a refused command opens no table and changes no name.
    if (!LedgerCommandsAllowed()) {
        Refuse(false);
        return;
    }
    auto* main = dynamic_cast<THlavni_Formular*>(Owner);
    if (!main)
        throw Exception("Hlavní okno není vytvořeno.");
    // From here until the function returns, every ledger command is refused, and only a chart
    // opened from this window is allowed.
    TCommandBusyScope busy(TBusyWith::Ledger);
    // The name is set before the window is made. TMainLedgerHost::JmenoData reads it back.
    JmenoOtevreneDatabaze = A.Caption;
    if (!DataModule2)
        throw Exception("Modul databáze není vytvořen.");
    // form is declared after busy, so the window is freed before the scope pops. The guard
    // therefore stays up until the window is gone.
    TFormPtr<TLedgerWindow> form;
    {
        // The hourglass stays from opening the table until the window is made.
        TBusyCursor hourglass;
        // The table is switched to the member's file before the window that shows it is made.
        DataModule2->Soubor(A.File);
        form.reset(NewLedgerWindow(Owner, main->LedgerHost(), A.Kind));
    }
    form->FPlace->SetActive(MenOkn(Owner));
    // The window is recorded before ShowModal, so ChartCommandsAllowed already recognises it while
    // it is running modally.
    busy.SetWindow(form.get());
    form->ShowModal();
}

void OpenChart(const TCommandAction& A, TComponent* Owner)
{
    if (!ChartCommandsAllowed()) {
        Refuse(true);
        return;
    }
    // While the chart runs, further charts and all ledger commands are refused.
    TCommandBusyScope busy(TBusyWith::Chart);
    auto* main = dynamic_cast<THlavni_Formular*>(Owner);
    // The status text is set only for yearly charts, and only when the owner is the main window.
    if (A.Family == TCommandFamily::YearlyChart && main)
        main->LedgerHost().StatusText("Otevírám databázi...");
    // NazevGrafu is set before ZobrazGraf runs.
    NazevGrafu = A.ChartName;
    // The chart reads the ledger through its own table: a ledger open meanwhile keeps its table and row.
    ZobrazGraf({A.ChartKind, A.File, A.ChartName}, Owner);
}

} // namespace

const std::vector<TLedgerCommand>& LedgerCommands()
{
    // The table is built once, on the first call. It is never changed afterwards, so pointers into
    // it stay valid.
    static const std::vector<TLedgerCommand> table = BuildTable();
    return table;
}

const TLedgerCommand* FindLedgerCommand(const std::string& Handler)
{
    const auto& index = Index();
    auto it = index.find(Handler);
    // An unknown handler gives null, which makes RunLedgerCommand do nothing.
    return it == index.end() ? nullptr : &LedgerCommands()[it->second];
}

std::string MonthLedgerFile(int Month)
{
    // Month must be 1..12; month 1 reads index 0.
    return MonthLedgerFiles[Month - 1];
}

std::string MonthTitle(int Month)
{
    return MonthNames[Month - 1];
}

std::string RecordLedgerFile(int Group, int Number)
{
    // For example, group 1, number 3 gives "Zaznam3.db", and group 2, number 3 gives
    // "Zaznam03.db". Any group other than 1 takes the "Zaznam0" stem.
    return (Group == 1 ? "Zaznam" : "Zaznam0") + std::to_string(Number) + ".db";
}

// For example, number 5 gives the placeholder "5. " followed by 19 dashes. This placeholder is
// returned for an empty field or on a std::exception.
std::string PreviousYearItemName(int Group, int Number)
{
    // Last year's names are read when the ledger opens: they are not the names model's, which holds this year's.
    const std::string placeholder = std::to_string(Number) + ". " + std::string(19, '-');
    try {
        TTable t(nullptr);
        t.SetDatabaseName("Data\\Data01\\");
        // Any group other than 1 reads Položky2.db.
        t.SetTableName(Group == 1 ? "Položky1.db" : "Položky2.db");
        t.SetReadOnly(true);
        t.Open();
        // Item Number is kept in the field named "String " followed by the number, for example
        // "String 7".
        const std::string name = t.FieldByName("String " + std::to_string(Number))->AsString();
        return name.empty() ? placeholder : name;
    } catch (const std::exception&) {
        // Only the caption depends on it: the ledger opens under the placeholder.
        return placeholder;
    }
}

TCommandAction ResolveLedgerCommand(const TLedgerCommand& C)
{
    TCommandAction a;
    a.Family = C.Family;
    // Yearly charts have Number 0, which max clamps to 1, so month becomes 0 instead of -1.
    const auto month = static_cast<size_t>(std::max(C.Number, 1) - 1);
    switch (C.Family) {
        case TCommandFamily::Ledger:
            a.Kind = C.Group;
            // For example, month member 3 gets the caption "Měsíc březen" and the file
            // MonthLedgerFile(3).
            a.Caption = C.Group == 0 ? std::string("Měsíc ") + MonthsLower[month] : GroupItemName(C.Group, C.Number);
            a.File = C.Group == 0 ? MonthLedgerFile(C.Number) : RecordLedgerFile(C.Group, C.Number);
            break;
        case TCommandFamily::PreviousYear: {
            // Every previous-year ledger opens with Kind 4, whatever its group.
            a.Kind = 4;
            // For a current year Y, the suffix is " - " followed by Y - 1.
            const std::string suffix = " - " + std::to_string(CurrentYear() - 1);
            a.Caption =
                (C.Group == 0 ? std::string("Měsíc ") + MonthsLower[month] : PreviousYearItemName(C.Group, C.Number)) +
                suffix;
            // The file is taken from the Data01 folder under the ledger folder. For example, group
            // 1, number 2 gives "Data01\Zaznam2.db".
            a.File = "Data01\\" + (C.Group == 0 ? MonthLedgerFile(C.Number) : RecordLedgerFile(C.Group, C.Number));
            break;
        }
        case TCommandFamily::Chart:
            a.ChartKind = C.ChartKind;
            a.ChartName = C.Group == 0 ? MonthTitle(C.Number) : GroupItemName(C.Group, C.Number);
            a.File = C.Group == 0 ? MonthLedgerFile(C.Number) : RecordLedgerFile(C.Group, C.Number);
            break;
        case TCommandFamily::YearlyChart:
            a.ChartKind = C.ChartKind;
            // A yearly chart gets no File and a fixed ChartName.
            a.ChartName = "Roční";
            break;
        case TCommandFamily::Print:
            // For example, number 4 gives "4" for the months, "S4" for group 1 and "2S4" for group
            // 2. Month prints get an empty title.
            a.PrintCode = (C.Group == 0 ? "" : C.Group == 1 ? "S" : "2S") + std::to_string(C.Number);
            a.PrintTitle = C.Group == 0 ? std::string() : GroupItemName(C.Group, C.Number);
            break;
    }
    return a;
}

// ---- The guard

TCommandBusyScope::TCommandBusyScope(TBusyWith What)
{
    // The window is unknown until the command has made it.
    BusyStack().push_back({What, nullptr});
}

TCommandBusyScope::~TCommandBusyScope()
{
    // Pops the top entry, which under nesting is the one this scope pushed.
    BusyStack().pop_back();
}

void TCommandBusyScope::SetWindow(TCustomForm* Window)
{
    // Marks the top entry. OpenLedger calls this right after pushing its own scope, so the top
    // entry is that scope's entry.
    BusyStack().back().window = Window;
}

// A message box or a system dialog over the main window runs a modal loop of its own: the window is disabled.
bool MainWindowDisabled()
{
    TCustomForm* main = Application()->MainForm();
    // Without a main window or its handle, the main window does not count as disabled.
    return main && main->HandleAllocated() && !IsWindowEnabled(main->WindowHandle());
}

bool LedgerCommandsAllowed()
{
    // Any open command, including a chart, blocks a ledger, as do a modal form or a message box
    // over the main window.
    return BusyStack().empty() && !TModalLoopScope::Top() && !MainWindowDisabled();
}

bool ChartCommandsAllowed()
{
    const auto& s = BusyStack();
    // A chart or a restore anywhere on the stack refuses the chart, even beneath a ledger.
    const bool chartOrRestore = std::any_of(s.begin(), s.end(), [](const TBusyEntry& e) {
        return e.what == TBusyWith::Chart || e.what == TBusyWith::Restore;
    });
    if (chartOrRestore)
        return false;
    TCustomForm* top = TModalLoopScope::Top();
    // With no modal form running, only a disabled main window blocks the chart.
    if (!top)
        return !MainWindowDisabled();
    // The ledger window's chart button, or the tray while only that window runs.
    return !s.empty() && s.back().what == TBusyWith::Ledger && s.back().window == top;
}

std::string GuardRefusalText(bool Chart)
{
    const auto& s = BusyStack();
    const auto has = [&](TBusyWith What) {
        return std::any_of(s.begin(), s.end(), [What](const TBusyEntry& e) { return e.what == What; });
    };
    // A ledger that is open wins, except when a chart is asked for while a chart is also open. For
    // example, a chart asked for over an open ledger gets DatabaseBusyText, while a chart asked
    // for over a ledger and a chart falls through to the checks below.
    if (has(TBusyWith::Ledger) && !(Chart && has(TBusyWith::Chart)))
        return DatabaseBusyText;
    const char* what = Chart ? ChartWord : LedgerWord;
    if (has(TBusyWith::Restore))
        return Format(RestoreRunningText, what);
    // Otherwise the text names the modal window; with no caption, it says only that another window
    // is open.
    const std::string open = ModalWindowCaption();
    return open.empty() ? Format(OtherWindowOpenText, what) : Format(WindowOpenText, what, open);
}

// ---- Running

void RunLedgerCommand(const std::string& Handler, TComponent* Owner)
{
    const TLedgerCommand* c = FindLedgerCommand(Handler);
    if (!c)
        return;
    // The action is resolved when the command runs, so names reflect the names model as it is at
    // that moment.
    const TCommandAction a = ResolveLedgerCommand(*c);
    switch (a.Family) {
        case TCommandFamily::Ledger:
        case TCommandFamily::PreviousYear:
            OpenLedger(a, Owner);
            break;
        case TCommandFamily::Chart:
        case TCommandFamily::YearlyChart:
            OpenChart(a, Owner);
            break;
        case TCommandFamily::Print:
            // Prints go straight to TiskSestavy, with neither a guard check nor a busy scope.
            TiskSestavy(a.PrintCode, a.PrintTitle);
            break;
    }
}

std::string ClickHandlerOf(TObject* Sender)
{
    // A menu item is tested before a control. Any other sender gives "", which matches no member,
    // because every handler ends in "Click".
    if (auto* item = dynamic_cast<TMenuItem*>(Sender))
        return item->OnClick.MethodName();
    if (auto* control = dynamic_cast<TControl*>(Sender))
        return control->OnClick.MethodName();
    return {};
}

// ---- Menus

namespace {

// The record group (0 the months) whose ledgers of the current year are all a submenu holds; -1 for any other.
int LedgerGroupOf(const TMenuItem* Submenu)
{
    // Separators are skipped. A submenu that is empty or holds only separators keeps -1.
    int group = -1;
    for (int i = 0; i < Submenu->Count(); ++i) {
        const TMenuItem* item = Submenu->Items(i);
        if (item->IsLine())
            continue;
        const TLedgerCommand* c = FindLedgerCommand(item->OnClick.MethodName());
        // A non-ledger item, a previous-year item or an item from a second group gives -1. For
        // example, items VlDt1Click and VlD2Click give -1.
        if (!c || c->Family != TCommandFamily::Ledger || (group != -1 && c->Group != group))
            return -1;
        group = c->Group;
    }
    return group;
}

} // namespace

void CopyGroupCaptions(TMenuItem* Parent)
{
    if (!Parent)
        return;
    // Children are processed first, then the submenu's own caption, at every depth.
    for (int i = 0; i < Parent->Count(); ++i) {
        TMenuItem* item = Parent->Items(i);
        if (item->Count() > 0) {
            CopyGroupCaptions(item);
            const int group = LedgerGroupOf(item);
            // Only the record groups are renamed. A month submenu (group 0) keeps its caption, and
            // nothing is renamed without the names model.
            if (group > 0 && DataModule12)
                item->SetCaption(MenuCaptionOf(DataModule12->Names(group - 1).Group));
            continue;
        }
        const TLedgerCommand* c = FindLedgerCommand(item->OnClick.MethodName());
        // Charts and prints of a group are renamed as well as its ledgers. Previous-year items
        // keep their captions, because the names model holds this year's names.
        if (c && c->Group > 0 && c->Family != TCommandFamily::PreviousYear)
            item->SetCaption(MenuCaptionOf(GroupItemName(c->Group, c->Number)));
    }
}

void ShowLedgerSubmenus(TMenuItem* Parent, const std::function<bool(const std::string& Key)>& Setting)
{
    // The setting keys, indexed by group: 0 for the months, then group 1 and group 2.
    static const char* const keys[3] = {"DatabazeMesic", "DatabazeUzv", "DatabazeUzv2"};
    if (!Parent)
        return;
    for (int i = 0; i < Parent->Count(); ++i) {
        TMenuItem* item = Parent->Items(i);
        // Only Parent's direct children are checked, unlike CopyGroupCaptions, which walks the
        // whole tree.
        const int group = item->Count() > 0 ? LedgerGroupOf(item) : -1;
        if (group >= 0)
            item->SetVisible(Setting(keys[group]));
    }
}

int ItemImageByTag(const TMenuItem* Item, int Count)
{
    const int tag = Item ? Item->Tag() : 0;
    // For example, tag 3 with Count 5 gives 2. Tag 0, tag 6 or a null item gives -1.
    return tag >= 1 && tag <= Count ? tag - 1 : -1;
}
