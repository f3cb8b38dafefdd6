// The page model of a month ledger report over a table made by the installer: how many rows a page holds,
// repeated column heads and page numbers, empty tables, wrapped text, alignment, margins; and text wrapping.
#include <gtest/gtest.h>

#include "platform/db/fields.h"
#include "platform/db/table.h"
#include "platform/report/report_layout.h"
#include "report_test_support.h"

#include <cmath>
#include <memory>

namespace {

// Each test gets a new table, Leden.db, in the scratch folder's Data folder, appends its rows and
// lays out a report definition over it.
class ReportLayout : public ::testing::Test {
protected:
    void SetUp() override
    {
        table_ = std::make_unique<TTable>(nullptr);
        table_->SetDatabaseName(scratch_.Folder("Data"));
        table_->SetTableName("Leden.db");
        table_->Open();
    }
    // The table is released here, before the scratch folder that holds its files goes away.
    void TearDown() override { table_.reset(); }

    // Every layout uses the fixture's single TApproxTextMeasurer, so widths and line heights that
    // the tests compute with measurer_ match the ones the layout used.
    TReportPages LayOut(const TReportDef& def) { return LayOutReport(def, table_.get(), measurer_); }
    // The rows a page holds: title and footer on page 1 take what they take, the rest is detail rows.
    static int RowsOnFirstPage(const TReportDef& s)
    {
        // Bands 0 to 3 are the title, column heads, detail and footer. The room left is divided by
        // the detail height and floored, so a part row does not count: 2520 of room over rows of
        // 48 gives 52.5, which is 52.
        const double room =
            s.PaperHeight - s.TopMargin - s.BottomMargin - s.Bands[0].Height - s.Bands[1].Height - s.Bands[3].Height;
        return static_cast<int>(std::floor(room / s.Bands[2].Height));
    }
    static int Top(const TReportPages& pages, int page, const std::string& text)
    {
        auto found = pages.FindText(page, text);
        // A text that is not on the page gives -1, so the EXPECT_EQ calls fail with a value
        // instead of reading from an empty vector.
        return found.empty() ? -1 : found.front()->Box.Top;
    }

    TReportScratch scratch_;
    std::unique_ptr<TTable> table_;
    TApproxTextMeasurer measurer_;
};

TEST_F(ReportLayout, AFullPageThenOneRowMoreRepeatsTheHeadsAndNumbersThePages)
{
    const TReportDef def = LedgerReportDef();
    // perPage rows fill page 1 exactly; the single row appended below has to move to page 2.
    const int perPage = RowsOnFirstPage(def);
    AppendRows(*table_, MonthRows(perPage));

    TReportPages one = LayOut(def);
    ASSERT_EQ(one.Count(), 1);
    EXPECT_EQ(one.FindText(0, "Strana 1").size(), 1u);
    EXPECT_EQ(one.FindText(0, "31.3.2026").size(), 1u) << "the print date in the footer";

    AppendRows(*table_, {{"31.3.2026", "Poslední řádek", 10}});
    TReportPages two = LayOut(def);
    ASSERT_EQ(two.Count(), 2);
    // Each page must carry all three column heads and its own page number, and never the other
    // page's number.
    for (int page : {0, 1}) {
        SCOPED_TRACE(page);
        for (const char* head : {"Datum", "Informační text", "Částka"})
            EXPECT_EQ(two.FindText(page, head).size(), 1u) << head;
        EXPECT_EQ(two.FindText(page, "Strana " + std::to_string(page + 1)).size(), 1u);
        EXPECT_EQ(two.FindText(page, "Strana " + std::to_string(2 - page)).size(), 0u);
    }
    EXPECT_EQ(two.FindText(0, "Březen").size(), 1u);
    EXPECT_TRUE(two.FindText(1, "Březen").empty()) << "the title is on page 1 only";
    // Page 2 starts with the column heads at the top margin, the moved row right below them.
    EXPECT_EQ(Top(two, 1, "Datum"), 100 + 3);
    // Each text sits 3 below the top of its band. The heads band starts at the top margin of 100
    // and is 70 tall, so the moved row's band starts at 170.
    EXPECT_EQ(Top(two, 1, "Poslední řádek"), 100 + 70 + 3);
    // Footers sit at the foot of each page, at the same place.
    EXPECT_EQ(Top(two, 0, "Strana 1"), 2970 - 100 - 60 + 3);
    EXPECT_EQ(Top(two, 1, "Strana 2"), Top(two, 0, "Strana 1"));
    // The dataset is back where it was, its controls enabled.
    EXPECT_FALSE(table_->ControlsDisabled());
}

TEST_F(ReportLayout, AnEmptyTableGivesNoPagesUnlessPrintIfEmpty)
{
    TReportDef def = LedgerReportDef();
    EXPECT_EQ(LayOut(def).Count(), 0);
    // A null dataset is laid out like an empty table.
    EXPECT_EQ(LayOutReport(def, nullptr, measurer_).Count(), 0);

    def.PrintIfEmpty = true;
    TReportPages pages = LayOut(def);
    ASSERT_EQ(pages.Count(), 1);
    EXPECT_EQ(pages.FindText(0, "Datum").size(), 1u);
    EXPECT_EQ(pages.FindText(0, "Strana 1").size(), 1u);
}

TEST_F(ReportLayout, LongTextWrapsInsideItsColumnAndStretchesTheRow)
{
    const std::string longText = "MĚSÍČNÍ SPLÁTKA HYPOTÉKY NA DŮM V MORAVSKÉ OSTRAVĚ – ÚROK A JISTINA ZA BŘEZEN";
    AppendRows(*table_, {{"2.3.2026", longText, -48250.5}, {"3.3.2026", "Další", 100}});
    TReportPages pages = LayOut(LedgerReportDef());
    ASSERT_EQ(pages.Count(), 1);

    const TReportDef def = LedgerReportDef();
    // The text column starts at the left margin of 100 plus the element's left of 275, so 375, and
    // ends 1294 later at 1669.
    const int columnLeft = static_cast<int>(std::lround(100 + 275)), columnRight = columnLeft + 1294;
    std::vector<const TPageItem*> lines;
    std::string joined;
    // Only items in the text column and below the heads are kept; the second row's "Další" is left
    // out so that only the long text's lines remain.
    for (const TPageItem& item : pages.Pages[0].Items)
        if (item.Kind == TPageItemKind::Text && item.Box.Left == columnLeft && item.Box.Top > Top(pages, 0, "Datum") &&
            item.Text != "Další") {
            lines.push_back(&item);
            // Joining the lines with one blank must give back longText, which holds single blanks
            // only, so a dropped or repeated word changes the result.
            joined += (joined.empty() ? "" : " ") + item.Text;
        }
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(joined, longText) << "every word printed once, in order";
    const double lineHeight = measurer_.LineHeight(def.Bands[2].Elements[1].Font);
    // Every line keeps the column's right edge, fits the column's width and sits one line height
    // below the line before it, give or take 1 for rounding.
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i]->Box.Right, columnRight);
        EXPECT_LE(measurer_.TextWidth(def.Bands[2].Elements[1].Font, lines[i]->Text), 1294.0) << lines[i]->Text;
        if (i > 0) {
            EXPECT_NEAR(lines[i]->Box.Top - lines[i - 1]->Box.Top, lineHeight, 1.0);
        }
    }
    // The next row starts below the stretched one: the text's lines plus the band's room below its text.
    const double stretched = 3 + lines.size() * lineHeight + (48 - 3 - 42);
    // The row grows to 3 above the text, plus the text's lines, plus the 48 - 3 - 42 = 3 that the
    // band leaves below its 42-tall text. The next row's text is also 3 into its band, so the
    // offsets cancel.
    EXPECT_NEAR(Top(pages, 0, "Další") - lines.front()->Box.Top, stretched, 1.0);
}

TEST_F(ReportLayout, AmountsAreTheFieldsDisplayTextRightAlignedInTheirColumn)
{
    AppendRows(*table_, {{"1.3.2026", "Nákup", 1500}, {"2.3.2026", "Výběr", -25.5}});
    TReportPages pages = LayOut(LedgerReportDef());
    ASSERT_EQ(pages.Count(), 1);
    table_->First();
    const std::string first = table_->FieldByName("Castka")->DisplayText();
    // The thousands separator is a no-break space (U+00A0), so the match has to be byte for byte.
    EXPECT_EQ(first, "1\u00A0500,00 Kč");
    for (const std::string& amount : {first, std::string("-25,50 Kč")}) {
        auto found = pages.FindText(0, amount);
        ASSERT_EQ(found.size(), 1u) << amount;
        EXPECT_EQ(found[0]->Alignment, taRightJustify);
        // Right edge is 100 + 1587.5 + 299 = 1986.5, which std::lround rounds away from zero to
        // 1987.
        EXPECT_EQ(found[0]->Box.Right, static_cast<int>(std::lround(100 + 1587.5 + 299)));
    }
    EXPECT_EQ(pages.FindText(0, "Částka")[0]->Alignment, taRightJustify);
    EXPECT_EQ(pages.FindText(0, "Březen")[0]->Alignment, taCenter);
    // The title box spans the band, from the left margin at 100 to 2000, which is the 2100 page
    // width less a right margin of 100.
    EXPECT_EQ(pages.FindText(0, "Březen")[0]->Box.Left, 100) << "the title is centred across the band";
    EXPECT_EQ(pages.FindText(0, "Březen")[0]->Box.Right, 2000);
}

TEST_F(ReportLayout, EverythingStaysWithinTheMarginsOnEveryPage)
{
    AppendRows(*table_, MonthRows(140));
    TReportDef def = LedgerReportDef();
    def.TopMargin = 150;
    def.BottomMargin = 200;
    def.LeftMargin = 250;
    def.RightMargin = 120;
    // Every margin gets its own value, so each edge is checked against its own limit. A frame pen
    // width of 3 tells the frame's lines apart from the other lines.
    def.Frame = {true, true, true, true, 3, clBlack}; // drawn on the margins' edges
    TReportPages pages = LayOut(def);
    ASSERT_GE(pages.Count(), 3);
    for (int p = 0; p < pages.Count(); ++p) {
        SCOPED_TRACE(p);
        // lowest takes every item except the frame lines and the footer's two texts, so it
        // measures how far the rows and heads reach.
        int lowest = 0, frameLines = 0;
        for (const TPageItem& item : pages.Pages[p].Items) {
            EXPECT_GE(item.Box.Left, 250);
            EXPECT_LE(item.Box.Right, 2100 - 120);
            EXPECT_GE(item.Box.Top, 150);
            EXPECT_LE(item.Box.Bottom, 2970 - 200);
            if (item.Kind == TPageItemKind::Line && item.PenWidth == 3)
                ++frameLines;
            else if (item.Text != "Strana " + std::to_string(p + 1) && item.Text != "31.3.2026")
                lowest = std::max(lowest, item.Box.Bottom);
        }
        // The footer band starts at 2970 - 200 - 60 = 2710.
        EXPECT_LE(lowest, 2970 - 200 - 60) << "rows stop above the page footer";
        // One frame line for each side of the page.
        EXPECT_EQ(frameLines, 4);
    }
}

TEST_F(ReportLayout, ARowTallerThanAPageIsCutAboveTheFooterAndTheNextRowMovesOn)
{
    AppendRows(*table_, {{"1.3.2026", "MĚSÍČNÍ SPLÁTKA HYPOTÉKY NA DŮM V MORAVSKÉ OSTRAVĚ – ÚROK A JISTINA", -9800},
                         {"2.3.2026", "Plyn", -850}});
    TReportDef def = LedgerReportDef();
    // With the title gone, the bands move down by one: Bands[1] is now the detail band and
    // Elements[1] its text.
    def.Bands.erase(def.Bands.begin()); // no title
    def.Bands[1].Elements[1].Width = 300; // the text column narrow: many lines
    // A page 410 tall leaves 80 for detail rows between the heads (ending at 170) and the footer
    // (starting at 250). That is less than the first row needs, so its text is cut at 250 and
    // "Plyn" starts page 2.
    def.PaperHeight = 100 + 70 + 80 + 60 + 100;
    TReportPages pages = LayOut(def);
    ASSERT_EQ(pages.Count(), 2);
    for (const TPageItem& item : pages.Pages[0].Items) {
        if (item.Text != "Strana 1" && item.Text != "31.3.2026") {
            EXPECT_LE(item.Box.Bottom, 100 + 70 + 80) << item.Text;
        }
    }
    EXPECT_EQ(pages.FindText(1, "Plyn").size(), 1u);
}

TEST_F(ReportLayout, RowsFlowIntoTheNextColumnBeforeTheNextPage)
{
    AppendRows(*table_, std::vector<TLedgerRow>(80, {"4.3.2026", "Plyn", -850}));
    TReportDef def = LedgerReportDef();
    def.Columns = 2;
    def.ColumnSpace = 100;
    // Narrow columns: date, text and amount fit a column of 900 (heads and their lines alike).
    const std::pair<double, double> places[] = {{10.6, 246}, {260, 400}, {670, 230}};
    for (int band : {1, 2})
        for (size_t i = 0; i < def.Bands[band].Elements.size(); ++i) {
            def.Bands[band].Elements[i].Left = places[i % 3].first;
            def.Bands[band].Elements[i].Width = places[i % 3].second;
        }
    TReportPages pages = LayOut(def);
    const int perColumn = RowsOnFirstPage(def);
    ASSERT_LT(perColumn, 80);
    // The 2100 page less margins of 100 on each side and a 100 space gives two columns of 900. So
    // 80 rows fit on one page exactly when two columns hold them.
    ASSERT_EQ(pages.Count(), 80 <= 2 * perColumn ? 1 : 2);
    auto heads = pages.FindText(0, "Datum");
    ASSERT_EQ(heads.size(), 2u) << "column heads on top of each column";
    EXPECT_EQ(heads[0]->Box.Top, heads[1]->Box.Top);
    // The second column's heads start one column width plus the column space, 900 + 100, to the
    // right.
    EXPECT_EQ(heads[1]->Box.Left - heads[0]->Box.Left, 900 + 100);
}

struct WrapCase {
    const char* text;
    double width; // in widths of the letter "n" at 10 pt
    std::vector<std::string> lines;
};

TEST(ReportWrapText, BreaksAtBlanksAndInsideWordsLongerThanALine)
{
    TApproxTextMeasurer m;
    const TReportFontDef font = Arial(10);
    // Every case width is a multiple of n. For example, "nnn nnn" needs 3 + 0.5 + 3 = 6.5 n, so
    // 6.6 keeps it on one line, while ten n's at 4.1 give lines of 4, 4 and 2.
    const double n = m.TextWidth(font, "n");
    // Extra blanks at line ends and between words are dropped. An empty line between two line
    // breaks is kept as "", and an empty text still gives one empty line.
    const WrapCase cases[] = {
        {"nnn nnn", 6.6, {"nnn nnn"}}, // a blank is half an "n" wide
        {"nnn nnn", 6.4, {"nnn", "nnn"}},
        {"  nnn   nnn  ", 4, {"nnn", "nnn"}},
        {"nnnnnnnnnn", 4.1, {"nnnn", "nnnn", "nn"}},
        {"ččččč", 2.1, {"čč", "čč", "č"}}, // never splits a character's bytes
        {"nn\nnn", 10, {"nn", "nn"}},
        {"nn\r\n\r\nnn", 10, {"nn", "", "nn"}},
        {"", 10, {""}},
        {"nn", 0, {"n", "n"}}, // no room at all: one character a line
    };
    for (const WrapCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(WrapText(c.text, c.width * n, font, m), c.lines);
    }
}

} // namespace
