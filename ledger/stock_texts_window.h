// TStockTextsWindow: the stock texts editor - a grid over DataModule6's table with insert at the current row, delete
// after a question and "Uložit a zavřít".
#pragma once

#include "platform/controls/forms.h"

class TDBGrid;

class TStockTextsWindow : public TForm {
    DECLARE_CLASS(TStockTextsWindow, TForm)
public:
    explicit TStockTextsWindow(TComponent* AOwner);
    static void Publish(TPublisher<TStockTextsWindow>& p);

    TDBGrid* DBGrid1 = nullptr;

    void FormCreate(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void FormDestroy(TObject* Sender);
    // "Přidat" and "Vložit": an empty row at the current position.
    void PridatClick(TObject* Sender);
    // "Smazat" and Del: the current row, once the question box is answered "Ano".
    void SmazatClick(TObject* Sender);
    // "Uložit a zavřít".
    void UlozitClick(TObject* Sender);

    // Writes the row being typed, or drops it when its text is empty: however the editor closes, nothing is
    // left waiting. False (after the message) when the table refuses the text.
    bool FinishRow();

    // Read at creation for the gradient caption.
    bool GradientCaption() const { return gradientCaption_; }
    int GradientColor() const { return gradientColor_; }

private:
    bool gradientCaption_ = false;
    int gradientColor_ = 0;
};

extern TStockTextsWindow* Form8;

// Classes named only in the stock texts editor's form data.
void RegisterStockTextsWindowClasses();
