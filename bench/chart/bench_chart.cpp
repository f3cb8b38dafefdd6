// Redraw time of a chart (800 x 500, title, walls, gradient, 3D) with 12, 1 000 and 32 767 points, per
// series kind, and of the bars and the pie with their marks as the chart window shows them: the median of
// repeated draws into an off-screen bitmap, as the control paints itself.
#include "platform/chart/chart.h"
#include "platform/graphics/bitmap.h"

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

double NowMs()
{
    static LARGE_INTEGER freq = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return static_cast<double>(t.QuadPart) * 1000.0 / static_cast<double>(freq.QuadPart);
}

template <class S>
double MedianDrawMs(int points, int runs, bool marks = false)
{
    TComponent owner(nullptr);
    auto* chart = new TChart(&owner);
    chart->SetBounds(0, 0, 800, 500);
    chart->Title()->Text()->Add("Březen");
    chart->Gradient()->SetVisible(true);
    chart->LeftAxis()->SetAxisValuesFormat("#,##0.###Kč");
    chart->Legend()->SetVisible(false);
    auto* series = new S(&owner);
    series->SetParentChart(chart);
    series->Marks()->SetVisible(marks);
    double balance = 0;
    for (int i = 0; i < points; ++i) {
        balance += std::sin(i * 0.37) * 1000 + 15;
        series->AddXY(i, balance, "položka");
    }
    TBitmap bmp;
    bmp.SetSize(800, 500);
    std::vector<double> times;
    for (int r = 0; r < runs; ++r) {
        double t0 = NowMs();
        chart->Draw(bmp.Canvas(), Rect(0, 0, 800, 500));
        GdiFlush();
        times.push_back(NowMs() - t0);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main()
{
    std::printf("%-12s %8s %12s\n", "series", "points", "median ms");
    for (int n : {12, 1000, 32767}) {
        std::printf("%-12s %8d %12.2f\n", "line", n, MedianDrawMs<TLineSeries>(n, 21));
        std::printf("%-12s %8d %12.2f\n", "area", n, MedianDrawMs<TAreaSeries>(n, 11));
        std::printf("%-12s %8d %12.2f\n", "bar", n, MedianDrawMs<TBarSeries>(n, 5));
    }
    for (int n : {12, 300, 1000, 32767}) {
        std::printf("%-12s %8d %12.2f\n", "bar+marks", n, MedianDrawMs<TBarSeries>(n, 5, true));
        std::printf("%-12s %8d %12.2f\n", "pie+marks", n, MedianDrawMs<TPieSeries>(n, 5, true));
    }
    return 0;
}
