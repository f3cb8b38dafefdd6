// TFrmZaloha: the backup of the working folder's data and settings to the floppy.
#pragma once

#include <string>

#include "platform/controls/forms.h"

class TZKVButton;
class TImage;
class TZKVLabel;
class TZKVFileCollector;
class TZKVFileOperator;

// How a step label looks: plain black, active (bold red), done (black, struck through).
void StepPlain(TZKVLabel* Label);
void StepActive(TZKVLabel* Label);
void StepDone(TZKVLabel* Label);
// The closing step before it is reached: grey, so that it does not read as done.
void StepPending(TZKVLabel* Label);
// The closing step: black and bold.
void StepBold(TZKVLabel* Label);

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

    // The whole backup: "Data\" and "VlDb Data\" of the working folder to the same folders on the disk, then
    // "Kasomat.ini". Each copy is checked against its original and the first failure stops the backup with
    // a message; the tables are closed while their files are copied and opened again after.
    TOutcome Zalohuj();
    TOutcome Outcome() const { return outcome_; }
    bool Busy() const { return busy_; }

    void FormCreate(TObject* Sender);
    void FormCloseQuery(TObject* Sender, bool& CanClose);
    void BtZalohujClick(TObject* Sender);
    void BtZavritClick(TObject* Sender);
    void UpozorneniClick(TObject* Sender);

protected:
    void Loaded() override;

private:
    void ResetSteps();
    void CopyBackup(const std::string& W, const std::string& Root);

    TOutcome outcome_ = TOutcome::None;
    bool busy_ = false;
};

// Classes named in the form data of the backup and restore windows.
void RegisterBackupClasses();

// Opens the backup window modally and frees it.
void ShowBackupWindow(TComponent* Owner);
