// The main window's status panel 1 as the ledger modules reach it.
#include "ledger/status_text.h"

namespace {
TStatusTextProc& Hook()
{
    static TStatusTextProc hook;
    return hook;
}
} // namespace

void SetLedgerStatusText(TStatusTextProc Proc)
{
    Hook() = std::move(Proc);
}

void ShowLedgerStatus(const std::string& Text)
{
    if (Hook())
        Hook()(Text);
}
