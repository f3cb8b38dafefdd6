// Field values against their exact bytes in a record, and the values a field refuses.
#include "platform/paradox/paradox_codec.h"
#include "platform/paradox/paradox_codepage.h"
#include "platform/rtl/exceptions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <tuple>

namespace {

// One round-trip case: a field, a value, and the exact StorageSize bytes the value must encode to.
struct TCodecCase {
    TParadoxFieldDef Field;
    TParadoxValue Value;
    std::vector<std::uint8_t> Stored;
};

// Builds a 17-byte BCD image with the given first byte, the tail right-aligned at the end, and
// fill between. For example, Bcd(0xC2, {0x01, 0x23, 0x45}, 0) gives C2, thirteen zeros, then 01 23
// 45.
std::vector<std::uint8_t> Bcd(std::uint8_t first, std::vector<std::uint8_t> tail, std::uint8_t fill)
{
    std::vector<std::uint8_t> b(17, fill);
    b[0] = first;
    std::copy(tail.begin(), tail.end(), b.end() - tail.size());
    return b;
}

} // namespace

TEST(ParadoxCodec, ValuesHaveTheirDocumentedBytes)
{
    // The last number is 0 for fixed-size types, 6 bytes for the Alpha field, and the digit count
    // after the point for Bcd. With Bcd 2, "123.45" keeps two decimals.
    const TParadoxFieldDef shortF{"S", TPxFieldType::Short, 0}, longF{"I", TPxFieldType::Long, 0},
        dateF{"D", TPxFieldType::Date, 0}, moneyF{"M", TPxFieldType::Money, 0}, numF{"N", TPxFieldType::Number, 0},
        timeF{"T", TPxFieldType::Time, 0}, stampF{"@", TPxFieldType::Timestamp, 0}, logF{"L", TPxFieldType::Logical, 0},
        bcdF{"#", TPxFieldType::Bcd, 2}, alphaF{"A", TPxFieldType::Alpha, 6};
    // Integers are stored big-endian with the top bit flipped: 42 = 0x002A becomes 80 2A, and -1 =
    // 0xFFFF becomes 7F FF. Positive floats flip the sign bit, and negative floats have every bit
    // inverted. Negative BCD uses complemented nibbles: 07 50 becomes F8 AF, with 0xFF fill.
    const std::vector<TCodecCase> cases = {
        {shortF, TParadoxValue::Integer(42), {0x80, 0x2A}},
        {shortF, TParadoxValue::Integer(-1), {0x7F, 0xFF}},
        {shortF, TParadoxValue::Integer(0), {0x80, 0x00}},
        {longF, TParadoxValue::Integer(100000), {0x80, 0x01, 0x86, 0xA0}},
        {longF, TParadoxValue::Integer(-2), {0x7F, 0xFF, 0xFF, 0xFE}},
        {dateF, TParadoxValue::Integer(728783), {0x80, 0x0B, 0x1E, 0xCF}}, // 1996-05-04
        {moneyF, TParadoxValue::Float(1234.56), {0xC0, 0x93, 0x4A, 0x3D, 0x70, 0xA3, 0xD7, 0x0A}},
        {moneyF, TParadoxValue::Float(-5.25), {0x3F, 0xEA, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        {moneyF, TParadoxValue::Float(0.0), {0x80, 0, 0, 0, 0, 0, 0, 0}},
        {numF, TParadoxValue::Float(-0.5), {0x40, 0x1F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        {numF, TParadoxValue::Float(3.14159), {0xC0, 0x09, 0x21, 0xF9, 0xF0, 0x1B, 0x86, 0x6E}},
        {timeF, TParadoxValue::Integer(49530250), {0x82, 0xF3, 0xC5, 0x8A}},
        {timeF, TParadoxValue::Integer(0), {0x80, 0, 0, 0}},
        {stampF, TParadoxValue::Float(62966900730000.0), {0xC2, 0xCC, 0xA2, 0x4F, 0xE0, 0x14, 0x48, 0x00}},
        {logF, TParadoxValue::Boolean(true), {0x81}},
        {logF, TParadoxValue::Boolean(false), {0x80}},
        {bcdF, TParadoxValue::Bcd("123.45"), Bcd(0xC2, {0x01, 0x23, 0x45}, 0x00)},
        {bcdF, TParadoxValue::Bcd("-7.50"), Bcd(0x42, {0xF8, 0xAF}, 0xFF)},
        {bcdF, TParadoxValue::Bcd("0.00"), Bcd(0xC2, {}, 0x00)},
        {alphaF, TParadoxValue::Text("Kč ž"), {'K', 0xE8, ' ', 0x9E, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Field.Name + " " + c.Value.AsString());
        // Prefilling with 0xAA exposes any byte the encoder fails to write.
        std::vector<std::uint8_t> out(c.Field.StorageSize(), 0xAA);
        PxEncodeField(c.Field, c.Value, 1250, out.data());
        EXPECT_EQ(out, c.Stored);
        // Decoding the expected bytes must give back the same value, so each case checks both
        // directions.
        EXPECT_EQ(PxDecodeField(c.Field, c.Stored.data(), 1250), c.Value);
        // All-zero bytes are null for every type.
        const std::vector<std::uint8_t> zero(c.Field.StorageSize(), 0);
        EXPECT_TRUE(PxDecodeField(c.Field, zero.data(), 1250).IsNull());
    }
}

TEST(ParadoxCodec, BcdKeepsItsDecimalsAndRoundsExtraDigits)
{
    const TParadoxFieldDef f{"#", TPxFieldType::Bcd, 3};
    // With 3 decimals, shorter values are padded. "-0.0004" rounds to 0.000 and loses its sign,
    // and ±2.9995 rounds away from zero to ±3.000. The last value uses all 32 digits, 29 before
    // the point and 3 after.
    const std::vector<std::pair<TParadoxValue, std::string>> cases = {
        {TParadoxValue::Bcd("1.5"), "1.500"},
        {TParadoxValue::Bcd("-0.0004"), "0.000"},
        {TParadoxValue::Bcd("2.9995"), "3.000"},
        {TParadoxValue::Bcd("-2.9995"), "-3.000"},
        {TParadoxValue::Float(-12.25), "-12.250"},
        {TParadoxValue::Integer(7), "7.000"},
        {TParadoxValue::Bcd("99999999999999999999999999999.999"), "99999999999999999999999999999.999"},
    };
    for (const auto& [in, expected] : cases) {
        // 17 bytes is the storage size of a Bcd field.
        std::uint8_t out[17];
        PxEncodeField(f, in, 1250, out);
        EXPECT_EQ(PxDecodeField(f, out, 1250).AsString(), expected) << in.AsString();
    }
}

TEST(ParadoxCodec, RefusesValuesTheFieldCannotHold)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // 32768 is above the Short range. The Long minimum, like -32768, would flip to all-zero bytes
    // that read as null. Time accepts 0 to 86399999 only. NaN, infinity and text have no Number or
    // Money form. With 2 decimals, 31 digits before the point exceed the 32 digits a Bcd holds.
    const std::vector<std::pair<TParadoxFieldDef, TParadoxValue>> cases = {
        {{"S", TPxFieldType::Short, 0}, TParadoxValue::Integer(32768)},
        {{"S", TPxFieldType::Short, 0}, TParadoxValue::Integer(-32768)}, // its bytes would read as null
        {{"I", TPxFieldType::Long, 0}, TParadoxValue::Integer(std::numeric_limits<std::int32_t>::min())},
        {{"T", TPxFieldType::Time, 0}, TParadoxValue::Integer(86400000)},
        {{"T", TPxFieldType::Time, 0}, TParadoxValue::Integer(-1)},
        {{"N", TPxFieldType::Number, 0}, TParadoxValue::Float(nan)},
        {{"$", TPxFieldType::Money, 0}, TParadoxValue::Float(INFINITY)},
        {{"N", TPxFieldType::Number, 0}, TParadoxValue::Text("12")},
        {{"#", TPxFieldType::Bcd, 2}, TParadoxValue::Bcd("1234567890123456789012345678901")},
        {{"#", TPxFieldType::Bcd, 2}, TParadoxValue::Bcd("12a")},
    };
    for (const auto& [field, value] : cases) {
        std::vector<std::uint8_t> out(field.StorageSize());
        EXPECT_THROW(PxEncodeField(field, value, 1250, out.data()), EDBEngineError) << value.AsString();
    }
}

TEST(ParadoxCodec, AlphaIsCutToTheFieldAndBadBcdBytesAreAnError)
{
    const TParadoxFieldDef a{"A", TPxFieldType::Alpha, 4};
    std::uint8_t out[4];
    // Each of these characters is one byte in code page 1250, so a 4-byte field keeps "Příl" and
    // drops the rest.
    PxEncodeField(a, TParadoxValue::Text("Příliš"), 1250, out);
    EXPECT_EQ(PxDecodeField(a, out, 1250).AsString(), "Příl");

    const TParadoxFieldDef b{"#", TPxFieldType::Bcd, 0};
    // The nibbles A and B are not decimal digits, so decoding refuses the value instead of
    // returning a number.
    std::uint8_t bad[17] = {0xC0, 0xAB};
    EXPECT_THROW(PxDecodeField(b, bad, 1250), EDBEngineError);
}

TEST(ParadoxCodec, TextFollowsTheTablesCodePage)
{
    // Each tuple holds a code page, the stored bytes and the UTF-8 text. Both decoding and
    // encoding are checked for each pair.
    const std::vector<std::tuple<int, std::string, std::string>> cases = {
        {1250, "\x8A\xE8\x9E", "Ščž"}, {1252, "\x80\xE9\xFF", "€éÿ"}, {437, "\x82\x9C", "é£"},
        {850, "\x90\xA5", "ÉÑ"},       {852, "\xAC\xA7", "Čž"},
    };
    for (const auto& [cp, stored, text] : cases) {
        EXPECT_EQ(PxDecodeText(cp, stored), text) << cp;
        EXPECT_EQ(PxEncodeText(cp, text), stored) << cp;
    }
    EXPECT_EQ(PxEncodeText(1250, "a€😀"), "a\x80?"); // what the code page lacks becomes '?'
}
