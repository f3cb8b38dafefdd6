// Series read from real tables: values, order, labels, empty amounts, refresh after a post, switching the
// data source, and charts of awkward data drawn without a fault.
#include "platform/chart/chart.h"
#include "platform/db/datasource.h"
#include "platform/graphics/bitmap.h"
#include "tests/platform/chart/chart_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

IMPLEMENT_CLASS(TChartForm)

namespace {

// Each test gets a new NGraf.db in its own scratch folder, open through table, and a line series
// that takes X from Datum as dates in ascending order, Y from Castka and labels from Text; the
// series reads no rows until a test gives it a data source.
class ChartDataTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CreateWorkTable(scratch.File("NGraf.db"));
        table = new TTable(&owner);
        table->SetDatabaseName(scratch.Folder());
        table->SetTableName("NGraf.db");
        table->Open();
        chart = new TDBChart(&owner);
        series = new TLineSeries(&owner);
        series->SetParentChart(chart);
        series->XValues()->SetValueSource("Datum");
        series->XValues()->SetDateTime(true);
        series->XValues()->SetOrder(loAscending);
        series->YValues()->SetValueSource("Castka");
        series->SetXLabelsSource("Text");
    }

    // Y values in the series' own order, index 0 up to Count minus one; with the ascending X order
    // set above, that is Datum order, not the order rows were appended.
    std::vector<double> Ys() const
    {
        std::vector<double> v;
        for (int i = 0; i < series->Count(); ++i)
            v.push_back(series->YValue(i));
        return v;
    }

    // Members are destroyed in reverse order, so owner goes before scratch removes the folder
    // holding the tables.
    TChartScratch scratch;
    TComponent owner{nullptr};
    TTable* table = nullptr;
    TDBChart* chart = nullptr;
    TLineSeries* series = nullptr;
};

TEST_F(ChartDataTest, ReadsRowsInDateOrderWithLabelsAndLeavesTheCursorAlone)
{
    // Of the five rows, the one without an amount and the one without a date are expected to be
    // left out; the other three sort by Datum to amounts 100, -30 and 50, so index 1 carries the
    // label Nájemné.
    AppendRows(table, {{EncodeDate(2025, 3, 20), 50, "Nákup"},
                       {EncodeDate(2025, 3, 1), 100, "Výplata"},
                       {EncodeDate(2025, 3, 10), std::nullopt, "Bez částky"},
                       {std::nullopt, 7, "Bez data"},
                       {EncodeDate(2025, 3, 5), -30, "Nájemné"}});
    // The cursor is put on the second row before binding; the last checks expect the series to
    // leave it there, on record 2 and in browse state.
    table->First();
    table->Next();
    series->SetDataSource(table);

    ASSERT_EQ(series->Count(), 3);
    EXPECT_EQ(Ys(), (std::vector<double>{100, -30, 50}));
    EXPECT_DOUBLE_EQ(series->XValue(0), EncodeDate(2025, 3, 1));
    EXPECT_DOUBLE_EQ(series->XValue(2), EncodeDate(2025, 3, 20));
    EXPECT_EQ(series->XLabel(1), "Nájemné");
    EXPECT_EQ(table->RecNo(), 2);
    EXPECT_EQ(table->State(), dsBrowse);
}

TEST_F(ChartDataTest, FollowsPostsDeletesAndOpeningAndClosing)
{
    AppendRows(table, {{EncodeDate(2025, 1, 1), 10, "a"}});
    series->SetDataSource(table);
    ASSERT_EQ(series->Count(), 1);

    AppendRows(table, {{EncodeDate(2025, 1, 2), 20, "b"}});
    EXPECT_EQ(Ys(), (std::vector<double>{10, 20}));

    // A row being edited counts once it is posted.
    table->First();
    table->Edit();
    table->FieldByName("Castka")->SetAsFloat(15);
    EXPECT_EQ(Ys(), (std::vector<double>{10, 20}));
    table->Post();
    EXPECT_EQ(Ys(), (std::vector<double>{15, 20}));

    // Deletes the current row, still the first after the edit, leaving only the 20 of the second
    // row; closing the table then empties the series, and opening it again reads that row back.
    table->Delete();
    EXPECT_EQ(Ys(), (std::vector<double>{20}));
    table->Close();
    EXPECT_EQ(series->Count(), 0);
    table->Open();
    EXPECT_EQ(Ys(), (std::vector<double>{20}));
}

TEST_F(ChartDataTest, DataSourceSwitchesBetweenTablesAndSources)
{
    AppendRows(table, {{EncodeDate(2025, 1, 1), 1, "první"}});
    CreateWorkTable(scratch.File("Druha.db"));
    auto* second = new TTable(&owner);
    second->SetDatabaseName(scratch.Folder());
    second->SetTableName("Druha.db");
    second->Open();
    AppendRows(second, {{EncodeDate(2025, 2, 1), 200, "x"}, {EncodeDate(2025, 2, 2), 300, "y"}});

    series->SetDataSource(table);
    EXPECT_EQ(Ys(), (std::vector<double>{1}));

    // Bound through a TDataSource this time, so the series follows whatever dataset the source
    // points at.
    auto* source = new TDataSource(&owner);
    source->SetDataSet(second);
    series->SetDataSource(source);
    EXPECT_EQ(Ys(), (std::vector<double>{200, 300}));
    EXPECT_EQ(series->XLabel(1), "y");

    // The source itself switched to the other table.
    source->SetDataSet(table);
    EXPECT_EQ(Ys(), (std::vector<double>{1}));

    // A freed dataset leaves the series empty, not dangling.
    series->SetDataSource(second);
    delete second;
    EXPECT_EQ(series->DataSource(), nullptr);
    EXPECT_EQ(series->Count(), 0);
}

TEST_F(ChartDataTest, AwkwardDataDrawsForEveryKindOfSeries)
{
    const double huge = 9.2e14;
    // No points, one point, equal values, zeros, large values of both signs, all negatives and the
    // largest double, each drawn by all four kinds, flat and in 3D.
    const std::vector<std::vector<double>> data = {
        {}, {42}, {-42}, {5, 5, 5}, {0, 0}, {huge, -huge, 1}, {-1, -2, -3}, {std::numeric_limits<double>::max(), 0}};
    std::unique_ptr<TChartSeries> kinds[] = {
        std::make_unique<TLineSeries>(nullptr), std::make_unique<TAreaSeries>(nullptr),
        std::make_unique<TBarSeries>(nullptr), std::make_unique<TPieSeries>(nullptr)};
    // The fixture's series is switched off; each kind in turn is parented to the chart with marks
    // shown, and unparented at the end of its pass.
    series->SetActive(false);
    TBitmap bmp;
    bmp.SetSize(300, 200);
    for (auto& s : kinds) {
        s->SetParentChart(chart);
        s->Marks()->SetVisible(true);
        for (const auto& values : data) {
            SCOPED_TRACE(s->ClassName() + " with " + std::to_string(values.size()) + " points");
            s->Clear();
            for (double v : values)
                s->Add(v, "položka");
            for (bool view3D : {false, true}) {
                chart->SetView3D(view3D);
                chart->Draw(bmp.Canvas(), Rect(0, 0, 300, 200));
                // Even one value or equal values such as 5, 5, 5 must leave the left axis with its
                // minimum below its maximum and both finite.
                EXPECT_LT(chart->LeftAxis()->Minimum(), chart->LeftAxis()->Maximum());
                EXPECT_TRUE(std::isfinite(chart->LeftAxis()->Minimum()) && std::isfinite(chart->LeftAxis()->Maximum()));
            }
            // Kinds that draw from zero must get an axis that spans 0 once they hold points; for
            // -1, -2, -3 the maximum has to reach up to 0.
            if (s->YFromZero() && !values.empty()) {
                EXPECT_LE(chart->LeftAxis()->Minimum(), 0);
                EXPECT_GE(chart->LeftAxis()->Maximum(), 0);
            }
        }
        s->SetParentChart(nullptr);
    }
}

TEST_F(ChartDataTest, StackedAreasStandOnTheAreaBefore)
{
    series->SetActive(false);
    auto* lower = new TAreaSeries(&owner);
    auto* upper = new TAreaSeries(&owner);
    for (TAreaSeries* a : {lower, upper}) {
        a->SetMultiArea(maStacked);
        a->SetParentChart(chart);
    }
    // Stacked, upper's point 0 stands at 10 + 1 = 11 and point 1 at 20 + (-5) = 15, while lower,
    // with nothing beneath it, keeps its own 20.
    lower->Add(10);
    lower->Add(20);
    upper->Add(1);
    upper->Add(-5);
    EXPECT_DOUBLE_EQ(upper->StackedY(0), 11);
    EXPECT_DOUBLE_EQ(upper->StackedY(1), 15);
    EXPECT_DOUBLE_EQ(lower->StackedY(1), 20);
    // An inactive area holds nothing up.
    lower->SetActive(false);
    EXPECT_DOUBLE_EQ(upper->StackedY(0), 1);
}

TEST_F(ChartDataTest, MarksAndPieSharesKeepTheSign)
{
    auto* pie = new TPieSeries(&owner);
    pie->SetParentChart(chart);
    // The left axis format is expected to shape the pie's value marks as well, so -100 shows as
    // -100Kč.
    chart->LeftAxis()->SetAxisValuesFormat("#,##0.###Kč");
    pie->Add(300, "Výplata");
    pie->Add(-100, "Nájemné");
    pie->Marks()->SetStyle(smsValue);
    EXPECT_EQ(pie->MarkText(1), "-100Kč");
    // The share is taken from sizes without sign: 100 out of 300 + 100 gives 25 %, while the label
    // is kept.
    pie->Marks()->SetStyle(smsLabelPercent);
    EXPECT_EQ(pie->MarkText(1), "Nájemné 25 %");
    pie->Marks()->SetStyle(smsLabel);
    pie->Add(5);
    EXPECT_EQ(pie->MarkText(2), "5Kč"); // no label: the value
}

} // namespace
