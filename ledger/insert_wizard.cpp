// TFrmPruvodce: the insert wizard (its pages come with their step).
#include "ledger/insert_wizard.h"

TFrmPruvodce* FrmPruvodce = nullptr;

TFrmPruvodce::TFrmPruvodce(TComponent* AOwner) : TForm(AOwner) {}

IMPLEMENT_CLASS(TFrmPruvodce)
