// The chart's series: the values they hold, how they read them from a dataset, and the line, area, bar and
// pie kinds that draw them.
#pragma once

#include "platform/classes/component.h"
#include "platform/classes/persistent.h"
#include "platform/classes/typinfo.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/colors.h"

#include <memory>
#include <string>
#include <vector>

class TCustomChart;
class TDataSet;
class TDataSource;
class TChartPainter;
class TSeriesDataLink;

enum TChartListOrder { loNone, loAscending, loDescending };
DECLARE_ENUM_NAMES(TChartListOrder, "loNone", "loAscending", "loDescending")

// One list of values of a series (the X or the Y values) and the dataset field it is read from.
class TChartValueList : public TPersistent {
    DECLARE_CLASS(TChartValueList, TPersistent)
public:
    TChartValueList() = default;
    explicit TChartValueList(class TChartSeries* Owner) : owner_(Owner) {}
    static void Publish(TPublisher<TChartValueList>& p);
    void Assign(const TPersistent* Source) override;

    // The field the values come from; empty: the row's position (X) or nothing (Y).
    const std::string& ValueSource() const { return valueSource_; }
    void SetValueSource(const std::string& Value);
    // The values are dates (TDateTime days): the axis labels them with its date format.
    bool DateTime() const { return dateTime_; }
    void SetDateTime(bool Value);
    TChartListOrder Order() const { return order_; }
    void SetOrder(TChartListOrder Value);

    int Count() const { return static_cast<int>(values_.size()); }
    double Value(int Index) const { return values_.at(static_cast<size_t>(Index)); }
    double operator[](int Index) const { return Value(Index); }
    // Smallest and largest value; 0 when empty.
    double MinValue() const;
    double MaxValue() const;
    double Total() const;

private:
    friend class TChartSeries;
    TChartSeries* owner_ = nullptr;
    std::string valueSource_;
    bool dateTime_ = false;
    TChartListOrder order_ = loNone;
    std::vector<double> values_;
};

enum TSeriesMarksStyle { smsValue, smsPercent, smsLabel, smsLabelPercent, smsLabelValue };
DECLARE_ENUM_NAMES(TSeriesMarksStyle, "smsValue", "smsPercent", "smsLabel", "smsLabelPercent", "smsLabelValue")

// The small boxes beside the points that say their value or label.
class TSeriesMarks : public TPersistent {
    DECLARE_CLASS(TSeriesMarks, TPersistent)
public:
    TSeriesMarks() = default;
    explicit TSeriesMarks(TChartSeries* Owner) : owner_(Owner) {}
    static void Publish(TPublisher<TSeriesMarks>& p);
    void Assign(const TPersistent* Source) override;

    bool Visible() const { return visible_; }
    void SetVisible(bool Value);
    TSeriesMarksStyle Style() const { return style_; }
    void SetStyle(TSeriesMarksStyle Value);
    TColor BackColor() const { return backColor_; }
    void SetBackColor(TColor Value);

private:
    TChartSeries* owner_ = nullptr;
    bool visible_ = false;
    TSeriesMarksStyle style_ = smsLabel;
    TColor backColor_ = clInfoBk;
};

// The small squares a line series can draw at its points.
class TSeriesPointer : public TPersistent {
    DECLARE_CLASS(TSeriesPointer, TPersistent)
public:
    TSeriesPointer() = default;
    explicit TSeriesPointer(TChartSeries* Owner) : owner_(Owner) {}
    static void Publish(TPublisher<TSeriesPointer>& p);
    void Assign(const TPersistent* Source) override;
    bool Visible() const { return visible_; }
    void SetVisible(bool Value);

private:
    TChartSeries* owner_ = nullptr;
    bool visible_ = true;
};

// A series: its points (X, Y, label; rows whose Y is empty are left out), read from the dataset behind
// DataSource (a dataset or a data source) whenever that dataset opens, closes, scrolls or changes, or set
// by Add/AddXY. The series belongs to the chart named by ParentChart and draws itself there while Active.
class TChartSeries : public TComponent {
    DECLARE_CLASS(TChartSeries, TComponent)
public:
    explicit TChartSeries(TComponent* AOwner);
    ~TChartSeries() override;
    static void Publish(TPublisher<TChartSeries>& p);

    TCustomChart* ParentChart() const { return chart_; }
    void SetParentChart(TCustomChart* Value);

    bool Active() const { return active_; }
    void SetActive(bool Value);
    TColor SeriesColor() const { return color_; }
    void SetSeriesColor(TColor Value);
    const std::string& Title() const { return title_; }
    void SetTitle(const std::string& Value);
    TSeriesMarks* Marks() const { return marks_.get(); }
    TChartValueList* XValues() const { return xValues_.get(); }
    TChartValueList* YValues() const { return yValues_.get(); }

    // A TDataSet or a TDataSource; switching it re-reads the points.
    TComponent* DataSource() const { return dataSource_; }
    void SetDataSource(TComponent* Value);
    // The text field the point labels come from (empty: no labels).
    const std::string& XLabelsSource() const { return xLabelsSource_; }
    void SetXLabelsSource(const std::string& Value);

    // ---- The points (what is drawn)
    int Count() const;
    double XValue(int Index) const { return XValues()->Value(Index); }
    double YValue(int Index) const { return YValues()->Value(Index); }
    std::string XLabel(int Index) const;
    // Adds a point at the next position (X = its index) or at X; returns its index.
    int Add(double Y, const std::string& Label = {});
    int AddXY(double X, double Y, const std::string& Label = {});
    void Clear();
    // Reads the dataset now (the chart does it before drawing when the data changed).
    void CheckDataSource();
    // The text a mark shows for a point.
    std::string MarkText(int Index) const;
    // A mark as the last drawing showed it: the point's index, its box (chart pixels) and its text, shortened
    // with "…" where the whole text had no room.
    struct TMarkShown {
        int Index;
        TRect Box;
        std::string Text;
    };
    const std::vector<TMarkShown>& MarksShown() const { return marksShown_; }

    // ---- Used by the chart
    // Bars and areas stand on zero: the value axis always shows it.
    virtual bool YFromZero() const { return false; }
    // A pie has no axes: it takes the whole plot area.
    virtual bool UsesAxes() const { return true; }
    // The Y value a point reaches when stacked on the series before it (areas).
    virtual double StackedY(int Index) const { return YValue(Index); }
    virtual void DrawSeries(TChartPainter& Painter) = 0;
    void DataChanged(); // the dataset moved or changed: re-read before the next drawing

    bool HasParent() const override { return true; }
    TComponent* GetParentComponent() const override;
    void SetParentComponent(TComponent* Value) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void Loaded() override;

    void Changed(); // repaint the chart

protected:
    // Marks beside their points: each stays inside the plot and clear of every other mark and of the Obstacles
    // but its own (Obstacles[i] belongs to point i: a bar); a mark without room is shortened to Room pixels
    // (the width a point has), and left out only when even that finds none.
    void DrawMarks(TChartPainter& Painter, const std::vector<TPoint>& Anchors, const std::vector<TRect>& Obstacles = {},
                   int Room = 0);
    std::vector<TMarkShown> marksShown_;

private:
    friend class TCustomChart;
    void ReadDataSet(TDataSet* DataSet);
    void SortByX();

    TCustomChart* chart_ = nullptr;
    bool active_ = true;
    TColor color_ = clRed;
    std::string title_;
    std::unique_ptr<TSeriesMarks> marks_;
    std::unique_ptr<TChartValueList> xValues_, yValues_;
    std::vector<std::string> labels_;
    TComponent* dataSource_ = nullptr;
    std::unique_ptr<TDataSource> ownSource_; // when DataSource is a dataset
    std::unique_ptr<TSeriesDataLink> link_;
    std::string xLabelsSource_;
    TDataSet* readFrom_ = nullptr; // compared only: which dataset the points were read from
    bool dirty_ = false;
    bool reading_ = false;
};

class TLineSeries : public TChartSeries {
    DECLARE_CLASS(TLineSeries, TChartSeries)
public:
    explicit TLineSeries(TComponent* AOwner);
    static void Publish(TPublisher<TLineSeries>& p);
    TSeriesPointer* Pointer() const { return pointer_.get(); }
    void DrawSeries(TChartPainter& Painter) override;

private:
    std::unique_ptr<TSeriesPointer> pointer_;
};

enum TMultiArea { maNone, maStacked };
DECLARE_ENUM_NAMES(TMultiArea, "maNone", "maStacked")

// An area: filled down to zero; stacked areas of one chart stand on the active stacked areas before them.
class TAreaSeries : public TChartSeries {
    DECLARE_CLASS(TAreaSeries, TChartSeries)
public:
    explicit TAreaSeries(TComponent* AOwner);
    static void Publish(TPublisher<TAreaSeries>& p);
    TMultiArea MultiArea() const { return multiArea_; }
    void SetMultiArea(TMultiArea Value);
    bool YFromZero() const override { return true; }
    double StackedY(int Index) const override;
    // What this area stands on at a point.
    double BaseY(int Index) const;
    void DrawSeries(TChartPainter& Painter) override;

private:
    TMultiArea multiArea_ = maNone;
};

enum TBarStyle { bsRectangle, bsRectGradient };
DECLARE_ENUM_NAMES(TBarStyle, "bsRectangle", "bsRectGradient")

class TBarSeries : public TChartSeries {
    DECLARE_CLASS(TBarSeries, TChartSeries)
public:
    explicit TBarSeries(TComponent* AOwner);
    static void Publish(TPublisher<TBarSeries>& p);
    TBarStyle BarStyle() const { return barStyle_; }
    void SetBarStyle(TBarStyle Value);
    // The bar's width as a part of the room each point has, 1..100.
    int BarWidthPercent() const { return barWidthPercent_; }
    void SetBarWidthPercent(int Value);
    bool YFromZero() const override { return true; }
    void DrawSeries(TChartPainter& Painter) override;
    // The bars of the last drawing, each with its 3D top and side, in the order of the points.
    const std::vector<TRect>& BarRects() const { return barRects_; }

private:
    std::vector<TRect> barRects_;
    TBarStyle barStyle_ = bsRectangle;
    int barWidthPercent_ = 70;
};

// A pie: one slice per point, sized by the value's magnitude (an expense makes a slice as an income does; its
// mark keeps the sign). Points of value zero have no slice.
class TPieSeries : public TChartSeries {
    DECLARE_CLASS(TPieSeries, TChartSeries)
public:
    explicit TPieSeries(TComponent* AOwner);
    static void Publish(TPublisher<TPieSeries>& p);
    TChartValueList* PieValues() const { return YValues(); }
    TColor ShadowColor() const { return shadowColor_; }
    void SetShadowColor(TColor Value);
    bool UsesAxes() const override { return false; }
    // The colour of slice Index (the series colour for the first, then a fixed palette).
    TColor SliceColor(int Index) const;
    void DrawSeries(TChartPainter& Painter) override;

private:
    struct TSlice {
        int index;
        double from, to; // degrees counter-clockwise from the right
    };
    static int PieReach(int Y0, int Y1, int Cy, int Rx, int Ry, int Depth, bool Right);
    void DrawPieMarks(TChartPainter& P, const std::vector<TSlice>& Slices, int Cx, int Cy, int Rx, int Ry, int Depth);

    TColor shadowColor_ = clGray;
};
