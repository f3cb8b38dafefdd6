// TJPEGImage over the libjpeg codec.
#include "platform/graphics/jpeg_image.h"

#include "platform/graphics/canvas.h"
#include "platform/graphics/graphics_texts.h"
#include "platform/graphics/jpeg_codec.h"
#include "platform/rtl/exceptions.h"

#include <algorithm>
#include <cstring>

IMPLEMENT_CLASS(TJPEGImage)

namespace {
// The enum's order gives the shift: jsFullSize 1, jsHalf 2, jsQuarter 4, jsEighth 8.
int Denominator(TJPEGScale s)
{
    return 1 << static_cast<int>(s);
}
// Rounds up: a width of 1001 at jsHalf gives (1001 + 1) / 2 = 501.
int Scaled(int size, TJPEGScale s)
{
    return (size + Denominator(s) - 1) / Denominator(s);
}
} // namespace

TJPEGImage::TJPEGImage() = default;
TJPEGImage::~TJPEGImage() = default;

void TJPEGImage::FreeBitmap()
{
    bitmap_.reset();
    bitmapIsSource_ = false;
}

// Once a bitmap exists its size is the answer; before decoding, the size is worked out from the
// stored full size and the scale.
int TJPEGImage::Width() const
{
    if (bitmap_)
        return bitmap_->Width();
    return Scaled(fullWidth_, scale_);
}

int TJPEGImage::Height() const
{
    if (bitmap_)
        return bitmap_->Height();
    return Scaled(fullHeight_, scale_);
}

void TJPEGImage::SetWidth(int)
{
    throw EInvalidGraphicOperation("Cannot change the size of a JPEG image");
}

void TJPEGImage::SetHeight(int)
{
    throw EInvalidGraphicOperation("Cannot change the size of a JPEG image");
}

// A decoded bitmap is dropped so the next Bitmap() decodes at the new setting; a bitmap given by
// Assign is kept, because until it is compressed it is the only copy of the picture.
void TJPEGImage::SetScale(TJPEGScale Value)
{
    if (Value == scale_)
        return;
    scale_ = Value;
    if (!bitmapIsSource_)
        FreeBitmap();
    Changed(this);
}

void TJPEGImage::SetGrayscale(bool Value)
{
    if (Value == grayscale_)
        return;
    grayscale_ = Value;
    if (!bitmapIsSource_)
        FreeBitmap();
    Changed(this);
}

// Only stored: the next Compress uses it, and data_ already compressed is not encoded again.
void TJPEGImage::SetCompressionQuality(int Value)
{
    quality_ = std::clamp(Value, 1, 100);
}

// Decodes data_ lazily with the current scale and grayscale setting; with neither data nor bitmap
// it returns a new empty bitmap.
TBitmap* TJPEGImage::Bitmap()
{
    if (!bitmap_ && !data_.empty()) {
        const JpegPixels p = DecodeJpeg(data_.data(), data_.size(), {Denominator(scale_), grayscale_});
        DibImage dib;
        dib.width = p.width;
        dib.height = p.height;
        if (p.components == 1) {
            dib.bitCount = 8;
            // A grey ramp palette in which entry i repeats i in each channel, so i = 128 gives
            // 0x808080.
            for (uint32_t i = 0; i < 256; ++i)
                dib.colors.push_back(i * 0x010101u);
        } else {
            dib.bitCount = 24;
        }
        // Zero-filled to the DIB's full size, so any row padding past the copied pixels is
        // defined.
        dib.bits.assign(dib.ImageBytes(), 0);
        const size_t stride = static_cast<size_t>(p.width) * p.components;
        for (int y = 0; y < p.height; ++y) {
            const uint8_t* src = p.data.data() + stride * y;
            uint8_t* dst = dib.Row(y);
            if (p.components == 1) {
                std::memcpy(dst, src, stride);
            } else {
                for (int x = 0; x < p.width; ++x) { // RGB to the DIB's BGR
                    dst[3 * x] = src[3 * x + 2];
                    dst[3 * x + 1] = src[3 * x + 1];
                    dst[3 * x + 2] = src[3 * x];
                }
            }
        }
        auto bitmap = std::make_unique<TBitmap>();
        bitmap->FromDib(dib);
        bitmap_ = std::move(bitmap);
    }
    if (!bitmap_)
        bitmap_ = std::make_unique<TBitmap>();
    return bitmap_.get();
}

// Compresses only when there is no JPEG data yet and a non-empty bitmap to take it from.
void TJPEGImage::JPEGNeeded()
{
    if (!data_.empty() || !bitmap_ || bitmap_->Empty())
        return;
    Compress();
}

void TJPEGImage::Compress()
{
    if (!bitmap_ || bitmap_->Empty())
        return;
    TBitmap work;
    // A 24-bit copy lets any source pixel format be read as B, G, R triples without touching the
    // kept bitmap.
    work.Assign(bitmap_.get());
    work.SetPixelFormat(pf24bit);
    const DibImage dib = work.ToDib();
    JpegPixels p;
    p.width = dib.width;
    p.height = dib.height;
    p.components = grayscale_ ? 1 : 3;
    p.data.resize(static_cast<size_t>(p.width) * p.height * p.components);
    for (int y = 0; y < p.height; ++y) {
        const uint8_t* src = dib.Row(y);
        uint8_t* dst = p.data.data() + static_cast<size_t>(p.width) * p.components * y;
        for (int x = 0; x < p.width; ++x) {
            const uint8_t b = src[3 * x], g = src[3 * x + 1], r = src[3 * x + 2];
            // The weights add up to 256, so the shift keeps the range: white, 255 in each channel,
            // stays (256 × 255) >> 8 = 255.
            if (grayscale_)
                dst[x] = static_cast<uint8_t>((77 * r + 150 * g + 29 * b) >> 8);
            else {
                dst[3 * x] = r;
                dst[3 * x + 1] = g;
                dst[3 * x + 2] = b;
            }
        }
    }
    data_ = EncodeJpeg(p, quality_);
    fullWidth_ = p.width;
    fullHeight_ = p.height;
}

void TJPEGImage::Assign(const TPersistent* Source)
{
    if (!Source) {
        data_.clear();
        FreeBitmap();
        fullWidth_ = fullHeight_ = 0;
        Changed(this);
        return;
    }
    if (auto* j = dynamic_cast<const TJPEGImage*>(Source)) {
        if (j == this)
            return;
        // A source that so far holds only a bitmap is compressed first so there are bytes to copy;
        // this copy then decodes again at the copied scale.
        const_cast<TJPEGImage*>(j)->JPEGNeeded();
        data_ = j->data_;
        fullWidth_ = j->fullWidth_;
        fullHeight_ = j->fullHeight_;
        scale_ = j->scale_;
        grayscale_ = j->grayscale_;
        quality_ = j->quality_;
        FreeBitmap();
        Changed(this);
        return;
    }
    if (auto* b = dynamic_cast<const TBitmap*>(Source)) {
        data_.clear();
        FreeBitmap();
        bitmap_ = std::make_unique<TBitmap>();
        bitmap_->Assign(b);
        // data_ stays empty until JPEGNeeded or Compress encodes this bitmap.
        bitmapIsSource_ = true;
        fullWidth_ = bitmap_->Width();
        fullHeight_ = bitmap_->Height();
        Changed(this);
        return;
    }
    TGraphic::Assign(Source);
}

void TJPEGImage::AssignTo(TPersistent* Dest) const
{
    if (auto* b = dynamic_cast<TBitmap*>(Dest)) {
        b->Assign(const_cast<TJPEGImage*>(this)->Bitmap());
        return;
    }
    TGraphic::AssignTo(Dest);
}

void TJPEGImage::LoadFromStream(TStream& Stream)
{
    const int64_t available = Stream.Size() - Stream.Position();
    // Everything left in the stream is taken as the picture, up to a length that fits a 32-bit
    // int.
    if (available <= 0 || available > 0x7FFFFFFF)
        throw EInvalidGraphic(GraphicsText::JpegEmpty);
    std::vector<uint8_t> data(static_cast<size_t>(available));
    Stream.ReadBuffer(data.data(), available);
    int w = 0, h = 0;
    // Both checks throw before any field changes, so a refused stream leaves the previous picture
    // in place.
    ReadJpegSize(data.data(), data.size(), w, h);
    // Refused now rather than at every paint: a picture too big to decode at full size is of no use.
    CheckJpegSize(w, h);
    data_ = std::move(data);
    fullWidth_ = w;
    fullHeight_ = h;
    FreeBitmap();
    Changed(this);
}

void TJPEGImage::SaveToStream(TStream& Stream)
{
    JPEGNeeded();
    if (!data_.empty())
        Stream.WriteBuffer(data_.data(), static_cast<int64_t>(data_.size()));
}

void TJPEGImage::Draw(TCanvas* ACanvas, const TRect& Rect)
{
    if (Empty())
        return;
    ACanvas->StretchDraw(Rect, Bitmap());
}
