// TZKVCommandLabel: a label that opens a link (mail, web, ftp, file) or fires an event when pressed.
#pragma once

#include <string>

#include "platform/controls/stdctrls.h"

enum TZKVCommand { runNothing, runMAIL, runURL, runFTP, runFILE, runEVENT };
DECLARE_ENUM_NAMES(TZKVCommand, "runNothing", "runMAIL", "runURL", "runFTP", "runFILE", "runEVENT")

class TZKVCommandLabel : public TLabel {
    DECLARE_CLASS(TZKVCommandLabel, TLabel)
public:
    explicit TZKVCommandLabel(TComponent* AOwner);
    static void Publish(TPublisher<TZKVCommandLabel>& p);

    TZKVCommand Command() const { return command_; }
    void SetCommand(TZKVCommand Value) { command_ = Value; }
    TColor FollowedColor() const { return followedColor_; }
    void SetFollowedColor(TColor Value) { followedColor_ = Value; }
    TColor MoveOverColor() const { return moveOverColor_; }
    void SetMoveOverColor(TColor Value) { moveOverColor_ = Value; }
    const TNotifyEvent& RunEvent() const { return runEvent_; }
    void SetRunEvent(const TNotifyEvent& Value) { runEvent_ = Value; }
    bool Followed() const { return followed_; }

    // The caption with the command's prefix ("http://" ...) unless it already starts with it, in any case.
    static std::string CommandText(TZKVCommand Command, const std::string& Caption);
    // Fires RunEvent, or has the shell open the command text.
    void Run();

    void Loaded() override;
    void Click() override;
    void Dispatch(TMessage& Message) override;

protected:
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

private:
    bool Live() const { return Enabled() && Visible(); }

    TZKVCommand command_ = runURL;
    TColor followedColor_ = static_cast<TColor>(0x800080);
    TColor moveOverColor_ = static_cast<TColor>(0x0000FF);
    TColor normalColor_ = static_cast<TColor>(0xFF0000);
    TNotifyEvent runEvent_;
    bool followed_ = false;
};
