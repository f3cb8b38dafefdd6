// INI text: lines, sections and keys read the way the profile functions read them, and the edits of a write.
#include "platform/classes/ini_text.h"

#include <vector>

#include "platform/rtl/strings.h"

namespace {

// One line of the text: its content [Begin, End) and its line ending up to Next.
struct TLine {
    size_t Begin, End, Next;
};

std::vector<TLine> Lines(std::string_view Text)
{
    std::vector<TLine> lines;
    for (size_t at = 0; at < Text.size();) {
        size_t nl = Text.find('\n', at);
        size_t next = nl == std::string_view::npos ? Text.size() : nl + 1;
        size_t end = nl == std::string_view::npos ? Text.size() : nl;
        if (end > at && Text[end - 1] == '\r')
            --end;
        lines.push_back({at, end, next});
        at = next;
    }
    return lines;
}

bool Blank(char c)
{
    return c == ' ' || c == '\t';
}

std::string_view Trimmed(std::string_view s)
{
    while (!s.empty() && Blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && Blank(s.back()))
        s.remove_suffix(1);
    return s;
}

std::string_view Content(std::string_view Text, const TLine& L)
{
    return Text.substr(L.Begin, L.End - L.Begin);
}

// The section a header line names, or nothing when the line is not a header.
bool Header(std::string_view Line, std::string_view& Name)
{
    Line = Trimmed(Line);
    if (Line.empty() || Line.front() != '[')
        return false;
    const size_t close = Line.rfind(']');
    if (close == std::string_view::npos)
        return false;
    Name = Trimmed(Line.substr(1, close - 1));
    return true;
}

bool SameName(std::string_view a, std::string_view b)
{
    a = Trimmed(a);
    b = Trimmed(b);
    if (a.size() == b.size() && CompareText(a, b) == 0)
        return true;
    return AnsiSameText(Cp1250ToUtf8(a), Cp1250ToUtf8(b));
}

// The name of a key line ("name=value" or a bare name); nothing for a blank line or a comment.
bool KeyName(std::string_view Line, std::string_view& Name)
{
    std::string_view t = Trimmed(Line);
    if (t.empty() || t.front() == ';')
        return false;
    Name = t.substr(0, t.find('='));
    return true;
}

// Lines [First, Last) of the first section named Section (First is its header); false when there is none.
bool FindSection(std::string_view Text, const std::vector<TLine>& L, std::string_view Section, size_t& First,
                 size_t& Last)
{
    for (size_t i = 0; i < L.size(); ++i) {
        std::string_view name;
        if (!Header(Content(Text, L[i]), name) || !SameName(name, Section))
            continue;
        First = i;
        Last = i + 1;
        std::string_view other;
        while (Last < L.size() && !Header(Content(Text, L[Last]), other))
            ++Last;
        return true;
    }
    return false;
}

// The line of Key in lines (First, Last), or Last when it has none.
size_t FindKey(std::string_view Text, const std::vector<TLine>& L, size_t First, size_t Last, std::string_view Key)
{
    for (size_t i = First + 1; i < Last; ++i) {
        std::string_view name;
        if (KeyName(Content(Text, L[i]), name) && SameName(name, Key))
            return i;
    }
    return Last;
}

std::string_view LineEnding(std::string_view Text)
{
    const size_t nl = Text.find('\n');
    return nl != std::string_view::npos && (nl == 0 || Text[nl - 1] != '\r') ? "\n" : "\r\n";
}

} // namespace

std::string IniTextSetValue(std::string_view Text, std::string_view Section, std::string_view Key,
                            std::string_view Value)
{
    const std::vector<TLine> L = Lines(Text);
    const std::string_view eol = LineEnding(Text);
    const std::string entry = std::string(Trimmed(Key)) + "=" + std::string(Value);
    std::string out;
    size_t first = 0, last = 0;
    if (!FindSection(Text, L, Section, first, last)) {
        out = Text;
        if (!out.empty() && out.back() != '\n')
            out += eol;
        if (!out.empty())
            out += eol;
        out += "[" + std::string(Trimmed(Section)) + "]";
        out += eol;
        out += entry;
        out += eol;
        return out;
    }
    if (const size_t k = FindKey(Text, L, first, last, Key); k < last) {
        // Everything but the value stays as written.
        const std::string_view line = Content(Text, L[k]);
        const size_t eq = line.find('=');
        out = Text.substr(0, L[k].Begin);
        out += eq == std::string_view::npos ? std::string(Trimmed(line)) + "=" : std::string(line.substr(0, eq + 1));
        out += Value;
        out += Text.substr(L[k].End);
        return out;
    }
    size_t after = first; // the last line of the section that is not blank
    for (size_t i = first + 1; i < last; ++i)
        if (!Trimmed(Content(Text, L[i])).empty())
            after = i;
    out = Text.substr(0, L[after].Next);
    if (L[after].Next == L[after].End) // the file's last line, without an ending
        out += eol;
    out += entry;
    out += eol;
    out += Text.substr(L[after].Next);
    return out;
}

std::string IniTextDeleteKey(std::string_view Text, std::string_view Section, std::string_view Key)
{
    const std::vector<TLine> L = Lines(Text);
    size_t first = 0, last = 0;
    if (!FindSection(Text, L, Section, first, last))
        return std::string(Text);
    const size_t k = FindKey(Text, L, first, last, Key);
    if (k == last)
        return std::string(Text);
    return std::string(Text.substr(0, L[k].Begin)) + std::string(Text.substr(L[k].Next));
}

std::string IniTextEraseSection(std::string_view Text, std::string_view Section)
{
    const std::vector<TLine> L = Lines(Text);
    size_t first = 0, last = 0;
    if (!FindSection(Text, L, Section, first, last))
        return std::string(Text);
    const size_t end = last < L.size() ? L[last].Begin : Text.size();
    return std::string(Text.substr(0, L[first].Begin)) + std::string(Text.substr(end));
}

bool IniTextSectionHasValues(std::string_view Text, std::string_view Section)
{
    const std::vector<TLine> L = Lines(Text);
    size_t first = 0, last = 0;
    if (!FindSection(Text, L, Section, first, last))
        return false;
    for (size_t i = first + 1; i < last; ++i) {
        std::string_view name;
        const std::string_view line = Content(Text, L[i]);
        if (KeyName(line, name) && line.find('=') != std::string_view::npos && !Trimmed(name).empty())
            return true;
    }
    return false;
}
