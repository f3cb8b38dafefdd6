// TRunningCopy: one copy of the program per working folder; a second start hands over to the first.
#pragma once

#include <string>

#include "platform/rtl/winapi.h"

// Held by the program for its whole run. The first copy started on a working folder owns a named mutex made
// from the folder's full path (letter case ignored, as the file system ignores it) and publishes the window
// that receives the wake-up message; a copy started later on the same folder finds the mutex taken, wakes the
// running copy (which comes to the front, out of the tray if it was there) and ends without a word. Copies on
// different working folders do not see each other.
class TRunningCopy {
public:
    explicit TRunningCopy(const std::string& Folder);
    ~TRunningCopy();
    TRunningCopy(const TRunningCopy&) = delete;
    TRunningCopy& operator=(const TRunningCopy&) = delete;

    // True when no other copy runs on this folder.
    bool First() const { return first_; }
    // First copy: Window receives WakeUpMessage() from later copies (0 withdraws it).
    void Publish(HWND Window);
    // Later copy: wakes the running copy, waiting up to TimeoutMs for it to publish its window while it is
    // still starting; false when it never did.
    bool WakeRunningCopy(int TimeoutMs = 15000) const;

    // The registered message a later copy posts to the running one's published window.
    static UINT WakeUpMessage();
    // The mutex name for a folder.
    static std::wstring MutexName(const std::string& Folder);

private:
    HANDLE mutex_ = nullptr;
    HANDLE mapping_ = nullptr;
    volatile LONG* shared_ = nullptr; // the published window, as a 32-bit value
    bool first_ = true;
};

// Brings the program's main window to the front after a wake-up: out of the tray or the task bar, and to the
// window that is modal over it, if any.
void BringProgramToFront();
