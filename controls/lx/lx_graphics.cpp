// Drawing and window helpers the LX controls share.
#include "controls/lx/lx_graphics.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

#include "controls/lx/lx_texts.h"
#include "platform/controls/application.h"
#include "platform/controls/forms.h"
#include "platform/controls/imglist.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/strings.h"

namespace {

int ClampInt(int64_t v)
{
    return int(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

void FillSolid(HDC dc, int64_t l, int64_t t, int64_t r, int64_t b, COLORREF color)
{
    RECT rc{ClampInt(l), ClampInt(t), ClampInt(r), ClampInt(b)};
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &rc, brush);
    DeleteObject(brush);
}

// A memory DC with a bitmap selected into it, both freed at the end of the scope.
struct TMemoryDC {
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ old;
    TMemoryDC(HDC like, HBITMAP bmp) : dc(CreateCompatibleDC(like)), bitmap(bmp), old(SelectObject(dc, bmp)) {}
    ~TMemoryDC()
    {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    TMemoryDC(const TMemoryDC&) = delete;
    TMemoryDC& operator=(const TMemoryDC&) = delete;
};

} // namespace

void GradientFillRect(TCanvas* Canvas, const TRect& ARect, TColor StartColor, TColor EndColor, TFillDirection Direction,
                      int Colors)
{
    // Sizes are worked out in 64 bits: a painting routine never overflows, whatever the rectangle.
    int64_t width = int64_t(ARect.Right) - ARect.Left, height = int64_t(ARect.Bottom) - ARect.Top;
    if (width <= 0 || height <= 0)
        return;
    // Canvas->Handle() is taken once here and used for every band below.
    HDC dc = Canvas->Handle();
    COLORREF start = COLORREF(ColorToRGB(StartColor)), end = COLORREF(ColorToRGB(EndColor));
    // With fewer than 2 colours there is no gradient to share out: the whole rectangle takes
    // StartColor, whatever the direction.
    if (Colors < 2) {
        FillSolid(dc, ARect.Left, ARect.Top, ARect.Right, ARect.Bottom, start);
        return;
    }
    bool forward = Direction == fdTopToBottom || Direction == fdLeftToRight;
    bool vertical = Direction == fdTopToBottom || Direction == fdBottomToTop;
    // The bands always run from the near edge (top or left), so the reversed directions simply
    // swap the two end colours.
    COLORREF begin = forward ? start : end, finish = forward ? end : start;
    int beginRGB[3] = {GetRValue(begin), GetGValue(begin), GetBValue(begin)};
    int delta[3] = {GetRValue(finish) - beginRGB[0], GetGValue(finish) - beginRGB[1], GetBValue(finish) - beginRGB[2]};
    int64_t size = vertical ? height : width;
    // Never more bands than pixels, and at least 2 so that steps - 1 is never zero in the MulDiv
    // below. For example, 200 pixels with Colors 64 gives 64 steps of band 3, covering 192 pixels
    // and leaving 8 pixels over.
    int64_t steps = std::max<int64_t>(2, std::min<int64_t>(Colors, size));
    int64_t band = size / steps;
    int64_t edge = vertical ? ARect.Top : ARect.Left;
    auto fillBand = [&](int64_t from, int64_t to, COLORREF color) {
        if (vertical)
            FillSolid(dc, ARect.Left, from, ARect.Right, to, color);
        else
            FillSolid(dc, from, ARect.Top, to, ARect.Bottom, color);
    };
    // A band is 0 only for a 1-pixel size, where steps is forced up to 2. That pixel is then left
    // to the remainder fill and takes the far colour.
    if (band > 0)
        for (int64_t i = 0; i < steps; ++i) {
            int c[3];
            for (int k = 0; k < 3; ++k)
                c[k] = beginRGB[k] + MulDiv(int(i), delta[k], int(steps - 1));
            fillBand(edge + i * band, edge + i * band + band, RGB(c[0], c[1], c[2]));
        }
    // The pixels left by the integer division (8 in the example above) are filled with the far-end
    // colour, which lets the last band run on to the edge.
    int64_t remainder = size % steps;
    if (remainder >= 1)
        fillBand(edge + size - remainder, edge + size, forward ? end : start);
}

std::string MinimizeText(const std::string& Text, const std::function<int(const std::string&)>& Width, int MaxWidth)
{
    std::string result = Text;
    size_t length = Utf8Length(Text);
    // Each pass keeps one character fewer before "...". Once i reaches length the kept part is
    // empty, so at worst the result is "...". Text that already fits, or empty text, comes back
    // unchanged.
    for (size_t i = 1; i <= length && Width(result) > MaxWidth;) {
        ++i;
        result = Utf8Left(Text, i < length ? length - i : 0) + "...";
    }
    return result;
}

std::string MinimizeText(const std::string& Text, TCanvas* Canvas, int MaxWidth)
{
    return MinimizeText(
        Text, [Canvas](const std::string& t) { return Canvas->TextWidth(t); }, MaxWidth);
}

namespace {

struct TActiveSearch {
    HWND active;
    bool found;
};

BOOL CALLBACK FindActive(HWND wnd, LPARAM param)
{
    auto* s = reinterpret_cast<TActiveSearch*>(param);
    // The result stays true once the window is seen, and returning FALSE then stops
    // EnumThreadWindows early.
    s->found = s->found || wnd == s->active;
    return !s->found;
}

} // namespace

bool IsForegroundTask()
{
    TActiveSearch search{GetActiveWindow(), false};
    // With no active window on this thread's queue there is nothing to search for.
    if (!search.active)
        return false;
    EnumThreadWindows(GetCurrentThreadId(), FindActive, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

int WidthOf(const TRect& R)
{
    return R.Right - R.Left;
}
int HeightOf(const TRect& R)
{
    return R.Bottom - R.Top;
}

int32_t PaletteColor(TColor Color)
{
    return ColorToRGB(Color) | 0x02000000;
}

void PaintParentBackground(TControl* Control, TCanvas* Canvas)
{
    PaintBehind(Control, Canvas->Handle());
}

void AssignBitmapCell(TGraphic* Source, TBitmap* Dest, int Cols, int Rows, int Index)
{
    // Counts below 1 become 1 so the divisions cannot divide by zero, and a negative Index becomes
    // cell 0. For example, a 64 x 16 source with Cols 4, Rows 1 and Index 2 gives a 16 x 16 cell
    // taken from x 32.
    Cols = std::max(Cols, 1);
    Rows = std::max(Rows, 1);
    Index = std::max(Index, 0);
    int w = Source->Width() / Cols, h = Source->Height() / Rows;
    int x = (Index % Cols) * w, y = (Index / Cols) * h;
    Dest->SetSize(w, h);
    if (auto* bmp = dynamic_cast<TBitmap*>(Source)) {
        BitBlt(Dest->Canvas()->Handle(), 0, 0, w, h, bmp->Canvas()->Handle(), x, y, SRCCOPY);
        Dest->SetTransparentColor(bmp->TransparentColor());
    } else {
        Dest->Canvas()->Brush()->SetColor(clSilver);
        Dest->Canvas()->FillRect(Rect(0, 0, w, h));
        Dest->Canvas()->StretchDraw(Bounds(-x, -y, Source->Width(), Source->Height()), Source);
    }
    Dest->SetTransparent(Source->Transparent());
}

void StretchBltTransparent(HDC DstDC, int DstX, int DstY, int DstW, int DstH, HDC SrcDC, int SrcX, int SrcY, int SrcW,
                           int SrcH, HPALETTE Palette, TColor TransparentColor)
{
    // Four scratch DCs each own their bitmap: the source copy, the mask, its inverse, and a work
    // buffer of the destination size. They are freed in reverse order at the end of the function.
    TMemoryDC image(DstDC, CreateCompatibleBitmap(DstDC, SrcW, SrcH));
    TMemoryDC mask(DstDC, CreateBitmap(SrcW, SrcH, 1, 1, nullptr));
    TMemoryDC inverse(DstDC, CreateBitmap(SrcW, SrcH, 1, 1, nullptr));
    TMemoryDC work(DstDC, CreateCompatibleBitmap(DstDC, DstW, DstH));
    HPALETTE oldPalettes[3] = {};
    if (Palette) {
        // The palette goes into the destination as a background palette (TRUE) and is put back in
        // the reverse order at the end.
        oldPalettes[0] = SelectPalette(DstDC, Palette, TRUE);
        oldPalettes[1] = SelectPalette(image.dc, Palette, FALSE);
        oldPalettes[2] = SelectPalette(work.dc, Palette, FALSE);
        RealizePalette(DstDC);
        RealizePalette(image.dc);
        RealizePalette(work.dc);
    }
    SetMapMode(image.dc, GetMapMode(DstDC));
    BitBlt(image.dc, 0, 0, SrcW, SrcH, SrcDC, SrcX, SrcY, SRCCOPY);
    // Transparent pixels become 1 in the mask.
    COLORREF oldBack = SetBkColor(image.dc, COLORREF(PaletteColor(TransparentColor)));
    // A colour-to-monochrome blit turns pixels equal to the background colour into 1 and all
    // others into 0. This is why the background colour is set to the transparent colour just
    // before.
    BitBlt(mask.dc, 0, 0, SrcW, SrcH, image.dc, 0, 0, SRCCOPY);
    SetBkColor(image.dc, oldBack);
    BitBlt(inverse.dc, 0, 0, SrcW, SrcH, mask.dc, 0, 0, NOTSRCCOPY);
    // Monochrome sources turn into colour with the text (0) and background (1) colours: black and white.
    for (HDC dc : {work.dc, image.dc}) {
        SetTextColor(dc, RGB(0, 0, 0));
        SetBkColor(dc, RGB(255, 255, 255));
    }
    // Work starts as a copy of what is already on the destination. ANDing in the stretched mask
    // keeps that background where pixels are transparent and blacks out the picture area. ANDing
    // the inverse into the image blacks out its transparent pixels. ORing the two then merges
    // them, and a single final copy puts the result on screen.
    BitBlt(work.dc, 0, 0, DstW, DstH, DstDC, DstX, DstY, SRCCOPY);
    SetStretchBltMode(work.dc, COLORONCOLOR);
    StretchBlt(work.dc, 0, 0, DstW, DstH, mask.dc, 0, 0, SrcW, SrcH, SRCAND);
    BitBlt(image.dc, 0, 0, SrcW, SrcH, inverse.dc, 0, 0, SRCAND);
    StretchBlt(work.dc, 0, 0, DstW, DstH, image.dc, 0, 0, SrcW, SrcH, SRCPAINT);
    BitBlt(DstDC, DstX, DstY, DstW, DstH, work.dc, 0, 0, SRCCOPY);
    if (Palette) {
        SelectPalette(work.dc, oldPalettes[2], FALSE);
        SelectPalette(image.dc, oldPalettes[1], FALSE);
        SelectPalette(DstDC, oldPalettes[0], TRUE);
    }
}

void StretchBitmapTransparent(TCanvas* Dest, TBitmap* Bitmap, TColor TransparentColor, int DstX, int DstY, int DstW,
                              int DstH, int SrcX, int SrcY, int SrcW, int SrcH)
{
    // A width or height below 1 on either side falls back to the bitmap's full size. For the
    // source, the origin is reset to 0, 0 as well.
    if (DstW < 1 || DstH < 1) {
        DstW = Bitmap->Width();
        DstH = Bitmap->Height();
    }
    if (SrcW < 1 || SrcH < 1) {
        SrcX = SrcY = 0;
        SrcW = Bitmap->Width();
        SrcH = Bitmap->Height();
    }
    HDC dst = Dest->Handle();
    if (!Bitmap->Monochrome())
        SetStretchBltMode(dst, STRETCH_DELETESCANS);
    TCanvas* source = Bitmap->Canvas();
    // The bitmap's canvas is locked while its handle is in use, and the local Unlock struct
    // releases it on both return paths.
    source->Lock();
    struct Unlock {
        TCanvas* c;
        ~Unlock() { c->Unlock(); }
    } unlock{source};
    if (TransparentColor == clNone) {
        StretchBlt(dst, DstX, DstY, DstW, DstH, source->Handle(), SrcX, SrcY, SrcW, SrcH, Dest->CopyMode());
        return;
    }
    // clDefault is taken from the bottom-left pixel, and a monochrome bitmap always uses white as
    // its transparent colour, whatever was passed.
    if (TransparentColor == clDefault)
        TransparentColor = TColor(GetPixel(source->Handle(), 0, Bitmap->Height() - 1));
    if (Bitmap->Monochrome())
        TransparentColor = clWhite;
    StretchBltTransparent(dst, DstX, DstY, DstW, DstH, source->Handle(), SrcX, SrcY, SrcW, SrcH, Bitmap->Palette(),
                          TransparentColor);
}

void StretchBitmapRectTransparent(TCanvas* Dest, int DstX, int DstY, int DstW, int DstH, const TRect& SrcRect,
                                  TBitmap* Bitmap, TColor TransparentColor)
{
    StretchBitmapTransparent(Dest, Bitmap, TransparentColor, DstX, DstY, DstW, DstH, SrcRect.Left, SrcRect.Top,
                             WidthOf(SrcRect), HeightOf(SrcRect));
}

void DrawBitmapTransparent(TCanvas* Dest, int DstX, int DstY, TBitmap* Bitmap, TColor TransparentColor)
{
    StretchBitmapTransparent(Dest, Bitmap, TransparentColor, DstX, DstY, Bitmap->Width(), Bitmap->Height(), 0, 0,
                             Bitmap->Width(), Bitmap->Height());
}

TBitmap* CreateDisabledBitmapEx(TBitmap* Bitmap, TColor OutlineColor, TColor BackColor, TColor HighlightColor,
                                TColor ShadowColor, bool DrawHighlight)
{
    constexpr DWORD kDSPDxax = 0x00E20746;
    int w = Bitmap->Width(), h = Bitmap->Height();
    // The bitmap is held by unique_ptr until it is returned, so a throw on the way frees it. After
    // release the caller owns it.
    auto result = std::make_unique<TBitmap>();
    result->SetSize(w, h);
    HDC dc = result->Canvas()->Handle();
    FillSolid(dc, 0, 0, w, h, COLORREF(ColorToRGB(BackColor)));
    // The picture in one bit: white is background (0, left alone), every other colour - the outline
    // colour among them - is picture (1: the raster operation paints the brush there).
    (void)OutlineColor;
    TMemoryDC mono(dc, CreateBitmap(w, h, 1, 1, nullptr));
    HDC src = Bitmap->Canvas()->Handle();
    COLORREF oldBack = SetBkColor(src, RGB(255, 255, 255));
    // Background white becomes 1 in the colour-to-mono copy, and NOTSRCCOPY inverts it to 0. Every
    // other colour ends as 1.
    BitBlt(mono.dc, 0, 0, w, h, src, 0, 0, NOTSRCCOPY);
    SetBkColor(src, oldBack);
    // When the monochrome mask is blitted onto this colour DC, it is mapped through these text and
    // background colours. With black and white they do not tint the result.
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkColor(dc, RGB(255, 255, 255));
    auto emboss = [&](int x, int y, TColor color) {
        HBRUSH brush = CreateSolidBrush(COLORREF(ColorToRGB(color)));
        HGDIOBJ old = SelectObject(dc, brush);
        BitBlt(dc, x, y, w, h, mono.dc, 0, 0, kDSPDxax);
        SelectObject(dc, old);
        DeleteObject(brush);
    };
    // The highlight goes first at +1, +1 so that the shadow drawn at 0, 0 covers it where the two
    // overlap, leaving only a lower-right edge lit.
    if (DrawHighlight)
        emboss(1, 1, HighlightColor);
    emboss(0, 0, ShadowColor);
    return result.release();
}

TBitmap* CreateDisabledBitmap(TBitmap* Bitmap, TColor OutlineColor)
{
    return CreateDisabledBitmapEx(Bitmap, OutlineColor, clBtnFace, clBtnHighlight, clBtnShadow, true);
}

void ImageListDrawDisabled(TCustomImageList* Images, TCanvas* Canvas, int X, int Y, int Index, TColor HighlightColor,
                           TColor GrayColor, bool DrawHighlight)
{
    constexpr DWORD kDSPDxax = 0x00E20746;
    int w = Images->Width(), h = Images->Height();
    HDC dc = Canvas->Handle();
    // The image's mask: black where it draws, white where it is transparent; inverted, 1 marks the image.
    TMemoryDC mono(dc, CreateBitmap(w, h, 1, 1, nullptr));
    // The mask is drawn onto a white ground so that pixels the image does not cover read as
    // transparent. DSTINVERT then turns the image's pixels into 1.
    PatBlt(mono.dc, 0, 0, w, h, WHITENESS);
    ImageList_Draw(Images->Handle(), Index, mono.dc, 0, 0, ILD_MASK);
    PatBlt(mono.dc, 0, 0, w, h, DSTINVERT);
    COLORREF oldText = SetTextColor(dc, RGB(0, 0, 0));
    COLORREF oldBack = SetBkColor(dc, RGB(255, 255, 255));
    auto emboss = [&](int x, int y, TColor color) {
        HBRUSH brush = CreateSolidBrush(COLORREF(ColorToRGB(color)));
        HGDIOBJ old = SelectObject(dc, brush);
        BitBlt(dc, x, y, w, h, mono.dc, 0, 0, kDSPDxax);
        SelectObject(dc, old);
        DeleteObject(brush);
    };
    if (DrawHighlight)
        emboss(X + 1, Y + 1, HighlightColor);
    emboss(X, Y, GrayColor);
    // The canvas DC's text and background colours are restored, since the emboss changed them on
    // the caller's DC.
    SetTextColor(dc, oldText);
    SetBkColor(dc, oldBack);
}

TBitmap* CreateTwoColorsBrush(TColor Color1, TColor Color2)
{
    auto result = std::make_unique<TBitmap>();
    result->SetSize(8, 8);
    HDC dc = result->Canvas()->Handle();
    COLORREF c1 = COLORREF(ColorToRGB(Color1)), c2 = COLORREF(ColorToRGB(Color2));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            SetPixel(dc, x, y, x % 2 == y % 2 ? c2 : c1);
    return result.release();
}

void NotImplemented()
{
    // The cursor is reset first so the message box is not shown under whatever cursor an operation
    // in progress had set.
    Screen()->SetCursor(crDefault);
    Application()->MessageBox(kLxTextNotImplemented, Application()->Title(), MB_OK | MB_ICONINFORMATION);
    Abort();
}

void KillMessage(HWND Wnd, UINT Msg)
{
    MSG m;
    // PeekMessage hands back a pending WM_QUIT whatever the filter, so one taken by mistake is
    // posted again and the message loop still ends.
    if (PeekMessageW(&m, Wnd, Msg, Msg, PM_REMOVE) && m.message == WM_QUIT)
        PostQuitMessage(int(m.wParam));
}

void SwitchToWindow(HWND Wnd, bool Restore)
{
    // A disabled window, such as one behind a modal dialog, is left alone.
    if (!IsWindowEnabled(Wnd))
        return;
    SetForegroundWindow(Wnd);
    if (Restore && IsWindowVisible(Wnd)) {
        // SC_RESTORE is skipped for a maximized window, which would otherwise shrink back to its
        // normal size. A minimized window is restored.
        if (!IsZoomed(Wnd))
            SendMessageW(Wnd, WM_SYSCOMMAND, SC_RESTORE, 0);
        SetFocus(Wnd);
    }
}

void* AllocMemo(long Size)
{
    if (Size < 1)
        return nullptr;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, SIZE_T(Size));
    void* p = block ? GlobalLock(block) : nullptr;
    // If the lock fails, the block is freed before the exception so nothing leaks.
    if (!p) {
        if (block)
            GlobalFree(block);
        throw EOutOfMemory("Out of memory");
    }
    return p;
}

void FreeMemo(void*& MemPtr)
{
    if (!MemPtr)
        return;
    // MemPtr must come from AllocMemo: the handle is found again from the locked pointer. Clearing
    // it afterwards makes a second call a no-op.
    HGLOBAL block = GlobalHandle(MemPtr);
    GlobalUnlock(block);
    GlobalFree(block);
    MemPtr = nullptr;
}

bool CompareMem(const void* P1, const void* P2, size_t Length)
{
    // A Length of 0 compares equal.
    return std::memcmp(P1, P2, Length) == 0;
}

void* HugeOffset(void* Ptr, long Offset)
{
    // The offset counts bytes, not elements.
    return static_cast<char*>(Ptr) + Offset;
}

void HugeMove(void* Dest, const void* Source, size_t Count)
{
    std::memmove(Dest, Source, Count);
}

void AssignStr(std::string& Target, const std::string& Value)
{
    Target = Value;
}
