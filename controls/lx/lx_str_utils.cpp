// String helpers of the LX controls: blanks, characters and words.
#include "controls/lx/lx_str_utils.h"

namespace {

// Membership is a linear search of the set's bytes, so each byte of the set counts once and order
// does not matter.
bool InSet(char c, TLxCharSet set)
{
    return set.find(c) != std::string_view::npos;
}

} // namespace

// Returns true at the first byte outside Chars only by its absence: an empty Text never enters the
// loop and so counts as empty.
bool IsEmptyStr(std::string_view Text, TLxCharSet Chars)
{
    for (char c : Text)
        if (!InSet(c, Chars))
            return false;
    return true;
}

std::string ReplaceStr(std::string_view Text, std::string_view Search, std::string_view Replace)
{
    // An empty Search would match at every position without advancing, so the text is returned
    // unchanged.
    if (Search.empty())
        return std::string(Text);
    std::string out;
    size_t from = 0;
    // The next search starts after the replaced match, so overlapping matches are skipped:
    // ReplaceStr("aaa", "aa", "b") gives "ba".
    for (size_t at = Text.find(Search); at != std::string_view::npos; at = Text.find(Search, from)) {
        out.append(Text.substr(from, at - from));
        out.append(Replace);
        from = at + Search.size();
    }
    out.append(Text.substr(from));
    return out;
}

std::string DelChars(std::string_view Text, char Chr)
{
    std::string out;
    for (char c : Text)
        if (c != Chr)
            out += c;
    return out;
}

std::string DelBSpace(std::string_view Text)
{
    // npos means the text is empty or only spaces, which yields an empty string.
    size_t b = Text.find_first_not_of(' ');
    return b == std::string_view::npos ? std::string() : std::string(Text.substr(b));
}

std::string DelESpace(std::string_view Text)
{
    size_t e = Text.find_last_not_of(' ');
    return e == std::string_view::npos ? std::string() : std::string(Text.substr(0, e + 1));
}

std::string DelBESpace(std::string_view Text)
{
    return DelESpace(DelBSpace(Text));
}

std::string MakeStr(char Chr, int Count)
{
    // The guard keeps a negative Count from turning into a huge size_t length.
    return Count < 1 ? std::string() : std::string(size_t(Count), Chr);
}

size_t WordPosition(int N, std::string_view Text, TLxCharSet Delims)
{
    // Each pass skips a run of delimiters, counts the word that starts there, then skips that
    // word; with " ab, cd" and " ," word 2 starts at index 5. N of 0 or less never matches and
    // gives npos.
    int count = 0;
    size_t i = 0;
    while (i < Text.size()) {
        while (i < Text.size() && InSet(Text[i], Delims))
            ++i;
        if (i == Text.size())
            break;
        if (++count == N)
            return i;
        while (i < Text.size() && !InSet(Text[i], Delims))
            ++i;
    }
    return std::string_view::npos;
}

std::string ExtractWord(int N, std::string_view Text, TLxCharSet Delims)
{
    size_t b = WordPosition(N, Text, Delims);
    if (b == std::string_view::npos)
        return {};
    size_t e = b;
    while (e < Text.size() && !InSet(Text[e], Delims))
        ++e;
    return std::string(Text.substr(b, e - b));
}

int WordCount(std::string_view Text, TLxCharSet Delims)
{
    int count = 0;
    bool inWord = false;
    for (char c : Text) {
        bool delim = InSet(c, Delims);
        // A word is counted where a non-delimiter follows a delimiter or the start, so ",a,,b" has
        // 2 words.
        if (!delim && !inWord)
            ++count;
        inWord = !delim;
    }
    return count;
}
