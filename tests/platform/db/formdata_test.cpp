// Persistent fields declared in form data under their table, events bound by name, and an open that fails
// when the table lacks a declared field.
#include <gtest/gtest.h>

#include <set>

#include "db_test_support.h"
#include "platform/classes/formdata.h"
#include "platform/db/datasource.h"
#include "platform/db/fields.h"
#include "platform/db/table.h"
#include "platform/rtl/strings.h"

namespace {

// Test module whose two public handlers are registered by name, so the form text can bind
// OnFilterRecord and OnPostError to them; marked holds the 'Kratky - Short' values the filter lets
// through.
class TLedgerModule : public TComponent {
    DECLARE_CLASS(TLedgerModule, TComponent)
public:
    using TComponent::TComponent;
    // The names given to p.Method must match the handler names in the OnFilterRecord and
    // OnPostError lines of ModuleText.
    static void Publish(TPublisher<TLedgerModule>& p)
    {
        p.Method("Table1FilterRecord", &TLedgerModule::Table1FilterRecord);
        p.Method("Table1PostError", &TLedgerModule::Table1PostError);
    }
    void Table1FilterRecord(TDataSet* DataSet, bool& Accept)
    {
        // A record passes only if its 'Kratky - Short' value is in marked, so with marked empty
        // every record is filtered out.
        Accept = marked.count(DataSet->FieldByName("Kratky - Short")->AsInteger()) > 0;
    }
    // Sets daFail for every post error, whatever the exception.
    void Table1PostError(TDataSet*, EDatabaseError&, TDataAction& Action) { Action = daFail; }

    std::set<int> marked;
};
IMPLEMENT_CLASS(TLedgerModule)

std::string ModuleText(const std::string& folder, const std::string& active = "True")
{
    // Builds the form text for the module; the active argument lets the second test read the
    // module with Table1 closed, so that Open can be called and its error caught. Fields left
    // without DisplayLabel or DisplayWidth are checked against defaults in the first test.
    return "object LedgerModule: TLedgerModule\n"
           "  object Table1: TTable\n"
           "    Active = " +
           active +
           "\n"
           "    DatabaseName = '" +
           folder +
           "'\n"
           "    FilterOptions = [foCaseInsensitive]\n"
           "    TableName = 'LEDEN.DB'\n"
           "    OnFilterRecord = Table1FilterRecord\n"
           "    OnPostError = Table1PostError\n"
           "    object Table1Datum: TDateField\n"
           "      DisplayWidth = 12\n"
           "      FieldName = 'Datum'\n"
           "    end\n"
           "    object Table1Text80: TStringField\n"
           "      DisplayLabel = 'Informační text'\n"
           "      DisplayWidth = 37\n"
           "      FieldName = 'Text 80'\n"
           "      Size = 80\n"
           "    end\n"
           "    object Table1Castka: TCurrencyField\n"
           "      DisplayLabel = 'Částka'\n"
           "      DisplayWidth = 12\n"
           "      FieldName = 'Castka'\n"
           "    end\n"
           "    object Table1Text2100: TStringField\n"
           "      DisplayLabel = 'Doplněk'\n"
           "      DisplayWidth = 120\n"
           "      FieldName = 'Text 2 100'\n"
           "      Visible = False\n"
           "      Size = 100\n"
           "    end\n"
           "    object Table1Cena: TCurrencyField\n"
           "      FieldName = 'Cena'\n"
           "      Visible = False\n"
           "    end\n"
           "    object Table1KratkyShort: TSmallintField\n"
           "      FieldName = 'Kratky - Short'\n"
           "      Visible = False\n"
           "    end\n"
           "  end\n"
           "  object DataSource1: TDataSource\n"
           "    DataSet = Table1\n"
           "  end\n"
           "end\n";
}

TEST(PersistentFields, DeclaredInFormDataUnderTheirTable)
{
    TDbScratch dir;
    // The checks below read the first value of each row as Text 80, the second as Castka and the
    // fourth as Kratky - Short.
    MakeLedger(dir.File("Data/Leden.db"), {{"A", 10, 0, 1}, {"B", 20, 5, 2}, {"C", 30, 0, 3}});
    std::unique_ptr<TComponent> module(ReadComponentFromText(ModuleText(dir.Folder("Data")), nullptr));
    auto* m = static_cast<TLedgerModule*>(module.get());
    auto* table = static_cast<TTable*>(m->FindComponent("Table1"));
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(table->Active());
    // DefaultFields is false because the form declares fields, so the table has exactly the six
    // declared ones and none built from the file.
    EXPECT_FALSE(table->DefaultFields());
    ASSERT_EQ(table->FieldCount(), 6);

    // Cena and Kratky - Short have no DisplayLabel in the form, so the label falls back to the
    // field name; their widths of 10 and 6 are not in the form either and come from the field
    // types.
    const std::vector<std::tuple<std::string, std::string, int, bool>> expected = {
        {"Datum", "Datum", 12, true},   {"Text 80", "Informační text", 37, true},
        {"Castka", "Částka", 12, true}, {"Text 2 100", "Doplněk", 120, false},
        {"Cena", "Cena", 10, false},    {"Kratky - Short", "Kratky - Short", 6, false},
    };
    for (int i = 0; i < table->FieldCount(); ++i) {
        TField* f = table->Fields(i);
        EXPECT_EQ(f->FieldName(), std::get<0>(expected[i]));
        EXPECT_EQ(f->DisplayLabel(), std::get<1>(expected[i]));
        EXPECT_EQ(f->DisplayWidth(), std::get<2>(expected[i]));
        EXPECT_EQ(f->Visible(), std::get<3>(expected[i]));
        // The owner is the module, not Table1, even though the form text nests the field objects
        // inside the table.
        EXPECT_EQ(f->Owner(), m);
    }
    // Lookup by name ignores case, and returns the same object the module finds as the component
    // Table1Castka.
    EXPECT_EQ(table->FieldByName("castka"), m->FindComponent("Table1Castka"));
    EXPECT_EQ(table->FindField("Vysoke Cislo"), nullptr); // only the declared fields exist
    // The first record is row "A", whose Castka is 10.
    EXPECT_EQ(table->FieldByName("Castka")->AsFloat(), 10);

    auto* source = static_cast<TDataSource*>(m->FindComponent("DataSource1"));
    EXPECT_EQ(source->DataSet(), table);
    // The source reports dsBrowse because the table was opened while reading.
    EXPECT_EQ(source->State(), dsBrowse);

    // The filter handler named in the form data decides.
    m->marked = {2, 3};
    // With marked {2, 3} rows B and C pass, so two records remain and the cursor sits on B, the
    // first of them.
    table->SetFiltered(true);
    EXPECT_EQ(table->RecordCount(), 2);
    EXPECT_EQ(table->FieldByName("Text 80")->AsString(), "B");

    // Written back, the fields stay under their table.
    const std::string text = WriteComponentToText(m);
    // The indentation shows nesting: Table1 at two spaces inside the module, its field at four
    // spaces inside the table.
    EXPECT_NE(text.find("  object Table1: TTable"), std::string::npos) << text;
    EXPECT_NE(text.find("    object Table1Castka: TCurrencyField"), std::string::npos) << text;
    EXPECT_NE(text.find("DisplayLabel = 'Doplněk'"), std::string::npos) << text;
    // Cena never had a label of its own, so no DisplayLabel line is expected for it.
    EXPECT_EQ(text.find("DisplayLabel = 'Cena'"), std::string::npos) << text;
}

TEST(PersistentFields, OpenFailsWhenTheTableLacksADeclaredField)
{
    TDbScratch dir;
    std::vector<TParadoxFieldDef> fields = LedgerFields();
    // Removing Cena leaves the file without one of the six fields the form declares.
    std::erase_if(fields, [](const TParadoxFieldDef& d) { return d.Name == "Cena"; });
    TParadoxTable::Create(dir.File("Data/Leden.db"), fields);

    // Read with Active = False so that reading succeeds and the failure comes from Open instead.
    std::unique_ptr<TComponent> module(ReadComponentFromText(ModuleText(dir.Folder("Data"), "False"), nullptr));
    auto* table = static_cast<TTable*>(module->FindComponent("Table1"));
    try {
        table->Open();
        FAIL() << "opened without Cena";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), "Table1: Pole 'Cena' v tabulce není.");
    }
    EXPECT_FALSE(table->Active());
    // The failed open keeps all six declared field objects, so a later Open can retry against
    // another table.
    EXPECT_EQ(table->FieldCount(), 6); // the declared fields stay for the next try

    // A declared field of another type does not open either.
    TDbScratch other;
    fields = LedgerFields();
    // Castka is declared as a currency field in the form but stored here as a plain number.
    for (auto& d : fields)
        if (d.Name == "Castka")
            d.Type = TPxFieldType::Number;
    TParadoxTable::Create(other.File("Data/Leden.db"), fields);
    table->SetDatabaseName(other.Folder("Data"));
    try {
        table->Open();
        FAIL() << "opened with a number for money";
    } catch (const EDatabaseError& e) {
        // The message uses the field's DisplayLabel, not its FieldName, and names both the
        // expected and the actual type.
        EXPECT_EQ(e.Message(), "Table1: Pole 'Částka' má v tabulce jiný typ: čeká se Currency, tabulka má Float.");
    }

    // Active = True in form data: the read itself fails and leaves nothing behind.
    EXPECT_THROW(ReadComponentFromText(ModuleText(dir.Folder("Data")), nullptr), Exception);
}

} // namespace
