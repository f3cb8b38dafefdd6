// A real tray icon in Wine's desktop under Xvfb: added through the system's shell, photographed, and removed
// when the window closes. Exits with 1 when the shell refused the icon or its removal.
#include <cstdio>
#include <cstdlib>

#include "controls/lx/lx_tray_icon.h"
#include "platform/controls/application.h"
#include "platform/controls/forms.h"
#include "platform/controls/stdctrls.h"
#include "platform/controls/timer.h"
#include "platform/services/shell_service.h"

namespace {

// The system's shell, noting whether the additions and removals went through.
class TCheckedShell : public TSystemShell {
public:
    bool NotifyIcon(DWORD Message, const NOTIFYICONDATAW& Data) override
    {
        bool ok = TSystemShell::NotifyIcon(Message, Data);
        if (Message == NIM_ADD && ok)
            ++added;
        if (Message == NIM_DELETE)
            (ok ? ++deleted : ++failedDeletes);
        return ok;
    }
    int added = 0, deleted = 0, failedDeletes = 0;
};

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    TCheckedShell shell;
    TScopedShellService installed(shell);
    Application()->Initialize();
    Application()->SetTitle("Kasomat");
    TForm* main = nullptr;
    Application()->CreateForm(main);
    main->SetCaption("Ikona v oznamovací oblasti");
    main->SetBounds(60, 60, 420, 160);
    auto* label = new TLabel(main);
    label->SetParent(main);
    label->SetBounds(16, 16, 380, 40);
    label->SetCaption("Kasomat má ikonu v oznamovací oblasti hlavního panelu.");

    auto* tray = new TLxTrayIcon(main);
    tray->SetHint("Kasomat|Domácí účetnictví");
    TIcon icon;
    icon.SetHandle(CopyIcon(LoadIconW(nullptr, IDI_APPLICATION)));
    tray->SetIcon(&icon);
    main->Show();

    int step = 0;
    TTimer timer(nullptr);
    timer.SetInterval(250);
    timer.SetOnTimer([&](TObject*) {
        // The desktop's taskbar may come after the program: the icon is added when it does.
        if (!tray->IconAdded() && ++step < 40)
            return;
        timer.SetEnabled(false);
        if (const char* ready = std::getenv("KASOMAT_READY_FILE"))
            if (FILE* f = std::fopen(ready, "w"))
                std::fclose(f);
    });
    Application()->Run();
    delete tray;
    if (shell.added != 1 || shell.deleted != 1 || shell.failedDeletes != 0) {
        std::fprintf(stderr, "tray icon: added %d, removed %d, removals refused %d\n", shell.added, shell.deleted,
                     shell.failedDeletes);
        return 1;
    }
    return 0;
}
