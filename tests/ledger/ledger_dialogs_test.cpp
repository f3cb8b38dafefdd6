// The ledger window's dialogs over a real ledger of a working folder made by the installer: delete question,
// supplement editor, hidden amount, default supplement and replace, and the search step with its dialog.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "controls/lx/lx_num_edit.h"
#include "controls/lx/lx_placement.h"
#include "controls/misc/gauge95.h"
#include "controls/zkv/check_buttons.h"
#include "controls/zkv/db_label.h"
#include "controls/zkv/ini_entry.h"
#include "controls/zkv/label.h"
#include "ledger/ledger_dialogs.h"
#include "ledger/ledger_module.h"
#include "ledger/ledger_search.h"
#include "platform/classes/registry.h"
#include "platform/controls/application.h"
#include "platform/controls/stdctrls.h"
#include "platform/controls/testing.h"
#include "platform/db/dbctrls.h"
#include "platform/db/fields.h"
#include "platform/db/table.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/winapi.h"
#include "tests/support/gui_test_support.h"
#include "tests/support/real_keys.h"
#include "tests/support/working_folder.h"

namespace {

// One row to write into the ledger; every field but the text has an empty or zero default, so a
// case names only what it needs, and an empty datum leaves the Datum field unset.
struct Row {
    std::string text;
    std::string doplnek = "";
    double castka = 0;
    std::string datum = "";
    double cena = 0;
};

// Types Text into a control as the user would, character by character.
void Type(TWinControl* Control, const std::string& Text)
{
    // Selecting the whole text first makes the typed characters replace what the control held
    // instead of adding to it; each character then goes as a WM_CHAR with a repeat count of one.
    SendMessageW(Control->Handle(), EM_SETSEL, 0, -1);
    for (wchar_t c : Utf8ToUtf16(Text))
        SendMessageW(Control->Handle(), WM_CHAR, c, 1);
}

void CloseBox(TCustomForm* Form)
{
    // The close command is queued rather than sent, so it reaches the form through its message
    // loop as a click on the title bar's close box does.
    PostMessageW(Form->Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
}

// Finds a named component and casts it to T; a missing name or another type records a non-fatal
// failure naming the part, and the caller gets nullptr while the test goes on.
template <class T>
T* Part(TCustomForm* Form, const char* Name)
{
    auto* c = dynamic_cast<T*>(Form->FindComponent(Name));
    EXPECT_NE(c, nullptr) << Name;
    return c;
}

class LedgerDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The module is made before each test and published through the global DataModule2 for the
        // code under test; TearDown frees it and clears the global again.
        module_ = new TLedgerDataModule(nullptr);
        module_->AfterConstruction();
        DataModule2 = module_;
    }
    void TearDown() override
    {
        module_->Free();
        DataModule2 = nullptr;
        // Puts the cursor back so an hourglass left by one test does not carry into the next.
        Screen()->SetCursor(crDefault);
    }

    // Replaces the rows of "Unor.db" and opens it in the module, on its first row.
    void Open(const std::vector<Row>& Rows)
    {
        // A separate table on the same file rewrites the rows and is closed before the module
        // opens the file, so only the module's table holds it when the dialogs run; "DATA\\" is
        // relative and resolves inside the scratch working folder.
        TTable t(nullptr);
        t.SetDatabaseName("DATA\\");
        t.SetTableName("Unor.db");
        t.Open();
        // Deleting moves on to the next row, so the loop ends once the table has no rows left.
        while (!t.IsEmpty())
            t.Delete();
        for (const Row& r : Rows) {
            t.Append();
            t.FieldByName("Text 80")->SetAsString(r.text);
            t.FieldByName("Text 2 100")->SetAsString(r.doplnek);
            t.FieldByName("Castka")->SetAsFloat(r.castka);
            t.FieldByName("Cena")->SetAsFloat(r.cena);
            if (!r.datum.empty())
                t.FieldByName("Datum")->SetAsString(r.datum);
            t.Post();
        }
        t.Close();
        // Soubor opens the rewritten file in the module's Table1, which the dialogs then work on.
        module_->Soubor("Unor.db");
        Table()->First();
    }
    TTable* Table() const { return module_->Table1; }
    // One field of every row as the file holds it now.
    std::vector<std::string> Stored(const char* Field)
    {
        // Closing and reopening rereads the file, so the values are what was stored, not what a
        // buffer holds; the table is left on its first row.
        TTable* t = Table();
        t->Close();
        t->Open();
        std::vector<std::string> v;
        for (t->First(); !t->Eof(); t->Next())
            v.push_back(t->FieldByName(Field)->AsString());
        t->First();
        return v;
    }
    std::vector<double> StoredFloat(const char* Field)
    {
        TTable* t = Table();
        t->Close();
        t->Open();
        std::vector<double> v;
        for (t->First(); !t->Eof(); t->Next())
            v.push_back(t->FieldByName(Field)->AsFloat());
        t->First();
        return v;
    }
    // Row counts steps from the first row: GoTo(1) lands on the second row, whose RecNo is 2.
    void GoTo(int Row)
    {
        Table()->First();
        for (int i = 0; i < Row; ++i)
            Table()->Next();
    }

    // Members are built in this order and torn down in reverse, so the Czech number format
    // (decimal comma, as in "-30,00") holds for the whole test and the folder outlives everything
    // else.
    TScratchWorkingFolder work_{"kasomat-ledger-dialogs"};
    ScopedFormatSettings czech_{CzechFormatSettings()};
    TLedgerDataModule* module_ = nullptr;
};

TEST_F(LedgerDialogs, DeleteQuestion)
{
    const std::string caption = "Otázka";
    // Builds a step that presses key k on the question's focused control, or on the form itself
    // when no control has the focus.
    auto key = [&](WORD k) {
        return [&caption, k](TScriptedUser& u) {
            u.Act(caption, [k](TCustomForm* f) { SimulateKey(f->ActiveControl() ? f->ActiveControl() : f, k); });
        };
    };
    auto click = [&](const char* button) {
        return [&caption, button](TScriptedUser& u) { u.ClickButton(caption, button); };
    };
    struct Case {
        const char* answer;
        std::function<void(TScriptedUser&)> act;
        bool hook; // the ledger window's delete given
        bool yes;
        std::vector<std::string> left;
    };
    // With a hook given the dialog still answers yes, but all three rows stay: the deletion is
    // left to the hook, which here only counts its call.
    const Case cases[] = {
        {"Ano", click("Ano"), false, true, {"první", "třetí"}},
        {"Ne", click("Ne"), false, false, {"první", "druhý", "třetí"}},
        {"Enter", key(VK_RETURN), false, true, {"první", "třetí"}},
        {"Esc", key(VK_ESCAPE), false, false, {"první", "druhý", "třetí"}},
        {"Ano through the window's delete", click("Ano"), true, true, {"první", "druhý", "třetí"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        // The dates tell the rows apart in the dialog; GoTo(1) makes "druhý" current, so the
        // question must show 14.2.2025 and a yes removes that row.
        Open({{"první", "", 0, "1.2.2025"}, {"druhý", "", 0, "14.2.2025"}, {"třetí", "", 0, "28.2.2025"}});
        GoTo(1);
        std::string shownDate;
        int hookCalls = 0;
        TScriptedUser user;
        // This step reads the shown date before the case's answer step, since the scripted steps
        // run in the order they were added.
        user.Act(caption, [&](TCustomForm* f) {
            if (auto* d = Part<TZKVDBLabel>(f, "DBText1"))
                shownDate = d->Caption();
        });
        c.act(user);
        // A case without a hook passes nullptr, which gives an empty std::function.
        const bool deleted = ShowDotazMazani(c.hook ? std::function<void()>([&] { ++hookCalls; }) : nullptr);
        EXPECT_TRUE(user.Done());
        EXPECT_TRUE(user.Unexpected().empty());
        EXPECT_EQ(shownDate, "14.2.2025");
        EXPECT_EQ(deleted, c.yes);
        EXPECT_EQ(hookCalls, c.hook ? 1 : 0);
        EXPECT_EQ(Stored("Text 80"), c.left);
    }
}

TEST_F(LedgerDialogs, SupplementEditorPostsOnOkAndDropsOtherwise)
{
    struct Case {
        const char* how;
        std::function<void(TScriptedUser&)> close;
        std::string stored;
    };
    const std::string caption = "Změna názvu";
    const Case cases[] = {
        {"OK", [&](TScriptedUser& u) { u.ClickButton(caption, "OK"); }, "nový doplněk"},
        {"Storno", [&](TScriptedUser& u) { u.ClickButton(caption, "Storno"); }, "starý"},
        {"close box", [&](TScriptedUser& u) { u.Act(caption, CloseBox); }, "starý"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // The row starts with the supplement "starý" and the data-aware edit is typed into; only
        // OK keeps "nový doplněk", Storno and the close box must leave "starý".
        Open({{"řádek", "starý"}});
        TScriptedUser user;
        user.Act(caption, [](TCustomForm* f) { Type(Part<TDBEdit>(f, "DBEdit1"), "nový doplněk"); });
        c.close(user);
        ShowZmenaMesice();
        EXPECT_TRUE(user.Done());
        EXPECT_TRUE(user.Unexpected().empty());
        EXPECT_EQ(Table()->State(), dsBrowse); // nothing left pending for a later post
        EXPECT_EQ(Stored("Text 2 100"), std::vector<std::string>{c.stored});
    }
}

TEST_F(LedgerDialogs, HiddenAmount)
{
    const std::string caption = "Skrytá částka k položce";
    struct Case {
        const char* how;
        bool editingBefore; // the row's information text was being changed when the dialog opened
        std::function<void(TScriptedUser&)> close;
        double cena;
        std::string memo;
        int hook;
    };
    const Case cases[] = {
        {"OK", false, [&](TScriptedUser& u) { u.ClickButton(caption, "OK"); }, 250.5, "tajná útrata", 1},
        {"Storno", false, [&](TScriptedUser& u) { u.ClickButton(caption, "Storno"); }, -30, "", 0},
        {"close box", false, [&](TScriptedUser& u) { u.Act(caption, CloseBox); }, -30, "", 0},
        {"Storno while the row is edited", true, [&](TScriptedUser& u) { u.ClickButton(caption, "Storno"); }, -30, "",
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // Castka 100 and Cena -30: the dialog starts at -30,00, and after typing 250,5 it shows
        // 250,50 Kč hidden and 350,50 Kč in all (100 + 250,50).
        Open({{"nákup", "", 100, "3.2.2025", -30}});
        // The row is put into edit with a changed text before the dialog opens, so a cancel has to
        // drop only the dialog's own changes.
        if (c.editingBefore) {
            Table()->Edit();
            Table()->FieldByName("Text 80")->SetAsString("nákup v sobotu");
        }
        std::string shownHidden, shownSum, startValue;
        int hook = 0;
        TScriptedUser user;
        user.Act(caption, [&](TCustomForm* f) {
            auto* x = Part<TCustomNumEdit>(f, "CastkaX");
            startValue = FormatFloat("0.00", x->Value());
            // Focus goes to the number edit first so it takes the keystrokes as it would from the
            // user.
            x->SetFocus();
            Type(x, "250,5");
            Type(Part<TDBMemo>(f, "SktTxt"), "tajná útrata");
            // The labels are read after typing, so they must already follow the typed value before
            // the dialog is closed.
            shownHidden = Part<TZKVLabel>(f, "SkrCstTxt")->Caption();
            shownSum = Part<TZKVLabel>(f, "Vysledek")->Caption();
        });
        c.close(user);
        // The hook counts calls; the cases expect one only when the dialog closes with OK.
        ShowFrmSkrCst([&] { ++hook; });
        EXPECT_TRUE(user.Done());
        EXPECT_TRUE(user.Unexpected().empty());
        EXPECT_EQ(startValue, "-30,00");
        EXPECT_EQ(shownHidden, "250,50 Kč");
        EXPECT_EQ(shownSum, "350,50 Kč");
        EXPECT_EQ(hook, c.hook);
        if (c.editingBefore) {
            // The row's own pending change is the ledger window's: it stays, only the dialog's part goes.
            EXPECT_EQ(Table()->State(), dsEdit);
            EXPECT_EQ(Table()->FieldByName("Text 80")->AsString(), "nákup v sobotu");
            EXPECT_EQ(Table()->FieldByName("Memo Polozka 10")->AsString(), "");
            // Posting the kept text change returns the table to browse before the stored values
            // are read.
            Table()->Post();
        }
        EXPECT_EQ(Table()->State(), dsBrowse);
        // After a cancel or a close the stored hidden amount is still the -30 written by Open.
        EXPECT_EQ(StoredFloat("Cena"), std::vector<double>{c.cena});
        EXPECT_EQ(Stored("Memo Polozka 10"), std::vector<std::string>{c.memo});
    }
}

// The hidden amount stays on the right whether the edit has the focus (after the calculator, while typing) or
// not: the number does not jump from one side to the other.
TEST_F(LedgerDialogs, HiddenAmountStaysRightAlignedWhileEdited)
{
    // Cena 55 makes the typed "55" the same text as the starting value, so both pictures show the
    // same number.
    Open({{"nákup", "", 100, "3.2.2025", 55}});
    const std::string caption = "Skrytá částka k položce";
    int focusedInk = -1, restingInk = -1, width = 0;
    // The rightmost column of dark text in the edit's picture, left of its calculator button.
    auto rightmostInk = [](TCustomNumEdit* e) {
        // Scans every column left of the button, with two pixels skipped at top and bottom for the
        // border, and keeps the last column with a dark pixel (luma below 100); -1 means no ink at
        // all.
        Snapshot shot(e);
        int last = -1;
        for (int x = 0; x < e->ClientWidth() - e->ButtonWidth(); ++x)
            for (int y = 2; y < e->ClientHeight() - 2; ++y)
                if (Luma(shot.At(x, y)) < 100)
                    last = std::max(last, x);
        return last;
    };
    TScriptedUser user;
    user.Act(caption,
             [&](TCustomForm* f) {
                 auto* x = Part<TCustomNumEdit>(f, "CastkaX");
                 width = x->ClientWidth();
                 // Moving the focus to the memo pictures the edit at rest; the focus then returns
                 // to it for typing.
                 Part<TWinControl>(f, "SktTxt")->SetFocus();
                 restingInk = rightmostInk(x);
                 x->SetFocus();
                 Type(x, "55");
                 focusedInk = rightmostInk(x);
             })
        .ClickButton(caption, "Storno");
    ShowFrmSkrCst();
    EXPECT_TRUE(user.Done());
    // Both pictures must end right of the edit's middle and within 4 pixels of each other.
    EXPECT_GT(restingInk, width / 2);
    EXPECT_GT(focusedInk, width / 2);
    EXPECT_LE(std::abs(focusedInk - restingInk), 4);
}

TEST_F(LedgerDialogs, ReplaceOnlyExactSupplements)
{
    struct Case {
        const char* from;
        const char* to;
        std::vector<std::string> after;
        int changed;
    };
    // The values differ from "A" by case, by length, by a leading blank and by being empty: "A" to
    // "B" changes only the two exact "A" rows, so 2; "" to "doplněk" fills the one empty row; the
    // same text on both sides changes nothing and reports 0.
    const std::vector<std::string> before = {"A", "a", "AB", "A", "", " A"};
    const Case cases[] = {
        {"A", "B", {"B", "a", "AB", "B", "", " A"}, 2},
        {"", "doplněk", {"A", "a", "AB", "A", "doplněk", " A"}, 1},
        {"A", "A", before, 0},
        {"x", "B", before, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
        std::vector<Row> rows;
        for (const std::string& s : before)
            rows.push_back({"řádek", s});
        Open(rows);
        // The replace starts from the fourth row, and the table must still end on the first.
        GoTo(3);
        EXPECT_EQ(NahraditDoplnek(Table(), c.from, c.to), c.changed);
        EXPECT_EQ(Table()->RecNo(), 1); // back on the first row
        EXPECT_EQ(Stored("Text 2 100"), c.after);
    }
}

TEST_F(LedgerDialogs, DefaultSupplementDialogAndItsReplace)
{
    // The entry sits on the settings file of the scratch folder; the text is written into SetUziv1
    // and the entry set back to Nastaveni, so the test can see the dialog restore that section.
    TZKVINIEntry settings(nullptr);
    settings.SetFilename((work_.Path() / "Kasomat.ini").string());
    settings.SetSection("Nastaveni");
    settings.SetSection("SetUziv1");
    settings.WriteString("TextDop", "hotově");
    settings.SetSection("Nastaveni");
    // Of the supplements "A" and "AB" only the first is an exact "A", so the replace gives "B" and
    // "AB".
    Open({{"a", "A"}, {"b", "AB"}});

    // Storno writes nothing; the replace dialog opened from it replaces.
    std::string shown;
    TScriptedUser user;
    const std::string caption = "Nastavení Automatického vložení do doplňku";
    const std::string replace = "Nahradit text doplňku jiným";
    // The typed "kartou" is followed by the replace dialog changing A to B, then Storno on the
    // outer dialog: the replace is already stored, the typed text is not.
    user.Act(caption,
             [&](TCustomForm* f) {
                 shown = Part<TEdit>(f, "TextDop")->Text();
                 Type(Part<TEdit>(f, "TextDop"), "kartou");
             })
        .ClickButton(caption, "Nahradit")
        .Act(replace,
             [](TCustomForm* f) {
                 Type(Part<TEdit>(f, "Z"), "A");
                 Type(Part<TEdit>(f, "Na"), "B");
             })
        .ClickButton(replace, "Nahradit")
        .ClickButton(caption, "Storno");
    // The second argument picks the settings section the dialog reads and writes.
    ShowFrmAutDop(&settings, "SetUziv1");
    EXPECT_TRUE(user.Done());
    EXPECT_TRUE(user.Unexpected().empty());
    EXPECT_EQ(shown, "hotově");
    EXPECT_EQ(settings.Section(), "Nastaveni"); // the entry's own section back
    settings.SetSection("SetUziv1");
    EXPECT_EQ(settings.ReadString("TextDop"), "hotově");
    EXPECT_EQ(Stored("Text 2 100"), (std::vector<std::string>{"B", "AB"}));

    // OK writes the text into the ledger kind's section.
    TScriptedUser ok;
    ok.Act(caption, [](TCustomForm* f) { Type(Part<TEdit>(f, "TextDop"), "kartou"); }).ClickButton(caption, "OK");
    // OK writes "kartou" into SetMesice only; SetUziv1 keeps "hotově".
    ShowFrmAutDop(&settings, "SetMesice");
    EXPECT_TRUE(ok.Done());
    settings.SetSection("SetMesice");
    EXPECT_EQ(settings.ReadString("TextDop"), "kartou");
    settings.SetSection("SetUziv1");
    EXPECT_EQ(settings.ReadString("TextDop"), "hotově");
}

// The explanation of the default supplement dialog keeps clear of the window's edges, and its lines of each other
// and of the edit below them.
TEST_F(LedgerDialogs, DefaultSupplementDialogKeepsItsTextInside)
{
    TZKVINIEntry settings(nullptr);
    settings.SetFilename((work_.Path() / "Kasomat.ini").string());
    settings.SetSection("Nastaveni");
    const std::string caption = "Nastavení Automatického vložení do doplňku";
    TScriptedUser user;
    user.Act(caption,
             [&](TCustomForm* f) {
                 std::vector<TControl*> stack;
                 // In this order each control keeps 8 pixels from the left, right and top of the
                 // client area and starts at or below the bottom of the one before; the bottom
                 // edge is not checked.
                 for (const char* name : {"Label1", "Label2", "TextDop"}) {
                     SCOPED_TRACE(name);
                     auto* c = Part<TControl>(f, name);
                     EXPECT_GE(c->Left(), 8);
                     EXPECT_LE(c->Left() + c->Width(), f->ClientWidth() - 8);
                     EXPECT_GE(c->Top(), 8);
                     if (!stack.empty())
                         EXPECT_LE(stack.back()->Top() + stack.back()->Height(), c->Top());
                     stack.push_back(c);
                 }
             })
        .ClickButton(caption, "Storno");
    ShowFrmAutDop(&settings, "SetMesice");
    EXPECT_TRUE(user.Done());
}

class LedgerSearch : public LedgerDialogs {
protected:
    void SetUp() override
    {
        LedgerDialogs::SetUp();
        // "záloha" stands in rows 2 and 4 in either case; the amounts 1500, -2500,5, 120 and -800
        // serve the amount cases.
        Open({{"Nákup Kc", "Čištění", 1500, "1.5.2025"},
              {"ČEZ záloha", "elektřina", -2500.5, "2.5.2025"},
              {"kino", "", 120, "12.5.2025"},
              {"Záloha plyn", "teplo", -800, "20.5.2025"}});
    }
};

TEST_F(LedgerSearch, FindsAsShownWithoutCaseOrAccentTrouble)
{
    struct Case {
        const char* field;
        const char* text;
        int found; // row number 1.., 0 none
    };
    const Case cases[] = {
        {"Text 80", "kc", 1}, // case
        {"Text 80", "čez", 2}, // accented lower case finds upper case
        {"Text 80", "ZÁLOHA", 2},       {"Text 2 100", "čIš", 1}, {"Text 2 100", "teplo", 4},
        {"Castka", "2 500,50 kč", 2}, // the amount as shown, blank for the thousands
        {"Castka", "-800", 4},          {"Castka", "1500", 1}, // a number, however it is written
        {"Castka", "2500.5", 2},        {"Castka", "800 Kč", 4},  {"Castka", "+800", 0}, // a sign must agree
        {"Castka", "250", 0}, // a number is the whole amount, not a part of its digits
        {"Datum", "12.5.2025", 3},      {"Text 80", "xyz", 0},    {"Text 80", "", 0}, // an empty text finds nothing
        {"Text 2 100", "elektrina", 0}, // letters differ without their accents
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " \"" + c.text + "\"");
        // Each case starts on the first row with a new search; a miss leaves the table on row 1.
        Table()->First();
        TLedgerSearch search;
        EXPECT_EQ(search.Find(Table(), c.field, c.text), c.found != 0);
        EXPECT_EQ(Table()->RecNo(), c.found ? c.found : 1);
    }
}

TEST_F(LedgerSearch, StartContinuesAfterTheHitAndBeginsAgainAfterTheEnd)
{
    TGauge95 gauge(nullptr);
    TLedgerSearch search;
    GoTo(1); // the first search starts at the current row
    // Hits on rows 2 and 4, then a miss that puts the table back on row 1, after which the same
    // search finds row 2 again; the gauge's maximum is the four rows every time.
    const int expected[] = {2, 4, 0, 2, 4};
    for (int n : expected) {
        SCOPED_TRACE(n);
        EXPECT_EQ(search.Find(Table(), "Text 80", "záloha", &gauge), n != 0);
        EXPECT_EQ(Table()->RecNo(), n ? n : 1);
        EXPECT_EQ(gauge.MaxValue(), 4);
    }
    // After the end the next search starts with the first row again, so a hit there is not skipped.
    TLedgerSearch again;
    Table()->First();
    // "nákup" is only in row 1: found, then missed at the end, then found again because the next
    // search starts with the first row itself.
    for (int n : {1, 0, 1}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(again.Find(Table(), "Text 80", "nákup"), n != 0);
        EXPECT_EQ(Table()->RecNo(), 1);
    }
    // From row 2 the walk passed rows 3 and 4 to the second hit: two steps of the gauge.
    GoTo(1);
    // Reset makes the same search start again from the current row, here row 2.
    search.Reset();
    search.Find(Table(), "Text 80", "záloha", &gauge);
    search.Find(Table(), "Text 80", "záloha", &gauge);
    // The second Find walked from row 2 over rows 3 and 4, so the gauge stands at 2.
    EXPECT_EQ(gauge.Progress(), 2);
}

TEST(LedgerSearchRules, AmountTextsTable)
{
    struct Case {
        const char* text;
        bool number;
        double value;
        bool sign;
    };
    // Blanks and no-break spaces may separate thousands, "Kč" may follow in any case with or
    // without a blank, and sign is true only when a sign is written; both separators together, a
    // word or an inner minus is no number.
    const Case cases[] = {
        {"4200", true, 4200, false},
        {"4 200,00 Kč", true, 4200, false},
        {"4\u00A0200,00\u00A0Kč", true, 4200, false},
        {"-890.5", true, -890.5, true},
        {"+12,5kč", true, 12.5, true},
        {"1.234,5", false, 0, false}, // one decimal separator only
        {"sto korun", false, 0, false},
        {"Kč", false, 0, false},
        {"", false, 0, false},
        {"12-5", false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        double value = 0;
        bool sign = false;
        EXPECT_EQ(SearchAmount(c.text, value, sign), c.number);
        if (c.number) {
            EXPECT_DOUBLE_EQ(value, c.value);
            EXPECT_EQ(sign, c.sign);
        }
    }
    const double expense = -4200;
    // An unsigned 4200 matches the expense -4200, a written minus must agree with it, and a text
    // that is no number is compared with the shown text, as it is when no amount is given.
    EXPECT_TRUE(SearchMatchesText("-4 200,00 Kč", &expense, "4200"));
    EXPECT_TRUE(SearchMatchesText("-4 200,00 Kč", &expense, "-4 200"));
    EXPECT_FALSE(SearchMatchesText("-4 200,00 Kč", &expense, "4201"));
    EXPECT_TRUE(SearchMatchesText("-4 200,00 Kč", &expense, "kč")); // no number: the text as shown
    EXPECT_TRUE(SearchMatchesText("Záloha 4200", nullptr, "4200")); // not an amount field: the text
}

TEST_F(LedgerSearch, DialogSaysInCzechWhenNothingIsFound)
{
    const std::string caption = "Hledání";
    int found = 0;
    TScriptedUser user;
    // Amount "1 500 Kč" finds row 1, the next Start finds no other and says so, then the text
    // "xyz" finds nothing, and an empty text asks for one.
    user.Act(caption,
             [&](TCustomForm* f) {
                 Part<TZKVRadiobutton>(f, "RBCastka")->SetChecked(true);
                 Type(Part<TEdit>(f, "Edit1"), "1 500 Kč");
             })
        .ClickButton(caption, "Start")
        .Act(caption, [&](TCustomForm*) { found = Table()->RecNo(); })
        .ClickButton(caption, "Start")
        .AnswerMessageBox("se už nenašel", IDOK)
        .Act(caption,
             [&](TCustomForm* f) {
                 Part<TZKVRadiobutton>(f, "RBText")->SetChecked(true);
                 Type(Part<TEdit>(f, "Edit1"), "xyz");
             })
        .ClickButton(caption, "Start")
        .AnswerMessageBox("nenašel", IDOK)
        .Act(caption, [&](TCustomForm* f) { Part<TEdit>(f, "Edit1")->SetText(""); })
        .ClickButton(caption, "Start")
        .AnswerMessageBox("Napište", IDOK)
        .ClickButton(caption, "Storno");
    ShowFrmHledani();
    EXPECT_TRUE(user.Done());
    EXPECT_TRUE(user.Unexpected().empty()) << (user.Unexpected().empty() ? "" : user.Unexpected().front());
    EXPECT_EQ(found, 1);
    std::vector<std::string> texts;
    // Every message box carries the search dialog's caption.
    for (const auto& [boxCaption, text] : user.MessageBoxes()) {
        EXPECT_EQ(boxCaption, caption);
        texts.push_back(text);
    }
    EXPECT_EQ(texts, (std::vector<std::string>{
                         "Další výskyt „1 500 Kč“ se už nenašel. Příští hledání začne od první položky.",
                         "Hledaný text „xyz“ se v této databázi nenašel.", "Napište, co se má hledat."}));
}

// A search whose text was changed after a hit is another search: it starts from the first row again, so a row
// before the last hit is found (typed and started from the keyboard, as the user does it).
TEST_F(LedgerSearch, AChangedTextSearchesFromTheTop)
{
    const std::string caption = "Hledání";
    std::vector<int> rows;
    TScriptedUser user;
    user.Act(caption, [&](TCustomForm* f) {
        // Real input needs the dialog in front; the click lands near the amount choice's left
        // edge, and the messages are pumped until the limit runs out, since the condition never
        // holds.
        ASSERT_TRUE(BringForward(f->Handle()));
        auto* amount = Part<TZKVRadiobutton>(f, "RBCastka");
        const TPoint p = amount->ClientToScreen(Point(8, amount->Height() / 2));
        RealClick({p.X, p.Y});
        PumpUntil([] { return false; }, 200);
        Part<TEdit>(f, "Edit1")->SetFocus();
        // "-800" finds row 4; four backspaces erase those four characters and "1500" then finds
        // row 1, which lies before the last hit.
        TypeKeys("-800");
        PressKeys({VK_RETURN});
        rows.push_back(Table()->RecNo());
        for (int i = 0; i < 4; ++i)
            PressKeys({VK_BACK});
        TypeKeys("1500");
        PressKeys({VK_RETURN});
        rows.push_back(Table()->RecNo());
        PressKeys({VK_ESCAPE});
    });
    ShowFrmHledani();
    EXPECT_TRUE(user.Done());
    EXPECT_TRUE(user.Unexpected().empty());
    // The streamed message is evaluated only when the check fails, so front() is reached only when
    // a box was shown.
    EXPECT_TRUE(user.MessageBoxes().empty()) << user.MessageBoxes().front().second;
    EXPECT_EQ(rows, (std::vector<int>{4, 1}));
}

TEST_F(LedgerSearch, DialogSearchesTheCheckedField)
{
    const std::string caption = "Hledání";
    int afterAmount = 0, afterText = 0;
    TScriptedUser user;
    // With the amount chosen "120,00" finds row 3; with the text chosen "plyn" finds row 4.
    user.Act(caption,
             [&](TCustomForm* f) {
                 Part<TZKVRadiobutton>(f, "RBCastka")->SetChecked(true);
                 Type(Part<TEdit>(f, "Edit1"), "120,00");
             })
        .ClickButton(caption, "Start")
        .Act(caption,
             [&](TCustomForm* f) {
                 afterAmount = Table()->RecNo();
                 Part<TZKVRadiobutton>(f, "RBText")->SetChecked(true);
                 Type(Part<TEdit>(f, "Edit1"), "plyn");
             })
        .ClickButton(caption, "Start")
        .Act(caption, [&](TCustomForm*) { afterText = Table()->RecNo(); })
        .ClickButton(caption, "Storno");
    ShowFrmHledani();
    EXPECT_TRUE(user.Done());
    EXPECT_TRUE(user.Unexpected().empty());
    EXPECT_EQ(afterAmount, 3);
    EXPECT_EQ(afterText, 4);
}

// The choices lie on the dialog's own background, not on grey boxes, and read as radio buttons: a whole outline,
// a dot only in the checked one.
TEST_F(LedgerSearch, ChoicesShowTheDialogBehindThemAndAWholeMark)
{
    const std::string caption = "Hledání";
    TScriptedUser user;
    user.Act(caption,
             [&](TCustomForm* f) {
                 Snapshot behind(f, true);
                 for (const char* name : {"RBDatum", "RBText", "RBDoplnek", "RBCastka"}) {
                     SCOPED_TRACE(name);
                     auto* rb = Part<TZKVRadiobutton>(f, name);
                     Snapshot shot(rb);
                     // The corners lie beyond the mark and the caption.
                     for (const TPoint& p : {Point(rb->Width() - 2, 1), Point(rb->Width() - 2, rb->Height() - 2)})
                         EXPECT_EQ(shot.At(p.X, p.Y), behind.At(rb->Left() + p.X, rb->Top() + p.Y));
                     // An empty string from RadioMarkFault means the outline and the dot are as
                     // the choice's checked state needs.
                     EXPECT_EQ(RadioMarkFault(shot, rb->Height(), rb->Checked()), "");
                 }
             })
        .ClickButton(caption, "Storno");
    ShowFrmHledani();
    EXPECT_TRUE(user.Done());
}

// The search and hidden-amount dialogs come back where the user moved them, closed by either button.
TEST_F(LedgerDialogs, DialogsReopenWhereTheyWereLeft)
{
    struct Case {
        const char* caption;
        const char* className;
        std::function<void()> open;
        const char* closeButton;
    };
    const Case cases[] = {
        {"Hledání", "TFrmHledani", [] { ShowFrmHledani(); }, "Storno"},
        {"Skrytá částka k položce", "TFrmSkrCst", [] { ShowFrmSkrCst(nullptr); }, "Storno"},
        {"Skrytá částka k položce", "TFrmSkrCst", [] { ShowFrmSkrCst(nullptr); }, "OK"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.className) + " " + c.closeButton);
        // The place is kept under a key per form class; it is deleted before the case so the first
        // show starts from the default place, and again after it.
        const std::string key = "\\Software\\" + TFormPlacement::ProgramName() + "\\" + c.className;
        TRegistry().DeleteKey(key);
        Open({{"nákup", "", 100, "3.2.2025", -30}});
        TPoint first{}, again{};
        TScriptedUser user;
        user.Act(c.caption,
                 [&](TCustomForm* f) {
                     first = {f->Left(), f->Top()};
                     // The dialog is moved to 37,53 and closed with the case's button; the second
                     // showing, always closed with Storno, must come back there.
                     f->SetBounds(37, 53, f->Width(), f->Height());
                 })
            .ClickButton(c.caption, c.closeButton);
        c.open();
        TScriptedUser reopened;
        reopened.Act(c.caption,
                     [&](TCustomForm* f) {
                         again = {f->Left(), f->Top()};
                     })
            .ClickButton(c.caption, "Storno");
        c.open();
        EXPECT_TRUE(user.Done() && reopened.Done());
        EXPECT_TRUE(user.Unexpected().empty() && reopened.Unexpected().empty());
        EXPECT_NE(first.X, 37); // first shown centred
        EXPECT_EQ(again.X, 37);
        EXPECT_EQ(again.Y, 53);
        TRegistry().DeleteKey(key);
    }
}

} // namespace
