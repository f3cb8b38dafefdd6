// TInfoBox: the about box.
#include "shell/about_box.h"

#include "controls/lx/lx_gif_animator.h"
#include "controls/zkv/command_label.h"
#include "controls/zkv/label.h"
#include "platform/classes/resource_stream.h"
#include "platform/controls/stdctrls.h"
#include "platform/graphics/gif_image.h"
#include "platform/rtl/scope_guard.h"
#include "platform/rtl/winapi.h"
#include "shell/desktop_look.h"
#include "shell/desktop_texts.h"
#include "shell/main_window.h"

namespace {

void LoadGif(TLxGIFAnimator* Animator, const char* Resource)
{
    TResourceStream stream(GetModuleHandleW(nullptr), Resource);
    TGIFImage gif;
    gif.LoadFromStream(stream);
    Animator->SetImage(&gif);
}

} // namespace

TInfoBox::TInfoBox(TComponent* AOwner) : TForm(AOwner) {}

void TInfoBox::Publish(TPublisher<TInfoBox>& p)
{
    p.Method("FormCreate", &TInfoBox::FormCreate);
    p.Method("OKClick", &TInfoBox::OKClick);
}

void TInfoBox::Loaded()
{
    TForm::Loaded();
    auto find = [this]<class T>(T*& Field, const char* Name) {
        Field = dynamic_cast<T*>(FindComponent(Name));
        if (!Field)
            throw EComponentError(std::string("O programu: chybí součást ") + Name);
    };
    find(Verze, "Verze");
    find(WinVer, "WinVer");
    find(LxGIFAnimator1, "LxGIFAnimator1");
    find(LxGIFAnimator2, "LxGIFAnimator2");
    find(WebLink, "WebLink");
    find(MailLink, "MailLink");
    // The pictures are resources of the program, not inline form data.
    LoadGif(LxGIFAnimator1, "ABOUT_BANNER");
    LoadGif(LxGIFAnimator2, "ABOUT_INFO");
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
    Close();
}

void ShowInfoBox(TComponent* Owner)
{
    TInfoBox* box = NewForm<TInfoBox>(Owner);
    TScopeGuard free([box] { box->Free(); });
    box->Verze->SetCaption("Verze " + VerzeProgramu);
    box->WinVer->SetCaption("Windows Verze " + VerzeWindows);
    box->ShowModal();
}

IMPLEMENT_CLASS(TInfoBox)
