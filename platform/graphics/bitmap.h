// TBitmap: a picture in memory (a DIB section, or a device-dependent bitmap when asked), with its own canvas.
#pragma once

#include "platform/graphics/bmp_codec.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/graphic.h"

#include <memory>
#include <vector>

enum TBitmapHandleType { bmDIB, bmDDB };
enum TPixelFormat { pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit, pfCustom };
enum TTransparentMode { tmAuto, tmFixed };

class TBitmap : public TGraphic {
    DECLARE_CLASS(TBitmap, TGraphic)
public:
    TBitmap();
    ~TBitmap() override;

    void Assign(const TPersistent* Source) override;

    bool Empty() const override;
    int Width() const override { return width_; }
    int Height() const override { return height_; }
    void SetWidth(int Value) override { SetSize(Value, height_); }
    void SetHeight(int Value) override { SetSize(width_, Value); }
    // Keeps the pixels that still fit; new area is white.
    void SetSize(int AWidth, int AHeight);

    // Its memory DC is made when first drawn on.
    TCanvas* Canvas();
    bool HandleAllocated() const { return handle_ != nullptr; }
    // Raises EInvalidGraphic "Bitmap image is not valid" when no picture can be made.
    HBITMAP Handle();
    // Takes over a bitmap handle (null empties the picture).
    void SetHandle(HBITMAP Value);
    // Gives the handle to the caller, who then owns it; the bitmap keeps a copy of its pixels.
    HBITMAP ReleaseHandle();
    HPALETTE Palette() const override { return palette_; }
    void SetPalette(HPALETTE Value) override;
    HPALETTE ReleasePalette();
    // Frees the GDI handles and keeps the pixels as a DIB in memory (a bitmap that is only stored).
    void Dormant();

    TBitmapHandleType HandleType() const { return handleType_; }
    void SetHandleType(TBitmapHandleType Value);
    TPixelFormat PixelFormat() const;
    void SetPixelFormat(TPixelFormat Value);
    bool Monochrome() const;
    void SetMonochrome(bool Value);
    // Rows from the top; a device-dependent bitmap becomes a DIB first. Valid until the next size or
    // format change.
    void* ScanLine(int Row);

    TColor TransparentColor(); // tmAuto: the bottom-left pixel; clDefault stands for that
    void SetTransparentColor(TColor Value);
    TTransparentMode TransparentMode() const { return transparentMode_; }
    void SetTransparentMode(TTransparentMode Value);

    void LoadFromStream(TStream& Stream) override;
    // Form data: the BMP with its length (uint32) in front.
    void ReadData(TStream& Stream) override;
    void WriteData(TStream& Stream) override;
    void SaveToStream(TStream& Stream) override;
    void LoadFromResourceName(HINSTANCE Instance, const std::string& ResName);
    void LoadFromResourceID(HINSTANCE Instance, int ResID);
    void LoadFromClipboardFormat(UINT Format, HANDLE Data, HPALETTE APalette) override;
    void SaveToClipboardFormat(UINT& Format, HANDLE& Data, HPALETTE& APalette) override;

    // The pixels as a DIB (for the codecs): the bitmap's own depth and colour table.
    DibImage ToDib();
    void FromDib(const DibImage& Image);

protected:
    void Draw(TCanvas* ACanvas, const TRect& Rect) override;
    bool GetTransparent() const override { return transparent_; }
    void Changed(TObject* Sender) override;

private:
    friend class TBitmapCanvas;
    friend class TBrush;
    void HandleNeeded();
    void FreeContext();
    void FreeImage();
    // Replaces the picture by a new one of the given depth (0 device, 1 monochrome DDB) and size,
    // copying the old pixels over.
    void Rebuild(int bitCount, bool ddb, int width, int height);
    void AddBrushUser(TBrush* Brush);
    void RemoveBrushUser(TBrush* Brush);

    HBITMAP handle_ = nullptr;
    HPALETTE palette_ = nullptr;
    HDC dc_ = nullptr; // memory DC of the canvas, with handle_ selected
    HGDIOBJ oldBitmap_ = nullptr;
    HPALETTE oldPalette_ = nullptr;
    void* bits_ = nullptr; // DIB section pixels
    int width_ = 0, height_ = 0;
    int bitCount_ = 0; // 0 until a picture exists
    TBitmapHandleType handleType_ = bmDIB;
    std::unique_ptr<DibImage> dormant_;
    std::unique_ptr<TCanvas> canvas_;
    TColor transparentColor_ = clDefault;
    TTransparentMode transparentMode_ = tmAuto;
    std::vector<TBrush*> brushUsers_;
};

// A bitmap loaded from the module's resources by name ("DEDITBMP").
HBITMAP LoadBitmapResource(HINSTANCE Instance, const std::string& Name);
