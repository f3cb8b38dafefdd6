// TIntroCard: the intro card, made per use, closing itself at the third tick of its timer after it is shown.
#include "shell/intro_card.h"

#include "controls/zkv/ini_entry.h"
#include "platform/classes/resource_stream.h"
#include "platform/controls/application.h"
#include "platform/controls/extctrls.h"
#include "platform/controls/form_parts.h"
#include "platform/controls/timer.h"
#include "platform/graphics/gif_image.h"
#include "platform/rtl/winapi.h"

// Starts null, and nothing in this file assigns it. ShowIntroCard makes its own card each time.
TIntroCard* Form45 = nullptr;

TIntroCard::TIntroCard(TComponent* AOwner) : TForm(AOwner) {}

void TIntroCard::Publish(TPublisher<TIntroCard>& p)
{
    p.Method("FormShow", &TIntroCard::FormShow);
    p.Method("FormDestroy", &TIntroCard::FormDestroy);
    p.Method("Timer1Timer", &TIntroCard::Timer1Timer);
}

// Runs after the form data is read. It finds Timer1 and each image named in PictureNames, and
// throws EComponentError naming the first part that is missing. pictures_ keeps the same order as
// PictureNames, which Picture relies on.
void TIntroCard::Loaded()
{
    TForm::Loaded();
    Timer1 = dynamic_cast<TTimer*>(FindComponent("Timer1"));
    if (!Timer1)
        throw EComponentError("Úvodní karta: chybí součást Timer1");
    for (size_t i = 0; i < PictureNames.size(); ++i) {
        auto* image = dynamic_cast<TImage*>(FindComponent(PictureNames[i]));
        if (!image)
            throw EComponentError(std::string("Úvodní karta: chybí součást ") + PictureNames[i]);
        pictures_[i] = image;
        // The pictures are resources of the program ("INTRO_" + name), not inline form data.
        TResourceStream stream(GetModuleHandleW(nullptr), std::string("INTRO_") + PictureNames[i]);
        TGIFImage gif;
        gif.LoadFromStream(stream);
        image->Picture()->SetGraphic(&gif);
    }
}

// Returns the image at the same index as Name in PictureNames. An unknown name gives null, and the
// card is then shown with no picture made visible.
TImage* TIntroCard::Picture(const std::string& Name) const
{
    for (size_t i = 0; i < PictureNames.size(); ++i)
        if (Name == PictureNames[i])
            return pictures_[i];
    return nullptr;
}

void TIntroCard::FormShow(TObject*)
{
    // Counting starts when the user can see the card, not when it was made.
    ticks_ = 0;
    // Disabling and then enabling again restarts the timer's interval from this moment.
    Timer1->SetEnabled(false);
    Timer1->SetEnabled(true);
}

void TIntroCard::Timer1Timer(TObject*)
{
    // The card closes on the third tick, so it stays up for three timer intervals after it is
    // shown.
    if (++ticks_ >= 3) {
        Timer1->SetEnabled(false);
        Close();
    }
}

void TIntroCard::FormDestroy(TObject*)
{
    // Entries left null by a Loaded that threw part way are skipped.
    for (TImage* image : pictures_)
        if (image)
            image->SetVisible(false);
}

// Does nothing unless the main window has an "INISet" component with "Scr" set. Otherwise the
// named picture is made visible before the card is shown modally. The card is freed after it
// closes itself, so the caller goes on only once it has gone.
void ShowIntroCard(TComponent* Owner, const std::string& Name)
{
    TCustomForm* main = Application()->MainForm();
    auto* settings = main ? dynamic_cast<TZKVINIEntry*>(main->FindComponent("INISet")) : nullptr;
    if (!settings || !settings->ReadBool("Scr"))
        return;
    ShowModalAndFree<TIntroCard>(Owner, [&](TIntroCard* card) {
        if (TImage* picture = card->Picture(Name))
            picture->SetVisible(true);
    });
}

IMPLEMENT_CLASS_AS(TIntroCard, "TForm45")
