// The calendar window: it opens on today at its fixed size, steps by months and years across the year's ends
// and the months' lengths, and "Dnes" brings it back to today.
#include <gtest/gtest.h>

#include <string>

#include "controls/misc/calendar.h"
#include "controls/misc/hover_buttons.h"
#include "controls/zkv/button.h"
#include "platform/controls/application.h"
#include "platform/controls/stdctrls.h"
#include "platform/controls/testing.h"
#include "platform/rtl/clock.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/winapi.h"
#include "tools/calendar_window.h"

namespace {

std::string Dmy(TDateTime Value)
{
    int y, m, d;
    DecodeDate(Value, y, m, d);
    return std::to_string(d) + "." + std::to_string(m) + "." + std::to_string(y);
}

class CalendarWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        form_ = NewForm<TForm5>(Application());
        form_->Show();
    }
    void TearDown() override { form_->Free(); }

    void Click(const std::string& Caption)
    {
        for (int i = 0; i < form_->ComponentCount(); ++i) {
            TComponent* c = form_->Components(i);
            if (auto* b = dynamic_cast<TEncartaButton*>(c); b && b->Caption() == Caption) {
                b->Click();
                return;
            }
            if (auto* b = dynamic_cast<TZKVButton*>(c); b && b->Caption() == Caption) {
                b->Click();
                return;
            }
        }
        ADD_FAILURE() << "no button " << Caption;
    }
    std::string Shown() const { return Dmy(form_->Cal->Date()); }

    FakeClock clock_{EncodeDate(2026, 6, 17) + EncodeTime(10, 15, 0, 0)};
    ScopedClock scoped_{clock_};
    TForm5* form_ = nullptr;
};

TEST_F(CalendarWindow, OpensOnTodayAtItsSize)
{
    EXPECT_EQ(Shown(), "17.6.2026");
    EXPECT_EQ(form_->Cal->Width(), TForm5::CalendarWidth);
    EXPECT_EQ(form_->Cal->Height(), TForm5::CalendarHeight);
    EXPECT_EQ(form_->Caption(), "Kalendář");
}

TEST_F(CalendarWindow, MonthAndYearStepsCarryAcrossTheYearAndKeepTheDayInTheMonth)
{
    struct Case {
        TDateTime from;
        const char* button;
        const char* shown;
    };
    const Case cases[] = {
        {EncodeDate(2024, 3, 15), "<<  Měsíc", "15.2.2024"},
        {EncodeDate(2024, 3, 31), "<<  Měsíc", "29.2.2024"},
        {EncodeDate(2023, 3, 31), "<<  Měsíc", "28.2.2023"},
        {EncodeDate(2024, 5, 31), "<<  Měsíc", "30.4.2024"},
        {EncodeDate(2024, 1, 10), "<<  Měsíc", "10.12.2023"},
        {EncodeDate(2024, 1, 31), "<<  Měsíc", "31.12.2023"},
        {EncodeDate(2023, 12, 31), "Měsíc >>", "31.1.2024"},
        {EncodeDate(2024, 1, 31), "Měsíc >>", "29.2.2024"},
        {EncodeDate(2024, 2, 29), "Rok >>", "28.2.2025"},
        {EncodeDate(2024, 2, 29), "<<  Rok", "28.2.2023"},
        {EncodeDate(2024, 12, 31), "Rok >>", "31.12.2025"},
        {EncodeDate(2025, 1, 1), "<<  Rok", "1.1.2024"},
        // The calendar's years end at 1 and 9999: a step past them stays.
        {EncodeDate(9999, 12, 15), "Měsíc >>", "15.12.9999"},
        {EncodeDate(9999, 6, 15), "Rok >>", "15.6.9999"},
        {EncodeDate(1, 1, 15), "<<  Měsíc", "15.1.1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Dmy(c.from) + " " + c.button);
        form_->Cal->SetDate(c.from);
        Click(c.button);
        EXPECT_EQ(Shown(), c.shown);
    }
}

TEST_F(CalendarWindow, DnesAfterStepsReturnsToToday)
{
    for (const char* b : {"Měsíc >>", "Měsíc >>", "Rok >>", "<<  Měsíc"})
        Click(b);
    EXPECT_EQ(Shown(), "17.7.2027");
    // Today is read when pressed, not when the window opened.
    clock_.SetNow(EncodeDate(2026, 6, 18) + EncodeTime(0, 0, 5, 0));
    Click("Dnes");
    EXPECT_EQ(Shown(), "18.6.2026");
}

TEST_F(CalendarWindow, ZavritAndEscClose)
{
    Click("Zavřít ");
    EXPECT_FALSE(form_->Visible());
    form_->Show();
    SimulateKey(form_->Cal, VK_ESCAPE);
    EXPECT_FALSE(form_->Visible());
}

} // namespace
