// TFormLoad: the loading window and its progress over the start-up steps.
#include "shell/loading_window.h"

#include <algorithm>

#include "controls/zkv/label.h"
#include "platform/classes/resource_stream.h"
#include "platform/controls/extctrls.h"
#include "platform/controls/stdctrls.h"
#include "platform/graphics/bitmap.h"
#include "platform/rtl/winapi.h"

TFormLoad::TFormLoad(TComponent* AOwner) : TForm(AOwner) {}

void TFormLoad::Loaded()
{
    TForm::Loaded();
    // All four components are looked up by name, so the form data must name every one. If any is
    // missing, EComponentError is raised.
    Obrazek = dynamic_cast<TImage*>(FindComponent("Obrazek"));
    VerzePg = dynamic_cast<TZKVLabel*>(FindComponent("VerzePg"));
    Gauge2 = dynamic_cast<TALProgressBar*>(FindComponent("Gauge2"));
    Gauge = dynamic_cast<TGauge95*>(FindComponent("Gauge"));
    if (!Obrazek || !VerzePg || !Gauge2 || !Gauge)
        throw EComponentError("Okno načítání: chybí součásti");
    // The picture is loaded from the program's own resource, after the components are found.
    TResourceStream stream(GetModuleHandleW(nullptr), "LOADING_PICTURE");
    TBitmap picture;
    picture.LoadFromStream(stream);
    Obrazek->Picture()->SetGraphic(&picture);
}

void TFormLoad::UpdateShowing()
{
    if (!Visible()) {
        TForm::UpdateShowing();
        return;
    }
    HWND wnd = Handle();
    // A window that is already visible is left where it is, so repeated showing does not re-centre
    // it.
    if (IsWindowVisible(wnd))
        return;
    // For example, a 1024-pixel-wide screen and a 400-pixel-wide window give x = 312. A window
    // wider than the screen gets 0.
    const int x = std::max((GetSystemMetrics(SM_CXSCREEN) - Width()) / 2, 0);
    const int y = std::max((GetSystemMetrics(SM_CYSCREEN) - Height()) / 2, 0);
    SetBounds(x, y, Width(), Height());
    SetWindowPos(wnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

void TFormLoad::Krok()
{
    Gauge2->SetPosition(Gauge2->Position() + 1);
    Gauge->AddProgress(1);
    // Update repaints at once, without waiting for the message loop.
    Update();
}
IMPLEMENT_CLASS(TFormLoad)
