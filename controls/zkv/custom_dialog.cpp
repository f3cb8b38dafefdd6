// TZKVCustomDialog: the base of the control set's dialog components.
#include "controls/zkv/custom_dialog.h"

#include "platform/rtl/winapi.h"

IMPLEMENT_CLASS(TZKVCustomDialog)

void TZKVCustomDialog::Publish(TPublisher<TZKVCustomDialog>& p)
{
    p.Enum("Sound", &TZKVCustomDialog::Sound, &TZKVCustomDialog::SetSound, bNone);
}

bool TZKVCustomDialog::Execute()
{
    switch (sound_) {
    case bNone: break;
    case bDefault: MessageBeep(0); break;
    case bAsterix: MessageBeep(MB_ICONASTERISK); break;
    case bExclamation: MessageBeep(MB_ICONEXCLAMATION); break;
    case bQuestion: MessageBeep(MB_ICONQUESTION); break;
    case bCriticalStop: MessageBeep(MB_ICONHAND); break;
    }
    return false;
}
