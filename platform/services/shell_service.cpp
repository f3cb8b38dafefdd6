// The system's shell behind TShellService.
#include "platform/services/shell_service.h"

#include "platform/rtl/strings.h"

TShellService& TShellService::System()
{
    static TSystemShell shell;
    return shell;
}

// {"a", "b"} gives "a\0b\0\0"; an empty list gives a single zero, and the string's own terminator
// supplies the second.
std::wstring ShellPathList(const std::vector<std::string>& Paths)
{
    std::wstring list;
    for (const std::string& p : Paths) {
        list += Utf8ToUtf16(p);
        list += L'\0';
    }
    list += L'\0';
    return list;
}

bool TSystemShell::Execute(HWND Wnd, const std::string& Operation, const std::string& File,
                           const std::string& Parameters, const std::string& Directory, int ShowCmd)
{
    const std::wstring op = Utf8ToUtf16(Operation), file = Utf8ToUtf16(File), params = Utf8ToUtf16(Parameters),
                       dir = Utf8ToUtf16(Directory);
    // An empty string is passed as null so the shell uses its default: the default verb, no
    // parameters, or the current folder.
    HINSTANCE r =
        ShellExecuteW(Wnd, op.empty() ? nullptr : op.c_str(), file.c_str(), params.empty() ? nullptr : params.c_str(),
                      dir.empty() ? nullptr : dir.c_str(), ShowCmd);
    // ShellExecute returns a value above 32 on success and an error code of 32 or less otherwise.
    return reinterpret_cast<INT_PTR>(r) > 32;
}

TShellFileResult TSystemShell::FileOperation(const TShellFileOperation& Operation)
{
    const std::wstring from = ShellPathList(Operation.From);
    // The target must also be a double-zero-ended list; an empty To is passed as null.
    const std::wstring to = Operation.To.empty() ? std::wstring() : ShellPathList({Operation.To});
    const std::wstring title = Utf8ToUtf16(Operation.ProgressTitle);
    SHFILEOPSTRUCTW op{};
    op.hwnd = Operation.Wnd;
    op.wFunc = Operation.Function;
    op.pFrom = from.c_str();
    op.pTo = to.empty() ? nullptr : to.c_str();
    op.fFlags = Operation.Flags;
    op.lpszProgressTitle = title.empty() ? nullptr : title.c_str();
    TShellFileResult result;
    result.Code = SHFileOperationW(&op);
    result.Aborted = op.fAnyOperationsAborted != FALSE;
    // The name mappings are freed when the shell returned any, so nothing leaks when a caller set
    // FOF_WANTMAPPINGHANDLE.
    if (op.hNameMappings)
        SHFreeNameMappings(op.hNameMappings);
    return result;
}

bool TSystemShell::NotifyIcon(DWORD Message, const NOTIFYICONDATAW& Data)
{
    NOTIFYICONDATAW copy = Data;
    // The size is filled in here, so callers and fakes never need to set cbSize themselves.
    copy.cbSize = sizeof(copy);
    return Shell_NotifyIconW(Message, &copy) != FALSE;
}
