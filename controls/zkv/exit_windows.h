// TZKVExitWindows: logging off, restarting or shutting down Windows, after an optional question.
#pragma once

#include <string>

#include "controls/zkv/zkv_classes.h"
#include "platform/classes/events.h"

enum TZKVExitType { xLogoff, xReboot, xShutDown, xPowerOff, xForce };
DECLARE_ENUM_NAMES(TZKVExitType, "xLogoff", "xReboot", "xShutDown", "xPowerOff", "xForce")

class TZKVExitWindows : public TZKVExecComponent {
    DECLARE_CLASS(TZKVExitWindows, TZKVExecComponent)
public:
    explicit TZKVExitWindows(TComponent* AOwner) : TZKVExecComponent(AOwner) {}
    static void Publish(TPublisher<TZKVExitWindows>& p);

    // OnExecute, the question when Confirm is on (anything but Yes ends here), then the request with the
    // shutdown privilege enabled around it. True when Windows accepted it; the application then terminates.
    // A refusal leaves "Error: " and the system's code in LastError.
    bool Execute() override;

    TZKVExitType ExitType() const { return exitType_; }
    void SetExitType(TZKVExitType Value) { exitType_ = Value; }
    const std::string& LastError() const { return lastError_; }
    void SetLastError(const std::string& Value) { lastError_ = Value; }
    const std::string& ConfirmMessage() const { return confirmMessage_; }
    void SetConfirmMessage(const std::string& Value) { confirmMessage_ = Value; }
    bool Confirm() const { return confirm_; }
    void SetConfirm(bool Value) { confirm_ = Value; }
    const TNotifyEvent& OnExecute() const { return onExecute_; }
    void SetOnExecute(const TNotifyEvent& Value) { onExecute_ = Value; }

private:
    TZKVExitType exitType_ = xLogoff;
    std::string lastError_;
    std::string confirmMessage_ = "Are you sure you want to Logoff ?";
    bool confirm_ = false;
    TNotifyEvent onExecute_;
};
