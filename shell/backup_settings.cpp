// The backup's settings keys through the main window's settings entry.
#include "shell/backup_settings.h"

#include "controls/zkv/ini_entry.h"
#include "platform/controls/application.h"
#include "platform/controls/forms.h"
#include "shell/backup_sets.h"

namespace {

// Null when there is no main form or its "INISet" is not a TZKVINIEntry. Every reader then returns
// defaults and every writer does nothing.
TZKVINIEntry* Settings()
{
    TCustomForm* main = Application()->MainForm();
    return main ? dynamic_cast<TZKVINIEntry*>(main->FindComponent("INISet")) : nullptr;
}

} // namespace

TBackupSettings ReadBackupSettings()
{
    TBackupSettings s;
    TZKVINIEntry* ini = Settings();
    if (!ini)
        return s;
    s.ToFolder = ini->ReadBool("ZalohaDoSlozky");
    const std::string folder = ini->ReadString("ZalohaSlozka");
    // Treated as the missing key, giving an empty folder.
    s.Folder = folder == "ERROR" ? std::string() : folder; // "ERROR": the key is missing
    const int keep = ini->ReadInteger("ZalohaPocet");
    // Any value outside 1 to 999, as from a missing or edited key, gives DefaultKeep.
    s.Keep = keep >= MinBackupKeep && keep <= MaxBackupKeep ? keep : BackupSet::DefaultKeep;
    return s;
}

void WriteBackupToFolder(bool Value)
{
    if (TZKVINIEntry* ini = Settings())
        ini->WriteBool("ZalohaDoSlozky", Value);
}

void WriteBackupFolder(const std::string& Value)
{
    if (TZKVINIEntry* ini = Settings())
        ini->WriteString("ZalohaSlozka", Value);
}

void WriteBackupKeep(int Value)
{
    if (TZKVINIEntry* ini = Settings())
        ini->WriteInteger("ZalohaPocet", Value);
}
