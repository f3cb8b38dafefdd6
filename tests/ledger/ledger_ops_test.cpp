// The ledger window's commands and the insert wizard over a working folder laid out by the installer: the text
// export's columns and file, the carried month result, the date check on closing, search, row colours, and the
// wizard's positions and "Storno". Today is fixed, the locale is Czech and the user's answers are scripted.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "controls/lx/lx_calc_edit.h"
#include "controls/lx/lx_date_edit.h"
#include "controls/lx/lx_label.h"
#include "controls/lx/lx_num_edit.h"
#include "controls/lx/lx_speed_button.h"
#include "controls/misc/db_grid_sinea.h"
#include "controls/misc/gauge95.h"
#include "controls/misc/ita_buttons.h"
#include "controls/misc/wizard.h"
#include "controls/zkv/button.h"
#include "controls/zkv/check_buttons.h"
#include "controls/zkv/label.h"
#include "controls/zkv/zkv_indicators.h"
#include "ledger/insert_wizard.h"
#include "ledger/ledger_module.h"
#include "ledger/ledger_ops.h"
#include "ledger/ledger_reader_module.h"
#include "ledger/ledger_window.h"
#include "ledger/stock_texts_module.h"
#include "platform/controls/application.h"
#include "platform/controls/stdctrls.h"
#include "platform/controls/testing.h"
#include "platform/db/dbgrids.h"
#include "platform/db/fields.h"
#include "platform/db/table.h"
#include "platform/paradox/paradox_table.h"
#include "platform/rtl/clock.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/winapi.h"
#include "tests/ledger/fake_ledger_host.h"
#include "tests/support/gui_test_support.h"
#include "tests/support/real_keys.h"
#include "tests/support/working_folder.h"

namespace {

// ---- Rules without a window ------------------------------------------------------------------------------------

TEST(LedgerOps, TxtLineTable)
{
    ScopedFormatSettings czech(CzechFormatSettings());
    // The text is seventy characters, ten more than the sixty-character text column, so the case
    // below shows that an overlong text is not cut and pushes the amount right.
    const std::string longText(70, 'x');
    struct Case {
        const char* what;
        TLedgerTxtRow row;
        std::string line;
    };
    // Each expected line is date, text, amount with "Kč", then supplement, padded in characters.
    // "5.3.2002" plus 3 blanks and "15.12.2002" plus 1 blank both make 11. The text fills to 60,
    // as in "Plat" plus 56. It fills to 59 when the amount counts as negative, as in "Nákup" plus
    // 54. The amount with "Kč" fills to 32: "-1500Kč" is 7 plus 25, and "1234,5Kč" is 8 plus 24.
    const Case cases[] = {
        {"8-character date, negative amount: one blank less after the text",
         {"5.3.2002", "Nákup", -1500, "Za leden"},
         "5.3.2002" + std::string(3, ' ') + "Nákup" + std::string(54, ' ') + "-1500Kč" + std::string(25, ' ') +
             "Za leden"},
        {"positive amount",
         {"15.12.2002", "Plat", 25000, ""},
         "15.12.2002 " + std::string("Plat") + std::string(56, ' ') + "25000Kč" + std::string(25, ' ')},
        {"-0,5 rounds to 0: not negative",
         {"1.1.2002", "a", -0.5, "b"},
         "1.1.2002   a" + std::string(59, ' ') + "-0,5Kč" + std::string(26, ' ') + "b"},
        {"-1,5 rounds to -2: negative",
         {"1.1.2002", "a", -1.5, ""},
         "1.1.2002   a" + std::string(58, ' ') + "-1,5Kč" + std::string(26, ' ')},
        {"decimal comma, no trailing zeros",
         {"1.1.2002", "a", 1234.5, ""},
         "1.1.2002   a" + std::string(59, ' ') + "1234,5Kč" + std::string(24, ' ')},
        {"a text longer than its column pushes the rest right",
         {"1.1.2002", longText, 7, "d"},
         "1.1.2002   " + longText + "7Kč" + std::string(29, ' ') + "d"},
        {"no date", {"", "a", 1, ""}, std::string(11, ' ') + "a" + std::string(59, ' ') + "1Kč" + std::string(29, ' ')},
    };
    // SCOPED_TRACE puts the case's description on any failure inside the loop, so a failing row
    // can be told apart from the others.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(LedgerTxtLine(c.row), c.line);
    }
}

TEST(LedgerOps, CarriedResultTable)
{
    // Amounts are written with the locale's decimal comma, so the Czech settings must be in force
    // for the expected "-1234,50".
    ScopedFormatSettings czech(CzechFormatSettings());
    struct Case {
        int month, year;
        TDateTime date;
    };
    // Each month maps to its last day, leap years included: 2028 and 2000 give the 29th of
    // February, while 2100, a century year not divisible by 400, gives the 28th.
    const Case cases[] = {
        {1, 2026, EncodeDate(2026, 1, 31)},   {2, 2026, EncodeDate(2026, 2, 28)},   {2, 2028, EncodeDate(2028, 2, 29)},
        {2, 2100, EncodeDate(2100, 2, 28)},   {2, 2000, EncodeDate(2000, 2, 29)},   {4, 2026, EncodeDate(2026, 4, 30)},
        {11, 2026, EncodeDate(2026, 11, 30)}, {12, 2026, EncodeDate(2026, 12, 31)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.month) + "/" + std::to_string(c.year));
        // Only the date is checked in the loop, so the month name passed in stays fixed and the
        // amount is zero.
        EXPECT_EQ(CarriedResultRow("Únor", c.month, c.year, 0).Date, c.date);
    }
    // The carried row keeps two decimals even for a one-decimal input: -1234.5 becomes "-1234,50".
    const TCarriedRow row = CarriedResultRow("Únor", 2, 2026, -1234.5);
    EXPECT_EQ(row.Amount, "-1234,50");
    EXPECT_EQ(row.Text, "Celková částka z měsíce Únor");
    EXPECT_EQ(row.Supplement, "Za Únor");
    // The month table holds eleven entries. Only the file of index 1 and the name of index 10 are
    // pinned here.
    ASSERT_EQ(CarriedMonths().size(), 11u);
    EXPECT_STREQ(CarriedMonths()[1].File, "Unor.db");
    EXPECT_STREQ(CarriedMonths()[10].Name, "Listopad");
}

// ---- The window ---------------------------------------------------------------------------------------------

struct Row {
    // Fields of one ledger row as FillLedger writes them straight into the table file.
    std::string text;
    // Each row gets 100 unless a case says otherwise, which is what the wizard tests' totals count
    // on.
    double castka = 100;
    TDateTime date = 0; // 0: none
    std::string supplement = "";
    // Written to the "Cislo" field on every row. The colour tests read a row's drawn font colour
    // from it, and zero draws black.
    double cislo = 0;
    // The carried-result test gives one row a Cena of 999 and expects it left out of the sum.
    double cena = 0;
};

class LedgerOpsFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each module is made and finished with AfterConstruction, then published in its global.
        // This happens before the window classes are registered and before any window is opened in
        // a test.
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
        // Stands in for the user on the date question the host asks. It records each question text
        // in order, checks the caption and kind, and hands out the scripted answers front first.
        // When the script runs out it fails the test and answers no, so the window's loop still
        // ends.
        host_.Answer = [this](const std::string& caption, const std::string& question, int kind) {
            asked_.push_back(question);
            EXPECT_EQ(caption, "Chybí datum");
            EXPECT_EQ(kind, 2);
            if (answers_.empty()) {
                ADD_FAILURE() << "unexpected question " << question;
                return false;
            }
            const bool a = answers_.front();
            answers_.erase(answers_.begin());
            return a;
        };
    }
    void TearDown() override
    {
        // The window goes first, while the modules and globals it was made with are still alive.
        if (form_)
            form_->Free();
        // The globals are cleared before their modules are freed, so none of them points at a
        // freed module in between.
        DataModule2 = nullptr;
        DataModule23 = nullptr;
        DataModule6 = nullptr;
        module_->Free();
        reader_->Free();
        texts_->Free();
        // Resets the screen cursor, so a busy cursor left by a failing test does not reach the
        // next one.
        Screen()->SetCursor(crDefault);
    }

    std::string Path(const std::string& rel) const { return (folder_ / rel).string(); }

    // Appends rows directly through the table file, outside the data module. An open window sees
    // them only after its table is reopened, which Open does through Soubor.
    void FillLedger(const std::string& file, const std::vector<Row>& rows)
    {
        TParadoxTable t(Path("Data/" + file));
        for (const Row& r : rows) {
            TParadoxRecord rec = t.NewRecord();
            rec[t.FieldIndex("Text 80")] = TParadoxValue::Text(r.text);
            rec[t.FieldIndex("Castka")] = TParadoxValue::Float(r.castka);
            rec[t.FieldIndex("Cena")] = TParadoxValue::Float(r.cena);
            rec[t.FieldIndex("Cislo")] = TParadoxValue::Float(r.cislo);
            // A zero date leaves Datum null. Otherwise the day number of the TDateTime is shifted
            // by PxDateDelta into the file's integer form.
            if (r.date)
                rec[t.FieldIndex("Datum")] = TParadoxValue::Integer(static_cast<std::int32_t>(r.date) + PxDateDelta);
            // An empty supplement is left null rather than stored as empty text.
            if (!r.supplement.empty())
                rec[t.FieldIndex("Text 2 100")] = TParadoxValue::Text(r.supplement);
            t.Append(rec);
        }
    }
    void FillStockTexts(const std::vector<std::string>& texts)
    {
        // Stock texts go into their own table in a separate folder. Open closes and reopens that
        // table so rows added here are seen.
        TParadoxTable t(Path("VlDb Data/TextData.db"));
        for (const std::string& s : texts) {
            TParadoxRecord rec = t.NewRecord();
            rec[t.FieldIndex("Text")] = TParadoxValue::Text(s);
            t.Append(rec);
        }
    }

    TLedgerWindow* Open(const std::string& file, int kind = 0)
    {
        // Soubor points the module at the month file before the window is made, so the window
        // opens on that file.
        module_->Soubor(file);
        texts_->Table1->Close();
        texts_->Table1->Open();
        // kind is passed straight to NewLedgerWindow. Every call in this file leaves it at zero.
        form_ = NewLedgerWindow(nullptr, host_, kind);
        return form_;
    }

    // One field of every row as the ledger now holds them.
    std::vector<std::string> Column(const std::string& field)
    {
        // Walks the module's own table, so the result reflects what the window holds, including
        // rows not yet in the file until posted.
        TTable* t = module_->Table1;
        // Posts or cancels a pending edit first, so the walk does not move away from an unposted
        // row. It leaves the table at Eof.
        t->CheckBrowseMode();
        std::vector<std::string> out;
        for (t->First(); !t->Eof(); t->Next()) {
            TField* f = t->FieldByName(field);
            // A null field is shown as "-", so an undated row reads as "-" in the expected
            // vectors.
            out.push_back(f->IsNull() ? "-" : f->AsString());
        }
        return out;
    }

    static std::string ReadFile(const std::string& path)
    {
        // Binary mode keeps CR LF and the single-byte code page bytes exactly. u8path lets UTF-8
        // paths with accents open on Windows.
        std::ifstream in(std::filesystem::u8path(path), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // Members are built in declaration order, so the scratch folder exists before folder_ binds to
    // its path.
    TScratchWorkingFolder work_{"kasomat-ledger-ops"};
    const std::filesystem::path& folder_ = work_.Path();
    ScopedFormatSettings czech_{CzechFormatSettings()};
    // Today is fixed at noon on 15 May 2026; the 0.5 is half a day. Rows dated "today" therefore
    // read "15.5.2026".
    FakeClock clock_{EncodeDate(2026, 5, 15) + 0.5};
    // Installs the fake clock after it is built and removes it before it is destroyed, since
    // members are torn down in reverse order.
    ScopedClock useClock_{clock_};
    TLedgerDataModule* module_ = nullptr;
    TLedgerReaderModule* reader_ = nullptr;
    TStockTextsModule* texts_ = nullptr;
    TLedgerWindow* form_ = nullptr;
    TFakeLedgerHost host_;
    // Every date question the host was asked, in order, for tests to compare against.
    std::vector<std::string> asked_;
    // Scripted answers to the date question, consumed from the front.
    std::vector<bool> answers_;
};

TEST_F(LedgerOpsFixture, TxtExportWritesEveryRowInCp1250WithCrLfAndTheSameTwice)
{
    // One row has a date and a supplement with accented letters, one has a fractional amount, and
    // one has neither date nor supplement. Together they cover the text line's blank columns and
    // the code-page conversion.
    FillLedger("Brezen.db", {{"Nákup potravin", -1500, EncodeDate(2002, 3, 5), "Žluťoučký kůň"},
                             {"Výplata", 25000.5, EncodeDate(2002, 3, 15)},
                             {"Bez data", 3}});
    Open("Brezen.db");
    // Moves away from the first row, so the check below shows that the export leaves the table on
    // its first row.
    module_->Table1->Last();
    const std::string a = Path("export-a.txt"), b = Path("export-b.txt");
    // Two exports of the same ledger must give the same bytes, so nothing in the file depends on
    // the run.
    form_->ExportTxt(a);
    form_->ExportTxt(b);
    const std::string bytes = ReadFile(a);
    EXPECT_EQ(bytes, ReadFile(b));
    // Each row goes through the same line builder as the table test, is converted to cp1250 and
    // ends in CR LF, the last row included. Rows keep their stored order.
    const std::string expected = Utf8ToCp1250(LedgerTxtLine({"5.3.2002", "Nákup potravin", -1500, "Žluťoučký kůň"})) +
                                 "\r\n" + Utf8ToCp1250(LedgerTxtLine({"15.3.2002", "Výplata", 25000.5, ""})) + "\r\n" +
                                 Utf8ToCp1250(LedgerTxtLine({"", "Bez data", 3, ""})) + "\r\n";
    EXPECT_EQ(bytes, expected);
    EXPECT_NE(bytes.find("\x8Elu\x9Dou\xE8k\xFD k\xF9\xF2"), std::string::npos); // "Žluťoučký kůň" in cp1250
    // The ledger is back on its first row with its controls live.
    EXPECT_EQ(module_->Table1->RecNo(), 1);
    // The grid must be left live after the export, or it would stop following the table.
    EXPECT_FALSE(module_->Table1->ControlsDisabled());
}

TEST_F(LedgerOpsFixture, FailedTxtExportKeepsTheEarlierFileAndTheGridLive)
{
    FillLedger("Brezen.db", {{"a", 1, EncodeDate(2026, 3, 1)}});
    Open("Brezen.db");
    const std::string target = Path("export.txt");
    form_->ExportTxt(target);
    const std::string good = ReadFile(target);
    FillLedger("Brezen.db", {{"b", 2, EncodeDate(2026, 3, 2)}});
    // A second row is added behind the window's back. Soubor reloads it, so the next export would
    // differ from the saved one if it got through.
    module_->Soubor("Brezen.db");
    // Another program holds the file open without sharing: the new export cannot take its place.
    HANDLE held = CreateFileW(Utf8ToUtf16(target).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    // With share mode 0 the handle locks the file against any other open, so the export's
    // replacement of it has to fail.
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_THROW(form_->ExportTxt(target), Exception);
    CloseHandle(held);
    EXPECT_EQ(ReadFile(target), good);
    // No temporary file may be left beside the target after the failed replacement.
    for (const auto& e : std::filesystem::directory_iterator(folder_))
        EXPECT_NE(e.path().extension(), ".tmp") << e.path();
    EXPECT_FALSE(module_->Table1->ControlsDisabled());
    // A folder that does not exist: a clear error, nothing written.
    EXPECT_THROW(form_->ExportTxt(Path("chybi/export.txt")), Exception);
}

TEST_F(LedgerOpsFixture, HtmlExportGoesThroughTheWriterAndReplacesTheFileWhole)
{
    FillLedger("Brezen.db", {{"a", 1, EncodeDate(2026, 3, 1)}});
    Open("Brezen.db");
    // The caption has all four characters HTML escapes, so the title check below shows each one
    // escaped.
    form_->SetCaption("Měsíc <březen> & \"spol\"");
    const std::string target = Path("export.htm");
    form_->ExportHtml(target);
    const std::string first = ReadFile(target);
    // A second export over the first must give the same bytes, so the file is replaced whole
    // rather than added to.
    form_->ExportHtml(target);
    // The window's header and footer around the writer's table, in the page's code page.
    const std::string page = ReadFile(target);
    EXPECT_EQ(page, first);
    // rfind with position 0 tests that the page starts with the first header line.
    EXPECT_EQ(page.rfind(form_->HtmlHeader()[0], 0), 0u);
    EXPECT_NE(page.find(Utf8ToCp1250("<TITLE>Kasomat : Měsíc &lt;březen&gt; &amp; &quot;spol&quot;</TITLE>")),
              std::string::npos);
    EXPECT_NE(page.find("<table"), std::string::npos);
    // The writer's table must close before the header's DIV does, so the table sits inside the
    // window's frame.
    EXPECT_LT(page.find("</table>"), page.find("</DIV>"));
    EXPECT_NE(page.find("</HTML>"), std::string::npos);
    // A writer that fails part-way leaves the earlier file as it was.
    std::ofstream(std::filesystem::u8path(target), std::ios::binary) << "good";
    TField* text = module_->Table1->FieldByName("Text 80");
    // Making every read of the text field throw makes the writer fail while rows are being
    // written, after the file has been started.
    text->OnGetText = [](TField*, std::string&, bool) { throw Exception("Disk je plný."); };
    EXPECT_THROW(form_->ExportHtml(target), Exception);
    // The handler is removed again right after the failed export, so the later checks read the
    // table normally.
    text->OnGetText = nullptr;
    EXPECT_EQ(ReadFile(target), "good");
    for (const auto& e : std::filesystem::directory_iterator(folder_))
        EXPECT_NE(e.path().extension(), ".tmp") << e.path();
}

TEST_F(LedgerOpsFixture, CarriedResultGoesOnTopDatedOnTheMonthsLastDay)
{
    // The February file holds 100, -30.5 and 10.25, which sum to 79.75. The middle row's Cena of
    // 999 must not be counted in.
    FillLedger("Unor.db", {{"x", 100}, {"y", -30.5, 0, "", 0, 999}, {"z", 10.25}});
    FillLedger("Brezen.db", {{"a", 5, EncodeDate(2026, 3, 1)}});
    struct Case {
        TDateTime today;
        std::string date;
    };
    // Only the clock changes between the cases, so the year of the February date is taken from
    // today: 2026 gives the 28th and 2028 the 29th.
    for (const Case& c : {Case{EncodeDate(2026, 5, 15), "28.2.2026"}, Case{EncodeDate(2028, 5, 15), "29.2.2028"}}) {
        SCOPED_TRACE(c.date);
        clock_.SetNow(c.today);
        Open("Brezen.db");
        // The carried row must come first in the March ledger, above the row already there.
        form_->VlUnorClick(form_);
        EXPECT_EQ(Column("Text 80").front(), "Celková částka z měsíce Únor");
        EXPECT_EQ(Column("Text 2 100").front(), "Za Únor");
        EXPECT_EQ(Column("Datum").front(), c.date);
        // Hidden amounts are not part of the result.
        module_->Table1->First();
        // 100 - 30.5 + 10.25 = 79.75.
        EXPECT_DOUBLE_EQ(module_->Table1->FieldByName("Castka")->AsFloat(), 79.75);
        EXPECT_EQ(Column("Text 80").back(), "a");
        // The busy cursor shown while the month is read must be back to default afterwards.
        EXPECT_EQ(Screen()->Cursor(), crDefault);
        form_->Free();
        form_ = nullptr;
    }
    // A month file that is missing fails with the data layer's error and writes nothing.
    Open("Brezen.db");
    // Deleted only after the window is open, so the failure comes from reading the month file and
    // not from opening the window.
    std::filesystem::remove(Path("Data/Leden.db"));
    const size_t before = Column("Text 80").size();
    // A missing month file must throw and add no row, and the cursor must still be reset.
    EXPECT_ANY_THROW(form_->VlLedenClick(form_));
    EXPECT_EQ(Column("Text 80").size(), before);
    EXPECT_EQ(Screen()->Cursor(), crDefault);
}

TEST_F(LedgerOpsFixture, DateCheckSequences)
{
    // All dated rows in the cases share this date, so a row given today's date stands out as
    // "15.5.2026".
    const TDateTime d = EncodeDate(2026, 5, 1);
    struct Case {
        const char* what;
        std::vector<Row> rows;
        std::vector<bool> answers;
        std::vector<std::string> asked; // the rows asked about, in order
        int warnings;
        std::vector<std::string> dates;
    };
    // The close check asks about each undated row in turn, and each refusal brings one warning
    // box. After a pass in which some row was accepted the check runs again; a pass with no
    // acceptance ends it. In the last case A is refused and B accepted, so a second pass asks A
    // again; its refusal makes the second warning.
    const Case cases[] = {
        {"every row dated: no question", {{"A", 1, d}, {"B", 1, d}}, {}, {}, 0, {"1.5.2026", "1.5.2026"}},
        {"the only undated row refused: one warning", {{"A", 1}}, {false}, {"A"}, 1, {"-"}},
        {"accepted: today's date, then a pass with nothing to ask",
         {{"A", 1}, {"B", 1, d}},
         {true},
         {"A"},
         0,
         {"15.5.2026", "1.5.2026"}},
        {"A refused, B accepted: A asked again, refused again, end",
         {{"A", 1}, {"B", 1}},
         {false, true, false},
         {"A", "B", "A"},
         2,
         {"-", "15.5.2026"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a fresh copy of the March file, which this test does not fill, so
        // rows from earlier cases do not carry over.
        std::filesystem::remove(Path("Data/Duben.db"));
        std::filesystem::copy_file(Path("Data/Brezen.db"), Path("Data/Duben.db"));
        FillLedger("Duben.db", c.rows);
        Open("Duben.db");
        asked_.clear();
        answers_ = c.answers;
        // Answers each expected warning box with OK. Done and Unexpected below check that exactly
        // those boxes came up.
        TScriptedUser user;
        for (int i = 0; i < c.warnings; ++i)
            user.AnswerMessageBox("Chybějící datum způsobí chybné zobrazení v grafu !", IDOK);
        // The close action is passed by reference, so it must be a variable. Its starting value is
        // not checked.
        TCloseAction action = caHide;
        form_->FormClose(form_, action);
        std::vector<std::string> expected;
        for (const std::string& t : c.asked)
            expected.push_back("V položce \"" + t + "\" chybí datum ! Vložit dnešní datum ?");
        // The questions name the row's text in quotes, in the order the rows were asked.
        EXPECT_EQ(asked_, expected);
        EXPECT_TRUE(user.Done());
        EXPECT_TRUE(user.Unexpected().empty());
        EXPECT_EQ(Column("Datum"), c.dates);
        EXPECT_FALSE(module_->Table1->ControlsDisabled());
        form_->Free();
        form_ = nullptr;
        // Closed so the next case's Open reopens the freshly copied file instead of the deleted
        // one.
        module_->Table1->Close();
    }
}

TEST_F(LedgerOpsFixture, SearchStopsOnTheNextMatchAndWrapsToTheFirstRow)
{
    // "mléko" and "MLÉKO a máslo" differ only in case, accented letter included, so finding both
    // proves the search ignores case for accented letters too.
    FillLedger("Brezen.db", {{"Chléb"}, {"mléko"}, {"Čaj"}, {"MLÉKO a máslo"}});
    Open("Brezen.db");
    // The search dialog opens over the first row.
    module_->Table1->Last();
    {
        TScriptedUser user;
        // Runs while the search dialog is up, so the row check inside shows the table was moved to
        // its first row before the dialog showed.
        user.Act("Hledání", [&](TCustomForm* f) {
            EXPECT_EQ(module_->Table1->RecNo(), 1);
            f->SetModalResult(mrCancel);
        });
        form_->BtnHledaniClick(form_);
        EXPECT_TRUE(user.Done());
        EXPECT_TRUE(user.Unexpected().empty());
    }
    EXPECT_EQ(module_->Table1->RecNo(), 1);
    int passed = 0;
    // Counts the calls the search makes to the callback it is given, one per find in the check
    // below.
    auto advance = [&] { ++passed; };
    // Starting on row 1, the first match is row 2.
    EXPECT_TRUE(form_->FindDialog1Find("mlé", advance)); // accented letters match in either case
    EXPECT_EQ(module_->Table1->RecNo(), 2);
    EXPECT_EQ(passed, 1);
    // Each further search is started one row on by Next, so it does not begin on the row just
    // found.
    module_->Table1->Next();
    EXPECT_TRUE(form_->FindDialog1Find("mlé", advance));
    EXPECT_EQ(module_->Table1->RecNo(), 4);
    module_->Table1->Next();
    // From row 4 there is no later match, so the search reports false and puts the table back on
    // row 1.
    EXPECT_FALSE(form_->FindDialog1Find("mlé", advance));
    EXPECT_EQ(module_->Table1->RecNo(), 1);
    // An empty search text finds nothing.
    EXPECT_FALSE(form_->FindDialog1Find("", advance));
    // An empty ledger: the dialog opens all the same.
    form_->Free();
    form_ = nullptr;
    // The April file is not filled in this test, so the ledger is empty.
    Open("Duben.db");
    TScriptedUser user;
    // Closes the dialog with its button by caption rather than setting a modal result.
    user.ClickButton("Hledání", "Storno");
    form_->BtnHledaniClick(form_);
    EXPECT_TRUE(user.Done());
    EXPECT_TRUE(user.Unexpected().empty());
}

TEST_F(LedgerOpsFixture, RowColourIsStoredAndDrawn)
{
    // Colours 255, 0 and -5 cover a plain colour, black and a value that is not a plain colour.
    FillLedger("Brezen.db", {{"a", 1, EncodeDate(2026, 3, 1), "", 255}, {"b"}, {"c", 1, 0, "", -5}});
    Open("Brezen.db");
    // Shown so the grid has a canvas to draw on.
    form_->Show();
    TTable* t = module_->Table1;
    TColumn* column = static_cast<TColumn*>(form_->DbGrid1->Columns()->Items(1));
    // Any cell rectangle will do; only the font colour the handler picks is checked.
    const TRect cell{0, 0, 100, 18};
    struct Case {
        int row;
        TGridDrawState state;
        TColor background;
        TColor font;
    };
    // The brush colour stands for what the grid already painted. A focused cell on the highlight
    // gets white text, but a focused cell on the window colour keeps the row's own colour.
    const Case cases[] = {
        {1, {}, clWindow, static_cast<TColor>(255)},
        {1, {gdFocused}, clHighlight, clWhite},
        {1, {gdFocused}, clWindow, static_cast<TColor>(255)}, // white on the grid's colour would vanish
        {2, {}, clWindow, clBlack},
        {3, {}, clWindow, clBlack}, // not a plain colour
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        t->SetRecNo(c.row);
        // The brush is set before each draw because the handler picks the font by the background
        // it finds.
        form_->DbGrid1->Canvas()->Brush()->SetColor(c.background);
        form_->DbGrid1DrawColumnCell(form_->DbGrid1, cell, 1, column, c.state);
        EXPECT_EQ(form_->DbGrid1->Canvas()->Font()->Color(), c.font);
    }
    // The colour command writes the row's colour.
    t->SetRecNo(2);
    // 0x008000 is 32768 in decimal, the value expected in the second row below.
    form_->SetRowColour(static_cast<TColor>(0x008000));
    EXPECT_EQ(Column("Cislo"), (std::vector<std::string>{"255", "32768", "-5"}));
    // The table must be back in browse mode, so the colour was posted and not left in an edit.
    EXPECT_EQ(t->State(), dsBrowse);
}

TEST_F(LedgerOpsFixture, CommandsOnRowsAndTheirHooks)
{
    // Amounts 10, 20 and 30. Deleting the middle row leaves 40.
    FillLedger(
        "Brezen.db",
        {{"a", 10, EncodeDate(2026, 3, 1)}, {"b", 20, EncodeDate(2026, 3, 2)}, {"c", 30, EncodeDate(2026, 3, 3)}});
    Open("Brezen.db");
    TTable* t = module_->Table1;
    form_->S4Click(form_);
    EXPECT_EQ(t->RecNo(), 3);
    form_->S3Click(form_);
    EXPECT_EQ(t->RecNo(), 2);
    form_->S1Click(form_);
    EXPECT_EQ(t->RecNo(), 1);
    form_->S2Click(form_);
    EXPECT_EQ(t->RecNo(), 2);
    EXPECT_EQ(form_->S1->Hint(), "Na první položku");
    EXPECT_EQ(form_->S4->Hint(), "Na poslední položku");
    // Edit and cancel, edit and post.
    t->Edit();
    t->FieldByName("Text 80")->SetAsString("zrušeno");
    form_->E4Click(form_);
    t->Edit();
    t->FieldByName("Text 80")->SetAsString("B");
    form_->E3Click(form_);
    EXPECT_EQ(Column("Text 80"), (std::vector<std::string>{"a", "B", "c"}));
    // The delete question deletes through the hidden navigator; the total follows.
    std::vector<std::string>& tools = host_.Tools;
    // The second row, "B" after the post above, is the one the delete question removes.
    t->SetRecNo(2);
    {
        TScriptedUser user;
        // The delete goes ahead only after the question box is answered by its button.
        user.ClickButton("Otázka", "Ano");
        form_->SmazatClick(form_);
        EXPECT_TRUE(user.Done());
        EXPECT_TRUE(user.Unexpected().empty());
    }
    EXPECT_EQ(Column("Text 80"), (std::vector<std::string>{"a", "c"}));
    EXPECT_DOUBLE_EQ(module_->Total(), 40);
    // Insert above the current row.
    t->SetRecNo(2);
    // Must leave the table inserting. Cancel then discards the row so nothing is written.
    form_->PridatNad1Click(form_);
    EXPECT_EQ(t->State(), dsInsert);
    t->Cancel();
    // Tools: the intro card only when "Scr" is on; the clock without one.
    form_->Kalend1Click(form_);
    // Tools called after this point also log a card entry before their own entry. The call made
    // before, and the clock command, log no card entry.
    host_.On = {"Scr"};
    form_->Kalkulacka1Click(form_);
    form_->Telpdvolby1Click(form_);
    form_->Cas1Click(form_);
    // Each tool call adds its entries to host_.Tools in call order.
    EXPECT_EQ(tools, (std::vector<std::string>{"1", "karta Kalk", "0", "karta Tel", "4", "5"}));
    // The pop-up menus' shortcuts reach their commands.
    tools.clear();
    // The scripted windows are answered in the order the shortcuts below open them.
    TScriptedUser user;
    user.ClickButton("Hledání", "Storno").ClickButton("Skrytá částka k položce", "Storno");
    // Each shortcut must be handled, which IsShortCut reports by returning true.
    EXPECT_TRUE(form_->IsShortCut('F', {ssCtrl}));
    EXPECT_TRUE(form_->IsShortCut('S', {ssCtrl}));
    EXPECT_TRUE(form_->IsShortCut('A', {ssCtrl}));
    EXPECT_TRUE(user.Done());
    EXPECT_TRUE(user.Unexpected().empty());
    // Only the third shortcut reaches the host's tools. The first two open windows that are
    // cancelled.
    EXPECT_EQ(tools, (std::vector<std::string>{"karta Adr", "2"}));
}

// ---- Typing into the grid ------------------------------------------------------------------------------------

// The user at the keyboard of the shown ledger window: keys and characters go to the focused control through
// the message loop, as the keyboard gives them.
void PressKey(WORD Key, TShiftState Shift = {})
{
    // The focused window handle is mapped back to its control. Inside the grid that is the cell
    // editor once one is open.
    TWinControl* focused = TWinControl::FindControl(GetFocus());
    // ASSERT in a void helper only returns from the helper. The test goes on with the failure
    // recorded.
    ASSERT_NE(focused, nullptr);
    SimulateKey(focused, Key, Shift);
}

// Characters are converted to UTF-16 first, so each accented letter is posted as a single WM_CHAR.
void TypeChars(const std::string& Text)
{
    // One at a time: the first character opens the cell's editor, which takes the focus and the rest.
    for (wchar_t ch : Utf8ToUtf16(Text)) {
        // The focus is read again for every character because the first one moves it into the new
        // editor.
        HWND focused = GetFocus();
        ASSERT_NE(focused, nullptr);
        // lParam 1 is a repeat count of one with no other key flags.
        PostMessageW(focused, WM_CHAR, ch, 1);
        // Each character is dispatched before the next is posted, so the editor exists and has the
        // focus when the second arrives.
        Application()->ProcessMessages();
    }
}

class LedgerEntryFixture : public LedgerOpsFixture {
protected:
    // Twelve dated rows with their own texts and amounts, the last one the Christmas tree.
    void FillTwelve(const std::string& file)
    {
        // Rows 1 to 11 carry 10 times their number and the last -890. The sum is 660 - 890 = -230,
        // the "-230,00 Kč" the total test opens with.
        std::vector<Row> rows;
        for (int i = 1; i <= 12; ++i)
            rows.push_back({i == 12 ? "Vánoční stromek" : "Položka " + std::to_string(i), i == 12 ? -890.0 : 10.0 * i,
                            EncodeDate(2026, 1, i)});
        FillLedger(file, rows);
    }
    // Every row of the ledger file as stored, field by field.
    std::vector<TParadoxRecord> StoredRows(const std::string& file)
    {
        // Read-only, so the check neither changes the file nor needs the window to let go of it.
        TParadoxTable t(Path("Data/" + file), TParadoxTable::TMode::ReadOnly);
        std::vector<TParadoxRecord> out;
        // Records come back in stored order, which the tests compare index by index against the
        // rows taken before.
        for (int i = 0; i < t.RecordCount(); ++i)
            out.push_back(t.ReadRecord(i));
        return out;
    }
    std::string StoredText(const TParadoxRecord& r, const std::string& file, const std::string& field)
    {
        TParadoxTable t(Path("Data/" + file), TParadoxTable::TMode::ReadOnly);
        // Opens the file again only to map the field name to its index. Null reads as "-", as in
        // Column.
        return r[t.FieldIndex(field)].IsNull() ? "-" : r[t.FieldIndex(field)].AsString();
    }
    // The grid's focused row is the dataset's current row.
    void ExpectGridOnCurrentRow()
    {
        TDbGridSinea* g = form_->DbGrid1;
        // The grid's row counts its title row, so the title offset is removed before comparing
        // with the data link's active record.
        EXPECT_EQ(g->Row() - g->TitleOffset(), g->DataLink()->ActiveRecord());
    }
    // Shows the window modally and runs Steps as the user once it is up; closes it afterwards. Yes: the
    // windows the steps bring up first, each answered "Ano"; Boxes: the message boxes after them, in order
    // (each answered with OK). Returns the texts of all message boxes shown.
    std::vector<std::string> Session(const std::function<void()>& Steps, const std::vector<std::string>& Boxes = {},
                                     const std::vector<std::string>& Yes = {})
    {
        // The window's caption comes from the host, and the scripted user finds the window by this
        // caption.
        host_.Caption = "Měsíc leden";
        TScriptedUser user;
        user.Act("Měsíc leden", [&](TCustomForm* f) {
            // The grid is focused and pending messages handled before the steps, so the first key
            // press reaches the grid.
            form_->DbGrid1->SetFocus();
            Application()->ProcessMessages();
            Steps();
            // Steps can't close the modal window themselves; once they return it is ended here,
            // and anything still being edited is left to the window.
            f->SetModalResult(mrCancel);
        });
        // The "Ano" windows are registered before the message boxes, matching the order in which
        // the steps bring them up.
        for (const std::string& window : Yes)
            user.ClickButton(window, "Ano");
        for (const std::string& box : Boxes)
            user.AnswerMessageBox(box, IDOK);
        form_->ShowModal();
        EXPECT_TRUE(user.Done());
        // Prints the first unexpected window, so a failure says what came up.
        EXPECT_TRUE(user.Unexpected().empty()) << (user.Unexpected().empty() ? "" : user.Unexpected().front());
        std::vector<std::string> shown;
        // Only the texts are returned. Tests compare them with the boxes they expected, in order.
        for (const auto& [caption, text] : user.MessageBoxes())
            shown.push_back(text);
        return shown;
    }
};

TEST_F(LedgerEntryFixture, TypedRowInsertedAboveHoldsTheTextAndAmountAndNothingElseChanges)
{
    struct Case {
        const char* how;
        std::function<void(TLedgerWindow*)> insert;
    };
    // Both ways of inserting above must leave the same stored rows.
    const Case cases[] = {
        {"menu Přidat nad položku", [](TLedgerWindow* w) { w->PridatNad1Click(w); }},
        {"Ins key", [](TLedgerWindow*) { PressKey(VK_INSERT); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // Each case starts from a fresh copy of the March file, filled with the twelve rows.
        std::filesystem::remove(Path("Data/Leden.db"));
        std::filesystem::copy_file(Path("Data/Brezen.db"), Path("Data/Leden.db"));
        FillTwelve("Leden.db");
        Open("Leden.db");
        std::vector<TParadoxRecord> before;
        TTable* t = module_->Table1;
        // Ctrl+Home and five Downs land on the sixth row, "Položka 6".
        Session([&] {
            // Taken inside the session because opening the window numbers the rows. Stored rows
            // read before that would differ from the rows after in that field alone.
            before = StoredRows("Leden.db"); // as numbered by the activation
            PressKey(VK_HOME, {ssCtrl});
            for (int i = 0; i < 5; ++i)
                PressKey(VK_DOWN);
            EXPECT_EQ(t->FieldByName("Text 80")->AsString(), "Položka 6");
            c.insert(form_);
            EXPECT_EQ(t->State(), dsInsert);
            // The date is typed as "3.1.2026", the same as the third row's. The date check after
            // the session compares with that row's stored value.
            TypeChars("3.1.2026");
            PressKey(VK_TAB);
            TypeChars("Nový řádek");
            PressKey(VK_TAB);
            // Still inserting after the two Tabs, so moving between cells does not post the row.
            EXPECT_EQ(t->State(), dsInsert);
            ExpectGridOnCurrentRow();
            TypeChars("-100");
            // Up posts the new row and moves to the row above it, "Položka 5", since the new row
            // sits sixth.
            PressKey(VK_UP);
            EXPECT_EQ(t->State(), dsBrowse);
            EXPECT_EQ(t->FieldByName("Text 80")->AsString(), "Položka 5");
            ExpectGridOnCurrentRow();
        });
        const std::vector<TParadoxRecord> after = StoredRows("Leden.db");
        // Twelve rows plus the new one.
        ASSERT_EQ(after.size(), 13u);
        EXPECT_EQ(StoredText(after[5], "Leden.db", "Text 80"), "Nový řádek");
        EXPECT_EQ(StoredText(after[5], "Leden.db", "Castka"), "-100");
        // Rows are stored in order, so the new row sits at index 5, where "Položka 6" was.
        EXPECT_EQ(StoredText(after[5], "Leden.db", "Datum"), StoredText(before[2], "Leden.db", "Datum"));
        for (int i = 0; i < 12; ++i) {
            SCOPED_TRACE(i);
            // Rows before index 5 stay where they were, and the rest are shifted down by one. Each
            // must match its old record field for field.
            EXPECT_TRUE(after[i < 5 ? i : i + 1] == before[i]);
        }
        // 10 × 66 - 890 - 100 = -330.
        EXPECT_DOUBLE_EQ(module_->Total(), 10.0 * (1 + 2 + 3 + 4 + 5 + 6 + 7 + 8 + 9 + 10 + 11) - 890 - 100);
        form_->Free();
        form_ = nullptr;
    }
}

TEST_F(LedgerEntryFixture, TypingAfterAppendDeleteAndUnderTheMarkFilterChangesOnlyThatRow)
{
    // Each flow ends with the amount typed into one row and Up; Changed says which row (in the rows before)
    // took the amount, or -1 for a row appended at the end.
    struct Case {
        const char* what;
        std::function<void(TLedgerWindow*)> flow;
        int changed;
        int deleted; // row gone, or -1
        const char* currentAfter;
    };
    // Two Tabs from the date column reach the amount column.
    auto amountAndUp = [](const char* amount) {
        PressKey(VK_TAB);
        PressKey(VK_TAB);
        TypeChars(amount);
        PressKey(VK_UP);
    };
    const Case cases[] = {
        {"append after the last row",
         [&](TLedgerWindow*) {
             // Down from the last row opens a new row after it. Up posts that row and returns to
             // the last old row.
             PressKey(VK_END, {ssCtrl});
             PressKey(VK_DOWN);
             TypeChars("13.1.2026");
             PressKey(VK_TAB);
             TypeChars("Nový řádek");
             PressKey(VK_TAB);
             TypeChars("-100");
             PressKey(VK_UP);
         },
         -1, -1, "Vánoční stromek"},
        {"append by Tab in a grid three rows high",
         [&](TLedgerWindow* w) {
             w->DbGrid1->SetAlign(alNone);
             // The title row, three data rows with one pixel of grid line each, and four pixels of
             // border. The grid then shows only three rows and has to scroll to the end.
             w->DbGrid1->SetHeight(w->DbGrid1->RowHeights(0) + 3 * (w->DbGrid1->DefaultRowHeight() + 1) + 4);
             Application()->ProcessMessages();
             PressKey(VK_END, {ssCtrl});
             // End goes to the last column of the last row, so the Tab after it leaves the grid's
             // last cell and appends a row.
             PressKey(VK_END);
             PressKey(VK_TAB);
             TypeChars("13.1.2026");
             PressKey(VK_TAB);
             TypeChars("Nový řádek");
             PressKey(VK_TAB);
             TypeChars("-100");
             PressKey(VK_UP);
         },
         -1, -1, "Vánoční stromek"},
        {"delete a middle row, then type into the next",
         [&](TLedgerWindow*) {
             PressKey(VK_HOME, {ssCtrl});
             for (int i = 0; i < 5; ++i)
                 PressKey(VK_DOWN);
             // Deletes "Položka 6". The question box is answered through the Yes list of the
             // session.
             PressKey(VK_DELETE);
             // The question's closing activates the window again, which puts a month ledger on its first row.
             EXPECT_EQ(module_->Table1->RecordCount(), 11);
             // Five Downs from the top now land on "Položka 7", which has moved up into sixth
             // place.
             PressKey(VK_HOME, {ssCtrl});
             for (int i = 0; i < 5; ++i)
                 PressKey(VK_DOWN);
             EXPECT_EQ(module_->Table1->FieldByName("Text 80")->AsString(), "Položka 7");
             ExpectGridOnCurrentRow();
             // Up from "Položka 7" lands on "Položka 5", since the row between them is gone.
             amountAndUp("-100");
         },
         6, 5, "Položka 5"},
        {"marked rows only",
         [&](TLedgerWindow* w) {
             PressKey(VK_HOME, {ssCtrl});
             // Rows are toggled at i = 2, 5 and 8, which are rows 3, 6 and 9 counting from one.
             for (int i = 0; i < 9; ++i) {
                 if (i % 3 == 2)
                     w->DbGrid1->ToggleCheck(); // rows 3, 6 and 9, as clicks on their indicators do
                 PressKey(VK_DOWN);
             }
             // The button is set down before its click handler runs, so the handler sees the
             // filter as on.
             w->BtnFiltrace->SetDown(true);
             w->BtnFiltraceClick(w->BtnFiltrace);
             // In the filtered view the second row is "Položka 6". Up from it gives "Položka 3".
             PressKey(VK_HOME, {ssCtrl});
             PressKey(VK_DOWN);
             EXPECT_EQ(module_->Table1->FieldByName("Text 80")->AsString(), "Položka 6");
             amountAndUp("-100");
         },
         5, -1, "Položka 3"},
    };
    // changed is an index into the rows before the flow. deleted is the index of the removed row.
    // currentAfter is the text the table must be on afterwards.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(Path("Data/Leden.db"));
        std::filesystem::copy_file(Path("Data/Brezen.db"), Path("Data/Leden.db"));
        FillTwelve("Leden.db");
        Open("Leden.db");
        std::vector<TParadoxRecord> before;
        // The question box is answered "Ano" only in the case that deletes.
        Session(
            [&] {
                // Taken inside the session for the same reason as in the previous test: the
                // window's activation numbers the rows.
                before = StoredRows("Leden.db");
                c.flow(form_);
                EXPECT_EQ(module_->Table1->State(), dsBrowse);
                EXPECT_EQ(module_->Table1->FieldByName("Text 80")->AsString(), c.currentAfter);
                ExpectGridOnCurrentRow();
            },
            {}, c.deleted >= 0 ? std::vector<std::string>{"Otázka"} : std::vector<std::string>{});
        std::vector<TParadoxRecord> after = StoredRows("Leden.db");
        // An appended row must be the thirteenth stored row. Once it is checked it is dropped, so
        // the twelve left compare one for one.
        if (c.changed < 0) {
            ASSERT_EQ(after.size(), 13u);
            EXPECT_EQ(StoredText(after[12], "Leden.db", "Text 80"), "Nový řádek");
            EXPECT_EQ(StoredText(after[12], "Leden.db", "Castka"), "-100");
            after.pop_back();
        } else {
            // Eleven rows stay after a delete, twelve otherwise.
            ASSERT_EQ(after.size(), c.deleted < 0 ? 12u : 11u);
            const TParadoxTable stored(Path("Data/Leden.db"), TParadoxTable::TMode::ReadOnly);
            if (c.deleted >= 0) {
                // The delete question's closing activates the window again, which numbers the rows anew.
                before.erase(before.begin() + c.deleted);
                // The renumbering is done by hand in the expected rows: the "Kratky - Short" field
                // becomes 1 to 11 in stored order.
                for (size_t i = 0; i < before.size(); ++i)
                    before[i][stored.FieldIndex("Kratky - Short")] = TParadoxValue::Integer(static_cast<int>(i) + 1);
            }
            // Rows after a deleted one shift up by one. With changed 6 and deleted 5, the amount
            // lands at index 5.
            const int at = c.deleted >= 0 && c.changed > c.deleted ? c.changed - 1 : c.changed;
            EXPECT_EQ(StoredText(after[at], "Leden.db", "Castka"), "-100");
            // The rest of that row is as it was.
            const int castka = stored.FieldIndex("Castka");
            // The expected row is the old row with only the amount taken from the new one. Every
            // other field must be as before.
            TParadoxRecord expected = before[at];
            expected[castka] = after[at][castka];
            EXPECT_TRUE(after[at] == expected);
            // Once that row is checked, the old record is put in its place, so the loop below
            // compares all rows the same way.
            after[at] = before[at];
        }
        // Every row other than the typed one is compared field for field with its state before the
        // flow.
        for (size_t i = 0; i < before.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_TRUE(after[i] == before[i]);
        }
        form_->Free();
        form_ = nullptr;
    }
}

// The total the window keeps through its own commands is, to the last bit, what a fresh walk over the rows
// adds up, and its label says the same.
TEST_F(LedgerEntryFixture, KeptTotalEqualsAFreshWalkAfterEveryCommand)
{
    // Bound per case after Open. The lambdas below capture it by reference and so see the current
    // case's table.
    TTable* t = nullptr;
    // Goes to the nth row of the current view by keys. With a filter on, it counts only the rows
    // shown.
    auto row = [&](int n) {
        PressKey(VK_HOME, {ssCtrl});
        for (int i = 1; i < n; ++i)
            PressKey(VK_DOWN);
    };
    // Sets a date as well as the amount, with the table in edit or insert mode, before E3Click.
    auto amount = [&](TLedgerWindow* w, double value) {
        if (t->State() == dsBrowse)
            t->Edit();
        t->FieldByName("Datum")->SetAsDateTime(EncodeDate(2026, 1, 20));
        t->FieldByName("Castka")->SetAsFloat(value);
        w->E3Click(w);
    };
    // Each row is reached by keys before ToggleCheck, so the mark lands on that row.
    auto mark = [&](TLedgerWindow* w, std::initializer_list<int> rows) {
        for (int n : rows) {
            row(n);
            w->DbGrid1->ToggleCheck();
        }
    };
    // Sets the button's state before calling its handler, as a click would.
    auto filter = [](TLedgerWindow* w, bool on) {
        w->BtnFiltrace->SetDown(on);
        w->BtnFiltraceClick(w->BtnFiltrace);
    };
    struct Case {
        const char* what;
        std::function<void(TLedgerWindow*)> steps;
        std::string shown;
    };
    // From -230: the edits change 60, 20 and 110 into 0.1, 0.2 and -0.001, giving -419.701. Two
    // inserts of 0.7 and 1234.56 give 1005.26, shown with a no-break space between thousands.
    // Deleting rows 3, 11 and 1 (values 30, -890 and 10) gives 620. Marking rows 2 and 5 gives 20
    // + 50 = 70.
    const Case cases[] = {
        {"opened", [](TLedgerWindow*) {}, "-230,00 Kč"},
        {"amounts edited and posted",
         [&](TLedgerWindow* w) {
             row(6);
             amount(w, 0.1);
             row(2);
             amount(w, 0.2);
             row(11);
             amount(w, -1e-3);
         },
         "-419,70 Kč"},
        {"rows inserted above",
         [&](TLedgerWindow* w) {
             row(4);
             w->PridatNad1Click(w);
             amount(w, 0.7);
             row(1);
             w->PridatNad1Click(w);
             amount(w, 1234.56);
         },
         "1" + std::string("\u00A0") + "005,26 Kč"},
        {"rows deleted", [&](TLedgerWindow* w) { row(3), w->PDelete(), row(11), w->PDelete(), row(1), w->PDelete(); },
         "620,00 Kč"},
        {"inserted, edited, deleted",
         [&](TLedgerWindow* w) {
             // The new row takes fifth place. The second row(5) edits that same row to 0.6, and
             // row(6) then deletes the old fifth row, worth 50: -230 + 0.6 - 50 = -279.4.
             row(5);
             w->PridatNad1Click(w);
             amount(w, 0.3);
             row(5);
             amount(w, 0.6);
             row(6);
             w->PDelete();
         },
         "-279,40 Kč"},
        {"marked rows only",
         [&](TLedgerWindow* w) {
             mark(w, {2, 5}), filter(w, true);
         },
         "70,00 Kč"},
        {"marked rows, one edited, filter off",
         [&](TLedgerWindow* w) {
             // Under the filter row(2) is the old fifth row: -230 - 50 + 0.1 = -279.9 once the
             // filter is off.
             mark(w, {2, 5});
             filter(w, true);
             row(2);
             amount(w, 0.1);
             filter(w, false);
         },
         "-279,90 Kč"},
        {"filter on and off, then a post",
         [&](TLedgerWindow* w) {
             // The filter is switched on and straight back off before the edit, so the total is
             // checked after a filter round trip: -230 - 70 + 0.4 = -299.6.
             mark(w, {7});
             filter(w, true);
             filter(w, false);
             row(7);
             amount(w, 0.4);
         },
         "-299,60 Kč"},
        {"an amount changed through another handle",
         [&](TLedgerWindow*) {
             // A second table handle writes the first record's amount outside the module. ReCalc
             // is then called, and the total reads -230 - 10 + 0.5 = -239.5.
             TParadoxTable raw(Path("Data/Leden.db"));
             TParadoxRecord rec = raw.ReadRecord(0);
             rec[raw.FieldIndex("Castka")] = TParadoxValue::Float(0.5);
             raw.Update(0, rec);
             module_->ReCalc();
         },
         "-239,50 Kč"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(Path("Data/Leden.db"));
        std::filesystem::copy_file(Path("Data/Brezen.db"), Path("Data/Leden.db"));
        FillTwelve("Leden.db");
        Open("Leden.db");
        t = module_->Table1;
        // The comparison runs inside the session, while the window is still showing, so its label
        // can be read.
        Session([&] {
            c.steps(form_);
            const double kept = module_->Total();
            const std::string shown = form_->Celkem->Caption();
            // ReOpen is the fresh walk the kept total is checked against. EXPECT_EQ on doubles
            // demands the same bits, not just a close value.
            module_->ReOpen();
            EXPECT_EQ(kept, module_->Total());
            EXPECT_EQ(shown, form_->Celkem->Caption());
            // The label must equal the case's expected text as well as the label shown before the
            // reopen.
            EXPECT_EQ(shown, c.shown);
        });
        form_->Free();
        form_ = nullptr;
    }
}

TEST_F(LedgerEntryFixture, BadDateOrAmountIsRefusedOnceWithTheRowKeptAndNothingWritten)
{
    // Texts are typed into a cell; Tab leaves the cell (the conversion refuses the text), Down posts the row.
    struct Case {
        const char* what;
        bool newRow;
        // Zero types into the date column and two into the amount column.
        int column; // Tabs from the date
        const char* text;
        std::vector<std::string> boxes;
    };
    // The expected box texts, with their Czech quotation marks exactly as the boxes show them.
    const std::string post = "Chyba v potvrzování";
    const std::string date = "„32.13.2026“ není platné datum.";
    const std::string amount = "„sto korun“ není platné číslo.";
    // A bad date shows its box on the Tab out of the cell, then the post error and the date box
    // again on Down. A bad amount shows nothing until Down, then the post error and the amount
    // box.
    const Case cases[] = {
        {"a date in a new row, Tab, then Down", true, 0, "32.13.2026", {date, post, date}},
        {"an amount in a row, Down", false, 2, "sto korun", {post, amount}},
        {"an amount in a new row, Down", true, 2, "sto korun", {post, amount}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(Path("Data/Leden.db"));
        std::filesystem::copy_file(Path("Data/Brezen.db"), Path("Data/Leden.db"));
        FillTwelve("Leden.db");
        Open("Leden.db");
        TTable* t = module_->Table1;
        std::vector<TParadoxRecord> before;
        const std::vector<std::string> shown = Session(
            [&] {
                before = StoredRows("Leden.db");
                PressKey(VK_HOME, {ssCtrl});
                for (int i = 0; i < 5; ++i)
                    PressKey(VK_DOWN);
                // A new row is inserted above the sixth row, so the new-row cases also leave the
                // row in insert mode.
                if (c.newRow)
                    PressKey(VK_INSERT);
                for (int i = 0; i < c.column; ++i)
                    PressKey(VK_TAB);
                TypeChars(c.text);
                // Only the date case leaves the cell with Tab, so its first box comes before the
                // Down.
                if (c.column == 0) {
                    PressKey(VK_TAB);
                    EXPECT_EQ(form_->DbGrid1->SelectedIndex(), 0); // the cell keeps the focus
                }
                // Down tries to post the row, and the post is refused.
                PressKey(VK_DOWN);
                // The row stays as typed, where it was.
                EXPECT_EQ(t->State(), c.newRow ? dsInsert : dsEdit);
                // The editor is asserted to exist before its text is read. After the refused post
                // it still holds the text exactly as typed.
                ASSERT_NE(form_->DbGrid1->InplaceEditor(), nullptr);
                EXPECT_EQ(form_->DbGrid1->InplaceEditor()->Text(), c.text);
                ExpectGridOnCurrentRow();
                // Two Escapes leave the row. The state check after them shows the table back in
                // browsing.
                PressKey(VK_ESCAPE);
                PressKey(VK_ESCAPE);
                EXPECT_EQ(t->State(), dsBrowse);
            },
            c.boxes);
        // The boxes must have come up exactly in the expected order, each once.
        EXPECT_EQ(shown, c.boxes);
        const std::vector<TParadoxRecord> after = StoredRows("Leden.db");
        // Nothing of the refused row reaches the file.
        EXPECT_TRUE(after == before);
        form_->Free();
        form_ = nullptr;
    }
}

namespace {
// With a null window, SetTimer picks its own id, so the callback kills the timer by the id it is
// given.
void CALLBACK CloseMenuSoon(HWND, UINT, UINT_PTR Id, DWORD)
{
    KillTimer(nullptr, Id);
    // EndMenu closes the open menu and ends the menu's modal loop, which would otherwise hold the
    // test.
    EndMenu();
}
} // namespace

TEST_F(LedgerOpsFixture, MenuButtonsPopBackUpAfterTheirMenus)
{
    // The January file is not filled here; only the buttons matter.
    Open("Leden.db");
    form_->Show();
    // Waits until the window is really visible, so the clicks below land on it.
    ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(form_->Handle()) != FALSE; }));
    for (TitaPopupButton* button : {form_->E1, form_->MenuGrafu, form_->MenuNastaveni}) {
        SCOPED_TRACE(button->Name());
        ASSERT_TRUE(button->Visible());
        // Screen position of the button's centre, where the real click goes.
        const TPoint centre = button->ClientToScreen(Point(button->Width() / 2, button->Height() / 2));
        // Armed before the click, since the click blocks inside the menu until the timer closes
        // it.
        SetTimer(nullptr, 0, 300, CloseMenuSoon); // the menu's own loop runs until it is closed
        SetCursorPos(centre.X, centre.Y);
        INPUT in[2] = {};
        in[0].type = in[1].type = INPUT_MOUSE;
        in[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
        in[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
        // A real down and up at the cursor, sent through the system's input queue and not straight
        // to the control.
        SendInput(2, in, sizeof(INPUT));
        // Pumps messages for the full 800 ms. A condition that is never true makes it run out its
        // time, covering the timer's 300 ms and the menu's closing.
        PumpUntil([] { return false; }, 800);
        // Each button must come back up once its menu has closed.
        EXPECT_FALSE(button->Down());
    }
    form_->Hide();
}

// ---- The insert wizard ---------------------------------------------------------------------------------------

class InsertWizardFixture : public LedgerOpsFixture {
protected:
    // Runs the wizard's three pages without showing it: position, values, then the colour.
    void RunWizard(const std::string& position, const std::string& text, double amount, TColor colour = -1)
    {
        // The wizard form is made and driven without showing it. Any position other than "Pre" or
        // "Nad" checks the VlPos radio button.
        TFrmPruvodce* w = NewForm<TFrmPruvodce>(nullptr);
        (position == "Pre" ? w->VlPre : position == "Nad" ? w->VlNad : w->VlPos)->SetChecked(true);
        // Leaves the position page for the values page.
        w->DalsiClick(w);
        w->Text->SetText(text);
        w->Doplnek->SetText("dopl");
        w->CelCastka->SetValue(amount);
        // Leaves the values page for the colour page.
        w->DalsiClick(w);
        // A negative colour means none was chosen, so the wizard's own default stays.
        if (colour >= 0)
            w->SetColour(colour);
        // The third step on the last page finishes the wizard and must give mrOk.
        w->DalsiClick(w);
        EXPECT_EQ(w->ModalResult(), mrOk);
        w->Free();
    }
};

TEST_F(InsertWizardFixture, PositionTable)
{
    struct Case {
        const char* what;
        std::vector<Row> rows;
        int current;
        std::string position;
        std::vector<std::string> texts;
    };
    // "Pre" overwrites the current row, "Nad" inserts above it, and "Pos" appends after the last
    // row. In an empty ledger all three give one row. current 0 leaves the table where Open put
    // it.
    const Case cases[] = {
        {"overwrite the current row", {{"a"}, {"b"}, {"c"}}, 2, "Pre", {"a", "X", "c"}},
        {"above the current row", {{"a"}, {"b"}, {"c"}}, 2, "Nad", {"a", "X", "b", "c"}},
        {"after the last row", {{"a"}, {"b"}, {"c"}}, 1, "Pos", {"a", "b", "c", "X"}},
        {"after the last row of an empty ledger", {}, 0, "Pos", {"X"}},
        {"above in an empty ledger", {}, 0, "Nad", {"X"}},
        {"overwrite in an empty ledger adds the row", {}, 0, "Pre", {"X"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts again from a fresh copy of the March file.
        std::filesystem::remove(Path("Data/Duben.db"));
        std::filesystem::copy_file(Path("Data/Brezen.db"), Path("Data/Duben.db"));
        FillLedger("Duben.db", c.rows);
        Open("Duben.db");
        if (c.current)
            module_->Table1->SetRecNo(c.current);
        RunWizard(c.position, "X", -12.5);
        EXPECT_EQ(Column("Text 80"), c.texts);
        module_->Table1->First();
        // Finds the row the wizard wrote, whichever position it took.
        while (module_->Table1->FieldByName("Text 80")->AsString() != "X")
            module_->Table1->Next();
        // The wizard dates the row with the fake clock's today.
        EXPECT_EQ(module_->Table1->FieldByName("Datum")->AsString(), "15.5.2026");
        EXPECT_EQ(module_->Table1->FieldByName("Castka")->AsFloat(), -12.5);
        EXPECT_EQ(module_->Table1->FieldByName("Text 2 100")->AsString(), "dopl");
        // RunWizard is called without a colour here.
        EXPECT_EQ(module_->Table1->FieldByName("Cislo")->AsFloat(), 0); // no colour chosen: black
        // Each old row kept is worth 100. Overwriting drops one: for "Pre", 2 × 100 - 12.5 =
        // 187.5, and for "Nad", 3 × 100 - 12.5 = 287.5.
        EXPECT_DOUBLE_EQ(module_->Total(), 100.0 * (c.texts.size() - 1) - 12.5);
        form_->Free();
        form_ = nullptr;
        module_->Table1->Close();
    }
}

TEST_F(InsertWizardFixture, KeepsTheChosenColourAndListsStockTextsOnce)
{
    // Two stock texts, which the wizard's text list must show once each however often its page is
    // entered.
    FillStockTexts({"Nájem", "Elektřina"});
    FillLedger("Brezen.db", {{"a"}});
    Open("Brezen.db");
    TFrmPruvodce* w = NewForm<TFrmPruvodce>(nullptr);
    // Forward and straight back again must leave the first page with the gauge at zero.
    w->DalsiClick(w);
    w->PredchoziClick(w);
    EXPECT_EQ(w->Wiz->PageIndex(), 0);
    EXPECT_EQ(w->Gauge->Progress(), 0);
    w->DalsiClick(w);
    // The values page has now been entered twice. It must still list two items, not four.
    ASSERT_EQ(w->Text->Items()->Count(), 2);
    EXPECT_EQ(w->Text->Items()->Strings(0), "Nájem");
    w->Text->SetText("Elektřina");
    w->DalsiClick(w);
    // The colour is chosen on the last page, then the wizard steps back to the values page.
    w->SetColour(static_cast<TColor>(4227327));
    w->PredchoziClick(w);
    EXPECT_EQ(w->Gauge->Progress(), 1);
    // Back on the last page, both the digit display and the sample's font must still hold the
    // chosen colour.
    w->DalsiClick(w);
    EXPECT_EQ(w->Digit->Number(), 4227327);
    EXPECT_EQ(w->TestBarev->Font()->Color(), static_cast<TColor>(4227327));
    w->DalsiClick(w);
    w->Free();
    // The new row is appended after "a", with the text chosen from the list.
    EXPECT_EQ(Column("Text 80"), (std::vector<std::string>{"a", "Elektřina"}));
    // The old row keeps colour 0, and the new row stores the chosen colour in "Cislo".
    EXPECT_EQ(Column("Cislo"), (std::vector<std::string>{"0", "4227327"}));
}

TEST_F(InsertWizardFixture, StornoOnEveryPageWritesNothing)
{
    FillLedger("Brezen.db", {{"a"}, {"b"}});
    Open("Brezen.db");
    const auto before = Column("Text 80");
    // Cancels once on each of the three pages. A text is set on every page, so a row that did get
    // written would show.
    for (int page = 0; page < 3; ++page) {
        SCOPED_TRACE(page);
        TScriptedUser user;
        int shownPage = -1;
        // The action runs when the wizard is shown, and the cancel button is pressed after it.
        user.Act("Průvodce přidáním položky", [&](TCustomForm* f) {
            auto* w = static_cast<TFrmPruvodce*>(f);
            for (int i = 0; i < page; ++i)
                w->DalsiClick(w);
            w->Text->SetText("nic");
            // Records the page reached, to prove the cancel really happened on that page.
            shownPage = w->Wiz->PageIndex();
        });
        user.ClickButton("Průvodce přidáním položky", "Storno");
        // Runs the wizard modally through the window's menu command.
        form_->Pruvodce1Click(form_);
        EXPECT_TRUE(user.Done());
        EXPECT_TRUE(user.Unexpected().empty());
        EXPECT_EQ(shownPage, page);
        // Cancelling must add no row and leave the table browsing.
        EXPECT_EQ(Column("Text 80"), before);
        EXPECT_EQ(module_->Table1->State(), dsBrowse);
    }
    // The wizard is made per run only: nothing of it stays after a run.
    EXPECT_EQ(FrmPruvodce, nullptr);
}

// The amount is a calculator edit: Alt+Down drops the calculator down on the shown wizard, the sum typed into it
// comes back into the amount and the row is written with it. Showing the wizard focuses the checked position, so
// the row is still appended (focusing the first radio button used to check "overwrite" instead).
TEST_F(InsertWizardFixture, TheAmountIsWorkedOutOnItsCalculator)
{
    FillLedger("Brezen.db", {{"a"}});
    Open("Brezen.db");
    bool dropped = false, button = false;
    std::string shown;
    TScriptedUser user;
    user.Act("Průvodce přidáním položky", [&](TCustomForm* f) {
        auto* w = static_cast<TFrmPruvodce*>(f);
        w->DalsiClick(w);
        w->Text->SetText("počítáno");
        // Found by name and cast to the combo edit type, so a plain edit in its place fails the
        // test instead of crashing.
        auto* amount = dynamic_cast<TCustomComboEdit*>(w->FindComponent("CelCastka"));
        if (!amount) {
            ADD_FAILURE() << "no amount edit";
            w->SetModalResult(mrCancel);
            return;
        }
        // The calculator button must be shown and have a width, so the user can see and click it.
        button = amount->Button()->Visible() && amount->ButtonWidth() > 0;
        amount->SetFocus();
        // Alt+Down is sent to the amount edit after it has the focus, to open its drop-down.
        SimulateKey(amount, VK_DOWN, {ssAlt});
        dropped = amount->PopupVisible();
        // 12.5 × 4 - 3 = 47, with the locale's decimal comma. The trailing "=" finishes the sum.
        TypeChars("12,5*4-3=");
        shown = amount->Text();
        // Two steps: from the values page to the colour page, then finish.
        w->DalsiClick(w);
        w->DalsiClick(w);
        // If a step failed and the wizard is still open, cancelling it lets the modal run return.
        if (w->ModalResult() == mrNone)
            w->SetModalResult(mrCancel); // never left open when a step above failed
    });
    form_->Pruvodce1Click(form_);
    EXPECT_TRUE(user.Done());
    EXPECT_TRUE(user.Unexpected().empty());
    EXPECT_TRUE(button);
    EXPECT_TRUE(dropped);
    EXPECT_EQ(shown, "47");
    EXPECT_EQ(Column("Text 80"), (std::vector<std::string>{"a", "počítáno"}));
    module_->Table1->Last();
    EXPECT_EQ(module_->Table1->FieldByName("Castka")->AsFloat(), 47);
}

TEST_F(InsertWizardFixture, AnInvalidDateWritesNoRow)
{
    FillLedger("Brezen.db", {{"a"}});
    Open("Brezen.db");
    // Driven without showing, as in RunWizard.
    TFrmPruvodce* w = NewForm<TFrmPruvodce>(nullptr);
    w->DalsiClick(w);
    // Neither day 32 nor month 13 exists, so the date cannot convert.
    w->Datum->SetText("32.13.2026");
    w->Text->SetText("X");
    // The values page is left without complaint. The date is refused only when the row is written
    // on the last page.
    w->DalsiClick(w);
    TScriptedUser user;
    // The post error box is answered OK while the throwing call below runs.
    user.AnswerMessageBox("Chyba v potvrzování", IDOK);
    EXPECT_ANY_THROW(w->DalsiClick(w));
    w->Free();
    // The refused row must leave the ledger as it was and the table browsing.
    EXPECT_EQ(Column("Text 80"), (std::vector<std::string>{"a"}));
    EXPECT_EQ(module_->Table1->State(), dsBrowse);
}

// The wizard from the keyboard alone, as the user meets it after Ctrl+P: each page opens with its first field
// focused, so what is typed lands there; Enter goes on and on the last page writes the row; Alt+D and Alt+P, the
// letters the labels underline, step forward and back; Esc leaves without writing.
TEST_F(InsertWizardFixture, TheKeyboardAloneLeadsThroughThePages)
{
    struct Case {
        const char* what;
        std::function<void(TFrmPruvodce*)> keys;
        std::vector<std::string> texts; // the ledger's texts afterwards
    };
    // One entry per check, as page index and focused control name. "-" means no named control
    // holds the focus.
    std::vector<std::string> focus; // the focused control on each page reached, by name
    auto focused = [&](TFrmPruvodce* w) {
        std::string name = "-";
        // Scans every owned control that has a handle and holds or contains the focus. The wizard
        // and page containers are skipped, so the name is the field's own; the last match in
        // component order wins.
        for (int i = 0; i < w->ComponentCount(); ++i)
            if (auto* c = dynamic_cast<TWinControl*>(w->Components(i));
                c && c->HandleAllocated() && (GetFocus() == c->Handle() || IsChild(c->Handle(), GetFocus())) &&
                !dynamic_cast<TWizard*>(c) && !dynamic_cast<TPage*>(c))
                name = c->Name();
        focus.push_back(std::to_string(w->Wiz->PageIndex()) + ":" + name);
    };
    const Case cases[] = {
        {"Enter through the pages, typing into the fields",
         [&](TFrmPruvodce* w) {
             focused(w);
             // Enter on the first page moves on, with "append" still checked, as the first check
             // shows.
             PressKeys({VK_RETURN});
             focused(w);
             // From the date field one Tab reaches the text, a second the supplement, and a third
             // the amount.
             PressKeys({VK_TAB});
             TypeKeys("Najem");
             PressKeys({VK_TAB});
             TypeKeys("za byt");
             PressKeys({VK_TAB});
             TypeKeys("450");
             // Enter on the values page moves to the last page.
             PressKeys({VK_RETURN});
             focused(w);
             // Enter on the last page writes the row and closes the wizard.
             PressKeys({VK_RETURN});
         },
         {"a", "Najem"}},
        {"Alt+D, Alt+P, then Esc",
         [&](TFrmPruvodce* w) {
             // Alt with the underlined letter steps forward a page.
             PressKeys({VK_MENU, 'D'});
             focused(w);
             PressKeys({VK_MENU, 'P'});
             focused(w);
             // Esc must close the wizard without writing.
             PressKeys({VK_ESCAPE});
         },
         {"a"}},
    };
    // The focus expected at each check, per case: the first page opens on VlPos, the values page
    // on Datum, and the last page on no named control.
    const std::vector<std::vector<std::string>> focusSeen = {{"0:VlPos", "1:Datum", "2:-"}, {"1:Datum", "0:VlPos"}};
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        std::filesystem::remove(Path("Data/Duben.db"));
        std::filesystem::copy_file(Path("Data/Brezen.db"), Path("Data/Duben.db"));
        FillLedger("Duben.db", {{"a"}});
        Open("Duben.db");
        // Cleared per case, so each case's checks are compared alone.
        focus.clear();
        TScriptedUser user;
        user.Act("Průvodce přidáním položky", [&](TCustomForm* f) {
            auto* w = static_cast<TFrmPruvodce*>(f);
            // The wizard is brought forward before the keys below, which name no target control.
            ASSERT_TRUE(BringForward(w->Handle()));
            c.keys(w);
            // If the keys did not close the wizard, it is closed here so the modal run can return,
            // and the failure says which page it stopped on.
            if (w->ModalResult() == mrNone) {
                ADD_FAILURE() << "the wizard is still open on page " << w->Wiz->PageIndex();
                w->SetModalResult(mrCancel);
            }
        });
        form_->Pruvodce1Click(form_);
        EXPECT_TRUE(user.Done());
        EXPECT_TRUE(user.Unexpected().empty());
        EXPECT_EQ(focus, focusSeen[i]);
        EXPECT_EQ(Column("Text 80"), c.texts);
        // Only the typing case writes a row. Its supplement and amount must be those typed.
        if (c.texts.size() == 2) {
            module_->Table1->Last();
            EXPECT_EQ(module_->Table1->FieldByName("Text 2 100")->AsString(), "za byt");
            EXPECT_EQ(module_->Table1->FieldByName("Castka")->AsFloat(), 450);
        }
        form_->Free();
        form_ = nullptr;
        module_->Table1->Close();
    }
}

// The back and next buttons and the labels beside them answer the real mouse; the record page's field labels
// wear their white shadow up and to the left of the letters.
TEST_F(InsertWizardFixture, TheBackAndNextButtonsAndTheirLabelsAnswerTheMouse)
{
    FillLedger("Brezen.db", {{"a"}});
    Open("Brezen.db");
    // Shown modelessly, so real mouse clicks can reach it while the test goes on.
    TFrmPruvodce* w = NewForm<TFrmPruvodce>(nullptr);
    w->Show();
    SetForegroundWindow(w->Handle());
    // Gives the window time to be painted and brought forward before the first click.
    PumpUntil([] { return false; }, 200);
    auto click = [&](const char* Name) {
        auto* c = dynamic_cast<TControl*>(w->FindComponent(Name));
        ASSERT_NE(c, nullptr) << Name;
        const TPoint p = c->ClientToScreen(Point(c->Width() / 2, c->Height() / 2));
        // A real click at the centre of the control, then a short pump, so the click is handled
        // before the page is checked.
        RealClick({p.X, p.Y});
        PumpUntil([] { return false; }, 150);
    };
    // The buttons must be speed buttons, not some other control under the same name.
    ASSERT_NE(dynamic_cast<TLxSpeedButton*>(w->FindComponent("BtnDalsi")), nullptr);
    ASSERT_NE(dynamic_cast<TLxSpeedButton*>(w->FindComponent("BtnPredchozi")), nullptr);
    click("BtnDalsi");
    EXPECT_EQ(w->Wiz->PageIndex(), 1);

    auto* datum = dynamic_cast<TLxLabel*>(w->FindComponent("LDatum"));
    ASSERT_NE(datum, nullptr);
    EXPECT_EQ(datum->Caption(), "Datum:");
    // The shadow is expected in the system's button highlight colour.
    const COLORREF shadow = GetSysColor(COLOR_BTNHIGHLIGHT);
    // Pixels are read from the parent's screen, where the label is drawn.
    HWND parent = datum->Parent()->Handle();
    HDC dc = GetDC(parent);
    int letters = 0, shadowed = 0;
    // Starts one pixel in, so the pixel up and to the left stays inside the label.
    for (int y = datum->Top() + 1; y < datum->Top() + datum->Height(); ++y)
        for (int x = datum->Left() + 1; x < datum->Left() + datum->Width(); ++x) {
            const COLORREF p = GetPixel(dc, x, y);
            // A pixel whose red, green and blue sum to more than 150 counts as background and is
            // skipped. The others are the letters.
            if (GetRValue(p) + GetGValue(p) + GetBValue(p) > 150)
                continue;
            ++letters;
            const COLORREF q = GetPixel(dc, x - 1, y - 1);
            // A letter pixel is shadowed when the pixel up and to the left is the highlight colour
            // or is itself part of a letter.
            shadowed += q == shadow || GetRValue(q) + GetGValue(q) + GetBValue(q) <= 150 ? 1 : 0;
        }
    ReleaseDC(parent, dc);
    // More than twenty letter pixels shows the label was really drawn.
    EXPECT_GT(letters, 20);
    EXPECT_EQ(shadowed, letters);

    w->Text->SetText("X");
    // The label beside the button must step forward just like the button.
    click("LDalsi");
    EXPECT_EQ(w->Wiz->PageIndex(), 2);
    click("LPredchozi");
    EXPECT_EQ(w->Wiz->PageIndex(), 1);
    click("BtnPredchozi");
    EXPECT_EQ(w->Wiz->PageIndex(), 0);
    // Freed without finishing, so no row is written.
    w->Free();
    EXPECT_EQ(Column("Text 80"), (std::vector<std::string>{"a"}));
}

} // namespace
