// TZKVExitWindows: the end of the Windows session through the system-services interface.
#include "controls/zkv/exit_windows.h"

#include <string>

#include "platform/controls/application.h"
#include "platform/controls/msgbox.h"
#include "platform/services/system_service.h"

IMPLEMENT_CLASS(TZKVExitWindows)

void TZKVExitWindows::Publish(TPublisher<TZKVExitWindows>& p)
{
    p.Enum("ExitType", &TZKVExitWindows::ExitType, &TZKVExitWindows::SetExitType, xLogoff);
    p.String("LastError", &TZKVExitWindows::LastError, &TZKVExitWindows::SetLastError);
    p.String("ConfirmMessage", &TZKVExitWindows::ConfirmMessage, &TZKVExitWindows::SetConfirmMessage,
             "Are you sure you want to Logoff ?");
    p.Boolean("Confirm", &TZKVExitWindows::Confirm, &TZKVExitWindows::SetConfirm, false);
    p.Event("OnExecute", &TZKVExitWindows::OnExecute, &TZKVExitWindows::SetOnExecute);
}

bool TZKVExitWindows::Execute()
{
    onExecute_(this);
    // OnExecute fires before the question, even when the answer then stops the request. Any answer
    // but Yes returns False and leaves LastError untouched.
    if (confirm_ && MessageDlg(confirmMessage_, mtConfirmation, TMsgDlgButtons{mbYes, mbNo}) != mrYes)
        return false;
    // The table is indexed by TZKVExitType, so the enum and this table must keep the same order.
    static constexpr UINT Flags[] = {EWX_LOGOFF, EWX_REBOOT, EWX_SHUTDOWN, EWX_POWEROFF, EWX_FORCE};
    const DWORD error = SystemService().ExitSession(Flags[exitType_]);
    // A nonzero result is the system's error code. For example, 5 leaves "Error: 5" in LastError
    // and returns False.
    if (error != 0) {
        lastError_ = "Error: " + std::to_string(error);
        return false;
    }
    // The application terminates only after Windows has accepted the request.
    Application()->Terminate();
    return true;
}
