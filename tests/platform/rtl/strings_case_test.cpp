// Czech case mapping, collation and the string helpers.
#include "platform/rtl/strings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

// Each letter of the lower string sits at the same place as its upper form in the upper string, so
// each mapping must give back the other string exactly.
TEST(CzechCase, UpperAndLower)
{
    const std::string lower = "příliš žluťoučký kůň úpěl ďábelské ódy äöüőűĺľŕźżąęłńśţ";
    const std::string upper = "PŘÍLIŠ ŽLUŤOUČKÝ KŮŇ ÚPĚL ĎÁBELSKÉ ÓDY ÄÖÜŐŰĹĽŔŹŻĄĘŁŃŚŢ";
    EXPECT_EQ(AnsiUpperCase(lower), upper);
    EXPECT_EQ(AnsiLowerCase(upper), lower);
    EXPECT_EQ(AnsiUpperCase("částku xx kč"), "ČÁSTKU XX KČ");
    // Here ß and µ are expected to stay as they are while ÿ becomes Ÿ, so the Ansi mapping changes
    // only letters that have an upper form.
    EXPECT_EQ(AnsiUpperCase("ß µ 1 ÿ"), "ß µ 1 Ÿ");
    EXPECT_EQ(UpperCase("čau"), "čAU"); // ASCII letters only
    EXPECT_EQ(LowerCase("ČAU"), "Čau");
    // The literal is split so that the hex escape \xFF ends there; otherwise the following b,
    // itself a hex digit, would be read into the escape.
    EXPECT_EQ(AnsiUpperCase("a\xFF"
                            "b"),
              "A\xFF"
              "B"); // malformed bytes pass through
}

TEST(CzechCollation, SortsAsCzech)
{
    // The words mix case, accents, the ch pair, digits and a leading hyphen, so that one sort runs
    // into each collation rule.
    std::vector<std::string> words = {"žena", "zebra", "šál",  "sova", "Řím",  "rum", "ihned", "chata", "hrad",
                                      "čaj",  "cesta", "ábel", "Abel", "abel", "2",   "10",    "-x"};
    std::sort(words.begin(), words.end(),
              [](const std::string& a, const std::string& b) { return AnsiCompareStr(a, b) < 0; });
    // Digits compare as text, so "10" comes before "2". Case and then accent only break ties
    // (abel, Abel, ábel). č follows c, ch follows h, Ř follows r, š follows s and ž follows z. The
    // hyphen of "-x" does not count at the first level, so the word sorts by its x, between šál
    // and zebra.
    const std::vector<std::string> expected = {"10",   "2",    "abel",  "Abel",  "ábel", "cesta",
                                               "čaj",  "hrad", "chata", "ihned", "rum",  "Řím",
                                               "sova", "šál",  "-x",    "zebra", "žena"};
    EXPECT_EQ(words, expected);
}

// The native order must match what CompareStringW gives for the Czech locale (checked under Wine);
// the Windows build runs the same table against both.
TEST(CzechCollation, MatchesTheWindowsOrder)
{
    // noCase is the expected sign of a against b with case ignored, withCase the sign with case
    // counted. The rows show that ch after a capital C still sorts after h ("Ch" > "h") but "cH"
    // does not. A hyphen is ignored except as a tie-breaker ("co-op" > "coop" but < "coop2").
    struct Case {
        const char* a;
        const char* b;
        int noCase, withCase;
    } cases[] = {
        {"chata", "hrad", 1, 1},  {"chata", "ihned", -1, -1}, {"čaj", "cesta", 1, 1},  {"čaj", "d", -1, -1},
        {"abel", "ábel", -1, -1}, {"-x", "a", 1, 1},          {"co-op", "coop", 1, 1}, {"co-op", "coop2", -1, -1},
        {"a b", "ab", -1, -1},    {"a b", "aa", -1, -1},      {"1", "a", -1, -1},      {"10", "2", -1, -1},
        {"abel", "Abel", 0, -1},  {"Abel", "ábel", -1, -1},   {"čaj", "Čaj", 0, -1},   {"!", "1", -1, -1},
        {"'a", "a", 1, 1},        {"a'", "a", 1, 1},          {"cH", "h", -1, -1},     {"Ch", "h", 1, 1},
        {"áa", "ab", -1, -1},     {"Ω", "z", 1, 1},           {"_a", "a", -1, -1},     {" a", "a", -1, -1},
    };
    // This reduces any result to -1, 0 or 1, so the table needs only the sign and not the size of
    // a result.
    auto sign = [](int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); };
    for (const auto& c : cases) {
        // The third argument turns case sensitivity on. With false, "abel" and "Abel" are equal
        // (0); with true, the lower case one comes first (-1).
        EXPECT_EQ(sign(CzechCollate(c.a, c.b, false)), c.noCase) << c.a << " " << c.b;
        EXPECT_EQ(sign(CzechCollate(c.a, c.b, true)), c.withCase) << c.a << " " << c.b;
        // AnsiCompareText must agree with the case-insensitive column for every row.
        EXPECT_EQ(sign(AnsiCompareText(c.a, c.b)), c.noCase) << c.a << " " << c.b;
    }
}

TEST(CzechCollation, Comparisons)
{
    struct Case {
        const char* a;
        const char* b;
        int text;
    } cases[] = {
        {"chata", "CHATA", 0}, {"č", "d", -1},    {"č", "c", 1},  {"ch", "h", 1},   {"ch", "i", -1},
        {"", "a", -1},         {"Čaj", "čaj", 0}, {"a", "á", -1}, {"áa", "ab", -1}, {"abc", "ab", 1},
    };
    auto sign = [](int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); };
    for (const auto& c : cases) {
        EXPECT_EQ(sign(AnsiCompareText(c.a, c.b)), c.text) << c.a << " " << c.b;
        // Swapping the operands must flip the sign, and an equal pair must stay 0.
        EXPECT_EQ(sign(AnsiCompareText(c.b, c.a)), -c.text) << c.b << " " << c.a;
    }
    EXPECT_LT(AnsiCompareStr("čaj", "Čaj"), 0); // lower case first when only case differs
    EXPECT_TRUE(AnsiSameText("Žluť", "žLUŤ"));
    // AnsiSameText ignores case but not accents: "Kč" matches "KČ", but "Kc" matches neither.
    struct Same {
        const char* a;
        const char* b;
        bool same;
    } same[] = {{"Autoincrement", "AUTOINCREMENT", true},
                {"", "", true},
                {"a", "", false},
                {"Kč", "KČ", true},
                {"Kc", "KČ", false},
                {"Kč", "Kc", false},
                {"abc", "abd", false},
                {"Memo 1", "mEMO 1", true}};
    for (const Same& c : same) {
        EXPECT_EQ(AnsiSameText(c.a, c.b), c.same) << c.a << " " << c.b;
        // Each pair is checked in both orders, since sameness has to be symmetric.
        EXPECT_EQ(AnsiSameText(c.b, c.a), c.same) << c.b << " " << c.a;
    }
    // CompareText folds only ASCII case. CompareStr compares bytes, where every ASCII capital
    // precedes every ASCII lower-case letter, so 'a' is above 'B'.
    EXPECT_LT(CompareText("abc", "ABD"), 0);
    EXPECT_GT(CompareStr("a", "B"), 0);
    EXPECT_TRUE(SameText("Kc", "kC"));
    // SameText folds only ASCII letters, so the Czech pair counts as different.
    EXPECT_FALSE(SameText("Kč", "KČ"));
}

TEST(StringHelpers, TrimPosCopyReplaceQuote)
{
    EXPECT_EQ(Trim("  a b \t\r\n"), "a b");
    EXPECT_EQ(TrimLeft("  a "), "a ");
    EXPECT_EQ(TrimRight("  a "), "  a");
    // Pos returns a 1-based position, with 0 both for no match and for an empty needle.
    EXPECT_EQ(Pos("b", "abc"), 2u);
    EXPECT_EQ(Pos("x", "abc"), 0u);
    EXPECT_EQ(Pos("", "abc"), 0u);
    // A and B take one byte each, so Č starts at byte 3.
    EXPECT_EQ(AnsiPosText("č", "ABČD"), 3u);
    EXPECT_EQ(AnsiPosText("kč", "Částku 5 KČ"), 12u); // byte position: Č and á take two bytes
    // Copy takes a 1-based index. Index 0 acts as 1, and a count running past the end is cut to
    // the string. An index beyond the length or a negative count gives an empty result, and a
    // count of 2^40 still returns the whole string.
    struct CopyCase {
        long long index, count;
        const char* result;
    } copies[] = {
        {2, 3, "bcd"}, {0, 2, "ab"}, {5, 10, "ef"}, {7, 1, ""}, {2, -1, ""}, {1, 1LL << 40, "abcdef"},
    };
    for (const auto& c : copies)
        EXPECT_EQ(Copy("abcdef", c.index, c.count), c.result) << c.index << "," << c.count;
    std::string s = "abcdef";
    // This removes 1-based positions 2 and 3 ("bc"). A start past the end removes nothing.
    Delete(s, 2, 2);
    EXPECT_EQ(s, "adef");
    Delete(s, 10, 1);
    EXPECT_EQ(s, "adef");
    // The text goes in before 1-based position 2. A position past the end appends it.
    Insert("XY", s, 2);
    EXPECT_EQ(s, "aXYdef");
    Insert("!", s, 100);
    EXPECT_EQ(s, "aXYdef!");

    // rfReplaceAll replaces every match and 0 replaces only the first. rfIgnoreCase also folds
    // Czech letters, so ČAJ matches čaj.
    EXPECT_EQ(StringReplace("aAaA", "a", "x", rfReplaceAll), "xAxA");
    EXPECT_EQ(StringReplace("aAaA", "a", "x", rfReplaceAll | rfIgnoreCase), "xxxx");
    EXPECT_EQ(StringReplace("aAaA", "a", "x", 0), "xAaA");
    EXPECT_EQ(StringReplace("ČAJ a čaj", "čaj", "kafe", rfReplaceAll | rfIgnoreCase), "kafe a kafe");
    // The inserted text is not searched again, so replacing "a" with "aa" ends after the two
    // original matches. An empty pattern leaves the input as it was.
    EXPECT_EQ(StringReplace("aa", "a", "aa", rfReplaceAll), "aaaa");
    EXPECT_EQ(StringReplace("abc", "", "x", rfReplaceAll), "abc");

    // QuotedStr doubles each inner quote, and AnsiDequotedStr undoes that. Text that does not
    // begin with the quote comes back unchanged.
    EXPECT_EQ(QuotedStr("it's"), "'it''s'");
    EXPECT_EQ(AnsiDequotedStr("'it''s'", '\''), "it's");
    EXPECT_EQ(AnsiDequotedStr("plain", '\''), "plain");
    // Utf8Length counts code points: "kůň" is 3 although ů and ň take two bytes each. Utf8Left
    // likewise cuts after 2 characters, not 2 bytes.
    EXPECT_EQ(Utf8Length("kůň"), 3u);
    EXPECT_EQ(Utf8Left("kůň", 2), "ků");
    EXPECT_EQ(StringOfChar('-', 3), "---");
}
