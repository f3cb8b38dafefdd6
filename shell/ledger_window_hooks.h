// Connects the ledger window's commands to the windows it opens but does not own: its dialogs, the HTML table
// writer, the intro card and the household tools.
#pragma once

void ConnectLedgerWindowDialogs();
