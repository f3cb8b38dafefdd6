// The ledger's row operations that need no window: text export, carried month result, search, the check for
// undated rows, the insert wizard's write, and files replaced whole.
#include "ledger/ledger_ops.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>

#include "ledger/ledger_search.h"
#include "platform/db/dataset.h"
#include "platform/db/fields.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/scope_guard.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/winapi.h"

namespace {

namespace Texts {
// The "%s" here is swapped for the file name by CannotWrite below through a plain text replace,
// not printf, so a name containing '%' appears as it stands.
const char* const CannotWrite = "Soubor \"%s\" nelze zapsat. Zkontrolujte, zda je disk přístupný a není plný.";
const char* const CarriedText = "Celková částka z měsíce ";
const char* const CarriedSupplement = "Za ";
} // namespace Texts

// Characters of a UTF-8 text: what a column is measured in (every one is a single byte in cp1250).
int Chars(const std::string& s)
{
    // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx): "Kč" counts 2 though it
    // takes 3 bytes.
    int n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80)
            ++n;
    return n;
}

std::string Blanks(int Count)
{
    // A negative count, from a part longer than its column, gives no blanks rather than a huge
    // size_t.
    return Count > 0 ? std::string(static_cast<size_t>(Count), ' ') : std::string();
}

[[noreturn]] void CannotWrite(const std::string& FileName)
{
    std::string text = Texts::CannotWrite;
    text.replace(text.find("%s"), 2, FileName);
    throw Exception(text);
}

void MoveInPlace(const std::string& From, const std::string& To)
{
    const std::wstring from = Utf8ToUtf16(From), to = Utf8ToUtf16(To);
    // REPLACE_EXISTING lets the move overwrite an existing To; WRITE_THROUGH makes the call return
    // only once the move is on disk.
    if (!MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        std::error_code ec;
        // The source file is removed, ignoring any error from that, before raising, so no
        // temporary file stays beside the target.
        std::filesystem::remove(std::filesystem::u8path(From), ec);
        CannotWrite(To);
    }
}

} // namespace

// ---- Text export -------------------------------------------------------------------------------------------

std::string LedgerTxtLine(const TLedgerTxtRow& Row)
{
    // A 10-character date gets one blank, so the text starts at column 12.
    std::string line = Row.Date + Blanks(11 - Chars(Row.Date));
    // The sign test uses the rounded amount: -12.5 rounds half to even to -12, which is negative,
    // so the text column shrinks to 59 for the minus sign.
    const bool negative = Round(Row.Amount) < 0;
    line += Row.Text + Blanks(60 - Chars(Row.Text) - (negative ? 1 : 0));
    const std::string number = FloatToStr(Row.Amount);
    // Only the number is measured, so "Kč" pushes the supplement 2 characters further: "150" is
    // followed by "Kč" and 27 blanks.
    line += number + "Kč" + Blanks(30 - Chars(number));
    line += Row.Supplement;
    return line;
}

std::string LedgerTxtFile(TDataSet* Table)
{
    // A pending edit is posted first, so the walk reads stored values.
    Table->CheckBrowseMode();
    TDisableControlsGuard controls(Table);
    // Declared after the controls guard, so on leaving, including by an exception, First runs
    // before the controls are enabled again.
    TScopeGuard first([Table] { Table->First(); });
    TField* date = Table->FieldByName("Datum");
    TField* text = Table->FieldByName("Text 80");
    TField* amount = Table->FieldByName("Castka");
    TField* supplement = Table->FieldByName("Text 2 100");
    std::string out;
    for (Table->First(); !Table->Eof(); Table->Next()) {
        TLedgerTxtRow row;
        // A null date becomes empty text and still gets its 11 blanks.
        row.Date = date->IsNull() ? std::string() : DateToStr(date->AsDateTime());
        row.Text = text->AsString();
        row.Amount = amount->AsFloat();
        row.Supplement = supplement->AsString();
        // Each line is measured and padded in UTF-8 and only then converted to cp1250.
        out += Utf8ToCp1250(LedgerTxtLine(row)) + "\r\n";
    }
    return out;
}

// ---- Files ----------------------------------------------------------------------------------------------------

std::string TemporaryFileBeside(const std::string& FileName)
{
    std::random_device rd;
    // A number 0..99999 is appended, e.g. "Leden.db.4821.tmp"; lying in the same directory, the
    // file can be moved over FileName on the same volume.
    return FileName + "." + std::to_string(rd() % 100000) + ".tmp";
}

void ReplaceWithFile(const std::string& TemporaryFile, const std::string& FileName)
{
    MoveInPlace(TemporaryFile, FileName);
}

void WriteFileReplacing(const std::string& FileName, const std::string& Bytes)
{
    const std::string temp = TemporaryFileBeside(FileName);
    const auto tempPath = std::filesystem::u8path(temp);
    {
        // Binary mode writes the bytes, CR LF included, unchanged; trunc empties any file already
        // there under that name.
        std::ofstream out(tempPath, std::ios::binary | std::ios::trunc);
        if (out)
            out.write(Bytes.data(), static_cast<std::streamsize>(Bytes.size()));
        // close flushes, so the check after it also catches a write that fails only at the flush.
        if (out)
            out.close();
        if (!out) {
            std::error_code ec;
            std::filesystem::remove(tempPath, ec);
            CannotWrite(FileName);
        }
    }
    // FileName is replaced only after the temporary file is complete and closed.
    MoveInPlace(temp, FileName);
}

// ---- Carried month result -----------------------------------------------------------------------------------

const std::vector<TCarriedMonth>& CarriedMonths()
{
    // Built once, on the first call; December has no entry.
    static const std::vector<TCarriedMonth> months = {
        {"Leden", "Leden.db", 1},       {"Únor", "Unor.db", 2},          {"Březen", "Brezen.db", 3},
        {"Duben", "Duben.db", 4},       {"Květen", "Kveten.db", 5},      {"Červen", "Cerven.db", 6},
        {"Červenec", "Cervenec.db", 7}, {"Srpen", "Srpen.db", 8},        {"Září", "Zari.db", 9},
        {"Říjen", "Rijen.db", 10},      {"Listopad", "Listopad.db", 11},
    };
    return months;
}

TCarriedRow CarriedResultRow(const std::string& MonthName, int Month, int Year, double Sum)
{
    TCarriedRow row;
    // The date is the day before the first of the next month: Month 12 gives the first of January
    // of Year+1, minus one day.
    const int nextYear = Month == 12 ? Year + 1 : Year;
    const int nextMonth = Month == 12 ? 1 : Month + 1;
    row.Date = EncodeDate(nextYear, nextMonth, 1) - 1;
    row.Amount = FormatFloat("0.00", Sum);
    row.Text = Texts::CarriedText + MonthName;
    row.Supplement = Texts::CarriedSupplement + MonthName;
    return row;
}

void InsertCarriedRow(TDataSet* Table, const TCarriedRow& Row)
{
    // Insert puts the new row before the current one, so from the first row it becomes the first
    // row.
    Table->First();
    Table->Insert();
    // If a field assignment or Post raises, the pending insert is cancelled; Dismiss after a
    // successful Post keeps the row.
    TScopeGuard cancel([Table] { Table->Cancel(); });
    Table->FieldByName("Castka")->SetText(Row.Amount);
    Table->FieldByName("Text 80")->SetAsString(Row.Text);
    Table->FieldByName("Text 2 100")->SetAsString(Row.Supplement);
    Table->FieldByName("Datum")->SetAsDateTime(Row.Date);
    Table->Post();
    cancel.Dismiss();
}

// ---- Search ---------------------------------------------------------------------------------------------------

bool FindForward(TDataSet* Table, TField* Field, const std::string& SearchText, const std::function<void()>& Advance)
{
    // Blank text counts as empty: nothing is searched and the table goes to its first row.
    if (!Trim(SearchText).empty()) {
        while (!Table->Eof()) {
            if (SearchMatches(Field, SearchText))
                return true;
            // Advance runs after each step, also the one onto Eof.
            Table->Next();
            if (Advance)
                Advance();
        }
    }
    // Reached on a blank text and when no row matches.
    Table->First();
    return false;
}

// ---- Undated rows ---------------------------------------------------------------------------------------------

void CheckMissingDates(TDataSet* Table, TDateTime Today, const std::function<bool(const std::string& Text)>& Ask,
                       const std::function<void()>& Warn)
{
    Table->CheckBrowseMode();
    TDisableControlsGuard controls(Table);
    TField* date = Table->FieldByName("Datum");
    TField* text = Table->FieldByName("Text 80");
    bool again = true;
    while (again) {
        again = false;
        // Rows are visited by number: a question's window may move the cursor while it is open.
        const int rows = Table->RecordCount();
        for (int i = 1; i <= rows; ++i) {
            Table->SetRecNo(i);
            if (!date->IsNull())
                continue;
            const bool yes = Ask(text->AsString());
            // Ask's window may have moved the cursor, so row i is selected again before it is
            // edited.
            Table->SetRecNo(i);
            if (yes) {
                Table->Edit();
                TScopeGuard cancel([Table] { Table->Cancel(); });
                date->SetAsDateTime(Today);
                Table->Post();
                cancel.Dismiss();
                // Each answer overwrites again, so only the pass's last answer decides: yes
                // followed by no ends the check after this pass.
                again = true;
            } else {
                Warn();
                again = false;
            }
        }
    }
    Table->First();
}

// ---- Insert wizard ---------------------------------------------------------------------------------------------

TWizardPosition WizardPositionOf(const std::string& Code)
{
    // Codes are compared exactly; any other code, the empty one included, means wpPos.
    if (Code == "Pre")
        return wpPre;
    if (Code == "Nad")
        return wpNad;
    return wpPos;
}

void WriteWizardRow(TDataSet* Table, TWizardPosition Position, const TWizardValues& Values)
{
    Table->CheckBrowseMode();
    TDisableControlsGuard controls(Table);
    switch (Position) {
        case wpNad:
            Table->Insert();
            break;
        case wpPre:
            // Over an empty ledger there is nothing to overwrite: the row is added.
            if (Table->IsEmpty())
                Table->Append();
            else
                Table->Edit();
            break;
        case wpPos:
            // The cursor is left on the last row, which Append then adds after.
            Table->Last();
            Table->Append();
            break;
    }
    TScopeGuard cancel([Table] { Table->Cancel(); });
    Table->FieldByName("Castka")->SetText(Values.Amount);
    Table->FieldByName("Text 80")->SetText(Values.Text);
    Table->FieldByName("Text 2 100")->SetText(Values.Supplement);
    Table->FieldByName("Cislo")->SetText(Values.Colour);
    Table->FieldByName("Datum")->SetText(Values.Date);
    Table->Post();
    // Reached only when Post succeeded; otherwise the guard cancels the row and the exception goes
    // on to the caller.
    cancel.Dismiss();
}
