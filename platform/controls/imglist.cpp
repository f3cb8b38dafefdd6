// TImageList over the system image list.
#include "platform/controls/imglist.h"

#include "platform/classes/filer.h"
#include "platform/classes/stream.h"
#include "platform/controls/controls_texts.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/icon.h"

#include <cstdint>
#include <memory>

IMPLEMENT_CLASS(TCustomImageList)
IMPLEMENT_CLASS(TImageList)

namespace {

constexpr DWORD ropDSna = 0x00220326; // destination AND NOT source
constexpr DWORD ropDSPDxax = 0x00E20746; // brush where the (converted) source is white

// A memory DC with a bitmap selected, released in reverse order.
class TMemoryDC {
public:
    // The DC is compatible with the screen. If it cannot be made, the constructor throws before
    // any bitmap is selected, so the destructor never runs on a null DC.
    explicit TMemoryDC(HBITMAP bitmap) : dc_(CreateCompatibleDC(nullptr))
    {
        if (!dc_)
            throw EOutOfResources(ControlsText::OutOfSystemResources);
        old_ = SelectObject(dc_, bitmap);
    }
    // Putting back the previous object before DeleteDC frees the bitmap from this DC, so its owner
    // can then select it elsewhere or delete it.
    ~TMemoryDC()
    {
        SelectObject(dc_, old_);
        DeleteDC(dc_);
    }
    TMemoryDC(const TMemoryDC&) = delete;
    TMemoryDC& operator=(const TMemoryDC&) = delete;
    HDC Handle() const { return dc_; }

private:
    HDC dc_;
    HGDIOBJ old_;
};

// An owned bitmap handle.
struct TBitmapHandle {
    HBITMAP handle = nullptr;
    // A null handle throws here, and a constructor that throws runs no destructor, so DeleteObject
    // only ever gets a handle that was created.
    explicit TBitmapHandle(HBITMAP h) : handle(h)
    {
        if (!h)
            throw EOutOfResources(ControlsText::OutOfSystemResources);
    }
    ~TBitmapHandle() { DeleteObject(handle); }
    TBitmapHandle(const TBitmapHandle&) = delete;
    TBitmapHandle& operator=(const TBitmapHandle&) = delete;
};

// The bitmap takes the screen's colour format. The screen DC is only borrowed to create it and is
// released at once; the bitmap stays valid.
HBITMAP NewColorBitmap(int w, int h)
{
    HDC screen = GetDC(nullptr);
    HBITMAP b = CreateCompatibleBitmap(screen, w, h);
    ReleaseDC(nullptr, screen);
    return b;
}

// One plane, one bit per pixel, no initial bits: the contents are undefined until a caller fills
// them, which is why each caller paints it black or white first.
HBITMAP NewMonoBitmap(int w, int h)
{
    return CreateBitmap(w, h, 1, 1, nullptr);
}

// The image list copies what it is given; a copy also keeps the caller's bitmap unchanged.
void CopyPixels(HBITMAP dest, TBitmap* source, int w, int h)
{
    TMemoryDC dc(dest);
    BitBlt(dc.Handle(), 0, 0, w, h, source->Canvas()->Handle(), 0, 0, SRCCOPY);
}

// Larger is allowed: a bitmap wider than the list holds several images side by side. An empty or
// smaller bitmap throws.
void CheckImage(TBitmap* Image, int width, int height)
{
    if (!Image || Image->Empty() || Image->Width() < width || Image->Height() < height)
        throw EInvalidOperation("Invalid image size");
}

// clNone becomes CLR_NONE, which the image list treats as no background (transparent drawing). Any
// other colour, system colours included, is resolved to RGB first.
COLORREF ListColor(TColor c)
{
    return c == clNone ? CLR_NONE : static_cast<COLORREF>(ColorToRGB(c));
}

} // namespace

TCustomImageList::TCustomImageList(TComponent* AOwner) : TComponent(AOwner) {}

// SetSize validates the size. While no handle exists it only stores the values and fires no
// Change.
TCustomImageList::TCustomImageList(int AWidth, int AHeight, TComponent* AOwner) : TComponent(AOwner)
{
    SetSize(AWidth, AHeight);
}

TCustomImageList::~TCustomImageList()
{
    Destroying();
    // Links get a null Sender before the vector is cleared, so a link destroyed later does not
    // call UnRegisterChanges on a list that is gone.
    for (TChangeLink* link : links_)
        link->sender_ = nullptr;
    links_.clear();
    FreeList();
}

TChangeLink::~TChangeLink()
{
    if (sender_)
        sender_->UnRegisterChanges(this);
}

void TCustomImageList::RegisterChanges(TChangeLink* Link)
{
    // A link already on this list is ignored, so it is never held twice. A link on another list is
    // taken off that list first.
    if (!Link || Link->sender_ == this)
        return;
    if (Link->sender_)
        Link->sender_->UnRegisterChanges(Link);
    Link->sender_ = this;
    links_.push_back(Link);
}

void TCustomImageList::UnRegisterChanges(TChangeLink* Link)
{
    // A link that is not registered is ignored. Clearing sender_ keeps the link's destructor from
    // calling back.
    auto it = std::find(links_.begin(), links_.end(), Link);
    if (it == links_.end())
        return;
    links_.erase(it);
    Link->sender_ = nullptr;
}

void TCustomImageList::Assign(const TPersistent* Source)
{
    auto* s = dynamic_cast<const TCustomImageList*>(Source);
    if (!s) {
        // Sources that are not image lists go to the base Assign.
        TComponent::Assign(Source);
        return;
    }
    FreeList();
    width_ = s->width_;
    height_ = s->height_;
    masked_ = s->masked_;
    allocBy_ = s->allocBy_;
    bkColor_ = s->bkColor_;
    // The source's handle is duplicated with its images. When the source has none, this list also
    // stays without one until Handle() builds it from the copied settings.
    if (s->handle_) {
        handle_ = ImageList_Duplicate(s->handle_);
        if (!handle_)
            throw EOutOfResources(ControlsText::CannotChangeImageList);
    }
    Change();
}

void TCustomImageList::CreateList()
{
    // The mask flag is set only for masked lists. allocBy_ is both the initial capacity and the
    // growth step.
    UINT flags = ILC_COLOR24 | (masked_ ? ILC_MASK : 0);
    handle_ = ImageList_Create(width_, height_, flags, allocBy_, allocBy_);
    if (!handle_)
        throw EOutOfResources(ControlsText::CannotChangeImageList);
    // A new handle gets the stored background here, because SetBkColor only pushes the colour into
    // a handle that already exists.
    ImageList_SetBkColor(handle_, ListColor(bkColor_));
}

void TCustomImageList::FreeList()
{
    if (handle_)
        ImageList_Destroy(handle_);
    handle_ = nullptr;
}

// The list is created lazily: size and Masked can change freely until first use, and asking for
// the handle of an unused list creates an empty one.
HIMAGELIST TCustomImageList::Handle()
{
    if (!handle_)
        CreateList();
    return handle_;
}

int TCustomImageList::Count() const
{
    // Count never creates the handle; with no handle it is 0.
    return handle_ ? ImageList_GetImageCount(handle_) : 0;
}

void TCustomImageList::Change()
{
    OnChange(this);
    // OnChange runs first, then the links. The loop walks a copy, so a handler that registers or
    // unregisters links does not disturb the iteration.
    for (TChangeLink* link : std::vector<TChangeLink*>(links_))
        link->OnChange(this);
}

void TCustomImageList::CheckIndex(int Index, bool AllowCount) const
{
    // AllowCount also permits Index == Count. For example, with Count 3 the valid indexes are
    // 0..2, or 0..3 with AllowCount. Without a handle Count is 0, so every index throws except 0
    // with AllowCount.
    int limit = Count() + (AllowCount ? 1 : 0);
    if (Index < 0 || Index >= limit)
        throw EInvalidOperation("Image index out of range (" + std::to_string(Index) + ")");
}

void TCustomImageList::SetSize(int AWidth, int AHeight)
{
    if (AWidth <= 0 || AHeight <= 0)
        throw EInvalidOperation("Invalid image size");
    if (AWidth == width_ && AHeight == height_)
        return;
    width_ = AWidth;
    height_ = AHeight;
    // With a live handle the list and all its images are dropped and Change fires. Without one,
    // only the fields change.
    if (handle_) {
        FreeList();
        Change();
    }
}

void TCustomImageList::SetMasked(bool Value)
{
    if (masked_ == Value)
        return;
    masked_ = Value;
    if (handle_) {
        FreeList();
        Change();
    }
}

void TCustomImageList::SetBkColor(TColor Value)
{
    if (bkColor_ == Value)
        return;
    bkColor_ = Value;
    // A live handle gets the new colour in place and keeps its images. Change fires whether or not
    // a handle exists.
    if (handle_)
        ImageList_SetBkColor(handle_, ListColor(Value));
    Change();
}

int TCustomImageList::Add(TBitmap* Image, TBitmap* Mask)
{
    CheckImage(Image, width_, height_);
    // The copy keeps the full size of Image, so ImageList_Add cuts it into images of the list's
    // width. For example, 48×16 added to a 16×16 list gives three images and returns the first
    // index.
    int w = Image->Width(), h = Image->Height();
    TBitmapHandle image(NewColorBitmap(w, h));
    CopyPixels(image.handle, Image, w, h);
    std::unique_ptr<TBitmapHandle> mask;
    if (Mask && !Mask->Empty()) {
        // The mask starts all black (opaque), and only the part the Mask bitmap covers is copied,
        // so a smaller Mask leaves the rest opaque.
        mask = std::make_unique<TBitmapHandle>(NewMonoBitmap(w, h));
        TMemoryDC dc(mask->handle);
        PatBlt(dc.Handle(), 0, 0, w, h, BLACKNESS);
        BitBlt(dc.Handle(), 0, 0, std::min(w, Mask->Width()), std::min(h, Mask->Height()), Mask->Canvas()->Handle(), 0,
               0, SRCCOPY);
        // Transparent pixels of the image are black, as the list draws them with the mask.
        TMemoryDC imageDC(image.handle);
        // When a monochrome source is blitted to colour, 0 bits become the text colour and 1 bits
        // the background colour. With black and white set here the mask converts to exact black
        // and white for the AND.
        SetTextColor(imageDC.Handle(), RGB(0, 0, 0));
        ::SetBkColor(imageDC.Handle(), RGB(255, 255, 255));
        BitBlt(imageDC.Handle(), 0, 0, w, h, dc.Handle(), 0, 0, ropDSna);
    }
    // Handle() creates the list on first use. With no Mask the image goes in without one.
    int index = ImageList_Add(Handle(), image.handle, mask ? mask->handle : nullptr);
    if (index < 0)
        throw EOutOfResources(ControlsText::CannotChangeImageList);
    Change();
    return index;
}

int TCustomImageList::AddMasked(TBitmap* Image, TColor MaskColor)
{
    CheckImage(Image, width_, height_);
    // An unmasked list has no mask to build, so MaskColor is ignored.
    if (!masked_)
        return Add(Image, nullptr);
    int w = Image->Width(), h = Image->Height();
    if (MaskColor == clDefault)
        MaskColor = Image->TransparentColor();
    TBitmap mask;
    mask.SetMonochrome(true);
    mask.SetSize(w, h);
    {
        // Colour to monochrome: pixels of the source's background colour become white (transparent).
        HDC src = Image->Canvas()->Handle();
        // In a colour-to-monochrome blit, pixels that match the source DC's background colour
        // become 1 and all others 0. The caller's background colour is put back afterwards.
        COLORREF oldBk = ::SetBkColor(src, static_cast<COLORREF>(ColorToRGB(MaskColor)));
        BitBlt(mask.Canvas()->Handle(), 0, 0, w, h, src, 0, 0, SRCCOPY);
        ::SetBkColor(src, oldBk);
    }
    return Add(Image, &mask);
}

int TCustomImageList::AddIcon(TIcon* Image)
{
    if (!Image || Image->Empty())
        throw EInvalidOperation("Invalid image size");
    int index = ImageList_AddIcon(Handle(), Image->Handle());
    if (index < 0)
        throw EOutOfResources(ControlsText::CannotChangeImageList);
    Change();
    return index;
}

void TCustomImageList::Replace(int Index, TBitmap* Image, TBitmap* Mask)
{
    // The index is checked before the temporary image is added. That image is then moved over
    // Index and removed from the end, so Count ends where it began.
    CheckIndex(Index);
    // Added at the end, then copied into place: the same masking as Add.
    int temp = Add(Image, Mask);
    // On failure the temporary image is removed before throwing, so the list keeps its former
    // count.
    if (!ImageList_Copy(handle_, Index, handle_, temp, ILCF_MOVE)) {
        ImageList_Remove(handle_, temp);
        throw EOutOfResources(ControlsText::CannotChangeImageList);
    }
    ImageList_Remove(handle_, temp);
    Change();
}

void TCustomImageList::ReplaceMasked(int Index, TBitmap* NewImage, TColor MaskColor)
{
    CheckIndex(Index);
    int temp = AddMasked(NewImage, MaskColor);
    if (!ImageList_Copy(handle_, Index, handle_, temp, ILCF_MOVE)) {
        ImageList_Remove(handle_, temp);
        throw EOutOfResources(ControlsText::CannotChangeImageList);
    }
    ImageList_Remove(handle_, temp);
    Change();
}

void TCustomImageList::ReplaceIcon(int Index, TIcon* Image)
{
    CheckIndex(Index);
    if (!Image || Image->Empty())
        throw EInvalidOperation("Invalid image size");
    if (ImageList_ReplaceIcon(handle_, Index, Image->Handle()) < 0)
        throw EOutOfResources(ControlsText::CannotChangeImageList);
    Change();
}

void TCustomImageList::Delete(int Index)
{
    CheckIndex(Index);
    // Later images shift down by one.
    ImageList_Remove(handle_, Index);
    Change();
}

void TCustomImageList::Clear()
{
    // Without a handle, or with an empty list, nothing happens and no Change fires. The -1 removes
    // every image but keeps the handle.
    if (handle_ && Count() > 0) {
        ImageList_Remove(handle_, -1);
        Change();
    }
}

void TCustomImageList::Move(int CurIndex, int NewIndex)
{
    CheckIndex(CurIndex);
    CheckIndex(NewIndex);
    if (CurIndex == NewIndex)
        return;
    // One-way copies only: the moving image waits in an extra slot at the end while the others shift.
    int n = Count();
    if (!ImageList_SetImageCount(handle_, static_cast<UINT>(n + 1)))
        throw EOutOfResources(ControlsText::CannotChangeImageList);
    ImageList_Copy(handle_, n, handle_, CurIndex, ILCF_MOVE);
    // For example, with Count 4, CurIndex 1 and NewIndex 3: image 1 goes to slot 4, slot 1 takes
    // 2, slot 2 takes 3, slot 3 takes slot 4. The count is back to 4 and the order is 0, 2, 3, 1.
    int step = NewIndex > CurIndex ? 1 : -1;
    for (int i = CurIndex; i != NewIndex; i += step)
        ImageList_Copy(handle_, i, handle_, i + step, ILCF_MOVE);
    ImageList_Copy(handle_, NewIndex, handle_, n, ILCF_MOVE);
    ImageList_SetImageCount(handle_, static_cast<UINT>(n));
    Change();
}

void TCustomImageList::Draw(TCanvas* Canvas, int X, int Y, int Index, bool Enabled)
{
    // Unlike the other indexed calls, a bad index or a missing handle draws nothing instead of
    // throwing.
    if (!handle_ || Index < 0 || Index >= Count())
        return;
    HDC dc = Canvas->Handle();
    if (Enabled) {
        // CLR_DEFAULT draws with the list's own background colour.
        ImageList_DrawEx(handle_, Index, dc, X, Y, 0, 0, CLR_DEFAULT, CLR_NONE, ILD_NORMAL);
        return;
    }
    // Disabled: the image's dark pixels, in monochrome, laid in highlight one pixel down-right, then in shadow.
    TBitmapHandle mono(NewMonoBitmap(width_, height_));
    TMemoryDC monoDC(mono.handle);
    PatBlt(monoDC.Handle(), 0, 0, width_, height_, WHITENESS);
    // The white fill stays wherever the image is transparent.
    ImageList_DrawEx(handle_, Index, monoDC.Handle(), 0, 0, 0, 0, CLR_NONE, CLR_NONE, ILD_NORMAL);
    HBRUSH highlight = CreateSolidBrush(static_cast<COLORREF>(ColorToRGB(clBtnHighlight)));
    HBRUSH shadow = CreateSolidBrush(static_cast<COLORREF>(ColorToRGB(clBtnShadow)));
    HGDIOBJ oldBrush = SelectObject(dc, highlight);
    // Monochrome 0 bits convert to the text colour and 1 bits to the background colour, so the
    // image's black pixels turn white and take the brush. Every other pixel keeps the destination.
    COLORREF oldText = SetTextColor(dc, RGB(255, 255, 255));
    COLORREF oldBk = ::SetBkColor(dc, RGB(0, 0, 0));
    // Highlight goes first, one pixel down-right. The shadow at (X, Y) is laid over it, so the
    // highlight shows only along the down-right edges.
    BitBlt(dc, X + 1, Y + 1, width_, height_, monoDC.Handle(), 0, 0, ropDSPDxax);
    SelectObject(dc, shadow);
    BitBlt(dc, X, Y, width_, height_, monoDC.Handle(), 0, 0, ropDSPDxax);
    SetTextColor(dc, oldText);
    ::SetBkColor(dc, oldBk);
    // The old brush is selected back before the two brushes are deleted, since a brush still
    // selected in a DC should not be deleted.
    SelectObject(dc, oldBrush);
    DeleteObject(highlight);
    DeleteObject(shadow);
}

void TCustomImageList::GetBitmap(int Index, TBitmap* Image)
{
    CheckIndex(Index);
    Image->SetSize(width_, height_);
    TCanvas* c = Image->Canvas();
    // The bitmap is cleared to BkColor first, so transparent pixels show it.
    c->Brush()->SetColor(bkColor_ == clNone ? clWhite : bkColor_);
    c->FillRect(Rect(0, 0, width_, height_));
    Draw(c, 0, 0, Index);
}

void TCustomImageList::GetIcon(int Index, TIcon* Image)
{
    CheckIndex(Index);
    HICON icon = ImageList_GetIcon(handle_, Index, ILD_NORMAL);
    if (!icon)
        throw EOutOfResources(ControlsText::CannotChangeImageList);
    Image->SetHandle(icon);
}

void TCustomImageList::GetInstRes(HINSTANCE Instance, const std::string& ResName, int AWidth, TColor MaskColor)
{
    TBitmap bmp;
    bmp.LoadFromResourceName(Instance, ResName);
    // Only an empty list is resized. A list that already holds images keeps its size and AWidth is
    // ignored. SetSize also frees an empty handle whose size differs.
    if (Count() == 0)
        SetSize(AWidth > 0 ? AWidth : bmp.Height(), bmp.Height());
    AddMasked(&bmp, MaskColor);
}

void TCustomImageList::ResourceLoad(const std::string& ResName, TColor MaskColor)
{
    // The resources come from the running module's own executable, with width 0.
    GetInstRes(GetModuleHandleW(nullptr), ResName, 0, MaskColor);
}

// ---- Form data ---------------------------------------------------------------------------------------------
namespace {

struct TStripHeader {
    // Fixed 32-bit fields give the stream a set layout. masked holds 0 or 1.
    uint32_t count, width, height, masked;
};

} // namespace

void TCustomImageList::DefineProperties(TFiler& Filer)
{
    TComponent::DefineProperties(Filer);
    // The property is stored only when the list has images.
    Filer.DefineBinaryProperty(
        "Bitmap", [this](TStream& s) { ReadImages(s); }, [this](TStream& s) { WriteImages(s); }, Count() > 0);
}

void TCustomImageList::WriteImages(TStream& Stream)
{
    int n = Count();
    // The header is followed by one strip n × width_ wide holding the images side by side, then
    // the mask strip for masked lists.
    TStripHeader header{static_cast<uint32_t>(n), static_cast<uint32_t>(width_), static_cast<uint32_t>(height_),
                        masked_ ? 1u : 0u};
    Stream.WriteBuffer(&header, sizeof header);
    TBitmap image;
    image.SetPixelFormat(pf24bit);
    image.SetSize(n * width_, height_);
    HDC imageDC = image.Canvas()->Handle();
    // A black background makes transparent pixels black, the same rule Add keeps when it reads the
    // strip back.
    PatBlt(imageDC, 0, 0, n * width_, height_, BLACKNESS);
    for (int i = 0; i < n; ++i)
        ImageList_DrawEx(handle_, i, imageDC, i * width_, 0, 0, 0, CLR_NONE, CLR_NONE, ILD_NORMAL);
    image.WriteData(Stream);
    if (!masked_)
        return;
    TBitmap mask;
    mask.SetMonochrome(true);
    mask.SetSize(n * width_, height_);
    HDC maskDC = mask.Canvas()->Handle();
    // The mask strip starts white and each image's mask is drawn into its own slot with ILD_MASK.
    PatBlt(maskDC, 0, 0, n * width_, height_, WHITENESS);
    for (int i = 0; i < n; ++i)
        ImageList_DrawEx(handle_, i, maskDC, i * width_, 0, 0, 0, CLR_NONE, CLR_NONE, ILD_MASK);
    mask.WriteData(Stream);
}

void TCustomImageList::ReadImages(TStream& Stream)
{
    auto bad = [] { throw EReadError(ControlsText::DamagedImageList); };
    TStripHeader header{};
    if (Stream.Read(&header, sizeof header) != sizeof header)
        bad();
    // These limits bound the strip. At most, 65536 images × 4096 pixels still fits the 64-bit
    // width computed below.
    if (header.width == 0 || header.height == 0 || header.width > 4096 || header.height > 4096 ||
        header.count > 65536 || header.masked > 1)
        bad();
    TBitmap image, mask;
    image.ReadData(Stream);
    if (header.masked)
        mask.ReadData(Stream);
    // The product is taken in 64 bits so it cannot overflow before the comparison.
    int64_t stripWidth = static_cast<int64_t>(header.count) * header.width;
    if (image.Width() != stripWidth || image.Height() != static_cast<int>(header.height))
        bad();
    if (header.masked && (mask.Width() != image.Width() || mask.Height() != image.Height()))
        bad();
    // The old list is dropped only after every check has passed, so damaged data leaves the
    // current images untouched.
    FreeList();
    width_ = static_cast<int>(header.width);
    height_ = static_cast<int>(header.height);
    masked_ = header.masked != 0;
    // Add rebuilds the handle with the new settings and cuts the strip back into header.count
    // images. An empty strip only signals the change.
    if (header.count > 0)
        Add(&image, masked_ ? &mask : nullptr);
    else
        Change();
}

void TImageList::Publish(TPublisher<TImageList>& p)
{
    // The defaults given here match the field initialisers of TCustomImageList.
    p.Integer("AllocBy", &TImageList::AllocBy, &TImageList::SetAllocBy, 4);
    p.Color("BkColor", &TImageList::BkColor, &TImageList::SetBkColor, clNone);
    p.Integer("Height", &TImageList::Height, &TImageList::SetHeight, 16);
    p.Boolean("Masked", &TImageList::Masked, &TImageList::SetMasked, true);
    p.Integer("Width", &TImageList::Width, &TImageList::SetWidth, 16);
    p.Event(
        "OnChange", [](const TImageList* c) -> const TNotifyEvent& { return c->OnChange; },
        [](TImageList* c, const TNotifyEvent& e) { c->OnChange = e; });
}
