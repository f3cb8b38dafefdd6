// The import's windows over a working folder laid out by the installer, with the user's answers scripted: the
// preview's ticks and keys, a whole GPC import and taking it back, the CSV columns asked once and remembered,
// an import into the ledger the ledger window has open, and the main window's Ctrl+I and its guard.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "controls/zkv/ini_entry.h"
#include "ledger/import/csv_columns_dialog.h"
#include "ledger/import/import_preview.h"
#include "ledger/import/import_writer.h"
#include "ledger/import/statement_import.h"
#include "ledger/ledger_module.h"
#include "ledger/ledger_reader_module.h"
#include "ledger/ledger_window.h"
#include "ledger/stock_texts_module.h"
#include "platform/controls/application.h"
#include "platform/controls/form_parts.h"
#include "platform/controls/stdctrls.h"
#include "platform/controls/testing.h"
#include "platform/db/fields.h"
#include "platform/db/table.h"
#include "platform/paradox/paradox_table.h"
#include "platform/rtl/clock.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/sysutils.h"
#include "shell/ledger_commands.h"
#include "tests/ledger/fake_ledger_host.h"
#include "tests/ledger/import/statement_samples.h"
#include "tests/shell/shell_test_support.h"
#include "tests/support/working_folder.h"

using namespace samples;

namespace {

void ExpectNoSurprises(const TScriptedUser& user)
{
    EXPECT_TRUE(user.Done()) << user.StepsLeft() << " steps left";
    for (const std::string& u : user.Unexpected())
        ADD_FAILURE() << "unexpected window: " << u;
}

// Four items of March 2024 that add up to the header: -45,50 twice (two coffees), +30 000, +45,50 reversed.
std::string MarchGpc()
{
    const GpcItem coffee{.id = "0000000000000", .amount = 4550, .code = '1', .text = "Kavárna"};
    return Lines({GpcHeader(100000, 100000 - 4550 - 4550 + 3000000 + 4550, 9100, 3004550), GpcLine(coffee),
                  GpcLine(coffee), GpcLine({.id = "0000000000007", .amount = 3000000, .code = '2', .text = "Mzda"}),
                  GpcLine({.id = "0000000000008", .amount = 4550, .code = '4', .text = "Storno"})});
}

class ImportWindowsFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        module_ = new TLedgerDataModule(nullptr);
        module_->AfterConstruction();
        DataModule2 = module_;
        reader_ = new TLedgerReaderModule(nullptr);
        reader_->AfterConstruction();
        DataModule23 = reader_;
        texts_ = new TStockTextsModule(nullptr);
        texts_->AfterConstruction();
        DataModule6 = texts_;
        RegisterLedgerWindowClasses();
    }
    void TearDown() override
    {
        if (window_)
            window_->Free();
        DataModule2 = nullptr;
        DataModule23 = nullptr;
        DataModule6 = nullptr;
        module_->Free();
        reader_->Free();
        texts_->Free();
        Screen()->SetCursor(crDefault);
    }

    std::string Path(const std::string& rel) const { return (work_.Path() / rel).string(); }
    std::string Write(const std::string& name, const std::string& bytes)
    {
        std::ofstream(work_.Path() / name, std::ios::binary) << bytes;
        return Path(name);
    }
    int Rows(const std::string& ledger) { return TParadoxTable(Path("Data/" + ledger)).RecordCount(); }
    std::string Text80(const std::string& ledger, int row)
    {
        TParadoxTable t(Path("Data/" + ledger));
        return t.ReadField(row, t.FieldIndex("Text 80")).AsString();
    }

    TScratchWorkingFolder work_{"kasomat-import"};
    FakeClock clock_{EncodeDate(2024, 3, 20) + 0.5};
    ScopedClock useClock_{clock_};
    ScopedFormatSettings czech_{CzechFormatSettings()};
    TFakeLedgerHost host_;
    TLedgerDataModule* module_ = nullptr;
    TLedgerReaderModule* reader_ = nullptr;
    TStockTextsModule* texts_ = nullptr;
    TLedgerWindow* window_ = nullptr;
};

} // namespace

TEST_F(ImportWindowsFixture, PreviewTicksRowsByKeyAndMouseAndEnterImports)
{
    TStatementEntry pending;
    pending.BookingDate = {2024, 3, 2};
    pending.Amount = -100;
    pending.Status = TEntryStatus::Pending;
    TStatementEntry coffee = pending;
    coffee.Status = TEntryStatus::Booked;
    coffee.CounterParty = "Kavárna";
    TStatementFile file;
    file.Statements.emplace_back();
    file.Statements[0].Entries = {coffee, pending, coffee};
    TImportPlan plan = PlanImport(file, 2024);

    for (const bool enter : {true, false}) {
        SCOPED_TRACE(enter ? "Enter" : "Esc");
        for (TImportRow& r : plan.Rows)
            r.Ticked = r.State == TImportState::New;
        TFormPtr<TImportPreview> preview = MakeForm<TImportPreview>(nullptr);
        preview->SetPlan(&plan, "Soubor test.csv (CSV)", 2024);
        EXPECT_EQ(preview->Caption(), "Import výpisu");
        std::string totals;
        TScriptedUser user;
        user.Act("Import výpisu", [&](TCustomForm*) {
            TDrawGrid* grid = preview->Grid;
            EXPECT_EQ(Screen()->ActiveControl(), grid);
            grid->SetRow(1);
            SimulateKey(grid, VK_SPACE); // the first coffee off
            grid->SetRow(2);
            SimulateKey(grid, VK_SPACE); // pending: stays off
            const TRect tick = grid->CellRect(0, 3);
            grid->OnMouseDown(grid, mbLeft, {}, tick.Left + 5, tick.Top + 5); // the second coffee off and on
            grid->OnMouseDown(grid, mbLeft, {}, tick.Left + 5, tick.Top + 5);
            totals = preview->TotalsLabel->Caption();
            SimulateKey(grid, enter ? VK_RETURN : VK_ESCAPE);
        });
        const int result = preview->ShowModal();
        ExpectNoSurprises(user);
        EXPECT_EQ(result, enter ? mrOk : mrCancel);
        EXPECT_FALSE(plan.Rows[0].Ticked);
        EXPECT_FALSE(plan.Rows[1].Ticked);
        EXPECT_TRUE(plan.Rows[2].Ticked);
        EXPECT_EQ(totals, "Řádků ve výpisu: 3, zaškrtnuto k zápisu: 1. Příjmy 0,00 Kč, výdaje -1,00 Kč.");
    }
}

TEST_F(ImportWindowsFixture, AGpcStatementIsPreviewedWrittenReportedAndTakenBack)
{
    const std::string file = Write("vypis.gpc", MarchGpc());
    std::string check, source;
    TScriptedUser user;
    user.Act("Import výpisu",
             [&](TCustomForm* f) {
                 auto* p = static_cast<TImportPreview*>(f);
                 check = p->CheckLabel->Caption();
                 source = p->SourceLabel->Caption();
                 SimulateKey(p->Grid, VK_RETURN);
             })
        .AnswerMessageBox("Zapsán", IDOK);
    ImportStatementFile(file, nullptr);
    ExpectNoSurprises(user);
    EXPECT_EQ(source, "Soubor vypis.gpc (GPC), účet 123456789");
    EXPECT_EQ(check, "Výpis účtu 123456789 souhlasí: počáteční zůstatek 1 000,00, pohyby +29 954,50, konečný "
                     "zůstatek 30 954,50.");
    ASSERT_EQ(user.MessageBoxes().size(), 1u);
    EXPECT_EQ(user.MessageBoxes()[0].second, "Zapsány 4 řádky: Březen 4.");
    ASSERT_EQ(Rows("Brezen.db"), 4);
    EXPECT_EQ(Text80("Brezen.db", 3), "Storno: Storno");

    // The same statement again: everything is already written and nothing is ticked.
    TScriptedUser again;
    bool disabled = false;
    again.Act("Import výpisu", [&](TCustomForm* f) {
        auto* p = static_cast<TImportPreview*>(f);
        disabled = !p->Importovat->Enabled();
        SimulateKey(p->Grid, VK_ESCAPE);
    });
    ImportStatementFile(file, nullptr);
    ExpectNoSurprises(again);
    EXPECT_TRUE(disabled);
    EXPECT_EQ(Rows("Brezen.db"), 4);

    TScriptedUser undo;
    undo.ClickButton("Vrátit poslední import", "Ano").AnswerMessageBox("Odebrán", IDOK);
    RunUndoImport(nullptr);
    ExpectNoSurprises(undo);
    EXPECT_EQ(undo.MessageBoxes().at(0).second, "Odebrány 4 řádky posledního importu.");
    EXPECT_EQ(Rows("Brezen.db"), 0);
}

TEST_F(ImportWindowsFixture, MalformedAndForeignFilesAreNamedAndWriteNothing)
{
    const std::string truncated = MarchGpc().substr(0, 128 * 3 + 50);
    const struct {
        const char* what;
        std::string bytes;
        const char* message;
    } cases[] = {
        {"truncated GPC", truncated, "Výpis GPC, řádek 4: záznam 075 má"},
        {"a picture", std::string("\x89PNG\r\n\x1a\n\0\0\0", 11), "Soubor není výpis"},
        {"empty", "", "Soubor je prázdný"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TScriptedUser user;
        user.AnswerMessageBox(c.message, IDOK);
        ImportStatementFile(Write("spatny.gpc", c.bytes), nullptr);
        ExpectNoSurprises(user);
        EXPECT_EQ(Rows("Brezen.db"), 0);
    }
}

TEST_F(ImportWindowsFixture, CsvColumnsAreAskedOnceAndRememberedForTheSameTitles)
{
    const std::string first = Write("a.csv", "Den;Kolik;Komu\n5.3.2024;-120,00;Pekárna\n6.3.2024;500,00;Jana\n");
    std::vector<std::string> shown;
    TScriptedUser user;
    user.Act("Sloupce výpisu CSV",
             [&](TCustomForm* f) {
                 auto* d = static_cast<TCsvColumnsDialog*>(f);
                 EXPECT_FALSE(d->Pokracovat->Enabled());
                 d->Columns[TCsvMapping::Date]->SetItemIndex(1);
                 d->Columns[TCsvMapping::Amount]->SetItemIndex(2);
                 d->Columns[TCsvMapping::CounterParty]->SetItemIndex(3);
                 d->MappingChange(d);
                 for (int i = 0; i < d->Preview->Items()->Count(); ++i)
                     shown.push_back(d->Preview->Items()->Strings(i));
                 d->Pokracovat->Click();
             })
        .Act("Import výpisu", [](TCustomForm* f) { SimulateKey(static_cast<TImportPreview*>(f)->Grid, VK_RETURN); })
        .AnswerMessageBox("Zapsán", IDOK);
    ImportStatementFile(first, nullptr);
    ExpectNoSurprises(user);
    EXPECT_EQ(shown, (std::vector<std::string>{"řádek 2:  5.3.2024   -120,00 CZK   Pekárna",
                                               "řádek 3:  6.3.2024   500,00 CZK   Jana"}));
    EXPECT_EQ(Rows("Brezen.db"), 2);

    // The next file of that bank: no question.
    const std::string second = Write("b.csv", "Den;Kolik;Komu\n7.3.2024;-80,00;Trafika\n");
    TScriptedUser next;
    next.Act("Import výpisu", [](TCustomForm* f) { SimulateKey(static_cast<TImportPreview*>(f)->Grid, VK_RETURN); })
        .AnswerMessageBox("Zapsán", IDOK);
    ImportStatementFile(second, nullptr);
    ExpectNoSurprises(next);
    EXPECT_EQ(Rows("Brezen.db"), 3);
    EXPECT_EQ(Text80("Brezen.db", 2), "Trafika");
}

TEST_F(ImportWindowsFixture, AnImportIntoTheOpenLedgerPostsItsEditAndShowsTheNewRows)
{
    {
        TParadoxTable t(Path("Data/Brezen.db"));
        TParadoxRecord r = t.NewRecord();
        r[t.FieldIndex("Text 80")] = TParadoxValue::Text("nájem");
        r[t.FieldIndex("Castka")] = TParadoxValue::Float(-8000);
        t.Append(r);
    }
    module_->Soubor("Brezen.db");
    texts_->Table1->Close();
    texts_->Table1->Open();
    window_ = NewLedgerWindow(nullptr, host_, 0);
    window_->Show();
    TTable* t = module_->Table1;
    t->First();
    t->Edit();
    t->FieldByName("Text 80")->SetAsString("nájem za březen");

    const std::string file = Write("vypis.gpc", MarchGpc());
    TScriptedUser user;
    user.AnswerFileDialog("Import výpisu z banky", file)
        .Act("Import výpisu", [](TCustomForm* f) { SimulateKey(static_cast<TImportPreview*>(f)->Grid, VK_RETURN); })
        .AnswerMessageBox("Zapsán", IDOK);
    window_->ImportVypisuClick(window_);
    ExpectNoSurprises(user);
    EXPECT_EQ(t->State(), dsBrowse);
    EXPECT_EQ(t->RecordCount(), 5);
    EXPECT_EQ(Text80("Brezen.db", 0), "nájem za březen");
    EXPECT_NEAR(module_->Total(), -8000 - 45.5 - 45.5 + 30000 + 45.5, 0.001);

    // The window's activation has numbered the rows since; taking the import back still finds them unchanged.
    window_->FormActivate(window_);
    TScriptedUser undo;
    undo.ClickButton("Vrátit poslední import", "Ano").AnswerMessageBox("Odebrány 4 řádky", IDOK);
    window_->VratitImportClick(window_);
    ExpectNoSurprises(undo);
    EXPECT_EQ(t->RecordCount(), 1);
    EXPECT_EQ(t->FieldByName("Text 80")->AsString(), "nájem za březen");
    EXPECT_NEAR(module_->Total(), -8000, 0.001);
}

TEST(ImportMainWindow, CtrlIOpensTheStatementDialogUnlessALedgerIsOpen)
{
    TWorkingFolder folder("import-menu");
    TStarted started;
    ScopedFormatSettings czech(CzechFormatSettings());
    Hlavni_Formular->Show();
    TMenuItem* item = started.Item("ImportVypisu1");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->Caption(), "Import výpisu z banky...");
    EXPECT_EQ(item->ShortCut(), TShortCut(scCtrl | 'I'));
    ASSERT_NE(started.Item("VratitImport1"), nullptr);

    std::string gpc = folder.Path() + "/vypis.gpc";
    std::ofstream(gpc, std::ios::binary) << MarchGpc();
    std::replace(gpc.begin(), gpc.end(), '/', '\\'); // as the user types it into the dialog
    TScriptedUser user;
    user.AnswerFileDialog("Import výpisu z banky", gpc).Act("Import výpisu", [](TCustomForm* f) { f->Close(); });
    SimulateKey(Hlavni_Formular, 'I', {ssCtrl});
    PumpUntil([&] { return user.Done(); });
    ExpectNoSurprises(user);

    TScriptedUser refused;
    refused.AnswerMessageBox("Databáze je již aktivní !", IDOK);
    {
        TCommandBusyScope ledger(TBusyWith::Ledger);
        SimulateKey(Hlavni_Formular, 'I', {ssCtrl});
        PumpUntil([&] { return refused.Done(); });
    }
    ExpectNoSurprises(refused);
}
