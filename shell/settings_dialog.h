// TForm11: the settings dialog (its pages and controls come with their step).
#pragma once

#include "platform/controls/forms.h"

class TZKVINIEntry;

class TForm11 : public TForm {
    DECLARE_CLASS(TForm11, TForm)
public:
    explicit TForm11(TComponent* AOwner);
    static void Publish(TPublisher<TForm11>& p);

    // Its own entry on the main window's settings file.
    TZKVINIEntry* INISet = nullptr;

    void FormCreate(TObject* Sender);
    void INISetError(TObject* Sender);

    // Read at creation for the gradient caption.
    bool GradientCaption() const { return gradientCaption_; }
    int GradientColor() const { return gradientColor_; }

protected:
    void Loaded() override;

private:
    bool gradientCaption_ = false;
    int gradientColor_ = 0;
};

extern TForm11* Form11;
