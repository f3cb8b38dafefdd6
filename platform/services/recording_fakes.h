// Recording fakes of the system services for tests: each keeps what it was asked, in order, as readable lines
// ("ShellExecute open mailto:a@b.cz"), answers from its own state, and raises the faults a test arms. Install one
// for a test's duration with its TScoped...Service.
#pragma once

#include "platform/services/removable_media.h"
#include "platform/services/shell_service.h"
#include "platform/services/system_service.h"
#include "platform/services/telephony_service.h"

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

// The shell. File operations run for real (tests use scratch folders) unless a fault is armed; ShellExecute and the
// notification icons only record.
class TRecordingShell : public TShellService {
public:
    bool Execute(HWND Wnd, const std::string& Operation, const std::string& File, const std::string& Parameters,
                 const std::string& Directory, int ShowCmd) override;
    TShellFileResult FileOperation(const TShellFileOperation& Operation) override;
    bool NotifyIcon(DWORD Message, const NOTIFYICONDATAW& Data) override;

    // The next file operation runs and then reports Code (a disk that filled up, a refused file) or a cancel,
    // leaving behind what it copied, as a failure partway does.
    void FailNextFileOperation(int Code, bool Aborted = false);
    // File operations are only recorded, not run.
    void SetRecordOnly(bool Value) { recordOnly_ = Value; }
    void SetExecuteResult(bool Value) { executeResult_ = Value; }
    // Whether the shell takes icons (false: no taskbar yet).
    void SetTaskbarPresent(bool Value);

    // "ShellExecute <operation> <file> [<parameters>]", "FileOperation <copy|move|delete|rename> <from;...> -> <to>",
    // "NotifyIcon <add|modify|delete> <id> [tip=<tip>] [icon] [callback=<message>]".
    std::vector<std::string> Calls() const;
    std::vector<TShellFileOperation> FileOperations() const;
    // The icons the fake taskbar shows now, by id.
    std::map<UINT, NOTIFYICONDATAW> Icons() const;
    void ClearCalls();

private:
    mutable std::mutex lock_;
    std::vector<std::string> calls_;
    std::vector<TShellFileOperation> operations_;
    std::map<UINT, NOTIFYICONDATAW> icons_;
    std::optional<TShellFileResult> fault_;
    bool recordOnly_ = false;
    bool executeResult_ = true;
    bool taskbar_ = true;
};

// System settings and actions, kept in the fake: nothing reaches the machine.
class TRecordingSystem : public TSystemService {
public:
    // Starts with the system's metrics and gradient-caption setting (reading them is harmless), so code that
    // measures title bars sees real sizes.
    TRecordingSystem();
    bool ScreenSaverActive() override { return screenSaverActive_; }
    void SetScreenSaverActive(bool Value) override;
    int ScreenSaverTimeout() override { return screenSaverTimeout_; }
    void SetScreenSaverTimeout(int Seconds) override;
    void StartScreenSaver(HWND Wnd) override;
    bool GradientCaptions() override { return gradientCaptions_; }
    NONCLIENTMETRICSW NonClientMetrics() override { return metrics_; }
    DWORD ExitSession(UINT Flags) override;
    bool KeyToggled(int VirtualKey) override;
    void Beep(UINT Type) override;

    // What the fake answers.
    void SetGradientCaptions(bool Value) { gradientCaptions_ = Value; }
    void SetNonClientMetrics(const NONCLIENTMETRICSW& Value) { metrics_ = Value; }
    void SetExitSessionError(DWORD Error) { exitError_ = Error; } // 0: Windows accepts
    void SetKeyToggled(int VirtualKey, bool Value) { toggles_[VirtualKey] = Value; }

    // "SetScreenSaverActive 1", "SetScreenSaverTimeout 300", "StartScreenSaver", "ExitSession 0x1", "Beep 0x30".
    // Questions (the getters) are not recorded.
    const std::vector<std::string>& Calls() const { return calls_; }

private:
    std::vector<std::string> calls_;
    bool screenSaverActive_ = false;
    int screenSaverTimeout_ = 600;
    bool gradientCaptions_;
    NONCLIENTMETRICSW metrics_;
    DWORD exitError_ = 0;
    std::map<int, bool> toggles_;
};

// The telephony service: records each request, or refuses with a TAPI result, or acts as if the library is missing.
class TRecordingTelephony : public TTelephonyService {
public:
    struct TCall {
        std::string DestAddress, AppName, CalledParty, Comment;
        bool operator==(const TCall&) const = default;
    };
    void RequestMakeCall(const std::string& DestAddress, const std::string& AppName, const std::string& CalledParty,
                         const std::string& Comment) override;

    void SetMissing(bool Value) { missing_ = Value; }
    void SetResult(long Value) { result_ = Value; } // a TAPIERR_... code refuses
    // Every request that reached the service (refused ones too, not those without a library).
    const std::vector<TCall>& Calls() const { return calls_; }

private:
    std::vector<TCall> calls_;
    bool missing_ = false;
    long result_ = 0;
};

// The floppy drive as a folder of the test, with the faults of a real one.
class TFakeRemovableMedia : public TRemovableMedia {
public:
    explicit TFakeRemovableMedia(std::string Folder);
    std::string Root() override { return root_; }
    void CheckDisk() override;
    int64_t FreeBytes() override;
    std::string Name() override { return "A:"; }

    void SetNoDisk(bool Value) { noDisk_ = Value; }
    // A full disk: no byte free.
    void SetDiskFull(bool Value) { freeBytes_ = Value ? std::optional<int64_t>(0) : std::nullopt; }
    // A disk of this much free room (the folder's real room otherwise).
    void SetFreeBytes(int64_t Value) { freeBytes_ = Value; }
    // "CheckDisk", "FreeBytes".
    const std::vector<std::string>& Calls() const { return calls_; }

private:
    std::string root_;
    bool noDisk_ = false;
    std::optional<int64_t> freeBytes_;
    std::vector<std::string> calls_;
};
