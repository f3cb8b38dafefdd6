// The chart window over a working folder laid out by the installer: what each chart kind draws (series data,
// not pixels), the yearly month sums, the special functions, the "FrmGraf" flag across the two windows, zoom
// limits, and a ledger open in the ledger window left exactly as it was.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "controls/lx/lx_date_edit.h"
#include "controls/lx/lx_num_edit.h"
#include "controls/lx/lx_placement.h"
#include "controls/lx/lx_popup_menu.h"
#include "controls/zkv/button.h"
#include "controls/zkv/check_buttons.h"
#include "controls/zkv/ini_entry.h"
#include "controls/zkv/label.h"
#include "controls/zkv/reg_entry.h"
#include "ledger/chart_window.h"
#include "ledger/chart_window_spec.h"
#include "ledger/ledger_module.h"
#include "ledger/ledger_reader_module.h"
#include "platform/chart/chart.h"
#include "platform/classes/registry.h"
#include "platform/controls/application.h"
#include "platform/controls/dialogs.h"
#include "platform/controls/menus.h"
#include "platform/controls/stdctrls.h"
#include "platform/controls/testing.h"
#include "platform/db/fields.h"
#include "platform/db/table.h"
#include "platform/graphics/bitmap.h"
#include "platform/rtl/clock.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/sysutils.h"
#include "tests/platform/chart/chart_marks.h"
#include "tests/support/working_folder.h"

namespace {

struct LedgerRow {
    double castka;
    std::string text = "";
    int day = 1;
    double cena = 0;
};

struct WorkRow {
    std::optional<double> castka;
    std::string text;
    TDateTime datum = 0;
    bool operator==(const WorkRow&) const = default;
};

std::ostream& operator<<(std::ostream& os, const WorkRow& r)
{
    return os << "{" << (r.castka ? std::to_string(*r.castka) : "null") << ", " << r.text << ", " << r.datum << "}";
}

// Replaces the rows of a ledger of the working folder ("Unor.db" in Data\), dated in February 2031.
void FillLedger(const std::string& File, const std::vector<LedgerRow>& Rows, int Month = 2)
{
    TTable t(nullptr);
    t.SetDatabaseName("Data\\");
    t.SetTableName(File);
    t.Open();
    while (!t.IsEmpty())
        t.Delete();
    int n = 0;
    for (const LedgerRow& r : Rows) {
        t.Append();
        t.FieldByName("Datum")->SetAsDateTime(EncodeDate(2031, Month, r.day));
        t.FieldByName("Text 80")->SetAsString(r.text.empty() ? "řádek " + std::to_string(n + 1) : r.text);
        t.FieldByName("Castka")->SetAsFloat(r.castka);
        t.FieldByName("Cena")->SetAsFloat(r.cena);
        t.FieldByName("Kratky - Short")->SetAsInteger(++n);
        t.Post();
    }
}

// The rows of the work table "NGraf.db", read through a table of the test's own.
std::vector<WorkRow> WorkTable()
{
    TTable t(nullptr);
    t.SetDatabaseName("data\\");
    t.SetTableName("NGraf.db");
    t.Open();
    std::vector<WorkRow> rows;
    for (t.First(); !t.Eof(); t.Next()) {
        TField* c = t.FieldByName("Castka");
        TField* d = t.FieldByName("Datum");
        rows.push_back({c->IsNull() ? std::nullopt : std::optional<double>(c->AsFloat()),
                        t.FieldByName("Text")->AsString(), d->IsNull() ? 0 : d->AsDateTime()});
    }
    return rows;
}

std::vector<double> YValues(TChartSeries* s)
{
    s->CheckDataSource();
    std::vector<double> v;
    for (int i = 0; i < s->Count(); ++i)
        v.push_back(s->YValue(i));
    return v;
}

std::vector<std::string> Labels(TChartSeries* s)
{
    s->CheckDataSource();
    std::vector<std::string> v;
    for (int i = 0; i < s->Count(); ++i)
        v.push_back(s->XLabel(i));
    return v;
}

// A fresh working folder made by the installer, current while the test runs; the two ledger modules; a fixed
// "today" in 2031; Czech formats.
class ChartWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterChartWindowClasses();
        NewForm<TLedgerDataModule>(nullptr, &DataModule2);
        NewForm<TLedgerReaderModule>(nullptr, &DataModule23);
        ini_.SetFilename(work_.Path().string() + "\\Kasomat.ini");
        ini_.SetSection("Nastaveni");
        flags_.SetArea("\\Software\\TAMIX\\Kasomat 2002");
        flags_.SetSection("RunFrm");
        flags_.WriteBool("FrmGraf", false); // as the main window leaves it at start
    }
    void TearDown() override
    {
        chart_.reset();
        DataModule2->Free();
        DataModule23->Free();
        TChartWindow::Graf("");
    }

    // Opens the chart window as the chart commands do, shown without a modal loop so the test can drive it.
    TChartWindow* Open(const std::string& Kind, const std::string& Table = "Unor.db", const std::string& Name = "Únor")
    {
        TChartWindow::Graf(Kind);
        chart_.reset(NewForm<TChartWindow>(nullptr));
        chart_->SetLedger(Table, Name);
        chart_->Show();
        EXPECT_TRUE(PumpUntil([&] { return Flag(); })) << "the chart window was not activated";
        return chart_.get();
    }
    void Close()
    {
        chart_->Close();
        chart_.reset();
    }
    bool Flag() { return flags_.ReadBool("FrmGraf"); }
    TMenuItem* Item(const char* Name) { return dynamic_cast<TMenuItem*>(chart_->FindComponent(Name)); }

    struct Free {
        void operator()(TChartWindow* f) const { f->Free(); }
    };
    TScratchWorkingFolder work_{"kasomat-chart"};
    ScopedFormatSettings czech_{CzechFormatSettings()};
    FakeClock clock_{EncodeDate(2031, 6, 15) + 0.5};
    ScopedClock useClock_{clock_};
    TZKVINIEntry ini_{nullptr};
    TZKVRegEntry flags_{nullptr};
    std::unique_ptr<TChartWindow, Free> chart_;
};

} // namespace

TEST_F(ChartWindow, LineChartRunningBalanceOrRawRows)
{
    FillLedger("Unor.db", {{100, "Výplata", 1}, {-30, "Nákup", 2}, {50, "Vratka", 3}});
    struct Case {
        const char* grPol;
        std::vector<double> points;
        std::vector<std::string> labels;
        bool fromLedger;
        bool special;
    };
    const Case cases[] = {
        {"0", {100, 70, 120}, {"Výplata", "Nákup", "Vratka"}, false, true},
        {"1", {100, -30, 50}, {"Výplata", "Nákup", "Vratka"}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("GrPol=") + c.grPol);
        ini_.WriteString("GrPol", c.grPol);
        {
            // A row left over in the work table (a run that ended early) has no place in the chart.
            TTable t(nullptr);
            t.SetDatabaseName("data\\");
            t.SetTableName("NGraf.db");
            t.Open();
            t.Append();
            t.FieldByName("Castka")->SetAsFloat(5000);
            t.FieldByName("Datum")->SetAsDateTime(EncodeDate(2031, 2, 2));
            t.Post();
        }
        TChartWindow* f = Open("Krivkovy");
        EXPECT_EQ(f->ActiveSeries(), f->Series1);
        EXPECT_EQ(YValues(f->Series1), c.points);
        EXPECT_EQ(Labels(f->Series1), c.labels);
        EXPECT_EQ(f->Series1->DataSource() == f->Databaze, c.fromLedger);
        EXPECT_EQ(f->Series1->XValue(0), EncodeDate(2031, 2, 1));
        EXPECT_EQ(Item("SpecFun")->Visible(), c.special);
        if (!c.fromLedger) {
            EXPECT_EQ(WorkTable().size(), 3u);
        }
        Close();
        EXPECT_TRUE(WorkTable().empty()); // emptied when the window closes
    }
}

TEST_F(ChartWindow, LineChartBalanceIsSummedInTheOrderPlotted)
{
    ini_.WriteString("GrPol", "0");
    // 100, -30, 50 give 100, 70, 120 whatever order the ledger holds them in.
    const std::vector<LedgerRow> example = {{100, "Výplata", 1}, {-30, "Nákup", 2}, {50, "Vratka", 3}};
    for (const std::vector<int>& order : std::vector<std::vector<int>>{{0, 1, 2}, {2, 1, 0}, {1, 2, 0}, {2, 0, 1}}) {
        SCOPED_TRACE(::testing::PrintToString(order));
        std::vector<LedgerRow> rows;
        for (int i : order)
            rows.push_back(example[static_cast<size_t>(i)]);
        FillLedger("Unor.db", rows);
        TChartWindow* f = Open("Krivkovy");
        EXPECT_EQ(YValues(f->Series1), (std::vector<double>{100, 70, 120}));
        EXPECT_EQ(Labels(f->Series1), (std::vector<std::string>{"Výplata", "Nákup", "Vratka"}));
        Close();
    }

    // A month's result carried in on its last day stands first in the table; the rest is in no order. Each
    // plotted point is the sum of the rows up to its date and carries that date's text.
    const std::vector<LedgerRow> ledger = {{2500, "Výsledek z ledna", 28},
                                           {-890, "Vánoční stromek", 14},
                                           {38250, "Výplata", 3},
                                           {-12500, "Nájem", 5},
                                           {-420, "Kino", 21},
                                           {1265.4, "Přeplatek", 9}};
    FillLedger("Unor.db", ledger);
    TChartWindow* f = Open("Krivkovy");
    TChartSeries* s = f->Series1;
    s->CheckDataSource();
    ASSERT_EQ(s->Count(), static_cast<int>(ledger.size()));
    for (int i = 0; i < s->Count(); ++i) {
        SCOPED_TRACE(i);
        if (i > 0)
            EXPECT_LT(s->XValue(i - 1), s->XValue(i)) << "plotted along the dates";
        double sum = 0;
        std::string text;
        for (const LedgerRow& r : ledger) {
            const TDateTime date = EncodeDate(2031, 2, r.day);
            if (date <= s->XValue(i))
                sum += r.castka;
            if (date == s->XValue(i))
                text = r.text;
        }
        EXPECT_NEAR(s->YValue(i), sum, 0.005);
        EXPECT_EQ(s->XLabel(i), text);
    }
    Close();
}

TEST_F(ChartWindow, KindDispatch)
{
    FillLedger("Unor.db", {{100, "Výplata"}, {-30, "Nákup"}, {50, "Vratka"}});
    struct Case {
        const char* kind;
        int series; // 1..4
        const char* caption;
        const char* file;
        bool special, zustatek, zoom, view3D;
    };
    const Case cases[] = {
        {"Krivkovy", 1, "Křivkový Graf - Únor", "KGraf_Únor.bmp", true, false, true, true},
        {"", 2, "Sloupcový Graf - Únor", "SGraf_Únor.bmp", true, false, true, false},
        {"Sloupcovy", 2, "Sloupcový Graf - Únor", "SGraf_Únor.bmp", true, false, true, false},
        {"Sl3D", 3, "Sloupcový Graf - Únor", "SGraf_Únor.bmp", true, false, true, true},
        {"KOLAC", 4, "Koláčový Graf - Únor", "KlGraf_Únor.bmp", true, true, false, true},
        {"RKrivkovy", 1, "Křivkový roční Graf", "KRGraf.bmp", false, false, true, true},
        {"RSloupcovy", 2, "Sloupcový roční Graf", "SlRGraf.bmp", false, false, true, false},
        {"RSloupcovy3D", 3, "Sloupcový roční Graf 3D", "Sl3DRGraf.bmp", false, false, true, true},
        {"RKOLAC", 4, "Koláčový roční Graf", "KlRGraf.bmp", false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("kind '") + c.kind + "'");
        TChartWindow* f = Open(c.kind);
        TChartSeries* series[] = {f->Series1, f->Series2, f->Series3, f->Series4};
        EXPECT_EQ(f->ActiveSeries(), series[c.series - 1]);
        for (TChartSeries* s : series)
            EXPECT_EQ(s->Active(), s == series[c.series - 1]);
        EXPECT_EQ(f->Caption(), c.caption);
        const bool yearly = c.kind[0] == 'R';
        EXPECT_EQ(f->DBChart1->Title()->Text()->Text(), yearly ? std::string(c.caption) + "\r\n" : "Únor\r\n");
        EXPECT_EQ(f->SavePictureDialog1->FileName(), c.file);
        EXPECT_EQ(Item("SpecFun")->Visible(), c.special);
        EXPECT_EQ(Item("SpecSep")->Visible(), c.special);
        EXPECT_EQ(Item("Zustatek")->Visible(), c.zustatek);
        EXPECT_EQ(f->BtnPlus->Enabled(), c.zoom);
        EXPECT_EQ(f->BtnMinus->Enabled(), c.zoom);
        EXPECT_EQ(f->BtnOrig->Enabled(), c.zoom);
        EXPECT_EQ(f->DBChart1->View3D(), c.view3D);
        // The bar commands draw bars.
        if (c.series == 2 || c.series == 3) {
            EXPECT_NE(dynamic_cast<TBarSeries*>(f->ActiveSeries()), nullptr);
        }
        EXPECT_EQ(f->ActiveSeries()->Count(), yearly ? 12 : 3);
        f->BtnPlusClick(nullptr);
        EXPECT_EQ(f->ZoomPercent(), c.zoom ? 120 : 100);
        EXPECT_EQ(f->DBChart1->Zoomed(), c.zoom);
        Close();
        EXPECT_EQ(TChartWindow::GetTyp(), "");
    }
}

TEST_F(ChartWindow, ZoomPercentageStaysInItsBounds)
{
    FillLedger("Unor.db", {{100}, {-30}});
    TChartWindow* f = Open("Sl3D");
    for (int i = 0; i < 10; ++i)
        f->BtnMinusClick(nullptr);
    EXPECT_EQ(f->ZoomPercent(), TChartWindow::MinZoom);
    for (int i = 0; i < 100; ++i)
        f->BtnPlusClick(nullptr);
    EXPECT_EQ(f->ZoomPercent(), TChartWindow::MaxZoom);
    f->BtnOrigClick(nullptr);
    EXPECT_EQ(f->ZoomPercent(), 100);
    EXPECT_FALSE(f->DBChart1->Zoomed());
    // Monochrome on and off; a zoom with the mouse turns it off and greys the item until 100 % again.
    f->ZobrazMonoClick(nullptr);
    EXPECT_TRUE(f->DBChart1->Monochrome());
    EXPECT_FALSE(f->DBChart1->AllowZoom());
    EXPECT_TRUE(f->LxPopupMenu1->ShowCheckMarks());
    f->ZobrazMonoClick(nullptr);
    EXPECT_FALSE(f->DBChart1->Monochrome());
    EXPECT_TRUE(f->DBChart1->AllowZoom());
    EXPECT_EQ(f->DBChart1->Gradient()->EndColor(), TColor(0xC0C0C0));
    EXPECT_FALSE(f->LxPopupMenu1->ShowCheckMarks());
    f->DBChart1Zoom(nullptr);
    EXPECT_FALSE(Item("ZobrazMono")->Enabled());
    f->BtnCBClick(nullptr);
    EXPECT_FALSE(f->DBChart1->Monochrome());
    f->BtnOrigClick(nullptr);
    EXPECT_TRUE(Item("ZobrazMono")->Enabled());
    // The button panel and full screen.
    f->Skrtpanel1Click(nullptr);
    EXPECT_FALSE(f->Panel->Visible());
    EXPECT_TRUE(f->LxPopupMenu1->ShowCheckMarks());
    f->Skrtpanel1Click(nullptr);
    EXPECT_TRUE(f->Panel->Visible());
    f->PresCeleClick(nullptr);
    EXPECT_EQ(f->BorderStyle(), bsNone);
    EXPECT_TRUE(Item("PresCele")->Checked());
    f->BtnMaxClick(nullptr);
    EXPECT_EQ(f->BorderStyle(), bsSingle);
    EXPECT_FALSE(f->LxPopupMenu1->ShowCheckMarks());
}

TEST_F(ChartWindow, YearlyChartSumsTheMonthsOfThisYear)
{
    FillLedger("Leden.db", {{100, "", 1, 500}, {-40.25}}, 1); // the hidden amount is not counted
    FillLedger("Brezen.db", {{-30.5}}, 3);
    FillLedger("Prosinec.db", {{12.345}, {0.004}}, 12);
    TChartWindow* f = Open("RSloupcovy3D");
    const std::vector<WorkRow> rows = WorkTable();
    ASSERT_EQ(rows.size(), 12u);
    const double sums[12] = {59.75, 0, -30.5, 0, 0, 0, 0, 0, 0, 0, 0, 12.35};
    for (int m = 0; m < 12; ++m) {
        SCOPED_TRACE(MonthNames[m]);
        EXPECT_EQ(rows[static_cast<size_t>(m)], (WorkRow{sums[m], MonthNames[m], EncodeDate(2031, m + 1, 1)}));
    }
    EXPECT_EQ(Labels(f->Series3)[1], "Únor");
    EXPECT_EQ(TChartWindow::Castka("Leden.db"), "59,75");
    // A yearly chart reads no ledger of the chart's own.
    EXPECT_FALSE(f->Databaze->Active());
}

TEST_F(ChartWindow, YearlyChartWithAMissingMonthSaysSoAndCloses)
{
    std::filesystem::remove(work_.Path() / "Data" / "Duben.db");
    FillLedger("Unor.db", {{7}});
    TScriptedUser user;
    user.AnswerMessageBox("Duben", IDOK);
    ZobrazGraf({"RKOLAC", "", ""});
    EXPECT_TRUE(user.Done());
    EXPECT_TRUE(user.Unexpected().empty());
    EXPECT_FALSE(Flag());
    EXPECT_TRUE(WorkTable().empty());
}

TEST_F(ChartWindow, WithoutItsWorkTableTheWindowIsNotMade)
{
    std::filesystem::remove(work_.Path() / "Data" / "NGraf.db");
    const int forms = Screen()->FormCount();
    EXPECT_THROW(ZobrazGraf({"Krivkovy", "Unor.db", "Únor"}), Exception);
    EXPECT_EQ(Screen()->FormCount(), forms);
    EXPECT_FALSE(Flag());
}

TEST_F(ChartWindow, SpecialFunctions)
{
    struct Case {
        const char* what;
        const char* kind;
        std::vector<LedgerRow> ledger;
        bool incomes, expenses, virtualItem;
        std::vector<std::optional<double>> amounts;
    };
    const std::vector<LedgerRow> mixed = {{100, "a", 1}, {-30, "b", 2}, {50, "c", 3}, {-5, "d", 4}};
    const std::vector<LedgerRow> expenses = {{-10, "a"}, {-20, "b"}};
    const Case cases[] = {
        {"incomes", "Krivkovy", mixed, true, false, false, {100, 50}},
        {"expenses", "Sl3D", mixed, false, true, false, {-30, -5}},
        {"balance", "Krivkovy", mixed, false, false, false, {100, 70, 120, 115}},
        {"all rows", "KOLAC", mixed, false, false, false, {100, -30, 50, -5}},
        {"balance and virtual item", "Krivkovy", mixed, false, false, true, {100, 70, 120, 115, 999.5}},
        {"incomes of expenses only", "Krivkovy", expenses, true, false, false, {}},
        {"incomes of expenses only, virtual item", "", expenses, true, false, true, {999.5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FillLedger("Unor.db", c.ledger);
        TChartWindow* f = Open(c.kind);
        f->SpecFunClick(nullptr);
        TFrmSpec* s = f->SpecialWindow();
        ASSERT_NE(s, nullptr);
        EXPECT_TRUE(s->Visible());
        s->Prijmy->SetChecked(c.incomes);
        s->Vydaje->SetChecked(c.expenses);
        s->VP->SetChecked(c.virtualItem);
        s->VPClick(s->VP);
        EXPECT_EQ(s->PO->Enabled(), c.virtualItem);
        s->PO->SetValue(999.5);
        s->DateEdit->SetDate(EncodeDate(2031, 2, 20));
        s->PouzitClick(nullptr);
        std::vector<std::optional<double>> amounts;
        for (const WorkRow& r : WorkTable())
            amounts.push_back(r.castka);
        EXPECT_EQ(amounts, c.amounts);
        if (c.virtualItem) {
            EXPECT_EQ(WorkTable().back(), (WorkRow{999.5, "Virtuální položka", EncodeDate(2031, 2, 20)}));
        }
        // The chart follows its work table.
        std::vector<double> points;
        for (const auto& a : c.amounts)
            points.push_back(*a);
        if (c.kind != std::string("KOLAC")) {
            EXPECT_EQ(YValues(f->ActiveSeries()), points);
        }
        Close();
    }
}

TEST_F(ChartWindow, SpecialFunctionsCheckBoxesAndAnEmptyLedger)
{
    FillLedger("Unor.db", {});
    TChartWindow* f = Open("Sl3D");
    f->SpecFunClick(nullptr);
    TFrmSpec* s = f->SpecialWindow();
    f->SpecFunClick(nullptr);
    EXPECT_EQ(f->SpecialWindow(), s); // one window at most
    EXPECT_EQ(s->Owner(), f);
    EXPECT_EQ(s->FormStyle(), fsStayOnTop);
    EXPECT_EQ(s->DateEdit->GetDate(), EncodeDate(2031, 6, 15)); // today
    EXPECT_FALSE(s->PO->Enabled());
    EXPECT_EQ(s->PO->Color(), TColor(0x808080));

    s->Vydaje->SetChecked(true);
    s->VydajeClick(nullptr);
    s->Prijmy->SetChecked(true);
    s->PrijmyClick(nullptr);
    EXPECT_FALSE(s->Vydaje->Checked());
    s->Vydaje->SetChecked(true);
    s->VydajeClick(nullptr);
    EXPECT_FALSE(s->Prijmy->Checked());

    // An empty ledger: told, and the work table left alone.
    {
        TTable t(nullptr);
        t.SetDatabaseName("data\\");
        t.SetTableName("NGraf.db");
        t.Open();
        t.Append();
        t.FieldByName("Text")->SetAsString("ponechat");
        t.Post();
    }
    TScriptedUser user;
    user.AnswerMessageBox("Pravděpodobně je prázdná databáze, operaci nelze provést !", IDOK);
    s->PouzitClick(nullptr);
    EXPECT_TRUE(user.Done());
    ASSERT_EQ(WorkTable().size(), 1u);
    EXPECT_EQ(WorkTable()[0].text, "ponechat");
}

// The virtual item's date: a cleared date is today, never the null date; a date that is no date is refused when
// the user leaves the edit (the date edit's own check on exit).
TEST_F(ChartWindow, VirtualItemDateIsTodayWhenCleared)
{
    FillLedger("Unor.db", {{100, "a"}});
    TChartWindow* f = Open("Sl3D");
    f->SpecFunClick(nullptr);
    TFrmSpec* s = f->SpecialWindow();
    EXPECT_FALSE(s->DateEdit->Enabled());
    EXPECT_EQ(s->DateEdit->DialogTitle(), "Vyberte datum");
    s->VP->SetChecked(true);
    s->VPClick(s->VP);
    s->PO->SetValue(12);
    s->DateEdit->SetText("");
    s->PouzitClick(nullptr);
    EXPECT_EQ(WorkTable().back(), (WorkRow{12, "Virtuální položka", EncodeDate(2031, 6, 15)}));
    EXPECT_TRUE(s->DateEdit->CheckOnExit());
    Close();
}

// The special functions come back where the user moved them, also after the chart window was closed.
TEST_F(ChartWindow, SpecialFunctionsReopenWhereTheyWereLeft)
{
    const std::string key = "\\Software\\" + TFormPlacement::ProgramName() + "\\TFrmSpec";
    TRegistry().DeleteKey(key);
    FillLedger("Unor.db", {{100, "a"}});
    TChartWindow* f = Open("Krivkovy");
    f->SpecFunClick(nullptr);
    TFrmSpec* s = f->SpecialWindow();
    const int centred = s->Left();
    s->SetBounds(41, 59, s->Width(), s->Height());
    s->Close();
    ASSERT_EQ(f->SpecialWindow(), nullptr);
    f->SpecFunClick(nullptr);
    ASSERT_NE(f->SpecialWindow(), nullptr);
    EXPECT_NE(centred, 41);
    EXPECT_EQ(f->SpecialWindow()->Left(), 41);
    EXPECT_EQ(f->SpecialWindow()->Top(), 59);
    s = f->SpecialWindow();
    s->SetBounds(67, 71, s->Width(), s->Height());
    Close();
    f = Open("Krivkovy");
    f->SpecFunClick(nullptr);
    EXPECT_EQ(f->SpecialWindow()->Left(), 67);
    EXPECT_EQ(f->SpecialWindow()->Top(), 71);
    Close();
    TRegistry().DeleteKey(key);
}

TEST_F(ChartWindow, FlagLifecycleAcrossTheTwoWindows)
{
    FillLedger("Unor.db", {{100, "a"}, {-30, "b"}, {50, "c"}});
    TChartWindow* f = Open("Krivkovy");
    EXPECT_TRUE(Flag());
    EXPECT_EQ(WorkTable().size(), 3u);

    // Activation works once per opening: later ones change nothing.
    f->SpecFunClick(nullptr);
    TFrmSpec* s = f->SpecialWindow();
    s->Prijmy->SetChecked(true);
    s->PouzitClick(nullptr);
    EXPECT_EQ(WorkTable().size(), 2u);
    f->FormActivate(nullptr);
    EXPECT_EQ(WorkTable().size(), 2u);

    // Closing the special functions empties the work table and lets the next activation build it again.
    s->Close();
    EXPECT_EQ(f->SpecialWindow(), nullptr);
    EXPECT_FALSE(Flag());
    EXPECT_TRUE(WorkTable().empty());
    f->FormActivate(nullptr);
    EXPECT_TRUE(Flag());
    EXPECT_EQ(YValues(f->Series1), (std::vector<double>{100, 70, 120}));

    // Closing the chart window closes its special functions too.
    f->SpecFunClick(nullptr);
    ASSERT_NE(f->SpecialWindow(), nullptr);
    f->Close();
    EXPECT_EQ(f->SpecialWindow(), nullptr);
    EXPECT_FALSE(Flag());
    EXPECT_EQ(TChartWindow::GetTyp(), "");
    EXPECT_FALSE(f->Table1->Active());
    EXPECT_FALSE(f->Databaze->Active());
    EXPECT_TRUE(WorkTable().empty());
    chart_.reset();
}

TEST_F(ChartWindow, TheOpenLedgerStaysAsItWas)
{
    FillLedger("Unor.db", {{100, "a"}, {-30, "b"}, {50, "c"}, {7, "d"}});
    FillLedger("Brezen.db", {{1}}, 3);
    // The ledger window's state: the ledger after an earlier one, marked-row filter on rows 2 and 4, the
    // cursor on row 4 with an edit not yet posted.
    TLedgerDataModule* m = DataModule2;
    m->Soubor("Brezen.db");
    m->Soubor("Unor.db");
    std::set<int> marked = {2, 4};
    m->SetMarkedRows([&](int key) { return marked.count(key) > 0; });
    m->SwitchFilter(true);
    TTable* t = m->Table1;
    ASSERT_EQ(t->RecordCount(), 2);
    t->Last();
    t->Edit();
    t->FieldByName("Text 80")->SetAsString("rozepsáno");

    for (const char* kind : {"Krivkovy", "KOLAC", "RKrivkovy"}) {
        SCOPED_TRACE(kind);
        std::vector<double> seen;
        TScriptedUser user;
        user.Act("TForm4", [&](TCustomForm* form) {
            auto* f = dynamic_cast<TChartWindow*>(form);
            seen = YValues(f->ActiveSeries());
            f->DBChart1DblClick(nullptr); // closes
        });
        ZobrazGraf({kind, "Unor.db", "Únor"});
        EXPECT_TRUE(user.Done());
        // Every row of the ledger, not only the marked ones.
        if (kind == std::string("Krivkovy")) {
            EXPECT_EQ(seen, (std::vector<double>{100, 70, 120, 127}));
        } else if (kind == std::string("KOLAC")) {
            EXPECT_EQ(seen, (std::vector<double>{100, -30, 50, 7}));
        } else {
            EXPECT_EQ(seen.size(), 12u);
        }
        EXPECT_TRUE(t->Active());
        EXPECT_EQ(t->TableName(), "Unor.db");
        EXPECT_EQ(m->PreviousTableName(), "Brezen.db");
        EXPECT_TRUE(t->Filtered());
        EXPECT_TRUE(m->FilterFlag());
        EXPECT_EQ(t->RecordCount(), 2);
        EXPECT_EQ(t->State(), dsEdit);
        EXPECT_EQ(t->FieldByName("Text 80")->AsString(), "rozepsáno");
        EXPECT_EQ(t->FieldByName("Castka")->AsFloat(), 7);
    }
    // The edit goes on to be posted as if nothing had happened.
    t->Post();
    TTable check(nullptr);
    check.SetDatabaseName("Data\\");
    check.SetTableName("Unor.db");
    check.Open();
    check.Last();
    EXPECT_EQ(check.FieldByName("Text 80")->AsString(), "rozepsáno");
}

TEST_F(ChartWindow, TheSaveDialogOpensOverTheChartWindow)
{
    FillLedger("Unor.db", {{100, "a"}, {-30, "b"}});
    TChartWindow* f = Open("Krivkovy");
    f->SetWindowState(wsNormal);
    f->SetBounds(300, 200, 700, 500);
    RECT dialog{}, window{};
    GetWindowRect(f->Handle(), &window);
    {
        TScriptedUser user;
        user.ActOnSystemDialog("", [&](HWND Dialog) {
            GetWindowRect(Dialog, &dialog);
            PostMessageW(Dialog, WM_COMMAND, IDCANCEL, 0);
        });
        f->ExportClick(nullptr);
        EXPECT_TRUE(user.Done());
    }
    // Centred over the window (as far as the screen lets it), not in the screen's corner.
    EXPECT_NEAR((dialog.left + dialog.right) / 2, (window.left + window.right) / 2, 2);
    EXPECT_NEAR((dialog.top + dialog.bottom) / 2, (window.top + window.bottom) / 2, 2);
}

TEST_F(ChartWindow, ExportCopyAndPrint)
{
    FillLedger("Unor.db", {{100, "a"}, {-30, "b"}});
    TChartWindow* f = Open("Sl3D");
    // The picture dialog offers the preset name; the chart is written under the name chosen.
    const std::string file = (work_.Path() / "graf.bmp").string();
    {
        TScriptedUser user;
        user.AnswerFileDialog("", file);
        f->ExportClick(nullptr);
        EXPECT_TRUE(user.Done());
    }
    std::ifstream in(file, std::ios::binary);
    char magic[2] = {};
    in.read(magic, 2);
    EXPECT_EQ(std::string(magic, 2), "BM");

    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    CloseClipboard();
    f->BtnClipbrdClick(nullptr);
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_BITMAP));

    // Printer setup cancelled: nothing is printed. Without a printer (as in the test prefix) the setup says so
    // in Czech through the application's handler.
    {
        TScriptedUser user;
        user.PressSystemButton("", IDCANCEL);
        try {
            f->BtnTiskClick(nullptr);
        } catch (const Exception& e) {
            EXPECT_EQ(std::string(e.what()), "Není nainstalována žádná tiskárna.");
        }
        EXPECT_TRUE(user.Unexpected().empty());
    }
}

TEST_F(ChartWindow, PieBalanceItem)
{
    FillLedger("Unor.db", {{100, "a", 1}, {-30, "b", 5}, {50, "c", 9}});
    TChartWindow* f = Open("KOLAC");
    f->ZustatekClick(nullptr);
    const TDateTime last = EncodeDate(2031, 2, 9);
    EXPECT_EQ(WorkTable(), (std::vector<WorkRow>{{100, "a", EncodeDate(2031, 2, 1)},
                                                 {-30, "b", EncodeDate(2031, 2, 5)},
                                                 {50, "c", last},
                                                 {120, "Zůstatek", last}}));
    EXPECT_EQ(YValues(f->Series4), (std::vector<double>{100, -30, 50, 120}));
}

TEST_F(ChartWindow, SpecialFunctionsKeys)
{
    FillLedger("Unor.db", {{100, "a"}, {-30, "b"}});
    TChartWindow* f = Open("Krivkovy");
    f->SpecFunClick(nullptr);
    TFrmSpec* s = f->SpecialWindow();
    ASSERT_TRUE(PumpUntil([&] { return Screen()->ActiveForm() == s; }));
    s->Vydaje->SetChecked(true);
    SimulateKey(s->Vydaje, VK_RETURN); // "Použít"
    PumpUntil([] { return WorkTable().size() == 1; }, 2000);
    EXPECT_EQ(WorkTable().size(), 1u);
    SimulateKey(s->Vydaje, VK_ESCAPE); // "OK": closes
    EXPECT_TRUE(PumpUntil([&] { return f->SpecialWindow() == nullptr; }));
    // The chart window is active again and draws the ledger anew.
    EXPECT_TRUE(PumpUntil([&] { return Flag(); }));
    EXPECT_EQ(YValues(f->Series1), (std::vector<double>{100, 70}));
}

// ---- What the window's chart shows: its pictures, drawn as the window paints them

namespace {

std::unique_ptr<TBitmap> ChartPicture(TChartWindow* f)
{
    auto bmp = std::make_unique<TBitmap>();
    bmp->SetPixelFormat(pf32bit);
    bmp->SetSize(f->DBChart1->Width(), f->DBChart1->Height());
    f->DBChart1->Draw(bmp->Canvas(), Rect(0, 0, bmp->Width(), bmp->Height()));
    return bmp;
}

int CountColour(TBitmap& Bmp, TColor Colour, const TRect& Area)
{
    const auto rgb = static_cast<uint32_t>(ColorToRGB(Colour));
    const uint32_t want = ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
    int n = 0;
    for (int y = std::max(0, Area.Top); y < std::min(Bmp.Height(), Area.Bottom); ++y) {
        const auto* row = static_cast<const uint32_t*>(Bmp.ScanLine(y));
        for (int x = std::max(0, Area.Left); x < std::min(Bmp.Width(), Area.Right); ++x)
            n += (row[x] & 0xFFFFFF) == want;
    }
    return n;
}

// December of a household: 24 rows, texts of every length up to the ledger's 80 characters, and many
// amounts of 1 and 10 Kč beside the large ones.
std::vector<LedgerRow> December()
{
    const std::pair<const char*, double> rows[] = {
        {"Výplata za listopad", 38250},
        {"Nájem a zálohy na služby", -14500},
        {"Dárek pro tchyni", -1200},
        {"Pojištění domácnosti", -2140},
        {"Vánoční nákup dárků pro celou rodinu v obchodním centru na okraji města", -8600},
        {"Kapesné", -10},
        {"Známka", -1},
        {"Potraviny", -1874},
        {"Léky", -312},
        {"Elektřina – záloha", -1450},
        {"Plyn – záloha", -980},
        {"Vrácený přeplatek za vodu", 1265},
        {"Tankování", -1899},
        {"Kino", -420},
        {"Drogerie", -615},
        {"Parkovné", -10},
        {"Vstupenka do muzea", -120},
        {"Prodej kola", 3500},
        {"Noviny", -1},
        {"Oprava pračky včetně náhradních dílů a dopravy technika až domů k zákazníkovi", -2900},
        {"Knihy", -450},
        {"Mobil", -399},
        {"Internet", -500},
        {"Pošta", -10},
    };
    std::vector<LedgerRow> out;
    int day = 0;
    for (const auto& [text, amount] : rows)
        out.push_back({amount, text, ++day});
    return out;
}

} // namespace

// A slice of a crown beside thousands is thinner than a pixel: it takes nothing from the other slices, and its
// mark still names it.
TEST_F(ChartWindow, PieWithTinySlicesKeepsItsLargeOnes)
{
    const std::vector<LedgerRow> record = {{-150000, "Nájem"}, {-1650, "Elektřina"}, {-250, "Kino"}, {-1, "Známka"}};
    const std::pair<const char*, std::vector<LedgerRow>> cases[] = {{"record ledger", record},
                                                                    {"December", December()}};
    for (const auto& [what, rows] : cases) {
        SCOPED_TRACE(what);
        FillLedger("Unor.db", rows);
        TChartWindow* f = Open("KOLAC");
        auto* pie = dynamic_cast<TPieSeries*>(f->Series4);
        ASSERT_NE(pie, nullptr);
        std::unique_ptr<TBitmap> bmp = ChartPicture(f);
        const TRect all = Rect(0, 0, bmp->Width(), bmp->Height());
        size_t largest = 0;
        for (size_t i = 0; i < rows.size(); ++i)
            if (std::abs(rows[i].castka) > std::abs(rows[largest].castka))
                largest = i;
        // The largest slice's colour is the one the pie shows most of, over a good part of the picture.
        const int shown = CountColour(*bmp, pie->SliceColor(static_cast<int>(largest)), all);
        EXPECT_GT(shown, bmp->Width() * bmp->Height() / 20);
        for (size_t i = 0; i < rows.size(); ++i)
            if (pie->SliceColor(static_cast<int>(i)) != pie->SliceColor(static_cast<int>(largest)))
                EXPECT_LT(CountColour(*bmp, pie->SliceColor(static_cast<int>(i)), all), shown) << rows[i].text;
        EXPECT_EQ(pie->MarksShown().size(), rows.size());
        Close();
    }
}

// An empty month: the chart's frame without made-up dates or amounts on its axes and without a blank disc, and a
// note in the middle that says why.
TEST_F(ChartWindow, AnEmptyMonthShowsItsFrameAndSaysItHasNoRows)
{
    FillLedger("Unor.db", {});
    for (const char* kind : {"Krivkovy", "", "Sl3D", "KOLAC"}) {
        SCOPED_TRACE(std::string("kind '") + kind + "'");
        TChartWindow* f = Open(kind);
        std::unique_ptr<TBitmap> bmp = ChartPicture(f);
        const int w = bmp->Width(), h = bmp->Height();
        const TRect plot = f->DBChart1->ChartRect();
        // The note, in the title's navy, in the middle of the picture.
        EXPECT_GT(CountColour(*bmp, clNavy, Rect(w / 4, h / 3, w * 3 / 4, h * 2 / 3)), 50);
        EXPECT_LT(CountColour(*bmp, clWhite, Rect(0, 0, w, h)), w * h / 20) << "a blank disc";
        if (std::string(kind) != "KOLAC") {
            EXPECT_EQ(CountColour(*bmp, clBlack, Rect(plot.Left, plot.Bottom + 6, plot.Right, plot.Bottom + 24)), 0)
                << "labels under the axis";
            EXPECT_EQ(CountColour(*bmp, clBlack, Rect(0, plot.Top, plot.Left - 6, plot.Bottom)), 0)
                << "labels beside the axis";
        }
        Close();
    }
}

// The marks of 24 rows, long texts among them: every row has its mark, each apart from the others and off the
// other bars, whole inside the chart; a text longer than the work table's field ends in "…".
TEST_F(ChartWindow, MarksOfManyRowsAndLongTextsStandApart)
{
    FillLedger("Unor.db", December());
    for (const char* kind : {"", "Sl3D", "KOLAC"}) {
        SCOPED_TRACE(std::string("kind '") + kind + "'");
        TChartWindow* f = Open(kind);
        TChartSeries* s = f->ActiveSeries();
        s->Marks()->SetBackColor(kMarkBack);
        const TMarksSeen seen = DrawAndFindMarks(f->DBChart1, f->DBChart1->Width(), f->DBChart1->Height());
        EXPECT_EQ(seen.boxes, 24);
        EXPECT_FALSE(seen.atEdge);
        EXPECT_EQ(MarksInTheWay(s), "");
        const std::vector<std::string> labels = Labels(s);
        EXPECT_EQ(labels[4], "Vánoční nákup dárků pro celou rodinu v obchodním…");
        Close();
    }
}
