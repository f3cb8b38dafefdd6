// The owner-drawn main menu: marking items, and the form's measure and draw messages reaching its events.
#include "controls/misc/ita_menu.h"

#include <gtest/gtest.h>

#include "platform/controls/application.h"
#include "platform/controls/forms.h"

namespace {

// Reads an item's type flags by position. The result of GetMenuItemInfoW is not checked; since mii
// starts zeroed, a failed read gives 0.
UINT TypeOf(HMENU menu, int pos)
{
    MENUITEMINFOW mii{};
    mii.cbSize = sizeof mii;
    mii.fMask = MIIM_FTYPE;
    GetMenuItemInfoW(menu, static_cast<UINT>(pos), TRUE, &mii);
    return mii.fType;
}

// A form whose menu bar has one item, "&Soubor", with one sub-item, "&Otevřít". The form's menu is
// set before Show so the bar exists when tests read its handles.
struct MenuFixture {
    TForm* form = nullptr;
    TitaMenu* menu = nullptr;
    TMenuItem* file = nullptr;
    TMenuItem* open = nullptr;

    MenuFixture()
    {
        Application();
        form = new TForm(nullptr);
        menu = new TitaMenu(form);
        file = new TMenuItem(menu);
        file->SetCaption("&Soubor");
        menu->Items()->Add(file);
        open = new TMenuItem(menu);
        open->SetCaption("&Otevřít");
        file->Add(open);
        form->SetMenu(menu);
        form->Show();
    }
    ~MenuFixture() { form->Free(); }
};

}  // namespace

// msOwnerDraw marks the bar item and the submenu item. Going back to msStandard clears only
// MFT_OWNERDRAW and keeps a break flag set through the API.
TEST(ItaMenu, StyleMarksEveryItemAndKeepsBreaks)
{
    MenuFixture f;
    HMENU bar = f.menu->Handle();
    HMENU sub = GetSubMenu(bar, 0);
    EXPECT_FALSE(TypeOf(bar, 0) & MFT_OWNERDRAW);
    f.menu->SetStyle(msOwnerDraw);
    EXPECT_TRUE(TypeOf(bar, 0) & MFT_OWNERDRAW);
    EXPECT_TRUE(TypeOf(sub, 0) & MFT_OWNERDRAW);

    MENUITEMINFOW mii{};
    mii.cbSize = sizeof mii;
    mii.fMask = MIIM_FTYPE;
    // The break is added on top of the existing flags, so the owner-draw mark stays set until
    // SetStyle clears it.
    mii.fType = TypeOf(sub, 0) | MFT_MENUBARBREAK;
    SetMenuItemInfoW(sub, 0, TRUE, &mii);
    f.menu->SetStyle(msStandard);
    EXPECT_FALSE(TypeOf(sub, 0) & MFT_OWNERDRAW);
    EXPECT_TRUE(TypeOf(sub, 0) & MFT_MENUBARBREAK);
}

// The form's WM_MEASUREITEM and WM_DRAWITEM are matched to the item by its Command id and passed
// to the menu's events. This stops once the menu is removed and deleted.
TEST(ItaMenu, TheFormsItemMessagesReachTheEventsUntilTheMenuGoes)
{
    MenuFixture f;
    f.menu->SetStyle(msOwnerDraw);
    TMenuItem* measured = nullptr;
    TMenuItem* drawn = nullptr;
    bool clearBrush = false, clearPen = false;
    TRect drawnRect;
    f.menu->OnMeasureItem = [&](TObject*, TMenuItem* Item, TCanvas*, int& Width, int& Height) {
        measured = Item;
        Width = 120;
        Height = 19;
    };
    f.menu->OnDrawItem = [&](TObject*, TMenuItem* Item, TCanvas* C, TRect R, UINT) {
        drawn = Item;
        drawnRect = R;
        clearBrush = C->Brush()->Style() == bsClear;
        clearPen = C->Pen()->Style() == psClear;
    };
    // The fields are CtlType, CtlID, itemID, width, height and data. The item is found by itemID,
    // so it must be the sub-item's Command.
    MEASUREITEMSTRUCT m{ODT_MENU, 0, f.open->Command(), 0, 0, 0};
    // TRUE comes back when the event handled the item, and the width and height it set are written
    // back into the structure.
    EXPECT_EQ(SendMessageW(f.form->Handle(), WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&m)), TRUE);
    EXPECT_EQ(measured, f.open);
    EXPECT_EQ(m.itemWidth, 120u);
    EXPECT_EQ(m.itemHeight, 19u);

    HDC dc = CreateCompatibleDC(nullptr);
    DRAWITEMSTRUCT d{};
    d.CtlType = ODT_MENU;
    d.itemID = f.open->Command();
    d.hDC = dc;
    d.rcItem = RECT{2, 3, 122, 22};
    SendMessageW(f.form->Handle(), WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&d));
    EXPECT_EQ(drawn, f.open);
    EXPECT_EQ(drawnRect, Rect(2, 3, 122, 22));
    // The canvas reaches the handler with a clear brush and a clear pen, so anything filled or
    // outlined must set its own style first.
    EXPECT_TRUE(clearBrush);
    EXPECT_TRUE(clearPen);

    // Once the menu is gone the form answers alone.
    f.form->SetMenu(nullptr);
    delete f.menu;
    measured = nullptr;
    SendMessageW(f.form->Handle(), WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&m));
    EXPECT_EQ(measured, nullptr);
    DeleteDC(dc);
}
