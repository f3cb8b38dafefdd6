// The laid-out report: pages of items placed in tenths of a millimetre on the paper, independent of any
// device. The preview and the printer both draw these same pages.
#pragma once

#include "platform/classes/alignment.h"
#include "platform/graphics/colors.h"

#include <string>
#include <string_view>
#include <vector>

// A font as the page model keeps it: the face, the size in points, styles and colour.
struct TReportFontDef {
    std::string Name = "Arial";
    double Size = 10;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
    TColor Color = clBlack;
    bool operator==(const TReportFontDef&) const = default;
};

// A rectangle on the paper in 0.1 mm, measured from its top left corner.
struct TPageRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    bool operator==(const TPageRect&) const = default;
};

enum class TPageItemKind { Text, Line, Rectangle, Ellipse };

struct TPageItem {
    TPageItemKind Kind = TPageItemKind::Text;
    // Text: the box the line of text is aligned in (one line per item). Line: from (Left, Top) to
    // (Right, Bottom). Rectangle, Ellipse: the shape's bounds.
    TPageRect Box;
    std::string Text;
    int Font = 0; // index into TReportPages::Fonts
    TAlignment Alignment = taLeftJustify;
    TColor PenColor = clBlack;
    int PenWidth = 1; // 0.1 mm; lines thinner than a device pixel still show
    bool Filled = false;
    TColor FillColor = clWhite;
};

struct TReportPage {
    std::vector<TPageItem> Items;
};

class TReportPages {
public:
    int PaperWidth = 2100; // 0.1 mm
    int PaperHeight = 2970;
    std::vector<TReportFontDef> Fonts;
    std::vector<TReportPage> Pages;

    int Count() const { return static_cast<int>(Pages.size()); }
    // The index of Font in Fonts, added when it is new.
    int FontIndex(const TReportFontDef& Font);
    // The text items of a page (0-based) whose text is Text, in the order they were placed.
    std::vector<const TPageItem*> FindText(int Page, std::string_view Text) const;
};
