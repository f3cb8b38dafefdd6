// The pickers for the screenshots under Xvfb. Without arguments: a calculator edit with its calculator dropped
// down, the dialog layout of the calculator with a number in memory, a popup-layout panel in error, a date edit
// with its calendar shown and combo edits with the other glyph kinds. With "dialog": a date edit that opens the
// modal date dialog. Writes the file named by KASOMAT_READY_FILE once the windows have painted.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "controls/lx/lx_calc_edit.h"
#include "controls/lx/lx_calculator.h"
#include "controls/lx/lx_calendar.h"
#include "controls/lx/lx_date_dialog.h"
#include "controls/lx/lx_date_edit.h"
#include "platform/controls/application.h"
#include "platform/controls/forms.h"
#include "platform/controls/stdctrls.h"
#include "platform/controls/timer.h"

namespace {

void SignalReady()
{
    if (const char* file = std::getenv("KASOMAT_READY_FILE"))
        if (FILE* f = std::fopen(file, "w"))
            std::fclose(f);
}

TLabel* AddLabel(TForm* Form, int X, int Y, int W, const std::string& Caption)
{
    auto* l = new TLabel(Form);
    l->SetParent(Form);
    l->SetBounds(X, Y, W, 16);
    l->SetCaption(Caption);
    return l;
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR CmdLine, int)
{
    const bool dialog = std::string(CmdLine).find("dialog") != std::string::npos;
    TForm* form = nullptr;
    Application()->Initialize();
    Application()->SetTitle("Kasomat");
    Application()->CreateForm(form);
    TTimer ready(nullptr);
    ready.SetInterval(200);
    int ticks = 0;

    if (dialog) {
        form->SetCaption("Datum platby");
        form->SetBounds(40, 40, 300, 120);
        AddLabel(form, 16, 16, 200, "Datum platby:");
        auto* edit = new TDateEdit(form);
        edit->SetParent(form);
        edit->SetBounds(16, 36, 140, 21);
        edit->SetCalendarStyle(csDialog);
        edit->SetDate(EncodeDate(2026, 2, 14));
        ready.SetOnTimer([&](TObject*) {
            if (++ticks == 1) {
                // Runs the dialog modally until the session closes it, then the program ends.
                edit->Button()->Click();
                Application()->Terminate();
            } else if (ticks == 4) {
                SignalReady();
            }
        });
        Application()->Run();
        return 0;
    }

    form->SetCaption("Kalkulačka a kalendář");
    form->SetBounds(40, 40, 600, 430);

    AddLabel(form, 16, 0, 150, "Částka:");
    auto* calcEdit = new TLxCalcEdit(form);
    calcEdit->SetParent(form);
    calcEdit->SetBounds(16, 16, 140, 21);
    calcEdit->SetValue(12.5);

    AddLabel(form, 180, 0, 240, "Kalkulačka s pamětí:");
    auto* memoryDisplay = new TLabel(form);
    memoryDisplay->SetParent(form);
    memoryDisplay->SetAutoSize(false);
    memoryDisplay->SetBounds(180, 20, 240, 16);
    memoryDisplay->SetAlignment(taRightJustify);
    auto* dialogPanel = new TCalculatorPanel(form, calcDialog);
    dialogPanel->SetParent(form);
    dialogPanel->SetBounds(180, 40, 240, 129);
    dialogPanel->SetBevelOuter(bvRaised);
    dialogPanel->SetDisplayLabel(memoryDisplay);
    for (wchar_t k : std::wstring(L"250"))
        dialogPanel->CalcKey(k);
    dialogPanel->ButtonOfKind(24)->Click(); // MS
    for (wchar_t k : std::wstring(L"*4="))
        dialogPanel->CalcKey(k);

    AddLabel(form, 440, 0, 150, "Po dělení nulou:");
    auto* errorDisplay = new TLabel(form);
    errorDisplay->SetParent(form);
    errorDisplay->SetAutoSize(false);
    errorDisplay->SetBounds(440, 20, 98, 16);
    errorDisplay->SetAlignment(taRightJustify);
    auto* panel = new TCalculatorPanel(form);
    panel->SetParent(form);
    panel->SetBounds(440, 40, 98, 124);
    panel->SetBevelOuter(bvRaised);
    panel->SetDisplayLabel(errorDisplay);
    panel->SetBeepOnError(false);
    for (wchar_t k : std::wstring(L"7/0="))
        panel->CalcKey(k);

    AddLabel(form, 16, 200, 150, "Datum:");
    auto* dateEdit = new TDateEdit(form);
    dateEdit->SetParent(form);
    dateEdit->SetBounds(16, 216, 140, 21);
    dateEdit->SetDate(EncodeDate(2024, 2, 29));
    // The other glyph kinds, for a look at them.
    auto* ellipsis = new TComboEdit(form);
    ellipsis->SetParent(form);
    ellipsis->SetBounds(260, 216, 140, 21);
    ellipsis->SetGlyphKind(gkEllipsis);
    ellipsis->SetText("Tři tečky");
    auto* arrow = new TComboEdit(form);
    arrow->SetParent(form);
    arrow->SetBounds(260, 256, 140, 21);
    arrow->SetGlyphKind(gkDropDown);
    arrow->SetText("Šipka");

    ready.SetOnTimer([&](TObject*) {
        if (++ticks == 1) {
            // The date edit's calendar shown beside the calculator edit's, which is the one dropped down.
            TPopupCalendar* calendar = dateEdit->PopupCalendar();
            calendar->SetValue(dateEdit->GetDate());
            const TPoint at = dateEdit->ClientToScreen(Point(-2, dateEdit->Height() - 2));
            calendar->ShowAt(at.X, at.Y);
            calcEdit->SetFocus();
            calcEdit->DropDown();
            for (wchar_t k : std::wstring(L"*2")) {
                wchar_t key = k;
                calcEdit->PopupCalculator()->PopupKeyPress(key);
            }
        }
        if (ticks == 4)
            SignalReady();
    });
    Application()->Run();
    return 0;
}
