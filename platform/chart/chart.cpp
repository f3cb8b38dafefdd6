// The chart control: layout, axes, walls, background, legend, zoom and output.
#include "platform/chart/chart.h"

#include "platform/chart/chart_texts.h"
#include "platform/controls/controls_publish.h"
#include "platform/controls/printers.h"
#include "platform/graphics/bitmap.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/scope_guard.h"
#include "platform/rtl/strings.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

namespace {

// Pixels are kept this far inside the int range whatever the values are.
constexpr double kPixelLimit = 1e6;

int ToPixel(double v)
{
    if (!std::isfinite(v))
        return 0;
    return static_cast<int>(std::lround(std::clamp(v, -kPixelLimit, kPixelLimit)));
}

// Blends the colours channel by channel after resolving both to RGB, so system colours mix as
// their real values. t 0 gives A and t 1 gives B. For example, red channels of 200 and 100 at t
// 0.25 give 175.
TColor Mix(TColor A, TColor B, double t)
{
    auto a = static_cast<uint32_t>(ColorToRGB(A)), b = static_cast<uint32_t>(ColorToRGB(B));
    auto ch = [&](int s) {
        double va = (a >> s) & 0xFF, vb = (b >> s) & 0xFF;
        return static_cast<uint32_t>(std::lround(va + (vb - va) * t)) << s;
    };
    return static_cast<TColor>(ch(0) | ch(8) | ch(16));
}

// The caller owns the new font. The chart parts keep theirs in members that are released with the
// part.
TFont* MakeFont(const std::string& name, int size, TFontStyles style = {}, TColor color = clBlack)
{
    auto* f = new TFont;
    f->SetName(name);
    f->SetSize(size);
    f->SetStyle(style);
    f->SetColor(color);
    return f;
}

bool Overlap(const TRect& a, const TRect& b)
{
    // The comparisons are strict, so two rectangles that only share an edge do not overlap.
    return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

} // namespace

// ---- The painter's mapping ---------------------------------------------------------------------------------
int TChartPainter::XPos(double X) const
{
    // Maps X linearly from XMin..XMax onto the plot's width. With XMin 0, XMax 10, Plot.Left 50
    // and width 200, X 5 maps to pixel 150. A zero, negative or NaN span puts every point in the
    // middle.
    double span = XMax - XMin;
    if (!(span > 0))
        return (Plot.Left + Plot.Right) / 2;
    return ToPixel(Plot.Left + (X - XMin) / span * Plot.Width());
}

int TChartPainter::YPos(double Y) const
{
    double span = YMax - YMin;
    if (!(span > 0))
        return (Plot.Top + Plot.Bottom) / 2;
    // The axis is inverted: YMin sits on Plot.Bottom, and larger values go up.
    return ToPixel(Plot.Bottom - (Y - YMin) / span * Plot.Height());
}

TColor TChartPainter::Color(TColor C) const
{
    if (!Monochrome)
        return C;
    auto rgb = static_cast<uint32_t>(ColorToRGB(C));
    unsigned r = rgb & 0xFF, g = (rgb >> 8) & 0xFF, b = (rgb >> 16) & 0xFF;
    // Monochrome output turns each colour into a grey weighted 299/587/114 per thousand over red,
    // green and blue. Pure red (255,0,0) gives 76.
    unsigned y = (r * 299 + g * 587 + b * 114) / 1000;
    return static_cast<TColor>(y | (y << 8) | (y << 16));
}

TColor TChartPainter::Paper(TColor C) const
{
    if (!Monochrome)
        return C;
    const unsigned y = static_cast<unsigned>(ColorToRGB(Color(C))) & 0xFF;
    // For example, a grey of 76 becomes 255 - 179/5 = 220. Walls stay light, but different colours
    // still differ in tone.
    const unsigned light = 255 - (255 - y) / 5; // the grey's tone kept, four fifths of the way to white
    return static_cast<TColor>(light | (light << 8) | (light << 16));
}

// Gives the pixel distance between the closest neighbours in storage order, ignoring equal X
// values. For X values 0, 2, 3 on a 0..4 axis that is 200 px wide, the closest gap is 1, which
// gives 50 px. If all X values are equal, the plot width is split evenly among the points.
int TChartPainter::PointSpacing(const TChartSeries& Series) const
{
    int n = Series.Count();
    if (n < 2)
        return std::max(1, Plot.Width() / 3);
    // The closest neighbours decide, so that no two bars overlap.
    double best = std::numeric_limits<double>::infinity();
    for (int i = 1; i < n; ++i) {
        double d = std::abs(Series.XValue(i) - Series.XValue(i - 1));
        if (d > 0)
            best = std::min(best, d);
    }
    if (!std::isfinite(best) || !(XMax > XMin))
        return std::max(1, Plot.Width() / n);
    return std::clamp(ToPixel(best / (XMax - XMin) * Plot.Width()), 1, std::max(1, Plot.Width()));
}

// ---- Parts of the chart ------------------------------------------------------------------------------------
IMPLEMENT_CLASS(TChartTitle)
IMPLEMENT_CLASS(TChartWall)
IMPLEMENT_CLASS(TChartGradient)
IMPLEMENT_CLASS(TChartLegend)
IMPLEMENT_CLASS(TChartAxis)

TChartTitle::TChartTitle(TCustomChart* Chart)
    : chart_(Chart), text_(std::make_unique<TStringList>()), font_(MakeFont("Arial", 12))
{
    // The same handler serves the text and the font, so any change repaints the owning chart when
    // there is one.
    auto changed = [this](TObject*) {
        if (chart_)
            chart_->Invalidate();
    };
    text_->OnChange = changed;
    font_->OnChange = changed;
}

TChartTitle::~TChartTitle() = default;

void TChartTitle::Publish(TPublisher<TChartTitle>& p)
{
    p.Object("Font", &TChartTitle::Font);
    p.Strings("Text", &TChartTitle::Text);
    p.Boolean("Visible", &TChartTitle::Visible, &TChartTitle::SetVisible, true);
}

void TChartTitle::Assign(const TPersistent* Source)
{
    if (auto* s = dynamic_cast<const TChartTitle*>(Source)) {
        text_->Assign(s->text_.get());
        font_->Assign(s->font_.get());
        // SetVisible comes last, so the single repaint it asks for covers every copied field.
        SetVisible(s->visible_);
        return;
    }
    TPersistent::Assign(Source);
}

void TChartTitle::SetVisible(bool Value)
{
    visible_ = Value;
    if (chart_)
        chart_->Invalidate();
}

void TChartWall::Publish(TPublisher<TChartWall>& p)
{
    // NoDefault makes the colour always stored, because the walls are built with a colour of their
    // own rather than a published default.
    p.Color("Color", &TChartWall::Color, &TChartWall::SetColor).NoDefault();
    p.Boolean("Visible", &TChartWall::Visible, &TChartWall::SetVisible, true);
}

void TChartWall::Assign(const TPersistent* Source)
{
    if (auto* s = dynamic_cast<const TChartWall*>(Source)) {
        color_ = s->color_;
        SetVisible(s->visible_);
        return;
    }
    TPersistent::Assign(Source);
}

void TChartWall::SetColor(TColor Value)
{
    color_ = Value;
    if (chart_)
        chart_->Invalidate();
}

void TChartWall::SetVisible(bool Value)
{
    visible_ = Value;
    if (chart_)
        chart_->Invalidate();
}

void TChartGradient::Publish(TPublisher<TChartGradient>& p)
{
    p.Boolean("Visible", &TChartGradient::Visible, &TChartGradient::SetVisible, false);
    p.Color("StartColor", &TChartGradient::StartColor, &TChartGradient::SetStartColor, clWhite);
    p.Color("EndColor", &TChartGradient::EndColor, &TChartGradient::SetEndColor, clYellow);
    p.Enum("Direction", &TChartGradient::Direction, &TChartGradient::SetDirection, gdTopBottom);
}

void TChartGradient::Assign(const TPersistent* Source)
{
    if (auto* s = dynamic_cast<const TChartGradient*>(Source)) {
        visible_ = s->visible_;
        startColor_ = s->startColor_;
        endColor_ = s->endColor_;
        // SetDirection is the only setter called, so its repaint covers the three fields copied
        // directly before it.
        SetDirection(s->direction_);
        return;
    }
    TPersistent::Assign(Source);
}

void TChartGradient::SetVisible(bool Value)
{
    visible_ = Value;
    if (chart_)
        chart_->Invalidate();
}
void TChartGradient::SetStartColor(TColor Value)
{
    startColor_ = Value;
    if (chart_)
        chart_->Invalidate();
}
void TChartGradient::SetEndColor(TColor Value)
{
    endColor_ = Value;
    if (chart_)
        chart_->Invalidate();
}
void TChartGradient::SetDirection(TGradientDirection Value)
{
    direction_ = Value;
    if (chart_)
        chart_->Invalidate();
}

TChartLegend::TChartLegend(TCustomChart* Chart) : chart_(Chart), font_(MakeFont("Arial", 8))
{
    font_->OnChange = [this](TObject*) {
        if (chart_)
            chart_->Invalidate();
    };
}

TChartLegend::~TChartLegend() = default;

void TChartLegend::Publish(TPublisher<TChartLegend>& p)
{
    p.Boolean("Visible", &TChartLegend::Visible, &TChartLegend::SetVisible, true);
    p.Object("Font", &TChartLegend::Font);
}

void TChartLegend::Assign(const TPersistent* Source)
{
    if (auto* s = dynamic_cast<const TChartLegend*>(Source)) {
        font_->Assign(s->font_.get());
        SetVisible(s->visible_);
        return;
    }
    TPersistent::Assign(Source);
}

void TChartLegend::SetVisible(bool Value)
{
    visible_ = Value;
    if (chart_)
        chart_->Invalidate();
}

TChartAxis::TChartAxis(TCustomChart* Chart, bool Horizontal)
    : chart_(Chart), horizontal_(Horizontal), labelsFont_(MakeFont("Arial", 8))
{
    labelsFont_->OnChange = [this](TObject*) {
        if (chart_)
            chart_->Invalidate();
    };
}

TChartAxis::~TChartAxis() = default;

void TChartAxis::Publish(TPublisher<TChartAxis>& p)
{
    p.Boolean("Visible", &TChartAxis::Visible, &TChartAxis::SetVisible, true);
    p.String("AxisValuesFormat", &TChartAxis::AxisValuesFormat, &TChartAxis::SetAxisValuesFormat, "#,##0.###");
    p.String("DateTimeFormat", &TChartAxis::DateTimeFormat, &TChartAxis::SetDateTimeFormat);
    p.Enum("LabelStyle", &TChartAxis::LabelStyle, &TChartAxis::SetLabelStyle, talAuto);
    p.Object("LabelsFont", &TChartAxis::LabelsFont);
}

void TChartAxis::Assign(const TPersistent* Source)
{
    if (auto* s = dynamic_cast<const TChartAxis*>(Source)) {
        visible_ = s->visible_;
        valuesFormat_ = s->valuesFormat_;
        dateTimeFormat_ = s->dateTimeFormat_;
        labelStyle_ = s->labelStyle_;
        labelsFont_->Assign(s->labelsFont_.get());
        return;
    }
    TPersistent::Assign(Source);
}

void TChartAxis::SetVisible(bool Value)
{
    visible_ = Value;
    if (chart_)
        chart_->Invalidate();
}
void TChartAxis::SetAxisValuesFormat(const std::string& Value)
{
    valuesFormat_ = Value;
    if (chart_)
        chart_->Invalidate();
}
void TChartAxis::SetDateTimeFormat(const std::string& Value)
{
    dateTimeFormat_ = Value;
    if (chart_)
        chart_->Invalidate();
}
void TChartAxis::SetLabelStyle(TAxisLabelStyle Value)
{
    labelStyle_ = Value;
    if (chart_)
        chart_->Invalidate();
}

std::string TChartAxis::LabelText(double Value) const
{
    // dateTime_ is not published. CalcScales sets it on each scaling, so a bottom axis over date
    // values uses DateTimeFormat and every other axis uses AxisValuesFormat.
    return dateTime_ ? FormatAxisDate(dateTimeFormat_, Value) : FormatAxisValue(valuesFormat_, Value);
}

// ---- TCustomChart ------------------------------------------------------------------------------------------
IMPLEMENT_CLASS(TCustomChart)
IMPLEMENT_CLASS(TChart)
IMPLEMENT_CLASS(TDBChart)

TCustomChart::TCustomChart(TComponent* AOwner)
    : TCustomControl(AOwner), title_(std::make_unique<TChartTitle>(this)), foot_(std::make_unique<TChartTitle>(this)),
      backWall_(std::make_unique<TChartWall>(this, clWhite)), leftWall_(std::make_unique<TChartWall>(this, clWhite)),
      bottomWall_(std::make_unique<TChartWall>(this, clWhite)), gradient_(std::make_unique<TChartGradient>(this)),
      legend_(std::make_unique<TChartLegend>(this)), leftAxis_(std::make_unique<TChartAxis>(this, false)),
      bottomAxis_(std::make_unique<TChartAxis>(this, true))
{
    title_->Font()->SetColor(clBlue);
    foot_->Font()->SetColor(clRed);
    foot_->Font()->SetStyle(TFontStyles{fsItalic});
    controlStyle_.Include(csOpaque); // the chart paints every pixel: no erasing, no flicker
    SetBounds(0, 0, 400, 250);
    color_ = clBtnFace;
}

TCustomChart::~TCustomChart()
{
    // Destroying marks the chart as being destroyed, so Invalidate ignores the repaints asked for
    // during teardown. Series that are still attached lose their pointer back to the chart.
    Destroying();
    for (TChartSeries* s : series_)
        s->chart_ = nullptr;
}

void TCustomChart::Publish(TPublisher<TCustomChart>& p)
{
    PublishWinControl(p, TControlPublishing{clBtnFace});
    p.Object("Title", &TCustomChart::Title);
    p.Object("Foot", &TCustomChart::Foot);
    p.Object("BackWall", &TCustomChart::BackWall);
    p.Object("LeftWall", &TCustomChart::LeftWall);
    p.Object("BottomWall", &TCustomChart::BottomWall);
    p.Object("Gradient", &TCustomChart::Gradient);
    p.Object("Legend", &TCustomChart::Legend);
    p.Object("LeftAxis", &TCustomChart::LeftAxis);
    p.Object("BottomAxis", &TCustomChart::BottomAxis);
    p.Boolean("View3D", &TCustomChart::View3D, &TCustomChart::SetView3D, true);
    p.Integer("Chart3DPercent", &TCustomChart::Chart3DPercent, &TCustomChart::SetChart3DPercent, 15);
    p.Boolean("Monochrome", &TCustomChart::Monochrome, &TCustomChart::SetMonochrome, false);
    p.Enum("BevelInner", &TCustomChart::BevelInner, &TCustomChart::SetBevelInner, bvNone);
    p.Enum("BevelOuter", &TCustomChart::BevelOuter, &TCustomChart::SetBevelOuter, bvRaised);
    p.Integer("BevelWidth", &TCustomChart::BevelWidth, &TCustomChart::SetBevelWidth, 1);
    p.Boolean("AllowZoom", &TCustomChart::AllowZoom, &TCustomChart::SetAllowZoom, true);
    p.Boolean("AnimatedZoom", &TCustomChart::AnimatedZoom, &TCustomChart::SetAnimatedZoom, false);
    p.Integer("AnimatedZoomSteps", &TCustomChart::AnimatedZoomSteps, &TCustomChart::SetAnimatedZoomSteps, 8);
    p.Event("OnZoom", &TCustomChart::OnZoom);
    p.Event("OnUndoZoom", &TCustomChart::OnUndoZoom);
}

void TCustomChart::SetView3D(bool Value)
{
    view3D_ = Value;
    Invalidate();
}
void TCustomChart::SetChart3DPercent(int Value)
{
    // Out-of-range values are clamped: 0..100 here, 1..50 for the bevel width.
    chart3DPercent_ = std::clamp(Value, 0, 100);
    Invalidate();
}
void TCustomChart::SetMonochrome(bool Value)
{
    monochrome_ = Value;
    Invalidate();
}
void TCustomChart::SetBevelInner(TBevelCut Value)
{
    bevelInner_ = Value;
    Invalidate();
}
void TCustomChart::SetBevelOuter(TBevelCut Value)
{
    bevelOuter_ = Value;
    Invalidate();
}
void TCustomChart::SetBevelWidth(int Value)
{
    bevelWidth_ = std::clamp(Value, 1, 50);
    Invalidate();
}
void TCustomChart::SetNoDataText(const std::string& Value)
{
    // Setting the same text again does not repaint.
    if (noDataText_ == Value)
        return;
    noDataText_ = Value;
    Invalidate();
}

bool TCustomChart::NoData() const
{
    // Also true when there is no active series at all.
    const std::vector<TChartSeries*> active = ActiveSeries();
    return std::none_of(active.begin(), active.end(), [](TChartSeries* s) { return s->Count() > 0; });
}

void TCustomChart::SetAnimatedZoomSteps(int Value)
{
    // No repaint is needed, because the step count is read only when SetZoomRange animates.
    animatedZoomSteps_ = std::clamp(Value, 1, 100);
}

void TCustomChart::AddSeries(TChartSeries* Series)
{
    // Null and already-listed series are ignored. A series on another chart is first removed from
    // it, so a series belongs to at most one chart.
    if (!Series || std::find(series_.begin(), series_.end(), Series) != series_.end())
        return;
    if (Series->chart_)
        Series->chart_->RemoveSeries(Series);
    series_.push_back(Series);
    Series->chart_ = this;
    // FreeNotification brings the series' destruction to Notification, which drops the series from
    // the list before the pointer dangles.
    Series->FreeNotification(this);
    Invalidate();
}

void TCustomChart::RemoveSeries(TChartSeries* Series)
{
    auto it = std::find(series_.begin(), series_.end(), Series);
    if (it == series_.end())
        return;
    series_.erase(it);
    Series->chart_ = nullptr;
    Invalidate();
}

void TCustomChart::Notification(TComponent* AComponent, TOperation Operation)
{
    TCustomControl::Notification(AComponent, Operation);
    if (Operation == opRemove)
        if (auto* s = dynamic_cast<TChartSeries*>(AComponent))
            RemoveSeries(s);
}

void TCustomChart::GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root)
{
    TCustomControl::GetChildren(Proc, Root);
    // Only series owned by the streaming root are written as the chart's children, so the form
    // data stores them together with the chart.
    for (TChartSeries* s : series_)
        if (s->Owner() == Root)
            Proc(s);
}

void TCustomChart::RefreshData()
{
    // Each series rechecks its data source before the chart repaints.
    for (TChartSeries* s : series_)
        s->CheckDataSource();
    Invalidate();
}

std::vector<TChartSeries*> TCustomChart::ActiveSeries() const
{
    std::vector<TChartSeries*> out;
    for (TChartSeries* s : series_)
        if (s->Active())
            out.push_back(s);
    return out;
}

void TCustomChart::Invalidate()
{
    // The many setters called while the form data is read, or while the chart is torn down, queue
    // no repaints.
    if (ComponentState().Contains(csLoading) || ComponentState().Contains(csDestroying))
        return;
    TCustomControl::Invalidate();
}

TColor TCustomChart::Shown(TColor C) const
{
    TChartPainter p;
    p.Monochrome = monochrome_;
    return p.Color(C);
}

// The data's range over the active series that have axes: X as stored, Y including zero for bars and areas.
void TCustomChart::FullRange(double& XMin, double& XMax, double& YMin, double& YMax, bool& HaveData)
{
    // The ranges start at +inf and -inf, so the first finite point sets both ends. Points with a
    // non-finite X or Y are skipped.
    HaveData = false;
    XMin = YMin = std::numeric_limits<double>::infinity();
    XMax = YMax = -std::numeric_limits<double>::infinity();
    bool bars = false;
    for (TChartSeries* s : ActiveSeries()) {
        if (!s->UsesAxes())
            continue;
        int n = s->Count();
        if (s->YFromZero()) {
            YMin = std::min(YMin, 0.0);
            YMax = std::max(YMax, 0.0);
        }
        if (dynamic_cast<TBarSeries*>(s))
            bars = true;
        for (int i = 0; i < n; ++i) {
            double x = s->XValue(i), y = s->StackedY(i);
            if (!std::isfinite(x) || !std::isfinite(y))
                continue;
            HaveData = true;
            XMin = std::min(XMin, x);
            XMax = std::max(XMax, x);
            // An area series also counts its base line, so the fill below the points stays inside
            // the Y range.
            YMin = std::min({YMin, y, dynamic_cast<TAreaSeries*>(s) ? static_cast<TAreaSeries*>(s)->BaseY(i) : y});
            YMax = std::max(YMax, y);
        }
    }
    // Without a single finite point, the axes show 0..1.
    if (!HaveData) {
        XMin = YMin = 0;
        XMax = YMax = 1;
        return;
    }
    if (bars) {
        // Half a slot either side, so that the first and last bar are whole.
        double gap = XMax > XMin ? (XMax - XMin) / 20 : 0.5;
        for (TChartSeries* s : ActiveSeries())
            for (int i = 1; i < s->Count(); ++i)
                if (double d = std::abs(s->XValue(i) - s->XValue(i - 1)); d > 0)
                    gap = std::min(gap, d / 2);
        XMin -= gap;
        XMax += gap;
    }
}

// Axis ranges for a plot of the given size: the zoomed range, or the data's readable one.
void TCustomChart::CalcScales(const TRect& Plot, TCanvas* Canvas)
{
    // One series with date X values on the axes is enough to make the bottom axis a date axis.
    bool dates = false;
    for (TChartSeries* s : ActiveSeries())
        if (s->UsesAxes() && s->XValues()->DateTime())
            dates = true;
    bottomAxis_->dateTime_ = dates;
    leftAxis_->dateTime_ = false;
    // The plot size sets how many labels are wanted: one per 40 px of height, and one per 90 px
    // (dates) or 70 px of width. A 400×200 plot asks for 5 steps on each axis.
    int ySteps = std::max(1, Plot.Height() / 40);
    int xSteps = std::max(1, Plot.Width() / (dates ? 90 : 70));
    double x0, x1, y0, y1;
    bool have;
    FullRange(x0, x1, y0, y1, have);
    // A zoomed range is kept exactly. Only the label increment comes from the scale calculation.
    if (zoomed_) {
        x0 = zxMin_;
        x1 = zxMax_;
        y0 = zyMin_;
        y1 = zyMax_;
        TAxisScale xs = CalcAxisScale(x0, x1, xSteps, dates), ys = CalcAxisScale(y0, y1, ySteps);
        bottomAxis_->scale_ = {x0, x1, xs.Increment};
        leftAxis_->scale_ = {y0, y1, ys.Increment};
        return;
    }
    TAxisScale xs = CalcAxisScale(x0, x1, xSteps, dates);
    // The X axis keeps the data's ends (the points fill the plot); its step still comes from the scale.
    if (have && x1 > x0)
        xs = {x0, x1, xs.Increment};
    bottomAxis_->scale_ = xs;
    // The Y axis gets the rounded, readable range from CalcAxisScale rather than the bare data
    // ends.
    leftAxis_->scale_ = CalcAxisScale(y0, y1, ySteps);
}

// ---- Zoom --------------------------------------------------------------------------------------------------
void TCustomChart::SetZoomRange(double XMin, double XMax, double YMin, double YMax, bool Animate)
{
    // Empty, reversed, NaN or overflowing ranges are refused, and the current view stays.
    if (!(XMax > XMin) || !(YMax > YMin) || !std::isfinite(XMax - XMin) || !std::isfinite(YMax - YMin))
        return;
    double fx0 = bottomAxis_->Minimum(), fx1 = bottomAxis_->Maximum();
    double fy0 = leftAxis_->Minimum(), fy1 = leftAxis_->Maximum();
    // The zoom animates only when asked for, when enabled, when there is more than one step and
    // when the chart is on screen. With 8 steps, Repaint draws t = 1/8 .. 7/8 at once, and the
    // exact range is set after the loop.
    if (Animate && animatedZoom_ && animatedZoomSteps_ > 1 && HandleAllocated() && IsShowing()) {
        for (int k = 1; k < animatedZoomSteps_; ++k) {
            double t = static_cast<double>(k) / animatedZoomSteps_;
            zoomed_ = true;
            zxMin_ = fx0 + (XMin - fx0) * t;
            zxMax_ = fx1 + (XMax - fx1) * t;
            zyMin_ = fy0 + (YMin - fy0) * t;
            zyMax_ = fy1 + (YMax - fy1) * t;
            Repaint();
        }
    }
    zoomed_ = true;
    zxMin_ = XMin;
    zxMax_ = XMax;
    zyMin_ = YMin;
    zyMax_ = YMax;
    // scaleArea_ is the plot rectangle of the last screen drawing, so the scales match what is
    // seen. The client rectangle is used only before any drawing.
    CalcScales(scaleArea_.Width() > 0 ? scaleArea_ : ClientRect(), nullptr);
    Invalidate();
}

// Values below 1 are ignored, and 100 shows the whole data again.
void TCustomChart::ZoomPercent(int Percent)
{
    if (Percent < 1)
        return;
    if (Percent == 100) {
        UndoZoom();
        return;
    }
    bool wasZoomed = zoomed_;
    double cxz = (zxMin_ + zxMax_) / 2, cyz = (zyMin_ + zyMax_) / 2;
    zoomed_ = false;
    CalcScales(scaleArea_.Width() > 0 ? scaleArea_ : ClientRect(), nullptr);
    double x0 = bottomAxis_->Minimum(), x1 = bottomAxis_->Maximum();
    double y0 = leftAxis_->Minimum(), y1 = leftAxis_->Maximum();
    // Around the middle of what is shown now.
    double cx = wasZoomed ? cxz : (x0 + x1) / 2, cy = wasZoomed ? cyz : (y0 + y1) / 2;
    // The half-spans come from the whole, unzoomed range and are centred on the current view. With
    // a full X range of 0..10 and a zoomed view centred on 6, 200% gives 3.5..8.5.
    double hx = (x1 - x0) / 2 * 100 / Percent, hy = (y1 - y0) / 2 * 100 / Percent;
    if (wasZoomed) {
        zoomed_ = true; // the animation starts from the range shown now
        bottomAxis_->scale_.Minimum = zxMin_;
        bottomAxis_->scale_.Maximum = zxMax_;
        leftAxis_->scale_.Minimum = zyMin_;
        leftAxis_->scale_.Maximum = zyMax_;
    }
    SetZoomRange(cx - hx, cx + hx, cy - hy, cy + hy, true);
}

void TCustomChart::ZoomRect(const TRect& R)
{
    // The corners are normalised, so a rectangle given in any corner order works.
    TRect r = Rect(std::min(R.Left, R.Right), std::min(R.Top, R.Bottom), std::max(R.Left, R.Right),
                   std::max(R.Top, R.Bottom));
    const TChartPainter& p = last_;
    if (r.Width() < 1 || r.Height() < 1 || p.Plot.Width() < 1 || p.Plot.Height() < 1)
        return;
    // Pixels are converted back through the painter of the last screen drawing. With Plot.Left 50,
    // a width of 200 and X 0..10, pixel 100 is 2.5. The rectangle's bottom edge becomes the lower
    // Y bound.
    auto xAt = [&](int px) { return p.XMin + (px - p.Plot.Left) * (p.XMax - p.XMin) / p.Plot.Width(); };
    auto yAt = [&](int py) { return p.YMin + (p.Plot.Bottom - py) * (p.YMax - p.YMin) / p.Plot.Height(); };
    SetZoomRange(xAt(r.Left), xAt(r.Right), yAt(r.Bottom), yAt(r.Top), true);
}

void TCustomChart::UndoZoom()
{
    zoomed_ = false;
    CalcScales(scaleArea_.Width() > 0 ? scaleArea_ : ClientRect(), nullptr);
    Invalidate();
}

void TCustomChart::DrawZoomFrame()
{
    if (!HandleAllocated())
        return;
    HDC dc = GetDC(WindowHandle());
    RECT r{std::min(dragFrom_.X, dragTo_.X), std::min(dragFrom_.Y, dragTo_.Y), std::max(dragFrom_.X, dragTo_.X),
           std::max(dragFrom_.Y, dragTo_.Y)};
    // DrawFocusRect inverts the pixels, so drawing the same rectangle twice erases it. Every
    // caller draws in pairs for that reason.
    DrawFocusRect(dc, &r);
    ReleaseDC(WindowHandle(), dc);
}

void TCustomChart::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TCustomControl::MouseDown(Button, Shift, X, Y);
    // Only a single left click starts a drag, and only when zooming is allowed.
    if (Button != mbLeft || !allowZoom_ || Shift.Contains(ssDouble))
        return;
    dragging_ = true;
    dragFrom_ = dragTo_ = TPoint{X, Y};
    DrawZoomFrame();
}

void TCustomChart::MouseMove(TShiftState Shift, int X, int Y)
{
    TCustomControl::MouseMove(Shift, X, Y);
    if (!dragging_)
        return;
    // The old frame is erased before the corner moves, then drawn at the new place.
    DrawZoomFrame();
    dragTo_ = TPoint{X, Y};
    DrawZoomFrame();
}

void TCustomChart::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (dragging_ && Button == mbLeft) {
        DrawZoomFrame();
        dragging_ = false;
        dragTo_ = TPoint{X, Y};
        int dx = dragTo_.X - dragFrom_.X, dy = dragTo_.Y - dragFrom_.Y;
        // A drag of more than 3 px both right and down zooms. More than 3 px left or up shows the
        // whole chart again, so a drag right and up undoes the zoom. Smaller drags do nothing.
        if (dx > 3 && dy > 3) {
            // Dragged right and down: zoom into the rectangle.
            ZoomRect(Rect(dragFrom_.X, dragFrom_.Y, dragTo_.X, dragTo_.Y));
            if (OnZoom)
                OnZoom(this);
        } else if (dx < -3 || dy < -3) {
            // Dragged back: the whole chart again.
            UndoZoom();
            if (OnUndoZoom)
                OnUndoZoom(this);
        }
    }
    // The base handler runs after the zoom, so its own handlers see the new scales.
    TCustomControl::MouseUp(Button, Shift, X, Y);
}

void TCustomChart::Dispatch(TMessage& Message)
{
    if (Message.Msg == WM_SIZE)
        Invalidate();
    // When the mouse capture is lost, the frame is erased and the drag ends, so a later button
    // release does not zoom.
    if (Message.Msg == WM_CANCELMODE || Message.Msg == WM_CAPTURECHANGED) {
        if (dragging_)
            DrawZoomFrame();
        dragging_ = false;
    }
    TCustomControl::Dispatch(Message);
}

// ---- Drawing -----------------------------------------------------------------------------------------------
void TCustomChart::Paint()
{
    TRect r = ClientRect();
    if (r.Width() <= 0 || r.Height() <= 0)
        return;
    // Drawn off screen, then copied in one piece: no flicker while resizing.
    if (!buffer_)
        buffer_ = std::make_unique<TBitmap>();
    // The buffer is resized only when the client size changes.
    if (buffer_->Width() != r.Width() || buffer_->Height() != r.Height())
        buffer_->SetSize(r.Width(), r.Height());
    Draw(buffer_->Canvas(), r);
    BitBlt(Canvas()->Handle(), 0, 0, r.Width(), r.Height(), buffer_->Canvas()->Handle(), 0, 0, SRCCOPY);
    // The copied buffer covers the frame, so a frame being dragged is drawn again on top.
    if (dragging_)
        DrawZoomFrame();
}

void TCustomChart::DrawBack(TCanvas* Canvas, const TRect& R, const TChartPainter& P)
{
    if (!gradient_->Visible()) {
        Canvas->Brush()->SetStyle(bsSolid);
        Canvas->Brush()->SetColor(P.Color(Color()));
        Canvas->FillRect(R);
        return;
    }
    bool vertical = gradient_->Direction() == gdTopBottom || gradient_->Direction() == gdBottomTop;
    bool reversed = gradient_->Direction() == gdBottomTop || gradient_->Direction() == gdRightLeft;
    int length = vertical ? R.Height() : R.Width();
    // Draws one band per pixel, up to 256 bands. A height of 100 gives 100 bands of 1 px; a height
    // of 1000 gives 256 bands of about 3.9 px. The 64-bit products keep large sizes from
    // overflowing.
    int bands = std::clamp(length, 1, 256);
    for (int b = 0; b < bands; ++b) {
        int from = static_cast<int>(static_cast<int64_t>(length) * b / bands);
        int to = static_cast<int>(static_cast<int64_t>(length) * (b + 1) / bands);
        double t = bands > 1 ? static_cast<double>(b) / (bands - 1) : 0;
        if (reversed)
            t = 1 - t;
        Canvas->Brush()->SetStyle(bsSolid);
        Canvas->Brush()->SetColor(P.Color(Mix(gradient_->StartColor(), gradient_->EndColor(), t)));
        Canvas->FillRect(vertical ? Rect(R.Left, R.Top + from, R.Right, R.Top + to)
                                  : Rect(R.Left + from, R.Top, R.Left + to, R.Bottom));
    }
}

void TCustomChart::DrawTitle(TCanvas* Canvas, TChartTitle* T, TRect& R, bool Top)
{
    if (!T->Visible() || T->Text()->Count() == 0)
        return;
    Canvas->SetFont(T->Font());
    Canvas->Font()->SetColor(Shown(T->Font()->Color()));
    Canvas->Brush()->SetStyle(bsClear);
    int n = T->Text()->Count();
    // "Ág" measures a line tall enough for accents and descenders.
    int h = Canvas->TextHeight("Ág");
    int y = Top ? R.Top + 4 : R.Bottom - 4 - n * h;
    for (int i = 0; i < n; ++i) {
        std::string line = T->Text()->Strings(i);
        int w = Canvas->TextWidth(line);
        Canvas->TextOut(R.Left + std::max(0, (R.Width() - w) / 2), y + i * h, line);
    }
    // R shrinks by the text block plus 8 px, so everything drawn later stays below the title or
    // above the foot.
    if (Top)
        R.Top += n * h + 8;
    else
        R.Bottom -= n * h + 8;
}

int TCustomChart::LegendWidth(TCanvas* Canvas)
{
    Canvas->SetFont(legend_->Font());
    int w = 0;
    for (TChartSeries* s : ActiveSeries()) {
        // Series without axes, such as pies, list the text of each point. The others list their
        // title, or their name when the title is empty.
        if (!s->UsesAxes()) {
            for (int i = 0; i < s->Count(); ++i)
                w = std::max(w, Canvas->TextWidth(s->MarkText(i)));
        } else {
            w = std::max(w, Canvas->TextWidth(s->Title().empty() ? s->Name() : s->Title()));
        }
    }
    // The extra 30 px leave room for the colour box (5..17) and the text start at 22.
    return w + 30;
}

void TCustomChart::DrawLegend(TCanvas* Canvas, const TRect& Box)
{
    Canvas->SetFont(legend_->Font());
    Canvas->Font()->SetColor(Shown(legend_->Font()->Color()));
    struct Entry {
        std::string text;
        TColor color;
    };
    std::vector<Entry> entries;
    for (TChartSeries* s : ActiveSeries()) {
        if (auto* pie = dynamic_cast<TPieSeries*>(s)) {
            for (int i = 0; i < s->Count(); ++i)
                entries.push_back({s->MarkText(i), pie->SliceColor(i)});
        } else {
            entries.push_back({s->Title().empty() ? s->Name() : s->Title(), s->SeriesColor()});
        }
    }
    if (entries.empty())
        return;
    int h = Canvas->TextHeight("Ág") + 2;
    // Only as many rows as fit in the box are drawn. Later entries are dropped.
    int rows = std::min(static_cast<int>(entries.size()), std::max(1, (Box.Height() - 8) / h));
    TRect frame = Rect(Box.Left, Box.Top, Box.Right, Box.Top + rows * h + 8);
    Canvas->Pen()->SetColor(Shown(clBlack));
    Canvas->Pen()->SetWidth(1);
    Canvas->Brush()->SetStyle(bsSolid);
    Canvas->Brush()->SetColor(Shown(clWhite));
    Canvas->Rectangle(frame);
    for (int i = 0; i < rows; ++i) {
        int y = frame.Top + 4 + i * h;
        Canvas->Brush()->SetStyle(bsSolid);
        Canvas->Brush()->SetColor(Shown(entries[static_cast<size_t>(i)].color));
        Canvas->Rectangle(frame.Left + 5, y + 2, frame.Left + 17, y + h - 2);
        Canvas->Brush()->SetStyle(bsClear);
        Canvas->TextOut(frame.Left + 22, y, entries[static_cast<size_t>(i)].text);
    }
}

void TCustomChart::DrawWalls(TCanvas* Canvas, const TChartPainter& P)
{
    const TRect& r = P.Plot;
    int dx = P.DepthX, dy = P.DepthY;
    Canvas->Pen()->SetColor(P.Color(clBlack));
    Canvas->Pen()->SetWidth(1);
    Canvas->Pen()->SetStyle(psSolid);
    if (backWall_->Visible()) {
        Canvas->Brush()->SetStyle(bsSolid);
        Canvas->Brush()->SetColor(P.Paper(backWall_->Color()));
        // The back wall sits one depth up and to the right of the plot. The side and bottom walls
        // appear only when there is depth.
        Canvas->Rectangle(r.Left + dx, r.Top - dy, r.Right + dx + 1, r.Bottom - dy + 1);
    }
    if (dx == 0)
        return;
    if (leftWall_->Visible()) {
        Canvas->Brush()->SetStyle(bsSolid);
        // The left wall is shaded 15% toward black and the bottom wall 25% toward white, so the
        // three faces differ.
        Canvas->Brush()->SetColor(P.Paper(Mix(leftWall_->Color(), clBlack, 0.15)));
        Canvas->Polygon({TPoint{r.Left, r.Top}, TPoint{r.Left + dx, r.Top - dy}, TPoint{r.Left + dx, r.Bottom - dy},
                         TPoint{r.Left, r.Bottom}});
    }
    if (bottomWall_->Visible()) {
        Canvas->Brush()->SetStyle(bsSolid);
        Canvas->Brush()->SetColor(P.Paper(Mix(bottomWall_->Color(), clWhite, 0.25)));
        Canvas->Polygon({TPoint{r.Left, r.Bottom}, TPoint{r.Left + dx, r.Bottom - dy},
                         TPoint{r.Right + dx, r.Bottom - dy}, TPoint{r.Right, r.Bottom}});
    }
}

namespace {

// Ticks of a range that may start anywhere (a zoomed one): the multiples of the step inside it.
std::vector<double> TicksInside(const TAxisScale& s)
{
    std::vector<double> out;
    if (!(s.Increment > 0) || !(s.Maximum >= s.Minimum))
        return out;
    // Starts at the first multiple of the increment at or above Minimum. For a minimum of 2.3 and
    // a step of 1, that is 3. The 1e-9 tolerance keeps a minimum that is a multiple up to rounding
    // from being skipped.
    double first = std::ceil(s.Minimum / s.Increment - 1e-9) * s.Increment;
    TAxisScale inner{first, s.Maximum, s.Increment};
    for (double v : AxisTicks(inner))
        if (v >= s.Minimum - s.Increment * 1e-6 && v <= s.Maximum + s.Increment * 1e-6)
            out.push_back(v);
    return out;
}

} // namespace

void TCustomChart::DrawNoData(TCanvas* Canvas, const TRect& Area)
{
    // The card is skipped for an empty text or an area of 40×20 px or less.
    if (noDataText_.empty() || Area.Width() <= 40 || Area.Height() <= 20)
        return;
    // In the title's font, on a white card, so it reads on any wall colour.
    Canvas->SetFont(title_->Font());
    Canvas->Font()->SetColor(Shown(title_->Font()->Color()));
    const int lineH = Canvas->TextHeight("Ág"); // selects the font into the device context
    const std::wstring text = Utf8ToUtf16(noDataText_);
    HDC dc = Canvas->Handle();
    // DT_CALCRECT measures the wrapped text at the area's width less 40 px. The card is then
    // centred and padded 12 px across and 8 px down.
    RECT measure{0, 0, std::max(40, Area.Width() - 40), lineH};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &measure, DT_CENTER | DT_WORDBREAK | DT_CALCRECT);
    const int w = measure.right - measure.left, h = measure.bottom - measure.top;
    const TRect card = Rect((Area.Left + Area.Right - w) / 2 - 12, (Area.Top + Area.Bottom - h) / 2 - 8,
                            (Area.Left + Area.Right + w) / 2 + 12, (Area.Top + Area.Bottom + h) / 2 + 8);
    Canvas->Pen()->SetColor(Shown(clBlack));
    Canvas->Pen()->SetStyle(psSolid);
    Canvas->Pen()->SetWidth(1);
    Canvas->Brush()->SetStyle(bsSolid);
    Canvas->Brush()->SetColor(Shown(clWhite));
    Canvas->Rectangle(card);
    RECT at{card.Left + 12, card.Top + 8, card.Right - 12, card.Bottom - 8};
    // The text is drawn through GDI for word wrapping, so the colour and the transparent
    // background are set on the device context itself.
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, static_cast<COLORREF>(ColorToRGB(Shown(title_->Font()->Color()))));
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &at, DT_CENTER | DT_WORDBREAK);
}

void TCustomChart::DrawAxes(TCanvas* Canvas, const TChartPainter& P, bool Labels)
{
    const TRect& r = P.Plot;
    int dx = P.DepthX, dy = P.DepthY;
    // Grid lines on the back wall, labels beside the front edges.
    if (leftAxis_->Visible()) {
        Canvas->SetFont(leftAxis_->LabelsFont());
        Canvas->Font()->SetColor(Shown(leftAxis_->LabelsFont()->Color()));
        int th = Canvas->TextHeight("0");
        // Without labels, no grid lines, ticks or values are drawn; the axis line still is.
        for (double v : Labels ? TicksInside(leftAxis_->Scale()) : std::vector<double>()) {
            int y = P.YPos(v);
            Canvas->Pen()->SetColor(P.Color(clGray));
            Canvas->Pen()->SetStyle(psDot);
            Canvas->MoveTo(r.Left + dx, y - dy);
            Canvas->LineTo(r.Right + dx, y - dy);
            Canvas->Pen()->SetStyle(psSolid);
            Canvas->Pen()->SetColor(P.Color(clBlack));
            // With depth, a short line joins the front edge to the grid line on the back wall.
            if (dx > 0) {
                Canvas->MoveTo(r.Left, y);
                Canvas->LineTo(r.Left + dx, y - dy);
            }
            Canvas->MoveTo(r.Left - 4, y);
            Canvas->LineTo(r.Left, y);
            std::string text = leftAxis_->LabelText(v);
            Canvas->Brush()->SetStyle(bsClear);
            Canvas->TextOut(r.Left - 6 - Canvas->TextWidth(text), y - th / 2, text);
        }
        Canvas->Pen()->SetColor(P.Color(clBlack));
        Canvas->MoveTo(r.Left, r.Top);
        Canvas->LineTo(r.Left, r.Bottom + 1);
    }
    if (!bottomAxis_->Visible())
        return;
    Canvas->SetFont(bottomAxis_->LabelsFont());
    Canvas->Font()->SetColor(Shown(bottomAxis_->LabelsFont()->Color()));
    Canvas->Pen()->SetColor(P.Color(clBlack));
    Canvas->Pen()->SetStyle(psSolid);
    Canvas->MoveTo(r.Left, r.Bottom);
    Canvas->LineTo(r.Right + 1, r.Bottom);
    // Without points the scale's values would name a range that holds nothing.
    if (!Labels)
        return;
    // The points' own texts when the first series with axes has them; the scale's values otherwise.
    TChartSeries* textual = nullptr;
    // Only the first active series with axes is examined. Its first non-empty X label makes it the
    // source of the texts.
    if (bottomAxis_->LabelStyle() != talValue)
        for (TChartSeries* s : ActiveSeries())
            if (s->UsesAxes()) {
                for (int i = 0; i < s->Count() && !textual; ++i)
                    if (!s->XLabel(i).empty())
                        textual = s;
                break;
            }
    std::vector<double> ticks;
    if (!textual && bottomAxis_->LabelStyle() != talText)
        ticks = TicksInside(bottomAxis_->Scale());
    int count = textual ? textual->Count() : static_cast<int>(ticks.size());
    // The label before the first one lies far to the left, so the first label is never treated as
    // overlapping.
    TRect last = Rect(-1000000, 0, -1000000, 0);
    int nextX = INT_MIN;
    Canvas->Brush()->SetStyle(bsClear);
    // The tolerance grows with the range, so ticks at the exact ends are not lost to rounding.
    const double slack = 1e-9 * std::abs(P.XMax - P.XMin);
    for (int i = 0; i < count; ++i) {
        double v = textual ? textual->XValue(i) : ticks[static_cast<size_t>(i)];
        if (v < P.XMin - slack || v > P.XMax + slack)
            continue;
        int x = P.XPos(v);
        // Cheap skips first: points whose label could not fit after the one before (many points per pixel).
        if (x <= last.Right + 4 || x < nextX)
            continue;
        std::string text = textual ? textual->XLabel(i) : bottomAxis_->LabelText(v);
        TSize sz = Canvas->TextExtent(text);
        TRect box = Rect(x - sz.cx / 2, r.Bottom + 6, x - sz.cx / 2 + sz.cx, r.Bottom + 6 + sz.cy);
        // Kept inside the chart at both ends; a label that would touch the one before is left out.
        int shift = std::max(0, (r.Left - 40) - box.Left) - std::max(0, box.Right - (r.Right + dx + 20));
        box.Left += shift;
        box.Right += shift;
        if (Overlap(Rect(box.Left - 4, box.Top, box.Right + 4, box.Bottom), last)) {
            // Later points are skipped until the pixel position lies where a label could clear the
            // last one drawn.
            nextX = last.Right + 5 + sz.cx / 2;
            continue;
        }
        Canvas->MoveTo(x, r.Bottom);
        Canvas->LineTo(x, r.Bottom + 4);
        Canvas->TextOut(box.Left, box.Top, text);
        last = box;
    }
}

void TCustomChart::Draw(TCanvas* Canvas, const TRect& Rect_)
{
    TRect r = Rect_;
    TChartPainter P;
    P.Canvas = Canvas;
    P.Monochrome = monochrome_;
    P.Chart = this;

    HDC dc = Canvas->Handle();
    int saved = SaveDC(dc);
    // The guard restores the saved clip and GDI state even when drawing throws. Refresh makes the
    // canvas select its own objects again.
    TScopeGuard restore([&] {
        RestoreDC(dc, saved);
        Canvas->Refresh();
    });
    IntersectClipRect(dc, r.Left, r.Top, r.Right, r.Bottom);

    // Background and bevels.
    Canvas->Brush()->SetStyle(bsSolid);
    DrawBack(Canvas, r, P);
    auto bevel = [&](TBevelCut cut) {
        if (cut == bvNone)
            return;
        TColor hi = cut == bvLowered ? clBtnShadow : clBtnHighlight;
        TColor lo = cut == bvLowered ? clBtnHighlight : clBtnShadow;
        Frame3D(Canvas, r, P.Color(hi), P.Color(lo), bevelWidth_);
    };
    bevel(bevelOuter_);
    bevel(bevelInner_);

    DrawTitle(Canvas, title_.get(), r, true);
    DrawTitle(Canvas, foot_.get(), r, false);
    // Leaves a margin of 10 px at the sides and 6 px at the top and bottom.
    r = Rect(r.Left + 10, r.Top + 6, r.Right - 10, r.Bottom - 6);
    std::vector<TChartSeries*> active = ActiveSeries();
    bool axes = std::any_of(active.begin(), active.end(), [](TChartSeries* s) { return s->UsesAxes(); });
    const bool noData = NoData();
    // The legend takes at most a third of the remaining width, on the right.
    if (legend_->Visible() && !active.empty()) {
        int w = std::min(LegendWidth(Canvas), r.Width() / 3);
        DrawLegend(Canvas, Rect(r.Right - w, r.Top, r.Right, r.Bottom));
        r.Right -= w + 8;
    }
    if (r.Width() < 8 || r.Height() < 8)
        return;

    TRect plot = r;
    // A chart with no active series is laid out like one with axes, so it still shows walls and
    // axes.
    if (axes || active.empty()) {
        // Room for the labels: the left one measured on the labels the scale gives, the bottom one a line.
        Canvas->SetFont(leftAxis_->LabelsFont());
        int th = Canvas->TextHeight("Ág");
        plot.Top += th / 2;
        plot.Bottom -= bottomAxis_->Visible() ? th + 10 : 2;
        // The scales are computed before the left labels are measured, because the label widths
        // depend on the ticks.
        CalcScales(plot, Canvas);
        // Only a drawing whose rectangle starts at the origin records the layout for zooming, as
        // Paint's buffer and ChartBitmap both do.
        if (Rect_.Left == 0 && Rect_.Top == 0)
            scaleArea_ = plot; // zooming scales as the drawing did
        int lw = 0;
        if (leftAxis_->Visible() && !noData)
            for (double v : TicksInside(leftAxis_->Scale()))
                lw = std::max(lw, Canvas->TextWidth(leftAxis_->LabelText(v)));
        plot.Left += lw + (leftAxis_->Visible() ? 10 : 0);
        plot.Right -= 12;
    }
    // The depth is chart3DPercent/200 of the smaller side. A 300×200 plot at 15% gets 15 px.
    int depth = view3D_ ? std::min(plot.Width(), plot.Height()) * chart3DPercent_ / 200 : 0;
    if (axes || active.empty()) {
        plot.Top += depth;
        plot.Right -= depth;
    }
    if (plot.Width() < 4 || plot.Height() < 4)
        return;
    P.Plot = plot;
    P.DepthX = P.DepthY = depth;
    P.XMin = bottomAxis_->Minimum();
    P.XMax = bottomAxis_->Maximum();
    P.YMin = leftAxis_->Minimum();
    P.YMax = leftAxis_->Maximum();
    if (Rect_.Left == 0 && Rect_.Top == 0) {
        plot_ = plot;
        last_ = P;
        // last_ keeps the mapping for ZoomRect. The canvas is not kept, since it may be gone by
        // then.
        last_.Canvas = nullptr;
    }

    if (axes || active.empty()) {
        DrawWalls(Canvas, P);
        DrawAxes(Canvas, P, !noData);
    }
    // Series: inside the plot and its depth only (a zoomed chart cuts them at the walls).
    int inner = SaveDC(dc);
    if (axes)
        IntersectClipRect(dc, plot.Left, plot.Top - depth - 1, plot.Right + depth + 1, plot.Bottom + 1);
    Canvas->Refresh();
    Canvas->SetFont(leftAxis_->LabelsFont());
    Canvas->Font()->SetColor(Shown(clBlack));
    for (TChartSeries* s : active) {
        s->marksShown_.clear();
        // Marks are cleared for every series. When any series uses axes, series without axes are
        // not drawn.
        if (axes != s->UsesAxes() || noData)
            continue;
        s->DrawSeries(P);
        Canvas->Brush()->SetStyle(bsSolid);
    }
    RestoreDC(dc, inner);
    Canvas->Refresh();
    if (noData)
        DrawNoData(Canvas,
                   axes || active.empty() ? Rect(plot.Left, plot.Top - depth, plot.Right + depth, plot.Bottom) : plot);
}

// ---- Output ------------------------------------------------------------------------------------------------
std::unique_ptr<TBitmap> TCustomChart::ChartBitmap()
{
    auto bmp = std::make_unique<TBitmap>();
    bmp->SetPixelFormat(pf24bit);
    // The bitmap is at least 1×1 px, so a control of zero size still gives a bitmap.
    bmp->SetSize(std::max(1, Width()), std::max(1, Height()));
    Draw(bmp->Canvas(), Rect(0, 0, bmp->Width(), bmp->Height()));
    return bmp;
}

void TCustomChart::SaveToBitmapFile(const std::string& FileName)
{
    ChartBitmap()->SaveToFile(FileName);
}

void TCustomChart::CopyToClipboardBitmap()
{
    std::unique_ptr<TBitmap> bmp = ChartBitmap();
    UINT format = 0;
    HANDLE data = nullptr;
    HPALETTE palette = nullptr;
    bmp->SaveToClipboardFormat(format, data, palette);
    // Another program may hold the clipboard for a moment.
    bool open = false;
    // The clipboard is tried up to 10 times, 20 ms apart, which waits about 200 ms in all.
    for (int attempt = 0; attempt < 10 && !open; ++attempt) {
        open = OpenClipboard(HandleAllocated() ? WindowHandle() : nullptr) != 0;
        if (!open)
            Sleep(20);
    }
    if (!open) {
        // The handles made for the clipboard are freed before the error, since nothing else owns
        // them.
        DeleteObject(data);
        if (palette)
            DeleteObject(palette);
        throw Exception(chart_texts::kClipboardBusy);
    }
    EmptyClipboard();
    // After a successful SetClipboardData the clipboard owns the data. Only a refused handle is
    // freed here.
    bool ok = SetClipboardData(format, data) != nullptr;
    if (!ok)
        DeleteObject(data);
    if (palette && !SetClipboardData(CF_PALETTE, palette))
        DeleteObject(palette);
    CloseClipboard();
    if (!ok)
        throw Exception(chart_texts::kClipboardFailed);
}

void TCustomChart::Print()
{
    TPrinter* printer = Printer();
    std::unique_ptr<TBitmap> bmp = ChartBitmap();
    printer->SetTitle(chart_texts::kPrintTitle);
    printer->BeginDoc();
    // If anything throws between BeginDoc and EndDoc, the guard aborts the print job.
    struct Job {
        TPrinter* p;
        bool done = false;
        ~Job()
        {
            if (!done && p->Printing())
                p->Abort();
        }
    } job{printer};
    int pw = printer->PageWidth(), ph = printer->PageHeight();
    // Scales the bitmap to fit the page with its proportions kept. A 400×250 bitmap on a 4800×6600
    // page gets min(12, 26.4) = 12, which gives 4800×3000 at the top of the page, centred across
    // it.
    double scale = std::min(static_cast<double>(pw) / bmp->Width(), static_cast<double>(ph) / bmp->Height());
    int w = static_cast<int>(bmp->Width() * scale), h = static_cast<int>(bmp->Height() * scale);
    TRect dest = Rect((pw - w) / 2, 0, (pw - w) / 2 + w, h);
    printer->Canvas()->StretchDraw(dest, bmp.get());
    printer->EndDoc();
    job.done = true;
}
