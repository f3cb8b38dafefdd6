// The telephone book, area codes and address book windows over a working folder made by the installer:
// searching, the dial field and the recorded call, and the editors' add, edit and delete.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/lx/lx_switch.h"
#include "controls/misc/edit_and_dial.h"
#include "controls/zkv/button.h"
#include "controls/zkv/check_buttons.h"
#include "platform/controls/application.h"
#include "platform/controls/extctrls.h"
#include "platform/controls/stdctrls.h"
#include "platform/controls/testing.h"
#include "platform/db/datasource.h"
#include "platform/db/dbctrls.h"
#include "platform/db/fields.h"
#include "platform/db/table.h"
#include "platform/paradox/paradox_table.h"
#include "platform/rtl/winapi.h"
#include "platform/services/recording_fakes.h"
#include "tests/support/gui_test_support.h"
#include "tests/support/real_keys.h"
#include "tests/support/working_folder.h"
#include "tools/address_book_editor.h"
#include "tools/address_book_window.h"
#include "tools/area_codes_module.h"
#include "tools/area_codes_window.h"
#include "tools/contact_window_parts.h"
#include "tools/phone_book_editor.h"
#include "tools/phone_book_module.h"
#include "tools/phone_book_window.h"
#include "tools/tools_texts.h"

namespace {

template <class T>
using Owned = std::unique_ptr<T, FormFree>;

// Each inner vector is one record: Append, set every listed field from its string, then Post.
// Fields left out stay empty, as Predvolba does for the O'Brien row. Unlike the screenshot
// program's AddRows, this one does not move to the first record afterwards, so callers that need
// it call First themselves.
void AddRows(TTable* Table, const std::vector<std::vector<std::pair<const char*, std::string>>>& Rows)
{
    for (const auto& row : Rows) {
        Table->Append();
        for (const auto& [field, value] : row)
            Table->FieldByName(field)->SetAsString(value);
        Table->Post();
    }
}

// The rows of a table file as stored: one field of each.
std::vector<std::string> StoredColumn(const std::string& Path, const char* Field)
{
    // Opens the file by path rather than through the window's TTable, so the result shows what
    // reached the file. An insert or edit that was never posted does not appear here.
    TParadoxTable t(Path);
    std::vector<std::string> out;
    for (int i = 0; i < t.RecordCount(); ++i)
        out.push_back(t.ReadRecord(i)[t.FieldIndex(Field)].AsString());
    return out;
}

// A field of the stored row whose Key field holds KeyValue ("" when there is none).
std::string StoredValue(const std::string& Path, const char* Key, const std::string& KeyValue, const char* Field)
{
    // Scans from the first record and returns the first row whose key matches. Later duplicates
    // are never seen.
    TParadoxTable t(Path);
    for (int i = 0; i < t.RecordCount(); ++i) {
        const TParadoxRecord r = t.ReadRecord(i);
        if (r[t.FieldIndex(Key)].AsString() == KeyValue)
            return r[t.FieldIndex(Field)].AsString();
    }
    // The same empty result comes back for a row whose field is empty. The tests that expect ""
    // here cannot tell the two cases apart.
    return "";
}

// Walks the dataset from First to Eof, so the result follows its current index order and any
// active filter. It then goes back to First, which moves the shown record. The dial field and
// later Locate calls start from there.
std::vector<std::string> ShownColumn(TDataSet* Table, const char* Field)
{
    std::vector<std::string> out;
    for (Table->First(); !Table->Eof(); Table->Next())
        out.push_back(Table->FieldByName(Field)->AsString());
    Table->First();
    return out;
}

// A working folder with the two data modules of the start-up, the telephone book filled.
class ContactWindows : public ::testing::Test {
protected:
    // The window classes are registered before the data modules are created. The telephone book
    // table gets five people: one has no area code, and one has a number starting with "02", so
    // the number search can be told apart from the area-code search. The area codes table is
    // opened only to fill it.
    void SetUp() override
    {
        RegisterContactWindowClasses();
        Application()->CreateForm(DataModule14);
        Application()->CreateForm(DataModule19);
        AddRows(DataModule14->Table1, {{{"Prijmeni", "Novák Jan"}, {"Predvolba", "02"}, {"Telefon", "24811111"}},
                                       {{"Prijmeni", "nováková Eva"}, {"Predvolba", "0602"}, {"Telefon", "123456"}},
                                       {{"Prijmeni", "Čermák Aleš"}, {"Predvolba", "038"}, {"Telefon", "6352121"}},
                                       {{"Prijmeni", "O'Brien Sean"}, {"Telefon", "+420777888"}},
                                       {{"Prijmeni", "Dvořák Petr"}, {"Predvolba", "05"}, {"Telefon", "0243"}}});
        // AddRows leaves the cursor where the last Post put it; the tests expect to start from the
        // first record.
        DataModule14->Table1->First();
        TTable* codes = DataModule19->Table1;
        codes->Open();
        AddRows(codes, {{{"Mesto", "Praha"}, {"Predvolba", "02"}},
                        {{"Mesto", "Brno"}, {"Predvolba", "05"}},
                        {{"Mesto", "Plzeň"}, {"Predvolba", "019"}},
                        {{"Mesto", "Písek"}, {"Predvolba", "0362"}},
                        {{"Mesto", "České Budějovice"}, {"Predvolba", "038"}}});
        // Closed again, so that any activity afterwards comes from the area codes window itself.
        // The area codes test checks that the table is active while the window exists and inactive
        // once it is gone.
        codes->Close();
    }
    // Both globals are freed and set to null, so the next test's CreateForm builds fresh modules.
    // The null checks let a test that freed one of them first pass through.
    void TearDown() override
    {
        if (DataModule14)
            DataModule14->Free();
        DataModule14 = nullptr;
        if (DataModule19)
            DataModule19->Free();
        DataModule19 = nullptr;
    }

    // Resolves a path inside the scratch folder; for example, "VlDb Data/TelSez.DB" is the
    // telephone book file.
    std::string Folder(const char* Rel) const { return (folder_.Path() / Rel).string(); }

    TScratchWorkingFolder folder_{"kasomat-contacts"};
    // Every dial request lands here instead of reaching a real telephony service.
    TRecordingTelephony telephony_;
    // Declared after telephony_, so the fake is built before it is installed and destroyed only
    // after this member has gone away.
    TScopedTelephonyService useTelephony_{telephony_};
};

TEST_F(ContactWindows, PhoneBookSearchesByNameOrNumberWhileTheSwitchIsOn)
{
    Owned<TPhoneBookWindow> w(NewForm<TPhoneBookWindow>(Application()));
    TTable* t = w->Table();
    ASSERT_TRUE(t->Active());
    EXPECT_FALSE(w->Edit1->Enabled());
    EXPECT_FALSE(w->Hledat->Enabled());

    w->LxSwitch1->SetStateOn(true);
    EXPECT_TRUE(w->Edit1->Enabled());
    EXPECT_TRUE(w->Hledat->Enabled());
    struct Case {
        bool number;
        const char* text;
        std::vector<std::string> shown;
    };
    // Name cases: "NOV" and "č" show that case is ignored, including for Czech letters. "o'" keeps
    // the apostrophe as a plain character, "*" is not a wildcard, and an empty text shows all five
    // rows in name order. Number cases match the start of Telefon only. "02" finds Dvořák's
    // "0243", not Novák's area code "02".
    const Case cases[] = {
        {false, "NOV", {"Novák Jan", "nováková Eva"}},
        {false, "č", {"Čermák Aleš"}},
        {false, "o'", {"O'Brien Sean"}},
        {false, "*", {}},
        {false, "", {"Čermák Aleš", "Dvořák Petr", "Novák Jan", "nováková Eva", "O'Brien Sean"}},
        {true, "02", {"Dvořák Petr"}}, // the number's beginning, not the area code
        {true, "+420", {"O'Brien Sean"}},
        {true, "Nov", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        (c.number ? w->RadioButton2 : w->RadioButton1)->SetChecked(true);
        // The radio buttons alone decide which column the search runs on.
        EXPECT_EQ(w->SearchField(), c.number ? "Telefon" : "Prijmeni");
        w->Edit1->SetText(c.text);
        w->Hledat->Click();
        EXPECT_EQ(ShownColumn(t, "Prijmeni"), c.shown);
    }

    w->Edit1->SetText("nov");
    w->RadioButton1->SetChecked(true);
    w->Hledat->Click();
    EXPECT_EQ(t->RecordCount(), 2);
    // Turning the switch off drops the filter and shows all five rows again. The window keeps the
    // text, so turning it back on repeats the "nov" search.
    w->LxSwitch1->SetStateOn(false);
    EXPECT_FALSE(w->Hledat->Enabled());
    EXPECT_EQ(t->RecordCount(), 5);
    w->LxSwitch1->SetStateOn(true); // the last search again
    EXPECT_EQ(t->RecordCount(), 2);

    // Destroying the window closes the shared telephone book table and removes its filter. Nothing
    // is left for the next user of DataModule14.
    w.reset();
    EXPECT_FALSE(DataModule14->Table1->Active());
    EXPECT_FALSE(DataModule14->Table1->Filtered());
}

TEST_F(ContactWindows, PhoneBookActivationGoesBackToTheNameSearch)
{
    Owned<TPhoneBookWindow> w(NewForm<TPhoneBookWindow>(Application()));
    w->Show();
    // Waits until the window really is active, so the later reactivation after the editor is a
    // genuine change.
    PumpUntil([&] { return w->Active(); }, 2000);
    w->RadioButton2->SetChecked(true);
    ASSERT_EQ(w->SearchField(), "Telefon");
    // After the editor, as after any return to the window.
    TScriptedUser user;
    // Queued before UpravitClick, because the editor runs modally. The scripted user answers it
    // from inside that modal loop by pressing "OK ".
    user.ClickButton("Upravení/Přidání telefonního záznamu", "OK ");
    w->UpravitClick(nullptr);
    EXPECT_TRUE(user.Done());
    // The reset to the name search happens when the window becomes active again, so it is pumped
    // for rather than expected at once.
    EXPECT_TRUE(PumpUntil([&] { return w->SearchField() == "Prijmeni"; }, 2000));
    EXPECT_TRUE(w->RadioButton1->Checked());
    EXPECT_FALSE(w->RadioButton2->Checked());
}

TEST_F(ContactWindows, DialFieldJoinsAreaCodeAndNumberAndDials)
{
    Owned<TPhoneBookWindow> w(NewForm<TPhoneBookWindow>(Application()));
    TTable* t = w->Table();
    t->Locate("Prijmeni", {"Novák Jan"});
    // The dial text is the area code followed by the number with no separator: "02" + "24811111"
    // gives "0224811111".
    EXPECT_EQ(w->Dial->Text(), "0224811111");
    // Next reaches nováková Eva, which shows that the table runs in name order with case ignored.
    t->Next();
    EXPECT_EQ(w->Dial->Text(), "0602123456");
    t->Locate("Prijmeni", {"O'Brien Sean"});
    EXPECT_EQ(w->Dial->Text(), "+420777888"); // no area code: the number alone
    // An edit of the shown record shows at once.
    t->Edit();
    // The field changes while the record is still being edited, and the dial text updates before
    // any Post. Cancel afterwards puts "+420777888" back.
    t->FieldByName("Predvolba")->SetAsString("00");
    EXPECT_EQ(w->Dial->Text(), "00+420777888");
    t->Cancel();

    t->Locate("Prijmeni", {"Novák Jan"});
    w->Show();
    // Focus goes to the dial edit so that the simulated Ctrl+V reaches it and dials rather than
    // pastes.
    w->Dial->Edit()->SetFocus();
    TScriptedUser user;
    user.AnswerMessageBox("Číslo 0224811111 bylo předáno k vytočení", IDOK);
    SimulateKey(w->Dial->Edit(), 'V', {ssCtrl});
    ASSERT_EQ(telephony_.Calls().size(), 1u);
    // The recorded call carries only the destination; the other three parts of the request stay
    // empty.
    EXPECT_EQ(telephony_.Calls()[0], (TRecordingTelephony::TCall{"0224811111", "", "", ""}));
    EXPECT_TRUE(user.Done());
    EXPECT_EQ(w->Dial->ButtonHint(), "Vytoč (Ctrl+V)");
    EXPECT_EQ(w->Dial->Hint(), "Vytočí v modemu číslo");
}

TEST_F(ContactWindows, DialRefusesANumberLongerThanTheServiceTakesAndTellsAFailure)
{
    Owned<TPhoneBookWindow> w(NewForm<TPhoneBookWindow>(Application()));
    TTable* t = w->Table();
    t->First();
    t->Edit();
    // The 80 + 200 characters give a 280-character dial text. The expected message quotes this
    // length.
    t->FieldByName("Predvolba")->SetAsString(std::string(80, '1'));
    t->FieldByName("Telefon")->SetAsString(std::string(200, '2'));
    t->Post();
    ASSERT_EQ(w->Dial->Text().size(), 280u);
    w->Show();

    TScriptedUser user;
    user.AnswerMessageBox("280 znaků", IDOK);
    SimulateKey(w->Dial->Edit(), 'V', {ssCtrl});
    EXPECT_TRUE(user.Done());
    EXPECT_TRUE(telephony_.Calls().empty()); // refused, not cut

    // Exactly as long as the service takes: dialled whole.
    t->Edit();
    // With 80 + 175 = 255 characters, the request goes out whole.
    t->FieldByName("Telefon")->SetAsString(std::string(175, '2'));
    t->Post();
    user.AnswerMessageBox("bylo předáno k vytočení", IDOK);
    SimulateKey(w->Dial->Edit(), 'V', {ssCtrl});
    ASSERT_EQ(telephony_.Calls().size(), 1u);
    EXPECT_EQ(telephony_.Calls()[0].DestAddress, std::string(80, '1') + std::string(175, '2'));

    // A service that is missing or refuses is told in Czech.
    t->Edit();
    t->FieldByName("Telefon")->SetAsString("123");
    t->Post();
    // A missing service must produce a message naming TAPI32.DLL, and no call.
    telephony_.SetMissing(true);
    user.AnswerMessageBox("TAPI32.DLL", IDOK);
    SimulateKey(w->Dial->Edit(), 'V', {ssCtrl});
    telephony_.SetMissing(false);
    telephony_.SetResult(-2); // TAPIERR_NOREQUESTRECIPIENT: no program takes call requests
    user.AnswerMessageBox("", IDOK);
    SimulateKey(w->Dial->Edit(), 'V', {ssCtrl});
    PumpUntil([&] { return user.Done(); }, 2000);
    EXPECT_TRUE(user.Done()) << user.StepsLeft();
    for (const auto& u : user.Unexpected())
        ADD_FAILURE() << u;
    // Four message boxes are expected in order: the length refusal, the success, the missing
    // service and the refused request. Indices 2 and 3 are the two failures.
    ASSERT_EQ(user.MessageBoxes().size(), 4u);
    EXPECT_NE(user.MessageBoxes()[2].second.find("není v systému"), std::string::npos);
    EXPECT_NE(user.MessageBoxes()[3].second.find("nelze vytočit"), std::string::npos) << user.MessageBoxes()[3].second;
}

// A click on the dial button always shows what happened: here the service took the request.
TEST_F(ContactWindows, DialButtonClickSaysTheNumberWentToTheTelephonyService)
{
    Owned<TPhoneBookWindow> w(NewForm<TPhoneBookWindow>(Application()));
    w->Table()->Locate("Prijmeni", {"Dvořák Petr"});
    w->Show();
    // The window is brought forward and the loop pumped for 100 ms, with a predicate that never
    // succeeds. Only then does the real mouse click reach the window.
    SetForegroundWindow(w->Handle());
    PumpUntil([] { return false; }, 100);
    TScriptedUser user;
    // The expected number is "05" + "0243" = "050243".
    user.AnswerMessageBox("Číslo 050243 bylo předáno k vytočení telefonní službě Windows", IDOK);
    // The point is 12 pixels in from the dial control's right edge and half its height down. The
    // test aims there to hit the control's button rather than its edit.
    const TPoint button = w->Dial->ClientToScreen(Point(w->Dial->Width() - 12, w->Dial->Height() / 2));
    RealClick({button.X, button.Y});
    EXPECT_TRUE(PumpUntil([&] { return user.Done(); }, 3000)) << "the click showed nothing";
    ASSERT_EQ(telephony_.Calls().size(), 1u);
    EXPECT_EQ(telephony_.Calls()[0].DestAddress, "050243");
    EXPECT_TRUE(user.Unexpected().empty());
}

// Both books list their entries by name, however they were added or renamed.
TEST_F(ContactWindows, BooksListTheirEntriesByName)
{
    TTable* t = DataModule14->Table1;
    // The book is emptied first, so only the five names added through the editor are listed.
    while (!t->IsEmpty())
        t->Delete();
    Owned<TPhoneBookWindow> w(NewForm<TPhoneBookWindow>(Application()));
    {
        Owned<TPhoneBookEditor> e(NewForm<TPhoneBookEditor>(w.get()));
        for (const char* name : {"Zelený Karel", "adámek Jiří", "Čížek Ota", "Bílá Eva", "Chalupa Jan"}) {
            t->First(); // the editor adds before the row shown
            e->PridatClick(nullptr);
            t->FieldByName("Prijmeni")->SetAsString(name);
            e->OKClick(nullptr);
            EXPECT_EQ(t->FieldByName("Prijmeni")->AsString(), name) << "the new entry is the one shown";
        }
    }
    // "adámek" comes before "Bílá", so case is ignored. Both "Čížek" and "Chalupa" come after
    // "Bílá", with "Čížek" first.
    EXPECT_EQ(ShownColumn(t, "Prijmeni"),
              (std::vector<std::string>{"adámek Jiří", "Bílá Eva", "Čížek Ota", "Chalupa Jan", "Zelený Karel"}));
    // A renamed entry moves to its place and stays the one shown.
    ASSERT_TRUE(t->Locate("Prijmeni", {"Zelený Karel"}));
    t->Edit();
    t->FieldByName("Prijmeni")->SetAsString("Beran Adam");
    t->Post();
    EXPECT_EQ(t->FieldByName("Prijmeni")->AsString(), "Beran Adam");
    // Beran Adam has neither area code nor number, so the joined dial text is empty.
    EXPECT_EQ(w->Dial->Text(), "");
    EXPECT_EQ(ShownColumn(t, "Prijmeni"),
              (std::vector<std::string>{"adámek Jiří", "Beran Adam", "Bílá Eva", "Čížek Ota", "Chalupa Jan"}));
    // A search keeps the order.
    w->LxSwitch1->SetStateOn(true);
    w->Edit1->SetText("B");
    w->Hledat->Click();
    // Only names starting with B remain, and they keep the name order.
    EXPECT_EQ(ShownColumn(t, "Prijmeni"), (std::vector<std::string>{"Beran Adam", "Bílá Eva"}));
    w->LxSwitch1->SetStateOn(false);
    w.reset();

    // The address book by surname, then first name.
    Owned<TAdresy> a(NewForm<TAdresy>(Application()));
    // The address book's table opens on activation. The test calls FormActivate directly because
    // the window is never shown.
    a->FormActivate(a.get());
    AddRows(a->Table1, {{{"Prijmeni", "Novák"}, {"Jmeno", "Petr"}},
                        {{"Prijmeni", "Bartoš"}, {"Jmeno", "Ivo"}},
                        {{"Prijmeni", "Novák"}, {"Jmeno", "Adam"}}});
    std::vector<std::string> names;
    for (a->Table1->First(); !a->Table1->Eof(); a->Table1->Next())
        names.push_back(a->Table1->FieldByName("Prijmeni")->AsString() + " " +
                        a->Table1->FieldByName("Jmeno")->AsString());
    // The two Nováks are ordered by first name, so the index covers surname and then first name.
    EXPECT_EQ(names, (std::vector<std::string>{"Bartoš Ivo", "Novák Adam", "Novák Petr"}));
}

TEST_F(ContactWindows, PhoneEditorAddsEditsAndDeletesOnlyOnAno)
{
    const std::string file = Folder("VlDb Data/TelSez.DB");
    TTable* t = DataModule14->Table1;
    {
        Owned<TPhoneBookEditor> e(NewForm<TPhoneBookEditor>(Application()));
        e->PridatClick(nullptr);
        // PridatClick leaves the table inserting. The fields are set directly, and OKClick posts
        // them.
        ASSERT_EQ(t->State(), dsInsert);
        t->FieldByName("Prijmeni")->SetAsString("Žižka Jan");
        t->FieldByName("Telefon")->SetAsString("777");
        e->OKClick(nullptr);
        EXPECT_EQ(t->State(), dsBrowse);
        // The five rows from SetUp plus Žižka Jan make 6 stored rows.
        EXPECT_EQ(StoredColumn(file, "Prijmeni").size(), 6u);

        t->Locate("Prijmeni", {"Novák Jan"});
        t->Edit();
        t->FieldByName("Telefon")->SetAsString("24811112");
    } // the window going posts the edit
    // Novák Jan's edit was never posted by the test. It reaches the file only through the editor
    // being destroyed at the end of the scope above.
    EXPECT_EQ(StoredValue(file, "Prijmeni", "Novák Jan", "Telefon"), "24811112");
    EXPECT_EQ(StoredValue(file, "Prijmeni", "Žižka Jan", "Telefon"), "777");

    struct Case {
        const char* answer;
        std::function<void(TScriptedUser&)> act;
        bool deleted;
    };
    // Each case queues an answer for the delete question and then checks the file. "Ne" and
    // closing the box with the system close command must both keep the row; only "Ano" removes it.
    const Case cases[] = {
        {"Ne", [](TScriptedUser& u) { u.ClickButton(ToolsTexts::DeleteCaption, "Ne"); }, false},
        {"close box",
         [](TScriptedUser& u) {
             u.Act(ToolsTexts::DeleteCaption,
                   [](TCustomForm* f) { PostMessageW(f->Handle(), WM_SYSCOMMAND, SC_CLOSE, 0); });
         },
         false},
        {"Ano", [](TScriptedUser& u) { u.ClickButton(ToolsTexts::DeleteCaption, "Ano"); }, true},
    };
    Owned<TPhoneBookEditor> e(NewForm<TPhoneBookEditor>(Application()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        // The record is located again in every round, because the editor's dialogs may leave
        // another record current.
        t->Locate("Prijmeni", {"Čermák Aleš"});
        TScriptedUser user;
        c.act(user);
        e->SmazatClick(nullptr);
        EXPECT_TRUE(user.Done());
        for (const auto& u : user.Unexpected())
            ADD_FAILURE() << u;
        const auto names = StoredColumn(file, "Prijmeni");
        EXPECT_EQ(std::count(names.begin(), names.end(), "Čermák Aleš"), c.deleted ? 0 : 1);
    }
}

TEST_F(ContactWindows, PhoneEditorOnAnEmptyBookAddsAndDeletesNothing)
{
    TTable* t = DataModule14->Table1;
    while (!t->IsEmpty())
        t->Delete();
    Owned<TPhoneBookEditor> e(NewForm<TPhoneBookEditor>(Application()));
    TScriptedUser user; // no question for an empty book
    // An empty table gets no question at all. Any dialog would show up in Unexpected.
    e->SmazatClick(nullptr);
    EXPECT_TRUE(user.Unexpected().empty());
    e->PridatClick(nullptr);
    t->FieldByName("Prijmeni")->SetAsString("První");
    e->OKClick(nullptr);
    EXPECT_EQ(StoredColumn(Folder("VlDb Data/TelSez.DB"), "Prijmeni"), std::vector<std::string>{"První"});
}

TEST_F(ContactWindows, AreaCodesSearchByTownOrCodeWhileChecked)
{
    Owned<TAreaCodesWindow> w(NewForm<TAreaCodesWindow>(Application()));
    TTable* t = w->Table();
    ASSERT_TRUE(t->Active());
    EXPECT_FALSE(w->Hledat->Enabled());
    EXPECT_FALSE(w->Edit1->Enabled());
    EXPECT_TRUE(w->RadioButton1->Checked());
    // The magnifier beside "Hledat" follows it.
    auto* picture = dynamic_cast<TImage*>(w->FindComponent("ImgHledat"));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->Picture()->Width(), 20);
    EXPECT_EQ(picture->Parent(), w->Hledat->Parent());
    EXPECT_GE(picture->Left(), w->Hledat->Left() + w->Hledat->Width());
    EXPECT_FALSE(picture->Enabled());
    w->CheckBox1->SetChecked(true);
    EXPECT_TRUE(w->Hledat->Enabled());
    EXPECT_TRUE(picture->Enabled());
    struct Case {
        bool code;
        const char* text;
        std::vector<std::string> towns;
    };
    // Towns are listed in the order they were added, not alphabetically. "PÍ" shows that case is
    // ignored. "Ces" does not find "České Budějovice", so C and Č are different letters here. Code
    // cases match the start of Predvolba: "03" finds "0362" and "038".
    const Case cases[] = {
        {false, "p", {"Praha", "Plzeň", "Písek"}},
        {false, "PÍ", {"Písek"}},
        {false, "čes", {"České Budějovice"}},
        {false, "Ces", {}},
        {false, "'", {}},
        {true, "0", {"Praha", "Brno", "Plzeň", "Písek", "České Budějovice"}},
        {true, "03", {"Písek", "České Budějovice"}},
        {true, "*", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        (c.code ? w->RadioButton2 : w->RadioButton1)->SetChecked(true);
        w->Edit1->SetText(c.text);
        w->Hledat->Click();
        EXPECT_EQ(ShownColumn(t, "Mesto"), c.towns);
    }
    w->CheckBox1->SetChecked(false);
    EXPECT_FALSE(w->Hledat->Enabled());
    EXPECT_FALSE(picture->Enabled());
    // Unchecking the box drops the search and shows all five codes again.
    EXPECT_EQ(t->RecordCount(), 5);
    w.reset();
    EXPECT_FALSE(DataModule19->Table1->Active());
}

TEST_F(ContactWindows, AddressBookSearchesAndItsEditorAddsAndDeletes)
{
    Owned<TAdresy> w(NewForm<TAdresy>(Application()));
    w->FormActivate(w.get());
    TTable* t = w->Table1;
    ASSERT_TRUE(t->Active());
    // Šťastný's first name is "novák". The same text can then find a different person depending on
    // which column is searched.
    AddRows(t, {{{"Prijmeni", "Nováková"}, {"Jmeno", "Eva"}, {"Mesto", "Brno"}, {"Poznámka", "sestřenice"}},
                {{"Prijmeni", "Evanová"}, {"Jmeno", "Šárka"}, {"PSC", "60200"}},
                {{"Prijmeni", "Šťastný"}, {"Jmeno", "novák"}}});
    EXPECT_TRUE(w->RadioButton2->Checked()); // "Příjmení"
    EXPECT_FALSE(w->Hledat->Enabled());
    w->Vyp->SetStateOn(true);
    EXPECT_TRUE(w->Hledat->Enabled());
    w->Edit1->SetText("NOV");
    w->Hledat->Click();
    EXPECT_EQ(ShownColumn(t, "Prijmeni"), std::vector<std::string>{"Nováková"});
    w->RadioButton1->SetChecked(true); // "Jméno"
    // The text is still "NOV", now searched in the first names, so only Šťastný is found.
    w->Hledat->Click();
    EXPECT_EQ(ShownColumn(t, "Prijmeni"), std::vector<std::string>{"Šťastný"});
    w->Edit1->SetText("š");
    // "š" finds the first name Šárka, not Šťastný, whose first name does not start with š.
    w->Hledat->Click();
    EXPECT_EQ(ShownColumn(t, "Prijmeni"), std::vector<std::string>{"Evanová"});
    w->Vyp->SetStateOn(false);
    EXPECT_EQ(t->RecordCount(), 3);

    const std::string file = Folder("VlDb Data/Adresy.db");
    {
        Owned<TFrmEditAdres> e(NewForm<TFrmEditAdres>(w.get()));
        e->SetDataSet(t);
        e->PridatClick(nullptr);
        t->FieldByName("Prijmeni")->SetAsString("Malá");
        t->FieldByName("Poznámka")->SetAsString("nová");
        // The three rows already added plus Malá make 4 stored rows.
        e->UlozitClick(nullptr);
        EXPECT_EQ(StoredColumn(file, "Poznámka").size(), 4u);

        // Two answers are queued: "Ne" for the first SmazatClick and "Ano" for the second. The
        // first delete must leave 4 rows, and the second must leave 3.
        t->Locate("Prijmeni", {"Evanová"});
        TScriptedUser user;
        user.ClickButton(ToolsTexts::DeleteCaption, "Ne");
        user.ClickButton(ToolsTexts::DeleteCaption, "Ano");
        e->SmazatClick(nullptr);
        EXPECT_EQ(StoredColumn(file, "Prijmeni").size(), 4u);
        e->SmazatClick(nullptr);
        EXPECT_TRUE(user.Done());
        const auto names = StoredColumn(file, "Prijmeni");
        EXPECT_EQ(std::count(names.begin(), names.end(), "Evanová"), 0);
        EXPECT_EQ(names.size(), 3u);

        // This edit stays unposted. Destroying the editor at the end of the scope has to post it,
        // as the check after the scope expects.
        t->First();
        t->Edit();
        t->FieldByName("Ulice")->SetAsString("Dlouhá 5");
    }
    EXPECT_EQ(StoredValue(file, "Prijmeni", ShownColumn(t, "Prijmeni")[0], "Ulice"), "Dlouhá 5");
    w.reset();
}

// Both editors with the mouse and the keyboard: a note typed into the shown record, a click on "Přidat" and a
// name typed at once go into the new record's first field; in a changed field Esc gives back what the field held
// and a second Esc closes the window, which posts what stays.
TEST_F(ContactWindows, EditorsFromTheMouseAndKeyboard)
{
    Owned<TAdresy> book(NewForm<TAdresy>(Application()));
    book->FormActivate(book.get());
    AddRows(book->Table1, {{{"Prijmeni", "Nováková"}, {"Jmeno", "Eva"}}});
    book->Table1->First();
    struct Case {
        const char* caption;
        std::function<TContactEditor*()> open;
        const char* note; // the note field's edit
        const char* second; // the field after the first one
        std::string file;
        const char* firstField; // the stored field of the first edit
        const char* noteField; // the stored field of the note
        const char* secondField; // the stored field of the second edit
        TDataSet* table;
    };
    const Case cases[] = {
        {"Upravení/Přidání telefonního záznamu", [] { return NewForm<TPhoneBookEditor>(Application()); }, "DBMemo1",
         "DBEdit2", Folder("VlDb Data/TelSez.DB"), "Prijmeni", "Poznamka", "Predvolba", DataModule14->Table1},
        {"Editor Adres",
         [&] {
             auto* e = NewForm<TFrmEditAdres>(book.get());
             e->SetDataSet(book->Table1);
             return e;
         },
         "DBEdit6", "DBEdit2", Folder("VlDb Data/Adresy.db"), "Jmeno", "Poznámka", "Prijmeni", book->Table1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        bool openAfterFirstEsc = false;
        std::string afterFirstEsc;
        // The first field of the current record is taken before the editor opens. It is the key
        // that later finds that record in the file.
        const std::string shown = c.table->FieldByName(c.firstField)->AsString();
        TContactEditor* e = c.open();
        TScriptedUser user;
        // The action runs when a window with the caption appears inside ShowModal. Everything
        // after that uses the real mouse and keyboard against the modal editor.
        user.Act(c.caption, [&](TCustomForm* f) {
            ASSERT_TRUE(BringForward(f->Handle()));
            // Clicks the middle of the named control with the real mouse, then pumps for 200 ms so
            // the click is handled before the next keys.
            auto click = [&](const char* Name) {
                auto* control = dynamic_cast<TControl*>(f->FindComponent(Name));
                ASSERT_NE(control, nullptr) << Name;
                const TPoint p = control->ClientToScreen(Point(control->Width() / 2, control->Height() / 2));
                RealClick({p.X, p.Y});
                PumpUntil([] { return false; }, 200);
            };
            // The note goes into the record that was shown. Pressing "Pridat" must post it before
            // starting the new record, whose first field receives the typed name.
            click(c.note);
            TypeKeys("soused");
            click("Pridat");
            TypeKeys("Horák Jiří");
            PressKeys({VK_TAB});
            TypeKeys("321");
            // The first Esc must only undo "321" in the second field, which was empty in the new
            // record. The editor must stay open.
            PressKeys({VK_ESCAPE});
            openAfterFirstEsc = f->ModalResult() == mrNone && f->Visible();
            afterFirstEsc = dynamic_cast<TDBEdit*>(f->FindComponent(c.second))->Text();
            PressKeys({VK_ESCAPE});
            if (f->ModalResult() == mrNone) {
                ADD_FAILURE() << "the second Esc left the editor open";
                // Forces the modal loop to end, so that a failing case does not hang the test.
                f->SetModalResult(mrCancel);
            }
        });
        e->ShowModal();
        e->Free();
        EXPECT_TRUE(user.Done());
        EXPECT_TRUE(user.Unexpected().empty());
        EXPECT_TRUE(openAfterFirstEsc);
        EXPECT_EQ(afterFirstEsc, "");
        // The note is stored on the original record. The new Horák Jiří record keeps an empty
        // second field and an empty note, and it was stored exactly once.
        EXPECT_EQ(StoredValue(c.file, c.firstField, shown, c.noteField), "soused");
        EXPECT_EQ(StoredValue(c.file, c.firstField, "Horák Jiří", c.secondField), "");
        EXPECT_EQ(StoredValue(c.file, c.firstField, "Horák Jiří", c.noteField), "");
        const auto firsts = StoredColumn(c.file, c.firstField);
        EXPECT_EQ(std::count(firsts.begin(), firsts.end(), "Horák Jiří"), 1);
    }
    book.reset();
}

TEST_F(ContactWindows, AMissingTableFailsCreationWithTheEnginesMessage)
{
    DataModule14->Table1->Close();
    std::filesystem::remove(folder_.Path() / "VlDb Data" / "TelSez.DB");
    std::filesystem::remove(folder_.Path() / "VlDb Data" / "Adresy.db");
    // The form count is taken so the test can check that the failed construction leaves no
    // half-built window behind.
    const int forms = Screen()->FormCount();
    std::string message;
    try {
        NewForm<TPhoneBookWindow>(Application());
    } catch (const Exception& e) {
        message = e.Message();
    }
    EXPECT_NE(message.find("TelSez.DB"), std::string::npos) << message;
    EXPECT_EQ(Screen()->FormCount(), forms);
    // The failure must not leave the shared telephone book table filtered.
    EXPECT_FALSE(DataModule14->Table1->Filtered());

    // The address book opens its table when it becomes active: told once, and the window closes.
    Owned<TAdresy> w(NewForm<TAdresy>(Application()));
    message.clear();
    try {
        // Creating the address book still succeeds; the missing file only fails here, when the
        // table opens.
        w->FormActivate(w.get());
    } catch (const Exception& e) {
        message = e.Message();
    }
    EXPECT_NE(message.find("Adresy.db"), std::string::npos) << message;
    EXPECT_FALSE(w->Table1->Active());
    // A second activation must not report the missing file again.
    EXPECT_NO_THROW(w->FormActivate(w.get()));
}

} // namespace
