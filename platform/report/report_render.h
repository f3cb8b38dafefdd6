// Drawing pages of the page model on a device context (screen, bitmap or printer), and text measured with
// the system's fonts for the layout.
#pragma once

#include "platform/report/report_layout.h"
#include "platform/rtl/winapi.h"

#include <map>
#include <memory>
#include <vector>

// Where a page lands on a device: the device point of the paper's top left corner and the device pixels per
// 0.1 mm in each direction.
struct TPageTransform {
    double OriginX = 0;
    double OriginY = 0;
    double ScaleX = 1;
    double ScaleY = 1;
    int X(double v) const;
    int Y(double v) const;
};

// The transform of a printer DC: its own resolution, the paper corner outside the printable area.
TPageTransform PrinterTransform(HDC DC);

// Draws page Index of Pages (paper white not included: the caller paints the paper).
void DrawReportPage(HDC DC, const TReportPages& Pages, int Index, const TPageTransform& Transform);

// Widths of the system's fonts in 0.1 mm, measured once per character at a resolution of 0.01 mm.
class TGdiTextMeasurer : public TTextMeasurer {
public:
    TGdiTextMeasurer();
    ~TGdiTextMeasurer() override;
    TGdiTextMeasurer(const TGdiTextMeasurer&) = delete;
    TGdiTextMeasurer& operator=(const TGdiTextMeasurer&) = delete;

    double TextWidth(const TReportFontDef& Font, std::string_view Text) override;
    double LineHeight(const TReportFontDef& Font) override;

private:
    struct TMetrics;
    TMetrics& MetricsOf(const TReportFontDef& Font);

    HDC dc_;
    std::vector<std::pair<TReportFontDef, std::unique_ptr<TMetrics>>> fonts_;
    TMetrics* last_ = nullptr;
    const TReportFontDef* lastDef_ = nullptr;
};

// A font handle for Font at ScaleY device pixels per 0.1 mm (the caller deletes it).
HFONT CreateReportFont(const TReportFontDef& Font, double ScaleY);
