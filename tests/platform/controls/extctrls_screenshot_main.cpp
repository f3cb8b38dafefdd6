// A form with panels, bevels, shapes, an image drawn from an image list, a page control, an up-down with its
// edit, progress and track bars, a scroll bar and a status bar, for the screenshot under Xvfb.
// Writes the file named by KASOMAT_READY_FILE once it has painted.
#include "controls/application.h"
#include "controls/comctrls.h"
#include "controls/extctrls.h"
#include "controls/extctrls_scroll.h"
#include "controls/forms.h"
#include "controls/imglist.h"
#include "controls/timer.h"
#include "graphics/bitmap.h"
#include "tests/support/screenshot_program.h"

namespace {

// A windowed control built on the system EDIT class with a client edge, used as the up-down's
// associate.
class TShotEdit : public TWinControl {
public:
    explicit TShotEdit(TComponent* AOwner) : TWinControl(AOwner) { SetColor(clWindow); }

protected:
    void CreateParams(TCreateParams& Params) override
    {
        TWinControl::CreateParams(Params);
        CreateSubClass(Params, L"EDIT");
        Params.ExStyle |= WS_EX_CLIENTEDGE;
    }
};

// Creates a T owned by owner, puts it on parent and sets its bounds.
template <class T>
T* Make(TComponent* owner, TWinControl* parent, int l, int t, int w, int h)
{
    T* c = new T(owner);
    c->SetParent(parent);
    c->SetBounds(l, t, w, h);
    return c;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    TForm* form = nullptr;
    // The screenshot support is started before the form is created.
    StartScreenshotProgram();
    Application()->CreateForm(form);
    form->SetCaption("Panely a ovládací prvky");
    form->SetBounds(60, 40, 560, 400);

    // The zero width is replaced once alTop stretches the panel across the form.
    auto* top = Make<TPanel>(form, form, 0, 0, 0, 44);
    top->SetAlign(alTop);
    top->SetBevelInner(bvLowered);
    top->SetBorderWidth(2);
    top->SetCaption("Souhrn účtu");
    top->Font()->SetStyle(TFontStyles{fsBold});

    auto* status = Make<TStatusBar>(form, form, 0, 0, 0, 20);
    // Each pair gives one status panel its text and width, added in order; the middle panel is
    // then centred.
    for (auto [text, width] : {std::pair<const char*, int>{"Řádků: 12", 120}, {"3 skrytých", 120}, {"CAPS", 60}}) {
        TStatusPanel* p = status->Panels()->Add();
        p->SetText(text);
        p->SetWidth(width);
    }
    status->Panels()->Items(1)->SetAlignment(taCenter);

    auto* pc = Make<TPageControl>(form, form, 10, 54, 330, 200);
    for (const char* caption : {"Zobrazení v menu", "Grafika okna", "Další funkce"}) {
        // Each sheet is owned by the form and is placed in the page control by SetPageControl,
        // which also sets the order of the tabs.
        auto* sheet = new TTabSheet(form);
        sheet->SetPageControl(pc);
        sheet->SetCaption(caption);
    }
    TTabSheet* sheet = pc->Pages(0);
    auto* bevel = Make<TBevel>(form, sheet, 8, 8, 300, 70);
    bevel->SetShape(bsFrame);
    auto* edit = Make<TShotEdit>(form, sheet, 20, 24, 80, 22);
    edit->SetText("0");
    auto* ud = Make<TUpDown>(form, sheet, 100, 24, 16, 22);
    ud->SetMax(20);
    ud->SetPosition(7);
    // The associate is set after the range and position, with 7 as the position.
    ud->SetAssociate(edit);
    auto* progress = Make<TProgressBar>(form, sheet, 140, 26, 150, 18);
    progress->SetPosition(60);
    auto* track = Make<TTrackBar>(form, sheet, 8, 90, 300, 40);
    track->SetMax(20);
    track->SetFrequency(2);
    track->SetPosition(14);
    auto* line = Make<TBevel>(form, sheet, 8, 138, 300, 4);
    line->SetShape(bsTopLine);

    auto* side = Make<TPanel>(form, form, 350, 54, 190, 200);
    side->SetBevelOuter(bvLowered);
    side->SetColor(clWhite);
    auto* shape = Make<TShape>(form, side, 10, 10, 60, 40);
    shape->SetShape(stRoundRect);
    shape->Brush()->SetColor(clYellow);
    auto* circle = Make<TShape>(form, side, 80, 10, 40, 40);
    circle->SetShape(stCircle);
    circle->Brush()->SetColor(clAqua);
    circle->Pen()->SetWidth(2);

    // An image list strip: a red and a blue square on a fuchsia key.
    auto* images = new TImageList(16, 16, form);
    TBitmap strip;
    strip.SetPixelFormat(pf24bit);
    strip.SetSize(32, 16);
    strip.Canvas()->Brush()->SetColor(clFuchsia);
    strip.Canvas()->FillRect(Rect(0, 0, 32, 16));
    strip.Canvas()->Brush()->SetColor(clRed);
    strip.Canvas()->Ellipse(2, 2, 14, 14);
    strip.Canvas()->Brush()->SetColor(clBlue);
    strip.Canvas()->Rectangle(18, 3, 30, 13);
    // The 32 × 16 strip makes two 16 × 16 images, a red circle and a blue square, with fuchsia
    // masked.
    images->AddMasked(&strip, clFuchsia);
    auto* image = Make<TImage>(form, side, 10, 60, 80, 20);
    // Canvas makes an 80 × 20 bitmap for the image. Each picture is then drawn twice: enabled at x
    // 2 and 22, and disabled, with the enabled argument false, at x 42 and 62.
    image->Canvas()->Brush()->SetColor(clWhite);
    image->Canvas()->FillRect(Rect(0, 0, 80, 20));
    images->Draw(image->Canvas(), 2, 2, 0);
    images->Draw(image->Canvas(), 22, 2, 1);
    images->Draw(image->Canvas(), 42, 2, 0, false);
    images->Draw(image->Canvas(), 62, 2, 1, false);

    auto* scroll = new TScrollBar(form);
    // The kind is set before the parent and alignment, so alRight works with the vertical width.
    scroll->SetKind(sbVertical);   // swaps the default width and height
    scroll->SetParent(side);
    scroll->SetAlign(alRight);
    scroll->SetPosition(30);

    form->Show();
    int step = 0;
    TTimer timer(nullptr);
    timer.SetInterval(300);
    // SignalReady is called on the second tick, so at least two 300 intervals pass after the
    // message loop starts before the screenshot is taken.
    timer.SetOnTimer([&](TObject*) {
        if (++step == 2)
            SignalReady();
    });
    Application()->Run();
    return 0;
}
