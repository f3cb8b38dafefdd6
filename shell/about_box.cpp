// TInfoBox: the about box.
#include "shell/about_box.h"

#include "controls/lx/lx_gif_animator.h"
#include "controls/zkv/command_label.h"
#include "controls/zkv/label.h"
#include "platform/classes/resource_stream.h"
#include "platform/controls/form_parts.h"
#include "platform/controls/stdctrls.h"
#include "platform/graphics/gif_image.h"
#include "platform/rtl/winapi.h"
#include "shell/desktop_look.h"
#include "shell/desktop_texts.h"
#include "shell/main_window.h"

namespace {

// Reads the named resource from the program's own module, decodes it into a local GIF image and
// hands that image to the animator.
void LoadGif(TLxGIFAnimator* Animator, const char* Resource)
{
    TResourceStream stream(GetModuleHandleW(nullptr), Resource);
    TGIFImage gif;
    gif.LoadFromStream(stream);
    Animator->SetImage(&gif);
}

} // namespace

TInfoBox::TInfoBox(TComponent* AOwner) : TForm(AOwner) {}

// Registers the handlers under the names that the form data's events refer to.
void TInfoBox::Publish(TPublisher<TInfoBox>& p)
{
    p.Method("FormCreate", &TInfoBox::FormCreate);
    p.Method("OKClick", &TInfoBox::OKClick);
}

// Runs once the form data is read. Until then the part fields are null, and the lookups must
// follow TForm::Loaded.
void TInfoBox::Loaded()
{
    TForm::Loaded();
    Verze = FindPart<TZKVLabel>(this, "Verze");
    WinVer = FindPart<TZKVLabel>(this, "WinVer");
    LxGIFAnimator1 = FindPart<TLxGIFAnimator>(this, "LxGIFAnimator1");
    LxGIFAnimator2 = FindPart<TLxGIFAnimator>(this, "LxGIFAnimator2");
    WebLink = FindPart<TZKVCommandLabel>(this, "WebLink");
    MailLink = FindPart<TZKVCommandLabel>(this, "MailLink");
    // The pictures are resources of the program, not inline form data.
    LoadGif(LxGIFAnimator1, "ABOUT_BANNER");
    LoadGif(LxGIFAnimator2, "ABOUT_INFO");
    // Only the second picture animates; the banner stays still.
    LxGIFAnimator2->SetAnimate(true);
    WebLink->SetCaption(DesktopTexts::WebPage);
    MailLink->SetCaption(DesktopTexts::MailAddress);
}

void TInfoBox::FormCreate(TObject*)
{
    ApplyProgramCaptionLook(this);
}

void TInfoBox::OKClick(TObject*)
{
    // Closing ends the modal display started by ShowInfoBox.
    Close();
}

// The version captions are set in the callback passed to ShowModalAndFree, on the box's Verze and
// WinVer labels.
void ShowInfoBox(TComponent* Owner)
{
    ShowModalAndFree<TInfoBox>(Owner, [](TInfoBox* box) {
        box->Verze->SetCaption("Verze " + VerzeProgramu);
        box->WinVer->SetCaption("Windows Verze " + VerzeWindows);
    });
}

IMPLEMENT_CLASS(TInfoBox)
