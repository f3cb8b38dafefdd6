// The loading window half-way through the start-up steps, for the screenshot under Xvfb.
// Writes the file named by KASOMAT_READY_FILE once the window is painted.
#include <cstdio>
#include <cstdlib>

#include "controls/zkv/label.h"
#include "platform/controls/application.h"
#include "platform/controls/stdctrls.h"
#include "platform/controls/timer.h"
#include "shell/loading_window.h"
#include "shell/program.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    RegisterFormClasses();
    Application()->Initialize();
    Application()->SetTitle("Kasomat");
    TFormLoad* load = nullptr;
    Application()->CreateForm(load);
    load->VerzePg->SetCaption("Verze 4.6");
    load->Show();
    // Seven of the fourteen steps, each shown at once as during the start.
    for (int i = 0; i < 7; ++i)
        load->Krok();

    int step = 0;
    TTimer timer(nullptr);
    timer.SetInterval(300);
    timer.SetOnTimer([&](TObject*) {
        if (++step == 2)
            if (const char* ready = std::getenv("KASOMAT_READY_FILE"))
                if (FILE* f = std::fopen(ready, "w"))
                    std::fclose(f);
    });
    Application()->Run();
    return 0;
}
