// The question box with the picture of the kind given as the argument (0..3) and a long Czech question, for
// the screenshots under Xvfb; ends when the box is closed. Writes the file named by KASOMAT_READY_FILE once
// the box stands.
#include <cstdlib>
#include <string>

#include "controls/zkv/question_box.h"
#include "platform/controls/application.h"
#include "platform/controls/timer.h"
#include "platform/rtl/winapi.h"
#include "tests/support/screenshot_program.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    struct Question {
        const char* caption;
        const char* text;
    };
    static const Question questions[] = {
        {"Pravidelné platby", "Vložit pravidelnou platbu s názvem \"Elektřina – měsíční záloha, účet 1234/5678\""},
        {"Smazat ?", "Smazat tento záznam z databáze Adres ? Příliš žluťoučký kůň úpěl ďábelské ódy."},
        {"Další disketa", "Existuje další disketa se zálohou ? Pokud ano vložte ji do mechaniky"},
        {"Chyba zálohy", "Záloha na disketu se nezdařila: disketa je plná nebo chráněná proti zápisu. Zkusit znovu ?"},
    };
    const int kind = __argc > 1 ? std::atoi(__argv[1]) : 1;
    StartScreenshotProgram();
    int step = 0;
    TTimer timer(nullptr);
    timer.SetInterval(300);
    timer.SetOnTimer([&](TObject*) {
        if (++step == 3)
            SignalReady();
    });
    const Question& q = questions[kind & 3];
    ZobrazDotaz(q.caption, q.text, kind);
    return 0;
}
