// The alarm clock over a stand-in main window that holds the settings entry, the clock "Alarm" and the icon
// "AlarmIco" as the real one does: arming and disarming, the hour's range, the stored message in both windows,
// and ringing once at the set minute with a stepped clock.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

#include "controls/lx/lx_clock.h"
#include "controls/lx/lx_spin_edit.h"
#include "controls/lx/lx_switch.h"
#include "controls/lx/lx_tray_icon.h"
#include "controls/zkv/button.h"
#include "controls/zkv/check_buttons.h"
#include "controls/zkv/ini_entry.h"
#include "controls/zkv/label.h"
#include "install/folder_layout.h"
#include "platform/controls/application.h"
#include "platform/controls/stdctrls.h"
#include "platform/controls/testing.h"
#include "platform/rtl/clock.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/winapi.h"
#include "tools/alarm_windows.h"
#include "tools/tools_texts.h"

namespace {

// Builds a time of day on one fixed day. Adding 1 to the result gives the same time on the next
// day, as the ring and next-day tests do.
TDateTime At(int Hour, int Minute, int Second = 0)
{
    return EncodeDate(2026, 3, 14) + EncodeTime(Hour, Minute, Second, 0);
}

// Each test gets its own working folder laid out by the installer, a main form holding the three
// parts the alarm looks up by name, and a fake clock installed for the fixture's whole life.
class Alarm : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::random_device rd;
        // The random suffix keeps folders from parallel runs, or left over from an earlier one,
        // apart.
        folder_ = std::filesystem::temp_directory_path() / ("kasomat-alarm-" + std::to_string(rd()));
        LayOutWorkingFolder(folder_.string());
        ini_ = (folder_ / "Kasomat.ini").string();

        // The main window's parts, named as in its form data; the clock's alarm hour is 12 there.
        ASSERT_EQ(Application()->MainForm(), nullptr);
        // CreateForm makes main_ the application's main form. That is why the check above requires
        // that none exists yet, and why TAlarmParts::OfMainForm can find the parts on it.
        Application()->CreateForm(main_);
        auto* settings = new TZKVINIEntry(main_);
        settings->SetName("INISet");
        settings->SetFilename(ini_);
        settings->SetSection("Nastaveni");
        auto* clock = new TLxClock(main_);
        clock->SetName("Alarm");
        clock->SetVisible(false);
        clock->SetParent(main_);
        clock->SetAlarmHour(12);
        // Counts each ring, so tests can check the alarm fires exactly once, then runs AlarmRings,
        // which brings up the "Budík" window the scripted users answer.
        clock->OnAlarm = [this](TObject*) {
            ++rings_;
            AlarmRings(parts_);
        };
        auto* icon = new TLxTrayIcon(main_);
        icon->SetName("AlarmIco");
        icon->SetActive(false);
        icon->SetHint("Budík - Kasomat");
        // The lookup goes by the names set above, so every SetName must come before it. The
        // assertion fails the test at once if any of the three was not found.
        parts_ = TAlarmParts::OfMainForm();
        ASSERT_TRUE(parts_.INISet && parts_.Alarm && parts_.AlarmIco);
    }
    void TearDown() override
    {
        // The main form goes before its folder, so nothing still refers to the settings file when
        // the folder is removed.
        main_->Free();
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }

    // The caller owns the shown window and must Free it.
    TFrmBudik* OpenSetting()
    {
        auto* f = NewForm<TFrmBudik>(Application());
        f->Show();
        return f;
    }
    // Writes straight through the Windows profile API, not through INISet, so the windows are
    // tested on what they read from the file.
    void SetStoredText(const char* Text)
    {
        // Null removes the key.
        WritePrivateProfileStringW(L"Nastaveni", L"TextBudik", Text ? Utf8ToUtf16(Text).c_str() : nullptr,
                                   Utf8ToUtf16(ini_).c_str());
    }
    std::string StoredText() { return parts_.INISet->ReadString("TextBudik"); }
    // Arms 7:30 with a message through the window, as the user does, and closes it.
    void Arm(int Hour, int Minute, const std::string& Message)
    {
        // The switch goes on last, because switching on arms the clock with whatever the edits
        // hold at that moment. Freeing the window afterwards leaves the alarm armed, as the
        // reopening test checks.
        TFrmBudik* f = OpenSetting();
        f->Hodina->SetValue(Hour);
        f->Minuta->SetValue(Minute);
        f->Zprava->SetText(Message);
        f->Vypinac->SetStateOn(true);
        f->Free();
    }
    // Moves the clock to Time and lets the alarm check it.
    void StepTo(TDateTime Time)
    {
        // CheckAlarm is called directly after the fake clock moves, so no timer is involved and
        // the ring count depends only on the times stepped through.
        clock_.SetNow(Time);
        parts_.Alarm->CheckAlarm();
    }

    std::filesystem::path folder_;
    std::string ini_;
    TForm* main_ = nullptr;
    TAlarmParts parts_;
    int rings_ = 0;
    // The fake clock starts at 6:42:10. This is the time "Aktuální" loads into a disarmed window:
    // 6 and 42, with the seconds dropped. clock_ is declared before scoped_, so it exists before
    // ScopedClock installs it and outlives it.
    FakeClock clock_{At(6, 42, 10)};
    ScopedClock scoped_{clock_};
};

TEST_F(Alarm, SwitchArmsAndDisarmsTheClockTheIconAndTheEdits)
{
    TFrmBudik* f = OpenSetting();
    // A fresh window shows the clock's alarm hour, 12 from SetUp, and minute 0.
    EXPECT_EQ(f->Hodina->AsInteger(), 12);
    EXPECT_EQ(f->Minuta->AsInteger(), 0);
    EXPECT_FALSE(f->Vypinac->StateOn());

    f->Hodina->SetValue(7);
    f->Minuta->SetValue(30);
    f->Zprava->SetText("Vstávat, kafe!");
    // Switching on arms the clock from the edits, activates the icon, locks the edits and stores
    // the message, all in one step.
    f->Vypinac->SetStateOn(true);
    EXPECT_TRUE(parts_.Alarm->AlarmEnabled());
    EXPECT_EQ(parts_.Alarm->AlarmHour(), 7);
    EXPECT_EQ(parts_.Alarm->AlarmMinute(), 30);
    EXPECT_EQ(parts_.Alarm->AlarmSecond(), 0);
    EXPECT_TRUE(parts_.AlarmIco->Active());
    EXPECT_FALSE(f->Hodina->Enabled());
    EXPECT_FALSE(f->Minuta->Enabled());
    EXPECT_FALSE(f->Zprava->Enabled());
    EXPECT_EQ(StoredText(), "Vstávat, kafe!");

    // "Aktuální" leaves an armed alarm as it is.
    f->AktualniClick(nullptr);
    EXPECT_EQ(f->Hodina->AsInteger(), 7);
    EXPECT_EQ(f->Minuta->AsInteger(), 30);

    f->Vypinac->SetStateOn(false);
    EXPECT_FALSE(parts_.Alarm->AlarmEnabled());
    EXPECT_FALSE(parts_.AlarmIco->Active());
    EXPECT_TRUE(f->Hodina->Enabled());
    EXPECT_TRUE(f->Minuta->Enabled());
    EXPECT_TRUE(f->Zprava->Enabled());
    EXPECT_EQ(StoredText(), "Vstávat, kafe!") << "switching off keeps the message";

    // Now disarmed, "Aktuální" takes the fake clock's time, 6:42:10, as 6 and 42.
    f->AktualniClick(nullptr);
    EXPECT_EQ(f->Hodina->AsInteger(), 6);
    EXPECT_EQ(f->Minuta->AsInteger(), 42);
    f->Free();
}

TEST_F(Alarm, ReopenedWhileArmedShowsTheArmedAlarm)
{
    Arm(7, 30, "Schůzka");
    // "Zavřít " left it armed.
    ASSERT_TRUE(parts_.Alarm->AlarmEnabled());
    TFrmBudik* f = OpenSetting();
    EXPECT_EQ(f->Hodina->AsInteger(), 7);
    EXPECT_EQ(f->Minuta->AsInteger(), 30);
    EXPECT_EQ(f->Zprava->Text(), "Schůzka");
    EXPECT_TRUE(f->Vypinac->StateOn());
    EXPECT_FALSE(f->Hodina->Enabled());
    f->AktualniClick(nullptr);
    EXPECT_EQ(f->Hodina->AsInteger(), 7);
    // Off from here disarms it.
    f->Vypinac->SetStateOn(false);
    EXPECT_FALSE(parts_.Alarm->AlarmEnabled());
    EXPECT_FALSE(parts_.AlarmIco->Active());
    f->Free();
}

// Every case arms. Only the stored values change: "24" is held at 23, "75":"99" at 23:59,
// negatives and empty text at 0:0.
TEST_F(Alarm, AnHourOrMinuteOutOfRangeIsBroughtIntoItAndArmingSucceeds)
{
    struct Case {
        const char* hour;
        const char* minute;
        int armedHour, armedMinute;
    };
    const Case cases[] = {
        {"24", "0", 23, 0}, {"59", "59", 23, 59}, {"75", "99", 23, 59}, {"-3", "-1", 0, 0}, {"", "", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.hour) + ":" + c.minute);
        TFrmBudik* f = OpenSetting();
        EXPECT_EQ(f->Hodina->MaxValue(), TFrmBudik::MaxHour);
        EXPECT_EQ(f->Minuta->MaxValue(), 59);
        // SetText rather than SetValue, so the edit holds raw text that nothing has clamped yet
        // when the switch goes on.
        f->Hodina->SetText(c.hour); // as typed, before the edit is left
        f->Minuta->SetText(c.minute);
        f->Vypinac->SetStateOn(true);
        EXPECT_TRUE(parts_.Alarm->AlarmEnabled());
        EXPECT_TRUE(parts_.AlarmIco->Active());
        EXPECT_EQ(parts_.Alarm->AlarmHour(), c.armedHour);
        EXPECT_EQ(parts_.Alarm->AlarmMinute(), c.armedMinute);
        EXPECT_EQ(f->Hodina->AsInteger(), c.armedHour) << "the edit shows what is armed";
        EXPECT_EQ(f->Minuta->AsInteger(), c.armedMinute);
        EXPECT_FALSE(f->Hodina->Enabled());
        // Switching off before Free makes the next case open a disarmed window.
        f->Vypinac->SetStateOn(false);
        f->Free();
    }
}

// When the message cannot be written, the switch stays off and neither the clock nor the icon is
// armed. The exception reaches the caller.
TEST_F(Alarm, AMessageThatCannotBeStoredArmsNothing)
{
    TFrmBudik* f = OpenSetting();
    f->Zprava->SetText("Nový text");
    // A settings file in a folder that is gone cannot be written.
    parts_.INISet->SetFilename((folder_ / "gone" / "Kasomat.ini").string());
    EXPECT_THROW(f->Vypinac->SetStateOn(true), Exception);
    // The file name is restored before the checks, so later steps and TearDown work on the real
    // file.
    parts_.INISet->SetFilename(ini_);
    EXPECT_FALSE(f->Vypinac->StateOn());
    EXPECT_FALSE(parts_.Alarm->AlarmEnabled());
    EXPECT_FALSE(parts_.AlarmIco->Active());
    EXPECT_TRUE(f->Hodina->Enabled());
    EXPECT_TRUE(f->Zprava->Enabled());
    f->Free();
}

TEST_F(Alarm, AMissingOrEmptyMessageShowsEmptyInBothWindows)
{
    // The key missing, the key empty, and the value "ERROR" all give an empty message, both in the
    // setting window and in the ringing window.
    for (const char* stored : {static_cast<const char*>(nullptr), "", "ERROR"}) {
        SCOPED_TRACE(stored ? std::string("\"") + stored + "\"" : "missing");
        SetStoredText(stored);
        TFrmBudik* f = OpenSetting();
        EXPECT_EQ(f->Zprava->Text(), "");
        f->Free();

        // The script is set up before AlarmRings brings up the window. It reads the caption and
        // then clicks OK; Done tells that both steps ran.
        TScriptedUser user;
        std::string shown = "?";
        user.Act("Budík",
                 [&](TCustomForm* ringing) { shown = dynamic_cast<TFrmBudikActive*>(ringing)->Zprava->Caption(); })
            .ClickButton("Budík", "OK");
        AlarmRings(parts_);
        EXPECT_TRUE(user.Done());
        EXPECT_TRUE(user.Unexpected().empty());
        EXPECT_EQ(shown, "");
    }
}

TEST_F(Alarm, RingsOnceAtTheSetMinuteShowingTheMessage)
{
    Arm(7, 30, "Vstávat!");
    ASSERT_TRUE(parts_.AlarmIco->Active());

    TScriptedUser user;
    bool animated = false;
    std::string shown;
    user.Act("Budík",
             [&](TCustomForm* ringing) {
                 // Either the icon animates or it has no icons to animate; both count.
                 animated = parts_.AlarmIco->Animated() || parts_.AlarmIco->Icons()->Count() == 0;
                 shown = dynamic_cast<TFrmBudikActive*>(ringing)->Zprava->Caption();
                 EXPECT_NE(ringing->FormStyle(), fsNormal) << "the ringing window stays on top";
             })
        .ClickButton("Budík", "OK");

    // 7:00 and 7:29:59 are before the set minute and must not ring. 7:30:00 rings once.
    StepTo(At(7, 0));
    StepTo(At(7, 29, 59));
    EXPECT_EQ(rings_, 0);
    StepTo(At(7, 30, 0));
    EXPECT_EQ(rings_, 1);
    EXPECT_TRUE(user.Done());
    EXPECT_EQ(shown, "Vstávat!");
    EXPECT_TRUE(animated);
    // After "OK": the icon stops and goes, the clock is disarmed.
    EXPECT_FALSE(parts_.AlarmIco->Animated());
    EXPECT_FALSE(parts_.AlarmIco->Active());
    EXPECT_FALSE(parts_.Alarm->AlarmEnabled());

    // After OK disarmed the clock, nothing rings again: not later in the same minute, not the next
    // minute, and not at the same time on the next day.
    for (TDateTime later : {At(7, 30, 1), At(7, 30, 59), At(7, 31, 0), At(7, 30, 0) + 1})
        StepTo(later);
    EXPECT_EQ(rings_, 1);
    EXPECT_TRUE(user.Unexpected().empty());
}

TEST_F(Alarm, ArmedPastTheMinuteRingsTheNextDay)
{
    // Arming at 7:30:20 for 7:30 means that minute has already passed. 7:30:40 and the rest of the
    // day stay silent, and the ring comes at 7:30:00 the next day.
    clock_.SetNow(At(7, 30, 20));
    Arm(7, 30, "Zítra");
    TScriptedUser user;
    user.ClickButton("Budík", "OK");
    StepTo(At(7, 30, 40));
    StepTo(At(23, 59, 59));
    EXPECT_EQ(rings_, 0);
    StepTo(At(7, 30, 0) + 1);
    EXPECT_EQ(rings_, 1);
}

TEST_F(Alarm, TrayCommandsShowAndSwitchOff)
{
    Arm(6, 15, "Ranní");
    // "Zobrazit budík": the window with its switch on.
    TScriptedUser user;
    bool on = false;
    user.Act("Nastavení Budíku", [&](TCustomForm* f) { on = dynamic_cast<TFrmBudik*>(f)->Vypinac->StateOn(); })
        .ClickButton("Nastavení Budíku", "Zavřít ");
    // The window opened from the tray is expected with its switch on. Its caption "Zavřít " is
    // matched with the trailing space.
    ShowAlarmSetting(Application(), true);
    EXPECT_TRUE(user.Done());
    EXPECT_TRUE(on);
    EXPECT_TRUE(parts_.Alarm->AlarmEnabled());
    EXPECT_EQ(parts_.Alarm->AlarmHour(), 6);
    EXPECT_EQ(parts_.Alarm->AlarmMinute(), 15);

    // "Deaktivovat".
    AlarmOff(parts_);
    EXPECT_FALSE(parts_.Alarm->AlarmEnabled());
    EXPECT_FALSE(parts_.AlarmIco->Active());
}

TEST_F(Alarm, ThePictureTellsTheAlarmLivesOnlyWithTheProgram)
{
    TFrmBudik* f = OpenSetting();
    TScriptedUser user;
    // The answer is set before the click so the message box is closed by the script, and its text
    // is recorded for the check below.
    user.AnswerMessageBox("Budík je aktivní", IDOK);
    f->ObrazekClick(nullptr);
    ASSERT_EQ(user.MessageBoxes().size(), 1u);
    EXPECT_EQ(user.MessageBoxes()[0].second, ToolsTexts::AlarmOnlyWhileRunning);
    f->Free();
}

} // namespace
