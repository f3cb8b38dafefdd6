// Pages of the page model on a device context, and font metrics from the system.
#include "platform/report/report_render.h"

#include "platform/rtl/scope_guard.h"
#include "platform/rtl/strings.h"

#include <algorithm>
#include <cmath>

namespace {

// One point is 1/72 inch and an inch is 254 tenths of a millimetre, so a point is about 3.53 units
// of 0.1 mm; a 10-point font is about 35.3 units tall.
constexpr double kTenthsPerPoint = 254.0 / 72.0;

// A negative TColor is taken as a system colour whose low byte is the index given to GetSysColor;
// any other value keeps its low 24 bits as the RGB value.
COLORREF ColorRef(TColor c)
{
    if (c < 0)
        return GetSysColor(c & 0xFF); // a system colour
    return static_cast<COLORREF>(c & 0xFFFFFF);
}

} // namespace

int TPageTransform::X(double v) const
{
    return static_cast<int>(std::lround(OriginX + v * ScaleX));
}
int TPageTransform::Y(double v) const
{
    return static_cast<int>(std::lround(OriginY + v * ScaleY));
}

TPageTransform PrinterTransform(HDC DC)
{
    TPageTransform t;
    // Dots per inch over 254 tenths of a millimetre per inch gives pixels per 0.1 mm; a 600 dpi
    // printer gives about 2.36.
    t.ScaleX = GetDeviceCaps(DC, LOGPIXELSX) / 254.0;
    t.ScaleY = GetDeviceCaps(DC, LOGPIXELSY) / 254.0;
    // The printer DC's origin is the corner of its printable area, so the paper corner lies the
    // physical offset up and to the left of it.
    t.OriginX = -GetDeviceCaps(DC, PHYSICALOFFSETX);
    t.OriginY = -GetDeviceCaps(DC, PHYSICALOFFSETY);
    return t;
}

HFONT CreateReportFont(const TReportFontDef& Font, double ScaleY)
{
    LOGFONTW lf{};
    // A negative height asks GDI for the character height rather than the cell height; 10 pt at
    // ScaleY 10 gives 10 × 3.53 × 10 ≈ 353, so -353. The floor of 1 keeps a tiny scale from
    // rounding to 0.
    lf.lfHeight = -std::max(1, static_cast<int>(std::lround(Font.Size * kTenthsPerPoint * ScaleY)));
    lf.lfWeight = Font.Bold ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = Font.Italic;
    lf.lfUnderline = Font.Underline;
    lf.lfStrikeOut = Font.StrikeOut;
    lf.lfCharSet = EASTEUROPE_CHARSET;
    lf.lfOutPrecision = OUT_TT_PRECIS;
    lf.lfQuality = ANTIALIASED_QUALITY;
    const std::wstring face = Utf8ToUtf16(Font.Name);
    // At most LF_FACESIZE - 1 characters are copied, and the zeroed LOGFONTW keeps the terminator
    // after a long name.
    wcsncpy(lf.lfFaceName, face.c_str(), LF_FACESIZE - 1);
    return CreateFontIndirectW(&lf);
}

void DrawReportPage(HDC DC, const TReportPages& Pages, int Index, const TPageTransform& T)
{
    if (Index < 0 || Index >= Pages.Count())
        return;
    // RestoreDC runs before the fonts are deleted, so none of them is still selected into the DC.
    // The scope guard does both even when drawing throws.
    const int saved = SaveDC(DC);
    // One slot per font of the page model, filled only when a text item first uses it.
    std::vector<HFONT> fonts(Pages.Fonts.size(), nullptr);
    TScopeGuard restore([&] {
        RestoreDC(DC, saved);
        for (HFONT f : fonts)
            if (f)
                DeleteObject(f);
    });
    SetBkMode(DC, TRANSPARENT);
    SetTextAlign(DC, TA_LEFT | TA_TOP | TA_NOUPDATECP);
    SetMapMode(DC, MM_TEXT);

    // Items are drawn in list order, so later items cover earlier ones.
    for (const TPageItem& item : Pages.Pages[Index].Items) {
        const TPageRect& b = item.Box;
        if (item.Kind == TPageItemKind::Text) {
            if (item.Font < 0 || item.Font >= static_cast<int>(Pages.Fonts.size()))
                continue;
            HFONT& font = fonts[item.Font];
            if (!font)
                font = CreateReportFont(Pages.Fonts[item.Font], T.ScaleY);
            SelectObject(DC, font);
            SetTextColor(DC, ColorRef(Pages.Fonts[item.Font].Color));
            const std::wstring text = Utf8ToUtf16(item.Text);
            SIZE size{};
            // The text is measured with the font on this device, so the alignment matches what is
            // drawn. With left 100, right 300 and width 80, centred text starts at (100 + 300 −
            // 80) / 2 = 160.
            GetTextExtentPoint32W(DC, text.c_str(), static_cast<int>(text.size()), &size);
            const int left = T.X(b.Left), right = T.X(b.Right);
            int x = left;
            if (item.Alignment == taRightJustify)
                x = right - size.cx;
            else if (item.Alignment == taCenter)
                x = (left + right - size.cx) / 2;
            // Clipped to the box, with half a millimetre of room for rounding between devices.
            const int slack = static_cast<int>(std::ceil(5 * T.ScaleX));
            // The clip reaches at least one text line below the top, so a box lower than its font
            // still shows the text. At ScaleX 2.36 the slack is ceil(11.8) = 12 pixels.
            RECT clip{left - slack, T.Y(b.Top), right + slack, std::max<int>(T.Y(b.Bottom), T.Y(b.Top) + size.cy)};
            ExtTextOutW(DC, x, T.Y(b.Top), ETO_CLIPPED, &clip, text.c_str(), static_cast<UINT>(text.size()), nullptr);
            continue;
        }
        // Pen width in 0.1 mm is scaled to pixels, with at least one pixel so a hairline stays
        // visible.
        const int width = std::max(1, static_cast<int>(std::lround(item.PenWidth * T.ScaleX)));
        HPEN pen = CreatePen(PS_SOLID, width, ColorRef(item.PenColor));
        HBRUSH brush = item.Filled ? CreateSolidBrush(ColorRef(item.FillColor)) : nullptr;
        HGDIOBJ oldPen = SelectObject(DC, pen);
        // An unfilled shape gets the stock null brush, so Rectangle and Ellipse draw only the
        // outline.
        HGDIOBJ oldBrush = SelectObject(DC, brush ? static_cast<HGDIOBJ>(brush) : GetStockObject(NULL_BRUSH));
        switch (item.Kind) {
            case TPageItemKind::Line:
                if (width == 1) {
                    MoveToEx(DC, T.X(b.Left), T.Y(b.Top), nullptr);
                    // LineTo leaves out the end point: one pixel further reaches it.
                    const int dx = b.Right > b.Left ? 1 : 0, dy = b.Bottom > b.Top ? 1 : 0;
                    LineTo(DC, T.X(b.Right) + dx, T.Y(b.Bottom) + dy);
                } else {
                    // A thick line as a filled band, so that its thickness is the same on every device.
                    const int x1 = T.X(b.Left), y1 = T.Y(b.Top), x2 = T.X(b.Right), y2 = T.Y(b.Bottom);
                    // The band is centred on the line: width 5 at y1 = 100 covers rows 98 to 102.
                    // A diagonal gets an empty rectangle, as does a horizontal line running right
                    // to left or of zero length. Such lines fall back to LineTo with the thick
                    // pen.
                    RECT r = y1 == y2   ? RECT{x1, y1 - width / 2, x2, y1 - width / 2 + width}
                             : x1 == x2 ? RECT{x1 - width / 2, y1, x1 - width / 2 + width, y2}
                                        : RECT{0, 0, 0, 0};
                    if (r.right > r.left) {
                        HBRUSH line = CreateSolidBrush(ColorRef(item.PenColor));
                        FillRect(DC, &r, line);
                        DeleteObject(line);
                    } else {
                        MoveToEx(DC, x1, y1, nullptr);
                        LineTo(DC, x2, y2);
                    }
                }
                break;
            case TPageItemKind::Rectangle:
                Rectangle(DC, T.X(b.Left), T.Y(b.Top), T.X(b.Right), T.Y(b.Bottom));
                break;
            case TPageItemKind::Ellipse:
                Ellipse(DC, T.X(b.Left), T.Y(b.Top), T.X(b.Right), T.Y(b.Bottom));
                break;
            // Text items were drawn and skipped above; this case only keeps the switch complete.
            case TPageItemKind::Text:
                break;
        }
        // The old objects go back in before the new pen and brush are deleted, since GDI refuses
        // to delete an object still selected into a DC.
        SelectObject(DC, oldPen);
        SelectObject(DC, oldBrush);
        DeleteObject(pen);
        if (brush)
            DeleteObject(brush);
    }
}

// ---- TGdiTextMeasurer --------------------------------------------------------------------------------------

struct TGdiTextMeasurer::TMetrics {
    HFONT font = nullptr;
    double lineHeight = 0; // 0.1 mm
    // 65536 entries cover every UTF-16 unit of the basic plane, and all start at -1.
    std::vector<float> widths; // per UTF-16 unit of the basic plane, 0.1 mm; < 0: not measured yet
    ~TMetrics()
    {
        if (font)
            DeleteObject(font);
    }
};

// A memory DC used only for measuring text, never for drawing.
TGdiTextMeasurer::TGdiTextMeasurer() : dc_(CreateCompatibleDC(nullptr)) {}

TGdiTextMeasurer::~TGdiTextMeasurer()
{
    fonts_.clear();
    if (dc_)
        DeleteDC(dc_);
}

TGdiTextMeasurer::TMetrics& TGdiTextMeasurer::MetricsOf(const TReportFontDef& Font)
{
    // Layout asks about the same font many times in a row, so the font from the last lookup is
    // checked before the list is searched.
    if (last_ && *lastDef_ == Font)
        return *last_;
    for (auto& [def, metrics] : fonts_)
        if (def == Font) {
            last_ = metrics.get();
            lastDef_ = &def;
            return *last_;
        }
    auto m = std::make_unique<TMetrics>();
    // One device unit is 0.01 mm: widths come out exact enough to add up a whole line.
    m->font = CreateReportFont(Font, 10.0);
    SelectObject(dc_, m->font);
    TEXTMETRICW tm{};
    GetTextMetricsW(dc_, &tm);
    // Device units are 0.01 mm, so the tenfold division gives 0.1 mm: height 400 plus leading 20
    // gives 42.0.
    m->lineHeight = (tm.tmHeight + tm.tmExternalLeading) / 10.0;
    m->widths.assign(0x10000, -1.0f);
    fonts_.emplace_back(Font, std::move(m));
    // last_ and lastDef_ are set again after emplace_back, because growing the vector moves the
    // pairs. The TMetrics objects stay where they are behind their unique_ptr.
    last_ = fonts_.back().second.get();
    lastDef_ = &fonts_.back().first;
    return *last_;
}

// Sums per-character widths, so kerning between neighbours is not counted. The font is selected
// into the DC only when a width must be measured.
double TGdiTextMeasurer::TextWidth(const TReportFontDef& Font, std::string_view Text)
{
    TMetrics& m = MetricsOf(Font);
    bool selected = false;
    double width = 0;
    size_t pos = 0;
    while (pos < Text.size()) {
        const char32_t cp = DecodeUtf8(Text, pos);
        if (cp < 0x10000) {
            float& w = m.widths[cp];
            if (w < 0) {
                if (!selected)
                    SelectObject(dc_, m.font), selected = true;
                const wchar_t c = static_cast<wchar_t>(cp);
                SIZE size{};
                GetTextExtentPoint32W(dc_, &c, 1, &size);
                // A measured width is cached for the font, so each character is measured only
                // once; size.cx 253 is stored as 25.3.
                w = static_cast<float>(size.cx / 10.0);
            }
            width += w;
        } else {
            if (!selected)
                SelectObject(dc_, m.font), selected = true;
            std::string one;
            AppendUtf8(one, cp);
            const std::wstring pair = Utf8ToUtf16(one);
            SIZE size{};
            GetTextExtentPoint32W(dc_, pair.c_str(), static_cast<int>(pair.size()), &size);
            width += size.cx / 10.0;
        }
    }
    return width;
}

double TGdiTextMeasurer::LineHeight(const TReportFontDef& Font)
{
    return MetricsOf(Font).lineHeight;
}
