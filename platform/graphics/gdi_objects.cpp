// TFont, TPen and TBrush over GDI handles.
#include "platform/graphics/gdi_objects.h"

#include "platform/graphics/bitmap.h"
#include "platform/graphics/graphics_texts.h"
#include "platform/rtl/strings.h"

#include <algorithm>
#include <cmath>

// These macros register the four drawing-tool classes with the class core declared through
// DECLARE_CLASS in the header.
IMPLEMENT_CLASS(TGraphicsObject)
IMPLEMENT_CLASS(TFont)
IMPLEMENT_CLASS(TPen)
IMPLEMENT_CLASS(TBrush)

// Form data names colours (Color = clBtnFace); the class core leaves the converter to us.
namespace {
// Converts a colour identifier to the 64-bit integer form the class core works with. An unknown
// name returns false and leaves value unchanged.
bool ColorIdentToInt(std::string_view ident, int64_t& value)
{
    TColor c;
    if (!IdentToColor(std::string(ident), c))
        return false;
    value = c;
    return true;
}
// The value is narrowed back to 32 bits before the table lookup, so a stored system colour such as
// -2147483648 finds clScrollBar.
bool ColorIntToIdent(int64_t value, std::string& ident)
{
    return ColorToIdent(static_cast<TColor>(value), ident);
}
// Runs once during static initialisation of this file, so the TColor converters are in place
// before any form data is read. The bool exists only to give the lambda a place to run.
const bool colorIdentsRegistered = [] {
    RegisterIntegerConsts("TColor", ColorIdentToInt, ColorIntToIdent);
    return true;
}();
} // namespace

void TFont::Publish(TPublisher<TFont>& p)
{
    // Each default is the one given to the publisher for that property. Color's clWindowText and
    // Charset's EASTEUROPE_CHARSET match the field initialisers in the header.
    p.Integer("Charset", &TFont::Charset, &TFont::SetCharset, EASTEUROPE_CHARSET);
    p.Color("Color", &TFont::Color, &TFont::SetColor, clWindowText);
    p.Integer("Height", &TFont::Height, &TFont::SetHeight);
    p.String("Name", &TFont::Name, &TFont::SetName, "MS Sans Serif");
    p.Enum("Pitch", &TFont::Pitch, &TFont::SetPitch, fpDefault);
    p.Integer("Size", &TFont::Size, &TFont::SetSize).Stored(false); // Height is what is written
    p.Set("Style", &TFont::Style, &TFont::SetStyle);
}

void TPen::Publish(TPublisher<TPen>& p)
{
    p.Color("Color", &TPen::Color, &TPen::SetColor, clBlack);
    p.Enum("Mode", &TPen::Mode, &TPen::SetMode, pmCopy);
    p.Enum("Style", &TPen::Style, &TPen::SetStyle, psSolid);
    p.Integer("Width", &TPen::Width, &TPen::SetWidth, 1);
}

void TBrush::Publish(TPublisher<TBrush>& p)
{
    p.Color("Color", &TBrush::Color, &TBrush::SetColor, clWhite);
    p.Enum("Style", &TBrush::Style, &TBrush::SetStyle, bsSolid);
}

// ---- TGraphicsObject -----------------------------------------------------------------------------------------

TGraphicsObject::~TGraphicsObject()
{
    // A drawing tool owns its handle, so the handle is deleted with the object.
    if (handle_)
        DeleteObject(handle_);
}

// Drops the cached handle so the next Handle() call builds a new one from the current fields.
void TGraphicsObject::Changed()
{
    HGDIOBJ old = handle_;
    // handle_ is nulled before OnChange, so a listener that calls Handle() gets a new object
    // reflecting the change rather than the stale one.
    handle_ = nullptr;
    OnChange(this); // a canvas that holds the old handle selects the new one here
    // The old object is deleted only after listeners have had their chance to replace it where it
    // was in use.
    if (old)
        DeleteObject(old);
}

// ---- Fonts ---------------------------------------------------------------------------------------------------

int ScreenPixelsPerInch()
{
    // Measured once, on first call, from the screen DC. It falls back to 96 when no DC is
    // available or the device reports a non-positive value.
    static const int ppi = [] {
        HDC dc = GetDC(nullptr);
        const int v = dc ? GetDeviceCaps(dc, LOGPIXELSY) : 96;
        if (dc)
            ReleaseDC(nullptr, dc);
        return v > 0 ? v : 96;
    }();
    return ppi;
}

std::string DefaultGuiFontName()
{
    LOGFONTW lf{};
    // GetObjectW returns 0 when it cannot describe the stock font, and then the fixed face name is
    // used instead.
    if (GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof lf, &lf) == 0)
        return "MS Sans Serif";
    return Utf16ToUtf8(lf.lfFaceName);
}

namespace {

// Builds the LOGFONTW that Handle() and CreateFontHandle pass to CreateFontIndirectW. The struct
// starts zeroed, so width, escapement and orientation stay 0.
LOGFONTW MakeLogFont(const std::string& name, int height, TFontStyles style, TFontCharset charset, TFontPitch pitch)
{
    LOGFONTW lf{};
    lf.lfHeight = height;
    // Bold is the only weight distinction: any font with fsBold gets FW_BOLD, and every other font
    // gets FW_NORMAL.
    lf.lfWeight = style.Contains(fsBold) ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = style.Contains(fsItalic);
    lf.lfUnderline = style.Contains(fsUnderline);
    lf.lfStrikeOut = style.Contains(fsStrikeOut);
    lf.lfCharSet = charset;
    lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
    lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    lf.lfQuality = DEFAULT_QUALITY;
    lf.lfPitchAndFamily = pitch == fpFixed ? FIXED_PITCH : pitch == fpVariable ? VARIABLE_PITCH : DEFAULT_PITCH;
    const std::wstring face = Utf8ToUtf16(name);
    // At most LF_FACESIZE - 1 characters are copied, and the last slot stays 0 from the zeroed
    // struct. A longer face name is cut off rather than overflowing.
    wcsncpy(lf.lfFaceName, face.c_str(), LF_FACESIZE - 1);
    return lf;
}

// A negative size is already a pixel height and is made positive. Points become a negative height
// through MulDiv, which rounds: 8 points at 96 ppi gives -MulDiv(8, 96, 72) = -11.
int PointsToHeight(int size, int ppi)
{
    return size < 0 ? -size : -MulDiv(size, ppi, 72);
}

} // namespace

HFONT CreateFontHandle(const std::string& name, int size, TFontStyles style, TFontCharset charset)
{
    // The height comes from the screen's pixels per inch, not from any TFont's, and the pitch is
    // always the default.
    const LOGFONTW lf = MakeLogFont(name, PointsToHeight(size, ScreenPixelsPerInch()), style, charset, fpDefault);
    HFONT font = CreateFontIndirectW(&lf);
    // The handle is owned by the caller. Failure raises EOutOfResources instead of returning null.
    if (!font)
        throw EOutOfResources(GraphicsText::CannotCreateFont(name));
    return font;
}

// name_ and pixelsPerInch_ are set in the initialiser list because the body needs pixelsPerInch_
// to turn the default 8 points into a height.
TFont::TFont() : name_("MS Sans Serif"), pixelsPerInch_(ScreenPixelsPerInch())
{
    height_ = PointsToHeight(8, pixelsPerInch_);
}

void TFont::Assign(const TPersistent* Source)
{
    // Self-assignment returns at once, so it neither fires OnChange nor drops the handle.
    if (auto* f = dynamic_cast<const TFont*>(Source)) {
        if (f == this)
            return;
        name_ = f->name_;
        // The height is rescaled from the source's pixels per inch to this font's, so the point
        // size is kept. For example, -16 at 120 ppi becomes MulDiv(-16, 96, 120) = -13 at 96 ppi.
        // This font's own pixelsPerInch_ is kept.
        height_ = MulDiv(f->height_, pixelsPerInch_, f->pixelsPerInch_);
        style_ = f->style_;
        color_ = f->color_;
        charset_ = f->charset_;
        pitch_ = f->pitch_;
        // Changed fires even when every copied field was already equal.
        Changed();
        return;
    }
    // Sources that are not TFont go to TPersistent::Assign.
    TPersistent::Assign(Source);
}

HFONT TFont::Handle()
{
    // The handle is built on first request and cached until a change clears it. After a failed
    // creation handle_ stays null, so the next call tries again.
    if (!handle_) {
        const LOGFONTW lf = MakeLogFont(name_, height_, style_, charset_, pitch_);
        handle_ = CreateFontIndirectW(&lf);
        if (!handle_)
            throw EOutOfResources(GraphicsText::CannotCreateFont(name_));
    }
    return static_cast<HFONT>(handle_);
}

void TFont::SetHandle(HFONT Value)
{
    LOGFONTW lf{};
    // A null handle, or one GetObjectW cannot describe as a font, leaves the font completely
    // unchanged.
    if (!Value || GetObjectW(Value, sizeof lf, &lf) == 0)
        return;
    HGDIOBJ old = handle_;
    name_ = Utf16ToUtf8(lf.lfFaceName);
    // The height is taken as stored, with no rescaling to pixelsPerInch_. The colour is kept,
    // because a handle does not carry one.
    height_ = lf.lfHeight;
    style_ = {};
    if (lf.lfWeight >= FW_BOLD)
        style_.Include(fsBold);
    if (lf.lfItalic)
        style_.Include(fsItalic);
    if (lf.lfUnderline)
        style_.Include(fsUnderline);
    if (lf.lfStrikeOut)
        style_.Include(fsStrikeOut);
    charset_ = lf.lfCharSet;
    // The low two bits of lfPitchAndFamily hold the pitch. Any value other than fixed or variable
    // maps to fpDefault.
    const int pitch = lf.lfPitchAndFamily & 3;
    pitch_ = pitch == FIXED_PITCH ? fpFixed : pitch == VARIABLE_PITCH ? fpVariable : fpDefault;
    // From here the font owns Value, and the destructor or the next change deletes it.
    handle_ = Value;
    OnChange(this); // a canvas selects the adopted handle before the old one goes
    // Adopting the handle already held does not delete it.
    if (old && old != Value)
        DeleteObject(old);
}

int TFont::Size() const
{
    // This is the inverse of PointsToHeight. A height of -11 at 96 ppi gives -MulDiv(-11, 72, 96)
    // = 8 points. A positive cell height gives a negative Size.
    return -MulDiv(height_, 72, pixelsPerInch_);
}

void TFont::SetSize(int Value)
{
    // SetHeight decides whether anything changed, so an equal size is a no-op.
    SetHeight(PointsToHeight(Value, pixelsPerInch_));
}

// Each generated setter ignores an equal value. Otherwise it stores the value and calls Changed,
// because these fields all go into the LOGFONTW.
#define FONT_SETTER(Setter, Field, Type) \
    void TFont::Setter(Type Value)       \
    {                                    \
        if (Field == Value)              \
            return;                      \
        Field = Value;                   \
        Changed();                       \
    }
FONT_SETTER(SetName, name_, const std::string&)
FONT_SETTER(SetHeight, height_, int)
FONT_SETTER(SetStyle, style_, TFontStyles)
FONT_SETTER(SetCharset, charset_, TFontCharset)
FONT_SETTER(SetPitch, pitch_, TFontPitch)
#undef FONT_SETTER

void TFont::SetColor(TColor Value)
{
    // An unchanged colour raises no event.
    if (color_ == Value)
        return;
    color_ = Value;
    OnChange(this); // the colour is no part of the handle
}

// ---- Pens ----------------------------------------------------------------------------------------------------

int PenModeToRop2(TPenMode mode)
{
    // The table is indexed directly by the mode, so its order must follow the TPenMode
    // enumeration: pmBlack maps to R2_BLACK and pmNotXor to R2_NOTXORPEN.
    static const int rops[] = {R2_BLACK,       R2_WHITE,      R2_NOP,         R2_NOT,
                               R2_COPYPEN,     R2_NOTCOPYPEN, R2_MERGEPENNOT, R2_MASKPENNOT,
                               R2_MERGENOTPEN, R2_MASKNOTPEN, R2_MERGEPEN,    R2_NOTMERGEPEN,
                               R2_MASKPEN,     R2_NOTMASKPEN, R2_XORPEN,      R2_NOTXORPEN};
    return rops[mode];
}

void TPen::Assign(const TPersistent* Source)
{
    if (auto* p = dynamic_cast<const TPen*>(Source)) {
        // As in TFont::Assign, self-assignment is a no-op, and any other TPen copies all four
        // fields and then calls Changed unconditionally.
        if (p == this)
            return;
        color_ = p->color_;
        width_ = p->width_;
        style_ = p->style_;
        mode_ = p->mode_;
        Changed();
        return;
    }
    TPersistent::Assign(Source);
}

HPEN TPen::Handle()
{
    if (!handle_) {
        // The style table follows TPenStyle's order, from psSolid to psInsideFrame. ColorToRGB
        // resolves system colours to their current RGB value before the pen is made.
        static const int styles[] = {PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT, PS_NULL, PS_INSIDEFRAME};
        handle_ = CreatePen(styles[style_], width_, static_cast<COLORREF>(ColorToRGB(color_)));
        if (!handle_)
            throw EOutOfResources(GraphicsText::CannotCreatePen);
    }
    return static_cast<HPEN>(handle_);
}

void TPen::SetColor(TColor Value)
{
    if (color_ == Value)
        return;
    color_ = Value;
    Changed();
}

void TPen::SetWidth(int Value)
{
    // A negative width is silently ignored, and the pen keeps its previous width.
    if (Value < 0 || width_ == Value)
        return;
    width_ = Value;
    Changed();
}

void TPen::SetStyle(TPenStyle Value)
{
    if (style_ == Value)
        return;
    style_ = Value;
    Changed();
}

void TPen::SetMode(TPenMode Value)
{
    if (mode_ == Value)
        return;
    mode_ = Value;
    // The pen mode is not part of the handle, so the handle is kept and only listeners hear of the
    // change.
    OnChange(this);
}

// ---- Brushes -------------------------------------------------------------------------------------------------

TBrush::~TBrush()
{
    // The brush unregisters from its bitmap, so the bitmap will not call BitmapGone on a destroyed
    // brush.
    if (bitmap_)
        bitmap_->RemoveBrushUser(this);
}

void TBrush::Assign(const TPersistent* Source)
{
    if (auto* b = dynamic_cast<const TBrush*>(Source)) {
        if (b == this)
            return;
        color_ = b->color_;
        style_ = b->style_;
        // The source's bitmap is shared, not copied. This brush leaves its old bitmap's user list
        // and joins the new one, so both brushes are registered with the same bitmap.
        if (bitmap_ != b->bitmap_) {
            if (bitmap_)
                bitmap_->RemoveBrushUser(this);
            bitmap_ = b->bitmap_;
            if (bitmap_)
                bitmap_->AddBrushUser(this);
        }
        Changed();
        return;
    }
    TPersistent::Assign(Source);
}

HBRUSH TBrush::Handle()
{
    if (!handle_) {
        const COLORREF rgb = static_cast<COLORREF>(ColorToRGB(color_));
        // A non-empty pattern bitmap takes precedence over both the style and the colour. An empty
        // one falls through to the style.
        if (bitmap_ && !bitmap_->Empty()) {
            handle_ = CreatePatternBrush(bitmap_->Handle());
        } else {
            switch (style_) {
                case bsSolid:
                    handle_ = CreateSolidBrush(rgb);
                    break;
                case bsClear:
                    // A clear brush uses the stock null brush rather than a brush of its own.
                    handle_ = GetStockObject(NULL_BRUSH);
                    break;
                default: {
                    static const int hatches[] = {HS_HORIZONTAL, HS_VERTICAL, HS_FDIAGONAL,
                                                  HS_BDIAGONAL,  HS_CROSS,    HS_DIAGCROSS};
                    // The hatch table starts at bsHorizontal, so bsHorizontal (2) uses index 0 and
                    // bsDiagCross (7) uses index 5.
                    handle_ = CreateHatchBrush(hatches[style_ - bsHorizontal], rgb);
                }
            }
        }
        if (!handle_)
            throw EOutOfResources(GraphicsText::CannotCreateBrush);
    }
    return static_cast<HBRUSH>(handle_);
}

void TBrush::SetColor(TColor Value)
{
    if (color_ == Value)
        return;
    color_ = Value;
    // Only a clear brush is switched back to solid. A hatched brush given a new colour keeps its
    // hatch.
    if (Value == clNone)
        style_ = bsClear;
    else if (style_ == bsClear)
        style_ = bsSolid;
    Changed();
}

void TBrush::SetStyle(TBrushStyle Value)
{
    if (style_ == Value)
        return;
    style_ = Value;
    Changed();
}

void TBrush::SetBitmap(TBitmap* Value)
{
    // Re-setting the same bitmap neither changes registrations nor fires OnChange.
    if (bitmap_ == Value)
        return;
    if (bitmap_)
        bitmap_->RemoveBrushUser(this);
    bitmap_ = Value;
    if (bitmap_)
        bitmap_->AddBrushUser(this);
    Changed();
}

void TBrush::BitmapGone()
{
    // TBitmap calls this, as a friend, while it is going away. So the brush only forgets the
    // pointer and does not call back into the bitmap.
    bitmap_ = nullptr;
    Changed();
}
