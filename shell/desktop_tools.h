// The tool windows the desktop opens from libraries of their own: the telephone book, the area codes, the address
// book, backup and restore. Each opener shows the intro card (when "Scr" is on) and its window; a window this
// build does not have yet is announced in Czech instead.
#pragma once

class TComponent;

void OpenTelephoneBook(TComponent* Owner);
void OpenAreaCodes(TComponent* Owner);
void OpenAddressBook(TComponent* Owner);
void OpenBackup(TComponent* Owner);
void OpenRestore(TComponent* Owner);
