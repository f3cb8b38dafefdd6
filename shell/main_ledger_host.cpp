// TMainLedgerHost: the ledger host over the main window and the program's own windows.
#include "shell/main_ledger_host.h"

#include "controls/zkv/ini_entry.h"
#include "controls/zkv/question_box.h"
#include "platform/controls/comctrls.h"
#include "platform/controls/form_parts.h"
#include "platform/controls/menus.h"
#include "shell/desktop_tools.h"
#include "shell/intro_card.h"
#include "shell/main_window.h"
#include "tools/alarm_windows.h"
#include "tools/calculator_dialog.h"
#include "tools/calendar_window.h"

TMainLedgerHost::TMainLedgerHost(TForm* Main) : main_(Main) {}

bool TMainLedgerHost::Setting(const std::string& Key)
{
    auto* ini = dynamic_cast<TZKVINIEntry*>(main_->FindComponent("INISet"));
    // Without the "INISet" component, "StatusBar1" is the only key that reads true.
    return ini ? ini->ReadBool(Key) : Key == "StatusBar1";
}

void TMainLedgerHost::DtVisTrue()
{
    // Forwarded only when the host was given a THlavni_Formular; otherwise the call does nothing.
    if (auto* main = dynamic_cast<THlavni_Formular*>(main_))
        main->DtVisTrue();
}

void TMainLedgerHost::DtVisFalse()
{
    if (auto* main = dynamic_cast<THlavni_Formular*>(main_))
        main->DtVisFalse();
}

std::string TMainLedgerHost::JmenoData()
{
    // Returns the name OpenLedger stored before it made the ledger window.
    return JmenoOtevreneDatabaze;
}

// Kind 0 gives the month menu and 1 gives the group 1 menu; any other Kind gives the group 2 menu.
// The result is null if the component is missing or is not a popup menu.
TPopupMenu* TMainLedgerHost::ChartMenu(int Kind)
{
    // The desktop buttons' chart menus: months, group 1, group 2.
    const char* name = Kind == 0 ? "LxPopupMenu4" : Kind == 1 ? "LxPopupMenu5" : "LxPopupMenu7";
    return dynamic_cast<TPopupMenu*>(main_->FindComponent(name));
}

void TMainLedgerHost::LedgerStatusBar(TStatusBar* StatusBar)
{
    if (auto* main = dynamic_cast<THlavni_Formular*>(main_))
        main->SetLedgerStatusBar(StatusBar);
}

void TMainLedgerHost::StatusText(const std::string& Text)
{
    auto* main = dynamic_cast<THlavni_Formular*>(main_);
    // The text goes into panel 1, so the bar needs at least two panels; otherwise the text is
    // dropped.
    if (main && main->StatusBar1 && main->StatusBar1->Panels()->Count() > 1)
        main->StatusBar1->Panels()->Items(1)->SetText(Text);
}

bool TMainLedgerHost::Ask(const std::string& Caption, const std::string& Question, int Kind)
{
    return ZobrazDotaz(Caption, Question, Kind);
}

void TMainLedgerHost::IntroCard(const std::string& Picture)
{
    // Per ShowIntroCard, the card appears only when the "Scr" setting is on.
    ShowIntroCard(main_, Picture);
}

void TMainLedgerHost::OpenTool(TLedgerTool Tool)
{
    // The calculator and calendar are shown modally and freed. The alarm opens through
    // ShowAlarmSetting with false. The three contact tools map onto the matching TContactWindow
    // kind.
    switch (Tool) {
        case ltCalculator:
            ShowModalAndFree<TdlgCalculator>(main_);
            break;
        case ltCalendar:
            ShowModalAndFree<TCalendarWindow>(main_);
            break;
        case ltAlarmClock:
            ShowAlarmSetting(main_, false);
            break;
        // The ledger window showed the intro card already; these openers would show it again.
        case ltAddresses:
        case ltPhoneBook:
        case ltAreaCodes:
            OpenContactWindow(Tool == ltAddresses   ? TContactWindow::Addresses
                              : Tool == ltPhoneBook ? TContactWindow::PhoneBook
                                                    : TContactWindow::AreaCodes,
                              main_);
            break;
    }
}
