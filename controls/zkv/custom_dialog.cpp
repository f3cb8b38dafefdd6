// TZKVCustomDialog: the base of the control set's dialog components.
#include "controls/zkv/custom_dialog.h"

#include "platform/services/system_service.h"

IMPLEMENT_CLASS(TZKVCustomDialog)

void TZKVCustomDialog::Publish(TPublisher<TZKVCustomDialog>& p)
{
    p.Enum("Sound", &TZKVCustomDialog::Sound, &TZKVCustomDialog::SetSound, bNone);
}

bool TZKVCustomDialog::Execute()
{
    // bNone plays nothing and bDefault passes 0 to Beep. The other values pass the matching
    // message-box icon code.
    switch (sound_) {
    case bNone: break;
    case bDefault: SystemService().Beep(0); break;
    case bAsterix: SystemService().Beep(MB_ICONASTERISK); break;
    case bExclamation: SystemService().Beep(MB_ICONEXCLAMATION); break;
    case bQuestion: SystemService().Beep(MB_ICONQUESTION); break;
    case bCriticalStop: SystemService().Beep(MB_ICONHAND); break;
    }
    // The base always reports False, and the sound is its only effect.
    return false;
}
