// The ledger window over a working folder laid out by the installer: its rules, the activation (renumbering,
// default supplements, pick lists, hidden-row count, the offer of regular payments), the first paint and the
// view settings. Today is fixed, the locale is Czech and the user's answers are scripted.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "controls/lx/lx_clock.h"
#include "controls/lx/lx_label.h"
#include "controls/misc/db_grid_sinea.h"
#include "controls/misc/ita_toolbar.h"
#include "controls/zkv/ini_entry.h"
#include "controls/zkv/question_box.h"
#include "controls/zkv/reg_entry.h"
#include "ledger/ledger_module.h"
#include "ledger/ledger_window.h"
#include "ledger/ledger_window_rules.h"
#include "ledger/stock_texts_module.h"
#include "platform/classes/inifile.h"
#include "platform/controls/application.h"
#include "platform/controls/comctrls.h"
#include "platform/controls/menus.h"
#include "platform/controls/testing.h"
#include "platform/db/dbgrids.h"
#include "platform/db/fields.h"
#include "platform/db/table.h"
#include "platform/paradox/paradox_table.h"
#include "platform/rtl/clock.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/sysutils.h"
#include "tests/ledger/fake_ledger_host.h"
#include "tests/support/gui_test_support.h"
#include "tests/support/working_folder.h"

namespace {

// ---- Rules ------------------------------------------------------------------------------------------------

TEST(LedgerWindowRules, MonthNumberTable)
{
    // Listed in calendar order, so months[m - 1] is month m. Each name with ".db" must map to m,
    // and so must "ZAZNAMm.DB" in capitals and "zaznam0m.db" with a leading zero.
    const char* months[] = {"Leden",    "Unor",  "Brezen", "Duben", "Kveten",   "Cerven",
                            "Cervenec", "Srpen", "Zari",   "Rijen", "Listopad", "Prosinec"};
    for (int m = 1; m <= 12; ++m) {
        SCOPED_TRACE(m);
        EXPECT_EQ(LedgerMonthNumber(std::string(months[m - 1]) + ".db"), m);
        EXPECT_EQ(LedgerMonthNumber("ZAZNAM" + std::to_string(m) + ".DB"), m);
        EXPECT_EQ(LedgerMonthNumber("zaznam0" + std::to_string(m) + ".db"), m);
    }
    // All of these map to 0: a month name behind a folder path, Zaznam numbers outside 1 to 12, a
    // name without ".db", and a different table.
    for (const char* other : {"Data01\\Leden.db", "Zaznam13.db", "Zaznam00.db", "Leden", "", "NGraf.db"}) {
        SCOPED_TRACE(other);
        EXPECT_EQ(LedgerMonthNumber(other), 0);
    }
}

TEST(LedgerWindowRules, PaymentDueTable)
{
    const TDateTime today = EncodeDate(2026, 5, 15);
    struct Case {
        const char* what;
        TRegularPayment payment;
        bool marked;
        bool due;
    };
    // The cases give these rules. A payment is due only if its month is not yet marked, its end
    // date, if it has one, lies after today, and its start date, if it has one, is not after
    // today. A payment ending today already counts as over.
    const Case cases[] = {
        {"ended yesterday", {true, today - 1}, false, false},
        {"ends today", {true, today}, false, false},
        {"ends tomorrow", {true, today + 1}, false, true},
        {"no end date never expires", {}, false, true},
        {"ends tomorrow, marked", {true, today + 1}, true, false},
        {"no end date, marked", {}, true, false},
        {"started today", {false, 0, true, today}, false, true},
        {"starts tomorrow: not yet", {false, 0, true, today + 1}, false, false},
        {"started long ago", {true, today + 30, true, today - 300}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PaymentDue(c.payment, today, c.marked), c.due);
    }
}

TEST(LedgerWindowRules, AcceptedPaymentDateTable)
{
    struct Case {
        TDateTime today;
        int month;
        TDateTime date;
    };
    // The result is always the first day of the ledger's month in today's year. With today in
    // January, month 12 gives 1 December of the same year. Month 0 falls back to today's month.
    const Case cases[] = {
        {EncodeDate(2026, 5, 15), 3, EncodeDate(2026, 3, 1)}, // the March ledger opened in May
        {EncodeDate(2026, 5, 15), 5, EncodeDate(2026, 5, 1)}, // the ledger of this month: its first day too
        {EncodeDate(2026, 5, 1), 5, EncodeDate(2026, 5, 1)},  {EncodeDate(2026, 1, 31), 12, EncodeDate(2026, 12, 1)},
        {EncodeDate(2026, 5, 15), 0, EncodeDate(2026, 5, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(DateToStr(c.today) + " " + std::to_string(c.month));
        EXPECT_EQ(AcceptedPaymentDate(c.today, c.month), c.date);
    }
}

TEST(LedgerWindowRules, ToolPlacesByGroups)
{
    // Collects the left edge of the first button of each group, in toolbar order, for one choice
    // of visible groups.
    auto lefts = [](const TLedgerToolGroups& g) {
        const auto p = LedgerToolPlaces(g);
        return std::vector<int>{p[tpHledani].Left, p[tpS1].Left,         p[tpE1].Left, p[tpNastaveni].Left,
                                p[tpZavrit].Left,  p[tpKalkulacka].Left, p[tpCas].Left};
    };
    struct Case {
        const char* what;
        TLedgerToolGroups groups;
        std::vector<int> lefts;
    };
    // A default TLedgerToolGroups is the "everything" case; each of the others switches groups
    // off.
    TLedgerToolGroups all, noArrows, noSearch, onlyFixed, noCalc;
    noArrows.Sipky = false;
    noSearch.Hledani = false;
    onlyFixed = {false, false, false, false, false, false};
    noCalc.TlKal = false;
    // Worked from the first two rows: the arrows take 155 - 63 = 92 pixels. Without them, E1 lands
    // at 63 where S1 stood, and every later left edge moves left by the same 92 (247 to 155, 442
    // to 350). Without search, everything moves left by 63 - 15 = 48.
    const Case cases[] = {
        {"everything", all, {15, 63, 155, 247, 317, 420, 442}},
        {"no arrows: editing moves left", noArrows, {15, 63, 63, 155, 225, 328, 350}},
        {"no search", noSearch, {15, 15, 107, 199, 269, 372, 394}},
        {"only the fixed buttons", onlyFixed, {15, 15, 15, 15, 63, 166, 166}},
        {"no calculator: the clock takes its place", noCalc, {15, 63, 155, 247, 317, 420, 420}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(lefts(c.groups), c.lefts);
    }
    // Hidden groups keep their entries but are marked not Visible, and so is the separator tpSep2
    // that goes with the arrows.
    const auto hidden = LedgerToolPlaces(noArrows);
    EXPECT_FALSE(hidden[tpS1].Visible);
    EXPECT_FALSE(hidden[tpSep2].Visible);
    EXPECT_TRUE(hidden[tpE1].Visible);
}

// ---- The window ---------------------------------------------------------------------------------------------

struct Row {
    std::string text;
    int kratky = 0; // 0: null
    std::string supplement = "";
    double cena = 0;
    std::string memo = "";
    // Each row adds 100 by default. The total check after accepted payments therefore starts from
    // one such row: 100 - 7500.5 - 800.
    double castka = 100;
};

struct Payment {
    std::string name;
    double castka;
    // markedMonth 0 marks no month.
    TDateTime end = 0; // 0: empty
    int markedMonth = 0;
};

class LedgerWindowFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        module_ = new TLedgerDataModule(nullptr);
        module_->AfterConstruction();
        DataModule2 = module_;
        texts_ = new TStockTextsModule(nullptr);
        texts_->AfterConstruction();
        DataModule6 = texts_;
        // Records every question in asked_ and checks that its caption and kind are the ones for
        // regular payments. It returns answer_, which a test sets before it calls Activate.
        host_.Answer = [this](const std::string& caption, const std::string& question, int kind) {
            asked_.push_back(question);
            EXPECT_EQ(caption, "Pravidelné platby");
            EXPECT_EQ(kind, 1);
            return answer_;
        };
    }
    void TearDown() override
    {
        if (form_)
            form_->Free();
        DataModule2 = nullptr;
        DataModule6 = nullptr;
        module_->Free();
        texts_->Free();
        Screen()->SetCursor(crDefault);
    }

    std::string Path(const std::string& rel) const { return (folder_ / rel).string(); }

    void FillLedger(const std::string& file, const std::vector<Row>& rows)
    {
        TParadoxTable t(Path("Data/" + file));
        TParadoxRecord rec = t.NewRecord();
        for (const Row& r : rows) {
            // A fresh record for each row, so fields a row leaves unset stay null instead of
            // keeping the previous row's values.
            rec = t.NewRecord();
            rec[t.FieldIndex("Text 80")] = TParadoxValue::Text(r.text);
            rec[t.FieldIndex("Castka")] = TParadoxValue::Float(r.castka);
            rec[t.FieldIndex("Cena")] = TParadoxValue::Float(r.cena);
            // The number is written only when it is nonzero. Rows such as {"a"} therefore keep a
            // null "Kratky - Short" for the activation to fill.
            if (r.kratky)
                rec[t.FieldIndex("Kratky - Short")] = TParadoxValue::Integer(r.kratky);
            if (!r.supplement.empty())
                rec[t.FieldIndex("Text 2 100")] = TParadoxValue::Text(r.supplement);
            if (!r.memo.empty())
                rec[t.FieldIndex("Memo Polozka 10")] = TParadoxValue::Text(r.memo);
            t.Append(rec);
        }
    }
    void FillPayments(const std::vector<Payment>& payments)
    {
        TParadoxTable t(Path("Data/PravPl1.db"));
        for (const Payment& p : payments) {
            TParadoxRecord rec = t.NewRecord();
            rec[t.FieldIndex("Nazev-Pl")] = TParadoxValue::Text(p.name);
            rec[t.FieldIndex("Castka")] = TParadoxValue::Float(p.castka);
            // K-Datum stores the whole-day part of end shifted by PxDateDelta. An end of 0 leaves
            // the field null.
            if (p.end)
                rec[t.FieldIndex("K-Datum")] = TParadoxValue::Integer(static_cast<std::int32_t>(p.end) + PxDateDelta);
            // All twelve D fields are written, and only the one for markedMonth is true;
            // markedMonth 0 writes twelve false flags.
            for (int m = 1; m <= 12; ++m)
                rec[t.FieldIndex("D" + std::to_string(m))] = TParadoxValue::Boolean(m == p.markedMonth);
            t.Append(rec);
        }
    }
    void FillStockTexts(const std::vector<std::string>& texts)
    {
        TParadoxTable t(Path("VlDb Data/TextData.db"));
        for (const std::string& s : texts) {
            TParadoxRecord rec = t.NewRecord();
            rec[t.FieldIndex("Text")] = TParadoxValue::Text(s);
            t.Append(rec);
        }
    }
    void SetView(const std::string& section, const std::string& key, const std::string& value)
    {
        TIniFile(Path("Kasomat.ini")).WriteString(section, key, value);
    }
    std::string View(const std::string& section, const std::string& key)
    {
        // "(chybí)" comes back for a missing key, so a test can tell a missing key from an empty
        // value.
        return TIniFile(Path("Kasomat.ini")).ReadString(section, key, "(chybí)");
    }

    // Opens the ledger as the main window does and makes the window; Activate runs its activation routine.
    TLedgerWindow* Open(const std::string& file, int kind = 0)
    {
        module_->Soubor(file);
        // Reopening the stock texts table makes it read texts that FillStockTexts wrote straight
        // into the file before Open.
        texts_->Table1->Close();
        texts_->Table1->Open();
        form_ = NewLedgerWindow(nullptr, host_, kind);
        return form_;
    }
    // Calls the activation handler directly. The window is never shown, so a test can run it any
    // number of times.
    void Activate() { form_->FormActivate(form_); }

    // The ledger file as stored: one field of every row.
    std::vector<std::string> Stored(const std::string& file, const std::string& field)
    {
        // A fresh table over the stored file, so the result shows what was written, not the
        // window's view of it. A null field reads as "-".
        TTable t(nullptr);
        t.SetDatabaseName("Data\\");
        t.SetTableName(file);
        t.Open();
        std::vector<std::string> out;
        for (t.First(); !t.Eof(); t.Next()) {
            TField* f = t.FieldByName(field);
            out.push_back(f->IsNull() ? "-" : f->AsString());
        }
        return out;
    }

    // Members are built in declaration order. work_ comes before folder_, which refers to its
    // path, and clock_ comes before useClock_, which uses it.
    TScratchWorkingFolder work_{"kasomat-ledger-window"};
    const std::filesystem::path& folder_ = work_.Path();
    ScopedFormatSettings czech_{CzechFormatSettings()};
    // The fake clock stands at noon (+0.5 day) on 15 May 2026, so Date() is that day throughout.
    FakeClock clock_{EncodeDate(2026, 5, 15) + 0.5};
    ScopedClock useClock_{clock_};
    TLedgerDataModule* module_ = nullptr;
    TStockTextsModule* texts_ = nullptr;
    TLedgerWindow* form_ = nullptr;
    TFakeLedgerHost host_;
    std::vector<std::string> asked_;
    bool answer_ = false;
};

TEST_F(LedgerWindowFixture, RenumbersTheWholeTableKeepingMarksAlsoUnderTheFilter)
{
    // Stored numbers 5, 9, 2 and null. The activation must number them 1 to 4 in table order. "b"
    // and "d" are marked, and under the filter only they are shown, as b2 and d4.
    FillLedger("Brezen.db", {{"a", 5}, {"b", 9}, {"c", 2}, {"d", 0}});
    for (bool filterOn : {false, true}) {
        SCOPED_TRACE(filterOn ? "filter on" : "filter off");
        Open("Brezen.db");
        TTable* t = module_->Table1;
        // Mark "b" and "d" by their records.
        for (t->First(); !t->Eof(); t->Next())
            if (t->FieldByName("Text 80")->AsString() == "b" || t->FieldByName("Text 80")->AsString() == "d")
                form_->DbGrid1->ToggleCheck();
        if (filterOn)
            module_->SwitchFilter(true);
        Activate();
        EXPECT_EQ(Stored("Brezen.db", "Kratky - Short"), (std::vector<std::string>{"1", "2", "3", "4"}));
        EXPECT_EQ(t->Filtered(), filterOn);
        std::vector<std::string> shown;
        for (t->First(); !t->Eof(); t->Next())
            shown.push_back(t->FieldByName("Text 80")->AsString() + t->FieldByName("Kratky - Short")->AsString());
        const std::vector<std::string> expected =
            filterOn ? std::vector<std::string>{"b2", "d4"} : std::vector<std::string>{"a1", "b2", "c3", "d4"};
        EXPECT_EQ(shown, expected);
        form_->Free();
        form_ = nullptr;
        // The window going switches the filter off for the next ledger.
        EXPECT_FALSE(module_->FilterFlag());
        // FillLedger with no rows appends nothing. The numbers are then written back into the file
        // as 5, 9, 2 and 0, so the pass with the filter on starts from unordered numbers too.
        FillLedger("Brezen.db", {});
        TParadoxTable raw(Path("Data/Brezen.db"));
        for (int i = 0; i < raw.RecordCount(); ++i) {
            TParadoxRecord rec = raw.ReadRecord(i);
            rec[raw.FieldIndex("Kratky - Short")] = TParadoxValue::Integer(i == 0 ? 5 : i == 1 ? 9 : i == 2 ? 2 : 0);
            raw.Update(i, rec);
        }
    }
}

TEST_F(LedgerWindowFixture, RenumberingWritesOnlyChangedRows)
{
    FillLedger("Brezen.db", {{"a", 1}, {"b", 2}, {"c", 3}});
    Open("Brezen.db");
    const auto before = std::filesystem::last_write_time(Path("Data/Brezen.db"));
    const auto sizeBefore = std::filesystem::file_size(Path("Data/Brezen.db"));
    // Rows already numbered 1, 2, 3: two activations must leave both the file's time and its size
    // unchanged.
    Activate();
    Activate();
    EXPECT_EQ(std::filesystem::last_write_time(Path("Data/Brezen.db")), before);
    EXPECT_EQ(std::filesystem::file_size(Path("Data/Brezen.db")), sizeBefore);
}

TEST_F(LedgerWindowFixture, ActivationWalksTheRowsAgainOnlyWhenTheyOrTheSupplementChanged)
{
    // 20 rows numbered 1 to 20. Only "b" has a nonzero Cena, which makes the hidden count 1.
    std::vector<Row> rows{{"a", 1}, {"b", 2, "", 5}};
    for (int i = 3; i <= 20; ++i)
        rows.push_back({"r", i});
    FillLedger("Brezen.db", rows);
    Open("Brezen.db");
    Activate();
    auto hidden = [&] { return form_->StatusBar1->Panels()->Items(2)->Text(); };
    EXPECT_EQ(hidden(), "1 skrytých");
    TTable* t = module_->Table1;
    int moves = 0;
    // Counts row moves. A repeated activation with nothing changed may return to the first row but
    // must not walk all 20 rows.
    t->BeforeScroll = [&](TDataSet*) { ++moves; };
    Activate();
    EXPECT_LE(moves, 3); // back to the first row (and the payments' look at it), no walk over 20 rows
    EXPECT_EQ(hidden(), "1 skrytých");

    // Rows changed elsewhere: numbered and counted again.
    {
        // Changed in the file behind the window: row 1's number becomes 9, and row 2 gets a memo.
        // The next activation must walk every row again, number 1 to 20 and count 2 hidden rows.
        TParadoxTable raw(Path("Data/Brezen.db"));
        TParadoxRecord rec = raw.ReadRecord(1);
        rec[raw.FieldIndex("Kratky - Short")] = TParadoxValue::Integer(9);
        raw.Update(1, rec);
        rec = raw.ReadRecord(2);
        rec[raw.FieldIndex("Memo Polozka 10")] = TParadoxValue::Text("tajné");
        raw.Update(2, rec);
    }
    moves = 0;
    Activate();
    EXPECT_GT(moves, 20);
    std::vector<std::string> numbers;
    for (int i = 1; i <= 20; ++i)
        numbers.push_back(std::to_string(i));
    EXPECT_EQ(Stored("Brezen.db", "Kratky - Short"), numbers);
    EXPECT_EQ(hidden(), "2 skrytých");

    // A new default supplement: filled in although the rows did not change.
    SetView("SetMesice", "TextDop", "Domácnost");
    Activate();
    EXPECT_EQ(Stored("Brezen.db", "Text 2 100"), std::vector<std::string>(20, "Domácnost"));
    t->BeforeScroll = nullptr;
}

TEST_F(LedgerWindowFixture, RefusesToNumberALedgerOverTheShortRange)
{
    {
        TParadoxTable t(Path("Data/Zaznam1.db"));
        t.BeginUpdate();
        TParadoxRecord rec = t.NewRecord();
        // One record more than MaxLedgerRows, each with a null number.
        for (int i = 0; i < TLedgerWindow::MaxLedgerRows + 1; ++i)
            t.Append(rec);
        t.EndUpdate();
    }
    Open("Zaznam1.db", 1);
    TScriptedUser user;
    // Expects a message box whose text contains "32 767" and closes it with IDOK. Done and an
    // empty Unexpected show it came exactly once.
    user.AnswerMessageBox("32 767", IDOK);
    Activate();
    EXPECT_TRUE(user.Done());
    EXPECT_TRUE(user.Unexpected().empty());
    // Nothing was written: every number is still empty.
    TParadoxTable t(Path("Data/Zaznam1.db"), TParadoxTable::TMode::ReadOnly);
    EXPECT_TRUE(t.ReadRecord(0)[t.FieldIndex("Kratky - Short")].IsNull());
    EXPECT_TRUE(t.ReadRecord(TLedgerWindow::MaxLedgerRows)[t.FieldIndex("Kratky - Short")].IsNull());
}

TEST_F(LedgerWindowFixture, DefaultSupplementTable)
{
    struct Case {
        const char* what;
        const char* textDop; // nullptr: the key is missing
        std::vector<std::string> supplements;
    };
    // The value "vlastní" and a stored "ERROR" are kept in every case. An empty default and a
    // missing key both leave the empty row null, shown as "-".
    const Case cases[] = {
        {"default fills empty rows", "Domácnost", {"Domácnost", "vlastní", "ERROR"}},
        {"empty default", "", {"-", "vlastní", "ERROR"}},
        {"missing key fills nothing and keeps a real ERROR", nullptr, {"-", "vlastní", "ERROR"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Opening adds nothing, and deleting every record makes each case start from an empty
        // file.
        FillLedger("Duben.db", {});
        {
            TParadoxTable t(Path("Data/Duben.db"));
            while (t.RecordCount())
                t.Delete(0);
        }
        FillLedger("Duben.db", {{"a"}, {"b", 0, "vlastní"}, {"c", 0, "ERROR"}});
        if (c.textDop)
            SetView("SetMesice", "TextDop", c.textDop);
        else
            TIniFile(Path("Kasomat.ini")).DeleteKey("SetMesice", "TextDop");
        Open("Duben.db");
        Activate();
        // A missing key gives the same empty default as an empty value.
        EXPECT_EQ(form_->DefaultSupplement(), c.textDop ? c.textDop : "");
        EXPECT_EQ(Stored("Duben.db", "Text 2 100"), c.supplements);
        form_->Free();
        form_ = nullptr;
    }
}

TEST_F(LedgerWindowFixture, HiddenRowCountFollowsTheFilter)
{
    // Hidden counts 3 of 4 rows: "a" and "c" for their nonzero Cena and "b" for its memo. Only "d"
    // has neither.
    FillLedger("Brezen.db", {{"a", 1, "", 10}, {"b", 2, "", 0, "tajné"}, {"c", 3, "", -5}, {"d", 4}});
    Open("Brezen.db");
    Activate();
    EXPECT_EQ(form_->StatusBar1->Panels()->Items(2)->Text(), "3 skrytých");
    TTable* t = module_->Table1;
    t->First();
    t->Next(); // "b"
    form_->DbGrid1->ToggleCheck();
    t->Next(); // "c"
    t->Next(); // "d"
    form_->DbGrid1->ToggleCheck();
    // With the filter on, only the marked "b" and "d" remain. First then Next lands on "d". Of
    // these two, only "b" counts as hidden, which gives "1".
    module_->SwitchFilter(true);
    t->First();
    t->Next();
    EXPECT_EQ(form_->PocetSkrytych(), "1");
    // The current row stays where it was.
    EXPECT_EQ(t->FieldByName("Text 80")->AsString(), "d");
    Activate();
    EXPECT_EQ(form_->StatusBar1->Panels()->Items(2)->Text(), "1 skrytých");
}

TEST_F(LedgerWindowFixture, PickListsStayTheSameOverTenActivations)
{
    FillStockTexts({"Nákup", "Nájem", "Elektřina"});
    FillLedger("Brezen.db", {{"a"}});
    Open("Brezen.db");
    for (int i = 0; i < 10; ++i)
        Activate();
    TColumn* dates = static_cast<TColumn*>(form_->DbGrid1->Columns()->Items(0));
    TColumn* texts = static_cast<TColumn*>(form_->DbGrid1->Columns()->Items(1));
    ASSERT_EQ(dates->FieldName(), "Datum");
    // Seven dates from today backwards, in Czech format without leading zeros. Ten activations
    // must leave this list and the stock texts as they are, not repeated ten times.
    EXPECT_EQ(dates->PickList()->Text(), "15.5.2026\r\n14.5.2026\r\n13.5.2026\r\n12.5.2026\r\n11.5.2026\r\n"
                                         "10.5.2026\r\n9.5.2026\r\n");
    EXPECT_EQ(texts->PickList()->Text(), "Nákup\r\nNájem\r\nElektřina\r\n");
    EXPECT_EQ(form_->StatusBar1->Panels()->Items(5)->Text(), "15.5.2026");
    // The count goes up by one for each call to the activation handler.
    EXPECT_EQ(form_->ActivationCount(), 10);
}

TEST_F(LedgerWindowFixture, PaymentsOfferedByKindMarkAndEndDate)
{
    const TDateTime today = Date();
    FillPayments({{"Skončila včera", 1, today - 1},
                  {"Končí dnes", 2, today},
                  {"Končí zítra", 3, today + 1},
                  {"Bez konce", 4},
                  {"Vložená v březnu", 5, 0, 3},
                  {"Vložená v dubnu", 6, 0, 4}});
    struct Case {
        const char* file;
        int kind;
        std::vector<std::string> offered;
    };
    // Brezen is month 3: the payments that ended yesterday or end today and the one marked in
    // March are left out. The one marked in April is still offered. Kinds 1, 2 and 4 are offered
    // nothing.
    const Case cases[] = {
        {"Brezen.db", 0, {"Končí zítra", "Bez konce", "Vložená v dubnu"}},
        {"Zaznam3.db", 1, {}},
        {"Zaznam03.db", 2, {}},
        {"Data01\\Brezen.db", 4, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        asked_.clear();
        Open(c.file, c.kind);
        Activate();
        std::vector<std::string> expected;
        for (const std::string& name : c.offered)
            expected.push_back("Vložit pravidelnou platbu s názvem \"" + name + "\"");
        EXPECT_EQ(asked_, expected);
        form_->Free();
        form_ = nullptr;
    }
}

TEST_F(LedgerWindowFixture, AcceptedPaymentGoesToTheTopAndIsMarked)
{
    FillLedger("Brezen.db", {{"stará", 1}});
    FillPayments({{"Nájem", -7500.5}, {"Pojištění", -800, Date() + 30}});
    Open("Brezen.db");
    // Both questions are answered yes.
    answer_ = true;
    Activate();
    EXPECT_EQ(asked_.size(), 2u);
    // Both payments land above the existing row. Each is dated the first day of the ledger's month
    // (March, though today is in May), gets "Pravidelná platba" as its supplement, and the three
    // rows are numbered 1 to 3.
    EXPECT_EQ(Stored("Brezen.db", "Text 80"), (std::vector<std::string>{"Pojištění", "Nájem", "stará"}));
    EXPECT_EQ(Stored("Brezen.db", "Datum"), (std::vector<std::string>{"1.3.2026", "1.3.2026", "-"}));
    EXPECT_EQ(Stored("Brezen.db", "Text 2 100"),
              (std::vector<std::string>{"Pravidelná platba", "Pravidelná platba", "-"}));
    EXPECT_EQ(Stored("Brezen.db", "Kratky - Short"), (std::vector<std::string>{"1", "2", "3"}));
    TParadoxTable ledger(Path("Data/Brezen.db"), TParadoxTable::TMode::ReadOnly);
    EXPECT_DOUBLE_EQ(ledger.ReadRecord(1)[ledger.FieldIndex("Castka")].AsFloat(), -7500.5);
    TParadoxTable payments(Path("Data/PravPl1.db"), TParadoxTable::TMode::ReadOnly);
    for (int i = 0; i < 2; ++i) {
        // Accepting marks the ledger's month (D3) in each payment, not today's month (D5).
        EXPECT_TRUE(payments.ReadRecord(i)[payments.FieldIndex("D3")].AsBoolean());
        EXPECT_FALSE(payments.ReadRecord(i)[payments.FieldIndex("D5")].AsBoolean());
    }
    // The total follows the inserted rows.
    EXPECT_EQ(form_->Celkem->Caption(), FormatFloat("#,##0.00 Kč", 100 - 7500.5 - 800));
    // Marked now: not offered again.
    asked_.clear();
    Activate();
    EXPECT_TRUE(asked_.empty());
}

TEST_F(LedgerWindowFixture, DeclinedPaymentWritesNothingAndIsOfferedAgain)
{
    FillLedger("Kveten.db", {{"a", 1}});
    FillPayments({{"Nájem", -7500}});
    Open("Kveten.db");
    answer_ = false;
    // Each declined offer leaves the ledger and the May flag untouched, so the second activation
    // asks again.
    Activate();
    Activate();
    EXPECT_EQ(asked_.size(), 2u);
    EXPECT_EQ(Stored("Kveten.db", "Text 80"), (std::vector<std::string>{"a"}));
    TParadoxTable payments(Path("Data/PravPl1.db"), TParadoxTable::TMode::ReadOnly);
    EXPECT_FALSE(payments.ReadRecord(0)[payments.FieldIndex("D5")].AsBoolean());
    // Accepted in the ledger of the current month: dated its first day, as in any other month.
    answer_ = true;
    Activate();
    EXPECT_EQ(Stored("Kveten.db", "Datum").front(), "1.5.2026");
}

TEST_F(LedgerWindowFixture, ShownModallyPaysOnceAsksTheUserAndKeepsTheRunFlag)
{
    FillLedger("Brezen.db", {{"a", 1}});
    FillPayments({{"Nájem", -7500}});
    // The real question window is shown, and the scripted user answers it by its caption and
    // button.
    host_.Answer = ZobrazDotaz; // the real question
    host_.Caption = "Měsíc březen";
    Open("Brezen.db");
    TZKVRegEntry reg(nullptr);
    reg.SetArea("\\Software\\TAMIX\\Kasomat 2002");
    reg.SetSection("RunFrm");
    // The flag starts false, so reading true while the window is shown proves the window wrote it.
    reg.WriteBool("RunFrm", false);

    TScriptedUser user;
    user.ClickButton("Pravidelné platby", "Ano");
    bool flagWhileShown = false;
    user.Act("Měsíc březen", [&](TCustomForm* f) {
        PumpUntil([&] { return form_->RunFrmWritten(); });
        flagWhileShown = reg.ReadBool("RunFrm");
        // Closed from the window's own loop, so the date question on closing is a step of its own.
        PostMessageW(f->WindowHandle(), WM_CLOSE, 0, 0);
    });
    // Closing offers today's date for the undated row.
    user.ClickButton("Chybí datum", "Ano");
    form_->ShowModal();
    EXPECT_TRUE(user.Done());
    EXPECT_TRUE(user.Unexpected().empty()) << (user.Unexpected().empty() ? "" : user.Unexpected().front());
    EXPECT_TRUE(flagWhileShown);
    // The question's closing re-activated the window without running the routine inside itself.
    EXPECT_EQ(Stored("Brezen.db", "Text 80"), (std::vector<std::string>{"Nájem", "a"}));
    EXPECT_EQ(form_->StatusBar1->Panels()->Items(0)->Text(), "Měsíc březen");
    form_->Free();
    form_ = nullptr;
    // Freeing the window sets the flag back to false.
    EXPECT_FALSE(reg.ReadBool("RunFrm"));
}

// The question stands over the ledger as it stays: drawn, totalled, and laid out for the window's own size.
TEST_F(LedgerWindowFixture, PaymentIsOfferedOverTheFullyDrawnLedger)
{
    FillLedger("Brezen.db", {{"Výplata", 1, "", 0, "", 38250}});
    FillPayments({{"Nájem", -7500}});
    host_.Caption = "Měsíc březen";
    Open("Brezen.db");
    int asked = 0;
    bool visible = false, pending = true;
    // What the layout makes of the window's width: the toolbars, the text column and the hints' panel.
    auto layout = [this] {
        return std::vector<int>{form_->ClientWidth(), form_->ToolBar1->Width(), form_->ToolTxt->Width(),
                                form_->DbGrid1->Columns()->Items(1)->Width(),
                                form_->StatusBar1->Panels()->Items(1)->Width()};
    };
    std::vector<int> atQuestion, after;
    std::string total;
    host_.Answer = [&](const std::string&, const std::string&, int) {
        ++asked;
        HWND w = form_->WindowHandle(), g = form_->DbGrid1->WindowHandle();
        visible = IsWindowVisible(w);
        // GetUpdateRect returns nonzero while any part of the window awaits painting. Both the
        // window and its grid must already be painted when the question comes.
        pending = GetUpdateRect(w, nullptr, FALSE) || GetUpdateRect(g, nullptr, FALSE);
        if (asked == 1) {
            atQuestion = layout();
            total = form_->Celkem->Caption();
        }
        return false;
    };
    TScriptedUser user;
    user.Act("Měsíc březen", [&](TCustomForm* f) {
        after = layout();
        PostMessageW(f->WindowHandle(), WM_CLOSE, 0, 0);
    });
    form_->ShowModal();
    EXPECT_TRUE(user.Done());
    EXPECT_GE(asked, 1);
    EXPECT_TRUE(visible);
    EXPECT_FALSE(pending);
    EXPECT_EQ(total, FormatFloat("#,##0.00 Kč", 38250));
    // The layout at the question must equal the layout once the window stands on its own. This
    // shows the question came after the window was laid out for its final size.
    EXPECT_EQ(atQuestion, after);
}

TEST_F(LedgerWindowFixture, ViewSettingsMoveButtonsAndCollapseTheTextBar)
{
    FillLedger("Zaznam2.db", {{"a", 1}});
    // Kind 1 with Zaznam2.db writes its view settings to SetUziv1 and leaves SetMesice alone.
    Open("Zaznam2.db", 1);
    Activate();
    EXPECT_TRUE(form_->ToolTxt->Visible());
    EXPECT_EQ(form_->E1->Left(), 155);
    const int dockHeight = form_->itaDock1->Height();

    form_->SipkyClick(form_->Sipky);
    EXPECT_FALSE(form_->Sipky->Checked());
    EXPECT_FALSE(form_->S1->Visible());
    // The same move as in the "no arrows" row of the places table: E1 moves from 155 to 63.
    EXPECT_EQ(form_->E1->Left(), 63);
    EXPECT_EQ(View("SetUziv1", "BtnSipky"), "0");
    EXPECT_EQ(View("SetMesice", "BtnSipky"), "1");

    form_->DoplnekClick(form_->Doplnek);
    // With Doplnek now off, the text bar stays because CastkaCelkem is still checked. It goes only
    // once both are off, and the dock then loses the bar's 29 pixels.
    EXPECT_TRUE(form_->ToolTxt->Visible());
    form_->CastkaCelkemClick(form_->CastkaCelkem);
    EXPECT_FALSE(form_->ToolTxt->Visible());
    EXPECT_EQ(form_->itaDock1->Height(), dockHeight - 29);
    EXPECT_EQ(form_->ToolBar1->Top(), 0);
    form_->CastkaCelkemClick(form_->CastkaCelkem);
    EXPECT_TRUE(form_->ToolTxt->Visible());
    EXPECT_EQ(form_->ToolBar1->Top(), 29);
    EXPECT_EQ(form_->itaDock1->Height(), dockHeight);

    // Applied again at the next activation from what was written.
    Activate();
    EXPECT_FALSE(form_->S1->Visible());
    EXPECT_FALSE(form_->Doplnek->Checked());
    EXPECT_TRUE(form_->CastkaCelkem->Checked());
}

TEST_F(LedgerWindowFixture, GridColourFromItsSectionWithTheDesignedColourForAMissingKey)
{
    FillLedger("Zaznam2.db", {{"a", 1}});
    SetView("SetUziv1", "BckgDatabaze", "255");
    Open("Zaznam2.db", 1);
    Activate();
    EXPECT_EQ(form_->DbGrid1->Color(), static_cast<TColor>(255));

    TIniFile(Path("Kasomat.ini")).DeleteKey("SetUziv1", "BckgDatabaze");
    Activate();
    // With the key gone, the grid falls back to its designed colour.
    EXPECT_EQ(form_->DbGrid1->Color(), static_cast<TColor>(13434879));

    // The colour dialog's choice goes to the record ledgers' section only.
    form_->DbGrid1->SetColor(static_cast<TColor>(0x123456));
    TScriptedUser user;
    user.PressSystemButton("", IDOK);
    // The dialog is confirmed with OK, keeping the grid's current colour. That colour is written
    // to SetUziv1, while SetMesice keeps the value it had.
    form_->BPozadiClick(nullptr);
    EXPECT_TRUE(user.Done());
    EXPECT_EQ(View("SetUziv1", "BckgDatabaze"), std::to_string(0x123456));
    EXPECT_EQ(View("SetMesice", "BckgDatabaze"), "16777215");
}

// A toolbar dragged by its grip off the dock floats in a small window of its own: as wide as its buttons, named
// for the user and whole on the screen. Dragged back by that window's caption it docks again, as wide as the
// window.
TEST_F(LedgerWindowFixture, ToolbarDraggedOffTheDockFloatsAsWideAsItsButtons)
{
    FillLedger("Zaznam2.db", {{"a", 1}});
    // Turns every group on, so the docked bar holds all its buttons and the clock.
    for (const char* key : {"Doplnek", "Celkem", "BtnHledani", "BtnSipky", "BtnEditace", "MenuGrafu", "TlKal", "Cas1"})
        SetView("SetUziv1", key, "1");
    Open("Zaznam2.db", 1);
    form_->Show();
    ASSERT_TRUE(PumpUntil([&] { return form_->ActivationCount() > 0 && IsWindowVisible(form_->Handle()); }));
    // Runs the message loop for a bounded spell, since its condition never holds. It gives the
    // drag's steps time to be handled.
    auto pump = [] { PumpUntil([] { return false; }, 60); };
    TitaToolBar* bar = form_->ToolBar1;
    const int dockedWidth = bar->Width(), dockHeight = form_->itaDock1->Height();
    ASSERT_GT(dockedWidth, 900);
    const int activations = form_->ActivationCount();
    const TRect grip = bar->Grip()->BoundsRect();
    ASSERT_EQ(bar->Grip()->Align(), alLeft);

    const TPoint onGrip = bar->ClientToScreen(Point(5, bar->Height() / 2));
    const TPoint overGrid = form_->DbGrid1->ClientToScreen(Point(200, 150));
    RealDrag(POINT{onGrip.X, onGrip.Y}, POINT{overGrid.X, overGrid.Y}, pump);
    ASSERT_TRUE(bar->Floating());
    TForm* window = bar->FloatingForm();
    ASSERT_NE(window, nullptr);
    // The clock is its last control; the window ends a few pixels after it.
    const int lastRight = form_->Cas1->Left() + form_->Cas1->Width();
    // The floating bar is at least as wide as the clock's right edge and at most 8 pixels wider.
    EXPECT_GE(bar->Width(), lastRight);
    EXPECT_LE(bar->Width(), lastRight + 8);
    EXPECT_EQ(window->ClientWidth(), bar->Width());
    EXPECT_EQ(window->Caption(), "Nástroje databáze");
    RECT w{};
    GetWindowRect(window->Handle(), &w);
    const TRect work = Screen()->WorkAreaRect();
    EXPECT_TRUE(w.left >= work.Left && w.top >= work.Top && w.right <= work.Right && w.bottom <= work.Bottom)
        << w.left << "," << w.top << " - " << w.right << "," << w.bottom;
    EXPECT_EQ(form_->itaDock1->Height(), dockHeight - bar->Height());
    // The toolbar's window leaves the ledger window active: its activation does not run again.
    EXPECT_EQ(GetActiveWindow(), form_->Handle());

    const TPoint dock = form_->itaDock1->ClientToScreen(Point(300, form_->itaDock1->Height() / 2));
    // Grabs the floating window 40 pixels in and half a small caption high, that is, inside its
    // caption bar.
    RealDrag(POINT{w.left + 40, w.top + GetSystemMetrics(SM_CYSMCAPTION) / 2}, POINT{dock.X, dock.Y}, pump);
    EXPECT_FALSE(bar->Floating());
    EXPECT_EQ(bar->Width(), dockedWidth);
    EXPECT_EQ(form_->itaDock1->Height(), dockHeight);
    // Docking and undocking must not run the ledger window's activation again.
    EXPECT_EQ(form_->ActivationCount(), activations);
    // Its grip stands at its left end again, as narrow as before.
    EXPECT_EQ(bar->Grip()->Align(), alLeft);
    EXPECT_EQ(bar->Grip()->BoundsRect(), grip);
}

} // namespace
