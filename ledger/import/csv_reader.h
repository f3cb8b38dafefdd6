// The CSV statement reader: banks' own exports, whose columns the user maps once. The layout (separator, the
// line of column titles after any header lines) is found in the content; the mapping says which column holds
// what and how amounts and dates are written. Strict: a row that does not read by the mapping raises
// EStatementError naming the line, the column and what was expected; nothing of the file is returned then.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ledger/import/statement.h"

// A parsed record of the file and the line it starts on (1-based).
struct TCsvRecord {
    int Line = 0;
    std::vector<std::string> Cells;
};
// Every record of the text with this separator; quoted cells may hold separators, quotes ("") and line ends.
std::vector<TCsvRecord> ParseCsvRecords(std::string_view Text, char Separator);

struct TCsvLayout {
    char Separator = ';';
    int TitleRecord = -1; // index into the records of the column titles; -1: the file has none
    int FirstDataRecord = 0;
    std::vector<std::string> Titles; // "Sloupec 1" ... when the file has none
    std::string Key; // the column-title line as a mapping is remembered by
};
// The separator (";", ",", tab) and the title line that give the longest run of records of one width; raises
// EStatementError when the text is no table.
TCsvLayout DetectCsvLayout(std::string_view Text);
// The layout with a separator the user chose.
TCsvLayout CsvLayoutFor(std::string_view Text, char Separator);

enum class TCsvDateForm { DayMonthYear, YearMonthDay, MonthDayYear };
// "D.M.RRRR", "RRRR-MM-DD", "M/D/RRRR" as the mapping dialog offers them.
const char* CsvDateFormName(TCsvDateForm Form);

struct TCsvMapping {
    enum TColumn {
        Date,
        Amount,
        Credit,
        Debit,
        CounterParty,
        Message,
        CounterAccount,
        VariableSymbol,
        Currency,
        Reference,
        ColumnCount
    };
    char Separator = ';';
    bool DecimalComma = true;
    TCsvDateForm DateForm = TCsvDateForm::DayMonthYear;
    int Columns[ColumnCount] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1}; // -1: not in the file

    // A date and either the amount or the credit or debit column.
    bool Complete() const;
    // One line for the settings; Parse gives nullopt for text no version of it wrote.
    std::string Serialize() const;
    static std::optional<TCsvMapping> Parse(const std::string& Text);
    bool operator==(const TCsvMapping&) const = default;
};
// Czech names of the mapped columns, for the dialog ("Datum", "Částka", ...).
const char* CsvColumnName(TCsvMapping::TColumn Column);

// A first mapping from the titles and the first rows: what the dialog starts from.
TCsvMapping GuessCsvMapping(std::string_view Text, const TCsvLayout& Layout);

// One data row read by the mapping: the entry, or why it does not read.
struct TCsvRowReading {
    int Line = 0;
    bool Ok = false;
    TStatementEntry Entry;
    std::string Error;
};
// The first Count data rows as the mapping reads them.
std::vector<TCsvRowReading> PreviewCsv(std::string_view Text, const TCsvLayout& Layout, const TCsvMapping& Mapping,
                                       int Count);
// Every data row; rows whose cells are all empty are skipped.
TStatementFile ReadCsv(std::string_view Text, const TCsvLayout& Layout, const TCsvMapping& Mapping);
// Whether the text looks like a table at all (for format detection).
bool LooksLikeCsv(std::string_view Text);
