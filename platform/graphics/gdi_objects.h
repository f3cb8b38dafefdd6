// The canvas's drawing tools: TFont, TPen and TBrush, each with a GDI handle made when first asked for.
#pragma once

#include "platform/classes/events.h"
#include "platform/classes/persistent.h"
#include "platform/classes/sets.h"
#include "platform/classes/typinfo.h"
#include "platform/graphics/colors.h"
#include "platform/rtl/winapi.h"

#include <string>

class TBitmap;

// Base of the drawing tools: OnChange fires after every effective change. A tool owns its handle; a change
// drops the handle (after OnChange, so that a canvas holding it can select the new one first).
class TGraphicsObject : public TPersistent {
    DECLARE_CLASS(TGraphicsObject, TPersistent)
public:
    ~TGraphicsObject() override;

    TNotifyEvent OnChange;
    bool HandleAllocated() const { return handle_ != nullptr; }

protected:
    TGraphicsObject() = default;
    void Changed();
    HGDIOBJ handle_ = nullptr;
};

enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = TSet<TFontStyle>;
enum TFontPitch { fpDefault, fpVariable, fpFixed };
DECLARE_ENUM_NAMES(TFontStyle, "fsBold", "fsItalic", "fsUnderline", "fsStrikeOut")
DECLARE_ENUM_NAMES(TFontPitch, "fpDefault", "fpVariable", "fpFixed")
using TFontCharset = uint8_t;

class TFont : public TGraphicsObject {
    DECLARE_CLASS(TFont, TGraphicsObject)
public:
    TFont();
    static void Publish(TPublisher<TFont>& p);
    void Assign(const TPersistent* Source) override;

    HFONT Handle();
    // Takes over the font: its description becomes this font's.
    void SetHandle(HFONT Value);

    const std::string& Name() const { return name_; }
    void SetName(const std::string& Value);
    // Points; a negative Size is a pixel height. Height is pixels (negative: character height without
    // the internal leading).
    int Size() const;
    void SetSize(int Value);
    int Height() const { return height_; }
    void SetHeight(int Value);
    TFontStyles Style() const { return style_; }
    void SetStyle(TFontStyles Value);
    TColor Color() const { return color_; }
    void SetColor(TColor Value);
    TFontCharset Charset() const { return charset_; }
    void SetCharset(TFontCharset Value);
    TFontPitch Pitch() const { return pitch_; }
    void SetPitch(TFontPitch Value);
    int PixelsPerInch() const { return pixelsPerInch_; }
    void SetPixelsPerInch(int Value) { pixelsPerInch_ = Value; }

private:
    std::string name_;
    int height_;
    TFontStyles style_;
    TColor color_ = clWindowText;
    TFontCharset charset_ = EASTEUROPE_CHARSET;
    TFontPitch pitch_ = fpDefault;
    int pixelsPerInch_;
};

// The screen's logical pixels per inch (96 on most systems).
int ScreenPixelsPerInch();
// The system's default GUI font face ("MS Shell Dlg" and the like).
std::string DefaultGuiFontName();
// A new font handle (the caller deletes it): face, size in points (negative: pixels), styles, charset.
HFONT CreateFontHandle(const std::string& name, int size, TFontStyles style = {},
                       TFontCharset charset = EASTEUROPE_CHARSET);

enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
enum TPenMode {
    pmBlack,
    pmWhite,
    pmNop,
    pmNot,
    pmCopy,
    pmNotCopy,
    pmMergePenNot,
    pmMaskPenNot,
    pmMergeNotPen,
    pmMaskNotPen,
    pmMerge,
    pmNotMerge,
    pmMask,
    pmNotMask,
    pmXor,
    pmNotXor
};
DECLARE_ENUM_NAMES(TPenStyle, "psSolid", "psDash", "psDot", "psDashDot", "psDashDotDot", "psClear", "psInsideFrame")
DECLARE_ENUM_NAMES(TPenMode, "pmBlack", "pmWhite", "pmNop", "pmNot", "pmCopy", "pmNotCopy", "pmMergePenNot",
                   "pmMaskPenNot", "pmMergeNotPen", "pmMaskNotPen", "pmMerge", "pmNotMerge", "pmMask", "pmNotMask",
                   "pmXor", "pmNotXor")
// The raster operation (SetROP2) of a pen mode.
int PenModeToRop2(TPenMode mode);

class TPen : public TGraphicsObject {
    DECLARE_CLASS(TPen, TGraphicsObject)
public:
    TPen() = default;
    static void Publish(TPublisher<TPen>& p);
    void Assign(const TPersistent* Source) override;

    HPEN Handle();
    TColor Color() const { return color_; }
    void SetColor(TColor Value);
    int Width() const { return width_; }
    void SetWidth(int Value);
    TPenStyle Style() const { return style_; }
    void SetStyle(TPenStyle Value);
    // The mode applies to the canvas, not to the pen handle: a change fires OnChange only.
    TPenMode Mode() const { return mode_; }
    void SetMode(TPenMode Value);

private:
    TColor color_ = clBlack;
    int width_ = 1;
    TPenStyle style_ = psSolid;
    TPenMode mode_ = pmCopy;
};

enum TBrushStyle { bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross };
DECLARE_ENUM_NAMES(TBrushStyle, "bsSolid", "bsClear", "bsHorizontal", "bsVertical", "bsFDiagonal", "bsBDiagonal",
                   "bsCross", "bsDiagCross")

class TBrush : public TGraphicsObject {
    DECLARE_CLASS(TBrush, TGraphicsObject)
public:
    TBrush() = default;
    ~TBrush() override;
    static void Publish(TPublisher<TBrush>& p);
    void Assign(const TPersistent* Source) override;

    HBRUSH Handle();
    TColor Color() const { return color_; }
    // A colour change makes a clear brush solid again (and clNone makes it clear).
    void SetColor(TColor Value);
    TBrushStyle Style() const { return style_; }
    void SetStyle(TBrushStyle Value);
    // The pattern bitmap: not owned; the brush follows it while set. Null returns to Style.
    TBitmap* Bitmap() const { return bitmap_; }
    void SetBitmap(TBitmap* Value);

private:
    friend class TBitmap;
    void BitmapGone();

    TColor color_ = clWhite;
    TBrushStyle style_ = bsSolid;
    TBitmap* bitmap_ = nullptr;
};
