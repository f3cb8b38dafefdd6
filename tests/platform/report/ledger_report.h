// The month ledger report of the report tests and the preview screenshot: a root component whose form data
// (ledger_report.form) holds the ledger table and the report over it.
#pragma once

#include "platform/classes/formdata.h"
#include "platform/db/table.h"
#include "platform/report/report.h"

class TLedgerReportHost : public TComponent {
    DECLARE_CLASS(TLedgerReportHost, TComponent)
public:
    explicit TLedgerReportHost(TComponent* AOwner) : TComponent(AOwner)
    {
        ReadComponentRes("TLedgerReportHost", this);
        Table1 = dynamic_cast<TTable*>(FindComponent("Table1"));
        QR = dynamic_cast<TReport*>(FindComponent("QR"));
    }
    static void Publish(TPublisher<TLedgerReportHost>& p) { p.Method("QRPreview", &TLedgerReportHost::QRPreview); }

    void QRPreview(TObject* Sender) { ++previews; }

    TTable* Table1 = nullptr;
    TReport* QR = nullptr;
    int previews = 0;
};
