// The CSV columns dialog.
#include "ledger/import/csv_columns_dialog.h"

#include "controls/lx/lx_gradient_caption.h"
#include "ledger/ledger_dialogs.h"
#include "platform/classes/string_list.h"
#include "platform/controls/application.h"
#include "platform/controls/form_parts.h"
#include "platform/controls/stdctrls.h"
#include "platform/rtl/scope_guard.h"

namespace {

// The order matches the items of the Separator combo. ShowMapping and SeparatorChange translate
// between item index 0..2 and these characters. A mapping separator outside these three leaves the
// combo's selection as it was.
const char Separators[] = {';', ',', '\t'};

} // namespace

TCsvColumnsDialog::TCsvColumnsDialog(TComponent* AOwner) : TForm(AOwner) {}

void TCsvColumnsDialog::Publish(TPublisher<TCsvColumnsDialog>& p)
{
    p.Method("FormCreate", &TCsvColumnsDialog::FormCreate);
    p.Method("MappingChange", &TCsvColumnsDialog::MappingChange);
    p.Method("SeparatorChange", &TCsvColumnsDialog::SeparatorChange);
    p.Method("PokracovatClick", &TCsvColumnsDialog::PokracovatClick);
}

// Looks up one combo per mapped column by the part names "Col0" to "Col9", indexed like
// TCsvMapping::TColumn.
void TCsvColumnsDialog::FormCreate(TObject*)
{
    for (int i = 0; i < TCsvMapping::ColumnCount; ++i)
        Columns[i] = FindPart<TComboBox>(this, "Col" + std::to_string(i));
    Separator = FindPart<TComboBox>(this, "Separator");
    DateForm = FindPart<TComboBox>(this, "DateForm");
    DecimalComma = FindPart<TCheckBox>(this, "DecimalComma");
    Preview = FindPart<TListBox>(this, "Preview");
    Pokracovat = FindPart<TButton>(this, "Pokracovat");
    ApplyLedgerDialogLook(this);
}

// The layout is rebuilt from the starting mapping's separator rather than detected again.
// ShowMapping then fills every control and the preview from mapping_.
void TCsvColumnsDialog::SetFile(const std::string& Text, const TCsvMapping& Start)
{
    text_ = Text;
    mapping_ = Start;
    layout_ = CsvLayoutFor(text_, Start.Separator);
    ShowMapping();
}

void TCsvColumnsDialog::ShowMapping()
{
    // While showing_ is true, the change handlers fired by SetItemIndex and SetChecked return at
    // once, so they never read half-filled controls. The scope guard clears the flag on every
    // exit.
    showing_ = true;
    TScopeGuard done([this] { showing_ = false; });
    for (int i = 0; i < TCsvMapping::ColumnCount; ++i) {
        TComboBox* c = Columns[i];
        c->Items()->Clear();
        // Item 0 means no column, so item k+1 stands for file column k. A mapped column beyond the
        // layout's titles is shown as item 0.
        c->Items()->Add("(žádný)");
        for (size_t k = 0; k < layout_.Titles.size(); ++k)
            c->Items()->Add(std::to_string(k + 1) + ": " + layout_.Titles[k]);
        const int column = mapping_.Columns[i];
        c->SetItemIndex(column >= 0 && column < static_cast<int>(layout_.Titles.size()) ? column + 1 : 0);
    }
    for (int s = 0; s < 3; ++s)
        if (Separators[s] == mapping_.Separator)
            Separator->SetItemIndex(s);
    DateForm->SetItemIndex(static_cast<int>(mapping_.DateForm));
    DecimalComma->SetChecked(mapping_.DecimalComma);
    // Reading back makes mapping_ match what the controls show. For example, a remembered column
    // 12 in a five-column layout becomes -1.
    ReadControls();
    ShowPreview();
}

void TCsvColumnsDialog::ReadControls()
{
    for (int i = 0; i < TCsvMapping::ColumnCount; ++i)
        mapping_.Columns[i] = Columns[i]->ItemIndex() - 1;
    // With no date form selected, ItemIndex is -1. max turns that into 0, which is DayMonthYear.
    mapping_.DateForm = static_cast<TCsvDateForm>(std::max(0, DateForm->ItemIndex()));
    mapping_.DecimalComma = DecimalComma->Checked();
}

void TCsvColumnsDialog::ShowPreview()
{
    Preview->Items()->Clear();
    if (!mapping_.Complete()) {
        Preview->Items()->Add("Určete sloupec s datem a sloupec s částkou (nebo s příjmem a výdajem).");
    } else {
        for (const TCsvRowReading& r : PreviewCsv(text_, layout_, mapping_, 8)) {
            if (!r.Ok) {
                Preview->Items()->Add(r.Error);
                continue;
            }
            const TStatementEntry& e = r.Entry;
            std::string line = "řádek " + std::to_string(r.Line) + ":  " + FormatStatementDate(e.BookingDate) + "   " +
                               FormatHundredths(e.Amount) + " " + e.Currency + "   " + e.CounterParty;
            if (!e.Message.empty())
                line += " – " + e.Message;
            Preview->Items()->Add(line);
        }
    }
    // The button follows the same completeness test that decides between the hint and the rows.
    Pokracovat->SetEnabled(mapping_.Complete());
}

void TCsvColumnsDialog::MappingChange(TObject*)
{
    if (showing_)
        return;
    ReadControls();
    ShowPreview();
}

void TCsvColumnsDialog::SeparatorChange(TObject*)
{
    if (showing_)
        return;
    const int s = Separator->ItemIndex();
    if (s < 0 || s > 2)
        return;
    // The current column choices are read first, so they carry over by index to the layout of the
    // new separator. ShowMapping then drops any that fall outside it.
    ReadControls();
    mapping_.Separator = Separators[s];
    layout_ = CsvLayoutFor(text_, mapping_.Separator);
    ShowMapping();
}

void TCsvColumnsDialog::PokracovatClick(TObject*)
{
    ReadControls();
    // Besides a complete mapping, the dialog only closes when the layout has titles and a data
    // record. Otherwise the click leaves it open.
    if (mapping_.Complete() && layout_.FirstDataRecord >= 0 && !layout_.Titles.empty())
        SetModalResult(mrOk);
}

void RegisterCsvColumnsClasses()
{
    // Registered so the form loader can create these classes by name.
    RegisterClasses({TCsvColumnsDialog::StaticClass(), TLabel::StaticClass(), TComboBox::StaticClass(),
                     TCheckBox::StaticClass(), TListBox::StaticClass(), TButton::StaticClass(),
                     TLxGradientCaption::StaticClass()});
}

IMPLEMENT_CLASS(TCsvColumnsDialog)
