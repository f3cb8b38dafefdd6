// A still GIF (the banner) and a playing animation on one form, for the screenshot under Xvfb. Writes the file
// named by KASOMAT_READY_FILE once the animation has run through some frames and stands on frame 23.
#include <cstdio>
#include <cstdlib>

#include "controls/lx/lx_gif_animator.h"
#include "platform/classes/resource_stream.h"
#include "platform/controls/application.h"
#include "platform/controls/forms.h"
#include "platform/controls/stdctrls.h"
#include "platform/controls/timer.h"

namespace {

void LoadResource(TLxGIFAnimator* animator, const char* name)
{
    TResourceStream stream(GetModuleHandleA(nullptr), name);
    TGIFImage gif;
    gif.LoadFromStream(stream);
    animator->SetImage(&gif);
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    TForm* form = nullptr;
    Application()->Initialize();
    Application()->SetTitle("Kasomat");
    Application()->CreateForm(form);
    form->SetCaption("O programu");
    form->SetBounds(100, 80, 380, 240);

    auto* banner = new TLxGIFAnimator(form);
    banner->SetParent(form);
    banner->SetBounds(20, 16, 320, 64);
    LoadResource(banner, "BANNER");

    auto* info = new TLxGIFAnimator(form);
    info->SetParent(form);
    info->SetBounds(20, 96, 96, 96);
    LoadResource(info, "INFO");
    info->SetFrameIndex(23);

    auto* label = new TLabel(form);
    label->SetParent(form);
    label->SetBounds(136, 120, 220, 40);
    label->SetCaption("Animace: snímek 24 z 32");

    // The animation plays one round, then stops on frame 23 for the picture.
    int ticks = 0;
    info->OnFrameChanged = [&](TObject*) {
        if (++ticks > 32 && info->FrameIndex() == 23)
            info->SetAnimate(false);
    };
    info->SetAnimate(true);
    TTimer ready(nullptr);
    ready.SetInterval(200);
    ready.SetOnTimer([&](TObject*) {
        if (info->Animate())
            return;
        ready.SetEnabled(false);
        if (const char* file = std::getenv("KASOMAT_READY_FILE"))
            if (FILE* f = std::fopen(file, "w"))
                std::fclose(f);
    });
    Application()->Run();
    return 0;
}
