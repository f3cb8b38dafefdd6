// The ledger's row operations that need no window: the text export's lines, the carried month result, the
// search step, the check for undated rows, the insert wizard's write by position, and files replaced whole.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/rtl/clock.h"

class TDataSet;
class TField;

// ---- Text export -------------------------------------------------------------------------------------------

struct TLedgerTxtRow {
    std::string Date; // the date as text, empty when the row has none
    std::string Text; // "Text 80"
    double Amount = 0; // "Castka"
    std::string Supplement; // "Text 2 100"
};

// One line (UTF-8, without its line end) in fixed columns: the date padded to 11 characters, the text to 60
// (59 when the amount rounded half-to-even is negative, so the minus sign keeps the columns), the amount as
// a plain number followed by "Kč" and padded as if the number alone took 30, then the supplement. A part
// longer than its column gets no blanks and pushes the rest right.
std::string LedgerTxtLine(const TLedgerTxtRow& Row);

// Every row of Table from the first to the last as lines of the text export, in cp1250 with CR LF ends.
// Leaves the table on its first row; its controls are disabled meanwhile and enabled again on every path.
std::string LedgerTxtFile(TDataSet* Table);

// ---- Files ----------------------------------------------------------------------------------------------------

// Writes Bytes to a temporary file beside FileName and then puts it in FileName's place, so a failure leaves
// an earlier file untouched and no half-written one. Raises Exception with a Czech message on failure.
void WriteFileReplacing(const std::string& FileName, const std::string& Bytes);
// A temporary name beside FileName for a writer that makes the file itself; ReplaceWithFile moves it in place
// (or removes it and raises when the move fails).
std::string TemporaryFileBeside(const std::string& FileName);
void ReplaceWithFile(const std::string& TemporaryFile, const std::string& FileName);

// ---- Carried month result -----------------------------------------------------------------------------------

struct TCarriedMonth {
    const char* Name; // "Leden" ... "Listopad"
    const char* File; // "Leden.db" ... "Listopad.db"
    int Month; // 1..11
};
// The eleven months whose result can be carried (there is none for December).
const std::vector<TCarriedMonth>& CarriedMonths();

// The row the carried result becomes.
struct TCarriedRow {
    TDateTime Date = 0; // the month's last day in Year: 29 February in a leap year
    std::string Amount; // the sum as "0.00"
    std::string Text; // "Celková částka z měsíce " + name
    std::string Supplement; // "Za " + name
};
TCarriedRow CarriedResultRow(const std::string& MonthName, int Month, int Year, double Sum);

// Inserts Row as the first row of Table and posts it; a failed post leaves no pending row.
void InsertCarriedRow(TDataSet* Table, const TCarriedRow& Row);

// ---- Search ---------------------------------------------------------------------------------------------------

// From the current row onwards: stops on the first row whose Field matches SearchText (SearchMatches,
// ledger_search.h);
// Advance runs for every row passed. Without a match (an empty text
// matches nothing) Table goes back to its first row and the result is false.
bool FindForward(TDataSet* Table, TField* Field, const std::string& SearchText, const std::function<void()>& Advance);

// ---- Undated rows ---------------------------------------------------------------------------------------------

// Passes over Table from the first row: each row without "Datum" is offered today's date through Ask (its
// "Text 80"); accepted, the row gets Today and is posted; refused, Warn runs. A pass whose last answer was yes
// is followed by another; otherwise the check ends. Controls are disabled meanwhile and enabled on every path.
void CheckMissingDates(TDataSet* Table, TDateTime Today, const std::function<bool(const std::string& Text)>& Ask,
                       const std::function<void()>& Warn);

// ---- Insert wizard ---------------------------------------------------------------------------------------------

// Where the wizard's row goes: "Pre" over the current row, "Nad" above it, "Pos" after the last row.
enum TWizardPosition { wpPre, wpNad, wpPos };
TWizardPosition WizardPositionOf(const std::string& Code);

struct TWizardValues {
    std::string Date, Text, Supplement, Amount, Colour; // as texts for the fields' parsers
};
// Writes the values by position into Table (controls disabled meanwhile) and posts; a failed post cancels the
// row, so nothing half-written stays pending, and raises again.
void WriteWizardRow(TDataSet* Table, TWizardPosition Position, const TWizardValues& Values);
