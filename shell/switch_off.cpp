// TSwitchOffDialog and the switch-off sequence: overlay, question, wait panel, exit component.
#include "shell/switch_off.h"

#include "controls/misc/dither_overlay.h"
#include "controls/zkv/exit_windows.h"
#include "platform/controls/application.h"
#include "platform/controls/form_parts.h"
#include "platform/controls/msgbox.h"
#include "platform/rtl/scope_guard.h"
#include "platform/rtl/winapi.h"
#include "shell/desktop_look.h"
#include "shell/desktop_texts.h"
#include "shell/main_window.h"
#include "shell/shutdown_wait.h"

TSwitchOffDialog::TSwitchOffDialog(TComponent* AOwner) : TForm(AOwner) {}

void TSwitchOffDialog::Publish(TPublisher<TSwitchOffDialog>& p)
{
    p.Method("FormCreate", &TSwitchOffDialog::FormCreate);
    p.Method("AnoClick", &TSwitchOffDialog::AnoClick);
    p.Method("NeClick", &TSwitchOffDialog::NeClick);
}

void TSwitchOffDialog::FormCreate(TObject*)
{
    ApplyProgramCaptionLook(this);
}

void TSwitchOffDialog::AnoClick(TObject*)
{
    SetModalResult(mrYes);
}

void TSwitchOffDialog::NeClick(TObject*)
{
    SetModalResult(mrNo);
}

bool SwitchOffComputer(THlavni_Formular* Main)
{
    TModalResult answer = mrNo;
    {
        auto* overlay = dynamic_cast<TDitherMP*>(Main->FindComponent("DoredEre"));
        if (overlay)
            overlay->Show();
        TScopeGuard hide([overlay] {
            if (overlay)
                overlay->Hide();
        });
        answer = ShowModalAndFree<TSwitchOffDialog>(Main);
    }
    if (answer != mrYes)
        return false;

    // The wait panel lives for the whole run; one is made here only when the start-up did not make it.
    TShutdownWaitWindow* wait = Form26;
    TShutdownWaitWindow* own = wait ? nullptr : (wait = NewForm<TShutdownWaitWindow>(Main));
    TScopeGuard freeOwn([own] {
        if (own)
            own->Free();
    });
    auto* exit = dynamic_cast<TZKVExitWindows*>(wait->FindComponent("ExitWindows1"));
    if (!exit)
        throw EComponentError("Vypínání: chybí součást ExitWindows1");
    wait->Show();
    wait->Update();
    // The panel must reach the screen before the system is asked to switch off: from then on the program may
    // get no message loop to paint in (Wine ends the session at once), and a window manager maps the panel
    // only after a round trip. Its messages run for a moment first.
    const DWORD shown = GetTickCount();
    while (GetTickCount() - shown < 300) {
        Application()->ProcessMessages();
        Sleep(10);
    }
    exit->SetConfirm(false);
    if (exit->Execute())
        return true;
    wait->Hide();
    Application()->MessageBox(DesktopTexts::ShutdownRefused + exit->LastError(), DesktopTexts::Caption,
                              MB_OK | MB_ICONWARNING);
    return false;
}

IMPLEMENT_CLASS_AS(TSwitchOffDialog, "TForm25")
