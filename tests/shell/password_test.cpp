// The whole program run with "HAct" on: the right password goes on, every other way out of the prompt ends
// the program before anything else of the start runs.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "controls/zkv/coded_string.h"
#include "platform/controls/application.h"
#include "platform/controls/stdctrls.h"
#include "platform/controls/testing.h"
#include "shell/main_window.h"
#include "shell/password_digest.h"
#include "shell/password_prompt.h"
#include "shell/program.h"
#include "shell_test_support.h"
#include "tests/support/file_bytes.h"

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
    // The password as this program stores it, and coded as older settings files hold it.
    for (bool digest : {true, false})
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(digest ? "digest" : "coded");
            TWorkingFolder w("password");
            w.Ini().WriteBool("HAct", true);
            w.Ini().WriteBool("Tipy", true);
            if (digest)
                w.Ini().WriteString("Pas", PasswordDigestValue(password));
            else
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
            // The right password leaves only its digest in the file; a wrong one leaves the file as it was.
            const std::string stored = w.Ini().ReadString("Pas");
            EXPECT_EQ(IsPasswordDigest(stored), digest || c.goesOn) << stored;
            if (IsPasswordDigest(stored))
                EXPECT_TRUE(PasswordDigestMatches(stored, password));
            else
                EXPECT_EQ(w.Ini().ReadCoded("Pas"), password);
        }
}

// An old coded password works once more, is then a digest, and the next start asks for the same password.
TEST(PasswordPrompt, AnOldCodedPasswordBecomesADigestAtItsFirstRightEntry)
{
    const std::string password = "staré heslo";
    TWorkingFolder w("password-upgrade");
    w.Ini().WriteBool("HAct", true);
    w.Ini().WriteCoded("Pas", password);
    const std::string coded = w.Ini().ReadString("Pas");
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        g_wentOn = false;
        Application()->ResetTerminated();
        TScriptedUser user;
        user.TypeText("Heslo", password).ClickButton("Heslo", "OK");
        const UINT_PTR timer = SetTimer(nullptr, 0, 50, &Watch);
        EXPECT_EQ(RunKasomat(), 0);
        KillTimer(nullptr, timer);
        EXPECT_TRUE(user.Done());
        EXPECT_TRUE(g_wentOn);
        const std::string stored = w.Ini().ReadString("Pas");
        EXPECT_TRUE(IsPasswordDigest(stored)) << stored;
        EXPECT_TRUE(PasswordDigestMatches(stored, password));
        EXPECT_EQ(ReadBytes(w.Path() + "/Kasomat.ini").find(Utf8ToCp1250(coded)), std::string::npos);
    }
}

// What a digest value holds and what it matches: the kind and round count travel in it, and a value that is
// damaged, of another kind or asks for rounds beyond reason matches nothing (a wrong password ends the run).
TEST(PasswordDigest, TheStoredFormAndWhatItMatches)
{
    const std::string salt = "0123456789abcdef";
    const std::string value = PasswordDigestValue("heslo", salt, 1000);
    // Written in quotes, read back with its leading blank.
    ASSERT_EQ(value.front(), '"');
    const std::string stored = value.substr(1, value.size() - 2);
    const std::string head = " $pbkdf2-sha1$1000$30313233343536373839616263646566$";
    ASSERT_EQ(stored.substr(0, head.size()), head);
    EXPECT_EQ(stored.size(), head.size() + 40);
    EXPECT_EQ(stored.find_first_not_of("0123456789abcdef", head.size()), std::string::npos);
    EXPECT_TRUE(IsPasswordDigest(stored));
    EXPECT_TRUE(PasswordDigestMatches(stored, "heslo"));
    EXPECT_FALSE(PasswordDigestMatches(stored, "Heslo"));
    EXPECT_FALSE(PasswordDigestMatches(stored, ""));
    // A fresh salt every time: two users with one password store different values.
    EXPECT_NE(PasswordDigestValue("heslo", {}, 10), PasswordDigestValue("heslo", {}, 10));

    const std::string tail = stored.substr(stored.find("$30313233"));
    for (const std::string& bad : {" $pbkdf2-md5$1000" + tail, " $pbkdf2-sha1$0" + tail, " $pbkdf2-sha1$" + tail,
                                   " $pbkdf2-sha1$99999999999" + tail, " $pbkdf2-sha1$1000" + tail.substr(0, 40),
                                   stored.substr(0, stored.size() - 2), stored + "00", std::string(" $")}) {
        SCOPED_TRACE(bad);
        EXPECT_TRUE(IsPasswordDigest(bad));
        EXPECT_FALSE(PasswordDigestMatches(bad, "heslo"));
    }
    // Never taken for a digest: what the coded forms read back as, plain or escaped.
    for (const std::string& coded : {CodedSettingsText("heslo"), CodedSettingsText("Ů x"), CodedSettingsText("aµb\""),
                                     CodedSettingsText("Á$Á"), std::string("ERROR"), std::string()}) {
        SCOPED_TRACE(coded);
        std::string read = coded;
        if (read.size() >= 2 && read.front() == '"' && read.back() == '"')
            read = read.substr(1, read.size() - 2);
        EXPECT_FALSE(IsPasswordDigest(read));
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
