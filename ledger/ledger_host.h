// TLedgerHost: what the ledger window and the ledger modules need of the program above them - the main
// window's settings, status bar, hints, caption and chart menus, the questions put to the user, the intro card
// and the household tools. The program implements it (shell/) and hands it to what it makes.
#pragma once

#include <string>

class TPopupMenu;
class TStatusBar;

// The household tools the ledger window launches.
enum TLedgerTool { ltCalculator, ltCalendar, ltAddresses, ltPhoneBook, ltAreaCodes, ltAlarmClock };

class TLedgerHost {
public:
    virtual ~TLedgerHost() = default;

    // A switch of the main window's settings section "Nastaveni" ("Scr", "StatusBar1").
    virtual bool Setting(const std::string& Key) = 0;
    // Hints go to the ledger window's status panel 1 (DtVisTrue) or back to the main window's (DtVisFalse).
    virtual void DtVisTrue() = 0;
    virtual void DtVisFalse() = 0;
    // The caption of the ledger being opened; "" keeps the window's own.
    virtual std::string JmenoData() = 0;
    // The chart menu for ledger kind 0, 1 or 2; null for none.
    virtual TPopupMenu* ChartMenu(int Kind) = 0;
    // The ledger window's status bar while it is up; null when the window goes.
    virtual void LedgerStatusBar(TStatusBar* StatusBar) = 0;
    // Text for the main window's status panel 1 ("Otevírám databázi...").
    virtual void StatusText(const std::string& Text) = 0;
    // A yes/no question (the program's question box with picture Kind); true only for "Ano".
    virtual bool Ask(const std::string& Caption, const std::string& Question, int Kind) = 0;
    // TIntroCard with the picture "Kalk", "Cal", "Adr" or "Tel", shown before a tool when "Scr" is on.
    virtual void IntroCard(const std::string& Picture) = 0;
    // The tool's window (TdlgCalculator, TCalendarWindow, TAdresy, TPhoneBookWindow, TAreaCodesWindow, TFrmBudik): made, shown modally
    // and freed.
    virtual void OpenTool(TLedgerTool Tool) = 0;
};
