// TFrmHledani and TLedgerSearch: the ledger's search dialog and its search step.
#include "ledger/ledger_search.h"

#include <algorithm>
#include <memory>

#include "controls/lx/lx_gradient_caption.h"
#include "controls/misc/gauge95.h"
#include "controls/zkv/button.h"
#include "controls/zkv/check_buttons.h"
#include "controls/zkv/fill_background.h"
#include "controls/zkv/label.h"
#include "ledger/ledger_dialogs.h"
#include "ledger/ledger_module.h"
#include "platform/controls/stdctrls.h"
#include "platform/db/dataset.h"
#include "platform/db/fields.h"
#include "platform/rtl/strings.h"

namespace {

// Texts compared as the user sees and types them: upper case, and the no-break space that the locale puts
// between thousands counted as the blank the user types.
std::string SearchForm(const std::string& Text)
{
    std::string s = AnsiUpperCase(Text);
    for (size_t at; (at = s.find("\u00A0")) != std::string::npos;)
        s.replace(at, 2, " ");
    return s;
}

} // namespace

bool TLedgerSearch::Find(TDataSet* Table, const std::string& FieldName, const std::string& Text, TGauge95* Gauge)
{
    if (!Table || !Table->Active() || Table->IsEmpty())
        return false;
    if (Gauge && !started_) {
        Gauge->SetMaxValue(std::max(Table->RecordCount(), 1));
        Gauge->SetProgress(0);
    }
    auto advance = [&] {
        Table->Next();
        if (Gauge)
            Gauge->AddProgress(1);
    };
    if (started_)
        advance();
    started_ = true;
    const std::string wanted = SearchForm(Text);
    TField* field = Table->FieldByName(FieldName);
    {
        TDisableControlsGuard controls(Table);
        while (!Table->Eof()) {
            if (!wanted.empty() && SearchForm(field->DisplayText()).find(wanted) != std::string::npos)
                return true;
            advance();
        }
        Table->First();
    }
    // Nothing more: the next search starts again with the first row.
    started_ = false;
    if (Gauge)
        Gauge->SetProgress(0);
    return false;
}

TFrmHledani::TFrmHledani(TComponent* AOwner) : TForm(AOwner) {}

void TFrmHledani::Publish(TPublisher<TFrmHledani>& p)
{
    p.Method("FormCreate", &TFrmHledani::FormCreate);
    p.Method("StartClick", &TFrmHledani::StartClick);
    p.Method("StornoClick", &TFrmHledani::StornoClick);
}

namespace {

template <class T>
T* Find(TComponent* Form, const char* Name)
{
    auto* c = dynamic_cast<T*>(Form->FindComponent(Name));
    if (!c)
        throw EComponentError(std::string("FrmHledani: missing component ") + Name);
    return c;
}

struct TFreeForm {
    void operator()(TCustomForm* f) const { f->Free(); }
};

} // namespace

void TFrmHledani::FormCreate(TObject*)
{
    RBDatum = Find<TZKVRadiobutton>(this, "RBDatum");
    RBText = Find<TZKVRadiobutton>(this, "RBText");
    RBDoplnek = Find<TZKVRadiobutton>(this, "RBDoplnek");
    RBCastka = Find<TZKVRadiobutton>(this, "RBCastka");
    Edit1 = Find<TEdit>(this, "Edit1");
    Gauge1 = Find<TGauge95>(this, "Gauge1");
    ApplyLedgerDialogLook(this);
}

std::string TFrmHledani::SearchField() const
{
    // Always the field whose button shows checked.
    if (RBDatum->Checked())
        return "Datum";
    if (RBDoplnek->Checked())
        return "Text 2 100";
    if (RBCastka->Checked())
        return "Castka";
    return "Text 80";
}

void TFrmHledani::StartClick(TObject*)
{
    if (DataModule2)
        search_.Find(DataModule2->Table1, SearchField(), Edit1->Text(), Gauge1);
}

void TFrmHledani::StornoClick(TObject*)
{
    SetModalResult(mrCancel);
}

void ShowFrmHledani()
{
    std::unique_ptr<TFrmHledani, TFreeForm> d(NewForm<TFrmHledani>(nullptr));
    d->ShowModal();
}

void RegisterLedgerSearchClasses()
{
    RegisterClasses({TFrmHledani::StaticClass(), TZKVRadiobutton::StaticClass(), TEdit::StaticClass(),
                     TZKVLabel::StaticClass(), TGauge95::StaticClass(), TZKVButton::StaticClass(),
                     TZKVFillBackground::StaticClass(), TLxGradientCaption::StaticClass()});
}

IMPLEMENT_CLASS(TFrmHledani)
