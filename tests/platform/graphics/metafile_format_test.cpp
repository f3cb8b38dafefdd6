// The metafile reader: well-formed enhanced and Windows metafiles are taken; each kind of damage the system's
// player would trust is refused with a Czech reason that names the record.
#include "platform/graphics/metafile_format.h"
#include "platform/rtl/exceptions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// Appends the low `bytes` bytes of v, least significant first, so Put(out, 0x0102, 2) adds 0x02
// then 0x01; every field the builders below write is little-endian.
void Put(std::vector<uint8_t>& out, uint32_t v, int bytes = 4)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
// Overwrites four bytes at `at` in the same little-endian order; the caller must keep at + 4
// inside the vector, which holds for the header fields and the first record's size patched below.
void Set32(std::vector<uint8_t>& bytes, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
// Copies the float's bit pattern into an integer so a transform record can carry NaN or 1.0f as
// raw 32-bit words; memcpy avoids reading the float through another type.
uint32_t FloatBits(float f)
{
    uint32_t u;
    std::memcpy(&u, &f, 4);
    return u;
}

// An enhanced metafile: a header, the records given (type and 32-bit words), an end record.
struct Emf {
    // Size of the handle table declared in the header; with 2, index 1 is the only slot a created
    // object may use, so selecting index 2 falls outside the table.
    uint16_t handles = 2;
    std::vector<std::vector<uint8_t>> records;

    // Frames one record as type, byte size and words; the size counts the 8-byte type and size
    // prefix, so four words give 8 + 16 = 24. Returns itself so calls chain.
    Emf& Add(uint32_t type, const std::vector<uint32_t>& words)
    {
        std::vector<uint8_t> r;
        Put(r, type);
        Put(r, static_cast<uint32_t>(8 + 4 * words.size()));
        for (uint32_t w : words)
            Put(r, w);
        records.push_back(r);
        return *this;
    }
    // Writes an 88-byte header, the added records in order and a 20-byte end record, then patches
    // the total size into offset 48 once it is known.
    std::vector<uint8_t> Bytes() const
    {
        std::vector<uint8_t> out;
        Put(out, 1);
        Put(out, 88);
        // Bounds 0,0,99,99, then a frame of 0,0,2645,2645; the frame's right edge sits at offset
        // 32, which the empty-frame case zeroes.
        for (uint32_t v : {0u, 0u, 99u, 99u, 0u, 0u, 2645u, 2645u})
            Put(out, v);
        // Signature and version; the total size follows at offset 48 and the record count at 52,
        // the two fields the damage cases rewrite.
        Put(out, 0x464D4520);
        Put(out, 0x10000);
        Put(out, 0); // nBytes, below
        // The count includes the header and the end record, so an Emf with one added record
        // declares 3.
        Put(out, static_cast<uint32_t>(records.size() + 2));
        Put(out, handles, 2);
        Put(out, 0, 2);
        // Description count and offset, palette entries, then device size in pixels and
        // millimetres, ending the header at byte 88; the first added record therefore starts at 88
        // and its size lies at 92.
        for (uint32_t v : {0u, 0u, 0u, 1024u, 768u, 320u, 240u})
            Put(out, v);
        for (const auto& r : records)
            out.insert(out.end(), r.begin(), r.end());
        // End record: type 14, 20 bytes, and a last word repeating that size.
        for (uint32_t v : {14u, 20u, 0u, 16u, 20u})
            Put(out, v);
        Set32(out, 48, static_cast<uint32_t>(out.size()));
        return out;
    }
};

constexpr uint32_t kRectangle = 43, kSelectObject = 37, kCreatePen = 38, kCreateBrush = 39;
constexpr uint32_t kPolygon16 = 86, kPolyPolygon16 = 91, kExtTextOutW = 84, kStretchDIBits = 81;
constexpr uint32_t kScaleViewport = 31, kWorldTransform = 35, kGradientFill = 118, kExtCreateFont = 82;

// The string lands at byte 76: 8 bytes of type and size plus 17 leading words. With chars 2 it
// fills 76..80 and the two spacing values fill 80..88, the record's end, so offsets 76 and 80 fit
// exactly while a string at 90 or spacing at 84 runs past it.
std::vector<uint32_t> TextRecord(uint32_t chars, uint32_t offString, uint32_t offDx)
{
    // bounds, graphics mode, scales, reference point, chars, string, options, rectangle, spacing; then the text.
    std::vector<uint32_t> w = {0, 0, 10, 10, 1, 0, 0, 5, 5, chars, offString, 0, 0, 0, 10, 10, offDx};
    w.push_back(0x00620061); // "ab"
    w.push_back(10);
    w.push_back(10);
    return w;
}

// The bitmap header starts at byte 80 (8 + 18 words × 4) and the bits at 120, after the 40-byte
// header; bitsBytes is both the declared bit size and the byte count appended, so a case can
// supply fewer bits than the width and height need.
std::vector<uint32_t> StretchDibRecord(int32_t width, int32_t height, uint32_t compression, uint32_t sizeImage,
                                       uint32_t bitsBytes)
{
    // bounds, dest x/y, source x/y/cx/cy, bitmap offsets, usage, rop, dest cx/cy; then the header and the bits.
    std::vector<uint32_t> w = {0, 0, 10, 10, 0, 0, 0, 0, 16, 16, 80, 40, 120, bitsBytes, 0, 0xCC0020, 16, 16};
    for (uint32_t v : {40u, static_cast<uint32_t>(width), static_cast<uint32_t>(height), 0x00080001u, compression,
                       sizeImage, 0u, 0u, 0u, 0u})
        w.push_back(v);
    w[21] = compression == 1 ? 0x00080001u : 0x00180001u; // planes 1, 8 or 24 bits
    if (compression == 1)
        w[24] = 1; // one colour
    w.resize(w.size() + (compression == 1 ? 1 : 0) + bitsBytes / 4, 0);
    return w;
}

// A Windows metafile (with the placeable header unless told otherwise): records of 16-bit parameters.
struct Wmf {
    uint16_t objects = 1;
    bool placeable = true;
    std::vector<std::vector<uint16_t>> records; // function, then parameters
    uint32_t largestOverride = 0;

    // Keeps the function followed by its parameters; the size field is added only when Bytes
    // writes the record.
    Wmf& Add(uint16_t function, const std::vector<uint16_t>& params)
    {
        std::vector<uint16_t> r = {function};
        r.insert(r.end(), params.begin(), params.end());
        records.push_back(r);
        return *this;
    }
    // Writes the optional 22-byte placeable header, the 18-byte standard header and the records;
    // end false leaves out the closing record so the missing-end case can be built.
    std::vector<uint8_t> Bytes(bool end = true) const
    {
        std::vector<uint8_t> body;
        // Starts at 3, the end record's size in words (two for the size field, one for the
        // function), so the declared largest record is never below it.
        uint32_t largest = 3;
        auto record = [&](const std::vector<uint16_t>& r) {
            // Two words for the 32-bit size field plus the function and parameters, so a rectangle
            // with four parameters takes 7 words.
            const uint32_t words = static_cast<uint32_t>(r.size() + 2);
            largest = std::max(largest, words);
            Put(body, words);
            for (uint16_t v : r)
                Put(body, v, 2);
        };
        for (const auto& r : records)
            record(r);
        if (end)
            record({0});
        std::vector<uint8_t> out;
        if (placeable) {
            // Placeable key, then handle, bounding box 0,0,100,100, 96 units an inch, a reserved
            // double word and a zero checksum; the inch field lands at bytes 14 and 15.
            for (uint32_t v : {0x9AC6CDD7u})
                Put(out, v);
            for (uint16_t v : {0, 0, 0, 100, 100, 96, 0, 0, 0})
                Put(out, v, 2);
        }
        Put(out, 1, 2);
        Put(out, 9, 2);
        Put(out, 0x300, 2);
        // File size in 16-bit words: the 18 header bytes plus the records, without the placeable
        // header.
        Put(out, static_cast<uint32_t>((18 + body.size()) / 2));
        Put(out, objects, 2);
        // A nonzero override declares a largest record smaller than one actually written.
        Put(out, largestOverride ? largestOverride : largest);
        Put(out, 0, 2);
        out.insert(out.end(), body.begin(), body.end());
        return out;
    }
};

constexpr uint16_t kWmfRectangle = 0x041B, kWmfSelectObject = 0x012D, kWmfCreatePen = 0x02FA;
constexpr uint16_t kWmfPolygon = 0x0324, kWmfCreateFont = 0x02FB, kWmfDeleteObject = 0x01F0;

// Returns the reader's refusal text, or an empty string when the bytes are accepted; the empty
// result then fails the callers' prefix check. Exceptions of any other type pass through and end
// the test.
std::string Refusal(const std::vector<uint8_t>& bytes)
{
    try {
        ReadMetafileLayout(bytes.data(), bytes.size());
    } catch (const EInvalidGraphic& e) {
        return e.what();
    }
    return {};
}

} // namespace

TEST(MetafileFormat, WellFormedFilesAreTaken)
{
    Emf emf;
    // Pen, selection, rectangle, polygon and text; with the header and end record the reader
    // should count 7.
    emf.Add(kCreatePen, {1, 0, 3, 0, 0xFF}).Add(kSelectObject, {1}).Add(kRectangle, {1, 2, 30, 40});
    // Points are packed 16-bit pairs with x in the low half: (1,1), (9,5), (3,2).
    emf.Add(kPolygon16, {0, 0, 9, 9, 3, 0x00010001, 0x00050009, 0x00020003});
    emf.Add(kExtTextOutW, TextRecord(2, 76, 80));
    const std::vector<uint8_t> e = emf.Bytes();
    const TMetafileLayout l = ReadMetafileLayout(e.data(), e.size());
    EXPECT_TRUE(l.enhanced);
    EXPECT_EQ(l.records, 7u);
    EXPECT_EQ(l.size, e.size());

    Wmf wmf;
    wmf.Add(kWmfCreatePen, {0, 1, 0, 0, 0}).Add(kWmfSelectObject, {0}).Add(kWmfRectangle, {40, 30, 2, 1});
    // The pen is deleted before the second is created, so a one-object table suffices; without the
    // delete the second pen needs another slot, as a refusal case below shows.
    wmf.Add(kWmfPolygon, {3, 1, 1, 9, 5, 3, 2}).Add(kWmfDeleteObject, {0}).Add(kWmfCreatePen, {0, 1, 0, 0, 0});
    for (bool placeable : {true, false}) {
        SCOPED_TRACE(placeable ? "placeable" : "plain");
        wmf.placeable = placeable;
        const std::vector<uint8_t> w = wmf.Bytes();
        const TMetafileLayout lw = ReadMetafileLayout(w.data(), w.size());
        EXPECT_FALSE(lw.enhanced);
        // The placeable header moves the standard header to byte 22 and carries 96 units an inch;
        // a plain file has neither, reported as 0.
        EXPECT_EQ(lw.offset, placeable ? 22u : 0u);
        EXPECT_EQ(lw.inch, placeable ? 96 : 0);
        // Six records plus the end record; unlike the enhanced count, no header record is
        // included.
        EXPECT_EQ(lw.records, 7u);
    }
}

TEST(MetafileFormat, DamagedEnhancedMetafilesAreRefused)
{
    // Each case names the damage, builds the bytes and gives a fragment the refusal must contain;
    // records count from 1 with the header included, so the first added record is number 2.
    const struct {
        const char* name;
        std::function<std::vector<uint8_t>()> make;
        const char* reason;
    } cases[] = {
        {"a record size not a multiple of 4",
         [] {
             auto b = Emf().Add(kRectangle, {1, 2, 3, 4}).Bytes();
             // 26 is not a multiple of 4.
             Set32(b, 92, 26);
             return b;
         },
         "záznam č. 2 má nesprávnou délku"},
        {"a record past the declared size",
         [] {
             auto b = Emf().Add(kRectangle, {1, 2, 3, 4}).Bytes();
             // 400 bytes from offset 88 run beyond the file's end.
             Set32(b, 92, 400);
             return b;
         },
         "záznam č. 2 má nesprávnou délku"},
        {"a record count other than the header's",
         [] {
             auto b = Emf().Add(kRectangle, {1, 2, 3, 4}).Bytes();
             // The file holds three records (header, rectangle, end) but now declares four.
             Set32(b, 52, 4);
             return b;
         },
         "počet záznamů nesouhlasí"},
        {"more records than a picture may have",
         [] {
             auto b = Emf().Bytes();
             Set32(b, 52, MetafileLimits::kMaxRecords + 1);
             return b;
         },
         "obsahuje více než 250000 záznamů"},
        {"no end record",
         [] {
             auto b = Emf().Add(kRectangle, {1, 2, 3, 4}).Bytes();
             // Drops the 20-byte end record and rewrites size and count so its absence is the only
             // fault left.
             b.resize(b.size() - 20);
             Set32(b, 48, static_cast<uint32_t>(b.size()));
             Set32(b, 52, 2);
             return b;
         },
         "chybí závěrečný záznam"},
        {"a declared size past the file",
         [] {
             auto b = Emf().Bytes();
             Set32(b, 48, static_cast<uint32_t>(b.size() + 8));
             return b;
         },
         "hlavička souboru"},
        {"an empty frame",
         [] {
             auto b = Emf().Bytes();
             // A right edge of 0 leaves the frame with no width.
             Set32(b, 32, 0);
             return b;
         },
         "hlavička souboru"},
        {"an object beyond the handle table", [] { return Emf().Add(kSelectObject, {2}).Bytes(); },
         "záznam č. 2 odkazuje mimo tabulku objektů"},
        {"a stock object past the last", [] { return Emf().Add(kSelectObject, {0x80000000u | 40}).Bytes(); },
         "záznam č. 2 odkazuje mimo tabulku objektů"},
        {"a pen made in slot 0",
         [] {
             // Slot 0 is refused even though it lies inside the two-entry table.
             return Emf().Add(kCreatePen, {0, 0, 1, 0, 0}).Bytes();
         },
         "odkazuje mimo tabulku objektů"},
        {"a brush whose hatch would be read as an address",
         [] {
             // Handle 1, style 6 and a hatch value that style would take as an address.
             return Emf().Add(kCreateBrush, {1, 6, 0, 0x12345678}).Bytes();
         },
         "neplatné pero, štětec či písmo"},
        {"a font name without its end",
         [] {
             // Every word after the handle and height holds two 'A' characters, so the face name
             // runs to the record's end with no terminating zero.
             std::vector<uint32_t> w(24, 0x00410041);
             w[0] = 1;
             w[1] = 20;
             return Emf().Add(kExtCreateFont, w).Bytes();
         },
         "neplatné pero, štětec či písmo"},
        {"polygon points past the record",
         [] {
             // Declares 1000 points while only two follow.
             return Emf().Add(kPolygon16, {0, 0, 9, 9, 1000, 0x00010001, 0x00050009}).Bytes();
         },
         "záznam č. 2 má body, texty nebo oblasti mimo svůj záznam"},
        {"polygon counts that do not add up to the points",
         [] {
             // Two polygons of 2 and 9 points make 11, while the total says 3.
             return Emf().Add(kPolyPolygon16, {0, 0, 9, 9, 2, 3, 2, 9, 0, 0, 0}).Bytes();
         },
         "mimo svůj záznam"},
        {"a text string past its record", [] { return Emf().Add(kExtTextOutW, TextRecord(2, 90, 0)).Bytes(); },
         "mimo svůj záznam"},
        {"a text spacing array past its record", [] { return Emf().Add(kExtTextOutW, TextRecord(2, 76, 84)).Bytes(); },
         "mimo svůj záznam"},
        {"bitmap rows past the bits",
         [] { return Emf().Add(kStretchDIBits, StretchDibRecord(16, 16, 0, 0, 64)).Bytes(); },
         "poškozenou nebo příliš velkou bitmapu"},
        {"a run-length bitmap claiming a huge size",
         [] { return Emf().Add(kStretchDIBits, StretchDibRecord(20000, 20000, 1, 8, 8)).Bytes(); },
         "poškozenou nebo příliš velkou bitmapu"},
        {"a scale with no denominator",
         [] {
             // Both denominators are zero.
             return Emf().Add(kScaleViewport, {2, 0, 2, 0}).Bytes();
         },
         "souřadnice nebo měřítko"},
        {"a transform that is not a number",
         [] {
             // NaN in the first matrix element, identity otherwise.
             return Emf().Add(kWorldTransform, {FloatBits(NAN), 0, 0, FloatBits(1.0f), 0, 0}).Bytes();
         },
         "souřadnice nebo měřítko"},
        {"a coordinate GDI does not take",
         [] {
             // A right edge just below the largest signed 32-bit value.
             return Emf().Add(kRectangle, {0, 0, 0x7FFFFFF0, 10}).Bytes();
         },
         "souřadnice nebo měřítko"},
        {"a gradient corner that is no vertex",
         [] {
             // Two vertices of four words each follow bounds, counts and mode; the rectangle's
             // corners are indexes 0 and 5, and 5 names no vertex.
             return Emf().Add(kGradientFill, {0, 0, 9, 9, 2, 1, 0, 0, 0, 0, 0, 9, 9, 0, 0, 0, 5}).Bytes();
         },
         "mimo svůj záznam"},
        {"a record type no player knows", [] { return Emf().Add(200, {0}).Bytes(); }, "je neznámého druhu"},
        {"a second header", [] { return Emf().Add(1, std::vector<uint32_t>(20, 0)).Bytes(); }, "je neznámého druhu"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string why = Refusal(c.make());
        // rfind at position 0 tests for a prefix: every refusal must start with the common text
        // and contain the case's fragment, and the full message is printed on failure.
        EXPECT_EQ(why.rfind("Metasoubor nelze použít: ", 0), 0u) << why;
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    }
}

TEST(MetafileFormat, DamagedWindowsMetafilesAreRefused)
{
    // Records here count from 1 with no header record, so the first added record is number 1.
    const struct {
        const char* name;
        std::function<std::vector<uint8_t>()> make;
        const char* reason;
    } cases[] = {
        {"an object beyond the table", [] { return Wmf().Add(kWmfSelectObject, {1}).Bytes(); },
         "záznam č. 1 odkazuje mimo tabulku objektů"},
        {"more objects than the table holds",
         [] {
             // Two pens with a one-object table and no delete between them; the second finds no
             // free slot.
             return Wmf().Add(kWmfCreatePen, {0, 1, 0, 0, 0}).Add(kWmfCreatePen, {0, 1, 0, 0, 0}).Bytes();
         },
         "záznam č. 2 odkazuje mimo tabulku objektů"},
        {"polygon points past the record",
         [] {
             // Declares 40 points while two follow; in this format that is reported as a wrong
             // length.
             return Wmf().Add(kWmfPolygon, {40, 1, 1, 9, 5}).Bytes();
         },
         "záznam č. 1 má nesprávnou délku"},
        {"a record larger than the header's largest",
         [] {
             Wmf w;
             w.largestOverride = 5;
             // The rectangle takes 7 words, more than the declared largest of 5.
             return w.Add(kWmfRectangle, {1, 2, 3, 4}).Bytes();
         },
         "má nesprávnou délku"},
        {"a record past the end",
         [] {
             auto b = Wmf().Add(kWmfRectangle, {1, 2, 3, 4}).Bytes();
             // Byte 40 is the low byte of the first record's size: 22 bytes of placeable header
             // and 18 of standard header precede it.
             b[22 + 18] = 200; // the rectangle's size in words
             return b;
         },
         "má nesprávnou délku"},
        {"a font name without its end",
         [] {
             // Nine parameter words precede the face name; the 16 words of 'A' pairs leave it
             // without a terminating zero.
             std::vector<uint16_t> p(9 + 16, 0x4141);
             return Wmf().Add(kWmfCreateFont, p).Bytes();
         },
         "neplatné pero, štětec či písmo"},
        {"a bitmap record of the first Windows", [] { return Wmf().Add(0x0922, std::vector<uint16_t>(20, 1)).Bytes(); },
         "je neznámého druhu"},
        {"no end record",
         [] {
             return Wmf().Add(kWmfRectangle, {1, 2, 3, 4}).Bytes(false);
         },
         "chybí závěrečný"},
        {"a placeable header without units",
         [] {
             auto b = Wmf().Bytes();
             // Zeroes the units-an-inch field.
             b[14] = b[15] = 0;
             return b;
         },
         "hlavička souboru"},
        {"neither kind", [] { return std::vector<uint8_t>(40, 'x'); }, "není to metasoubor WMF ani EMF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string why = Refusal(c.make());
        EXPECT_EQ(why.rfind("Metasoubor nelze použít: ", 0), 0u) << why;
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    }
}

TEST(MetafileFormat, DrawingMeasuresEachRecordWithItsPenAndFont)
{
    // Frames a single record as Emf::Add does but with no header, since Measure takes one record
    // at a time.
    auto record = [](uint32_t type, const std::vector<uint32_t>& words) {
        std::vector<uint8_t> r;
        Put(r, type);
        Put(r, static_cast<uint32_t>(8 + 4 * words.size()));
        for (uint32_t w : words)
            Put(r, w);
        return r;
    };
    TEmfPlayCheck check(4);
    auto measure = [&](const std::vector<uint8_t>& r) { return check.Measure(r.data(), r.size()); };

    // A pen-creation record yields no extent to measure.
    EXPECT_EQ(measure(record(kCreatePen, {1, 0, 500, 0, 0})).kind, TEmfRecordExtent::None);
    EXPECT_EQ(check.PenWidth(), 1); // made, not yet selected
    measure(record(kSelectObject, {1}));
    EXPECT_EQ(check.PenWidth(), 500);
    // The left edge -10 travels as its two's-complement word and comes back signed.
    const TEmfRecordExtent e = measure(record(kRectangle, {static_cast<uint32_t>(-10), 20, 300, 40}));
    EXPECT_EQ(e.kind, TEmfRecordExtent::Shape);
    EXPECT_EQ(e.left, -10);
    EXPECT_EQ(e.top, 20);
    EXPECT_EQ(e.right, 300);
    EXPECT_EQ(e.bottom, 40);
    measure(record(kSelectObject, {0x80000000u | 7})); // BLACK_PEN
    EXPECT_EQ(check.PenWidth(), 1);

    std::vector<uint32_t> font(24, 0);
    font[0] = 2;
    // A negative height of -9000; after selection FontHeight reports 9000.
    font[1] = static_cast<uint32_t>(-9000);
    measure(record(kExtCreateFont, font));
    measure(record(kSelectObject, {2}));
    EXPECT_EQ(check.FontHeight(), 9000);
    EXPECT_EQ(measure(record(kExtTextOutW, TextRecord(2, 76, 0))).kind, TEmfRecordExtent::Text);

    // A line from the current position: the move counts.
    measure(record(27, {100000, 5}));
    // The earlier record puts the position at x 100000, so the line ending at x 0 is measured from
    // there and spans 0 to 100000.
    const TEmfRecordExtent line = measure(record(54, {0, 0}));
    EXPECT_EQ(line.left, 0);
    EXPECT_EQ(line.right, 100000);
}
