// TGIFImage and TGIFFrame: the GIF picture format as a graphic of the class library.
//
// A GIF image keeps its frames compressed and makes each frame's bitmap when it is first needed; a frame that
// has only a bitmap (AddFrame, Assign) is compressed when the image is written. The format registers itself
// for ".gif" files and the "GIF Image" clipboard format when the program starts.
#pragma once

#include "platform/classes/string_list.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/gif_format.h"
#include "platform/graphics/graphic.h"

#include <memory>
#include <vector>

class TGIFImage;

// Damaged frames are read as far as they go and marked corrupted instead of raising an error.
extern bool GIFTolerateCorruption;
// Colour reduction used when a true-colour bitmap is compressed.
extern lxgif::ReductionMethod GIFColorReduction;

class TGIFFrame : public TPersistent {
    DECLARE_CLASS(TGIFFrame, TPersistent)
public:
    explicit TGIFFrame(TGIFImage* AOwner);
    ~TGIFFrame() override;

    // From a frame, a GIF image (its current frame, or the first), any graphic (through a bitmap), or null.
    void Assign(const TPersistent* Source) override;

    TGIFImage* Owner() const { return owner_; }
    // The frame's pixels, made on first need; null for an empty frame.
    TBitmap* Bitmap();
    bool Empty() const { return data_.lzw.empty() && !bitmap_; }
    int Width() const { return data_.width; }
    int Height() const { return data_.height; }
    int Left() const { return data_.left; }
    int Top() const { return data_.top; }
    void SetOrigin(int Left, int Top);
    bool Interlaced() const { return data_.interlaced; }
    bool Corrupted() const { return data_.corrupted; }
    bool LocalTable() const { return data_.localTable; }
    TColor TransparentColor() const { return static_cast<TColor>(data_.transparentColor); }
    void SetTransparentColor(TColor Value);
    uint32_t Delay() const { return data_.delay; } // milliseconds
    void SetDelay(uint32_t Value) { data_.delay = Value; }
    int Disposal() const { return data_.disposal; }
    void SetDisposal(int Value) { data_.disposal = Value & 7; }
    // Stretched into Rect; through a mask when the frame has a transparent colour and the image is transparent.
    void Draw(TCanvas* ACanvas, const TRect& Rect);

    const lxgif::GifFrameData& Data() const { return data_; }
    lxgif::GifFrameData& Data() { return data_; }
    // Compresses the bitmap into the frame's data (61098 without one).
    void Encode();

protected:
    void AssignTo(TPersistent* Dest) const override;

private:
    friend class TGIFImage;
    TGIFImage* owner_;
    lxgif::GifFrameData data_;
    std::unique_ptr<TBitmap> bitmap_;
};

class TGIFImage : public TGraphic {
    DECLARE_CLASS(TGIFImage, TGraphic)
public:
    TGIFImage();
    ~TGIFImage() override;

    void Assign(const TPersistent* Source) override;

    bool Empty() const override { return frames_.empty(); }
    int Width() const override;
    int Height() const override;
    // A GIF keeps its size: 61099.
    void SetWidth(int Value) override;
    void SetHeight(int Value) override;
    HPALETTE Palette() const override;

    int Count() const { return static_cast<int>(frames_.size()); }
    TGIFFrame* Frame(int Index) const { return frames_.at(static_cast<size_t>(Index)).get(); }
    int FrameIndex() const { return frameIndex_; }
    void SetFrameIndex(int Value);
    // The current frame's bitmap; an image without frames gets an empty frame 0.
    TBitmap* Bitmap();
    // Adds a frame made from Graphic and makes it current; returns its index.
    int AddFrame(TGraphic* Graphic);
    void Clear();

    int Version() const { return header_.version; } // 0 not set, 1 "87a", 2 "89a"
    int ScreenWidth() const { return frames_.empty() ? 0 : header_.screenWidth; }
    int ScreenHeight() const { return frames_.empty() ? 0 : header_.screenHeight; }
    TColor BackgroundColor() const { return static_cast<TColor>(header_.background); }
    void SetBackgroundColor(TColor Value) { header_.background = static_cast<uint32_t>(Value); }
    bool Looping() const { return header_.looping; }
    void SetLooping(bool Value) { header_.looping = Value; }
    int LoopCount() const { return header_.loopCount; }
    void SetLoopCount(int Value) { header_.loopCount = std::clamp(Value, 0, 65535); }
    const std::vector<std::string>& Comment() const { return header_.comment; }
    void SetComment(const std::vector<std::string>& Lines) { header_.comment = Lines; }
    const lxgif::GifFile& Header() const { return header_; }

    // Reads from the position to the end of the stream.
    void LoadFromStream(TStream& Stream) override;
    void SaveToStream(TStream& Stream) override;
    // Form data: the GIF bytes with their length (uint32) in front.
    void ReadData(TStream& Stream) override;
    void WriteData(TStream& Stream) override;
    void LoadFromClipboardFormat(UINT Format, HANDLE Data, HPALETTE Palette) override;
    void SaveToClipboardFormat(UINT& Format, HANDLE& Data, HPALETTE& Palette) override;

    // The whole GIF file as written.
    std::vector<uint8_t> SaveToBytes();
    void LoadFromBytes(const uint8_t* Data, size_t Size, bool MakeBitmap = true);

    // The "GIF Image" clipboard format.
    static UINT ClipboardFormat();

protected:
    void Draw(TCanvas* ACanvas, const TRect& Rect) override;
    bool GetTransparent() const override;
    void AssignTo(TPersistent* Dest) const override;

private:
    friend class TGIFFrame;
    void Reset();
    void CoverFrame(const TGIFFrame& Frame);

    lxgif::GifFile header_; // everything but the frames
    std::vector<std::unique_ptr<TGIFFrame>> frames_;
    int frameIndex_ = -1;
};
