// The main window's ledger, chart and print commands over the real main window in a working folder made by the
// installer: what each family's members stand for, the one-window guard against commands from the tray while
// a window or question is open, and group names taken from the names model.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ledger/chart_window.h"
#include "ledger/item_names_module.h"
#include "ledger/ledger_module.h"
#include "ledger/ledger_preview.h"
#include "ledger/ledger_window.h"
#include "platform/controls/testing.h"
#include "platform/db/fields.h"
#include "platform/db/table.h"
#include "platform/report/report_preview.h"
#include "platform/rtl/clock.h"
#include "shell/ledger_commands.h"
#include "shell_test_support.h"

namespace {

// Each test gets a fresh working folder named after the test and a started program. The tray popup
// belongs to the fixture rather than the main window, so items added to it stand for commands
// arriving from outside the main menu.
class LedgerCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_ = std::make_unique<TWorkingFolder>(::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Written before TStarted is created, so the program reads this setting when it starts.
        folder_->Ini().WriteBool("Scr", false);
        started_ = std::make_unique<TStarted>();
    }
    void TearDown() override
    {
        // Reverses the order of SetUp, so the program is stopped before its working folder is
        // removed.
        started_.reset();
        folder_.reset();
    }

    // An item of a menu the main window does not own (the tray's, a desktop button's), bound to Handler
    // as form data binds it.
    TMenuItem* TrayItem(const std::string& Handler)
    {
        // Owned by tray_, so the item is freed with the popup and never appears in the main
        // window's menus.
        auto* item = new TMenuItem(tray_.get());
        item->OnClick = TNotifyEvent(Hlavni_Formular, &THlavni_Formular::LedgerCommandClick);
        // Every item shares LedgerCommandClick, so the method name is what tells the handler which
        // command was meant; the menu walk below reads the same name back to look up the command.
        item->OnClick.SetMethodName(Handler);
        tray_->Items()->Add(item);
        return item;
    }

    void NameItem(int Group, int Number, const std::string& Name)
    {
        // Names go through the names model, as the program does it, so every view that reads names
        // from there sees the change.
        DataModule12->Rename(Group, Number, Name, Hlavni_Formular);
    }

    // Fails when part of the script was never used, or when any window or message box came up that
    // the script did not expect.
    static void ExpectNoSurprises(const TScriptedUser& User)
    {
        EXPECT_TRUE(User.Done());
        for (const std::string& u : User.Unexpected())
            ADD_FAILURE() << u;
    }

    std::unique_ptr<TWorkingFolder> folder_;
    std::unique_ptr<TStarted> started_;
    // A null owner leaves the popup's lifetime to this unique_ptr, which frees it after TearDown.
    std::unique_ptr<TPopupMenu> tray_ = std::make_unique<TPopupMenu>(nullptr);
};

TEST_F(LedgerCommandsTest, MembersOfEveryFamily)
{
    NameItem(0, 1, "Výplata & prémie");
    NameItem(0, 3, "Auto");
    NameItem(1, 3, "Chata");
    NameItem(1, 10, "Zahrada");
    NameItem(1, 12, "Pes");
    {
        // Last year's names have a table of their own.
        TTable t(nullptr);
        // Data01 holds last year's data; its first record of Položky1.db stores the item names,
        // and "String 10" is item 10's name, which LVD10Click shows as "Loňská chata" plus the
        // year suffix.
        t.SetDatabaseName("Data\\Data01\\");
        t.SetTableName("Položky1.db");
        t.Open();
        t.Edit();
        t.FieldByName("String 10")->SetAsString("Loňská chata");
        t.Post();
    }
    // Previous-year captions end with this suffix, built from CurrentYear() - 1 so the test does
    // not depend on the year it runs in.
    const std::string last = " - " + std::to_string(CurrentYear() - 1);
    using F = TCommandFamily;
    // The empty defaults let each row stop after the last field its family uses; every field left
    // out must come back empty.
    struct Case {
        const char* handler;
        F family;
        int kind;
        std::string caption = {}, file = {}, chartKind = {}, chartName = {}, printCode = {}, printTitle = {};
    };
    // From the rows: group 0 items use Zaznam<n>.db and group 1 items use Zaznam0<n>.db, while
    // unnamed items show ItemPlaceholder. The chart kinds are "Krivkovy", "" for bars, "Sl3D" and
    // "KOLAC". Print codes are "7" for a month, "S3" for group 0 item 3 and "2S3" for group 1 item
    // 3.
    const Case cases[] = {
        {"Leden1Click", F::Ledger, 0, "Měsíc leden", "Leden.db"},
        {"Zari1Click", F::Ledger, 0, "Měsíc září", "Zari.db"},
        {"VlDt1Click", F::Ledger, 1, "Výplata & prémie", "Zaznam1.db"},
        {"VlDt12Click", F::Ledger, 1, ItemPlaceholder(12), "Zaznam12.db"},
        {"VlD10Click", F::Ledger, 2, "Zahrada", "Zaznam010.db"},
        {"VlD9Click", F::Ledger, 2, ItemPlaceholder(9), "Zaznam09.db"},
        {"N12Prosinec1Click", F::PreviousYear, 4, "Měsíc prosinec" + last, "Data01\\Prosinec.db"},
        {"LVD10Click", F::PreviousYear, 4, "Loňská chata" + last, "Data01\\Zaznam10.db"},
        {"LVD11Click", F::PreviousYear, 4, "11. -------------------" + last, "Data01\\Zaznam11.db"},
        {"LV2D12Click", F::PreviousYear, 4, "12. -------------------" + last, "Data01\\Zaznam012.db"},
        {"GrUnorClick", F::Chart, -1, "", "Unor.db", "Krivkovy", "Únor"},
        {"Unor2Click", F::Chart, -1, "", "Unor.db", "", "Únor"},
        {"DubClick", F::Chart, -1, "", "Duben.db", "", "Duben"},
        {"Pro02Click", F::Chart, -1, "", "Prosinec.db", "Sl3D", "Prosinec"},
        {"MK9Click", F::Chart, -1, "", "Zari.db", "KOLAC", "Září"},
        {"Bezen2Click", F::Chart, -1, "", "Zaznam3.db", "Krivkovy", "Auto"},
        {"Bezen1Click", F::Chart, -1, "", "Zaznam3.db", "", "Auto"},
        {"Brz03Click", F::Chart, -1, "", "Zaznam3.db", "Sl3D", "Auto"},
        {"UK3Click", F::Chart, -1, "", "Zaznam3.db", "KOLAC", "Auto"},
        {"Kr3Click", F::Chart, -1, "", "Zaznam03.db", "Krivkovy", "Chata"},
        {"k3Click", F::Chart, -1, "", "Zaznam03.db", "Krivkovy", "Chata"},
        {"Sl10Click", F::Chart, -1, "", "Zaznam010.db", "", "Zahrada"},
        {"s10Click", F::Chart, -1, "", "Zaznam010.db", "", "Zahrada"},
        {"p12Click", F::Chart, -1, "", "Zaznam012.db", "Sl3D", "Pes"},
        {"U2K12Click", F::Chart, -1, "", "Zaznam012.db", "KOLAC", "Pes"},
        {"GrKrRocniClick", F::YearlyChart, -1, "", "", "RKrivkovy", "Roční"},
        {"GrSlRocniClick", F::YearlyChart, -1, "", "", "RSloupcovy", "Roční"},
        {"RonGraf2Click", F::YearlyChart, -1, "", "", "RSloupcovy3D", "Roční"},
        {"RonGraf3Click", F::YearlyChart, -1, "", "", "RKOLAC", "Roční"},
        {"TM7Click", F::Print, -1, "", "", "", "", "7", ""},
        {"ST3Click", F::Print, -1, "", "", "", "", "S3", "Auto"},
        {"S2T3Click", F::Print, -1, "", "", "", "", "2S3", "Chata"},
        {"S2T12Click", F::Print, -1, "", "", "", "", "2S12", "Pes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.handler);
        // The lookup must succeed before the action is resolved, because the action is read
        // through the returned pointer.
        const TLedgerCommand* command = FindLedgerCommand(c.handler);
        ASSERT_NE(command, nullptr);
        const TCommandAction a = ResolveLedgerCommand(*command);
        EXPECT_EQ(a.Family, c.family);
        EXPECT_EQ(a.Kind, c.kind);
        EXPECT_EQ(a.Caption, c.caption);
        EXPECT_EQ(a.File, c.file);
        EXPECT_EQ(a.ChartKind, c.chartKind);
        EXPECT_EQ(a.ChartName, c.chartName);
        EXPECT_EQ(a.PrintCode, c.printCode);
        EXPECT_EQ(a.PrintTitle, c.printTitle);
    }
    // Lookup is by exact handler name: a made-up thirteenth month finds nothing.
    EXPECT_EQ(FindLedgerCommand("Leden13Click"), nullptr);
}

// Every member but the second set of group 2's line and bar charts (the desktop button's) is bound by exactly
// one item of the main menu; the shortcuts F1..F12, Ctrl+ and Shift+ open the ledgers in order.
TEST_F(LedgerCommandsTest, MainMenuBindsEveryMemberOnceWithItsShortcut)
{
    // bound counts how many menu items use each handler; keys keeps the shortcut of the last one
    // found.
    std::map<std::string, int> bound;
    std::map<std::string, TShortCut> keys;
    // The walk is depth-first through every submenu, so handlers nested at any depth are counted.
    std::function<void(TMenuItem*)> walk = [&](TMenuItem* Parent) {
        for (int i = 0; i < Parent->Count(); ++i) {
            TMenuItem* item = Parent->Items(i);
            walk(item);
            const std::string h = item->OnClick.MethodName();
            if (FindLedgerCommand(h)) {
                ++bound[h];
                keys[h] = item->ShortCut();
            }
        }
    };
    walk(Hlavni_Formular->MainMenu1->Items());
    for (const TLedgerCommand& c : LedgerCommands()) {
        SCOPED_TRACE(c.Handler);
        // Only k3Click and s10Click start with a lowercase 'k' or 's'. The test is case-sensitive,
        // so Sl10Click and Kr3Click are still expected once in the main menu.
        const bool popupOnly = c.Handler[0] == 'k' || c.Handler[0] == 's';
        EXPECT_EQ(bound[c.Handler], popupOnly ? 0 : 1);
        // Only the Ledger family carries shortcuts; charts, prints and previous-year members must
        // have none.
        if (c.Family != TCommandFamily::Ledger) {
            EXPECT_EQ(keys[c.Handler], scNone);
            continue;
        }
        // Group 0 uses bare function keys, group 1 uses Ctrl and group 2 uses Shift. Number picks
        // the key from F1, so group 1 number 2 gives Ctrl+F2.
        const TShiftState shift = c.Group == 0   ? TShiftState{}
                                  : c.Group == 1 ? TShiftState{ssCtrl}
                                                 : TShiftState{ssShift};
        EXPECT_EQ(keys[c.Handler], ShortCut(static_cast<WORD>(VK_F1 + c.Number - 1), shift));
    }
}

TEST_F(LedgerCommandsTest, ShortcutKeysOpenTheirLedgers)
{
    NameItem(0, 2, "Nájem");
    NameItem(1, 3, "Chata");
    struct Case {
        WORD key;
        TShiftState shift;
        const char* caption;
        const char* table;
    };
    const Case cases[] = {{VK_F1, {}, "Měsíc leden", "Leden.db"},
                          {VK_F12, {}, "Měsíc prosinec", "Prosinec.db"},
                          {VK_F2, {ssCtrl}, "Nájem", "Zaznam2.db"},
                          {VK_F3, {ssShift}, "Chata", "Zaznam03.db"}};
    // The main window is shown so the simulated key goes to a visible form with its shortcuts
    // active.
    Hlavni_Formular->Show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        std::string caption, table;
        TScriptedUser user;
        // The caption and table are read while the ledger window (class TForm3) is still open,
        // then the window is closed to end the case.
        user.Act("TForm3", [&](TCustomForm* f) {
            caption = f->Caption();
            table = DataModule2->Table1->TableName();
            f->Close();
        });
        SimulateKey(Hlavni_Formular, c.key, c.shift);
        // Messages are pumped until the script has run, because the key only queues the command.
        PumpUntil([&] { return user.Done(); });
        ExpectNoSurprises(user);
        EXPECT_EQ(caption, c.caption);
        EXPECT_EQ(table, c.table);
        // The ledger window's global pointer must be cleared once the window closes, or the next
        // key would find a stale window.
        EXPECT_EQ(Form3, nullptr);
    }
}

TEST_F(LedgerCommandsTest, LedgerOpensTwiceInARowAndRefusesATrayLedgerWhileOpen)
{
    TMenuItem* leden = started_->Item("Leden1") ? started_->Item("Leden1") : nullptr;
    ASSERT_NE(leden, nullptr);
    // A tray item for February's ledger, used while January's ledger is open.
    TMenuItem* tray = TrayItem("Unor1Click");
    // A second round shows that closing the ledger releases the guard and that the same ledger
    // opens again.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        TScriptedUser user;
        // Inside the open ledger the tray click must be refused with the busy message; after OK
        // the ledger is still the first one.
        user.Act("TForm3", [&](TCustomForm*) { tray->Click(); })
            .AnswerMessageBox(DatabaseBusyText, IDOK)
            .Act("TForm3", [&](TCustomForm* f) {
                // Still the first ledger, and the guard refused before touching the table.
                EXPECT_EQ(DataModule2->Table1->TableName(), "Leden.db");
                EXPECT_EQ(f->Caption(), "Měsíc leden");
                f->Close();
            });
        // The click returns only after the scripted steps have closed the ledger, so the checks
        // below see the state after the ledger window is gone.
        leden->Click();
        ExpectNoSurprises(user);
        EXPECT_EQ(Form3, nullptr);
        // Closing the ledger also closes its table.
        EXPECT_FALSE(DataModule2->Table1->Active());
    }
}

TEST_F(LedgerCommandsTest, GuardRefusesTrayLedgerWhileChartWindowIsOpen)
{
    TMenuItem* tray = TrayItem("Leden1Click");
    TMenuItem* trayChart = TrayItem("MK1Click");
    TScriptedUser user;
    // With a chart window open, both a tray ledger and a tray chart are refused, and each message
    // names the chart window by its caption.
    user.Act("TForm4",
             [&](TCustomForm*) {
                 tray->Click();
                 trayChart->Click();
             })
        .AnswerMessageBox("Databázi teď nelze otevřít, protože je otevřeno okno „Křivkový Graf - Leden“", IDOK)
        .AnswerMessageBox("Graf teď nelze otevřít, protože je otevřeno okno „Křivkový Graf - Leden“", IDOK)
        .Act("TForm4", [&](TCustomForm* f) {
            EXPECT_EQ(Form3, nullptr);
            EXPECT_FALSE(DataModule2->Table1->Active());
            EXPECT_EQ(f->Caption(), "Křivkový Graf - Leden");
            f->Close();
        });
    // GrLeden2 is the main-menu item for January's line chart, whose caption both refusals quote.
    started_->Item("GrLeden2")->Click();
    ExpectNoSurprises(user);
}

TEST_F(LedgerCommandsTest, GuardRefusesTrayLedgerDuringTheLedgerWindowsActivationQuestion)
{
    {
        // A regular payment not yet made this month: the ledger asks about it while it activates.
        TTable t(nullptr);
        t.SetDatabaseName("Data\\");
        t.SetTableName("PravPl1.db");
        t.Open();
        t.Append();
        t.FieldByName("Nazev-Pl")->SetAsString("Nájem");
        t.FieldByName("Castka")->SetAsFloat(-7500);
        t.Post();
    }
    TMenuItem* tray = TrayItem("VlDt1Click");
    TMenuItem* trayChart = TrayItem("Leden2Click");
    TScriptedUser user;
    // The regular-payment question comes up before the ledger window shows, and the tray commands
    // issued while it is up must both be refused.
    user.Act("Pravidelné platby",
             [&](TCustomForm*) {
                 tray->Click();
                 trayChart->Click();
             })
        .AnswerMessageBox(DatabaseBusyText, IDOK)
        .AnswerMessageBox(DatabaseBusyText, IDOK)
        .ClickButton("Pravidelné platby", "Ne")
        .Act("TForm3", [&](TCustomForm* f) {
            EXPECT_EQ(DataModule2->Table1->TableName(), "Leden.db");
            f->Close();
        });
    started_->Item("Leden1")->Click();
    ExpectNoSurprises(user);
}

TEST_F(LedgerCommandsTest, GuardRefusesLedgerAndChartDuringARestore)
{
    TMenuItem* tray = TrayItem("Leden1Click");
    TMenuItem* trayChart = TrayItem("GrUnorClick");
    TScriptedUser user;
    user.AnswerMessageBox("Databázi teď nelze otevřít, protože se obnovuje záloha", IDOK)
        .AnswerMessageBox("Graf teď nelze otevřít, protože se obnovuje záloha", IDOK);
    {
        // While this scope lives a restore counts as running and both commands are refused with
        // the restore message; the scope's end allows them again.
        TCommandBusyScope restore(TBusyWith::Restore);
        EXPECT_FALSE(LedgerCommandsAllowed());
        tray->Click();
        trayChart->Click();
    }
    EXPECT_EQ(Form3, nullptr);
    EXPECT_TRUE(LedgerCommandsAllowed());

    // A message box or a system dialog over the main window (it is disabled meanwhile) refuses them too.
    user.AnswerMessageBox("Databázi teď nelze otevřít, protože je otevřeno jiné okno programu", IDOK)
        .AnswerMessageBox("Graf teď nelze otevřít, protože je otevřeno jiné okno programu", IDOK);
    HWND main = Hlavni_Formular->Handle();
    // A disabled main window stands in for a modal box or system dialog over it; it is re-enabled
    // before the checks so the guard is seen to lift.
    EnableWindow(main, FALSE);
    tray->Click();
    trayChart->Click();
    EnableWindow(main, TRUE);
    ExpectNoSurprises(user);
    EXPECT_EQ(Form3, nullptr);
    EXPECT_TRUE(ChartCommandsAllowed());
}

// A tool window open from the main window keeps ledgers and charts from the tray out, and the refusal names
// that window: no ledger is open then.
TEST_F(LedgerCommandsTest, GuardNamesTheToolWindowThatIsOpen)
{
    // Tray items for March's ledger and its line chart.
    TMenuItem* tray = TrayItem("Brezen1Click");
    TMenuItem* trayChart = TrayItem("GrBrezenClick");
    struct Case {
        const char* menuItem;
        const char* window;
    };
    // The two tool windows are opened from their main-menu items; each case checks that the
    // refusal quotes that window's caption.
    for (const Case& c : {Case{"Kalkulacka1", "Kalkulačka"}, Case{"Telefonnseznam1", "Databáze telefonního seznamu"}}) {
        SCOPED_TRACE(c.window);
        // The window name is wrapped in the Czech quotation marks the refusal text uses.
        const std::string open = std::string("otevřeno okno „") + c.window + "“";
        TScriptedUser user;
        user.Act(c.window,
                 [&](TCustomForm*) {
                     tray->Click();
                     trayChart->Click();
                 })
            .AnswerMessageBox("Databázi teď nelze otevřít, protože je " + open, IDOK)
            .AnswerMessageBox("Graf teď nelze otevřít, protože je " + open, IDOK)
            .Act(c.window, [&](TCustomForm* f) {
                EXPECT_EQ(Form3, nullptr);
                EXPECT_FALSE(DataModule2->Table1->Active());
                f->Close();
            });
        started_->Item(c.menuItem)->Click();
        ExpectNoSurprises(user);
        // The generic busy text must not appear: the refusal names the tool window instead.
        for (const auto& [caption, text] : user.MessageBoxes())
            EXPECT_EQ(text.find(DatabaseBusyText), std::string::npos) << text;
    }
}

// The ledger window's chart button offers the main window's chart commands: they open over the ledger, which
// keeps its table.
TEST_F(LedgerCommandsTest, ChartOpensFromTheLedgerWindow)
{
    // Unlike a tray ledger, this chart command goes through while the ledger window is open.
    TMenuItem* chart = TrayItem("GrBrezenClick");
    std::string chartCaption;
    TScriptedUser user;
    user.Act("TForm3", [&](TCustomForm*) { chart->Click(); })
        .Act("TForm4",
             [&](TCustomForm* f) {
                 chartCaption = f->Caption();
                 f->Close();
             })
        .Act("TForm3", [&](TCustomForm* f) {
            // After the chart closes, the ledger's table is still January's and still open.
            EXPECT_EQ(DataModule2->Table1->TableName(), "Leden.db");
            EXPECT_TRUE(DataModule2->Table1->Active());
            f->Close();
        });
    started_->Item("Leden1")->Click();
    ExpectNoSurprises(user);
    EXPECT_EQ(chartCaption, "Křivkový Graf - Březen");
}

TEST_F(LedgerCommandsTest, BarChartAfterALineChart)
{
    struct Seen {
        std::string caption, kind;
        TChartSeries* series = nullptr;
        TChartSeries* bars = nullptr;
        TChartSeries* line = nullptr;
    };
    // Opens one chart from its main-menu item and records what the window showed before closing
    // it.
    auto open = [&](const char* Item) {
        Seen seen;
        TScriptedUser user;
        user.Act("TForm4", [&](TCustomForm* f) {
            auto* chart = dynamic_cast<TChartWindow*>(f);
            // GetTyp is static, so it keeps the last chart's kind across windows. Series2 is the
            // bar series and Series1 the line series, and ActiveSeries must be the one matching
            // the kind.
            seen = {f->Caption(), TChartWindow::GetTyp(), chart->ActiveSeries(), chart->Series2, chart->Series1};
            f->Close();
        });
        started_->Item(Item)->Click();
        ExpectNoSurprises(user);
        return seen;
    };
    const Seen line = open("GrUnor");
    EXPECT_EQ(line.caption, "Křivkový Graf - Únor");
    EXPECT_EQ(line.kind, "Krivkovy");
    EXPECT_EQ(line.series, line.line);
    const Seen bars = open("Unor2");
    EXPECT_EQ(bars.caption, "Sloupcový Graf - Únor");
    // After a line chart, the bar chart must reset the shared kind to "" instead of keeping
    // "Krivkovy".
    EXPECT_EQ(bars.kind, "");
    EXPECT_EQ(bars.series, bars.bars);
}

// A renamed group item opens under its new name, as the names model holds it (an "&" stays single though the
// menu shows it doubled); its chart and its print take the same name.
TEST_F(LedgerCommandsTest, RenamedGroupItemOpensByItsNewName)
{
    NameItem(0, 4, "Dům & zahrada");
    // A menu treats a single "&" as an accelerator marker, so the caption shows it doubled while
    // the names model keeps it single.
    EXPECT_EQ(started_->Item("VlDt4")->Caption(), "Dům && zahrada");
    std::string ledgerCaption, chartCaption;
    TScriptedUser user;
    user.Act("TForm3",
             [&](TCustomForm* f) {
                 ledgerCaption = f->Caption();
                 f->Close();
             })
        .Act("TForm4", [&](TCustomForm* f) {
            chartCaption = f->Caption();
            f->Close();
        });
    started_->Item("VlDt4")->Click();
    started_->Item("U4")->Click(); // the pie of item 4
    ExpectNoSurprises(user);
    EXPECT_EQ(ledgerCaption, "Dům & zahrada");
    EXPECT_EQ(chartCaption, "Koláčový Graf - Dům & zahrada");
    // The print title takes the name as stored, with a single "&".
    EXPECT_EQ(ResolveLedgerCommand(*FindLedgerCommand("ST4Click")).PrintTitle, "Dům & zahrada");
}

// A print command shows the preview of its ledger under the title the family gives it, without waiting.
TEST_F(LedgerCommandsTest, PrintShowsThePreviewUnderTheItemsName)
{
    // Names the item whose table, Zaznam03.db, S2T3 prints.
    NameItem(1, 3, "Chata");
    {
        // A row in that table gives the preview some content to search for.
        TTable t(nullptr);
        t.SetDatabaseName("Data\\");
        t.SetTableName("Zaznam03.db");
        t.Open();
        t.Append();
        t.FieldByName("Text 80")->SetAsString("Dřevo na topení");
        t.FieldByName("Castka")->SetAsFloat(-6200);
        t.Post();
    }
    // Scans every form on the screen for preview windows, so a preview left over from another
    // window would also be counted.
    auto previews = [] {
        std::vector<TFrmPrw*> found;
        for (int i = 0; i < Screen()->FormCount(); ++i)
            if (auto* p = dynamic_cast<TFrmPrw*>(Screen()->Forms(i)))
                found.push_back(p);
        return found;
    };
    started_->Item("S2T3")->Click();
    // Checked straight after the click with no pumping: the preview must already exist.
    ASSERT_EQ(previews().size(), 1u);
    TFrmPrw* preview = previews()[0];
    ASSERT_GE(preview->QRPreview1->PageCount(), 1);
    // The item's name as title and the row's text each appear once on the first page.
    EXPECT_EQ(preview->QRPreview1->Pages()->FindText(0, "Chata").size(), 1u);
    EXPECT_EQ(preview->QRPreview1->Pages()->FindText(0, "Dřevo na topení").size(), 1u);
    preview->ZavritClick(nullptr);
    // The preview goes away only once messages are pumped after the close.
    EXPECT_TRUE(PumpUntil([&] { return previews().empty(); }));
}

// Pop-up menus of the desktop buttons and the tray copy the group names into the items bound to group commands
// when they open; a submenu of one group's ledgers takes the group's name and is shown by its setting.
TEST_F(LedgerCommandsTest, PopupCopiesGroupNamesAndPicturesGoByTag)
{
    // The slot kGroupNameSlot holds the group's own name, which the group's submenu caption takes.
    NameItem(1, kGroupNameSlot, "Koníčky");
    NameItem(1, 2, "Kolo & lyže");
    NameItem(0, 5, "Auto");
    // Items start with the caption "x", so an item the popup leaves alone keeps it.
    auto add = [](TMenuItem* Parent, const std::string& Handler) {
        auto* item = new TMenuItem(Parent->Owner());
        item->SetCaption("x");
        item->OnClick = TNotifyEvent(Hlavni_Formular, &THlavni_Formular::LedgerCommandClick);
        item->OnClick.SetMethodName(Handler);
        Parent->Add(item);
        return item;
    };
    // The menu has a group submenu with one group ledger, a chart submenu, a lone month ledger and
    // a "Databáze" submenu of month ledgers.
    TPopupMenu menu(nullptr);
    auto* group2 = new TMenuItem(&menu);
    group2->SetCaption("Uživatelská dat. 2");
    menu.Items()->Add(group2);
    TMenuItem* ledger = add(group2, "VlD2Click");
    auto* charts = new TMenuItem(&menu);
    charts->SetCaption("Křivkový graf");
    menu.Items()->Add(charts);
    TMenuItem* line = add(charts, "Leden4Click");
    TMenuItem* line5 = add(charts, "Kvten2Click");
    TMenuItem* month = add(menu.Items(), "Leden1Click");
    auto* months = new TMenuItem(&menu);
    months->SetCaption("Databáze");
    menu.Items()->Add(months);
    add(months, "Leden1Click");
    add(months, "Unor1Click");
    // These settings hide the month-ledger submenu and show group 2's submenu.
    folder_->Ini().WriteBool("DatabazeMesic", false);
    folder_->Ini().WriteBool("DatabazeUzv2", true);
    // Runs the handler the program uses when a pop-up menu opens.
    Hlavni_Formular->CommandMenuPopup(&menu);
    EXPECT_FALSE(months->Visible());
    EXPECT_TRUE(group2->Visible());
    EXPECT_TRUE(charts->Visible());
    EXPECT_EQ(group2->Caption(), "Koníčky");
    EXPECT_EQ(ledger->Caption(), "Kolo && lyže");
    // A submenu of chart commands keeps its own caption; only submenus of one group's ledgers are
    // renamed.
    EXPECT_EQ(charts->Caption(), "Křivkový graf");
    // Leden4Click and Kvten2Click take the names of items 1 and 5, so item 1, which has no name,
    // shows its placeholder and item 5 shows "Auto".
    EXPECT_EQ(line->Caption(), ItemPlaceholder(1));
    EXPECT_EQ(line5->Caption(), "Auto");
    // Month ledgers have no group name to copy, so the item keeps "x".
    EXPECT_EQ(month->Caption(), "x");

    struct TagCase {
        int tag, count, index;
    };
    // A tag from 1 to count gives the picture index tag - 1, so tag 16 of 16 gives 15. A tag of 0
    // or above count gives -1, as does 4 of 3.
    for (const TagCase& c : {TagCase{1, 16, 0}, TagCase{16, 16, 15}, TagCase{17, 16, -1}, TagCase{0, 16, -1},
                             TagCase{3, 3, 2}, TagCase{4, 3, -1}}) {
        month->SetTag(c.tag);
        EXPECT_EQ(ItemImageByTag(month, c.count), c.index) << c.tag << "/" << c.count;
    }
}

} // namespace
