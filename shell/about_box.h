// TInfoBox: the about box with the version lines, two GIF pictures and the maker's links.
#pragma once

#include "platform/controls/forms.h"

class TZKVLabel;
class TLxGIFAnimator;
class TZKVCommandLabel;

class TInfoBox : public TForm {
    DECLARE_CLASS(TInfoBox, TForm)
public:
    explicit TInfoBox(TComponent* AOwner);
    static void Publish(TPublisher<TInfoBox>& p);

    TZKVLabel* Verze = nullptr;
    TZKVLabel* WinVer = nullptr;
    TLxGIFAnimator* LxGIFAnimator1 = nullptr; // the banner, still
    TLxGIFAnimator* LxGIFAnimator2 = nullptr; // the animation
    TZKVCommandLabel* WebLink = nullptr;
    TZKVCommandLabel* MailLink = nullptr;

    void FormCreate(TObject* Sender);
    void OKClick(TObject* Sender);

protected:
    void Loaded() override;
};

// "&O programu": the box with "Verze " + VerzeProgramu and "Windows Verze " + VerzeWindows, modal, freed.
void ShowInfoBox(TComponent* Owner);
