// A wizard page, the telephone book's dial field or the screen saver's star field (by the first argument:
// wizard, dial, stars), for the screenshots under Xvfb. Writes the file named by KASOMAT_READY_FILE once painted.
#include <cstring>
#include <string>

#include "controls/misc/edit_and_dial.h"
#include "controls/misc/star_field.h"
#include "controls/misc/wizard.h"
#include "platform/controls/application.h"
#include "platform/controls/forms.h"
#include "platform/controls/stdctrls.h"
#include "platform/controls/timer.h"
#include "platform/rtl/clock.h"
#include "tests/support/screenshot_program.h"

namespace {

// The owner is the parent's owner when it has one, else the parent itself. Controls put on a
// wizard page are therefore owned by whatever owns the page, not by the page.
template <class T>
T* Place(TWinControl* parent, int x, int y, int w, int h)
{
    T* c = new T(parent->Owner() ? parent->Owner() : parent);
    c->SetParent(parent);
    c->SetBounds(x, y, w, h);
    return c;
}

TLabel* Caption(TWinControl* parent, int x, int y, const std::string& text)
{
    auto* l = Place<TLabel>(parent, x, y, 10, 10);
    l->SetCaption(text);
    return l;
}

void BuildWizard(TForm* form)
{
    form->SetCaption("Průvodce vložením");
    form->SetBounds(60, 60, 460, 330);
    auto* header = Place<TStaticText>(form, 12, 10, 420, 20);
    header->Font()->SetStyle({fsBold});
    auto* info = Place<TStaticText>(form, 12, 32, 420, 18);
    // Three pages are added, and only page index 1 gets the description, amount and date fields.
    auto* wizard = Place<TWizard>(form, 8, 58, 430, 190);
    for (const char* page : {"Page1", "Page2", "Page3"})
        wizard->Pages()->Add(page);
    TPage* amount = wizard->Page(1);
    Caption(amount, 16, 20, "Popis položky:");
    Place<TEdit>(amount, 130, 16, 260, 22)->SetText("Elektřina - záloha");
    Caption(amount, 16, 56, "Částka (Kč):");
    Place<TEdit>(amount, 130, 52, 120, 22)->SetText("1 240,00");
    Caption(amount, 16, 92, "Datum:");
    Place<TEdit>(amount, 130, 88, 120, 22)->SetText("12.12.2026");
    auto* back = Place<TButton>(form, 192, 260, 110, 26);
    auto* next = Place<TButton>(form, 318, 260, 110, 26);
    // The header and info lists get one line each per page, in page order.
    wizard->HeaderCaption()->Add("Vítejte");
    wizard->HeaderCaption()->Add("Údaje o platbě");
    wizard->HeaderCaption()->Add("Hotovo");
    wizard->InfoCaption()->Add("Průvodce vloží nový řádek do knihy.");
    wizard->InfoCaption()->Add("Vyplňte popis, částku a datum platby.");
    wizard->InfoCaption()->Add("Řádek bude vložen po stisku tlačítka Finish.");
    // The header and info texts and both buttons are linked only after the pages and both caption
    // lists exist.
    wizard->SetStaticTextHeader(header);
    wizard->SetStaticTextInfo(info);
    wizard->SetButtonBack(back);
    wizard->SetButtonNext(next);
    next->Click();   // the second page, both buttons live
}

void BuildDial(TForm* form)
{
    form->SetCaption("Telefonní seznam");
    form->SetBounds(60, 60, 330, 130);
    Caption(form, 12, 18, "Jméno:");
    Place<TEdit>(form, 80, 14, 220, 22)->SetText("Novák Jan");
    Caption(form, 12, 54, "Telefon:");
    auto* dial = Place<TEditAndDial>(form, 80, 50, 181, 24);
    dial->SetName("Dial");
    dial->SetText("+420 602 123 456");
    // The shortcut is built from 'V' with Ctrl, matching the text of the button's hint.
    dial->SetButtonShortCut(ShortCut('V', {ssCtrl}));
    dial->SetButtonHint("Vytoč (Ctrl+V)");
    dial->SetHint("Vytočí v modemu číslo");
}

void BuildStars(TForm* form)
{
    form->SetCaption("Spořič");
    form->SetBounds(60, 60, 480, 340);
    // A fixed RandSeed gives the same 300 stars on every run, as the star field tests do with
    // their own seeds.
    RandSeed = 1212;
    auto* stars = new TKRBStar(form);
    stars->SetParent(form);
    stars->SetAlign(alClient);
    stars->SetBevelOuter(bvNone);
    stars->SetNumberOfStars(300);
    stars->SetZoomFactor(100);
    stars->SetSpeed(15);
    // WarpInterval 1 with WarpStart true is a pair for which the star field tests expect the
    // panel's own timer, so the field moves on its own once the form shows.
    stars->SetWarpInterval(1);
    stars->SetWarpStart(true);
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR CmdLine, int)
{
    // A null command line becomes empty, which falls through to the wizard. Matching is by
    // substring, so any argument containing dial picks the dial form, and dial wins over stars.
    const std::string what = CmdLine ? CmdLine : "";
    TForm* form = nullptr;
    StartScreenshotProgram();
    Application()->CreateForm(form);
    if (what.find("dial") != std::string::npos)
        BuildDial(form);
    else if (what.find("stars") != std::string::npos)
        BuildStars(form);
    else
        BuildWizard(form);

    // Stars need a few hundred steps to fill the field with near, bright ones.
    int step = 0;
    TTimer timer(nullptr);
    // With stars the ticks are 1500 ms apart, so ready comes about 3 s into Run instead of about
    // 0.6 s.
    timer.SetInterval(what.find("stars") != std::string::npos ? 1500 : 300);
    timer.SetOnTimer([&](TObject*) {
        if (++step == 2)
            SignalReady();
    });
    Application()->Run();
    return 0;
}
