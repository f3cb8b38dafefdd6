// The ledger data modules over a working folder laid out by the installer: form data, opening by file
// name, the running total, the marked-row filter, posting, and failed opens.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <set>
#include <vector>

#include "ledger/ledger_module.h"
#include "ledger/ledger_reader_module.h"
#include "platform/controls/application.h"
#include "platform/controls/stdctrls.h"
#include "platform/controls/testing.h"
#include "platform/db/fields.h"
#include "platform/paradox/paradox_table.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/winapi.h"
#include "tests/ledger/fake_ledger_host.h"
#include "tests/support/working_folder.h"

namespace {

// Kratky 0 gives the rows running numbers 1, 2, ..., and an empty text becomes "řádek n": Fill
// with {{1}, {2}} writes Kratky 1 and 2 with the texts "řádek 1" and "řádek 2".
struct Row {
    double castka;
    double cena = 0;
    int kratky = 0;
    std::string text = "";
};

// A fresh working folder made by the installer, current while the test runs, and the modules over it.
class LedgerFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        module_ = new TLedgerDataModule(nullptr);
        module_->AfterConstruction();
        reader_ = new TLedgerReaderModule(nullptr);
        reader_->AfterConstruction();
        // Both modules report to the same fake host, whose status texts the tests read; the label
        // is where the module shows the total.
        module_->SetHost(&host_);
        reader_->SetHost(&host_);
        label_ = new TLabel(nullptr);
        module_->SetCelkem(label_);
    }
    void TearDown() override
    {
        delete label_;
        module_->Free();
        reader_->Free();
        Screen()->SetCursor(crDefault);
    }

    // Replaces the rows of a ledger of the working folder ("Data/Unor.db").
    void Fill(const std::string& rel, const std::vector<Row>& rows)
    {
        // The file is rewritten directly, not through the modules; rows are deleted at index 0
        // until none are left.
        TParadoxTable t((folder_ / rel).string());
        while (t.RecordCount() > 0)
            t.Delete(0);
        int n = 0;
        for (const Row& r : rows) {
            TParadoxRecord rec = t.NewRecord();
            rec[t.FieldIndex("Castka")] = TParadoxValue::Float(r.castka);
            rec[t.FieldIndex("Cena")] = TParadoxValue::Float(r.cena);
            rec[t.FieldIndex("Kratky - Short")] = TParadoxValue::Integer(r.kratky ? r.kratky : ++n);
            rec[t.FieldIndex("Text 80")] = TParadoxValue::Text(r.text.empty() ? "řádek " + std::to_string(n) : r.text);
            t.Append(rec);
        }
    }

    TScratchWorkingFolder work_{"kasomat-ledger"};
    // Declared after work_, so the folder exists when this reference is bound; status_ likewise
    // follows host_.
    const std::filesystem::path& folder_ = work_.Path();
    TFakeLedgerHost host_;
    std::vector<std::string>& status_ = host_.Status;
    TLedgerDataModule* module_ = nullptr;
    TLedgerReaderModule* reader_ = nullptr;
    TLabel* label_ = nullptr;
    ScopedFormatSettings czech_{CzechFormatSettings()};
};

} // namespace

TEST_F(LedgerFixture, FormDataMakesTheTablesAndFields)
{
    TTable* t = module_->Table1;
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->DatabaseName(), "DATA\\");
    EXPECT_EQ(t->TableName(), "LEDEN.DB");
    EXPECT_FALSE(t->Active());
    // The ledger table filters without regard to case.
    EXPECT_EQ(t->FilterOptions(), TFilterOptions{foCaseInsensitive});
    EXPECT_TRUE(t->OnFilterRecord && t->OnPostError && t->OnEditError && t->OnDeleteError && t->OnUpdateError);
    ASSERT_NE(module_->DataSource1, nullptr);
    EXPECT_EQ(module_->DataSource1->DataSet(), t);
    EXPECT_TRUE(module_->DataSource1->OnUpdateData);

    struct F {
        const char* name;
        const char* label;
        int width;
        bool visible;
    };
    const F fields[] = {{"Datum", "Datum", 12, true},
                        {"Text 80", "Informační text", 37, true},
                        {"Castka", "Částka", 12, true},
                        {"Text 2 100", "Doplněk", 120, false},
                        {"Cislo", "Cislo", -1, false},
                        {"Cena", "Cena", -1, false},
                        {"Kratky - Short", "Kratky - Short", -1, false},
                        {"Vysoke Cislo", "Vysoke Cislo", -1, false},
                        {"Datum 2", "Datum 2", -1, false},
                        {"Memo Polozka 10", "Memo Polozka 10", -1, false},
                        {"Autoincrement", "Autoincrement", -1, false}};
    ASSERT_EQ(t->FieldCount(), 11);
    for (int i = 0; i < 11; ++i) {
        SCOPED_TRACE(fields[i].name);
        EXPECT_EQ(t->Fields(i)->FieldName(), fields[i].name);
        EXPECT_EQ(t->Fields(i)->DisplayLabel(), fields[i].label);
        // A width of -1 leaves the field's display width unchecked.
        if (fields[i].width > 0) {
            EXPECT_EQ(t->Fields(i)->DisplayWidth(), fields[i].width);
        }
        EXPECT_EQ(t->Fields(i)->Visible(), fields[i].visible);
    }

    ASSERT_NE(reader_->Table1, nullptr);
    EXPECT_EQ(reader_->Table1->DatabaseName(), "Data\\");
    EXPECT_EQ(reader_->Table1->FieldCount(), 24);
    EXPECT_EQ(reader_->DataSource1->DataSet(), reader_->Table1);
    // Every declared field matches a fresh ledger of the installer.
    reader_->Soubor("Prosinec.db");
    EXPECT_TRUE(reader_->Table1->Active());
    EXPECT_EQ(Screen()->Cursor(), crDefault);
}

TEST_F(LedgerFixture, LedgerTotalTable)
{
    struct Case {
        const char* what;
        std::vector<Row> rows;
        std::string shown;
        TColor color;
    };
    const std::string nbsp = "\u00A0";
    // The total is the sum of Castka and Cena, as 100 + (-30) = 70,00 Kč; zero or below shows in
    // colour 255 and above zero in 0x008000, and a thousand rows of 0,01 must come to exactly
    // 10,00 Kč.
    const Case cases[] = {
        {"empty", {}, "0,00 Kč", 255},
        {"zero", {{0}}, "0,00 Kč", 255},
        {"adds up to zero", {{150.5}, {-100}, {-50.5}}, "0,00 Kč", 255},
        {"0,01", {{0.01}}, "0,01 Kč", 0x008000},
        {"hidden amount", {{100, -30}}, "70,00 Kč", 0x008000},
        {"hidden amounts only", {{0, 12.5}, {0, 0.25}}, "12,75 Kč", 0x008000},
        {"below zero", {{-5}}, "-5,00 Kč", 255},
        {"thousands", {{1234567.891}}, "1" + nbsp + "234" + nbsp + "567,89 Kč", 0x008000},
        {"many cents", std::vector<Row>(1000, Row{0.01}), "10,00 Kč", 0x008000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Fill("Data/Unor.db", c.rows);
        module_->Soubor("Unor.db");
        // After ReOpen the label shows the total and the table stands on the last row.
        module_->ReOpen();
        EXPECT_EQ(label_->Caption(), c.shown);
        EXPECT_EQ(label_->Font()->Color(), c.color);
        EXPECT_EQ(Screen()->Cursor(), crDefault);
        if (!c.rows.empty()) {
            EXPECT_EQ(module_->Table1->RecNo(), static_cast<int>(c.rows.size())); // on the last row
        }
    }
}

TEST_F(LedgerFixture, MarkedRowFilter)
{
    Fill("Data/Unor.db", {{100, 0, 1}, {200, -50, 2}, {400, 0, 3}});
    module_->Soubor("Unor.db");
    std::set<int> marked; // the rows' identities: a fresh table numbers them 1, 2, 3
    module_->SetMarkedRows([&](int key) { return marked.count(key) > 0; });

    // With the filter on and nothing marked no row is left, so the total is 0,00 Kč in 255.
    module_->SwitchFilter(true); // nothing marked
    EXPECT_EQ(module_->Table1->RecordCount(), 0);
    module_->ReOpen();
    EXPECT_EQ(label_->Caption(), "0,00 Kč");
    EXPECT_EQ(label_->Font()->Color(), 255);

    // Rows 2 and 3 give 200 - 50 + 400 = 550,00 Kč, and their Cena sum is -50; without the filter
    // all rows give 650,00 Kč.
    marked = {2, 3};
    module_->SwitchFilter(true);
    module_->ReOpen();
    EXPECT_EQ(label_->Caption(), "550,00 Kč");
    EXPECT_EQ(module_->SoucetCen(), -50);

    module_->SwitchFilter(false);
    module_->ReOpen();
    EXPECT_EQ(label_->Caption(), "650,00 Kč");

    // The window goes with the filter on: the next ledger is not filtered through its grid.
    module_->SwitchFilter(true);
    // Freeing the label makes the module forget it; closing the window drops the filter, so
    // Brezen.db opens with both rows and a total of 1 + 2 = 3.
    delete label_;
    label_ = nullptr;
    EXPECT_EQ(module_->Celkem(), nullptr); // freed label forgotten
    module_->LedgerWindowClosed();
    EXPECT_FALSE(module_->FilterFlag());
    Fill("Data/Brezen.db", {{1}, {2}});
    module_->Soubor("Brezen.db");
    EXPECT_FALSE(module_->Table1->Filtered());
    EXPECT_EQ(module_->Table1->RecordCount(), 2);
    module_->ReCalc();
    EXPECT_EQ(module_->Total(), 3);
}

TEST_F(LedgerFixture, ReCalcKeepsTheCurrentRow)
{
    Fill("Data/Unor.db", {{1}, {2}, {3}, {4}});
    module_->Soubor("Unor.db");
    module_->Table1->First();
    module_->Table1->Next();
    // The recount walks the rows but leaves the table on row 2; 1 + 2 + 3 + 4 gives 10,00 Kč.
    module_->ReCalc();
    EXPECT_EQ(module_->Table1->RecNo(), 2);
    EXPECT_EQ(label_->Caption(), "10,00 Kč");
    EXPECT_EQ(Screen()->Cursor(), crDefault);
}

TEST_F(LedgerFixture, PostedAmountCountsOnceAfterThePost)
{
    Fill("Data/Unor.db", {{10}, {20}});
    module_->Soubor("Unor.db");
    module_->ReCalc();
    TTable* t = module_->Table1;
    int walks = 0;
    // Each scroll before a row change counts as a walk of the table.
    t->BeforeScroll = [&](TDataSet*) { ++walks; };

    // The posted amount is counted from the amounts the last walk read, kept through the post: no walk.
    t->First();
    t->Next();
    t->Edit();
    t->FieldByName("Castka")->SetAsFloat(25);
    walks = 0;
    t->Post();
    EXPECT_EQ(t->State(), dsBrowse);
    EXPECT_EQ(label_->Caption(), "35,00 Kč");
    EXPECT_EQ(t->RecNo(), 2); // back on the posted row
    EXPECT_EQ(t->RecordCount(), 2);
    EXPECT_EQ(walks, 0);

    // An inserted row is counted too (the insert's own scroll at most), and so is a deleted one.
    t->Insert();
    t->FieldByName("Castka")->SetAsFloat(0.5);
    walks = 0;
    t->Post();
    EXPECT_EQ(label_->Caption(), "35,50 Kč");
    EXPECT_EQ(t->RecordCount(), 3);
    EXPECT_LE(walks, 1);
    t->First();
    t->Delete();
    module_->ReCalc();
    EXPECT_EQ(label_->Caption(), "25,50 Kč");

    // Nothing changed since: no walk. A change through another handle: the walk again.
    walks = 0;
    module_->ReCalc();
    EXPECT_EQ(walks, 0);
    {
        // The block closes the second handle before ReCalc, so its change is in the file when the
        // module recounts to 125,00 Kč.
        TParadoxTable raw((folder_ / "Data/Unor.db").string());
        TParadoxRecord rec = raw.ReadRecord(0);
        rec[raw.FieldIndex("Castka")] = TParadoxValue::Float(100);
        raw.Update(0, rec);
    }
    module_->ReCalc();
    EXPECT_GT(walks, 0);
    EXPECT_EQ(label_->Caption(), "125,00 Kč");

    // Posts made with the controls disabled (a renumbering walk) do not recompute.
    t->DisableControls();
    t->First();
    t->Edit();
    t->FieldByName("Castka")->SetAsFloat(1000);
    t->Post();
    t->EnableControls();
    EXPECT_EQ(label_->Caption(), "125,00 Kč");
    t->BeforeScroll = nullptr;
}

TEST_F(LedgerFixture, SouborKeepsThePreviousNameAndReadsLastYear)
{
    Fill("Data/Leden.db", {{1, 0, 0, "letos"}});
    Fill("Data/Data01/Leden.db", {{2, 0, 0, "loni"}});
    // Data01 holds last year's ledgers; the name before the switch is kept so ZpetSoubor can
    // reopen that table.
    module_->Soubor("Data01\\Leden.db");
    EXPECT_EQ(module_->PreviousTableName(), "LEDEN.DB"); // the form data's table
    EXPECT_EQ(module_->Table1->FieldByName("Text 80")->AsString(), "loni");
    EXPECT_EQ(Screen()->Cursor(), crDefault); // the opening command keeps the hourglass until its window is made
    EXPECT_EQ(status_, std::vector<std::string>{"Otevírám databázi..."});

    module_->ZpetSoubor();
    EXPECT_EQ(module_->Table1->TableName(), "LEDEN.DB");
    EXPECT_EQ(module_->Table1->FieldByName("Text 80")->AsString(), "letos");
    EXPECT_EQ(status_.back(), "Databáze je otevřená");

    reader_->Soubor("Data01\\Leden.db");
    EXPECT_EQ(reader_->Table1->FieldByName("Text 80")->AsString(), "loni");
    EXPECT_EQ(Screen()->Cursor(), crDefault);
}

TEST_F(LedgerFixture, FailedOpenRestoresTheCursor)
{
    // A ledger without the template's "Bytes" field: the reader (all 24 fields) refuses it, the shown
    // ledger's module (10 fields) opens it.
    std::vector<TParadoxFieldDef> fields = TParadoxTable((folder_ / "Data/Leden.db").string()).Fields();
    fields.pop_back();
    ASSERT_EQ(fields.size(), 23u);
    TParadoxTable::Create((folder_ / "Data/Kratka.db").string(), fields);

    try {
        reader_->Soubor("Kratka.db");
        FAIL() << "opened";
    } catch (const EDatabaseError& e) {
        EXPECT_NE(std::string(e.what()).find("Pole 'Bytes' v tabulce není."), std::string::npos) << e.what();
    }
    EXPECT_EQ(Screen()->Cursor(), crDefault);
    EXPECT_FALSE(reader_->Table1->Active());

    // A missing file throws, and the cursor is still put back.
    EXPECT_THROW(module_->Soubor("Neni.db"), Exception);
    EXPECT_EQ(Screen()->Cursor(), crDefault);
    module_->Soubor("Kratka.db");
    EXPECT_TRUE(module_->Table1->Active());
}

TEST_F(LedgerFixture, ErrorEventsShowTheirMessageAndFail)
{
    // The row vanishes under the cursor (another handle emptied the table): each operation fails with the
    // data layer's error after its message.
    struct Case {
        const char* message;
        std::function<void(TTable*)> before, op;
    };
    const Case cases[] = {
        {"Chyba Editace", [](TTable*) {}, [](TTable* t) { t->Edit(); }},
        {"Chyba ve výmazu", [](TTable*) {}, [](TTable* t) { t->Delete(); }},
        {"Chyba v potvrzování",
         [](TTable* t) {
             t->Edit();
             t->FieldByName("Castka")->SetAsFloat(5);
         },
         [](TTable* t) { t->Post(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        Fill("Data/Unor.db", {{1}});
        module_->Soubor("Unor.db");
        TTable* t = module_->Table1;
        // The case's preparation, such as starting an edit, runs before another handle empties the
        // file, so the operation meets a row that is gone.
        c.before(t);
        Fill("Data/Unor.db", {});
        TScriptedUser user;
        // The scripted user answers the message box that names the case's error.
        user.AnswerMessageBox(c.message, IDOK);
        EXPECT_THROW(c.op(t), EDatabaseError);
        EXPECT_TRUE(user.Done());
        EXPECT_TRUE(user.Unexpected().empty());
        // A case that left the table editing is cancelled so the next case starts from browse.
        if (t->State() != dsBrowse)
            t->Cancel();
    }
}
