// Laying out a banded report into pages of the page model.
#include "platform/report/report_layout.h"

#include "platform/db/dataset.h"
#include "platform/db/fields.h"
#include "platform/rtl/scope_guard.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/sysutils.h"

#include <algorithm>
#include <cmath>

namespace {

// One point is 1/72 inch, or 25.4/72 mm, which is 254/72 ≈ 3.53 tenths of a millimetre.
constexpr double kTenthsPerPoint = 254.0 / 72.0; // 0.1 mm in one typographic point

// Advance widths in thousandths of an em, for the printable ASCII range, close to a sans-serif face.
const short kAsciiWidths[95] = {
    278,  278, 355, 556, 556, 889, 667, 191, 333, 333, 389, 584, 278, 333, 278, 278, // ' ' .. '/'
    556,  556, 556, 556, 556, 556, 556, 556, 556, 556, 278, 278, 584, 584, 584, 556, // '0' .. '?'
    1015, 667, 667, 722, 722, 667, 611, 778, 722, 278, 500, 667, 556, 833, 722, 778, // '@' .. 'O'
    667,  778, 722, 667, 611, 722, 667, 944, 667, 667, 611, 278, 278, 278, 469, 556, // 'P' .. '_'
    333,  556, 556, 500, 556, 556, 278, 556, 556, 222, 222, 500, 222, 833, 556, 556, // '`' .. 'o'
    556,  556, 333, 500, 278, 556, 500, 722, 500, 500, 500, 334, 260, 334, 584}; // 'p' .. '~'

// The em in 0.1 mm; for example, 10 pt gives about 35.3.
double Em(const TReportFontDef& Font)
{
    return Font.Size * kTenthsPerPoint;
}

int Round(double v)
{
    // Rounds half away from zero, as std::lround does: 2.5 gives 3 and -2.5 gives -3.
    return static_cast<int>(std::lround(v));
}

TPageRect Rect(double l, double t, double r, double b)
{
    // Page items are in whole 0.1 mm, and each edge is rounded on its own.
    return {Round(l), Round(t), Round(r), Round(b)};
}

// Where a band goes on the page and what it needs to know there.
struct TPlacement {
    double X = 0;
    double Y = 0;
    double Width = 0; // the band's width: the printable width, or a column's
    // The 1-based page the band goes on; it also picks that page's item list.
    int PageNumber = 1;
    double Limit = 1e9; // lines of text reaching below this are cut
};

// Walks the dataset once and fills the pages item by item. y_ is where the next band goes on the
// current page, and column_ and rowsInColumn_ track where detail rows go.
class TLayout {
public:
    TLayout(const TReportDef& Def, TDataSet* DataSet, TTextMeasurer& Measurer)
        : def_(Def), dataSet_(DataSet), measurer_(Measurer)
    {
        // Each band goes into the slot for its type; later bands of a type whose slot is already
        // filled are ignored.
        for (const TReportBandDef& band : def_.Bands) {
            const TReportBandDef** slot = nullptr;
            switch (band.Type) {
                case rbTitle:
                    slot = &title_;
                    break;
                case rbPageHeader:
                    slot = &pageHeader_;
                    break;
                case rbColumnHeader:
                    slot = &columnHeader_;
                    break;
                case rbDetail:
                    slot = &detail_;
                    break;
                case rbPageFooter:
                    slot = &pageFooter_;
                    break;
            }
            if (!*slot)
                *slot = &band; // the first band of each type counts
        }
        pages_.PaperWidth = Round(def_.PaperWidth);
        pages_.PaperHeight = Round(def_.PaperHeight);
        // The fonts of all elements of all bands are registered in band order, so Emit finds an
        // element's font index at its band's offset plus its position in the band.
        for (const TReportBandDef& band : def_.Bands)
            for (const TBandElementDef& e : band.Elements)
                fontOf_.push_back(pages_.FontIndex(e.Font));
        left_ = def_.LeftMargin;
        top_ = def_.TopMargin;
        // The printable area never gets a negative size: margins that overlap give zero width or
        // height.
        right_ = std::max(left_, def_.PaperWidth - def_.RightMargin);
        bottom_ = std::max(top_, def_.PaperHeight - def_.BottomMargin);
        columns_ = std::max(1, def_.Columns);
        // Example: paper 2100 wide, margins of 100, two columns 100 apart: (1900 - 100) / 2 = 900
        // per column.
        columnWidth_ = std::max(0.0, (right_ - left_ - (columns_ - 1) * def_.ColumnSpace) / columns_);
    }

    TReportPages Run()
    {
        // Rows are walked with controls disabled. On every way out, the guard goes back to the row
        // that was current before the walk.
        if (dataSet_ && dataSet_->Active()) {
            TDisableControlsGuard controls(dataSet_);
            TScopeGuard back([this, mark = dataSet_->GetBookmark()] {
                try {
                    if (mark)
                        dataSet_->GotoBookmark(mark);
                } catch (...) {
                    // The row has gone meanwhile: the dataset stays where the walk ended.
                }
            });
            dataSet_->First();
            // An empty dataset with PrintIfEmpty off gives no pages at all.
            if (dataSet_->Eof() && !def_.PrintIfEmpty)
                return std::move(pages_);
            StartPage();
            // One detail band is placed per row. Without a detail band, the rows are still walked
            // but nothing is placed.
            for (; !dataSet_->Eof(); dataSet_->Next())
                if (detail_)
                    PlaceDetail();
        } else {
            // Without an active dataset there are no rows: one page holds the title, headers and
            // footer, or there is none when PrintIfEmpty is off.
            if (!def_.PrintIfEmpty)
                return std::move(pages_);
            StartPage();
        }
        // Footers and page frames go on last, once the number of pages is known.
        FinishPages();
        return std::move(pages_);
    }

private:
    void StartPage()
    {
        // The page is appended first, so its number equals the count of pages.
        pages_.Pages.emplace_back();
        const int number = pages_.Count();
        y_ = top_;
        // The title prints on the first page only, above the page header. The page header skips
        // page 1 unless FirstPageHeader is set.
        if (number == 1 && title_)
            y_ += PlaceBand(*title_, {left_, y_, right_ - left_, number});
        if (pageHeader_ && (number > 1 || def_.FirstPageHeader))
            y_ += PlaceBand(*pageHeader_, {left_, y_, right_ - left_, number});
        // Every column of the page starts below the title and the page header.
        columnTop_ = y_;
        column_ = 0;
        StartColumn();
    }

    void StartColumn()
    {
        // Each column starts with its own column header and a row count of zero.
        y_ = columnTop_;
        rowsInColumn_ = 0;
        if (columnHeader_)
            y_ += PlaceBand(*columnHeader_, {ColumnX(), y_, ColumnWidth(), pages_.Count()});
    }

    // Example: with 900-wide columns 100 apart and a left margin of 100, column 1 starts at 100 +
    // 900 + 100 = 1100.
    double ColumnX() const { return left_ + column_ * (columnWidth_ + def_.ColumnSpace); }
    // A single column takes the whole printable width.
    double ColumnWidth() const { return columns_ == 1 ? right_ - left_ : columnWidth_; }
    // Detail rows stop above the page footer's fixed height, whether or not the footer prints on
    // this page.
    double DetailLimit() const { return bottom_ - (pageFooter_ ? pageFooter_->Height : 0); }

    void PlaceDetail()
    {
        std::vector<std::vector<std::string>> lines;
        double height = Measure(*detail_, pages_.Count(), lines);
        // A row that does not fit moves on; one taller than a whole column is placed anyway (and cut).
        if (y_ + height > DetailLimit() + 0.001 && rowsInColumn_ > 0) {
            if (++column_ < columns_) {
                StartColumn();
            } else {
                StartPage();
                height = Measure(*detail_, pages_.Count(), lines); // a page number in it has changed
            }
        }
        // The limit cuts the wrapped lines of a row that is placed even though it overruns.
        Emit(*detail_, {ColumnX(), y_, ColumnWidth(), pages_.Count(), DetailLimit()}, lines, height);
        y_ += height;
        ++rowsInColumn_;
    }

    void FinishPages()
    {
        const int count = pages_.Count();
        // Each page gets the report frame around its printable area. The footer sits at the bottom
        // margin by its own Height and skips the last page unless LastPageFooter is set.
        for (int n = 1; n <= count; ++n) {
            if (def_.Frame.Any())
                Frame(def_.Frame, left_, top_, right_, bottom_, n);
            if (pageFooter_ && (n < count || def_.LastPageFooter))
                PlaceBand(*pageFooter_, {left_, bottom_ - pageFooter_->Height, right_ - left_, n});
        }
    }

    // Places a band other than a detail row, with no line limit, and returns its measured height
    // so the caller moves down by that much.
    double PlaceBand(const TReportBandDef& Band, const TPlacement& At)
    {
        std::vector<std::vector<std::string>> lines;
        const double height = Measure(Band, At.PageNumber, lines);
        Emit(Band, At, lines, height);
        return height;
    }

    std::string TextOf(const TBandElementDef& e, int PageNumber) const
    {
        switch (e.Kind) {
            case TBandElementKind::Label:
                return e.Text;
            case TBandElementKind::DBText: {
                // No dataset, a closed one or no current row gives empty text, for instance in a
                // title on an empty report.
                if (!dataSet_ || !dataSet_->Active() || dataSet_->Eof())
                    return {};
                TField* field = dataSet_->FindField(e.DataField);
                // An unknown field name prints nothing.
                return field ? field->DisplayText() : std::string();
            }
            case TBandElementKind::SysData:
                switch (e.Data) {
                    case sdDate:
                        return e.Text + DateToStr(def_.PrintDate);
                    case sdTime:
                        return e.Text + TimeToStr(def_.PrintDate);
                    case sdDateTime:
                        return e.Text + DateToStr(def_.PrintDate) + " " + TimeToStr(def_.PrintDate);
                    case sdPageNumber:
                        // Example: the text "Page " on page 3 gives "Page 3".
                        return e.Text + IntToStr(PageNumber);
                }
                // Any other value shows only the text.
                return e.Text;
            case TBandElementKind::Shape:
                return {};
        }
        return {};
    }

    // The lines of each element and the band's height: its own, or more where wrapped text needs it.
    double Measure(const TReportBandDef& Band, int PageNumber, std::vector<std::vector<std::string>>& Lines)
    {
        double height = Band.Height;
        // Lines gets one entry per element. Shapes keep whatever their entry held, since Emit
        // never reads it.
        Lines.resize(Band.Elements.size());
        for (size_t i = 0; i < Band.Elements.size(); ++i) {
            const TBandElementDef& e = Band.Elements[i];
            if (e.Kind == TBandElementKind::Shape)
                continue;
            std::string text = TextOf(e, PageNumber);
            // Text that does not wrap is one line and never changes the band's height.
            if (!e.WordWrap) {
                Lines[i].assign(1, std::move(text));
                continue;
            }
            // AlignToBand wraps to the band's full width, not to the element's own width.
            const double width = e.AlignToBand ? BandWidth(Band) : e.Width;
            Lines[i] = WrapText(text, width, e.Font, measurer_);
            const double needed = Lines[i].size() * measurer_.LineHeight(e.Font);
            // The band grows to hold the lines and keeps the space below the element. Example:
            // band 60, element Top 10 and Height 40, three lines of 40: 10 + 120 + (60 - 10 - 40)
            // = 140.
            if (needed > e.Height)
                height = std::max(height, e.Top + needed + std::max(0.0, Band.Height - e.Top - e.Height));
        }
        return height;
    }

    double BandWidth(const TReportBandDef& Band) const
    {
        // Detail and column header bands are one column wide; the others span the printable width.
        return Band.Type == rbDetail || Band.Type == rbColumnHeader ? ColumnWidth() : right_ - left_;
    }

    void Emit(const TReportBandDef& Band, const TPlacement& At, const std::vector<std::vector<std::string>>& Lines,
              double Height)
    {
        // Items go to the placement's page, and FontBase finds where this band's elements start in
        // fontOf_.
        auto& items = pages_.Pages[At.PageNumber - 1].Items;
        const size_t base = FontBase(Band);
        for (size_t i = 0; i < Band.Elements.size(); ++i) {
            const TBandElementDef& e = Band.Elements[i];
            // Nothing reaches past the band into the margin or the next column.
            const double l = e.AlignToBand ? At.X : std::clamp(At.X + e.Left, At.X, At.X + At.Width);
            const double r = e.AlignToBand ? At.X + At.Width : std::clamp(At.X + e.Left + e.Width, l, At.X + At.Width);
            const double t = At.Y + e.Top;
            if (e.Kind == TBandElementKind::Shape) {
                TPageItem item;
                item.PenColor = e.PenColor;
                // The pen width is at least 1, so a width of zero still draws.
                item.PenWidth = std::max(1, Round(e.PenWidth));
                item.Filled = e.Filled;
                item.FillColor = e.FillColor;
                switch (e.Shape) {
                    case rsHorLine: {
                        // A horizontal line runs through the middle of the element's height, and a
                        // vertical one through the middle of its width.
                        const double ly = t + e.Height / 2;
                        item.Kind = TPageItemKind::Line;
                        item.Box = Rect(l, ly, r, ly);
                        break;
                    }
                    case rsVertLine: {
                        const double lx = (l + r) / 2;
                        item.Kind = TPageItemKind::Line;
                        item.Box = Rect(lx, t, lx, t + e.Height);
                        break;
                    }
                    case rsRectangle:
                        item.Kind = TPageItemKind::Rectangle;
                        item.Box = Rect(l, t, r, t + e.Height);
                        break;
                    case rsEllipse:
                        item.Kind = TPageItemKind::Ellipse;
                        item.Box = Rect(l, t, r, t + e.Height);
                        break;
                }
                items.push_back(std::move(item));
                continue;
            }
            // Wrapped lines are one line height apart. Unwrapped text is a single line whose box
            // is at least one line tall.
            const double lineHeight = e.WordWrap ? measurer_.LineHeight(e.Font) : std::max(e.Height, 0.0);
            const double boxHeight = e.WordWrap ? lineHeight : std::max(e.Height, measurer_.LineHeight(e.Font));
            for (size_t n = 0; n < Lines[i].size(); ++n) {
                const double lt = t + n * lineHeight;
                // The first line is always placed; a later line reaching below the limit ends that
                // element's lines.
                if (n > 0 && lt + lineHeight > At.Limit + 0.001)
                    break;
                // An empty line adds no item but still takes up its line's space.
                if (Lines[i][n].empty())
                    continue;
                TPageItem item;
                item.Kind = TPageItemKind::Text;
                item.Box = Rect(l, lt, r, lt + boxHeight);
                item.Text = Lines[i][n];
                item.Font = fontOf_[base + i];
                item.Alignment = e.Alignment;
                items.push_back(std::move(item));
            }
        }
        // The band frame spans the band's measured height, so it also encloses rows that grew by
        // wrapping.
        if (Band.Frame.Any())
            Frame(Band.Frame, At.X, At.Y, At.X + At.Width, At.Y + Height, At.PageNumber);
    }

    size_t FontBase(const TReportBandDef& Band) const
    {
        // Sums the element counts of the bands before this one. The match is by address, so Band
        // must be an element of def_.Bands itself.
        size_t base = 0;
        for (const TReportBandDef& b : def_.Bands) {
            if (&b == &Band)
                break;
            base += b.Elements.size();
        }
        return base;
    }

    void Frame(const TReportFrameDef& f, double l, double t, double r, double b, int PageNumber)
    {
        auto& items = pages_.Pages[PageNumber - 1].Items;
        auto line = [&](double x1, double y1, double x2, double y2) {
            TPageItem item;
            item.Kind = TPageItemKind::Line;
            item.Box = Rect(x1, y1, x2, y2);
            item.PenColor = f.Color;
            item.PenWidth = std::max(1, Round(f.Width));
            items.push_back(std::move(item));
        };
        // Each side is drawn only when asked for, as a separate line in the frame's colour and at
        // least 1 wide.
        if (f.DrawTop)
            line(l, t, r, t);
        if (f.DrawBottom)
            line(l, b, r, b);
        if (f.DrawLeft)
            line(l, t, l, b);
        if (f.DrawRight)
            line(r, t, r, b);
    }

    const TReportDef& def_;
    TDataSet* dataSet_;
    TTextMeasurer& measurer_;
    TReportPages pages_;
    std::vector<int> fontOf_; // font index of every element, bands in order
    // The first band of each type, or null; these point into def_.Bands.
    const TReportBandDef* title_ = nullptr;
    const TReportBandDef* pageHeader_ = nullptr;
    const TReportBandDef* columnHeader_ = nullptr;
    const TReportBandDef* detail_ = nullptr;
    const TReportBandDef* pageFooter_ = nullptr;
    double left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;
    int columns_ = 1;
    double columnWidth_ = 0;
    // Where the next band goes on the current page, in 0.1 mm.
    double y_ = 0;
    double columnTop_ = 0;
    int column_ = 0;
    int rowsInColumn_ = 0;
};

// Byte length of the UTF-8 sequence starting at s[i] (1 for a stray byte).
size_t SequenceLength(std::string_view s, size_t i)
{
    const auto c = static_cast<unsigned char>(s[i]);
    // The lead byte gives the length: one below 0x80, two from 0xC0, three from 0xE0, four from
    // 0xF0. A continuation byte on its own counts as one.
    size_t n = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    // The length is clamped to the bytes left, so a sequence cut short at the end never reads past
    // it.
    return std::min(n, s.size() - i);
}

} // namespace

double TApproxTextMeasurer::TextWidth(const TReportFontDef& Font, std::string_view Text)
{
    double units = 0;
    // Steps through whole sequences. Each non-ASCII or control character counts as 556 thousandths
    // of an em.
    for (size_t i = 0; i < Text.size(); i += SequenceLength(Text, i)) {
        const auto c = static_cast<unsigned char>(Text[i]);
        units += c >= 0x20 && c < 0x7F ? kAsciiWidths[c - 0x20] : 556;
    }
    // Bold text is widened by 8 percent overall.
    if (Font.Bold)
        units *= 1.08;
    // Example: "Hi" at 10 pt: 722 + 222 = 944, times 35.28 / 1000, about 33.3 tenths.
    return units / 1000.0 * Em(Font);
}

double TApproxTextMeasurer::LineHeight(const TReportFontDef& Font)
{
    // Lines are 1.15 em apart, about 40.6 tenths at 10 pt.
    return 1.15 * Em(Font);
}

std::vector<std::string> WrapText(std::string_view Text, double Width, const TReportFontDef& Font,
                                  TTextMeasurer& Measurer)
{
    std::vector<std::string> lines;
    // The width of one space is measured once and added between words joined on a line.
    const double space = Measurer.TextWidth(Font, " ");
    size_t start = 0;
    // Paragraphs split at each '\n'. The <= lets a text ending in '\n' still run one last, empty
    // paragraph.
    while (start <= Text.size()) {
        size_t end = Text.find('\n', start);
        if (end == std::string_view::npos)
            end = Text.size();
        std::string_view paragraph = Text.substr(start, end - start);
        // A '\r' before the '\n' is dropped, so CRLF text breaks the same way.
        if (!paragraph.empty() && paragraph.back() == '\r')
            paragraph.remove_suffix(1);
        std::string line;
        double lineWidth = 0;
        auto flush = [&] {
            lines.push_back(std::move(line));
            line.clear();
            lineWidth = 0;
        };
        size_t pos = 0;
        while (pos < paragraph.size()) {
            // Runs of spaces and tabs are skipped, so words on a line are always joined by a
            // single space.
            if (paragraph[pos] == ' ' || paragraph[pos] == '\t') {
                ++pos;
                continue;
            }
            size_t wordEnd = paragraph.find_first_of(" \t", pos);
            if (wordEnd == std::string_view::npos)
                wordEnd = paragraph.size();
            std::string_view word = paragraph.substr(pos, wordEnd - pos);
            pos = wordEnd;
            double wordWidth = Measurer.TextWidth(Font, word);
            // A word joins the line only if it fits along with its space. The first word of a line
            // is handled below, even if it does not fit.
            if (!line.empty() && lineWidth + space + wordWidth <= Width) {
                line += ' ';
                line += word;
                lineWidth += space + wordWidth;
                continue;
            }
            if (!line.empty())
                flush();
            // A word wider than a line is cut between characters.
            while (wordWidth > Width && !word.empty()) {
                size_t cut = 0;
                double w = 0;
                while (cut < word.size()) {
                    const size_t n = SequenceLength(word, cut);
                    const double cw = Measurer.TextWidth(Font, word.substr(cut, n));
                    // Each piece gets at least one character, so even a width narrower than one
                    // character still moves on.
                    if (cut > 0 && w + cw > Width)
                        break;
                    w += cw;
                    cut += n;
                }
                lines.emplace_back(word.substr(0, cut));
                word.remove_prefix(cut);
                wordWidth = Measurer.TextWidth(Font, word);
            }
            // Whatever is left of the word opens the new line.
            line.assign(word);
            lineWidth = wordWidth;
        }
        // A paragraph's last line is kept if it has text, if nothing was produced yet, or if a
        // '\n' follows. So "a\n\nb" gives "a", "", "b", and an empty text gives one empty line.
        if (!line.empty() || lines.empty() || end < Text.size())
            flush();
        start = end + 1;
    }
    // Empty lines at the end are dropped, always keeping at least one line.
    while (lines.size() > 1 && lines.back().empty())
        lines.pop_back();
    return lines;
}

TReportPages LayOutReport(const TReportDef& Def, TDataSet* DataSet, TTextMeasurer& Measurer)
{
    // A fresh layout is built for each call; it holds references to Def and Measurer only while
    // Run works.
    return TLayout(Def, DataSet, Measurer).Run();
}
