// Lays out a fresh working folder: the data folders, every table the program opens, and "Kasomat.ini".
#pragma once

#include "platform/paradox/paradox_types.h"

#include <string>
#include <string_view>
#include <vector>

struct TTableLayout {
    std::string Folder; // relative to the working folder, '/'-separated
    std::string File;
    std::vector<TParadoxFieldDef> Fields;
    std::vector<TParadoxRecord> Rows; // rows a fresh table comes with
};

// Every table file of a working folder, current and previous year.
std::vector<TTableLayout> KasomatTables();
// The settings file's text (UTF-8, CR LF) for a working folder `folder` whose separator is `separator`.
std::string KasomatIniText(const std::string& folder, char separator);

// What is wrong with the bytes of a settings file, if anything. A file that is empty (or only blanks), that
// holds a control byte other than tab, line ends and end-of-file (no text file does: a file cut short and filled
// with zeros, or not a text file at all), or
// whose section "Nastaveni" is missing or holds no value is damaged: the program would start with every
// setting read as missing. Anything else is sound, whatever other lines it holds.
enum class TSettingsDamage { None, Empty, Junk, NoSettingsSection };
TSettingsDamage SettingsFileDamage(std::string_view Bytes);

// The texture picture a fresh working folder comes with ("Textura.bmp", a 24-bit BMP).
std::string_view TexturaBmp();

// Writes "Kasomat.ini" with the fresh working folder's settings into `folder` (which must exist), whole or not
// at all: the text goes to a temporary file that is renamed into place. The installer and the program (when
// the file has gone missing) both use it. Raises EInOutError / EDBEngineError with a Czech message on failure.
void WriteKasomatIni(const std::string& folder);

// Creates whatever is missing below `folder` (which is created too) and never touches an existing file.
// Returns the paths it created. Raises EDBEngineError / EInOutError with a Czech message on failure.
std::vector<std::string> LayOutWorkingFolder(const std::string& folder);
