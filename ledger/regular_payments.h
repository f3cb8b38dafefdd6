// TRegularPaymentsWindow: the regular payments editor over the three payments tables, with the list of expired payments.
#pragma once

#include <string>
#include <vector>

#include "platform/controls/forms.h"
#include "platform/grids/grids.h"
#include "platform/rtl/clock.h"

class TComboBox;
class TDataSet;
class TDataSource;
class TDBGrid;
class TStringGrid;
class TTable;
class TZKVDBNavigator;

// The editor's texts shown to the user.
namespace RegularPaymentsText {
inline constexpr const char* MonthGroup = "Měsíční databáze";
inline constexpr const char* MonthGroupListed = "Měsíční";
inline constexpr const char* DeleteCaption = "Smazat ?";
inline constexpr const char* DeleteQuestion = "Smazat tento záznam ?";
inline constexpr const char* MarksHelp =
    "Text \"Dat. 1\" určuje položku např. \"Leden\", hodnota \"Ano\" určuje zda byla položka vložena do "
    "databáze. Text \"Ano\" a \"Ne\" můžete libovolně měnit.";
} // namespace RegularPaymentsText

// The payments table of group N (1 the month ledgers, 2 and 3 the record groups): "PravPl1.db" ...
std::string RegularPaymentsTable(int N);

// A payment has expired once today is past its end date; a payment without an end date never expires.
bool PaymentExpired(bool HasEndDate, TDateTime EndDate, TDateTime Today);

class TRegularPaymentsWindow : public TForm {
    DECLARE_CLASS(TRegularPaymentsWindow, TForm)
public:
    explicit TRegularPaymentsWindow(TComponent* AOwner);
    static void Publish(TPublisher<TRegularPaymentsWindow>& p);

    // Components of the form data.
    TTable* Table1 = nullptr;
    TDataSource* DataSource1 = nullptr;
    TDBGrid* Grid = nullptr;
    TComboBox* JmDat = nullptr;
    TStringGrid* VypPl = nullptr;
    TStringGrid* InfoPol = nullptr;
    TZKVDBNavigator* Nav = nullptr;

    // Opens the payments table of group N (1..3) in Table1; other N do nothing.
    void OtevriTabulku(int N);
    // The group whose table Table1 holds (1..3), 0 before the first opening.
    int Skupina() const { return skupina_; }
    // Rebuilds the list of expired payments of all three tables, read through a cursor of its own, so
    // Table1 keeps its row (and any edit in it is posted first).
    void KontrolaPlatnosti();

    // Handlers bound by the form data.
    void FormCreate(TObject* Sender);
    void FormActivate(TObject* Sender);
    void FormDestroy(TObject* Sender);
    void JmDatChange(TObject* Sender);
    void SmazatClick(TObject* Sender);
    void ZkontrolujClick(TObject* Sender);
    void ZavritClick(TObject* Sender);
    void InformaceClick(TObject* Sender);
    void Table1AfterScroll(TDataSet* DataSet);
    void Table1AfterPost(TDataSet* DataSet);
    void UlozInfoPol(TObject* Sender, int ACol, int ARow, const std::string& Value);

private:
    void PostPending();
    // The name the choice and the expired list show for group N.
    std::string GroupName(int N, bool Listed) const;
    void ShowMarks();
    // Sizes the amount columns of the grid and the expired list for every amount they show, and for any of up
    // to millions from the start, so no sign or digit is cut off; the name columns give up the room.
    void FitAmountColumns();

    // An empty expired list shows its one blank row in the list's colour, not as a selected row.
    void VypPlDrawCell(TObject* Sender, int ACol, int ARow, TRect Rect, TGridDrawState State);

    int skupina_ = 0;
    bool showingMarks_ = false;
    int expired_ = 0; // rows of the expired list
};

// Classes named only in this window's form data.
void RegisterRegularPaymentsClasses();
