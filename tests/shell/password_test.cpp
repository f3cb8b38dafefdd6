// The whole program run with "HAct" on: the right password goes on, every other way out of the prompt ends
// the program before anything else of the start runs.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/controls/application.h"
#include "platform/controls/stdctrls.h"
#include "platform/controls/testing.h"
#include "shell/main_window.h"
#include "shell/password_prompt.h"
#include "shell/program.h"
#include "shell_test_support.h"

namespace {

// What the test saw of the main window while the message loop ran.
bool g_wentOn = false;
bool g_tipyRead = false;

// Ends a run that went on past the prompt, as the user would with "&Konec".
void CALLBACK Watch(HWND, UINT, UINT_PTR, DWORD)
{
    if (Hlavni_Formular && Hlavni_Formular->FirstPaintDone() && !g_wentOn) {
        g_wentOn = true;
        g_tipyRead = Hlavni_Formular->TipyAtStart();
        Hlavni_Formular->Close();
    }
}

struct Case {
    const char* name;
    std::function<void(TScriptedUser&)> answer;
    bool goesOn;
};

TEST(PasswordPrompt, OnlyTheRightPasswordLetsTheProgramGoOn)
{
    const std::string password = "Žluťoučký kůň=1";
    const Case cases[] = {
        {"right", [&](TScriptedUser& u) { u.TypeText("Heslo", password).ClickButton("Heslo", "OK"); }, true},
        {"right with Enter",
         [&](TScriptedUser& u) {
             u.TypeText("Heslo", password).Act("Heslo", [](TCustomForm* f) {
                 SimulateKey(static_cast<TFrmHeslo*>(f)->Heslo, VK_RETURN);
             });
         },
         true},
        {"wrong case", [](TScriptedUser& u) { u.TypeText("Heslo", "žluťoučký kůň=1").ClickButton("Heslo", "OK"); },
         false},
        {"shorter", [](TScriptedUser& u) { u.TypeText("Heslo", "Žluťoučký").ClickButton("Heslo", "OK"); }, false},
        {"empty", [](TScriptedUser& u) { u.ClickButton("Heslo", "OK"); }, false},
        {"Storno", [&](TScriptedUser& u) { u.TypeText("Heslo", password).ClickButton("Heslo", "Storno"); }, false},
        {"Esc",
         [&](TScriptedUser& u) {
             u.TypeText("Heslo", password).Act("Heslo", [](TCustomForm* f) {
                 SimulateKey(static_cast<TFrmHeslo*>(f)->Heslo, VK_ESCAPE);
             });
         },
         false},
        {"close box", [](TScriptedUser& u) { u.Act("Heslo", [](TCustomForm* f) { f->Close(); }); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TWorkingFolder w("password");
        w.Ini().WriteBool("HAct", true);
        w.Ini().WriteBool("Tipy", true);
        w.Ini().WriteCoded("Pas", password);
        g_wentOn = g_tipyRead = false;
        Application()->ResetTerminated();

        TScriptedUser user;
        c.answer(user);
        // Past the prompt the first paint shows the tip of the day ("Tipy" is on).
        if (c.goesOn)
            user.ClickButton("tipy pro Kasomat", "OK");
        const UINT_PTR timer = SetTimer(nullptr, 0, 50, &Watch);
        EXPECT_EQ(RunKasomat(), 0);
        KillTimer(nullptr, timer);
        EXPECT_TRUE(user.Done());
        for (const auto& u : user.Unexpected())
            ADD_FAILURE() << u;
        EXPECT_EQ(g_wentOn, c.goesOn);
        EXPECT_EQ(g_tipyRead, c.goesOn);
        EXPECT_EQ(Hlavni_Formular, nullptr);
    }
}

// The prompt and the tip of the day stand over a drawn desktop: when each comes up, the main window shows the
// desktop's fill, not the bare form colour it is erased with.
TEST(PasswordPrompt, ThePromptsComeOverThePaintedDesktop)
{
    const std::string password = "heslo";
    TWorkingFolder w("painted-desktop");
    w.Ini().WriteBool("HAct", true);
    w.Ini().WriteBool("Tipy", true);
    w.Ini().WriteCoded("Pas", password);
    g_wentOn = false;
    Application()->ResetTerminated();

    std::vector<std::string> bare;
    const auto look = [&](const char* prompt) {
        return [&bare, prompt](TCustomForm*) {
            TForm* main = Hlavni_Formular;
            ASSERT_NE(main, nullptr);
            // A corner of the desktop that no button covers.
            HDC dc = GetDC(main->Handle());
            const COLORREF p = GetPixel(dc, main->ClientWidth() - 8, main->ClientHeight() / 2);
            ReleaseDC(main->Handle(), dc);
            if (p == ColorToRGB(main->Color()))
                bare.push_back(prompt);
        };
    };
    TScriptedUser user;
    user.Act("Heslo", look("Heslo")).TypeText("Heslo", password).ClickButton("Heslo", "OK");
    user.Act("tipy pro Kasomat", look("tipy")).ClickButton("tipy pro Kasomat", "OK");
    const UINT_PTR timer = SetTimer(nullptr, 0, 50, &Watch);
    EXPECT_EQ(RunKasomat(), 0);
    KillTimer(nullptr, timer);
    EXPECT_TRUE(user.Done());
    for (const auto& u : user.Unexpected())
        ADD_FAILURE() << u;
    EXPECT_TRUE(g_wentOn);
    EXPECT_TRUE(bare.empty()) << "over a bare window: " << bare.front();
}

TEST(PasswordPrompt, WithoutHActThereIsNoPrompt)
{
    TWorkingFolder w("no-password");
    w.Ini().WriteBool("HAct", false);
    g_wentOn = false;
    Application()->ResetTerminated();
    TScriptedUser user; // any modal window would be unexpected
    const UINT_PTR timer = SetTimer(nullptr, 0, 50, &Watch);
    EXPECT_EQ(RunKasomat(), 0);
    KillTimer(nullptr, timer);
    EXPECT_TRUE(user.Unexpected().empty());
    EXPECT_TRUE(g_wentOn);
}

} // namespace
