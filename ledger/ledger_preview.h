// TFrmPrw: the preview window of the ledger report, with "Zavřít", "Tisk" and "Nastavení tisku" over the
// pages. Not modal; it frees itself when closed and takes the report form down with it.
#pragma once

#include "platform/controls/forms.h"

class TReport;
class TReportPreview;

class TFrmPrw : public TForm {
    DECLARE_CLASS(TFrmPrw, TForm)
public:
    explicit TFrmPrw(TComponent* AOwner);
    static void Publish(TPublisher<TFrmPrw>& p);
    void AfterConstruction() override;

    // Shows the report's pages (laid out now when it has none) and prints through the report.
    void SetReport(TReport* Value);
    TReport* Report() const;
    TReportPreview* QRPreview1 = nullptr;

    // Makes this window the owner of the report's form, so the form and its table go when it goes.
    void AdoptReportForm(TComponent* ReportForm);

    void ZavritClick(TObject* Sender); // "Zavřít"
    void TiskClick(TObject* Sender); // "Tisk"
    void NastaveniClick(TObject* Sender); // "Nastavení tisku"
    void FormClose(TObject* Sender, TCloseAction& Action);
    void FormDestroy(TObject* Sender); // closes the report's table

protected:
    // Esc is "Zavřít": the speed button takes no key itself.
    void Dispatch(TMessage& Message) override;
};
