// The tools' windows for the screenshots under Xvfb: "calculator-result" and "calculator-error" (the calculator
// after "=") and "water" (the water meter window with readings in both tables). Writes the file named by
// KASOMAT_READY_FILE once the window is painted and ends when it is closed.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/controls/application.h"
#include "platform/controls/stdctrls.h"
#include "platform/controls/timer.h"
#include "platform/db/fields.h"
#include "platform/db/table.h"
#include "platform/rtl/strings.h"
#include "tests/support/working_folder.h"
#include "tools/calculator_dialog.h"
#include "tools/meter_windows.h"

namespace {

void FillReadings(TTable* Table, double Start, double Step)
{
    double reading = Start;
    for (int month = 1; month <= 7; ++month) {
        Table->SetRecNo(month);
        Table->Edit();
        Table->FieldByName("Pocatek")->SetAsFloat(reading);
        reading += Step + (month % 3) * 0.75;
        Table->FieldByName("Konec")->SetAsFloat(reading);
        Table->Post();
    }
    Table->First();
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    const std::string what = __argc > 1 ? __argv[1] : "water";
    const TScratchWorkingFolder scratch("kasomat-tools-shot");

    Application()->Initialize();
    Application()->SetTitle("Kasomat");
    TForm* form = nullptr;
    if (what == "water") {
        auto* water = NewForm<TSpotrebaVody>(Application());
        FillReadings(water->Tables()[0], 1021.5, 3);
        FillReadings(water->Tables()[1], 2310, 5.5);
        form = water;
    } else {
        auto* calculator = NewForm<TdlgCalculator>(Application());
        calculator->Show();
        // As typed, decimal comma included.
        calculator->edtExpression->SetText(what == "calculator-error" ? "(12,5+7)*3/(4-2*2)" : "(12,5+7)*3/4-SQRT(2)");
        calculator->EvaluateExp(nullptr);
        form = calculator;
    }
    form->Show();

    int step = 0;
    TTimer timer(nullptr);
    timer.SetInterval(300);
    timer.SetOnTimer([&](TObject*) {
        if (++step == 3)
            if (const char* ready = std::getenv("KASOMAT_READY_FILE"))
                if (FILE* f = std::fopen(ready, "w"))
                    std::fclose(f);
        if (!form->Visible())
            Application()->Terminate(); // the window was closed
    });
    Application()->Run();
    form->Free();
    return 0;
}
