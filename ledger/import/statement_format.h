// Which reader a statement file needs, told from its content alone (never from its name).
#pragma once

#include <string_view>

#include "ledger/import/statement.h"

// GPC when the first record is a GPC header, camt.053 for XML naming the bank-to-customer statement, CSV for a
// table; raises EStatementError in Czech for anything else (an empty file, other XML, plain text).
TStatementFormat DetectStatementFormat(std::string_view Bytes);
