// Message dialogs answered by the scripted user: each button's result, Enter, Esc and underlined letters, captions, sizing,
// ShowMessage and the application's system message box.
#include "platform/controls/application.h"
#include "platform/controls/msgbox.h"
#include "platform/controls/testing.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Drives message dialogs through a scripted user that acts on a dialog identified by its caption.
// The tests check the modal result MessageDlg returns, the caption chosen for each dialog type,
// the layout CreateMessageDialog gives, and the answers Application's MessageBox returns. Each
// loop round makes a fresh TScriptedUser, so every case starts with an empty script. Done and
// Unexpected confirm that each scripted step ran and that nothing else appeared. The script is set
// up before the call that shows the dialog, because the dialog is modal and the call returns only
// after the script has answered it.
struct ButtonCase {
    TMsgDlgButtons buttons;
    const char* press;
    int expected;
};

TEST(DialogsMessageDlg, EachButtonEndsTheDialogWithItsResult)
{
    const ButtonCase cases[] = {
        {mbYesNoCancel, "Ano", mrYes},
        {mbYesNoCancel, "Ne", mrNo},
        {mbYesNoCancel, "Storno", mrCancel},
        {mbOKCancel, "OK", mrOk},
        {mbAbortRetryIgnore, "Přerušit", mrAbort},
        {mbAbortRetryIgnore, "Opakovat", mrRetry},
        {mbAbortRetryIgnore, "Ignorovat", mrIgnore},
        {TMsgDlgButtons{mbYes, mbAll}, "Vše", mrAll},
        {TMsgDlgButtons{mbNoToAll, mbYesToAll}, "Ano všem", mrYesToAll},
        {TMsgDlgButtons{mbNoToAll, mbYesToAll}, "Ne všem", mrNoToAll},
    };
    for (const ButtonCase& c : cases) {
        TScriptedUser user;
        // The first argument is the caption of the mtConfirmation dialog; the second is the
        // button's shown label, not its result constant.
        user.ClickButton("Potvrzení", c.press);
        EXPECT_EQ(MessageDlg("Smazat tento záznam?", mtConfirmation, c.buttons), c.expected) << c.press;
        EXPECT_TRUE(user.Done()) << c.press;
        EXPECT_TRUE(user.Unexpected().empty()) << c.press;
    }
}

TEST(DialogsMessageDlg, KeysPressTheDefaultTheCancelAndTheUnderlinedButton)
{
    // Enter presses the default button, Esc the cancel button, and a letter the button with that
    // underlined letter. With no Cancel button, Esc falls to No; with only OK, it falls to OK, as
    // the cases below require.
    struct KeyCase {
        TMsgDlgButtons buttons;
        WORD key;
        int expected;
    };
    // The letter keys match the shown labels from the first test, so 'O' picks the retry button in
    // the abort/retry/ignore set.
    const KeyCase cases[] = {
        {mbOKCancel, VK_RETURN, mrOk},
        {mbOKCancel, VK_ESCAPE, mrCancel},
        {mbYesNoCancel, VK_RETURN, mrYes},
        {mbYesNoCancel, VK_ESCAPE, mrCancel},
        {TMsgDlgButtons{mbYes, mbNo}, VK_ESCAPE, mrNo},
        {TMsgDlgButtons{mbOK}, VK_ESCAPE, mrOk},
        {mbYesNoCancel, 'N', mrNo},
        {mbAbortRetryIgnore, 'O', mrRetry},
    };
    for (const KeyCase& c : cases) {
        TScriptedUser user;
        user.Act("Upozornění",
                 [&](TCustomForm* f) { SimulateKey(f->ActiveControl() ? f->ActiveControl() : f, c.key); });
        EXPECT_EQ(MessageDlg("Pozor", mtWarning, c.buttons), c.expected) << c.key;
        EXPECT_TRUE(user.Done());
    }
}

TEST(DialogsMessageDlg, CaptionsFollowTheKindAndCustomUsesTheApplicationTitle)
{
    const std::pair<TMsgDlgType, std::string> cases[] = {
        {mtWarning, "Upozornění"}, {mtError, "Chyba"}, {mtInformation, "Informace"}, {mtConfirmation, "Potvrzení"}};
    for (const auto& [type, caption] : cases) {
        // Each dialog is made but never shown, so only its caption is read; the custom deleter
        // frees it through Free.
        std::unique_ptr<TForm, void (*)(TForm*)> f(CreateMessageDialog("x", type, {mbOK}), [](TForm* p) { p->Free(); });
        EXPECT_EQ(f->Caption(), caption);
    }
    Application()->SetTitle("Kasomat");
    TScriptedUser user;
    std::string seen;
    // ShowMessage takes its caption from the application title set above, so the script waits for
    // that caption; setting ModalResult closes the dialog.
    user.Act("Kasomat", [&](TCustomForm* f) {
        seen = f->Caption();
        f->SetModalResult(mrOk);
    });
    ShowMessage("Soubor se bude načítat ze C:\\x.bmp\n Cesta Nastavena...");
    EXPECT_EQ(seen, "Kasomat");
    EXPECT_TRUE(user.Done());
}

TEST(DialogsMessageDlg, TheFormFitsItsTextAndItsButtons)
{
    auto make = [](const std::string& text, TMsgDlgButtons buttons) {
        return std::unique_ptr<TForm, void (*)(TForm*)>(CreateMessageDialog(text, mtInformation, buttons),
                                                        [](TForm* p) { p->Free(); });
    };
    auto shortText = make("Ano?", {mbOK});
    auto longText = make(std::string(120, 'W'), {mbOK});
    auto manyLines = make("1\n2\n3\n4\n5\n6", {mbOK});
    auto manyButtons = make("Ano?", TMsgDlgButtons{mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore});
    EXPECT_GT(longText->ClientWidth(), shortText->ClientWidth());
    EXPECT_GT(manyLines->ClientHeight(), shortText->ClientHeight());
    EXPECT_GT(manyButtons->ClientWidth(), shortText->ClientWidth());
    // Every button lies inside the client area and none overlaps the next.
    for (TForm* f : {shortText.get(), longText.get(), manyButtons.get()}) {
        // Starting at -1 lets the first button sit at Left 0 and still pass the strictly-greater
        // check.
        int lastRight = -1;
        for (int i = 0; i < f->ControlCount(); ++i) {
            TControl* b = f->Controls(i);
            EXPECT_GE(b->Left(), 0);
            EXPECT_LE(b->Left() + b->Width(), f->ClientWidth());
            EXPECT_LE(b->Top() + b->Height(), f->ClientHeight());
            EXPECT_GT(b->Left(), lastRight);
            lastRight = b->Left() + b->Width();
        }
    }
    // Text too wide for half the screen wraps instead of making the box wider than the screen.
    EXPECT_LT(make(std::string(2000, 'W'), {mbOK})->Width(), Screen()->Width());
}

TEST(DialogsMessageBox, ApplicationMessageBoxGoesThroughTheScript)
{
    TScriptedUser user;
    // AnswerMessageBox returns the user, so the two answers chain; both are set up before either
    // box appears.
    user.AnswerMessageBox("Databáze je již aktivní", IDOK).AnswerMessageBox("Smazat ?", IDNO);
    EXPECT_EQ(Application()->MessageBox("Databáze je již aktivní !", "Kasomat", MB_OK | MB_ICONINFORMATION), IDOK);
    EXPECT_EQ(Application()->MessageBox("Smazat tento záznam ?", "Smazat ?", MB_YESNO), IDNO);
    EXPECT_TRUE(user.Done());
    ASSERT_EQ(user.MessageBoxes().size(), 2u);
    // MessageBoxes records each box shown; .second holds the full message text, including the
    // trailing " !", which the script's first argument leaves off.
    EXPECT_EQ(user.MessageBoxes()[0].second, "Databáze je již aktivní !");
}

} // namespace
