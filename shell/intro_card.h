// TIntroCard: the intro card shown before a tool window, and the openers' way of showing it.
#pragma once

#include <array>
#include <string>

#include "platform/controls/forms.h"

class TImage;
class TTimer;

class TIntroCard : public TForm {
    DECLARE_CLASS(TIntroCard, TForm)
public:
    // The card's pictures, by the names the openers use.
    static constexpr std::array<const char*, 8> PictureNames = {"Info", "Cal", "Adr", "Uziv",
                                                                "Nast", "Tel", "Spt", "Kalk"};

    explicit TIntroCard(TComponent* AOwner);
    static void Publish(TPublisher<TIntroCard>& p);

    TTimer* Timer1 = nullptr;

    void FormShow(TObject* Sender);
    void FormDestroy(TObject* Sender);
    void Timer1Timer(TObject* Sender);

    // The picture named Name (one of PictureNames), null for another name.
    TImage* Picture(const std::string& Name) const;
    // Ticks of the timer counted since the card was shown.
    int Ticks() const { return ticks_; }

protected:
    void Loaded() override;

private:
    std::array<TImage*, 8> pictures_{};
    int ticks_ = 0;
};

extern TIntroCard* Form45;

// When "Scr" is on: a card is made with the picture Name visible, shown modally until its third tick, and freed.
void ShowIntroCard(TComponent* Owner, const std::string& Name);
