// TEditAndDial: the layout, the calls the telephony service receives from the button and the shortcut (the
// number as typed), a missing service reaching the application, and the standard glyph.
#include "controls/misc/edit_and_dial.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/controls/application.h"
#include "platform/controls/forms.h"
#include "platform/services/clipboard.h"
#include "platform/services/recording_fakes.h"
#include "platform/services/service_errors.h"

namespace {

using TCall = TRecordingTelephony::TCall;

TEST(EditAndDial, LayoutKeepsTheButtonAtTheRightEdge)
{
    struct Case {
        int width, height;
        int wantHeight;
        TRect edit, button;
    };
    const Case cases[] = {
        {121, 10, 24, Rect(0, 0, 91, 24), Rect(97, 0, 121, 24)},
        {181, 24, 24, Rect(0, 0, 151, 24), Rect(157, 0, 181, 24)},
        {200, 40, 40, Rect(0, 0, 170, 40), Rect(176, 0, 200, 40)},
        {20, 24, 24, Rect(0, 0, 0, 24), Rect(-4, 0, 20, 24)}, // too narrow for an edit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        const TEditAndBtnLayout l = LayoutEditAndBtn(c.width, c.height);
        EXPECT_EQ(l.Height, c.wantHeight);
        EXPECT_EQ(l.Edit, c.edit);
        EXPECT_EQ(l.Button, c.button);
    }
    // The control applies it on every size change.
    Application();
    TForm* form = new TForm(nullptr);
    auto* dial = new TEditAndDial(form);
    dial->SetParent(form);
    EXPECT_EQ(dial->Width(), 121);
    dial->SetHeight(10);
    EXPECT_EQ(dial->Height(), 24);
    EXPECT_EQ(dial->Edit()->BoundsRect(), Rect(0, 0, 91, 24));
    EXPECT_EQ(dial->Button()->BoundsRect(), Rect(97, 0, 121, 24));
    form->Free();
}

// A telephone book's dial field on a shown form, the telephony fake installed.
struct DialFixture {
    TRecordingTelephony telephony;
    TScopedTelephonyService installed{telephony};
    TForm* form = nullptr;
    TEditAndDial* dial = nullptr;

    DialFixture()
    {
        Application();
        form = new TForm(nullptr);
        form->SetCaption("Telefonní seznam");
        form->SetBounds(80, 80, 300, 120);
        dial = new TEditAndDial(form);
        dial->SetParent(form);
        dial->SetBounds(10, 10, 181, 24);
        form->Show();
        Application()->ProcessMessages();
    }
    ~DialFixture()
    {
        BYTE keys[256] = {};
        SetKeyboardState(keys);
        form->Free();
    }
    // A left click on the button, through the control's window.
    void ClickButton()
    {
        const LPARAM at = MAKELPARAM(dial->Width() - 12, 12);
        SendMessageW(dial->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageW(dial->Handle(), WM_LBUTTONUP, 0, at);
        Application()->ProcessMessages();
    }
    // Key with Ctrl held (or not) pressed in the edit; Char, when given, is the character it types.
    void PressInEdit(WORD Key, bool Ctrl, wchar_t Char = 0)
    {
        BYTE keys[256] = {};
        if (Ctrl)
            keys[VK_CONTROL] = 0x80;
        SetKeyboardState(keys);
        SendMessageW(dial->Edit()->Handle(), WM_KEYDOWN, Key, 1);
        if (Char)
            SendMessageW(dial->Edit()->Handle(), WM_CHAR, Char, 1);
        SendMessageW(dial->Edit()->Handle(), WM_KEYUP, Key, 0xC0000001);
        BYTE none[256] = {};
        SetKeyboardState(none);
    }
};

TEST(EditAndDial, TheButtonDialsTheNumberWithTheCalledParty)
{
    DialFixture f;
    f.dial->SetText("02 / 2491-1234");
    std::vector<TObject*> senders;
    f.dial->BeforeDial = [&](TObject* sender, std::string& party) {
        senders.push_back(sender);
        party = "Novák Jan";
    };
    f.ClickButton();
    f.dial->BeforeDial = nullptr;
    f.dial->SetText("");
    f.ClickButton(); // an empty number is still asked for: the dialler lets the user type it
    EXPECT_EQ(f.telephony.Calls(),
              (std::vector<TCall>{{"02 / 2491-1234", "", "Novák Jan", ""}, {"", "", "", ""}})); // as typed
    EXPECT_EQ(senders, std::vector<TObject*>{f.dial});
    EXPECT_EQ(f.dial->Text(), "");
}

TEST(EditAndDial, TheShortcutDialsTheTextAsTyped)
{
    DialFixture f;
    std::vector<std::string> keys;
    f.dial->OnKeyDown = [&](TObject* sender, WORD& key, TShiftState) {
        keys.push_back((sender == f.dial ? "dial " : "other ") + std::to_string(key));
    };
    f.dial->SetText("603 111 222");

    // Ctrl+V, the telephone book's shortcut, dials; the key then goes on to the edit.
    f.dial->SetButtonShortCut(ShortCut('V', {ssCtrl}));
    f.PressInEdit('V', true);
    f.PressInEdit('V', false); // without Ctrl it is no shortcut
    f.dial->SetButtonShortCut(ShortCut('D', {ssCtrl}));
    f.PressInEdit('D', true);
    EXPECT_EQ(f.telephony.Calls(), (std::vector<TCall>{{"603 111 222", "", "", ""}, {"603 111 222", "", "", ""}}));
    EXPECT_EQ(keys, (std::vector<std::string>{"dial 86", "dial 86", "dial 68"}));
}

TEST(EditAndDial, AMissingOrRefusingServiceIsShownToTheUser)
{
    struct Case {
        const char* name;
        bool missing;
        long result;
        std::string message;
    };
    const Case cases[] = {
        {"no telephony library", true, 0, ServiceTexts::TapiMissing},
        {"no dialler running", false, -2, ServiceTexts::TapiNoRecipient},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DialFixture f;
        f.telephony.SetMissing(c.missing);
        f.telephony.SetResult(c.result);
        f.dial->SetText("602 123 456");
        std::vector<std::string> shown;
        TExceptionEvent saved = Application()->OnException;
        Application()->OnException = [&](TObject*, const std::exception& e) { shown.push_back(e.what()); };
        f.ClickButton();
        Application()->OnException = saved;
        EXPECT_EQ(shown, std::vector<std::string>{c.message});
    }
}

TEST(EditAndDial, TheStandardGlyphComesBackAfterACustomOne)
{
    Application();
    TEditAndDial dial(nullptr);
    EXPECT_EQ(dial.ButtonKind(), dkStandard);
    EXPECT_EQ(dial.ButtonNumGlyphs(), 2);
    EXPECT_EQ(dial.ButtonGlyph()->Width(), 32);
    EXPECT_EQ(dial.ButtonGlyph()->Height(), 16);
    TBitmap own;
    own.SetSize(20, 20);
    dial.SetButtonGlyph(&own);
    dial.SetButtonNumGlyphs(1);
    EXPECT_EQ(dial.ButtonKind(), dkCustom);
    EXPECT_EQ(dial.ButtonGlyph()->Width(), 20);
    dial.SetButtonKind(dkStandard);
    EXPECT_EQ(dial.ButtonKind(), dkStandard);
    EXPECT_EQ(dial.ButtonNumGlyphs(), 2);
    EXPECT_EQ(dial.ButtonGlyph()->Width(), 32);
}

} // namespace
