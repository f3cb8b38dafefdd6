// The stock texts editor over "TextData.db" of a working folder made by the installer: insert at the current
// row, delete after the question, and a typed text kept (or an empty one dropped) however the editor closes.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "ledger/stock_texts_module.h"
#include "ledger/stock_texts_window.h"
#include "platform/controls/application.h"
#include "platform/controls/menus.h"
#include "platform/controls/testing.h"
#include "platform/db/fields.h"
#include "platform/db/table.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/winapi.h"
#include "tests/support/gui_test_support.h"
#include "tests/support/real_keys.h"
#include "tests/support/working_folder.h"

namespace {

const std::string kEditor = "Rychlý výpis informačního textu";

// Types into the editor's grid as the user would: the first key opens the cell's editor, which has the focus
// for the keys after it.
void TypeIntoGrid(TCustomForm* Form, const std::string& Text)
{
    const std::wstring keys = Utf8ToUtf16(Text);
    auto* grid = dynamic_cast<TWinControl*>(Form->FindComponent("DBGrid1"));
    ASSERT_NE(grid, nullptr);
    PostMessageW(grid->Handle(), WM_CHAR, keys[0], 1);
    Application()->ProcessMessages();
    for (size_t i = 1; i < keys.size(); ++i)
        SendMessageW(GetFocus(), WM_CHAR, keys[i], 1);
}

// The picture of the open pop-up menu's first item, read from its window once the menu shows, then the menu closed.
HMENU shownMenu = nullptr;
std::vector<std::vector<COLORREF>> firstItem;

void CALLBACK CaptureFirstItemAndEnd(HWND, UINT, UINT_PTR Id, DWORD)
{
    KillTimer(nullptr, Id);
    firstItem.clear();
    if (HWND window = FindWindowW(L"#32768", nullptr)) {
        RECT item{};
        GetMenuItemRect(nullptr, shownMenu, 0, &item);
        MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&item), 2);
        HDC dc = GetDC(window);
        for (int y = item.top; y < item.bottom; ++y) {
            firstItem.emplace_back();
            for (int x = item.left; x < item.right; ++x)
                firstItem.back().push_back(GetPixel(dc, x, y));
        }
        ReleaseDC(window, dc);
    }
    EndMenu();
}

class StockTexts : public ::testing::Test {
protected:
    void SetUp() override { NewForm<TStockTextsModule>(nullptr, &DataModule6); }
    void TearDown() override
    {
        if (DataModule6)
            DataModule6->Free();
        DataModule6 = nullptr;
    }

    void Fill(const std::vector<std::string>& Texts)
    {
        TTable* t = DataModule6->Table1;
        while (!t->IsEmpty())
            t->Delete();
        for (const std::string& s : Texts) {
            t->Append();
            t->FieldByName("Text")->SetAsString(s);
            t->Post();
        }
        t->First();
    }
    // The texts as the file holds them, read through a table of its own.
    std::vector<std::string> Stored()
    {
        TTable t(nullptr);
        t.SetDatabaseName("VlDb Data\\");
        t.SetTableName("TextData.db");
        t.Open();
        std::vector<std::string> v;
        for (t.First(); !t.Eof(); t.Next())
            v.push_back(t.FieldByName("Text")->AsString());
        return v;
    }
    // Shows the editor on row Row (0-based) while User acts on it.
    void RunEditor(int Row, TScriptedUser& User)
    {
        DataModule6->Table1->First();
        for (int i = 0; i < Row; ++i)
            DataModule6->Table1->Next();
        TStockTextsWindow* editor = NewForm<TStockTextsWindow>(nullptr);
        editor->ShowModal();
        EXPECT_EQ(DataModule6->Table1->State(), dsBrowse); // nothing left pending
        editor->Free();
        EXPECT_TRUE(User.Done());
        EXPECT_TRUE(User.Unexpected().empty());
    }

    TScratchWorkingFolder work_{"kasomat-stock-texts"};
};

TEST_F(StockTexts, InsertAtTheRowAndKeepTheTextHoweverTheEditorCloses)
{
    struct Case {
        const char* how;
        std::string typed;
        std::function<void(TScriptedUser&)> close;
        std::vector<std::string> after;
    };
    auto save = [](TScriptedUser& u) { u.ClickButton(kEditor, "Uložit a zavřít"); };
    auto closeBox = [](TScriptedUser& u) {
        u.Act(kEditor, [](TCustomForm* f) { PostMessageW(f->Handle(), WM_SYSCOMMAND, SC_CLOSE, 0); });
    };
    const Case cases[] = {
        {"saved", "Oběd v práci", save, {"Nájem", "Oběd v práci", "Elektřina", "Kino"}},
        {"close box", "Oběd v práci", closeBox, {"Nájem", "Oběd v práci", "Elektřina", "Kino"}},
        {"empty, saved", "", save, {"Nájem", "Elektřina", "Kino"}},
        {"blank, close box", "   ", closeBox, {"Nájem", "Elektřina", "Kino"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        Fill({"Nájem", "Elektřina", "Kino"});
        TScriptedUser user;
        user.ClickButton(kEditor, "Přidat");
        if (!c.typed.empty())
            user.Act(kEditor, [&](TCustomForm* f) { TypeIntoGrid(f, c.typed); });
        c.close(user);
        RunEditor(1, user);
        EXPECT_EQ(Stored(), c.after);
    }
}

// With the mouse on "Přidat" and then the keyboard, as the user adds texts one after another: what is typed goes
// into the new row, also when the row before was still being typed into.
TEST_F(StockTexts, TypingAfterAClickOnPridatFillsTheNewRow)
{
    Fill({"Nájem", "Kino"});
    TScriptedUser user;
    user.Act(kEditor, [](TCustomForm* f) {
        ASSERT_TRUE(BringForward(f->Handle()));
        auto* add = dynamic_cast<TControl*>(f->FindComponent("Pridat"));
        ASSERT_NE(add, nullptr);
        const TPoint p = add->ClientToScreen(Point(add->Width() / 2, add->Height() / 2));
        for (const char* text : {"Plyn", "Voda"}) {
            RealClick({p.X, p.Y});
            PumpUntil([] { return false; }, 200);
            TypeKeys(text);
        }
    });
    user.ClickButton(kEditor, "Uložit a zavřít");
    RunEditor(1, user);
    EXPECT_EQ(Stored(), (std::vector<std::string>{"Nájem", "Voda", "Plyn", "Kino"}));
}

// Esc first drops a text being typed into a new row, as a grid does, and then closes the editor as "Uložit a
// zavřít" does.
TEST_F(StockTexts, EscDropsTheRowBeingTypedAndThenCloses)
{
    Fill({"Nájem", "Kino"});
    bool openAfterFirstEsc = false;
    TScriptedUser user;
    user.Act(kEditor, [&](TCustomForm* f) {
        ASSERT_TRUE(BringForward(f->Handle()));
        static_cast<TStockTextsWindow*>(f)->PridatClick(nullptr);
        TypeKeys("Plyn");
        PressKeys({VK_ESCAPE});
        openAfterFirstEsc = f->ModalResult() == mrNone;
        PressKeys({VK_ESCAPE});
        if (f->ModalResult() == mrNone) {
            ADD_FAILURE() << "the second Esc left the editor open";
            f->SetModalResult(mrCancel);
        }
    });
    RunEditor(1, user);
    EXPECT_TRUE(openAfterFirstEsc);
    EXPECT_EQ(Stored(), (std::vector<std::string>{"Nájem", "Kino"}));
}

TEST_F(StockTexts, DeleteOnlyWhenAnsweredAno)
{
    struct Case {
        const char* answer;
        std::vector<std::string> after;
    };
    const Case cases[] = {{"Ne", {"Nájem", "Elektřina", "Kino"}}, {"Ano", {"Nájem", "Kino"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        Fill({"Nájem", "Elektřina", "Kino"});
        std::string question;
        TScriptedUser user;
        user.ClickButton(kEditor, "Smazat")
            .Act("Smazat ?",
                 [&](TCustomForm* f) {
                     if (auto* text = dynamic_cast<TControl*>(f->FindComponent("text")))
                         question = text->Caption();
                 })
            .ClickButton("Smazat ?", c.answer)
            .ClickButton(kEditor, "Uložit a zavřít");
        RunEditor(1, user);
        EXPECT_EQ(question, "Chcete smazat tuto položku ?");
        EXPECT_EQ(Stored(), c.after);
    }
}

TEST_F(StockTexts, TextLongerThanTheLedgersIsRefused)
{
    Fill({"Nájem"});
    TTable* t = DataModule6->Table1;
    t->Edit();
    const std::string eighty(80, 'x');
    EXPECT_NO_THROW(t->FieldByName("Text")->SetAsString(eighty));
    EXPECT_THROW(t->FieldByName("Text")->SetAsString(eighty + "y"), EDatabaseError);
    EXPECT_THROW(t->FieldByName("Text")->SetAsString(std::string(79, 'x') + "čš"), EDatabaseError); // 81 letters
    t->Post();
    EXPECT_EQ(Stored(), std::vector<std::string>{eighty});
}

} // namespace

namespace {

// The grid's pop-up menu shows each command's key apart from its name ("Smazat" and "Del", not "Smazat Del").
TEST_F(StockTexts, PopUpMenuKeepsTheKeysApartFromTheCommands)
{
    Fill({"nákup"});
    TStockTextsWindow* editor = NewForm<TStockTextsWindow>(nullptr);
    editor->Show();
    auto* menu = dynamic_cast<TPopupMenu*>(editor->FindComponent("PopupMenu1"));
    ASSERT_NE(menu, nullptr);
    shownMenu = menu->Handle();
    SetTimer(nullptr, 0, 300, &CaptureFirstItemAndEnd);
    menu->Popup(300, 300);
    editor->Free();
    ASSERT_FALSE(firstItem.empty()) << "no menu was shown";
    // Columns with ink (text darker than the menu's face), left to right; the widest blank run between the
    // first and the last of them is what separates the name from the key.
    const COLORREF face = firstItem[0][firstItem[0].size() - 2];
    const int width = static_cast<int>(firstItem[0].size());
    std::vector<bool> ink(static_cast<size_t>(width), false);
    for (const auto& row : firstItem)
        for (int x = 0; x < width; ++x)
            if (GetRValue(row[static_cast<size_t>(x)]) + 150 < GetRValue(face))
                ink[static_cast<size_t>(x)] = true;
    int first = -1, last = -1, gap = 0, run = 0;
    for (int x = 0; x < width; ++x) {
        if (!ink[static_cast<size_t>(x)]) {
            ++run;
            continue;
        }
        if (first >= 0)
            gap = std::max(gap, run);
        else
            first = x;
        last = x;
        run = 0;
    }
    ASSERT_GT(last, first);
    EXPECT_GE(gap, 9);
}

} // namespace
