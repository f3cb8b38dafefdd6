// TZKVScreenSaver: the system screen saver through the system-services interface.
#include "controls/zkv/screen_saver.h"

#include "platform/controls/application.h"
#include "platform/controls/forms.h"
#include "platform/services/system_service.h"

IMPLEMENT_CLASS(TZKVScreenSaver)

void TZKVScreenSaver::Publish(TPublisher<TZKVScreenSaver>& p)
{
    // No defaults: the values live in the system, so form data always carries them.
    p.Boolean("Active", &TZKVScreenSaver::Active, &TZKVScreenSaver::SetActive);
    p.Integer("SecondsToActivate", &TZKVScreenSaver::SecondsToActivate, &TZKVScreenSaver::SetSecondsToActivate);
}

// Each getter and setter goes straight to the system service; nothing is cached in the component.
bool TZKVScreenSaver::Active() const { return SystemService().ScreenSaverActive(); }

void TZKVScreenSaver::SetActive(bool Value) { SystemService().SetScreenSaverActive(Value); }

int TZKVScreenSaver::SecondsToActivate() const { return SystemService().ScreenSaverTimeout(); }

void TZKVScreenSaver::SetSecondsToActivate(int Value) { SystemService().SetScreenSaverTimeout(Value); }

bool TZKVScreenSaver::Execute()
{
    // When the system screen saver is switched off nothing starts, yet Execute still returns true.
    if (SystemService().ScreenSaverActive()) {
        // The window passed on is the owning form's if there is one, else the main form's; with
        // neither it stays null.
        HWND wnd = nullptr;
        if (auto* form = dynamic_cast<TCustomForm*>(Owner()))
            wnd = form->Handle();
        else if (Application()->MainForm())
            wnd = Application()->MainForm()->Handle();
        SystemService().StartScreenSaver(wnd);
    }
    return true;
}
