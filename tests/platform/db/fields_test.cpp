// Fields: text parsing and formatting in the Czech locale, field events, blobs, the class of each default field.
#include <gtest/gtest.h>

#include "db_test_support.h"
#include "platform/db/fields.h"
#include "platform/db/table.h"
#include "platform/rtl/sysutils.h"

namespace {

// Each test gets a fresh one-row ledger file in a scratch folder, opened through a table named
// Table1, a name that appears in error messages. Members are built in declaration order, so the
// Czech settings come first and are restored last. The table is destroyed before the scratch
// folder.
class LedgerFields : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Only one row is written, so each test's Edit works on that single record.
        MakeLedger(dir.File("Data/Leden.db"), {{"Řádek", 1, 0, 1}});
        table.SetName("Table1");
        table.SetDatabaseName(dir.Folder("Data"));
        table.SetTableName("Leden.db");
        table.Open();
    }
    TField* F(const char* name) { return table.FieldByName(name); }

    // Declared first so that the decimal comma and non-breaking-space grouping the cases expect
    // are active before the table opens.
    ScopedFormatSettings czech{CzechFormatSettings()};
    TDbScratch dir;
    TTable table{nullptr};
};

// Checks the default field class for each listed column, the sizes of sized fields, and that the
// default fields are dropped on Close.
TEST_F(LedgerFields, EveryTableFieldGetsItsFieldClass)
{
    const std::vector<std::pair<const char*, const char*>> expected = {
        {"Datum", "TDateField"},           {"Text 80", "TStringField"},          {"Castka", "TCurrencyField"},
        {"Cislo", "TFloatField"},          {"Kratky - Short", "TSmallintField"}, {"Vysoke Cislo", "TIntegerField"},
        {"BCD 10", "TBCDField"},           {"Cas - Time", "TTimeField"},         {"Time Stamp", "TDateTimeField"},
        {"Memo Polozka 10", "TMemoField"}, {"Formated Memo 10", "TBlobField"},   {"Graph 10", "TGraphicField"},
        {"Ole 10", "TBlobField"},          {"Logical", "TBooleanField"},         {"Autoincrement", "TAutoIncField"},
        {"Bytes 2 20", "TBytesField"},     {"Binary 10", "TBlobField"},
    };
    // The count covers all columns, including those not in the class list above, such as "BCD 5",
    // "Bytes" and "Cena".
    EXPECT_EQ(table.FieldCount(), 24);
    EXPECT_TRUE(table.DefaultFields());
    for (const auto& [name, cls] : expected)
        EXPECT_EQ(F(name)->ClassName(), cls) << name;
    EXPECT_EQ(F("Text 80")->Size(), 80);
    EXPECT_EQ(F("BCD 5")->Size(), 5);
    EXPECT_EQ(F("Formated Memo 10")->DataType(), ftFmtMemo);
    EXPECT_EQ(F("Castka")->Alignment(), taRightJustify);
    EXPECT_EQ(F("Kratky - Short")->Index(), 6);
    table.Close();
    EXPECT_EQ(table.FieldCount(), 0); // default fields go with the close
}

// Each case sets Text and then reads the value three ways: AsString raw, Text for editing, and
// DisplayText with the case's display format.
TEST_F(LedgerFields, TextIsParsedAndFormattedInTheLocale)
{
    struct Case {
        const char* field;
        std::string input;
        std::string asString;
        std::string text; // for editing
        std::string displayText; // for showing
        // Defaults to empty and is set on every numeric or date field before each case, so a
        // format from an earlier case never carries into a later one on the same field.
        std::string displayFormat = "";
    };
    // Czech grouping uses a non-breaking space: "1234,5" in Castka displays as "1 234,50 Kč",
    // while its edit Text is "1234,50".
    const std::string nb = "\u00A0";
    const std::vector<Case> cases = {
        {"Datum", "1.2.2002", "1.2.2002", "1.2.2002", "1.2.2002"},
        {"Datum", " 31.12.1999 ", "31.12.1999", "31.12.1999", "31.12.99", "dd.mm.yy"},
        {"Castka", "1234,5", "1234,5", "1234,50", "1" + nb + "234,50 Kč"},
        {"Castka", "-0,01", "-0,01", "-0,01", "-0,01 Kč"},
        {"Castka", "1234,5", "1234,5", "1234,50", "1" + nb + "234,50 Kč", "#,##0.00 Kč"},
        {"Cislo", "0,1", "0,1", "0,1", "0,1"},
        {"Cislo", "255", "255", "255", "255,0", "0.0"},
        {"Kratky - Short", "-12", "-12", "-12", "-12"},
        {"Vysoke Cislo", "1000000", "1000000", "1000000", "1" + nb + "000" + nb + "000", "#,##0"},
        {"BCD 2", "12,5", "12,5", "12,5", "12,5"},
        {"BCD 10", "0,1234567891", "0,1234567891", "0,1234567891", "0,1234567891"},
        {"Cas - Time", "8:05:30", "8:05:30", "8:05:30", "8:05:30"},
        {"Time Stamp", "1.2.2002 8:05:30", "1.2.2002 8:05:30", "1.2.2002 8:05:30", "1.2.2002 8:05:30"},
        {"Logical", "False", "False", "False", "False"},
        {"Logical", "tr", "True", "True", "True"},
        {"Text 80", "Příliš žluťoučký kůň", "Příliš žluťoučký kůň", "Příliš žluťoučký kůň", "Příliš žluťoučký kůň"},
        {"Text 80", "", "", "", ""},
        {"Castka", "", "", "", ""},
    };
    table.Edit();
    for (const auto& c : cases) {
        TField* f = F(c.field);
        // Only one of the two casts can match; Logical and Text fields keep no display format.
        if (auto* n = dynamic_cast<TNumericField*>(f))
            n->SetDisplayFormat(c.displayFormat);
        if (auto* d = dynamic_cast<TDateTimeField*>(f))
            d->SetDisplayFormat(c.displayFormat);
        f->SetText(c.input);
        EXPECT_EQ(f->AsString(), c.asString) << c.field << " " << c.input;
        EXPECT_EQ(f->Text(), c.text) << c.field << " " << c.input;
        EXPECT_EQ(f->DisplayText(), c.displayText) << c.field << " " << c.input;
        // Empty input leaves the field null, as in the last two cases.
        EXPECT_EQ(f->IsNull(), c.input.empty()) << c.field;
    }
    table.Post();
}

// Each bad input must throw EConvertError with the localized message and leave the previous value.
// Cancel then discards the edit.
TEST_F(LedgerFields, BadTextIsRefusedAndTheValueKept)
{
    struct Case {
        const char* field;
        std::string input;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"Datum", "31.2.2002", "„31.2.2002“ není platné datum."},
        {"Castka", "12.5", "„12.5“ není platné číslo."},
        {"Cislo", "1 000", "„1 000“ není platné číslo."},
        {"Kratky - Short", "1,5", "'1,5' is not a valid integer value"}, // the wording the meter windows quote
        {"Logical", "ano", "„ano“ není platná hodnota ano/ne pole „Logical“."},
        {"Cas - Time", "25:00", "„25:00“ není platný čas."},
    };
    table.Edit();
    for (const auto& c : cases) {
        TField* f = F(c.field);
        // Taken before the attempt so the value after the refusal can be compared with it.
        const std::string before = f->AsString();
        try {
            f->SetText(c.input);
            // Reached only if SetText accepted the input.
            ADD_FAILURE() << c.field << " took " << c.input;
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), c.message);
        }
        EXPECT_EQ(f->AsString(), before) << c.field;
    }
    table.Cancel();
}

// Close and Open force every value to be read back from the file, so the checks below see what was
// stored.
TEST_F(LedgerFields, ValuesSurviveAPostAndAReopen)
{
    table.Edit();
    F("Datum")->SetAsDateTime(EncodeDate(2002, 1, 31));
    // The raw value has four implied decimals, so -123456789 is -12 345,6789.
    F("Castka")->SetAsCurrency(Currency::FromRaw(-123456789)); // -12 345,6789
    // 0x0000FF is 255, which reads back as the float 255.0.
    F("Cislo")->SetAsInteger(0x0000FF);
    F("BCD 3")->SetAsCurrency(Currency::FromRaw(12345)); // 1,2345 -> 1,235 (half away from zero)
    F("Time Stamp")->SetAsDateTime(EncodeDate(1999, 12, 31) + EncodeTime(23, 59, 59, 500));
    F("Cas - Time")->SetAsDateTime(EncodeTime(12, 0, 0, 0));
    F("Memo Polozka 10")->SetAsString("Skrytý text delší než deset bajtů");
    F("Logical")->SetAsBoolean(true);
    // Built with an explicit length so the embedded zero byte is kept. Only the first three bytes
    // are compared at 251.
    F("Bytes")->SetAsString(std::string("\x01\x00\x02", 3));
    // 100 characters into an 80-wide field; only 80 come back.
    F("Text 80")->SetAsString(std::string(100, 'x'));
    table.Post();
    table.Close();
    table.Open();
    EXPECT_EQ(F("Datum")->AsDateTime(), EncodeDate(2002, 1, 31));
    EXPECT_EQ(F("Castka")->AsCurrency(), Currency::FromRaw(-123456789));
    EXPECT_EQ(F("Cislo")->AsFloat(), 255.0);
    EXPECT_EQ(F("BCD 3")->AsString(), "1,235");
    EXPECT_EQ(F("Time Stamp")->DisplayText(), "31.12.1999 23:59:59");
    // The half second survives in the value even though DisplayText shows only whole seconds.
    EXPECT_NEAR(F("Time Stamp")->AsDateTime(), EncodeDate(1999, 12, 31) + EncodeTime(23, 59, 59, 500), 1e-9);
    EXPECT_EQ(F("Cas - Time")->AsString(), "12:00:00");
    EXPECT_EQ(F("Memo Polozka 10")->AsString(), "Skrytý text delší než deset bajtů");
    EXPECT_EQ(F("Memo Polozka 10")->DisplayText(), "(MEMO)");
    EXPECT_EQ(F("Formated Memo 10")->DisplayText(), "(FmtMemo)");
    EXPECT_TRUE(F("Logical")->AsBoolean());
    EXPECT_EQ(F("Bytes")->AsString().substr(0, 3), std::string("\x01\x00\x02", 3));
    EXPECT_EQ(F("Text 80")->AsString(), std::string(80, 'x'));
    // Castka holds a Currency alternative; "Vysoke Cislo" was never set, so its value is empty.
    EXPECT_TRUE(std::holds_alternative<Currency>(F("Castka")->Value()));
    EXPECT_TRUE(std::holds_alternative<std::monostate>(F("Vysoke Cislo")->Value()));
}

// OnSetText turns "21" into 42, and that write runs validate and then change. Validation rejects
// the 2e6 write, so no change is logged for it and 42 stays.
TEST_F(LedgerFields, FieldEventsSeeAndRefuseValues)
{
    TField* castka = F("Castka");
    std::vector<std::string> log;
    castka->OnValidate = [&](TField* f) {
        log.push_back("validate " + f->AsString());
        if (f->AsFloat() > 1e6)
            throw EDatabaseError("Příliš velká částka");
    };
    castka->OnChange = [&](TField* f) { log.push_back("change " + f->AsString()); };
    // The display branch formats with FormatFloat, giving "42,00 Kč" under the Czech decimal
    // comma.
    castka->OnGetText = [](TField* f, std::string& text, bool display) {
        text = display ? FormatFloat("0.00", f->AsFloat()) + " Kč" : f->AsString();
    };
    castka->OnSetText = [](TField* f, const std::string& text) { f->SetAsFloat(StrToFloat(text) * 2); };
    table.Edit();
    castka->SetText("21");
    EXPECT_THROW(castka->SetAsFloat(2e6), EDatabaseError);
    EXPECT_EQ(castka->AsFloat(), 42);
    EXPECT_EQ(castka->DisplayText(), "42,00 Kč");
    EXPECT_EQ(log, (std::vector<std::string>{"validate 42", "change 42", "validate 2000000"}));

    F("Text 80")->SetReadOnly(true);
    EXPECT_THROW(F("Text 80")->SetAsString("x"), EDatabaseError);
    // Cleared while required, so Post fails, and the message is prefixed with the table name.
    F("Cena")->SetRequired(true);
    F("Cena")->Clear();
    try {
        table.Post();
        FAIL() << "posted without a required value";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), "Table1: Pole 'Cena' musí mít hodnotu.");
    }
    table.Cancel();
}

// Writes 3000 bytes through a stream, commits and posts, then checks the size through a read
// stream, BlobSize and SaveToStream.
TEST_F(LedgerFields, BlobStreamsReadAndWriteTheValue)
{
    table.Edit();
    auto* blob = static_cast<TBlobField*>(F("Binary 10"));
    {
        auto s = blob->CreateBlobStream(bmWrite);
        const std::string data(3000, '\x5A');
        s->WriteBuffer(data.data(), static_cast<std::int64_t>(data.size()));
        s->Commit();
    }
    table.Post();
    auto r = blob->CreateBlobStream(bmRead);
    EXPECT_EQ(r->Size(), 3000);
    EXPECT_EQ(blob->BlobSize(), 3000);
    // After Post the table is no longer editing, so a write stream is refused.
    EXPECT_THROW(blob->CreateBlobStream(bmWrite), EDatabaseError); // not in edit state
    TMemoryStream copy;
    blob->SaveToStream(copy);
    EXPECT_EQ(copy.Size(), 3000);
}

// Commit runs OnValidate; a rejected write must throw to the caller and leave the old value.
TEST_F(LedgerFields, BlobWriteRefusedByValidationReachesTheCaller)
{
    table.Edit();
    auto* blob = static_cast<TBlobField*>(F("Binary 10"));
    {
        auto s = blob->CreateBlobStream(bmWrite);
        s->WriteBuffer("stare", 5);
        s->Commit();
    }
    blob->OnValidate = [](TField* f) {
        if (f->AsString().size() > 5)
            throw EDatabaseError("Příliš dlouhá hodnota.");
    };
    {
        auto s = blob->CreateBlobStream(bmWrite);
        s->WriteBuffer("mnohem delsi", 12);
        EXPECT_THROW(s->Commit(), EDatabaseError);
    }
    // The refused "mnohem delsi" is not applied; "stare" remains.
    EXPECT_EQ(blob->AsString(), "stare");
    {
        // Abandoned without a commit (an exception unwinding past it): the field keeps its value.
        auto s = blob->CreateBlobStream(bmReadWrite);
        s->WriteBuffer("nove", 4);
    }
    EXPECT_EQ(blob->AsString(), "stare");
    // A read stream has nothing to commit, and Commit on it throws.
    EXPECT_THROW(blob->CreateBlobStream(bmRead)->Commit(), EDatabaseError);
    table.Cancel();
}

// A field without a dataset reads as null and refuses writes.
TEST(FieldStandalone, BooleanDisplayValuesAndFieldWithoutDataset)
{
    TBooleanField f(nullptr);
    f.SetDisplayValues("Ano;Ne");
    // The width follows the longer of the two display values: "Ano" has 3 characters.
    EXPECT_EQ(f.DisplayWidth(), 3);
    EXPECT_TRUE(f.IsNull());
    EXPECT_EQ(f.AsString(), "");
    EXPECT_THROW(f.SetAsBoolean(true), EDatabaseError);
    TSmallintField s(nullptr);
    s.SetFieldName("Kratky - Short");
    // The label falls back to the field name until one is set; DisplayName then returns the set
    // label.
    EXPECT_EQ(s.DisplayLabel(), "Kratky - Short");
    s.SetDisplayLabel("Číslo");
    EXPECT_EQ(s.DisplayName(), "Číslo");
    EXPECT_EQ(s.DisplayWidth(), 6);
}

} // namespace
