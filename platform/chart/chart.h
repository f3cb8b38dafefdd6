// The chart control: titles, walls, gradient back, legend, axes with formats, 3D view, zoom, monochrome,
// bevels, and the chart as a bitmap file, on the clipboard and on the printer. Its series are in
// chart_series.h; the axis arithmetic in chart_scale.h.
#pragma once

#include "platform/chart/chart_scale.h"
#include "platform/chart/chart_series.h"
#include "platform/classes/string_list.h"
#include "platform/controls/controls.h"
#include "platform/controls/extctrls.h"

#include <memory>
#include <string>
#include <vector>

class TBitmap;

// A title above or a foot below the plot: lines of text in a font.
class TChartTitle : public TPersistent {
    DECLARE_CLASS(TChartTitle, TPersistent)
public:
    explicit TChartTitle(TCustomChart* Chart = nullptr);
    ~TChartTitle() override;
    static void Publish(TPublisher<TChartTitle>& p);
    void Assign(const TPersistent* Source) override;
    TStrings* Text() const { return text_.get(); }
    TFont* Font() const { return font_.get(); }
    bool Visible() const { return visible_; }
    void SetVisible(bool Value);

private:
    TCustomChart* chart_;
    std::unique_ptr<TStringList> text_;
    std::unique_ptr<TFont> font_;
    bool visible_ = true;
};

// The back wall behind the plot and, in 3D, the left wall and the floor.
class TChartWall : public TPersistent {
    DECLARE_CLASS(TChartWall, TPersistent)
public:
    explicit TChartWall(TCustomChart* Chart = nullptr, TColor Color = clWhite) : chart_(Chart), color_(Color) {}
    static void Publish(TPublisher<TChartWall>& p);
    void Assign(const TPersistent* Source) override;
    TColor Color() const { return color_; }
    void SetColor(TColor Value);
    bool Visible() const { return visible_; }
    void SetVisible(bool Value);

private:
    TCustomChart* chart_;
    TColor color_;
    bool visible_ = true;
};

enum TGradientDirection { gdTopBottom, gdBottomTop, gdLeftRight, gdRightLeft };
DECLARE_ENUM_NAMES(TGradientDirection, "gdTopBottom", "gdBottomTop", "gdLeftRight", "gdRightLeft")

// The chart's background: from StartColor to EndColor in Direction, instead of the control's colour.
class TChartGradient : public TPersistent {
    DECLARE_CLASS(TChartGradient, TPersistent)
public:
    explicit TChartGradient(TCustomChart* Chart = nullptr) : chart_(Chart) {}
    static void Publish(TPublisher<TChartGradient>& p);
    void Assign(const TPersistent* Source) override;
    bool Visible() const { return visible_; }
    void SetVisible(bool Value);
    TColor StartColor() const { return startColor_; }
    void SetStartColor(TColor Value);
    TColor EndColor() const { return endColor_; }
    void SetEndColor(TColor Value);
    TGradientDirection Direction() const { return direction_; }
    void SetDirection(TGradientDirection Value);

private:
    TCustomChart* chart_;
    bool visible_ = false;
    TColor startColor_ = clWhite;
    TColor endColor_ = clYellow;
    TGradientDirection direction_ = gdTopBottom;
};

// The box at the right that names each active series (or each slice of a pie).
class TChartLegend : public TPersistent {
    DECLARE_CLASS(TChartLegend, TPersistent)
public:
    explicit TChartLegend(TCustomChart* Chart = nullptr);
    ~TChartLegend() override;
    static void Publish(TPublisher<TChartLegend>& p);
    void Assign(const TPersistent* Source) override;
    bool Visible() const { return visible_; }
    void SetVisible(bool Value);
    TFont* Font() const { return font_.get(); }

private:
    TCustomChart* chart_;
    bool visible_ = true;
    std::unique_ptr<TFont> font_;
};

enum TAxisLabelStyle { talAuto, talValue, talText };
DECLARE_ENUM_NAMES(TAxisLabelStyle, "talAuto", "talValue", "talText")

// An axis. Automatic: its range follows the active series (and the zoom). Values are labelled through
// AxisValuesFormat (FormatFloat), dates through DateTimeFormat; talAuto labels the points with their
// texts when the series has them.
class TChartAxis : public TPersistent {
    DECLARE_CLASS(TChartAxis, TPersistent)
public:
    explicit TChartAxis(TCustomChart* Chart = nullptr, bool Horizontal = false);
    ~TChartAxis() override;
    static void Publish(TPublisher<TChartAxis>& p);
    void Assign(const TPersistent* Source) override;

    bool Visible() const { return visible_; }
    void SetVisible(bool Value);
    const std::string& AxisValuesFormat() const { return valuesFormat_; }
    void SetAxisValuesFormat(const std::string& Value);
    const std::string& DateTimeFormat() const { return dateTimeFormat_; }
    void SetDateTimeFormat(const std::string& Value);
    TAxisLabelStyle LabelStyle() const { return labelStyle_; }
    void SetLabelStyle(TAxisLabelStyle Value);
    TFont* LabelsFont() const { return labelsFont_.get(); }
    bool Horizontal() const { return horizontal_; }

    // The range shown now (after the last drawing or zoom): the data's readable range or the zoomed one.
    double Minimum() const { return scale_.Minimum; }
    double Maximum() const { return scale_.Maximum; }
    double Increment() const { return scale_.Increment; }
    const TAxisScale& Scale() const { return scale_; }
    // The label of a value on this axis (date or number by the series on it).
    std::string LabelText(double Value) const;

private:
    friend class TCustomChart;
    TCustomChart* chart_;
    bool horizontal_;
    bool visible_ = true;
    std::string valuesFormat_ = "#,##0.###";
    std::string dateTimeFormat_;
    TAxisLabelStyle labelStyle_ = talAuto;
    std::unique_ptr<TFont> labelsFont_;
    TAxisScale scale_;
    bool dateTime_ = false;
};

// What a series needs while it draws: the canvas, the plot, the axis mapping and the 3D offset.
class TChartPainter {
public:
    TCanvas* Canvas = nullptr;
    TRect Plot; // the front plane of the plot
    int DepthX = 0; // the 3D offset of the back wall (right and up)
    int DepthY = 0;
    double XMin = 0, XMax = 1, YMin = 0, YMax = 1;
    bool Monochrome = false;
    TCustomChart* Chart = nullptr;

    int XPos(double X) const;
    int YPos(double Y) const;
    // A colour as the chart shows it (grey in monochrome).
    TColor Color(TColor C) const;
    // A wall's colour: in monochrome a light grey, so what is drawn on it stands out.
    TColor Paper(TColor C) const;
    // A line's colour: black in monochrome, where a colour's grey could match the wall behind it.
    TColor Ink(TColor C) const { return Monochrome ? clBlack : C; }
    // The room each point of a series of Count points has along X, in pixels.
    int PointSpacing(const TChartSeries& Series) const;
};

using TZoomEvent = TNotifyEvent;

class TCustomChart : public TCustomControl {
    DECLARE_CLASS(TCustomChart, TCustomControl)
public:
    explicit TCustomChart(TComponent* AOwner);
    ~TCustomChart() override;
    static void Publish(TPublisher<TCustomChart>& p);

    TChartTitle* Title() const { return title_.get(); }
    TChartTitle* Foot() const { return foot_.get(); }
    TChartWall* BackWall() const { return backWall_.get(); }
    TChartWall* LeftWall() const { return leftWall_.get(); }
    TChartWall* BottomWall() const { return bottomWall_.get(); }
    TChartGradient* Gradient() const { return gradient_.get(); }
    TChartLegend* Legend() const { return legend_.get(); }
    TChartAxis* LeftAxis() const { return leftAxis_.get(); }
    TChartAxis* BottomAxis() const { return bottomAxis_.get(); }

    bool View3D() const { return view3D_; }
    void SetView3D(bool Value);
    // The depth of the 3D view as a part of the plot's size, 0..100.
    int Chart3DPercent() const { return chart3DPercent_; }
    void SetChart3DPercent(int Value);
    bool Monochrome() const { return monochrome_; }
    void SetMonochrome(bool Value);
    TBevelCut BevelInner() const { return bevelInner_; }
    void SetBevelInner(TBevelCut Value);
    TBevelCut BevelOuter() const { return bevelOuter_; }
    void SetBevelOuter(TBevelCut Value);
    int BevelWidth() const { return bevelWidth_; }
    void SetBevelWidth(int Value);
    // Shown in the middle of the plot while no active series has a point; the axes then keep their lines
    // but no labels, and a pie draws no disc.
    const std::string& NoDataText() const { return noDataText_; }
    void SetNoDataText(const std::string& Value);
    // No active series has a point to draw.
    bool NoData() const;

    // ---- Zoom
    bool AllowZoom() const { return allowZoom_; }
    void SetAllowZoom(bool Value) { allowZoom_ = Value; }
    bool AnimatedZoom() const { return animatedZoom_; }
    void SetAnimatedZoom(bool Value) { animatedZoom_ = Value; }
    int AnimatedZoomSteps() const { return animatedZoomSteps_; }
    void SetAnimatedZoomSteps(int Value);
    // Shows the middle 100/Percent of the whole data range (100: all of it; below 1 is ignored).
    void ZoomPercent(int Percent);
    // Shows the part of the plot inside Rect (client pixels); a rectangle without area is ignored.
    void ZoomRect(const TRect& Rect);
    void UndoZoom();
    bool Zoomed() const { return zoomed_; }
    // After a zoom and after an undo made with the mouse.
    TZoomEvent OnZoom;
    TNotifyEvent OnUndoZoom;

    // ---- Series
    int SeriesCount() const { return static_cast<int>(series_.size()); }
    TChartSeries* Series(int Index) const { return series_.at(static_cast<size_t>(Index)); }
    void AddSeries(TChartSeries* Series);
    void RemoveSeries(TChartSeries* Series);
    // Every series reads its dataset again.
    void RefreshData();

    // ---- Output
    // Draws the whole chart into Rect of Canvas (the control draws itself this way through a back buffer).
    void Draw(TCanvas* Canvas, const TRect& Rect);
    // The chart as a picture of the control's size (the caller owns it).
    std::unique_ptr<TBitmap> ChartBitmap();
    void SaveToBitmapFile(const std::string& FileName);
    void CopyToClipboardBitmap();
    // Prints on the program's printer, as large as the page allows with the chart's proportions.
    void Print();
    // The plot's front rectangle of the last drawing (client pixels).
    const TRect& ChartRect() const { return plot_; }

    void Invalidate() override;
    void Dispatch(TMessage& Message) override;
    void GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

protected:
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

private:
    friend class TChartSeries;
    void CalcScales(const TRect& Plot, TCanvas* Canvas);
    void FullRange(double& XMin, double& XMax, double& YMin, double& YMax, bool& HaveData);
    void SetZoomRange(double XMin, double XMax, double YMin, double YMax, bool Animate);
    void DrawBack(TCanvas* Canvas, const TRect& Rect, const TChartPainter& P);
    void DrawTitle(TCanvas* Canvas, TChartTitle* T, TRect& Rect, bool Top);
    void DrawWalls(TCanvas* Canvas, const TChartPainter& P);
    void DrawAxes(TCanvas* Canvas, const TChartPainter& P, bool Labels);
    void DrawNoData(TCanvas* Canvas, const TRect& Area);
    void DrawLegend(TCanvas* Canvas, const TRect& Box);
    int LegendWidth(TCanvas* Canvas);
    void DrawZoomFrame();
    TColor Shown(TColor C) const;
    std::vector<TChartSeries*> ActiveSeries() const;

    std::unique_ptr<TChartTitle> title_, foot_;
    std::unique_ptr<TChartWall> backWall_, leftWall_, bottomWall_;
    std::unique_ptr<TChartGradient> gradient_;
    std::unique_ptr<TChartLegend> legend_;
    std::unique_ptr<TChartAxis> leftAxis_, bottomAxis_;
    std::vector<TChartSeries*> series_;
    bool view3D_ = true;
    int chart3DPercent_ = 15;
    bool monochrome_ = false;
    TBevelCut bevelInner_ = bvNone;
    TBevelCut bevelOuter_ = bvRaised;
    int bevelWidth_ = 1;
    std::string noDataText_;

    bool allowZoom_ = true;
    bool animatedZoom_ = false;
    int animatedZoomSteps_ = 8;
    bool zoomed_ = false;
    double zxMin_ = 0, zxMax_ = 1, zyMin_ = 0, zyMax_ = 1; // the zoomed range
    TRect plot_;
    TRect scaleArea_; // what the axis steps were fitted to in the last drawing
    TChartPainter last_; // mapping of the last drawing (mouse zoom works in it)
    bool dragging_ = false;
    TPoint dragFrom_, dragTo_;
    std::unique_ptr<TBitmap> buffer_;
};

class TChart : public TCustomChart {
    DECLARE_CLASS(TChart, TCustomChart)
public:
    explicit TChart(TComponent* AOwner) : TCustomChart(AOwner) {}
    static void Publish(TPublisher<TChart>&) {}
};

// The chart whose series read datasets (every chart here can; the class is what form data names).
class TDBChart : public TChart {
    DECLARE_CLASS(TDBChart, TChart)
public:
    explicit TDBChart(TComponent* AOwner) : TChart(AOwner) {}
    static void Publish(TPublisher<TDBChart>&) {}
};
