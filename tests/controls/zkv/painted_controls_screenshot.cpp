// A dialog of painted push buttons (plain, pressed, disabled, with a glyph), check boxes and radio buttons in
// their three looks, bevels, labels, panels and a slide show, for the screenshot under Xvfb. Writes
// KASOMAT_READY_FILE once painted.
#include "controls/zkv/background.h"
#include "controls/zkv/bevel.h"
#include "controls/zkv/button.h"
#include "controls/zkv/check_buttons.h"
#include "controls/zkv/label.h"
#include "controls/zkv/panel.h"
#include "controls/zkv/presentation.h"
#include "platform/controls/forms.h"
#include "platform/controls/timer.h"
#include "platform/graphics/bitmap.h"
#include "tests/support/screenshot_program.h"

namespace {

// A two-image strip: a red disc on olive, then a green one.
void GlyphPicture(TBitmap* b)
{
    // Draws a 32 x 16 strip of two 16 x 16 images on an olive ground that also fills each image's
    // top-left pixel.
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

// Lays out every control on the 520 x 520 form, each created with the form as its owner.
void BuildDialog(TForm* form)
{
    form->SetCaption("Tlačítka");
    form->SetBounds(40, 40, 520, 520);
    form->SetColor(clBtnFace);

    const char* captions[] = {"OK", "Storno", "Nelze", "Se značkou"};
    for (int i = 0; i < 4; ++i) {
        auto* b = new TZKVButton(form);
        b->SetParent(form);
        // Four buttons in steps of 122 pixels at x 12, 134, 256 and 378, each 110 wide. The third
        // is disabled and the fourth gets the glyph strip.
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
    // One white-to-sky-blue gradient, shared by the long-caption button, the right-hand panel and
    // the slide show.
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
    // Column t holds one button type at x 12 + 166t: check boxes at y 110, 138 and 166, then
    // radios at 200 and 228. The button-look column is 24 high, the others 20.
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
            // Group index t keeps each column's two radios in their own group, so checking the
            // second row's radio doesn't clear another column's.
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

    // Labels: raised, inset and outlined captions, one in a frame, one filled with a gradient.
    const TZKVStyle3D styles[] = {fontRaised, fontInset, fontOutLineShadow};
    const char* styleNames[] = {"Vystouplý", "Vtlačený", "Obrys"};
    for (int i = 0; i < 3; ++i) {
        auto* l = new TZKVLabel(form);
        l->SetParent(form);
        l->SetLeft(12 + i * 166);
        l->SetTop(300);
        l->Font3D()->SetStyle3D(styles[i]);
        // The outlined label uses an offset of 1, the raised and inset ones 2.
        l->Font3D()->SetOffset(i == 2 ? 1 : 2);
        l->SetCaption(styleNames[i]);
    }
    auto* framed = new TZKVLabel(form);
    framed->SetParent(form);
    framed->SetBounds(12, 336, 200, 30);
    framed->Frame()->SetFrameStyle(frameFramedDown);
    framed->Frame()->SetOffset(1);
    // The framed label repeats its shadow three pixels wide in grey inside a frameFramedDown
    // frame.
    framed->Font3D()->SetRepetition(repeatOnShadow);
    framed->Font3D()->SetRepetitionwidth(3);
    framed->Font3D()->SetRepetitionColor(clGray);
    framed->SetCaption("Opakovaný stín");
    auto* rainbow = new TZKVBackground(form);
    rainbow->Gradient()->SetBeginColor(clRed);
    rainbow->Gradient()->SetEndColor(clBlue);
    rainbow->Gradient()->SetFillStyle(Vertical);
    auto* filled = new TZKVLabel(form);
    filled->SetParent(form);
    filled->SetLeft(260);
    filled->SetTop(336);
    filled->Font()->SetSize(18);
    // The caption's letters are filled from the red-to-blue vertical gradient and drawn with a
    // shadow only.
    filled->SetFontBackground(rainbow);
    filled->Font3D()->SetStyle3D(fontOnlyShadow);
    filled->SetCaption("Písmo s přechodem");

    // Panels: a dialog frame with both frames and a gap, and one on the gradient with a raised caption.
    auto* panel = new TZKVPanel(form);
    panel->SetParent(form);
    panel->SetBounds(12, 380, 232, 56);
    // The left panel shows a dialog frame with a lowered outer frame, a raised inner one and a
    // 2-pixel gap between them.
    panel->SetDlgFrame(true);
    panel->FrameOuter()->SetFrameStyle(frameLowered);
    panel->FrameInner()->SetFrameStyle(frameRaised);
    panel->SetBorderwidth(2);
    panel->SetCaption("Panel s rámečky");
    auto* shadedPanel = new TZKVPanel(form);
    shadedPanel->SetParent(form);
    shadedPanel->SetBounds(260, 380, 232, 56);
    shadedPanel->SetBackground(shaded);
    shadedPanel->FrameOuter()->SetFrameStyle(framePanelUp);
    shadedPanel->Font3D()->SetStyle3D(fontRaised);
    shadedPanel->SetAlignment(taLeftJustify);
    shadedPanel->SetCaption("  Panel na přechodu");

    // A slide show whose first slide has entered.
    auto* show = new TZKVPresentation(form);
    show->SetParent(form);
    show->SetBounds(12, 446, 480, 30);
    // Speed 0 with one Advance brings the single slide in at once.
    show->SetSpeed(0);
    show->SetAlignment(taCenter);
    show->SetBackground(shaded);
    show->Font()->SetSize(12);
    TZKVSlide* slide = show->Slides()->Add();
    slide->SetText("Prezentace: první snímek");
    slide->SetEffect(46);
    show->Advance();
}

} // namespace

// Starts the screenshot program, creates and builds the form, then runs the message loop until the
// harness ends the process.
int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    StartScreenshotProgram();
    TForm* form = nullptr;
    Application()->CreateForm(form);
    BuildDialog(form);
    int step = 0;
    TTimer timer(nullptr);
    timer.SetInterval(300);
    // Ticks every 300 ms. The ready signal is sent once, on the third tick (about 900 ms), giving
    // the form time to paint; later ticks pass step 3 and never signal again.
    timer.SetOnTimer([&](TObject*) {
        if (++step == 3)
            SignalReady();
    });
    Application()->Run();
    return 0;
}
