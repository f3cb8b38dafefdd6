// The GPC ("ABO") statement reader: fixed-width records of 128 characters in cp1250 (or UTF-8), record 074 a
// statement's header, 075 an item, 076, 078 and 079 further texts of the item before them; other record
// types are skipped. Strict: a malformed line raises EStatementError naming the line, the columns and what
// was expected, and nothing of the file is returned.
#pragma once

#include <string_view>

#include "ledger/import/statement.h"

// The file's bytes as they were read.
TStatementFile ReadGpc(std::string_view Bytes);
// True when the text's first non-empty line is a GPC statement header.
bool LooksLikeGpc(std::string_view Text);
