// TToolDockModel: the arithmetic of toolbars in a dock (rows, columns, reordering, docking and leaving) with no
// window, so the toolbars' drag code and the tests share one account of where every toolbar goes.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/graphics/geometry.h"

// All rectangles are in dock coordinates. A horizontal dock (top or bottom of a form) stacks rows, a vertical
// one (left or right) columns; a row is the toolbars of one Top and Height, a column those of one Left and
// Width. The code is written for rows: a vertical dock is worked on transposed.
class TToolDockModel {
public:
    bool Vertical = false;
    int Width = 0;    // the dock's size; the across size (Height of a horizontal dock) grows and shrinks
    int Height = 0;
    std::vector<TRect> Bars;

    // One drag step of bar Dragged inside its own dock. Point is the mouse in dock coordinates, Grab the grab
    // offset (the press point in the toolbar). A bar of another row whose middle line lies between the bar's
    // top and the point is arranged with it first; then the bar follows the mouse along its row (kept inside
    // the dock) and is arranged with any bar of its row whose left edge it now covers.
    void DragWithin(size_t Dragged, TPoint Point, TPoint Grab);
    // Arranges Dragged with Other: pushes or swaps within a row, moves into the other row where it fits, or
    // swaps the two rows.
    void Arrange(size_t Dragged, size_t Other);
    // The bar leaves: when it was alone in its row the dock shrinks by the row and the rows beyond move back.
    // The bar is removed from Bars.
    void Remove(size_t Index);
    // A bar of Size comes in at Left (Top for a vertical dock) in a new row at the dock's end; the dock grows
    // by it unless a bar already holds that row to its left. Returns its index.
    size_t Add(TSize Size, int Along);

    // The bars sharing bar Index's row, Index included, in order along the row.
    std::vector<size_t> RowOf(size_t Index) const;

private:
    void Transpose();
    void DragWithinRows(size_t Dragged, TPoint Point, TPoint Grab);
    void ArrangeRows(size_t Dragged, size_t Other);
    void RemoveRow(size_t Index);
    size_t AddRow(TSize Size, int Along);
    bool SameRow(size_t A, size_t B) const;

    bool transposed_ = false;   // inside an operation on a vertical dock, worked on as rows
};

// Where a toolbar dragged off its dock is held: the grab offset from the mouse point Point (toolbar
// coordinates) and the toolbar's Height.
TPoint FloatGrabOffset(bool VerticalDock, TPoint Point, int ToolbarHeight);

// The 10 by 10 square around a screen point that is tested against the docks.
TRect DockProbe(TPoint ScreenPoint);
// A dock's screen rectangle as the probe sees it: a dock of zero width or height still has a one-pixel line.
TRect DockHitRect(const TRect& DockScreenRect);
// The first of Docks (screen rectangles) that Probe meets, or -1.
int FindDockIndex(const TRect& Probe, const std::vector<TRect>& Docks);
