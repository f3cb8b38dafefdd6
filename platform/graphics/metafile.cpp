// TMetafile over HENHMETAFILE; Windows metafiles are converted on loading and on saving.
#include "platform/graphics/metafile.h"

#include "platform/graphics/byte_order.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/graphics_texts.h"
#include "platform/rtl/exceptions.h"

#include <cstring>
#include <vector>

IMPLEMENT_CLASS(TMetafile)

namespace {

constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr size_t kPlaceableSize = 22;

[[noreturn]] void NotValid()
{
    throw EInvalidGraphic(GraphicsText::MetafileNotValid);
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
    if (available < 18 || available > 0x7FFFFFFF)
        NotValid();
    std::vector<uint8_t> data(static_cast<size_t>(available));
    Stream.ReadBuffer(data.data(), available);

    HENHMETAFILE h = nullptr;
    bool enhanced = false;
    int inch = 0, bboxW = 0, bboxH = 0;
    if (data.size() >= 88 && Get32(data.data()) == EMR_HEADER && Get32(data.data() + 40) == ENHMETA_SIGNATURE) {
        const uint32_t declared = Get32(data.data() + 48); // nBytes
        if (declared < 88 || declared > data.size())
            NotValid();
        h = SetEnhMetaFileBits(declared, data.data());
        enhanced = true;
    } else {
        size_t offset = 0;
        METAFILEPICT pict{};
        if (Get32(data.data()) == kPlaceableKey) {
            if (data.size() < kPlaceableSize + 18)
                NotValid();
            const auto left = static_cast<int16_t>(Get16(&data[6])), top = static_cast<int16_t>(Get16(&data[8]));
            const auto right = static_cast<int16_t>(Get16(&data[10])), bottom = static_cast<int16_t>(Get16(&data[12]));
            inch = Get16(&data[14]);
            bboxW = right - left;
            bboxH = bottom - top;
            if (inch == 0 || bboxW <= 0 || bboxH <= 0)
                NotValid();
            pict.mm = MM_ANISOTROPIC;
            pict.xExt = MulDiv(bboxW, 2540, inch);
            pict.yExt = MulDiv(bboxH, 2540, inch);
            offset = kPlaceableSize;
        }
        // METAHEADER: type 1 or 2, header size 9 words, version 0x100 or 0x300, size in words.
        const uint8_t* wmf = data.data() + offset;
        const size_t wmfSize = data.size() - offset;
        const uint16_t type = Get16(wmf), words = Get16(wmf + 2), version = Get16(wmf + 4);
        const uint64_t declared = uint64_t(Get32(wmf + 6)) * 2;
        if ((type != 1 && type != 2) || words != 9 || (version != 0x100 && version != 0x300) || declared < 18 ||
            declared > wmfSize)
            NotValid();
        h = SetWinMetaFileBits(static_cast<UINT>(declared), wmf, nullptr, offset ? &pict : nullptr);
    }
    if (!h)
        NotValid();
    Adopt(h);
    enhanced_ = enhanced;
    inch_ = inch;
    if (inch) {
        const ScreenMetrics m = Screen();
        width_ = MulDiv(bboxW, m.ppiX, inch);
        height_ = MulDiv(bboxH, m.ppiY, inch);
        mmWidth_ = MulDiv(bboxW, 2540, inch);
        mmHeight_ = MulDiv(bboxH, 2540, inch);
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
    HENHMETAFILE copy = CopyEnhMetaFileW(static_cast<HENHMETAFILE>(Data), nullptr);
    if (!copy)
        NotValid();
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
    PlayEnhMetaFile(ACanvas->Handle(), handle_, &r);
}
