// TFrmOpenZaloha: the restore of a backup from one or several floppies into the working folder.
#pragma once

#include <string>

#include "platform/controls/forms.h"

class TZKVButton;
class TImage;
class TZKVLabel;
class TRestoreStaging;
class TZKVFileCollector;
class TZKVFileOperator;

class TFrmOpenZaloha : public TForm {
    DECLARE_CLASS(TFrmOpenZaloha, TForm)
public:
    enum class TOutcome { None, Done, NothingFound, Failed };

    explicit TFrmOpenZaloha(TComponent* AOwner);
    static void Publish(TPublisher<TFrmOpenZaloha>& p);

    // Made by the form data.
    TZKVLabel* SoubNaA = nullptr;
    TZKVLabel* CilDir = nullptr;
    TZKVLabel* Kopiruji = nullptr;
    TZKVLabel* KopirujiPD = nullptr;
    TZKVLabel* KopirujiN = nullptr;
    TZKVLabel* Hotovo = nullptr;
    TZKVLabel* Doporuceni = nullptr;
    TZKVButton* BtOtevrit = nullptr;
    TZKVButton* BtZavrit = nullptr;
    TImage* Napoveda = nullptr;
    TZKVFileOperator* Kopie = nullptr;
    TZKVFileCollector* Soubory = nullptr;

    // The whole restore: every floppy the user inserts is read over a copy of the working folder's data (a later
    // floppy's files replace an earlier one's), each file checked against the disk and each table read through;
    // only when all floppies are read does the copy take the place of "Data\", "VlDb Data\" and "Kasomat.ini",
    // whose folder settings are then rewritten for this machine. Any failure leaves the working folder as it was.
    TOutcome Obnov();
    TOutcome Outcome() const { return outcome_; }

    void FormCreate(TObject* Sender);
    void FormCloseQuery(TObject* Sender, bool& CanClose);
    void BtOtevritClick(TObject* Sender);
    void BtZavritClick(TObject* Sender);
    void NapovedaClick(TObject* Sender);
    void DoporuceniClick(TObject* Sender);

protected:
    void Loaded() override;

private:
    void ResetSteps();
    // Reads the disk's folder Sub ("Data\") over the staged one; true when the disk has it.
    bool ReadFolder(const std::string& Root, const std::string& Sub, const std::string& W,
                    const TRestoreStaging& Staging, TZKVLabel* Step);
    bool ReadSettings(const std::string& Root, const TRestoreStaging& Staging);

    TOutcome outcome_ = TOutcome::None;
    bool busy_ = false;
};

// Opens the restore window modally and frees it.
void ShowRestoreWindow(TComponent* Owner);
