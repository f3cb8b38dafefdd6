// The month ledger report's root class.
#include "ledger_report.h"

IMPLEMENT_CLASS(TLedgerReportHost)
