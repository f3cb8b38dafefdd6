// TForm8: the stock texts window (its grid and commands come with their step).
#pragma once

#include "platform/controls/forms.h"

class TForm8 : public TForm {
    DECLARE_CLASS(TForm8, TForm)
public:
    explicit TForm8(TComponent* AOwner);
    static void Publish(TPublisher<TForm8>& p);

    void FormCreate(TObject* Sender);

    // Read at creation for the gradient caption.
    bool GradientCaption() const { return gradientCaption_; }
    int GradientColor() const { return gradientColor_; }

private:
    bool gradientCaption_ = false;
    int gradientColor_ = 0;
};

extern TForm8* Form8;
