// TPhoneBookWindow: the telephone book: the list of names, the search by name or number, and dialling the shown number.
#pragma once

#include <memory>
#include <string>

#include "platform/controls/forms.h"
#include "tools/contact_search.h"

class TZKVButton;
class TDataSource;
class TDBGrid;
class TEdit;
class TEditAndDial;
class TField;
class TLxSwitch;
class TZKVRadiobutton;
class TTable;

class TPhoneBookWindow : public TForm {
    DECLARE_CLASS(TPhoneBookWindow, TForm)
public:
    // The longest dial string the telephony service takes whole; a longer one is refused, never cut.
    static constexpr int MaxDialLength = 255;

    explicit TPhoneBookWindow(TComponent* AOwner);
    ~TPhoneBookWindow() override;
    static void Publish(TPublisher<TPhoneBookWindow>& p);

    TDataSource* DataSource1 = nullptr; // over the telephone book module's table
    TDBGrid* DBGrid1 = nullptr;
    TEdit* Edit1 = nullptr;
    TZKVButton* Hledat = nullptr;
    TZKVRadiobutton* RadioButton1 = nullptr; // "Hledat &Jméno a Příjmení"
    TZKVRadiobutton* RadioButton2 = nullptr; // "Hledat &Telefonní číslo"
    TLxSwitch* LxSwitch1 = nullptr;
    TEditAndDial* Dial = nullptr;

    // The table (the telephone book module's) and the field a search looks at.
    TTable* Table() const;
    const std::string& SearchField() const { return searchField_; }
    const TContactSearch& Search() const { return *search_; }

    void FormCreate(TObject* Sender);
    void FormDestroy(TObject* Sender);
    void FormActivate(TObject* Sender);
    void RadioButton1Click(TObject* Sender);
    void RadioButton2Click(TObject* Sender);
    void HledatClick(TObject* Sender);
    void LxSwitch1On(TObject* Sender);
    void LxSwitch1Off(TObject* Sender);
    void DataSource1DataChange(TObject* Sender, TField* Field);
    void DialBeforeDial(TObject* Sender, std::string& CalledParty);
    void DialAfterDial(TObject* Sender);
    void UpravitClick(TObject* Sender);
    void ZavritClick(TObject* Sender);

protected:
    void Loaded() override;

private:
    void SetSearchEnabled(bool Value);

    std::unique_ptr<TContactSearch> search_;
    std::string searchField_ = "Prijmeni";
};
