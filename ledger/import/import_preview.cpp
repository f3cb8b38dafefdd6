// The import preview window.
#include "ledger/import/import_preview.h"

#include "controls/lx/lx_gradient_caption.h"
#include "ledger/ledger_dialogs.h"
#include "platform/controls/extctrls.h"
#include "platform/controls/form_parts.h"
#include "platform/controls/stdctrls.h"
#include "platform/graphics/canvas.h"
#include "platform/rtl/winapi.h"

namespace {

// The enumerators double as grid column numbers, and colCount sizes both tables below.
enum TColumnNo { colTick, colDate, colText, colAmount, colLedger, colState, colCount };
const char* const Titles[colCount] = {"Zapsat", "Datum", "Text", "Částka", "Kniha", "Stav"};
// Widths are in pixels. FormResize recomputes the text column's width, using its entry here as a
// floor at half its value.
const int Widths[colCount] = {52, 78, 372, 100, 110, 100};

} // namespace

TImportPreview::TImportPreview(TComponent* AOwner) : TForm(AOwner) {}

// Exposes each handler under the name string given here, so that events can be bound to it by that
// name.
void TImportPreview::Publish(TPublisher<TImportPreview>& p)
{
    p.Method("FormCreate", &TImportPreview::FormCreate);
    p.Method("FormResize", &TImportPreview::FormResize);
    p.Method("GridDrawCell", &TImportPreview::GridDrawCell);
    p.Method("GridKeyDown", &TImportPreview::GridKeyDown);
    p.Method("GridMouseDown", &TImportPreview::GridMouseDown);
    p.Method("TickAllClick", &TImportPreview::TickAllClick);
    p.Method("ImportovatClick", &TImportPreview::ImportovatClick);
}

void TImportPreview::FormCreate(TObject*)
{
    // Later methods use these parts without null checks, so FormCreate must run before SetPlan or
    // any grid event.
    Grid = FindPart<TDrawGrid>(this, "Grid");
    SourceLabel = FindPart<TLabel>(this, "SourceLabel");
    TotalsLabel = FindPart<TLabel>(this, "TotalsLabel");
    CheckLabel = FindPart<TLabel>(this, "CheckLabel");
    Importovat = FindPart<TButton>(this, "Importovat");
    for (int c = 0; c < colCount; ++c)
        Grid->SetColWidths(c, Widths[c]);
    ApplyLedgerDialogLook(this);
    // Called once here so that the text column fits the form's first client width.
    FormResize(this);
}

void TImportPreview::FormResize(TObject*)
{
    // A resize can arrive before FormCreate has found the grid.
    if (!Grid)
        return;
    int others = 0;
    for (int c = 0; c < colCount; ++c)
        if (c != colText)
            others += Grid->ColWidths(c) + Grid->GridLineWidth();
    // The text column gets the client width less the other columns, each grid line and a vertical
    // scrollbar's width. It never drops below 186 px, half of its default 372.
    Grid->SetColWidths(colText, std::max(Widths[colText] / 2, Grid->ClientWidth() - others - Grid->GridLineWidth() -
                                                                  GetSystemMetrics(SM_CXVSCROLL)));
}

void TImportPreview::SetPlan(TImportPlan* Plan, const std::string& Source, int CurrentYear)
{
    plan_ = Plan;
    year_ = CurrentYear;
    SourceLabel->SetCaption(Source);
    // One header row plus one row per plan row, but never fewer than 2, so an empty plan still
    // leaves a blank data row under the header.
    Grid->SetRowCount(std::max<int>(2, static_cast<int>(Plan->Rows.size()) + 1));
    CheckLabel->SetCaption(Plan->Check.Text);
    // Red bold only when a check was available and failed; a missing or passing check is shown in
    // plain window text.
    CheckLabel->Font()->SetColor(Plan->Check.Available && !Plan->Check.Ok ? clRed : clWindowText);
    CheckLabel->Font()->SetStyle(Plan->Check.Available && !Plan->Check.Ok ? TFontStyles{fsBold} : TFontStyles{});
    ShowTotals();
}

void TImportPreview::ShowTotals()
{
    // Recomputed from the whole plan each time, so the totals always agree with the ticks;
    // importing is enabled only while at least one row is ticked.
    const TImportTotals t = PlanTotals(*plan_);
    TotalsLabel->SetCaption("Řádků ve výpisu: " + std::to_string(t.Rows) +
                            ", zaškrtnuto k zápisu: " + std::to_string(t.Ticked) + ". Příjmy " +
                            FormatHundredths(t.Income) + " Kč, výdaje " + FormatHundredths(t.Expense) + " Kč.");
    Importovat->SetEnabled(t.Ticked > 0);
}

void TImportPreview::Toggle(int Row)
{
    // Out-of-range indexes are ignored, and a row that is not importable only beeps and keeps its
    // tick.
    if (!plan_ || Row < 0 || Row >= static_cast<int>(plan_->Rows.size()))
        return;
    TImportRow& r = plan_->Rows[static_cast<size_t>(Row)];
    if (!Importable(r)) {
        MessageBeep(MB_OK);
        return;
    }
    r.Ticked = !r.Ticked;
    // Grid rows are one below the plan rows because row 0 holds the column titles.
    Grid->InvalidateRow(Row + 1);
    ShowTotals();
}

void TImportPreview::GridDrawCell(TObject*, int ACol, int ARow, TRect Rect, TGridDrawState State)
{
    TCanvas* c = Grid->Canvas();
    // The title row is never drawn as selected, whatever the grid state says.
    const bool selected = State.Contains(gdSelected) && ARow > 0;
    c->Brush()->SetColor(ARow == 0 ? clBtnFace : selected ? clHighlight : clWindow);
    c->FillRect(Rect);
    c->Font()->SetColor(selected ? clHighlightText : clWindowText);
    c->Font()->SetStyle(ARow == 0 ? TFontStyles{fsBold} : TFontStyles{});
    if (ARow == 0) {
        c->TextRect(Rect, Rect.Left + 4, Rect.Top + 2, Titles[ACol]);
        return;
    }
    // Grid rows beyond the plan, like the spare row of an empty plan, are left blank after the
    // fill.
    if (!plan_ || ARow > static_cast<int>(plan_->Rows.size()))
        return;
    const TImportRow& r = plan_->Rows[static_cast<size_t>(ARow - 1)];
    if (!Importable(r) && !selected)
        c->Font()->SetColor(clGrayText);
    std::string text;
    switch (ACol) {
        case colTick: {
            // A 13-pixel check box is centred in the cell; rows that cannot be imported get an
            // inactive box.
            RECT box{Rect.Left + (Rect.Right - Rect.Left - 13) / 2, Rect.Top + (Rect.Bottom - Rect.Top - 13) / 2, 0, 0};
            box.right = box.left + 13;
            box.bottom = box.top + 13;
            UINT flags = DFCS_BUTTONCHECK | DFCS_FLAT;
            if (r.Ticked)
                flags |= DFCS_CHECKED;
            if (!Importable(r))
                flags |= DFCS_INACTIVE;
            DrawFrameControl(c->Handle(), &box, DFC_BUTTON, flags);
            return;
        }
        case colDate:
            text = FormatStatementDate(r.Entry.BookingDate);
            break;
        case colText:
            text = r.Text80;
            break;
        case colAmount:
            // Amounts in CZK have no suffix, and other currencies add their code. Importable rows
            // show income in green and expenses in red, right-aligned with a 4-pixel margin.
            text = FormatHundredths(r.Entry.Amount) + (r.Entry.Currency == "CZK" ? "" : " " + r.Entry.Currency);
            if (!selected && Importable(r))
                c->Font()->SetColor(r.Entry.Amount >= 0 ? TColor(0x008000) : clRed);
            c->TextRect(Rect, Rect.Right - 4 - c->TextWidth(text), Rect.Top + 2, text);
            return;
        case colLedger:
            // Rows without a ledger, because their date falls outside the two years, show an em
            // dash.
            text = r.Ledger.empty() ? "—" : LedgerTitle(r.Ledger, year_);
            break;
        default:
            text = ImportStateName(r.State);
            break;
    }
    c->TextRect(Rect, Rect.Left + 4, Rect.Top + 2, text);
}

void TImportPreview::GridKeyDown(TObject*, WORD& Key, TShiftState)
{
    // The grid row less one is the plan row, and clearing Key keeps the grid from handling Space
    // itself.
    if (Key == VK_SPACE) {
        Toggle(Grid->Row() - 1);
        Key = 0;
    }
}

void TImportPreview::GridMouseDown(TObject*, TMouseButton Button, TShiftState, int X, int Y)
{
    int col = 0, row = 0;
    Grid->MouseToCell(X, Y, col, row);
    // Only a left click in a data row of the tick column toggles; clicks elsewhere leave selection
    // to the grid.
    if (Button == mbLeft && col == colTick && row > 0)
        Toggle(row - 1);
}

void TImportPreview::TickAllClick(TObject*)
{
    // Ticks only New rows and unticks nothing, so already-written rows stay as the user left them.
    // A failed statement check, which stops PlanImport from ticking, does not stop this.
    for (TImportRow& r : plan_->Rows)
        if (r.State == TImportState::New)
            r.Ticked = true;
    Grid->Invalidate();
    ShowTotals();
}

void TImportPreview::ImportovatClick(TObject*)
{
    // Checks the ticked count again before closing with mrOk, so the dialog cannot close as an
    // import with nothing ticked.
    if (PlanTotals(*plan_).Ticked > 0)
        SetModalResult(mrOk);
}

void RegisterImportPreviewClasses()
{
    // Registers every control class the window uses, so the window can be built from classes
    // looked up by name.
    RegisterClasses({TImportPreview::StaticClass(), TPanel::StaticClass(), TLabel::StaticClass(),
                     TDrawGrid::StaticClass(), TButton::StaticClass(), TLxGradientCaption::StaticClass()});
}

IMPLEMENT_CLASS(TImportPreview)
