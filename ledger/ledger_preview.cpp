// TFrmPrw: the ledger report's preview window and the pictures of its buttons.
#include "ledger/ledger_preview.h"

#include <memory>

#include "controls/lx/lx_gradient_caption.h"
#include "controls/lx/lx_speed_button.h"
#include "controls/zkv/ini_entry.h"
#include "platform/controls/application.h"
#include "platform/controls/extctrls.h"
#include "platform/controls/form_parts.h"
#include "platform/controls/messages.h"
#include "platform/db/dataset.h"
#include "platform/graphics/bitmap.h"
#include "platform/report/report.h"
#include "platform/report/report_preview.h"

IMPLEMENT_CLASS(TFrmPrw)

namespace {

// 16 x 16 pictures on olive, the colour the bottom-left pixel makes transparent.
std::unique_ptr<TBitmap> NewGlyph()
{
    auto bmp = std::make_unique<TBitmap>();
    bmp->SetSize(16, 16);
    TCanvas* c = bmp->Canvas();
    c->Brush()->SetColor(clOlive);
    c->FillRect(Rect(0, 0, 16, 16));
    c->Pen()->SetWidth(1);
    return bmp;
}

// A door standing open with an arrow leaving through it.
std::unique_ptr<TBitmap> CloseGlyph()
{
    auto bmp = NewGlyph();
    TCanvas* c = bmp->Canvas();
    c->Pen()->SetColor(clBlack);
    c->Brush()->SetColor(clWhite);
    c->Rectangle(2, 1, 11, 15); // the door frame
    c->Brush()->SetColor(TColor(0x2060A0)); // brown door leaf, opened inwards
    c->Polygon({Point(2, 1), Point(7, 3), Point(7, 15), Point(2, 14)});
    c->Pen()->SetColor(clGreen);
    c->Pen()->SetWidth(2);
    c->MoveTo(8, 8);
    c->LineTo(14, 8);
    c->Polyline({Point(11, 5), Point(14, 8), Point(11, 11)});
    return bmp;
}

// A printer with a sheet coming out of it.
void DrawPrinter(TCanvas* c)
{
    c->Pen()->SetColor(clBlack);
    c->Brush()->SetColor(clWhite);
    c->Rectangle(4, 1, 12, 7); // the sheet behind
    c->Brush()->SetColor(clSilver);
    c->Rectangle(1, 6, 15, 12); // the body
    c->Brush()->SetColor(clWhite);
    c->Rectangle(4, 10, 12, 15); // the printed sheet
    c->Pen()->SetColor(clGray);
    c->MoveTo(5, 12);
    c->LineTo(11, 12);
    c->SetPixel(13, 8, clLime); // the power light
}

std::unique_ptr<TBitmap> PrintGlyph()
{
    auto bmp = NewGlyph();
    DrawPrinter(bmp->Canvas());
    return bmp;
}

// The printer with a cog over its lower right corner.
std::unique_ptr<TBitmap> SetupGlyph()
{
    auto bmp = NewGlyph();
    TCanvas* c = bmp->Canvas();
    DrawPrinter(c);
    c->Pen()->SetColor(clNavy);
    c->Brush()->SetColor(clNavy);
    c->Rectangle(11, 6, 13, 16); // the teeth, upright and across
    c->Rectangle(7, 10, 16, 12);
    c->Rectangle(8, 7, 15, 15); // the wheel (teeth at the corners)
    c->Pen()->SetColor(clWhite);
    c->Brush()->SetColor(clWhite);
    c->Rectangle(10, 9, 13, 13); // the hole
    return bmp;
}

} // namespace

TFrmPrw::TFrmPrw(TComponent* AOwner) : TForm(AOwner)
{
    // The classes the form data names, linked in with the window.
    RegisterClasses({TPanel::StaticClass(), TLxSpeedButton::StaticClass(), TReportPreview::StaticClass(),
                     TLxGradientCaption::StaticClass()});
}

void TFrmPrw::Publish(TPublisher<TFrmPrw>& p)
{
    p.Method("ZavritClick", &TFrmPrw::ZavritClick);
    p.Method("TiskClick", &TFrmPrw::TiskClick);
    p.Method("NastaveniClick", &TFrmPrw::NastaveniClick);
    p.Method("FormClose", &TFrmPrw::FormClose);
    p.Method("FormDestroy", &TFrmPrw::FormDestroy);
}

void TFrmPrw::AfterConstruction()
{
    TForm::AfterConstruction();
    QRPreview1 = FindPart<TReportPreview>(this, "QRPreview1");
    auto* zavrit = FindPart<TLxSpeedButton>(this, "Zavrit");
    auto* tisk = FindPart<TLxSpeedButton>(this, "Tisk");
    auto* nastaveni = FindPart<TLxSpeedButton>(this, "Nastaveni");
    zavrit->SetGlyph(CloseGlyph().get());
    tisk->SetGlyph(PrintGlyph().get());
    nastaveni->SetGlyph(SetupGlyph().get());
    SetActiveControl(QRPreview1); // page keys go to the pages
    // The title bar as the main window's settings say.
    TCustomForm* main = Application()->MainForm();
    if (auto* settings = main ? dynamic_cast<TZKVINIEntry*>(main->FindComponent("INISet")) : nullptr)
        ApplyGradientCaptionSettings(this, settings->ReadBool("GradientCaption1"),
                                     settings->ReadInteger("GradientColor"));
}

void TFrmPrw::SetReport(TReport* Value)
{
    QRPreview1->SetReport(Value);
    QRPreview1->SetZoom(100);
    QRPreview1->SetPageNumber(1);
}

TReport* TFrmPrw::Report() const
{
    return QRPreview1->Report();
}

void TFrmPrw::AdoptReportForm(TComponent* ReportForm)
{
    if (!ReportForm || ReportForm->Owner() == this)
        return;
    if (TComponent* owner = ReportForm->Owner())
        owner->RemoveComponent(ReportForm);
    InsertComponent(ReportForm);
}

void TFrmPrw::ZavritClick(TObject*)
{
    Close();
}

void TFrmPrw::Dispatch(TMessage& Message)
{
    TForm::Dispatch(Message);
    if (Message.Msg == CM_DIALOGKEY && Message.Result == 0 && Message.WParam == VK_ESCAPE) {
        Message.Result = 1;
        ZavritClick(this);
    }
}

void TFrmPrw::TiskClick(TObject*)
{
    if (Report())
        Report()->Print();
}

void TFrmPrw::NastaveniClick(TObject*)
{
    // Paper turned there is laid out again: the pages shown are the ones that print.
    if (Report() && Report()->PrinterSetup())
        QRPreview1->SetPages(Report()->Pages());
}

void TFrmPrw::FormClose(TObject*, TCloseAction& Action)
{
    Action = caFree;
}

void TFrmPrw::FormDestroy(TObject*)
{
    if (TReport* report = Report())
        if (TDataSet* table = report->DataSet())
            table->Close();
}
