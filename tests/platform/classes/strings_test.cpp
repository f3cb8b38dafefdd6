// TStrings / TStringList: sorting and duplicates, delimited text, name=value lines, text splitting, change
// events and the cp1250 file format.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "classes/stream.h"
#include "classes/string_list.h"
#include "rtl/exceptions.h"
#include "tests/support/file_bytes.h"

namespace {

// Copies each line into a vector so a list compares and prints as a whole.
std::vector<std::string> Lines(const TStrings& list)
{
    std::vector<std::string> out;
    for (int i = 0; i < list.Count(); ++i)
        out.push_back(list[i]);
    return out;
}

// Appends the lines in order with Add, which on a sorted list places each one by the sort order.
void Fill(TStrings& list, const std::vector<std::string>& lines)
{
    for (const std::string& s : lines)
        list.Add(s);
}

std::string TempPath(const std::string& name)
{
    return std::string(KASOMAT_BINARY_DIR) + "/" + name;
}

}  // namespace

TEST(StringListSort, SortedAddHonoursDuplicates)
{
    // Each case fills a sorted list, then adds "Beta", which equals "beta" when case is ignored,
    // under the given duplicates mode.
    struct Case {
        TDuplicates duplicates;
        std::vector<std::string> expected;
        bool raises;
    } cases[] = {
        {dupIgnore, {"alfa", "beta", "gama"}, false},
        {dupAccept, {"alfa", "Beta", "beta", "gama"}, false},  // a new equal line goes before the old ones
        {dupError, {"alfa", "beta", "gama"}, true},
    };
    for (const Case& c : cases) {
        TStringList list;
        list.SetSorted(true);
        list.SetDuplicates(c.duplicates);
        Fill(list, {"gama", "beta", "alfa"});
        if (c.raises) {
            try {
                list.Add("Beta");
                ADD_FAILURE() << "no exception";
            } catch (const EStringListError& e) {
                EXPECT_STREQ(e.what(), "String list does not allow duplicates");
            }
        } else {
            // Add returns the index 1 in both modes that accept the add. With dupIgnore that is
            // the index of the existing "beta", and the list stays unchanged.
            EXPECT_EQ(list.Add("Beta"), 1);
        }
        EXPECT_EQ(Lines(list), c.expected) << c.duplicates;
    }
}

TEST(StringListSort, CzechOrderAndCase)
{
    TStringList list;
    Fill(list, {"ihned", "chata", "Hrad", "čáp", "cesta", "ahoj", "Cesta", "řeka", "rak"});
    // Czech order puts "č" after "c", "ch" after "h" (so "Hrad" precedes "chata") and "ř" after
    // "r".
    list.Sort();
    EXPECT_EQ(Lines(list), (std::vector<std::string>{"ahoj", "cesta", "Cesta", "čáp", "Hrad", "chata", "ihned",
                                                     "rak", "řeka"}));
    list.SetSorted(true);
    int index = -1;
    // Find ignores case by default, so "CHATA" finds "chata" at index 5.
    EXPECT_TRUE(list.Find("CHATA", index));
    EXPECT_EQ(index, 5);
    // When Find fails, index still receives the place where the string would be inserted.
    EXPECT_FALSE(list.Find("hrách", index));
    EXPECT_EQ(index, 5);  // where it would go: after "Hrad", before "chata"
    EXPECT_EQ(list.IndexOf("ČÁP"), 3);

    // Case-sensitive: the list is re-sorted so that Find stays right, and "cesta" no longer finds "Cesta".
    list.SetCaseSensitive(true);
    EXPECT_EQ(list.IndexOf("CHATA"), -1);
    EXPECT_GE(list.IndexOf("Cesta"), 0);
    EXPECT_NE(list.IndexOf("Cesta"), list.IndexOf("cesta"));
    // After the case-sensitive re-sort, every line must still be found by binary search, which
    // shows the order matches the comparison.
    for (int i = 1; i < list.Count(); ++i)
        EXPECT_TRUE(list.Find(list[i], index)) << list[i];
}

TEST(StringListSort, SortedListRefusesPositionalChanges)
{
    TStringList list;
    Fill(list, {"b", "a"});
    list.SetSorted(true);
    EXPECT_EQ(Lines(list), (std::vector<std::string>{"a", "b"}));
    // Insert and SetStrings could break the order, so a sorted list throws on both.
    EXPECT_THROW(list.Insert(0, "c"), EStringListError);
    EXPECT_THROW(list.SetStrings(0, "c"), EStringListError);
    // A custom order would defeat the binary search: it is ignored while Sorted.
    list.CustomSort([](TStringList*, int a, int b) { return b - a; });
    EXPECT_EQ(Lines(list), (std::vector<std::string>{"a", "b"}));
    list.SetSorted(false);
    // Comparing b with a gives descending order.
    list.CustomSort([](TStringList* l, int a, int b) { return l->Strings(b).compare(l->Strings(a)); });
    EXPECT_EQ(Lines(list), (std::vector<std::string>{"b", "a"}));
}

TEST(StringListText, CommaTextWriting)
{
    // Lines holding a space, comma, quote or tab, and empty lines, are quoted, and inner quotes
    // are doubled. Non-ASCII letters stay bare. Each text must read back as the same lines.
    struct Case {
        std::vector<std::string> lines;
        const char* text;
    } cases[] = {
        {{}, ""},
        {{"a", "b c", "d,e", "f\"g"}, "a,\"b c\",\"d,e\",\"f\"\"g\""},
        {{""}, "\"\""},
        {{"a", ""}, "a,\"\""},
        {{"", "b", ""}, "\"\",b,\"\""},
        {{"Žluťoučký", "kůň"}, "Žluťoučký,kůň"},
        {{"tab\there"}, "\"tab\there\""},
    };
    for (const Case& c : cases) {
        TStringList list;
        Fill(list, c.lines);
        EXPECT_EQ(list.CommaText(), c.text);
        TStringList back;
        back.SetCommaText(list.CommaText());
        EXPECT_EQ(Lines(back), c.lines) << c.text;
    }
}

TEST(StringListText, CommaTextReading)
{
    // When reading, blanks around items are dropped, a trailing comma adds no empty line, an
    // unterminated quote runs to the end, and text after a closing quote starts a new item.
    struct Case {
        const char* text;
        std::vector<std::string> lines;
    } cases[] = {
        {"a,b", {"a", "b"}},
        {"  a , b  ", {"a", "b"}},
        {"a b", {"a", "b"}},  // blanks separate too
        {"a,,b", {"a", "", "b"}},
        {"a,", {"a"}},
        {"\"x, y\",z", {"x, y", "z"}},
        {"\"say \"\"hi\"\"\"", {"say \"hi\""}},
        {"\"unterminated", {"unterminated"}},
        {"\"a\"b", {"a", "b"}},
        {"", {}},
    };
    for (const Case& c : cases) {
        TStringList list;
        list.SetCommaText(c.text);
        EXPECT_EQ(Lines(list), c.lines) << c.text;
    }
}

TEST(StringListText, DelimitedTextUsesDelimiterAndQuote)
{
    TStringList list;
    // With ';' as delimiter and an apostrophe as quote, "a,b" needs no quoting, "c;d" does, and
    // the apostrophe in "it's" is doubled.
    list.SetDelimiter(';');
    list.SetQuoteChar('\'');
    Fill(list, {"a,b", "c;d", "it's"});
    EXPECT_EQ(list.DelimitedText(), "a,b;'c;d';'it''s'");
    TStringList back;
    back.SetDelimiter(';');
    back.SetQuoteChar('\'');
    back.SetDelimitedText(list.DelimitedText());
    EXPECT_EQ(Lines(back), Lines(list));
}

TEST(StringListText, NamesAndValues)
{
    TStringList list;
    // The lines cover a plain pair, an empty value, a line with no '=', and a value that itself
    // contains '='.
    Fill(list, {"Barva=12", "prazdny=", "bez rovnitka", "Cesta=C:\\a=b"});
    struct Case {
        const char* name;
        const char* value;
        int index;
    } cases[] = {
        {"Barva", "12", 0}, {"BARVA", "12", 0}, {"prazdny", "", 1}, {"bez rovnitka", "", -1},
        {"Cesta", "C:\\a=b", 3}, {"chybi", "", -1},
    };
    // Lookups by name ignore case and split at the first '='. A line with no '=' has no name, so
    // it is never found.
    for (const Case& c : cases) {
        EXPECT_EQ(list.Values(c.name), c.value) << c.name;
        EXPECT_EQ(list.IndexOfName(c.name), c.index) << c.name;
    }
    EXPECT_EQ(list.Names(2), "");
    EXPECT_EQ(list.ValueFromIndex(2), "");
    EXPECT_EQ(list.Names(3), "Cesta");

    list.SetValues("barva", "7");  // replaces the line, under the name as given now
    list.SetValues("Nova", "1");
    list.SetValues("prazdny", "");  // an empty value removes the line
    // "barva" is replaced in place, "prazdny" is removed, and "Nova" is appended at the end.
    EXPECT_EQ(Lines(list), (std::vector<std::string>{"barva=7", "bez rovnitka", "Cesta=C:\\a=b", "Nova=1"}));
    // SetValueFromIndex keeps the name and replaces only the value.
    list.SetValueFromIndex(2, "D:\\");
    EXPECT_EQ(list[2], "Cesta=D:\\");
}

TEST(StringListText, TextSplitsAtAnyLineBreak)
{
    // CR, LF and CRLF each end a line, and a break at the very end adds no empty line.
    struct Case {
        const char* text;
        std::vector<std::string> lines;
    } cases[] = {
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\n\r\nb", {"a", "", "b"}},
        {"a\n\rb", {"a", "", "b"}},  // LF then CR: two breaks
        {"\r\n", {""}},
        {"", {}},
    };
    for (const Case& c : cases) {
        TStringList list;
        list.SetText(c.text);
        EXPECT_EQ(Lines(list), c.lines) << c.text;
    }
    TStringList list;
    Fill(list, {"x", "", "y"});
    // Text puts CRLF after every line, including the last.
    EXPECT_EQ(list.Text(), "x\r\n\r\ny\r\n");
}

TEST(StringListEdit, ObjectsMoveWithTheirLines)
{
    TStringList a;
    TObject one, two;
    // AddObject pairs a line with an object pointer, and Move and Exchange carry the pointer along
    // with its line.
    a.AddObject("one", &one);
    a.AddObject("two", &two);
    a.Add("three");
    a.Move(0, 2);
    EXPECT_EQ(Lines(a), (std::vector<std::string>{"two", "three", "one"}));
    EXPECT_EQ(a.Objects(2), &one);
    a.Exchange(0, 2);
    EXPECT_EQ(a.Objects(0), &one);
    EXPECT_EQ(a.IndexOfObject(&two), 2);

    TStringList b;
    b.Add("old");
    // Assign replaces b's lines, so "old" is gone, and copies the object pointers too.
    b.Assign(&a);
    EXPECT_EQ(Lines(b), Lines(a));
    EXPECT_EQ(b.Objects(2), &two);
    b.AddStrings(&b);  // adding a list to itself doubles it once
    EXPECT_EQ(b.Count(), 6);
    // Assigning a list to itself leaves it as it is.
    b.Assign(&b);
    EXPECT_EQ(b.Count(), 6);

    try {
        a.Strings(3);
        ADD_FAILURE() << "no exception";
    } catch (const EStringListError& e) {
        EXPECT_STREQ(e.what(), "List index out of bounds (3)");
    }
    // The failed Delete and Move leave the count at 3.
    EXPECT_THROW(a.Delete(-1), EStringListError);
    EXPECT_THROW(a.Move(0, 3), EStringListError);
    EXPECT_EQ(a.Count(), 3);
}

TEST(StringListEdit, ChangeEventsFollowUpdates)
{
    TStringList list;
    int changing = 0, changed = 0;
    // OnChanging receives the list itself as the sender.
    list.OnChanging = [&](TObject* sender) {
        EXPECT_EQ(sender, &list);
        ++changing;
    };
    list.OnChange = [&](TObject*) { ++changed; };
    list.Add("a");
    list.Add("b");
    // Outside an update, each Add fires each event once.
    EXPECT_EQ(changing, 2);
    EXPECT_EQ(changed, 2);

    // With nested BeginUpdate calls, the events wait until the outermost EndUpdate, which then
    // fires each of them once for all the changes.
    list.BeginUpdate();
    list.BeginUpdate();
    list.SetCommaText("x,y,z");
    list.Delete(0);
    list.EndUpdate();
    EXPECT_EQ(changed, 2);
    list.EndUpdate();
    EXPECT_EQ(changing, 3);
    EXPECT_EQ(changed, 3);
    list.EndUpdate();  // one too many: no effect
    EXPECT_EQ(changed, 3);
    list.SetText("one\r\ntwo");  // one change for the whole text
    EXPECT_EQ(changed, 4);
}

TEST(StringListFile, Cp1250RoundTrip)
{
    const std::string path = TempPath("strings_cp1250.txt");
    TStringList list;
    Fill(list, {"Příliš žluťoučký kůň", "úpěl ďábelské ódy", "", "€ 100,50 Kč"});
    list.SaveToFile(path);
    // SaveToFile writes cp1250 with CRLF after every line. The literals are split so that a hex
    // escape cannot swallow the letter that follows it.
    EXPECT_EQ(ReadBytes(path),
              "P\xF8\xED" "li\x9A \x9Elu\x9Dou\xE8k\xFD k\xF9\xF2\r\n"
              "\xFAp\xECl \xEF\xE1" "belsk\xE9 \xF3" "dy\r\n"
              "\r\n"
              "\x80 100,50 K\xE8\r\n");
    TStringList back;
    // The "replaced" line shows that loading replaces the lines already in the list.
    back.Add("replaced");
    back.LoadFromFile(path);
    EXPECT_EQ(Lines(back), Lines(list));
    std::remove(path.c_str());

    try {
        back.LoadFromFile(TempPath("no-such-folder/x.txt"));
        ADD_FAILURE() << "no exception";
    } catch (const EFOpenError& e) {
        // Only the "Soubor " prefix of the message is checked.
        EXPECT_EQ(std::string(e.what()).rfind("Soubor ", 0), 0u) << e.what();
    }
    EXPECT_EQ(Lines(back), Lines(list));  // a failed load keeps the lines
    // Saving into a folder that does not exist throws EFCreateError.
    EXPECT_THROW(list.SaveToFile(TempPath("no-such-folder/x.txt")), EFCreateError);
}

TEST(StringListFile, StreamLoadsFromItsPosition)
{
    TStringStream stream("skip|a\nb");
    // Position 5 skips "skip|", so only the text after it is loaded.
    stream.SetPosition(5);
    TStringList list;
    list.LoadFromStream(stream);
    EXPECT_EQ(Lines(list), (std::vector<std::string>{"a", "b"}));
    TStringStream out;
    list.SaveToStream(out);
    // SaveToStream writes CRLF after each line, so the LF-separated input comes out as
    // "a\r\nb\r\n".
    EXPECT_EQ(out.DataString(), "a\r\nb\r\n");
}
