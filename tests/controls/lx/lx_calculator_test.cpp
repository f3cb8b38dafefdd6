// The calculator panel and its popup under Wine: typed keys press the keys, mouse clicks on the keys, the real
// clipboard, the beep through the system service, and a popup that closes on a result without taking the focus.
#include "controls/lx/lx_calculator.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/controls/application.h"
#include "platform/controls/forms.h"
#include "platform/controls/stdctrls.h"
#include "platform/rtl/sysutils.h"
#include "platform/services/clipboard.h"
#include "platform/services/recording_fakes.h"

namespace {

// Builds a form holding a popup-layout panel and a label set as its display label. Members are
// built in declaration order, so the Czech settings and the installed recording service exist
// before the form and outlive it: the destructor body deletes the form before they are torn down.
struct PanelFixture {
    // The Czech settings make "," the decimal separator, which the typed "12,5" and the expected
    // "42,5" rely on.
    ScopedFormatSettings czech{CzechFormatSettings()};
    TRecordingSystem system;
    // The recording system is installed for the fixture's lifetime, so a beep becomes an entry in
    // system.Calls() instead of a sound; it must be declared after system.
    TScopedSystemService installed{system};
    TForm* form;
    TCalculatorPanel* panel;
    TLabel* label;

    PanelFixture()
    {
        Application();
        form = new TForm(nullptr);
        form->SetBounds(0, 0, 300, 200);
        // With only an owner given, the panel takes the popup layout, the one with 19 keys; the
        // dialog tests pass calcDialog instead.
        panel = new TCalculatorPanel(form);
        panel->SetParent(form);
        label = new TLabel(form);
        label->SetParent(form);
        label->SetLeft(120);
        // From here on, the label's caption follows the display, as the second test checks after
        // each result.
        panel->SetDisplayLabel(label);
        // The windows must exist before Perform can deliver mouse messages that the panel
        // hit-tests against its keys.
        form->HandleNeeded();
    }
    ~PanelFixture() { delete form; }

    // Each character goes through KeyPress on its own, copied into a local because KeyPress takes
    // the key by reference.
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
        // The key's bounds are in the panel's client coordinates, so its centre is what the panel
        // receives; for '0' at (6,75), 21 by 21, that is (16,85).
        const LPARAM at = MAKELPARAM(b->Left() + b->Width() / 2, b->Top() + b->Height() / 2);
        panel->Perform(WM_LBUTTONDOWN, MK_LBUTTON, at);
        panel->Perform(WM_LBUTTONUP, 0, at);
    }
};

// Keys step by 23 pixels (21 wide plus a gap of 2): columns at 6, 29, 52 and 75, and rows down to
// 98. '=' spans two columns, 44 = 21 + 2 + 21, and 75 + 21 + 2 gives the width of 98.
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
        // In this layout, each key's tag is its kind less one.
        EXPECT_EQ(b->Tag(), c.kind - 1);
        EXPECT_EQ(b->BoundsRect(), Bounds(c.x, c.y, c.width, 21));
        EXPECT_EQ(b->Font()->Color(), c.color);
        EXPECT_TRUE(b->Font()->Style().Contains(fsBold));
    }
    // The decimal key takes the Czech separator as its caption, while its typed key stays '.'.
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
    // OnResult counts the results, so each '=' can be checked to fire it once.
    f.panel->OnResult = [&](TObject*) { ++results; };
    // 12,5 times 2 gives 25, shown in the display and in the label.
    f.Type(L"12,5*2\r"); // "," is the separator, Enter is "="
    EXPECT_EQ(f.panel->DisplayText(), "25");
    EXPECT_EQ(f.label->Caption(), "25");
    EXPECT_EQ(results, 1);
    f.Type(L"\x1b"
           L"9q"); // Escape clears; Q has no key and goes straight to the engine
    // After the clear, the engine turns the 9 into 3.
    EXPECT_EQ(f.panel->DisplayText(), "3");

    // The clicks go through the panel's window like the typed keys; C first clears the 3, then 7 +
    // 8 = 15.
    f.Click(L'C');
    f.Click(L'7');
    f.Click(L'+');
    f.Click(L'8');
    f.Click(L'=');
    EXPECT_EQ(f.panel->DisplayText(), "15");
    // A clicked '=' fires OnResult just as a typed Enter does, bringing the count to 2.
    EXPECT_EQ(results, 2);

    // Division by zero: the error state with a beep; keys but clear are refused.
    f.Type(L"/0=");
    EXPECT_EQ(f.panel->DisplayText(), "Error");
    EXPECT_EQ(f.label->Caption(), "Error");
    f.Click(L'5');
    EXPECT_EQ(f.panel->DisplayText(), "Error");
    // The error caused exactly one system call, the beep, recorded with a zero argument.
    ASSERT_EQ(f.system.Calls().size(), 1u);
    EXPECT_EQ(f.system.Calls()[0], "Beep 0x0");
    f.Click(L'C');
    EXPECT_EQ(f.panel->DisplayText(), "0");
    // With beeping off, a second division by zero adds no call, so the count stays at 1.
    f.panel->SetBeepOnError(false);
    f.Type(L"1/0=");
    EXPECT_EQ(f.system.Calls().size(), 1u);
}

TEST(LxCalculatorPanel, CopyAndPasteThroughTheClipboard)
{
    PanelFixture f;
    f.Type(L"42,5");
    f.panel->CalcKey(TCalcEngine::kCopy);
    // Copy puts the display text on the clipboard, with the Czech comma.
    EXPECT_EQ(Clipboard()->AsText(), "42,5");
    Clipboard()->SetAsText("1\u00A0Kč"); // no grouping: the no-break space is not a digit
    f.panel->CalcKey(TCalcEngine::kPaste);
    // The refused text does not leave the earlier 42,5 in place; the display reads 0.
    EXPECT_EQ(f.panel->DisplayText(), "0");
    // Surrounding spaces and a trailing currency word are accepted, leaving 12,5.
    Clipboard()->SetAsText(" 12,5 Kč ");
    f.panel->CalcKey(TCalcEngine::kPaste);
    EXPECT_EQ(f.panel->DisplayText(), "12,5");
}

TEST(LxCalculatorPanel, DialogLayoutKeysAndPictures)
{
    ScopedFormatSettings czech{CzechFormatSettings()};
    Application();
    std::unique_ptr<TForm> form(new TForm(nullptr));
    // calcDialog selects the larger layout, with 28 keys, memory keys and picture keys.
    auto* panel = new TCalculatorPanel(form.get(), calcDialog);
    panel->SetParent(form.get());
    EXPECT_EQ(panel->Width(), 240);
    EXPECT_EQ(panel->Height(), 129);
    ASSERT_EQ(panel->Buttons().size(), 28u);
    struct Case {
        int kind, x, y, width;
        const char* caption;
        bool glyph;
        TColor color;
    } cases[] = {
        {1, 47, 104, 36, "0", false, clBtnText},  {10, 123, 32, 36, "9", false, clBtnText},
        {11, 85, 104, 36, "", true, clBtnText},   {12, 123, 104, 36, ",", false, clBtnText},
        {13, 161, 32, 36, "/", false, clPurple},  {14, 161, 56, 36, "", true, clPurple},
        {17, 199, 32, 36, "sqrt", false, clNavy}, {19, 199, 80, 36, "1/x", false, clNavy},
        {21, 145, 6, 44, "<-", false, clMaroon},  {22, 191, 6, 44, "C", false, clMaroon},
        {23, 5, 104, 36, "MP", false, clNavy},    {26, 5, 32, 36, "MC", false, clNavy},
        {27, 47, 6, 36, "", true, clBtnText},     {28, 85, 6, 36, "", true, clBtnText},
    };
    // Keys are found by kind because some have no typed key. Every key here is 22 high; the keys
    // with pictures (kinds 11, 14, 27, 28) have empty captions; kinds up to 22 carry kind less one
    // as their tag and the rest carry -1.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        TCalcButton* b = panel->ButtonOfKind(c.kind);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->BoundsRect(), Bounds(c.x, c.y, c.width, 22));
        EXPECT_EQ(b->Caption(), c.caption);
        EXPECT_EQ(!b->Glyph()->Empty(), c.glyph);
        EXPECT_EQ(b->Font()->Color(), c.color);
        EXPECT_EQ(b->Tag(), c.kind <= 22 ? c.kind - 1 : -1);
    }
    // The memory indicator sits at the left edge, 34 by 20.
    ASSERT_NE(panel->MemoryPanel(), nullptr);
    EXPECT_EQ(panel->MemoryPanel()->BoundsRect().Left, 6);
    EXPECT_EQ(panel->MemoryPanel()->Width(), 34);
    EXPECT_EQ(panel->MemoryPanel()->Height(), 20);

    // The six pictures: each cell drawn, its bottom row left transparent, no two alike.
    std::unique_ptr<TBitmap> cells = CalcButtonsBitmap();
    // The pictures form one strip of six 14 by 14 cells side by side.
    ASSERT_EQ(cells->Width(), 6 * 14);
    ASSERT_EQ(cells->Height(), 14);
    // The bottom-left pixel of the first cell is taken as the transparent colour for all six
    // cells.
    const TColor clear = cells->Canvas()->Pixel(0, 13);
    std::vector<std::string> drawn;
    for (int cell = 0; cell < 6; ++cell) {
        SCOPED_TRACE(cell);
        std::string mask;
        // Each cell becomes a 196-character mask, row by row, '.' for transparent; its last 14
        // characters, from 13 * 14 on, are the bottom row.
        for (int y = 0; y < 14; ++y)
            for (int x = 0; x < 14; ++x)
                mask += cells->Canvas()->Pixel(cell * 14 + x, y) == clear ? '.' : '#';
        EXPECT_NE(mask.find('#'), std::string::npos);
        EXPECT_EQ(mask.substr(13 * 14), std::string(14, '.'));
        // Each mask is compared with all earlier ones, so no two cells are alike.
        for (const std::string& other : drawn)
            EXPECT_NE(mask, other);
        drawn.push_back(mask);
    }
}

TEST(LxCalculatorPanel, MemoryConfirmAndCancelKeys)
{
    ScopedFormatSettings czech{CzechFormatSettings()};
    TRecordingSystem system;
    TScopedSystemService installed{system};
    Application();
    std::unique_ptr<TForm> form(new TForm(nullptr));
    auto* panel = new TCalculatorPanel(form.get(), calcDialog);
    panel->SetParent(form.get());
    // The handle is needed before the click lambda can send mouse messages.
    form->HandleNeeded();
    int confirms = 0, cancels = 0;
    panel->OnConfirm = [&](TObject*) { ++confirms; };
    panel->OnCancel = [&](TObject*) { ++cancels; };
    // A click in the middle of a key of a kind, through the panel's window.
    auto click = [&](int kind) {
        TCalcButton* b = panel->ButtonOfKind(kind);
        const LPARAM at = MAKELPARAM(b->Left() + b->Width() / 2, b->Top() + b->Height() / 2);
        panel->Perform(WM_LBUTTONDOWN, MK_LBUTTON, at);
        panel->Perform(WM_LBUTTONUP, 0, at);
    };
    auto type = [&](const std::wstring& keys) {
        for (wchar_t k : keys) {
            wchar_t key = k;
            panel->KeyPress(key);
        }
    };
    // These kinds match the dialog table: 23 and 26 are the captions MP and MC, and 27 and 28 are
    // the two picture keys.
    enum { MP = 23, MS = 24, MR = 25, MC = 26, Confirm = 27, Cancel = 28 };
    // The memory indicator reads "M" while memory is not zero. Trace: 5 MS stores 5, 3 MP adds to
    // give 8, "+" MR recalls 8, and "=" gives 3 + 8 = 11. In error, MS and MP are refused but MC
    // still empties memory; after "c7", MR recalls the 0.
    struct Step {
        const wchar_t* keys; // typed first
        int kind; // then this key clicked (0: none)
        const char* display;
        double memory;
        const char* label;
    } steps[] = {
        {L"5", MS, "5", 5, "M"},        {L"3", MP, "3", 8, "M"},   {L"+", MR, "8", 8, "M"},
        {L"=", 0, "11", 8, "M"}, // 3 + the recalled 8
        {L"1/0=", MS, "Error", 8, "M"}, // no memory key acts in error but clear
        {L"", MP, "Error", 8, "M"},     {L"", MC, "Error", 0, ""}, {L"c7", MR, "0", 0, ""},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        const Step& s = steps[i];
        type(s.keys);
        if (s.kind)
            click(s.kind);
        EXPECT_EQ(panel->DisplayText(), s.display);
        EXPECT_EQ(panel->Engine().Memory(), s.memory);
        EXPECT_EQ(panel->MemoryLabel()->Caption(), s.label);
    }

    // Confirm in error only beeps; otherwise it fires. Cancel always fires.
    type(L"1/0=");
    // The calls so far are counted, so the confirm's beep can be seen as exactly one more.
    const size_t beeps = system.Calls().size();
    click(Confirm);
    EXPECT_EQ(confirms, 0);
    EXPECT_EQ(system.Calls().size(), beeps + 1);
    // After clearing, 12,50 is typed; the confirm rewrites the display as 12,5.
    type(L"c12,50");
    click(Confirm);
    EXPECT_EQ(confirms, 1);
    EXPECT_EQ(panel->DisplayText(), "12,5"); // shown again as a number
    click(Cancel);
    EXPECT_EQ(cancels, 1);

    // Without the 3D look the keys and the memory indicator go flat.
    panel->SetCtl3DLook(false);
    // Without the 3D look, the keys take the bsWin31 style and the indicator drops its inner bevel
    // for a single border.
    EXPECT_EQ(panel->ButtonOfKind(MS)->Style(), bsWin31);
    EXPECT_EQ(panel->MemoryPanel()->BevelInner(), bvNone);
    EXPECT_EQ(panel->MemoryPanel()->BorderStyle(), bsSingle);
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
    // A precision of 1 comes out as 2. The second call, with true, leaves the calculator unable to
    // take the focus and without a tab stop.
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
    // OnCloseUp records how often the popup closed and whether the value was accepted.
    popup->OnCloseUp = [&](bool accept) {
        ++closes;
        accepted = accept;
    };
    popup->SetValue("200");
    popup->ShowAt(120, 160);
    ASSERT_TRUE(popup->PoppedUp());
    const DWORD style = GetWindowLongW(popup->Calculator()->Handle(), GWL_STYLE);
    // The calculator's window is neither disabled nor a tab stop: it receives clicks while
    // CanFocus stays false.
    EXPECT_EQ(style & (WS_DISABLED | WS_TABSTOP), 0u);
    // A click on a key of the shown popup leaves the focus in the edit.
    TCalcButton* plus = popup->Calculator()->ButtonForKey(L'+');
    // A point 5 pixels inside the '+' key's top-left corner.
    const LPARAM at = MAKELPARAM(plus->Left() + 5, plus->Top() + 5);
    popup->Calculator()->Perform(WM_LBUTTONDOWN, MK_LBUTTON, at);
    popup->Calculator()->Perform(WM_LBUTTONUP, 0, at);
    EXPECT_EQ(GetFocus(), edit->Handle());
    // 200 + 10% comes to 220. The percent key yields a result, and the result closes the popup
    // with accept set to true.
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
    // A division by zero is a result in error, so the popup stays open and OnCloseUp does not fire
    // again.
    for (wchar_t k : std::wstring(L"1/0=")) {
        wchar_t key = k;
        popup->KeyPress(key);
    }
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(popup->PoppedUp());
    popup->Calculator()->SetBeepOnError(false);
    EXPECT_EQ(popup->GetNumber(), 0);
    // An explicit close without accepting clears the flag that the handler set.
    popup->CloseUp(false);
    EXPECT_FALSE(accepted);
    // Deleting the form also deletes the edit, which was given to the popup as its owner.
    delete form;
}

} // namespace
