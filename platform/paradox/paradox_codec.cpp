// Field values <-> their bytes in a record. Numbers are big-endian with the sign bit flipped so that
// the bytes sort like the values; all-zero bytes mean null.
#include "platform/paradox/paradox_codec.h"

#include "platform/paradox/paradox_bytes.h"
#include "platform/paradox/paradox_codepage.h"
#include "platform/paradox/paradox_texts.h"
#include "platform/rtl/exceptions.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace {

[[noreturn]] void OutOfRange(const TParadoxFieldDef& f)
{
    throw EDBEngineError(PxText::OutOfRange(f.Name));
}

[[noreturn]] void WrongKind(const TParadoxFieldDef& f)
{
    throw EDBEngineError(PxText::WrongType(f.Name, PxTypeName(f.Type)));
}

// Integers and booleans pass through AsInteger. Floats are rounded to nearest, with halves away
// from zero. Values beyond 4e9 or not finite are refused before rounding, and each field type
// checks its own narrower range afterwards. Any other kind throws.
std::int64_t IntegerOf(const TParadoxFieldDef& f, const TParadoxValue& v)
{
    switch (v.Kind()) {
        case TPxValueKind::Integer:
        case TPxValueKind::Boolean:
            return v.AsInteger();
        case TPxValueKind::Float: {
            const double d = v.AsFloat();
            if (!std::isfinite(d) || std::fabs(d) > 4e9)
                OutOfRange(f);
            return std::llround(d);
        }
        default:
            WrongKind(f);
    }
}

// Unlike IntegerOf, a BCD value is accepted here as well. NaN and infinities are refused.
double FloatOf(const TParadoxFieldDef& f, const TParadoxValue& v)
{
    double d;
    switch (v.Kind()) {
        case TPxValueKind::Integer:
        case TPxValueKind::Float:
        case TPxValueKind::Boolean:
        case TPxValueKind::Bcd:
            d = v.AsFloat();
            break;
        default:
            WrongKind(f);
    }
    if (!std::isfinite(d))
        OutOfRange(f);
    return d;
}

void PutInt(std::uint8_t* dst, int n, std::int64_t v)
{
    // The sign bit of the n-byte two's complement value is flipped, and the result is masked to n
    // bytes. For n = 2: -1 becomes 0x7FFF, 0 becomes 0x8000 and 1 becomes 0x8001, so the bytes
    // sort like the values, and zero is not the all-zero null.
    const std::uint64_t sign = std::uint64_t{1} << (8 * n - 1);
    PxPutBE(dst, n, (static_cast<std::uint64_t>(v) ^ sign) & ((sign << 1) - 1));
}

std::int32_t GetInt(const std::uint8_t* src, int n)
{
    const std::uint64_t raw = PxGetBE(src, n) ^ (std::uint64_t{1} << (8 * n - 1));
    // The cast to int16 or int32 restores the sign the flip removed.
    return n == 2 ? static_cast<std::int16_t>(raw) : static_cast<std::int32_t>(raw);
}

void PutDouble(std::uint8_t* dst, double d)
{
    if (d == 0)
        d = 0; // -0.0 is stored as +0.0
    std::uint64_t bits;
    std::memcpy(&bits, &d, 8);
    // A positive double gets its sign bit set; a negative one has every bit inverted. Larger
    // values then give larger bytes, and +0.0 becomes 0x80 followed by zeros, not null.
    bits = (bits >> 63) ? ~bits : bits | (std::uint64_t{1} << 63);
    PxPutBE(dst, 8, bits);
}

double GetDouble(const std::uint8_t* src)
{
    std::uint64_t bits = PxGetBE(src, 8);
    // This reverses PutDouble. A set top bit means the value was positive, so only that bit is
    // cleared; otherwise every bit is inverted back.
    bits = (bits >> 63) ? bits & ~(std::uint64_t{1} << 63) : ~bits;
    double d;
    std::memcpy(&d, &bits, 8);
    return d;
}

bool AllZero(const std::uint8_t* p, int n)
{
    for (int i = 0; i < n; ++i)
        if (p[i])
            return false;
    return true;
}

// A decimal string as 32 digits with `decimals` of them after the point. Extra fraction digits are
// rounded half away from zero.
void EncodeBcd(const TParadoxFieldDef& f, const std::string& text, std::uint8_t* dst)
{
    // The field's Size is read as its count of decimal places.
    const int decimals = f.Size;
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    std::string intDigits, fracDigits;
    bool point = false, any = false;
    // One '.' or ',' marks the point, and a space ends the number. A second point, or any other
    // character, throws.
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            (point ? fracDigits : intDigits) += c;
            any = true;
        } else if ((c == '.' || c == ',') && !point) {
            point = true;
        } else if (c == ' ') {
            break;
        } else {
            WrongKind(f);
        }
    }
    if (!any)
        WrongKind(f);
    bool roundUp = false;
    if (static_cast<int>(fracDigits.size()) > decimals) {
        // For example, "12,345" with 2 decimals keeps "34". Its third fraction digit '5' rounds
        // up, giving digits "1235".
        roundUp = fracDigits[decimals] >= '5';
        fracDigits.resize(decimals);
    }
    fracDigits.append(decimals - fracDigits.size(), '0');
    std::size_t lead = 0;
    while (lead < intDigits.size() && intDigits[lead] == '0')
        ++lead;
    std::string digits = intDigits.substr(lead) + fracDigits;
    if (roundUp) {
        int k = static_cast<int>(digits.size()) - 1;
        // A carry runs through the trailing nines: "999" becomes "000", and then a leading '1'
        // makes it "1000".
        for (; k >= 0 && digits[k] == '9'; --k)
            digits[k] = '0';
        if (k >= 0)
            ++digits[k];
        else
            digits.insert(digits.begin(), '1');
    }
    if (digits.size() > 32)
        OutOfRange(f);
    digits.insert(0, 32 - digits.size(), '0');
    // A value that is all zeros is stored as positive, so -0 and 0 give the same bytes.
    if (digits.find_first_not_of('0') == std::string::npos)
        negative = false;
    // The first byte has 0x80 set for positive values and 0x40 always set, with the decimal count
    // in its low bits.
    dst[0] = static_cast<std::uint8_t>((negative ? 0x00 : 0x80) | 0x40 | decimals);
    for (int b = 0; b < 16; ++b) {
        std::uint8_t v = static_cast<std::uint8_t>(((digits[2 * b] - '0') << 4) | (digits[2 * b + 1] - '0'));
        // Negative values have every digit byte complemented, so their bytes sort below positive
        // ones and in reverse magnitude.
        dst[1 + b] = negative ? static_cast<std::uint8_t>(~v) : v;
    }
}

TParadoxValue DecodeBcd(const TParadoxFieldDef& f, const std::uint8_t* src)
{
    const bool negative = !(src[0] & 0x80);
    std::string digits;
    for (int b = 0; b < 16; ++b) {
        const std::uint8_t v = negative ? static_cast<std::uint8_t>(~src[1 + b]) : src[1 + b];
        // A nibble above 9 is not a decimal digit and is refused.
        if ((v >> 4) > 9 || (v & 15) > 9)
            throw EDBEngineError(PxText::BadBcd(f.Name));
        digits += static_cast<char>('0' + (v >> 4));
        digits += static_cast<char>('0' + (v & 15));
    }
    const int decimals = f.Size;
    const std::size_t firstDigit = digits.find_first_not_of('0');
    const std::size_t intEnd = 32 - decimals;
    // Leading zeros of the integer part are dropped. If no digit is nonzero, firstDigit is npos,
    // which is not below intEnd, so the part is "0". For example, digits ending "001235" with 2
    // decimals give "12.35".
    const std::string intPart = firstDigit < intEnd ? digits.substr(firstDigit, intEnd - firstDigit) : "0";
    const std::string frac = digits.substr(intEnd);
    std::string out;
    // A minus sign appears only when some digit is nonzero.
    if (negative && digits.find_first_not_of('0') != std::string::npos)
        out = "-";
    out += intPart;
    if (decimals > 0) {
        out += '.';
        out.append(frac);
    }
    return TParadoxValue::Bcd(out);
}

} // namespace

void PxEncodeField(const TParadoxFieldDef& f, const TParadoxValue& v, int codePage, std::uint8_t* dst)
{
    const int size = f.StorageSize();
    // The whole field is zeroed first, so a null value leaves the all-zero bytes that decoding
    // reads as null.
    std::memset(dst, 0, size);
    if (v.IsNull())
        return;
    switch (f.Type) {
        case TPxFieldType::Alpha: {
            // Encoded text longer than the field is cut off. When it fills the field exactly, no
            // terminating zero is written.
            const std::string stored = PxEncodeText(codePage, v.AsString());
            std::memcpy(dst, stored.data(), std::min<std::size_t>(stored.size(), size));
            return;
        }
        case TPxFieldType::Bytes: {
            if (v.Kind() != TPxValueKind::Bytes && v.Kind() != TPxValueKind::Text)
                WrongKind(f);
            const std::string raw = v.AsString();
            std::memcpy(dst, raw.data(), std::min<std::size_t>(raw.size(), size));
            return;
        }
        case TPxFieldType::Short: {
            const std::int64_t i = IntegerOf(f, v);
            // -32768 is excluded because it would encode as 0x0000, which reads as null.
            if (i < -32767 || i > 32767)
                OutOfRange(f);
            PutInt(dst, 2, i);
            return;
        }
        case TPxFieldType::Date:
        case TPxFieldType::Long:
        case TPxFieldType::AutoInc: {
            const std::int64_t i = IntegerOf(f, v);
            // The 32-bit minimum is excluded for the same reason: it would encode as all zeros.
            if (i < -2147483647 || i > 2147483647)
                OutOfRange(f);
            PutInt(dst, 4, i);
            return;
        }
        case TPxFieldType::Time: {
            const std::int64_t i = IntegerOf(f, v);
            // Only 0 through 86399999 are accepted. 0 still encodes as 0x80000000, not null.
            if (i < 0 || i >= 86400000)
                OutOfRange(f);
            PutInt(dst, 4, i);
            return;
        }
        case TPxFieldType::Money:
        case TPxFieldType::Number:
        case TPxFieldType::Timestamp:
            PutDouble(dst, FloatOf(f, v));
            return;
        case TPxFieldType::Logical:
            if (v.Kind() == TPxValueKind::Text || v.Kind() == TPxValueKind::Bytes)
                WrongKind(f);
            // Both values are nonzero, so false stays distinct from null.
            dst[0] = v.AsBoolean() ? 0x81 : 0x80;
            return;
        case TPxFieldType::Bcd: {
            if (v.Kind() == TPxValueKind::Bcd || v.Kind() == TPxValueKind::Text) {
                EncodeBcd(f, v.AsString(), dst);
            } else {
                char buf[400];
                // The number is formatted with exactly the field's decimals and then parsed as
                // text. Values too large for 32 digits fail in EncodeBcd with an out-of-range
                // error.
                std::snprintf(buf, sizeof buf, "%.*f", f.Size, FloatOf(f, v));
                EncodeBcd(f, buf, dst);
            }
            return;
        }
        default:
            WrongKind(f); // blobs are written by the blob store
    }
}

TParadoxValue PxDecodeField(const TParadoxFieldDef& f, const std::uint8_t* src, int codePage)
{
    const int size = f.StorageSize();
    switch (f.Type) {
        case TPxFieldType::Alpha: {
            // Alpha is null when its first byte is zero. Otherwise the text ends at the first zero
            // byte, or at the field's end if there is none.
            if (!src[0])
                return {};
            const auto* end = static_cast<const std::uint8_t*>(std::memchr(src, 0, size));
            return TParadoxValue::Text(
                PxDecodeText(codePage, std::string_view(reinterpret_cast<const char*>(src),
                                                        end ? static_cast<std::size_t>(end - src) : size)));
        }
        case TPxFieldType::Bytes:
            // Bytes values are null only when every byte is zero. A non-null value always keeps
            // the full field size.
            if (AllZero(src, size))
                return {};
            return TParadoxValue::Bytes(std::string(reinterpret_cast<const char*>(src), size));
        case TPxFieldType::Logical:
            if (!src[0])
                return {};
            // Any nonzero bit below 0x80 reads as true.
            return TParadoxValue::Boolean((src[0] & 0x7F) != 0);
        case TPxFieldType::Bcd:
            if (!src[0])
                return {};
            return DecodeBcd(f, src);
        default:
            break;
    }
    // The numeric types are null only when all their bytes are zero, which PutInt and PutDouble
    // never produce for a value.
    if (AllZero(src, size))
        return {};
    switch (f.Type) {
        case TPxFieldType::Short:
            return TParadoxValue::Integer(GetInt(src, 2));
        case TPxFieldType::Date:
        case TPxFieldType::Long:
        case TPxFieldType::AutoInc:
        case TPxFieldType::Time:
            return TParadoxValue::Integer(GetInt(src, 4));
        case TPxFieldType::Money:
        case TPxFieldType::Number:
        case TPxFieldType::Timestamp:
            return TParadoxValue::Float(GetDouble(src));
        default:
            WrongKind(f);
    }
}

// Numeric fields that are null read as 0.0 here instead of a null value. Other types go through
// PxDecodeField with code page 1250.
double PxDecodeFloat(const TParadoxFieldDef& f, const std::uint8_t* src)
{
    switch (f.Type) {
        case TPxFieldType::Money:
        case TPxFieldType::Number:
        case TPxFieldType::Timestamp:
            return AllZero(src, 8) ? 0.0 : GetDouble(src);
        case TPxFieldType::Short:
            return AllZero(src, 2) ? 0.0 : GetInt(src, 2);
        case TPxFieldType::Long:
        case TPxFieldType::AutoInc:
        case TPxFieldType::Date:
        case TPxFieldType::Time:
            return AllZero(src, 4) ? 0.0 : GetInt(src, 4);
        default:
            return PxDecodeField(f, src, 1250).AsFloat();
    }
}
