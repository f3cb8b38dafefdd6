// The settings dialog over the main window in a working folder made by the installer, for the screenshots
// under Xvfb: the page given by the first argument (0..5) is shown. Writes the file named by KASOMAT_READY_FILE
// once the picture stands and ends when the dialog is closed.
#include <cstdlib>
#include <string>

#include "platform/controls/application.h"
#include "platform/controls/comctrls.h"
#include "platform/controls/timer.h"
#include "platform/rtl/winapi.h"
#include "shell/main_window.h"
#include "shell/program.h"
#include "shell/settings_dialog.h"
#include "tests/support/screenshot_program.h"
#include "tests/support/working_folder.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    TScratchWorkingFolder folder("kasomat-settings-shot");
    const int page = __argc > 1 ? std::atoi(__argv[1]) : 0;
    StartScreenshotProgram();
    CreateStartUpModules(nullptr);
    Hlavni_Formular->Show();
    if (auto* pages = dynamic_cast<TPageControl*>(Form11->FindComponent("PageControl1")))
        pages->SetActivePageIndex(page);
    Form11->Show();

    int step = 0;
    TTimer timer(nullptr);
    timer.SetInterval(300);
    timer.SetOnTimer([&](TObject*) {
        if (++step == 1)
            SetForegroundWindow(Form11->Handle());
        if (step == 3)
            SignalReady();
        if (step > 3 && !Form11->Visible())
            Application()->Terminate(); // the dialog was closed
    });
    Application()->Run();
    FreeStartUpModules();
    return 0;
}
