// Metafile checks: the EMF and WMF record layouts the system's player reads, each checked against its record.
#include "platform/graphics/metafile_format.h"

#include "platform/graphics/byte_order.h"
#include "platform/graphics/graphics_texts.h"
#include "platform/rtl/exceptions.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace {

using namespace MetafileLimits;

// Every rejection in this file ends in this throw, so no check ever returns to its caller after
// failing; the reason text is wrapped by GraphicsText::MetafileRefused into the EInvalidGraphic
// message.
[[noreturn]] void Refuse(const std::string& reason)
{
    throw EInvalidGraphic(GraphicsText::MetafileRefused(reason));
}

// Puts the record number in front of the reason. For an EMF the header counts as record 1. For a
// WMF the first record after the header is record 1.
[[noreturn]] void RefuseRecord(uint32_t number, const char* what)
{
    Refuse(GraphicsText::MetafileRecord(number, what));
}

// Reads the same four bytes as Get32 but reinterprets them as signed, so a field holding
// 0xFFFFFFFF becomes -1 rather than about four billion.
int32_t GetS32(const uint8_t* p)
{
    return static_cast<int32_t>(Get32(p));
}
int16_t GetS16(const uint8_t* p)
{
    return static_cast<int16_t>(Get16(p));
}

// Takes a 64-bit value so that sums such as x + cx can be range-checked without first wrapping in
// 32 bits; the allowed range is symmetric around zero.
bool CoordinateOk(int64_t v)
{
    return v >= -kMaxCoordinate && v <= kMaxCoordinate;
}

// ---- Bitmaps inside records ---------------------------------------------------------------------------------

constexpr uint32_t kDibRgbColors = 0, kDibPalColors = 1, kDibPalIndices = 2;

// A device-independent bitmap whose header lies at [offBmi, offBmi + cbBmi) and pixels at
// [offBits, offBits + cbBits) of a record of `size` bytes, both after the record's fixed part.
bool DibOk(const uint8_t* record, uint64_t size, uint64_t fixed, uint64_t offBmi, uint64_t cbBmi, uint64_t offBits,
           uint64_t cbBits, uint32_t usage)
{
    // Only the three colour-table modes are accepted; any other usage value is refused before the
    // header is even read.
    if (usage != kDibRgbColors && usage != kDibPalColors && usage != kDibPalIndices)
        return false;
    // Both blocks must start at or after the record's fixed fields and end inside the record. The
    // sums are of 32-bit values held in 64 bits, so they cannot wrap. Twelve bytes is the smallest
    // header form.
    if (cbBmi < 12 || offBmi < fixed || offBmi + cbBmi > size || offBits < fixed || offBits + cbBits > size)
        return false;
    const uint8_t* h = record + offBmi;
    // The header's first word is its own size, and that size selects the layout: 12 bytes for the
    // short form with 16-bit unsigned sizes, or 40 to 124 bytes (and within cbBmi) for the long
    // form with signed 32-bit sizes.
    const uint32_t headerSize = Get32(h);
    int64_t width = 0, height = 0;
    uint32_t bitCount = 0, compression = 0, colorsUsed = 0;
    if (headerSize == 12) {
        width = Get16(h + 4);
        height = Get16(h + 6);
        // The plane count must be exactly 1.
        if (Get16(h + 8) != 1)
            return false;
        bitCount = Get16(h + 10);
    } else {
        if (headerSize < 40 || headerSize > cbBmi || headerSize > 124)
            return false;
        width = GetS32(h + 4);
        height = GetS32(h + 8);
        if (Get16(h + 12) != 1)
            return false;
        bitCount = Get16(h + 14);
        compression = Get32(h + 16);
        colorsUsed = Get32(h + 32);
    }
    // Only the six standard bit depths pass; for example, a depth of 2 or 0 is refused.
    if (!(bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 16 || bitCount == 24 || bitCount == 32))
        return false;
    // A negative height means the rows run top-down, so only its magnitude counts. The width
    // itself must be positive.
    const int64_t rows = height < 0 ? -height : height;
    // The pixel count is multiplied in 64 bits, so even 30000 × 30000 = 900,000,000 is compared
    // exactly against kMaxBitmapPixels instead of overflowing.
    if (width <= 0 || rows == 0 || width > kMaxCoordinate || rows > kMaxCoordinate ||
        static_cast<uint64_t>(width) * static_cast<uint64_t>(rows) > kMaxBitmapPixels)
        return false;
    uint64_t table = 0;
    // With bit fields, a 40-byte header is followed by three 4-byte masks (12 bytes); longer
    // headers hold the masks inside themselves, so nothing extra is added.
    if (compression == 3) { // bit fields: three masks after a plain header
        if (bitCount != 16 && bitCount != 32)
            return false;
        if (headerSize == 40)
            table += 12;
    } else if (compression != 0) {
        // Run lengths (whose few bytes may claim any size; the system's own recorder fails on them), embedded
        // JPEG or PNG.
        return false;
    }
    // With colorsUsed 0, an 8-bit bitmap gets the full 256 colours, while colorsUsed 300 at 8 bits
    // is refused. Above 8 bits the table is optional but may not exceed 256 entries.
    uint64_t colors = colorsUsed;
    if (bitCount <= 8) {
        if (colors == 0)
            colors = 1u << bitCount;
        if (colors > (1u << bitCount))
            return false;
    } else if (colors > 256) {
        return false;
    }
    // Colours of the table: a palette index each, none at all (a mask), or RGB values.
    const uint64_t entry = usage == kDibPalColors ? 2 : usage == kDibPalIndices ? 0 : (headerSize == 12 ? 3 : 4);
    // Worked case: a 40-byte header, 8 bits, RGB usage gives 40 + 0 + 256 × 4 = 1064 bytes, which
    // must fit in cbBmi. With palette-index usage the same bitmap needs only 40 bytes.
    if (headerSize + table + colors * entry > cbBmi)
        return false;
    {
        // Each row is padded to a whole number of 32-bit words. For width 10 at 24 bits: (240 +
        // 31) / 32 = 8 words, so 32 bytes per row; 5 rows then need 160 bytes of cbBits.
        const uint64_t stride = ((static_cast<uint64_t>(width) * bitCount + 31) / 32) * 4;
        if (stride * static_cast<uint64_t>(rows) > cbBits)
            return false;
    }
    return true;
}

// ---- Regions ------------------------------------------------------------------------------------------------

// RGNDATA: a 32-byte header (size 32, type 1, count, ...) and count rectangles of 16 bytes.
bool RegionOk(const uint8_t* region, uint64_t bytes)
{
    // Only the rectangle-list region type (1) with a 32-byte header is accepted; the rectangle
    // count is at byte 8 of that header.
    if (bytes < 32 || Get32(region) != 32 || Get32(region + 4) != 1)
        return false;
    const uint64_t count = Get32(region + 8);
    // The 32-bit count is multiplied in 64 bits, so a huge count cannot wrap past `bytes`. For
    // example, 3 rectangles need 32 + 48 = 80 bytes.
    return 32 + count * 16 <= bytes;
}

// ---- EMF ----------------------------------------------------------------------------------------------------

namespace emr {
enum : uint32_t {
    Header = 1,
    PolyBezier = 2,
    Polygon = 3,
    Polyline = 4,
    PolyBezierTo = 5,
    PolylineTo = 6,
    PolyPolyline = 7,
    PolyPolygon = 8,
    SetWindowExtEx = 9,
    SetViewportExtEx = 11,
    Eof = 14,
    SetPixelV = 15,
    MoveToEx = 27,
    ExcludeClipRect = 29,
    IntersectClipRect = 30,
    ScaleViewportExtEx = 31,
    ScaleWindowExtEx = 32,
    SetWorldTransform = 35,
    ModifyWorldTransform = 36,
    SelectObject = 37,
    CreatePen = 38,
    CreateBrushIndirect = 39,
    DeleteObject = 40,
    AngleArc = 41,
    Ellipse = 42,
    Rectangle = 43,
    RoundRect = 44,
    Arc = 45,
    Chord = 46,
    Pie = 47,
    SelectPalette = 48,
    CreatePalette = 49,
    SetPaletteEntries = 50,
    ResizePalette = 51,
    ExtFloodFill = 53,
    LineTo = 54,
    ArcTo = 55,
    PolyDraw = 56,
    GdiComment = 70,
    FillRgn = 71,
    FrameRgn = 72,
    InvertRgn = 73,
    PaintRgn = 74,
    ExtSelectClipRgn = 75,
    BitBlt = 76,
    StretchBlt = 77,
    MaskBlt = 78,
    PlgBlt = 79,
    SetDIBitsToDevice = 80,
    StretchDIBits = 81,
    ExtCreateFontIndirectW = 82,
    ExtTextOutA = 83,
    ExtTextOutW = 84,
    PolyBezier16 = 85,
    Polygon16 = 86,
    Polyline16 = 87,
    PolyBezierTo16 = 88,
    PolylineTo16 = 89,
    PolyPolyline16 = 90,
    PolyPolygon16 = 91,
    PolyDraw16 = 92,
    CreateMonoBrush = 93,
    CreateDIBPatternBrushPt = 94,
    ExtCreatePen = 95,
    PolyTextOutA = 96,
    PolyTextOutW = 97,
    CreateColorSpace = 99,
    SetColorSpace = 100,
    DeleteColorSpace = 101,
    GlsRecord = 102,
    GlsBoundedRecord = 103,
    PixelFormat = 104,
    DrawEscape = 105,
    ExtEscape = 106,
    SmallTextOut = 108,
    NamedEscape = 110,
    ColorCorrectPalette = 111,
    SetIcmProfileA = 112,
    SetIcmProfileW = 113,
    AlphaBlend = 114,
    TransparentBlt = 116,
    GradientFill = 118,
    ColorMatchToTargetW = 121,
    CreateColorSpaceW = 122,
    // Last bounds the size table in EmfFixedSize; any type above it has fixed size 0 and is
    // therefore refused as unknown.
    Last = 122,
};
} // namespace emr

// The fixed part of each record type (type and size included); 0 for types no player knows.
uint32_t EmfFixedSize(uint32_t type)
{
    // The table is indexed directly by record type. Its entries are bytes, so the two colour-space
    // sizes that exceed 255 come from the switch below instead, and their slots in the table stay
    // 0.
    static const uint8_t sizes[emr::Last + 1] = {
        0,  88, 28,  28, 28,  28, 28, 32, 32, 16, 16, 16, 16,  16,  20,  20, // 0-15
        12, 12, 12,  12, 12,  12, 12, 32, 12, 12, 16, 16, 8,   24,  24,  24, // 16-31
        24, 8,  12,  32, 36,  12, 28, 24, 12, 28, 24, 24, 32,  40,  40,  40, // 32-47
        12, 16, 20,  16, 8,   24, 16, 40, 28, 12, 12, 8,  8,   8,   24,  24, // 48-63
        24, 8,  8,   12, 8,   8,  12, 32, 40, 28, 28, 16, 100, 108, 128, 140, // 64-79
        76, 80, 104, 76, 76,  28, 28, 28, 28, 28, 32, 32, 28,  32,  32,  52, // 80-95
        40, 40, 12,  0,  12,  12, 12, 28, 48, 16, 16, 8,  36,  8,   20,  24, // 96-111
        20, 20, 108, 12, 108, 8,  36, 12, 16, 24, 0, // 112-122
    };
    switch (type) {
        case emr::CreateColorSpace:
            return 340;
        case emr::CreateColorSpaceW:
            return 608;
        default:
            return type <= emr::Last ? sizes[type] : 0;
    }
}

// Holds the file, its declared length and the header's handle count while ReadEmf feeds it one
// record at a time, each already length-checked. Every check throws through Bad, which tags the
// reason with `number`.
struct EmfReader {
    const uint8_t* data;
    uint64_t bytes; // declared size
    // The handle count from the header: table indices 1 to handles - 1 are valid. For example,
    // handles 4 allows 1, 2 and 3.
    uint32_t handles;
    uint32_t number = 0; // record being read, from 1

    [[noreturn]] void Bad(const char* what) const { RefuseRecord(number, what); }

    // A set top bit marks a stock object: it is allowed only where stockAllowed is true, and only
    // up to stock number 19. Any other index must name a table slot other than 0.
    void Handle(uint32_t index, bool stockAllowed) const
    {
        if (index & 0x80000000u) {
            if (!stockAllowed || (index & 0x7FFFFFFFu) > 19) // DC_PEN, the last stock object
                Bad(GraphicsText::MetafileBadObject);
            return;
        }
        if (index == 0 || index >= handles)
            Bad(GraphicsText::MetafileBadObject);
    }

    // The count > size test comes first so that count × 8 cannot overflow; size comes from a
    // 32-bit length, so count is below 2^32 and the product fits in 64 bits. Only 32-bit points
    // are range-checked one by one.
    void Points(const uint8_t* r, uint64_t size, uint64_t at, uint64_t count, bool small) const
    {
        const uint64_t each = small ? 4 : 8;
        if (count > size || at + count * each > size)
            Bad(GraphicsText::MetafileOutsideRecord);
        if (small)
            return; // 16-bit coordinates are within range by their width
        for (uint64_t i = 0; i < count; ++i)
            if (!CoordinateOk(GetS32(r + at + 8 * i)) || !CoordinateOk(GetS32(r + at + 8 * i + 4)))
                Bad(GraphicsText::MetafileBadCoordinates);
    }

    // Reads `count` signed 32-bit values from byte `from`, and relies on Record having already
    // checked that the fixed part covering them is present.
    void Coordinates(const uint8_t* r, uint64_t from, uint64_t count) const
    {
        for (uint64_t i = 0; i < count; ++i)
            if (!CoordinateOk(GetS32(r + from + 4 * i)))
                Bad(GraphicsText::MetafileBadCoordinates);
    }

    // An EMRTEXT at `at`: the string and the spacing array it points at lie inside the record.
    void Text(const uint8_t* r, uint64_t size, uint64_t at, bool wide) const
    {
        // EMRTEXT layout, with offsets relative to the record start: the reference point at 0 and
        // 4, character count at 8, string offset at 12, options at 16, and the spacing-array
        // offset at 36.
        const uint64_t chars = Get32(r + at + 8), offString = Get32(r + at + 12), options = Get32(r + at + 16);
        const uint64_t offDx = Get32(r + at + 36);
        if (!CoordinateOk(GetS32(r + at)) || !CoordinateOk(GetS32(r + at + 4)))
            Bad(GraphicsText::MetafileBadCoordinates);
        if (chars == 0)
            return;
        // The string offset must be at least 8, so it cannot overlap the record's type and size
        // words. For example, 10 wide characters at offset 76 need a record of at least 96 bytes.
        if (chars > size || offString < 8 || offString + chars * (wide ? 2 : 1) > size)
            Bad(GraphicsText::MetafileOutsideRecord);
        const uint64_t dx = (options & 0x2000) ? 8 : 4; // ETO_PDY: a pair per character
        // An offset of 0 means there is no spacing array; otherwise the array (one or two 32-bit
        // values per character) must fit in the record.
        if (offDx != 0 && (offDx < 8 || offDx + chars * dx > size))
            Bad(GraphicsText::MetafileOutsideRecord);
    }

    void Dib(const uint8_t* r, uint64_t size, uint64_t fixed, uint64_t at, uint32_t usage, bool required) const
    {
        // At `at` lie four words: the header offset, header size, pixel offset and pixel size, all
        // relative to the record start.
        const uint64_t offBmi = Get32(r + at), cbBmi = Get32(r + at + 4);
        const uint64_t offBits = Get32(r + at + 8), cbBits = Get32(r + at + 12);
        // The player takes the offset for the bitmap's presence, so both must say it is absent.
        if (offBmi == 0 && cbBmi == 0 && !required)
            return;
        if (!DibOk(r, size, fixed, offBmi, cbBmi, offBits, cbBits, usage))
            Bad(GraphicsText::MetafileBadBitmap);
    }

    // The six 32-bit floats of a transform are copied out with memcpy, so no float is read through
    // a misaligned pointer. A NaN, an infinity, or a magnitude over 1e9 is refused.
    void Transform(const uint8_t* p) const
    {
        for (int i = 0; i < 6; ++i) {
            float f;
            std::memcpy(&f, p + 4 * i, 4);
            if (!std::isfinite(f) || std::fabs(f) > 1e9f)
                Bad(GraphicsText::MetafileBadCoordinates);
        }
    }

    // Checking the fixed size first lets every later read at a constant offset below it stay
    // inside the record; the per-type checks then cover the variable parts.
    void Record(const uint8_t* r, uint32_t type, uint64_t size)
    {
        const uint32_t fixed = EmfFixedSize(type);
        // A header record in the middle of the stream is refused just like an unknown type,
        // because only the first record may be one.
        if (type == emr::Header || fixed == 0)
            Bad(GraphicsText::MetafileUnknownRecord);
        if (size < fixed)
            Bad(GraphicsText::MetafileBadRecordSize);
        switch (type) {
            case emr::PolyBezier:
            case emr::Polygon:
            case emr::Polyline:
            case emr::PolyBezierTo:
            case emr::PolylineTo:
                Points(r, size, 28, Get32(r + 24), false);
                break;
            case emr::PolyBezier16:
            case emr::Polygon16:
            case emr::Polyline16:
            case emr::PolyBezierTo16:
            case emr::PolylineTo16:
                Points(r, size, 28, Get32(r + 24), true);
                break;
            case emr::PolyPolyline:
            case emr::PolyPolygon:
            case emr::PolyPolyline16:
            case emr::PolyPolygon16: {
                // The polygon count is at 24 and the total point count at 28; after them come one
                // 32-bit count per polygon, and then the points. The counts must sum to the total:
                // counts 3 and 4 need a total of 7.
                const uint64_t polys = Get32(r + 24), points = Get32(r + 28);
                if (polys > size || 32 + polys * 4 > size)
                    Bad(GraphicsText::MetafileOutsideRecord);
                uint64_t sum = 0;
                for (uint64_t i = 0; i < polys; ++i)
                    sum += Get32(r + 32 + 4 * i);
                if (sum != points)
                    Bad(GraphicsText::MetafileOutsideRecord);
                const bool small = type == emr::PolyPolyline16 || type == emr::PolyPolygon16;
                // The points start right after the per-polygon counts, at 32 + polys × 4.
                Points(r, size, 32 + polys * 4, points, small);
                break;
            }
            case emr::PolyDraw:
            case emr::PolyDraw16: {
                // PolyDraw stores all the points first and then one type byte per point. Ten
                // 32-bit points need 28 + 10 × 9 = 118 bytes, while the 16-bit form needs 28 + 10
                // × 5 = 78.
                const uint64_t count = Get32(r + 24);
                const bool small = type == emr::PolyDraw16;
                Points(r, size, 28, count, small);
                if (28 + count * (small ? 5 : 9) > size)
                    Bad(GraphicsText::MetafileOutsideRecord);
                break;
            }
            case emr::SetWindowExtEx:
            case emr::SetViewportExtEx:
            case emr::MoveToEx:
            case emr::LineTo:
            case emr::SetPixelV:
                // These records hold one point, or for the extent records one width and height, as
                // two 32-bit values at 8.
                Coordinates(r, 8, 2);
                break;
            case emr::ExcludeClipRect:
            case emr::IntersectClipRect:
            case emr::Ellipse:
            case emr::Rectangle:
                Coordinates(r, 8, 4);
                break;
            case emr::RoundRect:
                Coordinates(r, 8, 6);
                break;
            case emr::Arc:
            case emr::Chord:
            case emr::Pie:
            case emr::ArcTo:
                Coordinates(r, 8, 8);
                break;
            case emr::AngleArc:
                Coordinates(r, 8, 3);
                break;
            case emr::ExtFloodFill:
                Coordinates(r, 8, 2);
                break;
            case emr::ScaleViewportExtEx:
            case emr::ScaleWindowExtEx:
                // The scale records hold a numerator and denominator for x at 8 and 12, and for y
                // at 16 and 20; both denominators must be non-zero.
                if (Get32(r + 12) == 0 || Get32(r + 20) == 0)
                    Bad(GraphicsText::MetafileBadCoordinates);
                break;
            case emr::SetWorldTransform:
                Transform(r + 8);
                break;
            case emr::ModifyWorldTransform:
                Transform(r + 8);
                // The combining mode follows the 24-byte transform at 32 and must be between 1 and
                // 4.
                if (Get32(r + 32) < 1 || Get32(r + 32) > 4)
                    Bad(GraphicsText::MetafileBadCoordinates);
                break;
            case emr::SelectObject:
            case emr::DeleteObject:
                // Selecting or deleting may name a stock object; the records below may only name
                // table slots.
                Handle(Get32(r + 8), true);
                break;
            case emr::SelectPalette:
                Handle(Get32(r + 8), true);
                break;
            case emr::SetColorSpace:
            case emr::DeleteColorSpace:
            case emr::ResizePalette:
            case emr::ColorCorrectPalette:
                Handle(Get32(r + 8), false);
                break;
            case emr::CreatePen:
                Handle(Get32(r + 8), false);
                // The pen width's x value at 16 must be within the coordinate range.
                if (!CoordinateOk(GetS32(r + 16)))
                    Bad(GraphicsText::MetafileBadCoordinates);
                break;
            case emr::CreateBrushIndirect:
                Handle(Get32(r + 8), false);
                // Solid, hollow or hatched only: in any other style the hatch field would be taken for a
                // bitmap handle or an address.
                if (Get32(r + 12) > 2 || (Get32(r + 12) == 2 && Get32(r + 20) > 12))
                    Bad(GraphicsText::MetafileBadObject);
                break;
            case emr::CreatePalette: {
                Handle(Get32(r + 8), false);
                // The palette's entry count is a 16-bit value at 14, and 4-byte entries follow
                // from 16; a 16-bit count cannot make the product overflow.
                const uint64_t entries = Get16(r + 14);
                if (16 + entries * 4 > size)
                    Bad(GraphicsText::MetafileOutsideRecord);
                break;
            }
            case emr::SetPaletteEntries: {
                Handle(Get32(r + 8), false);
                // The first entry index is at 12 and the count at 16; the 4-byte entries start at
                // 20.
                const uint64_t entries = Get32(r + 16);
                if (entries > size || 20 + entries * 4 > size)
                    Bad(GraphicsText::MetafileOutsideRecord);
                break;
            }
            case emr::ExtCreateFontIndirectW: {
                Handle(Get32(r + 8), false);
                // The font's face name (32 wide characters starting at 40) must contain a
                // terminating zero. The height at 12 and width at 16 must also be within the
                // coordinate range.
                const uint8_t* face = r + 40;
                bool ended = false;
                for (int i = 0; i < 32 && !ended; ++i)
                    ended = Get16(face + 2 * i) == 0;
                if (!ended || !CoordinateOk(GetS32(r + 12)) || !CoordinateOk(GetS32(r + 16)))
                    Bad(GraphicsText::MetafileBadObject);
                break;
            }
            case emr::ExtCreatePen: {
                Handle(Get32(r + 8), false);
                // At most 16 style entries of 4 bytes each, starting at 52. The width at 32 is
                // range-checked, and the brush style at 36 decides whether a bitmap is required.
                const uint64_t entries = Get32(r + 48);
                if (entries > 16 || 52 + entries * 4 > size)
                    Bad(GraphicsText::MetafileOutsideRecord);
                if (!CoordinateOk(GetS32(r + 32)))
                    Bad(GraphicsText::MetafileBadCoordinates);
                // Solid, hollow, hatched, or a bitmap pattern that the record carries.
                const uint32_t brush = Get32(r + 36);
                const bool pattern = brush == 5 || brush == 6;
                if (brush > 2 && !pattern)
                    Bad(GraphicsText::MetafileBadObject);
                // The fixed part passed here ends after the style entries, so a pattern bitmap
                // cannot overlap them. The bitmap may be absent only when the brush is not a
                // pattern.
                Dib(r, size, 52 + entries * 4, 12, kDibRgbColors, pattern);
                break;
            }
            case emr::CreateMonoBrush:
            case emr::CreateDIBPatternBrushPt:
                Handle(Get32(r + 8), false);
                // Usage is at 12 and the four bitmap words at 16; these brushes always carry a
                // bitmap.
                Dib(r, size, 32, 16, Get32(r + 12), true);
                break;
            default:
                // Every type not handled above, including the state records that have no checks,
                // continues in Record2.
                Record2(r, type, size);
                break;
        }
    }

    void Record2(const uint8_t* r, uint32_t type, uint64_t size)
    {
        switch (type) {
            case emr::ExtTextOutA:
            case emr::ExtTextOutW:
                // The EMRTEXT starts at 36, after the bounds, the graphics mode and the two scale
                // floats.
                Text(r, size, 36, type == emr::ExtTextOutW);
                break;
            case emr::PolyTextOutA:
            case emr::PolyTextOutW: {
                // The string count is at 36, and each 40-byte EMRTEXT follows from 40: 3 strings
                // need 160 bytes. The count > size test keeps the product from wrapping.
                const uint64_t strings = Get32(r + 36);
                if (strings > size || 40 + strings * 40 > size)
                    Bad(GraphicsText::MetafileOutsideRecord);
                for (uint64_t i = 0; i < strings; ++i)
                    Text(r, size, 40 + 40 * i, type == emr::PolyTextOutW);
                break;
            }
            case emr::SmallTextOut: {
                const uint64_t chars = Get32(r + 16), options = Get32(r + 20);
                // The reference point is at 8, the character count at 16 and the options at 20.
                // Unless option 0x100 is set, a 16-byte clipping rectangle precedes the string.
                // With option bit 0x200 each character takes one byte, otherwise two.
                const uint64_t text = (options & 0x100) ? 36 : 52; // ETO_NO_RECT: no clipping rectangle
                if (chars > size || text + chars * ((options & 0x200) ? 1 : 2) > size)
                    Bad(GraphicsText::MetafileOutsideRecord);
                Coordinates(r, 8, 2);
                break;
            }
            case emr::GdiComment:
            case emr::GlsRecord: {
                // The data byte count is at 8, and the data runs from 12.
                const uint64_t bytes = Get32(r + 8);
                if (12 + bytes > size)
                    Bad(GraphicsText::MetafileOutsideRecord);
                break;
            }
            case emr::GlsBoundedRecord:
                // The bounded form carries its bounds first; its byte count is at 24 and its data
                // starts at 28.
                if (28 + uint64_t(Get32(r + 24)) > size)
                    Bad(GraphicsText::MetafileOutsideRecord);
                break;
            case emr::DrawEscape:
            case emr::ExtEscape:
                // The escape's byte count is at 12 and its data starts at 16.
                if (16 + uint64_t(Get32(r + 12)) > size)
                    Bad(GraphicsText::MetafileOutsideRecord);
                break;
            case emr::NamedEscape:
                // Two byte counts, at 12 and 16, are added in 64 bits; both blocks follow each
                // other from 20.
                if (20 + uint64_t(Get32(r + 12)) + Get32(r + 16) > size)
                    Bad(GraphicsText::MetafileOutsideRecord);
                break;
            case emr::SetIcmProfileA:
            case emr::SetIcmProfileW:
                if (20 + uint64_t(Get32(r + 12)) + Get32(r + 16) > size)
                    Bad(GraphicsText::MetafileOutsideRecord);
                break;
            case emr::ColorMatchToTargetW:
                // Two byte counts at 16 and 20 cover the data that follows the 24-byte fixed part.
                if (24 + uint64_t(Get32(r + 16)) + Get32(r + 20) > size)
                    Bad(GraphicsText::MetafileOutsideRecord);
                break;
            case emr::CreateColorSpace:
                Handle(Get32(r + 8), false);
                break;
            case emr::CreateColorSpaceW:
                Handle(Get32(r + 8), false);
                // The byte count at 604 covers the data appended after the 608-byte fixed part.
                if (608 + uint64_t(Get32(r + 604)) > size)
                    Bad(GraphicsText::MetafileOutsideRecord);
                break;
            case emr::FillRgn:
            case emr::FrameRgn:
            case emr::InvertRgn:
            case emr::PaintRgn: {
                const uint64_t bytes = Get32(r + 24);
                // The region data starts at 32 for FillRgn, at 40 for FrameRgn (after the brush
                // and frame size), and at 28 otherwise. Its byte count is always at 24.
                const uint64_t at = type == emr::FillRgn ? 32 : type == emr::FrameRgn ? 40 : 28;
                if (type == emr::FillRgn || type == emr::FrameRgn)
                    Handle(Get32(r + 28), true);
                // The region must fit in the record and pass RegionOk's header and rectangle-count
                // check.
                if (at + bytes > size || !RegionOk(r + at, bytes))
                    Bad(GraphicsText::MetafileOutsideRecord);
                break;
            }
            case emr::ExtSelectClipRgn: {
                const uint64_t bytes = Get32(r + 8);
                const uint32_t mode = Get32(r + 12);
                // The mode must be 1 to 5. A byte count of 0 is allowed and skips the region
                // check.
                if (mode < 1 || mode > 5)
                    Bad(GraphicsText::MetafileBadCoordinates);
                if (bytes != 0 && (16 + bytes > size || !RegionOk(r + 16, bytes)))
                    Bad(GraphicsText::MetafileOutsideRecord);
                break;
            }
            case emr::BitBlt:
            case emr::StretchBlt:
            case emr::AlphaBlend:
            case emr::TransparentBlt:
                // The destination rectangle is at 24, the source origin at 44 and the source
                // transform at 52; the usage is at 80 and the bitmap words at 84.
                Coordinates(r, 24, 4);
                Coordinates(r, 44, 2);
                Transform(r + 52);
                // A BitBlt or StretchBlt may come without a source bitmap; AlphaBlend and
                // TransparentBlt must carry one.
                Dib(r, size, EmfFixedSize(type), 84, Get32(r + 80), type != emr::BitBlt && type != emr::StretchBlt);
                break;
            case emr::MaskBlt:
                Coordinates(r, 24, 4);
                Transform(r + 52);
                // The source bitmap's words are at 84 and the mask bitmap's at 112. Both are
                // optional, and both lie after the 128-byte fixed part.
                Dib(r, size, 128, 84, Get32(r + 80), false);
                Dib(r, size, 128, 112, Get32(r + 108), false);
                break;
            case emr::PlgBlt:
                // Ten 32-bit values from 24 hold the three destination corners and the source
                // rectangle. The source bitmap is required, the mask at 124 is not.
                Coordinates(r, 24, 10);
                Transform(r + 64);
                Dib(r, size, 140, 96, Get32(r + 92), true);
                Dib(r, size, 140, 124, Get32(r + 120), false);
                break;
            case emr::SetDIBitsToDevice: {
                Coordinates(r, 24, 6);
                Dib(r, size, 76, 48, Get32(r + 64), true);
                // Dib has just succeeded, so the header offset at 48 points inside the record, and
                // its row count can be read in whichever of the two header forms it uses.
                const uint8_t* h = r + Get32(r + 48);
                const int64_t height = Get32(h) == 12 ? int64_t(Get16(h + 6)) : std::abs(int64_t(GetS32(h + 8)));
                // The two scan values at 68 and 72 may not exceed the bitmap's rows. With 100
                // rows, a value of 120 is refused.
                if (Get32(r + 72) > height || Get32(r + 68) > height)
                    Bad(GraphicsText::MetafileBadBitmap);
                break;
            }
            case emr::StretchDIBits:
                Coordinates(r, 24, 6);
                // The destination width and height at 72 are checked as well as the six values
                // from 24.
                Coordinates(r, 72, 2);
                Dib(r, size, 80, 48, Get32(r + 64), true);
                break;
            case emr::GradientFill: {
                // The vertex count is at 24, the shape count at 28 and the mode at 32. The 16-byte
                // vertices start at 36 and are followed by each shape's indices: two 32-bit
                // indices for a rectangle, three for a triangle.
                const uint64_t vertices = Get32(r + 24), shapes = Get32(r + 28);
                const uint32_t mode = Get32(r + 32);
                if (mode > 2)
                    Bad(GraphicsText::MetafileBadCoordinates);
                const uint64_t each = mode == 2 ? 12 : 8, corners = mode == 2 ? 3 : 2;
                // For example, 4 vertices and 2 triangles need 36 + 64 + 24 = 124 bytes. The two
                // "> size" tests keep the products from overflowing.
                if (vertices > size || shapes > size || 36 + vertices * 16 + shapes * each > size)
                    Bad(GraphicsText::MetafileOutsideRecord);
                for (uint64_t i = 0; i < vertices; ++i)
                    Coordinates(r, 36 + 16 * i, 2);
                const uint8_t* index = r + 36 + vertices * 16;
                // Every index must name an existing vertex, so index 4 is refused when there are 4
                // vertices.
                for (uint64_t i = 0; i < shapes * corners; ++i)
                    if (Get32(index + 4 * i) >= vertices)
                        Bad(GraphicsText::MetafileOutsideRecord);
                break;
            }
            default:
                break; // state records: their fixed size is all they have
        }
    }
};

} // namespace

namespace {

// Checks the header, then walks the records from the end of the header up to the declared length,
// handing each to EmfReader. Returns the layout only when an end record closes the file exactly
// and the record count matches the header.
TMetafileLayout ReadEmf(const uint8_t* data, size_t size)
{
    // 88 bytes is the smallest header that holds every field read below.
    if (size < 88)
        Refuse(GraphicsText::MetafileBadHeader);
    // The header's own size is at 4, the declared byte total at 48 and the record count at 52; the
    // handle count is the 16-bit value at 56.
    const uint64_t headerSize = Get32(data + 4), declared = Get32(data + 48), records = Get32(data + 52);
    const uint32_t handles = Get16(data + 56);
    // The sizes must be multiples of 4, the declared total must not exceed the buffer, and there
    // must be room for a 20-byte end record after the header. Bytes beyond the declared total are
    // never read.
    if (headerSize < 88 || headerSize % 4 != 0 || declared % 4 != 0 || declared > size || headerSize + 20 > declared)
        Refuse(GraphicsText::MetafileBadHeader);
    // At least the header and an end record.
    if (records < 2)
        Refuse(GraphicsText::MetafileBadHeader);
    if (records > kMaxRecords)
        Refuse(GraphicsText::MetafileTooManyRecords(kMaxRecords));
    if (handles == 0)
        Refuse(GraphicsText::MetafileBadHeader);
    // The description, the pixel format and the sizes the player divides by.
    const uint64_t description = Get32(data + 60), offDescription = Get32(data + 64);
    // The description is a count of wide characters that must lie within the header. For example,
    // 20 characters at 88 need a header of at least 128 bytes.
    if (description != 0 && (offDescription < 88 || offDescription + description * 2 > headerSize))
        Refuse(GraphicsText::MetafileBadHeader);
    if (headerSize >= 100) {
        const uint64_t cbPixelFormat = Get32(data + 88), offPixelFormat = Get32(data + 92);
        if (cbPixelFormat != 0 && (offPixelFormat < 88 || offPixelFormat + cbPixelFormat > headerSize))
            Refuse(GraphicsText::MetafileBadHeader);
    }
    // The frame rectangle (at 24 to 39) must have positive width and height and lie within the
    // coordinate range.
    const int64_t frameLeft = GetS32(data + 24), frameTop = GetS32(data + 28);
    const int64_t frameRight = GetS32(data + 32), frameBottom = GetS32(data + 36);
    if (frameRight <= frameLeft || frameBottom <= frameTop || !CoordinateOk(frameLeft) || !CoordinateOk(frameTop) ||
        !CoordinateOk(frameRight) || !CoordinateOk(frameBottom))
        Refuse(GraphicsText::MetafileBadHeader);
    // The four sizes at 72 to 84 must all be positive.
    for (int at : {72, 76, 80, 84})
        if (GetS32(data + at) <= 0)
            Refuse(GraphicsText::MetafileBadHeader);

    // The reader is given the declared length, not the buffer size, so no record can reach past
    // the declared end.
    EmfReader reader{data, declared, handles};
    uint64_t pos = headerSize;
    // The header is record 1, so the first record in the loop is numbered 2.
    reader.number = 1;
    bool ended = false;
    while (pos < declared) {
        ++reader.number;
        // Exceeding the header's count stops the walk at once; since that count is at most
        // kMaxRecords, the loop is bounded.
        if (reader.number > records)
            Refuse(GraphicsText::MetafileRecordCount);
        // Reading the type and length needs 8 bytes.
        if (pos + 8 > declared)
            reader.Bad(GraphicsText::MetafileBadRecordSize);
        const uint32_t type = Get32(data + pos);
        const uint64_t length = Get32(data + pos + 4);
        // For example, at pos 100 with a declared length of 200, a record length of 120 is
        // refused.
        if (length < 8 || length % 4 != 0 || pos + length > declared)
            reader.Bad(GraphicsText::MetafileBadRecordSize);
        // The end record's palette count is at 8 and its offset at 12; any palette must lie within
        // the record.
        if (type == emr::Eof) {
            if (length < 20)
                reader.Bad(GraphicsText::MetafileBadRecordSize);
            const uint64_t entries = Get32(data + pos + 8), offEntries = Get32(data + pos + 12);
            if (entries != 0 && (offEntries < 16 || offEntries + entries * 4 > length))
                reader.Bad(GraphicsText::MetafileOutsideRecord);
            // The end record must finish exactly at the declared length; the loop then exits, so
            // no record can follow it.
            if (pos + length != declared)
                reader.Bad(GraphicsText::MetafileBadRecordSize);
            ended = true;
        } else {
            reader.Record(data + pos, type, length);
        }
        pos += length;
    }
    if (!ended)
        Refuse(GraphicsText::MetafileNoEnd);
    // Fewer records than the header claims is refused as well, so the count matches exactly.
    if (reader.number != records)
        Refuse(GraphicsText::MetafileRecordCount);
    // An EMF is used whole, from offset 0 up to the declared length.
    TMetafileLayout layout;
    layout.enhanced = true;
    layout.offset = 0;
    layout.size = static_cast<size_t>(declared);
    layout.records = static_cast<uint32_t>(records);
    return layout;
}

// ---- WMF ----------------------------------------------------------------------------------------------------

constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;
// A placeable header is 22 bytes long; the plain WMF header follows it.
constexpr size_t kPlaceableSize = 22;

// ReadWmf sets r and words for each record before calling Record. `used` mirrors the object table,
// so the slot a created object gets matches the one the player will choose.
struct WmfReader {
    const uint8_t* r = nullptr; // the record
    uint64_t words = 0; // parameter words of the record
    uint32_t number = 0;
    std::vector<bool> used; // the object table's slots

    [[noreturn]] void Bad(const char* what) const { RefuseRecord(number, what); }
    // Parameter words follow the 4-byte size and 2-byte function, so parameter i is at byte 6 +
    // 2i.
    uint16_t Param(uint64_t i) const { return Get16(r + 6 + 2 * i); }
    // Refuses the record unless it holds at least n parameter words.
    void Need(uint64_t n) const
    {
        if (words < n)
            Bad(GraphicsText::MetafileBadRecordSize);
    }
    // The slot named by parameter i must be inside the object table.
    void Index(uint64_t i) const
    {
        if (Param(i) >= used.size())
            Bad(GraphicsText::MetafileBadObject);
    }
    // When all slots are taken, creating another object refuses the file.
    void Create()
    {
        // The player puts a new object in the first free slot.
        const auto slot = std::find(used.begin(), used.end(), false);
        if (slot == used.end())
            Bad(GraphicsText::MetafileBadObject);
        *slot = true;
    }
    // A device-independent bitmap from parameter word `at` to the end of the record.
    void Dib(uint64_t at, uint32_t usage)
    {
        // Everything from word `at` to the record's end is taken to be the bitmap.
        Need(at);
        const uint64_t bytes = (words - at) * 2;
        const uint8_t* dib = r + 6 + 2 * at;
        // The pixels follow the header and the colour table; DibOk finds where by the header itself.
        if (bytes < 12)
            Bad(GraphicsText::MetafileBadBitmap);
        const uint32_t headerSize = Get32(dib);
        uint64_t table = 0;
        // For the long header, colours come from colorsUsed or 2^bitCount; bit-field masks add 12
        // bytes. For example, a 40-byte header at 8 bits with RGB usage gives 40 + 256 × 4 = 1064.
        if (headerSize >= 40 && headerSize <= bytes) {
            const uint32_t bitCount = Get16(dib + 14), compression = Get32(dib + 16), used = Get32(dib + 32);
            const uint64_t colors = used ? used : (bitCount <= 8 ? (1u << bitCount) : 0);
            table = headerSize + (compression == 3 && headerSize == 40 ? 12 : 0) +
                    colors * (usage == kDibPalColors    ? 2
                              : usage == kDibPalIndices ? 0
                                                        : 4);
        } else if (headerSize == 12) {
            const uint32_t bitCount = Get16(dib + 10);
            // The short header uses 3-byte colour triples: at 4 bits, 12 + (3 << 4) = 60.
            table = 12 + (bitCount <= 8 ? (3u << bitCount) : 0);
        } else {
            Bad(GraphicsText::MetafileBadBitmap);
        }
        // The header starts at 0 and the pixels right after the table; the rest of the record is
        // the pixel size, which DibOk checks against the rows.
        if (table > bytes || !DibOk(dib, bytes, 0, 0, table, table, bytes - table, usage))
            Bad(GraphicsText::MetafileBadBitmap);
    }

    // Each known function is checked for its minimum parameter count and any counts, slots or
    // bitmaps it carries. Any other function refuses the file.
    void Record(uint16_t function)
    {
        switch (function) {
            case 0x001E: // SAVEDC
            case 0x0035: // REALIZEPALETTE
            case 0x0105: // SETRELABS
                break;
            case 0x0102: // SETBKMODE
            case 0x0103: // SETMAPMODE
            case 0x0104: // SETROP2
            case 0x0106: // SETPOLYFILLMODE
            case 0x0107: // SETSTRETCHBLTMODE
            case 0x0108: // SETTEXTCHAREXTRA
            case 0x0127: // RESTOREDC
            case 0x0139: // RESIZEPALETTE
            case 0x012E: // SETTEXTALIGN
                Need(1);
                break;
            case 0x0149: // SETLAYOUT
            case 0x0201: // SETBKCOLOR
            case 0x0209: // SETTEXTCOLOR
            case 0x020A: // SETTEXTJUSTIFICATION
            case 0x020B: // SETWINDOWORG
            case 0x020C: // SETWINDOWEXT
            case 0x020D: // SETVIEWPORTORG
            case 0x020E: // SETVIEWPORTEXT
            case 0x020F: // OFFSETWINDOWORG
            case 0x0211: // OFFSETVIEWPORTORG
            case 0x0213: // LINETO
            case 0x0214: // MOVETO
            case 0x0220: // OFFSETCLIPRGN
            case 0x0231: // SETMAPPERFLAGS
                Need(2);
                break;
            case 0x0410: // SCALEWINDOWEXT
            case 0x0412: // SCALEVIEWPORTEXT
                Need(4);
                // Words 0 and 2 must be non-zero.
                if (Param(0) == 0 || Param(2) == 0)
                    Bad(GraphicsText::MetafileBadCoordinates);
                break;
            case 0x0415: // EXCLUDECLIPRECT
            case 0x0416: // INTERSECTCLIPRECT
            case 0x0418: // ELLIPSE
            case 0x0419: // FLOODFILL
            case 0x041B: // RECTANGLE
            case 0x041F: // SETPIXEL
                Need(4);
                break;
            case 0x0548: // EXTFLOODFILL
                Need(5);
                break;
            case 0x061C: // ROUNDRECT
            case 0x061D: // PATBLT
                Need(6);
                break;
            case 0x0817: // ARC
            case 0x081A: // PIE
            case 0x0830: // CHORD
                Need(8);
                break;
            case 0x0234: // SELECTPALETTE
            case 0x012A: // INVERTREGION
            case 0x012B: // PAINTREGION
            case 0x012C: // SELECTCLIPREGION
            case 0x012D: // SELECTOBJECT
                Need(1);
                Index(0);
                break;
            case 0x01F0: // DELETEOBJECT
                Need(1);
                Index(0);
                // The freed slot is the one the next Create will fill, if it is the first free
                // one.
                used[Param(0)] = false;
                break;
            case 0x0228: // FILLREGION
                Need(2);
                Index(0);
                Index(1);
                break;
            case 0x0429: // FRAMEREGION
                Need(4);
                Index(0);
                Index(1);
                break;
            case 0x0324: // POLYGON
            case 0x0325: // POLYLINE
                Need(1);
                // The count is followed by x and y pairs: 5 points need 1 + 10 = 11 words.
                Need(1 + 2 * uint64_t(Param(0)));
                break;
            case 0x0538: { // POLYPOLYGON
                Need(1);
                const uint64_t polys = Param(0);
                Need(1 + polys);
                uint64_t points = 0;
                for (uint64_t i = 0; i < polys; ++i)
                    points += Param(1 + i);
                // For example, polygons of 3 and 4 points need 1 + 2 + 2 × 7 = 17 words.
                Need(1 + polys + 2 * points);
                break;
            }
            case 0x0521: // TEXTOUT: length, the string padded to words, y, x
                Need(1);
                // For a length of 5: (5 + 1) / 2 = 3 words of string, plus the length word and y
                // and x, makes 6 words.
                Need(1 + (uint64_t(Param(0)) + 1) / 2 + 2);
                break;
            case 0x0A32: { // EXTTEXTOUT: y, x, length, options, [rectangle], string, [spacing]
                Need(4);
                const bool rect = (Param(3) & 0x0006) != 0; // ETO_OPAQUE, ETO_CLIPPED
                // The options at word 3 decide whether a 4-word rectangle precedes the string; any
                // spacing array after the string is not required.
                Need(4 + (rect ? 4 : 0) + (uint64_t(Param(2)) + 1) / 2);
                break;
            }
            case 0x0626: // ESCAPE: function, byte count, data
                Need(2);
                // The byte count is word 1, and it is rounded up to whole words.
                Need(2 + (uint64_t(Param(1)) + 1) / 2);
                break;
            case 0x0037: // SETPALENTRIES
            case 0x0436: // ANIMATEPALETTE
                Need(2);
                // The entry count is word 1, and each entry takes two words.
                Need(2 + 2 * uint64_t(Param(1)));
                break;
            case 0x00F7: // CREATEPALETTE
                Need(2);
                Need(2 + 2 * uint64_t(Param(1)));
                // The palette takes a slot only after its size check has passed.
                Create();
                break;
            case 0x02FA: // CREATEPENINDIRECT
                Need(5);
                Create();
                break;
            case 0x02FC: // CREATEBRUSHINDIRECT: solid, hollow or hatched (any other style reads an address)
                Need(4);
                if (Param(0) > 2 || (Param(0) == 2 && Param(3) > 12))
                    Bad(GraphicsText::MetafileBadObject);
                Create();
                break;
            case 0x02FB: { // CREATEFONTINDIRECT: nine words, then the face name ended by a zero within 32 bytes
                Need(9);
                // The face name starts at byte 18 (word 9). At most 32 bytes, or fewer if the
                // record is shorter, are searched for a zero.
                const uint64_t bytes = std::min<uint64_t>((words - 9) * 2, 32);
                const uint8_t* face = r + 6 + 18;
                if (std::find(face, face + bytes, 0) == face + bytes)
                    Bad(GraphicsText::MetafileBadObject);
                Create();
                break;
            }
            case 0x0142: // DIBCREATEPATTERNBRUSH: style, usage, bitmap
                Need(2);
                // The bitmap starts at word 2. The usage is word 1, except for style 3, whose
                // bitmap is read with RGB colours.
                Dib(2, Param(0) == 3 ? kDibRgbColors : Param(1)); // a BS_PATTERN bitmap has a plain table
                Create();
                break;
            case 0x06FF: // CREATEREGION
                Region();
                Create();
                break;
            case 0x0940: // DIBBITBLT: with a bitmap after 8 words, or 9 words without
                // More than 9 words means a bitmap follows the 8 fixed words; otherwise 9 words
                // are required.
                if (words > 9)
                    Dib(8, kDibRgbColors);
                else
                    Need(9);
                break;
            case 0x0B41: // DIBSTRETCHBLT: with a bitmap after 10 words, or 11 words without
                if (words > 11)
                    Dib(10, kDibRgbColors);
                else
                    Need(11);
                break;
            case 0x0D33: // SETDIBTODEV
                Need(9);
                // The bitmap follows the 9 fixed words, and word 0 gives its colour usage.
                Dib(9, Param(0));
                break;
            case 0x0F43: // STRETCHDIB
                Need(11);
                Dib(11, Param(2));
                break;
            default:
                // Among them the bitmap records of the first Windows (BITBLT, STRETCHBLT, CREATEPATTERNBRUSH),
                // whose device-dependent bitmaps no recorder since writes.
                Bad(GraphicsText::MetafileUnknownRecord);
        }
    }

    // A region object: a header of 11 words (the scans counted in the sixth), then scans (count, top, bottom,
    // count / 2 pairs, count again).
    void Region() const
    {
        // The scan count is word 5 of the 11-word header.
        Need(11);
        const uint64_t scans = Param(5);
        uint64_t at = 11;
        for (uint64_t i = 0; i < scans; ++i) {
            Need(at + 1);
            const uint64_t count = Param(at);
            if (count % 2 != 0)
                Bad(GraphicsText::MetafileOutsideRecord);
            // A scan with count 4 takes 3 + 4 + 1 = 8 words.
            Need(at + 3 + count + 1);
            at += 3 + count + 1;
        }
    }
};

// Skips an optional placeable header, checks the plain header, then walks records until an end
// record. Records are checked but the file is not drawn.
TMetafileLayout ReadWmf(const uint8_t* data, size_t size)
{
    TMetafileLayout layout;
    size_t offset = 0;
    // The first 32-bit word marks the placeable header.
    if (size >= 4 && Get32(data) == kPlaceableKey) {
        if (size < kPlaceableSize + 18)
            Refuse(GraphicsText::MetafileBadHeader);
        // The bounding box is four signed 16-bit values at 6 to 13, and the units per inch are at
        // 14.
        layout.left = GetS16(data + 6);
        layout.top = GetS16(data + 8);
        layout.right = GetS16(data + 10);
        layout.bottom = GetS16(data + 12);
        layout.inch = Get16(data + 14);
        // The units per inch must be non-zero, and the box must have positive width and height.
        if (layout.inch == 0 || layout.right <= layout.left || layout.bottom <= layout.top)
            Refuse(GraphicsText::MetafileBadHeader);
        offset = kPlaceableSize;
    }
    const uint8_t* wmf = data + offset;
    // These are the bytes from the plain header on.
    const size_t available = size - offset;
    if (available < 18)
        Refuse(GraphicsText::NotMetafile);
    // METAHEADER: type 1 or 2, header size 9 words, version 0x100 or 0x300, size in words, objects, the
    // largest record in words.
    const uint16_t type = Get16(wmf), headerWords = Get16(wmf + 2), version = Get16(wmf + 4);
    if ((type != 1 && type != 2) || headerWords != 9 || (version != 0x100 && version != 0x300))
        Refuse(GraphicsText::NotMetafile);
    // The total size is a 32-bit count of 16-bit words at 6, doubled here into bytes. The object
    // count is at 10 and the largest record (in words) at 12.
    const uint64_t declared = uint64_t(Get32(wmf + 6)) * 2, largest = Get32(wmf + 12);
    // The header plus at least a 3-word end record, and no more than the buffer holds.
    if (declared < 18 + 6 || declared > available || largest < 3)
        Refuse(GraphicsText::MetafileBadHeader);

    WmfReader reader;
    // The object table is sized from the header; with 0 objects, any creating record is refused.
    reader.used.assign(Get16(wmf + 10), false);
    uint64_t pos = 18;
    bool ended = false;
    while (!ended) {
        ++reader.number;
        if (reader.number > kMaxRecords)
            Refuse(GraphicsText::MetafileTooManyRecords(kMaxRecords));
        // Running out of declared bytes before an end record refuses the file.
        if (pos + 6 > declared)
            Refuse(GraphicsText::MetafileNoEnd);
        const uint64_t words = Get32(wmf + pos);
        const uint16_t function = Get16(wmf + pos + 4);
        // A record's word count includes its 3 header words, so 3 is the minimum. It may not
        // exceed the header's largest record or the declared end.
        if (words < 3 || words > largest || pos + words * 2 > declared)
            reader.Bad(GraphicsText::MetafileBadRecordSize);
        reader.r = wmf + pos;
        reader.words = words - 3;
        // Function 0 ends the file without further checks; bytes after it up to the declared size
        // are not read.
        if (function == 0)
            ended = true;
        else
            reader.Record(function);
        // Sizes are in words, so the position advances by twice the count.
        pos += words * 2;
    }
    layout.enhanced = false;
    layout.offset = offset;
    layout.size = static_cast<size_t>(declared);
    // The count includes the end record.
    layout.records = reader.number;
    return layout;
}

} // namespace

// Chooses the format by content, not by file name: an EMF signature routes to ReadEmf, anything
// else big enough to hold a WMF header goes to ReadWmf.
TMetafileLayout ReadMetafileLayout(const uint8_t* data, size_t size)
{
    // The limit is reported in whole mebibytes, rounded down by integer division.
    if (size > kMaxBytes)
        Refuse(GraphicsText::MetafileTooBig(kMaxBytes / (1024 * 1024)));
    if (size >= 44 && Get32(data) == emr::Header && Get32(data + 40) == 0x464D4520) // " EMF"
        return ReadEmf(data, size);
    // Files with or without a placeable header both go here; ReadWmf refuses anything whose header
    // does not match.
    if (size >= 18)
        return ReadWmf(data, size);
    Refuse(GraphicsText::NotMetafile);
}

// ---- Drawing ------------------------------------------------------------------------------------------------

TEmfPlayCheck::TEmfPlayCheck(uint16_t handles) : penWidths_(handles, 0), fontHeights_(handles, 0) {}

namespace {

// A bounding box that starts empty: the first point sets all four edges, and later points only
// widen them.
struct Box {
    bool any = false;
    int64_t left = 0, top = 0, right = 0, bottom = 0;
    void Add(int64_t x, int64_t y)
    {
        if (!any) {
            left = right = x;
            top = bottom = y;
            any = true;
            return;
        }
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
};

} // namespace

// Returns a record's extent in the record's own coordinates, and tracks per-slot pen widths, font
// heights and the current position across calls. A result therefore depends on the records
// measured before it.
TEmfRecordExtent TEmfPlayCheck::Measure(const uint8_t* r, size_t size)
{
    TEmfRecordExtent e;
    // Records too short for their type's fixed part return the extent as constructed, without
    // being read further.
    if (size < 8)
        return e;
    const uint32_t type = Get32(r);
    if (size < EmfFixedSize(type))
        return e;
    Box box;
    std::pair<int64_t, int64_t> last{};
    // Every point also becomes `last`, which the *To records make the new current position.
    auto add = [&](int64_t x, int64_t y) {
        box.Add(x, y);
        last = {x, y};
    };
    auto points = [&](uint64_t at, uint64_t count, bool small) {
        // The loop stops at the record's end even if the count claims more points.
        for (uint64_t i = 0; i < count && at + (i + 1) * (small ? 4 : 8) <= size; ++i) {
            if (small)
                add(GetS16(r + at + 4 * i), GetS16(r + at + 4 * i + 2));
            else
                add(GetS32(r + at + 8 * i), GetS32(r + at + 8 * i + 4));
        }
    };
    auto corners = [&](uint64_t at, int count) {
        for (int i = 0; i < count; ++i)
            add(GetS32(r + at + 8 * i), GetS32(r + at + 8 * i + 4));
    };
    // Turns an index into a vector position, or -1 when it lies outside the vectors sized from the
    // handle count.
    auto slot = [&](uint32_t index) -> int64_t { return index < penWidths_.size() ? index : -1; };
    e.kind = TEmfRecordExtent::Shape;
    bool continues = false; // the figure starts at the current position
    switch (type) {
        case emr::PolyBezierTo:
        case emr::PolylineTo:
        case emr::PolyBezierTo16:
        case emr::PolylineTo16:
            continues = true;
            [[fallthrough]];
        case emr::PolyBezier:
        case emr::Polygon:
        case emr::Polyline:
        case emr::PolyBezier16:
        case emr::Polygon16:
        case emr::Polyline16:
        case emr::PolyDraw:
        case emr::PolyDraw16: {
            // PolyDraw is 56 and PolyDraw16 is 92, so only the 16-bit forms are at or above
            // PolyBezier16 (85).
            const bool small = type >= emr::PolyBezier16;
            points(28, Get32(r + 24), small);
            break;
        }
        case emr::PolyPolyline:
        case emr::PolyPolygon:
        case emr::PolyPolyline16:
        case emr::PolyPolygon16: {
            const uint64_t polys = Get32(r + 24);
            // The points follow the polys 32-bit counts.
            points(32 + 4 * polys, Get32(r + 28), type >= emr::PolyBezier16);
            break;
        }
        case emr::LineTo:
        case emr::ArcTo:
            continues = true;
            // LineTo adds its one end point. ArcTo adds four points: its rectangle's two corners
            // and its two radial points.
            corners(8, type == emr::LineTo ? 1 : 4);
            break;
        case emr::Ellipse:
        case emr::Rectangle:
        case emr::RoundRect:
        case emr::Arc:
        case emr::Chord:
        case emr::Pie:
            // Ellipse, Rectangle and RoundRect add their rectangle's two corners; Arc, Chord and
            // Pie add two more for the radial points.
            corners(8, type >= emr::Arc ? 4 : 2);
            break;
        case emr::AngleArc: {
            // For centre (100, 100) and radius -30, the box is 70 to 130 on both axes.
            const int64_t x = GetS32(r + 8), y = GetS32(r + 12), radius = std::abs(int64_t(GetS32(r + 16)));
            box.Add(x - radius, y - radius);
            box.Add(x + radius, y + radius);
            break;
        }
        case emr::GradientFill:
            // Only the vertex positions count; the colour words of each vertex are skipped.
            for (uint64_t i = 0; i < Get32(r + 24) && 36 + 16 * (i + 1) <= size; ++i)
                box.Add(GetS32(r + 36 + 16 * i), GetS32(r + 40 + 16 * i));
            break;
        case emr::FillRgn:
        case emr::FrameRgn:
        case emr::InvertRgn:
        case emr::PaintRgn: {
            const uint64_t at = type == emr::FillRgn ? 32 : type == emr::FrameRgn ? 40 : 28;
            // The region's bounding rectangle lies 16 bytes into its 32-byte header.
            if (at + 32 <= size)
                corners(at + 16, 2);
            break;
        }
        case emr::BitBlt:
        case emr::StretchBlt:
        case emr::MaskBlt:
        case emr::AlphaBlend:
        case emr::TransparentBlt:
        case emr::StretchDIBits: {
            // The destination origin plus the destination width and height, found at 32 for the
            // blits and at 72 for StretchDIBits.
            const uint64_t at = type == emr::StretchDIBits ? 72 : 32;
            const int64_t x = GetS32(r + 24), y = GetS32(r + 28);
            box.Add(x, y);
            box.Add(x + GetS32(r + at), y + GetS32(r + at + 4));
            break;
        }
        case emr::SetDIBitsToDevice: {
            const int64_t x = GetS32(r + 24), y = GetS32(r + 28);
            box.Add(x, y);
            // This record's extent comes from the source width and height at 40 and 44.
            box.Add(x + GetS32(r + 40), y + GetS32(r + 44));
            break;
        }
        case emr::PlgBlt:
            // The three destination corners of the parallelogram.
            corners(24, 3);
            break;
        case emr::ExtTextOutA:
        case emr::ExtTextOutW:
        case emr::PolyTextOutA:
        case emr::PolyTextOutW:
        case emr::SmallTextOut: {
            e.kind = TEmfRecordExtent::Text;
            // Only the reference point is added; the width the text will take is not measured
            // here.
            const uint64_t at = type == emr::SmallTextOut ? 8 : type >= emr::PolyTextOutA ? 40 : 36;
            if (at + 8 <= size)
                corners(at, 1);
            break;
        }
        case emr::MoveToEx:
            e.kind = TEmfRecordExtent::None;
            // MoveToEx draws nothing, and only sets the point that the next *To record starts
            // from.
            current_ = {GetS32(r + 8), GetS32(r + 12)};
            hasCurrent_ = true;
            return e;
        case emr::CreatePen:
            if (const int64_t i = slot(Get32(r + 8)); i >= 0) {
                // The width's x value, made absolute and raised to at least 1. Clearing the font
                // height marks the slot as a pen.
                penWidths_[i] = std::max<int64_t>(1, std::abs(int64_t(GetS32(r + 16))));
                fontHeights_[i] = 0;
            }
            e.kind = TEmfRecordExtent::None;
            return e;
        case emr::ExtCreatePen:
            if (const int64_t i = slot(Get32(r + 8)); i >= 0) {
                // A geometric pen takes its width from 32, and any other pen is one pixel wide.
                const bool geometric = (Get32(r + 28) & 0x00010000) != 0;
                penWidths_[i] = geometric ? std::max<int64_t>(1, Get32(r + 32)) : 1;
                fontHeights_[i] = 0;
            }
            e.kind = TEmfRecordExtent::None;
            return e;
        case emr::ExtCreateFontIndirectW:
            if (const int64_t i = slot(Get32(r + 8)); i >= 0) {
                const int64_t height = std::abs(int64_t(GetS32(r + 12))), width = std::abs(int64_t(GetS32(r + 16)));
                // The larger of the absolute height and width, at least 1. Clearing the pen width
                // marks the slot as a font.
                fontHeights_[i] = std::max<int64_t>(std::max(height, width), 1);
                penWidths_[i] = 0;
            }
            e.kind = TEmfRecordExtent::None;
            return e;
        case emr::SelectObject: {
            const uint32_t index = Get32(r + 8);
            if (index & 0x80000000u) {
                const uint32_t stock = index & 0x7FFFFFFFu;
                // Selecting a stock pen sets the width to 1; selecting a stock font clears the
                // tracked font height.
                if (stock >= 6 && stock <= 8) // WHITE_PEN, BLACK_PEN, NULL_PEN
                    penWidth_ = 1;
                else if (stock == 19) // DC_PEN
                    penWidth_ = 1;
                else if (stock >= 10 && stock <= 17 && stock != 15) // the stock fonts
                    fontHeight_ = 0;
            } else if (const int64_t i = slot(index); i >= 0) {
                // Creation zeroes the other kind, so a slot has either a pen width or a font
                // height. An empty slot changes nothing.
                if (penWidths_[i] > 0)
                    penWidth_ = penWidths_[i];
                else if (fontHeights_[i] > 0)
                    fontHeight_ = fontHeights_[i];
            }
            e.kind = TEmfRecordExtent::None;
            return e;
        }
        case emr::DeleteObject:
            if (const int64_t i = slot(Get32(r + 8)); i >= 0)
                penWidths_[i] = fontHeights_[i] = 0;
            e.kind = TEmfRecordExtent::None;
            return e;
        default:
            e.kind = TEmfRecordExtent::None;
            return e;
    }
    // After a MoveToEx to (10, 20), LineTo (50, 60) covers 10 to 50 by 20 to 60, and (50, 60)
    // becomes the current position.
    if (continues && box.any) {
        // From the current position on; the figure's last point becomes the current position.
        if (hasCurrent_)
            box.Add(current_.first, current_.second);
        current_ = last;
        hasCurrent_ = true;
    }
    // A record that yielded no points has no extent and is reported as None.
    if (!box.any) {
        e.kind = TEmfRecordExtent::None;
        return e;
    }
    e.left = box.left;
    e.top = box.top;
    e.right = box.right;
    e.bottom = box.bottom;
    return e;
}
