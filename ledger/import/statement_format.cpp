// Statement format detection.
#include "ledger/import/statement_format.h"

#include "ledger/import/camt_reader.h"
#include "ledger/import/csv_reader.h"
#include "ledger/import/gpc_reader.h"
#include "ledger/import/statement_text.h"
#include "platform/rtl/strings.h"

TStatementFormat DetectStatementFormat(std::string_view bytes)
{
    // Emptiness is judged from the first 512 bytes only, decoded and trimmed.
    if (Trim(DecodeStatementText(bytes.substr(0, 512))).empty())
        throw EStatementError("Soubor je prázdný: neobsahuje žádný výpis.");
    // camt.053 is tested on the raw bytes, before any decoding.
    if (LooksLikeCamt053(bytes))
        return TStatementFormat::Camt053;
    // The remaining tests see at most the first 64 KiB, decoded.
    const std::string text = DecodeStatementText(bytes.substr(0, 65536));
    const size_t start = text.find_first_not_of(" \t\r\n");
    // Text starting with '<' after whitespace is XML that is not camt.053. It is refused here
    // rather than tried as GPC or CSV.
    if (start != std::string::npos && text[start] == '<')
        throw EStatementError("Soubor je XML, ale není to výpis camt.053 (chybí v něm BkToCstmrStmt).");
    if (LooksLikeGpc(text))
        return TStatementFormat::Gpc;
    if (LooksLikeCsv(text))
        return TStatementFormat::Csv;
    throw EStatementError("Soubor není výpis v žádném známém tvaru: není to GPC, camt.053 ani tabulka CSV se "
                          "sloupci oddělenými středníkem, čárkou nebo tabulátorem.");
}
