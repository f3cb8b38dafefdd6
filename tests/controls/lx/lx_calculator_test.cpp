// The calculator panel and its popup under Wine: typed keys press the keys, mouse clicks on the keys, the real
// clipboard, the beep through the system service, and a popup that closes on a result without taking the focus.
#include "controls/lx/lx_calculator.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/controls/application.h"
#include "platform/controls/forms.h"
#include "platform/controls/stdctrls.h"
#include "platform/rtl/sysutils.h"
#include "platform/services/clipboard.h"
#include "platform/services/recording_fakes.h"

namespace {

struct PanelFixture {
    ScopedFormatSettings czech{CzechFormatSettings()};
    TRecordingSystem system;
    TScopedSystemService installed{system};
    TForm* form;
    TCalculatorPanel* panel;
    TLabel* label;

    PanelFixture()
    {
        Application();
        form = new TForm(nullptr);
        form->SetBounds(0, 0, 300, 200);
        panel = new TCalculatorPanel(form);
        panel->SetParent(form);
        label = new TLabel(form);
        label->SetParent(form);
        label->SetLeft(120);
        panel->SetDisplayLabel(label);
        form->HandleNeeded();
    }
    ~PanelFixture() { delete form; }

    void Type(const std::wstring& keys)
    {
        for (wchar_t k : keys) {
            wchar_t key = k;
            panel->KeyPress(key);
        }
    }
    // A left click in the middle of a key, through the panel's window like a real click.
    void Click(wchar_t key)
    {
        TCalcButton* b = panel->ButtonForKey(key);
        ASSERT_NE(b, nullptr);
        const LPARAM at = MAKELPARAM(b->Left() + b->Width() / 2, b->Top() + b->Height() / 2);
        panel->Perform(WM_LBUTTONDOWN, MK_LBUTTON, at);
        panel->Perform(WM_LBUTTONUP, 0, at);
    }
};

TEST(LxCalculatorPanel, PopupLayoutKeysAndColours)
{
    PanelFixture f;
    EXPECT_EQ(f.panel->Width(), 98);
    EXPECT_EQ(f.panel->Height(), 124);
    ASSERT_EQ(f.panel->Buttons().size(), 19u);
    struct Case {
        wchar_t key;
        int kind, x, y, width;
        TColor color;
    } cases[] = {
        {L'0', 1, 6, 75, 21, clBtnText},   {L'9', 10, 52, 6, 21, clBtnText},  {L'_', 11, 52, 75, 21, clBtnText},
        {L'.', 12, 29, 75, 21, clBtnText}, {L'/', 13, 75, 6, 21, clPurple},   {L'+', 16, 75, 75, 21, clPurple},
        {L'=', 20, 52, 98, 44, clPurple},  {L'\b', 21, 29, 98, 21, clMaroon}, {L'C', 22, 6, 98, 21, clMaroon},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        TCalcButton* b = f.panel->ButtonForKey(c.key);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->Kind(), c.kind);
        EXPECT_EQ(b->Tag(), c.kind - 1);
        EXPECT_EQ(b->BoundsRect(), Bounds(c.x, c.y, c.width, 21));
        EXPECT_EQ(b->Font()->Color(), c.color);
        EXPECT_TRUE(b->Font()->Style().Contains(fsBold));
    }
    EXPECT_EQ(f.panel->ButtonForKey(L'.')->Caption(), ",");
    EXPECT_EQ(f.panel->ButtonForKey(L'Q'), nullptr); // no square root key in the popup layout
    // The parent font taken over again keeps the colours by kind.
    f.panel->Font()->SetSize(12);
    EXPECT_EQ(f.panel->ButtonForKey(L'*')->Font()->Color(), clPurple);
    EXPECT_EQ(f.panel->ButtonForKey(L'*')->Font()->Size(), 12);
}

TEST(LxCalculatorPanel, TypedKeysAndClicksReachTheEngine)
{
    PanelFixture f;
    int results = 0;
    f.panel->OnResult = [&](TObject*) { ++results; };
    f.Type(L"12,5*2\r"); // "," is the separator, Enter is "="
    EXPECT_EQ(f.panel->DisplayText(), "25");
    EXPECT_EQ(f.label->Caption(), "25");
    EXPECT_EQ(results, 1);
    f.Type(L"\x1b"
           L"9q"); // Escape clears; Q has no key and goes straight to the engine
    EXPECT_EQ(f.panel->DisplayText(), "3");

    f.Click(L'C');
    f.Click(L'7');
    f.Click(L'+');
    f.Click(L'8');
    f.Click(L'=');
    EXPECT_EQ(f.panel->DisplayText(), "15");
    EXPECT_EQ(results, 2);

    // Division by zero: the error state with a beep; keys but clear are refused.
    f.Type(L"/0=");
    EXPECT_EQ(f.panel->DisplayText(), "Error");
    EXPECT_EQ(f.label->Caption(), "Error");
    f.Click(L'5');
    EXPECT_EQ(f.panel->DisplayText(), "Error");
    ASSERT_EQ(f.system.Calls().size(), 1u);
    EXPECT_EQ(f.system.Calls()[0], "Beep 0x0");
    f.Click(L'C');
    EXPECT_EQ(f.panel->DisplayText(), "0");
    f.panel->SetBeepOnError(false);
    f.Type(L"1/0=");
    EXPECT_EQ(f.system.Calls().size(), 1u);
}

TEST(LxCalculatorPanel, CopyAndPasteThroughTheClipboard)
{
    PanelFixture f;
    f.Type(L"42,5");
    f.panel->CalcKey(TCalcEngine::kCopy);
    EXPECT_EQ(Clipboard()->AsText(), "42,5");
    Clipboard()->SetAsText("1\u00A0Kč"); // no grouping: the no-break space is not a digit
    f.panel->CalcKey(TCalcEngine::kPaste);
    EXPECT_EQ(f.panel->DisplayText(), "0");
    Clipboard()->SetAsText(" 12,5 Kč ");
    f.panel->CalcKey(TCalcEngine::kPaste);
    EXPECT_EQ(f.panel->DisplayText(), "12,5");
}

TEST(LxPopupCalculator, ValueExchangeAndCloseOnResultWithoutTakingTheFocus)
{
    ScopedFormatSettings czech{CzechFormatSettings()};
    Application();
    TForm* form = new TForm(nullptr);
    form->SetBounds(100, 100, 300, 200);
    auto* edit = new TEdit(form);
    edit->SetParent(form);
    form->Show();
    edit->SetFocus();
    auto* popup = new TPopupCalculator(edit);
    SetupPopupCalculator(popup, 1, false);
    EXPECT_EQ(popup->Calculator()->Precision(), 2);
    SetupPopupCalculator(popup, 15, true);
    EXPECT_FALSE(popup->Calculator()->CanFocus());
    EXPECT_FALSE(popup->Calculator()->TabStop());

    struct Case {
        const char* value;
        const char* shown;
    } values[] = {{"", "0"}, {"12,5", "12,5"}, {"abc", "0"}, {" -3 ", "-3"}};
    for (const Case& c : values) {
        SCOPED_TRACE(c.value);
        popup->SetValue(c.value);
        EXPECT_EQ(popup->GetPopupText(), c.shown);
    }

    int closes = 0;
    bool accepted = false;
    popup->OnCloseUp = [&](bool accept) {
        ++closes;
        accepted = accept;
    };
    popup->SetValue("200");
    popup->ShowAt(120, 160);
    ASSERT_TRUE(popup->PoppedUp());
    const DWORD style = GetWindowLongW(popup->Calculator()->Handle(), GWL_STYLE);
    EXPECT_EQ(style & (WS_DISABLED | WS_TABSTOP), 0u);
    // A click on a key of the shown popup leaves the focus in the edit.
    TCalcButton* plus = popup->Calculator()->ButtonForKey(L'+');
    const LPARAM at = MAKELPARAM(plus->Left() + 5, plus->Top() + 5);
    popup->Calculator()->Perform(WM_LBUTTONDOWN, MK_LBUTTON, at);
    popup->Calculator()->Perform(WM_LBUTTONUP, 0, at);
    EXPECT_EQ(GetFocus(), edit->Handle());
    for (wchar_t k : std::wstring(L"10%")) {
        wchar_t key = k;
        popup->KeyPress(key);
    }
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(accepted);
    EXPECT_FALSE(popup->PoppedUp());
    EXPECT_DOUBLE_EQ(popup->GetNumber(), 220);
    EXPECT_EQ(GetFocus(), edit->Handle());

    // A result in error leaves the popup open; its value is 0.
    popup->ShowAt(120, 160);
    for (wchar_t k : std::wstring(L"1/0=")) {
        wchar_t key = k;
        popup->KeyPress(key);
    }
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(popup->PoppedUp());
    popup->Calculator()->SetBeepOnError(false);
    EXPECT_EQ(popup->GetNumber(), 0);
    popup->CloseUp(false);
    EXPECT_FALSE(accepted);
    delete form;
}

} // namespace
