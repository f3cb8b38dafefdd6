// THlavni_Formular as a desktop: the desktop buttons and their move mode, the start menu, the right-click and tray
// menus, minimising into the tray, the tool windows with their intro card, the tip of the day and the background
// picture.
#include <string>

#include "controls/lx/lx_app_events.h"
#include "controls/lx/lx_gif_animator.h"
#include "controls/lx/lx_label.h"
#include "controls/lx/lx_popup_menu.h"
#include "controls/lx/lx_speed_button.h"
#include "controls/lx/lx_tray_icon.h"
#include "controls/misc/countdown_alarm.h"
#include "controls/misc/dither_overlay.h"
#include "controls/misc/ita_buttons.h"
#include "controls/misc/ita_toolbar.h"
#include "controls/misc/stretch_handle.h"
#include "controls/misc/widget.h"
#include "controls/zkv/background.h"
#include "controls/zkv/button.h"
#include "controls/zkv/command_label.h"
#include "controls/zkv/exit_windows.h"
#include "controls/zkv/fill_background.h"
#include "controls/zkv/ini_entry.h"
#include "controls/zkv/screen_saver.h"
#include "controls/zkv/tip_dialog.h"
#include "ledger/item_names_module.h"
#include "ledger/item_names_window.h"
#include "ledger/stock_texts_window.h"
#include "platform/classes/stream.h"
#include "platform/controls/application.h"
#include "platform/controls/buttons.h"
#include "platform/controls/comctrls.h"
#include "platform/controls/dialogs.h"
#include "platform/controls/extctrls.h"
#include "platform/controls/form_parts.h"
#include "platform/controls/menus.h"
#include "platform/controls/stdctrls.h"
#include "platform/controls/timer.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/graphic.h"
#include "platform/graphics/graphics_texts.h"
#include "platform/graphics/metafile.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/scope_guard.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/winapi.h"
#include "platform/rtl/working_folder.h"
#include "shell/about_box.h"
#include "shell/desktop_texts.h"
#include "shell/desktop_tools.h"
#include "shell/intro_card.h"
#include "shell/main_window.h"
#include "shell/switch_off.h"
#include "tools/calculator_dialog.h"
#include "tools/meter_windows.h"
#include "tools/screen_saver_window.h"

namespace {

// The start menu's drop-down buttons and the desktop button whose menu each opens.
struct TStartMenuButton {
    const char* name;
    int button;
};
// Each entry names a start-menu control by its component name and gives the number of the desktop
// button whose menu it opens. StartMenuButtonClick matches Sender's name against this table, so
// MnSkup1 opens button 4's menu beside itself.
constexpr TStartMenuButton StartMenuButtons[] = {{"MnDatabaze", 3},  {"MnDatabazeGrafy", 5}, {"MnSkup1", 4},
                                                 {"MnSkupGraf1", 6}, {"MnSkup2", 9},         {"MnSkupGraf2", 10}};

} // namespace

// Registers the component classes that the desktop's form data names, so that reading that data
// can create them by class name.
void RegisterDesktopClasses()
{
    RegisterClasses({TLxPopupMenu::StaticClass(), TLxSpeedButton::StaticClass(), TLxTrayIcon::StaticClass(),
                     TWidget::StaticClass(), TDitherMP::StaticClass(), TZKVScreenSaver::StaticClass(),
                     TStretchHandle::StaticClass(), TAppEvents::StaticClass(), TAAlarm::StaticClass(),
                     TZKVExitWindows::StaticClass(), TLxGIFAnimator::StaticClass(), TZKVCommandLabel::StaticClass(),
                     TTimer::StaticClass(), TIntroCard::StaticClass(), TInfoBox::StaticClass(),
                     TSwitchOffDialog::StaticClass(), TitaPopupButton::StaticClass(), TitaPanel::StaticClass()});
    RegisterClasses({TLxLabel::StaticClass()}); // the start menu's arrows
}

// Binds each handler name used in the form data to its member. Desktop buttons 1 to 7 and 9 to 12
// each get a handler that only passes on its number.
void THlavni_Formular::PublishDesktop(TPublisher<THlavni_Formular>& p)
{
    using F = THlavni_Formular;
    p.Method("ZKVButton1Click", &F::ZKVButton1Click);
    p.Method("ZKVButton2Click", &F::ZKVButton2Click);
    p.Method("ZKVButton3Click", &F::ZKVButton3Click);
    p.Method("ZKVButton4Click", &F::ZKVButton4Click);
    p.Method("ZKVButton5Click", &F::ZKVButton5Click);
    p.Method("ZKVButton6Click", &F::ZKVButton6Click);
    p.Method("ZKVButton7Click", &F::ZKVButton7Click);
    p.Method("ZKVButton9Click", &F::ZKVButton9Click);
    p.Method("ZKVButton10Click", &F::ZKVButton10Click);
    p.Method("ZKVButton11Click", &F::ZKVButton11Click);
    p.Method("ZKVButton12Click", &F::ZKVButton12Click);
    p.Method("Widget1Click", &F::Widget1Click);
    p.Method("Widget2Click", &F::Widget2Click);
    p.Method("KonecClick", &F::KonecClick);
    p.Method("AnoNePohybClick", &F::AnoNePohybClick);
    p.Method("DefaultPohybClick", &F::DefaultPohybClick);
    p.Method("PozadiClick", &F::PozadiClick);
    p.Method("PozadiMouseMove", &F::PozadiMouseMove);
    p.Method("ActiveMenuMouseMove", &F::ActiveMenuMouseMove);
    p.Method("StartBtnClick", &F::StartBtnClick);
    p.Method("StornoMenuClick", &F::StornoMenuClick);
    p.Method("StartMenuButtonClick", &F::StartMenuButtonClick);
    p.Method("App1Minimize", &F::App1Minimize);
    p.Method("ZobrazeniClick", &F::ZobrazeniClick);
    p.Method("Telefonnseznam1Click", &F::Telefonnseznam1Click);
    p.Method("PedvolbyvR1Click", &F::PedvolbyvR1Click);
    p.Method("Adresy2Click", &F::Adresy2Click);
    p.Method("Kalkulacka1Click", &F::Kalkulacka1Click);
    p.Method("vodaClick", &F::vodaClick);
    p.Method("elektClick", &F::elektClick);
    p.Method("plynClick", &F::plynClick);
    p.Method("Teplstudenvoda1Click", &F::Teplstudenvoda1Click);
    p.Method("Elektina1Click", &F::Elektina1Click);
    p.Method("Plyn1Click", &F::Plyn1Click);
    p.Method("Informace_O1Click", &F::Informace_O1Click);
    p.Method("VlDtNastavClick", &F::VlDtNastavClick);
    p.Method("VlDNastavClick", &F::VlDNastavClick);
    p.Method("BkMatyClick", &F::BkMatyClick);
    p.Method("ZalohaClick", &F::ZalohaClick);
    p.Method("Natenzlohy1Click", &F::Natenzlohy1Click);
    p.Method("PracovnTipy1Click", &F::PracovnTipy1Click);
    p.Method("TipyCheckClick", &F::TipyCheckClick);
    p.Method("Zadne1Click", &F::Zadne1Click);
    p.Method("Otevrit1Click", &F::Otevrit1Click);
}

// Fills the members the handlers below use, looking each one up by name in the loaded form. The
// handlers use these members without null checks, so this runs before any of them.
void THlavni_Formular::FindDesktopParts()
{
    PopupMenu1 = FindPart<TPopupMenu>(this, "PopupMenu1");
    AnoNePohyb = FindPart<TMenuItem>(this, "AnoNePohyb");
    Pohyb = FindPart<TStretchHandle>(this, "Pohyb");
    // The handles take a parent when they are put on a button.
    Pohyb->SetParent(nullptr);
    LxTrayIcon1 = FindPart<TLxTrayIcon>(this, "LxTrayIcon1");
    LxPopupMenu3 = FindPart<TLxPopupMenu>(this, "LxPopupMenu3");
    Zobrazeni = FindPart<TMenuItem>(this, "Zobrazeni");
    DoredEre = FindPart<TDitherMP>(this, "DoredEre");
    ScreenSaver1 = FindPart<TZKVScreenSaver>(this, "ScreenSaver1");
    Tipy = FindPart<TZKVTipTricks>(this, "Tipy");
    App1 = FindPart<TAppEvents>(this, "App1");
    Alarm2 = FindPart<TAAlarm>(this, "Alarm2");
    // The six popup buttons are looked up but not stored. PopupButton finds each one again by name
    // when its menu opens.
    for (int n : {3, 4, 5, 6, 9, 10})
        FindPart<TitaPopupButton>(this, "PopupBtn" + std::to_string(n));
}

// ---- Desktop buttons ----------------------------------------------------------------------------------------------

void THlavni_Formular::DesktopButtonClick(int Number)
{
    // Numbers are 1-based, so button 3 is ZKVButton[2].
    TZKVButton* button = ZKVButton[static_cast<size_t>(Number - 1)];
    // Pohyb is enabled exactly while move mode is on (see AnoNePohybClick), so its state decides
    // whether a click moves the button or runs its action.
    if (Pohyb->Enabled()) {
        // Move mode: the button is taken up by the handles instead of doing its work.
        Pohyb->Attach(button);
        return;
    }
    DesktopAction(Number);
}

// Maps a button's number to its work. A number with no case, such as 0 or 13, does nothing.
void THlavni_Formular::DesktopAction(int Number)
{
    switch (Number) {
        case 1:
            StartSystemScreenSaver();
            break;
        case 2:
            SwitchOffComputer(this);
            break;
        case 3:
        case 4:
        case 5:
        case 6:
        case 9:
        case 10:
            // The six group buttons drop their menu below the visible desktop button, whose index
            // is again Number - 1.
            PopupAtButton(Number, ZKVButton[static_cast<size_t>(Number - 1)]);
            break;
        case 7:
            Close();
            break;
        case 8:
            // Button 8 opens the same window as Widget1Click. The window is made for this one
            // showing and freed when it closes.
            ShowModalAndFree<TSporic>(this);
            break;
        case 11:
            OpenAddressBook(this);
            break;
        case 12:
            OpenTelephoneBook(this);
            break;
        default:
            break;
    }
}

// Every button handler goes through DesktopButtonClick, so move mode is honoured the same way for
// each of them.
void THlavni_Formular::ZKVButton1Click(TObject*)
{
    DesktopButtonClick(1);
}
void THlavni_Formular::ZKVButton2Click(TObject*)
{
    DesktopButtonClick(2);
}
void THlavni_Formular::ZKVButton3Click(TObject*)
{
    DesktopButtonClick(3);
}
void THlavni_Formular::ZKVButton4Click(TObject*)
{
    DesktopButtonClick(4);
}
void THlavni_Formular::ZKVButton5Click(TObject*)
{
    DesktopButtonClick(5);
}
void THlavni_Formular::ZKVButton6Click(TObject*)
{
    DesktopButtonClick(6);
}
void THlavni_Formular::ZKVButton7Click(TObject*)
{
    DesktopButtonClick(7);
}
void THlavni_Formular::ZKVButton9Click(TObject*)
{
    DesktopButtonClick(9);
}
void THlavni_Formular::ZKVButton10Click(TObject*)
{
    DesktopButtonClick(10);
}
void THlavni_Formular::ZKVButton11Click(TObject*)
{
    DesktopButtonClick(11);
}
void THlavni_Formular::ZKVButton12Click(TObject*)
{
    DesktopButtonClick(12);
}

// Both button 1 and Widget2 lead here, so the check for a switched-off saver is made once for
// both.
void THlavni_Formular::StartSystemScreenSaver()
{
    // Loading the window switched the saver on; the user may have switched it off in Windows since.
    if (!ScreenSaver1->Active()) {
        Application()->MessageBox(DesktopTexts::ScreenSaverOff, DesktopTexts::Caption, MB_OK | MB_ICONINFORMATION);
        return;
    }
    ScreenSaver1->Execute();
}

void THlavni_Formular::Widget1Click(TObject*)
{
    ShowModalAndFree<TSporic>(this);
}

void THlavni_Formular::Widget2Click(TObject*)
{
    StartSystemScreenSaver();
}

// Returns null when no component has that name or the component is of another type. PopupAtButton
// then does nothing.
TitaPopupButton* THlavni_Formular::PopupButton(int Number) const
{
    return dynamic_cast<TitaPopupButton*>(FindComponent("PopupBtn" + std::to_string(Number)));
}

// Shows the menu of the hidden popup button PopupBtnN over the visible control At. The hidden
// button is first moved onto At, so the menu belongs to a button standing in the right place.
void THlavni_Formular::PopupAtButton(int Number, TControl* At)
{
    TitaPopupButton* hidden = PopupButton(Number);
    if (!hidden || !hidden->Menu())
        return;
    // The group menus carry the names the main menu has now.
    auto copyCaptions = [this](TMenu* Menu, const char* Source) {
        TMenuItem* items = Menu->Items();
        // At most the first 12 items are renamed. Item i takes the caption of component Source +
        // (i + 1), so with "VlDt" item 0 copies VlDt1. An item whose source is missing keeps its
        // caption.
        for (int i = 0; i < items->Count() && i < 12; ++i)
            if (auto* from = dynamic_cast<TMenuItem*>(FindComponent(Source + std::to_string(i + 1))))
                items->Items(i)->SetCaption(from->Caption());
    };
    // Only buttons 4 and 9 refresh their item names: from the VlDt items and the VlD items
    // respectively.
    if (Number == 4)
        copyCaptions(hidden->Menu(), "VlDt");
    else if (Number == 9)
        copyCaptions(hidden->Menu(), "VlD");

    // The hidden button stands where the visible one is, in the window's client coordinates.
    const TPoint screen = At->Parent() ? At->Parent()->ClientToScreen(Point(At->Left(), At->Top())) : Point(0, 0);
    // ScreenToClient turns that screen point into the main window's client coordinates, which is
    // where SetBounds places the hidden button.
    const TPoint client = ScreenToClient(screen);
    hidden->SetBounds(client.X, client.Y, At->Width(), At->Height());
    // Desktop buttons drop their menu below, the start menu's buttons beside.
    const bool beside = At->Parent() == StartMenu;
    // Worked example: a desktop button at client (100, 200), 80 by 40, opens its menu at client
    // (99, 240), just under its lower left corner. A start-menu button at the same place opens its
    // menu at (180, 200), along its right edge.
    const TPoint at =
        ClientToScreen(beside ? Point(client.X + At->Width(), client.Y) : Point(client.X - 1, client.Y + At->Height()));
    TPopupMenu* menu = hidden->Menu();
    // Sets the hidden button as the menu's popup component for this showing.
    menu->SetPopupComponent(hidden);
    menu->Popup(at.X, at.Y);
}

// ---- Right-click menu and move mode -----------------------------------------------------------------------------

void THlavni_Formular::KonecClick(TObject*)
{
    Close();
}

// Toggles move mode. The menu item's check and the Lx popup menu's check marks both follow
// moveMode_. Turning it on enables the handles and shows the brush background with the fill.
// Turning it off releases any held button, restores the gradient background and leaves the fill to
// the settings.
void THlavni_Formular::AnoNePohybClick(TObject*)
{
    moveMode_ = !moveMode_;
    AnoNePohyb->SetChecked(moveMode_);
    // The check marks are switched only when PopupMenu1 is a TLxPopupMenu.
    if (auto* menu = dynamic_cast<TLxPopupMenu*>(PopupMenu1))
        menu->SetShowCheckMarks(moveMode_);
    if (moveMode_) {
        Pohyb->SetEnabled(true);
        Background1->SetBackgroundStyle(bBrushFillUseCurrent);
        FillBckg1->SetVisible(true);
    } else {
        // The handles let go of the button they hold before they are disabled, so no button is
        // left held while move mode is off.
        Pohyb->Detach();
        Pohyb->SetEnabled(false);
        Background1->SetBackgroundStyle(bGradient);
        // ShowDesktopFill reads moveMode_. It must run after the flag is cleared, or it would
        // leave the fill exactly as move mode set it.
        ShowDesktopFill();
    }
}

void THlavni_Formular::DefaultPohybClick(TObject*)
{
    // The held control is taken before DefaultButtonLayout moves the buttons, so the handles can
    // be put back on it at its new place. It is null when nothing is held.
    TControl* held = Pohyb->AttachedControl();
    DefaultButtonLayout();
    // The handles go with the button they hold.
    if (held)
        Pohyb->Attach(held);
}

// ---- Bottom strip and start menu ----------------------------------------------------------------------------------

void THlavni_Formular::PozadiClick(TObject*)
{
    // A click on the background picture closes the start menu.
    StartMenu->SetVisible(false);
}

// Moving over the background hides the start button, and ActiveMenuMouseMove shows it again. The
// button is therefore visible only after the pointer has passed over that strip. The Visible test
// avoids setting the same state on every mouse move.
void THlavni_Formular::PozadiMouseMove(TObject*, TShiftState, int, int)
{
    if (StartBtn->Visible())
        StartBtn->SetVisible(false);
}

void THlavni_Formular::ActiveMenuMouseMove(TObject*, TShiftState, int, int)
{
    // BringToFront keeps the start button above the other controls of its parent each time it
    // reappears.
    if (!StartBtn->Visible()) {
        StartBtn->SetVisible(true);
        StartBtn->BringToFront();
    }
}

void THlavni_Formular::StartBtnClick(TObject*)
{
    // The start menu's two group buttons take the current captions of desktop buttons 4 and 9
    // (ZKVButton[3] and ZKVButton[8]), so both places read the same. A group button that is not
    // found is skipped.
    if (auto* c = dynamic_cast<TControl*>(FindComponent("MnSkup1")))
        c->SetCaption(ZKVButton[3]->Caption());
    if (auto* c = dynamic_cast<TControl*>(FindComponent("MnSkup2")))
        c->SetCaption(ZKVButton[8]->Caption());
    StartMenu->SetVisible(true);
    StartMenu->BringToFront();
}

void THlavni_Formular::StornoMenuClick(TObject*)
{
    // Closes the start menu and hides its button together.
    StartMenu->SetVisible(false);
    StartBtn->SetVisible(false);
}

void THlavni_Formular::StartMenuButtonClick(TObject* Sender)
{
    // A sender that is not a control, or whose name matches no entry, does nothing. A matching
    // group button opens its desktop button's menu beside itself.
    auto* control = dynamic_cast<TControl*>(Sender);
    if (!control)
        return;
    for (const TStartMenuButton& b : StartMenuButtons)
        if (control->Name() == b.name)
            PopupAtButton(b.button, control);
}

// ---- Tray ---------------------------------------------------------------------------------------------------------

void THlavni_Formular::App1Minimize(TObject*)
{
    // Minimised, the program lives in the tray whatever "TrayIcon1" says.
    inTray_ = true;
    // The window is hidden. The tray icon and its Zobrazeni item become the way back.
    SetVisible(false);
    LxTrayIcon1->SetActive(true);
    Zobrazeni->SetVisible(true);
}

void THlavni_Formular::ZobrazeniClick(TObject*)
{
    // On the way back from the tray, inTray_ is cleared first. The icon's state is then read again
    // from "TrayIcon1", because minimising switched the icon on whatever the setting said.
    inTray_ = false;
    SetVisible(true);
    Zobrazeni->SetVisible(false);
    Application()->Restore();
    trayIconActive_ = INISet->ReadBool("TrayIcon1");
    LxTrayIcon1->SetActive(trayIconActive_);
}

// Always stores the wanted state, but applies it to the icon only outside the tray. While
// minimised the icon stays on, and ZobrazeniClick rereads the setting on restore.
void THlavni_Formular::SetTrayIconActive(bool Value)
{
    trayIconActive_ = Value;
    if (!inTray_ && LxTrayIcon1)
        LxTrayIcon1->SetActive(Value);
}

// ---- Tool windows -------------------------------------------------------------------------------------------------

void THlavni_Formular::Telefonnseznam1Click(TObject*)
{
    OpenTelephoneBook(this);
}

void THlavni_Formular::PedvolbyvR1Click(TObject*)
{
    OpenAreaCodes(this);
}

void THlavni_Formular::Adresy2Click(TObject*)
{
    OpenAddressBook(this);
}

void THlavni_Formular::Kalkulacka1Click(TObject*)
{
    // Each tool opener shows the intro card first, only when "Scr" is set. The card is modal, so
    // the tool opens after the card has closed itself.
    ShowIntroCard(this, "Kalk");
    ShowModalAndFree<TdlgCalculator>(this);
}

void THlavni_Formular::vodaClick(TObject*)
{
    ShowIntroCard(this, "Spt");
    ShowModalAndFree<TSpotrebaVody>(this);
}

void THlavni_Formular::elektClick(TObject*)
{
    ShowIntroCard(this, "Spt");
    ShowModalAndFree<TSpotrebaElektriny>(this);
}

void THlavni_Formular::plynClick(TObject*)
{
    ShowIntroCard(this, "Spt");
    ShowModalAndFree<TSpotrebaPlynu>(this);
}

void THlavni_Formular::Teplstudenvoda1Click(TObject*)
{
    ShowIntroCard(this, "Spt");
    // Same window as vodaClick, but LonskyRok is run on the new window through ShowModalAndFree's
    // setup call.
    ShowModalAndFree<TSpotrebaVody>(this, [](TSpotrebaVody* f) { f->LonskyRok(); });
}

void THlavni_Formular::Elektina1Click(TObject*)
{
    ShowIntroCard(this, "Spt");
    ShowModalAndFree<TSpotrebaElektriny>(this, [](TSpotrebaElektriny* f) { f->LonskyRok(); });
}

void THlavni_Formular::Plyn1Click(TObject*)
{
    ShowIntroCard(this, "Spt");
    ShowModalAndFree<TSpotrebaPlynu>(this, [](TSpotrebaPlynu* f) { f->LonskyRok(); });
}

void THlavni_Formular::Informace_O1Click(TObject*)
{
    ShowIntroCard(this, "Info");
    ShowInfoBox(this);
}

void THlavni_Formular::VlDtNastavClick(TObject*)
{
    // The item names window works on whatever file DataModule12 was last given. Soubor therefore
    // picks "Položky1.db" before the window opens. Without the data module nothing opens.
    if (!DataModule12)
        return;
    DataModule12->Soubor("Položky1.db");
    ShowModalAndFree<TItemNamesWindow>(this);
}

void THlavni_Formular::VlDNastavClick(TObject*)
{
    if (!DataModule12)
        return;
    // The same window as VlDtNastavClick, working on "Položky2.db".
    DataModule12->Soubor("Položky2.db");
    ShowModalAndFree<TItemNamesWindow>(this);
}

void THlavni_Formular::BkMatyClick(TObject*)
{
    // The stock texts window lives for the whole run when the start-up made it.
    if (Form8)
        Form8->ShowModal();
    else
        ShowModalAndFree<TStockTextsWindow>(this);
}

void THlavni_Formular::ZalohaClick(TObject*)
{
    OpenBackup(this);
}

void THlavni_Formular::Natenzlohy1Click(TObject*)
{
    // OpenRestore refuses while the database is busy with another ledger command, so this handler
    // needs no check of its own.
    OpenRestore(this);
}

// ---- Tip of the day -----------------------------------------------------------------------------------------------

void THlavni_Formular::PracovnTipy1Click(TObject*)
{
    // The dialog's box starts from the saved "Tipy" setting. TipyCheckClick writes back whatever
    // the user leaves it at.
    Tipy->SetupCheckbox()->SetChecked(INISet->ReadBool("Tipy"));
    Tipy->Execute();
}

void THlavni_Formular::TipyCheckClick(TObject* Sender)
{
    // The box as the user left it decides, not the state the dialog was opened with.
    auto* dialog = dynamic_cast<TTipDialog*>(Sender);
    // Any sender other than the tip dialog, or a dialog without its checkbox, changes nothing.
    if (dialog && dialog->SetupCheck)
        INISet->WriteBool("Tipy", dialog->SetupCheck->Checked());
}

void THlavni_Formular::DesktopFirstPaint()
{
    // At the first paint, the tip dialog appears only when "Tipy" is set, with its box ticked to
    // match. The value read is kept in tipyAtStart_. The tray icon then takes "TrayIcon1".
    tipyAtStart_ = INISet->ReadBool("Tipy");
    if (tipyAtStart_) {
        Tipy->SetupCheckbox()->SetChecked(true);
        Tipy->Execute();
    }
    SetTrayIconActive(INISet->ReadBool("TrayIcon1"));
}

// ---- Background picture -------------------------------------------------------------------------------------------

namespace {

std::string MarkerPath()
{
    // The marker lives in the working folder under a fixed name, so every run finds the same file.
    return WorkingFolder() + "\\" + DesktopTexts::DrawingMarker;
}

bool FileExists(const std::string& Path)
{
    // True only for an existing file. A missing path or a folder gives false.
    const DWORD a = GetFileAttributesW(Utf8ToUtf16(Path).c_str());
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

// Loads the picture and draws it once, small: what would fail or take too long at every paint is found now.
// Returns why it cannot be used, in Czech, or nothing.
std::string ProvePicture(TPicture& Picture, const std::string& FileName)
{
    try {
        Picture.LoadFromFile(FileName);
        // A picture with no graphic, or with a width or height of zero, is refused.
        if (!Picture.Graphic() || Picture.Width() <= 0 || Picture.Height() <= 0)
            return DesktopTexts::PictureEmpty;
        // The trial draw into a 64 by 48 bitmap runs the same drawing a paint would. A picture
        // that throws while drawing is caught here instead of at every paint.
        TBitmap trial;
        trial.SetSize(64, 48);
        trial.Canvas()->StretchDraw(Rect(0, 0, 64, 48), Picture.Graphic());
        // A metafile whose last play was cut short (LastCut) counts as too slow to paint.
        if (auto* m = dynamic_cast<TMetafile*>(Picture.Graphic()); m && m->LastCut())
            return DesktopTexts::PictureTooSlow;
    } catch (const std::exception& e) {
        // The exception's message becomes the reason shown to the user.
        return GraphicsText::PictureLoadReason(e.what());
    }
    // An empty reason means the picture can be used.
    return {};
}

} // namespace

void THlavni_Formular::ShowDesktopFill()
{
    // The picture covers the desktop when it is shown; the gradient the user chose is there beneath it, and
    // comes back when the picture goes. Move mode shows the fill whatever the settings say.
    if (!moveMode_)
        FillBckg1->SetVisible(INISet->ReadBool("GradientBckg1") && !Pozadi->Visible());
}

void THlavni_Formular::LoadBackgroundAtStart()
{
    // The background starts hidden and is shown only if the saved picture loads. The guard sets
    // the fill on every way out, including the throws below. Failures reach the caller as
    // EInvalidGraphic carrying the text for the user.
    Pozadi->SetVisible(false);
    TScopeGuard fill([this] { ShowDesktopFill(); });
    // With the picture off in the settings, start-up goes no further.
    if (!INISet->ReadBool("PozadiBckg1"))
        return;
    const std::string file = INISet->ReadString("PozadiPath");
    const std::string marker = MarkerPath();
    if (FileExists(marker)) {
        // The last run ended while this picture was being loaded or first drawn: not again.
        DeleteFileW(Utf8ToUtf16(marker).c_str());
        INISet->WriteBool("PozadiBckg1", false);
        throw EInvalidGraphic(DesktopTexts::BackgroundEndedTheProgram(file));
    }
    // Written before the picture is read (reading a Windows metafile plays it) and removed after the first paint.
    try {
        TFileStream stream(marker, fmCreate);
        // The marker holds the picture's path.
        stream.WriteBuffer(file.data(), static_cast<int64_t>(file.size()));
        // drawingMarker_ tells BackgroundDrawn that there is a marker to delete. It stays false
        // when the write failed.
        drawingMarker_ = true;
    } catch (const std::exception&) {
        // A folder that cannot be written to loses only this safeguard.
    }
    // Unlike ProvePicture, there is no trial draw here. The marker covers a failure during the
    // first real paint instead.
    TPicture picture;
    std::string reason;
    try {
        picture.LoadFromFile(file);
        if (!picture.Graphic() || picture.Width() <= 0 || picture.Height() <= 0)
            reason = DesktopTexts::PictureEmpty;
    } catch (const std::exception& e) {
        reason = GraphicsText::PictureLoadReason(e.what());
    }
    if (!reason.empty()) {
        // After a failed load no paint will draw this picture, so the marker is removed at once,
        // before the reason is reported.
        BackgroundDrawn();
        throw EInvalidGraphic(DesktopTexts::BackgroundNotLoaded(file, reason));
    }
    Pozadi->Picture()->Assign(&picture);
    Pozadi->SetVisible(true);
}

void THlavni_Formular::BackgroundDrawn()
{
    // Only the first call after a marker was written deletes it. Later calls, or calls after a
    // failed write, return at once.
    if (!drawingMarker_)
        return;
    drawingMarker_ = false;
    DeleteFileW(Utf8ToUtf16(MarkerPath()).c_str());
}

void THlavni_Formular::Zadne1Click(TObject*)
{
    // The picture is hidden and switched off in the settings. "PozadiPath" is kept.
    // ShowDesktopFill then brings the gradient back if it is set.
    Pozadi->SetVisible(false);
    INISet->WriteBool("PozadiBckg1", false);
    ShowDesktopFill();
}

void THlavni_Formular::Otevrit1Click(TObject*)
{
    // Every table path is relative to the working folder: whatever the dialog does, it is the current folder after.
    TCurrentFolderGuard keep;
    TOpenPictureDialog dialog(this);
    dialog.SetTitle(DesktopTexts::PictureTitle);
    dialog.SetFilter(DesktopTexts::PictureFilter);
    TOpenOptions options = dialog.Options();
    // ofNoChangeDir asks the dialog to leave the current folder alone. The guard restores the
    // folder in any case.
    options.Include(ofNoChangeDir);
    // Only an existing file can be chosen. A cancelled dialog changes nothing.
    options.Include(ofFileMustExist);
    dialog.SetOptions(options);
    if (!dialog.Execute())
        return;
    SetBackgroundPicture(dialog.FileName());
}

// Returns true when the picture was taken and false when it was refused, in which case the
// picture, the settings and the display are left as they were.
bool THlavni_Formular::SetBackgroundPicture(const std::string& FileName)
{
    // Loaded and drawn aside first: a picture that cannot be used changes nothing.
    TPicture picture;
    const std::string reason = ProvePicture(picture, FileName);
    if (!reason.empty()) {
        Application()->MessageBox(DesktopTexts::PictureRefused + FileName + "\n(" + reason + ")" +
                                      DesktopTexts::PictureRefusedHint,
                                  DesktopTexts::Caption, MB_OK | MB_ICONWARNING);
        return false;
    }
    // The picture is placed and its path saved before "PozadiBckg1" is switched on, so the
    // settings only name a picture that passed the trial.
    Pozadi->Picture()->Assign(&picture);
    INISet->WriteString("PozadiPath", FileName);
    Application()->MessageBox(DesktopTexts::PictureSetPrefix + FileName + DesktopTexts::PictureSetSuffix,
                              DesktopTexts::Caption, MB_OK | MB_ICONINFORMATION);
    INISet->WriteBool("PozadiBckg1", true);
    // Once Pozadi is visible, ShowDesktopFill hides the gradient fill beneath it.
    Pozadi->SetVisible(true);
    ShowDesktopFill();
    return true;
}
