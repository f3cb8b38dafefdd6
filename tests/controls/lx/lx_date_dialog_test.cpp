// The modal date dialog under Wine with the Czech locale and a fixed today, answered by a scripted user: its
// layout, its keys and clicks through the real message loop, what SelectDate gives back, and a date edit with
// the dialog style.
#include "controls/lx/lx_date_dialog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "controls/lx/lx_date_edit.h"
#include "platform/classes/formdata.h"
#include "platform/controls/application.h"
#include "platform/controls/testing.h"
#include "platform/rtl/clock.h"
#include "platform/rtl/sysutils.h"

namespace {

// Renders a date as day.month.year without padding, and the null date as 'null', so dates compare
// as readable strings.
std::string Text(TDateTime d)
{
    return d == NullDate ? "null" : FormatDateTime("d.m.yyyy", d);
}

// Each test builds one of these first: Czech settings for captions and month names, and a stepped
// clock at 20 May 2026, 6:00 (0.25 of a day), which is the today the dialog falls back to.
struct DialogFixture {
    ScopedFormatSettings czech{CzechFormatSettings()};
    FakeClock clock{EncodeDate(2026, 5, 20) + 0.25};
    ScopedClock useClock{clock};
    DialogFixture() { Application(); }
};

TEST(LxDateDialog, LayoutAndTitle)
{
    DialogFixture f;
    // An empty title gives the default caption 'Vybrat datum'; a given title replaces it, as the
    // second dialog shows.
    std::unique_ptr<TSelectDateDlg> dlg(SelectDateDialog(""));
    EXPECT_EQ(dlg->Caption(), "Vybrat datum");
    EXPECT_EQ(dlg->ClientWidth(), 222);
    EXPECT_EQ(dlg->ClientHeight(), 154);
    EXPECT_EQ(dlg->BorderStyle(), bsToolWindow);
    EXPECT_TRUE(dlg->KeyPreview());
    EXPECT_EQ(dlg->ActiveControl(), dlg->Calendar());
    EXPECT_EQ(dlg->OkButton()->Caption(), "OK");
    // OK starts at 0 with width 112 and Cancel at 111 with width 111, together spanning the 222
    // client width.
    EXPECT_EQ(dlg->OkButton()->BoundsRect(), Bounds(0, 0, 112, 21));
    EXPECT_EQ(dlg->CancelButton()->Caption(), "Cancel");
    EXPECT_EQ(dlg->CancelButton()->BoundsRect(), Bounds(111, 0, 111, 21));
    // Buttons 0 to 3 run previous year, previous month, next month and next year from left to
    // right; each hint ends in '|', so its long part is empty.
    const int lefts[] = {3, 18, 188, 203};
    const char* hints[] = {"Předchozí rok|", "Předchozí měsíc|", "Další měsíc|", "Další rok|"};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(dlg->Button(i)->BoundsRect().Left, lefts[i]);
        EXPECT_EQ(dlg->Button(i)->Width(), 16);
        EXPECT_EQ(dlg->Button(i)->Hint(), hints[i]);
    }
    // The calendar fills what the top and bottom panels leave.
    EXPECT_EQ(dlg->Calendar()->ClientOrigin().Y - dlg->ClientOrigin().Y, 22);
    // Month names are Czech and lower case, with a comma before the year; button 3 moves a year
    // on, from February 2026 to February 2027.
    dlg->SetDate(EncodeDate(2026, 2, 10));
    EXPECT_EQ(dlg->Title()->Caption(), "únor, 2026");
    dlg->Button(3)->SimulateClick();
    EXPECT_EQ(dlg->Title()->Caption(), "únor, 2027");
    dlg->SetDate(NullDate); // the null date is today
    EXPECT_EQ(Text(dlg->Date()), "20.5.2026");
    std::unique_ptr<TSelectDateDlg> titled(SelectDateDialog("Vyberte datum"));
    EXPECT_EQ(titled->Caption(), "Vyberte datum");
}

TEST(LxDateDialog, KeysAndClicksPickTheDate)
{
    struct Key {
        WORD key;
        TShiftState shift;
    };
    // Keys are pressed in turn, then an optional button is clicked. Month steps are cut to the
    // month's end: 31 January plus a month is 28 February 2026, and 29 February 2024 a year back
    // is 28 February 2023.
    struct Case {
        const char* name;
        TDateTime start;
        std::vector<Key> keys; // pressed on the calendar, in turn
        const char* button; // then clicked ("" for none)
        bool chosen;
        const char* date; // the date given back
    } cases[] = {
        {"Enter confirms", EncodeDate(2026, 1, 31), {{VK_RETURN, {}}}, "", true, "31.1.2026"},
        {"Escape cancels", EncodeDate(2026, 1, 31), {{VK_RIGHT, {}}, {VK_ESCAPE, {}}}, "", false, "31.1.2026"},
        {"Tab is a month on", EncodeDate(2026, 1, 31), {{VK_TAB, {}}, {VK_RETURN, {}}}, "", true, "28.2.2026"},
        {"Shift+Tab a month back",
         EncodeDate(2026, 3, 31),
         {{VK_TAB, {ssShift}}, {VK_RETURN, {}}},
         "",
         true,
         "28.2.2026"},
        {"PageDown, PageUp",
         EncodeDate(2024, 1, 31),
         {{VK_NEXT, {}}, {VK_NEXT, {}}, {VK_PRIOR, {}}, {VK_RETURN, {}}},
         "",
         true,
         "29.2.2024"},
        {"Ctrl+PageUp is a year back",
         EncodeDate(2024, 2, 29),
         {{VK_PRIOR, {ssCtrl}}, {VK_RETURN, {}}},
         "",
         true,
         "28.2.2023"},
        {"arrows step days across months",
         EncodeDate(2026, 3, 1),
         {{VK_LEFT, {}}, {VK_LEFT, {}}},
         "OK",
         true,
         "27.2.2026"},
        {"the Cancel button", EncodeDate(2026, 3, 1), {{VK_RIGHT, {}}}, "Cancel", false, "1.3.2026"},
        {"the null date starts at today", NullDate, {{VK_RIGHT, {}}}, "OK", true, "21.5.2026"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DialogFixture f;
        TScriptedUser user;
        // The action runs on the window captioned 'Vyberte den' and stops sending keys once
        // ModalResult is set, so after an Enter or Escape closes the dialog the later keys in the
        // list are not pressed.
        user.Act("Vyberte den", [&](TCustomForm* form) {
            auto* dlg = static_cast<TSelectDateDlg*>(form);
            for (const Key& k : c.keys)
                if (dlg->ModalResult() == mrNone)
                    SimulateKey(dlg->Calendar(), k.key, k.shift);
        });
        // A button is named only in some rows; an empty string means the keys alone close the
        // dialog.
        if (*c.button)
            user.ClickButton("Vyberte den", c.button);
        TDateTime date = c.start;
        // Monday first, Saturday and Sunday as weekends in red, and no hints; the date is passed
        // by reference and read back afterwards.
        const bool chosen = SelectDate(date, "Vyberte den", Mon, TDaysOfWeek{Sat, Sun}, clRed, {});
        EXPECT_TRUE(user.Done());
        EXPECT_TRUE(user.Unexpected().empty());
        EXPECT_EQ(chosen, c.chosen);
        // When nothing is chosen the date must still equal the start, so Escape after a right
        // arrow leaves 31.1.2026 and Cancel leaves 1.3.2026.
        EXPECT_EQ(Text(date), c.chosen ? c.date : Text(c.start));
    }
}

TEST(LxDateDialog, DoubleClicksAndSettings)
{
    DialogFixture f;
    TScriptedUser user;
    std::string title;
    // SelectDate below gets an empty title, so the dialog carries the default caption this script
    // waits for.
    user.Act("Vybrat datum", [&](TCustomForm* form) {
        auto* dlg = static_cast<TSelectDateDlg*>(form);
        TLxCalendar* cal = dlg->Calendar();
        // The settings given to SelectDate reach the calendar: Sunday first, Saturday among the
        // weekends, green weekends, and the hint list {'', 'zpět', ''} sets button 1 while its
        // empty entries keep the defaults.
        EXPECT_EQ(cal->StartOfWeek(), Sun);
        EXPECT_TRUE(cal->Weekends().Contains(Sat));
        EXPECT_EQ(cal->WeekendColor(), clGreen);
        EXPECT_EQ(dlg->Button(1)->Hint(), "zpět");
        EXPECT_EQ(dlg->Button(2)->Hint(), "Další měsíc|"); // an empty line keeps the standard hint
        // A double click on the title goes to today, one on a day confirms it.
        HWND top = dlg->Title()->Parent()->Handle();
        const TRect t = dlg->Title()->BoundsRect();
        SendMessageW(top, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(t.Left + 5, t.Top + 5));
        SendMessageW(top, WM_LBUTTONUP, 0, MAKELPARAM(t.Left + 5, t.Top + 5));
        // Read between the two double clicks: the start, 5 September 2001, has turned into today's
        // month, May 2026.
        title = dlg->Title()->Caption();
        // 1 May 2026 is a Friday: with Sunday first, column 5 of the first day row.
        const TRect r = cal->CellRect(5, 1);
        const LPARAM at = MAKELPARAM(r.Left + 3, r.Top + 3);
        // A press and release select the day, then the double click confirms it and closes the
        // dialog, giving 1 May 2026.
        SendMessageW(cal->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageW(cal->Handle(), WM_LBUTTONUP, 0, at);
        SendMessageW(cal->Handle(), WM_LBUTTONDBLCLK, MK_LBUTTON, at);
        SendMessageW(cal->Handle(), WM_LBUTTONUP, 0, at);
    });
    TDateTime date = EncodeDate(2001, 9, 5);
    EXPECT_TRUE(SelectDate(date, "", Sun, TDaysOfWeek{Sat}, clGreen, {"", "zpět", ""}));
    EXPECT_TRUE(user.Done());
    EXPECT_EQ(title, "květen, 2026");
    EXPECT_EQ(Text(date), "1.5.2026");
}

TEST(LxDateDialog, DateEditWithTheDialogStyle)
{
    DialogFixture f;
    TForm* form = new TForm(nullptr);
    form->SetBounds(100, 100, 300, 200);
    auto* edit = new TDateEdit(form);
    edit->SetParent(form);
    edit->SetBounds(10, 10, 120, 21);
    form->Show();
    edit->SetFocus();
    EXPECT_EQ(edit->CalendarStyle(), csPopup);
    // A new date edit uses the drop-down calendar; switching to the dialog style leaves it with no
    // popup calendar.
    edit->SetCalendarStyle(csDialog);
    EXPECT_EQ(edit->CalendarStyle(), csDialog);
    EXPECT_EQ(edit->PopupCalendar(), nullptr);
    // The dialog title is the caption the script below waits for.
    edit->SetDialogTitle("Datum platby");
    edit->SetDate(EncodeDate(2026, 1, 31));
    // Modified is cleared so the later check shows that only an accepted dialog date set it.
    edit->SetModified(false);
    int changes = 0;
    edit->OnChange = [&](TObject*) { ++changes; };

    struct Case {
        const char* name;
        WORD key; // pressed in the dialog after it opened by the edit's click key
        bool refuse; // OnAcceptDate refuses
        const char* text;
    } cases[] = {
        {"Escape leaves the date", VK_ESCAPE, false, "31.01.2026"},
        {"refused by OnAcceptDate", VK_TAB, true, "31.01.2026"},
        {"a month on", VK_TAB, false, "28.02.2026"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Replaced on each round, so the handler refuses only in the case that says so.
        edit->OnAcceptDate = [&](TObject*, TDateTime&, bool& accept) { accept = !c.refuse; };
        TScriptedUser user;
        user.Act("Datum platby", [&](TCustomForm* dlg) {
            // The case's key goes first; if it did not close the dialog, Enter confirms, so Tab
            // then Enter moves 31.01 to 28.02.
            SimulateKey(static_cast<TSelectDateDlg*>(dlg)->Calendar(), c.key);
            if (dlg->ModalResult() == mrNone)
                SimulateKey(static_cast<TSelectDateDlg*>(dlg)->Calendar(), VK_RETURN);
        });
        // Alt+Down, the edit's click key, opens the modal dialog; the script answers it, and
        // control returns here after it closes.
        SimulateKey(edit, VK_DOWN, {ssAlt});
        EXPECT_TRUE(user.Done());
        EXPECT_TRUE(user.Unexpected().empty());
        EXPECT_FALSE(edit->PopupVisible());
        EXPECT_EQ(edit->Text(), c.text);
        // Focus is back in the edit after each dialog.
        EXPECT_EQ(GetFocus(), edit->Handle());
    }
    // Only the accepted month step changes the text, so one change across all three cases.
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(edit->Modified());

    // Back to the drop-down calendar, with the settings kept.
    edit->SetWeekendColor(clBlue);
    edit->SetCalendarStyle(csPopup);
    ASSERT_NE(edit->PopupCalendar(), nullptr);
    EXPECT_EQ(edit->PopupCalendar()->Calendar()->WeekendColor(), clBlue);
    edit->DropDown();
    EXPECT_TRUE(edit->PopupVisible());
    delete form;

    // Form data may ask for the dialog.
    std::unique_ptr<TComponent> loaded(ReadComponentFromText("object Okno: TForm\n"
                                                             "  object Datum: TDateEdit\n"
                                                             "    CalendarStyle = csDialog\n"
                                                             "  end\n"
                                                             "end\n",
                                                             nullptr));
    auto* date = static_cast<TDateEdit*>(loaded->FindComponent("Datum"));
    ASSERT_NE(date, nullptr);
    EXPECT_EQ(date->CalendarStyle(), csDialog);
    // Released before Free, so the form is freed once.
    static_cast<TForm*>(loaded.release())->Free();
}

} // namespace
