// TJPEGImage: a JPEG picture, kept compressed and decoded into a bitmap when drawn.
#pragma once

#include "platform/graphics/bitmap.h"
#include "platform/graphics/graphic.h"

#include <cstdint>
#include <memory>
#include <vector>

enum TJPEGScale { jsFullSize, jsHalf, jsQuarter, jsEighth };

class TJPEGImage : public TGraphic {
    DECLARE_CLASS(TJPEGImage, TGraphic)
public:
    TJPEGImage();
    ~TJPEGImage() override;

    // From another JPEG (the compressed data) or a bitmap (compressed when saved).
    void Assign(const TPersistent* Source) override;

    bool Empty() const override { return data_.empty() && !bitmap_; }
    int Width() const override;
    int Height() const override;
    // A JPEG keeps its size: EInvalidGraphicOperation.
    void SetWidth(int Value) override;
    void SetHeight(int Value) override;

    TJPEGScale Scale() const { return scale_; }
    void SetScale(TJPEGScale Value);
    bool Grayscale() const { return grayscale_; }
    void SetGrayscale(bool Value);
    int CompressionQuality() const { return quality_; }
    void SetCompressionQuality(int Value); // 1..100

    // The decoded picture (made on demand).
    TBitmap* Bitmap();
    void DIBNeeded() { Bitmap(); }
    // Compresses the bitmap now (after Assign from a bitmap, or a quality change).
    void Compress();
    void JPEGNeeded();

    // Bad data raises EInvalidGraphic at loading, not at the first paint; so does a picture past the decoder's
    // pixel cap (kJpegMaxPixels), which could never be drawn at full size.
    void LoadFromStream(TStream& Stream) override;
    void SaveToStream(TStream& Stream) override;

protected:
    void Draw(TCanvas* ACanvas, const TRect& Rect) override;
    void AssignTo(TPersistent* Dest) const override;

private:
    void FreeBitmap();

    std::vector<uint8_t> data_;
    std::unique_ptr<TBitmap> bitmap_;
    bool bitmapIsSource_ = false; // the bitmap came from Assign; data_ is made from it
    int fullWidth_ = 0, fullHeight_ = 0;
    TJPEGScale scale_ = jsFullSize;
    bool grayscale_ = false;
    int quality_ = 90;
};
