// TFrmOpenZaloha: the restore of a backup from one or several floppies into the working folder.
#pragma once

#include <string>
#include <vector>

#include "platform/controls/forms.h"
#include "shell/backup_sets.h"

class TEdit;
class TListBox;
class TZKVRadiobutton;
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
    // The source: the floppy, or a folder and one of the backup sets found there.
    TZKVLabel* Titulek = nullptr;
    TZKVRadiobutton* RbDisketa = nullptr;
    TZKVRadiobutton* RbSlozka = nullptr;
    TEdit* EdSlozka = nullptr;
    TZKVButton* BtVybrat = nullptr;
    TListBox* LbZalohy = nullptr;

    // The whole restore from the source chosen. From the floppy: every floppy the user inserts is read over a copy
    // of the working folder's data (a later floppy's files replace an earlier one's), each file checked against the
    // disk and each table read through. From a folder: the set chosen in the list is checked against its list of
    // files first, then read over the copy, each file checked again. Either way the settings file and the
    // pictures it uses are checked, and only then does the copy take the place of "Data\", "VlDb Data\" and
    // "Kasomat.ini" (see TRestoreStaging), whose folder settings are rewritten for this machine. Any failure
    // leaves the working folder as it was.
    TOutcome Obnov();
    TOutcome Outcome() const { return outcome_; }
    // The folder whose sets the list shows; empty for the floppy.
    const std::string& Misto() const { return place_; }
    // Shows the sets of Folder in the list (the newest chosen) and switches to the folder.
    void UkazSlozku(const std::string& Folder);
    const std::vector<TBackupSet>& Sady() const { return sets_; }

    void FormCreate(TObject* Sender);
    void FormCloseQuery(TObject* Sender, bool& CanClose);
    void BtOtevritClick(TObject* Sender);
    void BtZavritClick(TObject* Sender);
    void NapovedaClick(TObject* Sender);
    void DoporuceniClick(TObject* Sender);
    void CilClick(TObject* Sender);
    void BtVybratClick(TObject* Sender);
    void LbZalohyDblClick(TObject* Sender);

protected:
    void Loaded() override;

private:
    void ResetSteps();
    void ShowSource();
    TOutcome ObnovZDiskety();
    TOutcome ObnovZeSlozky();
    // Reads the disk's folder Sub ("Data\") over the staged one; true when the disk has it.
    bool ReadFolder(const std::string& Root, const std::string& Sub, const std::string& W,
                    const TRestoreStaging& Staging, TZKVLabel* Step);
    bool ReadSettings(const std::string& Root, const TRestoreStaging& Staging);

    TOutcome outcome_ = TOutcome::None;
    bool busy_ = false;
    bool fromFolder_ = false;
    bool showing_ = false;
    std::string place_;
    std::vector<TBackupSet> sets_;
};

// Opens the restore window modally and frees it.
void ShowRestoreWindow(TComponent* Owner);
