// The openers of the tool windows that live in libraries of their own: the intro card (when "Scr" is on), then
// the window, modal, freed when it closes. Backup and restore show no card.
#include "shell/desktop_tools.h"

#include <string>

#include "platform/controls/application.h"
#include "platform/controls/form_parts.h"
#include "platform/rtl/scope_guard.h"
#include "shell/backup_window.h"
#include "shell/intro_card.h"
#include "shell/ledger_commands.h"
#include "shell/restore_window.h"
#include "tools/address_book_window.h"
#include "tools/area_codes_window.h"
#include "tools/phone_book_window.h"

namespace {} // namespace

void OpenContactWindow(TContactWindow Window, TComponent* Owner)
{
    switch (Window) {
        case TContactWindow::PhoneBook:
            ShowModalAndFree<TPhoneBookWindow>(Owner);
            break;
        case TContactWindow::AreaCodes:
            ShowModalAndFree<TAreaCodesWindow>(Owner);
            break;
        case TContactWindow::Addresses:
            ShowModalAndFree<TAdresy>(Owner);
            break;
    }
}

void OpenTelephoneBook(TComponent* Owner)
{
    ShowIntroCard(Owner, "Tel");
    OpenContactWindow(TContactWindow::PhoneBook, Owner);
}

void OpenAreaCodes(TComponent* Owner)
{
    ShowIntroCard(Owner, "Tel");
    OpenContactWindow(TContactWindow::AreaCodes, Owner);
}

void OpenAddressBook(TComponent* Owner)
{
    ShowIntroCard(Owner, "Adr");
    OpenContactWindow(TContactWindow::Addresses, Owner);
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
