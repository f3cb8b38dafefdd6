// TZKVCustomDialog: the base of the control set's dialog components, with the sound they open with.
#pragma once

#include "controls/zkv/zkv_classes.h"

enum TZKVBeeptype { bNone, bDefault, bAsterix, bExclamation, bQuestion, bCriticalStop };
DECLARE_ENUM_NAMES(TZKVBeeptype, "bNone", "bDefault", "bAsterix", "bExclamation", "bQuestion", "bCriticalStop")

class TZKVCustomDialog : public TZKVExecComponent {
    DECLARE_CLASS(TZKVCustomDialog, TZKVExecComponent)
public:
    explicit TZKVCustomDialog(TComponent* AOwner) : TZKVExecComponent(AOwner) {}
    static void Publish(TPublisher<TZKVCustomDialog>& p);

    TZKVBeeptype Sound() const { return sound_; }
    void SetSound(TZKVBeeptype Value) { sound_ = Value; }
    // Plays Sound with the message beep of the system service; returns False.
    bool Execute() override;

private:
    TZKVBeeptype sound_ = bNone;
};
