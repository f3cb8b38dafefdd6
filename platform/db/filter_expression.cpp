// Filter expressions: parsing `Field = 'text'` terms and matching a row against them.
#include "platform/db/filter_expression.h"

#include <cctype>

#include "platform/db/db_texts.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/strings.h"

namespace {

// Throws with the whole filter text appended to the message; being noreturn, callers need no code
// after it.
[[noreturn]] void SyntaxError(const std::string& text)
{
    throw EDatabaseError(DbText::BadFilter + text);
}

// Advances i past spaces, tabs, CR and LF; i ends at s.size() when only blanks remain.
void SkipBlanks(const std::string& s, size_t& i)
{
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\r' || s[i] == '\n'))
        ++i;
}

// True when word appears at i, ignoring case, and is followed by a blank, tab, '(' or the end of
// s, so "andrew" is not read as "and".
bool KeywordAt(const std::string& s, size_t i, const char* word)
{
    size_t n = std::char_traits<char>::length(word);
    if (i + n > s.size() || !SameText(s.substr(i, n), word))
        return false;
    return i + n == s.size() || s[i + n] == ' ' || s[i + n] == '\t' || s[i + n] == '(';
}

} // namespace

// Parses the terms left to right: a field, an operator, a quoted value, then either the end or
// "and"/"or" before the next term.
TFilterExpression::TFilterExpression(const std::string& Text)
{
    size_t i = 0;
    bool orNext = false;
    for (;;) {
        SkipBlanks(Text, i);
        // Empty text, or text ending right after "and"/"or", fails here because each pass needs
        // another term.
        if (i >= Text.size())
            SyntaxError(Text);
        TTerm t;
        t.OrWithPrevious = orNext;
        // Field name: [name with blanks] or a plain identifier (letters of any script, digits, _ and -).
        if (Text[i] == '[') {
            // A bracketed name is taken as written up to the first ']'; "[]" gives an empty field
            // and fails below.
            size_t end = Text.find(']', i + 1);
            if (end == std::string::npos)
                SyntaxError(Text);
            t.Field = Text.substr(i + 1, end - i - 1);
            i = end + 1;
        } else {
            size_t start = i;
            // An unbracketed name runs until '=', '<', '>', a space or a quote.
            while (i < Text.size() && Text[i] != '=' && Text[i] != '<' && Text[i] != '>' && Text[i] != ' ' &&
                   Text[i] != '\'')
                ++i;
            t.Field = Text.substr(start, i - start);
        }
        if (t.Field.empty())
            SyntaxError(Text);
        SkipBlanks(Text, i);
        // Two-character operators come first, so "<=" is not read as "<" followed by a value
        // starting with "=".
        static const char* ops[] = {"<>", "<=", ">=", "=", "<", ">"};
        for (const char* op : ops) {
            if (Text.compare(i, std::char_traits<char>::length(op), op) == 0) {
                t.Op = op;
                i += t.Op.size();
                break;
            }
        }
        if (t.Op.empty())
            SyntaxError(Text);
        SkipBlanks(Text, i);
        if (i >= Text.size() || Text[i] != '\'')
            SyntaxError(Text);
        ++i;
        for (;;) {
            if (i >= Text.size())
                SyntaxError(Text);
            // A doubled quote inside the value stands for one quote: 'O''Brien' yields O'Brien; a
            // single quote ends the value.
            if (Text[i] == '\'') {
                if (i + 1 < Text.size() && Text[i + 1] == '\'') {
                    t.Value += '\'';
                    i += 2;
                    continue;
                }
                ++i;
                break;
            }
            t.Value += Text[i++];
        }
        terms_.push_back(std::move(t));
        SkipBlanks(Text, i);
        if (i >= Text.size())
            break;
        // The keyword sets how the next term joins the previous one; the terms are stored flat and
        // grouped in Matches.
        if (KeywordAt(Text, i, "and")) {
            orNext = false;
            i += 3;
        } else if (KeywordAt(Text, i, "or")) {
            orNext = true;
            i += 2;
        } else {
            SyntaxError(Text);
        }
    }
}

// Example: a or b and c gives the groups {a} and {b, c}, and the result is a || (b && c).
bool TFilterExpression::Matches(const std::function<std::string(const std::string&)>& FieldText, bool CaseInsensitive,
                                bool NoPartialCompare) const
{
    // "and" binds tighter than "or": the result is an "or" of "and" groups.
    bool any = false;
    // group holds the current "and" group's result; once it is false, the group's remaining terms
    // are skipped and FieldText is not called for them.
    bool group = true;
    for (size_t k = 0; k < terms_.size(); ++k) {
        const TTerm& t = terms_[k];
        // An "or" closes the group: its result is folded into any and a new group starts true.
        if (k > 0 && t.OrWithPrevious) {
            any = any || group;
            group = true;
        }
        if (!group)
            continue;
        std::string value = FieldText(t.Field);
        std::string pattern = t.Value;
        // A trailing * on = or <> compares only a prefix: Name = 'Jan*' against "Jansen" drops the
        // *, cuts the value to 3 UTF-8 characters, "Jan", and matches. With other operators, or
        // with NoPartialCompare, the * is compared literally.
        bool prefix = !NoPartialCompare && !pattern.empty() && pattern.back() == '*' && (t.Op == "=" || t.Op == "<>");
        if (prefix) {
            pattern.pop_back();
            value = Utf8Left(value, Utf8Length(pattern));
        }
        int cmp = CaseInsensitive ? AnsiCompareText(value, pattern) : AnsiCompareStr(value, pattern);
        // The final branch is ">=", the only operator left.
        bool ok = t.Op == "="    ? cmp == 0
                  : t.Op == "<>" ? cmp != 0
                  : t.Op == "<"  ? cmp < 0
                  : t.Op == ">"  ? cmp > 0
                  : t.Op == "<=" ? cmp <= 0
                                 : cmp >= 0;
        group = ok;
    }
    // Folds in the last group, which no following "or" closed.
    return any || group;
}
