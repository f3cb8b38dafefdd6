// TGIFImage and TGIFFrame: the GIF picture format as a graphic of the class library.
#include "platform/graphics/gif_image.h"

#include "platform/graphics/canvas.h"
#include "platform/graphics/gif_texts.h"
#include "platform/rtl/exceptions.h"

#include <cstring>

IMPLEMENT_CLASS(TGIFFrame)
IMPLEMENT_CLASS(TGIFImage)

bool GIFTolerateCorruption = true;
lxgif::ReductionMethod GIFColorReduction = lxgif::rmFrequent;

using namespace lxgif;

// ---- TGIFFrame ----------------------------------------------------------------------------------------------

TGIFFrame::TGIFFrame(TGIFImage* AOwner) : owner_(AOwner) {}
TGIFFrame::~TGIFFrame() = default;

// Makes the bitmap only once; later calls return the same object even if the compressed data
// changes. A frame without compressed data gets an empty bitmap, which is the bitmap Encode later
// compresses. Progress is forwarded only when the owner has an OnProgress handler.
TBitmap* TGIFFrame::Bitmap()
{
    if (!bitmap_) {
        bitmap_ = std::make_unique<TBitmap>();
        if (!data_.lzw.empty()) {
            bool corrupted = false;
            ProgressFn progress;
            if (owner_ && owner_->OnProgress) {
                // The lambda captures this and reports each decoder percentage as a running step
                // of the owner, with an empty rectangle and message.
                progress = [this](int percent) {
                    owner_->Progress(owner_, psRunning, uint8_t(percent), false, TRect(), "");
                };
            }
            const DibImage dib = FrameToDib(data_, GIFTolerateCorruption, &corrupted, progress);
            bitmap_->FromDib(dib);
            // The mark is ORed in, so a frame already marked corrupted when it was read stays
            // marked even if decoding reports no damage.
            data_.corrupted = data_.corrupted || corrupted;
        }
    }
    return bitmap_.get();
}

// Both coordinates are clamped to the GIF range, for example -5 becomes 0 and 70000 becomes 65535,
// and then the owner's screen is widened to cover the moved frame.
void TGIFFrame::SetOrigin(int Left, int Top)
{
    data_.left = std::clamp(Left, 0, 65535);
    data_.top = std::clamp(Top, 0, 65535);
    if (owner_)
        owner_->CoverFrame(*this);
}

void TGIFFrame::SetTransparentColor(TColor Value)
{
    data_.transparentColor = static_cast<uint32_t>(Value);
}

// Does nothing when compressed data already exists, so frames read from a file are written back as
// they were read. Otherwise a non-empty bitmap is required. The first frame encoded into an image
// without a global table gives that image its global table; later frames use a local table only
// when their table differs from it.
void TGIFFrame::Encode()
{
    if (!data_.lzw.empty())
        return;
    if (!bitmap_ || bitmap_->Empty())
        RaiseGifError(kErrNoData);
    DibToFrame(bitmap_->ToDib(), data_, GIFColorReduction);
    if (owner_) {
        GifFile& h = owner_->header_;
        if (h.global.count == 0) {
            h.global = data_.table;
            h.bitsPerPixel = data_.bitsPerPixel;
            if (h.colorResolution == 0)
                h.colorResolution = 8;
            data_.localTable = false;
        } else {
            // Equality compares the count and only the first count entries, so unused trailing
            // colours do not force a local table.
            data_.localTable = !(h.global == data_.table);
        }
        owner_->CoverFrame(*this);
    }
}

void TGIFFrame::Assign(const TPersistent* Source)
{
    // Null empties the frame: both the compressed data and the bitmap are dropped.
    if (!Source) {
        data_ = GifFrameData{};
        bitmap_.reset();
        return;
    }
    if (auto* frame = dynamic_cast<const TGIFFrame*>(Source)) {
        // Without this guard, bitmap_.reset() would destroy the source's bitmap before it is
        // copied.
        if (frame == this)
            return;
        data_ = frame->data_;
        bitmap_.reset();
        if (frame->bitmap_) {
            bitmap_ = std::make_unique<TBitmap>();
            bitmap_->Assign(frame->bitmap_.get());
        }
        // A frame taken from another image cannot rely on this image's global table, so any frame
        // that has a table is marked as carrying it locally.
        if (frame->owner_ != owner_ && data_.table.count > 0)
            data_.localTable = true;
        if (owner_)
            owner_->CoverFrame(*this);
        return;
    }
    if (auto* gif = dynamic_cast<const TGIFImage*>(Source)) {
        if (gif->frames_.empty())
            return Assign(nullptr);
        // An index of -1 on an image with frames falls back to frame 0.
        const int index = gif->frameIndex_ >= 0 ? gif->frameIndex_ : 0;
        return Assign(gif->frames_[size_t(index)].get());
    }
    if (auto* graphic = dynamic_cast<const TGraphic*>(Source)) {
        if (graphic->Empty())
            return Assign(nullptr);
        // Only the origin survives. Clearing the compressed data makes Encode rebuild it from the
        // new bitmap.
        const int left = data_.left, top = data_.top;
        data_ = GifFrameData{};
        data_.left = left;
        data_.top = top;
        bitmap_ = std::make_unique<TBitmap>();
        // The cast is needed because TBitmap::Assign and Canvas::Draw take non-const graphics.
        auto* g = const_cast<TGraphic*>(graphic);
        if (auto* bmp = dynamic_cast<TBitmap*>(g)) {
            bitmap_->Assign(bmp);
            if (bmp->Transparent())
                data_.transparentColor = static_cast<uint32_t>(ColorToRGB(bmp->TransparentColor()));
        } else {
            // Other graphics are drawn over a rectangle filled with the canvas brush colour. For a
            // transparent graphic, that colour shows through the uncovered pixels, so it becomes
            // the transparent colour.
            bitmap_->SetSize(g->Width(), g->Height());
            TCanvas* c = bitmap_->Canvas();
            c->FillRect(TRect(0, 0, g->Width(), g->Height()));
            c->Draw(0, 0, g);
            if (g->Transparent())
                data_.transparentColor = static_cast<uint32_t>(ColorToRGB(c->Brush()->Color()));
        }
        // The frame size is taken from the bitmap, so it is set before CoverFrame widens the
        // screen.
        data_.width = bitmap_->Width();
        data_.height = bitmap_->Height();
        if (owner_)
            owner_->CoverFrame(*this);
        return;
    }
    inherited::Assign(Source);
}

// A TBitmap receives the decoded pixels. The cast is there because Bitmap() may decode on demand.
// Transparency is only turned on, never off, so a destination that is already transparent stays
// so.
void TGIFFrame::AssignTo(TPersistent* Dest) const
{
    if (auto* bmp = dynamic_cast<TBitmap*>(Dest)) {
        auto* self = const_cast<TGIFFrame*>(this);
        bmp->Assign(self->Bitmap());
        if (data_.transparentColor != kGifNoColor) {
            bmp->SetTransparentColor(static_cast<TColor>(data_.transparentColor));
            bmp->SetTransparent(true);
        }
        return;
    }
    inherited::AssignTo(Dest);
}

void TGIFFrame::Draw(TCanvas* ACanvas, const TRect& Rect)
{
    TBitmap* bmp = Bitmap();
    if (!bmp || bmp->Empty())
        return;
    // Both the frame's colour and the owner's Transparent() are required. SetTransparent is called
    // in both cases because the same bitmap is reused across draws and could keep an earlier
    // setting.
    const bool transparent = data_.transparentColor != kGifNoColor && owner_ && owner_->Transparent();
    if (transparent) {
        bmp->SetTransparentColor(static_cast<TColor>(data_.transparentColor));
        bmp->SetTransparentMode(tmFixed);
    }
    bmp->SetTransparent(transparent);
    ACanvas->StretchDraw(Rect, bmp);
}

// ---- TGIFImage ----------------------------------------------------------------------------------------------

TGIFImage::TGIFImage()
{
    Reset();
}
TGIFImage::~TGIFImage() = default;

UINT TGIFImage::ClipboardFormat()
{
    // The format is registered with the system once, on first call, and the id is cached in a
    // static.
    static const UINT format = RegisterClipboardFormatA("GIF Image");
    return format;
}

// Changed is not raised here; Clear adds it, and the loaders raise it themselves after filling the
// image.
void TGIFImage::Reset()
{
    header_ = GifFile{};
    frames_.clear();
    frameIndex_ = -1;
}

void TGIFImage::Clear()
{
    Reset();
    Changed(this);
}

void TGIFImage::CoverFrame(const TGIFFrame& Frame)
{
    header_.CoverFrame(Frame.data_);
}

// Width and height are the current frame's size, not the logical screen's.
int TGIFImage::Width() const
{
    return frameIndex_ >= 0 ? frames_[size_t(frameIndex_)]->Width() : 0;
}

int TGIFImage::Height() const
{
    return frameIndex_ >= 0 ? frames_[size_t(frameIndex_)]->Height() : 0;
}

void TGIFImage::SetWidth(int)
{
    RaiseGifError(kErrResize);
}

void TGIFImage::SetHeight(int)
{
    RaiseGifError(kErrResize);
}

// Only a frame whose bitmap is already made yields a palette; no decoding is triggered here.
HPALETTE TGIFImage::Palette() const
{
    if (frameIndex_ < 0)
        return nullptr;
    TGIFFrame* f = frames_[size_t(frameIndex_)].get();
    return f->bitmap_ ? f->bitmap_->Palette() : nullptr;
}

bool TGIFImage::GetTransparent() const
{
    if (transparent_)
        return true;
    return std::any_of(frames_.begin(), frames_.end(),
                       [](const auto& f) { return f->data_.transparentColor != kGifNoColor; });
}

// Out-of-range values are ignored, and choosing the current frame again raises no Changed.
void TGIFImage::SetFrameIndex(int Value)
{
    if (Value < 0 || Value >= Count() || Value == frameIndex_)
        return;
    frameIndex_ = Value;
    Changed(this);
}

TBitmap* TGIFImage::Bitmap()
{
    // An image without frames gets an empty frame 0, so callers always receive a bitmap to draw
    // into.
    if (frames_.empty()) {
        frames_.push_back(std::make_unique<TGIFFrame>(this));
        frameIndex_ = 0;
    }
    return frames_[size_t(std::max(frameIndex_, 0))]->Bitmap();
}

// The frame is assigned before it joins the list. The version becomes 1 for a first frame if
// unset, and 2 as soon as there are two frames.
int TGIFImage::AddFrame(TGraphic* Graphic)
{
    auto frame = std::make_unique<TGIFFrame>(this);
    frame->Assign(Graphic);
    frames_.push_back(std::move(frame));
    frameIndex_ = Count() - 1;
    if (header_.version == 0)
        header_.version = 1;
    if (Count() >= 2)
        header_.version = 2;
    CoverFrame(*frames_.back());
    Changed(this);
    return frameIndex_;
}

void TGIFImage::Assign(const TPersistent* Source)
{
    if (Source == this)
        return;
    if (!Source) {
        Reset();
        Changed(this);
        return;
    }
    // Frames are copied deeply, bitmaps included, and each copy gets this image as owner so later
    // CoverFrame calls widen this header.
    if (auto* gif = dynamic_cast<const TGIFImage*>(Source)) {
        header_ = gif->header_;
        frames_.clear();
        for (const auto& f : gif->frames_) {
            auto copy = std::make_unique<TGIFFrame>(this);
            copy->data_ = f->data_;
            if (f->bitmap_) {
                copy->bitmap_ = std::make_unique<TBitmap>();
                copy->bitmap_->Assign(f->bitmap_.get());
            }
            frames_.push_back(std::move(copy));
        }
        frameIndex_ = gif->frameIndex_;
        transparent_ = gif->transparent_;
        Changed(this);
        return;
    }
    // The global table and screen settings come from the frame's owner, so a frame using the
    // global table keeps its colours. copy->Assign marks a table local because the owners differ;
    // the original flag is restored afterwards because the global table now matches.
    if (auto* frame = dynamic_cast<const TGIFFrame*>(Source)) {
        Reset();
        if (frame->owner_) {
            header_.aspect = frame->owner_->header_.aspect;
            header_.bitsPerPixel = frame->owner_->header_.bitsPerPixel;
            header_.colorResolution = frame->owner_->header_.colorResolution;
            header_.global = frame->owner_->header_.global;
        }
        auto copy = std::make_unique<TGIFFrame>(this);
        copy->Assign(frame);
        copy->data_.localTable = frame->data_.localTable;
        frames_.push_back(std::move(copy));
        frameIndex_ = 0;
        header_.version = std::max(header_.version, 1);
        CoverFrame(*frames_.back());
        Changed(this);
        return;
    }
    if (auto* graphic = dynamic_cast<const TGraphic*>(Source)) {
        Reset();
        if (!graphic->Empty())
            AddFrame(const_cast<TGraphic*>(graphic));
        else
            Changed(this);
        return;
    }
    inherited::Assign(Source);
}

void TGIFImage::AssignTo(TPersistent* Dest) const
{
    if (auto* bmp = dynamic_cast<TBitmap*>(Dest)) {
        if (frames_.empty())
            bmp->Assign(nullptr);
        else
            frames_[size_t(std::max(frameIndex_, 0))]->AssignTo(bmp);
        return;
    }
    inherited::AssignTo(Dest);
}

void TGIFImage::Draw(TCanvas* ACanvas, const TRect& Rect)
{
    if (frameIndex_ < 0)
        return;
    frames_[size_t(frameIndex_)]->Draw(ACanvas, Rect);
}

// The image is reset before reading. If ReadGif raises, the image stays empty and psEnding is not
// reported. Size 0 gives an empty image. The frames are moved out so header_ keeps everything but
// the frames.
void TGIFImage::LoadFromBytes(const uint8_t* Data, size_t Size, bool MakeBitmap)
{
    Progress(this, psStarting, 0, false, TRect(), "");
    Reset();
    if (Size > 0) {
        GifFile file = ReadGif(Data, Size, GIFTolerateCorruption);
        std::vector<GifFrameData> frames = std::move(file.frames);
        file.frames.clear();
        header_ = std::move(file);
        for (GifFrameData& data : frames) {
            auto frame = std::make_unique<TGIFFrame>(this);
            frame->data_ = std::move(data);
            frames_.push_back(std::move(frame));
        }
        if (!frames_.empty()) {
            frameIndex_ = 0;
            if (MakeBitmap)
                frames_[0]->Bitmap();
        }
    }
    Progress(this, psEnding, 100, false, TRect(), "");
    Changed(this);
}

// Every frame is encoded first; frames already holding data are left as they are. WriteGif updates
// its argument, so the extensions and header it rewrote are copied back.
std::vector<uint8_t> TGIFImage::SaveToBytes()
{
    if (frames_.empty())
        RaiseGifError(kErrNoData);
    Progress(this, psStarting, 0, false, TRect(), "");
    for (auto& f : frames_)
        f->Encode();
    GifFile file = header_;
    for (auto& f : frames_)
        file.frames.push_back(f->data_);
    std::vector<uint8_t> bytes = WriteGif(file);
    // The writer brought the version, the screen and the graphic control blocks up to date.
    for (size_t i = 0; i < frames_.size(); ++i)
        frames_[i]->data_.extensions = file.frames[i].extensions;
    file.frames.clear();
    header_ = std::move(file);
    Progress(this, psEnding, 100, false, TRect(), "");
    return bytes;
}

void TGIFImage::LoadFromStream(TStream& Stream)
{
    // Everything from the position to the end is read. A negative remainder or more than
    // 0x7FFFFFFF bytes raises a read error.
    const int64_t available = Stream.Size() - Stream.Position();
    if (available < 0 || available > 0x7FFFFFFF)
        RaiseReadError();
    std::vector<uint8_t> bytes(static_cast<size_t>(available));
    if (available)
        Stream.ReadBuffer(bytes.data(), available);
    LoadFromBytes(bytes.data(), bytes.size());
}

void TGIFImage::SaveToStream(TStream& Stream)
{
    const std::vector<uint8_t> bytes = SaveToBytes();
    Stream.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
}

void TGIFImage::ReadData(TStream& Stream)
{
    uint32_t size = 0;
    Stream.ReadBuffer(&size, 4);
    // The length prefix may not exceed what is left: a prefix of 100 with 60 bytes remaining
    // raises.
    if (int64_t(size) > Stream.Size() - Stream.Position())
        RaiseReadError();
    std::vector<uint8_t> bytes(size);
    if (size)
        Stream.ReadBuffer(bytes.data(), size);
    LoadFromBytes(bytes.data(), bytes.size());
}

void TGIFImage::WriteData(TStream& Stream)
{
    const std::vector<uint8_t> bytes = SaveToBytes();
    const uint32_t size = static_cast<uint32_t>(bytes.size());
    Stream.WriteBuffer(&size, 4);
    Stream.WriteBuffer(bytes.data(), size);
}

// The GIF format is a 4-byte length followed by the GIF bytes. Any other format is loaded through
// a TBitmap and then assigned, which makes a one-frame image.
void TGIFImage::LoadFromClipboardFormat(UINT Format, HANDLE Data, HPALETTE Palette)
{
    if (Format == ClipboardFormat()) {
        if (!Data)
            RaiseReadError();
        const SIZE_T block = GlobalSize(Data);
        const auto* p = static_cast<const uint8_t*>(GlobalLock(Data));
        if (!p)
            RaiseReadError();
        // The guard unlocks the block on every exit, including the read errors raised below.
        struct Unlock {
            HANDLE h;
            ~Unlock() { GlobalUnlock(h); }
        } unlock{Data};
        uint32_t size = 0;
        if (block < 4)
            RaiseReadError();
        std::memcpy(&size, p, 4);
        // The stored size is trusted no further than the block reaches.
        if (size > block - 4)
            RaiseReadError();
        // The bitmap is not made here; it is decoded on first draw.
        LoadFromBytes(p + 4, size, false);
        return;
    }
    TBitmap bmp;
    bmp.LoadFromClipboardFormat(Format, Data, Palette);
    Assign(&bmp);
}

void TGIFImage::SaveToClipboardFormat(UINT& Format, HANDLE& Data, HPALETTE& Palette)
{
    const std::vector<uint8_t> bytes = SaveToBytes();
    // Four extra bytes hold the length prefix that LoadFromClipboardFormat expects. The handle
    // goes to the caller, and no palette is supplied.
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, bytes.size() + 4);
    if (!h)
        throw EOutOfMemory("Out of memory");
    auto* p = static_cast<uint8_t*>(GlobalLock(h));
    const uint32_t size = static_cast<uint32_t>(bytes.size());
    std::memcpy(p, &size, 4);
    std::memcpy(p + 4, bytes.data(), bytes.size());
    GlobalUnlock(h);
    Format = ClipboardFormat();
    Data = h;
    Palette = nullptr;
}

namespace {

// ".gif" files and the "GIF Image" clipboard format load through TGIFImage from the start of the program.
struct GifRegistration {
    // Runs during static initialisation, so the format is available before any code asks for it.
    // The destructor removes the registration at program exit.
    GifRegistration()
    {
        TGraphicFactory factory = [] { return std::make_unique<TGIFImage>(); };
        RegisterFileFormat("gif", Text(kDescription), "TGIFImage", factory);
        RegisterClipboardFormat(TGIFImage::ClipboardFormat(), "TGIFImage", factory);
    }
    ~GifRegistration() { UnregisterGraphicClass("TGIFImage"); }
} registration;

} // namespace
