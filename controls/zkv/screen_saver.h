// TZKVScreenSaver: the system screen saver's switch and timeout, and starting it now.
#pragma once

#include "controls/zkv/zkv_classes.h"

class TZKVScreenSaver : public TZKVExecComponent {
    DECLARE_CLASS(TZKVScreenSaver, TZKVExecComponent)
public:
    explicit TZKVScreenSaver(TComponent* AOwner) : TZKVExecComponent(AOwner) {}
    static void Publish(TPublisher<TZKVScreenSaver>& p);

    // Starts the screen saver through the owning form's window when the system has one switched on; True.
    bool Execute() override;

    // Kept by the system, not here: reading asks it, setting changes it for this logon (the user's profile
    // stays as it is), so form data applies them as it loads.
    bool Active() const;
    void SetActive(bool Value);
    int SecondsToActivate() const;
    void SetSecondsToActivate(int Value);
};
