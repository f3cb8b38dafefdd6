// Field types, field descriptors, field values and records of the table engine.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Field type codes as they are stored in a table header.
enum class TPxFieldType : std::uint8_t {
    Alpha = 0x01,
    Date = 0x02,
    Short = 0x03,
    Long = 0x04,
    Money = 0x05,
    Number = 0x06,
    Logical = 0x09,
    Memo = 0x0C,
    Binary = 0x0D,
    FmtMemo = 0x0E,
    Ole = 0x0F,
    Graphic = 0x10,
    Time = 0x14,
    Timestamp = 0x15,
    AutoInc = 0x16,
    Bcd = 0x17,
    Bytes = 0x18,
};

bool PxIsKnownType(std::uint8_t code);
bool PxIsBlobType(TPxFieldType type);
const char* PxTypeName(TPxFieldType type);

// Day number of 1899-12-30 (day 1 = 0001-01-01): a date value minus this is a TDateTime day.
inline constexpr std::int32_t PxDateDelta = 693594;
inline constexpr double PxMsPerDay = 86400000.0;

// A field as the table declares it. Size is the size as a user gives it: characters of an alpha field,
// bytes of a bytes field, bytes kept in the record for a blob field, decimals of a BCD field; 0 otherwise.
struct TParadoxFieldDef {
    std::string Name; // UTF-8
    TPxFieldType Type = TPxFieldType::Alpha;
    int Size = 0;

    // Bytes the field takes in a record.
    int StorageSize() const;
    bool operator==(const TParadoxFieldDef&) const = default;
};

enum class TPxValueKind : std::uint8_t { Null, Integer, Float, Text, Bytes, Boolean, Bcd };

// One field value. Date: day number (1 = 0001-01-01); Time: milliseconds since midnight; Timestamp:
// day number * 86 400 000 + milliseconds; Short/Long/AutoInc: integer; Money/Number: float; Logical:
// boolean; Alpha/Memo: UTF-8 text; formatted memo, graphic, OLE, binary, bytes: raw bytes; BCD: a
// decimal string such as "-123.45".
class TParadoxValue {
public:
    TParadoxValue() = default;
    static TParadoxValue Integer(std::int32_t v);
    static TParadoxValue Float(double v);
    static TParadoxValue Text(std::string utf8);
    static TParadoxValue Bytes(std::string raw);
    static TParadoxValue Boolean(bool v);
    static TParadoxValue Bcd(std::string decimal);

    TPxValueKind Kind() const { return kind_; }
    bool IsNull() const { return kind_ == TPxValueKind::Null; }
    std::int32_t AsInteger() const;
    double AsFloat() const;
    bool AsBoolean() const;
    // Text, bytes and BCD values as stored; numbers in plain decimal form; "" for null.
    std::string AsString() const;

    bool operator==(const TParadoxValue& o) const;

private:
    TPxValueKind kind_ = TPxValueKind::Null;
    std::int32_t int_ = 0;
    double float_ = 0;
    std::string text_;
};

// One record: a value per field, in the table's field order.
class TParadoxRecord {
public:
    TParadoxRecord() = default;
    explicit TParadoxRecord(std::size_t fieldCount) : values_(fieldCount) {}

    std::size_t Count() const { return values_.size(); }
    const TParadoxValue& operator[](std::size_t i) const { return values_.at(i); }
    TParadoxValue& operator[](std::size_t i) { return values_.at(i); }
    bool operator==(const TParadoxRecord&) const = default;

private:
    std::vector<TParadoxValue> values_;
};
