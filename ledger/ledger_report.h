// TLedgerReport: the report of one ledger (title, column heads, rows, page footer) over its own ledger table,
// and TiskSestavy, which the main window's print commands call.
#pragma once

#include <string>

#include "platform/controls/forms.h"

class TZKVButton;
class TFrmPrw;
class TReport;
class TTable;

// The ledger file and the title a print code stands for ("7" -> "Cervenec.db", "Červenec").
struct TLedgerPrintTarget {
    std::string file;
    std::string title;
};
// Months "1".."12", group 1 "S1".."S12" and group 2 "2S1".."2S12" (their titles are Name); false for any
// other code.
bool LedgerPrintTarget(const std::string& Code, const std::string& Name, TLedgerPrintTarget& Target);

class TLedgerReport : public TForm {
    DECLARE_CLASS(TLedgerReport, TForm)
public:
    explicit TLedgerReport(TComponent* AOwner);
    ~TLedgerReport() override;
    static void Publish(TPublisher<TLedgerReport>& p);

    // Made by the form data.
    TTable* Table1 = nullptr;
    TReport* QR = nullptr;

    // Puts the ledger of Code under its title into the report: Table1 is closed and opened on the file.
    // An unknown code raises EDatabaseError naming it and leaves the table and the title as they were.
    void PrMesic(const std::string& Code, const std::string& Name);
    // The report's title as set by PrMesic.
    std::string Title() const;

    // The preview window shown for this report, while it is open.
    TFrmPrw* Preview() const { return preview_; }

    // The report's preview event: shows the pages in a new preview window without waiting for it; that
    // window then owns this form and frees it when it goes. A second call brings the open one forward.
    void QRPreview(TObject* Sender);
    void NahledClick(TObject* Sender); // "Náhled"
    void UvolnitClick(TObject* Sender); // "Uvolnit": frees the preview window (and with it this form)

protected:
    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    TFrmPrw* preview_ = nullptr;
};

// A print command of the main window: hourglass while the report form is made and filled, then its
// preview. The report form lives until its preview closes. Failures (an unknown code, a missing table)
// raise after the form is freed, for the application's handler to show.
TLedgerReport* TiskSestavy(const std::string& Code, const std::string& Title);

// Registers the classes the two forms' form data names (and so links them into the program).
void RegisterLedgerReportClasses();
