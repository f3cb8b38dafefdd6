// The backup window halfway through its copies and after them, the restore window after a disk was read, and the non-empty disk
// question, for the screenshots under Xvfb; each ends when its window is closed. Writes the file named by
// KASOMAT_READY_FILE once the window stands.
#include <memory>
#include <string>

#include "controls/zkv/button.h"
#include "controls/zkv/label.h"
#include "platform/controls/application.h"
#include "platform/controls/form_parts.h"
#include "platform/controls/stdctrls.h"
#include "platform/controls/timer.h"
#include "platform/rtl/winapi.h"
#include "shell/backup_texts.h"
#include "shell/backup_window.h"
#include "shell/disk_not_empty.h"
#include "shell/program.h"
#include "shell/restore_window.h"
#include "tests/support/screenshot_program.h"

namespace {

template <class T>
void ShowWhenReady(T* Form)
{
    int step = 0;
    TTimer timer(nullptr);
    timer.SetInterval(300);
    timer.SetOnTimer([&](TObject*) {
        if (++step == 3)
            SignalReady();
    });
    Form->ShowModal();
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    StartScreenshotProgram();
    RegisterFormClasses();
    const std::string what = __argc > 1 ? __argv[1] : "backup";
    if (what == "backup") {
        auto form = MakeForm<TFrmZaloha>(nullptr);
        StepDone(form->TxtKon);
        StepBold(form->TxtKopSoub);
        StepDone(form->TxtFinDat);
        StepActive(form->TxtPrDat);
        form->BtZalohuj->SetEnabled(false); // as while the backup runs
        form->BtZavrit->SetEnabled(false);
        ShowWhenReady(form.get());
    } else if (what == "done") {
        // The steps go red and bold, then black and struck through, while the window is on the screen, as a
        // backup runs them; the picture is what stays afterwards.
        auto form = MakeForm<TFrmZaloha>(nullptr);
        TZKVLabel* steps[] = {form->TxtKon, form->TxtFinDat, form->TxtPrDat, form->TxtNast};
        int tick = 0;
        TTimer timer(nullptr);
        timer.SetInterval(150);
        timer.SetOnTimer([&](TObject*) {
            const int i = tick / 2;
            if (i < 4)
                (tick % 2 == 0 ? StepActive : StepDone)(steps[i]);
            if (tick == 1)
                StepBold(form->TxtKopSoub);
            if (tick == 8) {
                StepDone(form->TxtKopSoub);
                StepBold(form->TxtKonec);
            }
            if (tick == 11)
                SignalReady();
            ++tick;
        });
        form->ShowModal();
    } else if (what == "restore") {
        auto form = MakeForm<TFrmOpenZaloha>(nullptr);
        StepDone(form->SoubNaA);
        form->CilDir->SetCaption(std::string(BackupTexts::TargetFolder) + "C:\\Program Files\\Kasomat\\");
        StepDone(form->CilDir);
        StepDone(form->Kopiruji);
        StepDone(form->KopirujiPD);
        StepDone(form->KopirujiN);
        form->Hotovo->SetCaption(BackupTexts::RestoreDone);
        StepBold(form->Hotovo);
        ShowWhenReady(form.get());
    } else {
        auto form = MakeForm<TFrmNeniVolno>(nullptr);
        ShowWhenReady(form.get());
    }
    return 0;
}
