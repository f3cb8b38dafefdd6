// The settings file "Kasomat.ini" at start and at the end of a run: a missing, damaged or read-only file is
// found before any window reads it, and a last good copy is kept beside it.
#pragma once

#include <string>

// The last good copy of the settings, beside them in the working folder.
constexpr const char* LastGoodSettingsName = "Kasomat-zaloha.ini";
// A damaged settings file is kept aside under this name ("Kasomat-poskozeny.ini", then "-2", "-3" ...).
constexpr const char* DamagedSettingsName = "Kasomat-poskozeny";

// What the start found in the settings file of Folder.
struct TSettingsCheck {
    std::string Error; // not empty: the program cannot run with it, and this says why
    std::string Notice; // not empty: told to the user once, then the start goes on
};

// Checks "Kasomat.ini" of Folder at start, before anything reads it:
// - read-only, or there but unreadable: an error (the program writes every change of a setting at once);
// - missing, or damaged (SettingsFileDamage): the last good copy takes its place when it is sound, the
//   settings of a fresh working folder otherwise, and a notice says so; a damaged file is first kept aside
//   under a name of its own, byte for byte, never deleted;
// - sound: it becomes the last good copy.
// Temporary files of writes a killed run left behind are removed.
TSettingsCheck CheckSettingsFile(const std::string& Folder);
// Makes "Kasomat.ini" of Folder the last good copy when it is sound and the copy differs; a copy that cannot
// be written is left as it was (it is a spare, and the settings themselves are fine).
void KeepLastGoodSettings(const std::string& Folder);
