// The main window's shared backgrounds from the settings: the style numbers of the settings file, the colours,
// and the window background's texture with its fallback to the working folder's "Textura.bmp"; the tips its
// form data carries.
#include <gtest/gtest.h>

#include <algorithm>

#include "controls/zkv/background.h"
#include "controls/zkv/fill_background.h"
#include "controls/zkv/tip_dialog.h"
#include "platform/controls/application.h"
#include "shell/main_window.h"
#include "shell/program.h"
#include "shell/settings_dialog.h"
#include "tests/shell/shell_test_support.h"

namespace {

struct TStarted {
    TStarted()
    {
        Application()->ResetTerminated();
        CreateStartUpModules(nullptr);
    }
    ~TStarted() { FreeStartUpModules(); }
};

TEST(ZkvMainWindowBackgrounds, SettingsReachTheSharedBackgrounds)
{
    TWorkingFolder w("zkv-backgrounds");
    TZKVINIEntry& ini = w.Ini();
    ini.WriteInteger("BtnStyl", 12);
    ini.WriteInteger("BtnColor", 16);
    ini.WriteInteger("OknoStyl", 2);
    ini.WriteInteger("OknoCl1", 0x0000FF);
    ini.WriteInteger("OknoCl2", 0x00FF00);
    ini.WriteInteger("OknoClx", 300); // out of range: the description keeps its 32
    ini.WriteInteger("BkgStartColor", 0x112233);
    ini.WriteInteger("FrmZobr", 0);
    TStarted s;
    THlavni_Formular* m = Hlavni_Formular;
    EXPECT_EQ(m->BtnColor->Gradient()->FillStyle(), VerticalDoppelBar);
    EXPECT_EQ(m->BtnColor->Gradient()->NoOfColors(), 16);
    EXPECT_EQ(m->PozadiOkna->Gradient()->FillStyle(), Circle);
    EXPECT_EQ(m->PozadiOkna->Gradient()->BeginColor(), 0x0000FF);
    EXPECT_EQ(m->PozadiOkna->Gradient()->EndColor(), 0x00FF00);
    EXPECT_EQ(m->PozadiOkna->Gradient()->NoOfColors(), 32);
    EXPECT_EQ(m->PozadiOkna->BackgroundStyle(), bGradient);
    EXPECT_EQ(m->Background1->Gradient()->BeginColor(), 0x112233);
    // The fills point at their backgrounds and are on their lists.
    EXPECT_EQ(m->FillBckg1->Background(), m->Background1);
    EXPECT_EQ(m->ActiveMenu->Background(), m->PozadiOkna);
    // The bottom strip and the settings dialog's sample paint the window background.
    const std::vector<TControl*> clients = m->PozadiOkna->Clients();
    EXPECT_NE(std::find(clients.begin(), clients.end(), m->ActiveMenu), clients.end());
    EXPECT_NE(std::find(clients.begin(), clients.end(), Form11->FindComponent("Vzorek")), clients.end());
    EXPECT_EQ(clients.size(), 2u);
}

TEST(ZkvMainWindowBackgrounds, ATextureThatCannotBeLoadedFallsBackToTheFoldersOwn)
{
    TWorkingFolder w("zkv-texture");
    w.Ini().WriteInteger("FrmZobr", 1);
    w.Ini().WriteString("Textura", "Chybí.bmp");
    {
        TStarted s;
        TZKVBackground* b = Hlavni_Formular->PozadiOkna;
        EXPECT_EQ(b->BackgroundStyle(), bTexture);
        EXPECT_EQ(b->Texture()->Image()->Width(), 64);
        EXPECT_EQ(b->Texture()->Image()->Height(), 64);
    }
    EXPECT_EQ(w.Ini().ReadString("Textura"), "Textura.bmp");

    // A texture that loads is kept, named as it was.

    w.Ini().WriteString("Textura", w.Path() + "\\Textura.bmp");
    {
        TStarted s;
        EXPECT_FALSE(Hlavni_Formular->PozadiOkna->Texture()->Image()->Empty());
    }
    EXPECT_EQ(w.Ini().ReadString("Textura"), w.Path() + "\\Textura.bmp");
}

TEST(ZkvMainWindowBackgrounds, TheProgramsTipsComeWithTheMainWindow)
{
    TWorkingFolder w("zkv-tips");
    TStarted s;
    auto* tips = dynamic_cast<TZKVTipTricks*>(Hlavni_Formular->FindComponent("Tipy"));
    ASSERT_NE(tips, nullptr);
    EXPECT_EQ(tips->Tips()->Count(), 34);
    EXPECT_EQ(tips->TipDlgCaption(), "tipy pro Kasomat");
    EXPECT_EQ(tips->DidYouKnow(), "Víte že... ?");
    EXPECT_EQ(tips->NextTipBitBtn()->Caption(), "Další Tip");
    EXPECT_EQ(tips->OkBitBtn()->Caption(), "OK");
    EXPECT_EQ(tips->SetupCheckbox()->Caption(), "Zobrazovat tipy vždy při spuštění");
}

} // namespace
