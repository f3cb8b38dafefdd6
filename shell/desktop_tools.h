// The tool windows the desktop opens from libraries of their own: the telephone book, the area codes, the address
// book, backup and restore. Each opener shows the intro card (when "Scr" is on) and its window.
#pragma once

class TComponent;

// The three contact windows without the intro card (for an opener that showed it already).
enum class TContactWindow { PhoneBook, AreaCodes, Addresses };
void OpenContactWindow(TContactWindow Window, TComponent* Owner);

void OpenTelephoneBook(TComponent* Owner);
void OpenAreaCodes(TComponent* Owner);
void OpenAddressBook(TComponent* Owner);
void OpenBackup(TComponent* Owner);
void OpenRestore(TComponent* Owner);
