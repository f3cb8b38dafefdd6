// THlavni_Formular: the main window's creation, activation, first paint and destruction, the settings it
// applies and the hint routing.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "platform/controls/forms.h"

class TAAlarm;
class TAppEvents;
class TDitherMP;
class TImage;
class TLxPopupMenu;
class TLxSpeedButton;
class TLedgerHost;
class TLxTrayIcon;
class TMainLedgerHost;
class TMainMenu;
class TPopupMenu;
class TStretchHandle;
class TZKVScreenSaver;
class TZKVTipTricks;
class TMenuItem;
class TPanel;
class TitaPanel;
class TitaPopupButton;
class TZKVButton;
class TStatusBar;
class TTable;
class TZKVBackground;
class TZKVFillBackground;
class TZKVINIEntry;
class TZKVRegEntry;

// Program-wide texts of the main window's unit.
extern std::string VerzeProgramu;
extern std::string VerzeWindows;
// True while a ledger window is visible: its status bar then shows the hints.
extern bool DatabazeViditelna;
extern std::string JmenoOtevreneDatabaze;
extern std::string NazevGrafu;

// Settings read at creation for desktop parts that are plain stand-ins for now (gradient fills, painted
// buttons, gradient caption): kept here so the real controls can take them over unchanged.
struct TDesktopLook {
    int BtnStyl = 0, BtnColor = 0, BtnColor1 = 0, BtnColor2 = 0;
    int OknoStyl = 0, OknoCl1 = 0, OknoCl2 = 0, OknoClx = 0;
    int FrmZobr = 0;
    std::string Textura;
    bool GradientCaption = false;
    int GradientColor = 0;
    int BkgStartColor = 0, BkgEndColor = 0, BckgColors = 0;
};

class THlavni_Formular : public TForm {
    DECLARE_CLASS(THlavni_Formular, TForm)
public:
    explicit THlavni_Formular(TComponent* AOwner);
    ~THlavni_Formular() override;
    static void Publish(TPublisher<THlavni_Formular>& p);

    // Components of the form data.
    TZKVINIEntry* INISet = nullptr;
    TZKVRegEntry* RunFrm = nullptr;
    TMainMenu* MainMenu1 = nullptr;
    TMenuItem* StaraDat = nullptr;
    TStatusBar* StatusBar1 = nullptr;
    TImage* Pozadi = nullptr;
    TZKVFillBackground* FillBckg1 = nullptr; // the desktop's gradient fill, painting Background1
    TZKVFillBackground* ActiveMenu = nullptr; // the bottom strip, painting PozadiOkna
    TZKVBackground* Background1 = nullptr;
    TZKVBackground* BtnColor = nullptr; // shared by the desktop buttons
    TZKVBackground* PozadiOkna = nullptr; // shared by the dialogs' window fills
    TitaPanel* StartMenu = nullptr;
    TLxSpeedButton* StartBtn = nullptr;
    std::array<TZKVButton*, 12> ZKVButton{}; // ZKVButton1 .. ZKVButton12
    TTable* Table1 = nullptr;

    // Handlers bound by the form data.
    void FormCreate(TObject* Sender);
    void FormActivate(TObject* Sender);
    void FormPaint(TObject* Sender);
    void FormResize(TObject* Sender);
    void FormDestroy(TObject* Sender);
    void INISetError(TObject* Sender);
    void Konec1Click(TObject* Sender);
    void XClick(TObject* Sender);
    // "Pravidelné platby": the regular payments editor, modal, freed when it closes.
    void PrPlatbyClick(TObject* Sender);
    // "Import výpisu z banky..." (Ctrl+I) and "Vrátit poslední import": refused, as a ledger is, while a ledger,
    // chart or restore window has the tables.
    void ImportVypisuClick(TObject* Sender);
    void VratitImportClick(TObject* Sender);
    // The calendar, the alarm setting and the program's screen saver, each modal.
    void KalendarClick(TObject* Sender);
    void Budik1Click(TObject* Sender);
    void ZKVButton8Click(TObject* Sender);
    // The clock "Alarm" rang: the ringing window, then the alarm is over.
    void Alarm2Alarm(TObject* Sender);
    // The alarm icon's menu (and its double click).
    void ZobrazitBudikClick(TObject* Sender);
    void DeaktivovatClick(TObject* Sender);
    // "&Vlastnosti": the settings dialog, modeless.
    void Vlastnosti1Click(TObject* Sender);

    // Ledger, chart and print commands (shell/ledger_commands.h): every handler name of their member tables
    // runs LedgerCommandClick, which looks the member up by the name its sender is bound with; pop-up menus
    // copy the group names into their items when they open and draw item pictures by tag.
    void LedgerCommandClick(TObject* Sender);
    void CommandMenuPopup(TObject* Sender);
    void CommandMenuGetImageIndex(TObject* Sender, TMenuItem* Item, int& ImageIndex);
    // ---- The desktop (desktop_shell.cpp) ------------------------------------------------------------------------
    TPopupMenu* PopupMenu1 = nullptr; // the right-click menu
    TMenuItem* AnoNePohyb = nullptr; // move mode, a check item
    TStretchHandle* Pohyb = nullptr;
    TLxTrayIcon* LxTrayIcon1 = nullptr;
    TLxPopupMenu* LxPopupMenu3 = nullptr; // the tray menu
    TMenuItem* Zobrazeni = nullptr;
    TDitherMP* DoredEre = nullptr;
    TZKVScreenSaver* ScreenSaver1 = nullptr;
    TZKVTipTricks* Tipy = nullptr;
    TAppEvents* App1 = nullptr;
    TAAlarm* Alarm2 = nullptr;

    // The desktop buttons: the action of each, or in move mode the handles put on the button.
    void ZKVButton1Click(TObject* Sender);
    void ZKVButton2Click(TObject* Sender);
    void ZKVButton3Click(TObject* Sender);
    void ZKVButton4Click(TObject* Sender);
    void ZKVButton5Click(TObject* Sender);
    void ZKVButton6Click(TObject* Sender);
    void ZKVButton7Click(TObject* Sender);
    void ZKVButton9Click(TObject* Sender);
    void ZKVButton10Click(TObject* Sender);
    void ZKVButton11Click(TObject* Sender);
    void ZKVButton12Click(TObject* Sender);
    // The caption-bar buttons: the program's screen saver and the system's.
    void Widget1Click(TObject* Sender);
    void Widget2Click(TObject* Sender);
    // The right-click menu.
    void KonecClick(TObject* Sender);
    void AnoNePohybClick(TObject* Sender);
    void DefaultPohybClick(TObject* Sender);
    // The bottom strip and the start menu.
    void PozadiClick(TObject* Sender);
    void PozadiMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void ActiveMenuMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void StartBtnClick(TObject* Sender);
    void StornoMenuClick(TObject* Sender);
    void StartMenuButtonClick(TObject* Sender);
    // Minimising to the tray and back.
    void App1Minimize(TObject* Sender);
    void ZobrazeniClick(TObject* Sender);
    // Tool windows, each after the intro card when "Scr" is on.
    void Telefonnseznam1Click(TObject* Sender);
    void PedvolbyvR1Click(TObject* Sender);
    void Adresy2Click(TObject* Sender);
    void Kalkulacka1Click(TObject* Sender);
    void vodaClick(TObject* Sender);
    void elektClick(TObject* Sender);
    void plynClick(TObject* Sender);
    void Teplstudenvoda1Click(TObject* Sender);
    void Elektina1Click(TObject* Sender);
    void Plyn1Click(TObject* Sender);
    void Informace_O1Click(TObject* Sender);
    void VlDtNastavClick(TObject* Sender);
    void VlDNastavClick(TObject* Sender);
    void BkMatyClick(TObject* Sender);
    void ZalohaClick(TObject* Sender);
    void Natenzlohy1Click(TObject* Sender);
    // The tip of the day and its check box.
    void PracovnTipy1Click(TObject* Sender);
    void TipyCheckClick(TObject* Sender);
    // The background picture: "Žádné" and "Otevřít...".
    void Zadne1Click(TObject* Sender);
    void Otevrit1Click(TObject* Sender);

    bool MoveMode() const { return moveMode_; }
    // Shows the popup menu of desktop button Number (3, 4, 5, 6, 9, 10) at the control At, through its hidden
    // popup button moved there first.
    void PopupAtButton(int Number, TControl* At);
    // The hidden popup button of desktop button Number.
    TitaPopupButton* PopupButton(int Number) const;
    // A picture file for the background: loaded first, and only then shown and stored. False (with a message)
    // when it cannot be loaded; the old picture and the settings stay.
    bool SetBackgroundPicture(const std::string& FileName);
    // The gradient fill shows when "GradientBckg1" is on and no picture covers it (move mode aside).
    void ShowDesktopFill();

    // What the ledger window and the ledger modules are handed: this window's settings, status bar and menus,
    // the question box, the intro card and the tools.
    TLedgerHost& LedgerHost();
    // Called by the ledger window on activation and on close.
    void DtVisTrue();
    void DtVisFalse();
    // The application's hint handler.
    void ShowHint(TObject* Sender);
    // The ledger window's status bar while it lives; hints go there while a ledger is visible.
    void SetLedgerStatusBar(TStatusBar* Value);
    // Last year's record-ledger menu captions from "Data\Data01\Položky1.db" and "Položky2.db".
    void NastavJmenaStareDatabaze();
    // Desktop button visibility by "RychloTl" and the ledger keys.
    void CoRychloTl(bool Show);
    // Puts the twelve desktop buttons at their default places for the current client width.
    void DefaultButtonLayout();
    // Each applies its keys as the file holds them now (the settings dialog calls them after a write):
    // menus 1-3 with their start-menu controls and desktop buttons, the consumption menus and "X";
    // the gradient caption; the three shared backgrounds with the window texture.
    void ApplyMenuSettings();
    void ApplyCaptionSettings();
    void ApplyLookSettings();
    // The window background's texture from "Textura" as the file holds it now, falling back to "Textura.bmp"
    // (and the key with it); the background is left in texture style.
    void ReloadWindowTexture();
    // "TrayIcon1" as the settings dialog just wrote it: the tray icon follows it unless the window is in the tray.
    void SetTrayIconActive(bool Value);

    bool FirstPaintDone() const { return firstPaintDone_; }
    // The password prompt refused the user: the program is ending.
    bool PasswordRefused() const { return passwordRefused_; }
    const TDesktopLook& Look() const { return look_; }
    // "Tipy" and "TrayIcon1" as the first paint read them (the tray icon's later by the settings dialog).
    bool TipyAtStart() const { return tipyAtStart_; }
    bool TrayIconActive() const { return trayIconActive_; }

    void Dispatch(TMessage& Message) override;

protected:
    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    std::unique_ptr<TMainLedgerHost> ledgerHost_;

    // The desktop's parts of the form data, its publication and its share of the first paint.
    void FindDesktopParts();
    static void PublishDesktop(TPublisher<THlavni_Formular>& p);
    void DesktopFirstPaint();
    // The password prompt, the tip of the day and the tray icon, once the first paint is over.
    void FirstPaintOver();
    void DesktopButtonClick(int Number);
    void DesktopAction(int Number);
    void StartSystemScreenSaver();

    void ApplySettings();
    void PlaceBottomStrip();
    // The background picture of "PozadiBckg1" and "PozadiPath" at creation. One that cannot be loaded, or whose
    // loading or first drawing ended the last run, is left out with a message (EInvalidGraphic naming the file);
    // while it is loaded and first drawn a marker file in the working folder says so, removed by
    // BackgroundDrawn after the first paint.
    void LoadBackgroundAtStart();
    void BackgroundDrawn();
    // The three shared backgrounds from the settings; the window background's texture with its fallback.
    void ApplyBackgrounds();
    void LoadWindowTexture();

    TDesktopLook look_;
    TStatusBar* ledgerStatusBar_ = nullptr;
    bool firstPaint_ = false; // the first paint has begun
    bool firstPaintDone_ = false; // and finished
    bool passwordRefused_ = false;
    bool tipyAtStart_ = false;
    bool trayIconActive_ = false;
    bool moveMode_ = false;
    bool inTray_ = false; // minimised into the tray
    bool drawingMarker_ = false; // the background's marker file is written
};

extern THlavni_Formular* Hlavni_Formular;

// The classes only the desktop's form data names (the main window's, the about box's, the switch-off question's).
void RegisterDesktopClasses();

// x of the default desktop layout's first column: (ClientWidth - 26) div 2 - 373, truncated toward zero.
int DesktopOriginX(int ClientWidth);
