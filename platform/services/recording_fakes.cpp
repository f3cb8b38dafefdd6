// The recording fakes of the system services.
#include "platform/services/recording_fakes.h"

#include "platform/rtl/exceptions.h"
#include "platform/rtl/file_utils.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/sysutils.h"
#include "platform/services/service_errors.h"

namespace {

// Turns the FO_... code into the word used in the Calls() lines; an unknown code still shows its
// number, as in "function 9".
std::string FunctionName(UINT f)
{
    switch (f) {
        case FO_MOVE:
            return "move";
        case FO_COPY:
            return "copy";
        case FO_DELETE:
            return "delete";
        case FO_RENAME:
            return "rename";
        default:
            return "function " + IntToStr(f);
    }
}

// Formats a number as "0x" plus hex digits with at least one digit, so 48 becomes "0x30", as in
// the recorded "Beep 0x30".
std::string Hex(unsigned v)
{
    return "0x" + IntToHex(static_cast<uint32_t>(v), 1);
}

} // namespace

// ---- TRecordingShell -------------------------------------------------------------------------------------------

bool TRecordingShell::Execute(HWND, const std::string& Operation, const std::string& File,
                              const std::string& Parameters, const std::string&, int)
{
    // The lock is needed because NotifyIcon may be called from any thread, for example by an icon
    // animation, while the test reads Calls().
    std::lock_guard guard(lock_);
    // Parameters are appended only when present, so the line has no trailing space; Directory and
    // ShowCmd are not recorded.
    calls_.push_back("ShellExecute " + Operation + " " + File + (Parameters.empty() ? "" : " " + Parameters));
    return executeResult_;
}

TShellFileResult TRecordingShell::FileOperation(const TShellFileOperation& Operation)
{
    std::optional<TShellFileResult> fault;
    bool recordOnly;
    {
        std::lock_guard guard(lock_);
        std::string from;
        for (const std::string& f : Operation.From)
            from += (from.empty() ? "" : ";") + f;
        calls_.push_back("FileOperation " + FunctionName(Operation.Function) + " " + from +
                         (Operation.To.empty() ? "" : " -> " + Operation.To));
        operations_.push_back(Operation);
        // Swapping moves the armed fault out and leaves fault_ empty, so one FailNextFileOperation
        // affects exactly one call.
        fault.swap(fault_);
        recordOnly = recordOnly_;
    }
    // A default result has Code 0 and Aborted false, so in record-only mode every operation
    // reports success unless a fault is armed.
    TShellFileResult result;
    // The real operation runs after the lock is released, so a long copy does not block other
    // threads that record calls.
    if (!recordOnly) {
        // Quietly: a test has nobody to answer the shell's windows.
        TShellFileOperation quiet = Operation;
        quiet.Flags |= FOF_SILENT | FOF_NOCONFIRMATION | FOF_NOERRORUI | FOF_NOCONFIRMMKDIR;
        // Without FOF_ALLOWUNDO, deleted scratch files are removed outright rather than sent to
        // the Recycle Bin.
        quiet.Flags &= ~FOF_ALLOWUNDO;
        // TSystemShell holds no state, so a local one per call does the work.
        TSystemShell system;
        result = system.FileOperation(quiet);
    }
    // An armed fault replaces the real result even though the operation already ran, so its files
    // stay on disk, as after a failure partway.
    return fault ? *fault : result;
}

bool TRecordingShell::NotifyIcon(DWORD Message, const NOTIFYICONDATAW& Data)
{
    std::lock_guard guard(lock_);
    const char* what = Message == NIM_ADD      ? "add"
                       : Message == NIM_MODIFY ? "modify"
                       : Message == NIM_DELETE ? "delete"
                                               : "other";
    // Builds a line such as "NotifyIcon add 7 tip=Zaloha icon callback=0x401", listing only the
    // fields whose flags are set.
    std::string line = std::string("NotifyIcon ") + what + " " + IntToStr(Data.uID);
    if (Data.uFlags & NIF_TIP)
        line += " tip=" + Utf16ToUtf8(Data.szTip);
    if (Data.uFlags & NIF_ICON)
        line += " icon";
    if (Data.uFlags & NIF_MESSAGE)
        line += " callback=" + Hex(Data.uCallbackMessage);
    calls_.push_back(line);
    // With no taskbar, every message is refused but still recorded, so a test can see the
    // attempts.
    if (!taskbar_)
        return false;
    switch (Message) {
        case NIM_ADD:
            // A second add of an id already held is refused; the caller has to modify it or re-add
            // it after a delete.
            if (icons_.count(Data.uID))
                return false;
            icons_[Data.uID] = Data;
            return true;
        // Modify changes only the fields named by uFlags and keeps the stored ones otherwise.
        case NIM_MODIFY: {
            auto it = icons_.find(Data.uID);
            if (it == icons_.end())
                return false;
            if (Data.uFlags & NIF_ICON)
                it->second.hIcon = Data.hIcon;
            if (Data.uFlags & NIF_TIP)
                std::copy(std::begin(Data.szTip), std::end(Data.szTip), it->second.szTip);
            if (Data.uFlags & NIF_MESSAGE)
                it->second.uCallbackMessage = Data.uCallbackMessage;
            return true;
        }
        case NIM_DELETE:
            // Returns true only when the id was held.
            return icons_.erase(Data.uID) > 0;
        default:
            return false;
    }
}

void TRecordingShell::FailNextFileOperation(int Code, bool Aborted)
{
    std::lock_guard guard(lock_);
    // The fault stays armed until the next FileOperation takes it.
    fault_ = TShellFileResult{Code, Aborted};
}

void TRecordingShell::SetTaskbarPresent(bool Value)
{
    std::lock_guard guard(lock_);
    taskbar_ = Value;
    // Dropping all icons copies a taskbar re-creation: TNotifyIcon must add its icon again on
    // "TaskbarCreated".
    if (!Value)
        icons_.clear(); // a taskbar that goes takes its icons with it
}

// Returns a copy made under the lock, so the caller gets a snapshot while other threads keep
// recording.
std::vector<std::string> TRecordingShell::Calls() const
{
    std::lock_guard guard(lock_);
    return calls_;
}

std::vector<TShellFileOperation> TRecordingShell::FileOperations() const
{
    std::lock_guard guard(lock_);
    return operations_;
}

std::map<UINT, NOTIFYICONDATAW> TRecordingShell::Icons() const
{
    std::lock_guard guard(lock_);
    return icons_;
}

// Clears only the record of calls and operations; the icons, the armed fault and the settings
// stay.
void TRecordingShell::ClearCalls()
{
    std::lock_guard guard(lock_);
    calls_.clear();
    operations_.clear();
}

// ---- TRecordingSystem ------------------------------------------------------------------------------------------

TRecordingSystem::TRecordingSystem()
    : gradientCaptions_(TSystemService::System().GradientCaptions()),
      metrics_(TSystemService::System().NonClientMetrics())
{}

// The setting is both recorded and kept, so a later ScreenSaverActive() returns it.
void TRecordingSystem::SetScreenSaverActive(bool Value)
{
    calls_.push_back(std::string("SetScreenSaverActive ") + (Value ? "1" : "0"));
    screenSaverActive_ = Value;
}

void TRecordingSystem::SetScreenSaverTimeout(int Seconds)
{
    calls_.push_back("SetScreenSaverTimeout " + IntToStr(Seconds));
    screenSaverTimeout_ = Seconds;
}

void TRecordingSystem::StartScreenSaver(HWND)
{
    calls_.push_back("StartScreenSaver");
}

// Nothing is shut down: the call is recorded and the armed error, 0 by default, is returned.
DWORD TRecordingSystem::ExitSession(UINT Flags)
{
    calls_.push_back("ExitSession " + Hex(Flags));
    return exitError_;
}

// A key never set with SetKeyToggled reads as not toggled.
bool TRecordingSystem::KeyToggled(int VirtualKey)
{
    auto it = toggles_.find(VirtualKey);
    return it != toggles_.end() && it->second;
}

void TRecordingSystem::Beep(UINT Type)
{
    calls_.push_back("Beep " + Hex(Type));
}

// ---- TRecordingTelephony ---------------------------------------------------------------------------------------

void TRecordingTelephony::RequestMakeCall(const std::string& DestAddress, const std::string& AppName,
                                          const std::string& CalledParty, const std::string& Comment)
{
    // A missing library refuses before anything is recorded, so such requests never appear in
    // Calls().
    if (missing_)
        throw ETelephonyError(ServiceTexts::TapiMissing);
    // The service sees at most 255 characters of each text.
    auto cut = [](const std::string& s) { return U16ToUtf8(Utf8ToU16(s).substr(0, 255)); };
    calls_.push_back({cut(DestAddress), cut(AppName), cut(CalledParty), cut(Comment)});
    // A refused request is still recorded; the message names the cut destination address.
    if (result_ != 0)
        throw ETelephonyError(TelephonyErrorText(result_, calls_.back().DestAddress));
}

// ---- TFakeRemovableMedia ---------------------------------------------------------------------------------------

TFakeRemovableMedia::TFakeRemovableMedia(std::string Folder) : root_(IncludeTrailingBackslash(Folder)) {}

void TFakeRemovableMedia::CheckDisk()
{
    // The call is recorded before the fault is raised, so a test sees the attempt even when there
    // is no disk.
    calls_.push_back("CheckDisk");
    if (noDisk_)
        throw EInOutError(Format(ServiceTexts::NoDisk, Name()));
}

int64_t TFakeRemovableMedia::FreeBytes()
{
    calls_.push_back("FreeBytes");
    if (noDisk_)
        throw EInOutError(Format(ServiceTexts::NoDisk, Name()));
    // With no armed size, the answer is the real free space of the folder's volume, or -1 when the
    // system cannot tell.
    return freeBytes_ ? *freeBytes_ : VolumeFreeBytes(root_);
}
