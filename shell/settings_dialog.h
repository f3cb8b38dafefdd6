// TSettingsDialog: the modeless settings dialog. Every control writes its key of "Nastaveni" the moment the user changes
// it and applies it to the running main window; there is no separate save step.
#pragma once

#include <string>

#include "platform/controls/forms.h"

class TComboBox;
class TEdit;
class TLxSpinEdit;
class TOpenPictureDialog;
class TZKVCheckbox;
class TZKVINIEntry;
class TZKVLed;

class TSettingsDialog : public TForm {
    DECLARE_CLASS(TSettingsDialog, TForm)
public:
    explicit TSettingsDialog(TComponent* AOwner);
    static void Publish(TPublisher<TSettingsDialog>& p);

    // Its own entry on the main window's settings file.
    TZKVINIEntry* INISet = nullptr;
    TComboBox* ComboBox1 = nullptr; // style of the desktop buttons' background
    TComboBox* ComboBox2 = nullptr; // style of the window background
    TComboBox* ComboBox3 = nullptr; // gradient or texture for the window background
    TLxSpinEdit* DADSpinEdit1 = nullptr;
    TLxSpinEdit* SpinEdit1 = nullptr;
    TLxSpinEdit* SpinEdit2 = nullptr;
    TEdit* Heslo = nullptr;
    TEdit* Heslo2 = nullptr;
    TZKVLed* AHes = nullptr;
    TOpenPictureDialog* OpenPictureDialog1 = nullptr;

    void FormCreate(TObject* Sender);
    void FormActivate(TObject* Sender);
    void INISetError(TObject* Sender);
    void CheckboxClick(TObject* Sender);
    void ColorChange(TObject* Sender);
    void ColorsButtonClick(TObject* Sender);
    void StyleChange(TObject* Sender);
    void FormaChange(TObject* Sender);
    void OtevritBMPClick(TObject* Sender);
    void UlozitHesloClick(TObject* Sender);
    void ZrusitHesloClick(TObject* Sender);
    void OKBtnClick(TObject* Sender);

    // Puts every control to the value its key has in the file. Runs no change handler and writes nothing.
    void LoadControls();

    // Read at creation for the gradient caption.
    bool GradientCaption() const { return gradientCaption_; }
    int GradientColor() const { return gradientColor_; }

protected:
    void Loaded() override;

private:
    void LoadTexture();
    void ApplyOwnCaption();

    bool gradientCaption_ = false;
    int gradientColor_ = 0;
    bool loading_ = false; // controls are being set from the file: their handlers stay quiet
};

extern TSettingsDialog* Form11;

// The style combo boxes' texts in list order and the stored number of each (the two orders differ).
int SettingsStyleCount();
const char* SettingsStyleText(int Index);
int SettingsStyleValue(int Index);
// The list index of a stored style number; -1 for a number outside the table.
int SettingsStyleIndex(int Value);
