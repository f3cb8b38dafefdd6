// TDataModule12: item names of the record groups ("Položky1.db", "Položky2.db", first row only).
#include "ledger/item_names_module.h"

#include <array>

#include "controls/application.h"
#include "controls/buttons.h"
#include "controls/comctrls.h"
#include "controls/menus.h"
#include "db/datasource.h"
#include "db/fields.h"
#include "db/table.h"
#include "platform/rtl/scope_guard.h"

TDataModule12* DataModule12 = nullptr;

namespace {

// The main-window components that show a group's names: its desktop button, the two items captioned
// with the group's name, and the item families that stand for record ledger N.
struct TGroupPlaces {
    const char* file;
    const char* button;
    const char* buttonPlaceholder;
    std::array<const char*, 2> nameItems;
    const char* namePlaceholder;
    std::vector<std::array<const char*, 12>> families;
};

std::array<const char*, 12> Numbered(const char* const (&names)[12])
{
    std::array<const char*, 12> a{};
    for (size_t i = 0; i < 12; ++i)
        a[i] = names[i];
    return a;
}

const std::vector<TGroupPlaces>& Groups()
{
    static const char* const vlDt[12] = {"VlDt1", "VlDt2", "VlDt3", "VlDt4", "VlDt5", "VlDt6",
                                         "VlDt7", "VlDt8", "VlDt9", "VlDt10", "VlDt11", "VlDt12"};
    static const char* const line1[12] = {"Leden4", "nor2", "Bezen2", "Duben4", "Kvten2", "erven2",
                                          "ervenec2", "Srpen4", "Z2", "jen2", "Listopad4", "Prosinec4"};
    static const char* const bar1[12] = {"Leden3", "nor1", "Bezen1", "Duben3", "Kvten1", "erven1",
                                         "ervenec1", "Srpen3", "Z1", "jen1", "Listopad3", "Prosinec3"};
    static const char* const s3d[12] = {"S3D1", "S3D2", "S3D3", "S3D4", "S3D5", "S3D6",
                                        "S3D7", "S3D8", "S3D9", "S3D10", "S3D11", "S3D12"};
    static const char* const u1[12] = {"U1", "U2", "U3", "U4", "U5", "U6", "U7", "U8", "U9", "U10", "U11", "U12"};
    static const char* const st[12] = {"ST1", "ST2", "ST3", "ST4", "ST5", "ST6",
                                       "ST7", "ST8", "ST9", "ST10", "ST11", "ST12"};
    static const char* const vlD[12] = {"VlD1", "VlD2", "VlD3", "VlD4", "VlD5", "VlD6",
                                        "VlD7", "VlD8", "VlD9", "VlD10", "VlD11", "VlD12"};
    static const char* const sl[12] = {"Sl1", "Sl2", "Sl3", "Sl4", "Sl5", "Sl6",
                                       "Sl7", "Sl8", "Sl9", "Sl10", "Sl11", "Sl12"};
    static const char* const kr[12] = {"Kr1", "Kr2", "Kr3", "Kr4", "Kr5", "Kr6",
                                       "Kr7", "Kr8", "Kr9", "Kr10", "Kr11", "Kr12"};
    static const char* const sl3d[12] = {"Sl3D1", "Sl3D2", "Sl3D3", "Sl3D4", "Sl3D5", "Sl3D6",
                                         "Sl3D7", "Sl3D8", "Sl3D9", "Sl3D10", "Sl3D11", "Sl3D12"};
    static const char* const u2[12] = {"U21", "U22", "U23", "U24", "U25", "U26",
                                       "U27", "U28", "U29", "U210", "U211", "U212"};
    static const char* const s2t[12] = {"S2T1", "S2T2", "S2T3", "S2T4", "S2T5", "S2T6",
                                        "S2T7", "S2T8", "S2T9", "S2T10", "S2T11", "S2T12"};
    static const std::vector<TGroupPlaces> groups = {
        {"Položky1.db", "ZKVButton4", "Skupina dat. 1", {"VlDt0", "ST"}, "Skupina databáze 1",
         {Numbered(vlDt), Numbered(line1), Numbered(bar1), Numbered(s3d), Numbered(u1), Numbered(st)}},
        {"Položky2.db", "ZKVButton9", "Skupina dat. 2", {"VlD0", "S2T"}, "Skupina databáze 2",
         {Numbered(vlD), Numbered(sl), Numbered(kr), Numbered(sl3d), Numbered(u2), Numbered(s2t)}},
    };
    return groups;
}

void SetCaptionOf(TComponent* Owner, const char* Name, const std::string& Text)
{
    TComponent* c = Owner->FindComponent(Name);
    if (auto* item = dynamic_cast<TMenuItem*>(c))
        item->SetCaption(Text);
    else if (auto* control = dynamic_cast<TControl*>(c))
        control->SetCaption(Text);
}

void SetStatus(const std::string& Text)
{
    TCustomForm* main = Application()->MainForm();
    if (!main)
        return;
    if (auto* bar = dynamic_cast<TStatusBar*>(main->FindComponent("StatusBar1")); bar && bar->Panels()->Count() > 1)
        bar->Panels()->Items(1)->SetText(Text);
}

} // namespace

std::string ItemPlaceholder(int N) { return std::to_string(N) + ". " + std::string(20, '-'); }

TDataModule12::TDataModule12(TComponent* AOwner) : TDataModule(AOwner) {}

void TDataModule12::Loaded()
{
    TDataModule::Loaded();
    Table1 = dynamic_cast<TTable*>(FindComponent("Table1"));
    DataSource1 = dynamic_cast<TDataSource*>(FindComponent("DataSource1"));
    if (!Table1 || !DataSource1)
        throw EComponentError("Jména položek: chybí součásti");
}

void TDataModule12::Soubor(const std::string& Name)
{
    SetStatus("Otevírám databázi...");
    Screen()->SetCursor(crHourGlass);
    TScopeGuard restore([&] {
        Screen()->SetCursor(crDefault);
        SetStatus("");
    });
    Table1->Close();
    Table1->SetExclusive(false);
    Table1->SetReadOnly(false);
    Table1->SetTableName(Name);
    Table1->Open();
}

void TDataModule12::NastavitPolozky(TComponent* MainWindow)
{
    for (const TGroupPlaces& g : Groups()) {
        Table1->Close();
        Table1->SetTableName(g.file);
        Table1->Open();
        auto text = [this](const std::string& Field) {
            return Table1->IsEmpty() ? std::string() : Table1->FieldByName(Field)->AsString();
        };
        const std::string button = text("String 80");
        SetCaptionOf(MainWindow, g.button, button.empty() ? g.buttonPlaceholder : button);
        const std::string name = text("St 0");
        for (const char* item : g.nameItems)
            SetCaptionOf(MainWindow, item, name.empty() ? g.namePlaceholder : name);
        for (int n = 1; n <= 12; ++n) {
            std::string caption = text("String " + std::to_string(n));
            if (caption.empty())
                caption = ItemPlaceholder(n);
            for (const auto& family : g.families)
                SetCaptionOf(MainWindow, family[static_cast<size_t>(n - 1)], caption);
        }
    }
}

IMPLEMENT_CLASS(TDataModule12)
