// TCanvas: drawing on a device context with a font, a pen and a brush selected when first needed.
#pragma once

#include "platform/classes/events.h"
#include "platform/classes/persistent.h"
#include "platform/graphics/gdi_objects.h"
#include "platform/graphics/geometry.h"
#include "platform/rtl/winapi.h"

#include <memory>
#include <string>
#include <vector>

class TGraphic;

// Copy modes: raster operations for CopyRect and Draw. cmEmboss (DSPDxax) lays the brush where a monochrome
// source is white and keeps the destination where it is black.
constexpr int cmBlackness = BLACKNESS;
constexpr int cmDstInvert = DSTINVERT;
constexpr int cmMergeCopy = MERGECOPY;
constexpr int cmMergePaint = MERGEPAINT;
constexpr int cmNotSrcCopy = NOTSRCCOPY;
constexpr int cmNotSrcErase = NOTSRCERASE;
constexpr int cmPatCopy = PATCOPY;
constexpr int cmPatInvert = PATINVERT;
constexpr int cmPatPaint = PATPAINT;
constexpr int cmSrcAnd = SRCAND;
constexpr int cmSrcCopy = SRCCOPY;
constexpr int cmSrcErase = SRCERASE;
constexpr int cmSrcInvert = SRCINVERT;
constexpr int cmSrcPaint = SRCPAINT;
constexpr int cmWhiteness = WHITENESS;
constexpr int cmEmboss = 0x00E20746; // DSPDxax

class TCanvas : public TPersistent {
    DECLARE_CLASS(TCanvas, TPersistent)
public:
    TCanvas();
    ~TCanvas() override;

    // The DC; a canvas without one asks CreateHandle, and raises EInvalidOperation when it still has none.
    HDC Handle();
    // Uses a DC that someone else owns (null lets go of it).
    void SetHandle(HDC Value);
    bool HandleAllocated() const { return handle_ != nullptr; }

    TFont* Font() const { return font_.get(); }
    TPen* Pen() const { return pen_.get(); }
    TBrush* Brush() const { return brush_.get(); }
    void SetFont(const TFont* Value) { font_->Assign(Value); }
    void SetPen(const TPen* Value) { pen_->Assign(Value); }
    void SetBrush(const TBrush* Value) { brush_->Assign(Value); }
    int CopyMode() const { return copyMode_; }
    void SetCopyMode(int Value) { copyMode_ = Value; }

    TPoint PenPos();
    void SetPenPos(TPoint Value) { MoveTo(Value.X, Value.Y); }
    void MoveTo(int X, int Y);
    void LineTo(int X, int Y); // the end point itself is not drawn
    void Rectangle(int X1, int Y1, int X2, int Y2);
    void Rectangle(const TRect& R) { Rectangle(R.Left, R.Top, R.Right, R.Bottom); }
    void RoundRect(int X1, int Y1, int X2, int Y2, int X3, int Y3);
    void Ellipse(int X1, int Y1, int X2, int Y2);
    void Ellipse(const TRect& R) { Ellipse(R.Left, R.Top, R.Right, R.Bottom); }
    void Arc(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4);
    void Pie(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4);
    void Chord(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4);
    void Polygon(const std::vector<TPoint>& Points);
    void Polyline(const std::vector<TPoint>& Points);
    // Brush fills; FrameRect draws a one-pixel border with the brush.
    void FillRect(const TRect& R);
    void FrameRect(const TRect& R);
    void DrawFocusRect(const TRect& R);

    // Text is UTF-8. TextOut moves PenPos to the end of the text.
    void TextOut(int X, int Y, const std::string& Text);
    void TextRect(const TRect& R, int X, int Y, const std::string& Text);
    TSize TextExtent(const std::string& Text);
    int TextWidth(const std::string& Text) { return TextExtent(Text).cx; }
    int TextHeight(const std::string& Text) { return TextExtent(Text).cy; }

    void Draw(int X, int Y, TGraphic* Graphic);
    void StretchDraw(const TRect& R, TGraphic* Graphic);
    // StretchBlt from Canvas's Source rectangle in CopyMode, with the brush as pattern. A monochrome source is
    // laid as black (0) and white (1); a colour source copied to a monochrome canvas turns the source's brush
    // colour white.
    void CopyRect(const TRect& Dest, TCanvas* Canvas, const TRect& Source);

    TColor Pixel(int X, int Y);
    void SetPixel(int X, int Y, TColor Color);

    TRect ClipRect();

    // A lock per canvas, for drawing from a worker thread; recursive.
    void Lock();
    void Unlock();
    bool TryLock();
    int LockCount() const { return lockCount_; }

    void Refresh(); // selects the tools again at the next drawing call

    TNotifyEvent OnChange;
    TNotifyEvent OnChanging;

protected:
    // A subclass obtains its DC here (a control's canvas, a bitmap's memory DC) and passes it to SetHandle.
    virtual void CreateHandle() {}
    void Changing();
    void Changed();
    // Deselects the tools (before the DC goes away or changes hands).
    void DeselectHandles();

private:
    enum StateBit { HandleValid = 1, FontValid = 2, PenValid = 4, BrushValid = 8 };
    void RequireState(unsigned bits);
    void SetTextBackground();
    void ToolChanged(TObject* Sender);

    HDC handle_ = nullptr;
    unsigned state_ = 0;
    std::unique_ptr<TFont> font_;
    std::unique_ptr<TPen> pen_;
    std::unique_ptr<TBrush> brush_;
    int copyMode_ = cmSrcCopy;
    HGDIOBJ oldFont_ = nullptr, oldPen_ = nullptr, oldBrush_ = nullptr;
    CRITICAL_SECTION lock_;
    int lockCount_ = 0;
};
