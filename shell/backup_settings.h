// Where the backup writes and how many backups it keeps: keys of the program's settings ("Nastaveni"), read and
// written through the main window's settings entry. A settings file without them reads as the floppy, no folder
// and ten backups, so files written before these keys existed work as they did.
#pragma once

#include <string>

struct TBackupSettings {
    bool ToFolder = false; // "ZalohaDoSlozky": back up into a folder instead of onto the floppy
    std::string Folder; // "ZalohaSlozka": the folder
    int Keep = 10; // "ZalohaPocet": backups kept in the folder, 1 to 999
};

TBackupSettings ReadBackupSettings();
void WriteBackupToFolder(bool Value);
void WriteBackupFolder(const std::string& Value);
void WriteBackupKeep(int Value);

inline constexpr int MinBackupKeep = 1;
inline constexpr int MaxBackupKeep = 999;
