// TImportPreview, the window "Import výpisu": every entry of the statement with its tick "Zapsat", date, text,
// amount, ledger and state, the sums of what is ticked and the statement's own check, before anything is
// written. Enter imports, Esc cancels; Space or a click in the first column ticks a row.
#pragma once

#include <string>

#include "ledger/import/import_rules.h"
#include "platform/controls/forms.h"
#include "platform/grids/grids.h"

class TButton;
class TLabel;

class TImportPreview : public TForm {
    DECLARE_CLASS(TImportPreview, TForm)
public:
    explicit TImportPreview(TComponent* AOwner);
    static void Publish(TPublisher<TImportPreview>& p);

    TDrawGrid* Grid = nullptr;
    TLabel* SourceLabel = nullptr;
    TLabel* TotalsLabel = nullptr;
    TLabel* CheckLabel = nullptr;
    TButton* Importovat = nullptr;

    // The plan shown and ticked here; it outlives the window. Source is the line above the list.
    void SetPlan(TImportPlan* Plan, const std::string& Source, int CurrentYear);
    // Ticks or unticks a row (data row index, from 0); rows that cannot be imported stay unticked.
    void Toggle(int Row);

    void FormCreate(TObject* Sender);
    // The text column takes the width the others leave.
    void FormResize(TObject* Sender);
    void GridDrawCell(TObject* Sender, int ACol, int ARow, TRect Rect, TGridDrawState State);
    void GridKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
    void GridMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void TickAllClick(TObject* Sender);
    void ImportovatClick(TObject* Sender);

private:
    void ShowTotals();
    TImportPlan* plan_ = nullptr;
    int year_ = 0;
};

void RegisterImportPreviewClasses();
