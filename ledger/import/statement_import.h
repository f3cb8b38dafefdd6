// The commands "Import výpisu z banky..." and "Vrátit poslední import" of the main window and the ledger window:
// the system Open dialog, the reader the content asks for (the CSV columns once per column-title line,
// remembered in "Kasomat.ini"), the preview, the writing and one Czech message of what was done. A ledger that
// the ledger window holds open gets its pending edit posted first and its rows and total shown anew after.
#pragma once

#include <string>

class TLedgerDataModule;

// Where the import works: the working folder's ledgers, its record of the last import, its settings file.
struct TImportPlaces {
    std::string DataFolder; // "...\Data"
    std::string RecordFile; // "...\PosledniImport.txt"
    std::string SettingsFile; // "...\Kasomat.ini"
};
TImportPlaces DefaultImportPlaces();

// Open is the ledger window's module while that window is up, else null.
void RunStatementImport(TLedgerDataModule* Open);
// The import of one file without the Open dialog (the command runs it with the file chosen).
void ImportStatementFile(const std::string& FileName, TLedgerDataModule* Open);
void RunUndoImport(TLedgerDataModule* Open);

// The settings section that keeps the CSV columns, one key per column-title line.
constexpr const char* CsvColumnsSection = "ImportCSV";

void RegisterStatementImportClasses();
