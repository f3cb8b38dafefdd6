// The ledger window as the program makes it, with the main window's host: each command reaches the program's
// real dialog, HTML writer or tool window.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "ledger/ledger_module.h"
#include "ledger/ledger_window.h"
#include "platform/controls/testing.h"
#include "platform/db/fields.h"
#include "platform/db/table.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/strings.h"
#include "shell/main_window.h"
#include "shell_test_support.h"

namespace {

struct CommandCase {
    const char* name;
    std::function<void(TLedgerWindow*)> run;
    const char* window; // the caption of the window the command opens
    const char* button; // closes it
};

TEST(LedgerWindowHost, EachCommandOpensTheProgramsOwnWindow)
{
    TWorkingFolder folder("ledger-hooks");
    folder.Ini().WriteBool("Scr", false);
    TStarted started;
    DataModule2->Soubor("Leden.db");
    TTable* t = DataModule2->Table1;
    t->Append();
    t->FieldByName("Datum")->SetAsDateTime(EncodeDate(2026, 1, 5));
    t->FieldByName("Text 80")->SetAsString("Nákup <potravin> & drogerie");
    t->FieldByName("Castka")->SetAsFloat(-250);
    t->Post();
    TLedgerWindow* window = NewLedgerWindow(nullptr, Hlavni_Formular->LedgerHost(), 0);
    struct TFree {
        TLedgerWindow* w;
        ~TFree() { w->Free(); }
    } free{window};
    const CommandCase cases[] = {
        {"delete", [](TLedgerWindow* w) { w->SmazatClick(w); }, "Otázka", "Ne"},
        {"search", [](TLedgerWindow* w) { w->BtnHledaniClick(w); }, "Hledání", "Storno"},
        {"supplement", [](TLedgerWindow* w) { w->MesicDblClick(w); }, "Změna názvu", "Storno"},
        {"hidden amount", [](TLedgerWindow* w) { w->SkrytCastkaClick(w); }, "Skrytá částka k položce", "Storno"},
        {"default supplement", [](TLedgerWindow* w) { w->Automatickvkldndoplku1Click(w); },
         "Nastavení Automatického vložení do doplňku", "Storno"},
        {"calculator", [&](TLedgerWindow* w) { w->Kalkulacka1Click(w); }, "Kalkulačka", "Zavřít"},
        {"calendar", [&](TLedgerWindow* w) { w->Kalend1Click(w); }, "Kalendář", "Zavřít "},
        {"phone book", [&](TLedgerWindow* w) { w->Telseznam1Click(w); }, "Databáze telefonního seznamu", "Zavřít "},
    };
    for (const CommandCase& c : cases) {
        SCOPED_TRACE(c.name);
        TScriptedUser user;
        user.ClickButton(c.window, c.button);
        c.run(window);
        EXPECT_TRUE(user.Done());
        for (const std::string& u : user.Unexpected())
            ADD_FAILURE() << "unexpected " << u;
    }
    // "Ne" kept the row.
    EXPECT_EQ(t->RecordCount(), 1);

    // The HTML export goes through the table writer: the row, escaped, between the window's lines.
    const std::string file = folder.Path() + "/leden.html";
    window->ExportHtml(file);
    std::ifstream in(std::filesystem::u8path(file), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // The page is in code page 1250, as its header declares.
    EXPECT_NE(text.str().find(Utf8ToCp1250("Nákup &lt;potravin&gt; &amp; drogerie")), std::string::npos);
    EXPECT_NE(text.str().find("</HTML>"), std::string::npos);
}

} // namespace
