// The meter reading windows over a working folder made by the installer: consumption, the start-reading copy,
// the fixed twelve rows, and the previous year's tables.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "controls/lx/lx_gradient_caption.h"
#include "controls/zkv/button.h"
#include "platform/controls/application.h"
#include "platform/controls/stdctrls.h"
#include "platform/controls/testing.h"
#include "platform/db/dbgrids.h"
#include "platform/db/fields.h"
#include "platform/db/table.h"
#include "platform/paradox/paradox_table.h"
#include "platform/rtl/clock.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/winapi.h"
#include "tests/support/real_keys.h"
#include "tests/support/working_folder.h"
#include "tools/meter_windows.h"

namespace {

using Reading = std::optional<double>;

// Each test gets its own scratch working folder with fresh tables. Row and Write open the table
// files directly, apart from the windows' TTable objects, so a test can plant readings before a
// window opens and check what actually reached the disk after it is freed.
class MeterWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The folder is made anew in each SetUp and removed by the reset in TearDown, so no test
        // sees another test's readings.
        scratch_.emplace("kasomat-meters");
        folder_ = scratch_->Path();
    }
    void TearDown() override { scratch_.reset(); }

    // A row of a table file as stored: start, end, consumption (nullopt: empty).
    struct Stored {
        Reading start, end, use;
        bool operator==(const Stored&) const = default;
    };
    // Indexes are 0-based: Row(rel, 0) is the record that TTable::SetRecNo(1) shows, which is why
    // the tests pair SetRecNo(row + 1) with Row(..., row). A null field comes back as nullopt, so
    // an empty reading can be told apart from 0.
    Stored Row(const std::string& rel, int index)
    {
        TParadoxTable t((folder_ / rel).string());
        const TParadoxRecord r = t.ReadRecord(index);
        auto value = [&](const char* name) -> Reading {
            const TParadoxValue& v = r[t.FieldIndex(name)];
            return v.IsNull() ? Reading() : Reading(v.AsFloat());
        };
        return {value("Pocatek"), value("Konec"), value("Spotreba")};
    }
    // The record is read first so that fields other than the three readings, such as Mesic, keep
    // their stored values. A nullopt member writes an empty value, not zero.
    void Write(const std::string& rel, int index, const Stored& s)
    {
        TParadoxTable t((folder_ / rel).string());
        TParadoxRecord r = t.ReadRecord(index);
        auto put = [&](const char* name, Reading v) {
            r[t.FieldIndex(name)] = v ? TParadoxValue::Float(*v) : TParadoxValue();
        };
        put("Pocatek", s.start);
        put("Konec", s.end);
        put("Spotreba", s.use);
        t.Update(index, r);
    }
    int RowCount(const std::string& rel) { return TParadoxTable((folder_ / rel).string()).RecordCount(); }

    // nullopt clears the field instead of storing 0, so the "empty" cases really leave the reading
    // blank in the window.
    static void Set(TField* f, Reading v)
    {
        if (v)
            f->SetAsFloat(*v);
        else
            f->Clear();
    }

    std::optional<TScratchWorkingFolder> scratch_; // the current folder while a test runs
    std::filesystem::path folder_;
    // Czech format settings apply for the fixture's whole life, so text typed into the grid is
    // parsed with a decimal comma: "1200,5" below becomes 1200.5.
    ScopedFormatSettings czech_{CzechFormatSettings()};
};

// For each window, the test checks the caption, then each table in order: the file name, the Data
// folder, that it is already open, twelve rows, and a read-only month field whose first row is
// "Leden".
TEST_F(MeterWindows, FormDataNamesTheTablesAndUnits)
{
    struct Case {
        std::function<TMeterWindow*()> make;
        const char* caption;
        std::vector<std::string> files;
        const char* unit;
    };
    const Case cases[] = {
        {[] { return NewForm<TSpotrebaVody>(Application()); },
         "Evidence spotřeby vody",
         {"SPVodaT.db", "SPVodaS.db"},
         "m3"},
        {[] { return NewForm<TSpotrebaElektriny>(Application()); },
         "Evidence spotřeby Elektřiny",
         {"SPElektr.db"},
         "KWh"},
        {[] { return NewForm<TSpotrebaPlynu>(Application()); }, "Evidence spotřeby Plynu", {"SPPlyn.db"}, "m3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        TMeterWindow* w = c.make();
        EXPECT_EQ(w->Caption(), c.caption);
        ASSERT_EQ(w->Tables().size(), c.files.size());
        for (size_t i = 0; i < c.files.size(); ++i) {
            TTable* t = w->Tables()[i];
            EXPECT_EQ(t->TableName(), c.files[i]);
            EXPECT_EQ(t->DatabaseName(), "Data\\");
            EXPECT_TRUE(t->Active());
            EXPECT_EQ(t->RecordCount(), 12);
            EXPECT_EQ(t->FieldByName("Mesic")->AsString(), "Leden");
            EXPECT_TRUE(t->FieldByName("Mesic")->ReadOnly());
            t->Edit();
            t->FieldByName("Konec")->SetAsFloat(1234.6);
            t->Post();
            // Consumption is shown rounded to whole units with the window's unit. A row with start
            // 0 and end 1234.6 shows "1235 m3" or "1235 KWh".
            EXPECT_EQ(t->FieldByName("Spotreba")->DisplayText(), std::string("1235 ") + c.unit);
            // Grids are named DBGrid1, DBGrid2 in the same order as Tables().
            auto* grid = dynamic_cast<TDBGrid*>(w->FindComponent("DBGrid" + std::to_string(i + 1)));
            ASSERT_NE(grid, nullptr);
            EXPECT_EQ(grid->Columns()->Count(), 4);
        }
        // Each window is freed inside the loop, so the next case builds a new one from the form
        // data.
        w->Free();
    }
}

TEST_F(MeterWindows, ConsumptionIsStoredWhenTheRowIsLeft)
{
    struct Case {
        const char* name;
        Reading start, end;
        Stored stored;
        const char* shown;
    };
    // Consumption is never negative: an end below the start stores 0. Empty readings are stored as
    // 0. 29.75 is stored exactly but shown as "30 m3", and 0.2 is shown as "0 m3".
    const Case cases[] = {
        {"rising", 100, 130, {100, 130, 30}, "30 m3"},
        {"end below start", 130, 100, {130, 100, 0}, "0 m3"},
        {"both empty", {}, {}, {0, 0, 0}, "0 m3"},
        {"empty start", {}, 42, {0, 42, 42}, "42 m3"},
        {"empty end", 42, {}, {42, 0, 0}, "0 m3"},
        {"decimals", 100.5, 130.25, {100.5, 130.25, 29.75}, "30 m3"},
        {"small decimals", 0.1, 0.3, {0.1, 0.3, 0.2}, "0 m3"},
    };
    TSpotrebaVody* w = NewForm<TSpotrebaVody>(Application());
    TTable* t = w->Tables()[1]; // cold water
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // RecNo is 1-based, so case n edits the file's record n-1. Each case uses its own row, so
        // earlier cases cannot disturb it.
        t->SetRecNo(row + 1);
        t->Edit();
        Set(t->FieldByName("Pocatek"), c.start);
        Set(t->FieldByName("Konec"), c.end);
        t->Next(); // leaving the row posts it
        EXPECT_EQ(Row("Data/SPVodaS.db", row), c.stored);
        // The test moves back to the row to read what the grid would show for it.
        t->SetRecNo(row + 1);
        EXPECT_EQ(t->FieldByName("Spotreba")->DisplayText(), c.shown);
        ++row;
    }
    EXPECT_EQ(Row("Data/SPVodaT.db", 0), (Stored{0, 0, 0})) << "the hot water table is untouched";
    w->Free();
}

// The last row edited is posted with its consumption by OK and by closing the window.
TEST_F(MeterWindows, OkAndClosingPostTheLastRowWithItsConsumption)
{
    // Both iterations write row 11 of the same file. Their different readings prove that the
    // second check sees the second window's write, not what is left from the first.
    for (bool ok : {true, false}) {
        SCOPED_TRACE(ok ? "OK" : "closed");
        TSpotrebaPlynu* w = NewForm<TSpotrebaPlynu>(Application());
        TTable* t = w->Tables()[0];
        t->Last();
        t->Edit();
        t->FieldByName("Pocatek")->SetAsFloat(ok ? 500 : 700);
        t->FieldByName("Konec")->SetAsFloat(ok ? 512 : 725);
        if (ok)
            w->OKClick(nullptr);
        // In the closed case nothing but Free runs, so freeing the window alone must post the
        // pending edit.
        w->Free();
        EXPECT_EQ(Row("Data/SPPlyn.db", 11), ok ? (Stored{500, 512, 12}) : (Stored{700, 725, 25}));
    }
}

// As the user does it: readings typed into the grid's last row, then "OK ".
TEST_F(MeterWindows, ReadingsTypedIntoTheGridAndOk)
{
    TSpotrebaElektriny* w = NewForm<TSpotrebaElektriny>(Application());
    // The window is shown and the grid focused so that the WM_CHAR messages go to the grid's
    // in-place editor.
    w->Show();
    TTable* t = w->Tables()[0];
    auto* grid = static_cast<TDBGrid*>(w->FindComponent("DBGrid1"));
    grid->SetFocus();
    t->Last();
    // Column 1 takes the start reading and column 2 the end reading. The characters go to whatever
    // window has focus, which is the editor the grid opens.
    auto type = [&](int column, const char* text) {
        grid->SetSelectedIndex(column);
        for (const char* c = text; *c; ++c)
            SendMessageW(GetFocus(), WM_CHAR, static_cast<WPARAM>(*c), 0);
    };
    type(1, "1200,5");
    SimulateKey(grid, VK_RETURN);
    type(2, "1310");
    // 1310 - 1200.5 = 109.5 is the consumption expected once OK hides the window and Free releases
    // it.
    static_cast<TZKVButton*>(w->FindComponent("OK"))->Click();
    EXPECT_FALSE(w->Visible());
    w->Free();
    EXPECT_EQ(Row("Data/SPElektr.db", 11), (Stored{1200.5, 1310, 109.5}));
}

// A reading that is no number is refused once, in Czech, and the row stays as typed with nothing written.
TEST_F(MeterWindows, ABadReadingIsRefusedOnceInCzech)
{
    TSpotrebaElektriny* w = NewForm<TSpotrebaElektriny>(Application());
    w->Show();
    TTable* t = w->Tables()[0];
    auto* grid = static_cast<TDBGrid*>(w->FindComponent("DBGrid1"));
    grid->SetFocus();
    t->Last();
    // The stored row is captured before typing, so the check at the end proves nothing was
    // written.
    const Stored before = Row("Data/SPElektr.db", 11);
    grid->SetSelectedIndex(1);
    for (const char* c = "sto"; *c; ++c)
        SendMessageW(GetFocus(), WM_CHAR, static_cast<WPARAM>(*c), 0);
    TScriptedUser user;
    user.AnswerMessageBox("není platné číslo", IDOK);
    // Moving up tries to leave the row, which makes the typed text be converted. The scripted
    // answer closes the one box that this raises.
    SimulateKey(TWinControl::FindControl(GetFocus()), VK_UP);
    EXPECT_TRUE(user.Done());
    ASSERT_EQ(user.MessageBoxes().size(), 1u);
    EXPECT_EQ(user.MessageBoxes()[0].second, "„sto“ není platné číslo.");
    EXPECT_EQ(t->State(), dsEdit);
    ASSERT_NE(grid->InplaceEditor(), nullptr);
    EXPECT_EQ(grid->InplaceEditor()->Text(), "sto");
    // Cancel drops the bad edit; otherwise Free would try to post it again.
    t->Cancel();
    w->Free();
    EXPECT_EQ(Row("Data/SPElektr.db", 11), before);
}

// A row whose readings are missing or whose consumption does not match them is put right when it is left.
TEST_F(MeterWindows, ARowLeftWithoutItsConsumptionIsPutRight)
{
    // Three rows are planted: all empty, consumption 99 that disagrees with 25 - 10, and a correct
    // 15. The window only moves through them and never calls Edit.
    Write("Data/SPElektr.db", 0, {{}, {}, {}});
    Write("Data/SPElektr.db", 1, {10, 25, 99});
    Write("Data/SPElektr.db", 2, {10, 25, 15});
    TSpotrebaElektriny* w = NewForm<TSpotrebaElektriny>(Application());
    TTable* t = w->Tables()[0];
    t->Next();
    t->Next();
    t->Next();
    w->Free();
    EXPECT_EQ(Row("Data/SPElektr.db", 0), (Stored{0, 0, 0}));
    EXPECT_EQ(Row("Data/SPElektr.db", 1), (Stored{10, 25, 15}));
    EXPECT_EQ(Row("Data/SPElektr.db", 2), (Stored{10, 25, 15}));
}

TEST_F(MeterWindows, VlozPocatecniStavCopiesThePreviousEndReading)
{
    // Row i gets start 100i, end 100i + 50 + i and consumption 50 + i: row 1 is {100, 151, 51},
    // row 2 is {200, 252, 52} and row 3 is {300, 353, 53}.
    for (int i = 0; i < 4; ++i)
        Write("Data/SPVodaT.db", i, {100.0 * i, 100.0 * i + 50 + i, 50.0 + i});
    TSpotrebaVody* w = NewForm<TSpotrebaVody>(Application());
    TTable* hot = w->Tables()[0];
    TTable* cold = w->Tables()[1];

    // Third row: its start becomes the second row's end, and the consumption follows.
    hot->SetRecNo(3);
    // The handler takes its table from the sender: Vloz1 works on hot water. Record 3 is row 2, so
    // its start becomes row 1's end, 151, and its consumption becomes 252 - 151 = 101. The cursor
    // stays on record 3.
    w->VlozClick(w->FindComponent("Vloz1"));
    EXPECT_EQ(hot->RecNo(), 3);
    EXPECT_EQ(Row("Data/SPVodaT.db", 2), (Stored{151, 252, 101}));
    EXPECT_EQ(Row("Data/SPVodaT.db", 1), (Stored{100, 151, 51}));

    // A pending edit of the previous row's end is posted first and then copied.
    hot->SetRecNo(3);
    hot->Edit();
    hot->FieldByName("Pocatek")->SetAsFloat(0);
    // Prior leaves row 2 and posts its start of 0. Next then posts row 1's end of 180, so the copy
    // gives 252 - 180 = 72.
    hot->Prior();
    hot->Edit();
    hot->FieldByName("Konec")->SetAsFloat(180);
    hot->Next();
    w->VlozClick(w->FindComponent("Vloz1"));
    EXPECT_EQ(Row("Data/SPVodaT.db", 2), (Stored{180, 252, 72}));

    // First row: no previous month, nothing changes (the second row neither).
    hot->First();
    w->VlozClick(w->FindComponent("Vloz1"));
    EXPECT_EQ(hot->RecNo(), 1);
    EXPECT_EQ(Row("Data/SPVodaT.db", 0), (Stored{0, 50, 50}));
    // Row 1 still holds the earlier edit, {100, 180, 80}, which shows the first-row case touched
    // no other row.
    EXPECT_EQ(Row("Data/SPVodaT.db", 1), (Stored{100, 180, 80}));

    // The cold water button works on its own table only.
    cold->SetRecNo(2);
    // Vloz2 acts on the cold table's second record. Hot row 3 keeping its planted {300, 353, 53}
    // shows the hot table was not touched.
    w->VlozClick(w->FindComponent("Vloz2"));
    EXPECT_EQ(Row("Data/SPVodaT.db", 3), (Stored{300, 353, 53}));
    w->Free();
}

TEST_F(MeterWindows, RowsAreNeitherAddedNorDeleted)
{
    TSpotrebaVody* w = NewForm<TSpotrebaVody>(Application());
    w->Show();
    TTable* t = w->Tables()[0];
    auto* grid = static_cast<TDBGrid*>(w->FindComponent("DBGrid1"));
    grid->SetFocus();

    // Three insert refusals and one delete refusal are scripted. Done fails if any of them was not
    // shown, and Unexpected lists any other message box.
    TScriptedUser user;
    for (int i = 0; i < 3; ++i)
        user.AnswerMessageBox(TMeterWindow::InsertRefused, IDOK);
    user.AnswerMessageBox(TMeterWindow::DeleteRefused, IDOK);

    // A refused insert or delete ends in EAbort once the box is answered, so nothing is added or
    // removed.
    EXPECT_THROW(t->Insert(), EAbort);
    SimulateKey(grid, VK_INSERT);
    t->Last();
    SimulateKey(grid, VK_DOWN); // past the last row the grid would append
    SimulateKey(grid, VK_DELETE, {ssCtrl});
    EXPECT_THROW(t->Delete(), EAbort);

    EXPECT_TRUE(user.Done()) << user.StepsLeft() << " message boxes not shown";
    for (const auto& u : user.Unexpected())
        ADD_FAILURE() << u;
    // After the refusals the table is back in browse mode, with twelve rows in the window and
    // twelve in the file after Free.
    EXPECT_EQ(t->State(), dsBrowse);
    EXPECT_EQ(t->RecordCount(), 12);
    w->Free();
    EXPECT_EQ(RowCount("Data/SPVodaT.db"), 12);
}

TEST_F(MeterWindows, AMissingTableFailsCreationWithTheEnginesMessage)
{
    std::filesystem::remove(folder_ / "Data" / "SPPlyn.db");
    // The form count is taken first so the test can check that the failed creation left no
    // half-built form on the screen.
    const int forms = Screen()->FormCount();
    std::string message;
    try {
        NewForm<TSpotrebaPlynu>(Application());
    } catch (const Exception& e) {
        message = e.Message();
    }
    // If creation does not throw, message stays empty and this check fails.
    EXPECT_NE(message.find("SPPlyn.db"), std::string::npos) << message;
    EXPECT_EQ(Screen()->FormCount(), forms);
}

// The meter windows from the keyboard: Enter that the grid does not keep takes "OK " (the default), which keeps
// the reading typed; Esc cancels a reading being typed and then closes the window as "OK " does.
TEST_F(MeterWindows, EnterTakesOkAndEscClosesTheWindow)
{
    struct Case {
        const char* caption;
        std::function<TForm*()> open;
        const char* file;
        // Each key is pressed on its own after the optional typing.
        std::vector<WORD> keys; // after a reading typed into the first row's start, or nothing typed
        bool typed;
        // Water keeps its typed 130 after two Enters, because the grid keeps the first and OK
        // takes the second. Gas types 130, but two Esc presses cancel it and close the window, so
        // the start reading is unchanged.
        Reading start; // the first row's start reading afterwards; none: as it was
    };
    const Case cases[] = {
        {"Evidence spotřeby vody",
         [] { return NewForm<TSpotrebaVody>(Application()); },
         "Data/SPVodaT.db",
         {VK_RETURN, VK_RETURN},
         true,
         130},
        {"Evidence spotřeby Elektřiny",
         [] { return NewForm<TSpotrebaElektriny>(Application()); },
         "Data/SPElektr.db",
         {VK_ESCAPE},
         false,
         Reading()},
        {"Evidence spotřeby Plynu",
         [] { return NewForm<TSpotrebaPlynu>(Application()); },
         "Data/SPPlyn.db",
         {VK_ESCAPE, VK_ESCAPE},
         true,
         Reading()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        // The start reading is read from the file before the window opens. This is the expected
        // value for the cases that must leave it unchanged.
        const Reading before = Row(c.file, 0).start;
        TForm* w = c.open();
        TScriptedUser user;
        // The action runs once a window with this caption is showing during ShowModal.
        // BringForward makes real key presses reach it.
        user.Act(c.caption, [&](TCustomForm* f) {
            ASSERT_TRUE(BringForward(f->Handle()));
            if (c.typed) {
                // Right moves from the month column to the start reading before "130" is typed.
                PressKeys({VK_RIGHT});
                TypeKeys("130");
            }
            for (WORD key : c.keys)
                PressKeys({key});
            // If the keys did not close the window, it is cancelled here so ShowModal returns and
            // the loop cannot hang.
            if (f->ModalResult() == mrNone) {
                ADD_FAILURE() << "the keys left the window open";
                f->SetModalResult(mrCancel);
            }
        });
        w->ShowModal();
        w->Free();
        EXPECT_TRUE(user.Done());
        EXPECT_TRUE(user.Unexpected().empty());
        EXPECT_EQ(Row(c.file, 0).start, c.start ? c.start : before);
    }
}

TEST_F(MeterWindows, LonskyRokSwitchesToThePreviousYearsTables)
{
    // The fixed clock makes the previous year, and so the caption's year suffix, predictable.
    FakeClock clock(EncodeDate(2026, 3, 15));
    ScopedClock installed(clock);
    // Only the previous year's copy under Data01 gets this row, so values read after the switch
    // show which table is open.
    Write("Data/Data01/SPPlyn.db", 0, {1, 2, 1});
    TSpotrebaPlynu* w = NewForm<TSpotrebaPlynu>(Application());
    TTable* t = w->Tables()[0];
    t->Edit();
    t->FieldByName("Konec")->SetAsFloat(20); // pending in this year's table
    // The switch first posts the pending edit to this year's table, then reopens the same TTable
    // from Data\Data01\.
    w->LonskyRok();

    EXPECT_EQ(w->Caption(), "Evidence spotřeby Plynu - 2025");
    auto* gradient = dynamic_cast<TLxGradientCaption*>(w->FindComponent("LxGradientCaption1"));
    ASSERT_NE(gradient, nullptr);
    EXPECT_EQ(gradient->FormCaption(), "Evidence spotřeby Plynu - 2025");
    EXPECT_EQ(t->DatabaseName(), "Data\\Data01\\");
    EXPECT_TRUE(t->Active());
    EXPECT_EQ(Row("Data/SPPlyn.db", 0), (Stored{0, 20, 20})) << "the pending edit went to this year's table";
    EXPECT_EQ(t->FieldByName("Konec")->AsFloat(), 2);

    t->Edit();
    t->FieldByName("Konec")->SetAsFloat(9);
    // OK now posts to last year's table: 9 - 1 = 8. This year's row keeps its {0, 20, 20}.
    w->OKClick(nullptr);
    w->Free();
    EXPECT_EQ(Row("Data/Data01/SPPlyn.db", 0), (Stored{1, 9, 8}));
    EXPECT_EQ(Row("Data/SPPlyn.db", 0), (Stored{0, 20, 20}));
}

} // namespace
