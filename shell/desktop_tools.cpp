// The openers of the tool windows that live in libraries of their own. This is the one place that connects them:
// when a window comes, its opener here becomes, e.g. for the telephone book,
//     ShowIntroCard(Owner, "Tel");
//     ShowModalAndFree<TForm15>(Owner);
// (backup and restore show no card).
#include "shell/desktop_tools.h"

#include <string>

#include "platform/controls/application.h"
#include "shell/backup_window.h"
#include "shell/desktop_texts.h"
#include "shell/ledger_commands.h"
#include "shell/restore_window.h"

namespace {

void NotYetAvailable(const std::string& Tool)
{
    Application()->MessageBox(DesktopTexts::ToolMissing + Tool, DesktopTexts::Caption, MB_OK | MB_ICONINFORMATION);
}

} // namespace

void OpenTelephoneBook(TComponent*)
{
    NotYetAvailable("Telefonní seznam");
}

void OpenAreaCodes(TComponent*)
{
    NotYetAvailable("Předvolby v ČR");
}

void OpenAddressBook(TComponent*)
{
    NotYetAvailable("Adresy");
}

void OpenBackup(TComponent* Owner)
{
    ShowBackupWindow(Owner);
}

void OpenRestore(TComponent* Owner)
{
    // A restore replaces the tables a ledger or chart window works on: one at a time.
    if (!LedgerCommandsAllowed()) {
        Application()->MessageBox(DatabaseBusyText, Application()->Title(), MB_OK | MB_ICONWARNING);
        return;
    }
    TCommandBusyScope busy(TBusyWith::Restore);
    ShowRestoreWindow(Owner);
}
