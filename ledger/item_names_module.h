// TDataModule12: the item names tables of the two record groups and their copy into the main window.
#pragma once

#include "platform/controls/forms.h"

class TDataSource;
class TTable;

class TDataModule12 : public TDataModule {
    DECLARE_CLASS(TDataModule12, TDataModule)
public:
    explicit TDataModule12(TComponent* AOwner);

    TTable* Table1 = nullptr;
    TDataSource* DataSource1 = nullptr;

    // Opens the item names table Name ("Položky1.db" or "Položky2.db") for editing.
    void Soubor(const std::string& Name);
    // Puts both groups' names into the menus and desktop buttons of MainWindow (found there by name),
    // with the placeholders for empty names.
    void NastavitPolozky(TComponent* MainWindow);

protected:
    void Loaded() override;
};

extern TDataModule12* DataModule12;

// The placeholder of an empty name of record ledger N (1..12): "N. " and twenty hyphens.
std::string ItemPlaceholder(int N);
