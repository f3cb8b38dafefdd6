// The main window as a desktop for the screenshots under Xvfb: "gradient" and "picture" (the two backgrounds),
// "start-menu" (the start menu open), "move-mode" (a button held by the handles), "about" (the about box) and
// "switch-off" (the question over the greyed window). Writes the file named by KASOMAT_READY_FILE once the scene
// is painted and ends when its window is closed. Shutdown and the screen saver go to a recording fake.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "controls/lx/lx_speed_button.h"
#include "controls/zkv/button.h"
#include "controls/zkv/fill_background.h"
#include "controls/zkv/ini_entry.h"
#include "platform/controls/application.h"
#include "platform/controls/buttons.h"
#include "platform/controls/menus.h"
#include "platform/controls/timer.h"
#include "platform/graphics/bitmap.h"
#include "platform/services/recording_fakes.h"
#include "shell/main_window.h"
#include "shell/program.h"
#include "tests/support/working_folder.h"

namespace {

// A landscape for the picture background: sky, sun and two hills.
void DrawLandscape(const std::string& File)
{
    TBitmap b;
    b.SetWidth(640);
    b.SetHeight(400);
    TCanvas* c = b.Canvas();
    c->Pen()->SetStyle(psClear);
    for (int y = 0; y < 400; y += 4) {
        const int t = y * 255 / 400;
        c->Brush()->SetColor(static_cast<TColor>(RGB(70 + t / 3, 130 + t / 4, 235 - t / 5)));
        c->FillRect(Rect(0, y, 640, y + 4));
    }
    c->Brush()->SetColor(static_cast<TColor>(RGB(255, 214, 90)));
    c->Ellipse(470, 50, 560, 140);
    c->Brush()->SetColor(static_cast<TColor>(RGB(60, 140, 70)));
    c->Ellipse(-200, 250, 420, 620);
    c->Brush()->SetColor(static_cast<TColor>(RGB(40, 110, 55)));
    c->Ellipse(250, 280, 900, 680);
    b.SaveToFile(File);
}

void Ready()
{
    if (const char* ready = std::getenv("KASOMAT_READY_FILE"))
        if (FILE* f = std::fopen(ready, "w"))
            std::fclose(f);
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    const std::string what = __argc > 1 ? __argv[1] : "gradient";
    const TScratchWorkingFolder scratch("kasomat-desktop-shot");
    const std::filesystem::path& folder = scratch.Path();

    TRecordingSystem system;
    TScopedSystemService scoped(system);
    {
        TZKVINIEntry ini(nullptr);
        ini.SetFilename((folder / "Kasomat.ini").string());
        ini.SetSection("Nastaveni");
        ini.WriteBool("StatusBar1", true);
        if (what == "picture") {
            const std::string picture = (folder / "Krajina.bmp").string();
            DrawLandscape(picture);
            ini.WriteBool("PozadiBckg1", true);
            ini.WriteBool("GradientBckg1", false);
            ini.WriteString("PozadiPath", picture);
        }
    }

    Application()->Initialize();
    Application()->SetTitle("Kasomat");
    CreateStartUpModules(nullptr);
    THlavni_Formular* m = Hlavni_Formular;

    int step = 0;
    TTimer timer(nullptr);
    timer.SetInterval(300);
    timer.SetOnTimer([&](TObject*) {
        ++step;
        if (step == 2) {
            if (what == "start-menu") {
                m->ActiveMenuMouseMove(m->ActiveMenu, TShiftState{}, 10, 10);
                m->StartBtnClick(m->StartBtn);
            } else if (what == "move-mode") {
                dynamic_cast<TMenuItem*>(m->FindComponent("AnoNePohyb"))->Click();
                m->ZKVButton[2]->Click();
            } else if (what == "about" || what == "switch-off") {
                // Modal: the timer goes on ticking inside; closing the window ends the program.
                if (what == "about")
                    dynamic_cast<TMenuItem*>(m->FindComponent("Informace_O1"))->Click();
                else
                    m->ZKVButton[1]->Click();
                Application()->Terminate();
            }
        } else if (step == 6) {
            Ready();
        }
    });
    Application()->Run();
    FreeStartUpModules();
    return 0;
}
