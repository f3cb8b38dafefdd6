// Form-data text: the parser (text -> tree) and the formatter (tree -> text).
#include <charconv>
#include <cmath>
#include <cstring>

#include "platform/classes/formdata.h"
#include "platform/rtl/strings.h"

bool TFormValue::operator==(const TFormValue& o) const
{
    // Two values are equal only when every payload field matches, whatever the kind. The second
    // test on real makes two NaN reals compare equal, because NaN != NaN. The line fields are not
    // compared, so a parsed tree and a written tree can match.
    return kind == o.kind && integer == o.integer && (real == o.real || (real != real && o.real != o.real)) &&
           text == o.text && names == o.names && list == o.list && items == o.items && bytes == o.bytes;
}

// Properties are compared pairwise in order, by name and by value. The same properties in a
// different order therefore compare unequal. The item's line is ignored.
bool TFormItem::operator==(const TFormItem& o) const
{
    if (properties.size() != o.properties.size())
        return false;
    for (size_t i = 0; i < properties.size(); ++i)
        if (properties[i].name != o.properties[i].name || !(properties[i].value == o.properties[i].value))
            return false;
    return true;
}

namespace {

// Each ParseObject or ParseValue call adds one to the depth, and input nested deeper than this
// fails with EFilerError. This keeps hostile or broken text from exhausting the stack through
// recursion.
constexpr int kMaxDepth = 64; // nested objects, lists and collections

bool IsIdentStart(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
bool IsIdentChar(char c)
{
    return IsIdentStart(c) || (c >= '0' && c <= '9');
}
bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

class Parser {
public:
    // name is used only in error messages, until the root object's own name replaces it.
    Parser(std::string_view text, std::string name) : s_(text), form_(std::move(name))
    {
        // A leading UTF-8 byte order mark is skipped, so the first token is read as usual.
        if (s_.substr(0, 3) == "\xEF\xBB\xBF")
            pos_ = 3;
    }

    // The text must hold exactly one top-level object. Anything but whitespace after its end
    // fails.
    TFormObject ParseRoot()
    {
        SkipSpace();
        TFormObject root = ParseObject(0, true);
        SkipSpace();
        if (pos_ < s_.size())
            Fail("za koncem formuláře následují další data");
        return root;
    }

private:
    // Messages carry the form name and the current line. After the root header is read, the form
    // name is the root's name rather than the source name.
    [[noreturn]] void Fail(const std::string& what) const
    {
        throw EFilerError(form_ + " (řádek " + std::to_string(line_) + "): " + what);
    }

    // Returns '\0' at the end of text. No token starts with that character, so every scanning loop
    // stops there without a separate end test.
    char Peek() const { return pos_ < s_.size() ? s_[pos_] : '\0'; }
    bool AtEnd() const { return pos_ >= s_.size(); }
    // Callers must make sure pos_ is not at the end. Only '\n' advances line_, so "\r\n" counts as
    // one line.
    void Advance()
    {
        if (s_[pos_] == '\n')
            ++line_;
        ++pos_;
    }
    void SkipSpace()
    {
        while (!AtEnd()) {
            char c = s_[pos_];
            if (c == ' ' || c == '\t' || c == '\r' || c == '\n')
                Advance();
            else
                break;
        }
    }
    void Expect(char c, const char* what)
    {
        SkipSpace();
        if (Peek() != c)
            Fail(std::string("očekáváno ") + what);
        Advance();
    }

    // A name, possibly dotted (Font.Name, Form2.Table1).
    std::string Ident(const char* what)
    {
        SkipSpace();
        // A dot is taken only when a letter or '_' follows it. "Font.Name" is one identifier,
        // while in "Font." the dot is left unread.
        if (!IsIdentStart(Peek()))
            Fail(std::string("očekáván ") + what);
        size_t start = pos_;
        while (!AtEnd() &&
               (IsIdentChar(Peek()) || (Peek() == '.' && pos_ + 1 < s_.size() && IsIdentStart(s_[pos_ + 1]))))
            Advance();
        return std::string(s_.substr(start, pos_ - start));
    }

    TFormObject ParseObject(int depth, bool isRoot)
    {
        if (depth > kMaxDepth)
            Fail("příliš hluboké vnoření");
        // Header forms are "object Form1: TForm1", which gives name Form1 and class TForm1, or
        // "object TPanel", which gives an unnamed object of class TPanel.
        TFormObject obj;
        obj.line = line_;
        std::string keyword = Ident("začátek objektu (object)");
        if (SameText(keyword, "object"))
            obj.kind = TFormObject::okObject;
        else if (SameText(keyword, "inherited"))
            obj.kind = TFormObject::okInherited;
        else if (SameText(keyword, "inline"))
            obj.kind = TFormObject::okInline;
        else
            Fail("očekáváno object, inherited nebo inline");
        std::string first = Ident("název třídy");
        SkipSpace();
        if (Peek() == ':') {
            Advance();
            obj.name = first;
            obj.className = Ident("název třídy");
        } else {
            obj.className = first;
        }
        // Ident accepts dotted names, but object and class names must be single parts.
        if (obj.name.find('.') != std::string::npos || obj.className.find('.') != std::string::npos)
            Fail("neplatný název " + first);
        // From here on, errors name the form by its root name.
        if (isRoot && !obj.name.empty())
            form_ = obj.name;
        SkipSpace();
        if (Peek() == '[') { // position among the ancestor's children: not needed here
            Advance();
            SkipSpace();
            // The digits are skipped, not kept, and "[]" with no digits is also accepted.
            while (IsDigit(Peek()))
                Advance();
            Expect(']', "]");
        }
        for (;;) {
            SkipSpace();
            if (AtEnd())
                Fail("chybí end");
            // The position and line are saved before reading the word. If it turns out to open a
            // nested object, both are restored, so the recursive ParseObject reads its own keyword
            // and records its own line.
            int line = line_;
            size_t save = pos_;
            std::string word = Ident("vlastnost nebo end");
            if (SameText(word, "end"))
                break;
            // Because of this test and the test for end, the words end, object, inherited and
            // inline can never be read as property names here.
            if (SameText(word, "object") || SameText(word, "inherited") || SameText(word, "inline")) {
                pos_ = save;
                line_ = line;
                obj.children.push_back(ParseObject(depth + 1, false));
                continue;
            }
            TFormProperty prop;
            prop.name = word;
            prop.line = line;
            Expect('=', "=");
            prop.value = ParseValue(depth + 1);
            obj.properties.push_back(std::move(prop));
        }
        return obj;
    }

    TFormValue ParseValue(int depth)
    {
        if (depth > kMaxDepth)
            Fail("příliš hluboké vnoření");
        SkipSpace();
        TFormValue v;
        v.line = line_;
        char c = Peek();
        // The first character chooses the value kind: a quote or # starts a string; a sign, $ or
        // digit starts a number; a letter starts an identifier such as True; [ starts a set; (
        // starts a list; < starts a collection; { starts binary data.
        if (c == '\'' || c == '#') {
            v.kind = TFormValue::vaString;
            v.text = ParseString();
        } else if (c == '-' || c == '+' || c == '$' || IsDigit(c)) {
            ParseNumber(v);
        } else if (IsIdentStart(c)) {
            v.kind = TFormValue::vaIdent;
            v.text = Ident("hodnota");
        } else if (c == '[') {
            v.kind = TFormValue::vaSet;
            Advance();
            SkipSpace();
            if (Peek() == ']') {
                Advance();
            } else {
                for (;;) {
                    // Names are separated by commas, so "[a, b]" gives two names. A trailing
                    // comma, as in "[a,]", fails because an identifier is then required.
                    v.names.push_back(Ident("prvek množiny"));
                    SkipSpace();
                    if (Peek() == ',') {
                        Advance();
                        continue;
                    }
                    Expect(']', "]");
                    break;
                }
            }
        } else if (c == '(') {
            v.kind = TFormValue::vaList;
            Advance();
            for (;;) {
                SkipSpace();
                if (AtEnd())
                    Fail("chybí )");
                if (Peek() == ')') {
                    Advance();
                    break;
                }
                // Commas between list elements are skipped wherever they appear. The formatter
                // writes elements separated only by newlines, so both forms parse.
                if (Peek() == ',') {
                    Advance();
                    continue;
                }
                v.list.push_back(ParseValue(depth + 1));
            }
        } else if (c == '<') {
            v.kind = TFormValue::vaCollection;
            Advance();
            for (;;) {
                SkipSpace();
                if (AtEnd())
                    Fail("chybí >");
                if (Peek() == '>') {
                    Advance();
                    break;
                }
                TFormItem item;
                item.line = line_;
                // Each collection element has the form "item property = value ... end". An
                // optional [n] index after item is skipped, as for objects.
                if (!SameText(Ident("item"), "item"))
                    Fail("očekáváno item");
                SkipSpace();
                if (Peek() == '[') {
                    Advance();
                    SkipSpace();
                    while (IsDigit(Peek()))
                        Advance();
                    Expect(']', "]");
                }
                for (;;) {
                    SkipSpace();
                    if (AtEnd())
                        Fail("chybí end");
                    TFormProperty prop;
                    prop.line = line_;
                    prop.name = Ident("vlastnost nebo end");
                    if (SameText(prop.name, "end"))
                        break;
                    Expect('=', "=");
                    prop.value = ParseValue(depth + 1);
                    item.properties.push_back(std::move(prop));
                }
                v.items.push_back(std::move(item));
            }
        } else if (c == '{') {
            v.kind = TFormValue::vaBinary;
            Advance();
            int high = -1;
            // Whitespace may appear between any two digits. Two digits make one byte, high nibble
            // first, so "{0a FF}" gives the bytes 0x0A and 0xFF.
            for (;;) {
                SkipSpace();
                if (AtEnd())
                    Fail("chybí }");
                char h = Peek();
                if (h == '}') {
                    Advance();
                    break;
                }
                int d = HexDigit(h);
                if (d < 0)
                    Fail("neplatná šestnáctková číslice");
                Advance();
                if (high < 0) {
                    high = d;
                } else {
                    v.bytes.push_back(static_cast<uint8_t>(high * 16 + d));
                    high = -1;
                }
            }
            // A leftover half byte, as in "{ABC}", fails instead of being dropped.
            if (high >= 0)
                Fail("lichý počet šestnáctkových číslic");
        } else {
            Fail("očekávána hodnota");
        }
        return v;
    }

    void ParseNumber(TFormValue& v)
    {
        size_t start = pos_;
        bool negative = false;
        // The sign is recorded here, but it is applied later only in the hex branch. The decimal
        // branch passes '-' on to from_chars.
        if (Peek() == '-' || Peek() == '+') {
            negative = Peek() == '-';
            Advance();
        }
        if (Peek() == '$') {
            Advance();
            size_t digits = pos_;
            while (HexDigit(Peek()) >= 0)
                Advance();
            uint64_t value = 0;
            auto [p, ec] = std::from_chars(s_.data() + digits, s_.data() + pos_, value, 16);
            // Values above INT64_MAX are rejected, so negating at the next step cannot overflow.
            // "-$10" gives -16.
            if (pos_ == digits || ec != std::errc() || value > uint64_t(INT64_MAX))
                Fail("neplatné číslo");
            v.kind = TFormValue::vaInteger;
            v.integer = negative ? -static_cast<int64_t>(value) : static_cast<int64_t>(value);
            return;
        }
        bool isFloat = false;
        while (IsDigit(Peek()))
            Advance();
        // A dot counts as part of the number only when a digit follows it. "1.5" is a float, while
        // in "1." the dot is left unread.
        if (Peek() == '.' && pos_ + 1 < s_.size() && IsDigit(s_[pos_ + 1])) {
            isFloat = true;
            Advance();
            while (IsDigit(Peek()))
                Advance();
        }
        if (Peek() == 'e' || Peek() == 'E') {
            isFloat = true;
            Advance();
            if (Peek() == '-' || Peek() == '+')
                Advance();
            if (!IsDigit(Peek()))
                Fail("neplatné číslo");
            while (IsDigit(Peek()))
                Advance();
        }
        // A leading '+' is skipped because from_chars does not accept it, while '-' is kept. A
        // lone sign leaves an empty or sign-only range, which from_chars rejects.
        const char* first = s_.data() + start + ((s_[start] == '+') ? 1 : 0);
        const char* last = s_.data() + pos_;
        // A number that runs straight into a letter, digit or '_', such as "12px", fails instead
        // of being split into two tokens.
        if (IsIdentChar(Peek()))
            Fail("neplatné číslo");
        if (isFloat) {
            double d = 0;
            auto [p, ec] = std::from_chars(first, last, d);
            // Out-of-range input such as "1e999" sets ec and fails. The finiteness test also keeps
            // infinities out of the tree.
            if (ec != std::errc() || p != last || !std::isfinite(d))
                Fail("neplatné číslo");
            v.kind = TFormValue::vaFloat;
            v.real = d;
        } else {
            int64_t i = 0;
            auto [p, ec] = std::from_chars(first, last, i);
            // Decimal integers that overflow int64_t make from_chars report out_of_range and fail.
            if (ec != std::errc() || p != last)
                Fail("neplatné číslo");
            v.kind = TFormValue::vaInteger;
            v.integer = i;
        }
    }

    // 'text' and #nnn pieces, glued together; a + between pieces continues the string on the next line.
    std::string ParseString()
    {
        std::string out;
        for (;;) {
            char c = Peek();
            if (c == '\'') {
                Advance();
                for (;;) {
                    // A quoted piece must close on its own line.
                    if (AtEnd() || Peek() == '\n' || Peek() == '\r')
                        Fail("neukončený řetězec");
                    char ch = Peek();
                    Advance();
                    if (ch == '\'') {
                        // Two quotes in a row stand for one quote inside the string, so 'it''s'
                        // gives it's.
                        if (Peek() == '\'') {
                            out += '\'';
                            Advance();
                            continue;
                        }
                        break;
                    }
                    out += ch;
                }
            } else if (c == '#') {
                Advance();
                uint32_t code = 0;
                size_t digits = pos_;
                bool hex = Peek() == '$';
                if (hex) {
                    Advance();
                    digits = pos_;
                    // At most nine digits are read. Nine decimal digits fit in uint32_t; a larger
                    // hex value makes from_chars report overflow, which then fails.
                    while (HexDigit(Peek()) >= 0 && pos_ - digits < 9)
                        Advance();
                } else {
                    while (IsDigit(Peek()) && pos_ - digits < 9)
                        Advance();
                }
                auto [p, ec] = std::from_chars(s_.data() + digits, s_.data() + pos_, code, hex ? 16 : 10);
                // Only Unicode scalar values are accepted, and each is stored as UTF-8. So #9
                // gives a tab and #$E9 gives the two-byte encoding of U+00E9.
                if (pos_ == digits || ec != std::errc() || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
                    Fail("neplatný kód znaku");
                AppendUtf8(out, static_cast<char32_t>(code));
            } else {
                // Pieces must touch, as in 'a'#13#10'b', unless they are joined by '+'. When no
                // '+' follows, the position and line are restored so the caller sees the
                // whitespace again.
                size_t save = pos_;
                int saveLine = line_;
                SkipSpace();
                if (Peek() == '+') {
                    Advance();
                    SkipSpace();
                    if (Peek() != '\'' && Peek() != '#')
                        Fail("za + má následovat řetězec");
                    continue;
                }
                pos_ = save;
                line_ = saveLine;
                return out;
            }
        }
    }

    std::string_view s_;
    size_t pos_ = 0;
    int line_ = 1;
    std::string form_;
};

// ---- Formatting -------------------------------------------------------------------------------------------

constexpr size_t kStringPiece = 64; // bytes of string per line before a + continuation
constexpr size_t kBinaryLine = 32; // bytes of binary data per line

// indent is placed after each " +" line break, so continued pieces line up below the property.
std::string QuoteString(std::string_view s, const std::string& indent)
{
    if (s.empty())
        return "''";
    std::string out;
    bool inQuotes = false;
    size_t lineBytes = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // Break long strings between characters, never inside a UTF-8 sequence.
        if (lineBytes >= kStringPiece && (c & 0xC0) != 0x80) {
            if (inQuotes)
                out += '\'';
            inQuotes = false;
            out += " +\n" + indent;
            lineBytes = 0;
        }
        // Control characters are written outside quotes as #n, so "a\tb" becomes 'a'#9'b'. Bytes
        // of 128 or more are copied raw inside quotes, which keeps UTF-8 text readable.
        if (c < 32 || c == 127) {
            if (inQuotes)
                out += '\'';
            inQuotes = false;
            out += '#' + std::to_string(c);
        } else {
            if (!inQuotes)
                out += '\'';
            inQuotes = true;
            out += static_cast<char>(c);
            if (c == '\'')
                out += '\'';
        }
        ++lineBytes;
    }
    if (inQuotes)
        out += '\'';
    return out;
}

// to_chars writes the shortest text that reads back as the same double. ".0" is added when that
// text has neither a dot nor an exponent, so 3.0 becomes "3.0" and parses back as a float, not an
// integer.
std::string FormatFloat(double d)
{
    if (!std::isfinite(d))
        throw EFilerError("neplatné reálné číslo");
    char buf[64];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, d);
    std::string s(buf, p);
    if (s.find_first_of(".e") == std::string::npos)
        s += ".0";
    return s;
}

void FormatProperties(const std::vector<TFormProperty>& props, const std::string& indent, std::string& out);

std::string FormatValue(const TFormValue& v, const std::string& indent)
{
    static const char* hex = "0123456789ABCDEF";
    switch (v.kind) {
        case TFormValue::vaInteger:
            return std::to_string(v.integer);
        case TFormValue::vaFloat:
            return FormatFloat(v.real);
        case TFormValue::vaString:
            // A string that is broken into pieces continues two spaces deeper than the property
            // line.
            return QuoteString(v.text, indent + "  ");
        case TFormValue::vaIdent:
            return v.text;
        case TFormValue::vaSet: {
            std::string out = "[";
            for (size_t i = 0; i < v.names.size(); ++i)
                out += (i ? ", " : "") + v.names[i];
            return out + "]";
        }
        case TFormValue::vaList: {
            std::string out = "(";
            // Each element goes on its own line, indented two more spaces. An empty list is
            // written as "()".
            for (const auto& item : v.list)
                out += "\n" + indent + "  " + FormatValue(item, indent + "  ");
            return out + ")";
        }
        case TFormValue::vaCollection: {
            std::string out = "<";
            for (const auto& item : v.items) {
                out += "\n" + indent + "  item\n";
                FormatProperties(item.properties, indent + "    ", out);
                out += indent + "  end";
            }
            return out + ">";
        }
        case TFormValue::vaBinary: {
            std::string out = "{";
            for (size_t i = 0; i < v.bytes.size(); ++i) {
                // A new line is started before each group of 32 bytes. An empty blob is written as
                // "{}".
                if (i % kBinaryLine == 0)
                    out += "\n" + indent + "  ";
                out += hex[v.bytes[i] >> 4];
                out += hex[v.bytes[i] & 15];
            }
            return out + "}";
        }
    }
    // This is reached only for a kind outside the cases above, and gives an empty string.
    return {};
}

void FormatProperties(const std::vector<TFormProperty>& props, const std::string& indent, std::string& out)
{
    for (const auto& p : props)
        out += indent + p.name + " = " + FormatValue(p.value, indent) + "\n";
}

void FormatObject(const TFormObject& obj, const std::string& indent, std::string& out)
{
    // The keyword is indexed by obj.kind, which relies on okObject, okInherited and okInline being
    // 0, 1 and 2 in this order.
    static const char* keywords[] = {"object", "inherited", "inline"};
    out += indent + keywords[obj.kind] + " ";
    if (!obj.name.empty())
        out += obj.name + ": ";
    out += obj.className + "\n";
    // Properties are written before child objects, and each level is indented two more spaces. The
    // parser accepts them in any order.
    FormatProperties(obj.properties, indent + "  ", out);
    for (const auto& child : obj.children)
        FormatObject(child, indent + "  ", out);
    out += indent + "end\n";
}

} // namespace

// Throws EFilerError on the first syntax error found. sourceName appears in that message until the
// root's name has been read.
TFormObject ParseFormData(std::string_view text, const std::string& sourceName)
{
    return Parser(text, sourceName).ParseRoot();
}

// The result ends with the root's "end" and a newline. Parsing it with ParseFormData gives back an
// equal tree.
std::string FormatFormData(const TFormObject& root)
{
    std::string out;
    FormatObject(root, "", out);
    return out;
}
