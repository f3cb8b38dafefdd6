// TLxWindowHook: watches the messages of one window control, with a handler before and one after the
// control's own window procedure. Any number of hooks may watch one control.
#pragma once

#include "platform/classes/component.h"
#include "platform/classes/events.h"
#include "platform/controls/controls.h"

class TControlHook;

using THookMessageEvent = TEvent<void(TObject* Sender, TMessage& Msg, bool& Handled)>;

class TLxWindowHook : public TComponent {
    DECLARE_CLASS(TLxWindowHook, TComponent)
public:
    explicit TLxWindowHook(TComponent* AOwner);
    ~TLxWindowHook() override;
    static void Publish(TPublisher<TLxWindowHook>& p);

    // While active (the default) the handlers see the control's messages. The hook outlives the
    // re-creation of the control's window.
    bool Active() const { return active_; }
    void SetActive(bool Value);
    TWinControl* WinControl() const { return winControl_; }
    void SetWinControl(TWinControl* Value);

    // Before: the hook added last runs first; Handled stops the chain and keeps the message from the
    // control (WM_DESTROY reaches it all the same). After: the same order, once the control has run.
    THookMessageEvent BeforeMessage;
    THookMessageEvent AfterMessage;
    const THookMessageEvent& GetBeforeMessage() const { return BeforeMessage; }
    void SetBeforeMessage(const THookMessageEvent& Value) { BeforeMessage = Value; }
    const THookMessageEvent& GetAfterMessage() const { return AfterMessage; }
    void SetAfterMessage(const THookMessageEvent& Value) { AfterMessage = Value; }

    void HookControl();
    void UnhookControl();

    void Notification(TComponent* AComponent, TOperation Operation) override;
    void DefineProperties(TFiler& Filer) override;

private:
    bool WinControlStored() const;

    bool active_ = true;
    TWinControl* winControl_ = nullptr;
    TControlHook* joined_ = nullptr; // the chain of winControl_ this hook is in
};
