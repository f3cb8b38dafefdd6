// TAreaCodesWindow: the Czech area codes: the list of towns and the search by town or by code; nothing here edits.
#pragma once

#include <memory>
#include <string>

#include "platform/controls/forms.h"
#include "tools/contact_search.h"

class TZKVButton;
class TZKVCheckbox;
class TDataSource;
class TEdit;
class TImage;
class TZKVRadiobutton;
class TTable;

class TAreaCodesWindow : public TForm {
    DECLARE_CLASS(TAreaCodesWindow, TForm)
public:
    explicit TAreaCodesWindow(TComponent* AOwner);
    ~TAreaCodesWindow() override;
    static void Publish(TPublisher<TAreaCodesWindow>& p);

    TDataSource* DataSource1 = nullptr; // over the area codes module's table
    TEdit* Edit1 = nullptr;
    TZKVButton* Hledat = nullptr;
    TImage* ImgHledat = nullptr; // the picture beside "Hledat", enabled with it
    TZKVRadiobutton* RadioButton1 = nullptr; // "Název města"
    TZKVRadiobutton* RadioButton2 = nullptr; // "Předvolbu"
    TZKVCheckbox* CheckBox1 = nullptr; // "Aktivovat hledání"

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
