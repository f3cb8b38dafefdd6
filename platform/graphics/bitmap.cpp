// TBitmap over a DIB section (or a device-dependent bitmap), with its memory-DC canvas.
#include "platform/graphics/bitmap.h"

#include "platform/graphics/graphics_texts.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/scope_guard.h"
#include "platform/rtl/strings.h"

#include <algorithm>
#include <cstring>

// Keeps one picture either as a live GDI handle (a DIB section or a device-dependent bitmap) or as
// a dormant DibImage copy in memory, and HandleNeeded turns whichever exists into a handle on
// demand. The canvas is a TBitmapCanvas that lazily makes a memory DC with the bitmap and palette
// selected. FreeContext must run before the handle is replaced, deleted, read with GetDIBits or
// copied, and the next drawing recreates the DC. Changes of size, pixel format, monochrome or
// handle type go through Rebuild, which makes a new bitmap and blits the old pixels into it.
// Streams, resources and the clipboard pass through DibImage with FromDib and ToDib.
IMPLEMENT_CLASS(TBitmap)

// The canvas of a bitmap: a memory DC with the bitmap selected, made when first drawn on.
class TBitmapCanvas : public TCanvas {
public:
    // The bitmap is not owned here; the bitmap owns this canvas through canvas_.
    explicit TBitmapCanvas(TBitmap* bitmap) : bitmap_(bitmap) {}
    // Drops the canvas's hold on the DC so FreeContext can delete it; the next drawing calls
    // CreateHandle again.
    void Release() { SetHandle(nullptr); }

protected:
    void CreateHandle() override
    {
        // A dormant or not yet built picture is given a handle first so there is something to
        // select; an empty bitmap gets a DC with no bitmap selected.
        bitmap_->HandleNeeded();
        if (!bitmap_->dc_) {
            HDC dc = CreateCompatibleDC(nullptr);
            if (!dc)
                throw EOutOfResources(GraphicsText::OutOfSystemResources);
            // The objects displaced by these selections are kept so FreeContext can put them back
            // before deleting the DC.
            if (bitmap_->handle_)
                bitmap_->oldBitmap_ = SelectObject(dc, bitmap_->handle_);
            if (bitmap_->palette_) {
                bitmap_->oldPalette_ = SelectPalette(dc, bitmap_->palette_, TRUE);
                RealizePalette(dc);
            }
            bitmap_->dc_ = dc;
        }
        // The DC belongs to the bitmap's dc_; the canvas only borrows it.
        SetHandle(bitmap_->dc_);
    }

private:
    TBitmap* bitmap_;
};

namespace {

// pf15bit and pf16bit both give 16. Every other format, pfDevice and pfCustom included, gives 24.
int BitsOf(TPixelFormat f)
{
    switch (f) {
        case pf1bit:
            return 1;
        case pf4bit:
            return 4;
        case pf8bit:
            return 8;
        case pf15bit:
        case pf16bit:
            return 16;
        case pf32bit:
            return 32;
        default:
            return 24;
    }
}

// Maps a bit count back to a format. 16 gives pf16bit, so pf15bit does not survive the round trip,
// and unlisted counts give pfCustom.
TPixelFormat FormatOf(int bits)
{
    switch (bits) {
        case 1:
            return pf1bit;
        case 4:
            return pf4bit;
        case 8:
            return pf8bit;
        case 16:
            return pf16bit;
        case 24:
            return pf24bit;
        case 32:
            return pf32bit;
        default:
            return pfCustom;
    }
}

// The colour table of a new paletted picture: the palette's entries, or black/white, the 16 standard
// colours, or a colour cube with greys.
std::vector<uint32_t> DefaultColors(int bits, HPALETTE palette)
{
    std::vector<uint32_t> colors;
    // 2^bits entries are wanted, e.g. 16 for 4 bits.
    const size_t count = size_t(1) << bits;
    if (palette) {
        PALETTEENTRY entries[256]{};
        // At most 256 entries are read, and a smaller palette gives fewer colours than count.
        const UINT n = GetPaletteEntries(palette, 0, static_cast<UINT>(std::min<size_t>(count, 256)), entries);
        for (UINT i = 0; i < n; ++i)
            colors.push_back((entries[i].peRed << 16) | (entries[i].peGreen << 8) | entries[i].peBlue);
        // A palette with no entries falls through to the built-in tables.
        if (!colors.empty())
            return colors;
    }
    if (bits == 1)
        return {0x000000, 0xFFFFFF};
    static const uint32_t vga[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0x808080,
                                     0xC0C0C0, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
    colors.assign(vga, vga + 16);
    // For 8 bits the 16 standard colours are followed by a 6x6x6 cube in steps of 51 (0 to 255),
    // giving 232 entries.
    if (bits == 8) {
        for (int r = 0; r < 6; ++r)
            for (int g = 0; g < 6; ++g)
                for (int b = 0; b < 6; ++b)
                    colors.push_back((r * 51 << 16) | (g * 51 << 8) | b * 51);
        // The remaining 24 entries are greys i*7+8: 0x080808 for i = 0 up to 169 per channel for i
        // = 23, which makes 256 in all.
        for (int i = 0; colors.size() < 256; ++i)
            colors.push_back(static_cast<uint32_t>(i * 7 + 8) * 0x010101u);
    }
    return colors;
}

// A header followed by room for a full 256-entry colour table, so it can be cast to BITMAPINFO for
// any bit depth.
struct DibInfo {
    BITMAPINFOHEADER header;
    RGBQUAD colors[256];
};

void FillInfo(DibInfo& info, int width, int height, int bits, const std::vector<uint32_t>& colors,
              uint32_t compression = kBiRgb, const uint32_t* masks = nullptr)
{
    // Zeroing leaves unused table entries and every rgbReserved byte at 0.
    std::memset(&info, 0, sizeof info);
    info.header.biSize = sizeof(BITMAPINFOHEADER);
    info.header.biWidth = width;
    info.header.biHeight = height;
    info.header.biPlanes = 1;
    info.header.biBitCount = static_cast<WORD>(bits);
    info.header.biCompression = compression;
    // Only paletted depths report a used-colour count. An empty list gives 0, which asks GDI for
    // the full table.
    info.header.biClrUsed = static_cast<DWORD>(bits <= 8 ? colors.size() : 0);
    if (compression == kBiBitfields && masks) {
        // For bitfields the three 32-bit masks (12 bytes) sit where the colour table starts.
        std::memcpy(info.colors, masks, 12);
    } else {
        for (size_t i = 0; i < colors.size() && i < 256; ++i) {
            info.colors[i].rgbRed = static_cast<BYTE>(colors[i] >> 16);
            info.colors[i].rgbGreen = static_cast<BYTE>(colors[i] >> 8);
            info.colors[i].rgbBlue = static_cast<BYTE>(colors[i]);
        }
    }
}

HPALETTE PaletteFromColors(const std::vector<uint32_t>& colors)
{
    if (colors.empty())
        return nullptr;
    // LOGPALETTE already holds one entry, so the buffer has one spare entry, which is harmless.
    std::vector<uint8_t> buf(sizeof(LOGPALETTE) + colors.size() * sizeof(PALETTEENTRY));
    auto* pal = reinterpret_cast<LOGPALETTE*>(buf.data());
    pal->palVersion = 0x300;
    pal->palNumEntries = static_cast<WORD>(colors.size());
    for (size_t i = 0; i < colors.size(); ++i) {
        pal->palPalEntry[i].peRed = static_cast<BYTE>(colors[i] >> 16);
        pal->palPalEntry[i].peGreen = static_cast<BYTE>(colors[i] >> 8);
        pal->palPalEntry[i].peBlue = static_cast<BYTE>(colors[i]);
    }
    return CreatePalette(pal);
}

[[noreturn]] void NotValid()
{
    throw EInvalidGraphic(GraphicsText::BitmapNotValid);
}

} // namespace

TBitmap::TBitmap()
{
    transparent_ = false;
}

TBitmap::~TBitmap()
{
    // A copy of the list is walked, so a brush that removes itself during BitmapGone does not
    // disturb the loop.
    for (TBrush* b : std::vector<TBrush*>(brushUsers_))
        b->BitmapGone();
    // The image and its DC go before the palette, because FreeContext first selects the old
    // palette back out of the DC.
    FreeImage();
    if (palette_)
        DeleteObject(palette_);
}

// ---- Handles ---------------------------------------------------------------------------------------------------

void TBitmap::FreeContext()
{
    if (!dc_)
        return;
    // The canvas lets go first so it does not keep the DC that is about to be deleted.
    if (canvas_)
        static_cast<TBitmapCanvas*>(canvas_.get())->Release();
    // The original bitmap and palette are selected back so this bitmap and palette are no longer
    // held by the DC when it is deleted.
    if (oldBitmap_)
        SelectObject(dc_, oldBitmap_);
    if (oldPalette_)
        SelectPalette(dc_, oldPalette_, TRUE);
    DeleteDC(dc_);
    dc_ = nullptr;
    oldBitmap_ = nullptr;
    oldPalette_ = nullptr;
}

void TBitmap::FreeImage()
{
    // The DC is freed first because a bitmap still selected into a DC cannot be deleted. palette_
    // and the dormant copy are kept.
    FreeContext();
    if (handle_)
        DeleteObject(handle_);
    handle_ = nullptr;
    bits_ = nullptr;
}

bool TBitmap::Empty() const
{
    // Emptiness depends only on the size, so a sized bitmap with no handle yet is not empty.
    return width_ == 0 || height_ == 0;
}

void TBitmap::HandleNeeded()
{
    if (handle_)
        return;
    if (dormant_) {
        // The copy is moved out first because FromDib resets dormant_ while it still reads the
        // image's fields.
        std::unique_ptr<DibImage> image = std::move(dormant_);
        // FromDib always leaves a DIB, so a dormant device-dependent bitmap is converted back
        // afterwards.
        const TBitmapHandleType type = handleType_;
        FromDib(*image);
        if (type == bmDDB)
            SetHandleType(bmDDB);
        return;
    }
    if (Empty())
        return;
    // A size with no pixels yet is built here; a bit count of 0 (device) builds 24 bits.
    Rebuild(bitCount_ ? bitCount_ : 24, handleType_ == bmDDB, width_, height_);
}

HBITMAP TBitmap::Handle()
{
    HandleNeeded();
    // Unlike HandleNeeded, an empty bitmap raises here instead of yielding a null handle.
    if (!handle_)
        NotValid();
    return handle_;
}

void TBitmap::SetHandle(HBITMAP Value)
{
    // The same non-null handle is a no-op; null always clears.
    if (Value == handle_ && Value)
        return;
    DIBSECTION ds{};
    // GetObjectW returns the bytes written: the full DIBSECTION for a DIB section, less for a
    // device-dependent bitmap, and 0 for a handle that is not valid.
    const int got = Value ? GetObjectW(Value, sizeof ds, &ds) : 0;
    if (Value && got == 0)
        NotValid(); // checked before the old picture goes
    FreeImage();
    dormant_.reset();
    width_ = height_ = bitCount_ = 0;
    if (Value) {
        handle_ = Value;
        width_ = ds.dsBm.bmWidth;
        height_ = std::abs(ds.dsBm.bmHeight);
        bitCount_ = ds.dsBm.bmBitsPixel * ds.dsBm.bmPlanes;
        // Only a full DIBSECTION with a bits pointer counts as a DIB; anything else is treated as
        // device-dependent.
        const bool dib = got == sizeof ds && ds.dsBm.bmBits;
        handleType_ = dib ? bmDIB : bmDDB;
        // Scan lines count on bottom-up rows; a top-down section is copied when they are asked for.
        bits_ = dib && ds.dsBmih.biHeight > 0 ? ds.dsBm.bmBits : nullptr;
    }
    Changed(this);
}

HBITMAP TBitmap::ReleaseHandle()
{
    if (!handle_)
        return nullptr;
    // The pixels are copied before the handle is handed over, so the bitmap keeps its picture as a
    // dormant copy while the caller owns h.
    std::unique_ptr<DibImage> copy = std::make_unique<DibImage>(ToDib());
    // The returned handle must not stay selected into this bitmap's DC.
    FreeContext();
    HBITMAP h = handle_;
    handle_ = nullptr;
    bits_ = nullptr;
    dormant_ = std::move(copy);
    return h;
}

void TBitmap::SetPalette(HPALETTE Value)
{
    // The bitmap takes ownership of Value and deletes the palette it replaces.
    if (Value == palette_)
        return;
    // The DC may still have the old palette selected, so it is freed before that palette is
    // deleted.
    FreeContext();
    if (palette_)
        DeleteObject(palette_);
    palette_ = Value;
    paletteModified_ = true;
    Changed(this);
}

HPALETTE TBitmap::ReleasePalette()
{
    // The caller owns the returned palette. The pixels stay, and the canvas's DC is rebuilt
    // without a palette.
    FreeContext();
    HPALETTE p = palette_;
    palette_ = nullptr;
    return p;
}

void TBitmap::Dormant()
{
    if (!handle_)
        return;
    // The copy must be made while the handle still exists. After that the GDI objects are freed,
    // and the next HandleNeeded rebuilds from the copy.
    std::unique_ptr<DibImage> copy = std::make_unique<DibImage>(ToDib());
    FreeImage();
    dormant_ = std::move(copy);
}

TCanvas* TBitmap::Canvas()
{
    if (!canvas_) {
        canvas_ = std::make_unique<TBitmapCanvas>(this);
        // Drawing on the canvas is reported as a change of the bitmap.
        canvas_->OnChange = TNotifyEvent([this](TObject*) { Changed(this); });
    }
    return canvas_.get();
}

// ---- Size and format -------------------------------------------------------------------------------------------

void TBitmap::Rebuild(int bitCount, bool ddb, int width, int height)
{
    // A new handle is made at the requested depth, type and size, the old pixels are copied into
    // it, and only then is it swapped in. A failure to create it raises before anything is freed,
    // so the old picture survives.
    HBITMAP fresh = nullptr;
    void* freshBits = nullptr;
    std::vector<uint32_t> colors;
    if (width > 0 && height > 0) {
        HDC screen = GetDC(nullptr);
        // A monochrome device-dependent bitmap does not depend on the screen. Other
        // device-dependent bitmaps take the screen's format, ignore bitCount, and have their real
        // depth read back below.
        if (ddb && bitCount == 1) {
            fresh = CreateBitmap(width, height, 1, 1, nullptr);
        } else if (ddb) {
            fresh = CreateCompatibleBitmap(screen, width, height);
        } else {
            if (bitCount <= 8)
                colors = DefaultColors(bitCount, palette_);
            DibInfo info;
            FillInfo(info, width, height, bitCount, colors);
            fresh =
                CreateDIBSection(screen, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &freshBits, nullptr, 0);
        }
        ReleaseDC(nullptr, screen);
        if (!fresh)
            throw EOutOfResources(GraphicsText::OutOfSystemResources);

        // The new picture: white, then the old pixels (converted by GDI).
        HDC dst = CreateCompatibleDC(nullptr);
        HGDIOBJ oldDst = SelectObject(dst, fresh);
        // The canvas's brush and font colours set the colours used in monochrome conversions;
        // black and white are used when there is no canvas.
        const COLORREF back = static_cast<COLORREF>(ColorToRGB(canvas_ ? canvas_->Brush()->Color() : clWhite));
        const COLORREF fore = static_cast<COLORREF>(ColorToRGB(canvas_ ? canvas_->Font()->Color() : clBlack));
        // The new area is filled with white. Growing 10x10 to 20x10 leaves the right half white.
        HBRUSH fill = CreateSolidBrush(RGB(255, 255, 255));
        const RECT all{0, 0, width, height};
        ::FillRect(dst, &all, fill);
        DeleteObject(fill);
        if (handle_ || dormant_) {
            // A dormant picture is made live so it can serve as the blit source.
            HandleNeeded();
            HDC src = CreateCompatibleDC(nullptr);
            HGDIOBJ oldSrc;
            // The old bitmap may be selected into the canvas's DC, and a bitmap can sit in only
            // one DC at a time.
            FreeContext();
            oldSrc = SelectObject(src, handle_);
            SetBkColor(src, back); // colour to monochrome: the brush colour becomes white
            SetTextColor(dst, fore); // monochrome to colour: 0 bits in the font colour,
            SetBkColor(dst, back); // 1 bits in the brush colour
            // Only the overlap is copied: shrinking 20x20 to 10x10 keeps the top-left 10x10.
            BitBlt(dst, 0, 0, std::min(width, width_), std::min(height, height_), src, 0, 0, SRCCOPY);
            SelectObject(src, oldSrc);
            DeleteDC(src);
        }
        // Pending GDI drawing into a DIB section is finished before its pixels are reached through
        // bits_.
        GdiFlush();
        SelectObject(dst, oldDst);
        DeleteDC(dst);
    }
    FreeImage();
    dormant_.reset();
    handle_ = fresh;
    bits_ = freshBits;
    width_ = fresh ? width : 0;
    height_ = fresh ? height : 0;
    bitCount_ = bitCount;
    handleType_ = ddb ? bmDDB : bmDIB;
    // The depth of a screen-compatible bitmap comes from GDI, e.g. 32 on a 32-bit display.
    if (ddb && bitCount != 1 && fresh) {
        BITMAP bm{};
        GetObjectW(fresh, sizeof bm, &bm);
        bitCount_ = bm.bmBitsPixel * bm.bmPlanes;
    }
}

void TBitmap::SetSize(int AWidth, int AHeight)
{
    // Negative sizes count as 0.
    AWidth = std::max(AWidth, 0);
    AHeight = std::max(AHeight, 0);
    if (AWidth == width_ && AHeight == height_)
        return;
    // A zero dimension drops the pixels but keeps both numbers, e.g. SetSize(0, 50) leaves height
    // 50 with Empty true.
    if (AWidth == 0 || AHeight == 0) {
        FreeImage();
        dormant_.reset();
        width_ = AWidth;
        height_ = AHeight;
    } else {
        Rebuild(bitCount_ ? bitCount_ : 24, handleType_ == bmDDB, AWidth, AHeight);
    }
    Changed(this);
}

void TBitmap::SetHandleType(TBitmapHandleType Value)
{
    if (Value == handleType_)
        return;
    if (Empty()) {
        handleType_ = Value;
        return;
    }
    HandleNeeded();
    // Monochrome stays 1 bit. Moving to a DIB keeps the depth, and moving to a device-dependent
    // bitmap passes 0, which Rebuild replaces with the screen's format.
    Rebuild(bitCount_ == 1 ? 1 : (Value == bmDIB ? std::max(bitCount_, 1) : 0), Value == bmDDB, width_, height_);
    Changed(this);
}

TPixelFormat TBitmap::PixelFormat() const
{
    // A colour device-dependent bitmap follows the screen, so its depth is reported as pfDevice.
    if (handleType_ == bmDDB && bitCount_ != 1)
        return pfDevice;
    // A bit count of 0 means pfDevice, and unlisted counts give pfCustom.
    return bitCount_ ? FormatOf(bitCount_) : pfDevice;
}

void TBitmap::SetPixelFormat(TPixelFormat Value)
{
    if (Value == PixelFormat())
        return;
    const int bits = BitsOf(Value);
    if (Empty()) {
        // With no pixels, only the format to build later is stored; any format other than pfDevice
        // also forces a DIB.
        bitCount_ = Value == pfDevice ? 0 : bits;
        handleType_ = Value == pfDevice ? handleType_ : bmDIB;
        return;
    }
    HandleNeeded();
    Rebuild(bits, false, width_, height_);
    Changed(this);
}

bool TBitmap::Monochrome() const
{
    return bitCount_ == 1;
}

void TBitmap::SetMonochrome(bool Value)
{
    if (Value == Monochrome())
        return;
    if (Empty()) {
        // With no pixels, monochrome means a future 1-bit device-dependent bitmap, and turning it
        // off leaves a device depth.
        bitCount_ = Value ? 1 : 0;
        handleType_ = Value ? bmDDB : handleType_;
        return;
    }
    HandleNeeded();
    // On: a 1-bit device-dependent bitmap. Off: a 24-bit DIB.
    Rebuild(Value ? 1 : 24, Value, width_, height_);
    Changed(this);
}

void* TBitmap::ScanLine(int Row)
{
    HandleNeeded();
    if (!handle_)
        NotValid();
    if (Row < 0 || Row >= height_)
        throw ERangeError("Scan line index out of range");
    // There is no direct pointer for a device-dependent bitmap or a top-down section, so they are
    // rebuilt as a bottom-up DIB of the same depth.
    if (!bits_)
        Rebuild(std::max(bitCount_, 1), false, width_, height_);
    // Pending GDI drawing must reach memory before the caller touches it.
    GdiFlush();
    const size_t row = DibImage::RowBytes(width_, bitCount_);
    // Rows are stored bottom-up. With height 100, Row 0 starts at 99 row lengths into the pixels.
    return static_cast<uint8_t*>(bits_) + row * static_cast<size_t>(height_ - 1 - Row);
}

// ---- Transparency ----------------------------------------------------------------------------------------------

TColor TBitmap::TransparentColor()
{
    // Only fixed mode with a set colour skips the automatic choice, which is the bottom-left
    // pixel.
    if (transparentMode_ == tmFixed && transparentColor_ != clDefault)
        return transparentColor_;
    if (Empty())
        return clDefault;
    return Canvas()->Pixel(0, height_ - 1);
}

void TBitmap::SetTransparentColor(TColor Value)
{
    // A no-op only when both the colour and the mode it implies are unchanged.
    if (Value == transparentColor_ && (Value == clDefault) == (transparentMode_ == tmAuto))
        return;
    transparentColor_ = Value;
    transparentMode_ = Value == clDefault ? tmAuto : tmFixed;
    Changed(this);
}

void TBitmap::SetTransparentMode(TTransparentMode Value)
{
    if (Value == transparentMode_)
        return;
    // Switching to fixed captures the colour in use now (the bottom-left pixel when automatic), so
    // it stays when the picture changes.
    if (Value == tmAuto)
        transparentColor_ = clDefault;
    else
        transparentColor_ = TransparentColor();
    transparentMode_ = Value;
    Changed(this);
}

// ---- Drawing ---------------------------------------------------------------------------------------------------

void TBitmap::Draw(TCanvas* ACanvas, const TRect& Rect)
{
    if (Empty())
        return;
    TCanvas* own = Canvas();
    // Locking keeps the canvas's DC during the blits, and the guard unlocks even if something
    // throws.
    own->Lock();
    {
        TScopeGuard unlock([&] { own->Unlock(); });
        HDC src = own->Handle();
        HDC dst = ACanvas->Handle();
        HPALETTE oldPal = nullptr;
        // The palette is selected into the destination as a background palette and realized; the
        // old one is restored at the end.
        if (palette_) {
            oldPal = SelectPalette(dst, palette_, TRUE);
            RealizePalette(dst);
        }
        const bool stretched = Rect.Width() != width_ || Rect.Height() != height_;
        // A colour picture that is stretched uses STRETCH_DELETESCANS. A result of 0 means there
        // is nothing to restore.
        const int oldMode = stretched && !Monochrome() ? SetStretchBltMode(dst, STRETCH_DELETESCANS) : 0;
        if (transparent_) {
            // Mask: the transparent colour's pixels become 1. Image: those pixels black. Destination: the
            // opaque part cleared by the mask, then the image OR'ed in. Colours of the DCs are set explicitly
            // because every monochrome/colour conversion reads them.
            const COLORREF key = static_cast<COLORREF>(ColorToRGB(TransparentColor()));
            HDC maskDC = CreateCompatibleDC(nullptr);
            HBITMAP mask = CreateBitmap(width_, height_, 1, 1, nullptr);
            HGDIOBJ oldMask = SelectObject(maskDC, mask);
            HDC imageDC = CreateCompatibleDC(dst);
            // The image copy uses the destination's format, so the source is converted once,
            // before the stretch.
            HBITMAP image = CreateCompatibleBitmap(dst, width_, height_);
            HGDIOBJ oldImage = SelectObject(imageDC, image);
            const COLORREF srcBk = SetBkColor(src, key);
            BitBlt(maskDC, 0, 0, width_, height_, src, 0, 0, SRCCOPY);
            SetBkColor(src, srcBk);
            BitBlt(imageDC, 0, 0, width_, height_, src, 0, 0, SRCCOPY);
            // Converting the mask to colour, 0 bits take the text colour and 1 bits the
            // background. Opaque pixels become white and keep their colour under AND, while
            // transparent ones turn black.
            SetTextColor(imageDC, RGB(255, 255, 255));
            SetBkColor(imageDC, RGB(0, 0, 0));
            BitBlt(imageDC, 0, 0, width_, height_, maskDC, 0, 0, SRCAND);
            // Here the mask's opaque pixels become black and its transparent ones white, so the
            // AND clears only the opaque area before the image is OR'ed in.
            const COLORREF dstText = SetTextColor(dst, RGB(0, 0, 0));
            const COLORREF dstBk = SetBkColor(dst, RGB(255, 255, 255));
            StretchBlt(dst, Rect.Left, Rect.Top, Rect.Width(), Rect.Height(), maskDC, 0, 0, width_, height_, SRCAND);
            StretchBlt(dst, Rect.Left, Rect.Top, Rect.Width(), Rect.Height(), imageDC, 0, 0, width_, height_, SRCPAINT);
            SetTextColor(dst, dstText);
            SetBkColor(dst, dstBk);
            SelectObject(imageDC, oldImage);
            DeleteObject(image);
            DeleteDC(imageDC);
            SelectObject(maskDC, oldMask);
            DeleteObject(mask);
            DeleteDC(maskDC);
        } else {
            // Without transparency a single stretch copies the picture, using the target canvas's
            // CopyMode as the raster operation.
            StretchBlt(dst, Rect.Left, Rect.Top, Rect.Width(), Rect.Height(), src, 0, 0, width_, height_,
                       static_cast<DWORD>(ACanvas->CopyMode()));
        }
        if (oldMode)
            SetStretchBltMode(dst, oldMode);
        if (palette_)
            SelectPalette(dst, oldPal, TRUE);
    }
}

void TBitmap::Changed(TObject* Sender)
{
    for (TBrush* b : std::vector<TBrush*>(brushUsers_))
        b->Changed(); // pattern brushes copy the pixels
    TGraphic::Changed(Sender);
}

void TBitmap::AddBrushUser(TBrush* Brush)
{
    // A registered brush is refreshed on every change and told when the bitmap is destroyed.
    brushUsers_.push_back(Brush);
}

void TBitmap::RemoveBrushUser(TBrush* Brush)
{
    std::erase(brushUsers_, Brush);
}

// ---- Copies and streams ----------------------------------------------------------------------------------------

void TBitmap::Assign(const TPersistent* Source)
{
    // Assigning null clears the picture through SetHandle.
    if (!Source) {
        SetHandle(nullptr);
        return;
    }
    if (auto* b = dynamic_cast<const TBitmap*>(Source)) {
        if (b == this)
            return;
        // Reading the source can build its handle and free its DC, so it is used without const.
        auto* src = const_cast<TBitmap*>(b);
        // An empty source passes on only its size, depth and handle type.
        if (src->Empty()) {
            FreeImage();
            dormant_.reset();
            width_ = src->width_;
            height_ = src->height_;
            bitCount_ = src->bitCount_;
            handleType_ = src->handleType_;
        } else {
            // Copying through a DIB gives this bitmap its own handle; a device-dependent source is
            // converted back afterwards.
            FromDib(src->ToDib());
            if (src->handleType_ == bmDDB)
                SetHandleType(bmDDB);
            // For paletted depths FromDib already built a palette from the colour table, so only
            // deeper pictures copy the source's palette here.
            if (src->palette_ && src->bitCount_ > 8) {
                PALETTEENTRY entries[256];
                const UINT n = GetPaletteEntries(src->palette_, 0, 256, entries);
                std::vector<uint32_t> colors;
                for (UINT i = 0; i < n; ++i)
                    colors.push_back((entries[i].peRed << 16) | (entries[i].peGreen << 8) | entries[i].peBlue);
                FreeContext();
                if (palette_)
                    DeleteObject(palette_);
                palette_ = PaletteFromColors(colors);
            }
        }
        // Transparency settings are copied for empty and non-empty sources alike.
        transparent_ = src->transparent_;
        transparentColor_ = src->transparentColor_;
        transparentMode_ = src->transparentMode_;
        Changed(this);
        return;
    }
    TGraphic::Assign(Source);
}

DibImage TBitmap::ToDib()
{
    DibImage image;
    if (Empty())
        return image;
    HandleNeeded();
    if (!handle_)
        NotValid();
    // Any depth not listed is read back as 24 bits.
    const int bits =
        bitCount_ == 1 || bitCount_ == 4 || bitCount_ == 8 || bitCount_ == 16 || bitCount_ == 24 || bitCount_ == 32
            ? bitCount_
            : 24;
    image.width = width_;
    image.height = height_;
    image.bitCount = static_cast<uint16_t>(bits);
    // The buffer is sized before GetDIBits writes into it.
    image.bits.resize(image.ImageBytes());
    DibInfo info;
    FillInfo(info, width_, height_, bits, {});
    if (bits <= 8)
        info.header.biClrUsed = 0;
    GdiFlush();
    FreeContext(); // GetDIBits wants the bitmap selected into no DC
    HDC screen = GetDC(nullptr);
    // GetDIBits needs a DC but takes the format from info, so the screen DC is enough.
    const int lines = GetDIBits(screen, handle_, 0, static_cast<UINT>(height_), image.bits.data(),
                                reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    // Fewer lines than the height means the read failed.
    if (lines != height_)
        NotValid();
    if (bits <= 8) {
        // GetDIBits may set biClrUsed. 0 means the full 2^bits table, e.g. 256 entries for 8 bits.
        const size_t n = info.header.biClrUsed ? info.header.biClrUsed : (size_t(1) << bits);
        for (size_t i = 0; i < n && i < 256; ++i)
            image.colors.push_back((info.colors[i].rgbRed << 16) | (info.colors[i].rgbGreen << 8) |
                                   info.colors[i].rgbBlue);
    }
    if (bits == 16 || bits == 32) {
        // When GDI reports bitfields, the three masks come from where the colour table starts.
        if (info.header.biCompression == kBiBitfields) {
            image.compression = kBiBitfields;
            std::memcpy(image.masks, info.colors, 12);
        }
    }
    return image;
}

void TBitmap::FromDib(const DibImage& Image)
{
    DibInfo info;
    FillInfo(info, Image.width, Image.height, Image.bitCount, Image.colors, Image.compression, Image.masks);
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    HBITMAP h = CreateDIBSection(screen, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits, nullptr, 0);
    ReleaseDC(nullptr, screen);
    // The half-made handle is deleted before raising, and the current picture stays.
    if (!h || !bits) {
        if (h)
            DeleteObject(h);
        NotValid();
    }
    // At most ImageBytes are copied, so an oversized buffer cannot overrun the section; a short
    // one fills only part of it.
    std::memcpy(bits, Image.bits.data(), std::min(Image.bits.size(), Image.ImageBytes()));
    // Only paletted images get a palette. A deeper image ends with none, because the old palette
    // is deleted regardless.
    HPALETTE pal = Image.bitCount <= 8 ? PaletteFromColors(Image.colors) : nullptr;
    // The old picture is freed only after the new section exists.
    FreeImage();
    dormant_.reset();
    if (palette_)
        DeleteObject(palette_);
    palette_ = pal;
    handle_ = h;
    bits_ = bits;
    width_ = Image.width;
    height_ = Image.height;
    bitCount_ = Image.bitCount;
    handleType_ = bmDIB;
}

void TBitmap::LoadFromStream(TStream& Stream)
{
    // Everything left is read; the picture's own layout says where it ends (its size field may lie), and
    // the stream is left just after it.
    const int64_t start = Stream.Position();
    const int64_t available = Stream.Size() - start;
    // Fewer than 14 bytes cannot hold a BMP file header.
    if (available < 14 || available > 0x7FFFFFFF)
        throw EInvalidGraphic(GraphicsText::BitmapFileNotValid);
    std::vector<uint8_t> data(static_cast<size_t>(available));
    Stream.ReadBuffer(data.data(), available);
    size_t consumed = 0;
    DibImage image;
    try {
        image = ReadBmp(data.data(), data.size(), &consumed);
    } catch (...) {
        // The stream is rewound to where reading began before the error propagates.
        Stream.SetPosition(start);
        throw;
    }
    Stream.SetPosition(start + static_cast<int64_t>(consumed));
    FromDib(image);
    // A loaded picture starts with automatic transparency.
    transparentColor_ = clDefault;
    transparentMode_ = tmAuto;
    Changed(this);
}

void TBitmap::ReadData(TStream& Stream)
{
    uint32_t size = 0;
    // A 4-byte length in native byte order comes first; the BMP follows.
    Stream.ReadBuffer(&size, 4);
    const int64_t start = Stream.Position();
    // The length is checked against what remains before any copy.
    if (size > Stream.Size() - start)
        NotValid();
    TMemoryStream bmp;
    bmp.CopyFrom(Stream, size);
    bmp.SetPosition(0);
    LoadFromStream(bmp);
    // The stream ends after the declared block, whatever LoadFromStream consumed.
    Stream.SetPosition(start + size);
}

void TBitmap::WriteData(TStream& Stream)
{
    TMemoryStream bmp;
    SaveToStream(bmp);
    // An empty bitmap writes nothing, so the prefix is then 0.
    const uint32_t size = static_cast<uint32_t>(bmp.Size());
    Stream.WriteBuffer(&size, 4);
    Stream.WriteBuffer(bmp.Memory(), size);
}

void TBitmap::SaveToStream(TStream& Stream)
{
    // An empty bitmap writes nothing.
    if (Empty())
        return;
    const std::vector<uint8_t> data = WriteBmp(ToDib());
    Stream.WriteBuffer(data.data(), static_cast<int64_t>(data.size()));
}

HBITMAP LoadBitmapResource(HINSTANCE Instance, const std::string& Name)
{
    TBitmap b;
    b.LoadFromResourceName(Instance, Name);
    // The temporary releases its handle to the caller and keeps only a dormant copy, which it
    // frees when it is destroyed.
    return b.ReleaseHandle();
}

namespace {
void LoadPackedResource(TBitmap& bitmap, HINSTANCE instance, const wchar_t* name, const std::string& shown)
{
    // A bitmap resource holds a packed DIB without a file header, and its size bounds the parse.
    HRSRC res = FindResourceW(instance, name, reinterpret_cast<LPCWSTR>(RT_BITMAP));
    if (!res)
        throw EResNotFound("Resource " + shown + " not found");
    HGLOBAL global = LoadResource(instance, res);
    const void* data = global ? LockResource(global) : nullptr;
    const DWORD size = SizeofResource(instance, res);
    if (!data || size == 0)
        NotValid();
    bitmap.FromDib(ReadPackedDib(static_cast<const uint8_t*>(data), size));
}
} // namespace

void TBitmap::LoadFromResourceName(HINSTANCE Instance, const std::string& ResName)
{
    const std::wstring name = Utf8ToUtf16(ResName);
    LoadPackedResource(*this, Instance, name.c_str(), ResName);
    Changed(this);
}

void TBitmap::LoadFromResourceID(HINSTANCE Instance, int ResID)
{
    LoadPackedResource(*this, Instance, MAKEINTRESOURCEW(ResID), std::to_string(ResID));
    Changed(this);
}

void TBitmap::LoadFromClipboardFormat(UINT Format, HANDLE Data, HPALETTE APalette)
{
    if (Format == CF_DIB) {
        const void* p = Data ? GlobalLock(Data) : nullptr;
        if (!p)
            NotValid();
        {
            // The guard unlocks the memory even if parsing throws.
            TScopeGuard unlock([&] { GlobalUnlock(Data); });
            FromDib(ReadPackedDib(static_cast<const uint8_t*>(p), GlobalSize(Data)));
        }
    } else if (Format == CF_BITMAP) {
        // The clipboard's bitmap is copied as a DIB section, so this bitmap owns its own handle.
        HBITMAP copy = static_cast<HBITMAP>(CopyImage(Data, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
        if (!copy)
            NotValid();
        SetHandle(copy);
        if (APalette) {
            PALETTEENTRY entries[256];
            const UINT n = GetPaletteEntries(APalette, 0, 256, entries);
            std::vector<uint32_t> colors;
            for (UINT i = 0; i < n; ++i)
                colors.push_back((entries[i].peRed << 16) | (entries[i].peGreen << 8) | entries[i].peBlue);
            // A new palette is built from APalette's entries, so the caller keeps APalette.
            SetPalette(PaletteFromColors(colors));
        }
    } else {
        // Other formats are passed to the base class.
        TGraphic::LoadFromClipboardFormat(Format, Data, APalette);
    }
    Changed(this);
}

void TBitmap::SaveToClipboardFormat(UINT& Format, HANDLE& Data, HPALETTE& APalette)
{
    Format = CF_BITMAP;
    HandleNeeded();
    if (!handle_)
        NotValid();
    // The handle must not be selected into the canvas's DC while it is copied.
    FreeContext();
    // Data is a new copy owned by the caller, and APalette is a new palette or null.
    Data = CopyImage(handle_, IMAGE_BITMAP, 0, 0, 0);
    APalette = nullptr;
    if (palette_) {
        PALETTEENTRY entries[256];
        const UINT n = GetPaletteEntries(palette_, 0, 256, entries);
        std::vector<uint32_t> colors;
        for (UINT i = 0; i < n; ++i)
            colors.push_back((entries[i].peRed << 16) | (entries[i].peGreen << 8) | entries[i].peBlue);
        APalette = PaletteFromColors(colors);
    }
}
