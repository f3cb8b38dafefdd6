// TFrmHledani and TLedgerSearch: the ledger's search dialog and its search step.
#include "ledger/ledger_search.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "controls/lx/lx_gradient_caption.h"
#include "controls/lx/lx_placement.h"
#include "controls/misc/gauge95.h"
#include "controls/zkv/button.h"
#include "controls/zkv/check_buttons.h"
#include "controls/zkv/fill_background.h"
#include "controls/zkv/label.h"
#include "ledger/ledger_dialogs.h"
#include "ledger/ledger_module.h"
#include "platform/controls/application.h"
#include "platform/controls/form_parts.h"
#include "platform/controls/stdctrls.h"
#include "platform/db/dataset.h"
#include "platform/db/fields.h"
#include "platform/rtl/strings.h"

namespace {

// Texts as the user sees and types them: upper case, accented letters too (or "mléko" would never find
// itself), and the no-break blanks that the locale puts between thousands read as the blank the user types.
std::string SearchForm(const std::string& Text)
{
    // Upper-casing uses the locale's rules. Each no-break blank is then replaced by one blank over
    // its whole byte length, and the search is repeated from the start until none is left.
    std::string s = AnsiUpperCase(Text);
    for (const char* nbsp : {"\u00A0", "\u202F"})
        for (size_t at; (at = s.find(nbsp)) != std::string::npos;)
            s.replace(at, std::string(nbsp).size(), " ");
    return s;
}

} // namespace

bool SearchAmount(const std::string& Text, double& Value, bool& Signed)
{
    std::string s;
    // Every blank is dropped, so "4 200" and "4200" read alike.
    for (char c : SearchForm(Text))
        if (c != ' ')
            s += c;
    // After upper-casing, "Kč" is "KČ": three bytes, K plus the two-byte Č in UTF-8.
    if (s.size() >= 3 && s.compare(s.size() - 3, 3, "KČ") == 0)
        s.resize(s.size() - 3);
    // Only a sign in the first position counts; it is removed before the digits are read.
    Signed = !s.empty() && (s[0] == '-' || s[0] == '+');
    const bool negative = Signed && s[0] == '-';
    if (Signed)
        s.erase(0, 1);
    // Trace for "4 200,50 Kč": "4200,50" gives whole 4200 and fraction 0.5, so 4200.5. A second
    // separator or any other character gives false ("1.200,50" fails), while ",5" reads as 0.5.
    double whole = 0, fraction = 0, scale = 1;
    bool digits = false, separator = false;
    for (char c : s) {
        if (c >= '0' && c <= '9') {
            digits = true;
            if (separator) {
                scale /= 10;
                fraction += (c - '0') * scale;
            } else {
                whole = whole * 10 + (c - '0');
            }
        } else if ((c == ',' || c == '.') && !separator) {
            separator = true;
        } else {
            return false;
        }
    }
    // A sign or separator with no digit ("-", ",") is no number.
    if (!digits)
        return false;
    // Value is written only on success.
    Value = (negative ? -1 : 1) * (whole + fraction);
    return true;
}

bool SearchMatchesText(const std::string& DisplayText, const double* Amount, const std::string& SearchText)
{
    const std::string wanted = SearchForm(SearchText);
    // An empty search text never matches. Blanks alone are not empty, but the dialog refuses
    // trimmed-empty text.
    if (wanted.empty())
        return false;
    double value = 0;
    bool signedText = false;
    // When the text reads as a number, the numeric comparison alone decides. Stored -890.5 with
    // "890,5" gives fabs 890.5, 89050 against 89050, a match; "+890,5" keeps the sign, -89050
    // against 89050, no match.
    if (Amount && SearchAmount(SearchText, value, signedText)) {
        const double amount = signedText ? *Amount : std::fabs(*Amount);
        // Both sides are rounded to whole cents, so binary fraction noise in either value does not
        // break equality.
        return std::llround(amount * 100) == std::llround(value * 100);
    }
    // Otherwise the upper-cased display text is searched for the upper-cased text; an amount field
    // with a search such as "Kč" lands here too.
    return SearchForm(DisplayText).find(wanted) != std::string::npos;
}

bool SearchMatches(TField* Field, const std::string& SearchText)
{
    const TFieldType type = Field->DataType();
    // A null amount field has no number and is compared by its display text.
    const bool amount = (type == ftCurrency || type == ftFloat || type == ftBCD) && !Field->IsNull();
    const double value = amount ? Field->AsFloat() : 0;
    return SearchMatchesText(Field->DisplayText(), amount ? &value : nullptr, SearchText);
}

bool TLedgerSearch::Find(TDataSet* Table, const std::string& FieldName, const std::string& Text, TGauge95* Gauge)
{
    if (!Table || !Table->Active() || Table->IsEmpty())
        return false;
    // The gauge is set up only when a run starts; the maximum is kept at least 1.
    if (Gauge && !started_) {
        Gauge->SetMaxValue(std::max(Table->RecordCount(), 1));
        Gauge->SetProgress(0);
    }
    auto advance = [&] {
        Table->Next();
        if (Gauge)
            Gauge->AddProgress(1);
    };
    // A continued search steps past the row found last time before testing, so that row is not
    // found again.
    if (started_)
        advance();
    started_ = true;
    TField* field = Table->FieldByName(FieldName);
    {
        // Controls are cut off from the table while it is walked; the guard gives them back on
        // return or exception.
        TDisableControlsGuard controls(Table);
        while (!Table->Eof()) {
            if (SearchMatches(field, Text)) {
                ++hits_;
                // Returns with the table on the hit row and started_ still true, so the next call
                // continues after it.
                return true;
            }
            advance();
        }
        // Reaching Eof rewinds to the first row while controls are still disabled.
        Table->First();
    }
    // Nothing more: the next search starts again with the first row.
    started_ = false;
    hits_ = 0;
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

namespace Texts {
const char* const NothingTyped = "Napište, co se má hledat.";
const char* const NotFound = "Hledaný text ";
const char* const NotFoundEnd = " se v této databázi nenašel.";
const char* const NoMoreFound = "Další výskyt ";
const char* const NoMoreFoundEnd = " se už nenašel. Příští hledání začne od první položky.";
} // namespace Texts

} // namespace

void TFrmHledani::FormCreate(TObject*)
{
    RBDatum = FindPart<TZKVRadiobutton>(this, "RBDatum");
    RBText = FindPart<TZKVRadiobutton>(this, "RBText");
    RBDoplnek = FindPart<TZKVRadiobutton>(this, "RBDoplnek");
    RBCastka = FindPart<TZKVRadiobutton>(this, "RBCastka");
    Edit1 = FindPart<TEdit>(this, "Edit1");
    Gauge1 = FindPart<TGauge95>(this, "Gauge1");
    ApplyLedgerDialogLook(this);
}

// Datum, Doplnek and Castka are tested in that order; RBText is never read, so "Text 80" also
// results when no button is checked.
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
    // Without the ledger data module there is no table to search, and the click does nothing.
    if (!DataModule2)
        return;
    const std::string text = Edit1->Text();
    // Text of only blanks counts as nothing typed.
    if (Trim(text).empty()) {
        Application()->MessageBox(Texts::NothingTyped, Caption(), MB_OK | MB_ICONINFORMATION);
        return;
    }
    // Another text or field is another search: it starts again from the first row, not after the last hit.
    const std::string field = SearchField();
    // A changed text or field resets the run and rewinds the table, so Find starts again at the
    // first row.
    if (search_.Started() && (text != searchedText_ || field != searchedField_)) {
        search_.Reset();
        DataModule2->Table1->First();
    }
    searchedText_ = text;
    searchedField_ = field;
    // Taken before Find, which zeroes the hit count on a miss; it picks "Další výskyt … se už
    // nenašel" over "Hledaný text … se nenašel".
    const bool hadHits = search_.Hits() > 0;
    if (search_.Find(DataModule2->Table1, field, text, Gauge1))
        return;
    Application()->MessageBox(std::string(hadHits ? Texts::NoMoreFound : Texts::NotFound) + "„" + text + "“" +
                                  (hadHits ? Texts::NoMoreFoundEnd : Texts::NotFoundEnd),
                              Caption(), MB_OK | MB_ICONINFORMATION);
}

void TFrmHledani::StornoClick(TObject*)
{
    // Setting the modal result ends ShowModal, after which ShowModalAndFree frees the dialog.
    SetModalResult(mrCancel);
}

void ShowFrmHledani()
{
    ShowModalAndFree<TFrmHledani>(nullptr);
}

void RegisterLedgerSearchClasses()
{
    RegisterClasses({TFrmHledani::StaticClass(), TZKVRadiobutton::StaticClass(), TEdit::StaticClass(),
                     TZKVLabel::StaticClass(), TGauge95::StaticClass(), TZKVButton::StaticClass(),
                     TZKVFillBackground::StaticClass(), TLxGradientCaption::StaticClass(),
                     TFormPlacement::StaticClass()});
}

IMPLEMENT_CLASS(TFrmHledani)
