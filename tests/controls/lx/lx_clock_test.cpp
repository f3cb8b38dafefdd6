// TLxClock: the alarm against a stepped clock, the digital cells, the hands and the face geometry.
#include "controls/lx/lx_clock.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/classes/formdata.h"
#include "platform/controls/application.h"
#include "platform/controls/forms.h"
#include "platform/rtl/clock.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/sysutils.h"

namespace {

// Builds a time on the given day of one fixed month, so a table can cross midnight by changing
// only the day; milliseconds are always zero, so whole seconds compare exactly.
TDateTime At(int day, int h, int m, int s)
{
    return EncodeDate(2026, 3, day) + EncodeTime(h, m, s, 0);
}

// A clock on a stepped time whose own ticks are stopped, so the test alone decides when it checks.
struct ClockFixture {
    FakeClock time{At(10, 7, 0, 0)};
    // Declared between time and clock: members are built in order and destroyed in reverse, so the
    // control is destroyed while the scope still holds, and the scope ends before the stepped time
    // it was built from.
    ScopedClock scope{time};
    std::unique_ptr<TLxClock> clock;
    int alarms = 0;

    ClockFixture()
    {
        Application();
        // Made with no owner, so the unique_ptr is what deletes it.
        clock = std::make_unique<TLxClock>(nullptr);
        clock->ClockTimer()->SetEnabled(false);
        // The handler captures the fixture's address, so the count lands in this fixture's alarms;
        // each fixture in these tests is a local used in place.
        clock->OnAlarm = [this](TObject*) { ++alarms; };
    }
    // Steps the clock to the time and checks the alarm as a tick would.
    void TickAt(TDateTime t)
    {
        // The time is stepped first so that CheckAlarm reads the new time rather than the previous
        // step's.
        time.SetNow(t);
        clock->CheckAlarm();
    }
};

TEST(LxClockAlarm, FiresOnceWhenTheSteppedClockPassesItAndAgainOnlyAfterRearming)
{
    ClockFixture f;
    // Hour and minute are set before enabling; the fixture's time is 7:00, before 7:30, so
    // enabling arms the alarm for the same day.
    f.clock->SetAlarmHour(7);
    f.clock->SetAlarmMinute(30);
    f.clock->SetAlarmEnabled(true);
    struct Step {
        TDateTime now;
        int alarmsAfter;
    };
    // Counts are totals after each step, not per step: the first alarm comes at 7:30:40, and the
    // count stays 1 until 7:30:05 the next day, after the 7:29:00 step has seen the time below the
    // alarm again.
    const Step steps[] = {
        {At(10, 7, 29, 59), 0}, {At(10, 7, 30, 40), 1}, // fires
        {At(10, 7, 30, 59), 1}, // not twice in its minute
        {At(10, 7, 31, 0), 1},  {At(10, 23, 59, 0), 1},
        {At(11, 7, 29, 0), 1}, // the next day, before the alarm: armed again
        {At(11, 7, 30, 5), 2},  {At(11, 7, 45, 0), 2},
    };
    for (const Step& s : steps) {
        // Labels a failure with the stepped day and time, so the failing row is named.
        SCOPED_TRACE(FormatDateTime("d.m. hh:nn:ss", s.now));
        f.TickAt(s.now);
        EXPECT_EQ(f.alarms, s.alarmsAfter);
    }
}

TEST(LxClockAlarm, ArmingFollowsTheTimeOfDay)
{
    struct Case {
        const char* name;
        int hour, minute;
        TDateTime setAt;
        TDateTime checks[2];
        int alarms;
    };
    const Case cases[] = {
        // Set after its time it waits for tomorrow.
        {"set past its time", 7, 30, At(10, 8, 0, 0), {At(10, 8, 0, 1), At(10, 9, 0, 0)}, 0},
        // A check that comes late (the program was busy all through the alarm's minute) still fires it.
        {"late check", 7, 30, At(10, 7, 0, 0), {At(10, 7, 29, 0), At(10, 7, 33, 0)}, 1},
        // Midnight: armed all day, fires in the first minute of the next day.
        {"midnight", 0, 0, At(10, 15, 0, 0), {At(10, 23, 59, 59), At(11, 0, 0, 10)}, 1},
        // The system clock turned back below the alarm arms it again.
        {"clock turned back", 7, 30, At(10, 7, 0, 0), {At(10, 7, 30, 0), At(10, 7, 29, 0)}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh fixture per case, so each count starts at zero and no case inherits the arming
        // left by another.
        ClockFixture f;
        // The time is moved to setAt before enabling, and here enabling comes before hour and
        // minute: in the first case all three are set at 8:00, past 7:30, and neither 8:00:01 nor
        // 9:00 fires.
        f.time.SetNow(c.setAt);
        f.clock->SetAlarmEnabled(true);
        f.clock->SetAlarmHour(c.hour);
        f.clock->SetAlarmMinute(c.minute);
        // Both checks run in order and only the total is compared: for the clock turned back,
        // 7:30:00 fires and 7:29:00 only arms the alarm again.
        for (TDateTime t : c.checks)
            f.TickAt(t);
        EXPECT_EQ(f.alarms, c.alarms);
    }
    // After turning back, the alarm comes again at its time.
    ClockFixture f;
    f.clock->SetAlarmHour(7);
    f.clock->SetAlarmMinute(30);
    f.clock->SetAlarmEnabled(true);
    f.TickAt(At(10, 7, 30, 1));
    f.TickAt(At(10, 7, 10, 0));
    f.TickAt(At(10, 7, 30, 2));
    EXPECT_EQ(f.alarms, 2);
}

TEST(LxClockAlarm, DisabledItNeverFiresAndSwitchingItOnLateDoesNotFireAtOnce)
{
    ClockFixture f;
    f.clock->SetAlarmHour(7);
    f.clock->SetAlarmMinute(30);
    // The alarm has not been enabled before this tick, so reaching 7:30:10 counts nothing.
    f.TickAt(At(10, 7, 30, 10));
    EXPECT_EQ(f.alarms, 0);
    // Enabled at 7:30:10, inside the alarm's minute; the tick at 7:30:20 does not fire, and the
    // next firing comes at 7:30:00 on day 11.
    f.clock->SetAlarmEnabled(true);
    f.TickAt(At(10, 7, 30, 20));
    EXPECT_EQ(f.alarms, 0);
    f.TickAt(At(11, 7, 30, 0));
    EXPECT_EQ(f.alarms, 1);
}

TEST(LxClockAlarm, AnInvalidPartRaisesTheConversionErrorAndKeepsTheAlarm)
{
    // The messages are compared as whole strings, so they are produced under the Czech settings
    // held for the whole test.
    ScopedFormatSettings czech(CzechFormatSettings());
    ClockFixture f;
    f.clock->SetAlarmHour(7);
    f.clock->SetAlarmMinute(15);
    struct Case {
        int part;
        int value;
        const char* message;
    };
    // Each message shows the time the setter would have made, as hour:minute:second without
    // padding: a minute of 60 on 7:15 gives '7:60:0', and an hour of 24 gives '24:15:0' because
    // the earlier failure left the alarm unchanged.
    const Case cases[] = {
        {1, 60, "'7:60:0' is not a valid time"},
        {0, 24, "'24:15:0' is not a valid time"},
        {2, -1, "'7:15:-1' is not a valid time"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        try {
            if (c.part == 0)
                f.clock->SetAlarmHour(c.value);
            else if (c.part == 1)
                f.clock->SetAlarmMinute(c.value);
            else
                f.clock->SetAlarmSecond(c.value);
            // Reached only when the setter returned without throwing, which fails the case.
            ADD_FAILURE() << "no error";
        } catch (const EConvertError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
        // Checked after every case: a rejected part leaves hour, minute and the never-set second
        // as they were.
        EXPECT_EQ(f.clock->AlarmHour(), 7);
        EXPECT_EQ(f.clock->AlarmMinute(), 15);
        EXPECT_EQ(f.clock->AlarmSecond(), 0);
    }
}

TEST(LxClock, CurrentTimeComesFromTheRuntimeClockThroughOnGetTime)
{
    ClockFixture f;
    // With no handler, CurrentTime gives the stepped time as it stands.
    f.time.SetNow(At(10, 9, 5, 7));
    EXPECT_EQ(FormatDateTime("hh:nn:ss", f.clock->CurrentTime()), "09:05:07");
    // OnGetTime receives the time by reference and may change it; adding one hour turns 09:05:07
    // into 10:05:07.
    f.clock->OnGetTime = [](TObject*, TDateTime& t) { t += EncodeTime(1, 0, 0, 0); };
    EXPECT_EQ(FormatDateTime("hh:nn:ss", f.clock->CurrentTime()), "10:05:07");
}

TEST(LxClockDigital, TextCellsFollowTheOptionsAndTheCzechTimeSeparator)
{
    ScopedFormatSettings czech(CzechFormatSettings());
    struct Case {
        int h, m, s;
        bool seconds, twelve, leadingZero;
        const char* cells; // the cells joined
        size_t cellCount;
        const char* suffix;
    };
    // In every row the cell count equals the joined length, one character per cell; in twelve-hour
    // mode hour 0 shows as 12 with ' dop.', hour 13 as 1 with ' odp.', and 12:00 as 12 with '
    // odp.'.
    const Case cases[] = {
        {9, 5, 7, false, false, true, "09:05", 5, ""},      {9, 5, 7, true, false, true, "09:05:07", 8, ""},
        {9, 5, 7, false, false, false, "9:05", 4, ""},      {9, 5, 7, true, false, false, "9:05:07", 7, ""},
        {21, 5, 7, true, false, false, "21:05:07", 8, ""},  {0, 30, 0, false, true, true, "12:30", 5, " dop."},
        {13, 1, 0, false, true, false, "1:01", 4, " odp."}, {12, 0, 0, true, true, false, "12:00:00", 8, " odp."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cells);
        TDigitalText t = DigitalClockText(EncodeTime(c.h, c.m, c.s, 0), c.seconds, c.twelve, c.leadingZero);
        std::string joined;
        for (const std::string& cell : t.Cells)
            joined += cell;
        EXPECT_EQ(joined, c.cells);
        EXPECT_EQ(t.Cells.size(), c.cellCount);
        EXPECT_EQ(t.Suffix, c.suffix);
    }
    // The separator is the locale's, a cell of its own, and the fields are found after it.
    TFormatSettings dotted = CzechFormatSettings();
    // Only the separator differs from the Czech settings, so the cells must follow the separator
    // the locale gives, not a fixed colon.
    dotted.TimeSeparator = ".";
    ScopedFormatSettings scope(dotted);
    // Without a leading zero, 7:45:30 makes the cells 7 . 4 5 . 3 0: the minute starts at cell 2
    // and the second at cell 5, one earlier than with '07'.
    TDigitalText t = DigitalClockText(EncodeTime(7, 45, 30, 0), true, false, false);
    ASSERT_EQ(t.Cells.size(), 7u);
    EXPECT_EQ(t.Cells[1], ".");
    EXPECT_EQ(t.MinuteCell, 2u);
    EXPECT_EQ(t.SecondCell, 5u);
    EXPECT_EQ(t.Cells[t.SecondCell], "3");
}

TEST(LxClockAnalog, HandPositionsAndTipsAsATable)
{
    // Square pixels: the stored points unchanged.
    TClockPoints points = ClockPoints(TClockMetrics::Make(1000, 1000, 250, 250));
    // Centre (100, 100) and radius 100 make the tips easy to read: minute and second tips sit 80
    // from the centre, so position 0 is (100, 20) and 15 is (180, 100).
    const TPoint centre = Point(100, 100);
    struct Case {
        int h, m, s;
        int hourIndex;
        TPoint hourTip; // radius 100: 60 % for the hour hand
        TPoint minuteTip; // 80 %
        TPoint secondTip; // 80 %
    };
    // The hour index in every row equals (h mod 12) * 5 + m / 12: 6:30 gives 30 + 2 = 32, 9:45
    // gives 45 + 3 = 48, 12:59 gives 0 + 4 = 4 and 23:11 gives 55 + 0 = 55.
    const Case cases[] = {
        {0, 0, 0, 0, {100, 40}, {100, 20}, {100, 20}},      {3, 0, 15, 15, {160, 100}, {100, 20}, {180, 100}},
        {6, 30, 30, 32, {88, 159}, {100, 180}, {100, 180}}, {9, 45, 45, 48, {43, 81}, {20, 100}, {20, 100}},
        {12, 59, 0, 4, {124, 45}, {92, 20}, {100, 20}},     {23, 11, 0, 55, {70, 48}, {173, 67}, {100, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.h) + ":" + std::to_string(c.m));
        int hourIndex = HourHandIndex(c.h, c.m);
        EXPECT_EQ(hourIndex, c.hourIndex);
        // The hour hand takes its index from HourHandIndex, the minute hand the minute itself,
        // both with the same radius and centre.
        THandShape hour = HandShape(points, TClockHand::Hour, hourIndex, 100, centre);
        THandShape minute = HandShape(points, TClockHand::Minute, c.m, 100, centre);
        EXPECT_EQ(hour.Tip, c.hourTip);
        EXPECT_EQ(minute.Tip, c.minuteTip);
        EXPECT_EQ(SecondHandTip(points, c.s, 100, centre), c.secondTip);
        // The tail points the other way, the sides across, shorter than the tip.
        EXPECT_EQ(minute.Tail, ClockPoint(points, c.m + 30, 100, 20, centre));
        // The offsets are passed unwrapped: minute 0 gives -15 here, and minute 59 gives 89 for
        // the tail, so ClockPoint is called with indices outside 0 to 59.
        EXPECT_EQ(minute.Side1, ClockPoint(points, c.m + 15, 100, 5, centre));
        EXPECT_EQ(minute.Side2, ClockPoint(points, c.m - 15, 100, 5, centre));
        // The hour hand's sides use 7 and its tail 15 as the fourth argument, against 5 and 20 for
        // the minute hand.
        EXPECT_EQ(hour.Side1, ClockPoint(points, hourIndex + 15, 100, 7, centre));
        EXPECT_EQ(hour.Tail, ClockPoint(points, hourIndex + 30, 100, 15, centre));
    }
}

TEST(LxClockAnalog, PixelsThatAreNotSquareKeepTheFaceRound)
{
    // Pixels twice as tall as wide: 400 px per 100 mm across, 200 down.
    TClockMetrics tall = TClockMetrics::Make(800, 400, 200, 200);
    // Horizontal pixels are twice as dense as vertical ones here, so 100 across is 50 down, and 50
    // down is 100 across.
    EXPECT_EQ(tall.HorzToVert(100), 50);
    EXPECT_EQ(tall.VertToHorz(50), 100);
    // The stored points at 0, 15 and 30 reach 8000 across but only 4000 down, matching 400 against
    // 200 pixels per 100 mm.
    TClockPoints points = ClockPoints(tall);
    EXPECT_EQ(points[0], Point(0, -4000)); // y converted once
    EXPECT_EQ(points[15], Point(8000, 0));
    EXPECT_EQ(points[30], Point(0, 4000));
    // A 300 x 100 area: a face 200 px wide is 100 px high, centred.
    EXPECT_EQ(AnalogFaceRect(Rect(0, 0, 300, 100), tall), Rect(50, 0, 250, 100));
    // 1024 / 256 and 768 / 192 are both 4, so these pixels are square: the 200 x 100 area offset
    // by 2 gets a 100 x 100 face centred across, from 52 to 152.
    TClockMetrics square = TClockMetrics::Make(1024, 768, 256, 192);
    EXPECT_EQ(AnalogFaceRect(Rect(2, 2, 202, 102), square), Rect(52, 2, 152, 102));

    // Dots and radius of a 200 px face on a 1000 px wide screen: dots 5 px, 3D.
    TFaceLayout l = FaceLayout(Rect(0, 0, 200, 200), TClockMetrics::Make(1000, 1000, 250, 250));
    // The radius of 98 stays inside the half width of 100, and the centre is the middle of the
    // rect.
    EXPECT_EQ(l.DotWidth, 5);
    EXPECT_EQ(l.DotHeight, 5);
    EXPECT_TRUE(l.Dots3D);
    EXPECT_EQ(l.Radius, 98);
    EXPECT_EQ(l.Centre, Point(100, 100));
    // A small face gets the smallest dots, flat.
    TFaceLayout small = FaceLayout(Rect(0, 0, 40, 40), TClockMetrics::Make(1000, 1000, 250, 250));
    EXPECT_EQ(small.DotWidth, 2);
    EXPECT_FALSE(small.Dots3D);
}

TEST(LxClockAnalog, LighterColourOfTheHourDots)
{
    struct Case {
        TColor in, out;
    };
    // Worked through the table: 10 and 20 gain 127 to give 137 and 147 while a zero green stays
    // zero; 200 + 127 = 327 wraps to 71; results of 192 (65 + 127) or 255 (128 + 127) come back as
    // clHighlight rather than as an RGB value.
    const Case cases[] = {
        {clTeal, clHighlight}, // 128 + 127 reaches 255
        {RGBColor(65, 0, 0), clHighlight}, // 192 becomes 255
        {RGBColor(10, 0, 20), RGBColor(137, 0, 147)},
        {RGBColor(200, 0, 0), RGBColor(71, 0, 0)}, // modulo 256
        {clBlack, clBlack},
    };
    for (const Case& c : cases) {
        // The trace prints the input colour's value, naming the row that failed.
        SCOPED_TRACE(c.in);
        EXPECT_EQ(LighterColor(c.in), c.out);
    }
}

} // namespace

namespace {

TEST(LxClock, FormDataSetsTheAlarmAndTheLooksAndLoadingArmsIt)
{
    // The stepped time is installed before the form data is read, so loading sees 11:00, before
    // the 12:00 alarm, and arms it.
    FakeClock time{At(10, 11, 0, 0)};
    ScopedClock scope{time};
    Application();
    // Read with no owner; the two clocks belong to the form and are found by name below.
    std::unique_ptr<TComponent> form(ReadComponentFromText("object Hlavni: TForm\n"
                                                           "  object Alarm: TLxClock\n"
                                                           "    Visible = False\n"
                                                           "    AlarmEnabled = True\n"
                                                           "    AlarmHour = 12\n"
                                                           "  end\n"
                                                           "  object Cas1: TLxClock\n"
                                                           "    ShowMode = scAnalog\n"
                                                           "    ShowSeconds = False\n"
                                                           "    DotsColor = clRed\n"
                                                           "    BevelInner = bvNone\n"
                                                           "  end\n"
                                                           "end\n",
                                                           nullptr));
    auto* alarm = static_cast<TLxClock*>(form->FindComponent("Alarm"));
    auto* cas = static_cast<TLxClock*>(form->FindComponent("Cas1"));
    ASSERT_NE(alarm, nullptr);
    ASSERT_NE(cas, nullptr);
    // Each clock's timer is stopped right after loading, so only the explicit CheckAlarm can fire.
    alarm->ClockTimer()->SetEnabled(false);
    cas->ClockTimer()->SetEnabled(false);
    EXPECT_EQ(alarm->AlarmHour(), 12);
    // AlarmMinute was not in the data and reads 0, and BevelOuter reads bvRaised; these are the
    // values the write-back below leaves out.
    EXPECT_EQ(alarm->AlarmMinute(), 0);
    EXPECT_EQ(cas->ShowMode(), scAnalog);
    EXPECT_FALSE(cas->ShowSeconds());
    EXPECT_EQ(cas->DotsColor(), clRed);
    EXPECT_EQ(cas->BevelInner(), bvNone);
    EXPECT_EQ(cas->BevelOuter(), bvRaised);
    int alarms = 0;
    alarm->OnAlarm = [&](TObject*) { ++alarms; };
    // Three seconds into 12:00 the armed alarm fires once.
    time.SetNow(At(10, 12, 0, 3));
    alarm->CheckAlarm();
    EXPECT_EQ(alarms, 1);
    // Written back, only what differs from the defaults is stored.
    const std::string text = WriteComponentToText(form.get());
    // AlarmHour is written because it was set to 12, while AlarmMinute and BevelOuter, left at 0
    // and bvRaised, are absent; the text is printed on failure.
    EXPECT_NE(text.find("AlarmHour = 12"), std::string::npos) << text;
    EXPECT_EQ(text.find("AlarmMinute"), std::string::npos) << text;
    EXPECT_EQ(text.find("BevelOuter"), std::string::npos) << text;
    // Released from the unique_ptr before Free, so the form is freed once and the pointer does not
    // delete it again.
    static_cast<TForm*>(form.release())->Free();
}

} // namespace
