// The program's working folder (the folder holding "Kasomat.ini", "Data\" and "VlDb Data\") and the guard for the
// few places that must let the process's current folder change. Nothing else reads or sets the current folder:
// relative table paths resolve against it, so it stays the working folder for the whole run.
//
// Who sets it: the program block fixes the working folder once at start, when it creates the long-lived modules
// and before the main window is made, from the folder the program was started in (FixWorkingFolder); it lets
// it go when it frees them (ReleaseWorkingFolder). Before that, and in code run without the program block
// (tools, tests), no folder is fixed: WorkingFolder() is then the process's current folder at the call.
//
// Paths are absolute UTF-8 text without a trailing separator ("C:\Kasomat"; a drive root is "C:"), of any
// length: the system is asked for the whole path, never for as much as MAX_PATH holds. When the system cannot
// tell the current folder at all, the folder is ".".
//
// Main thread only, like everything that uses it.
#pragma once

#include <string>

// The working folder: the fixed one, or the process's current folder while none is fixed.
std::string WorkingFolder();
// Fixes the working folder as the process's current folder now. Called again, it fixes it anew.
void FixWorkingFolder();
// Lets the fixed folder go: WorkingFolder() follows the process's current folder again.
void ReleaseWorkingFolder();

// Remembers the process's current folder and puts it back when the guard goes, however the guarded code ends: a
// return, or an exception passing through (the putting back never throws). Put one around a system call that may
// move the current folder (a common file dialog) and around code that changes it on purpose through Change.
class TCurrentFolderGuard {
public:
    TCurrentFolderGuard();
    ~TCurrentFolderGuard();
    TCurrentFolderGuard(const TCurrentFolderGuard&) = delete;
    TCurrentFolderGuard& operator=(const TCurrentFolderGuard&) = delete;

    // Makes Folder the process's current folder until the guard goes; false (nothing changed) when the system
    // refuses it.
    bool Change(const std::string& Folder);

private:
    std::string saved_; // empty when the system could not tell the current folder: then nothing is put back
};
