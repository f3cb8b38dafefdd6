// The import commands.
#include "ledger/import/statement_import.h"

#include <memory>
#include <optional>

#include "controls/zkv/ini_entry.h"
#include "controls/zkv/question_box.h"
#include "ledger/import/camt_reader.h"
#include "ledger/import/csv_columns_dialog.h"
#include "ledger/import/csv_reader.h"
#include "ledger/import/gpc_reader.h"
#include "ledger/import/import_preview.h"
#include "ledger/import/import_writer.h"
#include "ledger/import/statement_format.h"
#include "ledger/import/statement_text.h"
#include "ledger/ledger_module.h"
#include "platform/controls/application.h"
#include "platform/controls/dialogs.h"
#include "platform/controls/form_parts.h"
#include "platform/controls/forms.h"
#include "platform/db/dataset.h"
#include "platform/db/table.h"
#include "platform/paradox/paradox_file.h"
#include "platform/rtl/clock.h"
#include "platform/rtl/file_utils.h"
#include "platform/rtl/scope_guard.h"
#include "platform/rtl/working_folder.h"

namespace {

namespace Texts {
const char* const Caption = "Import výpisu";
const char* const UndoCaption = "Vrátit poslední import";
const char* const DialogTitle = "Import výpisu z banky";
const char* const Filter = "Výpisy z banky (*.gpc;*.xml;*.csv;*.txt)|*.gpc;*.xml;*.csv;*.txt|Všechny soubory (*.*)|*.*";
const char* const Empty = "Výpis neobsahuje žádné položky: není co zapsat.";
const char* const NothingToUndo = "Není co vrátit: žádný import výpisu není zaznamenán (nebo už byl vrácen).";
} // namespace Texts

// Every message is a modal OK box; the caption is the import's unless the undo passes its own.
void Tell(const std::string& Text, UINT Icon, const char* Caption = Texts::Caption)
{
    Application()->MessageBox(Text, Caption, MB_OK | Icon);
}

// The ledger window's table, when it shows one of the ledgers an import or its undo touches: its pending
// edit is posted before (a post that fails stops the command with the window's own message), and its rows and
// total are read anew after, however the command ends.
class TOpenLedgerGuard {
public:
    // A module whose Table1 is not active is ignored, and the guard then does nothing at either
    // end.
    explicit TOpenLedgerGuard(TLedgerDataModule* Open) : open_(Open && Open->Table1->Active() ? Open : nullptr)
    {
        // A Post that raises leaves the constructor, so the write or undo in the guard's scope
        // never runs and no refresh follows.
        if (open_ && (open_->Table1->State() == dsEdit || open_->Table1->State() == dsInsert))
            open_->Table1->Post();
    }
    ~TOpenLedgerGuard()
    {
        // The table may have been closed during the command; a refresh is attempted only while it
        // is still active.
        if (!open_ || !open_->Table1->Active())
            return;
        // Failures are swallowed because this runs in a destructor, possibly during unwinding,
        // where an escaping exception would end the program.
        try {
            open_->Table1->Refresh();
            open_->ReCalc();
        } catch (...) {}
    }
    TOpenLedgerGuard(const TOpenLedgerGuard&) = delete;
    TOpenLedgerGuard& operator=(const TOpenLedgerGuard&) = delete;

private:
    TLedgerDataModule* open_;
};

// Cancelled is set only when the CSV columns dialog is dismissed; the empty file returned then
// must not be used.
TStatementFile ReadStatement(const std::string& Bytes, const TImportPlaces& Places, bool& Cancelled)
{
    switch (DetectStatementFormat(Bytes)) {
        case TStatementFormat::Gpc:
            return ReadGpc(Bytes);
        case TStatementFormat::Camt053:
            return ReadCamt053(Bytes);
        case TStatementFormat::Csv:
            break;
    }
    const std::string text = DecodeStatementText(Bytes);
    TCsvLayout layout = DetectCsvLayout(text);
    TZKVINIEntry settings(nullptr);
    settings.SetFilename(Places.SettingsFile);
    settings.SetSection(CsvColumnsSection);
    // The saved column mapping is looked up by the detected layout's key in the settings file.
    std::optional<TCsvMapping> known = TCsvMapping::Parse(settings.ReadString(layout.Key));
    // A mapping fits only when every column it names exists among the layout's titles and it is
    // Complete; a mapping naming column 7 does not fit a file with 5 titles.
    const auto fits = [&](const TCsvMapping& m) {
        for (int c : m.Columns)
            if (c >= static_cast<int>(layout.Titles.size()))
                return false;
        return m.Complete();
    };
    // A saved mapping with another separator re-splits the text with that separator before the fit
    // test.
    if (known && known->Separator != layout.Separator)
        layout = CsvLayoutFor(text, known->Separator);
    // The dialog is shown only when no usable mapping is saved. Its choice is stored under the key
    // of the layout the dialog ends with, so the next file of that layout skips the dialog.
    if (!known || !fits(*known)) {
        TFormPtr<TCsvColumnsDialog> dialog = MakeForm<TCsvColumnsDialog>(nullptr);
        dialog->SetFile(text, GuessCsvMapping(text, layout));
        if (dialog->ShowModal() != mrOk) {
            Cancelled = true;
            return {};
        }
        known = dialog->Mapping();
        layout = dialog->Layout();
        settings.WriteString(layout.Key, known->Serialize());
    }
    return ReadCsv(text, layout, *known);
}

} // namespace

TImportPlaces DefaultImportPlaces()
{
    const std::string folder = IncludeTrailingBackslash(WorkingFolder());
    // All three places live in the working folder: the ledger folder, the last-import record and
    // the settings file.
    return {folder + "Data", folder + "PosledniImport.txt", folder + "Kasomat.ini"};
}

void ImportStatementFile(const std::string& FileName, TLedgerDataModule* Open)
{
    const TImportPlaces places = DefaultImportPlaces();
    try {
        // The file is read whole, with a limit of 64 MiB (64 << 20 bytes).
        const std::vector<std::uint8_t> raw = PxReadFile(FileName, 64u << 20);
        const std::string bytes(raw.begin(), raw.end());
        bool cancelled = false;
        const TStatementFile file = ReadStatement(bytes, places, cancelled);
        if (cancelled)
            return;
        const int year = CurrentYear();
        TImportPlan plan = PlanImport(file, year);
        if (plan.Rows.empty()) {
            Tell(Texts::Empty, MB_ICONINFORMATION);
            return;
        }
        // Held from the check to the writing: each ledger is loaded and walked once.
        TImportLedgers ledgers(places.DataFolder);
        // The ledgers object lives to the end of the try block, so the ledgers stay held, readable
        // but not writable by other programs, while the preview is open and until the write ends.
        MarkWrittenRows(plan, ledgers);
        {
            TFormPtr<TImportPreview> preview = MakeForm<TImportPreview>(nullptr);
            // The preview heading names only the first statement's account.
            std::string account = file.Statements.empty() ? std::string() : file.Statements[0].Account;
            preview->SetPlan(&plan,
                             "Soubor " + ExtractFileName(FileName) + " (" + StatementFormatName(file.Format) + ")" +
                                 (account.empty() ? "" : ", účet " + account),
                             year);
            // Cancelling the preview leaves the ledgers and the record untouched.
            if (preview->ShowModal() != mrOk)
                return;
        }
        TImportWriteResult result;
        {
            // The guard's scope ends before the result message, so the ledger window is refreshed
            // by the time the user reads it.
            TOpenLedgerGuard open(Open);
            result = WriteImport(plan, ledgers, places.RecordFile, ExtractFileName(FileName), SourceDigestOf(bytes));
        }
        Tell(ImportResultText(result, year), MB_ICONINFORMATION);
    } catch (const EStatementError& e) {
        Tell(e.Message(), MB_ICONWARNING);
    } catch (const EDatabaseError& e) {
        Tell(e.Message(), MB_ICONWARNING);
    } catch (const EInOutError& e) {
        Tell(e.Message(), MB_ICONWARNING);
    } catch (const EIniFileException& e) {
        Tell(e.Message(), MB_ICONWARNING);
    }
}

void RunStatementImport(TLedgerDataModule* Open)
{
    TOpenDialog dialog(nullptr);
    dialog.SetTitle(Texts::DialogTitle);
    dialog.SetFilter(Texts::Filter);
    dialog.SetOptions(TOpenOptions{ofHideReadOnly, ofEnableSizing, ofFileMustExist, ofPathMustExist});
    bool chosen = false;
    {
        // The dialog runs inside this scope, which closes before the import starts.
        TCurrentFolderGuard folder;
        chosen = dialog.Execute();
    }
    if (chosen)
        ImportStatementFile(dialog.FileName(), Open);
}

void RunUndoImport(TLedgerDataModule* Open)
{
    const TImportPlaces places = DefaultImportPlaces();
    try {
        const auto record = ReadImportRecord(places.RecordFile);
        // A record without rows counts as nothing to undo and is deleted.
        if (!record || record->Rows.empty()) {
            Tell(Texts::NothingToUndo, MB_ICONINFORMATION, Texts::UndoCaption);
            if (record)
                PxRemoveFile(places.RecordFile);
            return;
        }
        const std::string question = "Vrátit poslední import ze souboru " + record->SourceName + "? Z účetních knih " +
                                     "se odebere " +
                                     CountText(static_cast<int>(record->Rows.size()), "řádek", "řádky", "řádků") +
                                     ", které tento import zapsal, pokud se od té doby nezměnily.";
        // Declining leaves the ledgers and the record as they are.
        if (!ZobrazDotaz(Texts::UndoCaption, question, 2))
            return;
        std::optional<TUndoResult> result;
        {
            TOpenLedgerGuard open(Open);
            result = UndoImport(places.DataFolder, places.RecordFile, CurrentYear());
        }
        // No message is shown when UndoImport finds no record; the warning icon marks changed rows
        // that were kept.
        if (result)
            Tell(UndoResultText(*result), result->Changed.empty() ? MB_ICONINFORMATION : MB_ICONWARNING,
                 Texts::UndoCaption);
    } catch (const EDatabaseError& e) {
        // Only database and I/O failures are reported here; others leave this function.
        Tell(e.Message(), MB_ICONWARNING, Texts::UndoCaption);
    } catch (const EInOutError& e) {
        Tell(e.Message(), MB_ICONWARNING, Texts::UndoCaption);
    }
}

// Registers the classes of the two forms the import shows: the preview and the CSV columns dialog.
void RegisterStatementImportClasses()
{
    RegisterImportPreviewClasses();
    RegisterCsvColumnsClasses();
}
