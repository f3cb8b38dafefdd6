// TLedgerWindow: what the user does in the ledger window besides viewing - moving, adding, deleting, posting and
// cancelling rows, colours, the marked-row filter, search, supplements, carried results, exports, the check for
// undated rows on closing and the household tools.
#include <filesystem>

#include "controls/misc/db_grid_sinea.h"
#include "controls/misc/ita_buttons.h"
#include "controls/zkv/ini_entry.h"
#include "controls/zkv/zkv_navigator.h"
#include "ledger/dataset_html.h"
#include "ledger/import/statement_import.h"
#include "ledger/insert_wizard.h"
#include "ledger/ledger_dialogs.h"
#include "ledger/ledger_module.h"
#include "ledger/ledger_ops.h"
#include "ledger/ledger_reader_module.h"
#include "ledger/ledger_search.h"
#include "ledger/ledger_window.h"
#include "platform/classes/string_list.h"
#include "platform/controls/application.h"
#include "platform/controls/dialogs.h"
#include "platform/controls/form_parts.h"
#include "platform/db/dbctrls.h"
#include "platform/db/dbgrids.h"
#include "platform/db/fields.h"
#include "platform/db/table.h"
#include "platform/rtl/clock.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/scope_guard.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/sysutils.h"

namespace {

namespace Texts {
const char* const DateCaption = "Chybí datum";
const char* const DateQuestionStart = "V položce \"";
const char* const DateQuestionEnd = "\" chybí datum ! Vložit dnešní datum ?";
const char* const DateWarning = "Chybějící datum způsobí chybné zobrazení v grafu !";
const char* const HtmlTitle = "Kasomat : ";
} // namespace Texts

// The open ledger table, or null when DataModule2 is missing or its table is closed. Every command
// below checks this first, so with no open ledger the commands do nothing.
TTable* Ledger()
{
    return DataModule2 && DataModule2->Table1->Active() ? DataModule2->Table1 : nullptr;
}

// True while the table holds an unposted edit or insert, the only states in which the commands
// below call Post or Cancel.
bool Editing(TDataSet* Table)
{
    return Table->State() == dsEdit || Table->State() == dsInsert;
}

// Replaces the four characters HTML reserves in text and quoted attributes with entities, so a
// caption such as Tom & "Jo" becomes Tom &amp; &quot;Jo&quot;. Every other byte, non-ASCII ones
// included, is copied unchanged.
std::string HtmlEscaped(const std::string& Text)
{
    std::string out;
    for (char c : Text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

} // namespace

// ---- Rows ------------------------------------------------------------------------------------------------------

void TLedgerWindow::Navigate(TNavigateBtn Button)
{
    // Goes through DBNavigator1's button, so each move or insert behaves as a click on that
    // navigator would.
    if (Ledger())
        DBNavigator1->BtnClick(Button);
}

void TLedgerWindow::S1Click(TObject*)
{
    Navigate(nbFirst);
}

void TLedgerWindow::S3Click(TObject*)
{
    Navigate(nbPrior);
}

void TLedgerWindow::S2Click(TObject*)
{
    Navigate(nbNext);
}

void TLedgerWindow::S4Click(TObject*)
{
    Navigate(nbLast);
}

void TLedgerWindow::PridatNad1Click(TObject*)
{
    Navigate(nbInsert);
}

void TLedgerWindow::Pruvodce1Click(TObject*)
{
    // The wizard works on the current ledger, so it is not shown while no ledger is open.
    if (!Ledger())
        return;
    // A wizard per run, so every run starts on its first page.
    ShowModalAndFree<TFrmPruvodce>(this);
}

void TLedgerWindow::ImportVypisuClick(TObject*)
{
    RunStatementImport(DataModule2);
}

void TLedgerWindow::VratitImportClick(TObject*)
{
    RunUndoImport(DataModule2);
}

void TLedgerWindow::SmazatClick(TObject*)
{
    // An empty ledger has nothing to delete. Otherwise the delete runs only from the question
    // dialog's callback, never straight from this click.
    TTable* t = Ledger();
    if (!t || t->IsEmpty())
        return;
    ShowDotazMazani([this] { PDelete(); });
}

void TLedgerWindow::PDelete()
{
    // Uses DBNavigator2, whose click handler DBNavigator2Click recalculates the ledger, so the
    // total follows the deleted row.
    if (Ledger())
        DBNavigator2->BtnClick(nbDelete);
}

void TLedgerWindow::E3Click(TObject*)
{
    if (TTable* t = Ledger(); t && Editing(t))
        t->Post();
}

void TLedgerWindow::E4Click(TObject*)
{
    if (TTable* t = Ledger(); t && Editing(t))
        t->Cancel();
}

void TLedgerWindow::DBNavigator2Click(TObject*, TNavigateBtn)
{
    // Whichever button of DBNavigator2 was used, DataModule2 recalculates the ledger's totals
    // afterwards.
    if (Ledger())
        DataModule2->ReCalc();
}

void TLedgerWindow::OkBtnClick(TObject*)
{
    // A pending edit is posted before the window closes.
    if (TTable* t = Ledger(); t && Editing(t))
        t->Post();
    Close();
}

// ---- Colour ------------------------------------------------------------------------------------------------------

void TLedgerWindow::itaTBButton13Click(TObject*)
{
    TTable* t = Ledger();
    if (!t)
        return;
    // A cancelled colour dialog still posts any pending edit, so the row leaves editing in either
    // case.
    if (ColorDialog1->Execute())
        SetRowColour(ColorDialog1->Color());
    else if (Editing(t))
        t->Post();
}

void TLedgerWindow::SetRowColour(TColor Colour)
{
    TTable* t = Ledger();
    // An empty ledger has no row to colour.
    if (!t || (t->IsEmpty() && !Editing(t)))
        return;
    // Edit is started only from browse mode. An insert or edit already under way gets the colour
    // added to that same record, which is then posted.
    if (t->State() == dsBrowse)
        t->Edit();
    // The colour is kept as a number in "Cislo", e.g. 255 for pure red in the platform's BGR
    // order.
    t->FieldByName("Cislo")->SetAsFloat(static_cast<double>(Colour));
    t->Post();
}

void TLedgerWindow::DbGrid1DrawColumnCell(TObject*, const TRect& Rect, int DataCol, TColumn* Column,
                                          TGridDrawState State)
{
    TCanvas* canvas = DbGrid1->Canvas();
    TColor colour = clBlack;
    if (TTable* t = Ledger()) {
        // Reads "Cislo" from the ledger table's current record at the moment the cell is drawn.
        const double value = t->FieldByName("Cislo")->AsFloat();
        // Only plain RGB values are row colours; anything else is drawn black.
        if (value >= 0 && value <= 0xFFFFFF)
            colour = static_cast<TColor>(static_cast<int>(value));
    }
    // White stands out on the highlight; a focused cell drawn on the grid's own colour keeps the row colour, or
    // its text would vanish.
    const bool highlighted = canvas->Brush()->Color() == clHighlight;
    // Example: the focused cell on the highlight colour is drawn white; the same cell on any other
    // brush, or an unfocused highlighted cell, takes the row colour. A "Cislo" of 16777216 or -1
    // falls outside the accepted range and draws black.
    canvas->Font()->SetColor(State.Contains(gdFocused) && highlighted ? clWhite : colour);
    DbGrid1->DefaultDrawColumnCell(Rect, DataCol, Column, State);
}

// ---- Filter and search ---------------------------------------------------------------------------------------

void TLedgerWindow::BtnFiltraceClick(TObject*)
{
    if (!Ledger())
        return;
    // The filter follows the button's pressed state. The recalculation then totals only the rows
    // the filter lets through.
    DataModule2->SwitchFilter(BtnFiltrace->Down());
    DataModule2->ReCalc();
}

void TLedgerWindow::BtnHledaniClick(TObject*)
{
    TTable* t = Ledger();
    if (!t)
        return;
    // A pending edit is posted before the search moves the cursor. The search dialog then starts
    // from the first row.
    t->CheckBrowseMode();
    t->First();
    ShowFrmHledani();
}

bool TLedgerWindow::FindDialog1Find(const std::string& SearchText, const std::function<void()>& Advance)
{
    TTable* t = Ledger();
    if (!t)
        return false;
    t->CheckBrowseMode();
    // The search runs through whichever field HlText is bound to, or "Text 80" when HlText has no
    // field.
    const std::string field = HlText->DataField().empty() ? std::string("Text 80") : HlText->DataField();
    return FindForward(t, t->FieldByName(field), SearchText, Advance);
}

// ---- Dialogs on the current row ----------------------------------------------------------------------------

void TLedgerWindow::MesicDblClick(TObject*)
{
    if (Ledger())
        ShowZmenaMesice();
}

void TLedgerWindow::SkrytCastkaClick(TObject*)
{
    if (Ledger())
        ShowFrmSkrCst([this] { ShowHiddenCount(); });
}

void TLedgerWindow::Led1Click(TObject* Sender)
{
    SkrytCastkaClick(Sender);
}

void TLedgerWindow::Automatickvkldndoplku1Click(TObject*)
{
    // The dialog works on the settings section DbSet currently points at.
    ShowFrmAutDop(DbSet, DbSet->Section());
}

// ---- Carried month results -----------------------------------------------------------------------------------

int TLedgerWindow::LedgerYear() const
{
    int y = 0, m = 0, d = 0;
    DecodeDate(Date(), y, m, d);
    // Kind 4 is a previous year's ledger, so the year is today's year minus one. Every other kind
    // uses today's year.
    return kind_ == 4 ? y - 1 : y;
}

void TLedgerWindow::VlozitMesic(const std::string& MonthName, const std::string& File)
{
    TTable* t = Ledger();
    if (!t || !DataModule23)
        return;
    int month = 0;
    // File is looked up in CarriedMonths. If no entry matches, month stays 0 and nothing is
    // inserted; if several entries match, the last one wins.
    for (const TCarriedMonth& m : CarriedMonths())
        if (File == m.File)
            month = m.Month;
    if (month == 0)
        return;
    TBusyCursor hourglass;
    // Posts any pending edit in this ledger before DataModule23 switches to the other month's
    // file.
    t->CheckBrowseMode();
    DataModule23->Soubor(File);
    TTable* other = DataModule23->Table1;
    double sum = 0;
    {
        // The other table's controls stay disabled while it is summed and rewound. The guard
        // re-enables them at the end of the block, even if summing throws.
        TDisableControlsGuard controls(other);
        sum = SumLedgerField(other, "Castka");
        other->First();
    }
    // The carried row holds the other month's summed "Castka" and is dated in LedgerYear(), so a
    // previous year's ledger gets dates in that year. The recalculation after it brings the total
    // up to date.
    InsertCarriedRow(t, CarriedResultRow(MonthName, month, LedgerYear(), sum));
    DataModule2->ReCalc();
}

void TLedgerWindow::VlLedenClick(TObject*)
{
    // Each handler pairs a month's display name with its file name. Only eleven months have one
    // here, so no handler carries December.
    VlozitMesic("Leden", "Leden.db");
}
void TLedgerWindow::VlUnorClick(TObject*)
{
    VlozitMesic("Únor", "Unor.db");
}
void TLedgerWindow::VlBrezenClick(TObject*)
{
    VlozitMesic("Březen", "Brezen.db");
}
void TLedgerWindow::VlDubenClick(TObject*)
{
    VlozitMesic("Duben", "Duben.db");
}
void TLedgerWindow::VlKvetenClick(TObject*)
{
    VlozitMesic("Květen", "Kveten.db");
}
void TLedgerWindow::VlCervenClick(TObject*)
{
    VlozitMesic("Červen", "Cerven.db");
}
void TLedgerWindow::VlCervenecClick(TObject*)
{
    VlozitMesic("Červenec", "Cervenec.db");
}
void TLedgerWindow::VlSrpenClick(TObject*)
{
    VlozitMesic("Srpen", "Srpen.db");
}
void TLedgerWindow::VlZariClick(TObject*)
{
    VlozitMesic("Září", "Zari.db");
}
void TLedgerWindow::VlRijenClick(TObject*)
{
    VlozitMesic("Říjen", "Rijen.db");
}
void TLedgerWindow::VlListopadClick(TObject*)
{
    VlozitMesic("Listopad", "Listopad.db");
}

// ---- Exports -----------------------------------------------------------------------------------------------------

void TLedgerWindow::UlozTXTClick(TObject*)
{
    if (Ledger() && SaveTxt->Execute())
        ExportTxt(SaveTxt->FileName());
}

void TLedgerWindow::ExportTxt(const std::string& FileName)
{
    TTable* t = Ledger();
    if (!t)
        return;
    TBusyCursor hourglass;
    // Only the replacing write touches FileName, so an earlier export survives a failed one.
    WriteFileReplacing(FileName, LedgerTxtFile(t));
}

void TLedgerWindow::ExportovatdoHTML1Click(TObject*)
{
    if (Ledger() && SaveHTML->Execute())
        ExportHtml(SaveHTML->FileName());
}

std::vector<std::string> TLedgerWindow::HtmlHeader() const
{
    // The caption is escaped once and used in both the page title and the centred heading.
    const std::string caption = HtmlEscaped(Caption());
    return {
        "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" \"http://www.w3.org/TR/html4/loose.dtd\">",
        "<HTML>", "<HEAD>", "<META http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1250\">",
        "<TITLE>" + std::string(Texts::HtmlTitle) + caption + "</TITLE>",
        // A FONT element may not hold the table: the table takes its face from the style.
        "<STYLE type=\"text/css\">body, th, td { font-family: Arial, sans-serif; }</STYLE>", "</HEAD>",
        "<BODY bgcolor=\"#000080\" text=\"#ffffff\" leftmargin=\"0\" topmargin=\"0\" marginwidth=\"0\" "
        "marginheight=\"0\">",
        "<BR>", "<P align=\"Center\"><FONT FACE=\"ARIAL\">" + caption + "</FONT></P>", "<BR>",
        "<DIV align=\"Center\">"};
}

std::vector<std::string> TLedgerWindow::HtmlFooter()
{
    return {"</DIV>", "</BODY>", "</HTML>"};
}

void TLedgerWindow::ExportHtml(const std::string& FileName)
{
    TTable* t = Ledger();
    if (!t)
        return;
    // Posts a pending edit first, so the exported rows include it.
    t->CheckBrowseMode();
    TBusyCursor hourglass;
    // The page is written to a temporary file beside the target. Until Dismiss, the guard deletes
    // that file on any exception, ignoring errors from the deletion. Only a complete save is then
    // moved over FileName, so a failed export leaves the earlier file as it was.
    const std::string temp = TemporaryFileBeside(FileName);
    {
        TScopeGuard drop([&temp] {
            std::error_code ec;
            std::filesystem::remove(std::filesystem::u8path(temp), ec);
        });
        TKDataSetToHTML html(nullptr);
        html.SetDataSet(t);
        html.Header()->Clear();
        for (const std::string& line : HtmlHeader())
            html.Header()->Add(line);
        html.Footer()->Clear();
        for (const std::string& line : HtmlFooter())
            html.Footer()->Add(line);
        html.SaveToHTMLFile(temp);
        drop.Dismiss();
    }
    ReplaceWithFile(temp, FileName);
}

// ---- Closing ----------------------------------------------------------------------------------------------------

void TLedgerWindow::KontrolaDatumu()
{
    TTable* t = Ledger();
    if (!t)
        return;
    // The window is going: the questions' closing must not run the activation routine again.
    checkingDates_ = true;
    // The guard clears the flag on every exit, including an exception thrown during a question.
    TScopeGuard done([this] { checkingDates_ = false; });
    CheckMissingDates(
        t, Date(),
        [this](const std::string& Text) {
            // The row's text is quoted inside the question the host asks.
            return host_->Ask(Texts::DateCaption, Texts::DateQuestionStart + Text + Texts::DateQuestionEnd, 2);
        },
        [] { Application()->MessageBox(Texts::DateWarning, Application()->Title(), MB_OK | MB_ICONWARNING); });
}

// ---- Tools -------------------------------------------------------------------------------------------------------

void TLedgerWindow::LaunchTool(TLedgerTool Tool, const char* Picture)
{
    // The intro card is shown only when a picture is given and the "Scr" setting is on. Cas1Click
    // passes no picture, so the alarm clock always opens without a card.
    if (Picture && Setting("Scr"))
        host_->IntroCard(Picture);
    host_->OpenTool(Tool);
}

void TLedgerWindow::Kalkulacka1Click(TObject*)
{
    LaunchTool(ltCalculator, "Kalk");
}

void TLedgerWindow::BtnCalcClick(TObject*)
{
    LaunchTool(ltCalculator, "Kalk");
}

void TLedgerWindow::Kalend1Click(TObject*)
{
    LaunchTool(ltCalendar, "Cal");
}

void TLedgerWindow::Adresy1Click(TObject*)
{
    LaunchTool(ltAddresses, "Adr");
}

void TLedgerWindow::Telseznam1Click(TObject*)
{
    LaunchTool(ltPhoneBook, "Tel");
}

void TLedgerWindow::Telpdvolby1Click(TObject*)
{
    LaunchTool(ltAreaCodes, "Tel");
}

void TLedgerWindow::Cas1Click(TObject*)
{
    // The alarm clock is opened with no intro picture, unlike the other tools.
    LaunchTool(ltAlarmClock, nullptr);
}
