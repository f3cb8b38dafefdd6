// The contact windows' search over a telephone book laid out by the installer: the beginning of a name or
// number, without case (Czech letters too), the typed text taken literally.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/db/fields.h"
#include "platform/db/table.h"
#include "tests/support/working_folder.h"
#include "tools/contact_search.h"

namespace {

// One telephone book row: name, area code and number.
struct Entry {
    const char* name;
    const char* code;
    const char* number;
};

// The rows cover mixed case, Czech letters with and without accents, "'", "*", "+" and "#", empty
// area codes and one empty number.
const Entry Book[] = {
    {"Novák Jan", "02", "24 81 11 11"},    {"nováková Eva", "0602", "123 456"},
    {"NOVOTNÝ Petr", "05", "43 21 00 00"}, {"Anov Karel", "019", "7 12 34 56"},
    {"Ono Jiří", "", "602 111 222"},       {"Čermák Aleš", "038", "635 21 21"},
    {"čapek Josef", "02", "2212 3344"},    {"Cerny Tomáš", "069", "555 444"},
    {"O'Brien Sean", "", "+420 777 888"},  {"N*kdo", "", "*123#"},
    {"Žižka Jan", "0381", "24 11 11 11"},  {"Nový Karel", "", ""},
};

// SetUp appends every Book row to TelSez.DB. folder_ is declared before table_, so the scratch
// folder exists before the table opens and outlives it.
class ContactSearch : public ::testing::Test {
protected:
    void SetUp() override
    {
        table_.SetDatabaseName("VlDB Data\\");
        table_.SetTableName("TelSez.DB");
        table_.Open();
        for (const Entry& e : Book) {
            table_.Append();
            table_.FieldByName("Prijmeni")->SetAsString(e.name);
            table_.FieldByName("Predvolba")->SetAsString(e.code);
            table_.FieldByName("Telefon")->SetAsString(e.number);
            table_.Post();
        }
    }

    // The shown rows' field, in table order.
    std::vector<std::string> Shown(const char* Field = "Prijmeni")
    {
        std::vector<std::string> shown;
        for (table_.First(); !table_.Eof(); table_.Next())
            shown.push_back(table_.FieldByName(Field)->AsString());
        return shown;
    }

    TScratchWorkingFolder folder_{"kasomat-contact-search"};
    TTable table_{nullptr};
};

// Letter case is ignored, Czech letters included, but accents are not: "Nova" does not begin
// "Novák" and "C" does not begin "Čapek". "*" is an ordinary character, an empty prefix begins
// everything, and a prefix longer than the value, or with a trailing space, does not match.
TEST(BeginsWithText, CaseOfEveryLetterButNotItsAccent)
{
    struct Case {
        const char* value;
        const char* prefix;
        bool begins;
    };
    const Case cases[] = {
        {"Novák", "no", true},
        {"Novák", "NOVÁ", true},
        {"Novák", "Nova", false},
        {"čapek", "Č", true},
        {"Čapek", "č", true},
        {"Čapek", "C", false},
        {"Cerny", "č", false},
        {"Žižka", "ŽIŽ", true},
        {"O'Brien", "o'b", true},
        {"N*kdo", "n*", true},
        {"Novák", "N*", false},
        {"Novák", "*", false},
        {"Novák", "", true},
        {"", "", true},
        {"", "N", false},
        {"Ň", "ňa", false},
        {"Nováková", "Nováková ", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.value) + " / " + c.prefix);
        EXPECT_EQ(BeginsWithText(c.value, c.prefix), c.begins);
    }
}

TEST_F(ContactSearch, NamesByTheirBeginning)
{
    // Each Search sets the table's filter. RecordCount then counts only the matching rows, and an
    // empty text shows all 12.
    TContactSearch search(&table_);
    struct Case {
        const char* text;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {"No", {"Novák Jan", "nováková Eva", "NOVOTNÝ Petr", "Nový Karel"}},
        {"nOVÁK", {"Novák Jan", "nováková Eva"}},
        {"č", {"Čermák Aleš", "čapek Josef"}},
        {"C", {"Cerny Tomáš"}},
        {"ŽIŽKA", {"Žižka Jan"}},
        {"O'b", {"O'Brien Sean"}},
        {"'", {}},
        {"N*", {"N*kdo"}},
        {"*", {}},
        {"Nováková Eva ", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        search.Search("Prijmeni", c.text);
        EXPECT_TRUE(table_.Filtered());
        EXPECT_EQ(Shown(), c.shown);
        EXPECT_EQ(table_.RecordCount(), static_cast<int>(c.shown.size()));
    }
    search.Search("Prijmeni", "");
    EXPECT_EQ(table_.RecordCount(), static_cast<int>(std::size(Book)));
}

TEST_F(ContactSearch, NumbersByTheirBeginningWithoutTheAreaCode)
{
    TContactSearch search(&table_);
    // Only Telefon is searched, not Predvolba. "02" is the area code of two rows, yet no number
    // begins with it.
    search.Search("Telefon", "24");
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Novák Jan", "Žižka Jan"}));
    search.Search("Telefon", "02"); // an area code, not the beginning of any number
    EXPECT_EQ(Shown(), std::vector<std::string>{});
    search.Search("Telefon", "*");
    EXPECT_EQ(Shown(), std::vector<std::string>{"N*kdo"});
    search.Search("Telefon", "+420");
    EXPECT_EQ(Shown(), std::vector<std::string>{"O'Brien Sean"});
}

TEST_F(ContactSearch, OffShowsEveryRowAndOnTheLastSearchAgain)
{
    TContactSearch search(&table_);
    // Turning the search on with no text yet shows all 12 rows. Turning it off shows all of them,
    // and turning it back on reapplies "no", giving 4 rows.
    search.SetActive(true); // before any search: every row
    EXPECT_EQ(table_.RecordCount(), static_cast<int>(std::size(Book)));
    search.Search("Prijmeni", "no");
    ASSERT_EQ(table_.RecordCount(), 4);
    search.SetActive(false);
    EXPECT_EQ(table_.RecordCount(), static_cast<int>(std::size(Book)));
    search.SetActive(true);
    EXPECT_EQ(table_.RecordCount(), 4);

    // A row added while the search is on is shown when it matches.
    table_.Append();
    table_.FieldByName("Prijmeni")->SetAsString("Nosek Ivan");
    table_.Post();
    EXPECT_EQ(table_.RecordCount(), 5);
}

TEST_F(ContactSearch, AnUnknownFieldFailsBeforeTheSearchChanges)
{
    TContactSearch search(&table_);
    search.Search("Prijmeni", "no");
    // A field the table lacks throws, and the earlier field and filter stay as they were, still
    // showing 4 rows.
    EXPECT_ANY_THROW(search.Search("Jmeno", "x"));
    EXPECT_EQ(search.FieldName(), "Prijmeni");
    EXPECT_EQ(table_.RecordCount(), 4);
}

} // namespace
