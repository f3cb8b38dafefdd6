// Group 1 named by the user in a working folder made by the installer, for the screenshots under Xvfb:
// "editor" (the default) the item names editor over the main window, ending when the editor is closed;
// "menu" the main window with group 1's menu open, ending when the main window is closed. Writes the file
// named by KASOMAT_READY_FILE once the picture stands.
#include <string>

#include "ledger/item_names_module.h"
#include "ledger/item_names_window.h"
#include "platform/controls/application.h"
#include "platform/controls/timer.h"
#include "platform/db/fields.h"
#include "platform/db/table.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/winapi.h"
#include "shell/main_window.h"
#include "shell/program.h"
#include "tests/support/screenshot_program.h"
#include "tests/support/working_folder.h"

namespace {

void NameGroupOne()
{
    static const char* const names[12] = {"Výplata & prémie", "Nájem",  "Potraviny", "-",       "Auto",
                                          "Dovolená",         "Děti",   "Zdraví",    "Spoření", "Dárky",
                                          "Energie",          "Ostatní"};
    TTable t(nullptr);
    t.SetDatabaseName("Data\\");
    t.SetTableName("Položky1.db");
    t.Open();
    t.Edit();
    t.FieldByName("St 0")->SetAsString("Domácnost");
    t.FieldByName("String 80")->SetAsString("Domácnost");
    for (int n = 1; n <= 12; ++n)
        t.FieldByName("String " + std::to_string(n))->SetAsString(names[n - 1]);
    t.Post();
    t.Close();
}

void CALLBACK CloseMenu(HWND, UINT, UINT_PTR Id, DWORD)
{
    KillTimer(nullptr, Id);
    EndMenu();
}

// Runs while the menu's own loop runs: the ready signal, then the menu is closed again.
void CALLBACK MenuShown(HWND, UINT, UINT_PTR Id, DWORD)
{
    KillTimer(nullptr, Id);
    SignalReady();
    SetTimer(nullptr, 0, 1500, CloseMenu);
}

// Opens the main menu's entry captioned with group 1's name below it, as a click on it would.
void OpenGroupOneMenu()
{
    HWND main = Hlavni_Formular->Handle();
    HMENU bar = GetMenu(main);
    const std::string group = MenuCaptionOf(DataModule12->Names(0).Group);
    for (int i = 0; i < GetMenuItemCount(bar); ++i) {
        wchar_t text[200] = {};
        GetMenuStringW(bar, static_cast<UINT>(i), text, 200, MF_BYPOSITION);
        if (Utf16ToUtf8(text) != group)
            continue;
        RECT r{};
        GetMenuItemRect(main, bar, static_cast<UINT>(i), &r);
        SetTimer(nullptr, 0, 800, MenuShown);
        TrackPopupMenu(GetSubMenu(bar, i), TPM_LEFTALIGN | TPM_TOPALIGN, r.left, r.bottom, 0, main, nullptr);
        return;
    }
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    TScratchWorkingFolder folder("kasomat-item-names-shot");
    NameGroupOne();

    const std::string what = __argc > 1 ? __argv[1] : "editor";
    StartScreenshotProgram();
    CreateStartUpModules(nullptr);
    Hlavni_Formular->Show();
    if (what == "menu") {
        int step = 0;
        TTimer timer(nullptr);
        timer.SetInterval(300);
        timer.SetOnTimer([&](TObject*) {
            if (++step == 3)
                OpenGroupOneMenu();
        });
        Application()->Run();
        FreeStartUpModules();
        return 0;
    }
    DataModule12->Soubor("Položky1.db");
    TItemNamesWindow* editor = NewForm<TItemNamesWindow>(nullptr);
    editor->Show();

    int step = 0;
    TTimer timer(nullptr);
    timer.SetInterval(300);
    timer.SetOnTimer([&](TObject*) {
        if (++step == 1)
            SetForegroundWindow(editor->Handle());
        if (step == 3)
            SignalReady();
        if (step > 3 && !editor->Visible())
            Application()->Terminate(); // the editor was closed
    });
    Application()->Run();
    editor->Free();
    FreeStartUpModules();
    return 0;
}
