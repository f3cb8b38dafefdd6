// String formats and their registry.
#include "hash/text_format.h"

#include "hash/text_format_rfc1760.h"
#include "platform/rtl/exceptions.h"

#include <cstring>
#include <mutex>
#include <vector>

namespace {

// Position of c in a format's character table, or -1.
int TablePos(const char* table, char c)
{
    // The scan stops at the table's terminator, so '\0' is never found and any character outside
    // the table gives -1.
    for (int i = 0; table[i]; ++i)
        if (table[i] == c)
            return i;
    return -1;
}

// Tables that list a tab, line feed or carriage return spell them out; the helper keeps them readable.
const char kHexUpper[] = "0123456789ABCDEFX$ abcdefhHx()[]{},;:-_/\\*+\"'\t\n\r";
// As in kHexUpper, the sixteen digits sit at positions 0-15 and Encode reads nothing beyond them.
// The rest only widens what IsValid accepts for decoding.
const char kHexLower[] = "0123456789abcdefX$ ABCDEFhHx()[]{},;:-_/\\*+\"'\t\n\r";
// Positions 0-63 are the base-64 digits and 64 is '='. Decode keeps those and skips the blanks and
// separators after them.
const char kMime64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/= $()[]{},;:-_\\*\"'\t\n\r";
// Positions 0-63 are the UU digits, starting with '`' for 0. Blank, tab, line feed and carriage
// return follow from 64 on, and Parse skips them. Position 45 is 'M', the length character of a
// full line.
const char kUU[] = "`!\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_ \t\n\r";
// Here too 0-63 are digits, and Parse skips the blank, quotes, brackets and line breaks from 64
// on. Position 45, a full line's length character, is 'h'.
const char kXX[] = "+-0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz \"()[]'\t\n\r";

// Both cases are accepted whatever the format's table, so upper- and lower-case hex decode alike.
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

// One mutex guards both the class list and the default format.
struct Registry {
    std::mutex lock;
    std::vector<TTextFormatClass> classes;
    uint32_t defaultFormat = fmtMIME64;
};

Registry& TheRegistry()
{
    static Registry* registry = [] {
        auto r = new Registry; // lives to the end of the process: formats may be used from static destructors
        // The order here fixes the indices StringFormatAt returns. RegisterStringFormats replaces
        // a class in place or appends a new one.
        r->classes = {TTextFormat::Class(),       TTextFormatHEX::Class(), TTextFormatHEXL::Class(),
                      TTextFormatMIME64::Class(), TTextFormatUU::Class(),  TTextFormatXX::Class(),
                      TTextFormatRFC1760::Class()};
        return r;
    }();
    return *registry;
}

size_t ZeroTerminatedLength(const char* value, ptrdiff_t length)
{
    // A negative length means value is zero-terminated. A non-negative length is taken as is,
    // embedded zeros included.
    if (length >= 0)
        return static_cast<size_t>(length);
    return std::strlen(value);
}

TTextFormatClass FormatOrRaise(uint32_t format)
{
    TTextFormatClass cls = StringFormat(format);
    if (!cls) {
        // StringFormat has released the lock by now, so DefaultStringFormat can take it again. For
        // fmtDefault the message names the format it resolved to.
        const uint32_t shown = format == fmtDefault ? DefaultStringFormat() : format;
        throw ETextFormat("String Format \"" + std::to_string(static_cast<int32_t>(shown)) + "\" not exists.");
    }
    return cls;
}

} // namespace

// ---- TTextFormat: copies bytes unchanged.

const TTextFormat* TTextFormat::Class()
{
    static const TTextFormat instance;
    return &instance;
}

std::string TTextFormat::Decode(const char* value, size_t length) const
{
    return std::string(value, length);
}
std::string TTextFormat::Encode(const char* value, size_t length) const
{
    return std::string(value, length);
}

std::string TTextFormat::DisplayName() const
{
    return "copy Input to Output";
}

bool TTextFormat::IsValid(const char* value, size_t length, bool forDecoding) const
{
    const char* table = CharTable();
    // Encoding, and formats without a table, accept any input. Decoding needs every character to
    // be in the table, and a zero byte fails.
    if (!forDecoding || !table)
        return true;
    for (size_t i = 0; i < length; ++i)
        if (value[i] == '\0' || TablePos(table, value[i]) < 0)
            return false;
    return true;
}

// ---- Hexadecimal.

const TTextFormat* TTextFormatHEX::Class()
{
    static const TTextFormatHEX instance;
    return &instance;
}

const char* TTextFormatHEX::CharTable() const
{
    return kHexUpper;
}

bool TTextFormatHEX::IsValid(const char* value, size_t length, bool forDecoding) const
{
    return TTextFormat::IsValid(value, length, forDecoding);
}

std::string TTextFormatHEX::Decode(const char* value, size_t length) const
{
    std::string out;
    out.reserve(length / 2);
    // pending is -1 while no high nibble waits. For "0x1A2", '0' waits, 'x' clears it and
    // restarts, "1A" gives 0x1A and the lone '2' is dropped.
    int pending = -1;
    bool restarted = false;
    for (size_t i = 0; i < length; ++i) {
        const char c = value[i];
        const int d = HexDigit(c);
        if (d >= 0) {
            if (pending < 0) {
                pending = d;
            } else {
                out.push_back(static_cast<char>((pending << 4) | d));
                pending = -1;
            }
        } else if (!restarted && (c == 'X' || c == 'x' || c == '$')) {
            // Only the first marker restarts: it drops a "0x" or "$" prefix.
            out.clear();
            pending = -1;
            restarted = true;
        }
    }
    return out; // an unpaired last digit is dropped
}

std::string TTextFormatHEX::Encode(const char* value, size_t length) const
{
    const char* digits = CharTable();
    // Each byte gives two characters from CharTable, high nibble first, so the table's first
    // sixteen characters set the case.
    std::string out(length * 2, '\0');
    for (size_t i = 0; i < length; ++i) {
        const auto b = static_cast<uint8_t>(value[i]);
        out[2 * i] = digits[b >> 4];
        out[2 * i + 1] = digits[b & 15];
    }
    return out;
}

const TTextFormat* TTextFormatHEXL::Class()
{
    static const TTextFormatHEXL instance;
    return &instance;
}

const char* TTextFormatHEXL::CharTable() const
{
    return kHexLower;
}

// ---- MIME base 64.

const TTextFormat* TTextFormatMIME64::Class()
{
    static const TTextFormatMIME64 instance;
    return &instance;
}

const char* TTextFormatMIME64::CharTable() const
{
    return kMime64;
}

std::string TTextFormatMIME64::Encode(const char* value, size_t length) const
{
    const auto p = reinterpret_cast<const uint8_t*>(value);
    std::string out;
    out.reserve((length + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= length; i += 3) {
        // Each 24-bit group splits into four 6-bit indices: "Man", 0x4D616E, gives "TWFu".
        const uint32_t v = (p[i] << 16) | (p[i + 1] << 8) | p[i + 2];
        out += kMime64[v >> 18];
        out += kMime64[(v >> 12) & 63];
        out += kMime64[(v >> 6) & 63];
        out += kMime64[v & 63];
    }
    // A tail of one byte gives two characters and "=="; a tail of two bytes gives three characters
    // and "=". For example, "M" encodes as "TQ==".
    if (i < length) {
        const uint32_t v = (p[i] << 16) | (i + 1 < length ? p[i + 1] << 8 : 0);
        out += kMime64[v >> 18];
        out += kMime64[(v >> 12) & 63];
        out += i + 1 < length ? kMime64[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::string TTextFormatMIME64::Decode(const char* value, size_t length) const
{
    // Only the 64 digits and "=" carry meaning; blanks, line breaks and the other separators are
    // skipped, so wrapped MIME text decodes to the same bytes.
    std::vector<int> symbols;
    symbols.reserve(length);
    for (size_t i = 0; i < length; ++i) {
        const int pos = TablePos(kMime64, value[i]);
        if (pos >= 0 && pos <= 64 && value[i] != '\0')
            symbols.push_back(pos);
    }
    // Short input is padded with 64, which counts as '='.
    while (symbols.size() % 4)
        symbols.push_back(64);
    std::string out;
    out.reserve(symbols.size() / 4 * 3);
    for (size_t g = 0; g < symbols.size(); g += 4) {
        uint32_t v = 0;
        int bytes = 3;
        for (int k = 0; k < 4; ++k) {
            const int s = symbols[g + k];
            v <<= 6;
            // Each '=' shifts in zero and removes one of the group's three bytes. For "TQ==", T=19
            // and Q=16 give v = 0x4D0000 and one byte, 0x4D.
            if (s >= 64)
                --bytes;
            else
                v |= static_cast<uint32_t>(s);
        }
        for (int k = 0; k < bytes; ++k)
            out.push_back(static_cast<char>(v >> (16 - 8 * k)));
    }
    return out;
}

// ---- UU and XX: lines of at most 45 bytes, each a length character and four characters per three bytes.

const TTextFormat* TTextFormatUU::Class()
{
    static const TTextFormatUU instance;
    return &instance;
}

const char* TTextFormatUU::CharTable() const
{
    return kUU;
}

std::string TTextFormatUU::Encode(const char* value, size_t length) const
{
    const char* table = CharTable();
    const auto p = reinterpret_cast<const uint8_t*>(value);
    std::string out;
    // A full line takes 61 characters: the length character and 60 digits.
    out.reserve(length / 45 * 61 + 65);
    for (size_t line = 0; line < length; line += 45) {
        const size_t count = std::min<size_t>(45, length - line);
        // No line break is written between lines; the length character at the start of each line
        // lets Parse find the next one.
        out += table[count];
        for (size_t i = 0; i < count; i += 3) {
            const uint32_t b0 = p[line + i];
            // A short last group is filled with zero bytes but still gives four characters, so a
            // 4-byte line is a length character and eight digits.
            const uint32_t b1 = i + 1 < count ? p[line + i + 1] : 0;
            const uint32_t b2 = i + 2 < count ? p[line + i + 2] : 0;
            const uint32_t v = (b0 << 16) | (b1 << 8) | b2;
            out += table[v >> 18];
            out += table[(v >> 12) & 63];
            out += table[(v >> 6) & 63];
            out += table[v & 63];
        }
    }
    return out;
}

bool TTextFormatUU::Parse(const char* value, size_t length, std::string* out) const
{
    const char* table = CharTable();
    size_t i = 0;
    // Zero bytes map to -1 here, so they fail the checks below instead of being skipped.
    auto pos = [&](char c) { return c == '\0' ? -1 : TablePos(table, c); };
    for (;;) {
        // Blanks and line breaks between lines are tolerated.
        while (i < length && pos(value[i]) >= 64)
            ++i;
        if (i >= length)
            return true;
        // The length must be a digit position from 0 to 45. A line of length 0 has no groups, and
        // parsing continues.
        const int count = pos(value[i++]);
        if (count < 0 || count > 45)
            return false;
        int left = count;
        // Whole groups are read, but left stops output at count bytes: count 4 reads two groups
        // and emits 4 of their 6 bytes.
        for (int group = 0; group < (count + 2) / 3; ++group) {
            uint32_t v = 0;
            for (int k = 0; k < 4; ++k) {
                // Blanks and line breaks inside a line are skipped too.
                while (i < length && pos(value[i]) >= 64)
                    ++i;
                // Input that ends inside a group fails.
                if (i >= length)
                    return false;
                const int s = pos(value[i++]);
                if (s < 0)
                    return false;
                v = (v << 6) | static_cast<uint32_t>(s);
            }
            for (int k = 0; k < 3 && left > 0; ++k, --left)
                if (out)
                    out->push_back(static_cast<char>(v >> (16 - 8 * k)));
        }
    }
}

bool TTextFormatUU::IsValid(const char* value, size_t length, bool forDecoding) const
{
    // Validity is a full parse with no output, so DecodeFormat parses twice: once here and once in
    // Decode.
    return !forDecoding || Parse(value, length, nullptr);
}

std::string TTextFormatUU::Decode(const char* value, size_t length) const
{
    std::string out;
    if (!Parse(value, length, &out))
        throw ETextFormat("Input is not an valid " + DisplayName() + " Format.");
    return out;
}

const TTextFormat* TTextFormatXX::Class()
{
    static const TTextFormatXX instance;
    return &instance;
}

const char* TTextFormatXX::CharTable() const
{
    return kXX;
}

// ---- Registry and conversion entry points.

uint32_t DefaultStringFormat()
{
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> guard(r.lock);
    return r.defaultFormat;
}

void SetDefaultStringFormat(uint32_t format)
{
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> guard(r.lock);
    // fmtDefault is ignored, so the default never names itself and StringFormat resolves it in one
    // step. Any other number is stored unchecked; FormatOrRaise throws if it is used while
    // unregistered.
    if (format != fmtDefault)
        r.defaultFormat = format;
}

TTextFormatClass StringFormat(uint32_t format)
{
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> guard(r.lock);
    if (format == fmtDefault)
        format = r.defaultFormat;
    for (TTextFormatClass cls : r.classes)
        if (cls->Format() == format)
            return cls;
    return nullptr;
}

void RegisterStringFormats(std::initializer_list<TTextFormatClass> classes)
{
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> guard(r.lock);
    for (TTextFormatClass cls : classes) {
        // Null entries and fmtDefault are skipped. A class with an already registered number
        // replaces the old one at its index, and a new number is appended.
        if (!cls || cls->Format() == fmtDefault)
            continue;
        bool replaced = false;
        for (TTextFormatClass& entry : r.classes) {
            if (entry->Format() == cls->Format()) {
                entry = cls;
                replaced = true;
                break;
            }
        }
        if (!replaced)
            r.classes.push_back(cls);
    }
}

size_t StringFormatCount()
{
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> guard(r.lock);
    return r.classes.size();
}

TTextFormatClass StringFormatAt(size_t index)
{
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> guard(r.lock);
    return index < r.classes.size() ? r.classes[index] : nullptr;
}

std::string DecodeFormat(const char* value, ptrdiff_t length, uint32_t format)
{
    // Null input or fmtNone gives an empty string before the format is looked up, so no error is
    // raised.
    if (!value || format == fmtNone)
        return {};
    const size_t n = ZeroTerminatedLength(value, length);
    TTextFormatClass cls = FormatOrRaise(format);
    // Validity is checked first, so characters outside the table are refused even though the HEX
    // and MIME decoders would skip them.
    if (!cls->IsValid(value, n, true))
        throw ETextFormat("Input is not an valid " + cls->DisplayName() + " Format.");
    return cls->Decode(value, n);
}

std::string DecodeFormat(const std::string& value, uint32_t format)
{
    return DecodeFormat(value.data(), static_cast<ptrdiff_t>(value.size()), format);
}

std::string EncodeFormat(const char* value, ptrdiff_t length, uint32_t format)
{
    if (!value || format == fmtNone)
        return {};
    const size_t n = ZeroTerminatedLength(value, length);
    TTextFormatClass cls = FormatOrRaise(format);
    // The IsValid bodies shown all return true when forDecoding is false.
    if (!cls->IsValid(value, n, false))
        throw ETextFormat("Input can not be convert to " + cls->DisplayName() + " Format.");
    return cls->Encode(value, n);
}

std::string EncodeFormat(const std::string& value, uint32_t format)
{
    return EncodeFormat(value.data(), static_cast<ptrdiff_t>(value.size()), format);
}
