// The data navigator over a real table: what each button does and in which order the events fire on an open,
// an empty and a closed table, the delete confirmation, the enabled states, the layout, and the repeat of a
// held Next button against a clock stepped by hand.
#include "controls/zkv/zkv_navigator.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/controls/application.h"
#include "platform/controls/forms.h"
#include "platform/controls/testing.h"
#include "platform/db/fields.h"
#include "platform/db/table.h"
#include "platform/paradox/paradox_table.h"
#include "platform/rtl/clock.h"

namespace {

// A clock that moves only when Step is called, starting at 1000 ms; the count is atomic because
// the navigator's repeat timer may read it on another thread while the test steps it.
class SteppedClock : public Clock {
public:
    TDateTime Now() override { return 0; }
    uint32_t TickCount() override { return ticks_.load(); }
    void Step(uint32_t ms) { ticks_ += ms; }

private:
    std::atomic<uint32_t> ticks_{1000};
};

// The predicate never holds, so this always pumps messages for the full ms, which gives anything
// the worker has queued time to run.
void Settle(int ms = 80)
{
    PumpUntil([] { return false; }, ms);
}

// Each test gets a fresh temporary folder and a form that owns the data source and the navigator.
// The table is created per test by MakeTable with no owner, so the fixture deletes it itself.
class NavigatorFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        Application();
        std::random_device rd;
        // A random suffix keeps concurrent or leftover runs from sharing a folder.
        folder_ = std::filesystem::temp_directory_path() / ("kasomat-zkvnav-" + std::to_string(rd()));
        std::filesystem::create_directories(folder_);
        form = new TForm(nullptr);
        form->SetCaption("Navigátor");
        form->SetBounds(40, 40, 400, 120);
        source = new TDataSource(form);
        nav = new TZKVDBNavigator(form);
        nav->SetParent(form);
        nav->SetBounds(0, 0, 240, 25);
        nav->SetDataSource(source);
    }

    void TearDown() override
    {
        // Freeing the form takes the source and navigator it owns; the ownerless table is deleted
        // after, and deleting a null table, when MakeTable was never called, does nothing.
        form->Free();
        delete table;
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing out of TearDown.
        std::filesystem::remove_all(folder_, ec);
    }

    // A table of Rows names, open on its first row (or closed).
    void MakeTable(int Rows, bool Open = true, bool ReadOnly = false)
    {
        const std::string path = (folder_ / "Jmena.db").string();
        // The rows are written through a direct Paradox handle whose block ends before TTable
        // opens the same file.
        TParadoxTable::Create(path, {{"Jmeno", TPxFieldType::Alpha, 30}});
        {
            TParadoxTable t(path);
            for (int i = 1; i <= Rows; ++i) {
                TParadoxRecord r = t.NewRecord();
                r[0] = TParadoxValue::Text("jméno " + std::to_string(i));
                t.Append(r);
            }
        }
        // ReadOnly is set before any Open, and with Open false the source still points at the
        // closed table.
        table = new TTable(nullptr);
        table->SetDatabaseName(folder_.string());
        table->SetTableName("Jmena.db");
        table->SetReadOnly(ReadOnly);
        source->SetDataSet(table);
        if (Open)
            table->Open();
    }

    // Enabled flags of buttons 0 to 9 in enum order, matching the First to Refresh column order
    // used by the expectations below.
    std::vector<bool> EnabledButtons() const
    {
        std::vector<bool> e;
        for (int i = 0; i < 10; ++i)
            e.push_back(nav->Buttons(static_cast<TZKVNavigateBtn>(i))->Enabled());
        return e;
    }

    std::filesystem::path folder_;
    TForm* form = nullptr;
    TDataSource* source = nullptr;
    TZKVDBNavigator* nav = nullptr;
    TTable* table = nullptr;
};

// What the dataset reports while one button acts, between the navigator's two events. The hooks go with the log:
// an event after it is gone (a Cancel before the next case hooks its own log) reaches no dead log.
struct ClickLog {
    std::vector<std::string> entries;
    ClickLog() = default;
    // Not copyable, since the hooked lambdas capture this and a copy would log into a different
    // object.
    ClickLog(const ClickLog&) = delete;
    ClickLog& operator=(const ClickLog&) = delete;
    // Unhooking on destruction means a later event, such as the next case's Cancel, reaches no
    // destroyed log.
    ~ClickLog()
    {
        if (nav_ != nullptr) {
            nav_->BeforeAction = {};
            nav_->OnClick = {};
        }
        if (table_ != nullptr) {
            table_->AfterScroll = {};
            table_->AfterInsert = {};
            table_->AfterDelete = {};
            table_->AfterEdit = {};
            table_->AfterPost = {};
            table_->AfterCancel = {};
        }
    }
    void Hook(TZKVDBNavigator* nav, TTable* table)
    {
        nav_ = nav;
        table_ = table;
        nav->BeforeAction = [this](TObject*, TNavigateBtn b) { entries.push_back("before " + std::to_string(b)); };
        nav->OnClick = [this](TObject*, TNavigateBtn b) { entries.push_back("click " + std::to_string(b)); };
        // With a null table only the navigator's two events are logged, as needed once the table
        // is closed.
        if (!table)
            return;
        // Each call makes one handler that records its event name; the names are string literals,
        // so the pointers stay valid.
        auto note = [this](const char* what) { return [this, what](TDataSet*) { entries.push_back(what); }; };
        table->AfterScroll = note("scroll");
        table->AfterInsert = note("insert");
        table->AfterDelete = note("delete");
        table->AfterEdit = note("edit");
        table->AfterPost = note("post");
        table->AfterCancel = note("cancel");
    }

private:
    TZKVDBNavigator* nav_ = nullptr;
    TTable* table_ = nullptr;
};

TEST_F(NavigatorFixture, EveryButtonOnAnOpenTableActsBetweenBeforeActionAndOnClick)
{
    MakeTable(5);
    // With confirmation off, Delete acts without a modal box.
    nav->SetConfirmDelete(false);
    struct Case {
        TZKVNavigateBtn button;
        bool editFirst; // put the row in edit state before the click
        const char* action; // the dataset's event for the action ("" for none)
        int recNo; // the current row after it (0: not checked)
        int rows;
    };
    // Every case starts on row 3 of 5, so Prior gives 2, Next 4, and Delete leaves 4 rows still at
    // RecNo 3; Insert's row is left unchecked (0).
    const Case cases[] = {
        {nbFirst, false, "scroll", 1, 5}, {nbPrior, false, "scroll", 2, 5},  {nbNext, false, "scroll", 4, 5},
        {nbLast, false, "scroll", 5, 5},  {nbInsert, false, "insert", 0, 5}, {nbDelete, false, "delete", 3, 4},
        {nbEdit, false, "edit", 3, 5},    {nbPost, true, "post", 3, 5},      {nbCancel, true, "cancel", 3, 5},
        {nbRefresh, false, "", 3, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.button));
        // Insert, Edit, Post or Cancel cases can leave the table out of browse state; Cancel
        // discards that before the next case.
        if (table->State() != dsBrowse)
            table->Cancel();
        // Puts back the row that the Delete case removed, so each case sees 5 rows.
        if (table->RecordCount() < 5) {
            table->Append();
            table->FieldByName("Jmeno")->SetAsString("doplněno");
            table->Post();
        }
        table->First();
        table->MoveBy(2); // on the third row
        if (c.editFirst) {
            table->Edit();
            table->FieldByName("Jmeno")->SetAsString("změna");
        }
        ClickLog log;
        log.Hook(nav, table);
        nav->BtnClick(c.button);
        ASSERT_GE(log.entries.size(), 2u);
        EXPECT_EQ(log.entries.front(), "before " + std::to_string(c.button));
        EXPECT_EQ(log.entries.back(), "click " + std::to_string(c.button));
        // The entries between the two navigator events are what the dataset did during the action.
        std::vector<std::string> middle(log.entries.begin() + 1, log.entries.end() - 1);
        if (*c.action)
            EXPECT_NE(std::find(middle.begin(), middle.end(), c.action), middle.end());
        else
            EXPECT_TRUE(middle.empty() || middle == std::vector<std::string>{"scroll"});
        if (c.recNo)
            EXPECT_EQ(table->RecNo(), c.recNo);
        // Row count is checked only in browse state, because after Insert the new row is still
        // pending.
        if (table->State() == dsBrowse)
            EXPECT_EQ(table->RecordCount(), c.rows);
        table->AfterScroll = table->AfterInsert = table->AfterDelete = nullptr;
        table->AfterEdit = table->AfterPost = table->AfterCancel = nullptr;
    }
}

TEST_F(NavigatorFixture, OnAnEmptyTableMovesDoNothingAndOnAClosedOneOnlyOnClickFires)
{
    MakeTable(0);
    for (int i = 0; i < 10; ++i) {
        auto b = static_cast<TZKVNavigateBtn>(i);
        if (b == nbDelete || b == nbPost || b == nbCancel)
            continue; // disabled on an empty table; their actions are covered on the open one
        SCOPED_TRACE(std::to_string(i));
        // An Insert or Edit from the previous iteration leaves the table in that state; it is
        // cancelled first.
        if (table->State() != dsBrowse)
            table->Cancel();
        ClickLog log;
        log.Hook(nav, table);
        nav->BtnClick(b);
        ASSERT_GE(log.entries.size(), 2u);
        EXPECT_EQ(log.entries.front(), "before " + std::to_string(i));
        EXPECT_EQ(log.entries.back(), "click " + std::to_string(i));
        // Nothing is ever posted here, so the empty table stays empty whatever button acted.
        EXPECT_EQ(table->RecordCount(), 0);
    }
    // Discards any pending Insert or Edit from the last iteration before closing.
    table->Cancel();
    table->Close();
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(std::to_string(i));
        ClickLog log;
        log.Hook(nav, nullptr);
        nav->BtnClick(static_cast<TZKVNavigateBtn>(i));
        // On a closed table only OnClick fires: no BeforeAction and no dataset event.
        EXPECT_EQ(log.entries, std::vector<std::string>{"click " + std::to_string(i)});
    }
    EXPECT_FALSE(table->Active());
}

TEST_F(NavigatorFixture, DeleteAsksUnlessConfirmationIsOff)
{
    MakeTable(3);
    const struct {
        const char* name;
        bool confirm;
        TModalResult answer; // mrNone: no box expected
        int rowsAfter;
    } cases[] = {
        {"confirmed with OK", true, mrOk, 2},
        {"cancelled", true, mrCancel, 3},
        {"no confirmation", false, mrNone, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Refills after the previous case deleted a row, so each case deletes from 3.
        while (table->RecordCount() < 3) {
            table->Append();
            table->FieldByName("Jmeno")->SetAsString("doplněno");
            table->Post();
        }
        nav->SetConfirmDelete(c.confirm);
        // For the no-confirmation case nothing is scripted, and the checks below then expect no
        // box to have been shown.
        TScriptedUser user;
        if (c.answer != mrNone)
            user.SetModalResult("Potvrzení", c.answer);
        int clicks = 0;
        nav->OnClick = [&](TObject*, TNavigateBtn) { ++clicks; };
        nav->BtnClick(nbDelete);
        EXPECT_TRUE(user.Done());
        EXPECT_TRUE(user.Unexpected().empty());
        EXPECT_EQ(table->RecordCount(), c.rowsAfter);
        // OnClick fires once whether the delete was confirmed, cancelled or unasked.
        EXPECT_EQ(clicks, 1);
    }
}

TEST_F(NavigatorFixture, EnabledStatesFollowTheTable)
{
    //                               First  Prior  Next   Last   Ins    Del    Edit   Post   Canc   Refr
    const std::vector<bool> atFirst{false, false, true, true, true, true, true, false, false, true};
    // On the last of three rows First and Prior are on and Next and Last off; Post and Cancel are
    // off outside edit state.
    const std::vector<bool> atLast{true, true, false, false, true, true, true, false, false, true};
    const std::vector<bool> editing{false, false, true, true, true, true, false, true, true, true};
    const std::vector<bool> none(10, false);
    MakeTable(3);
    EXPECT_EQ(EnabledButtons(), atFirst);
    table->Last();
    EXPECT_EQ(EnabledButtons(), atLast);
    table->First();
    table->Edit();
    EXPECT_EQ(EnabledButtons(), editing);
    table->Cancel();
    // Disabling the navigator switches every button off, and re-enabling restores the table-driven
    // states.
    nav->SetEnabled(false);
    EXPECT_EQ(EnabledButtons(), none);
    nav->SetEnabled(true);
    EXPECT_EQ(EnabledButtons(), atFirst);
    table->Close();
    EXPECT_EQ(EnabledButtons(), none);
    table->SetReadOnly(true);
    table->Open();
    // Read-only and on the first row, only Next and Last stay enabled.
    EXPECT_EQ(EnabledButtons(),
              (std::vector<bool>{false, false, true, true, false, false, false, false, false, false}));
    table->Close();
    table->SetReadOnly(false);
    // Removing the file makes MakeTable create it anew with zero rows.
    std::filesystem::remove(folder_ / "Jmena.db");
    delete table;
    table = nullptr;
    MakeTable(0);
    // On an empty table only Insert, Edit and Refresh are enabled.
    EXPECT_EQ(EnabledButtons(), (std::vector<bool>{false, false, false, false, true, false, true, false, false, true}));
}

TEST_F(NavigatorFixture, LayoutSpreadsTheRemainderAndHiddenButtonsLeaveRoom)
{
    nav->SetAlign(alTop);
    form->SetClientWidth(245);
    EXPECT_EQ(nav->Width(), 245);
    std::vector<int> widths;
    for (int i = 0; i < 10; ++i)
        widths.push_back(nav->Buttons(static_cast<TZKVNavigateBtn>(i))->Width());
    // 245 / 10 gives 24 with 5 pixels left over, and one extra pixel goes to every second button.
    EXPECT_EQ(widths, (std::vector<int>{24, 25, 24, 25, 24, 25, 24, 25, 24, 25}));
    nav->SetAlign(alNone);
    nav->SetBounds(0, 0, 245, 25);
    // Without alignment the width shrinks to whole buttons: 10 × 24 = 240.
    EXPECT_EQ(nav->Width(), 240); // shrinks to whole buttons
    nav->SetVisibleButtons(TNavButtonSet{nbFirst, nbPrior, nbNext, nbLast});
    // Four visible buttons share 240 as 60 each, so Last, the fourth, starts at 3 × 60 = 180.
    EXPECT_EQ(nav->Buttons(nbLast)->Left(), 180);
    EXPECT_EQ(nav->Buttons(nbLast)->Width(), 60);
    EXPECT_FALSE(nav->Buttons(nbInsert)->Visible());
    EXPECT_GT(nav->Buttons(nbInsert)->Left(), nav->Width());
    nav->SetDirection(kVertical);
    nav->SetBounds(0, 0, 25, 10);
    // Vertical with four visible buttons and at least 20 each gives 80, so Next, the third, starts
    // at 2 × 20 = 40.
    EXPECT_EQ(nav->Height(), 80); // at least 20 a button
    EXPECT_EQ(nav->Buttons(nbNext)->Top(), 40);
    EXPECT_EQ(nav->Buttons(nbNext)->Height(), 20);
}

TEST_F(NavigatorFixture, AHeldNextButtonRepeatsAfter400MsThenEvery100Ms)
{
    SteppedClock clock;
    // Installed before the table and form exist, so the repeat timer reads the stepped clock from
    // the start.
    ScopedClock installed(clock);
    MakeTable(20);
    form->Show();
    Application()->ProcessMessages();
    TZKVNavButton* next = nav->Buttons(nbNext);
    // The centre of Next, in the navigator's client coordinates.
    const LPARAM at = MAKELPARAM(next->Left() + next->Width() / 2, next->Height() / 2);
    SendMessageW(nav->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
    Settle();
    EXPECT_EQ(table->RecNo(), 1); // nothing on the press itself
    // At 399 ms nothing happens; one more millisecond reaches 400 ms and the first repeat moves to
    // row 2.
    clock.Step(399);
    Settle();
    EXPECT_EQ(table->RecNo(), 1);
    clock.Step(1);
    EXPECT_TRUE(PumpUntil([&] { return table->RecNo() == 2; }));
    // Each further 100 ms brings one more step, giving rows 3, 4 and 5.
    for (int row = 3; row <= 5; ++row) {
        Settle();
        clock.Step(100);
        EXPECT_TRUE(PumpUntil([&] { return table->RecNo() == row; })) << row;
    }
    // Off the button no repeat; back on it, repeating goes on.
    SendMessageW(nav->Handle(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(next->Left() + 2, 200));
    Settle();
    clock.Step(100);
    Settle();
    // The 100 ms that passed off the button brought no step.
    EXPECT_EQ(table->RecNo(), 5);
    SendMessageW(nav->Handle(), WM_MOUSEMOVE, MK_LBUTTON, at);
    Settle();
    clock.Step(100);
    EXPECT_TRUE(PumpUntil([&] { return table->RecNo() == 6; }));
    // The release clicks once, and then the repeating stops.
    SendMessageW(nav->Handle(), WM_LBUTTONUP, 0, at);
    Settle();
    // The release's own click takes the table from 6 to 7.
    EXPECT_EQ(table->RecNo(), 7);
    clock.Step(1000);
    Settle();
    EXPECT_EQ(table->RecNo(), 7);
}

TEST_F(NavigatorFixture, ArrowsMoveTheFocusOverVisibleButtonsAndSpaceClicksIt)
{
    MakeTable(5);
    nav->SetTabStop(true);
    // Prior is hidden, so keyboard focus moves over First, Next, Last and Refresh only.
    nav->SetVisibleButtons(TNavButtonSet{nbFirst, nbNext, nbLast, nbRefresh});
    form->Show();
    nav->SetFocus();
    Application()->ProcessMessages();
    std::vector<int> clicked;
    nav->OnClick = [&](TObject*, TNavigateBtn b) { clicked.push_back(b); };
    SimulateKey(nav, VK_LEFT); // already at the first: stays
    EXPECT_EQ(nav->FocusedButton(), nbFirst);
    SimulateKey(nav, VK_RIGHT); // the hidden Prior is passed over
    EXPECT_EQ(nav->FocusedButton(), nbNext);
    SimulateKey(nav, VK_SPACE);
    EXPECT_EQ(table->RecNo(), 2);
    // Four presses from Next would go past Refresh.
    for (int i = 0; i < 4; ++i)
        SimulateKey(nav, VK_RIGHT);
    EXPECT_EQ(nav->FocusedButton(), nbRefresh); // stops at the last visible
    // Back to Last; Space moves to row 5, the last one.
    SimulateKey(nav, VK_LEFT);
    SimulateKey(nav, VK_SPACE);
    EXPECT_EQ(table->RecNo(), 5);
    // A disabled button does not click.
    SimulateKey(nav, VK_SPACE);
    // On the last row Last is disabled, so the second Space adds nothing: only Next and Last
    // clicked.
    EXPECT_EQ(clicked, (std::vector<int>{nbNext, nbLast}));
}

TEST_F(NavigatorFixture, ABackgroundFreedFirstOrLastLeavesNoDanglingPointer)
{
    auto* background = new TZKVBackground(nullptr);
    nav->SetBackground(background);
    EXPECT_EQ(background->Clients(), std::vector<TControl*>{nav});
    // Deleting the background clears the navigator's pointer to it, and the repaint runs with no
    // background.
    delete background;
    EXPECT_EQ(nav->Background(), nullptr);
    form->Show();
    nav->Repaint();

    TZKVBackground kept(nullptr);
    auto* other = new TZKVDBNavigator(form);
    other->SetParent(form);
    other->SetBackground(&kept);
    // Deleting the navigator first removes it from the background's client list.
    delete other;
    EXPECT_TRUE(kept.Clients().empty());
}

TEST_F(NavigatorFixture, HintsReplaceTheDefaultsByPosition)
{
    EXPECT_EQ(nav->Buttons(nbFirst)->Hint(), "First Record");
    EXPECT_EQ(nav->Buttons(nbRefresh)->Hint(), "Refresh Record");
    TStringList hints;
    hints.Add("První");
    // An empty entry keeps Prior's default hint, and the list ends before Last, so Last keeps its
    // default as well.
    hints.Add("");
    hints.Add("Další");
    nav->SetHints(&hints);
    EXPECT_EQ(nav->Buttons(nbFirst)->Hint(), "První");
    EXPECT_EQ(nav->Buttons(nbPrior)->Hint(), "Previous Record");
    EXPECT_EQ(nav->Buttons(nbNext)->Hint(), "Další");
    EXPECT_EQ(nav->Buttons(nbLast)->Hint(), "Last Record");
}

} // namespace
