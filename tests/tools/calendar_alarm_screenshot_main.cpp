// The calendar, alarm and screen-saver windows for the screenshots under Xvfb: "calendar", "alarm-setting" (an
// armed alarm with its message), "alarm-ringing" and "screen-saver". A hidden stand-in main window holds the
// settings and the alarm's clock and icon. Writes the file named by KASOMAT_READY_FILE once the window is
// painted and ends when it is closed.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "controls/lx/lx_clock.h"
#include "controls/lx/lx_spin_edit.h"
#include "controls/lx/lx_switch.h"
#include "controls/lx/lx_tray_icon.h"
#include "controls/zkv/ini_entry.h"
#include "install/folder_layout.h"
#include "platform/controls/application.h"
#include "platform/controls/stdctrls.h"
#include "platform/controls/timer.h"
#include "tools/alarm_windows.h"
#include "tools/calendar_window.h"
#include "tools/screen_saver_window.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    const std::string what = __argc > 1 ? __argv[1] : "calendar";
    std::random_device rd;
    const auto folder = std::filesystem::temp_directory_path() / ("kasomat-calendar-shot-" + std::to_string(rd()));
    LayOutWorkingFolder(folder.string());

    Application()->Initialize();
    Application()->SetTitle("Kasomat");
    TForm* main = nullptr;
    Application()->CreateForm(main);
    auto* settings = new TZKVINIEntry(main);
    settings->SetName("INISet");
    settings->SetFilename((folder / "Kasomat.ini").string());
    settings->SetSection("Nastaveni");
    settings->WriteBool("GradientCaption1", true);
    settings->WriteString("TextBudik", "Zavolat instalatérovi kvůli kotli v koupelně");
    auto* clock = new TLxClock(main);
    clock->SetName("Alarm");
    clock->SetVisible(false);
    clock->SetParent(main);
    auto* icon = new TLxTrayIcon(main);
    icon->SetName("AlarmIco");
    icon->SetActive(false);

    TForm* form = nullptr;
    if (what == "alarm-setting") {
        clock->SetAlarmHour(6);
        clock->SetAlarmMinute(45);
        clock->SetAlarmEnabled(true);
        form = NewForm<TFrmBudik>(Application());
    } else if (what == "alarm-ringing") {
        form = NewForm<TFrmBudikActive>(Application());
    } else if (what == "screen-saver") {
        form = NewForm<TSporic>(Application());
    } else {
        form = NewForm<TCalendarWindow>(Application());
    }
    form->Show();

    int step = 0;
    bool done = false;
    TTimer timer(nullptr);
    timer.SetInterval(300);
    timer.SetOnTimer([&](TObject*) {
        if (++step == 4)
            if (const char* ready = std::getenv("KASOMAT_READY_FILE"))
                if (FILE* f = std::fopen(ready, "w"))
                    std::fclose(f);
        if (!form->Visible())
            done = true; // the window was closed
    });
    // The stand-in main window stays hidden: the loop runs without showing it.
    while (!done)
        Application()->HandleMessage();
    form->Free();
    main->Free();

    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    return 0;
}
