// TShutdownWaitWindow: the wait panel shown while the computer switches off.
#pragma once

#include "platform/controls/forms.h"

class TShutdownWaitWindow : public TForm {
    DECLARE_CLASS(TShutdownWaitWindow, TForm)
public:
    explicit TShutdownWaitWindow(TComponent* AOwner);
    static void Publish(TPublisher<TShutdownWaitWindow>& p);

    void FormCreate(TObject* Sender);

    // Read at creation for the gradient caption.
    bool GradientCaption() const { return gradientCaption_; }
    int GradientColor() const { return gradientColor_; }

private:
    bool gradientCaption_ = false;
    int gradientColor_ = 0;
};

extern TShutdownWaitWindow* Form26;
