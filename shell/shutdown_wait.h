// TForm26: the wait panel shown while the computer switches off.
#pragma once

#include "platform/controls/forms.h"

class TForm26 : public TForm {
    DECLARE_CLASS(TForm26, TForm)
public:
    explicit TForm26(TComponent* AOwner);
    static void Publish(TPublisher<TForm26>& p);

    void FormCreate(TObject* Sender);

    // Read at creation for the gradient caption.
    bool GradientCaption() const { return gradientCaption_; }
    int GradientColor() const { return gradientColor_; }

private:
    bool gradientCaption_ = false;
    int gradientColor_ = 0;
};

extern TForm26* Form26;
