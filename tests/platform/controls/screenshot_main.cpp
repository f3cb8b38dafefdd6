// A form with a main menu, a shown hint and an open pop-up menu, for the screenshot under Xvfb.
// Writes the file named by KASOMAT_READY_FILE once the pop-up menu is open.
#include "controls/application.h"
#include "controls/forms.h"
#include "controls/menus.h"
#include "controls/timer.h"
#include "test_button.h"
#include "tests/support/screenshot_program.h"

namespace {

// Adds an item owned by owner under parent. The default shortcut 0 means none, and the caption "-"
// makes a separator line.
TMenuItem* AddItem(TComponent* owner, TMenuItem* parent, const char* caption, TShortCut sc = 0)
{
    auto* i = new TMenuItem(owner);
    i->SetCaption(caption);
    i->SetShortCut(sc);
    parent->Add(i);
    return i;
}

// A test button that paints its own face: a button-face fill, a raised edge around the client area
// and the caption at (10,5).
class TShotButton : public TTestButton {
public:
    using TTestButton::TTestButton;

protected:
    void Paint() override
    {
        TRect r = ClientRect();
        Canvas()->Brush()->SetColor(clBtnFace);
        Canvas()->FillRect(r);
        DrawEdge(Canvas()->Handle(), reinterpret_cast<RECT*>(&r), EDGE_RAISED, BF_RECT);
        Canvas()->Brush()->SetColor(clBtnFace);
        Canvas()->TextOut(10, 5, Caption());
    }
};

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    TForm* form = nullptr;
    StartScreenshotProgram();
    Application()->CreateForm(form);
    form->SetCaption("Ukázka");
    // Left 100, top 80, 420 wide and 260 high on the screen.
    form->SetBounds(100, 80, 420, 260);
    form->SetColor(clWhite);

    auto* menu = new TMainMenu(form);
    TMenuItem* soubor = AddItem(form, menu->Items(), "&Soubor");
    AddItem(form, soubor, "&Otevřít", ShortCut('O', {ssCtrl}));
    AddItem(form, soubor, "-");
    AddItem(form, soubor, "&Konec", ShortCut('X', {ssAlt}));
    AddItem(form, menu->Items(), "&Databáze");
    AddItem(form, menu->Items(), "&Nápověda");
    form->SetMenu(menu);

    auto* popup = new TPopupMenu(form);
    AddItem(form, popup->Items(), "&Vložit", ShortCut(VK_INSERT, {}));
    AddItem(form, popup->Items(), "&Smazat", ShortCut(VK_DELETE, {ssCtrl}));
    AddItem(form, popup->Items(), "-");
    TMenuItem* check = AddItem(form, popup->Items(), "Zobrazit &mřížku");
    check->SetChecked(true);

    auto* button = new TShotButton(form);
    button->SetParent(form);
    button->SetBounds(20, 20, 120, 28);
    button->SetCaption("Uložit");
    // Text before the bar is the short hint shown in the tooltip, and text after it is the long
    // hint.
    button->SetHint("Uloží změny|Uloží změny do databáze");
    button->SetShowHint(true);
    // A 60-second hide pause keeps the hint on screen until well after the ready signal.
    Application()->SetHintHidePause(60000);

    // Ticks come every 300 ms. Tick 1 (about 300 ms) opens the pop-up, tick 2 (about 600 ms)
    // points at the button and shows its hint, tick 4 (about 1.2 s) signals ready, and tick 10
    // (about 3 s) closes the menu.
    int step = 0;
    TTimer timer(nullptr);
    timer.SetInterval(300);
    timer.SetOnTimer([&](TObject*) {
        ++step;
        if (step == 1) {
            // Point (220,40) in client coordinates is turned into screen coordinates, because
            // Popup takes screen coordinates.
            TPoint at = form->ClientToScreen(Point(220, 40));
            popup->Popup(at.X, at.Y);   // the timer goes on ticking inside the menu's loop
        } else if (step == 2) {
            TPoint p = button->ClientToScreen(Point(30, 14));
            SetCursorPos(p.X, p.Y);
            Application()->ActivateHint(p);
        } else if (step == 4) {
            SignalReady();
        } else if (step == 10) {
            // EndMenu closes the open pop-up, which lets the Popup call from tick 1 return.
            EndMenu();
        }
    });
    Application()->Run();
    return 0;
}
