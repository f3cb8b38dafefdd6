// Whole-folder copies and deletions through the shell service, with the shell's progress window and its Cancel
// button. A copy either arrives complete or leaves nothing behind: it is made beside its place under a working name
// and takes the place of an earlier copy only once it is whole.
#pragma once

#include "platform/rtl/winapi.h"

#include <cstdint>
#include <string>

// Copies the folder Source, with everything in it, into the existing folder TargetParent, as
// TargetParent\<name of Source>; an earlier copy there is replaced only after the new one is complete, so the disk
// needs room for the whole new copy beside the old one.
// Raises (Czech messages, nothing half-copied left):
//   EShellError           Source or TargetParent missing, the copy failed, or the old copy cannot be replaced;
//   EInOutError           no disk in the drive, a write-protected or full disk (the room is checked first);
//   EFileOperationAborted the user cancelled in the progress window.
void CopyFolder(const std::string& Source, const std::string& TargetParent, HWND Wnd = nullptr,
                const std::string& ProgressTitle = {});

// Deletes the folder with everything in it through the shell (no questions). A missing folder is no error.
// Raises EShellError or EFileOperationAborted.
void DeleteFolder(const std::string& Folder, HWND Wnd = nullptr);

// Removes the folder with everything in it without the shell, for clean-up that must work whatever the shell
// does: read-only files are made writable first, and what cannot be removed is left alone (no error is raised).
// Links to folders (symbolic links, junctions) are removed as links, never followed.
void RemoveTree(const std::string& Folder);

// Bytes of the files in Folder and below, links to folders not followed.
int64_t FolderSize(const std::string& Folder);
