// Menus: shortcut texts, shortcut dispatch from a form's pop-up and main menus, radio groups.
#include "platform/controls/application.h"
#include "platform/controls/forms.h"
#include "platform/controls/menus.h"
#include "platform/controls/testing.h"
#include "test_button.h"

#include <gtest/gtest.h>

namespace {

// Every case is checked in both directions. The last case shows that text puts Shift before Ctrl
// whatever order the set lists them in.
TEST(ShortCutText, TextAndValueRoundTrip)
{
    struct Case {
        TShortCut value;
        const char* text;
    };
    const Case cases[] = {
        {ShortCut('S', {ssCtrl}), "Ctrl+S"},
        {ShortCut(VK_DELETE, {}), "Del"},
        {ShortCut('X', {ssAlt}), "Alt+X"},
        {ShortCut(VK_F5, {ssShift}), "Shift+F5"},
        {ShortCut(VK_RETURN, {}), "Enter"},
        {ShortCut(VK_ESCAPE, {}), "Esc"},
        {ShortCut(VK_INSERT, {}), "Ins"},
        {ShortCut(VK_F12, {ssCtrl, ssShift}), "Shift+Ctrl+F12"},
        {ShortCut(VK_DELETE, {ssCtrl}), "Ctrl+Del"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShortCutToText(c.value), c.text);
        EXPECT_EQ(TextToShortCut(c.text), c.value) << c.text;
    }
    // Parsing ignores case. A modifier with no key, an unknown modifier and empty text all parse
    // to scNone, and scNone prints as empty text.
    EXPECT_EQ(TextToShortCut("ctrl+s"), ShortCut('S', {ssCtrl}));
    EXPECT_EQ(TextToShortCut("Ctrl+"), scNone);
    EXPECT_EQ(TextToShortCut("Hyper+S"), scNone);
    EXPECT_EQ(TextToShortCut(""), scNone);
    EXPECT_EQ(ShortCutToText(scNone), "");
}

// A form freed when the fixture ends. Item creates a menu item owned by that form, with a caption,
// a shortcut and a click counter, and appends it to the menu's top-level items.
struct MenuForm {
    TForm* form = NewForm<TForm>(nullptr);
    ~MenuForm() { form->Free(); }
    TMenuItem* Item(TMenu* menu, const char* caption, TShortCut sc, int* clicks)
    {
        auto* i = new TMenuItem(form);
        i->SetCaption(caption);
        i->SetShortCut(sc);
        // The lambda keeps only the pointer, so the counter has to outlive any click. Each test
        // keeps its counters in its own body for that reason.
        i->OnClick = [clicks](TObject*) { ++*clicks; };
        menu->Items()->Add(i);
        return i;
    }
};

TEST(MenuShortCut, PopupItemShortCutFiresWhileItsFormIsActive)
{
    // The pop-up menu is not shown. Its shortcuts still work because the keys go to a focused
    // control on the form that owns the menu.
    MenuForm m;
    m.form->SetCaption("Databáze");
    auto* popup = new TPopupMenu(m.form);
    int inserts = 0, deletes = 0, hidden = 0;
    m.Item(popup, "&Vložit", ShortCut(VK_INSERT, {}), &inserts);
    TMenuItem* del = m.Item(popup, "&Smazat", ShortCut(VK_DELETE, {ssCtrl}), &deletes);
    TMenuItem* off = m.Item(popup, "Skryté", ShortCut('H', {ssCtrl}), &hidden);
    off->SetVisible(false);
    auto* edit = new TTestButton(m.form);
    edit->SetParent(m.form);
    edit->SetTabStop(true);
    m.form->Show();
    edit->SetFocus();

    SimulateKey(edit, VK_INSERT);
    SimulateKey(edit, VK_DELETE); // without Ctrl: not the item's key
    SimulateKey(edit, VK_DELETE, {ssCtrl});
    SimulateKey(edit, 'H', {ssCtrl}); // an invisible item does not fire
    // Only Insert and Ctrl+Del matched an item, one press each. The plain Delete and the Ctrl+H of
    // the invisible item changed nothing.
    EXPECT_EQ(inserts, 1);
    EXPECT_EQ(deletes, 1);
    EXPECT_EQ(hidden, 0);
    // A disabled item ignores its shortcut, so a further Ctrl+Del leaves the count at 1.
    del->SetEnabled(false);
    SimulateKey(edit, VK_DELETE, {ssCtrl});
    EXPECT_EQ(deletes, 1);
}

TEST(MenuShortCut, UsedShortCutNeverReachesOnKeyDown)
{
    MenuForm m;
    auto* popup = new TPopupMenu(m.form);
    int clicks = 0;
    m.Item(popup, "Pokračovat", ShortCut(VK_RETURN, {}), &clicks);
    auto* edit = new TTestButton(m.form);
    edit->SetParent(m.form);
    int keys = 0, previewKeys = 0;
    edit->OnKeyDown = [&](TObject*, WORD&, TShiftState) { ++keys; };
    m.form->SetKeyPreview(true);
    // With KeyPreview set, the form's handler sees a key before the control does. Setting the key
    // to 0 stops it there.
    m.form->OnKeyDown = [&](TObject*, WORD& key, TShiftState) {
        ++previewKeys;
        if (key == 'Q')
            key = 0; // the form eats Q before the control sees it
    };
    m.form->Show();
    edit->SetFocus();
    SimulateKey(edit, VK_RETURN);
    SimulateKey(edit, 'Q');
    SimulateKey(edit, 'W');
    EXPECT_EQ(clicks, 1);
    // Enter was taken by the menu item and reached neither handler. The preview saw Q and W,
    // giving 2. The control saw only W, because the form zeroed Q.
    EXPECT_EQ(previewKeys, 2);
    EXPECT_EQ(keys, 1);
}

TEST(MenuShortCut, MainMenuOfTheMainFormActsOnlyInTheMainForm)
{
    MenuForm main;
    // The test needs its form to become the main one through FormCreated, so it skips while
    // another main form exists.
    if (Application()->MainForm())
        GTEST_SKIP() << "another main form is alive";
    auto* menu = new TMainMenu(main.form);
    int exits = 0;
    auto* file = new TMenuItem(main.form);
    file->SetCaption("&Soubor");
    menu->Items()->Add(file);
    auto* konec = new TMenuItem(main.form);
    konec->SetCaption("&Konec");
    konec->SetShortCut(ShortCut('X', {ssAlt}));
    konec->OnClick = [&](TObject*) { ++exits; };
    // The shortcut lives on a submenu item, not on a top-level one, so the lookup has to reach
    // into the submenu.
    file->Add(konec);
    main.form->SetMenu(menu);
    Application()->FormCreated(main.form);
    main.form->Show();
    // SetMenu attaches a native menu to the form's window.
    EXPECT_NE(GetMenu(main.form->Handle()), nullptr);

    auto* inMain = new TTestButton(main.form);
    inMain->SetParent(main.form);
    SimulateKey(inMain, 'X', {ssAlt});
    EXPECT_EQ(exits, 1);
    // Another form (a modeless settings window, say) does not run the main form's commands.
    MenuForm other;
    auto* target = new TTestButton(other.form);
    target->SetParent(other.form);
    other.form->Show();
    SimulateKey(target, 'X', {ssAlt});
    EXPECT_EQ(exits, 1);
    // Nor does a modal window, under which the main form is disabled.
    other.form->Hide();
    TForm* dialog = NewForm<TForm>(nullptr);
    dialog->SetCaption("Modální");
    auto* inDialog = new TTestButton(dialog);
    inDialog->SetParent(dialog);
    // The scripted action runs inside ShowModal once the window captioned Modální appears. It
    // sends the key and then sets mrOk so that ShowModal returns.
    TScriptedUser modal;
    modal.Act("Modální", [&](TCustomForm* f) {
        SimulateKey(inDialog, 'X', {ssAlt});
        f->SetModalResult(mrOk);
    });
    dialog->ShowModal();
    dialog->Free();
    EXPECT_EQ(exits, 1);
    // The menu is detached and the form hidden before the fixture frees the form.
    main.form->SetMenu(nullptr);
    main.form->Hide();
}

TEST(MenuItems, RadioItemsOfAGroupExcludeEachOtherAndReachTheSystemMenu)
{
    MenuForm m;
    auto* popup = new TPopupMenu(m.form);
    int dummy = 0;
    TMenuItem* a = m.Item(popup, "Týden", 0, &dummy);
    TMenuItem* b = m.Item(popup, "Měsíc", 0, &dummy);
    TMenuItem* c = m.Item(popup, "Jiná skupina", 0, &dummy);
    for (TMenuItem* i : {a, b, c})
        i->SetRadioItem(true);
    // Only c is moved to group 1. a and b keep their common starting group, so they exclude each
    // other and not c.
    c->SetGroupIndex(1);
    a->SetChecked(true);
    c->SetChecked(true);
    // Checking b unchecks a, which is in its group, but leaves c checked in group 1.
    b->SetChecked(true);
    EXPECT_FALSE(a->Checked());
    EXPECT_TRUE(b->Checked());
    EXPECT_TRUE(c->Checked());
    auto* line = new TMenuItem(m.form);
    line->SetCaption("-");
    // Inserting at index 2 puts the separator between b and c. The native menu then holds a, b,
    // the separator and c, four entries in all.
    popup->Items()->Insert(2, line);

    HMENU h = popup->Handle();
    ASSERT_EQ(GetMenuItemCount(h), 4);
    MENUITEMINFOW mii{};
    mii.cbSize = sizeof mii;
    mii.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID;
    // Position 1 is b, counted by position because of the TRUE argument.
    GetMenuItemInfoW(h, 1, TRUE, &mii);
    EXPECT_TRUE(mii.fState & MFS_CHECKED);
    EXPECT_TRUE(mii.fType & MFT_RADIOCHECK);
    EXPECT_EQ(mii.wID, b->Command());
    GetMenuItemInfoW(h, 2, TRUE, &mii);
    EXPECT_TRUE(mii.fType & MFT_SEPARATOR);
    // Hiding b removes it from the native menu, leaving 3 entries. Find still returns it, and
    // matches "měsíc" against "Měsíc" regardless of case.
    b->SetVisible(false);
    EXPECT_EQ(GetMenuItemCount(h), 3);
    EXPECT_EQ(popup->Items()->Find("měsíc"), b);
    // The command id of a runs a's OnClick, which bumps the counter shared by all three items from
    // 0 to 1.
    EXPECT_TRUE(popup->DispatchCommand(a->Command()));
    EXPECT_EQ(dummy, 1);
}

TEST(MenuItems, OwnerDrawnItemsAreMeasuredThroughTheItem)
{
    MenuForm m;
    auto* popup = new TPopupMenu(m.form);
    int dummy = 0;
    TMenuItem* item = m.Item(popup, "Obrázek", 0, &dummy);
    item->OnMeasureItem = [](TObject*, TCanvas*, int& w, int& h) {
        w = 120;
        h = 22;
    };
    popup->SetOwnerDraw(true);
    MEASUREITEMSTRUCT ms{};
    ms.CtlType = ODT_MENU;
    ms.itemID = item->Command();
    // The measure request goes to the pop-up list's window with only the item's command id. The
    // width and height coming back are the ones OnMeasureItem set.
    SendMessageW(PopupList().Window(), WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&ms));
    EXPECT_EQ(ms.itemWidth, 120u);
    EXPECT_EQ(ms.itemHeight, 22u);
    MENUITEMINFOW mii{};
    mii.cbSize = sizeof mii;
    mii.fMask = MIIM_FTYPE;
    // SetOwnerDraw, called after the item was added, still reaches the native item's type.
    GetMenuItemInfoW(popup->Handle(), 0, TRUE, &mii);
    EXPECT_TRUE(mii.fType & MFT_OWNERDRAW);
}

} // namespace
