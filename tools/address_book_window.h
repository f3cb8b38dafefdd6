// TAdresy: the address book: its own table, the list, the shown address and the search by first or last name.
#pragma once

#include <memory>

#include "platform/controls/forms.h"
#include "tools/contact_search.h"

class TZKVButton;
class TDataSource;
class TEdit;
class TLxSwitch;
class TZKVRadiobutton;
class TTable;

class TAdresy : public TForm {
    DECLARE_CLASS(TAdresy, TForm)
public:
    explicit TAdresy(TComponent* AOwner);
    ~TAdresy() override;
    static void Publish(TPublisher<TAdresy>& p);

    TTable* Table1 = nullptr; // "Adresy.db"
    TDataSource* DataSource1 = nullptr;
    TEdit* Edit1 = nullptr;
    TZKVButton* Hledat = nullptr;
    TLxSwitch* Vyp = nullptr;
    TZKVRadiobutton* RadioButton1 = nullptr; // "Jméno"
    TZKVRadiobutton* RadioButton2 = nullptr; // "Příjmení"

    const TContactSearch& Search() const { return *search_; }

    void FormCreate(TObject* Sender);
    void FormActivate(TObject* Sender);
    void FormDestroy(TObject* Sender);
    void VypOn(TObject* Sender);
    void VypOff(TObject* Sender);
    void HledatClick(TObject* Sender);
    void UpravitClick(TObject* Sender);
    void ZavritClick(TObject* Sender);

protected:
    void Loaded() override;

private:
    std::unique_ptr<TContactSearch> search_;
    bool openFailed_ = false;
};
