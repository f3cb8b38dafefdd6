// TToolDockModel: rows of toolbars in a dock, and the probes that find the dock under the mouse.
#include "controls/misc/toolbar_dock_model.h"

#include <algorithm>
#include <utility>

namespace {

// Swaps x and y of both corners; applying it twice gives the rectangle back.
TRect Transposed(const TRect& r) { return Rect(r.Top, r.Left, r.Bottom, r.Right); }

}  // namespace

// Always called in pairs around a row operation; transposed_ tells RowOf which frame the bars are
// in.
void TToolDockModel::Transpose()
{
    std::swap(Width, Height);
    transposed_ = !transposed_;
    for (TRect& r : Bars)
        r = Transposed(r);
}

// Equal Top alone is not enough: bars of different heights starting at the same Top are separate
// rows.
bool TToolDockModel::SameRow(size_t A, size_t B) const
{
    return Bars[A].Top == Bars[B].Top && Bars[A].Height() == Bars[B].Height();
}

std::vector<size_t> TToolDockModel::RowOf(size_t Index) const
{
    std::vector<size_t> row;
    for (size_t i = 0; i < Bars.size(); ++i) {
        // Called from outside on a vertical dock, bars are in dock coordinates, so columns are
        // matched by Left and Width and ordered by Top; inside a transposed operation they are
        // rows like a horizontal dock's.
        const bool columns = Vertical && !transposed_;
        bool same = columns ? Bars[i].Left == Bars[Index].Left && Bars[i].Width() == Bars[Index].Width()
                             : SameRow(i, Index);
        if (same)
            row.push_back(i);
    }
    // The stable sort keeps index order for bars at the same position.
    std::stable_sort(row.begin(), row.end(), [&](size_t a, size_t b) {
        return Vertical && !transposed_ ? Bars[a].Top < Bars[b].Top : Bars[a].Left < Bars[b].Left;
    });
    return row;
}

void TToolDockModel::DragWithin(size_t Dragged, TPoint Point, TPoint Grab)
{
    if (!Vertical)
        return DragWithinRows(Dragged, Point, Grab);
    Transpose();
    // The point and the grab offset are transposed by hand because Transpose only touches the bars
    // and the dock size.
    DragWithinRows(Dragged, ::Point(Point.Y, Point.X), ::Point(Grab.Y, Grab.X));
    Transpose();
}

void TToolDockModel::Arrange(size_t Dragged, size_t Other)
{
    if (!Vertical)
        return ArrangeRows(Dragged, Other);
    Transpose();
    ArrangeRows(Dragged, Other);
    Transpose();
}

void TToolDockModel::Remove(size_t Index)
{
    if (!Vertical)
        return RemoveRow(Index);
    Transpose();
    RemoveRow(Index);
    Transpose();
}

size_t TToolDockModel::Add(TSize Size, int Along)
{
    if (!Vertical)
        return AddRow(Size, Along);
    Transpose();
    // Only the size is swapped; Along becomes the Left of the transposed frame as it is.
    size_t i = AddRow(TSize{Size.cy, Size.cx}, Along);
    Transpose();
    return i;
}

void TToolDockModel::DragWithinRows(size_t Dragged, TPoint Point, TPoint Grab)
{
    // A row whose middle line the mouse has crossed takes part first (one per step).
    for (size_t i = 0; i < Bars.size(); ++i) {
        if (i == Dragged || SameRow(i, Dragged))
            continue;
        const int top = Bars[Dragged].Top;
        const int middle = Bars[i].Top + Bars[i].Height() / 2;
        // The dragged bar's Top is compared with the pointer. Example: bar Top 0, other row Top 22
        // and Height 22 give middle 33; with Point.Y 40, 0 < 33 <= 40 holds.
        if ((top < middle && middle <= Point.Y) || (Point.Y <= middle && middle < top)) {
            ArrangeRows(Dragged, i);
            break;
        }
    }
    TRect& b = Bars[Dragged];
    const int w = b.Width();
    // Keeps Left within 0..Width - w. Example: Width 300, w 80, Point.X 290, Grab.X 10 give
    // min(280, 220) = 220; a bar wider than the dock ends at 0.
    const int left = std::max(0, std::min(Point.X - Grab.X, Width - w));
    b.Left = left;
    b.Right = left + w;
    // The overlap test is strict, so bars that only touch are left alone; each overlapped bar is
    // arranged in index order.
    for (size_t i = 0; i < Bars.size(); ++i)
        if (i != Dragged && SameRow(i, Dragged) && Bars[Dragged].Left < Bars[i].Right &&
            Bars[i].Left < Bars[Dragged].Right)
            ArrangeRows(Dragged, i);
}

void TToolDockModel::ArrangeRows(size_t Dragged, size_t Other)
{
    TRect& d = Bars[Dragged];
    TRect& o = Bars[Other];
    if (SameRow(Dragged, Other)) {
        // The bar's right part covers the other's left edge, so it goes just before the other; if
        // 0 stops it first, the other moves right by its own width. Example: d 50..130, o 60..160:
        // d becomes 0..80, and since 80 > 60, o becomes 160..260.
        if (d.Left < o.Left && o.Left < d.Right) {
            const int w = d.Width();
            d.Left = std::max(0, o.Left - w);
            d.Right = d.Left + w;
            if (d.Right > o.Left) {
                const int ow = o.Width();
                o.Left += ow;
                o.Right += ow;
            }
        } else if (o.Left <= d.Left && d.Left < o.Right) {
            // Come from the right onto the other: it stops at the other's right edge, and where the dock ends
            // first the other makes room to the left.
            const int w = d.Width();
            d.Left = std::min(o.Right, Width - w);
            d.Right = d.Left + w;
            if (d.Left < o.Right) {
                const int ow = o.Width();
                o.Left = std::max(0, o.Left - ow);
                o.Right = o.Left + ow;
            }
        }
        return;
    }
    // Into the other row, before its first or after its last bar, when the bar is as thick and fits.
    const std::vector<size_t> row = RowOf(Other);
    const int first = Bars[row.front()].Left;
    const int last = Bars[row.back()].Right;
    const int w = d.Width();
    const int h = d.Height();
    // Before the row's first bar is preferred to after its last. Example: row 100..250, w 80: 80
    // <= 100, so the bar lands at 0.
    if (h == o.Height() && (w <= first || last + w <= Width)) {
        // Measured before the bar moves, while it still shares the old row.
        const bool alone = RowOf(Dragged).size() == 1;
        const int oldTop = d.Top;
        d.Left = w <= first ? 0 : last;
        d.Right = d.Left + w;
        d.Top = o.Top;
        d.Bottom = d.Top + h;
        if (alone) {
            // The old row is gone: the rows beyond it (the bar's new one among them) move back.
            Height -= h;
            for (TRect& r : Bars)
                if (r.Top > oldTop) {
                    r.Top -= h;
                    r.Bottom -= h;
                }
        }
        return;
    }
    // The two rows change places; the rows between them shift by the difference of their heights.
    struct TRow {
        int top, height;
        std::vector<size_t> bars;
    };
    std::vector<TRow> rows;
    for (size_t i = 0; i < Bars.size(); ++i) {
        auto it = std::find_if(rows.begin(), rows.end(), [&](const TRow& r) {
            return r.top == Bars[i].Top && r.height == Bars[i].Height();
        });
        if (it == rows.end())
            rows.push_back({Bars[i].Top, Bars[i].Height(), {i}});
        else
            it->bars.push_back(i);
    }
    std::stable_sort(rows.begin(), rows.end(), [](const TRow& a, const TRow& b) { return a.top < b.top; });
    auto index = [&](size_t bar) {
        return static_cast<size_t>(std::find_if(rows.begin(), rows.end(), [&](const TRow& r) {
                                       return std::find(r.bars.begin(), r.bars.end(), bar) != r.bars.end();
                                   }) - rows.begin());
    };
    // Example: rows at 0 (h 22), 22 (h 30), 52 (h 22); swapping rows 0 and 2 gives shifts -52, 0
    // and +52, i.e. tops 0, 22, 52 again with heights 22, 30, 22. Rows outside from..to keep their
    // place because the span's total height is unchanged.
    const size_t a = index(Dragged), b = index(Other);
    const size_t from = std::min(a, b), to = std::max(a, b);
    int top = rows[from].top;
    std::swap(rows[a], rows[b]);
    for (size_t k = from; k <= to; ++k) {
        const int shift = top - rows[k].top;
        for (size_t bar : rows[k].bars) {
            Bars[bar].Top += shift;
            Bars[bar].Bottom += shift;
        }
        top += rows[k].height;
    }
}

void TToolDockModel::RemoveRow(size_t Index)
{
    // Copied before anything moves; the bar itself has Top not greater than gone.Top, so it is not
    // shifted before it is erased. Bars after Index shift down one index.
    const TRect gone = Bars[Index];
    if (RowOf(Index).size() == 1) {
        Height -= gone.Height();
        for (TRect& r : Bars)
            if (r.Top > gone.Top) {
                r.Top -= gone.Height();
                r.Bottom -= gone.Height();
            }
    }
    Bars.erase(Bars.begin() + static_cast<std::ptrdiff_t>(Index));
}

size_t TToolDockModel::AddRow(TSize Size, int Along)
{
    // The new row starts at the dock's current end. rowTaken looks for a bar already at that Top
    // with Left before Along.
    const int top = Height;
    const bool rowTaken = std::any_of(Bars.begin(), Bars.end(), [&](const TRect& r) {
        return r.Top == top && r.Left < Along;
    });
    Bars.push_back(Bounds(Along, top, Size.cx, Size.cy));
    if (!rowTaken)
        Height += Size.cy;
    return Bars.size() - 1;
}

TPoint FloatGrabOffset(bool VerticalDock, TPoint Point, int ToolbarHeight)
{
    // For a vertical dock the along offset comes from Point.Y. For a horizontal one, a negative
    // Point.Y is counted up from the bottom: ToolbarHeight 26 with Y -4 gives 22.
    if (VerticalDock)
        return ::Point(Point.Y, 20);
    return Point.Y >= 0 ? ::Point(Point.X, 20) : ::Point(Point.X, ToolbarHeight + Point.Y);
}

TRect DockProbe(TPoint ScreenPoint)
{
    // Spans X-5..X+5, taken as half-open by FindDockIndex.
    return Rect(ScreenPoint.X - 5, ScreenPoint.Y - 5, ScreenPoint.X + 5, ScreenPoint.Y + 5);
}

TRect DockHitRect(const TRect& DockScreenRect)
{
    TRect r = DockScreenRect;
    // A zero-width or zero-height dock gets one pixel, so the strict overlap test in FindDockIndex
    // can meet it.
    if (r.Width() == 0)
        ++r.Right;
    if (r.Height() == 0)
        ++r.Bottom;
    return r;
}

int FindDockIndex(const TRect& Probe, const std::vector<TRect>& Docks)
{
    for (size_t i = 0; i < Docks.size(); ++i) {
        const TRect d = DockHitRect(Docks[i]);
        // The overlap is strict on both axes; docks are tried in order, and the first hit wins.
        if (std::max(Probe.Left, d.Left) < std::min(Probe.Right, d.Right) &&
            std::max(Probe.Top, d.Top) < std::min(Probe.Bottom, d.Bottom))
            return static_cast<int>(i);
    }
    return -1;
}
