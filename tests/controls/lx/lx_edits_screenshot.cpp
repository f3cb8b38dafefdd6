// Number, currency, calculator and spin edits with Czech amounts, switches and colour combo boxes, photographed under Xvfb.
#include <cstdio>
#include <cstdlib>

#include "controls/lx/lx_calc_edit.h"
#include "controls/lx/lx_color_combo.h"
#include "controls/lx/lx_num_edit.h"
#include "controls/lx/lx_spin_edit.h"
#include "controls/lx/lx_switch.h"
#include "platform/controls/application.h"
#include "platform/controls/forms.h"
#include "platform/controls/stdctrls.h"
#include "platform/controls/timer.h"
#include "platform/rtl/sysutils.h"

namespace {

// The label sits 4 pixels below the row's y, so its text lines up with a 24-pixel-high control
// placed at the same y.
TLabel* AddLabel(TForm* form, int x, int y, const char* text)
{
    auto* l = new TLabel(form);
    l->SetParent(form);
    l->SetLeft(x);
    l->SetTop(y + 4);
    l->SetCaption(text);
    return l;
}

// Works for any control type with a parent, bounds and SetValue(double). It places the label at x
// 16 and the control at x 150, 150 wide. Callers space the rows 32 pixels apart.
template <class E>
E* AddEdit(TForm* form, int y, const char* label, double value)
{
    AddLabel(form, 16, y, label);
    auto* e = new E(form);
    e->SetParent(form);
    e->SetBounds(150, y, 150, 24);
    e->SetValue(value);
    return e;
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    // Set before any control exists, so every amount is formatted with Czech separators and
    // currency.
    FormatSettings = CzechFormatSettings();
    TForm* form = nullptr;
    Application()->Initialize();
    Application()->SetTitle("Kasomat");
    Application()->CreateForm(form);
    form->SetCaption("Částky a přepínače");
    form->SetBounds(80, 60, 600, 340);

    AddEdit<TCurrencyEdit>(form, 16, "Příjem:", 1234.5);
    AddEdit<TCurrencyEdit>(form, 48, "Výdaj:", -1234567.5);
    auto* off = AddEdit<TCurrencyEdit>(form, 80, "Zůstatek (nelze):", 98765.4);
    off->SetEnabled(false);
    // The button-face colour makes the disabled edit look read-only in the picture.
    off->SetColor(clBtnFace);
    AddEdit<TLxCalcEdit>(form, 112, "Částka:", 2500.75);
    auto* editing = AddEdit<TLxCalcEdit>(form, 144, "Právě psaná:", 31415.9);

    // The rows are created out of screen order: hour at 184, factor at 216, minute at 248.
    AddLabel(form, 16, 184, "Hodina:");
    auto* hour = new TLxSpinEdit(form);
    hour->SetParent(form);
    hour->SetBounds(150, 184, 70, 24);
    hour->SetMaxValue(23);
    hour->SetValue(7);
    AddLabel(form, 16, 248, "Minuta:");
    auto* minute = new TLxSpinEdit(form);
    minute->SetParent(form);
    minute->SetBounds(150, 248, 70, 24);
    // Only the minute edit switches to standard buttons; hour keeps the default kind.
    minute->SetButtonKind(bkStandard);
    minute->SetMaxValue(59);
    minute->SetValue(45);
    AddLabel(form, 16, 216, "Koeficient:");
    auto* factor = new TLxSpinEdit(form);
    factor->SetParent(form);
    factor->SetBounds(150, 216, 90, 24);
    // A float spin edit stepping by 0.25 from 1.75.
    factor->SetValueType(vtFloat);
    factor->SetIncrement(0.25);
    factor->SetValue(1.75);

    // 16 newline-separated names; SetText splits them into one list entry per line.
    const char* names = "Černá\nKaštanová\nZelená\nOlivová\nNámořnická modř\nFialová\nŠedozelená\nŠedá\nStříbrná\n"
                        "Červená\nŽlutozelená\nŽlutá\nModrá\nFuschiová\nAkvamarínová\nBílá";
    // The third pick is a raw colour value that is not one of the named constants.
    const TColor picks[] = {clPurple, clTeal, TColor(0x123456)};
    for (int i = 0; i < 3; ++i) {
        auto* combo = new TColorComboBox(form);
        combo->SetParent(form);
        combo->SetBounds(340, 16 + i * 34, 200, 24);
        combo->ColorNames()->SetText(names);
        combo->SetColorValue(picks[i]);
    }

    const struct {
        const char* caption;
        bool on, enabled;
        TTextPos pos;
    } switches[] = {
        {"Zapnuto", true, true, tpBelow}, {"Vypnuto", false, true, tpBelow}, {"Nelze", true, false, tpBelow}};
    for (int i = 0; i < 3; ++i) {
        auto* sw = new TLxSwitch(form);
        sw->SetParent(form);
        sw->SetBounds(340 + i * 70, 130, 64, 70);
        sw->SetCaption(switches[i].caption);
        sw->SetTextPosition(switches[i].pos);
        sw->SetStateOn(switches[i].on);
        sw->SetEnabled(switches[i].enabled);
        // The switches stay out of the tab order, so the focus stays on the calc edit set below.
        sw->SetTabStop(false);
    }

    form->Show();
    editing->SetFocus(); // the focused edit shows its raw number
    // After the third 200 ms tick the timer creates the empty file named by KASOMAT_READY_FILE.
    // Ticks go on past 3, but the check fires only once, and nothing is written if the variable is
    // unset.
    int ticks = 0;
    TTimer ready(nullptr);
    ready.SetInterval(200);
    ready.SetOnTimer([&](TObject*) {
        if (++ticks == 3)
            if (const char* file = std::getenv("KASOMAT_READY_FILE"))
                if (FILE* f = std::fopen(file, "w"))
                    std::fclose(f);
    });
    Application()->Run();
    return 0;
}
