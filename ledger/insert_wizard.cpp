// TFrmPruvodce: the insert wizard - position, values and colour of a new ledger row, written by position.
#include "ledger/insert_wizard.h"

#include "controls/lx/lx_calc_edit.h"
#include "controls/lx/lx_date_edit.h"
#include "controls/lx/lx_label.h"
#include "controls/lx/lx_speed_button.h"
#include "controls/misc/fenk_gradient.h"
#include "controls/misc/gauge95.h"
#include "controls/misc/wizard.h"
#include "controls/zkv/button.h"
#include "controls/zkv/check_buttons.h"
#include "controls/zkv/label.h"
#include "controls/zkv/zkv_indicators.h"
#include "ledger/ledger_module.h"
#include "ledger/ledger_ops.h"
#include "ledger/stock_texts_module.h"
#include "platform/controls/buttons.h"
#include "platform/controls/dialogs.h"
#include "platform/controls/extctrls.h"
#include "platform/controls/form_parts.h"
#include "platform/controls/messages.h"
#include "platform/controls/stdctrls.h"
#include "platform/db/fields.h"
#include "platform/db/table.h"
#include "platform/rtl/clock.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/scope_guard.h"
#include "platform/rtl/sysutils.h"

IMPLEMENT_CLASS(TFrmPruvodce)

TFrmPruvodce* FrmPruvodce = nullptr;

TFrmPruvodce::TFrmPruvodce(TComponent* AOwner) : TForm(AOwner) {}

void TFrmPruvodce::Publish(TPublisher<TFrmPruvodce>& p)
{
    p.Method("FormCreate", &TFrmPruvodce::FormCreate);
    p.Method("VlPreClick", &TFrmPruvodce::VlPreClick);
    p.Method("VlPosClick", &TFrmPruvodce::VlPosClick);
    p.Method("VlNadClick", &TFrmPruvodce::VlNadClick);
    p.Method("DalsiClick", &TFrmPruvodce::DalsiClick);
    p.Method("PredchoziClick", &TFrmPruvodce::PredchoziClick);
    p.Method("NastavitBarvuClick", &TFrmPruvodce::NastavitBarvuClick);
}

// Every control field is looked up by its component name before any handler can use it, and the
// wizard opens on its first page.
void TFrmPruvodce::FormCreate(TObject*)
{
    Wiz = FindPart<TWizard>(this, "Wiz");
    Gauge = FindPart<TGauge95>(this, "Gauge");
    VlPre = FindPart<TZKVRadiobutton>(this, "VlPre");
    VlPos = FindPart<TZKVRadiobutton>(this, "VlPos");
    VlNad = FindPart<TZKVRadiobutton>(this, "VlNad");
    Datum = FindPart<TDateEdit>(this, "Datum");
    Text = FindPart<TComboBox>(this, "Text");
    Doplnek = FindPart<TComboBox>(this, "Doplnek");
    CelCastka = FindPart<TLxCalcEdit>(this, "CelCastka");
    TestBarev = FindPart<TZKVLabel>(this, "TestBarev");
    Digit = FindPart<TZKVDigital>(this, "Digit");
    ColorDialog1 = FindPart<TColorDialog>(this, "ColorDialog1");
    BtnDalsi = FindPart<TLxSpeedButton>(this, "BtnDalsi");
    BtnPredchozi = FindPart<TLxSpeedButton>(this, "BtnPredchozi");
    LDalsi = FindPart<TLxLabel>(this, "LDalsi");
    LPredchozi = FindPart<TLxLabel>(this, "LPredchozi");
    Wiz->SetPageIndex(0);
}

// The click only sets the code; "Další" on the first page reads the radio buttons again, so the
// checked button is what decides.
void TFrmPruvodce::VlPreClick(TObject*)
{
    position_ = "Pre";
}

void TFrmPruvodce::VlPosClick(TObject*)
{
    position_ = "Pos";
}

void TFrmPruvodce::VlNadClick(TObject*)
{
    position_ = "Nad";
}

std::string TFrmPruvodce::AmountText()
{
    return FloatToStr(CelCastka->Value());
}

// The first page leads to the values page, the values page to the colour page, and the colour page
// writes the row and closes the dialog.
void TFrmPruvodce::DalsiClick(TObject*)
{
    // The number display shows the colour kept so far.
    Digit->SetNumber(StrToIntDef(colour_, 0));
    switch (Wiz->PageIndex()) {
        case 0: {
            Gauge->AddProgress(1);
            // When neither "Pre" nor "Nad" is checked, the position falls back to "Pos".
            position_ = VlPre->Checked() ? "Pre" : VlNad->Checked() ? "Nad" : "Pos";
            Wiz->SetPageIndex(1);
            // The date is reset to today on every step forward from the first page, even after the
            // user has gone back.
            Datum->SetDate(Date());
            // The stock texts are listed afresh, so coming back to this page does not repeat them.
            const std::string typed = Text->Text();
            Text->Items()->BeginUpdate();
            {
                // The guard ends the update even if reading the table throws, so the list is never
                // left in update mode.
                TScopeGuard end([this] { Text->Items()->EndUpdate(); });
                Text->Items()->Clear();
                // Without the stock texts module, or with its table closed, the list simply stays
                // empty.
                TTable* texts = DataModule6 ? DataModule6->Table1 : nullptr;
                if (texts && texts->Active()) {
                    texts->CheckBrowseMode();
                    // Bound controls are cut off during the walk so they do not follow every row,
                    // and the cursor is put back on the first row afterwards.
                    TDisableControlsGuard controls(texts);
                    TField* text = texts->FieldByName("Text");
                    for (texts->First(); !texts->Eof(); texts->Next())
                        Text->Items()->Add(text->AsString());
                    texts->First();
                }
            }
            Text->SetText(typed);
            Gauge->AddProgress(1);
            FocusPage();
            break;
        }
        case 1:
            Gauge->AddProgress(1);
            Wiz->SetPageIndex(2);
            TestBarev->Font()->SetColor(static_cast<TColor>(StrToIntDef(colour_, 0)));
            FocusPage();
            break;
        case 2:
            Gauge->AddProgress(1);
            // Finish may write nothing when the ledger table is missing or closed, and the dialog
            // still closes with mrOk.
            Finish();
            Gauge->AddProgress(1);
            SetModalResult(mrOk);
            break;
        default:
            break;
    }
}

// An empty date edit gives an empty date, not the edit's text. The position code is mapped to a
// row position and the row is written there.
void TFrmPruvodce::Finish()
{
    if (!DataModule2 || !DataModule2->Table1->Active())
        return;
    TWizardValues values;
    values.Date = Datum->TextIsEmpty() ? std::string() : Datum->Text();
    values.Text = Text->Text();
    values.Supplement = Doplnek->Text();
    values.Amount = AmountText();
    values.Colour = colour_;
    WriteWizardRow(DataModule2->Table1, WizardPositionOf(position_), values);
    DataModule2->ReCalc();
}

void TFrmPruvodce::PredchoziClick(TObject*)
{
    // Going back resets the gauge to that page's own count. On the first page the button does
    // nothing, not even refocus.
    switch (Wiz->PageIndex()) {
        case 1:
            Wiz->SetPageIndex(0);
            Gauge->SetProgress(0);
            break;
        case 2:
            Wiz->SetPageIndex(1);
            Gauge->SetProgress(1);
            break;
        default:
            return;
    }
    FocusPage();
}

void TFrmPruvodce::FocusPage()
{
    // Focus is tried only on a shown form and a control that can take it. On the colour page the
    // wizard control itself takes the focus.
    if (!Visible())
        return;
    TWinControl* first = Wiz;
    if (Wiz->PageIndex() == 0)
        first = VlPre->Checked() ? VlPre : VlNad->Checked() ? VlNad : VlPos;
    else if (Wiz->PageIndex() == 1)
        first = Datum;
    if (first->CanFocus())
        first->SetFocus();
}

void TFrmPruvodce::Dispatch(TMessage& Message)
{
    // The base dispatch runs first; a non-zero result means a control already used the key, and
    // the wizard leaves it alone.
    TForm::Dispatch(Message);
    if (Message.Result != 0)
        return;
    if (Message.Msg == CM_DIALOGKEY) {
        // GetKeyState is negative while a key is down, so Enter counts only when Shift, Ctrl and
        // Alt are all up.
        const bool plain = GetKeyState(VK_SHIFT) >= 0 && GetKeyState(VK_CONTROL) >= 0 && GetKeyState(VK_MENU) >= 0;
        if (Message.WParam == VK_RETURN && plain) {
            Message.Result = 1;
            DalsiClick(this);
        }
    } else if (Message.Msg == CM_DIALOGCHAR) {
        const auto key = static_cast<wchar_t>(Message.WParam);
        // The character is matched against the underlined letters of the two labels; a result of 1
        // marks it as handled.
        if (IsAccel(key, LDalsi->Caption())) {
            Message.Result = 1;
            DalsiClick(this);
        } else if (IsAccel(key, LPredchozi->Caption())) {
            Message.Result = 1;
            PredchoziClick(this);
        }
    }
}

void TFrmPruvodce::NastavitBarvuClick(TObject*)
{
    if (ColorDialog1->Execute())
        SetColour(ColorDialog1->Color());
}

void TFrmPruvodce::SetColour(TColor Colour)
{
    // The colour is kept as decimal text, so colour value 255 becomes "255", which StrToIntDef
    // reads back in the later steps.
    colour_ = std::to_string(static_cast<int>(Colour));
    Digit->SetNumber(static_cast<int>(Colour));
    TestBarev->Font()->SetColor(Colour);
}

void RegisterInsertWizardClasses()
{
    RegisterClasses({TWizard::StaticClass(), TPage::StaticClass(), TGauge95::StaticClass(),
                     TFenkGradient::StaticClass(), TZKVDigital::StaticClass(), TDateEdit::StaticClass(),
                     TCurrencyEdit::StaticClass(), TComboBox::StaticClass(), TZKVRadiobutton::StaticClass(),
                     TLxSpeedButton::StaticClass(), TZKVButton::StaticClass(), TZKVLabel::StaticClass(),
                     TLxLabel::StaticClass(), TColorDialog::StaticClass()});
}
