// Field types, field descriptors and field values of the table engine.
#include "platform/paradox/paradox_types.h"

#include <cstdio>
#include <cstdlib>

// Takes a raw byte so a type code read from a header can be checked before it is cast to
// TPxFieldType. It accepts exactly the enumerator values; an unchecked cast of any other byte
// would reach the "?" fallback in PxTypeName.
bool PxIsKnownType(std::uint8_t code)
{
    switch (code) {
        case 0x01:
        case 0x02:
        case 0x03:
        case 0x04:
        case 0x05:
        case 0x06:
        case 0x09:
        case 0x0C:
        case 0x0D:
        case 0x0E:
        case 0x0F:
        case 0x10:
        case 0x14:
        case 0x15:
        case 0x16:
        case 0x17:
        case 0x18:
            return true;
        default:
            return false;
    }
}

// These five are the types whose StorageSize is a leader plus a 10-byte reference.
bool PxIsBlobType(TPxFieldType type)
{
    switch (type) {
        case TPxFieldType::Memo:
        case TPxFieldType::Binary:
        case TPxFieldType::FmtMemo:
        case TPxFieldType::Ole:
        case TPxFieldType::Graphic:
            return true;
        default:
            return false;
    }
}

const char* PxTypeName(TPxFieldType type)
{
    switch (type) {
        case TPxFieldType::Alpha:
            return "alpha";
        case TPxFieldType::Date:
            return "date";
        case TPxFieldType::Short:
            return "short";
        case TPxFieldType::Long:
            return "long";
        case TPxFieldType::Money:
            return "money";
        case TPxFieldType::Number:
            return "number";
        case TPxFieldType::Logical:
            return "logical";
        case TPxFieldType::Memo:
            return "memo";
        case TPxFieldType::Binary:
            return "binary";
        case TPxFieldType::FmtMemo:
            return "formatted memo";
        case TPxFieldType::Ole:
            return "OLE";
        case TPxFieldType::Graphic:
            return "graphic";
        case TPxFieldType::Time:
            return "time";
        case TPxFieldType::Timestamp:
            return "timestamp";
        case TPxFieldType::AutoInc:
            return "autoincrement";
        case TPxFieldType::Bcd:
            return "BCD";
        case TPxFieldType::Bytes:
            return "bytes";
    }
    // The switch has no default, so every enumerator is listed; only a value outside the enum ends
    // up here.
    return "?";
}

int TParadoxFieldDef::StorageSize() const
{
    // Examples: Alpha with Size 20 takes 20 bytes, Memo with Size 30 takes 40, and Bcd always
    // takes 17 whatever its Size (decimals).
    switch (Type) {
        case TPxFieldType::Alpha:
        case TPxFieldType::Bytes:
            return Size;
        case TPxFieldType::Logical:
            return 1;
        case TPxFieldType::Short:
            return 2;
        case TPxFieldType::Date:
        case TPxFieldType::Long:
        case TPxFieldType::Time:
        case TPxFieldType::AutoInc:
            return 4;
        case TPxFieldType::Money:
        case TPxFieldType::Number:
        case TPxFieldType::Timestamp:
            return 8;
        case TPxFieldType::Bcd:
            return 17;
        default:
            // Reached by the five blob types, and by any value outside the enum.
            return Size + 10; // blob: the leader plus its 10-byte reference
    }
}

TParadoxValue TParadoxValue::Integer(std::int32_t v)
{
    // Each factory sets only the member that matches its kind; the others keep their defaults, and
    // the getters and operator== read only the member for the kind.
    TParadoxValue r;
    r.kind_ = TPxValueKind::Integer;
    r.int_ = v;
    return r;
}

TParadoxValue TParadoxValue::Float(double v)
{
    TParadoxValue r;
    r.kind_ = TPxValueKind::Float;
    r.float_ = v;
    return r;
}

TParadoxValue TParadoxValue::Text(std::string utf8)
{
    TParadoxValue r;
    r.kind_ = TPxValueKind::Text;
    r.text_ = std::move(utf8);
    return r;
}

TParadoxValue TParadoxValue::Bytes(std::string raw)
{
    TParadoxValue r;
    r.kind_ = TPxValueKind::Bytes;
    r.text_ = std::move(raw);
    return r;
}

TParadoxValue TParadoxValue::Boolean(bool v)
{
    TParadoxValue r;
    r.kind_ = TPxValueKind::Boolean;
    // Stored in int_ as 0 or 1, so AsInteger, AsFloat and AsBoolean share the Integer path with
    // it.
    r.int_ = v ? 1 : 0;
    return r;
}

TParadoxValue TParadoxValue::Bcd(std::string decimal)
{
    TParadoxValue r;
    r.kind_ = TPxValueKind::Bcd;
    r.text_ = std::move(decimal);
    return r;
}

std::int32_t TParadoxValue::AsInteger() const
{
    // A float is truncated toward zero: 2.9 gives 2 and -2.9 gives -2. A BCD value is parsed and
    // then truncated, so "-123.45" gives -123. Null, Text and Bytes give 0.
    switch (kind_) {
        case TPxValueKind::Integer:
        case TPxValueKind::Boolean:
            return int_;
        case TPxValueKind::Float:
            return static_cast<std::int32_t>(float_);
        case TPxValueKind::Bcd:
            return static_cast<std::int32_t>(std::strtod(text_.c_str(), nullptr));
        default:
            return 0;
    }
}

double TParadoxValue::AsFloat() const
{
    switch (kind_) {
        case TPxValueKind::Integer:
        case TPxValueKind::Boolean:
            return int_;
        case TPxValueKind::Float:
            return float_;
        case TPxValueKind::Bcd:
            // strtod reads the leading decimal number; a string that does not start with one gives
            // 0.
            return std::strtod(text_.c_str(), nullptr);
        default:
            return 0;
    }
}

bool TParadoxValue::AsBoolean() const
{
    // Only numeric and boolean kinds can be true; BCD, text and bytes always read as false.
    switch (kind_) {
        case TPxValueKind::Integer:
        case TPxValueKind::Boolean:
            return int_ != 0;
        case TPxValueKind::Float:
            return float_ != 0;
        default:
            return false;
    }
}

std::string TParadoxValue::AsString() const
{
    // 40 bytes holds any int32 printed with %ld and any double printed with %.15g.
    char buf[40];
    switch (kind_) {
        case TPxValueKind::Null:
            return {};
        case TPxValueKind::Integer:
            std::snprintf(buf, sizeof buf, "%ld", static_cast<long>(int_));
            return buf;
        case TPxValueKind::Float:
            // %.15g drops trailing zeros: 2.0 gives "2" and 0.1 gives "0.1".
            std::snprintf(buf, sizeof buf, "%.15g", float_);
            return buf;
        case TPxValueKind::Boolean:
            return int_ ? "True" : "False";
        default:
            // Text, Bytes and Bcd all return text_ unchanged.
            return text_;
    }
}

bool TParadoxValue::operator==(const TParadoxValue& o) const
{
    // The kinds must match first, so Integer(1) != Float(1.0) and Boolean(true) != Integer(1).
    if (kind_ != o.kind_)
        return false;
    switch (kind_) {
        case TPxValueKind::Null:
            return true;
        case TPxValueKind::Integer:
        case TPxValueKind::Boolean:
            return int_ == o.int_;
        case TPxValueKind::Float:
            // Plain double comparison, so a NaN never equals itself.
            return float_ == o.float_;
        default:
            return text_ == o.text_;
    }
}
