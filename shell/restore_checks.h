// What a restore checks before it lets a backup's files into the working folder: that each file name stays inside
// it, that the settings file is one, and that the pictures the settings name can be shown.
#pragma once

#include <string>

// Empty when Name, a path relative to a backup's root, names a file a backup holds: "Kasomat.ini" or a file below
// "Data\" or "VlDb Data\", reached without "..", "." or empty parts, without a drive, a root, a stream (":"),
// a device name (CON, NUL, COM1 ...) or characters Windows refuses in names. Otherwise the Czech reason.
std::string UnsafeBackupName(const std::string& Name);

// Empty when Bytes are a sound settings file; otherwise the Czech reason. The rule is the start's
// (SettingsFileDamage, install/folder_layout.h), so a restore lets in only what a start would take.
std::string SettingsFileFault(const std::string& Bytes);

// Empty when File is a picture the program can show as a background: it exists, its extension is a registered
// picture format, it is no larger than the limits below and it loads. Otherwise the Czech reason.
std::string PictureFault(const std::string& File);

// Limits of a background picture.
inline constexpr long long MaxPictureBytes = 32LL * 1024 * 1024;
inline constexpr int MaxPictureSide = 16384;
inline constexpr long long MaxPicturePixels = 40LL * 1000 * 1000;

// Checks the settings file "Kasomat.ini" of a restore's staging folder Staged (with its "\"), whose data will
// become the working folder W's (with its "\"), before its folder settings are rewritten for W. When the file came
// from the backup (FromBackup) it must be sound; and each background picture it uses that lies in the restored data
// ("Data\" or "VlDb Data\", named relative to the working folder or by a full path in it or in the folder the
// settings were written in) must be there and sound. Raises EInOutError with a Czech message naming the file (as
// Shown + its name below the root) when not. A staging folder without settings passes.
void CheckRestoredSettings(const std::string& Staged, const std::string& W, const std::string& Shown, bool FromBackup);
