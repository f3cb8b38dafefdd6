// TMetafile over HENHMETAFILE; Windows metafiles are converted on loading and on saving.
#include "platform/graphics/metafile.h"

#include "platform/graphics/byte_order.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/graphics_texts.h"
#include "platform/graphics/metafile_format.h"
#include "platform/rtl/exceptions.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

IMPLEMENT_CLASS(TMetafile)

namespace {

constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;
// Eleven 16-bit words of the placeable header written before a Windows metafile.
constexpr size_t kPlaceableSize = 22;
// What one drawing of a picture may take; the rest of its records are left out.
constexpr ULONGLONG kDrawMilliseconds = 3000;

[[noreturn]] void NotValid()
{
    throw EInvalidGraphic(GraphicsText::MetafileNotValid);
}

// A metafile the system holds (converted from a WMF, or another program's on the clipboard), read as a file
// would be; the handle is deleted when it is refused.
void CheckHandle(HENHMETAFILE h)
{
    // A first call with no buffer asks for the size, and the copy must return exactly that size.
    // On refusal, here or by the layout check, the handle is deleted, so after a throw the caller
    // must not touch it.
    const UINT size = GetEnhMetaFileBits(h, 0, nullptr);
    std::vector<uint8_t> bits(size);
    if (size == 0 || GetEnhMetaFileBits(h, size, bits.data()) != size) {
        DeleteEnhMetaFile(h);
        NotValid();
    }
    try {
        ReadMetafileLayout(bits.data(), bits.size());
    } catch (...) {
        DeleteEnhMetaFile(h);
        throw;
    }
}

// Playing with every record measured first against the device's mapping at that moment: a shape or text that
// would cover more of the device than any screen is left out, and so is whatever comes after the time a
// picture may take.
struct TGuardedPlay {
    // Measures each record and supplies the pen width and font height used to size shapes and
    // text.
    TEmfPlayCheck check;
    ULONGLONG deadline;
    uint32_t played = 0;
    uint32_t skipped = 0;
    bool cut = false;
};

// All four corners go through the DC's current mapping, since a rotated or sheared transform can
// move any of them. The result is the larger device-space side, or INT64_MAX when mapping fails so
// that the record counts as too big.
int64_t DeviceSpan(HDC dc, int64_t left, int64_t top, int64_t right, int64_t bottom, int64_t* height = nullptr)
{
    POINT p[4] = {{static_cast<LONG>(left), static_cast<LONG>(top)},
                  {static_cast<LONG>(right), static_cast<LONG>(top)},
                  {static_cast<LONG>(left), static_cast<LONG>(bottom)},
                  {static_cast<LONG>(right), static_cast<LONG>(bottom)}};
    if (!LPtoDP(dc, p, 4))
        return INT64_MAX;
    int64_t minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (const POINT& q : p) {
        minX = std::min<int64_t>(minX, q.x);
        maxX = std::max<int64_t>(maxX, q.x);
        minY = std::min<int64_t>(minY, q.y);
        maxY = std::max<int64_t>(maxY, q.y);
    }
    if (height)
        *height = maxY - minY;
    return std::max(maxX - minX, maxY - minY);
}

int CALLBACK PlayRecord(HDC dc, HANDLETABLE* table, const ENHMETARECORD* record, int objects, LPARAM data)
{
    auto& play = *reinterpret_cast<TGuardedPlay*>(data);
    // Returning FALSE ends EnumEnhMetaFile; cut records that the record cap or the time limit
    // stopped the picture.
    if (play.played + play.skipped >= MetafileLimits::kMaxRecords || GetTickCount64() > play.deadline) {
        play.cut = true;
        return FALSE;
    }
    const TEmfRecordExtent e = play.check.Measure(reinterpret_cast<const uint8_t*>(record), record->nSize);
    bool fits = true;
    if (e.kind == TEmfRecordExtent::Shape) {
        // The box grows by half the pen width plus one on each side: a box from 0 to 100 with a
        // 10-unit pen is checked from -6 to 106.
        const int64_t pen = play.check.PenWidth() / 2 + 1;
        fits = DeviceSpan(dc, e.left - pen, e.top - pen, e.right + pen, e.bottom + pen) <=
               MetafileLimits::kMaxDeviceExtent;
    } else if (e.kind == TEmfRecordExtent::Text) {
        const int64_t h = play.check.FontHeight();
        // Text is checked at its anchor point and by an h×h square for the font, so a font
        // enlarged by the mapping counts at its device height.
        fits = DeviceSpan(dc, e.left, e.top, e.left, e.top) <= MetafileLimits::kMaxDeviceExtent &&
               DeviceSpan(dc, 0, 0, h, h) <= MetafileLimits::kMaxDeviceFontHeight;
    }
    // Records that are neither shape nor text always play; a skipped record returns TRUE so the
    // rest of the picture still plays.
    if (!fits) {
        ++play.skipped;
        return TRUE;
    }
    ++play.played;
    PlayEnhMetaFileRecord(dc, table, record, static_cast<UINT>(objects));
    return TRUE;
}

struct ScreenMetrics {
    int ppiX, ppiY, horzRes, vertRes, horzSize, vertSize;
};

ScreenMetrics Screen()
{
    HDC dc = GetDC(nullptr);
    ScreenMetrics m{GetDeviceCaps(dc, LOGPIXELSX), GetDeviceCaps(dc, LOGPIXELSY), GetDeviceCaps(dc, HORZRES),
                    GetDeviceCaps(dc, VERTRES),    GetDeviceCaps(dc, HORZSIZE),   GetDeviceCaps(dc, VERTSIZE)};
    ReleaseDC(nullptr, dc);
    // A DC reporting no resolution is taken as 96 ppi, so later divisions by ppi never divide by
    // zero.
    if (m.ppiX <= 0)
        m.ppiX = 96;
    if (m.ppiY <= 0)
        m.ppiY = 96;
    return m;
}

} // namespace

TMetafile::TMetafile() = default;

TMetafile::~TMetafile()
{
    if (handle_)
        DeleteEnhMetaFile(handle_);
}

// Takes ownership of h and deletes a different previous handle. rclFrame is in hundredths of a
// millimetre, so a frame 2540 wide is one inch, 96 pixels at 96 ppi; the header starts zeroed, so
// a failed read leaves every size 0.
void TMetafile::Adopt(HENHMETAFILE h)
{
    if (handle_ && handle_ != h)
        DeleteEnhMetaFile(handle_);
    handle_ = h;
    width_ = height_ = mmWidth_ = mmHeight_ = 0;
    if (h) {
        ENHMETAHEADER header{};
        GetEnhMetaFileHeader(h, sizeof header, &header);
        mmWidth_ = header.rclFrame.right - header.rclFrame.left;
        mmHeight_ = header.rclFrame.bottom - header.rclFrame.top;
        const ScreenMetrics m = Screen();
        width_ = MulDiv(mmWidth_, m.ppiX, 2540);
        height_ = MulDiv(mmHeight_, m.ppiY, 2540);
    }
}

void TMetafile::SetHandle(HENHMETAFILE Value)
{
    // The early return keeps Adopt from being handed the handle it already owns; a new handle
    // carries no placeable resolution, so inch_ is cleared.
    if (Value == handle_ && Value)
        return;
    Adopt(Value);
    inch_ = 0;
    Changed(this);
}

HENHMETAFILE TMetafile::ReleaseHandle()
{
    HENHMETAFILE h = handle_;
    handle_ = nullptr;
    width_ = height_ = mmWidth_ = mmHeight_ = 0;
    return h;
}

// Changes only the reported size and the millimetre size used when saving; the picture is not
// altered. At 96 ppi, 96 pixels give 2540.
void TMetafile::SetWidth(int Value)
{
    if (Value == width_ || Value < 0)
        return;
    width_ = Value;
    mmWidth_ = MulDiv(Value, 2540, Screen().ppiX);
    Changed(this);
}

void TMetafile::SetHeight(int Value)
{
    if (Value == height_ || Value < 0)
        return;
    height_ = Value;
    mmHeight_ = MulDiv(Value, 2540, Screen().ppiY);
    Changed(this);
}

void TMetafile::Assign(const TPersistent* Source)
{
    if (!Source) {
        SetHandle(nullptr);
        return;
    }
    if (auto* m = dynamic_cast<const TMetafile*>(Source)) {
        if (m == this)
            return;
        // Each object owns its own copy of the handle. The sizes are copied after Adopt, which
        // recomputes them from the frame and would lose a size set through SetWidth or SetHeight.
        Adopt(m->handle_ ? CopyEnhMetaFileW(m->handle_, nullptr) : nullptr);
        width_ = m->width_;
        height_ = m->height_;
        mmWidth_ = m->mmWidth_;
        mmHeight_ = m->mmHeight_;
        inch_ = m->inch_;
        enhanced_ = m->enhanced_;
        Changed(this);
        return;
    }
    TGraphic::Assign(Source);
}

void TMetafile::LoadFromStream(TStream& Stream)
{
    const int64_t available = Stream.Size() - Stream.Position();
    // Fewer than 18 bytes cannot be a metafile, and the byte cap is checked before anything is
    // read.
    if (available < 18)
        throw EInvalidGraphic(GraphicsText::MetafileRefused(GraphicsText::NotMetafile));
    if (static_cast<uint64_t>(available) > MetafileLimits::kMaxBytes)
        throw EInvalidGraphic(
            GraphicsText::MetafileRefused(GraphicsText::MetafileTooBig(MetafileLimits::kMaxBytes / (1024 * 1024))));
    std::vector<uint8_t> data(static_cast<size_t>(available));
    Stream.ReadBuffer(data.data(), available);

    // The system's player trusts what it is given: nothing reaches it unread.
    const TMetafileLayout layout = ReadMetafileLayout(data.data(), data.size());
    HENHMETAFILE h = nullptr;
    int bboxW = 0, bboxH = 0;
    if (layout.enhanced) {
        h = SetEnhMetaFileBits(static_cast<UINT>(layout.size), data.data());
    } else {
        METAFILEPICT pict{};
        if (layout.inch) {
            bboxW = layout.right - layout.left;
            bboxH = layout.bottom - layout.top;
            pict.mm = MM_ANISOTROPIC;
            // The placeable box is in units of layout.inch and the system wants hundredths of a
            // millimetre, so a box 1440 wide at 1440 per inch becomes 2540. Without a placeable
            // header no picture size is passed.
            pict.xExt = MulDiv(bboxW, 2540, layout.inch);
            pict.yExt = MulDiv(bboxH, 2540, layout.inch);
        }
        h = SetWinMetaFileBits(static_cast<UINT>(layout.size), data.data() + layout.offset, nullptr,
                               layout.inch ? &pict : nullptr);
        // The conversion wrote an enhanced metafile of its own: it is read as strictly as a file.
        if (h)
            CheckHandle(h);
    }
    if (!h)
        NotValid();
    Adopt(h);
    enhanced_ = layout.enhanced;
    inch_ = layout.inch;
    // With a placeable header, the box replaces the frame-based sizes from Adopt: 1440 units at
    // 1440 per inch and 96 ppi give 96 pixels.
    if (inch_) {
        const ScreenMetrics m = Screen();
        width_ = MulDiv(bboxW, m.ppiX, inch_);
        height_ = MulDiv(bboxH, m.ppiY, inch_);
        mmWidth_ = MulDiv(bboxW, 2540, inch_);
        mmHeight_ = MulDiv(bboxH, 2540, inch_);
    }
    Changed(this);
}

void TMetafile::SaveToStream(TStream& Stream)
{
    if (!handle_)
        return;
    if (enhanced_) {
        const UINT size = GetEnhMetaFileBits(handle_, 0, nullptr);
        std::vector<uint8_t> data(size);
        if (size == 0 || GetEnhMetaFileBits(handle_, size, data.data()) != size)
            NotValid();
        Stream.WriteBuffer(data.data(), size);
        return;
    }
    // A picture loaded from a Windows metafile is saved as one again, converted with the screen as
    // reference and preceded by the placeable header.
    HDC ref = GetDC(nullptr);
    const UINT size = GetWinMetaFileBits(handle_, 0, nullptr, MM_ANISOTROPIC, ref);
    std::vector<uint8_t> data(size);
    const UINT got = size ? GetWinMetaFileBits(handle_, size, data.data(), MM_ANISOTROPIC, ref) : 0;
    ReleaseDC(nullptr, ref);
    if (got == 0)
        NotValid();
    // The placeable header: the picture's box in units of Inch, and a checksum of its first ten words.
    const int inch = inch_ ? inch_ : 1440;
    uint16_t header[11] = {};
    const uint32_t key = kPlaceableKey;
    std::memcpy(header, &key, 4);
    // Words 0 and 1 hold the key, words 3 and 4 stay zero, and 5 and 6 are the width and height in
    // units of inch (2540 at 1440 per inch gives 1440); inch falls back to 1440 when the picture
    // had none, and word 10 is the XOR of words 0 to 9.
    header[5] = static_cast<uint16_t>(MulDiv(mmWidth_, inch, 2540));
    header[6] = static_cast<uint16_t>(MulDiv(mmHeight_, inch, 2540));
    header[7] = static_cast<uint16_t>(inch);
    uint16_t sum = 0;
    for (int i = 0; i < 10; ++i)
        sum ^= header[i];
    header[10] = sum;
    Stream.WriteBuffer(header, kPlaceableSize);
    Stream.WriteBuffer(data.data(), got);
}

void TMetafile::LoadFromClipboardFormat(UINT Format, HANDLE Data, HPALETTE Palette)
{
    if (Format != CF_ENHMETAFILE || !Data)
        NotValid();
    // A copy is checked and kept, so the clipboard's own handle is never deleted; CheckHandle
    // deletes the copy when it refuses it.
    HENHMETAFILE copy = CopyEnhMetaFileW(static_cast<HENHMETAFILE>(Data), nullptr);
    if (!copy)
        NotValid();
    CheckHandle(copy);
    SetHandle(copy);
}

void TMetafile::SaveToClipboardFormat(UINT& Format, HANDLE& Data, HPALETTE& Palette)
{
    if (!handle_)
        NotValid();
    Format = CF_ENHMETAFILE;
    Data = CopyEnhMetaFileW(handle_, nullptr);
    Palette = nullptr;
}

void TMetafile::Draw(TCanvas* ACanvas, const TRect& Rect)
{
    if (!handle_)
        return;
    const RECT r{Rect.Left, Rect.Top, Rect.Right, Rect.Bottom};
    ENHMETAHEADER header{};
    GetEnhMetaFileHeader(handle_, sizeof header, &header);
    // The checker gets the header's object count, and the deadline is fixed once for the whole
    // drawing.
    TGuardedPlay play{TEmfPlayCheck(static_cast<uint16_t>(header.nHandles)), GetTickCount64() + kDrawMilliseconds};
    EnumEnhMetaFile(ACanvas->Handle(), handle_, PlayRecord, &play, &r);
    // What the last drawing left out or cut short is kept for callers to inspect.
    lastSkipped_ = play.skipped;
    lastCut_ = play.cut;
}
