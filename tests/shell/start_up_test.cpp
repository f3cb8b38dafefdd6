// Start-up: the creation order, what the main window's creation reads and applies, hint routing and the
// positions written at the end of the run.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "controls/zkv/button.h"
#include "controls/zkv/reg_entry.h"
#include "ledger/ledger_module.h"
#include "ledger/stock_texts_module.h"
#include "platform/controls/application.h"
#include "platform/controls/buttons.h"
#include "platform/controls/comctrls.h"
#include "platform/controls/menus.h"
#include "platform/db/fields.h"
#include "platform/db/table.h"
#include "platform/rtl/clock.h"
#include "shell/loading_window.h"
#include "shell/main_window.h"
#include "shell/program.h"
#include "shell_test_support.h"
#include "tests/support/gui_test_support.h"
#include "tools/area_codes_module.h"
#include "tools/phone_book_module.h"

namespace {

std::unique_ptr<TZKVRegEntry> RunStateFlags()
{
    auto reg = std::make_unique<TZKVRegEntry>(nullptr);
    reg->SetArea("\\Software\\TAMIX\\Kasomat 2002");
    reg->SetSection("RunFrm");
    return reg;
}

// Writes the first row of an item names table.
void SetItemNames(const std::string& Folder, const std::string& File,
                  const std::vector<std::pair<std::string, std::string>>& Values)
{
    TTable t(nullptr);
    t.SetDatabaseName(Folder);
    t.SetTableName(File);
    t.Open();
    t.Edit();
    for (const auto& [field, value] : Values)
        t.FieldByName(field)->SetAsString(value);
    t.Post();
    t.Close();
}

TEST(StartUp, CreatesTheModulesAndFormsInOrderWithOneStepBeforeEach)
{
    TWorkingFolder w("order");
    // A run that ended abnormally left both flags set.
    auto reg = RunStateFlags();
    reg->WriteBool("RunFrm", true);
    reg->WriteBool("FrmGraf", true);

    Application()->ResetTerminated();
    TFormLoad* load = NewForm<TFormLoad>(nullptr);
    CreateStartUpModules(load);
    std::vector<std::string> order;
    for (int i = 0; i < Application()->ComponentCount(); ++i) {
        TComponent* c = Application()->Components(i);
        if (dynamic_cast<TCustomForm*>(c) || dynamic_cast<TDataModule*>(c))
            order.push_back(c->ClassName());
    }
    EXPECT_EQ(order, (std::vector<std::string>{"TDataModule12", "THlavni_Formular", "TForm11", "TDataModule14",
                                               "TDataModule6", "TDataModule19", "TForm8", "TDataModule23", "TForm26",
                                               "TDataModule2", "TFrmHeslo"}));
    EXPECT_EQ(load->Gauge2->Max(), 12);
    EXPECT_EQ(load->Gauge2->Position(), 12);
    EXPECT_EQ(load->Gauge->Progress(), 12);
    load->Free();
    // The start is over: the status bar no longer says the program is opening.
    EXPECT_EQ(Hlavni_Formular->StatusBar1->Panels()->Items(1)->Text(), "");

    EXPECT_EQ(Application()->MainForm(), Hlavni_Formular);
    EXPECT_FALSE(reg->ReadBool("RunFrm"));
    EXPECT_FALSE(reg->ReadBool("FrmGraf"));
    EXPECT_EQ(VerzeProgramu, "4.6");
    EXPECT_EQ(VerzeWindows, "2.6");
    EXPECT_FALSE(DatabazeViditelna);
    // The modules' own creation: the telephone book and the stock texts are open, the area codes wait.
    EXPECT_TRUE(DataModule14->Table1->Active());
    EXPECT_TRUE(DataModule6->Table1->Active());
    EXPECT_FALSE(DataModule19->Table1->Active());

    const std::string dir = w.Ini().ReadString("Directory");
    EXPECT_EQ(dir, WorkingFolder() + "\\Kasomat.ini");
    EXPECT_EQ(w.Ini().ReadString("ParentDirectory"), WorkingFolder() + "\\");
    EXPECT_EQ(std::filesystem::path(dir.substr(dir.find(':') + 1)).filename(), "Kasomat.ini") << dir;
    FreeStartUpModules();
    EXPECT_EQ(Hlavni_Formular, nullptr);
    EXPECT_EQ(Application()->MainForm(), nullptr);
}

TEST(StartUp, SeedsTheRandomGeneratorSoEachRunHasItsOwnTips)
{
    TWorkingFolder w("seed");
    // Two starts at different moments: without a seed both would draw the same sequence.
    std::vector<uint32_t> seeds;
    for (const TDateTime moment : {46000.25, 46000.75}) {
        FakeClock clock(moment, static_cast<uint32_t>(moment * 1000));
        ScopedClock installed(clock);
        RandSeed = 0;
        {
            TStarted started;
            seeds.push_back(RandSeed);
        }
    }
    EXPECT_NE(seeds[0], seeds[1]);
}

TEST(StartUp, LoadingWindowShowsCentredOnTopWithoutTakingTheFocus)
{
    // A window that never takes the focus stays out of a window manager's hands, so hiding it waits for none.
    TFormLoad* load = NewForm<TFormLoad>(nullptr);
    load->SetVisible(true);
    const HWND wnd = load->Handle();
    EXPECT_TRUE(IsWindowVisible(wnd));
    EXPECT_NE(GetActiveWindow(), wnd);
    const LONG style = GetWindowLongW(wnd, GWL_STYLE), exStyle = GetWindowLongW(wnd, GWL_EXSTYLE);
    EXPECT_EQ(style & (WS_POPUP | WS_CAPTION | WS_SYSMENU), WS_POPUP);
    EXPECT_EQ(exStyle & (WS_EX_TOPMOST | WS_EX_APPWINDOW), WS_EX_TOPMOST);
    RECT r;
    GetWindowRect(wnd, &r);
    EXPECT_EQ(r.right - r.left, 264);
    EXPECT_EQ(r.left, (GetSystemMetrics(SM_CXSCREEN) - 264) / 2);
    EXPECT_EQ(r.top, (GetSystemMetrics(SM_CYSCREEN) - (r.bottom - r.top)) / 2);

    // Its picture fills the top band to the right edge: a picture of many colours, no bare column beside it.
    Snapshot shot(load);
    std::set<COLORREF> colours;
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 264; ++x)
            colours.insert(shot.At(x, y));
    EXPECT_GE(colours.size(), 32u);
    for (int y = 2; y < 94; ++y)
        EXPECT_NE(shot.At(263, y), RGB(255, 255, 255)) << y;

    load->Hide();
    EXPECT_FALSE(IsWindowVisible(wnd));
    load->Free();
}

TEST(StartUp, SettingsAndItemNamesReachTheMainWindow)
{
    TWorkingFolder w("settings");
    w.Ini().WriteBool("DatabazeMesic", false);
    w.Ini().WriteBool("RAdrTel", false);
    w.Ini().WriteBool("X", false);
    w.Ini().WriteBool("StatusBar1", false);
    w.Ini().WriteInteger("BtnStyl", 7);
    w.Ini().WriteInteger("OknoStyl", 13); // outside the style table: left as it was
    w.DeleteKey("But3.L"); // missing: the button keeps to the default layout
    SetItemNames(w.Path() + "/Data", "Položky1.db",
                 {{"St 0", "Domácnost"}, {"String 5", "Auto"}, {"String 80", "Dům"}});
    SetItemNames(w.Path() + "/Data/Data01", "Položky1.db", {{"String 2", "Chata"}});

    TStarted s;
    THlavni_Formular* m = Hlavni_Formular;
    TMenuItem* top = m->MainMenu1->Items();
    EXPECT_FALSE(top->Items(1)->Visible());
    EXPECT_TRUE(top->Items(2)->Visible());
    EXPECT_TRUE(top->Items(3)->Visible());
    EXPECT_FALSE(s.Item("X")->Visible());
    EXPECT_TRUE(s.Item("ESp")->Visible());
    EXPECT_FALSE(m->StatusBar1->Visible());
    EXPECT_FALSE(dynamic_cast<TControl*>(s.Find("MnDatabaze"))->Visible());
    EXPECT_TRUE(dynamic_cast<TControl*>(s.Find("MnSkup1"))->Visible());

    // Desktop buttons: always 1, 2, 7, 8; 3 and 5 by the months; 11 and 12 by "RAdrTel".
    std::vector<int> shown;
    for (int i = 0; i < 12; ++i)
        if (m->ZKVButton[static_cast<size_t>(i)]->Visible())
            shown.push_back(i + 1);
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 4, 6, 7, 8, 9, 10}));
    m->CoRychloTl(false);
    for (auto* b : m->ZKVButton)
        EXPECT_FALSE(b->Visible());

    EXPECT_EQ(m->ZKVButton[2]->Left(), DesktopOriginX(m->ClientWidth()) + 272);
    EXPECT_EQ(m->ZKVButton[2]->Top(), w.Ini().ReadInteger("But3.T"));
    EXPECT_EQ(m->Look().BtnStyl, 7);
    EXPECT_EQ(m->Look().OknoStyl, 0);

    // Names of the current year's group 1, with the placeholders for the empty ones.
    EXPECT_EQ(s.Item("VlDt0")->Caption(), "Domácnost");
    EXPECT_EQ(s.Item("ST")->Caption(), "Domácnost");
    EXPECT_EQ(dynamic_cast<TControl*>(s.Find("ZKVButton4"))->Caption(), "Dům");
    EXPECT_EQ(dynamic_cast<TControl*>(s.Find("ZKVButton9"))->Caption(), "Skupina dat. 2");
    for (const char* item : {"VlDt5", "Kvten2", "Kvten1", "S3D5", "U5", "ST5"})
        EXPECT_EQ(s.Item(item)->Caption(), "Auto") << item;
    EXPECT_EQ(s.Item("VlDt1")->Caption(), "1. --------------------");
    EXPECT_EQ(s.Item("VlD12")->Caption(), "12. --------------------");
    EXPECT_EQ(s.Item("VlD0")->Caption(), "Skupina databáze 2");
    // Last year's names: nineteen hyphens in the placeholder.
    EXPECT_TRUE(m->StaraDat->Visible());
    EXPECT_EQ(s.Item("LVD0")->Caption(), "Skupina databáze 1");
    EXPECT_EQ(s.Item("LVD1")->Caption(), "1. -------------------");
    EXPECT_EQ(s.Item("LVD2")->Caption(), "Chata");
    EXPECT_EQ(s.Item("LV2D12")->Caption(), "12. -------------------");
}

TEST(StartUp, OldYearMenuNeedsTheData01Folder)
{
    struct Case {
        bool folder;
        bool setting;
        bool shown;
    };
    for (const Case c : {Case{false, true, false}, Case{true, false, false}, Case{true, true, true}}) {
        TWorkingFolder w("old-year");
        if (!c.folder)
            std::filesystem::remove_all(w.Path() + "/Data/Data01");
        w.Ini().WriteBool("StaraDat01", c.setting);
        TStarted s;
        EXPECT_EQ(Hlavni_Formular->StaraDat->Visible(), c.shown) << c.folder << c.setting;
    }
}

TEST(StartUp, EndOfRunStoresTheButtonPositions)
{
    TWorkingFolder w("positions");
    {
        TStarted s;
        Hlavni_Formular->ZKVButton[0]->SetBounds(300, 210, Hlavni_Formular->ZKVButton[0]->Width(), 48);
        Hlavni_Formular->ZKVButton[11]->SetBounds(-40, 5, Hlavni_Formular->ZKVButton[11]->Width(), 48);
        EXPECT_EQ(w.Ini().ReadInteger("But1.L"), 24); // only the end of the run writes them
    }
    EXPECT_EQ(w.Ini().ReadInteger("But1.L"), 300);
    EXPECT_EQ(w.Ini().ReadInteger("But1.T"), 210);
    EXPECT_EQ(w.Ini().ReadInteger("But12.L"), -40);
    EXPECT_EQ(w.Ini().ReadInteger("But12.T"), 5);
    TStarted again;
    EXPECT_EQ(Hlavni_Formular->ZKVButton[0]->Left(), 300);
    EXPECT_EQ(Hlavni_Formular->ZKVButton[11]->Left(), -40);
}

TEST(StartUp, HintsGoToTheLedgerStatusBarOnlyWhileItLives)
{
    TWorkingFolder w("hints");
    TStarted s;
    auto panel1 = [](TStatusBar* bar) { return bar->Panels()->Items(1)->Text(); };
    Application()->SetHint("první");
    EXPECT_EQ(panel1(Hlavni_Formular->StatusBar1), "první");

    auto* ledgerBar = new TStatusBar(nullptr);
    ledgerBar->Panels()->Add();
    ledgerBar->Panels()->Add();
    Hlavni_Formular->SetLedgerStatusBar(ledgerBar);
    Hlavni_Formular->DtVisTrue();
    EXPECT_TRUE(DatabazeViditelna);
    Application()->SetHint("druhá");
    EXPECT_EQ(panel1(ledgerBar), "druhá");
    EXPECT_EQ(panel1(Hlavni_Formular->StatusBar1), "první");

    // The ledger window went without saying so: the flag is still set, the hint goes home.
    delete ledgerBar;
    Application()->SetHint("třetí");
    EXPECT_EQ(panel1(Hlavni_Formular->StatusBar1), "třetí");
    Hlavni_Formular->DtVisFalse();
    EXPECT_FALSE(DatabazeViditelna);
}

TEST(StartUp, LedgerModuleReportsInTheMainStatusBar)
{
    TWorkingFolder w("status");
    TStarted s;
    auto panel1 = [] { return Hlavni_Formular->StatusBar1->Panels()->Items(1)->Text(); };
    DataModule2->Soubor("Unor.db");
    EXPECT_EQ(panel1(), "Otevírám databázi...");
    DataModule2->ZpetSoubor();
    EXPECT_EQ(panel1(), "Databáze je otevřená");
}

} // namespace
