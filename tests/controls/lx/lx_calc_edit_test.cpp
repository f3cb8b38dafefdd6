// The calculator edit under Wine with Czech separators: the calculator dropped down by its button and key,
// the calculator's keys typed into the edit, the result taken back within the edit's limits and decimals,
// Escape and clicks elsewhere leaving the value, and the focus kept in the edit throughout. Also what the
// number edits gained from the combo edit: the button, the click key and the dialog keys.
#include "controls/lx/lx_calc_edit.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/classes/formdata.h"
#include "platform/controls/application.h"
#include "platform/controls/forms.h"
#include "platform/controls/messages.h"
#include "platform/controls/testing.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/sysutils.h"
#include "platform/services/clipboard.h"

namespace {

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

struct CalcFixture {
    ScopedFormatSettings czech{CzechFormatSettings()};
    TKeyForm* form;
    TLxCalcEdit* edit;
    TEdit* other;
    int changes = 0;

    CalcFixture()
    {
        Application();
        form = new TKeyForm(nullptr);
        form->SetBounds(100, 100, 320, 240);
        edit = new TLxCalcEdit(form);
        edit->SetParent(form);
        edit->SetBounds(10, 10, 140, 21);
        edit->SetBeepOnError(false);
        other = new TEdit(form);
        other->SetParent(form);
        other->SetBounds(10, 180, 120, 21);
        form->Show();
        edit->SetFocus();
        edit->OnChange = [this](TObject*) { ++changes; };
    }
    ~CalcFixture() { delete form; }

    // Characters as the message loop brings them to the focused edit.
    void Type(const std::string& keys)
    {
        for (wchar_t ch : Utf8ToUtf16(keys))
            PostMessageW(edit->Handle(), WM_CHAR, ch, 1);
        Application()->ProcessMessages();
    }
    void ClickAt(HWND window, int x, int y)
    {
        SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    }
};

TEST(LxCalcEdit, CalculatorResultComesBackIntoTheEdit)
{
    struct Case {
        const char* name;
        std::string start; // typed into the edit first
        double min, max;
        std::string keys; // typed while the calculator is open
        bool open; // still open afterwards
        std::string shown; // the calculator's display at the end
        std::string text; // the edit's text at the end
        int changes;
    } cases[] = {
        {"Enter takes the result", "12,5", 0, 0, "*2\r", false, "25", "25", 1},
        {"\"=\" takes it", "", 0, 0, "7+3=", false, "10", "10", 1},
        {"percent takes it", "200", 0, 0, "+10%", false, "220", "220", 1},
        {"a dot is the decimal comma", "", 0, 0, "1.5*3=", false, "4,5", "4,5", 1},
        {"Escape leaves the value", "5", 0, 0, "*3\x1b", false, "3", "5", 0},
        {"the same number is no change", "8", 0, 0, "\r", false, "8", "8", 0},
        {"an error keeps it open", "1", 0, 0, "/0=\r", true, "Error", "1", 0},
        {"cleared after an error", "1", 0, 0, "/0=c4\r", false, "4", "4", 1},
        {"cut to the maximum", "60", 0, 100, "*2=", false, "120", "100", 1},
        {"cut to the decimal places", "1", 0, 0, "/3=", false, "0,333333333333333", "0,33", 1},
        {"letters do not reach the edit", "", 0, 0, "2xy*4=", false, "8", "8", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CalcFixture f;
        f.edit->SetMinValue(c.min);
        f.edit->SetMaxValue(c.max);
        f.Type(c.start);
        f.changes = 0;
        f.edit->SetModified(false);
        SimulateKey(f.edit, VK_DOWN, {ssAlt}); // the click key drops it down
        ASSERT_TRUE(f.edit->PopupVisible());
        EXPECT_EQ(f.edit->PopupCalculator()->GetPopupText(), c.start.empty() ? "0" : c.start);
        f.Type(c.keys);
        EXPECT_EQ(f.edit->PopupVisible(), c.open);
        EXPECT_EQ(f.edit->PopupCalculator()->PoppedUp(), c.open);
        EXPECT_EQ(f.edit->PopupCalculator()->GetPopupText(), c.shown);
        EXPECT_EQ(f.edit->Text(), c.text);
        EXPECT_EQ(f.changes, c.changes);
        EXPECT_EQ(f.edit->Modified(), c.changes > 0);
        EXPECT_EQ(GetFocus(), f.edit->Handle());
        EXPECT_EQ(f.form->dialogKeys, 0); // Enter and Escape went to the calculator
    }
}

TEST(LxCalcEdit, ButtonAndMouseOpenAndCloseWithoutTakingTheFocus)
{
    CalcFixture f;
    f.Type("40");
    int clicks = 0;
    f.edit->OnButtonClick = [&](TObject*) { ++clicks; };
    f.edit->Button()->SimulateClick();
    ASSERT_TRUE(f.edit->PopupVisible());
    EXPECT_EQ(clicks, 1);
    // No typing into the edit while it is open (its own read-only is not set).
    EXPECT_FALSE(f.edit->ReadOnly());
    EXPECT_NE(GetWindowLongW(f.edit->Handle(), GWL_STYLE) & ES_READONLY, 0);

    // Keys of the calculator clicked with the mouse; the focus stays in the edit.
    TLocCalculator* calc = f.edit->PopupCalculator()->Calculator();
    for (wchar_t key : std::wstring(L"+2")) {
        TCalcButton* b = calc->ButtonForKey(key);
        f.ClickAt(calc->Handle(), b->Left() + b->Width() / 2, b->Top() + b->Height() / 2);
    }
    EXPECT_EQ(f.edit->PopupCalculator()->GetPopupText(), "2");
    EXPECT_EQ(GetFocus(), f.edit->Handle());

    // The button again closes it taking the number shown; the edit takes typing again.
    f.edit->Button()->SimulateClick();
    EXPECT_FALSE(f.edit->PopupVisible());
    EXPECT_EQ(f.edit->Text(), "2");
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(GetWindowLongW(f.edit->Handle(), GWL_STYLE) & ES_READONLY, 0);

    // A click into the edit closes it without taking anything.
    f.edit->DropDown();
    f.Type("*10");
    f.ClickAt(f.edit->Handle(), 5, 5);
    EXPECT_FALSE(f.edit->PopupVisible());
    EXPECT_EQ(f.edit->Text(), "2");

    // Leaving the edit does the same.
    f.edit->DropDown();
    f.Type("*10");
    f.other->SetFocus();
    EXPECT_FALSE(f.edit->PopupVisible());
    EXPECT_EQ(f.edit->Text(), "2");

    // Read-only: no calculator.
    f.edit->SetFocus();
    f.edit->SetReadOnly(true);
    f.edit->DropDown();
    EXPECT_FALSE(f.edit->PopupVisible());
}

TEST(LxCalcEdit, NumberEditsKeepTheirRulesOnTheComboEdit)
{
    CalcFixture f;
    // Typing is still filtered while the calculator is shut, and Enter goes to the form, not into the text.
    f.Type("12a,345\r");
    EXPECT_EQ(f.edit->Text(), "12,34");
    EXPECT_EQ(f.form->dialogKeys, 1);
    // Escape gives back the editing text of the value.
    f.edit->SetValue(3);
    f.Type("99\x1b");
    EXPECT_EQ(f.edit->Text(), "3");

    // The plain number edit has the button but nothing drops down; the currency edit has no button.
    auto* num = new TCustomNumEdit(f.form);
    num->SetParent(f.form);
    num->SetBounds(10, 60, 140, 21);
    auto* money = new TCurrencyEdit(f.form);
    money->SetParent(f.form);
    money->SetBounds(10, 100, 140, 21);
    EXPECT_EQ(num->ButtonWidth(), 20);
    EXPECT_EQ(num->GlyphKind(), gkDefault);
    EXPECT_EQ(num->NumGlyphs(), 2);
    EXPECT_EQ(money->ButtonWidth(), 0);
    int numClicks = 0, moneyClicks = 0;
    num->OnButtonClick = [&](TObject*) { ++numClicks; };
    money->OnButtonClick = [&](TObject*) { ++moneyClicks; };
    num->SetFocus();
    SimulateKey(num, VK_DOWN, {ssAlt});
    money->SetFocus();
    SimulateKey(money, VK_DOWN, {ssAlt});
    EXPECT_EQ(numClicks, 1);
    EXPECT_FALSE(num->PopupVisible());
    EXPECT_EQ(moneyClicks, 0);

    // The editing text keeps the published alignment, grouped while typed or not, so it does not jump sides.
    EXPECT_NE(GetWindowLongW(num->Handle(), GWL_STYLE) & ES_RIGHT, 0);
    num->SetFormatOnEditing(true);
    EXPECT_NE(GetWindowLongW(num->Handle(), GWL_STYLE) & ES_RIGHT, 0);
    num->SetFormatOnEditing(false);
    EXPECT_NE(GetWindowLongW(num->Handle(), GWL_STYLE) & ES_RIGHT, 0);

    // DirectInput off: neither typing nor pasting reaches the text.
    num->SetDirectInput(false);
    num->SetValue(5);
    Clipboard()->SetAsText("7");
    num->Perform(WM_PASTE);
    EXPECT_EQ(num->Text(), "5");
}

TEST(LxCalcEdit, LoadsFromFormData)
{
    ScopedFormatSettings czech{CzechFormatSettings()};
    Application();
    std::unique_ptr<TComponent> form(ReadComponentFromText("object Okno: TForm\n"
                                                           "  object CelCastka: TLxCalcEdit\n"
                                                           "    Left = 8\n"
                                                           "    Top = 8\n"
                                                           "    Width = 121\n"
                                                           "    Height = 21\n"
                                                           "    AutoSize = False\n"
                                                           "    NumGlyphs = 2\n"
                                                           "    MaxValue = 1000000\n"
                                                           "    Value = 1250.5\n"
                                                           "    ButtonHint = 'Kalkulačka'\n"
                                                           "  end\n"
                                                           "  object PO: TCurrencyEdit\n"
                                                           "    Enabled = False\n"
                                                           "    Value = 99\n"
                                                           "  end\n"
                                                           "end\n",
                                                           nullptr));
    auto* calc = static_cast<TLxCalcEdit*>(form->FindComponent("CelCastka"));
    auto* money = static_cast<TCurrencyEdit*>(form->FindComponent("PO"));
    ASSERT_TRUE(calc && money);
    EXPECT_DOUBLE_EQ(calc->Value(), 1250.5);
    EXPECT_EQ(calc->DisplayText(), "1\u00A0250,5");
    EXPECT_EQ(calc->ButtonHint(), "Kalkulačka");
    EXPECT_NE(calc->PopupCalculator(), nullptr);
    EXPECT_EQ(money->DisplayText(), "99,00 Kč");
    EXPECT_FALSE(money->Button()->Enabled());
    static_cast<TForm*>(form.release())->Free();
}

} // namespace
