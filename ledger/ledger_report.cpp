// TLedgerReport: the ledger report form, its print codes, and the print command's steps.
#include "ledger/ledger_report.h"

#include <array>

#include "controls/zkv/button.h"
#include "ledger/ledger_preview.h"
#include "platform/controls/application.h"
#include "platform/controls/form_parts.h"
#include "platform/controls/stdctrls.h"
#include "platform/db/fields.h"
#include "platform/db/table.h"
#include "platform/report/report.h"
#include "platform/report/report_preview.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/scope_guard.h"

IMPLEMENT_CLASS_AS(TLedgerReport, "TForm24")

namespace {

// What a user can see of this form besides its form data.
constexpr const char* kUnknownCode = "Nelze připravit tiskovou sestavu: neznámý kód databáze \"%s\".";

// Both arrays are indexed by the same month number minus one, so "7" gives entry 6 of each
// ("Cervenec.db", "Červenec"); they must keep twelve entries in the same order.
constexpr std::array<const char*, 12> kMonthFiles = {"Leden.db",  "Unor.db",   "Brezen.db",   "Duben.db",
                                                     "Kveten.db", "Cerven.db", "Cervenec.db", "Srpen.db",
                                                     "Zari.db",   "Rijen.db",  "Listopad.db", "Prosinec.db"};
constexpr std::array<const char*, 12> kMonthTitles = {"Leden",    "Únor",  "Březen", "Duben", "Květen",   "Červen",
                                                      "Červenec", "Srpen", "Září",   "Říjen", "Listopad", "Prosinec"};

// 1..12 from "1".."12" exactly (no sign, no leading zero, nothing after); 0 otherwise.
int ItemNumber(const std::string& Text)
{
    // Rejects empty text, more than two characters and a leading zero, so "", "07", "0" and "123"
    // all give 0.
    if (Text.empty() || Text.size() > 2 || Text[0] == '0')
        return 0;
    int n = 0;
    for (char c : Text) {
        if (c < '0' || c > '9')
            return 0;
        n = n * 10 + (c - '0');
    }
    // Two digits can reach 99; "13" to "99" give 0. For "12": 1, then 1*10+2 = 12, which is kept.
    return n <= 12 ? n : 0;
}

std::string Formatted(const char* Pattern, const std::string& Value)
{
    std::string s = Pattern;
    // Value replaces the first "%s" of Pattern; the one pattern passed here, kUnknownCode, holds
    // exactly one.
    s.replace(s.find("%s"), 2, Value);
    return s;
}

} // namespace

bool LedgerPrintTarget(const std::string& Code, const std::string& Name, TLedgerPrintTarget& Target)
{
    // Month codes are tried first: "7" gives n = 7, so the file and title at index 6.
    if (int n = ItemNumber(Code)) {
        Target = {kMonthFiles[n - 1], kMonthTitles[n - 1]};
        return true;
    }
    // "S" alone fails the size test; "S12" reads "12" and gives "Zaznam12.db" titled Name, while
    // "S0" and "S13" fall through.
    if (Code.size() > 1 && Code[0] == 'S') {
        if (int n = ItemNumber(Code.substr(1))) {
            Target = {"Zaznam" + std::to_string(n) + ".db", Name};
            return true;
        }
    }
    // "2S3" gives "Zaznam03.db" and "2S10" gives "Zaznam010.db". Such a code cannot match the
    // earlier branches, since it starts with '2' and is longer than one digit.
    if (Code.size() > 2 && Code.compare(0, 2, "2S") == 0) {
        // A zero before every number of group 2, also before 10, 11 and 12.
        if (int n = ItemNumber(Code.substr(2))) {
            Target = {"Zaznam0" + std::to_string(n) + ".db", Name};
            return true;
        }
    }
    return false;
}

TLedgerReport::TLedgerReport(TComponent* AOwner) : TForm(AOwner)
{
    // The classes the form data names, linked in with the form.
    RegisterClasses({TZKVButton::StaticClass(),     TTable::StaticClass(),         TDateField::StaticClass(),
                     TStringField::StaticClass(),   TCurrencyField::StaticClass(), TFloatField::StaticClass(),
                     TSmallintField::StaticClass(), TIntegerField::StaticClass(),  TBCDField::StaticClass(),
                     TTimeField::StaticClass(),     TDateTimeField::StaticClass(), TMemoField::StaticClass(),
                     TBlobField::StaticClass(),     TGraphicField::StaticClass(),  TBooleanField::StaticClass(),
                     TAutoIncField::StaticClass(),  TBytesField::StaticClass(),    TReport::StaticClass(),
                     TReportBand::StaticClass(),    TReportLabel::StaticClass(),   TReportDBText::StaticClass(),
                     TReportSysData::StaticClass(), TReportShape::StaticClass()});
}

TLedgerReport::~TLedgerReport()
{
    // The preview is unsubscribed from this form, so freeing it later sends no notification to a
    // form that is gone.
    Destroying();
    if (preview_)
        preview_->RemoveFreeNotification(this);
}

void TLedgerReport::Publish(TPublisher<TLedgerReport>& p)
{
    p.Method("QRPreview", &TLedgerReport::QRPreview);
    p.Method("NahledClick", &TLedgerReport::NahledClick);
    p.Method("UvolnitClick", &TLedgerReport::UvolnitClick);
}

void TLedgerReport::Loaded()
{
    TForm::Loaded();
    Table1 = FindPart<TTable>(this, "Table1");
    QR = FindPart<TReport>(this, "QR");
    FindPart<TReportLabel>(this, "Mesic");
}

void TLedgerReport::Notification(TComponent* AComponent, TOperation Operation)
{
    TForm::Notification(AComponent, Operation);
    // preview_ is cleared when the preview window is freed, so Preview(), NahledClick and
    // UvolnitClick never reach a freed window.
    if (Operation == opRemove && AComponent == preview_)
        preview_ = nullptr;
}

std::string TLedgerReport::Title() const
{
    // The cast relies on the form data holding a "Mesic" label, as PrMesic's caption also does.
    return static_cast<TReportLabel*>(FindComponent("Mesic"))->Caption();
}

void TLedgerReport::PrMesic(const std::string& Code, const std::string& Name)
{
    TLedgerPrintTarget target;
    // The target is worked out before anything changes, so an unknown code raises with the label
    // and the table untouched.
    if (!LedgerPrintTarget(Code, Name, target))
        throw EDatabaseError(Formatted(kUnknownCode, Code));
    static_cast<TReportLabel*>(FindComponent("Mesic"))->SetCaption(target.title);
    // If Open fails, the label already shows the new title and the table stays closed.
    Table1->Close();
    Table1->SetTableName(target.file);
    Table1->Open();
}

void TLedgerReport::QRPreview(TObject*)
{
    if (preview_) {
        preview_->Show();
        return;
    }
    // A window that failed to take the pages is not left behind hidden.
    struct TFreeUnlessTaken {
        TFrmPrw* form;
        ~TFreeUnlessTaken()
        {
            if (form)
                form->Free();
        }
    } made{NewForm<TFrmPrw>(Application())};
    made.form->SetReport(QR);
    made.form->AdoptReportForm(this);
    preview_ = made.form;
    // Nulling the guard's pointer hands the window over, so the guard's destructor does nothing.
    made.form = nullptr;
    // Subscribing makes Notification clear preview_ when the window is freed.
    preview_->FreeNotification(this);
    preview_->Show();
}

void TLedgerReport::NahledClick(TObject*)
{
    if (preview_) {
        preview_->Show(); // its pages are the ones laid out for it
        return;
    }
    // With no preview window yet, the report is asked for its preview.
    QR->Preview();
}

void TLedgerReport::UvolnitClick(TObject*)
{
    // Deferred: freeing the preview frees this form, whose handler is running now.
    if (preview_)
        preview_->Release();
}

TLedgerReport* TiskSestavy(const std::string& Code, const std::string& Title)
{
    // Freed here unless its preview took it over.
    TLedgerReport* form = nullptr;
    // Runs on every exit, normal or by exception; a form whose Preview() is set is left alone,
    // since after AdoptReportForm its preview window owns it.
    TScopeGuard freeUnlessAdopted([&form] {
        // form is still null when NewForm raises, so nothing is freed then.
        if (form && !form->Preview())
            form->Free();
    });
    // The hourglass also covers laying the pages out, which takes a while for a long ledger.
    TBusyCursor hourglass;
    form = NewForm<TLedgerReport>(Application());
    form->PrMesic(Code, Title);
    // Laying the pages out happens inside the hourglass and before the guard decides whether the
    // form is freed.
    form->QR->Preview();
    return form;
}

void RegisterLedgerReportClasses()
{
    // The report parts and the preview window class are named here so their form data can create
    // them by name.
    RegisterClasses({TLedgerReport::StaticClass(), TFrmPrw::StaticClass(), TReport::StaticClass(),
                     TReportBand::StaticClass(), TReportLabel::StaticClass(), TReportDBText::StaticClass(),
                     TReportSysData::StaticClass(), TReportShape::StaticClass(), TReportPreview::StaticClass()});
}
