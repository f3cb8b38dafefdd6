// A dialog of painted push buttons (plain, pressed, disabled, with a glyph), check boxes and radio buttons in
// their three looks, and bevels, for the screenshot under Xvfb. Writes KASOMAT_READY_FILE once painted.
#include "controls/zkv/background.h"
#include "controls/zkv/bevel.h"
#include "controls/zkv/button.h"
#include "controls/zkv/check_buttons.h"
#include "platform/controls/forms.h"
#include "platform/controls/timer.h"
#include "platform/graphics/bitmap.h"
#include "tests/support/screenshot_program.h"

namespace {

// A two-image strip: a red disc on olive, then a green one.
void GlyphPicture(TBitmap* b)
{
    b->SetPixelFormat(pf24bit);
    b->SetSize(32, 16);
    b->Canvas()->Brush()->SetColor(clOlive);
    b->Canvas()->FillRect(Rect(0, 0, 32, 16));
    b->Canvas()->Pen()->SetColor(clMaroon);
    b->Canvas()->Brush()->SetColor(clRed);
    b->Canvas()->Ellipse(2, 2, 14, 14);
    b->Canvas()->Brush()->SetColor(clLime);
    b->Canvas()->Ellipse(18, 2, 30, 14);
}

void BuildDialog(TForm* form)
{
    form->SetCaption("Tlačítka");
    form->SetBounds(40, 40, 520, 330);
    form->SetColor(clBtnFace);

    const char* captions[] = {"OK", "Storno", "Nelze", "Se značkou"};
    for (int i = 0; i < 4; ++i) {
        auto* b = new TZKVButton(form);
        b->SetParent(form);
        b->SetBounds(12 + i * 122, 12, 110, 32);
        b->SetCaption(captions[i]);
        if (i == 2)
            b->SetEnabled(false);
        if (i == 3) {
            TBitmap picture;
            GlyphPicture(&picture);
            b->Glyph()->SetBitmap(&picture);
        }
    }
    auto* shaded = new TZKVBackground(form);
    shaded->Gradient()->SetBeginColor(clWhite);
    shaded->Gradient()->SetEndColor(clSkyBlue);
    auto* onBackground = new TZKVButton(form);
    onBackground->SetParent(form);
    onBackground->SetBounds(12, 52, 232, 40);
    onBackground->SetCaption("Tlačítko na přechodu s velmi dlouhým popisem");
    onBackground->Font3D()->SetThreeDimensional(true);
    onBackground->SetBackground(shaded);

    const TZKVButtonTypeB types[] = {bPascal, bNormal, bButton};
    const char* typeNames[] = {"Pascal", "Normální", "Tlačítko"};
    const TCheckBoxState states[] = {cbUnchecked, cbChecked, cbGrayed};
    const char* stateNames[] = {"nezaškrtnuto", "zaškrtnuto", "šedé"};
    for (int t = 0; t < 3; ++t) {
        for (int s = 0; s < 3; ++s) {
            auto* c = new TZKVCheckbox(form);
            c->SetParent(form);
            c->SetBounds(12 + t * 166, 110 + s * 28, 150, t == 2 ? 24 : 20);
            c->SetButtonType(types[t]);
            c->SetCaption(std::string(typeNames[t]) + ", " + stateNames[s]);
            c->SetState(states[s]);
        }
        for (int r = 0; r < 2; ++r) {
            auto* radio = new TZKVRadiobutton(form);
            radio->SetParent(form);
            radio->SetBounds(12 + t * 166, 200 + r * 28, 150, t == 2 ? 24 : 20);
            radio->SetButtonType(types[t]);
            radio->SetGroupIndex(t);
            radio->SetCaption(std::string(typeNames[t]) + (r == 0 ? ", vybráno" : ", nevybráno"));
            radio->SetChecked(r == 0);
        }
    }
    auto* line = new TZKVBevel(form);
    line->SetParent(form);
    line->SetBounds(12, 262, 480, 2);
    line->SetShape(bsTopLine);
    line->SetShadow(clNavy);
    auto* box = new TZKVBevel(form);
    box->SetParent(form);
    box->SetBounds(12, 272, 480, 18);
    box->SetStyle(bsRaised);
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    StartScreenshotProgram();
    TForm* form = nullptr;
    Application()->CreateForm(form);
    BuildDialog(form);
    int step = 0;
    TTimer timer(nullptr);
    timer.SetInterval(300);
    timer.SetOnTimer([&](TObject*) {
        if (++step == 3)
            SignalReady();
    });
    Application()->Run();
    return 0;
}
