// TForm3: what the user does in the ledger window besides viewing - moving, adding, deleting, posting and
// cancelling rows, colours, the marked-row filter, search, supplements, carried results, exports, the check for
// undated rows on closing and the household tools.
#include <filesystem>

#include "controls/misc/db_grid_sinea.h"
#include "controls/misc/ita_buttons.h"
#include "controls/zkv/zkv_navigator.h"
#include "ledger/insert_wizard.h"
#include "ledger/ledger_module.h"
#include "ledger/ledger_ops.h"
#include "ledger/ledger_reader_module.h"
#include "ledger/ledger_window.h"
#include "platform/controls/application.h"
#include "platform/controls/dialogs.h"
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

TLedgerWindowDialogs& Dialogs()
{
    static TLedgerWindowDialogs dialogs;
    return dialogs;
}

TTable* Ledger()
{
    return DataModule2 && DataModule2->Table1->Active() ? DataModule2->Table1 : nullptr;
}

bool Editing(TDataSet* Table)
{
    return Table->State() == dsEdit || Table->State() == dsInsert;
}

void DefaultCursor()
{
    Screen()->SetCursor(crDefault);
}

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

void SetLedgerWindowDialogs(TLedgerWindowDialogs Value)
{
    Dialogs() = std::move(Value);
}

const TLedgerWindowDialogs& LedgerWindowDialogs()
{
    return Dialogs();
}

// ---- Rows ------------------------------------------------------------------------------------------------------

void TForm3::Navigate(TNavigateBtn Button)
{
    if (Ledger())
        DBNavigator1->BtnClick(Button);
}

void TForm3::S1Click(TObject*)
{
    Navigate(nbFirst);
}

void TForm3::S3Click(TObject*)
{
    Navigate(nbPrior);
}

void TForm3::S2Click(TObject*)
{
    Navigate(nbNext);
}

void TForm3::S4Click(TObject*)
{
    Navigate(nbLast);
}

void TForm3::PridatNad1Click(TObject*)
{
    Navigate(nbInsert);
}

void TForm3::Pruvodce1Click(TObject*)
{
    if (!Ledger())
        return;
    // A wizard per run, so every run starts on its first page.
    TFrmPruvodce* wizard = NewForm<TFrmPruvodce>(this);
    TScopeGuard free([wizard] { wizard->Free(); });
    wizard->ShowModal();
}

void TForm3::SmazatClick(TObject*)
{
    TTable* t = Ledger();
    if (!t || t->IsEmpty() || !Dialogs().DotazMazani)
        return;
    Dialogs().DotazMazani(this);
}

void TForm3::PDelete()
{
    if (Ledger())
        DBNavigator2->BtnClick(nbDelete);
}

void TForm3::E3Click(TObject*)
{
    if (TTable* t = Ledger(); t && Editing(t))
        t->Post();
}

void TForm3::E4Click(TObject*)
{
    if (TTable* t = Ledger(); t && Editing(t))
        t->Cancel();
}

void TForm3::DBNavigator2Click(TObject*, TNavigateBtn)
{
    if (Ledger())
        DataModule2->ReCalc();
}

void TForm3::OkBtnClick(TObject*)
{
    if (TTable* t = Ledger(); t && Editing(t))
        t->Post();
    Close();
}

// ---- Colour ------------------------------------------------------------------------------------------------------

void TForm3::itaTBButton13Click(TObject*)
{
    TTable* t = Ledger();
    if (!t)
        return;
    if (ColorDialog1->Execute())
        SetRowColour(ColorDialog1->Color());
    else if (Editing(t))
        t->Post();
}

void TForm3::SetRowColour(TColor Colour)
{
    TTable* t = Ledger();
    // An empty ledger has no row to colour.
    if (!t || (t->IsEmpty() && !Editing(t)))
        return;
    if (t->State() == dsBrowse)
        t->Edit();
    t->FieldByName("Cislo")->SetAsFloat(static_cast<double>(Colour));
    t->Post();
}

void TForm3::DbGrid1DrawColumnCell(TObject*, const TRect& Rect, int DataCol, TColumn* Column, TGridDrawState State)
{
    TCanvas* canvas = DbGrid1->Canvas();
    TColor colour = clBlack;
    if (TTable* t = Ledger()) {
        const double value = t->FieldByName("Cislo")->AsFloat();
        // Only plain RGB values are row colours; anything else is drawn black.
        if (value >= 0 && value <= 0xFFFFFF)
            colour = static_cast<TColor>(static_cast<int>(value));
    }
    // White stands out on the highlight; a focused cell drawn on the grid's own colour keeps the row colour, or
    // its text would vanish.
    const bool highlighted = canvas->Brush()->Color() == clHighlight;
    canvas->Font()->SetColor(State.Contains(gdFocused) && highlighted ? clWhite : colour);
    DbGrid1->DefaultDrawColumnCell(Rect, DataCol, Column, State);
}

// ---- Filter and search ---------------------------------------------------------------------------------------

void TForm3::BtnFiltraceClick(TObject*)
{
    if (!Ledger())
        return;
    DataModule2->SwitchFilter(BtnFiltrace->Down());
    DataModule2->ReCalc();
}

void TForm3::BtnHledaniClick(TObject*)
{
    TTable* t = Ledger();
    if (!t)
        return;
    t->CheckBrowseMode();
    // The rows the filter lets through, as the dataset keeps them: no walk before the dialog opens.
    const int rows = t->RecordCount();
    t->First();
    if (Dialogs().Hledani)
        Dialogs().Hledani(this, SearchGaugeMax(rows));
}

bool TForm3::FindDialog1Find(const std::string& SearchText, const std::function<void()>& Advance)
{
    TTable* t = Ledger();
    if (!t)
        return false;
    t->CheckBrowseMode();
    const std::string field = HlText->DataField().empty() ? std::string("Text 80") : HlText->DataField();
    return FindForward(t, t->FieldByName(field), SearchText, Advance);
}

// ---- Dialogs on the current row ----------------------------------------------------------------------------

void TForm3::MesicDblClick(TObject*)
{
    if (Ledger() && Dialogs().ZmenaMesice)
        Dialogs().ZmenaMesice(this);
}

void TForm3::SkrytCastkaClick(TObject*)
{
    if (Ledger() && Dialogs().SkrytaCastka)
        Dialogs().SkrytaCastka(this);
}

void TForm3::Led1Click(TObject* Sender)
{
    SkrytCastkaClick(Sender);
}

void TForm3::Automatickvkldndoplku1Click(TObject*)
{
    if (Dialogs().AutomatickyDoplnek)
        Dialogs().AutomatickyDoplnek(this);
}

// ---- Carried month results -----------------------------------------------------------------------------------

int TForm3::LedgerYear() const
{
    int y = 0, m = 0, d = 0;
    DecodeDate(Date(), y, m, d);
    return LedgerKind() == 4 ? y - 1 : y;
}

void TForm3::VlozitMesic(const std::string& MonthName, const std::string& File)
{
    TTable* t = Ledger();
    if (!t || !DataModule23)
        return;
    int month = 0;
    for (const TCarriedMonth& m : CarriedMonths())
        if (File == m.File)
            month = m.Month;
    if (month == 0)
        return;
    Screen()->SetCursor(crHourGlass);
    TScopeGuard cursor(DefaultCursor);
    t->CheckBrowseMode();
    DataModule23->Soubor(File);
    TTable* other = DataModule23->Table1;
    double sum = 0;
    {
        TDisableControlsGuard controls(other);
        sum = SumLedgerField(other, "Castka");
        other->First();
    }
    InsertCarriedRow(t, CarriedResultRow(MonthName, month, LedgerYear(), sum));
    DataModule2->ReCalc();
}

void TForm3::VlLedenClick(TObject*)
{
    VlozitMesic("Leden", "Leden.db");
}
void TForm3::VlUnorClick(TObject*)
{
    VlozitMesic("Únor", "Unor.db");
}
void TForm3::VlBrezenClick(TObject*)
{
    VlozitMesic("Březen", "Brezen.db");
}
void TForm3::VlDubenClick(TObject*)
{
    VlozitMesic("Duben", "Duben.db");
}
void TForm3::VlKvetenClick(TObject*)
{
    VlozitMesic("Květen", "Kveten.db");
}
void TForm3::VlCervenClick(TObject*)
{
    VlozitMesic("Červen", "Cerven.db");
}
void TForm3::VlCervenecClick(TObject*)
{
    VlozitMesic("Červenec", "Cervenec.db");
}
void TForm3::VlSrpenClick(TObject*)
{
    VlozitMesic("Srpen", "Srpen.db");
}
void TForm3::VlZariClick(TObject*)
{
    VlozitMesic("Září", "Zari.db");
}
void TForm3::VlRijenClick(TObject*)
{
    VlozitMesic("Říjen", "Rijen.db");
}
void TForm3::VlListopadClick(TObject*)
{
    VlozitMesic("Listopad", "Listopad.db");
}

// ---- Exports -----------------------------------------------------------------------------------------------------

void TForm3::UlozTXTClick(TObject*)
{
    if (Ledger() && SaveTxt->Execute())
        ExportTxt(SaveTxt->FileName());
}

void TForm3::ExportTxt(const std::string& FileName)
{
    TTable* t = Ledger();
    if (!t)
        return;
    Screen()->SetCursor(crHourGlass);
    TScopeGuard cursor(DefaultCursor);
    WriteFileReplacing(FileName, LedgerTxtFile(t));
}

void TForm3::ExportovatdoHTML1Click(TObject*)
{
    if (Ledger() && SaveHTML->Execute())
        ExportHtml(SaveHTML->FileName());
}

std::vector<std::string> TForm3::HtmlHeader() const
{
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

std::vector<std::string> TForm3::HtmlFooter()
{
    return {"</DIV>", "</BODY>", "</HTML>"};
}

void TForm3::ExportHtml(const std::string& FileName)
{
    TTable* t = Ledger();
    if (!t || !Dialogs().ExportHtml)
        return;
    t->CheckBrowseMode();
    Screen()->SetCursor(crHourGlass);
    TScopeGuard cursor(DefaultCursor);
    const std::string temp = TemporaryFileBeside(FileName);
    {
        TScopeGuard drop([&temp] {
            std::error_code ec;
            std::filesystem::remove(std::filesystem::u8path(temp), ec);
        });
        Dialogs().ExportHtml(this, temp, HtmlHeader(), HtmlFooter());
        drop.Dismiss();
    }
    ReplaceWithFile(temp, FileName);
}

// ---- Closing ----------------------------------------------------------------------------------------------------

void TForm3::KontrolaDatumu()
{
    TTable* t = Ledger();
    if (!t)
        return;
    // The window is going: the questions' closing must not run the activation routine again.
    checkingDates_ = true;
    TScopeGuard done([this] { checkingDates_ = false; });
    CheckMissingDates(
        t, Date(),
        [](const std::string& Text) {
            return AskLedgerQuestion(Texts::DateCaption, Texts::DateQuestionStart + Text + Texts::DateQuestionEnd, 2);
        },
        [] { Application()->MessageBox(Texts::DateWarning, Application()->Title(), MB_OK | MB_ICONWARNING); });
}

// ---- Tools -------------------------------------------------------------------------------------------------------

void TForm3::LaunchTool(TLedgerTool Tool, const char* Picture)
{
    if (Picture && Setting("Scr") && Dialogs().IntroCard)
        Dialogs().IntroCard(Picture);
    if (Dialogs().Tool)
        Dialogs().Tool(Tool);
}

void TForm3::Kalkulacka1Click(TObject*)
{
    LaunchTool(ltCalculator, "Kalk");
}

void TForm3::BtnCalcClick(TObject*)
{
    LaunchTool(ltCalculator, "Kalk");
}

void TForm3::Kalend1Click(TObject*)
{
    LaunchTool(ltCalendar, "Cal");
}

void TForm3::Adresy1Click(TObject*)
{
    LaunchTool(ltAddresses, "Adr");
}

void TForm3::Telseznam1Click(TObject*)
{
    LaunchTool(ltPhoneBook, "Tel");
}

void TForm3::Telpdvolby1Click(TObject*)
{
    LaunchTool(ltAreaCodes, "Tel");
}

void TForm3::Cas1Click(TObject*)
{
    LaunchTool(ltAlarmClock, nullptr);
}
