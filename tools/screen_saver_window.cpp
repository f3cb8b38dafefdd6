// TSporic: the program's own screen saver, a full-screen star field.
#include "tools/screen_saver_window.h"

#include "controls/misc/star_field.h"
#include "platform/controls/extctrls.h"
#include "platform/controls/menus.h"

IMPLEMENT_CLASS(TSporic)

TSporic::TSporic(TComponent* AOwner) : TForm(AOwner)
{
    // The classes the form data names, linked in with the window.
    RegisterClasses(
        {TKRBStar::StaticClass(), TBevel::StaticClass(), TPopupMenu::StaticClass(), TMenuItem::StaticClass()});
}

void TSporic::Publish(TPublisher<TSporic>& p)
{
    p.Method("KonecClick", &TSporic::KonecClick);
}

void TSporic::Loaded()
{
    TForm::Loaded();
    Hvezdy = dynamic_cast<TKRBStar*>(FindComponent("Hvezdy"));
    if (!Hvezdy)
        throw EComponentError("TSporic: broken form data");
}

void TSporic::KonecClick(TObject*)
{
    Close();
}
