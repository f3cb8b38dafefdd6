// TClipboard over the system clipboard.
#include "platform/services/clipboard.h"

#include "platform/graphics/bitmap.h"
#include "platform/graphics/graphic.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/sysutils.h"
#include "platform/services/service_errors.h"

#include <cstring>
#include <cwchar>

namespace {

// Frees clipboard data the clipboard did not take.
void FreeData(UINT format, HANDLE data)
{
    if (!data)
        return;
    // Bitmaps and palettes are GDI objects and enhanced metafiles have their own handle type;
    // every other format is taken as global memory, the kind SetBuffer makes.
    switch (format) {
        case CF_BITMAP:
        case CF_DSPBITMAP:
        case CF_PALETTE:
            DeleteObject(data);
            break;
        case CF_ENHMETAFILE:
        case CF_DSPENHMETAFILE:
            DeleteEnhMetaFile(static_cast<HENHMETAFILE>(data));
            break;
        default:
            GlobalFree(data);
    }
}

} // namespace

class TClipboard::TScope {
public:
    // Open raises before the scope exists, so a failed open never reaches the destructor's Close.
    explicit TScope(TClipboard& c) : c_(c) { c_.Open(); }
    ~TScope() { c_.Close(); }

private:
    TClipboard& c_;
};

TClipboard::TClipboard() = default;

TClipboard::~TClipboard()
{
    // Closed once whatever the nesting depth, so an Open still pending at exit does not leave the
    // clipboard held.
    if (openCount_ > 0)
        CloseClipboard();
    if (window_)
        DestroyWindow(window_);
}

HWND TClipboard::Window()
{
    // The clipboard's owner must be a window; a message-only one is enough.
    if (!window_)
        window_ = CreateWindowExW(0, L"STATIC", L"Kasomat clipboard", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    return window_;
}

void TClipboard::Open()
{
    // Only the outermost Open reaches the system; nested ones just count. Resetting emptied_ makes
    // the first write of each new outer Open replace the clipboard's contents.
    if (openCount_ == 0) {
        // Another program may hold it for a moment (a clipboard viewer reading what changed): try a few times.
        bool opened = false;
        // Five tries with 20 ms between them: about 80 ms of waiting before ClipboardBusy is
        // raised.
        for (int attempt = 0; attempt < 5 && !opened; ++attempt) {
            if (attempt > 0)
                Sleep(20);
            opened = OpenClipboard(Window()) != FALSE;
        }
        if (!opened)
            throw EClipboardException(ServiceTexts::ClipboardBusy);
        emptied_ = false;
    }
    ++openCount_;
}

void TClipboard::Close()
{
    // A Close without its Open does nothing, so the count never goes below zero.
    if (openCount_ == 0)
        return;
    if (--openCount_ == 0)
        CloseClipboard();
}

void TClipboard::Clear()
{
    TScope scope(*this);
    EmptyClipboard();
    // Writes later in the same Open then add formats instead of emptying again.
    emptied_ = true;
}

void TClipboard::Adding()
{
    // The first write of an Open replaces what others put there; later ones add formats to it.
    if (!emptied_) {
        EmptyClipboard();
        emptied_ = true;
    }
}

bool TClipboard::HasFormat(UINT Format) const
{
    return IsClipboardFormatAvailable(Format) != FALSE;
}

int TClipboard::FormatCount() const
{
    return CountClipboardFormats();
}

UINT TClipboard::Formats(int Index) const
{
    TScope scope(const_cast<TClipboard&>(*this));
    UINT f = 0;
    // Enumeration needs the clipboard open and walks on from format 0; Index 2 returns the third
    // format, and an Index past the end gives 0.
    for (int i = 0; (f = EnumClipboardFormats(f)) != 0; ++i)
        if (i == Index)
            return f;
    return 0;
}

std::string TClipboard::AsText()
{
    TScope scope(*this);
    HANDLE h = GetClipboardData(CF_UNICODETEXT);
    if (!h)
        return {};
    const auto* p = static_cast<const wchar_t*>(GlobalLock(h));
    if (!p)
        return {};
    // Bounding the length by the block's size keeps text without a terminating zero from being
    // read past the block.
    const size_t max = GlobalSize(h) / sizeof(wchar_t);
    std::string text = Utf16ToUtf8(std::wstring_view(p, wcsnlen(p, max)));
    GlobalUnlock(h);
    return text;
}

void TClipboard::SetAsText(const std::string& Value)
{
    const std::wstring w = Utf8ToUtf16(Value);
    // The size counts the terminating zero: "ab" is three wide characters, six bytes.
    SetBuffer(CF_UNICODETEXT, w.c_str(), (w.size() + 1) * sizeof(wchar_t));
}

HANDLE TClipboard::GetAsHandle(UINT Format)
{
    TScope scope(*this);
    return GetClipboardData(Format);
}

void TClipboard::SetAsHandle(UINT Format, HANDLE Value)
{
    TScope scope(*this);
    Adding();
    // The error is read before FreeData, whose calls could overwrite it; on failure the clipboard
    // did not take Value, so it is freed here.
    if (!SetClipboardData(Format, Value)) {
        const int error = static_cast<int>(GetLastError());
        FreeData(Format, Value);
        throw EClipboardException(::Format(ServiceTexts::ClipboardSetFailed, error));
    }
}

void TClipboard::SetBuffer(UINT Format, const void* Data, size_t Size)
{
    // The clipboard takes movable global memory; a zero Size still allocates one byte so empty
    // data gets a block.
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, Size ? Size : 1);
    if (!h)
        throw EOutOfMemory("Out of memory");
    if (void* p = GlobalLock(h)) {
        if (Size)
            std::memcpy(p, Data, Size);
        GlobalUnlock(h);
    }
    SetAsHandle(Format, h);
}

std::vector<uint8_t> TClipboard::GetBuffer(UINT Format)
{
    TScope scope(*this);
    HANDLE h = GetClipboardData(Format);
    if (!h)
        return {};
    const auto* p = static_cast<const uint8_t*>(GlobalLock(h));
    if (!p)
        return {};
    // The vector takes the block's whole size, which may exceed what the writer asked for.
    std::vector<uint8_t> bytes(p, p + GlobalSize(h));
    GlobalUnlock(h);
    return bytes;
}

void TClipboard::Assign(TGraphic& Graphic)
{
    // One scope around both writes: the first empties the clipboard, then the palette is added
    // beside the graphic.
    TScope scope(*this);
    UINT format = 0;
    HANDLE data = nullptr;
    HPALETTE palette = nullptr;
    Graphic.SaveToClipboardFormat(format, data, palette);
    try {
        SetAsHandle(format, data); // frees data when it fails
    } catch (...) {
        // The palette was not handed over yet, so it is freed here before the error goes on.
        FreeData(CF_PALETTE, palette);
        throw;
    }
    if (palette)
        SetAsHandle(CF_PALETTE, palette);
}

void TClipboard::Assign(TPicture& Picture)
{
    if (!Picture.Graphic()) {
        Clear();
        return;
    }
    Assign(*Picture.Graphic());
}

void TClipboard::GetPicture(TPicture& Picture)
{
    TScope scope(*this);
    for (UINT f = 0; (f = EnumClipboardFormats(f)) != 0;) {
        if (!SupportsClipboardFormat(f))
            continue;
        // The first format in clipboard order that the registry supports wins; the palette handle
        // is null when the clipboard has none.
        Picture.LoadFromClipboardFormat(f, GetClipboardData(f), static_cast<HPALETTE>(GetClipboardData(CF_PALETTE)));
        return;
    }
    throw EClipboardException(ServiceTexts::ClipboardNoFormat);
}

void TClipboard::GetBitmap(TBitmap& Bitmap)
{
    TScope scope(*this);
    const UINT format = IsClipboardFormatAvailable(CF_BITMAP) ? CF_BITMAP : CF_DIB;
    HANDLE data = GetClipboardData(format);
    if (!data)
        throw EClipboardException(ServiceTexts::ClipboardNoFormat);
    Bitmap.LoadFromClipboardFormat(format, data, static_cast<HPALETTE>(GetClipboardData(CF_PALETTE)));
}

UINT TClipboard::RegisterFormat(const std::string& Name)
{
    return RegisterClipboardFormatW(Utf8ToUtf16(Name).c_str());
}

TClipboard* Clipboard()
{
    // Made on first use and destroyed at exit, which closes a clipboard left open and destroys the
    // owner window.
    static TClipboard clipboard;
    return &clipboard;
}
