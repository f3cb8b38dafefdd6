// TCsvColumnsDialog, "Sloupce výpisu CSV": which column of a bank's CSV export holds the date, the amount (or
// the credit and debit), the counter-party, the message and the rest, with the separator, the decimal comma and
// the date form; the first rows are shown as the import will read them, anew with every change.
#pragma once

#include <string>

#include "ledger/import/csv_reader.h"
#include "platform/controls/forms.h"

class TButton;
class TCheckBox;
class TComboBox;
class TListBox;

class TCsvColumnsDialog : public TForm {
    DECLARE_CLASS(TCsvColumnsDialog, TForm)
public:
    explicit TCsvColumnsDialog(TComponent* AOwner);
    static void Publish(TPublisher<TCsvColumnsDialog>& p);

    TComboBox* Columns[TCsvMapping::ColumnCount] = {};
    TComboBox* Separator = nullptr;
    TComboBox* DateForm = nullptr;
    TCheckBox* DecimalComma = nullptr;
    TListBox* Preview = nullptr;
    TButton* Pokracovat = nullptr;

    // The file's text and the mapping to start from; Mapping() is what the user chose.
    void SetFile(const std::string& Text, const TCsvMapping& Start);
    TCsvMapping Mapping() const { return mapping_; }
    const TCsvLayout& Layout() const { return layout_; }

    void FormCreate(TObject* Sender);
    void MappingChange(TObject* Sender);
    void SeparatorChange(TObject* Sender);
    void PokracovatClick(TObject* Sender);

private:
    void ShowMapping();
    void ReadControls();
    void ShowPreview();
    std::string text_;
    TCsvLayout layout_;
    TCsvMapping mapping_;
    bool showing_ = false;
};

void RegisterCsvColumnsClasses();
