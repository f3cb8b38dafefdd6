// TItemNamesModule: item names of the record groups ("Položky1.db", "Položky2.db", first row only).
#include "ledger/item_names_module.h"

#include <array>

#include "platform/controls/application.h"
#include "platform/controls/buttons.h"
#include "platform/controls/comctrls.h"
#include "platform/controls/form_parts.h"
#include "platform/controls/menus.h"
#include "platform/db/datasource.h"
#include "platform/db/fields.h"
#include "platform/db/table.h"
#include "platform/rtl/scope_guard.h"
#include "platform/rtl/strings.h"

TItemNamesModule* DataModule12 = nullptr;

namespace {

// The main-window components that show a group's names: its desktop button, the two items captioned
// with the group's name, and the item families that stand for record ledger N.
struct TGroupPlaces {
    const char* file;
    const char* button;
    // These are the captions used while the user's name for the button or the group is empty.
    const char* buttonPlaceholder;
    std::array<const char*, 2> nameItems;
    const char* namePlaceholder;
    // Each family lists twelve component names, one per record ledger, so slot N renames element
    // N-1 of every family.
    std::vector<std::array<const char*, 12>> families;
};

// Copies the twelve names of a C array into a std::array, so the tables below can be written as
// plain arrays.
std::array<const char*, 12> Numbered(const char* const (&names)[12])
{
    std::array<const char*, 12> a{};
    for (size_t i = 0; i < 12; ++i)
        a[i] = names[i];
    return a;
}

// The table is built once, on the first call. Index 0 is "Položky1.db" and index 1 is
// "Položky2.db", in the same order names_ uses.
const std::vector<TGroupPlaces>& Groups()
{
    static const char* const vlDt[12] = {"VlDt1", "VlDt2", "VlDt3", "VlDt4",  "VlDt5",  "VlDt6",
                                         "VlDt7", "VlDt8", "VlDt9", "VlDt10", "VlDt11", "VlDt12"};
    static const char* const line1[12] = {"Leden4",   "nor2",   "Bezen2", "Duben4", "Kvten2",    "erven2",
                                          "ervenec2", "Srpen4", "Z2",     "jen2",   "Listopad4", "Prosinec4"};
    static const char* const bar1[12] = {"Leden3",   "nor1",   "Bezen1", "Duben3", "Kvten1",    "erven1",
                                         "ervenec1", "Srpen3", "Z1",     "jen1",   "Listopad3", "Prosinec3"};
    static const char* const s3d[12] = {"S3D1", "S3D2", "S3D3", "S3D4",  "S3D5",  "S3D6",
                                        "S3D7", "S3D8", "S3D9", "S3D10", "S3D11", "S3D12"};
    static const char* const u1[12] = {"U1", "U2", "U3", "U4", "U5", "U6", "U7", "U8", "U9", "U10", "U11", "U12"};
    static const char* const st[12] = {"ST1", "ST2", "ST3", "ST4",  "ST5",  "ST6",
                                       "ST7", "ST8", "ST9", "ST10", "ST11", "ST12"};
    static const char* const vlD[12] = {"VlD1", "VlD2", "VlD3", "VlD4",  "VlD5",  "VlD6",
                                        "VlD7", "VlD8", "VlD9", "VlD10", "VlD11", "VlD12"};
    static const char* const sl[12] = {"Sl1", "Sl2", "Sl3", "Sl4",  "Sl5",  "Sl6",
                                       "Sl7", "Sl8", "Sl9", "Sl10", "Sl11", "Sl12"};
    static const char* const kr[12] = {"Kr1", "Kr2", "Kr3", "Kr4",  "Kr5",  "Kr6",
                                       "Kr7", "Kr8", "Kr9", "Kr10", "Kr11", "Kr12"};
    static const char* const sl3d[12] = {"Sl3D1", "Sl3D2", "Sl3D3", "Sl3D4",  "Sl3D5",  "Sl3D6",
                                         "Sl3D7", "Sl3D8", "Sl3D9", "Sl3D10", "Sl3D11", "Sl3D12"};
    static const char* const u2[12] = {"U21", "U22", "U23", "U24",  "U25",  "U26",
                                       "U27", "U28", "U29", "U210", "U211", "U212"};
    static const char* const s2t[12] = {"S2T1", "S2T2", "S2T3", "S2T4",  "S2T5",  "S2T6",
                                        "S2T7", "S2T8", "S2T9", "S2T10", "S2T11", "S2T12"};
    static const std::vector<TGroupPlaces> groups = {
        {"Položky1.db",
         "ZKVButton4",
         "Skupina dat. 1",
         {"VlDt0", "ST"},
         "Skupina databáze 1",
         {Numbered(vlDt), Numbered(line1), Numbered(bar1), Numbered(s3d), Numbered(u1), Numbered(st)}},
        {"Položky2.db",
         "ZKVButton9",
         "Skupina dat. 2",
         {"VlD0", "S2T"},
         "Skupina databáze 2",
         {Numbered(vlD), Numbered(sl), Numbered(kr), Numbered(sl3d), Numbered(u2), Numbered(s2t)}},
    };
    return groups;
}

void SetCaptionOf(TComponent* Owner, const char* Name, const std::string& Text)
{
    // A null owner, a name that is not found, or a component that is neither a menu item nor a
    // control changes nothing. Only menu items get the caption escaped by MenuCaptionOf.
    if (!Owner)
        return;
    TComponent* c = Owner->FindComponent(Name);
    if (auto* item = dynamic_cast<TMenuItem*>(c))
        item->SetCaption(MenuCaptionOf(Text));
    else if (auto* control = dynamic_cast<TControl*>(c))
        control->SetCaption(Text);
}

int GroupOfTable(const std::string& Name)
{
    // The compare ignores case, and any other name, even one matching neither file, counts as
    // group 0.
    return AnsiSameText(Name, Groups()[1].file) ? 1 : 0;
}

void SetStatus(const std::string& Text)
{
    TCustomForm* main = Application()->MainForm();
    if (!main)
        return;
    // Only the second panel takes the text, and only when the main form has a status bar named
    // "StatusBar1" with more than one panel.
    if (auto* bar = dynamic_cast<TStatusBar*>(main->FindComponent("StatusBar1")); bar && bar->Panels()->Count() > 1)
        bar->Panels()->Items(1)->SetText(Text);
}

} // namespace

std::string ItemPlaceholder(int N)
{
    // For N = 3 this gives "3. " followed by twenty hyphens.
    return std::to_string(N) + ". " + std::string(20, '-');
}

std::string MenuCaptionOf(const std::string& Name)
{
    std::string out;
    for (char c : Name) {
        // Each "&" is written twice, so "R&D" becomes "R&&D" and shows its ampersand.
        if (c == '&')
            out += '&';
        out += c;
    }
    // A trailing blank is invisible in the menu but makes the caption no separator.
    if (out == "-")
        out += ' ';
    return out;
}

TItemNamesModule::TItemNamesModule(TComponent* AOwner) : TDataModule(AOwner)
{
    // Every name starts as its placeholder, so Names has an answer before NastavitPolozky has read
    // any table.
    for (size_t g = 0; g < names_.size(); ++g) {
        names_[g].Group = Groups()[g].namePlaceholder;
        names_[g].Button = Groups()[g].buttonPlaceholder;
        for (int n = 1; n <= 12; ++n)
            names_[g].Items[static_cast<size_t>(n - 1)] = ItemPlaceholder(n);
    }
}

void TItemNamesModule::Loaded()
{
    TDataModule::Loaded();
    // The parts are looked up only after the base class has finished loading the module.
    Table1 = FindPart<TTable>(this, "Table1");
    DataSource1 = FindPart<TDataSource>(this, "DataSource1");
}

void TItemNamesModule::Soubor(const std::string& Name)
{
    SetStatus("Otevírám databázi...");
    // The guard clears the status text even when Open throws, and the table is closed before its
    // settings change.
    TScopeGuard clearStatus([] { SetStatus(""); });
    TBusyCursor hourglass;
    Table1->Close();
    Table1->SetCachedUpdates(false);
    Table1->SetExclusive(false);
    Table1->SetReadOnly(false);
    Table1->SetUpdateMode(upWhereAll);
    Table1->SetTableName(Name);
    // group_ follows the name before Open runs, so it changes even if opening fails.
    group_ = GroupOfTable(Name);
    Table1->Open();
}

void TItemNamesModule::Rename(int G, int Slot, const std::string& Text, TComponent* MainWindow)
{
    // at throws for a group other than 0 or 1, while a slot outside 0 to 13 is ignored.
    const TGroupPlaces& places = Groups().at(static_cast<size_t>(G));
    TItemNames& names = names_.at(static_cast<size_t>(G));
    if (Slot == kGroupNameSlot) {
        // The group name goes to both of its main-window items, and an empty text puts the
        // placeholder back in both the model and the captions.
        names.Group = Text.empty() ? places.namePlaceholder : Text;
        for (const char* item : places.nameItems)
            SetCaptionOf(MainWindow, item, names.Group);
    } else if (Slot == kButtonSlot) {
        names.Button = Text.empty() ? places.buttonPlaceholder : Text;
        SetCaptionOf(MainWindow, places.button, names.Button);
    } else if (Slot >= 1 && Slot <= 12) {
        std::string& item = names.Items[static_cast<size_t>(Slot - 1)];
        item = Text.empty() ? ItemPlaceholder(Slot) : Text;
        for (const auto& family : places.families)
            SetCaptionOf(MainWindow, family[static_cast<size_t>(Slot - 1)], item);
    }
}

void TItemNamesModule::NastavitPolozky(TComponent* MainWindow)
{
    for (size_t g = 0; g < Groups().size(); ++g) {
        // Only the table name changes here; the other settings stay as Soubor or the form data
        // left them.
        Table1->Close();
        Table1->SetTableName(Groups()[g].file);
        Table1->Open();
        // Only the first row counts.
        Table1->First();
        // An empty table yields empty strings, which Rename turns into placeholders.
        auto text = [this](const std::string& Field) {
            return Table1->IsEmpty() ? std::string() : Table1->FieldByName(Field)->AsString();
        };
        const int G = static_cast<int>(g);
        // Field "String 80" names the button, "St 0" names the group, and "String 1" to "String
        // 12" name the record ledgers.
        Rename(G, kButtonSlot, text("String 80"), MainWindow);
        Rename(G, kGroupNameSlot, text("St 0"), MainWindow);
        for (int n = 1; n <= 12; ++n)
            Rename(G, n, text("String " + std::to_string(n)), MainWindow);
    }
    // The loop leaves Table1 open on "Položky2.db", so group_ becomes 1 and stays in step with the
    // open table.
    group_ = GroupOfTable(Table1->TableName());
}

IMPLEMENT_CLASS_AS(TItemNamesModule, "TDataModule12")
