// The import's rules and its writing into ledgers of a folder laid out by the installer: identities of
// identical payments and of overlapping statements, ledgers and states, texts, taking an import back, an
// interrupted import run again, and the row limit.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "install/folder_layout.h"
#include "ledger/import/gpc_reader.h"
#include "ledger/import/import_writer.h"
#include "platform/paradox/paradox_table.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/sysutils.h"
#include "tests/ledger/import/statement_samples.h"

using namespace samples;

namespace {

// Accounting year every plan is made for. The tests show that December of the year before still
// gets a ledger (Data01\\Prosinec.db), while 2022 falls outside the years.
constexpr int Year = 2024;

// Builds an entry that sets only the booking date, the amount in hundredths (-123456 is written as
// -1234.56) and the two texts. Every other field keeps its default, so status, currency, reversal
// and symbols are set by the caller where a test needs them.
TStatementEntry Entry(TStatementDate date, std::int64_t amount, const std::string& party,
                      const std::string& message = "")
{
    TStatementEntry e;
    e.BookingDate = date;
    e.Amount = amount;
    e.CounterParty = party;
    e.Message = message;
    return e;
}

// Wraps the entries as the only statement of a CSV file for one fixed account, so that every entry
// goes through the same plan.
TStatementFile File(std::vector<TStatementEntry> entries)
{
    TStatementFile f;
    f.Format = TStatementFormat::Csv;
    f.Statements.emplace_back();
    f.Statements[0].Account = "123456789/0100";
    f.Statements[0].Entries = std::move(entries);
    return f;
}

// Each test gets its own folder laid out as the installer does it. data_ is the Data subfolder
// that holds the month ledgers. record_ is the import record that WriteImport writes and that
// UndoImport and ReadImportRecord read back.
class ImportFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::random_device rd;
        // The random suffix keeps runs from sharing a folder, and it keeps one run from seeing
        // rows that an earlier run left behind.
        root_ = std::filesystem::temp_directory_path() / ("kasomat-import-" + std::to_string(rd()));
        LayOutWorkingFolder(root_.string());
        data_ = (root_ / "Data").string();
        record_ = (root_ / "Import.txt").string();
    }
    void TearDown() override
    {
        std::error_code ec;
        // The error_code overload keeps a folder that cannot be removed from throwing out of
        // TearDown.
        std::filesystem::remove_all(root_, ec);
    }

    // Plans, checks against the ledgers and writes, as the preview's "Importovat" does.
    TImportWriteResult Import(const TStatementFile& f, const std::string& source = "a.csv")
    {
        // The three steps run in this order so that the writer sees rows that earlier imports
        // already put into the ledgers. MarkWrittenRows turns those rows to AlreadyWritten, and
        // the write result counts them as Skipped.
        TImportPlan plan = PlanImport(f, Year);
        MarkWrittenRows(plan, data_);
        // The source name and its digest go into the record. Taking back an import later takes
        // back every run of the same file together.
        return WriteImport(plan, data_, record_, source, SourceDigestOf(source));
    }
    // Each helper opens the ledger anew, so counts and fields come from what is on disk after the
    // writer has closed its tables.
    int Rows(const std::string& ledger) { return TParadoxTable(LedgerPath(data_, ledger)).RecordCount(); }
    TParadoxRecord Row(const std::string& ledger, int i)
    {
        return TParadoxTable(LedgerPath(data_, ledger)).ReadRecord(i);
    }
    int Field(const std::string& ledger, const char* name)
    {
        return TParadoxTable(LedgerPath(data_, ledger)).FieldIndex(name);
    }

    std::filesystem::path root_;
    std::string data_, record_;
    // Czech format settings hold for the whole test and are restored afterwards. The expected
    // texts, such as "6.3.2024" and "-210,00", depend on them.
    ScopedFormatSettings czech_{CzechFormatSettings()};
};

} // namespace

TEST(ImportRules, LedgersStatesAndTexts)
{
    TStatementEntry pending = Entry({2024, 3, 2}, -100, "Obchod");
    pending.Status = TEntryStatus::Pending;
    TStatementEntry euro = Entry({2024, 3, 2}, -100, "Obchod");
    euro.Currency = "EUR";
    TStatementEntry reversal = Entry({2024, 3, 3}, 4550, "Kavárna");
    reversal.Reversal = true;
    TStatementEntry symbols = Entry({2024, 3, 4}, -250000, "", "");
    symbols.VariableSymbol = "2024";
    symbols.CounterAccount = "19-2000145399/0800";
    const std::string longText(120, 'x');
    const TImportPlan plan = PlanImport(
        File({Entry({2024, 3, 1}, -100, "Obchod"), Entry({2023, 12, 31}, 500, "Dar"), Entry({2022, 1, 1}, 1, "Staré"),
              pending, euro, reversal, symbols, Entry({2024, 4, 1}, -1, "Firma", longText)}),
        Year);
    // One expected row per planned entry, in the order of the entries given. An empty ledger means
    // no ledger, and text80 and supplement are the two texts that the ledger row would get.
    const struct {
        const char* ledger;
        TImportState state;
        bool ticked;
        std::string text80, supplement;
    } want[] = {
        {"Brezen.db", TImportState::New, true, "Obchod", "Výpis z banky"},
        {"Data01\\Prosinec.db", TImportState::New, true, "Dar", "Výpis z banky"},
        {"", TImportState::OutsideYears, false, "Staré", "Výpis z banky"},
        {"Brezen.db", TImportState::Pending, false, "Obchod", "Výpis z banky"},
        {"Brezen.db", TImportState::ForeignCurrency, false, "Obchod", "Výpis z banky"},
        {"Brezen.db", TImportState::New, true, "Storno: Kavárna", "Výpis z banky"},
        {"Brezen.db", TImportState::New, true, "Výdaj", "VS 2024, účet 19-2000145399/0800"},
        {"Duben.db", TImportState::New, true, "Firma: " + std::string(73, 'x'), "…" + std::string(47, 'x')},
    };
    // Row 7 shows the splitting of a long text: "Firma: " plus 73 of the 120 x's fills 80
    // characters. The remaining 47 go to the supplement after an ellipsis. Row 6, with no party
    // and no message, is titled by the direction of its amount, and its symbols fill the
    // supplement.
    ASSERT_EQ(plan.Rows.size(), std::size(want));
    for (size_t i = 0; i < plan.Rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(plan.Rows[i].Ledger, want[i].ledger);
        EXPECT_EQ(plan.Rows[i].State, want[i].state);
        EXPECT_EQ(plan.Rows[i].Ticked, want[i].ticked);
        EXPECT_EQ(plan.Rows[i].Text80, want[i].text80);
        EXPECT_EQ(plan.Rows[i].Supplement, want[i].supplement);
        // Every row carries a digest of the fixed size, even rows that will not be written.
        EXPECT_EQ(plan.Rows[i].Digest.size(), ImportDigestSize);
    }
    // A ledger under Data01 is titled with the year before the accounting year.
    EXPECT_EQ(LedgerTitle("Data01\\Prosinec.db", Year), "Prosinec 2023");
    const TImportTotals t = PlanTotals(plan);
    // Only the five ticked rows count: 0, 1, 5, 6 and 7. Pending, EUR and the 2022 row stay out of
    // both sums.
    EXPECT_EQ(t.Ticked, 5);
    // Income is Dar (500) plus the reversal (4550), and expense is rows 0, 6 and 7.
    EXPECT_EQ(t.Income, 500 + 4550);
    EXPECT_EQ(t.Expense, -100 - 250000 - 1);
}

TEST(ImportRules, AFailedCheckTicksNothing)
{
    // The header turnovers disagree with the single item, so the statement check fails.
    const std::string gpc = Lines({GpcHeader(10000, 5000, 6000, 1000), GpcLine({.amount = 5000})});
    const TImportPlan plan = PlanImport(ReadGpc(gpc), Year);
    EXPECT_FALSE(plan.Check.Ok);
    ASSERT_EQ(plan.Rows.size(), 1u);
    // A failed check still classifies the row as New but leaves it unticked, so an import of this
    // plan writes nothing.
    EXPECT_EQ(plan.Rows[0].State, TImportState::New);
    EXPECT_FALSE(plan.Rows[0].Ticked);
}

TEST_F(ImportFolder, IdenticalPaymentsAreTwoRowsAndOverlapsAddNothingTwice)
{
    const TStatementEntry coffee = Entry({2024, 3, 5}, -4500, "Kavárna");
    const TStatementFile first = File({Entry({2024, 3, 1}, 100, "Úrok"), coffee, coffee});
    const TImportPlan plan = PlanImport(first, Year);
    // Two identical payments on one day still get different digests, so both are written rather
    // than being merged into one row.
    EXPECT_NE(plan.Rows[1].Digest, plan.Rows[2].Digest);
    EXPECT_EQ(Import(first).Total(), 3);
    EXPECT_EQ(Rows("Brezen.db"), 3);

    // The next week's statement overlaps: the same coffees again, and a third one that day.
    const TStatementFile second = File({coffee, coffee, coffee, Entry({2024, 4, 2}, -99, "Pekárna")});
    TImportPlan next = PlanImport(second, Year);
    MarkWrittenRows(next, data_);
    // The overlap is matched by count. The first two coffees match the two already in Brezen.db,
    // and only the third is new.
    EXPECT_EQ(next.Rows[0].State, TImportState::AlreadyWritten);
    EXPECT_EQ(next.Rows[1].State, TImportState::AlreadyWritten);
    EXPECT_EQ(next.Rows[2].State, TImportState::New);
    const TImportWriteResult r = Import(second, "b.csv");
    // Two rows are written: the third coffee to March and Pekárna to April.
    EXPECT_EQ(r.Total(), 2);
    EXPECT_EQ(r.Skipped, 2);
    EXPECT_EQ(ImportResultText(r, Year), "Zapsány 2 řádky: Březen 1, Duben 1. Již zapsaných přeskočeno: 2.");
    EXPECT_EQ(Rows("Brezen.db"), 4);
    // The same file once more writes nothing.
    EXPECT_EQ(Import(second, "b.csv").Total(), 0);
    EXPECT_EQ(Rows("Brezen.db"), 4);
}

TEST_F(ImportFolder, RowsHoldDateAmountTextsAndIdentity)
{
    // The amount -123456 in hundredths must come back from Castka as -1234.56.
    TStatementEntry e = Entry({2024, 3, 5}, -123456, "Řezník Šťastný", "Maso");
    e.VariableSymbol = "77";
    const TImportPlan plan = PlanImport(File({e}), Year);
    Import(File({e}));
    const TParadoxRecord r = Row("Brezen.db", 0);
    // Dates are stored as the integer of EncodeDate moved by PxDateDelta.
    EXPECT_EQ(r[Field("Brezen.db", "Datum")].AsInteger(), static_cast<int>(EncodeDate(2024, 3, 5)) + PxDateDelta);
    EXPECT_DOUBLE_EQ(r[Field("Brezen.db", "Castka")].AsFloat(), -1234.56);
    EXPECT_EQ(r[Field("Brezen.db", "Text 80")].AsString(), "Řezník Šťastný: Maso");
    EXPECT_EQ(r[Field("Brezen.db", "Text 2 100")].AsString(), "VS 77");
    // The row's digest is stored in the ledger itself. This is what MarkWrittenRows and UndoImport
    // can find it by.
    EXPECT_EQ(r[Field("Brezen.db", "Bytes 2 20")].AsString(), plan.Rows[0].Digest);
}

TEST_F(ImportFolder, TakingBackRemovesUnchangedRowsAndNamesChangedOnes)
{
    {
        // A row of the user's own sits at index 0 before the import. Taking the import back must
        // keep it.
        TParadoxTable t(LedgerPath(data_, "Brezen.db"));
        TParadoxRecord own = t.NewRecord();
        own[t.FieldIndex("Text 80")] = TParadoxValue::Text("vlastní řádek");
        t.Append(own);
    }
    // A and B go to Brezen.db (rows 1 and 2), and C goes to Duben.db.
    Import(File({Entry({2024, 3, 5}, -100, "A"), Entry({2024, 3, 6}, -200, "B"), Entry({2024, 4, 7}, -300, "C")}));
    EXPECT_EQ(Rows("Brezen.db"), 3);
    {
        // The user changes B's amount.
        TParadoxTable t(LedgerPath(data_, "Brezen.db"));
        // Row 2 is B. Changing its amount makes it differ from what the import wrote.
        TParadoxRecord b = t.ReadRecord(2);
        b[t.FieldIndex("Castka")] = TParadoxValue::Float(-210);
        t.Update(2, b);
    }
    const auto undo = UndoImport(data_, record_, Year);
    ASSERT_TRUE(undo);
    // A and C are removed. B stays, and it is named with its month, date, party and its current
    // amount in Czech form.
    EXPECT_EQ(undo->Removed, 2);
    ASSERT_EQ(undo->Changed.size(), 1u);
    EXPECT_EQ(undo->Changed[0], "Březen: 6.3.2024 B -210,00");
    EXPECT_NE(UndoResultText(*undo).find("změněny"), std::string::npos);
    // Two rows are left: the user's own row and the changed B.
    EXPECT_EQ(Rows("Brezen.db"), 2);
    EXPECT_EQ(Rows("Duben.db"), 0);
    EXPECT_EQ(Row("Brezen.db", 0)[Field("Brezen.db", "Text 80")].AsString(), "vlastní řádek");
    // Taken back once: nothing more to take back.
    EXPECT_FALSE(UndoImport(data_, record_, Year));
}

TEST_F(ImportFolder, AnInterruptedImportRunAgainCompletesWithoutDuplicates)
{
    const TStatementFile f =
        File({Entry({2024, 3, 5}, -100, "A"), Entry({2024, 4, 6}, -200, "B"), Entry({2024, 5, 7}, -300, "C")});
    // The first run got as far as March before it was killed: the record names every row it meant to write.
    TImportPlan plan = PlanImport(f, Year);
    // With rows 1 and 2 unticked, WriteImport writes only A to Brezen.db.
    plan.Rows[1].Ticked = plan.Rows[2].Ticked = false;
    WriteImport(plan, data_, record_, "a.csv", SourceDigestOf("a.csv"));
    EXPECT_EQ(Rows("Brezen.db"), 1);
    EXPECT_EQ(Rows("Duben.db"), 0);

    // The rerun finds A already written and skips it, then writes B and C, so Brezen.db still
    // holds one row.
    const TImportWriteResult again = Import(f);
    EXPECT_EQ(again.Total(), 2);
    EXPECT_EQ(again.Skipped, 1);
    EXPECT_EQ(Rows("Brezen.db"), 1);
    EXPECT_EQ(Rows("Duben.db"), 1);
    EXPECT_EQ(Rows("Kveten.db"), 1);
    // Taking it back takes back both runs of the same file, and finds every row it names.
    const auto undo = UndoImport(data_, record_, Year);
    // Taking back covers both runs: A from the first run, and B and C from the second.
    EXPECT_EQ(undo->Removed, 3);
    EXPECT_EQ(undo->Missing, 0);
}

TEST_F(ImportFolder, ARecordThatIsDamagedIsRefusedAndLeavesTheLedgersAlone)
{
    Import(File({Entry({2024, 3, 5}, -100, "A")}));
    // Cutting the last 8 bytes damages the record. UndoImport must refuse it before it touches any
    // ledger.
    std::filesystem::resize_file(record_, std::filesystem::file_size(record_) - 8);
    try {
        UndoImport(data_, record_, Year);
        ADD_FAILURE() << "no error";
    } catch (const EInOutError& e) {
        // The match is on a substring of the Czech message, not on the whole text.
        EXPECT_NE(std::string(e.what()).find("je poškozený"), std::string::npos);
    }
    EXPECT_EQ(Rows("Brezen.db"), 1);
}

TEST_F(ImportFolder, ALedgerPastItsRowLimitGetsNothing)
{
    {
        // Duben.db is filled with 32766 empty rows in one batch. The two April rows of the import
        // would take it to 32768, which is past its row limit.
        TParadoxTable t(LedgerPath(data_, "Duben.db"));
        t.BeginUpdate();
        for (int i = 0; i < 32766; ++i)
            t.Append(t.NewRecord());
        t.EndUpdate();
    }
    try {
        // The March row would fit, but the whole import is refused. The limit is checked for every
        // ledger before anything is written.
        Import(File({Entry({2024, 3, 5}, -1, "A"), Entry({2024, 4, 5}, -1, "B"), Entry({2024, 4, 6}, -1, "C")}));
        ADD_FAILURE() << "no error";
    } catch (const EDBEngineError& e) {
        // The message names the ledger that is full and the number of new rows it cannot take.
        EXPECT_NE(std::string(e.what()).find("Duben se 2 nové řádky nevejde"), std::string::npos) << e.what();
    }
    // Nothing reaches March, Duben.db keeps its count, and no record is left behind, so there is
    // nothing to take back.
    EXPECT_EQ(Rows("Brezen.db"), 0);
    EXPECT_EQ(Rows("Duben.db"), 32766);
    EXPECT_FALSE(ReadImportRecord(record_));
}
