// Marks as a user sees them: the chart drawn at a size, its mark boxes found in the picture by their colour, and
// the boxes of the last drawing checked against one another and against the bars.
#pragma once

#include "platform/chart/chart.h"
#include "platform/graphics/bitmap.h"

#include <string>
#include <vector>

// A colour no chart part uses: the marks' back, so they can be found in the picture.
constexpr TColor kMarkBack = 0x00FE01FD;

// How many separate mark boxes the picture shows, and whether any touches its edge.
struct TMarksSeen {
    int boxes = 0;
    bool atEdge = false;
};

inline TMarksSeen DrawAndFindMarks(TCustomChart* Chart, int Width, int Height)
{
    TBitmap bmp;
    bmp.SetPixelFormat(pf32bit);
    bmp.SetSize(Width, Height);
    Chart->Draw(bmp.Canvas(), Rect(0, 0, Width, Height));
    const uint32_t want =
        static_cast<uint32_t>(((kMarkBack & 0xFF) << 16) | (kMarkBack & 0xFF00) | ((kMarkBack >> 16) & 0xFF));
    std::vector<uint8_t> mark(static_cast<size_t>(Width) * Height);
    for (int y = 0; y < Height; ++y) {
        const auto* row = static_cast<const uint32_t*>(bmp.ScanLine(y));
        for (int x = 0; x < Width; ++x)
            mark[static_cast<size_t>(y) * Width + x] = (row[x] & 0xFFFFFF) == want;
    }
    // A box is a large region of the colour; the holes of its letters ("o", "e") are small ones. Two boxes that
    // overlap are one region.
    TMarksSeen seen;
    std::vector<int> stack;
    for (int start = 0; start < Width * Height; ++start) {
        if (!mark[static_cast<size_t>(start)])
            continue;
        int size = 0;
        bool edge = false;
        stack.push_back(start);
        mark[static_cast<size_t>(start)] = 0;
        while (!stack.empty()) {
            const int p = stack.back();
            stack.pop_back();
            ++size;
            const int x = p % Width, y = p / Width;
            if (x <= 1 || y <= 1 || x >= Width - 2 || y >= Height - 2)
                edge = true;
            for (int q : {x > 0 ? p - 1 : -1, x + 1 < Width ? p + 1 : -1, p - Width, p + Width})
                if (q >= 0 && q < Width * Height && mark[static_cast<size_t>(q)]) {
                    mark[static_cast<size_t>(q)] = 0;
                    stack.push_back(q);
                }
        }
        if (size >= 60) {
            ++seen.boxes;
            seen.atEdge = seen.atEdge || edge;
        }
    }
    return seen;
}

// What is wrong with the marks of the last drawing: two that overlap, or one over another point's bar; empty
// when nothing is.
inline std::string MarksInTheWay(const TChartSeries* Series)
{
    auto meet = [](const TRect& a, const TRect& b) {
        return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
    };
    const auto& marks = Series->MarksShown();
    const auto* bars = dynamic_cast<const TBarSeries*>(Series);
    for (size_t i = 0; i < marks.size(); ++i) {
        for (size_t j = i + 1; j < marks.size(); ++j)
            if (meet(marks[i].Box, marks[j].Box))
                return "\"" + marks[i].Text + "\" overlaps \"" + marks[j].Text + "\"";
        if (bars)
            for (size_t b = 0; b < bars->BarRects().size(); ++b)
                if (static_cast<int>(b) != marks[i].Index && meet(marks[i].Box, bars->BarRects()[b]))
                    return "\"" + marks[i].Text + "\" covers the bar of point " + std::to_string(b);
    }
    return {};
}
