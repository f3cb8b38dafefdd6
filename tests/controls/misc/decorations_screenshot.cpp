// Forms for the screenshots under Xvfb: "gradients" shows the eight gradient patterns with box gauges and
// progress bars half-way; "handles" shows caption-bar widgets and the move and resize handles around a
// panel beside a greyed form.
// Writes the file named by KASOMAT_READY_FILE once the windows are painted.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "controls/misc/al_progress_bar.h"
#include "controls/misc/dither_overlay.h"
#include "controls/misc/fenk_gradient.h"
#include "controls/misc/gauge95.h"
#include "controls/misc/stretch_handle.h"
#include "controls/misc/widget.h"
#include "platform/controls/application.h"
#include "platform/controls/extctrls.h"
#include "platform/controls/forms.h"
#include "platform/controls/stdctrls.h"
#include "platform/controls/timer.h"

namespace {

// Eight gradients in a 4 by 2 grid at a pitch of 170 by 140 pixels. Odd-numbered ones get the 3D
// border. The second row swaps in yellow and a fixed end colour. Each label takes its text from
// the enum's name table, indexed by style.
void GradientsForm(TForm* form)
{
    form->SetCaption("Přechody");
    form->SetBounds(20, 20, 700, 430);
    const TGradientStyle styles[] = {gsHorizontal, gsVertical, gsElliptic, gsRectangle,
                                     gsVertCenter, gsHorizCenter, gsRadial1, gsRadial2};
    for (int i = 0; i < 8; ++i) {
        const int x = 12 + (i % 4) * 170, y = 12 + (i / 4) * 140;
        auto* g = new TFenkGradient(form);
        g->SetParent(form);
        g->SetBounds(x, y, 150, 100);
        g->SetGradientStyle(styles[i]);
        g->SetCtl3D(i % 2 == 1);
        if (i >= 4) {
            g->SetBeginColor(clYellow);
            g->SetEndColor(46517);
        }
        auto* label = new TLabel(form);
        label->SetParent(form);
        label->SetBounds(x, y + 104, 150, 16);
        label->SetCaption(EnumInfo<TGradientStyle>().names[static_cast<size_t>(styles[i])]);
    }
    // Progress 7 of a maximum of 14 puts the gauge half-way.
    auto* gauge = new TGauge95(form);
    gauge->SetParent(form);
    gauge->SetBoxWidth(9);
    gauge->SetBoxCount(24);
    gauge->SetBounds(12, 300, 219, 24);
    gauge->SetColor(clSilver);
    gauge->SetBoxColor(clNavy);
    gauge->SetMaxValue(14);
    gauge->SetProgress(7);

    // Two bars at position 50, running in opposite directions, one in three colours and one in
    // two.
    const TProgressDirection directions[] = {pdLeftToRight, pdRightToLeft};
    for (int i = 0; i < 2; ++i) {
        auto* bar = new TALProgressBar(form);
        bar->SetParent(form);
        bar->SetBounds(250 + i * 220, 300, 200, 20);
        bar->SetDirection(directions[i]);
        bar->SetBarColorStyle(i == 0 ? cs3Colors : cs2Colors);
        bar->SetPosition(50);
    }
    auto* upright = new TALProgressBar(form);
    upright->SetParent(form);
    upright->SetBounds(12, 332, 219, 24);
    upright->SetBarColor1(clNavy);
    upright->SetBarColor2(clBlue);
    upright->SetBarColor3(clAqua);
    upright->SetBarColorStyle(cs2Colors);
    // Half-way as well, 7 of 14, with the percentage text hidden.
    upright->SetMax(14);
    upright->SetPosition(7);
    upright->SetShowPosText(false);

    auto* rising = new TALProgressBar(form);
    rising->SetParent(form);
    rising->SetBounds(250, 332, 24, 40);
    rising->SetDirection(pdBottomToTop);
    rising->SetShowPosText(false);
    rising->SetPosition(75);
}

// A panel with move and resize handles attached, three caption-bar widgets (the last disabled),
// and a second form with a label and a button for the dither to cover.
void HandlesForm(TForm* form, TForm* greyed)
{
    form->SetCaption("Úchyty");
    form->SetBounds(20, 20, 420, 260);
    auto* panel = new TPanel(form);
    panel->SetParent(form);
    panel->SetBounds(60, 50, 160, 80);
    panel->SetCaption("Plocha");
    auto* button = new TButton(form);
    button->SetParent(form);
    button->SetBounds(260, 170, 120, 28);
    button->SetCaption("Tlačítko");
    auto* handles = new TStretchHandle(form);
    handles->Attach(panel);

    // Caption-bar widgets: a bold letter, the drop-down arrow of the symbol font, and a disabled one.
    auto* saver = new TWidget(form);
    saver->SetGlyph(U'S');
    TFont bold;
    bold.SetName("Arial");
    bold.SetStyle({fsBold});
    bold.SetColor(clBtnText);
    saver->SetFont(&bold);
    auto* drop = new TWidget(form);
    drop->SetGlyph(U'6');
    auto* off = new TWidget(form);
    off->SetGlyph(U'S');
    off->SetFont(&bold);
    off->SetEnabled(false);

    greyed->SetCaption("Ztlumené okno");
    greyed->SetBounds(460, 20, 320, 200);
    auto* text = new TLabel(greyed);
    text->SetParent(greyed);
    text->SetBounds(20, 20, 260, 20);
    text->SetCaption("Pod šachovnicí je obsah okna");
    auto* ok = new TButton(greyed);
    ok->SetParent(greyed);
    ok->SetBounds(20, 60, 120, 28);
    ok->SetCaption("Ano");
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR CmdLine, int)
{
    // The command line picks the form. Any occurrence of "handles" selects the handles form, and
    // anything else the gradients.
    const bool handles = std::strstr(CmdLine, "handles") != nullptr;
    TForm* form = nullptr;
    TForm* greyed = nullptr;
    Application()->Initialize();
    Application()->SetTitle("Kasomat");
    Application()->CreateForm(form);
    TDitherMP* dither = nullptr;
    if (handles) {
        Application()->CreateForm(greyed);
        HandlesForm(form, greyed);
        greyed->Show();
        // The dither belongs to the greyed form and is only created here. The timer shows it
        // later, once that form has painted.
        dither = new TDitherMP(greyed);
        dither->SetColor(clNavy);
    } else {
        GradientsForm(form);
    }

    int step = 0;
    TTimer timer(nullptr);
    // Every 300 ms the step advances. At step 2 (about 600 ms) the dither appears. At step 4
    // (about 1.2 s) an empty ready file is created or truncated. Later steps do nothing.
    timer.SetInterval(300);
    timer.SetOnTimer([&](TObject*) {
        ++step;
        if (step == 2 && dither)
            dither->Show();   // over the painted window
        if (step == 4)
            if (const char* ready = std::getenv("KASOMAT_READY_FILE"))
                if (FILE* f = std::fopen(ready, "w"))
                    std::fclose(f);
    });
    Application()->Run();
    return 0;
}
