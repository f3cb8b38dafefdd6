// The main window's commands and desktop buttons open the telephone book, the area codes and the address book
// modally, each over its table, and free them when they close.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "controls/zkv/button.h"
#include "platform/controls/application.h"
#include "platform/controls/menus.h"
#include "platform/controls/testing.h"
#include "platform/db/table.h"
#include "shell/main_window.h"
#include "shell/program.h"
#include "tests/support/working_folder.h"
#include "tools/address_book_window.h"
#include "tools/area_codes_window.h"
#include "tools/phone_book_window.h"

namespace {

// Each command is tried through both a menu item and a desktop button. An unchanged FormCount
// afterwards shows the opened window was freed when it closed.
TEST(ContactOpeners, MenuItemsAndDesktopButtonsOpenTheWindows)
{
    TScratchWorkingFolder folder("kasomat-contact-openers");
    Application()->ResetTerminated();
    CreateStartUpModules(nullptr);
    // Its destructor frees the start-up modules on every exit from the test, including a FAIL.
    struct TFree {
        ~TFree() { FreeStartUpModules(); }
    } free;

    struct Case {
        const char* component;
        const char* caption;
        const char* close;
        std::function<bool(TCustomForm*)> open; // the window's table is open while it shows
    };
    // Tells whether the shown window's table is open. Each window type exposes its table
    // differently, and TAdresy exposes it through its Table1 field.
    auto table = [](TCustomForm* f) {
        if (auto* w = dynamic_cast<TPhoneBookWindow*>(f))
            return w->Table()->Active();
        if (auto* w = dynamic_cast<TAreaCodesWindow*>(f))
            return w->Table()->Active();
        if (auto* w = dynamic_cast<TAdresy*>(f))
            return w->Table1->Active();
        return false;
    };
    const Case cases[] = {
        {"Telefonnseznam1", "Databáze telefonního seznamu", "Zavřít ", table},
        {"ZKVButton12", "Databáze telefonního seznamu", "Zavřít ", table},
        {"PedvolbyvR1", "Předvolby telefonních čísel pro Českou Republiku", "Zavřít ", table},
        {"Adresy2", "Adresy", "Zavřít okno ", table},
        {"ZKVButton11", "Adresy", "Zavřít okno ", table},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.component);
        const int forms = Screen()->FormCount();
        bool opened = false;
        TScriptedUser user;
        user.Act(c.caption, [&](TCustomForm* f) { opened = c.open(f); });
        user.ClickButton(c.caption, c.close);
        TComponent* source = Hlavni_Formular->FindComponent(c.component);
        // The component is clicked as whatever type it turns out to be. A name matching neither
        // type ends the test through FAIL.
        if (auto* item = dynamic_cast<TMenuItem*>(source))
            item->Click();
        else if (auto* button = dynamic_cast<TZKVButton*>(source))
            button->Click();
        else
            FAIL() << "no such component";
        EXPECT_TRUE(user.Done());
        for (const auto& u : user.Unexpected())
            ADD_FAILURE() << u;
        EXPECT_TRUE(opened);
        EXPECT_EQ(Screen()->FormCount(), forms);
    }
}

} // namespace
