// TIcon over HICON and the ICO codec.
#include "platform/graphics/icon.h"

#include "platform/graphics/bitmap.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/graphics_texts.h"
#include "platform/graphics/ico_codec.h"
#include "platform/rtl/exceptions.h"

#include <algorithm>
#include <cstring>

IMPLEMENT_CLASS(TIcon)

namespace {
[[noreturn]] void NotValid()
{
    throw EInvalidGraphic(GraphicsText::IconNotValid);
}

// Colour depth of the screen as bits per pixel times planes, passed with the wanted size to choose
// among the images of one ICO; when no screen DC is available it answers 32.
int DisplayBits()
{
    HDC dc = GetDC(nullptr);
    const int bits = dc ? GetDeviceCaps(dc, BITSPIXEL) * GetDeviceCaps(dc, PLANES) : 32;
    if (dc)
        ReleaseDC(nullptr, dc);
    return bits;
}
} // namespace

TIcon::TIcon()
{
    transparent_ = true;
}

TIcon::~TIcon()
{
    FreeHandle();
}

void TIcon::FreeHandle()
{
    if (handle_)
        DestroyIcon(handle_);
    handle_ = nullptr;
}

void TIcon::SetWidth(int)
{
    throw EInvalidGraphicOperation("Cannot change the size of an icon");
}

void TIcon::SetHeight(int)
{
    throw EInvalidGraphicOperation("Cannot change the size of an icon");
}

// The handle is made lazily from data_: the image is chosen by the size given to SetRequestedSize
// (the system's large icon size where that is 0) and the display depth, and width_ and height_
// take the chosen entry's size. With no data_ it returns whatever handle_ holds, possibly null.
HICON TIcon::Handle()
{
    if (!handle_ && !data_.empty()) {
        const IconDirectory dir = ReadIconDirectory(data_.data(), data_.size());
        const int w = wantWidth_ ? wantWidth_ : GetSystemMetrics(SM_CXICON);
        const int h = wantHeight_ ? wantHeight_ : GetSystemMetrics(SM_CYICON);
        const IconEntry& e = dir.entries[PickIconEntry(dir, w, h, DisplayBits())];
        handle_ = CreateIconFromResourceEx(const_cast<uint8_t*>(data_.data() + e.offset), static_cast<DWORD>(e.size),
                                           TRUE, 0x00030000, e.width, e.height, LR_DEFAULTCOLOR);
        if (!handle_)
            NotValid();
        width_ = e.width;
        height_ = e.height;
    }
    return handle_;
}

// The icon owns Value from here and destroys its old handle, which is why the handle already held
// returns early instead of being destroyed. Any kept stream is dropped, so a later save writes one
// image built from the handle.
void TIcon::SetHandle(HICON Value)
{
    if (Value == handle_ && Value)
        return;
    FreeHandle();
    data_.clear();
    width_ = height_ = 0;
    handle_ = Value;
    if (Value) {
        ICONINFO info{};
        if (!GetIconInfo(Value, &info))
            NotValid();
        BITMAP bm{};
        // GetIconInfo returns new bitmaps that must be deleted here. The mask gives the size; with
        // no colour bitmap it holds the AND and XOR halves stacked, so a 32×64 mask is a 32×32
        // icon.
        GetObjectW(info.hbmMask, sizeof bm, &bm);
        width_ = bm.bmWidth;
        height_ = info.hbmColor ? bm.bmHeight : bm.bmHeight / 2;
        if (info.hbmColor)
            DeleteObject(info.hbmColor);
        if (info.hbmMask)
            DeleteObject(info.hbmMask);
    }
    Changed(this);
}

// The caller owns the returned handle. A stream is built from it first when none is kept, so the
// picture remains and Handle() can make a new HICON from data_.
HICON TIcon::ReleaseHandle()
{
    if (!handle_)
        return nullptr;
    if (data_.empty())
        data_ = StreamFromHandle(); // the picture stays
    HICON h = handle_;
    handle_ = nullptr;
    return h;
}

void TIcon::Assign(const TPersistent* Source)
{
    if (!Source) {
        SetHandle(nullptr);
        return;
    }
    // Copying data_ is enough when the source has it, since Handle() rebuilds the HICON on demand;
    // only a handle-only source needs CopyIcon, so each object owns its own handle. The self check
    // keeps FreeHandle from destroying what is about to be copied.
    if (auto* i = dynamic_cast<const TIcon*>(Source)) {
        if (i == this)
            return;
        FreeHandle();
        data_ = i->data_;
        width_ = i->width_;
        height_ = i->height_;
        wantWidth_ = i->wantWidth_;
        wantHeight_ = i->wantHeight_;
        if (data_.empty() && i->handle_)
            handle_ = CopyIcon(i->handle_);
        Changed(this);
        return;
    }
    TGraphic::Assign(Source);
}

void TIcon::LoadFromStream(TStream& Stream)
{
    const int64_t start = Stream.Position();
    const int64_t available = Stream.Size() - start;
    // The directory says how far the icon reaches; the checks of the codec run on exactly those bytes.
    uint8_t head[6];
    if (available < 6)
        NotValid();
    Stream.ReadBuffer(head, 6);
    // Bytes 4 and 5 hold the little-endian image count; each directory entry after the 6-byte
    // header is 16 bytes.
    const size_t count = head[4] | (head[5] << 8);
    if (available < static_cast<int64_t>(6 + 16 * count)) {
        Stream.SetPosition(start);
        NotValid();
    }
    std::vector<uint8_t> entries(16 * count);
    if (count)
        Stream.ReadBuffer(entries.data(), static_cast<int64_t>(entries.size()));
    size_t end = 6 + 16 * count;
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* e = entries.data() + 16 * i;
        uint32_t size, offset;
        std::memcpy(&size, e + 8, 4);
        std::memcpy(&offset, e + 12, 4);
        // Each entry's 32-bit size at byte 8 and offset at byte 12 tell where its image ends,
        // summed in 64 bits and capped so the sum cannot wrap. For one entry of size 744 at offset
        // 22, end is 766 and exactly 766 bytes are read, leaving the stream just past the icon.
        end = std::max<size_t>(end, static_cast<size_t>(std::min<uint64_t>(uint64_t(size) + offset, UINT32_MAX)));
    }
    if (static_cast<int64_t>(end) > available) {
        Stream.SetPosition(start);
        NotValid();
    }
    std::vector<uint8_t> data(end);
    std::memcpy(data.data(), head, 6);
    std::memcpy(data.data() + 6, entries.data(), entries.size());
    Stream.ReadBuffer(data.data() + 6 + entries.size(), static_cast<int64_t>(end - 6 - entries.size()));
    try {
        // The whole buffer goes through the codec's directory check and only type 1 is accepted; a
        // throw from either puts the stream back where reading began before it propagates.
        const IconDirectory dir = ReadIconDirectory(data.data(), data.size());
        if (dir.type != 1)
            NotValid();
    } catch (...) {
        Stream.SetPosition(start);
        throw;
    }
    FreeHandle();
    data_ = std::move(data);
    Handle(); // a picture that the system refuses fails here, at loading
    Changed(this);
}

// Builds a one-image ICO file from the live handle. The TBitmap objects take over the bitmaps from
// GetIconInfo, so each field is cleared as it is handed over and the catch block deletes only the
// bitmaps not yet taken.
std::vector<uint8_t> TIcon::StreamFromHandle() const
{
    ICONINFO info{};
    if (!handle_ || !GetIconInfo(handle_, &info))
        NotValid();
    TBitmap color, mask;
    IconImage image;
    try {
        if (info.hbmColor) {
            color.SetHandle(info.hbmColor);
            info.hbmColor = nullptr;
            mask.SetHandle(info.hbmMask);
            info.hbmMask = nullptr;
            image.color = color.ToDib();
            image.mask = mask.ToDib();
        } else {
            // A monochrome icon: one bitmap of double height, the AND mask above the XOR image.
            mask.SetHandle(info.hbmMask);
            info.hbmMask = nullptr;
            const DibImage both = mask.ToDib();
            const int h = both.height / 2;
            DibImage top = both, bottom = both;
            top.height = bottom.height = h;
            const size_t half = both.RowBytes() * static_cast<size_t>(h);
            // Rows are bottom-up: the lower half of the buffer is the lower (XOR) picture.
            bottom.bits.assign(both.bits.begin(), both.bits.begin() + static_cast<std::ptrdiff_t>(half));
            top.bits.assign(both.bits.begin() + static_cast<std::ptrdiff_t>(half), both.bits.end());
            image.color = bottom;
            image.mask = top;
        }
    } catch (...) {
        if (info.hbmColor)
            DeleteObject(info.hbmColor);
        if (info.hbmMask)
            DeleteObject(info.hbmMask);
        throw;
    }
    image.mask.colors = {0x000000, 0xFFFFFF};
    return WriteIconFile({WriteIconImage(image)});
}

void TIcon::SaveToStream(TStream& Stream)
{
    if (Empty())
        return;
    const std::vector<uint8_t> data = data_.empty() ? StreamFromHandle() : data_;
    Stream.WriteBuffer(data.data(), static_cast<int64_t>(data.size()));
}

void TIcon::Draw(TCanvas* ACanvas, const TRect& Rect)
{
    // Handle() may build the HICON from data_ here and throw if the system refuses it; DrawIconEx
    // stretches the icon to the rectangle and draws it through its mask.
    HICON h = Handle();
    if (!h)
        return;
    DrawIconEx(ACanvas->Handle(), Rect.Left, Rect.Top, h, Rect.Width(), Rect.Height(), 0, nullptr, DI_NORMAL);
}
