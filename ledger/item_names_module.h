// TItemNamesModule: the item names tables of the two record groups and their copy into the main window.
#pragma once

#include <array>
#include <string>

#include "platform/controls/forms.h"

class TDataSource;
class TTable;

// The names of one record group as the main window shows them: the user's names, placeholders where empty.
struct TItemNames {
    std::string Group;
    std::string Button;
    std::array<std::string, 12> Items;
};

// Slots of a group's names: 0 the group name ("St 0"), 1..12 the record ledgers ("String N"), 13 the button.
constexpr int kGroupNameSlot = 0;
constexpr int kButtonSlot = 13;

class TItemNamesModule : public TDataModule {
    DECLARE_CLASS(TItemNamesModule, TDataModule)
public:
    explicit TItemNamesModule(TComponent* AOwner);

    TTable* Table1 = nullptr;
    TDataSource* DataSource1 = nullptr;

    // Opens the item names table Name ("Položky1.db" or "Položky2.db") for editing.
    void Soubor(const std::string& Name);
    // Puts both groups' names into the menus and desktop buttons of MainWindow (found there by name),
    // with the placeholders for empty names.
    void NastavitPolozky(TComponent* MainWindow);

    // The group (0 or 1) of the table Soubor opened last.
    int Group() const { return group_; }
    // The names of group G (0 or 1) as shown; readers take them from here, never from menu captions.
    const TItemNames& Names(int G) const { return names_.at(static_cast<size_t>(G)); }
    // Renames slot Slot of group G (empty Text: the placeholder) in the model and in MainWindow's places.
    void Rename(int G, int Slot, const std::string& Text, TComponent* MainWindow);

protected:
    void Loaded() override;

private:
    int group_ = 0;
    std::array<TItemNames, 2> names_;
};

extern TItemNamesModule* DataModule12;

// The placeholder of an empty name of record ledger N (1..12): "N. " and twenty hyphens.
std::string ItemPlaceholder(int N);
// A name as a menu caption: "&" doubled so it is no access key, a lone "-" kept from becoming a separator.
std::string MenuCaptionOf(const std::string& Name);
