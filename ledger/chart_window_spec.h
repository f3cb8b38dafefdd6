// TFrmSpec: the chart window's special functions, which refill its work table with incomes only, expenses
// only, the balance or all rows, and an optional virtual item.
#pragma once

#include "platform/controls/forms.h"

class TZKVButton;
class TZKVCheckbox;
class TCurrencyEdit;
class TDateEdit;
class TChartWindow;

class TFrmSpec : public TForm {
    DECLARE_CLASS(TFrmSpec, TForm)
public:
    // Owned by the chart window it works for (at most one per window; the chart window closes it).
    explicit TFrmSpec(TComponent* AOwner);
    static void Publish(TPublisher<TFrmSpec>& p);

    // Made by the form data.
    TZKVCheckbox* Vydaje = nullptr;
    TZKVCheckbox* Prijmy = nullptr;
    TZKVCheckbox* VP = nullptr;
    TCurrencyEdit* PO = nullptr;
    TDateEdit* DateEdit = nullptr; // "Date" in the form data
    TZKVButton* Pouzit = nullptr;
    TZKVButton* OK = nullptr;

    void FormCreate(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void VydajeClick(TObject* Sender);
    void PrijmyClick(TObject* Sender);
    void VPClick(TObject* Sender);
    void PouzitClick(TObject* Sender);
    void OKClick(TObject* Sender);

protected:
    void Loaded() override;

private:
    TChartWindow* Chart() const;
};

// Classes named only in the chart window's and the special functions' form data.
void RegisterChartWindowClasses();
