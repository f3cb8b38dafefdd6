// TForm18: the Czech area codes: the list of towns and the search by town or by code; nothing here edits.
#pragma once

#include <memory>
#include <string>

#include "platform/controls/forms.h"
#include "tools/contact_search.h"

class TButton;
class TCheckBox;
class TDataSource;
class TEdit;
class TRadioButton;
class TTable;

class TForm18 : public TForm {
    DECLARE_CLASS(TForm18, TForm)
public:
    explicit TForm18(TComponent* AOwner);
    ~TForm18() override;
    static void Publish(TPublisher<TForm18>& p);

    TDataSource* DataSource1 = nullptr; // over the area codes module's table
    TEdit* Edit1 = nullptr;
    TButton* Hledat = nullptr;
    TRadioButton* RadioButton1 = nullptr; // "Název města"
    TRadioButton* RadioButton2 = nullptr; // "Předvolbu"
    TCheckBox* CheckBox1 = nullptr; // "Aktivovat hledání"

    TTable* Table() const;
    const TContactSearch& Search() const { return *search_; }

    void FormCreate(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void FormDestroy(TObject* Sender);
    void CheckBox1Click(TObject* Sender);
    void HledatClick(TObject* Sender);
    void ZavritClick(TObject* Sender);

protected:
    void Loaded() override;

private:
    void CloseTable();

    std::unique_ptr<TContactSearch> search_;
};
