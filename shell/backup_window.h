// TFrmZaloha: the backup of the working folder's data and settings to the floppy.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "platform/controls/forms.h"
#include "platform/rtl/winapi.h"

class TEdit;
class TZKVButton;
class TImage;
class TLxSpinEdit;
class TZKVLabel;
class TZKVFileCollector;
class TZKVFileOperator;
class TZKVRadiobutton;

// How a step label looks: plain black, active (bold red), done (black, struck through).
void StepPlain(TZKVLabel* Label);
void StepActive(TZKVLabel* Label);
void StepDone(TZKVLabel* Label);
// The closing step before it is reached: grey, so that it does not read as done.
void StepPending(TZKVLabel* Label);
// The closing step: black and bold.
void StepBold(TZKVLabel* Label);

// The controls that wait while a backup or a restore runs (the file work lets messages through): disabled for the
// while, then as they were, and the control that had the focus gets it back.
class TBusyControls {
public:
    TBusyControls(bool& Busy, std::initializer_list<TControl*> Controls);
    ~TBusyControls();
    TBusyControls(const TBusyControls&) = delete;
    TBusyControls& operator=(const TBusyControls&) = delete;

private:
    bool& busy_;
    std::vector<TControl*> controls_;
    std::vector<bool> enabled_;
    HWND focus_;
};

class TFrmZaloha : public TForm {
    DECLARE_CLASS(TFrmZaloha, TForm)
public:
    enum class TOutcome { None, Done, Cancelled, Failed };

    explicit TFrmZaloha(TComponent* AOwner);
    static void Publish(TPublisher<TFrmZaloha>& p);

    // Made by the form data.
    TZKVLabel* TxtKon = nullptr;
    TZKVLabel* TxtKopSoub = nullptr;
    TZKVLabel* TxtFinDat = nullptr;
    TZKVLabel* TxtPrDat = nullptr;
    TZKVLabel* TxtNast = nullptr;
    TZKVLabel* TxtKonec = nullptr;
    TZKVButton* BtZalohuj = nullptr;
    TZKVButton* BtZavrit = nullptr;
    TImage* Upozorneni = nullptr;
    TZKVFileOperator* Kopie = nullptr;
    TZKVFileCollector* Soubory = nullptr;
    TZKVFileCollector* Volno = nullptr;
    TZKVFileOperator* Smazat = nullptr;
    // The target: the floppy, or a folder with the number of backups kept there.
    TZKVLabel* Titulek = nullptr;
    TZKVRadiobutton* RbDisketa = nullptr;
    TZKVRadiobutton* RbSlozka = nullptr;
    TEdit* EdSlozka = nullptr;
    TZKVButton* BtVybrat = nullptr;
    TZKVLabel* LbPocet = nullptr;
    TLxSpinEdit* SpPocet = nullptr;
    TZKVLabel* LbPocet2 = nullptr;
    TZKVLabel* TxtOver = nullptr;

    // The whole backup to the target chosen. To the floppy: "Data\" and "VlDb Data\" of the working folder to
    // the same folders on the disk, then "Kasomat.ini". Each copy is checked against its original and the first
    // failure stops the backup with a message; the tables are closed while their files are copied and opened again
    // after. To a folder: a new dated set there (see shell/backup_sets.h), read back and checked, after which the
    // oldest sets beyond the number kept go.
    TOutcome Zalohuj();
    TOutcome Outcome() const { return outcome_; }
    bool Busy() const { return busy_; }
    // The folder of the last set written to a folder.
    const std::string& LastSet() const { return lastSet_; }
    // Asks for the folder in the system's folder dialog; true when one was chosen (and remembered).
    bool VyberSlozku();

    void FormCreate(TObject* Sender);
    void FormCloseQuery(TObject* Sender, bool& CanClose);
    void BtZalohujClick(TObject* Sender);
    void BtZavritClick(TObject* Sender);
    void UpozorneniClick(TObject* Sender);
    void CilClick(TObject* Sender);
    void BtVybratClick(TObject* Sender);
    void SpPocetChange(TObject* Sender);

protected:
    void Loaded() override;

private:
    void ResetSteps();
    // Shows the target of the settings: captions, and the folder's controls enabled with it.
    void ShowTarget();
    TOutcome ZalohujNaDisketu();
    TOutcome ZalohujDoSlozky();
    void CopyBackup(const std::string& W, const std::string& Root);

    TOutcome outcome_ = TOutcome::None;
    bool busy_ = false;
    bool showing_ = false; // the controls are being set from the settings, not by the user
    std::string lastSet_;
};

// Classes named in the form data of the backup and restore windows.
void RegisterBackupClasses();

// Opens the backup window modally and frees it.
void ShowBackupWindow(TComponent* Owner);
