// The calendar panel: where its keys move the date (and where they are refused), the cells of a month, the day
// names, and the mouse on the arrows, the days and the blank cells.
#include "controls/misc/calendar_panel.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/controls/forms.h"
#include "platform/controls/testing.h"

namespace {

std::string Text(const std::optional<TCalendarDate>& d)
{
    if (!d)
        return "refused";
    return std::to_string(d->Day) + "." + std::to_string(d->Month) + "." + std::to_string(d->Year);
}

TEST(CalendarPanelKeys, WhereEachKeyMovesTheDate)
{
    struct Case {
        TCalendarDate from;
        WORD key;
        const char* want;
    };
    const Case cases[] = {
        {{2026, 3, 31}, VK_PRIOR, "28.2.2026"},
        {{2024, 3, 31}, VK_PRIOR, "29.2.2024"},
        {{2026, 12, 31}, VK_NEXT, "31.1.2027"},
        {{2024, 2, 29}, VK_END, "28.2.2023"}, // a year back: 366 days across the leap day
        {{2024, 3, 1}, VK_END, "1.3.2023"},
        {{2024, 2, 29}, VK_HOME, "28.2.2025"}, // a year forward
        {{2026, 3, 1}, VK_LEFT, "28.2.2026"},
        {{2026, 12, 31}, VK_RIGHT, "1.1.2027"},
        {{2026, 3, 3}, VK_UP, "24.2.2026"},
        {{2026, 12, 28}, VK_DOWN, "4.1.2027"},
        // The calendar's limits, 1.1.1 and 31.12.9999.
        {{1, 1, 15}, VK_PRIOR, "refused"},
        {{9999, 12, 1}, VK_NEXT, "refused"},
        {{1, 12, 31}, VK_END, "refused"},
        {{9999, 1, 1}, VK_HOME, "refused"},
        {{1, 1, 1}, VK_LEFT, "refused"},
        {{1, 1, 7}, VK_UP, "refused"}, // seven days back would be 31.12. of year 0
        {{1, 1, 8}, VK_UP, "1.1.1"},
        {{9999, 12, 31}, VK_RIGHT, "refused"},
        {{9999, 12, 25}, VK_DOWN, "refused"},
        {{9999, 12, 24}, VK_DOWN, "31.12.9999"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Text(c.from) + " key " + std::to_string(c.key));
        std::optional<TCalendarDate> to;
        ASSERT_TRUE(TCalenPnl::KeyTarget(c.from, c.key, to));
        EXPECT_EQ(Text(to), c.want);
    }
    std::optional<TCalendarDate> to;
    EXPECT_FALSE(TCalenPnl::KeyTarget({2026, 1, 1}, VK_F2, to));
}

class CalendarPanelOnForm : public ::testing::Test {
protected:
    void SetUp() override
    {
        form = NewForm<TForm>(nullptr);
        form->SetCaption("Kalendář");
        form->SetBounds(100, 100, 320, 300);
        panel = new TCalenPnl(form);
        panel->SetParent(form);
        panel->SetBounds(10, 10, 280, 240);
        panel->OnDateChange = [this](TObject*) { ++changes; };
        form->Show();
        SetForegroundWindow(form->Handle());
        PumpUntil([&] { return GetForegroundWindow() == form->Handle(); }, 2000);
    }
    void TearDown() override { form->Free(); }
    void Press(TPoint p)
    {
        SendMessageW(panel->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.X, p.Y));
        SendMessageW(panel->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(p.X, p.Y));
    }
    static TPoint Centre(const TRect& r) { return Point((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2); }

    TForm* form = nullptr;
    TCalenPnl* panel = nullptr;
    int changes = 0;
};

TEST_F(CalendarPanelOnForm, CellsOfAMonth)
{
    struct Case {
        int year, month;
        int firstColumn, length;
    };
    // 1.2.2024 Thursday, leap; 1.2.2100 Monday, not leap (a century); 1.2.2026 Sunday; 1.8.2026 Saturday.
    const Case cases[] = {{2024, 2, 5, 29}, {2100, 2, 2, 28}, {2026, 2, 1, 28}, {2026, 8, 7, 31}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.month) + "/" + std::to_string(c.year));
        panel->SetDate(EncodeDate(c.year, c.month, 10));
        ASSERT_EQ(panel->FirstColumn(), c.firstColumn);
        for (int cell = 1; cell <= 42; ++cell) {
            const int day = cell - c.firstColumn + 1;
            EXPECT_EQ(panel->CellDay(cell), day >= 1 && day <= c.length ? day : 0) << "cell " << cell;
        }
        EXPECT_EQ(panel->SelectedCell(), c.firstColumn + 9);
    }
    EXPECT_EQ(changes, 0); // set by the program: no event

    // Day names: Sunday first, cut to one, two or three characters (the Czech ones have two).
    panel->SetDayWidth(dw1Char);
    EXPECT_EQ(panel->DayName(0), "n");
    EXPECT_EQ(panel->DayName(2), "ú");
    panel->SetDayWidth(dw3Char);
    EXPECT_EQ(panel->DayName(2), "út");
}

TEST_F(CalendarPanelOnForm, MouseAndKeys)
{
    panel->SetDate(EncodeDate(2026, 5, 31)); // 1.5.2026 is a Friday
    // A blank cell: nothing.
    Press(Centre(panel->CellRect(1)));
    EXPECT_EQ(panel->Date(), EncodeDate(2026, 5, 31));
    EXPECT_EQ(changes, 0);
    // A day: selected, one event.
    Press(Centre(panel->CellRect(panel->FirstColumn() + 14)));
    EXPECT_EQ(panel->Date(), EncodeDate(2026, 5, 15));
    EXPECT_EQ(changes, 1);
    // The arrows: a month back and forward.
    Press(Centre(panel->LeftArrowRect()));
    EXPECT_EQ(panel->Date(), EncodeDate(2026, 4, 15));
    Press(Centre(panel->RightArrowRect()));
    Press(Centre(panel->RightArrowRect()));
    EXPECT_EQ(panel->Date(), EncodeDate(2026, 6, 15));
    EXPECT_EQ(changes, 4);
    EXPECT_TRUE(panel->Focused());
    // Keys through the message loop; a refused key keeps the date and fires nothing.
    SimulateKey(panel, VK_RIGHT);
    EXPECT_EQ(panel->Date(), EncodeDate(2026, 6, 16));
    EXPECT_EQ(changes, 5);
    panel->SetDate(EncodeDate(9999, 12, 31));
    SimulateKey(panel, VK_RIGHT);
    SimulateKey(panel, VK_NEXT);
    EXPECT_EQ(panel->Date(), EncodeDate(9999, 12, 31));
    EXPECT_EQ(changes, 5);
    // Without the title the arrows are gone and the grid moves up.
    const TRect before = panel->CellRect(1);
    panel->SetShowDate(false);
    EXPECT_LT(panel->CellRect(1).Top, before.Top);
}

} // namespace
