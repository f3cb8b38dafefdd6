// The edit-mask language: parsing, character checks, Text <-> EditText and the editing steps.
#include "platform/controls/mask_engine.h"

#include "platform/rtl/strings.h"

#include <algorithm>

namespace {

// Encodes one code point as UTF-8, which is the form the ANSI case functions take.
std::string One(char32_t c)
{
    std::string s;
    AppendUtf8(s, c);
    return s;
}

// An empty string gives 0. The constructor turns a 0 separator back into '/' or ':'.
char32_t FirstOf(std::string_view s)
{
    std::u32string u = Utf8ToU32(s);
    return u.empty() ? 0 : u[0];
}

// ASCII letters are converted directly. Other code points go through the ANSI case conversion and
// a round trip through UTF-8.
char32_t ToUpper(char32_t c)
{
    if (c < 0x80)
        return (c >= 'a' && c <= 'z') ? c - 32 : c;
    return FirstOf(AnsiUpperCase(One(c)));
}

char32_t ToLower(char32_t c)
{
    if (c < 0x80)
        return (c >= 'A' && c <= 'Z') ? c + 32 : c;
    return FirstOf(AnsiLowerCase(One(c)));
}

// Outside ASCII, a character counts as a letter only when it is at or above 0xC0 and has distinct
// upper and lower forms, so caseless characters are never letters.
bool IsLetter(char32_t c)
{
    if (c < 0x80)
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    return c >= 0xC0 && ToUpper(c) != ToLower(c);
}

bool IsDigit(char32_t c)
{
    return c >= '0' && c <= '9';
}

} // namespace

// For example, "!>LL-00;0;*" gives five positions: two upper-cased letters, a '-' literal and two
// digits. Blanks lead, literals stay out of Text, and '*' marks an empty position.
TEditMask::TEditMask(std::string_view Mask, std::string_view DateSeparator, std::string_view TimeSeparator)
{
    std::u32string m = Utf8ToU32(Mask);
    char32_t dateSep = FirstOf(DateSeparator), timeSep = FirstOf(TimeSeparator);
    // The mask ends at the first ';' that is not escaped; the fields after it say what Text keeps and
    // which character shows an empty position.
    size_t end = 0;
    for (; end < m.size(); ++end) {
        // A backslash hides the next character from the scan, so "\;" stays part of the mask.
        if (m[end] == U'\\') {
            ++end;
            continue;
        }
        if (m[end] == U';')
            break;
    }
    if (end < m.size()) {
        std::u32string rest = m.substr(end + 1);
        size_t sep = rest.find(U';');
        std::u32string save = rest.substr(0, sep);
        // Only a save field beginning with '0' drops the literals. A missing or other save field
        // keeps them. The blank is the first character of the third field, and '_' stays when that
        // field is empty.
        if (!save.empty() && save[0] == U'0')
            saveLiterals_ = false;
        if (sep != std::u32string::npos && sep + 1 < rest.size())
            blank_ = rest[sep + 1];
    }
    TCase caseMode = TCase::None;
    for (size_t i = 0; i < end && i < m.size(); ++i) {
        char32_t c = m[i];
        TSlot s;
        // The case mode is copied into every slot, literals included, but only Accept reads it.
        s.caseMode = caseMode;
        switch (c) {
            // '!' takes no position and applies to the whole mask wherever it stands.
            case U'!':
                leadingBlanks_ = true;
                continue;
            case U'>':
                // "><" and "<>" both turn case changes off and consume both characters.
                if (i + 1 < end && m[i + 1] == U'<') {
                    caseMode = TCase::None;
                    ++i;
                } else {
                    caseMode = TCase::Upper;
                }
                continue;
            case U'<':
                if (i + 1 < end && m[i + 1] == U'>') {
                    caseMode = TCase::None;
                    ++i;
                } else {
                    caseMode = TCase::Lower;
                }
                continue;
            case U'\\':
                // A backslash that ends the mask text is dropped without making a slot.
                if (i + 1 >= end)
                    continue;
                // The escaped character becomes a literal slot. TSlot defaults to the Literal
                // kind.
                s.literal = m[++i];
                break;
            case U'L':
                s.kind = TKind::Required;
                s.cls = TClass::Letter;
                break;
            case U'l':
                s.kind = TKind::Optional;
                s.cls = TClass::Letter;
                break;
            case U'A':
                s.kind = TKind::Required;
                s.cls = TClass::AlphaNum;
                break;
            case U'a':
                s.kind = TKind::Optional;
                s.cls = TClass::AlphaNum;
                break;
            case U'C':
                s.kind = TKind::Required;
                s.cls = TClass::Any;
                break;
            case U'c':
                s.kind = TKind::Optional;
                s.cls = TClass::Any;
                break;
            case U'0':
                s.kind = TKind::Required;
                s.cls = TClass::Digit;
                break;
            case U'9':
                s.kind = TKind::Optional;
                s.cls = TClass::Digit;
                break;
            case U'#':
                s.kind = TKind::Optional;
                s.cls = TClass::DigitSign;
                break;
            case U'_':
                s.literal = U' ';
                break;
            case U'/':
                s.literal = dateSep ? dateSep : U'/';
                break;
            case U':':
                s.literal = timeSep ? timeSep : U':';
                break;
            default:
                // Any other character, such as '(' in "(000)", becomes a literal position.
                s.literal = c;
                break;
        }
        slots_.push_back(s);
    }
}

bool TEditMask::IsLiteral(int Pos) const
{
    return Pos >= 0 && Pos < Length() && slots_[static_cast<size_t>(Pos)].kind == TKind::Literal;
}

bool TEditMask::IsRequired(int Pos) const
{
    return Pos >= 0 && Pos < Length() && slots_[static_cast<size_t>(Pos)].kind == TKind::Required;
}

char32_t TEditMask::Accept(int Pos, char32_t Ch) const
{
    // Control characters below 32 and out-of-range positions are refused. Literal positions accept
    // nothing.
    if (Pos < 0 || Pos >= Length() || Ch < 32)
        return 0;
    const TSlot& s = slots_[static_cast<size_t>(Pos)];
    if (s.kind == TKind::Literal)
        return 0;
    bool ok = false;
    switch (s.cls) {
        case TClass::Letter:
            ok = IsLetter(Ch);
            break;
        case TClass::AlphaNum:
            ok = IsLetter(Ch) || IsDigit(Ch);
            break;
        case TClass::Any:
            ok = true;
            break;
        case TClass::Digit:
            ok = IsDigit(Ch);
            break;
        case TClass::DigitSign:
            ok = IsDigit(Ch) || Ch == U'+' || Ch == U'-';
            break;
    }
    // A space leaves an optional position empty.
    if (!ok && Ch == U' ' && s.kind == TKind::Optional)
        return U' ';
    // The caller stores a returned space, so it must be nonzero. For example, on "9" a space gives
    // ' ', while on "0" it gives 0 and the character is refused.
    if (!ok)
        return 0;
    // The case is applied after the check, so on ">L" typing 'a' gives 'A'.
    if (s.caseMode == TCase::Upper)
        return ToUpper(Ch);
    if (s.caseMode == TCase::Lower)
        return ToLower(Ch);
    return Ch;
}

std::u32string TEditMask::Empty() const
{
    std::u32string out;
    // One code point per slot, so the result always has exactly Length() entries.
    for (const TSlot& s : slots_)
        out += s.kind == TKind::Literal ? s.literal : blank_;
    return out;
}

std::u32string TEditMask::Format(std::u32string_view Text) const
{
    // Only characters the position accepts are copied, at the same index. Literals and blanks in
    // Text are ignored, and anything past the mask is cut off. For example, "1x-34" on "00-00"
    // gives "1_-34".
    std::u32string out = Empty();
    for (int i = 0; i < Length() && i < static_cast<int>(Text.size()); ++i) {
        if (IsLiteral(i))
            continue;
        char32_t c = Text[static_cast<size_t>(i)];
        if (c == blank_)
            continue;
        if (char32_t a = Accept(i, c))
            out[static_cast<size_t>(i)] = a;
    }
    return out;
}

std::string TEditMask::EmptyEditText() const
{
    return U32ToUtf8(Empty());
}

std::string TEditMask::FormatEditText(std::string_view Text) const
{
    if (!IsMasked())
        return std::string(Text);
    return U32ToUtf8(Format(Utf8ToU32(Text)));
}

std::string TEditMask::TextFromEditText(std::string_view EditText) const
{
    if (!IsMasked())
        return std::string(EditText);
    // The input is formatted first, so edit has Length() entries and the indexing below stays in
    // range.
    std::u32string edit = Format(Utf8ToU32(EditText));
    std::u32string out;
    for (int i = 0; i < Length(); ++i) {
        char32_t c = edit[static_cast<size_t>(i)];
        if (IsLiteral(i)) {
            if (saveLiterals_)
                out += c;
        } else {
            out += c == blank_ ? U' ' : c;
        }
    }
    return U32ToUtf8(out);
}

std::string TEditMask::EditTextFromText(std::string_view Text) const
{
    if (!IsMasked())
        return std::string(Text);
    std::u32string value = Utf8ToU32(Text);
    std::u32string out = Empty();
    // Runs of input positions between the literals.
    struct Run {
        int from, to; // [from, to)
    };
    std::vector<Run> runs;
    // Runs end at a literal or at the end of the mask. The slot at a run's end, when one exists,
    // is always a literal.
    for (int i = 0; i < Length();) {
        if (IsLiteral(i)) {
            ++i;
            continue;
        }
        int j = i;
        while (j < Length() && !IsLiteral(j))
            ++j;
        runs.push_back({i, j});
        i = j;
    }
    auto place = [&](const Run& r, std::u32string_view part) {
        int len = r.to - r.from;
        int n = std::min<int>(len, static_cast<int>(part.size()));
        // Short parts fill the run from its end when the mask says blanks lead.
        int start = leadingBlanks_ ? r.to - n : r.from;
        for (int k = 0; k < n; ++k) {
            char32_t c = part[static_cast<size_t>(k)];
            if (c == U' ' || c == blank_)
                continue;
            if (char32_t a = Accept(start + k, c))
                out[static_cast<size_t>(start + k)] = a;
        }
    };
    if (!saveLiterals_) {
        // The value holds the input characters only.
        std::u32string inputs;
        int total = 0;
        for (const Run& r : runs)
            total += r.to - r.from;
        // The value is dealt out across the runs in order. With "00-00;0", "123" gives "12-3_".
        // With '!', it is padded at the front to " 123" and gives "_1-23".
        std::u32string v = value.substr(0, static_cast<size_t>(total));
        if (leadingBlanks_ && static_cast<int>(v.size()) < total)
            v = std::u32string(static_cast<size_t>(total) - v.size(), U' ') + v;
        size_t at = 0;
        for (const Run& r : runs) {
            for (int p = r.from; p < r.to && at < v.size(); ++p, ++at) {
                char32_t c = v[at];
                if (c == U' ' || c == blank_)
                    continue;
                if (char32_t a = Accept(p, c))
                    out[static_cast<size_t>(p)] = a;
            }
        }
        return U32ToUtf8(out);
    }
    // The value holds literals: each run takes the value up to the literal that follows it in the mask.
    size_t at = 0;
    for (size_t k = 0; k < runs.size(); ++k) {
        const Run& r = runs[k];
        // Literals of the mask before this run that the value repeats are passed over.
        int lit = r.from - 1;
        // Walks back over the whole literal group before the run. Each literal that the value
        // repeats at the current point is then skipped.
        while (lit >= 0 && IsLiteral(lit))
            --lit;
        for (int p = lit + 1; p < r.from && at < value.size(); ++p)
            if (value[at] == slots_[static_cast<size_t>(p)].literal)
                ++at;
        std::u32string_view rest = std::u32string_view(value).substr(std::min(at, value.size()));
        size_t take;
        if (r.to < Length()) {
            // The run takes the value up to the next occurrence of the following literal; found
            // can be 0 when that field is empty. With '/' as the date separator, "1/23" on "00/00"
            // gives "1_/23", or "_1/23" with '!'. With no such literal left, at most the run's
            // length is taken.
            size_t found = rest.find(slots_[static_cast<size_t>(r.to)].literal);
            take = found != std::u32string_view::npos
                       ? found
                       : std::min<size_t>(rest.size(), static_cast<size_t>(r.to - r.from));
        } else {
            take = rest.size();
        }
        place(r, rest.substr(0, take));
        at += take;
    }
    return U32ToUtf8(out);
}

bool TEditMask::Validate(std::string_view EditText, int& ErrorPos) const
{
    ErrorPos = -1;
    if (!IsMasked())
        return true;
    std::u32string edit = Utf8ToU32(EditText);
    for (int i = 0; i < Length(); ++i) {
        const TSlot& s = slots_[static_cast<size_t>(i)];
        // Positions past the end of the edit text count as blank. A blank or a space is an empty
        // position, which only an optional position may hold.
        char32_t c = i < static_cast<int>(edit.size()) ? edit[static_cast<size_t>(i)] : blank_;
        bool empty = c == blank_ || c == U' ';
        bool ok;
        if (s.kind == TKind::Literal)
            ok = c == s.literal;
        else if (empty)
            ok = s.kind == TKind::Optional;
        else
            ok = Accept(i, c) != 0;
        if (!ok) {
            ErrorPos = i;
            return false;
        }
    }
    // All positions passed, but an edit text longer than the mask still fails, with ErrorPos set
    // to Length(). On success ErrorPos stays -1.
    return static_cast<int>(edit.size()) == Length() || (ErrorPos = Length(), false);
}

int TEditMask::NextInputPos(int Pos) const
{
    // A negative Pos starts at 0. Length() means no input position is left.
    for (int i = std::max(Pos, 0); i < Length(); ++i)
        if (!IsLiteral(i))
            return i;
    return Length();
}

int TEditMask::PrevInputPos(int Pos) const
{
    // A Pos past the end starts at the last position. -1 means no input position lies at or before
    // Pos.
    for (int i = std::min(Pos, Length() - 1); i >= 0; --i)
        if (!IsLiteral(i))
            return i;
    return -1;
}

void TEditMask::ClearRange(std::u32string& Text, int From, int To) const
{
    // To is clipped to the mask, and literal positions are never blanked.
    for (int i = std::max(From, 0); i < To && i < Length(); ++i)
        if (!IsLiteral(i))
            Text[static_cast<size_t>(i)] = blank_;
}

bool TEditMask::InputChar(TState& State, char32_t Ch) const
{
    // A selection is blanked and collapsed first, so typing over a selection replaces it with one
    // character at its start.
    State.text = Format(State.text);
    int pos = std::clamp(State.selStart, 0, Length());
    if (State.selLength > 0) {
        ClearRange(State.text, pos, pos + State.selLength);
        State.selLength = 0;
    }
    int at = NextInputPos(pos);
    char32_t a = at < Length() ? Accept(at, Ch) : 0;
    if (!a) {
        // A separator typed early moves on to the field after it (the positions passed stay blank).
        int i = pos;
        while (i < Length() && !IsLiteral(i))
            ++i;
        for (; i < Length() && IsLiteral(i); ++i)
            if (slots_[static_cast<size_t>(i)].literal == Ch) {
                State.selStart = i + 1;
                return true;
            }
        State.selStart = pos;
        return false;
    }
    State.text[static_cast<size_t>(at)] = a;
    int next = NextInputPos(at + 1);
    // The caret jumps over literals to the next input position, or just past the last one. For
    // example, typing at 1 in "00-00" moves the caret to 3.
    State.selStart = next < Length() ? next : at + 1;
    return true;
}

void TEditMask::DeleteChars(TState& State, bool Backspace) const
{
    State.text = Format(State.text);
    int pos = std::clamp(State.selStart, 0, Length());
    // Positions never shift: a selection is only blanked, and the caret goes to its start.
    if (State.selLength > 0) {
        ClearRange(State.text, pos, pos + State.selLength);
        State.selLength = 0;
        State.selStart = pos;
        return;
    }
    if (Backspace) {
        // For example, Backspace with the caret at 3 in "12-34" skips the '-' and gives "1_-34"
        // with the caret at 1. At the start, nothing changes.
        int at = PrevInputPos(pos - 1);
        if (at < 0)
            return;
        State.text[static_cast<size_t>(at)] = blank_;
        State.selStart = at;
    } else {
        int at = NextInputPos(pos);
        if (at >= Length())
            return;
        State.text[static_cast<size_t>(at)] = blank_;
        State.selStart = at;
    }
}

bool TEditMask::Paste(TState& State, std::u32string_view Text) const
{
    bool any = false;
    for (char32_t c : Text) {
        // Only the first line is pasted. Refused characters are skipped and leave the caret in
        // place. For example, "12-34" into "00-00" puts 1 and 2 first, refuses the '-' at position
        // 3 with the caret staying there, and gives "12-34".
        if (c == U'\r' || c == U'\n')
            break;
        if (InputChar(State, c))
            any = true;
    }
    return any;
}
