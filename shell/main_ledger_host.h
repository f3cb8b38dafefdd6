// TMainLedgerHost: the ledger host as the program has it - the main window's settings, status bar, hints and
// chart menus, the program's question box, the intro card and the household tool windows.
#pragma once

#include "ledger/ledger_host.h"

class TForm;

class TMainLedgerHost : public TLedgerHost {
public:
    // Main: the main window, whose parts the host reaches by name; it outlives the host.
    explicit TMainLedgerHost(TForm* Main);

    bool Setting(const std::string& Key) override;
    void DtVisTrue() override;
    void DtVisFalse() override;
    std::string JmenoData() override;
    TPopupMenu* ChartMenu(int Kind) override;
    void LedgerStatusBar(TStatusBar* StatusBar) override;
    void StatusText(const std::string& Text) override;
    bool Ask(const std::string& Caption, const std::string& Question, int Kind) override;
    void IntroCard(const std::string& Picture) override;
    void OpenTool(TLedgerTool Tool) override;

private:
    TForm* main_;
};
