// Laying out a banded report over a dataset: a description of the bands (plain data, no windows) goes in,
// the pages of the page model come out. Text is measured through TTextMeasurer so that the same layout
// serves the screen and the printer.
#pragma once

#include "platform/classes/typinfo.h"
#include "platform/report/report_page.h"
#include "platform/rtl/datetime.h"

#include <string>
#include <string_view>
#include <vector>

class TDataSet;

enum TReportBandType { rbTitle, rbPageHeader, rbColumnHeader, rbDetail, rbPageFooter };
enum TReportSysDataType { sdDate, sdTime, sdDateTime, sdPageNumber };
enum TReportShapeType { rsHorLine, rsVertLine, rsRectangle, rsEllipse };
enum class TBandElementKind { Label, DBText, SysData, Shape };
DECLARE_ENUM_NAMES(TReportBandType, "rbTitle", "rbPageHeader", "rbColumnHeader", "rbDetail", "rbPageFooter")
DECLARE_ENUM_NAMES(TReportSysDataType, "sdDate", "sdTime", "sdDateTime", "sdPageNumber")
DECLARE_ENUM_NAMES(TReportShapeType, "rsHorLine", "rsVertLine", "rsRectangle", "rsEllipse")

// Lines drawn around a band or around the printable area of each page.
struct TReportFrameDef {
    bool DrawTop = false;
    bool DrawBottom = false;
    bool DrawLeft = false;
    bool DrawRight = false;
    double Width = 2; // 0.1 mm
    TColor Color = clBlack;
    bool Any() const { return DrawTop || DrawBottom || DrawLeft || DrawRight; }
};

// One thing printed on a band. Geometry in 0.1 mm from the band's top left corner.
struct TBandElementDef {
    TBandElementKind Kind = TBandElementKind::Label;
    double Left = 0;
    double Top = 0;
    double Width = 0;
    double Height = 0;
    std::string Text; // a label's caption; the text before a system value ("Strana ")
    std::string DataField; // DBText: the field whose display text is printed
    TReportSysDataType Data = sdDate;
    TReportShapeType Shape = rsHorLine;
    TAlignment Alignment = taLeftJustify;
    bool AlignToBand = false; // aligned across the whole band instead of its own width
    bool WordWrap = false; // breaks into lines within Width and stretches the band
    TReportFontDef Font;
    double PenWidth = 2; // shapes, 0.1 mm
    TColor PenColor = clBlack;
    bool Filled = false;
    TColor FillColor = clWhite;
};

struct TReportBandDef {
    TReportBandType Type = rbDetail;
    double Height = 0; // 0.1 mm; a detail band grows for wrapped text
    TReportFrameDef Frame;
    std::vector<TBandElementDef> Elements;
};

struct TReportDef {
    double PaperWidth = 2100; // 0.1 mm, A4 portrait
    double PaperHeight = 2970;
    double TopMargin = 100;
    double BottomMargin = 100;
    double LeftMargin = 100;
    double RightMargin = 100;
    int Columns = 1; // detail rows flow down one column, then the next
    double ColumnSpace = 0;
    bool PrintIfEmpty = true; // off: a dataset without rows gives no pages at all
    bool FirstPageHeader = true; // the page header band on page 1 too
    bool LastPageFooter = true; // the page footer band on the last page too
    TReportFrameDef Frame; // around the printable area of every page
    std::vector<TReportBandDef> Bands;
    TDateTime PrintDate = 0; // what the date and time system data print
};

// Text metrics in 0.1 mm for a font.
class TTextMeasurer {
public:
    virtual ~TTextMeasurer() = default;
    virtual double TextWidth(const TReportFontDef& Font, std::string_view Text) = 0;
    virtual double LineHeight(const TReportFontDef& Font) = 0;
};

// Widths from a fixed table of proportions close to a sans-serif face. For hosts without fonts (and as a
// stand-in where exact widths do not matter).
class TApproxTextMeasurer : public TTextMeasurer {
public:
    double TextWidth(const TReportFontDef& Font, std::string_view Text) override;
    double LineHeight(const TReportFontDef& Font) override;
};

// The lines Text breaks into within Width: at blanks and line ends, and inside a word longer than a line.
std::vector<std::string> WrapText(std::string_view Text, double Width, const TReportFontDef& Font,
                                  TTextMeasurer& Measurer);

// Lays the report out: the title on page 1, the page header and the column header at the top of each page
// (column header at the top of each column), one detail band per row of DataSet from its first row on,
// the page footer at the foot of each page. DataSet may be null (no rows). The dataset is left on the
// row it was on, with its controls as they were.
TReportPages LayOutReport(const TReportDef& Def, TDataSet* DataSet, TTextMeasurer& Measurer);
