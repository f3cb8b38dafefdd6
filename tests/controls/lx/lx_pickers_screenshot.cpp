// An edit with its drop-down calculator open, a calculator panel in error beside a display label, a date edit
// with its calendar dropped down and combo edits with the other glyph kinds, for the screenshot under Xvfb.
// Writes the file named by KASOMAT_READY_FILE once the form has painted.
#include <cstdio>
#include <cstdlib>

#include "controls/lx/lx_calculator.h"
#include "controls/lx/lx_calendar.h"
#include "controls/lx/lx_date_edit.h"
#include "platform/controls/application.h"
#include "platform/controls/forms.h"
#include "platform/controls/stdctrls.h"
#include "platform/controls/timer.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    TForm* form = nullptr;
    Application()->Initialize();
    Application()->SetTitle("Kasomat");
    Application()->CreateForm(form);
    form->SetCaption("Kalkulačka a kalendář");
    form->SetBounds(80, 60, 440, 420);

    auto* edit = new TEdit(form);
    edit->SetParent(form);
    edit->SetBounds(16, 16, 140, 24);
    edit->SetText("12,5");

    auto* caption = new TLabel(form);
    caption->SetParent(form);
    caption->SetBounds(220, 16, 160, 16);
    caption->SetCaption("Panel po dělení nulou:");
    auto* display = new TLabel(form);
    display->SetParent(form);
    display->SetBounds(220, 40, 98, 16);
    display->SetAlignment(taRightJustify);
    display->SetAutoSize(false);
    auto* panel = new TCalculatorPanel(form);
    panel->SetParent(form);
    panel->SetBounds(220, 60, 98, 124);
    panel->SetBevelOuter(bvRaised);
    panel->SetDisplayLabel(display);
    panel->SetBeepOnError(false);
    for (wchar_t k : std::wstring(L"7/0="))
        panel->CalcKey(k);

    auto* popup = new TPopupCalculator(edit);
    popup->OnTextChange = [&](TObject*) { edit->SetText(popup->GetPopupText()); };
    popup->OnCloseUp = [&](bool) {};

    auto* dateEdit = new TDateEdit(form);
    dateEdit->SetParent(form);
    dateEdit->SetBounds(16, 200, 140, 21);
    dateEdit->SetDate(EncodeDate(2024, 2, 29));
    dateEdit->SetPopupAlign(epaLeft);
    // The other glyph kinds, for a look at them.
    auto* ellipsis = new TComboEdit(form);
    ellipsis->SetParent(form);
    ellipsis->SetBounds(220, 200, 140, 21);
    ellipsis->SetGlyphKind(gkEllipsis);
    ellipsis->SetText("Tři tečky");
    auto* arrow = new TComboEdit(form);
    arrow->SetParent(form);
    arrow->SetBounds(220, 240, 140, 21);
    arrow->SetGlyphKind(gkDropDown);
    arrow->SetText("Šipka");

    int ticks = 0;
    TTimer ready(nullptr);
    ready.SetInterval(200);
    ready.SetOnTimer([&](TObject*) {
        ++ticks;
        if (ticks == 1) {
            dateEdit->DropDown();
            popup->SetValue(edit->Text());
            for (wchar_t k : std::wstring(L"*2"))
                popup->Calculator()->CalcKey(k);
            TPoint at = edit->ClientToScreen(Point(0, edit->Height()));
            popup->ShowAt(at.X, at.Y);
        }
        if (ticks == 4)
            if (const char* file = std::getenv("KASOMAT_READY_FILE"))
                if (FILE* f = std::fopen(file, "w"))
                    std::fclose(f);
    });
    Application()->Run();
    return 0;
}
