// The chart's series: their points, reading them from a dataset, and drawing the four kinds.
#include "platform/chart/chart_series.h"

#include "platform/chart/chart.h"
#include "platform/db/datasource.h"
#include "platform/db/fields.h"
#include "platform/rtl/scope_guard.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/sysutils.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <numeric>
#include <optional>

// ---- The data link ---------------------------------------------------------------------------------------
// Every change of the dataset only marks the series: it reads the rows again before it is next drawn or asked.
class TSeriesDataLink : public TDataLink {
public:
    explicit TSeriesDataLink(TChartSeries* Series) : series_(Series) {}

protected:
    void ActiveChanged() override { series_->DataChanged(); }
    void DataSetChanged() override { series_->DataChanged(); }
    void DataSetScrolled(int) override { series_->DataChanged(); }
    void LayoutChanged() override { series_->DataChanged(); }

private:
    TChartSeries* series_;
};

// ---- Value lists, marks, pointer ---------------------------------------------------------------------------
IMPLEMENT_CLASS(TChartValueList)
IMPLEMENT_CLASS(TSeriesMarks)
IMPLEMENT_CLASS(TSeriesPointer)

void TChartValueList::Publish(TPublisher<TChartValueList>& p)
{
    p.String("ValueSource", &TChartValueList::ValueSource, &TChartValueList::SetValueSource);
    p.Boolean("DateTime", &TChartValueList::DateTime, &TChartValueList::SetDateTime, false);
    p.Enum("Order", &TChartValueList::Order, &TChartValueList::SetOrder, loNone);
}

void TChartValueList::Assign(const TPersistent* Source)
{
    if (auto* s = dynamic_cast<const TChartValueList*>(Source)) {
        valueSource_ = s->valueSource_;
        dateTime_ = s->dateTime_;
        order_ = s->order_;
        if (owner_)
            owner_->DataChanged();
        return;
    }
    TPersistent::Assign(Source);
}

void TChartValueList::SetValueSource(const std::string& Value)
{
    if (valueSource_ == Value)
        return;
    valueSource_ = Value;
    if (owner_)
        owner_->DataChanged();
}

void TChartValueList::SetDateTime(bool Value)
{
    dateTime_ = Value;
    if (owner_)
        owner_->Changed();
}

void TChartValueList::SetOrder(TChartListOrder Value)
{
    if (order_ == Value)
        return;
    order_ = Value;
    if (owner_)
        owner_->DataChanged();
}

double TChartValueList::MinValue() const
{
    return values_.empty() ? 0 : *std::min_element(values_.begin(), values_.end());
}

double TChartValueList::MaxValue() const
{
    return values_.empty() ? 0 : *std::max_element(values_.begin(), values_.end());
}

double TChartValueList::Total() const
{
    return std::accumulate(values_.begin(), values_.end(), 0.0);
}

void TSeriesMarks::Publish(TPublisher<TSeriesMarks>& p)
{
    p.Boolean("Visible", &TSeriesMarks::Visible, &TSeriesMarks::SetVisible, false);
    p.Enum("Style", &TSeriesMarks::Style, &TSeriesMarks::SetStyle, smsLabel);
    p.Color("BackColor", &TSeriesMarks::BackColor, &TSeriesMarks::SetBackColor, clInfoBk);
}

void TSeriesMarks::Assign(const TPersistent* Source)
{
    if (auto* s = dynamic_cast<const TSeriesMarks*>(Source)) {
        visible_ = s->visible_;
        style_ = s->style_;
        backColor_ = s->backColor_;
        if (owner_)
            owner_->Changed();
        return;
    }
    TPersistent::Assign(Source);
}

void TSeriesMarks::SetVisible(bool Value)
{
    visible_ = Value;
    if (owner_)
        owner_->Changed();
}
void TSeriesMarks::SetStyle(TSeriesMarksStyle Value)
{
    style_ = Value;
    if (owner_)
        owner_->Changed();
}
void TSeriesMarks::SetBackColor(TColor Value)
{
    backColor_ = Value;
    if (owner_)
        owner_->Changed();
}

void TSeriesPointer::Publish(TPublisher<TSeriesPointer>& p)
{
    p.Boolean("Visible", &TSeriesPointer::Visible, &TSeriesPointer::SetVisible, true);
}

void TSeriesPointer::Assign(const TPersistent* Source)
{
    if (auto* s = dynamic_cast<const TSeriesPointer*>(Source)) {
        SetVisible(s->visible_);
        return;
    }
    TPersistent::Assign(Source);
}

void TSeriesPointer::SetVisible(bool Value)
{
    visible_ = Value;
    if (owner_)
        owner_->Changed();
}

// ---- TChartSeries ------------------------------------------------------------------------------------------
IMPLEMENT_CLASS(TChartSeries)

TChartSeries::TChartSeries(TComponent* AOwner)
    : TComponent(AOwner), marks_(std::make_unique<TSeriesMarks>(this)),
      xValues_(std::make_unique<TChartValueList>(this)), yValues_(std::make_unique<TChartValueList>(this)),
      link_(std::make_unique<TSeriesDataLink>(this))
{}

TChartSeries::~TChartSeries()
{
    Destroying();
    link_->SetDataSource(nullptr);
    if (chart_)
        chart_->RemoveSeries(this);
}

void TChartSeries::Publish(TPublisher<TChartSeries>& p)
{
    p.Boolean("Active", &TChartSeries::Active, &TChartSeries::SetActive, true);
    p.Color("SeriesColor", &TChartSeries::SeriesColor, &TChartSeries::SetSeriesColor, clRed);
    p.String("Title", &TChartSeries::Title, &TChartSeries::SetTitle);
    p.Object("Marks", &TChartSeries::Marks);
    p.Component("DataSource", &TChartSeries::DataSource, &TChartSeries::SetDataSource);
    p.String("XLabelsSource", &TChartSeries::XLabelsSource, &TChartSeries::SetXLabelsSource);
    p.Object("XValues", &TChartSeries::XValues);
    p.Object("YValues", &TChartSeries::YValues).stored = [](const TObject* o) {
        return dynamic_cast<const TPieSeries*>(o) == nullptr;
    };
    p.Component("ParentChart", &TChartSeries::ParentChart, &TChartSeries::SetParentChart).Stored(false);
}

void TChartSeries::SetParentChart(TCustomChart* Value)
{
    if (chart_ == Value)
        return;
    if (chart_)
        chart_->RemoveSeries(this);
    if (Value)
        Value->AddSeries(this);
}

TComponent* TChartSeries::GetParentComponent() const
{
    return chart_;
}

void TChartSeries::SetParentComponent(TComponent* Value)
{
    if (auto* chart = dynamic_cast<TCustomChart*>(Value))
        SetParentChart(chart);
}

void TChartSeries::SetActive(bool Value)
{
    if (active_ == Value)
        return;
    active_ = Value;
    Changed();
}

void TChartSeries::SetSeriesColor(TColor Value)
{
    color_ = Value;
    Changed();
}

void TChartSeries::SetTitle(const std::string& Value)
{
    title_ = Value;
    Changed();
}

void TChartSeries::SetDataSource(TComponent* Value)
{
    if (dataSource_ == Value)
        return;
    if (dataSource_)
        dataSource_->RemoveFreeNotification(this);
    dataSource_ = Value;
    if (Value)
        Value->FreeNotification(this);
    TDataSource* source = dynamic_cast<TDataSource*>(Value);
    if (auto* ds = dynamic_cast<TDataSet*>(Value)) {
        if (!ownSource_)
            ownSource_ = std::make_unique<TDataSource>(nullptr);
        ownSource_->SetDataSet(ds);
        source = ownSource_.get();
    } else if (ownSource_) {
        ownSource_->SetDataSet(nullptr);
    }
    link_->SetDataSource(source);
    if (!Value)
        Clear(); // the points came from the source that is gone
    DataChanged();
}

void TChartSeries::SetXLabelsSource(const std::string& Value)
{
    if (xLabelsSource_ == Value)
        return;
    xLabelsSource_ = Value;
    DataChanged();
}

void TChartSeries::Notification(TComponent* AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    if (Operation != opRemove)
        return;
    if (AComponent == dataSource_)
        SetDataSource(nullptr);
    if (AComponent == chart_)
        chart_ = nullptr;
}

void TChartSeries::Loaded()
{
    TComponent::Loaded();
    DataChanged();
}

void TChartSeries::Changed()
{
    if (chart_)
        chart_->Invalidate();
}

void TChartSeries::DataChanged()
{
    if (reading_)
        return;
    if (dataSource_)
        dirty_ = true;
    Changed();
}

int TChartSeries::Count() const
{
    // A data source switched to another dataset tells its links nothing: the series notices here.
    bool stale = dirty_ || link_->DataSet() != readFrom_;
    if (stale && !ComponentState().Contains(csLoading) && !ComponentState().Contains(csDestroying))
        const_cast<TChartSeries*>(this)->CheckDataSource();
    return yValues_->Count();
}

std::string TChartSeries::XLabel(int Index) const
{
    return Index >= 0 && Index < static_cast<int>(labels_.size()) ? labels_[static_cast<size_t>(Index)] : std::string();
}

int TChartSeries::Add(double Y, const std::string& Label)
{
    return AddXY(static_cast<double>(xValues_->Count()), Y, Label);
}

int TChartSeries::AddXY(double X, double Y, const std::string& Label)
{
    xValues_->values_.push_back(X);
    yValues_->values_.push_back(Y);
    labels_.push_back(Label);
    Changed();
    return yValues_->Count() - 1;
}

void TChartSeries::Clear()
{
    xValues_->values_.clear();
    yValues_->values_.clear();
    labels_.clear();
    Changed();
}

void TChartSeries::CheckDataSource()
{
    TDataSet* ds = link_->DataSet();
    if (!ds || !ds->Active()) {
        dirty_ = false;
        if (readFrom_ || dataSource_)
            Clear();
        readFrom_ = ds;
        return;
    }
    // A row being edited is read once it is posted (the post marks the series again).
    if (ds->State() != dsBrowse)
        return;
    ReadDataSet(ds);
    readFrom_ = ds;
    dirty_ = false;
}

namespace {

// A field's value as a number: dates as TDateTime days; false when the row has none.
bool FieldNumber(const TField* f, double& v)
{
    if (!f || f->IsNull())
        return false;
    try {
        switch (f->DataType()) {
            case ftDate:
            case ftTime:
            case ftDateTime:
                v = f->AsDateTime();
                break;
            default:
                v = f->AsFloat();
                break;
        }
    } catch (const Exception&) {
        return false; // text that is no number
    }
    return std::isfinite(v);
}

// Rectangles taken on the chart (mark boxes, bars), found through the columns of pixels they cover, so that
// placing many marks stays quick. Two rectangles meet also when they merely touch: a mark keeps a pixel free.
class TTakenRects {
public:
    void Add(const TRect& R, int Owner)
    {
        const int id = static_cast<int>(rects_.size());
        rects_.push_back({R, Owner});
        for (int b = Bucket(R.Left); b <= Bucket(R.Right); ++b) {
            if (static_cast<size_t>(b) >= buckets_.size())
                buckets_.resize(static_cast<size_t>(b) + 1);
            buckets_[static_cast<size_t>(b)].push_back(id);
        }
    }
    // The first rectangle that R meets, leaving out those of Owner.
    const TRect* Hit(const TRect& R, int Owner) const
    {
        for (int b = Bucket(R.Left - 1); b <= Bucket(R.Right + 1) && static_cast<size_t>(b) < buckets_.size(); ++b)
            for (int id : buckets_[static_cast<size_t>(b)]) {
                const auto& [r, owner] = rects_[static_cast<size_t>(id)];
                if (owner != Owner && R.Left <= r.Right && r.Left <= R.Right && R.Top <= r.Bottom && r.Top <= R.Bottom)
                    return &r;
            }
        return nullptr;
    }

private:
    static int Bucket(int X) { return std::max(0, X) / 32; }
    std::vector<std::pair<TRect, int>> rects_;
    std::vector<std::vector<int>> buckets_;
};

// Room for Box: moved the least to lie inside Area, then further from its point (Away < 0 up, > 0 down) past
// whatever it meets; when that way runs out of the area, the other way. Nothing when neither has room.
std::optional<TRect> FindRoom(TRect Box, int Away, const TRect& Area, const TTakenRects& Taken, int Owner)
{
    if (Box.Width() > Area.Width() || Box.Height() > Area.Height())
        return std::nullopt;
    const int shiftX = std::max(0, Area.Left - Box.Left) - std::max(0, Box.Right - Area.Right);
    const int shiftY = std::max(0, Area.Top - Box.Top) - std::max(0, Box.Bottom - Area.Bottom);
    Box = Rect(Box.Left + shiftX, Box.Top + shiftY, Box.Right + shiftX, Box.Bottom + shiftY);
    for (int way : {Away < 0 ? -1 : 1, Away < 0 ? 1 : -1}) {
        TRect b = Box;
        while (b.Top >= Area.Top && b.Bottom <= Area.Bottom) {
            const TRect* hit = Taken.Hit(b, Owner);
            if (!hit)
                return b;
            // Just past what it met: each step passes one rectangle, so the search ends.
            const int dy = way < 0 ? hit->Top - 1 - b.Bottom : hit->Bottom + 1 - b.Top;
            b.Top += dy;
            b.Bottom += dy;
        }
    }
    return std::nullopt;
}

// Text as a mark shows it in at most Width pixels: whole when it fits, else its first characters and "…";
// empty when not even one character and the ellipsis fit.
std::string ShortenToWidth(TCanvas* C, const std::string& Text, int Width)
{
    if (C->TextWidth(Text) <= Width)
        return Text;
    static const std::string ellipsis = "…";
    size_t lo = 0, hi = Utf8Length(Text); // lo characters fit with the ellipsis, hi do not
    while (hi - lo > 1) {
        const size_t mid = (lo + hi) / 2;
        if (C->TextWidth(TrimRight(Utf8Left(Text, mid)) + ellipsis) <= Width)
            lo = mid;
        else
            hi = mid;
    }
    const std::string head = TrimRight(Utf8Left(Text, lo));
    return head.empty() ? std::string() : head + ellipsis;
}

} // namespace

void TChartSeries::ReadDataSet(TDataSet* ds)
{
    // The rows are walked with the dataset's own cursor, its controls held still, and the current row restored.
    reading_ = true;
    TScopeGuard readingDone([this] { reading_ = false; });
    TDisableControlsGuard controls(ds);

    TField* xf = xValues_->ValueSource().empty() ? nullptr : ds->FindField(xValues_->ValueSource());
    TField* yf = yValues_->ValueSource().empty() ? nullptr : ds->FindField(yValues_->ValueSource());
    TField* lf = xLabelsSource_.empty() ? nullptr : ds->FindField(xLabelsSource_);
    std::vector<double> xs, ys;
    std::vector<std::string> labels;
    if (yf) {
        TBookmark here = ds->GetBookmark();
        for (ds->First(); !ds->Eof(); ds->Next()) {
            double y = 0, x = static_cast<double>(xs.size());
            if (!FieldNumber(yf, y))
                continue;
            if (xf && !FieldNumber(xf, x))
                continue; // a row without a place on the X axis
            xs.push_back(x);
            ys.push_back(y);
            labels.push_back(lf && !lf->IsNull() ? lf->AsString() : std::string());
        }
        if (here && ds->BookmarkValid(here))
            ds->GotoBookmark(here);
    }
    xValues_->values_ = std::move(xs);
    yValues_->values_ = std::move(ys);
    labels_ = std::move(labels);
    SortByX();
}

void TChartSeries::SortByX()
{
    TChartListOrder order = xValues_->Order();
    if (order == loNone)
        return;
    const auto& xs = xValues_->values_;
    std::vector<size_t> idx(xs.size());
    std::iota(idx.begin(), idx.end(), 0);
    std::stable_sort(idx.begin(), idx.end(),
                     [&](size_t a, size_t b) { return order == loAscending ? xs[a] < xs[b] : xs[a] > xs[b]; });
    std::vector<double> nx, ny;
    std::vector<std::string> nl;
    for (size_t i : idx) {
        nx.push_back(xs[i]);
        ny.push_back(yValues_->values_[i]);
        nl.push_back(labels_[i]);
    }
    xValues_->values_ = std::move(nx);
    yValues_->values_ = std::move(ny);
    labels_ = std::move(nl);
}

std::string TChartSeries::MarkText(int Index) const
{
    const double y = YValue(Index);
    // Each part only when the style shows it: the percentage takes a pass over all the values.
    auto value = [&] { return FormatAxisValue(chart_ ? chart_->LeftAxis()->AxisValuesFormat() : std::string(), y); };
    auto percent = [&] {
        double total = 0;
        for (double v : yValues_->values_)
            total += std::abs(v);
        return total > 0 ? FormatFloat("0.## %", std::abs(y) / total * 100) : std::string();
    };
    const std::string label = XLabel(Index);
    switch (marks_->Style()) {
        case smsValue:
            return value();
        case smsPercent:
            return percent();
        case smsLabel:
            return label.empty() ? value() : label;
        case smsLabelPercent:
            return label.empty() ? percent() : label + " " + percent();
        case smsLabelValue:
            return label.empty() ? value() : label + " " + value();
    }
    return value();
}

// Mark boxes above their points (below those of negative values), inside the plot; one that meets another mark
// or another point's bar moves further from its point, and one with no room there is shortened to its point's
// room. The leader lines are drawn first, so no line crosses a mark's text.
void TChartSeries::DrawMarks(TChartPainter& P, const std::vector<TPoint>& Anchors, const std::vector<TRect>& Obstacles,
                             int Room)
{
    marksShown_.clear();
    if (!marks_->Visible())
        return;
    TCanvas* c = P.Canvas;
    const TRect area = Rect(P.Plot.Left + 1, P.Plot.Top - P.DepthY + 1, P.Plot.Right + P.DepthX - 1, P.Plot.Bottom - 1);
    TTakenRects taken;
    for (size_t i = 0; i < Obstacles.size(); ++i)
        taken.Add(Obstacles[i], static_cast<int>(i));
    const int textH = c->TextHeight("Ág");
    // The widest a mark gets, and the narrowest worth showing.
    const int widest = std::max(60, area.Width() / 4);
    const int narrowest = c->TextWidth("W…") + 6;
    std::vector<TPoint> from;
    for (int i = 0; i < static_cast<int>(Anchors.size()); ++i) {
        const std::string text = MarkText(i);
        if (text.empty())
            continue;
        const TPoint a = Anchors[static_cast<size_t>(i)];
        const bool below = YValue(i) < 0;
        for (int width : {widest, std::max(narrowest, std::min(widest, Room - 2))}) {
            const std::string shown = ShortenToWidth(c, text, width - 6);
            if (shown.empty())
                continue;
            const int w = c->TextWidth(shown) + 6;
            const TRect want = below ? Bounds(a.X - w / 2, a.Y + 10, w, textH + 2)
                                     : Bounds(a.X - w / 2, a.Y - 10 - textH - 2, w, textH + 2);
            if (const std::optional<TRect> box = FindRoom(want, below ? 1 : -1, area, taken, i)) {
                taken.Add(*box, -1);
                marksShown_.push_back({i, *box, shown});
                from.push_back(a);
                break;
            }
        }
    }
    c->Pen()->SetColor(P.Color(clGray));
    c->Pen()->SetStyle(psSolid);
    c->Pen()->SetWidth(1);
    for (size_t k = 0; k < marksShown_.size(); ++k) {
        const TRect& box = marksShown_[k].Box;
        const TPoint a = from[k];
        // A mark that found room only on the other side of its point (a bar reaching the plot's edge) stands
        // at the bar's other end: a line would cross the bar.
        const bool below = YValue(marksShown_[k].Index) < 0;
        if (below ? box.Top < a.Y : box.Bottom > a.Y)
            continue;
        c->MoveTo(a.X, a.Y);
        c->LineTo(std::clamp(a.X, box.Left, box.Right - 1), a.Y < box.Top ? box.Top : box.Bottom - 1);
    }
    for (const TMarkShown& m : marksShown_) {
        c->Brush()->SetStyle(bsSolid);
        c->Brush()->SetColor(P.Color(marks_->BackColor()));
        c->Rectangle(m.Box);
        c->Brush()->SetStyle(bsClear);
        c->TextOut(m.Box.Left + 3, m.Box.Top + 1, m.Text);
    }
}

namespace {

TColor Blend(TColor A, TColor B, double t)
{
    auto a = static_cast<uint32_t>(ColorToRGB(A)), b = static_cast<uint32_t>(ColorToRGB(B));
    auto ch = [&](int s) {
        double va = (a >> s) & 0xFF, vb = (b >> s) & 0xFF;
        return static_cast<uint32_t>(std::lround(va + (vb - va) * t)) << s;
    };
    return static_cast<TColor>(ch(0) | ch(8) | ch(16));
}

} // namespace

// ---- Line --------------------------------------------------------------------------------------------------
IMPLEMENT_CLASS(TLineSeries)

TLineSeries::TLineSeries(TComponent* AOwner) : TChartSeries(AOwner), pointer_(std::make_unique<TSeriesPointer>(this)) {}

void TLineSeries::Publish(TPublisher<TLineSeries>& p)
{
    p.Object("Pointer", &TLineSeries::Pointer);
}

void TLineSeries::DrawSeries(TChartPainter& P)
{
    int n = Count();
    if (n == 0)
        return;
    std::vector<TPoint> pts;
    pts.reserve(static_cast<size_t>(std::min(n, 4 * std::max(P.Plot.Width(), 1) + 4)));
    // Many points on one pixel column draw as that column's first, lowest, highest and last point.
    bool thin = n > 4 * std::max(P.Plot.Width(), 1);
    for (int i = 0; i < n;) {
        TPoint first{P.XPos(XValue(i)), P.YPos(YValue(i))};
        if (!thin) {
            pts.push_back(first);
            ++i;
            continue;
        }
        TPoint lo = first, hi = first, last = first;
        int j = i + 1;
        for (; j < n; ++j) {
            TPoint q{P.XPos(XValue(j)), P.YPos(YValue(j))};
            if (q.X != first.X)
                break;
            if (q.Y < lo.Y)
                lo = q;
            if (q.Y > hi.Y)
                hi = q;
            last = q;
        }
        pts.push_back(first);
        pts.push_back(lo);
        pts.push_back(hi);
        pts.push_back(last);
        i = j;
    }
    TCanvas* c = P.Canvas;
    c->Pen()->SetStyle(psSolid);
    // A bold line while the points stand apart; a fine one (much faster to draw) for dense data.
    c->Pen()->SetWidth(n <= std::max(1, P.Plot.Width() / 4) ? 2 : 1);
    c->Pen()->SetColor(P.Ink(SeriesColor()));
    if (pts.size() > 1)
        c->Polyline(pts);
    c->Pen()->SetWidth(1);
    // Pointers only where they stand apart; denser points would merge into a band.
    if ((pointer_->Visible() && n <= std::max(1, P.Plot.Width() / 4)) || n == 1) {
        c->Brush()->SetStyle(bsSolid);
        c->Brush()->SetColor(P.Color(SeriesColor()));
        c->Pen()->SetColor(P.Color(clBlack));
        if (!thin)
            for (const TPoint& q : pts)
                c->Rectangle(q.X - 3, q.Y - 3, q.X + 4, q.Y + 4);
    }
    if (Marks()->Visible() && !thin)
        DrawMarks(P, pts);
}

// ---- Area --------------------------------------------------------------------------------------------------
IMPLEMENT_CLASS(TAreaSeries)

TAreaSeries::TAreaSeries(TComponent* AOwner) : TChartSeries(AOwner) {}

void TAreaSeries::Publish(TPublisher<TAreaSeries>& p)
{
    p.Enum("MultiArea", &TAreaSeries::MultiArea, &TAreaSeries::SetMultiArea, maNone);
}

void TAreaSeries::SetMultiArea(TMultiArea Value)
{
    multiArea_ = Value;
    Changed();
}

double TAreaSeries::BaseY(int Index) const
{
    if (multiArea_ != maStacked || !ParentChart())
        return 0;
    // The stacked area just before this one in the chart, if any, is what this one stands on.
    const TAreaSeries* below = nullptr;
    for (int i = 0; i < ParentChart()->SeriesCount(); ++i) {
        TChartSeries* s = ParentChart()->Series(i);
        if (s == this)
            break;
        if (auto* a = dynamic_cast<const TAreaSeries*>(s); a && a->Active() && a->MultiArea() == maStacked)
            below = a;
    }
    return below && Index < below->Count() ? below->StackedY(Index) : 0;
}

double TAreaSeries::StackedY(int Index) const
{
    return BaseY(Index) + YValue(Index);
}

void TAreaSeries::DrawSeries(TChartPainter& P)
{
    int n = Count();
    if (n == 0)
        return;
    std::vector<TPoint> top, poly;
    std::vector<int> source; // the point each outline vertex stands for
    bool dense = n > 2 * std::max(1, P.Plot.Width());
    for (int i = 0; i < n; ++i) {
        TPoint q{P.XPos(XValue(i)), P.YPos(StackedY(i))};
        // Many points on one pixel column: the column's highest and lowest make the outline.
        if (dense && !top.empty() && top.back().X == q.X) {
            if (top.size() >= 2 && top[top.size() - 2].X == q.X) {
                TPoint& lo = top[top.size() - 2];
                TPoint& hi = top.back();
                if (q.Y < std::min(lo.Y, hi.Y))
                    (lo.Y <= hi.Y ? lo : hi) = q;
                else if (q.Y > std::max(lo.Y, hi.Y))
                    (lo.Y >= hi.Y ? lo : hi) = q;
                continue;
            }
        }
        top.push_back(q);
        source.push_back(i);
    }
    if (n == 1) {
        // One point has no width: a narrow column shows it.
        TPoint q = top[0];
        top = {TPoint{q.X - 4, q.Y}, TPoint{q.X + 4, q.Y}};
    }
    poly = top;
    for (int i = static_cast<int>(top.size()) - 1; i >= 0; --i) {
        int src = n == 1 ? 0 : source[static_cast<size_t>(i)];
        poly.push_back(TPoint{top[static_cast<size_t>(i)].X, P.YPos(BaseY(src))});
    }
    TCanvas* c = P.Canvas;
    c->Pen()->SetStyle(psSolid);
    c->Pen()->SetWidth(1);
    TColor color = P.Color(SeriesColor());
    if (P.DepthX > 0) {
        // The area's top edge runs back into the depth.
        c->Brush()->SetStyle(bsSolid);
        c->Brush()->SetColor(P.Color(Blend(SeriesColor(), clBlack, 0.25)));
        c->Pen()->SetColor(P.Color(Blend(SeriesColor(), clBlack, 0.5)));
        for (size_t i = 0; i + 1 < top.size(); ++i)
            if (top[i].X != top[i + 1].X || i + 2 == top.size())
                c->Polygon({top[i], top[i + 1], TPoint{top[i + 1].X + P.DepthX, top[i + 1].Y - P.DepthY},
                            TPoint{top[i].X + P.DepthX, top[i].Y - P.DepthY}});
    }
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(color);
    c->Pen()->SetColor(P.Color(clBlack));
    c->Polygon(poly);
    if (Marks()->Visible() && !dense) {
        std::vector<TPoint> anchors;
        for (int i = 0; i < n; ++i)
            anchors.push_back(TPoint{P.XPos(XValue(i)), P.YPos(StackedY(i))});
        DrawMarks(P, anchors);
    }
}

// ---- Bar ---------------------------------------------------------------------------------------------------
IMPLEMENT_CLASS(TBarSeries)

TBarSeries::TBarSeries(TComponent* AOwner) : TChartSeries(AOwner) {}

void TBarSeries::Publish(TPublisher<TBarSeries>& p)
{
    p.Enum("BarStyle", &TBarSeries::BarStyle, &TBarSeries::SetBarStyle, bsRectangle);
    p.Integer("BarWidthPercent", &TBarSeries::BarWidthPercent, &TBarSeries::SetBarWidthPercent, 70);
}

void TBarSeries::SetBarStyle(TBarStyle Value)
{
    barStyle_ = Value;
    Changed();
}

void TBarSeries::SetBarWidthPercent(int Value)
{
    barWidthPercent_ = std::clamp(Value, 1, 100);
    Changed();
}

void TBarSeries::DrawSeries(TChartPainter& P)
{
    barRects_.clear();
    int n = Count();
    if (n == 0)
        return;
    int width = std::max(1, P.PointSpacing(*this) * barWidthPercent_ / 100);
    double zero = std::clamp(0.0, std::min(P.YMin, P.YMax), std::max(P.YMin, P.YMax));
    int base = P.YPos(zero);
    TCanvas* c = P.Canvas;
    c->Pen()->SetStyle(psSolid);
    c->Pen()->SetWidth(1);
    std::vector<TPoint> anchors;
    TColor color = P.Color(SeriesColor());
    TColor dark = P.Color(Blend(SeriesColor(), clBlack, 0.4));
    TColor light = P.Color(Blend(SeriesColor(), clWhite, 0.7));
    // The bars' sides and tops run back into the gap beside them, never over the next bar.
    int dx = std::min(P.DepthX * 2 / 3, std::max(0, P.PointSpacing(*this) - width - 2));
    int dy = P.DepthX > 0 ? dx * P.DepthY / P.DepthX : 0;
    if (n > std::max(1, P.Plot.Width())) {
        // More bars than pixels: each pixel column shows the span its bars cover, flat.
        c->Pen()->SetColor(color);
        int column = INT_MIN, lo = 0, hi = 0;
        auto flush = [&] {
            if (column != INT_MIN) {
                c->MoveTo(column, lo);
                c->LineTo(column, hi + 1);
            }
        };
        for (int i = 0; i < n; ++i) {
            int x = P.XPos(XValue(i)), top = P.YPos(YValue(i));
            if (x != column) {
                flush();
                column = x;
                lo = hi = base;
            }
            lo = std::min(lo, top);
            hi = std::max(hi, top);
        }
        flush();
        return;
    }
    for (int i = 0; i < n; ++i) {
        int x = P.XPos(XValue(i));
        int top = P.YPos(YValue(i));
        TRect r = Rect(x - width / 2, std::min(top, base), x - width / 2 + width, std::max(top, base));
        if (r.Bottom == r.Top)
            r.Bottom = r.Top + 1;
        anchors.push_back(YValue(i) < 0 ? TPoint{x, r.Bottom} : TPoint{x + dx / 2, r.Top - dy});
        barRects_.push_back(Rect(r.Left, r.Top - dy, r.Right + dx, r.Bottom));
        c->Brush()->SetStyle(bsSolid);
        if (dx > 0) {
            c->Pen()->SetColor(dark);
            c->Brush()->SetColor(dark);
            c->Polygon({TPoint{r.Right, r.Top}, TPoint{r.Right + dx, r.Top - dy}, TPoint{r.Right + dx, r.Bottom - dy},
                        TPoint{r.Right, r.Bottom}});
            c->Brush()->SetColor(light);
            c->Polygon({TPoint{r.Left, r.Top}, TPoint{r.Left + dx, r.Top - dy}, TPoint{r.Right + dx, r.Top - dy},
                        TPoint{r.Right, r.Top}});
        }
        if (barStyle_ == bsRectGradient && r.Height() > 1) {
            // From the series colour at the bar's foot to a light tone at its head.
            c->Brush()->SetStyle(bsSolid);
            for (int yy = r.Top; yy < r.Bottom; ++yy) {
                double t = static_cast<double>(r.Bottom - 1 - yy) / std::max(1, r.Height() - 1);
                c->Brush()->SetColor(P.Color(Blend(SeriesColor(), clWhite, 0.6 * t)));
                c->FillRect(Rect(r.Left, yy, r.Right, yy + 1));
            }
            c->Brush()->SetStyle(bsClear);
            c->Pen()->SetColor(P.Color(clBlack));
            c->Rectangle(r);
        } else {
            c->Brush()->SetStyle(bsSolid);
            c->Brush()->SetColor(color);
            c->Pen()->SetColor(P.Color(clBlack));
            c->Rectangle(r);
        }
    }
    DrawMarks(P, anchors, barRects_, P.PointSpacing(*this));
}

// ---- Pie ---------------------------------------------------------------------------------------------------
IMPLEMENT_CLASS(TPieSeries)

TPieSeries::TPieSeries(TComponent* AOwner) : TChartSeries(AOwner) {}

void TPieSeries::Publish(TPublisher<TPieSeries>& p)
{
    p.Object("PieValues", &TPieSeries::PieValues);
    p.Color("ShadowColor", &TPieSeries::ShadowColor, &TPieSeries::SetShadowColor, clGray);
}

void TPieSeries::SetShadowColor(TColor Value)
{
    shadowColor_ = Value;
    Changed();
}

TColor TPieSeries::SliceColor(int Index) const
{
    static const TColor palette[] = {clRed,  clGreen,  clYellow, clBlue,  clWhite,  clGray,   clFuchsia, clTeal,
                                     clNavy, clMaroon, clLime,   clOlive, clPurple, clSilver, clAqua,    clBlack};
    if (Index == 0)
        return SeriesColor();
    // The series colour takes the first slice; the palette skips it so neighbours never match.
    std::vector<TColor> rest;
    for (TColor c : palette)
        if (c != SeriesColor())
            rest.push_back(c);
    return rest[static_cast<size_t>(Index - 1) % rest.size()];
}

void TPieSeries::DrawSeries(TChartPainter& P)
{
    int n = Count();
    TCanvas* c = P.Canvas;
    int textH = c->TextHeight("Ág");
    // Room for the marks around the pie: the widest mark beside the rim (or a third of the width at most; a
    // longer mark is kept inside the plot below).
    int widest = 0;
    if (Marks()->Visible()) {
        // Of many slices only the largest have room for a mark (a column of rows on each side): only theirs
        // are measured.
        std::vector<int> shown(static_cast<size_t>(n));
        std::iota(shown.begin(), shown.end(), 0);
        const size_t rows = static_cast<size_t>(std::max(1, P.Plot.Height() / (textH + 4)));
        if (shown.size() > 2 * rows) {
            std::nth_element(shown.begin(), shown.begin() + static_cast<std::ptrdiff_t>(2 * rows), shown.end(),
                             [&](int a, int b) { return std::abs(YValue(a)) > std::abs(YValue(b)); });
            shown.resize(2 * rows);
        }
        for (int i : shown)
            widest = std::max(widest, c->TextWidth(MarkText(i)));
    }
    int marginX = Marks()->Visible() ? std::min(P.Plot.Width() / 3, widest + 14 + 6 + 8) : 8;
    int marginY = Marks()->Visible() ? 2 * textH + 8 : 8;
    int rx = std::max(4, std::min(P.Plot.Width() / 2 - marginX, (P.Plot.Height() / 2 - marginY) * 10 / 7));
    int depth = P.DepthY > 0 ? std::max(4, std::min(P.DepthY, rx / 4)) : 0;
    int ry = depth > 0 ? rx * 7 / 10 : rx;
    if (ry > P.Plot.Height() / 2 - marginY - depth / 2) {
        ry = std::max(4, P.Plot.Height() / 2 - marginY - depth / 2);
        if (depth == 0)
            rx = ry;
    }
    int cx = (P.Plot.Left + P.Plot.Right) / 2, cy = (P.Plot.Top + P.Plot.Bottom) / 2 - depth / 2;
    TRect disc = Rect(cx - rx, cy - ry, cx + rx, cy + ry);

    double total = 0;
    for (int i = 0; i < n; ++i)
        total += std::abs(YValue(i));
    c->Pen()->SetStyle(psSolid);
    c->Pen()->SetWidth(1);
    // The shadow under the pie.
    c->Pen()->SetColor(P.Color(shadowColor_));
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(P.Color(shadowColor_));
    c->Ellipse(disc.Left + 6, disc.Top + 6 + depth, disc.Right + 6, disc.Bottom + 6 + depth);
    if (!(total > 0) || !std::isfinite(total)) {
        // Nothing to share out: an empty disc.
        c->Brush()->SetColor(P.Color(clWhite));
        c->Pen()->SetColor(P.Color(clBlack));
        c->Ellipse(disc);
        return;
    }
    std::vector<TSlice> slices;
    double angle = 90; // degrees counter-clockwise from the right: the slices run clockwise from the top
    for (int i = 0; i < n; ++i) {
        double sweep = std::abs(YValue(i)) / total * 360;
        if (sweep <= 0)
            continue;
        slices.push_back({i, angle - sweep, angle});
        angle -= sweep;
    }
    // Pie draws a wedge whose two ends meet on the same pixel of the rim as the whole disc. So a slice less than
    // two pixels wide along the rim is drawn together with the thin slices next to it, in the colour of the
    // largest of them, once they are wide enough; the disc beneath takes the largest slice's colour, so what is
    // left out does not show the background. The marks still name every slice.
    const double pi = 3.14159265358979;
    const double minSweep = 2.0 / std::max(1, std::min(rx, ry)) * 180 / pi;
    std::vector<TSlice> wedges;
    TSlice run{-1, 0, 0};
    auto flush = [&] {
        if (run.index >= 0 && run.to - run.from >= minSweep)
            wedges.push_back(run);
        run.index = -1;
    };
    int largest = slices.front().index;
    for (const TSlice& sl : slices) {
        if (std::abs(YValue(sl.index)) > std::abs(YValue(largest)))
            largest = sl.index;
        if (sl.to - sl.from >= minSweep) {
            flush();
            wedges.push_back(sl);
            continue;
        }
        if (run.index < 0)
            run = sl;
        run.from = sl.from;
        if (std::abs(YValue(sl.index)) > std::abs(YValue(run.index)))
            run.index = sl.index;
        if (run.to - run.from >= minSweep)
            flush();
    }
    flush();
    // The wedges' ends on a circle well outside the disc, so that rounding moves them by no visible angle.
    const double reach = 4.0 * std::max({rx, ry, 250});
    auto radial = [&](const TRect& r, double deg) {
        double a = deg * pi / 180;
        int x = (r.Left + r.Right) / 2 + static_cast<int>(std::lround(std::cos(a) * reach));
        int y = (r.Top + r.Bottom) / 2 - static_cast<int>(std::lround(std::sin(a) * reach));
        return TPoint{x, y};
    };
    auto colourOf = [&](int index, bool darker) {
        const TColor col = SliceColor(index);
        return P.Color(darker ? Blend(col, clBlack, 0.35) : col);
    };
    auto drawDisc = [&](const TRect& r, bool darker) {
        c->Brush()->SetStyle(bsSolid);
        c->Brush()->SetColor(colourOf(largest, darker));
        c->Pen()->SetColor(darker ? colourOf(largest, darker) : P.Color(clBlack));
        c->Ellipse(r);
        if (wedges.size() < 2)
            return;
        for (const TSlice& w : wedges) {
            // The side shows only the front half: a wedge wholly in the back half is hidden by the top.
            const double from = w.from - 360 * std::floor(w.from / 360);
            if (darker && from + (w.to - w.from) <= 180)
                continue;
            c->Brush()->SetColor(colourOf(w.index, darker));
            c->Pen()->SetColor(darker ? colourOf(w.index, darker) : P.Color(clBlack));
            const TPoint p1 = radial(r, w.from), p2 = radial(r, w.to);
            c->Pie(r.Left, r.Top, r.Right, r.Bottom, p1.X, p1.Y, p2.X, p2.Y);
        }
    };
    for (int d = depth; d > 0; --d)
        drawDisc(Rect(disc.Left, disc.Top + d, disc.Right, disc.Bottom + d), true);
    drawDisc(disc, false);

    if (!Marks()->Visible())
        return;
    DrawPieMarks(P, slices, cx, cy, rx, ry, depth);
}

// How far right (Right) or left of the centre the pie reaches between the rows Y0 and Y1: its top at cy, its
// side down to cy + Depth, its shadow 6 pixels right and below.
int TPieSeries::PieReach(int Y0, int Y1, int Cy, int Rx, int Ry, int Depth, bool Right)
{
    auto half = [&](double centreY) {
        const double nearest = std::clamp(centreY, static_cast<double>(Y0), static_cast<double>(Y1));
        const double t = (nearest - centreY) / std::max(1, Ry);
        return std::abs(t) >= 1 ? -1.0 : Rx * std::sqrt(1 - t * t);
    };
    const double body = Y1 < Cy ? half(Cy) : Y0 > Cy + Depth ? half(Cy + Depth) : Rx;
    const double shadow = half(Cy + Depth + 6);
    const double reach = std::max(body, shadow < 0 ? -1.0 : shadow + (Right ? 6 : -6));
    return std::max(0, static_cast<int>(std::ceil(reach)));
}

// Marks in a column on each side of the pie, each as near its slice as the marks above it allow and close beside
// the rim, joined to its slice by a line; a mark wider than its side's room is shortened with "…". Only when a
// side has more marks than rows do the smallest slices' marks stay out.
void TPieSeries::DrawPieMarks(TChartPainter& P, const std::vector<TSlice>& Slices, int Cx, int Cy, int Rx, int Ry,
                              int Depth)
{
    TCanvas* c = P.Canvas;
    const int boxH = c->TextHeight("Ág") + 2, gap = 2;
    const TRect plot = Rect(P.Plot.Left + 1, P.Plot.Top + 1, P.Plot.Right - 1, P.Plot.Bottom - 1);
    struct TMark {
        int index;
        TPoint rim;
        int want; // the box's top nearest its slice
        int top = 0;
    };
    std::vector<TMark> sides[2]; // left, right
    for (const TSlice& s : Slices) {
        if (MarkText(s.index).empty())
            continue;
        const double mid = (s.from + s.to) / 2 * 3.14159265358979 / 180;
        const double ca = std::cos(mid), sa = std::sin(mid);
        // The front half's marks sit beside the pie's side.
        const int drop = sa < 0 ? static_cast<int>(std::lround(-sa * Depth)) : 0;
        const TPoint rim{Cx + static_cast<int>(std::lround(ca * Rx)),
                         Cy - static_cast<int>(std::lround(sa * Ry)) + drop};
        const int outY = Cy - static_cast<int>(std::lround(sa * (Ry + 14))) + drop;
        sides[ca >= 0 ? 1 : 0].push_back({s.index, rim, outY - boxH / 2});
    }
    const int rows = std::max(0, (plot.Height() + gap) / (boxH + gap));
    for (int side = 0; side < 2; ++side) {
        std::vector<TMark>& marks = sides[side];
        if (static_cast<int>(marks.size()) > rows) {
            std::stable_sort(marks.begin(), marks.end(), [&](const TMark& a, const TMark& b) {
                return std::abs(YValue(a.index)) > std::abs(YValue(b.index));
            });
            marks.resize(static_cast<size_t>(rows));
        }
        std::stable_sort(marks.begin(), marks.end(), [](const TMark& a, const TMark& b) { return a.want < b.want; });
        // Down from the top with no overlap, then up from the bottom so the last ones stay inside.
        int next = plot.Top;
        for (TMark& m : marks) {
            m.top = std::max(m.want, next);
            next = m.top + boxH + gap;
        }
        int limit = plot.Bottom;
        for (auto it = marks.rbegin(); it != marks.rend(); ++it) {
            it->top = std::min(it->top, limit - boxH);
            limit = it->top - gap;
        }
        for (const TMark& m : marks) {
            const bool right = side == 1;
            const int reach = PieReach(m.top, m.top + boxH, Cy, Rx, Ry, Depth, right);
            const int inner = right ? Cx + reach + 10 : Cx - reach - 10;
            const int room = right ? plot.Right - inner : inner - plot.Left;
            const std::string shown = ShortenToWidth(c, MarkText(m.index), room - 6);
            if (shown.empty())
                continue;
            const int w = c->TextWidth(shown) + 6;
            const TRect box =
                right ? Rect(inner, m.top, inner + w, m.top + boxH) : Rect(inner - w, m.top, inner, m.top + boxH);
            marksShown_.push_back({m.index, box, shown});
            c->Pen()->SetColor(P.Color(clBlack));
            c->MoveTo(m.rim.X, m.rim.Y);
            c->LineTo(right ? box.Left : box.Right - 1, (box.Top + box.Bottom) / 2);
        }
    }
    for (const TMarkShown& m : marksShown_) {
        c->Brush()->SetStyle(bsSolid);
        c->Brush()->SetColor(P.Color(Marks()->BackColor()));
        c->Pen()->SetColor(P.Color(clBlack));
        c->Rectangle(m.Box);
        c->Brush()->SetStyle(bsClear);
        c->TextOut(m.Box.Left + 3, m.Box.Top + 1, m.Text);
    }
}
