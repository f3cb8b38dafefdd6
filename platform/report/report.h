// TReport: a banded report over a dataset, as a component of a form's data. Bands (TReportBand) hold what
// they print (TReportLabel, TReportDBText, TReportSysData, TReportShape). Prepare lays the report out once
// into pages of the page model; the preview and the printer draw those same pages.
#pragma once

#include "platform/classes/component.h"
#include "platform/classes/events.h"
#include "platform/classes/typinfo.h"
#include "platform/graphics/gdi_objects.h"
#include "platform/report/report_layout.h"
#include "platform/report/report_render.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TDataSet;
class TReport;
class TReportBand;

enum TReportUnits { ruMM, ruInches };
enum TReportOption { roFirstPageHeader, roLastPageFooter };
using TReportOptions = TSet<TReportOption>;
DECLARE_ENUM_NAMES(TReportUnits, "ruMM", "ruInches")
DECLARE_ENUM_NAMES(TReportOption, "roFirstPageHeader", "roLastPageFooter")

// Lines around a band, or around the printable area of each page of a report.
class TReportFrame : public TPersistent {
    DECLARE_CLASS(TReportFrame, TPersistent)
public:
    static void Publish(TPublisher<TReportFrame>& p);
    void Assign(const TPersistent* Source) override;

    bool DrawTop() const { return def_.DrawTop; }
    void SetDrawTop(bool Value) { def_.DrawTop = Value; }
    bool DrawBottom() const { return def_.DrawBottom; }
    void SetDrawBottom(bool Value) { def_.DrawBottom = Value; }
    bool DrawLeft() const { return def_.DrawLeft; }
    void SetDrawLeft(bool Value) { def_.DrawLeft = Value; }
    bool DrawRight() const { return def_.DrawRight; }
    void SetDrawRight(bool Value) { def_.DrawRight = Value; }
    int Width() const { return static_cast<int>(def_.Width); } // 0.1 mm
    void SetWidth(int Value) { def_.Width = Value > 0 ? Value : 1; }
    TColor Color() const { return def_.Color; }
    void SetColor(TColor Value) { def_.Color = Value; }
    const TReportFrameDef& Def() const { return def_; }

private:
    TReportFrameDef def_;
};

// Paper size, margins and columns in 0.1 mm (A4 portrait with 10 mm margins unless set otherwise).
class TReportPageSettings : public TPersistent {
    DECLARE_CLASS(TReportPageSettings, TPersistent)
public:
    static void Publish(TPublisher<TReportPageSettings>& p);
    void Assign(const TPersistent* Source) override;

    double PaperWidth() const { return paperWidth_; }
    void SetPaperWidth(double Value) { paperWidth_ = Value; }
    double PaperHeight() const { return paperHeight_; }
    void SetPaperHeight(double Value) { paperHeight_ = Value; }
    double TopMargin() const { return topMargin_; }
    void SetTopMargin(double Value) { topMargin_ = Value; }
    double BottomMargin() const { return bottomMargin_; }
    void SetBottomMargin(double Value) { bottomMargin_ = Value; }
    double LeftMargin() const { return leftMargin_; }
    void SetLeftMargin(double Value) { leftMargin_ = Value; }
    double RightMargin() const { return rightMargin_; }
    void SetRightMargin(double Value) { rightMargin_ = Value; }
    int Columns() const { return columns_; }
    void SetColumns(int Value) { columns_ = Value < 1 ? 1 : Value; }
    double ColumnSpace() const { return columnSpace_; }
    void SetColumnSpace(double Value) { columnSpace_ = Value; }

private:
    double paperWidth_ = 2100;
    double paperHeight_ = 2970;
    double topMargin_ = 100;
    double bottomMargin_ = 100;
    double leftMargin_ = 100;
    double rightMargin_ = 100;
    int columns_ = 1;
    double columnSpace_ = 0;
};

class TReport : public TComponent {
    DECLARE_CLASS(TReport, TComponent)
public:
    explicit TReport(TComponent* AOwner);
    ~TReport() override;
    static void Publish(TPublisher<TReport>& p);

    TDataSet* DataSet() const { return dataSet_; }
    void SetDataSet(TDataSet* Value);
    TReportPageSettings* Page() const { return page_.get(); }
    // The unit of band heights and of the places and sizes of what bands print.
    TReportUnits Units() const { return units_; }
    void SetUnits(TReportUnits Value) { units_ = Value; }
    // The font of everything printed whose ParentFont is on.
    TFont* Font() const { return font_.get(); }
    int Zoom() const { return zoom_; } // the preview's zoom in per cent
    void SetZoom(int Value) { zoom_ = Value < 10 ? 10 : Value > 400 ? 400 : Value; }
    bool PrintIfEmpty() const { return printIfEmpty_; }
    void SetPrintIfEmpty(bool Value) { printIfEmpty_ = Value; }
    TReportOptions Options() const { return options_; }
    void SetOptions(TReportOptions Value) { options_ = Value; }
    TReportFrame* Frame() const { return frame_.get(); }
    // The print job's name in the printer's queue.
    const std::string& ReportTitle() const { return reportTitle_; }
    void SetReportTitle(const std::string& Value) { reportTitle_ = Value; }

    // Runs instead of the built-in preview window: the handler shows the pages in a preview control of its
    // own form (TReportPreview::SetReport).
    TNotifyEvent OnPreview;

    int BandCount() const { return static_cast<int>(bands_.size()); }
    TReportBand* Bands(int Index) const { return bands_.at(Index); }

    // Lays the report out from the dataset's first row (the pages of a former layout are dropped) and
    // returns the pages. The dataset is opened when it is closed.
    const TReportPages& Prepare();
    // The pages of the last layout (none before the first).
    std::shared_ptr<const TReportPages> Pages() const { return pages_; }
    // The report as plain layout data: what Prepare lays out.
    TReportDef Def() const;
    // Prepares and shows the preview: OnPreview, or the built-in window, which is not modal.
    void Preview();
    // Prepares when nothing is prepared yet and prints every page on the chosen printer, its paper turned as
    // the report's; no pages print nothing. A window shows the page going out, and its "Zrušit" throws the
    // job away (nothing prints, no error). A job that fails raises EPrinter after the job has been thrown
    // away; without a printer EPrinter says so.
    void Print();
    // The printer setup dialog; true when the user confirmed it. Paper turned there turns the report's paper
    // (its width and height trade places, the margins stay) and lays prepared pages out again.
    bool PrinterSetup();
    // The measure of text for layouts (the system's fonts by default); a test may set its own.
    void SetMeasurer(std::shared_ptr<TTextMeasurer> Value) { measurer_ = std::move(Value); }

    // Units to 0.1 mm.
    double ToTenths(double Value) const { return Value * (units_ == ruInches ? 254.0 : 10.0); }

    void AddBand(TReportBand* Band);
    void RemoveBand(TReportBand* Band);
    void GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root) override;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    TDataSet* dataSet_ = nullptr;
    std::unique_ptr<TReportPageSettings> page_;
    TReportUnits units_ = ruMM;
    std::unique_ptr<TFont> font_;
    int zoom_ = 100;
    bool printIfEmpty_ = true;
    TReportOptions options_{roFirstPageHeader, roLastPageFooter};
    std::unique_ptr<TReportFrame> frame_;
    std::string reportTitle_;
    std::vector<TReportBand*> bands_;
    std::shared_ptr<const TReportPages> pages_;
    std::shared_ptr<TTextMeasurer> measurer_;
};

class TReportElement;

class TReportBand : public TComponent {
    DECLARE_CLASS(TReportBand, TComponent)
public:
    explicit TReportBand(TComponent* AOwner);
    ~TReportBand() override;
    static void Publish(TPublisher<TReportBand>& p);

    TReport* Report() const { return report_; }
    void SetReport(TReport* Value);
    TReportBandType BandType() const { return bandType_; }
    void SetBandType(TReportBandType Value) { bandType_ = Value; }
    double Height() const { return height_; } // in the report's units
    void SetHeight(double Value) { height_ = Value < 0 ? 0 : Value; }
    TReportFrame* Frame() const { return frame_.get(); }

    int ElementCount() const { return static_cast<int>(elements_.size()); }
    TReportElement* Elements(int Index) const { return elements_.at(Index); }
    void AddElement(TReportElement* Element);
    void RemoveElement(TReportElement* Element);

    bool HasParent() const override { return true; }
    TComponent* GetParentComponent() const override;
    void SetParentComponent(TComponent* Value) override;
    void GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root) override;

private:
    TReport* report_ = nullptr;
    TReportBandType bandType_ = rbDetail;
    double height_ = 0;
    std::unique_ptr<TReportFrame> frame_;
    std::vector<TReportElement*> elements_;
};

// What a band prints, placed in the report's units from the band's top left corner.
class TReportElement : public TComponent {
    DECLARE_CLASS(TReportElement, TComponent)
public:
    explicit TReportElement(TComponent* AOwner);
    ~TReportElement() override;
    static void Publish(TPublisher<TReportElement>& p);

    TReportBand* Band() const { return band_; }
    void SetBand(TReportBand* Value);
    double Left() const { return left_; }
    void SetLeft(double Value) { left_ = Value; }
    double Top() const { return top_; }
    void SetTop(double Value) { top_ = Value; }
    double Width() const { return width_; }
    void SetWidth(double Value) { width_ = Value < 0 ? 0 : Value; }
    double Height() const { return height_; }
    void SetHeight(double Value) { height_ = Value < 0 ? 0 : Value; }
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment Value) { alignment_ = Value; }
    bool AlignToBand() const { return alignToBand_; }
    void SetAlignToBand(bool Value) { alignToBand_ = Value; }
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool Value) { wordWrap_ = Value; }
    // The element's own font once it is set; the report's while ParentFont is on.
    TFont* Font() const { return font_.get(); }
    bool ParentFont() const { return parentFont_; }
    void SetParentFont(bool Value) { parentFont_ = Value; }

    // The element as layout data, geometry in 0.1 mm.
    virtual TBandElementDef Def() const;

    bool HasParent() const override { return true; }
    TComponent* GetParentComponent() const override { return band_; }
    void SetParentComponent(TComponent* Value) override;

protected:
    bool StoreFont() const { return !parentFont_; }

private:
    void FontChanged(TObject* Sender);

    TReportBand* band_ = nullptr;
    double left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    TAlignment alignment_ = taLeftJustify;
    bool alignToBand_ = false;
    bool wordWrap_ = false;
    std::unique_ptr<TFont> font_;
    bool parentFont_ = true;
};

// A fixed text.
class TReportLabel : public TReportElement {
    DECLARE_CLASS(TReportLabel, TReportElement)
public:
    using TReportElement::TReportElement;
    static void Publish(TPublisher<TReportLabel>& p);
    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& Value) { caption_ = Value; }
    TBandElementDef Def() const override;

private:
    std::string caption_;
};

// The display text of a field of the report's dataset in the row being printed ("1 500,00 Kč").
class TReportDBText : public TReportElement {
    DECLARE_CLASS(TReportDBText, TReportElement)
public:
    using TReportElement::TReportElement;
    static void Publish(TPublisher<TReportDBText>& p);
    const std::string& DataField() const { return dataField_; }
    void SetDataField(const std::string& Value) { dataField_ = Value; }
    TBandElementDef Def() const override;

private:
    std::string dataField_;
};

// A value of the print: the date, the time, the page number; Text stands before it ("Strana ").
class TReportSysData : public TReportElement {
    DECLARE_CLASS(TReportSysData, TReportElement)
public:
    using TReportElement::TReportElement;
    static void Publish(TPublisher<TReportSysData>& p);
    TReportSysDataType Data() const { return data_; }
    void SetData(TReportSysDataType Value) { data_ = Value; }
    const std::string& Text() const { return text_; }
    void SetText(const std::string& Value) { text_ = Value; }
    TBandElementDef Def() const override;

private:
    TReportSysDataType data_ = sdDate;
    std::string text_;
};

// A line or a shape: Pen.Width in 0.1 mm; the brush fills a rectangle or an ellipse unless it is bsClear.
class TReportShape : public TReportElement {
    DECLARE_CLASS(TReportShape, TReportElement)
public:
    explicit TReportShape(TComponent* AOwner);
    ~TReportShape() override;
    static void Publish(TPublisher<TReportShape>& p);
    TReportShapeType Shape() const { return shape_; }
    void SetShape(TReportShapeType Value) { shape_ = Value; }
    TPen* Pen() const { return pen_.get(); }
    TBrush* Brush() const { return brush_.get(); }
    TBandElementDef Def() const override;

private:
    TReportShapeType shape_ = rsHorLine;
    std::unique_ptr<TPen> pen_;
    std::unique_ptr<TBrush> brush_;
};

// A print job the pages go to: the printer, or a test's device.
class TReportPrintJob {
public:
    virtual ~TReportPrintJob() = default;
    virtual void BeginDoc(const std::string& Title) = 0;
    virtual void NewPage() = 0; // between pages
    virtual HDC Handle() = 0; // the page being printed
    virtual void EndDoc() = 0;
    virtual void Abort() = 0;
    virtual bool Printing() const = 0;
};

// Told before each page is drawn (1-based, of Count); false stops the print.
using TReportPrintPageEvent = std::function<bool(int Page, int Count)>;

// Prints every page into Job; a failure on the way aborts the job and is raised again. OnPage returning false
// aborts the job too, quietly: false is returned and nothing is printed.
bool PrintReportPages(const TReportPages& Pages, TReportPrintJob& Job, const std::string& Title,
                      const TReportPrintPageEvent& OnPage = nullptr);

// A report font from a font object (its size in points, whatever resolution it was made for).
TReportFontDef ReportFontOf(const TFont* Font);
