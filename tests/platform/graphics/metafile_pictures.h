// Pictures recorded with the system's own metafile recorders (enhanced and Windows metafiles) through every
// common kind of record, and damaged copies of them: a few bytes changed, as a hostile file would have them.
#pragma once

#include "platform/rtl/winapi.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace metafile_pictures {

struct Picture {
    std::string name;
    std::string extension; // "emf" or "wmf"
    std::vector<uint8_t> bytes;
};

// Asks for the size with a null buffer, then copies the bytes; it deletes the handle, so the
// caller gives up the metafile.
inline std::vector<uint8_t> Bits(HENHMETAFILE h)
{
    std::vector<uint8_t> bytes(GetEnhMetaFileBits(h, 0, nullptr));
    GetEnhMetaFileBits(h, static_cast<UINT>(bytes.size()), bytes.data());
    DeleteEnhMetaFile(h);
    return bytes;
}

// A 16 x 16 bitmap of colour stripes at bitCount bits (8 bits: a 256-entry grey table).
struct Dib {
    BITMAPINFOHEADER header{};
    RGBQUAD colors[256]{};
    std::vector<uint8_t> bits;
    // Works because the header is followed directly by the colour table, the layout BITMAPINFO
    // has; 256 entries cover the largest table any bit count here uses.
    const BITMAPINFO* Info() const { return reinterpret_cast<const BITMAPINFO*>(&header); }
    explicit Dib(int bitCount, int size = 16)
    {
        header.biSize = sizeof header;
        header.biWidth = size;
        header.biHeight = size;
        header.biPlanes = 1;
        header.biBitCount = static_cast<WORD>(bitCount);
        // Sizes and table spelled out: the recorders under Wine take 0 for them literally.
        header.biClrUsed = bitCount == 8 ? 16 : bitCount < 8 ? 1u << bitCount : 0;
        // RGBQUAD order is blue, green, red: entry i gets blue i, green 255 - i and red i / 2.
        for (int i = 0; i < 256; ++i)
            colors[i] = RGBQUAD{static_cast<BYTE>(i), static_cast<BYTE>(255 - i), static_cast<BYTE>(i / 2), 0};
        // Rows are padded to 32 bits: 16 pixels at 24 bits are 384 bits, 48 bytes; at 1 bit, 16
        // bits round up to 4 bytes.
        const int stride = ((size * bitCount + 31) / 32) * 4;
        bits.resize(static_cast<size_t>(stride) * size);
        header.biSizeImage = static_cast<DWORD>(bits.size());
        // A fixed byte pattern, so every run records the same picture.
        for (size_t i = 0; i < bits.size(); ++i)
            bits[i] = static_cast<uint8_t>(i * 37 + i / 7);
    }
};

// Draws lines, curves, paths, raster modes and stock objects so the recorder writes a record of
// each kind; created objects are deselected before deletion.
inline void Shapes(HDC dc)
{
    HPEN dash = CreatePen(PS_DASH, 1, RGB(200, 0, 0));
    LOGBRUSH lb{BS_SOLID, RGB(0, 0, 160), 0};
    HPEN wide = ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_ROUND | PS_JOIN_BEVEL, 6, &lb, 0, nullptr);
    DWORD styles[] = {4, 2, 1, 2};
    HPEN custom = ExtCreatePen(PS_GEOMETRIC | PS_USERSTYLE, 2, &lb, 4, styles);
    HBRUSH hatch = CreateHatchBrush(HS_DIAGCROSS, RGB(0, 120, 0));
    HBRUSH solid = CreateSolidBrush(RGB(250, 200, 0));
    HGDIOBJ oldPen = SelectObject(dc, dash);
    HGDIOBJ oldBrush = SelectObject(dc, hatch);
    MoveToEx(dc, 5, 5, nullptr);
    LineTo(dc, 300, 40);
    Rectangle(dc, 10, 50, 120, 120);
    SelectObject(dc, wide);
    RoundRect(dc, 130, 50, 240, 120, 20, 20);
    SelectObject(dc, solid);
    Ellipse(dc, 250, 50, 360, 120);
    Arc(dc, 10, 130, 110, 200, 10, 130, 110, 200);
    Chord(dc, 120, 130, 220, 200, 120, 130, 220, 200);
    Pie(dc, 230, 130, 330, 200, 330, 130, 230, 200);
    SelectObject(dc, custom);
    AngleArc(dc, 60, 260, 40, 0.0f, 270.0f);
    POINT poly[] = {{120, 220}, {200, 300}, {150, 320}, {100000, 280}};
    // Polygon takes only three points, so the point at x 100000 is not drawn; it is replaced
    // before Polyline uses all four.
    Polygon(dc, poly, 3);
    poly[3] = {100, 330};
    Polyline(dc, poly, 4);
    Polygon(dc, poly + 1, 3);
    POINT bez[] = {{220, 220}, {260, 200}, {300, 320}, {340, 240}};
    PolyBezier(dc, bez, 4);
    POINT many[] = {{10, 340}, {60, 340}, {35, 380}, {70, 340}, {120, 340}, {95, 380}};
    INT counts[] = {3, 3};
    PolyPolygon(dc, many, counts, 2);
    DWORD lineCounts[] = {3, 3};
    PolyPolyline(dc, many, lineCounts, 2);
    // One move, one line, then a three-point Bézier whose last point also closes the figure.
    BYTE types[] = {PT_MOVETO, PT_LINETO, PT_BEZIERTO, PT_BEZIERTO, PT_BEZIERTO | PT_CLOSEFIGURE};
    POINT drawn[] = {{150, 340}, {200, 340}, {220, 360}, {210, 390}, {160, 380}};
    PolyDraw(dc, drawn, types, 5);
    MoveToEx(dc, 240, 340, nullptr);
    POINT to[] = {{280, 350}, {300, 390}, {250, 380}};
    PolylineTo(dc, to, 3);
    // The same three points again, as a Bézier continuing from where the polyline ended.
    PolyBezierTo(dc, to, 3);
    ArcTo(dc, 300, 330, 360, 390, 300, 330, 360, 390);
    SetPixel(dc, 5, 395, RGB(1, 2, 3));
    SetPixelV(dc, 6, 395, RGB(4, 5, 6));
    // Three paths, stroked and filled, filled, and widened then stroked, so each path operation
    // gets its own record.
    BeginPath(dc);
    MoveToEx(dc, 20, 400, nullptr);
    LineTo(dc, 80, 420);
    LineTo(dc, 40, 460);
    CloseFigure(dc);
    EndPath(dc);
    StrokeAndFillPath(dc);
    BeginPath(dc);
    Rectangle(dc, 100, 400, 160, 460);
    EndPath(dc);
    FillPath(dc);
    BeginPath(dc);
    Ellipse(dc, 170, 400, 230, 460);
    EndPath(dc);
    WidenPath(dc);
    StrokePath(dc);
    SetArcDirection(dc, AD_CLOCKWISE);
    SetMiterLimit(dc, 4.0f, nullptr);
    SetPolyFillMode(dc, WINDING);
    SetROP2(dc, R2_NOTXORPEN);
    Rectangle(dc, 240, 400, 300, 460);
    // Returns to the copy mix after the one rectangle drawn with the other mode.
    SetROP2(dc, R2_COPYPEN);
    ExtFloodFill(dc, 15, 60, RGB(200, 0, 0), FLOODFILLBORDER);
    SelectObject(dc, GetStockObject(BLACK_PEN));
    SelectObject(dc, GetStockObject(NULL_BRUSH));
    // The stock pen and null brush frame the whole 380 x 470 drawing.
    Rectangle(dc, 0, 0, 380, 470);
    // Puts the original objects back so no created one is still selected when deleted.
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    for (HGDIOBJ o : {HGDIOBJ(dash), HGDIOBJ(wide), HGDIOBJ(custom), HGDIOBJ(hatch), HGDIOBJ(solid)})
        DeleteObject(o);
}

inline void Texts(HDC dc)
{
    // A negative height asks for character height; the second font's escapement and orientation of
    // 450 are 45 degrees in tenths.
    HFONT font = CreateFontW(-22, 0, 0, 0, FW_BOLD, TRUE, FALSE, FALSE, EASTEUROPE_CHARSET, 0, 0, 0, 0, L"Arial");
    HFONT turned = CreateFontW(18, 0, 450, 450, FW_NORMAL, FALSE, TRUE, FALSE, 0, 0, 0, 0, 0, L"Times New Roman");
    HGDIOBJ old = SelectObject(dc, font);
    SetTextColor(dc, RGB(0, 0, 128));
    SetBkColor(dc, RGB(255, 255, 200));
    SetBkMode(dc, OPAQUE);
    // 20 is the character count of the string.
    TextOutW(dc, 10, 10, L"Příliš žluťoučký kůň", 20);
    SetTextAlign(dc, TA_CENTER | TA_BASELINE);
    const wchar_t text[] = L"Kasomat 4.6";
    // One advance for each of the 11 characters.
    INT dx[11] = {14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14};
    RECT box{10, 60, 300, 100};
    ExtTextOutW(dc, 150, 90, ETO_OPAQUE | ETO_CLIPPED, &box, text, 11, dx);
    SetTextAlign(dc, TA_LEFT | TA_TOP);
    SetBkMode(dc, TRANSPARENT);
    // The ANSI variant, with no options, rectangle or spacing array.
    ExtTextOutA(dc, 10, 110, 0, nullptr, "Leden 2002", 10, nullptr);
    SelectObject(dc, turned);
    POLYTEXTW lines[2] = {{20, 200, 5, L"Jedna", 0, {0, 0, 0, 0}, nullptr},
                          {20, 240, 3, L"Dva", 0, {0, 0, 0, 0}, nullptr}};
    PolyTextOutW(dc, lines, 2);
    SetTextCharacterExtra(dc, 2);
    // 10 extra units spread over 2 break characters.
    SetTextJustification(dc, 10, 2);
    TextOutW(dc, 100, 300, L"a b c", 5);
    SelectObject(dc, old);
    DeleteObject(font);
    DeleteObject(turned);
}

inline void Bitmaps(HDC dc)
{
    // One DIB for each of the bit counts 24, 8, 1, 4 and 32.
    const Dib true24(24), grey8(8), mono(1), four(4), wide32(32);
    StretchDIBits(dc, 0, 0, 64, 64, 0, 0, 16, 16, true24.bits.data(), true24.Info(), DIB_RGB_COLORS, SRCCOPY);
    StretchDIBits(dc, 70, 0, 64, 64, 0, 0, 16, 16, grey8.bits.data(), grey8.Info(), DIB_RGB_COLORS, SRCCOPY);
    StretchDIBits(dc, 140, 0, 64, 64, 0, 0, 16, 16, mono.bits.data(), mono.Info(), DIB_RGB_COLORS, SRCCOPY);
    StretchDIBits(dc, 210, 0, 64, 64, 0, 0, 16, 16, four.bits.data(), four.Info(), DIB_RGB_COLORS, SRCINVERT);
    SetDIBitsToDevice(dc, 280, 0, 16, 16, 0, 0, 0, 16, wide32.bits.data(), wide32.Info(), DIB_RGB_COLORS);

    HDC memory = CreateCompatibleDC(dc);
    void* pixels = nullptr;
    // The section takes the 24-bit bitmap's pixels and is selected into a memory DC so the blit
    // calls have a source.
    HBITMAP section = CreateDIBSection(dc, true24.Info(), DIB_RGB_COLORS, &pixels, nullptr, 0);
    std::memcpy(pixels, true24.bits.data(), true24.bits.size());
    HGDIOBJ oldBitmap = SelectObject(memory, section);
    BitBlt(dc, 50, 70, 16, 16, memory, 0, 0, SRCCOPY);
    StretchBlt(dc, 80, 70, 48, 32, memory, 0, 0, 16, 16, SRCCOPY);
    PatBlt(dc, 140, 70, 30, 30, PATINVERT);
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 128, 0};
    AlphaBlend(dc, 180, 70, 32, 32, memory, 0, 0, 16, 16, blend);
    TransparentBlt(dc, 220, 70, 32, 32, memory, 0, 0, 16, 16, RGB(255, 255, 255));
    HBITMAP mask = CreateBitmap(16, 16, 1, 1, nullptr);
    // MAKEROP4 packs the foreground and background raster codes into one value.
    MaskBlt(dc, 260, 70, 16, 16, memory, 0, 0, mask, 0, 0, MAKEROP4(SRCCOPY, SRCAND));
    POINT corners[3] = {{300, 70}, {340, 80}, {290, 110}};
    PlgBlt(dc, corners, memory, 0, 0, 16, 16, nullptr, 0, 0);
    // Deselects the section before it becomes a pattern brush and is later deleted.
    SelectObject(memory, oldBitmap);

    // Pattern brushes: a colour bitmap, a mono bitmap and a packed DIB.
    HBRUSH pattern = CreatePatternBrush(section);
    HBITMAP monoBitmap = CreateBitmap(8, 8, 1, 1, mono.bits.data());
    HBRUSH monoPattern = CreatePatternBrush(monoBitmap);
    std::vector<uint8_t> packed(sizeof(BITMAPINFOHEADER) + 256 * 4 + grey8.bits.size());
    std::memcpy(packed.data(), &grey8.header, sizeof grey8.header);
    std::memcpy(packed.data() + sizeof grey8.header, grey8.colors, 256 * 4);
    std::memcpy(packed.data() + sizeof grey8.header + 256 * 4, grey8.bits.data(), grey8.bits.size());
    HBRUSH dibPattern = CreateDIBPatternBrushPt(packed.data(), DIB_RGB_COLORS);
    RECT r{0, 120, 60, 180};
    FillRect(dc, &r, pattern);
    r = {70, 120, 130, 180};
    FillRect(dc, &r, monoPattern);
    r = {140, 120, 200, 180};
    FillRect(dc, &r, dibPattern);

    // Channels are 16 bits, so 0xFF00 puts full intensity in the high byte.
    TRIVERTEX v[4] = {{210, 120, 0xFF00, 0, 0, 0},
                      {270, 180, 0, 0, 0xFF00, 0},
                      {280, 120, 0, 0xFF00, 0, 0},
                      {340, 180, 0xFF00, 0xFF00, 0, 0}};
    GRADIENT_RECT gr{0, 1};
    // A horizontal rectangle between vertices 0 and 1.
    GradientFill(dc, v, 2, &gr, 1, GRADIENT_FILL_RECT_H);
    GRADIENT_TRIANGLE tri{1, 2, 3};
    // A triangle over vertices 1, 2 and 3 of the four.
    GradientFill(dc, v, 4, &tri, 1, GRADIENT_FILL_TRIANGLE);

    for (HGDIOBJ o : {HGDIOBJ(pattern), HGDIOBJ(monoPattern), HGDIOBJ(dibPattern), HGDIOBJ(monoBitmap), HGDIOBJ(mask),
                      HGDIOBJ(section)})
        DeleteObject(o);
    DeleteDC(memory);
}

inline void Mapping(HDC dc)
{
    // Each SaveDC is undone by RestoreDC(dc, -1), so the mapping and the world transform stay
    // inside their blocks and later records use the default state.
    SaveDC(dc);
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, 1000, 1000, nullptr);
    SetViewportExtEx(dc, 400, 400, nullptr);
    SetWindowOrgEx(dc, -50, -50, nullptr);
    // Multiplies both viewport extents by 3/4; scaling the window by 1/1 changes nothing but is
    // still recorded.
    ScaleViewportExtEx(dc, 3, 4, 3, 4, nullptr);
    ScaleWindowExtEx(dc, 1, 1, 1, 1, nullptr);
    Rectangle(dc, 0, 0, 500, 500);
    RestoreDC(dc, -1);
    SaveDC(dc);
    SetGraphicsMode(dc, GM_ADVANCED);
    // A rotation with cosine 0.8 and sine 0.6, moved by (200, 20); the 1.5 scale is then
    // multiplied in on the left.
    XFORM turn{0.8f, 0.6f, -0.6f, 0.8f, 200.0f, 20.0f};
    SetWorldTransform(dc, &turn);
    XFORM scale{1.5f, 0, 0, 1.5f, 0, 0};
    ModifyWorldTransform(dc, &scale, MWT_LEFTMULTIPLY);
    Ellipse(dc, 0, 0, 60, 40);
    ModifyWorldTransform(dc, nullptr, MWT_IDENTITY);
    RestoreDC(dc, -1);
    SetBrushOrgEx(dc, 3, 3, nullptr);
    SetStretchBltMode(dc, HALFTONE);
    SetMapperFlags(dc, 1);
    SetLayout(dc, 0);
    // Clips to the drawing area with a 20 x 20 hole excluded.
    IntersectClipRect(dc, 0, 0, 370, 470);
    ExcludeClipRect(dc, 100, 100, 120, 120);
    HRGN round = CreateEllipticRgn(10, 200, 150, 300);
    HRGN square = CreateRectRgn(160, 200, 260, 300);
    HBRUSH brush = CreateSolidBrush(RGB(10, 150, 200));
    FillRgn(dc, round, brush);
    FrameRgn(dc, square, brush, 3, 3);
    InvertRgn(dc, square);
    PaintRgn(dc, round);
    SelectClipRgn(dc, round);
    // Shifts the clip region by (5, 5); selecting null afterwards removes the clip.
    OffsetClipRgn(dc, 5, 5);
    Rectangle(dc, 0, 190, 300, 310);
    SelectClipRgn(dc, nullptr);
    // Laid out as LOGPALETTE with four entries, version 0x300.
    struct {
        WORD version, count;
        PALETTEENTRY entries[4];
    } pal{0x300, 4, {{255, 0, 0, 0}, {0, 255, 0, 0}, {0, 0, 255, 0}, {9, 9, 9, 0}}};
    HPALETTE palette = CreatePalette(reinterpret_cast<LOGPALETTE*>(&pal));
    HPALETTE oldPalette = SelectPalette(dc, palette, FALSE);
    RealizePalette(dc);
    PALETTEENTRY more{1, 2, 3, 0};
    // Palette edits after selection, so their records follow the selection.
    SetPaletteEntries(palette, 1, 1, &more);
    ResizePalette(palette, 8);
    SelectPalette(dc, oldPalette, FALSE);
    const char comment[] = "Kasomat";
    GdiComment(dc, sizeof comment, reinterpret_cast<const BYTE*>(comment));
    SetICMMode(dc, ICM_OFF);
    DeleteObject(palette);
    DeleteObject(brush);
    DeleteObject(round);
    DeleteObject(square);
}

inline std::vector<uint8_t> RecordEmf(void (*draw)(HDC))
{
    // Hundredths of a millimetre: 100 x 125 mm.
    const RECT frame{0, 0, 10000, 12500}; // 0.01 mm
    // Two strings separated by a zero; the literal's own terminator adds the second zero that ends
    // the list.
    HDC dc = CreateEnhMetaFileW(nullptr, nullptr, &frame, L"Kasomat\0obrázek\0");
    draw(dc);
    return Bits(CloseEnhMetaFile(dc));
}

// A Windows metafile of the same drawing, behind a placeable header: 380 x 470 units at 96 units an inch.
inline std::vector<uint8_t> RecordWmf(void (*draw)(HDC))
{
    HDC dc = CreateMetaFileW(nullptr);
    // Window extent 380 x 470 matches the bounding box the placeable header declares.
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowOrgEx(dc, 0, 0, nullptr);
    SetWindowExtEx(dc, 380, 470, nullptr);
    draw(dc);
    HMETAFILE h = CloseMetaFile(dc);
    // Asks for the size with a null buffer, then copies the bits.
    std::vector<uint8_t> wmf(GetMetaFileBitsEx(h, 0, nullptr));
    GetMetaFileBitsEx(h, static_cast<UINT>(wmf.size()), wmf.data());
    DeleteMetaFile(h);
    // The key as two 16-bit halves, low half first, then handle 0, box 0,0,380,470, 96 units an
    // inch, two reserved words and the checksum.
    uint16_t header[11] = {0xCDD7, 0x9AC6, 0, 0, 0, 380, 470, 96, 0, 0, 0};
    // The checksum is the XOR of the first ten words.
    for (int i = 0; i < 10; ++i)
        header[10] ^= header[i];
    std::vector<uint8_t> bytes(22);
    // Copies the words as they lie in memory; on this little-endian platform that is the file's
    // byte order.
    std::memcpy(bytes.data(), header, 22);
    bytes.insert(bytes.end(), wmf.begin(), wmf.end());
    return bytes;
}

inline std::vector<Picture> Recorded()
{
    // One enhanced and one Windows metafile for each of the four drawings: 8 pictures, enhanced
    // first.
    std::vector<Picture> pictures;
    const struct {
        const char* name;
        void (*draw)(HDC);
    } drawings[] = {{"shapes", Shapes}, {"texts", Texts}, {"bitmaps", Bitmaps}, {"mapping", Mapping}};
    for (const auto& d : drawings) {
        pictures.push_back({std::string(d.name), "emf", RecordEmf(d.draw)});
        pictures.push_back({std::string(d.name), "wmf", RecordWmf(d.draw)});
    }
    return pictures;
}

// Damaged copies: `count` per picture, each with one to four bytes changed (or a 16- or 32-bit field set to an
// extreme value), the same every run.
inline std::vector<Picture> Damaged(const std::vector<Picture>& pictures, int count, uint32_t seed = 20020101)
{
    std::vector<Picture> damaged;
    uint32_t state = seed;
    auto next = [&state] {
        // A 32-bit linear congruential step; unsigned wrap-around modulo 2^32 is part of the
        // arithmetic.
        state = state * 1664525u + 1013904223u;
        // Drops the low 8 bits, which cycle quickly in such a generator, keeping 24.
        return state >> 8;
    };
    for (const Picture& p : pictures) {
        for (int i = 0; i < count; ++i) {
            // Named after its source with the index, as "shapes-0", keeping the extension.
            Picture d{p.name + "-" + std::to_string(i), p.extension, p.bytes};
            const size_t size = d.bytes.size();
            // About one copy in three.
            if (next() % 3 == 0) {
                // A field set to an extreme: most sizes, counts and indexes are 16 or 32 bits on an even offset.
                static const uint32_t extremes[] = {0, 1, 0xFFFF, 0x7FFF, 0x8000, 0xFFFFFFFF, 0x7FFFFFFF, 0x10000};
                const uint32_t value = extremes[next() % 8];
                // An even offset below size; each picture must hold at least two bytes, as size /
                // 2 is the modulus.
                const size_t at = (next() % (size / 2)) * 2;
                const size_t width = next() % 2 ? 4 : 2;
                // Two or four bytes; those past the end are skipped.
                for (size_t b = 0; b < width && at + b < size; ++b)
                    d.bytes[at + b] = static_cast<uint8_t>(value >> (8 * b));
            } else {
                // One to four bytes at random positions, which may repeat.
                const int bytes = 1 + static_cast<int>(next() % 4);
                for (int b = 0; b < bytes; ++b)
                    d.bytes[next() % size] = static_cast<uint8_t>(next());
            }
            damaged.push_back(std::move(d));
        }
    }
    return damaged;
}

} // namespace metafile_pictures
