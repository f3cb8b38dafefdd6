// TLxCustomCalcEdit, TLxCalcEdit.
#include "controls/lx/lx_calc_edit.h"

#include "platform/classes/typinfo.h"

IMPLEMENT_CLASS(TLxCustomCalcEdit)
IMPLEMENT_CLASS(TLxCalcEdit)

const char kLxCalcEditLinked = 1;

TLxCustomCalcEdit::TLxCustomCalcEdit(TComponent* AOwner) : TCustomNumEdit(AOwner)
{
    // The popup is created with the edit as its owner, and its OnTextChange repaints the edit so
    // the calculator's display can show in it while the calculator is open.
    calculator_ = new TPopupCalculator(this);
    // The display shows in the edit while the calculator is open.
    calculator_->OnTextChange = [this](TObject*) { Invalidate(); };
    SetPopup(calculator_);
    ConfigurePopupCalculator();
}

TLxCustomCalcEdit::~TLxCustomCalcEdit()
{
    // Both handlers are cleared before the edit is gone, so neither can still reach it through a
    // captured this.
    calculator_->OnCloseUp = nullptr;
    calculator_->OnTextChange = nullptr;
}

void TLxCustomCalcEdit::ConfigurePopupCalculator()
{
    // calculator_ is null until the constructor body creates it, so an earlier call does nothing;
    // the precision 15 is raised to at least 2 by SetupPopupCalculator.
    if (calculator_)
        SetupPopupCalculator(calculator_, 15, BeepOnError());
}

void TLxCustomCalcEdit::PutPopupValue()
{
    const std::string text = Text();
    // Empty text gives a default TPopupValue, which TPopupCalculator::SetValue turns into 0
    // whether it holds a double or a string.
    calculator_->SetValue(text.empty() ? TPopupValue{} : TPopupValue{CleanNumberText(text)});
}

void TLxCalcEdit::Publish(TPublisher<TLxCalcEdit>& p)
{
    PublishNumEdit(p, true);
}
