// The ledger window's small dialogs over the current ledger row: the delete question TDotazMazani, the
// supplement editor TZmenaMesice, the hidden amount TFrmSkrCst, the default supplement TFrmAutDop and its
// replace dialog TFrmNahraditD. Each works on DataModule2's Table1 and takes what it needs of the ledger
// window through explicit hooks; each is made per use, shown modally and freed (the Show... routines).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/controls/forms.h"

class TCustomNumEdit;
class TDataSet;
class TDBMemo;
class TEdit;
class TField;
class TZKVLabel;
class TZKVINIEntry;

// The look every ledger dialog takes from the main window: the gradient caption ("GradientCaption1",
// "GradientColor"), the window background on its fill "FillBckg1" and the button colour on its painted buttons.
void ApplyLedgerDialogLook(TCustomForm* Form);

// What a dialog's Storno puts back: a row that was browsed when the dialog opened is cancelled; a row that was
// already being edited or inserted gets back the values its Fields had then, and stays in its state.
class TPendingEditRestore {
public:
    TPendingEditRestore() = default;
    TPendingEditRestore(TDataSet* Table, const std::vector<std::string>& Fields);
    void Restore();

private:
    TDataSet* table_ = nullptr;
    bool wasEditing_ = false;
    std::vector<std::pair<std::string, std::optional<std::string>>> values_; // field, value (none: null)
};

// Replaces the supplement ("Text 2 100") of every row whose supplement is exactly From (case and length) by To,
// from the first row to the last, with the controls disabled; ends on the first row. Returns the rows changed.
int NahraditDoplnek(TDataSet* Table, const std::string& From, const std::string& To);

// ---- TDotazMazani ------------------------------------------------------------------------------------------
class TDotazMazani : public TForm {
    DECLARE_CLASS(TDotazMazani, TForm)
public:
    explicit TDotazMazani(TComponent* AOwner);
    static void Publish(TPublisher<TDotazMazani>& p);

    // The ledger window's delete of the current row (its hidden navigator's, asking nothing); unset, the row
    // is deleted from DataModule2's table.
    std::function<void()> PDelete;

    void FormCreate(TObject* Sender);
    void AnoClick(TObject* Sender);
    void NeClick(TObject* Sender);
};
// Asks whether to delete the current ledger row and deletes it through PDelete on "Ano"; true when deleted.
bool ShowDotazMazani(std::function<void()> PDelete = {});

// ---- TZmenaMesice ------------------------------------------------------------------------------------------
class TZmenaMesice : public TForm {
    DECLARE_CLASS(TZmenaMesice, TForm)
public:
    explicit TZmenaMesice(TComponent* AOwner);
    static void Publish(TPublisher<TZmenaMesice>& p);

    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void OkClick(TObject* Sender);
    void StornoClick(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);

private:
    TPendingEditRestore restore_;
    bool saved_ = false;
};
void ShowZmenaMesice();

// ---- TFrmSkrCst --------------------------------------------------------------------------------------------
class TFrmSkrCst : public TForm {
    DECLARE_CLASS(TFrmSkrCst, TForm)
public:
    explicit TFrmSkrCst(TComponent* AOwner);
    static void Publish(TPublisher<TFrmSkrCst>& p);

    TCustomNumEdit* CastkaX = nullptr; // a calculator edit
    TZKVLabel* SkrCstTxt = nullptr;
    TZKVLabel* Vysledek = nullptr;
    TDBMemo* Memo = nullptr;
    // Called after OK has written the row: the ledger window counts the hidden rows into its status panel 2
    // and lights its hidden-data LED.
    std::function<void()> HiddenChanged;

    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void CastkaXChange(TObject* Sender);
    void OkClick(TObject* Sender);
    void StornoClick(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);

private:
    TPendingEditRestore restore_;
    bool saved_ = false;
};
void ShowFrmSkrCst(std::function<void()> HiddenChanged = {});

// ---- TFrmAutDop and TFrmNahraditD --------------------------------------------------------------------------
class TFrmAutDop : public TForm {
    DECLARE_CLASS(TFrmAutDop, TForm)
public:
    explicit TFrmAutDop(TComponent* AOwner);
    static void Publish(TPublisher<TFrmAutDop>& p);

    TEdit* TextDop = nullptr;
    // The ledger window's settings and the section of the open ledger kind ("SetMesice", "SetUziv1").
    TZKVINIEntry* Settings = nullptr;
    std::string Section;

    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void OkClick(TObject* Sender);
    void StornoClick(TObject* Sender);
    void NahraditClick(TObject* Sender);
};
void ShowFrmAutDop(TZKVINIEntry* Settings, const std::string& Section);

class TFrmNahraditD : public TForm {
    DECLARE_CLASS(TFrmNahraditD, TForm)
public:
    explicit TFrmNahraditD(TComponent* AOwner);
    static void Publish(TPublisher<TFrmNahraditD>& p);

    TEdit* Z = nullptr;
    TEdit* Na = nullptr;

    void FormCreate(TObject* Sender);
    void NahraditClick(TObject* Sender);
    void StornoClick(TObject* Sender);
};
void ShowFrmNahraditD();

// Classes named only in the dialogs' form data.
void RegisterLedgerDialogClasses();
