// The calculator edit (TLxCustomCalcEdit, TLxCalcEdit): a number edit whose button drops down a calculator
// that starts from the edit's number and hands its result back.
#pragma once

#include "controls/lx/lx_calculator.h"
#include "controls/lx/lx_num_edit.h"

// Form data makes the calculator edit by class name: a source that includes this header links it.
extern const char kLxCalcEditLinked;
[[gnu::used]] static const char* const kLxCalcEditLink = &kLxCalcEditLinked;

// While the calculator is open the edit shows its display, and the calculator's keys typed into the edit go to
// it; Enter, "=" and "%" close it taking the result, Escape closes it leaving the value as it was.
class TLxCustomCalcEdit : public TCustomNumEdit {
    DECLARE_CLASS(TLxCustomCalcEdit, TCustomNumEdit)
public:
    explicit TLxCustomCalcEdit(TComponent* AOwner);
    ~TLxCustomCalcEdit() override;

    TPopupCalculator* PopupCalculator() const { return calculator_; }

protected:
    void ConfigurePopupCalculator() override;
    // The calculator opens on the edit's number as typed (not cut to the limits); empty opens on 0.
    void PutPopupValue() override;

private:
    TPopupCalculator* calculator_ = nullptr;
};

class TLxCalcEdit : public TLxCustomCalcEdit {
    DECLARE_CLASS(TLxCalcEdit, TLxCustomCalcEdit)
public:
    using TLxCustomCalcEdit::TLxCustomCalcEdit;
    static void Publish(TPublisher<TLxCalcEdit>& p);
};
