// TCanvas over a device context.
#include "platform/graphics/canvas.h"

#include "platform/graphics/graphic.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/strings.h"

#include <algorithm>

// Draws on a device context that the canvas receives through SetHandle or gets from a subclass's
// CreateHandle. state_ records which tools are currently selected into that DC. Each drawing call
// runs Changing, then RequireState for the tools it uses, then the GDI call, then Changed, so
// OnChanging and OnChange bracket the drawing. The first selection of each tool saves the DC's
// previous object, and DeselectHandles puts it back before the DC is replaced or released. A
// critical section gives each canvas its own lock.
IMPLEMENT_CLASS(TCanvas)

TCanvas::TCanvas()
    : font_(std::make_unique<TFont>()), pen_(std::make_unique<TPen>()), brush_(std::make_unique<TBrush>())
{
    InitializeCriticalSection(&lock_);
    // All three tools share ToolChanged, which tells them apart by the Sender pointer.
    font_->OnChange = TNotifyEvent(this, &TCanvas::ToolChanged);
    pen_->OnChange = TNotifyEvent(this, &TCanvas::ToolChanged);
    brush_->OnChange = TNotifyEvent(this, &TCanvas::ToolChanged);
}

TCanvas::~TCanvas()
{
    // Letting go of the DC first puts the DC's original objects back before the tools, and so
    // their handles, are destroyed with the canvas.
    SetHandle(nullptr);
    DeleteCriticalSection(&lock_);
}

HDC TCanvas::Handle()
{
    // CreateHandle is expected to call SetHandle. The base CreateHandle does nothing, so a plain
    // canvas with no DC reaches the exception.
    if (!handle_)
        CreateHandle();
    if (!handle_)
        throw EInvalidOperation("Canvas does not allow drawing");
    return handle_;
}

void TCanvas::SetHandle(HDC Value)
{
    // Setting the same DC again keeps the current selections; a new DC starts with only
    // HandleValid, and null clears state_.
    if (handle_ == Value)
        return;
    if (handle_)
        DeselectHandles();
    handle_ = Value;
    state_ = Value ? HandleValid : 0;
}

void TCanvas::DeselectHandles()
{
    if (!handle_)
        return;
    if (oldFont_)
        SelectObject(handle_, oldFont_);
    if (oldPen_)
        SelectObject(handle_, oldPen_);
    if (oldBrush_)
        SelectObject(handle_, oldBrush_);
    // Keeping only HandleValid makes the next drawing call select every tool afresh.
    oldFont_ = oldPen_ = oldBrush_ = nullptr;
    state_ &= HandleValid;
}

// Selects what the next call needs. Every tool is selected again when it changes (ToolChanged).
void TCanvas::RequireState(unsigned bits)
{
    // Handle() may create the DC, so this can raise EInvalidOperation before anything is selected.
    HDC dc = Handle();
    if ((bits & FontValid) && !(state_ & FontValid)) {
        HGDIOBJ prev = SelectObject(dc, font_->Handle());
        // Only the first previous object is kept: reselecting a changed tool hands back the
        // canvas's older handle, not the DC's original object.
        if (!oldFont_)
            oldFont_ = prev;
        // Text colour is set along with the font, so a font change updates it too.
        SetTextColor(dc, static_cast<COLORREF>(ColorToRGB(font_->Color())));
        state_ |= FontValid;
    }
    if ((bits & PenValid) && !(state_ & PenValid)) {
        HGDIOBJ prev = SelectObject(dc, pen_->Handle());
        if (!oldPen_)
            oldPen_ = prev;
        SetROP2(dc, PenModeToRop2(pen_->Mode()));
        state_ |= PenValid;
    }
    if ((bits & BrushValid) && !(state_ & BrushValid)) {
        // UnrealizeObject resets the brush origin before the brush is selected again.
        UnrealizeObject(brush_->Handle());
        HGDIOBJ prev = SelectObject(dc, brush_->Handle());
        if (!oldBrush_)
            oldBrush_ = prev;
        // Hatches and text over a clear brush leave what lies beneath. The background colour is set by the
        // text calls only, so that a caller's own SetBkColor survives for its blits.
        SetBkMode(dc, brush_->Style() == bsSolid || brush_->Bitmap() ? OPAQUE : TRANSPARENT);
        state_ |= BrushValid;
    }
}

void TCanvas::ToolChanged(TObject* Sender)
{
    // Any sender other than the font or the pen is taken to be the brush.
    unsigned bit = Sender == font_.get() ? FontValid : Sender == pen_.get() ? PenValid : BrushValid;
    // A tool that is not selected needs nothing now; it is selected with its new handle at the
    // next drawing call.
    if (handle_ && (state_ & bit)) {
        state_ &= ~bit;
        RequireState(bit); // the new handle replaces the old one in the DC before the old is deleted
    }
}

void TCanvas::Refresh()
{
    DeselectHandles();
}

void TCanvas::Changing()
{
    OnChanging(this);
}
void TCanvas::Changed()
{
    OnChange(this);
}

TPoint TCanvas::PenPos()
{
    POINT p{};
    GetCurrentPositionEx(Handle(), &p);
    return Point(p.x, p.y);
}

void TCanvas::MoveTo(int X, int Y)
{
    MoveToEx(Handle(), X, Y, nullptr);
}

void TCanvas::LineTo(int X, int Y)
{
    Changing();
    // RequireState goes through Handle(), so handle_ is set for the raw call that follows; the ::
    // prefix reaches the Windows function that this member shadows.
    RequireState(PenValid | BrushValid);
    ::LineTo(handle_, X, Y);
    Changed();
}

void TCanvas::Rectangle(int X1, int Y1, int X2, int Y2)
{
    Changing();
    RequireState(PenValid | BrushValid);
    ::Rectangle(handle_, X1, Y1, X2, Y2);
    Changed();
}

void TCanvas::RoundRect(int X1, int Y1, int X2, int Y2, int X3, int Y3)
{
    Changing();
    RequireState(PenValid | BrushValid);
    ::RoundRect(handle_, X1, Y1, X2, Y2, X3, Y3);
    Changed();
}

void TCanvas::Ellipse(int X1, int Y1, int X2, int Y2)
{
    Changing();
    RequireState(PenValid | BrushValid);
    ::Ellipse(handle_, X1, Y1, X2, Y2);
    Changed();
}

void TCanvas::Arc(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4)
{
    Changing();
    RequireState(PenValid | BrushValid);
    ::Arc(handle_, X1, Y1, X2, Y2, X3, Y3, X4, Y4);
    Changed();
}

void TCanvas::Pie(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4)
{
    Changing();
    RequireState(PenValid | BrushValid);
    ::Pie(handle_, X1, Y1, X2, Y2, X3, Y3, X4, Y4);
    Changed();
}

void TCanvas::Chord(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4)
{
    Changing();
    RequireState(PenValid | BrushValid);
    ::Chord(handle_, X1, Y1, X2, Y2, X3, Y3, X4, Y4);
    Changed();
}

namespace {
std::vector<POINT> ToPoints(const std::vector<TPoint>& points)
{
    std::vector<POINT> out;
    out.reserve(points.size());
    for (const TPoint& p : points)
        out.push_back(POINT{p.X, p.Y});
    return out;
}
} // namespace

void TCanvas::Polygon(const std::vector<TPoint>& Points)
{
    // An empty list draws nothing and fires no change events.
    if (Points.empty())
        return;
    Changing();
    RequireState(PenValid | BrushValid);
    const auto pts = ToPoints(Points);
    ::Polygon(handle_, pts.data(), static_cast<int>(pts.size()));
    Changed();
}

void TCanvas::Polyline(const std::vector<TPoint>& Points)
{
    if (Points.empty())
        return;
    Changing();
    RequireState(PenValid | BrushValid);
    const auto pts = ToPoints(Points);
    ::Polyline(handle_, pts.data(), static_cast<int>(pts.size()));
    Changed();
}

void TCanvas::FillRect(const TRect& R)
{
    Changing();
    RequireState(BrushValid);
    const RECT r{R.Left, R.Top, R.Right, R.Bottom};
    ::FillRect(handle_, &r, brush_->Handle());
    Changed();
}

void TCanvas::FrameRect(const TRect& R)
{
    Changing();
    RequireState(BrushValid);
    const RECT r{R.Left, R.Top, R.Right, R.Bottom};
    ::FrameRect(handle_, &r, brush_->Handle());
    Changed();
}

void TCanvas::DrawFocusRect(const TRect& R)
{
    Changing();
    RequireState(BrushValid);
    const RECT r{R.Left, R.Top, R.Right, R.Bottom};
    ::DrawFocusRect(handle_, &r);
    Changed();
}

void TCanvas::TextOut(int X, int Y, const std::string& Text)
{
    Changing();
    RequireState(FontValid | BrushValid);
    // The background colour comes from the brush and is set only when the brush is not clear.
    SetTextBackground();
    const std::wstring w = Utf8ToUtf16(Text);
    const UINT opaque = brush_->Style() != bsClear ? ETO_OPAQUE : 0;
    ExtTextOutW(handle_, X, Y, opaque, nullptr, w.c_str(), static_cast<UINT>(w.size()), nullptr);
    SIZE sz{};
    // The extent gives the text's advance, so text 40 pixels wide drawn at X 10 leaves the pen at
    // 50.
    GetTextExtentPoint32W(handle_, w.c_str(), static_cast<int>(w.size()), &sz);
    MoveToEx(handle_, X + sz.cx, Y, nullptr);
    Changed();
}

void TCanvas::TextRect(const TRect& R, int X, int Y, const std::string& Text)
{
    Changing();
    RequireState(FontValid | BrushValid);
    SetTextBackground();
    const std::wstring w = Utf8ToUtf16(Text);
    const RECT r{R.Left, R.Top, R.Right, R.Bottom};
    // The text is clipped to R, and with a non-clear brush R is filled with the background colour
    // as well.
    UINT options = ETO_CLIPPED;
    if (brush_->Style() != bsClear)
        options |= ETO_OPAQUE;
    ExtTextOutW(handle_, X, Y, options, &r, w.c_str(), static_cast<UINT>(w.size()), nullptr);
    Changed();
}

void TCanvas::SetTextBackground()
{
    if (brush_->Style() != bsClear)
        SetBkColor(handle_, static_cast<COLORREF>(ColorToRGB(brush_->Color())));
}

TSize TCanvas::TextExtent(const std::string& Text)
{
    // Measuring needs only the font selected and fires no change events.
    RequireState(FontValid);
    const std::wstring w = Utf8ToUtf16(Text);
    SIZE sz{};
    GetTextExtentPoint32W(handle_, w.c_str(), static_cast<int>(w.size()), &sz);
    return TSize{sz.cx, sz.cy};
}

void TCanvas::Draw(int X, int Y, TGraphic* Graphic)
{
    // A null or empty graphic is skipped, with no change events.
    if (!Graphic || Graphic->Empty())
        return;
    Changing();
    RequireState(HandleValid);
    // Draw places the graphic at its own size, while StretchDraw passes the caller's rectangle so
    // the graphic is scaled to it.
    Graphic->Draw(this, Bounds(X, Y, Graphic->Width(), Graphic->Height()));
    Changed();
}

void TCanvas::StretchDraw(const TRect& R, TGraphic* Graphic)
{
    if (!Graphic || Graphic->Empty())
        return;
    Changing();
    RequireState(HandleValid);
    Graphic->Draw(this, R);
    Changed();
}

void TCanvas::CopyRect(const TRect& Dest, TCanvas* Canvas, const TRect& Source)
{
    Changing();
    RequireState(BrushValid);
    HDC src = Canvas->Handle();
    // CopyRect's colour rules come from these settings: black text and a white background on the
    // destination, and the source brush colour as the source background. All three colours are
    // restored after the blit.
    const COLORREF text = SetTextColor(handle_, RGB(0, 0, 0));
    const COLORREF back = SetBkColor(handle_, RGB(255, 255, 255));
    const COLORREF srcBack = SetBkColor(src, static_cast<COLORREF>(ColorToRGB(Canvas->Brush()->Color())));
    StretchBlt(handle_, Dest.Left, Dest.Top, Dest.Width(), Dest.Height(), src, Source.Left, Source.Top, Source.Width(),
               Source.Height(), static_cast<DWORD>(copyMode_));
    SetBkColor(src, srcBack);
    SetTextColor(handle_, text);
    SetBkColor(handle_, back);
    Changed();
}

TColor TCanvas::Pixel(int X, int Y)
{
    return static_cast<TColor>(GetPixel(Handle(), X, Y));
}

void TCanvas::SetPixel(int X, int Y, TColor Color)
{
    Changing();
    ::SetPixel(Handle(), X, Y, static_cast<COLORREF>(ColorToRGB(Color)));
    Changed();
}

TRect TCanvas::ClipRect()
{
    RECT r{};
    GetClipBox(Handle(), &r);
    return Rect(r.left, r.top, r.right, r.bottom);
}

void TCanvas::Lock()
{
    // A critical section can be re-entered by the thread that owns it, so Lock calls nest;
    // lockCount_ changes only while the section is held.
    EnterCriticalSection(&lock_);
    ++lockCount_;
}

void TCanvas::Unlock()
{
    // The count drops before the section is left, so it is never changed outside it.
    --lockCount_;
    LeaveCriticalSection(&lock_);
}

bool TCanvas::TryLock()
{
    // A failed try leaves the count unchanged.
    if (!TryEnterCriticalSection(&lock_))
        return false;
    ++lockCount_;
    return true;
}
