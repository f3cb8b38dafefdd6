// The main window's status panel 1 as the ledger modules reach it: the main window sets the hook.
#pragma once

#include <functional>
#include <string>

using TStatusTextProc = std::function<void(const std::string& Text)>;

// Set by the main window when it is made; an empty hook (none yet, or the window gone) shows nothing.
void SetLedgerStatusText(TStatusTextProc Proc);
void ShowLedgerStatus(const std::string& Text);
