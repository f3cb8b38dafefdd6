// The shell's services the program calls: opening documents and links (ShellExecute), copying, moving and deleting
// files and folders with the shell's progress window (SHFileOperation), and notification-area icons
// (Shell_NotifyIcon). ShellService() is the system's shell unless a test installed a recording fake.
#pragma once

#include "platform/rtl/winapi.h"
#include "platform/services/service_slot.h"

#include <string>
#include <vector>

// One SHFileOperation request. From and To are UTF-8 paths; From may hold wildcards.
struct TShellFileOperation {
    UINT Function = FO_COPY; // FO_MOVE 1, FO_COPY 2, FO_DELETE 3, FO_RENAME 4
    std::vector<std::string> From;
    std::string To;
    FILEOP_FLAGS Flags = 0; // FOF_... bits, passed on unchanged
    std::string ProgressTitle; // shown with FOF_SIMPLEPROGRESS
    HWND Wnd = nullptr; // owner of the shell's windows
};

struct TShellFileResult {
    int Code = 0; // 0, or the shell's error code
    bool Aborted = false; // the user cancelled in the progress window
    bool Succeeded() const { return Code == 0 && !Aborted; }
};

class TShellService {
public:
    virtual ~TShellService() = default;
    // ShellExecute: true when the shell started something (its result above 32).
    virtual bool Execute(HWND Wnd, const std::string& Operation, const std::string& File, const std::string& Parameters,
                         const std::string& Directory, int ShowCmd) = 0;
    // SHFileOperation with the request as it stands.
    virtual TShellFileResult FileOperation(const TShellFileOperation& Operation) = 0;
    // Shell_NotifyIcon: NIM_ADD, NIM_MODIFY or NIM_DELETE; true when the shell took it. Safe from any thread.
    virtual bool NotifyIcon(DWORD Message, const NOTIFYICONDATAW& Data) = 0;

    static TShellService& System();
};

inline TShellService& ShellService()
{
    return TServiceSlot<TShellService>::Current();
}
using TScopedShellService = TScopedService<TShellService>;

// The shell's own implementation, for fakes that pass a request on.
class TSystemShell : public TShellService {
public:
    bool Execute(HWND Wnd, const std::string& Operation, const std::string& File, const std::string& Parameters,
                 const std::string& Directory, int ShowCmd) override;
    TShellFileResult FileOperation(const TShellFileOperation& Operation) override;
    bool NotifyIcon(DWORD Message, const NOTIFYICONDATAW& Data) override;
};

// The zero-separated, double-zero-ended list SHFileOperation takes.
std::wstring ShellPathList(const std::vector<std::string>& Paths);
