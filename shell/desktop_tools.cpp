// The openers of the tool windows that live in libraries of their own. This is the one place that connects them:
// when a window comes, its opener here becomes, e.g. for the telephone book,
//     ShowIntroCard(Owner, "Tel");
//     ShowModalAndFree<TForm15>(Owner);
// (backup and restore show no card).
#include "shell/desktop_tools.h"

#include <string>

#include "platform/controls/application.h"
#include "shell/desktop_texts.h"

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

void OpenBackup(TComponent*)
{
    NotYetAvailable("Zálohování databází");
}

void OpenRestore(TComponent*)
{
    NotYetAvailable("Otevření zálohy z A:");
}
