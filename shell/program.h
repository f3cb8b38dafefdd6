// The program block: the loading window, the long-lived modules and forms in their order, the message loop.
#pragma once

#include <string>

class TFormLoad;

// Registers the classes the form data of the program names.
void RegisterFormClasses();
// Creates the thirteen long-lived modules and forms in their fixed order, one progress step of Load (when
// given) before each and one after the last. A table that cannot be opened meanwhile (a damaged file) is
// reported once, naming it relative to the working folder, and the start goes on without its data; the file
// is left as it is.
void CreateStartUpModules(TFormLoad* Load);
// Frees what CreateStartUpModules made, newest first, and clears their global references. The working folder
// (platform/rtl/working_folder.h) is fixed from the current folder by CreateStartUpModules and let go here.
void FreeStartUpModules();
// Runs the whole program in the current folder; returns the exit code.
int RunKasomat();

// Text with every mention of Folder's own path left out, so that the files in it are named relative to it.
std::string RelativeToWorkingFolder(const std::string& Text, const std::string& Folder);

// What the start found in the working folder before anything was made.
struct TFolderCheck {
    std::string Error; // not empty: the program cannot run in this folder, and this says why
    std::string Notice; // not empty: told to the user once, then the start goes on
};
// Refuses a folder whose path code page 1250 cannot hold or that cannot be written to, settles a restore that was
// cut off (RecoverUnfinishedRestore, told in Notice), then checks its settings file (CheckSettingsFile,
// shell/settings_file.h: read-only refused, missing or damaged replaced).
TFolderCheck CheckWorkingFolder(const std::string& Folder);
