// Dialogs with gradient captions for the screenshot under Xvfb: an inactive one behind, an active one in
// front, and a narrow one whose caption is cut. Writes the file named by KASOMAT_READY_FILE when shown.

#include "controls/lx/lx_gradient_caption.h"
#include "platform/controls/application.h"
#include "platform/controls/forms.h"
#include "platform/controls/stdctrls.h"
#include "platform/controls/timer.h"
#include "tests/support/screenshot_program.h"

namespace {

TLxGradientCaption* AddCaption(TForm* form, TColor start)
{
    auto* caption = new TLxGradientCaption(form);
    caption->SetFormCaption(form->Caption());
    caption->SetStartColor(start);
    caption->UpdateCaption();
    return caption;
}

void AddLabel(TForm* form, const char* text)
{
    auto* label = new TLabel(form);
    label->SetParent(form);
    label->SetBounds(16, 16, 300, 16);
    label->SetCaption(text);
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    StartScreenshotProgram();
    TForm* main = nullptr;
    Application()->CreateForm(main);
    main->SetCaption("Nastavení programu Kasomat");
    main->SetBounds(40, 40, 520, 300);
    AddLabel(main, "Neaktivní okno: pruh v barvě neaktivního titulku.");
    AddCaption(main, TColor(0x800000));   // navy, as a fresh settings file has it

    TForm* dialog = NewForm<TForm>(main);
    dialog->SetCaption("Adresář – úprava záznamu");
    dialog->SetBorderStyle(bsDialog);
    dialog->SetBounds(200, 200, 420, 180);
    AddLabel(dialog, "Aktivní dialog: přechod od počáteční barvy.");
    AddCaption(dialog, TColor(0x800000));

    TForm* narrow = NewForm<TForm>(main);
    narrow->SetCaption("Pravidelné platby v měsíci, které čekají na vložení");
    narrow->SetBorderStyle(bsSingle);
    narrow->SetBorderIcons(TBorderIcons{biSystemMenu, biMinimize});
    narrow->SetBounds(660, 60, 300, 140);
    AddLabel(narrow, "Zkrácený titulek.");
    TLxGradientCaption* cut = AddCaption(narrow, clMaroon);
    cut->SetGradientInactive(true);

    main->Show();
    narrow->Show();
    dialog->Show();

    int step = 0;
    TTimer timer(nullptr);
    timer.SetInterval(300);
    timer.SetOnTimer([&](TObject*) {
        if (++step == 1) {
            SetForegroundWindow(dialog->Handle());
            dialog->SetFocus();
        } else if (step == 3) {
            SignalReady();
        }
    });
    Application()->Run();
    return 0;
}
