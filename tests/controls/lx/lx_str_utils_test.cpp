// String helpers: blanks, characters and words, one table per family.
#include <gtest/gtest.h>

#include <filesystem>

#include "controls/lx/lx_str_utils.h"

// Each case pairs a helper's result with the text it must give, so one loop checks the whole
// table. DelBESpace trims both ends, DelBSpace only the start and DelESpace only the end. A string
// made only of spaces trims to "", and a count of zero or below makes an empty string.
TEST(LxStrUtils, EditsOfTheText)
{
    struct Case {
        std::string got, want;
    } cases[] = {
        {DelBESpace("  a b  "), "a b"},
        {DelBSpace("  a b  "), "a b  "},
        {DelESpace("  a b  "), "  a b"},
        {DelBESpace("\ta "), "\ta"}, // only the space character counts as a blank
        {DelBESpace("   "), ""},
        {DelChars("1 234 567", ' '), "1234567"},
        {ReplaceStr("a-a-a", "a", "aa"), "aa-aa-aa"}, // the replacement is not searched again
        {ReplaceStr("aaa", "aa", "b"), "ba"}, // left to right, no overlaps
        {ReplaceStr("abc", "", "x"), "abc"},
        {ReplaceStr("čeština", "š", "s"), "čestina"},
        {MakeStr('-', 3), "---"},
        {MakeStr('-', 0), ""},
        {MakeStr('-', -5), ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got, c.want);
    // The second argument is the set of characters that count as blank. " ,, " holds only
    // characters from " ," and so is empty, while " x " keeps an x.
    EXPECT_TRUE(IsEmptyStr("", " "));
    EXPECT_TRUE(IsEmptyStr(" ,, ", " ,"));
    EXPECT_FALSE(IsEmptyStr(" x ", " "));
}

// n counts words from 1, and any run of separators from " ," divides words. In "10,20 30", word 2
// begins at offset 3, after "10,". When n is 0, the text is empty or n is past the last word,
// WordPosition gives npos and ExtractWord gives "".
TEST(LxStrUtils, Words)
{
    struct Case {
        int n;
        std::string text;
        size_t pos;
        std::string word;
    } cases[] = {
        {2, "10,20 30", 3, "20"},
        {1, "10,20 30", 0, "10"},
        {3, "10,20 30", 6, "30"},
        {4, "10,20 30", std::string::npos, ""},
        {1, " ,,x", 3, "x"},
        {1, "", std::string::npos, ""},
        {0, "a b", std::string::npos, ""},
        {2, "a,,b,", 3, "b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text + " #" + std::to_string(c.n));
        EXPECT_EQ(WordPosition(c.n, c.text, " ,"), c.pos);
        EXPECT_EQ(ExtractWord(c.n, c.text, " ,"), c.word);
    }
    // Separators alone make no word, so " , " counts 0.
    EXPECT_EQ(WordCount("10,20 30", " ,"), 3);
    EXPECT_EQ(WordCount(" , ", " ,"), 0);
}

TEST(LxStrUtils, DirectoryExists)
{
    auto dir = std::filesystem::temp_directory_path();
    EXPECT_TRUE(DirectoryExists(dir.string()));
    EXPECT_FALSE(DirectoryExists((dir / "lx-no-such-folder-7d1").string()));
    // This path exists but is a file, so it must be refused like a missing folder.
    EXPECT_FALSE(DirectoryExists(KASOMAT_SOURCE_DIR "/CMakeLists.txt")); // a file is no directory
}
