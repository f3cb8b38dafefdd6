// A main window whose button opens a second window (modal and sizeable, or not modal with a single border), for
// the test under a window manager (wm_focus_test.sh): the window the user opens must get the keyboard.
// Writes the file named by KASOMAT_READY_FILE once the main window is up; what the user types into the second
// window's edit is written to the file named by KASOMAT_RESULT_FILE, and "abc" there ends the program.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/controls/application.h"
#include "platform/controls/forms.h"
#include "platform/controls/stdctrls.h"
#include "platform/controls/timer.h"
#include "test_button.h"
#include "tests/support/screenshot_program.h"

namespace {

class TOpenButton : public TTestButton {
public:
    using TTestButton::TTestButton;
    bool Modal = true;

protected:
    void Paint() override
    {
        TRect r = ClientRect();
        Canvas()->Brush()->SetColor(clBtnFace);
        Canvas()->FillRect(r);
        DrawEdge(Canvas()->Handle(), reinterpret_cast<RECT*>(&r), EDGE_RAISED, BF_RECT);
        Canvas()->TextOut(10, 5, "Otevřít");
    }
    void Click() override
    {
        TTestButton::Click();
        auto* second = new TForm(Application());
        second->SetCaption("Druhé okno");
        second->SetBorderStyle(Modal ? bsSizeable : bsSingle);
        second->SetBounds(200, 200, 360, 200);
        auto* edit = new TEdit(second);
        edit->SetParent(second);
        edit->SetBounds(20, 20, 200, 24);
        second->SetActiveControl(edit);
        edit->OnChange = [edit](TObject*) {
            const std::string text = edit->Text();
            if (const char* out = std::getenv("KASOMAT_RESULT_FILE"))
                if (FILE* f = std::fopen(out, "w")) {
                    std::fputs(text.c_str(), f);
                    std::fclose(f);
                }
            if (text == "abc")
                Application()->Terminate();
        };
        if (Modal)
            second->ShowModal();
        else
            second->Show();
    }
};

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    TForm* form = nullptr;
    StartScreenshotProgram();
    Application()->CreateForm(form);
    form->SetCaption("Hlavní okno");
    form->SetBounds(40, 40, 400, 300);
    auto* open = new TOpenButton(form);
    open->SetParent(form);
    open->SetBounds(20, 20, 100, 30);
    open->Modal = !std::strstr(GetCommandLineA(), " --show");
    auto* ready = new TTimer(form);
    ready->SetInterval(300);
    ready->SetOnTimer([ready](TObject*) {
        ready->SetEnabled(false);
        SignalReady();
    });
    Application()->Run();
    return 0;
}
