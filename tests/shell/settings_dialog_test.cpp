// The settings dialog over the real main window in a working folder made by the installer: each control
// writes its key and applies it at once, opening the dialog writes nothing, the password is stored only when
// it will read back, and a texture that fails to load changes nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "controls/lx/lx_color_combo.h"
#include "controls/lx/lx_gradient_caption.h"
#include "controls/lx/lx_spin_edit.h"
#include "controls/zkv/background.h"
#include "controls/zkv/button.h"
#include "controls/zkv/check_buttons.h"
#include "controls/zkv/coded_string.h"
#include "controls/zkv/fill_background.h"
#include "controls/zkv/paint_objects.h"
#include "controls/zkv/zkv_indicators.h"
#include "platform/controls/comctrls.h"
#include "platform/controls/extctrls.h"
#include "platform/controls/msgbox.h"
#include "platform/controls/stdctrls.h"
#include "platform/controls/testing.h"
#include "shell/password_digest.h"
#include "shell/settings_dialog.h"
#include "shell_test_support.h"
#include "tests/support/file_bytes.h"
#include "tests/support/real_keys.h"

namespace {

TZKVCheckbox* Check(const char* Name)
{
    return dynamic_cast<TZKVCheckbox*>(Form11->FindComponent(Name));
}

// The dialog as the user opens it: shown, activated, its controls loaded.
void Open()
{
    Form11->Show();
    Form11->FormActivate(Form11);
}

bool Visible(const char* Name)
{
    TComponent* c = Hlavni_Formular->FindComponent(Name);
    if (auto* item = dynamic_cast<TMenuItem*>(c))
        return item->Visible();
    return dynamic_cast<TControl*>(c)->Visible();
}

struct CheckCase {
    const char* control;
    const char* key;
    std::function<bool()> applied; // the main window shows the checked state
};

// The page's control holding the focus, or null when the focus is elsewhere.
TWinControl* FocusedOnPage(TTabSheet* Page)
{
    HWND focus = GetFocus();
    for (int i = 0; i < Form11->ComponentCount(); ++i)
        if (auto* c = dynamic_cast<TWinControl*>(Form11->Components(i));
            c && c->HandleAllocated() && c->WindowHandle() == focus)
            return c->Parent() == Page ? c : nullptr;
    return nullptr;
}

// The dialog from the keyboard, as the user opens it from the menu: Ctrl+Tab turns the pages and takes the focus
// along to the shown page, so Tab and Space work on what can be seen; Esc closes the dialog as "OK " does.
TEST(SettingsDialog, TheKeyboardWorksOnTheShownPage)
{
    TWorkingFolder folder("settings-keys");
    TStarted started;
    Hlavni_Formular->Vlastnosti1Click(nullptr);
    ASSERT_TRUE(BringForward(Form11->Handle()));
    auto* pages = dynamic_cast<TPageControl*>(Form11->FindComponent("PageControl1"));
    ASSERT_NE(pages, nullptr);
    const std::string statusBar = folder.Ini().ReadString("StatusBar1");
    const std::string trayIcon = folder.Ini().ReadString("TrayIcon1");
    const std::string gradient = folder.Ini().ReadString("GradientCaption1");
    PressKeys({VK_CONTROL, VK_TAB});
    EXPECT_EQ(pages->ActivePage()->Caption(), "Nastavení zobrazení ");
    EXPECT_EQ(FocusedOnPage(pages->ActivePage()), Form11->FindComponent("DADCheckbox1"));
    PressKeys({VK_TAB});
    EXPECT_EQ(FocusedOnPage(pages->ActivePage()), Form11->FindComponent("DADCheckbox2"));
    PressKeys({VK_CONTROL, VK_TAB});
    EXPECT_EQ(pages->ActivePage()->Caption(), "Grafika okna");
    EXPECT_EQ(FocusedOnPage(pages->ActivePage()), Form11->FindComponent("DADCheckbox3"));
    PressKeys({VK_SPACE});
    EXPECT_EQ(folder.Ini().ReadString("StatusBar1"), statusBar);
    EXPECT_EQ(folder.Ini().ReadString("TrayIcon1"), trayIcon);
    EXPECT_NE(folder.Ini().ReadString("GradientCaption1"), gradient);
    PressKeys({VK_ESCAPE});
    EXPECT_FALSE(Form11->Visible());
}

// "Vlastnosti" while the dialog is open brings it forward, also when it was minimised (as a window manager's
// button does it) or the main window was activated since; the intro card is for opening it only.
TEST(SettingsDialog, ChoosingItAgainBringsTheOpenDialogForward)
{
    TWorkingFolder folder("settings-forward");
    TStarted started;
    Hlavni_Formular->Show();
    TMenuItem* vlastnosti = started.Item("Vlastnosti1");
    ASSERT_NE(vlastnosti, nullptr);
    vlastnosti->Click();
    ASSERT_TRUE(Form11->Visible());
    folder.Ini().WriteBool("Scr", true);
    for (bool minimised : {false, true}) {
        SCOPED_TRACE(minimised ? "minimised" : "behind the main window");
        if (minimised)
            ShowWindow(Form11->Handle(), SW_MINIMIZE);
        ASSERT_TRUE(BringForward(Hlavni_Formular->Handle()));
        TScriptedUser user; // no intro card
        vlastnosti->Click();
        EXPECT_TRUE(PumpUntil([] { return GetForegroundWindow() == Form11->Handle(); }, 2000));
        EXPECT_FALSE(IsIconic(Form11->Handle()));
        EXPECT_TRUE(user.Unexpected().empty());
    }
    Form11->Close();
    Hlavni_Formular->Hide();
}

TEST(SettingsDialog, EachCheckBoxWritesItsKeyAndAppliesIt)
{
    TWorkingFolder folder("settings-checks");
    TStarted started;
    // Desktop buttons on, so the ledger keys show in them.
    folder.Ini().WriteBool("RychloTl", true);
    Open();
    const CheckCase cases[] = {
        {"DADCheckbox1", "StatusBar1", [] { return Hlavni_Formular->StatusBar1->Visible(); }},
        {"DADCheckbox5", "DatabazeMesic",
         [] {
             return Hlavni_Formular->MainMenu1->Items()->Items(1)->Visible() && Visible("ZKVButton3") &&
                    Visible("MnDatabaze");
         }},
        {"DADCheckbox6", "DatabazeUzv",
         [] { return Hlavni_Formular->MainMenu1->Items()->Items(2)->Visible() && Visible("ZKVButton4"); }},
        {"DADCheckbox7", "DatabazeUzv2",
         [] { return Hlavni_Formular->MainMenu1->Items()->Items(3)->Visible() && Visible("ZKVButton9"); }},
        {"AdrTel", "RAdrTel", [] { return Visible("ZKVButton11") && Visible("ZKVButton12"); }},
        {"Esp", "Esp", [] { return Visible("ESp"); }},
        {"Voda", "Voda", [] { return Visible("voda"); }},
        {"elekt", "Elekt", [] { return Visible("elekt"); }},
        {"Plyn", "Plyn", [] { return Visible("plyn"); }},
        {"X", "X", [] { return Visible("X"); }},
        {"RychloTl", "RychloTl", [] { return Visible("ZKVButton1"); }},
        {"DADCheckbox2", "TrayIcon1", [] { return Hlavni_Formular->TrayIconActive(); }},
        {"DADCheckbox3", "GradientCaption1",
         [] {
             auto* caption = dynamic_cast<TLxGradientCaption*>(Hlavni_Formular->FindComponent("LxGradientCaption1"));
             return caption->Active() && Form11->GradientCaption();
         }},
        {"DADCheckbox4", "GradientBckg1",
         [] { return Hlavni_Formular->FillBckg1->Visible() && !Hlavni_Formular->Pozadi->Visible(); }},
        {"MenOkn", "MenOkn", nullptr},
        {"Tipy", "Tipy", nullptr},
        {"GrPol", "GrPol", nullptr},
        {"Scr", "Scr", nullptr},
    };
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.control);
        for (bool on : {true, false, true}) {
            Check(c.control)->SetChecked(on);
            EXPECT_EQ(folder.Ini().ReadString(c.key), on ? "1" : "0");
            if (c.applied) {
                EXPECT_EQ(c.applied(), on);
            }
        }
    }
    // The picture and the gradient take turns through their two keys.
    Check("DADCheckbox4")->SetChecked(false);
    EXPECT_EQ(folder.Ini().ReadString("PozadiBckg1"), "1");
    EXPECT_TRUE(Hlavni_Formular->Pozadi->Visible());
    Form11->Close();
}

TEST(SettingsDialog, LedgerMenusKeepDesktopButtonsHiddenWhileTheyAreSwitchedOff)
{
    TWorkingFolder folder("settings-buttons-off");
    folder.Ini().WriteBool("RychloTl", false);
    TStarted started;
    Open();
    Check("DADCheckbox5")->SetChecked(true);
    Check("DADCheckbox6")->SetChecked(true);
    for (int i = 1; i <= 12; ++i)
        EXPECT_FALSE(Visible(("ZKVButton" + std::to_string(i)).c_str())) << i;
    EXPECT_TRUE(Hlavni_Formular->MainMenu1->Items()->Items(1)->Visible());
    // Last year's menu needs last year's folder.
    Check("StaraDat1")->SetChecked(true);
    EXPECT_EQ(folder.Ini().ReadString("StaraDat01"), "1");
    EXPECT_EQ(Hlavni_Formular->StaraDat->Visible(), std::filesystem::is_directory(folder.Path() + "/Data/Data01"));
    std::filesystem::remove_all(folder.Path() + "/Data/Data01");
    Check("StaraDat1")->SetChecked(false);
    Check("StaraDat1")->SetChecked(true);
    EXPECT_FALSE(Hlavni_Formular->StaraDat->Visible());
    Form11->Close();
}

TEST(SettingsDialog, OpeningAndClosingLeavesTheSettingsFileByteIdentical)
{
    TWorkingFolder folder("settings-untouched");
    // Values that differ from what the controls would write on their own: the picture-and-gradient pair
    // both off, which the coupled check box would rewrite, and a style number.
    folder.Ini().WriteBool("GradientBckg1", false);
    folder.Ini().WriteBool("PozadiBckg1", false);
    folder.Ini().WriteInteger("BtnStyl", 10);
    TStarted started;
    TScriptedUser user; // nothing may ask anything
    const std::string ini = folder.Path() + "/Kasomat.ini";
    const std::string before = ReadBytes(std::filesystem::u8path(ini));
    for (int round = 0; round < 2; ++round) {
        Open();
        PumpUntil([] { return false; }, 100);
        Form11->Close();
    }
    EXPECT_EQ(ReadBytes(std::filesystem::u8path(ini)), before);
    EXPECT_TRUE(user.Unexpected().empty());
}

TEST(SettingsDialog, ActivationShowsValuesChangedElsewhere)
{
    TWorkingFolder folder("settings-reload");
    TStarted started;
    Open();
    Form11->Close();
    folder.Ini().WriteBool("Tipy", false);
    folder.Ini().WriteInteger("BtnStyl", 3);
    folder.Ini().WriteInteger("OknoStyl", 77); // outside the table: the combo keeps its text
    const std::string oknoBefore = Form11->ComboBox2->Text();
    folder.Ini().WriteInteger("BckgColors", 17);
    Open();
    EXPECT_FALSE(Check("Tipy")->Checked());
    EXPECT_EQ(Form11->ComboBox1->Text(), "Zrdcadlový");
    EXPECT_EQ(Form11->ComboBox2->Text(), oknoBefore);
    EXPECT_EQ(Form11->DADSpinEdit1->AsInteger(), 17);
    Form11->Close();
}

TEST(SettingsDialog, StyleCombosMapByIndexToTheStoredNumberAndFillStyle)
{
    TWorkingFolder folder("settings-styles");
    TStarted started;
    Open();
    for (int i = 0; i < SettingsStyleCount(); ++i) {
        SCOPED_TRACE(SettingsStyleText(i));
        for (TComboBox* combo : {Form11->ComboBox1, Form11->ComboBox2}) {
            combo->SetItemIndex(i);
            Form11->StyleChange(combo);
            const char* key = combo == Form11->ComboBox1 ? "BtnStyl" : "OknoStyl";
            const int stored = folder.Ini().ReadInteger(key);
            EXPECT_EQ(stored, SettingsStyleValue(i));
            EXPECT_EQ(combo->Items()->Strings(i), SettingsStyleText(i));
            TZKVBackground* target =
                combo == Form11->ComboBox1 ? Hlavni_Formular->BtnColor : Hlavni_Formular->PozadiOkna;
            EXPECT_EQ(FillStyleToSetting(target->Gradient()->FillStyle()), stored);
        }
    }
    // Every stored number 0..12 has exactly one text.
    for (int v = 0; v <= 12; ++v)
        EXPECT_GE(SettingsStyleIndex(v), 0) << v;
    EXPECT_EQ(SettingsStyleIndex(13), -1);
    // The count buttons write their spin edit's value.
    Form11->SpinEdit1->SetValue(42);
    Form11->ColorsButtonClick(Form11->FindComponent("NastavitBarvyBtn"));
    EXPECT_EQ(folder.Ini().ReadInteger("BtnColor"), 42);
    EXPECT_EQ(Hlavni_Formular->BtnColor->Gradient()->NoOfColors(), 42);
    // A colour box writes the colour and applies it.
    auto* begin = dynamic_cast<TColorComboBox*>(Form11->FindComponent("ColorComboBox6"));
    begin->SetColorValue(clMaroon);
    EXPECT_EQ(folder.Ini().ReadInteger("OknoCl1"), static_cast<int>(clMaroon));
    EXPECT_EQ(Hlavni_Formular->PozadiOkna->Gradient()->BeginColor(), clMaroon);
    Form11->Close();
}

// A number of colours outside 2..255 (which no gradient takes) is refused in Czech and nothing is written; the
// values at the ends of the range are taken.
TEST(SettingsDialog, CountsOfColoursOutsideTheRangeAreRefused)
{
    TWorkingFolder folder("settings-counts");
    TStarted started;
    Open();
    struct Button {
        const char* button;
        const char* spin;
        const char* key;
    };
    const Button buttons[] = {{"NastavBarvy", "DADSpinEdit1", "BckgColors"},
                              {"NastavitBarvyBtn", "SpinEdit1", "BtnColor"},
                              {"NastavitBarvyOkna", "SpinEdit2", "OknoClx"}};
    for (const Button& b : buttons) {
        auto* spin = dynamic_cast<TLxSpinEdit*>(Form11->FindComponent(b.spin));
        ASSERT_NE(spin, nullptr);
        auto* button = dynamic_cast<TZKVButton*>(Form11->FindComponent(b.button));
        ASSERT_NE(button, nullptr);
        for (int value : {0, 1, 256, 999999, -5, 2, 255}) {
            SCOPED_TRACE(std::string(b.key) + " " + std::to_string(value));
            const int before = folder.Ini().ReadInteger(b.key);
            const bool taken = value >= 2 && value <= 255;
            TScriptedUser user;
            if (!taken)
                user.AnswerMessageBox("Počet barev", IDOK);
            spin->SetValue(value);
            button->Click();
            EXPECT_TRUE(user.Done());
            EXPECT_TRUE(user.Unexpected().empty());
            EXPECT_EQ(folder.Ini().ReadInteger(b.key), taken ? value : before);
            if (!taken) {
                ASSERT_EQ(user.MessageBoxes().size(), 1u);
                EXPECT_NE(user.MessageBoxes()[0].second.find("od 2 do 255"), std::string::npos)
                    << user.MessageBoxes()[0].second;
            }
        }
    }
    Form11->Close();
}

struct PasswordCase {
    const char* name;
    std::string first, second;
    bool stored; // "Pas" holds the new password's digest and "HAct" is on
    const char* message; // a message box whose text contains this is shown
};

TEST(SettingsDialog, PasswordIsStoredAsADigestOnlyWhenBothEditsAgree)
{
    Application()->SetTitle("Kasomat");
    const std::string old = "staré heslo";
    const PasswordCase cases[] = {
        {"equal", "Žluťoučký kůň", "Žluťoučký kůň", true, "bude program žádat heslo"},
        {"every Czech letter", "áčďéěíňóřšťúůýžÁČĎÉĚÍŇÓŘŠŤÚŮÝŽ", "áčďéěíňóřšťúůýžÁČĎÉĚÍŇÓŘŠŤÚŮÝŽ", true,
         "bude program žádat heslo"},
        {"equal empty", "", "", true, "bude program žádat heslo"},
        {"different", "heslo1", "heslo2", false, "Hesla nejsou stejná"},
        // Neither code page 1250 nor the coded form could keep these; the digest keeps every character.
        {"outside code page 1250", "heslo☺", "heslo☺", true, "bude program žádat heslo"},
        {"escaped when coded", "aµb\"", "aµb\"", true, "bude program žádat heslo"},
    };
    for (const PasswordCase& c : cases) {
        SCOPED_TRACE(c.name);
        TWorkingFolder folder("settings-password");
        folder.Ini().WriteCoded("Pas", old);
        folder.Ini().WriteBool("HAct", true);
        TStarted started;
        Open();
        Form11->Heslo->SetText(c.first);
        Form11->Heslo2->SetText(c.second);
        std::string seen;
        TScriptedUser user;
        user.Act("Kasomat", [&](TCustomForm* f) {
            seen = MessageDialogText(f);
            f->SetModalResult(mrOk);
        });
        Form11->UlozitHesloClick(nullptr);
        EXPECT_TRUE(user.Done());
        EXPECT_NE(seen.find(c.message), std::string::npos) << seen;
        // The new password is kept only as its digest; a mistyped one leaves the one in force as it was.
        auto holdsNew = [&] {
            const std::string stored = folder.Ini().ReadString("Pas");
            return IsPasswordDigest(stored) && PasswordDigestMatches(stored, c.first);
        };
        EXPECT_EQ(holdsNew(), c.stored);
        if (!c.stored)
            EXPECT_EQ(folder.Ini().ReadCoded("Pas"), old);
        if (c.stored && !c.first.empty())
            EXPECT_EQ(ReadBytes(folder.Path() + "/Kasomat.ini").find(Utf8ToCp1250(CodedSettingsText(c.first))),
                      std::string::npos);
        EXPECT_TRUE(folder.Ini().ReadBool("HAct"));
        EXPECT_TRUE(Form11->AHes->LedisOn());
        // "Zrušit heslo" switches the prompt off and keeps the password.
        Form11->ZrusitHesloClick(nullptr);
        EXPECT_FALSE(folder.Ini().ReadBool("HAct"));
        EXPECT_FALSE(Form11->AHes->LedisOn());
        EXPECT_EQ(holdsNew(), c.stored);
        Form11->Close();
    }
}

TEST(SettingsDialog, ActivationLoadsTheTextureWhicheverFormIsChosen)
{
    TWorkingFolder folder("settings-texture-activation");
    TStarted started;
    TZKVBackground* okno = Hlavni_Formular->PozadiOkna;
    TBitmap* texture = okno->Texture()->Image();
    const struct {
        const char* name;
        int frmZobr;
        TZKVBackStyle style;
    } cases[] = {{"gradient", 0, bGradient}, {"texture", 1, bTexture}, {"a number outside the list", 2, bTexture}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        folder.Ini().WriteInteger("FrmZobr", c.frmZobr);
        // A texture that went missing: the one the working folder comes with takes over, and the key follows.
        folder.Ini().WriteString("Textura", "chybí.bmp");
        texture->SetSize(0, 0);
        okno->SetBackgroundStyle(c.style == bGradient ? bTexture : bGradient);
        Open();
        EXPECT_EQ(folder.Ini().ReadString("Textura"), "Textura.bmp");
        EXPECT_FALSE(texture->Empty());
        EXPECT_EQ(okno->BackgroundStyle(), c.style);
        Form11->Close();
    }

    // Not even the working folder's own picture: nothing is asked, the texture stays, the controls are loaded.
    std::filesystem::remove(std::filesystem::u8path(folder.Path() + "/Textura.bmp"));
    folder.Ini().WriteString("Textura", "chybí.bmp");
    folder.Ini().WriteBool("Tipy", false);
    const int width = texture->Width();
    TScriptedUser user;
    Open();
    EXPECT_TRUE(user.Unexpected().empty());
    EXPECT_EQ(texture->Width(), width);
    EXPECT_EQ(folder.Ini().ReadString("Textura"), "chybí.bmp");
    EXPECT_FALSE(Check("Tipy")->Checked());
    Form11->Close();
}

TEST(SettingsDialog, ATextureThatFailsToLoadChangesNothingAndTheFolderComesBack)
{
    Application()->SetTitle("Kasomat");
    TWorkingFolder folder("settings-texture");
    TStarted started;
    Open();
    const std::string bad = folder.Path() + "\\poškozená.bmp";
    {
        std::ofstream f(std::filesystem::u8path(bad), std::ios::binary);
        f << "BM this is no bitmap";
    }
    const std::string before = folder.Ini().ReadString("Textura");
    TBitmap* texture = Hlavni_Formular->PozadiOkna->Texture()->Image();
    const int width = texture->Width();
    const std::string cwd = ProcessFolderWhileStarted();

    TScriptedUser user;
    user.AnswerFileDialog("Otevření bitmapového souboru pro Pozadí oken", "poškozená.bmp");
    user.Act("Kasomat", [](TCustomForm* f) { f->SetModalResult(mrOk); }); // "Soubor se bude otevírat z ..."
    user.Act("Chyba", [](TCustomForm* f) { f->SetModalResult(mrOk); });
    Form11->OtevritBMPClick(nullptr);
    EXPECT_TRUE(user.Done()) << user.StepsLeft();
    for (const std::string& u : user.Unexpected())
        ADD_FAILURE() << "unexpected " << u;
    EXPECT_EQ(folder.Ini().ReadString("Textura"), before);
    EXPECT_EQ(texture->Width(), width);
    EXPECT_EQ(ProcessFolderWhileStarted(), cwd);
    Form11->Close();
}

} // namespace
