// The combo edit and the date edit under Wine, with the Czech locale and a fixed today: popup placement,
// the ellipsis glyph, dates typed into the real edit, the date property, keys, and the drop-down calendar
// opened and closed by keys and the mouse while the focus stays in the edit.
#include "controls/lx/lx_date_edit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/classes/formdata.h"
#include "platform/controls/application.h"
#include "platform/controls/forms.h"
#include "platform/controls/messages.h"
#include "platform/rtl/clock.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/sysutils.h"

namespace {

std::string Text(TDateTime d)
{
    return d == NullDate ? "null" : FormatDateTime("d.m.yyyy", d);
}

TEST(LxComboEdit, PopupPlacementStaysOnTheScreen)
{
    const TSize screen{800, 600};
    const TSize popup{187, 124};
    struct Case {
        const char* name;
        TRect edit;
        TPopupAlign align;
        TPoint want;
    } cases[] = {
        {"right edges lined up", Bounds(300, 100, 120, 21), epaRight, {233, 121}},
        {"left edges lined up", Bounds(300, 100, 120, 21), epaLeft, {300, 121}},
        {"near the bottom: above", Bounds(300, 500, 120, 21), epaRight, {233, 376}},
        {"near the left edge: back to the edit's left", Bounds(10, 100, 120, 21), epaRight, {10, 121}},
        {"beyond the right edge: shifted in", Bounds(700, 100, 120, 21), epaLeft, {613, 121}},
        {"wider than the edit at the screen's left", Bounds(-30, 100, 60, 21), epaLeft, {0, 121}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TPoint p = ComboPopupPos(c.edit, popup, screen, c.align);
        EXPECT_EQ(p.X, c.want.X);
        EXPECT_EQ(p.Y, c.want.Y);
    }
}

TEST(LxComboEdit, EllipsisDots)
{
    struct Case {
        int button, width, first, gap;
    } cases[] = {{21, 15, 1, 3}, {16, 10, 0, 2}, {14, 8, 0, 1}, {5, 1, -3, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        const TEllipsisDots d = EllipsisDots(c.button);
        EXPECT_EQ(d.Width, c.width);
        EXPECT_EQ(d.First, c.first);
        EXPECT_EQ(d.Gap, c.gap);
    }
}

TEST(LxComboEdit, AlignedTextOfAnUnfocusedEdit)
{
    struct Case {
        TAlignment align;
        bool button, popup;
        int want;
    } cases[] = {
        {taLeftJustify, true, false, 3},
        {taRightJustify, true, false, 100 - 21 - 41 - 3 - 2},
        {taRightJustify, false, false, 100 - 21 - 40 - 3 - 2},
        {taCenter, true, false, (100 - 21 - 41) / 2},
        {taRightJustify, true, true, 3}, // with the popup shown: at the margin
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.align));
        EXPECT_EQ(AlignedTextLeft(100, 21, 40, 3, c.align, c.button, c.popup), c.want);
    }
}

// Paints a right-aligned number the way a number edit shows it while it has no focus.
class TPaintedCombo : public TComboEdit {
public:
    using TComboEdit::TComboEdit;
    bool Paint(HDC dc, const std::string& text, bool standard)
    {
        return PaintAlignedText(dc, text, taRightJustify, standard);
    }
};

TEST(LxComboEdit, PaintsAlignedTextBesideTheButton)
{
    Application();
    TForm* form = new TForm(nullptr);
    auto* edit = new TPaintedCombo(form);
    edit->SetParent(form);
    edit->SetBounds(0, 0, 160, 21);
    edit->SetGlyphKind(gkEllipsis);
    form->HandleNeeded();
    RECT client;
    GetClientRect(edit->Handle(), &client);
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bmp = CreateCompatibleBitmap(screen, client.right, client.bottom);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, bmp);
    EXPECT_FALSE(edit->Paint(dc, "1 234,50", true));
    ASSERT_TRUE(edit->Paint(dc, "1 234,50", false));
    int left = client.right, right = -1;
    for (int x = 0; x < client.right; ++x)
        for (int y = 0; y < client.bottom; ++y)
            if (GetPixel(dc, x, y) != GetPixel(dc, 0, 0)) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    // The text stands right, clear of the button's room.
    EXPECT_GT(left, client.right / 2);
    EXPECT_LT(right, client.right - edit->ButtonWidth());
    SelectObject(dc, old);
    DeleteObject(bmp);
    DeleteDC(dc);
    delete form;
}

// A form that counts the dialog keys it is handed.
class TKeyForm : public TForm {
public:
    using TForm::TForm;
    int dialogKeys = 0;
    void Dispatch(TMessage& Message) override
    {
        if (Message.Msg == CM_DIALOGKEY)
            ++dialogKeys;
        TForm::Dispatch(Message);
    }
};

struct DateFixture {
    ScopedFormatSettings czech{CzechFormatSettings()};
    FakeClock clock{EncodeDate(2026, 5, 20) + 0.25};
    ScopedClock useClock{clock};
    TKeyForm* form;
    TDateEdit* edit;
    TEdit* other;

    DateFixture()
    {
        Application();
        form = new TKeyForm(nullptr);
        form->SetBounds(100, 100, 300, 200);
        edit = new TDateEdit(form);
        edit->SetParent(form);
        edit->SetBounds(10, 10, 120, 21);
        other = new TEdit(form);
        other->SetParent(form);
        other->SetBounds(10, 60, 120, 21);
        form->Show();
        edit->SetFocus();
    }
    ~DateFixture() { delete form; }

    void Type(const std::string& chars)
    {
        for (char c : chars)
            SendMessageW(edit->Handle(), WM_CHAR, static_cast<unsigned char>(c), 0);
    }
    void Key(WORD key, TShiftState shift = {}) { edit->DoKeyDown(key, shift); }
};

TEST(LxDateEdit, TypedDatesThroughTheMask)
{
    DateFixture f;
    EXPECT_EQ(f.edit->EditMask(), "!99/99/9999;1; ");
    EXPECT_EQ(f.edit->DateFormat(), "DD/MM/YYYY");
    struct Case {
        const char* typed;
        bool defaultToday;
        const char* date;
        bool valid;
    } cases[] = {
        {"05092001", false, "5.9.2001", true},
        {"29022024", false, "29.2.2024", true},
        {"31022001", false, "null", false}, // no such day
        {"31022001", true, "20.5.2026", false}, // the default hides it: CheckOnExit must tell the user
        {"1302", false, "null", false}, // incomplete
        {"", false, "null", true},
        {"", true, "20.5.2026", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + (c.defaultToday ? " (default today)" : ""));
        f.edit->SetDefaultToday(c.defaultToday);
        f.edit->SetText("");
        f.edit->SetSelStart(0);
        f.Type(c.typed);
        EXPECT_EQ(Text(f.edit->GetDate()), c.date);
        const std::string before = f.edit->Text();
        if (c.valid) {
            EXPECT_NO_THROW(f.edit->CheckValidDate());
        } else {
            try {
                f.edit->CheckValidDate();
                ADD_FAILURE() << "no error";
            } catch (const EConvertError& e) {
                EXPECT_NE(std::string(e.what()).find("is not a valid date"), std::string::npos);
            }
            EXPECT_EQ(f.edit->Text(), before); // the text stays for the user to mend
        }
    }

    // Leaving a mistyped date with CheckOnExit: the user is told and the focus comes back.
    f.edit->SetCheckOnExit(true);
    f.edit->SetDefaultToday(true);
    f.edit->SetText("");
    f.edit->SetSelStart(0);
    f.Type("31022001");
    std::string told;
    Application()->OnException = [&](TObject*, const std::exception& e) { told = e.what(); };
    f.other->SetFocus();
    Application()->ProcessMessages();
    Application()->OnException = nullptr;
    EXPECT_NE(told.find("31.02.2001"), std::string::npos) << told;
    EXPECT_EQ(GetFocus(), f.edit->Handle());
    EXPECT_EQ(f.edit->Text(), "31.02.2001");
    f.edit->SetCheckOnExit(false);

    // Two-digit years, and a change of year digits that keeps the date.
    f.edit->SetDefaultToday(false);
    f.edit->SetYearDigits(dyTwo);
    EXPECT_EQ(f.edit->EditMask(), "!99/99/99;1; ");
    f.edit->SetText("");
    f.edit->SetSelStart(0);
    f.Type("050960");
    EXPECT_EQ(Text(f.edit->GetDate()), "5.9.1960");
    f.edit->SetYearDigits(dyFour);
    EXPECT_EQ(f.edit->Text(), "05.09.1960");
}

TEST(LxDateEdit, DateProperty)
{
    DateFixture f;
    f.edit->SetDate(EncodeDate(2001, 9, 5));
    EXPECT_EQ(f.edit->Text(), "05.09.2001");
    EXPECT_TRUE(f.edit->Modified());
    f.edit->SetModified(false);
    f.edit->SetDate(EncodeDate(2001, 9, 5) + 0.5); // the same day: not modified
    EXPECT_FALSE(f.edit->Modified());
    f.edit->SetDate(NullDate);
    EXPECT_TRUE(f.edit->TextIsEmpty());
    EXPECT_EQ(Text(f.edit->GetDate()), "null");
    f.edit->SetDate(-800000); // no valid date
    EXPECT_TRUE(f.edit->TextIsEmpty());
    f.edit->SetDefaultToday(true);
    f.edit->SetDate(NullDate);
    EXPECT_EQ(f.edit->Text(), "20.05.2026");

    // The system's date settings change: the mask and the text follow, the date stays.
    f.edit->SetDate(EncodeDate(2026, 3, 4));
    FormatSettings.ShortDateFormat = "yyyy-MM-dd";
    FormatSettings.DateSeparator = "-";
    SendMessageW(Application()->Handle(), WM_SETTINGCHANGE, 0, 0);
    EXPECT_EQ(f.edit->EditMask(), "!9999/99/99;1; ");
    EXPECT_EQ(f.edit->Text(), "2026-03-04");
    FormatSettings = CzechFormatSettings();
    SendMessageW(Application()->Handle(), WM_SETTINGCHANGE, 0, 0);
    EXPECT_EQ(f.edit->Text(), "04.03.2026");

    // Too low a height is raised to what the font needs.
    f.edit->SetHeight(4);
    EXPECT_EQ(f.edit->Height(), f.edit->MinHeight());
    EXPECT_GT(f.edit->Height(), 10);

    f.edit->SetCalendarHints({"a", "b", "", "d", "e"});
    EXPECT_EQ(f.edit->CalendarHints().size(), 4u);
    EXPECT_EQ(f.edit->PopupCalendar()->Button(1)->Hint(), "b");
    EXPECT_EQ(f.edit->PopupCalendar()->Button(2)->Hint(), "Další měsíc|"); // an empty line keeps the default
}

TEST(LxDateEdit, KeysStepTheDateAndEnterGoesToTheForm)
{
    DateFixture f;
    f.Key(VK_ADD); // on an empty edit: tomorrow
    EXPECT_EQ(f.edit->Text(), "21.05.2026");
    f.Key(VK_SUBTRACT);
    f.Key(VK_SUBTRACT);
    EXPECT_EQ(f.edit->Text(), "19.05.2026");
    f.Type("t");
    EXPECT_EQ(f.edit->Text(), "20.05.2026");
    f.Type("+"); // swallowed: no character lands in the mask
    EXPECT_EQ(f.edit->Text(), "20.05.2026");
    f.Type("\r");
    EXPECT_EQ(f.form->dialogKeys, 1);
    EXPECT_EQ(f.edit->Text(), "20.05.2026");
}

TEST(LxDateEdit, CalendarOpensAndClosesWithoutTakingTheFocus)
{
    DateFixture f;
    f.edit->SetDate(EncodeDate(2026, 1, 31));
    f.edit->SetModified(false);
    int changes = 0;
    f.edit->OnChange = [&](TObject*) { ++changes; };

    f.Key(VK_DOWN, {ssAlt}); // the click key
    ASSERT_TRUE(f.edit->PopupVisible());
    EXPECT_TRUE(f.edit->PopupCalendar()->PoppedUp());
    EXPECT_EQ(Text(f.edit->PopupCalendar()->GetDate()), "31.1.2026");
    EXPECT_EQ(GetFocus(), f.edit->Handle());
    f.Key(VK_NEXT); // to the calendar: a month on, cut to February
    f.Key(VK_RIGHT);
    EXPECT_EQ(Text(f.edit->PopupCalendar()->GetDate()), "1.3.2026");
    EXPECT_EQ(f.edit->Text(), "31.01.2026");
    f.Type("\x1b"); // Escape: closed, nothing taken
    EXPECT_FALSE(f.edit->PopupVisible());
    EXPECT_FALSE(f.edit->PopupCalendar()->PoppedUp());
    EXPECT_EQ(f.edit->Text(), "31.01.2026");
    EXPECT_EQ(changes, 0);

    f.edit->Button()->SimulateClick(); // the glued button opens it again
    ASSERT_TRUE(f.edit->PopupVisible());
    f.Key(VK_LEFT);
    // Enter through the message loop, as typed: the popup takes it before the form sees a dialog key.
    PostMessageW(f.edit->Handle(), WM_KEYDOWN, VK_RETURN, 1); // the loop makes its character
    Application()->ProcessMessages();
    EXPECT_FALSE(f.edit->PopupVisible());
    EXPECT_EQ(f.edit->Text(), "30.01.2026");
    EXPECT_TRUE(f.edit->Modified());
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(f.form->dialogKeys, 0); // the popup used Enter up
    EXPECT_EQ(GetFocus(), f.edit->Handle());

    // A released day in the calendar takes it.
    f.edit->DropDown();
    TLocCalendar* cal = f.edit->PopupCalendar()->Calendar();
    const TRect r = cal->CellRect(3, 1); // 1 January 2026, a Thursday
    cal->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(r.Left + 2, r.Top + 2));
    cal->Perform(WM_LBUTTONUP, 0, MAKELPARAM(r.Left + 2, r.Top + 2));
    EXPECT_FALSE(f.edit->PopupVisible());
    EXPECT_EQ(f.edit->Text(), "01.01.2026");
    EXPECT_EQ(GetFocus(), f.edit->Handle());

    // OnAcceptDate may refuse the chosen date, or change it.
    bool refuse = true;
    f.edit->OnAcceptDate = [&](TObject*, TDateTime& d, bool& accept) {
        if (refuse)
            accept = false;
        else
            d = EncodeDate(2030, 6, 15);
    };
    f.edit->DropDown();
    f.Key(VK_RIGHT);
    f.Type("\r");
    EXPECT_EQ(f.edit->Text(), "01.01.2026");
    refuse = false;
    f.edit->DropDown();
    f.Type("\r");
    EXPECT_EQ(f.edit->Text(), "15.06.2030");
    f.edit->OnAcceptDate = nullptr;
    f.edit->SetDate(EncodeDate(2026, 1, 1));

    // Read-only: no popup; leaving the edit closes an open one without taking its value.
    f.edit->SetReadOnly(true);
    f.edit->DropDown();
    EXPECT_FALSE(f.edit->PopupVisible());
    f.edit->SetReadOnly(false);
    f.edit->DropDown();
    f.Key(VK_RIGHT);
    f.other->SetFocus();
    EXPECT_FALSE(f.edit->PopupVisible());
    EXPECT_EQ(f.edit->Text(), "01.01.2026");
}

TEST(LxDateEdit, LoadsFromFormData)
{
    ScopedFormatSettings czech{CzechFormatSettings()};
    FakeClock clock{EncodeDate(2026, 5, 20)};
    ScopedClock useClock{clock};
    Application();
    std::unique_ptr<TComponent> form(ReadComponentFromText("object Okno: TForm\n"
                                                           "  object Datum: TDateEdit\n"
                                                           "    Enabled = False\n"
                                                           "    DefaultToday = True\n"
                                                           "    DialogTitle = 'Vyberte datum'\n"
                                                           "    YearDigits = dyFour\n"
                                                           "    NumGlyphs = 2\n"
                                                           "    Weekends = [Sat, Sun]\n"
                                                           "  end\n"
                                                           "  object Volba: TComboEdit\n"
                                                           "    GlyphKind = gkEllipsis\n"
                                                           "    DirectInput = False\n"
                                                           "  end\n"
                                                           "end\n",
                                                           nullptr));
    auto* date = static_cast<TDateEdit*>(form->FindComponent("Datum"));
    auto* combo = static_cast<TComboEdit*>(form->FindComponent("Volba"));
    ASSERT_TRUE(date && combo);
    EXPECT_FALSE(date->Enabled());
    EXPECT_FALSE(date->Button()->Enabled());
    EXPECT_TRUE(date->DefaultToday());
    EXPECT_EQ(date->DialogTitle(), "Vyberte datum");
    EXPECT_EQ(date->EditMask(), "!99/99/9999;1; ");
    EXPECT_EQ(Text(date->GetDate()), "20.5.2026"); // empty, so today
    EXPECT_TRUE(date->PopupCalendar()->Calendar()->Weekends().Contains(Sat));
    EXPECT_EQ(combo->GlyphKind(), gkEllipsis);
    EXPECT_FALSE(combo->DirectInput());
    static_cast<TForm*>(form.release())->Free();
}

} // namespace
