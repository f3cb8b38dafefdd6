// Every standard control on one form described by form data, for the screenshot under Xvfb.
// Writes the file named by KASOMAT_READY_FILE once it has painted.
#include "classes/formdata.h"
#include "controls/application.h"
#include "controls/buttons.h"
#include "controls/comctrls.h"
#include "controls/extctrls.h"
#include "controls/extctrls_scroll.h"
#include "controls/imglist.h"
#include "controls/mask.h"
#include "controls/timer.h"
#include "graphics/bitmap.h"
#include "tests/support/screenshot_program.h"

// Publish exposes FormCreate under that name. The method then looks up each control by name at run
// time, so every lookup must tolerate a missing component or one of another class.
class TGalleryForm : public TForm {
    DECLARE_CLASS(TGalleryForm, TForm)
public:
    explicit TGalleryForm(TComponent* AOwner) : TForm(AOwner) {}
    static void Publish(TPublisher<TGalleryForm>& p) { p.Method("FormCreate", &TGalleryForm::FormCreate); }

    // Two images drawn into the list, then shown through the image control, the second one disabled.
    void FormCreate(TObject*)
    {
        // dynamic_cast gives null when ListBox1 is missing or is not a list box, and the selection
        // is then skipped. Index 1 selects the second item.
        if (auto* months = dynamic_cast<TListBox*>(FindComponent("ListBox1")))
            months->SetItemIndex(1);
        auto* list = dynamic_cast<TImageList*>(FindComponent("ImageList1"));
        auto* image = dynamic_cast<TImage*>(FindComponent("Image1"));
        // Without both the image list and the image control there is nothing to draw into, so the
        // form stays as the form data built it.
        if (!list || !image)
            return;
        for (TColor c : {clGreen, clRed}) {
            TBitmap b;
            b.SetWidth(16);
            b.SetHeight(16);
            // Fuchsia fills the whole 16 x 16 square first. It is also the mask colour given to
            // AddMasked, so the corners outside the ellipse take no part in the picture.
            b.Canvas()->Brush()->SetColor(clFuchsia);
            b.Canvas()->FillRect(Rect(0, 0, 16, 16));
            b.Canvas()->Brush()->SetColor(c);
            b.Canvas()->Ellipse(1, 1, 15, 15);
            list->AddMasked(&b, clFuchsia);
        }
        // The 48 x 48 face is painted before drawing. Both 16-pixel pictures, at (4,4) and at
        // (26,26), end inside it, since 26 + 16 = 42.
        image->Canvas()->Brush()->SetColor(clBtnFace);
        image->Canvas()->FillRect(Rect(0, 0, 48, 48));
        list->Draw(image->Canvas(), 4, 4, 0);
        list->Draw(image->Canvas(), 26, 26, 1, false);
    }
};
IMPLEMENT_CLASS(TGalleryForm)

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    // The form's description names these classes, so they are registered before CreateForm builds
    // the form from it.
    RegisterClasses({TLabel::StaticClass(), TEdit::StaticClass(), TMaskEdit::StaticClass(),
                     TStaticText::StaticClass(), TMemo::StaticClass(), TGroupBox::StaticClass(),
                     TRadioButton::StaticClass(), TRadioGroup::StaticClass(), TCheckBox::StaticClass(),
                     TListBox::StaticClass(), TComboBox::StaticClass(), TButton::StaticClass(),
                     TBitBtn::StaticClass(), TSpeedButton::StaticClass(), TPanel::StaticClass(),
                     TBevel::StaticClass(), TShape::StaticClass(), TImage::StaticClass(),
                     TPageControl::StaticClass(), TTabSheet::StaticClass(), TUpDown::StaticClass(),
                     TProgressBar::StaticClass(), TTrackBar::StaticClass(), TTabControl::StaticClass(),
                     TNotebook::StaticClass(), TPage::StaticClass(), TScrollBar::StaticClass(),
                     TScrollBox::StaticClass(), TStatusBar::StaticClass(), TImageList::StaticClass()});
    TGalleryForm* form = nullptr;
    StartScreenshotProgram();
    Application()->CreateForm(form);

    // The timer ticks every 300 ms. SignalReady comes on the second tick, about 600 ms after Run
    // starts, which leaves the form time to paint first.
    int step = 0;
    TTimer timer(nullptr);
    timer.SetInterval(300);
    timer.SetOnTimer([&](TObject*) {
        if (++step == 2)
            SignalReady();
    });
    // The ready signal is sent from the timer inside this message loop, and Run returns only when
    // the application ends.
    Application()->Run();
    return 0;
}
