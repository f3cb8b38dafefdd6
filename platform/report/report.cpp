// TReport and its bands and band contents; printing pages through a print job.
#include "platform/report/report.h"

#include "platform/controls/dialogs.h"
#include "platform/controls/printers.h"
#include "platform/db/dataset.h"
#include "platform/report/report_preview.h"
#include "platform/report/report_progress.h"
#include "platform/rtl/clock.h"
#include "platform/rtl/scope_guard.h"

#include <algorithm>

IMPLEMENT_CLASS(TReportFrame)
IMPLEMENT_CLASS(TReportPageSettings)
IMPLEMENT_CLASS(TReport)
IMPLEMENT_CLASS(TReportBand)
IMPLEMENT_CLASS(TReportElement)
IMPLEMENT_CLASS(TReportLabel)
IMPLEMENT_CLASS(TReportDBText)
IMPLEMENT_CLASS(TReportSysData)
IMPLEMENT_CLASS(TReportShape)

TReportFontDef ReportFontOf(const TFont* Font)
{
    // Converts a font object into the layout's font record. The size in points comes from the
    // pixel height, so the same font measures alike whatever resolution it was made for.
    TReportFontDef s;
    s.Name = Font->Name();
    // A font that reports no resolution is taken as made for 96 pixels per inch, which also keeps
    // the division below away from zero.
    const int ppi = Font->PixelsPerInch() > 0 ? Font->PixelsPerInch() : 96;
    // A negative height is the character height and a positive one the whole cell, so the
    // magnitude is taken first. Example: height -13 at 96 ppi gives 13 * 72 / 96 = 9.75 pt.
    s.Size = std::abs(Font->Height()) * 72.0 / ppi;
    // Example: height 16 at 96 ppi gives 12 pt, cut to about 10.44 pt.
    if (Font->Height() > 0)
        s.Size *= 0.87; // a cell height: about 87 % of it is the character
    s.Bold = Font->Style().Contains(fsBold);
    s.Italic = Font->Style().Contains(fsItalic);
    s.Underline = Font->Style().Contains(fsUnderline);
    s.StrikeOut = Font->Style().Contains(fsStrikeOut);
    s.Color = Font->Color();
    return s;
}

// ---- TReportFrame, TReportPageSettings ---------------------------------------------------------------------

void TReportFrame::Publish(TPublisher<TReportFrame>& p)
{
    p.Boolean("DrawTop", &TReportFrame::DrawTop, &TReportFrame::SetDrawTop, false);
    p.Boolean("DrawBottom", &TReportFrame::DrawBottom, &TReportFrame::SetDrawBottom, false);
    p.Boolean("DrawLeft", &TReportFrame::DrawLeft, &TReportFrame::SetDrawLeft, false);
    p.Boolean("DrawRight", &TReportFrame::DrawRight, &TReportFrame::SetDrawRight, false);
    // Width is in 0.1 mm, and its setter turns zero or less into 1.
    p.Integer("Width", &TReportFrame::Width, &TReportFrame::SetWidth, 2);
    p.Color("Color", &TReportFrame::Color, &TReportFrame::SetColor, clBlack);
}

void TReportFrame::Assign(const TPersistent* Source)
{
    // Another frame is copied as one whole record; any other source goes to the base class.
    if (auto* f = dynamic_cast<const TReportFrame*>(Source)) {
        def_ = f->def_;
        return;
    }
    TPersistent::Assign(Source);
}

void TReportPageSettings::Publish(TPublisher<TReportPageSettings>& p)
{
    using P = TReportPageSettings;
    // Defaults are in 0.1 mm: A4 portrait, 210 by 297 mm, with 10 mm margins, one column and no
    // space between columns.
    p.Float("PaperWidth", &P::PaperWidth, &P::SetPaperWidth, 2100);
    p.Float("PaperHeight", &P::PaperHeight, &P::SetPaperHeight, 2970);
    p.Float("TopMargin", &P::TopMargin, &P::SetTopMargin, 100);
    p.Float("BottomMargin", &P::BottomMargin, &P::SetBottomMargin, 100);
    p.Float("LeftMargin", &P::LeftMargin, &P::SetLeftMargin, 100);
    p.Float("RightMargin", &P::RightMargin, &P::SetRightMargin, 100);
    p.Integer("Columns", &P::Columns, &P::SetColumns, 1);
    p.Float("ColumnSpace", &P::ColumnSpace, &P::SetColumnSpace, 0);
}

void TReportPageSettings::Assign(const TPersistent* Source)
{
    // Copies every field of another page settings object; any other source goes to the base class.
    if (auto* s = dynamic_cast<const TReportPageSettings*>(Source)) {
        paperWidth_ = s->paperWidth_;
        paperHeight_ = s->paperHeight_;
        topMargin_ = s->topMargin_;
        bottomMargin_ = s->bottomMargin_;
        leftMargin_ = s->leftMargin_;
        rightMargin_ = s->rightMargin_;
        columns_ = s->columns_;
        columnSpace_ = s->columnSpace_;
        return;
    }
    TPersistent::Assign(Source);
}

// ---- TReport -----------------------------------------------------------------------------------------------

TReport::TReport(TComponent* AOwner)
    : TComponent(AOwner), page_(std::make_unique<TReportPageSettings>()), font_(std::make_unique<TFont>()),
      frame_(std::make_unique<TReportFrame>())
{
    // The report's font is what every element with ParentFont on prints in.
    font_->SetName("Arial");
    font_->SetSize(10);
    font_->SetColor(clBlack);
}

TReport::~TReport()
{
    Destroying();
    for (TReportBand* band : bands_)
        band->SetReport(nullptr);
}

void TReport::Publish(TPublisher<TReport>& p)
{
    // Page, Font and Frame are objects the report owns, so they are published without setters.
    p.Component("DataSet", &TReport::DataSet, &TReport::SetDataSet);
    p.Object("Page", &TReport::Page);
    p.Enum("Units", &TReport::Units, &TReport::SetUnits, ruMM);
    p.Object("Font", &TReport::Font);
    p.Integer("Zoom", &TReport::Zoom, &TReport::SetZoom, 100);
    p.Boolean("PrintIfEmpty", &TReport::PrintIfEmpty, &TReport::SetPrintIfEmpty, true);
    p.Set("Options", &TReport::Options, &TReport::SetOptions, TReportOptions{roFirstPageHeader, roLastPageFooter});
    p.Object("Frame", &TReport::Frame);
    p.String("ReportTitle", &TReport::ReportTitle, &TReport::SetReportTitle);
    p.Event("OnPreview", &TReport::OnPreview);
}

void TReport::SetDataSet(TDataSet* Value)
{
    // Setting the same dataset again does nothing. Otherwise the free notification moves from the
    // old dataset to the new one, so Notification can clear the pointer when the dataset is
    // destroyed.
    if (dataSet_ == Value)
        return;
    if (dataSet_)
        dataSet_->RemoveFreeNotification(this);
    dataSet_ = Value;
    if (dataSet_)
        dataSet_->FreeNotification(this);
}

void TReport::Notification(TComponent* AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    // Only the report's own dataset is forgotten here; every other removal goes through the base
    // class alone.
    if (Operation == opRemove && AComponent == dataSet_)
        dataSet_ = nullptr;
}

void TReport::AddBand(TReportBand* Band)
{
    // A band already in the list is not added twice, so SetReport may call this repeatedly.
    if (std::find(bands_.begin(), bands_.end(), Band) == bands_.end())
        bands_.push_back(Band);
}

void TReport::RemoveBand(TReportBand* Band)
{
    // Removes every occurrence of the band; a band not in the list leaves it unchanged.
    std::erase(bands_, Band);
}

void TReport::GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root)
{
    // Only bands owned by Root are handed on; bands owned by another component are left to that
    // component.
    for (TReportBand* band : bands_)
        if (band->Owner() == Root)
            Proc(band);
}

TReportDef TReport::Def() const
{
    // Builds a plain copy of the report, and LayOutReport lays out only this copy.
    TReportDef s;
    s.PaperWidth = page_->PaperWidth();
    s.PaperHeight = page_->PaperHeight();
    s.TopMargin = page_->TopMargin();
    s.BottomMargin = page_->BottomMargin();
    s.LeftMargin = page_->LeftMargin();
    s.RightMargin = page_->RightMargin();
    s.Columns = page_->Columns();
    s.ColumnSpace = page_->ColumnSpace();
    s.PrintIfEmpty = printIfEmpty_;
    s.FirstPageHeader = options_.Contains(roFirstPageHeader);
    s.LastPageFooter = options_.Contains(roLastPageFooter);
    s.Frame = frame_->Def();
    // The print time is taken once here, so every date and time item of one layout shows the same
    // moment.
    s.PrintDate = Now();
    for (TReportBand* band : bands_) {
        TReportBandDef b;
        b.Type = band->BandType();
        // Band heights go to 0.1 mm through the report's units; elements convert their own
        // geometry in their Def.
        b.Height = ToTenths(band->Height());
        b.Frame = band->Frame()->Def();
        for (int i = 0; i < band->ElementCount(); ++i)
            b.Elements.push_back(band->Elements(i)->Def());
        s.Bands.push_back(std::move(b));
    }
    return s;
}

const TReportPages& TReport::Prepare()
{
    // A closed dataset is opened first. With no dataset, the layout runs without rows.
    if (dataSet_ && !dataSet_->Active())
        dataSet_->Open();
    // The system-font measurer is made on first use only, so one set earlier through SetMeasurer
    // is kept.
    if (!measurer_)
        measurer_ = std::make_shared<TGdiTextMeasurer>();
    // The new pages replace those of the last layout, and anyone still holding the old shared
    // pointer keeps those alive. The reference returned points into the object that pages_ now
    // holds.
    auto pages = std::make_shared<TReportPages>(LayOutReport(Def(), dataSet_, *measurer_));
    pages_ = pages;
    return *pages;
}

void TReport::Preview()
{
    // The report is laid out again on every call, so the preview shows the current rows.
    Prepare();
    // A handler takes over the showing entirely, and the built-in window is then not opened.
    if (OnPreview) {
        OnPreview(this);
        return;
    }
    ShowReportPreview(this);
}

namespace {

// The program's printer as a print job.
class TPrinterJob : public TReportPrintJob {
public:
    void BeginDoc(const std::string& Title) override
    {
        // The title is set before BeginDoc, so the job is queued under it.
        Printer()->SetTitle(Title);
        Printer()->BeginDoc();
    }
    void NewPage() override { Printer()->NewPage(); }
    HDC Handle() override { return Printer()->Handle(); }
    void EndDoc() override { Printer()->EndDoc(); }
    void Abort() override { Printer()->Abort(); }
    bool Printing() const override { return Printer()->Printing(); }
};

} // namespace

bool PrintReportPages(const TReportPages& Pages, TReportPrintJob& Job, const std::string& Title,
                      const TReportPrintPageEvent& OnPage)
{
    // With no pages, no document is begun, and the result is true, as for a finished print.
    if (Pages.Count() == 0)
        return true;
    Job.BeginDoc(Title);
    // Whatever fails between BeginDoc and a completed EndDoc throws the job away.
    struct AbortOnFailure {
        TReportPrintJob& job;
        ~AbortOnFailure()
        {
            // The guard runs on every way out, including a thrown error. It aborts only while the
            // job still reports that it is printing.
            if (job.Printing())
                job.Abort();
        }
    } guard{Job};
    for (int i = 0; i < Pages.Count(); ++i) {
        // Pages are reported 1-based, so the third of five gives OnPage(3, 5). A false answer
        // aborts the job and returns false before that page is drawn.
        if (OnPage && !OnPage(i + 1, Pages.Count())) {
            Job.Abort();
            return false;
        }
        // The first page is the one BeginDoc opened; NewPage starts only the second and later
        // pages.
        if (i > 0)
            Job.NewPage();
        // The handle is fetched for each page, since it stands for the page being printed, and the
        // transform is worked out from it.
        HDC dc = Job.Handle();
        DrawReportPage(dc, Pages, i, PrinterTransform(dc));
    }
    // EndDoc comes only after the last page has been drawn.
    Job.EndDoc();
    return true;
}

void TReport::Print()
{
    // Existing pages are printed as they are; a layout runs only when none exists yet.
    if (!pages_)
        Prepare();
    // An empty layout prints nothing and shows no progress window.
    if (pages_->Count() == 0)
        return;
    // The paper turned as the pages were laid out, whatever another print left the printer at.
    Printer()->SetOrientation(page_->PaperWidth() > page_->PaperHeight() ? poLandscape : poPortrait);
    TPrinterJob job;
    // The progress window has no owner, so the guard below finishes and frees it both on a normal
    // return and on an error.
    TReportPrintProgress* progress = NewForm<TReportPrintProgress>(nullptr);
    TScopeGuard freeProgress([progress] {
        progress->Finish();
        progress->Free();
    });
    // The window is told the page count first. Each page's callback then passes on the window's
    // answer about going on.
    progress->Start(pages_->Count());
    // An empty ReportTitle gives the job the component's name. The result is not used, so a
    // stopped print ends quietly.
    PrintReportPages(*pages_, job, reportTitle_.empty() ? Name() : reportTitle_,
                     [progress](int Page, int) { return progress->Page(Page); });
}

bool TReport::PrinterSetup()
{
    TPrinterSetupDialog dialog(nullptr);
    // A cancelled dialog changes nothing and returns false.
    if (!dialog.Execute())
        return false;
    // The paper turned in the dialog turns the report's pages: laid out again across the other side.
    const bool landscape = Printer()->Orientation() == poLandscape;
    // Paper counts as landscape when it is wider than tall. Example: with A4 at 2100 by 2970 and
    // landscape chosen, the two differ, so the sizes swap to 2970 by 2100 and the margins stay as
    // they were.
    if (landscape != (page_->PaperWidth() > page_->PaperHeight())) {
        const double width = page_->PaperWidth();
        page_->SetPaperWidth(page_->PaperHeight());
        page_->SetPaperHeight(width);
        // Pages are laid out again only if some were prepared; otherwise the next Prepare picks up
        // the new size.
        if (pages_)
            Prepare();
    }
    return true;
}

// ---- TReportBand -------------------------------------------------------------------------------------------

TReportBand::TReportBand(TComponent* AOwner) : TComponent(AOwner), frame_(std::make_unique<TReportFrame>()) {}

TReportBand::~TReportBand()
{
    Destroying();
    for (TReportElement* e : elements_)
        e->SetBand(nullptr);
    SetReport(nullptr);
}

void TReportBand::Publish(TPublisher<TReportBand>& p)
{
    p.Enum("BandType", &TReportBand::BandType, &TReportBand::SetBandType, rbDetail);
    p.Float("Height", &TReportBand::Height, &TReportBand::SetHeight, 0);
    p.Object("Frame", &TReportBand::Frame);
}

void TReportBand::SetReport(TReport* Value)
{
    // The same report again does nothing. The band leaves the old report's list before it joins
    // the new one, so it sits in at most one report's list.
    if (report_ == Value)
        return;
    if (report_)
        report_->RemoveBand(this);
    report_ = Value;
    if (report_)
        report_->AddBand(this);
}

TComponent* TReportBand::GetParentComponent() const
{
    return report_;
}

void TReportBand::SetParentComponent(TComponent* Value)
{
    // A parent that is not a report casts to null, which detaches the band.
    SetReport(dynamic_cast<TReport*>(Value));
}

void TReportBand::AddElement(TReportElement* Element)
{
    // Duplicates are skipped, so SetBand may add the same element again without harm.
    if (std::find(elements_.begin(), elements_.end(), Element) == elements_.end())
        elements_.push_back(Element);
}

void TReportBand::RemoveElement(TReportElement* Element)
{
    std::erase(elements_, Element);
}

void TReportBand::GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root)
{
    // As in the report, only elements owned by Root are handed on.
    for (TReportElement* e : elements_)
        if (e->Owner() == Root)
            Proc(e);
}

// ---- TReportElement and its kinds --------------------------------------------------------------------------

TReportElement::TReportElement(TComponent* AOwner) : TComponent(AOwner), font_(std::make_unique<TFont>())
{
    // The defaults are set before OnChange is hooked, so setting them does not turn ParentFont
    // off.
    font_->SetName("Arial");
    font_->SetSize(10);
    font_->SetColor(clBlack);
    // From here on, any change to the element's own font switches ParentFont off, and the element
    // then prints in that font.
    font_->OnChange = TNotifyEvent(this, &TReportElement::FontChanged);
}

TReportElement::~TReportElement()
{
    Destroying();
    SetBand(nullptr);
}

void TReportElement::Publish(TPublisher<TReportElement>& p)
{
    using E = TReportElement;
    p.Float("Left", &E::Left, &E::SetLeft, 0);
    p.Float("Top", &E::Top, &E::SetTop, 0);
    p.Float("Width", &E::Width, &E::SetWidth, 0);
    p.Float("Height", &E::Height, &E::SetHeight, 0);
    p.Enum("Alignment", &E::Alignment, &E::SetAlignment, taLeftJustify);
    p.Boolean("AlignToBand", &E::AlignToBand, &E::SetAlignToBand, false);
    p.Boolean("WordWrap", &E::WordWrap, &E::SetWordWrap, false);
    // The font is stored only while ParentFont is off, through StoreFont.
    p.Object("Font", &E::Font).Stored(&E::StoreFont);
    p.Boolean("ParentFont", &E::ParentFont, &E::SetParentFont, true);
}

void TReportElement::FontChanged(TObject*)
{
    parentFont_ = false;
}

void TReportElement::SetBand(TReportBand* Value)
{
    // Follows the same order as TReportBand::SetReport: the element leaves the old band's list,
    // then joins the new one.
    if (band_ == Value)
        return;
    if (band_)
        band_->RemoveElement(this);
    band_ = Value;
    if (band_)
        band_->AddElement(this);
}

void TReportElement::SetParentComponent(TComponent* Value)
{
    // A parent that is not a band detaches the element.
    SetBand(dynamic_cast<TReportBand*>(Value));
}

TBandElementDef TReportElement::Def() const
{
    // Geometry goes to 0.1 mm in the report's units. An element with no band, or whose band has no
    // report, is taken as in millimetres, so 12.5 becomes 125.
    const TReport* report = band_ ? band_->Report() : nullptr;
    auto tenths = [report](double v) { return report ? report->ToTenths(v) : v * 10.0; };
    TBandElementDef s;
    s.Left = tenths(left_);
    s.Top = tenths(top_);
    s.Width = tenths(width_);
    s.Height = tenths(height_);
    s.Alignment = alignment_;
    s.AlignToBand = alignToBand_;
    s.WordWrap = wordWrap_;
    // The report's font is used only while ParentFont is on and a report is reachable; otherwise
    // the element's own font is used.
    s.Font = ReportFontOf(parentFont_ && report ? report->Font() : font_.get());
    return s;
}

void TReportLabel::Publish(TPublisher<TReportLabel>& p)
{
    p.String("Caption", &TReportLabel::Caption, &TReportLabel::SetCaption);
}

TBandElementDef TReportLabel::Def() const
{
    // Each kind fills in the common geometry and font through the base Def, then sets its own kind
    // and data.
    TBandElementDef s = TReportElement::Def();
    s.Kind = TBandElementKind::Label;
    s.Text = caption_;
    return s;
}

void TReportDBText::Publish(TPublisher<TReportDBText>& p)
{
    p.String("DataField", &TReportDBText::DataField, &TReportDBText::SetDataField);
}

TBandElementDef TReportDBText::Def() const
{
    // The field is passed by name only; it is looked up in the dataset's current row during
    // layout.
    TBandElementDef s = TReportElement::Def();
    s.Kind = TBandElementKind::DBText;
    s.DataField = dataField_;
    return s;
}

void TReportSysData::Publish(TPublisher<TReportSysData>& p)
{
    p.Enum("Data", &TReportSysData::Data, &TReportSysData::SetData, sdDate);
    p.String("Text", &TReportSysData::Text, &TReportSysData::SetText);
}

TBandElementDef TReportSysData::Def() const
{
    TBandElementDef s = TReportElement::Def();
    s.Kind = TBandElementKind::SysData;
    // Only the type and the text before it are passed on; the value itself is made during layout
    // from the print time or the page number.
    s.Data = data_;
    s.Text = text_;
    return s;
}

TReportShape::TReportShape(TComponent* AOwner)
    : TReportElement(AOwner), pen_(std::make_unique<TPen>()), brush_(std::make_unique<TBrush>())
{
    // A pen of 2 (0.2 mm) and a clear brush make a new shape a thin, unfilled line.
    pen_->SetWidth(2);
    brush_->SetStyle(bsClear);
}

TReportShape::~TReportShape() = default;

void TReportShape::Publish(TPublisher<TReportShape>& p)
{
    p.Enum("Shape", &TReportShape::Shape, &TReportShape::SetShape, rsHorLine);
    p.Object("Pen", &TReportShape::Pen);
    p.Object("Brush", &TReportShape::Brush);
}

TBandElementDef TReportShape::Def() const
{
    TBandElementDef s = TReportElement::Def();
    s.Kind = TBandElementKind::Shape;
    s.Shape = shape_;
    s.PenWidth = pen_->Width();
    s.PenColor = pen_->Color();
    // Filled follows the brush style alone: any style other than bsClear fills with the brush
    // colour.
    s.Filled = brush_->Style() != bsClear;
    s.FillColor = brush_->Color();
    return s;
}
