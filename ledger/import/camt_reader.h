// The camt.053 statement reader (ISO 20022 bank-to-customer statement, any version from .001.02 on), over the
// expat parser: every Stmt of the file with its account, its opening and closing balances and its entries.
// A file that is no well-formed camt.053, or an entry without amount, direction or date, raises
// EStatementError in Czech naming the line or the entry; nothing of the file is returned then.
#pragma once

#include <string_view>

#include "ledger/import/statement.h"

TStatementFile ReadCamt053(std::string_view Bytes);
// True when the text is XML whose start names the bank-to-customer statement.
bool LooksLikeCamt053(std::string_view Bytes);
