// TLxPopupMenu: owner-draw flags on all items, measuring, routing by item, picture cells, WM_MENUCHAR and
// separators that never carry a picture.
#include "controls/lx/lx_popup_menu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/controls/application.h"
#include "platform/graphics/bitmap.h"
#include "tests/support/gui_test_support.h"

namespace {

// Fills the whole bitmap with one colour, so the tests can find its pixels in a drawing by that
// colour.
std::unique_ptr<TBitmap> SolidBitmap(int w, int h, TColor color)
{
    auto b = std::make_unique<TBitmap>();
    b->SetSize(w, h);
    b->Canvas()->Brush()->SetColor(color);
    b->Canvas()->FillRect(Rect(0, 0, w, h));
    return b;
}

// A menu: "Otevřít" (Ctrl+O), "Uložit jako..." (Ctrl+Shift+S), a line, "Export" with two sub-items, "Konec".
struct MenuFixture {
    // Owns the menu. The items are created with the menu as their owner and are reached through
    // the raw pointers below.
    std::unique_ptr<TLxPopupMenu> menu;
    TMenuItem *open, *save, *line, *exportItem, *html, *text, *quit;

    MenuFixture()
    {
        // Called only so that the application exists before any menu is made.
        Application();
        menu = std::make_unique<TLxPopupMenu>(nullptr);
        auto add = [&](TMenuItem* parent, const std::string& caption) {
            auto* item = new TMenuItem(menu.get());
            item->SetCaption(caption);
            parent->Add(item);
            return item;
        };
        open = add(menu->Items(), "&Otevřít");
        open->SetShortCut(TextToShortCut("Ctrl+O"));
        save = add(menu->Items(), "&Uložit jako...");
        save->SetShortCut(TextToShortCut("Ctrl+Shift+S"));
        line = add(menu->Items(), "-");
        exportItem = add(menu->Items(), "&Export");
        html = add(exportItem, "&HTML");
        text = add(exportItem, "&Text");
        quit = add(menu->Items(), "&Konec");
        // Requests the handle at once, so the Windows menu is built before any test reads item
        // types or sub-menu handles from it.
        menu->Handle();
    }
    std::vector<TMenuItem*> All() const { return {open, save, line, exportItem, html, text, quit}; }

    // Reads the item's fType from its parent's HMENU by position (TRUE means by position), so the
    // owner-draw and separator flags can be tested.
    static UINT TypeOf(TMenuItem* item)
    {
        HMENU h = item->Parent()->Handle();
        MENUITEMINFOW mii{};
        mii.cbSize = sizeof mii;
        mii.fMask = MIIM_FTYPE;
        GetMenuItemInfoW(h, static_cast<UINT>(item->MenuIndex()), TRUE, &mii);
        return mii.fType;
    }
    // Sends WM_MEASUREITEM to the popup list window as Windows would. id defaults to the item's
    // command, and a caller may pass a sub-menu handle instead. Returns the window's answer along
    // with the measured size.
    LRESULT Measure(TMenuItem* item, UINT& width, UINT& height, UINT id = 0)
    {
        MEASUREITEMSTRUCT m{};
        m.CtlType = ODT_MENU;
        m.itemID = id ? id : item->Command();
        m.itemData = reinterpret_cast<ULONG_PTR>(item); // null: Windows gives no item data
        LRESULT r = SendMessageW(LxPopupListWindow(), WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&m));
        width = m.itemWidth;
        height = m.itemHeight;
        return r;
    }
    UINT Width(TMenuItem* item)
    {
        UINT w = 0, h = 0;
        Measure(item, w, h);
        return w;
    }
    // Draws the item into a bitmap and returns it.
    std::unique_ptr<TBitmap> Draw(TMenuItem* item, UINT state)
    {
        // Draws the whole item (ODA_DRAWENTIRE) onto white, 200 by 24, with the caller's state
        // flags, so that tests can read its pixels.
        auto b = SolidBitmap(200, 24, clWhite);
        DRAWITEMSTRUCT d{};
        d.CtlType = ODT_MENU;
        d.itemID = item->Command();
        d.itemAction = ODA_DRAWENTIRE;
        d.itemState = state;
        d.hDC = b->Canvas()->Handle();
        d.rcItem = RECT{0, 0, 200, 24};
        d.itemData = reinterpret_cast<ULONG_PTR>(item);
        SendMessageW(LxPopupListWindow(), WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&d));
        return b;
    }
};

TEST(LxPopupMenu, OwnerDrawFlagFollowsStyleOnEveryItemSubMenusIncluded)
{
    MenuFixture f;
    for (TMenuItem* item : f.All())
        EXPECT_FALSE(MenuFixture::TypeOf(item) & MFT_OWNERDRAW) << item->Caption();
    // In a button style every item is owner-drawn, including the Export sub-items and the
    // separator.
    f.menu->SetStyle(msBtnRaised);
    for (TMenuItem* item : f.All())
        EXPECT_TRUE(MenuFixture::TypeOf(item) & MFT_OWNERDRAW) << item->Caption();
    // The separator keeps MFT_SEPARATOR as well as owner-draw.
    EXPECT_TRUE(MenuFixture::TypeOf(f.line) & MFT_SEPARATOR);
    f.menu->SetStyle(msStandard);
    for (TMenuItem* item : f.All())
        EXPECT_FALSE(MenuFixture::TypeOf(item) & MFT_OWNERDRAW) << item->Caption();

    // An image list with images switches it on as well.
    TImageList images(16, 16);
    // An image list with no images does not turn owner-draw on.
    f.menu->SetImages(&images);
    EXPECT_FALSE(MenuFixture::TypeOf(f.open) & MFT_OWNERDRAW);
    auto glyph = SolidBitmap(16, 16, clRed);
    // Adding an image turns it on, for a sub-item too, without setting the images again.
    images.Add(glyph.get(), nullptr);
    EXPECT_TRUE(MenuFixture::TypeOf(f.html) & MFT_OWNERDRAW);
    f.menu->SetImages(nullptr);
    EXPECT_FALSE(MenuFixture::TypeOf(f.html) & MFT_OWNERDRAW);
}

TEST(LxPopupMenu, MeasuresPicturesShortcutColumnsSeparatorsAndTheMargin)
{
    MenuFixture f;
    f.menu->SetStyle(msBtnLowered);
    f.menu->SetShowCheckMarks(false);
    // 64 by 16, used with n = 4 below, makes four 16-pixel cells.
    auto strip = SolidBitmap(64, 16, clRed); // four cells
    auto single = SolidBitmap(16, 16, clRed);
    auto tall = SolidBitmap(16, 40, clRed);
    f.menu->OnGetItemParams = [&](TObject*, TMenuItem* item, UINT, TFont*, TColor&, TGraphic*& g, int& n) {
        if (item == f.html) {
            g = strip.get();
            n = 4;
        } else if (item == f.text) {
            g = single.get();
        } else if (item == f.quit) {
            g = tall.get();
        }
    };
    // A picture strip of four cells takes the room of one.
    f.text->SetCaption(f.html->Caption());
    EXPECT_EQ(f.Width(f.html), f.Width(f.text));
    // Items with shortcuts share the widest caption and shortcut columns.
    EXPECT_EQ(f.Width(f.open), f.Width(f.save));
    UINT w = 0, h = 0;
    // 1 means the list window handled the message for the separator too.
    EXPECT_EQ(f.Measure(f.line, w, h), 1);
    // Measures "-" in the system menu font to predict the separator's height.
    HDC dc = GetDC(nullptr);
    NONCLIENTMETRICSW ncm{};
    ncm.cbSize = sizeof ncm;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof ncm, &ncm, 0);
    HFONT font = CreateFontIndirectW(&ncm.lfMenuFont);
    HGDIOBJ old = SelectObject(dc, font);
    SIZE dash{};
    GetTextExtentPoint32W(dc, L"-", 1, &dash);
    SelectObject(dc, old);
    DeleteObject(font);
    ReleaseDC(nullptr, dc);
    // The separator is half the font's height and never less than 9. A dash 18 high gives 9, and
    // one 22 high gives 11.
    EXPECT_EQ(h, static_cast<UINT>(std::max<int>(dash.cy / 2, 9)));
    f.Measure(f.quit, w, h);
    EXPECT_EQ(h, 44u); // the picture and 4

    // A top-level item grows by the margin; a sub-item does not.
    UINT top = f.Width(f.quit), sub = f.Width(f.text);
    f.menu->SetLeftMargin(20);
    EXPECT_EQ(f.Width(f.quit), top + 20);
    EXPECT_EQ(f.Width(f.text), sub);

    // The handler's width replaces the measured one. The top-level item then adds the margin of 20
    // and one pixel more: 100 + 20 + 1 = 121.
    f.menu->OnMeasureItem = [](TObject*, TMenuItem*, int& width, int&) { width = 100; };
    EXPECT_EQ(f.Width(f.text), 100u);
    EXPECT_EQ(f.Width(f.quit), 121u);
}

TEST(LxPopupMenu, ItemsAreFoundByTheirObjectOrTheSubMenuHandle)
{
    MenuFixture f;
    // A second menu with the same layout. A lookup that reached the wrong menu would count in the
    // other handler.
    MenuFixture other;
    f.menu->SetStyle(msOwnerDraw);
    other.menu->SetStyle(msOwnerDraw);
    int measuredF = 0, measuredOther = 0;
    // Counts 1 for the Export item and 100 for any other, so a total of 1 means exactly that item
    // was measured.
    f.menu->OnMeasureItem = [&](TObject*, TMenuItem* item, int&, int&) { measuredF += item == f.exportItem ? 1 : 100; };
    other.menu->OnMeasureItem = [&](TObject*, TMenuItem* item, int&, int&) {
        measuredOther += item == other.exportItem ? 1 : 100;
    };
    UINT w = 0, h = 0;
    // Windows names an item that opens a sub-menu by its handle, not by a command.
    UINT otherSub = static_cast<UINT>(reinterpret_cast<UINT_PTR>(other.exportItem->Handle()));
    // Asked through the other menu. f's handler must stay at 0.
    EXPECT_EQ(other.Measure(other.exportItem, w, h, otherSub), 1);
    EXPECT_EQ(measuredOther, 1);
    EXPECT_EQ(measuredF, 0);
    UINT sub = static_cast<UINT>(reinterpret_cast<UINT_PTR>(f.exportItem->Handle()));
    // With null item data, the item has to be found by its sub-menu handle alone.
    EXPECT_EQ(f.Measure(nullptr, w, h, sub), 1);
    EXPECT_EQ(measuredF, 1);
    EXPECT_GT(w, 0u);
}

// Turns system colour constants such as clMenu into plain RGB, so they can be compared with
// pixels.
COLORREF Rgb(TColor Color)
{
    return static_cast<COLORREF>(ColorToRGB(Color));
}

// In the button styles the program's menus use, whatever the system's menu colours (Wine's menu is as white as
// its highlight colour): a selected item differs from an unselected one in its whole face, not in a one-pixel
// frame, and the box round a checked item's picture stands out from the menu where an unchecked one's does not.
TEST(LxPopupMenu, SelectionAndChecksArePlainInTheButtonStyles)
{
    MenuFixture f;
    auto picture = SolidBitmap(16, 16, clRed);
    picture->Canvas()->SetPixel(0, 15, clFuchsia); // the transparent colour, taken from the bottom-left pixel
    f.menu->OnGetItemParams = [&](TObject*, TMenuItem*, UINT, TFont*, TColor&, TGraphic*& graphic, int&) {
        graphic = picture.get();
    };
    const COLORREF menu = Rgb(clMenu);
    const COLORREF red = Rgb(clRed);
    // The raised and the lowered button styles must both pass the same checks.
    for (TLxMenuStyle style : {msBtnRaised, msBtnLowered}) {
        SCOPED_TRACE(style);
        f.menu->SetStyle(style);
        f.menu->SetShowCheckMarks(false);

        // Right of the caption nothing is written: the item's face shows there.
        auto plain = f.Draw(f.quit, 0);
        auto selected = f.Draw(f.quit, ODS_SELECTED);
        // Counts the pixels in the block x 150..194, y 4..19 where the plain and selected drawings
        // differ by at least 60. The expected 45 * 16 = 720 needs every pixel to differ.
        int apart = 0;
        for (int x = 150; x < 195; ++x)
            for (int y = 4; y < 20; ++y)
                apart += ColourDistance(Rgb(plain->Canvas()->Pixel(x, y)), Rgb(selected->Canvas()->Pixel(x, y))) >= 60;
        EXPECT_EQ(apart, 45 * 16);

        // The 2-pixel ring round the picture, which is found by its colour.
        auto ringApart = [&](TBitmap* b) {
            // Finds the bounding box of the red picture pixels in the first 60 columns. The start
            // values lie past any pixel, so the first red pixel found sets them.
            int left = 200, top = 24, right = -1, bottom = -1;
            for (int x = 0; x < 60; ++x)
                for (int y = 0; y < 24; ++y)
                    if (Rgb(b->Canvas()->Pixel(x, y)) == red) {
                        left = std::min(left, x);
                        right = std::max(right, x);
                        top = std::min(top, y);
                        bottom = std::max(bottom, y);
                    }
            // ring counts the pixels of the 2-pixel band round the box, and stand counts those at
            // least 60 away from the menu colour. For a 16 by 16 box the ring is 20*20 - 16*16 =
            // 144 pixels, and 60 standing out gives 41 percent.
            int ring = 0, stand = 0;
            for (int x = left - 2; x <= right + 2; ++x)
                for (int y = top - 2; y <= bottom + 2; ++y)
                    if (x < left || x > right || y < top || y > bottom) {
                        ++ring;
                        stand += ColourDistance(Rgb(b->Canvas()->Pixel(x, y)), menu) >= 60;
                    }
            // Gives 0 when no red was found: the loops are then empty and the ring is 0.
            return ring ? stand * 100 / ring : 0;
        };
        auto checked = f.Draw(f.quit, ODS_CHECKED);
        // A checked item's box must stand out in at least 40 percent of the ring, and an unchecked
        // one in at most 5.
        EXPECT_GE(ringApart(checked.get()), 40);
        EXPECT_LE(ringApart(plain.get()), 5);
    }
}

TEST(LxPopupMenu, PictureCellFollowsTheItemState)
{
    struct Case {
        UINT state;
        int numGlyphs, cell;
    };
    // From the rows: cell 0 is normal, 1 is disabled or grayed, 2 is selected, and 3 is checked.
    // Checked wins over selected, and disabled wins over both. A cell at or past numGlyphs falls
    // back to 0.
    const Case cases[] = {
        {0, 4, 0},
        {ODS_SELECTED, 4, 2},
        {ODS_CHECKED, 4, 3},
        {ODS_CHECKED | ODS_SELECTED, 4, 3},
        {ODS_DISABLED | ODS_CHECKED | ODS_SELECTED, 4, 1},
        {ODS_GRAYED, 4, 1},
        {ODS_CHECKED, 3, 0}, // a cell the picture lacks
        {ODS_SELECTED, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        EXPECT_EQ(MenuPictureCell(c.state, c.numGlyphs), c.cell);
    }
}

TEST(LxPopupMenu, MenuCharacterAnswers)
{
    // Positions 0 to 8. The second value marks the item enabled. "-" is at 5.
    const std::vector<TMenuCharEntry> items = {
        {"&Otevřít", true}, {"O&bnovit", true}, {"Kopie", true}, {"&Konec", false}, {"Kalendář", true},
        {"-", true},        {"&Tisk", false},   {"Zpět", true},  {"Žádost", true},
    };
    struct Case {
        const char* name;
        wchar_t key;
        int highlighted;
        LRESULT answer;
    };
    // Access keys come before first letters. For 'k', the disabled &Konec closes the menu with 0,
    // even though Kopie and Kalendář start with K. 'ž' finds Žádost at 8, and 'q' finds nothing,
    // so the answer is 0.
    const Case cases[] = {
        {"access key", L'b', -1, MAKELRESULT(1, MNC_EXECUTE)},
        {"access key before first letters", L'o', -1, MAKELRESULT(0, MNC_EXECUTE)},
        {"access key of a disabled item", L't', -1, MAKELRESULT(0, MNC_CLOSE)},
        {"first letter, case ignored", L'z', -1, MAKELRESULT(7, MNC_EXECUTE)},
        {"first letter beyond ASCII", L'ž', -1, MAKELRESULT(8, MNC_EXECUTE)},
        {"disabled access key loses to nothing", L'k', -1, MAKELRESULT(0, MNC_CLOSE)},
        {"nothing", L'q', -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MenuCharAnswer(items, c.key, c.highlighted), c.answer);
    }
    // Two enabled first-letter matches select, starting after the highlighted item.
    const std::vector<TMenuCharEntry> twoK = {{"Kopie", true}, {"Uložit", true}, {"Kalendář", true}};
    // With several enabled first-letter matches, MNC_SELECT names the next match after the
    // highlighted index and wraps round: -1 gives 0, 0 gives 2, and 2 gives 0.
    EXPECT_EQ(MenuCharAnswer(twoK, L'k', -1), MAKELRESULT(0, MNC_SELECT));
    EXPECT_EQ(MenuCharAnswer(twoK, L'k', 0), MAKELRESULT(2, MNC_SELECT));
    EXPECT_EQ(MenuCharAnswer(twoK, L'k', 2), MAKELRESULT(0, MNC_SELECT));
}

TEST(LxPopupMenu, MenuCharacterThroughTheListWindowKnowsTheHighlightedItem)
{
    MenuFixture f;
    // Kopie at position 0 and Konec at position 4 both start with K, and neither has an access
    // key.
    f.quit->SetCaption("Konec");
    f.open->SetCaption("Kopie");
    f.menu->SetStyle(msBtnRaised);
    HMENU h = f.menu->Handle();
    auto ask = [&](HMENU menu, wchar_t key) {
        auto list = LxPopupListWindow();
        return SendMessageW(list, WM_MENUCHAR, MAKEWPARAM(key, MF_POPUP), reinterpret_cast<LPARAM>(menu));
    };
    // Nothing is highlighted yet, so the first K, at position 0, is chosen.
    EXPECT_EQ(ask(h, L'k'), MAKELRESULT(0, MNC_SELECT));
    MENUITEMINFOW mii{};
    mii.cbSize = sizeof mii;
    mii.fMask = MIIM_STATE;
    // Marks item 0 highlighted directly in the HMENU. The list window reads this and starts its
    // search after that item.
    mii.fState = MFS_HILITE;
    SetMenuItemInfoW(h, 0, TRUE, &mii);
    EXPECT_EQ(ask(h, L'k'), MAKELRESULT(4, MNC_SELECT));
    // In Export's sub-menu, 'h' is the access key of HTML at position 0.
    EXPECT_EQ(ask(f.exportItem->Handle(), L'h'), MAKELRESULT(0, MNC_EXECUTE));
}

TEST(LxPopupMenu, SeparatorsNeverGetAPicture)
{
    MenuFixture f;
    f.menu->SetStyle(msBtnRaised);
    f.menu->SetShowCheckMarks(false);
    auto red = SolidBitmap(16, 16, clRed);
    red->Canvas()->SetPixel(0, 15, clFuchsia);
    int asked = 0;
    f.menu->OnGetItemParams = [&](TObject*, TMenuItem*, UINT, TFont*, TColor&, TGraphic*& g, int&) {
        g = red.get();
        ++asked;
    };
    // Looks for the exact picture colour anywhere in the drawing.
    auto hasRed = [](TBitmap* b) {
        for (int y = 0; y < b->Height(); ++y)
            for (int x = 0; x < b->Width(); ++x)
                if (b->Canvas()->Pixel(x, y) == clRed)
                    return true;
        return false;
    };
    // Three draws give three calls of OnGetItemParams. The separator is asked too, but its picture
    // is never painted.
    EXPECT_TRUE(hasRed(f.Draw(f.quit, 0).get()));
    EXPECT_FALSE(hasRed(f.Draw(f.line, 0).get()));
    EXPECT_FALSE(hasRed(f.Draw(f.line, ODS_SELECTED).get()));
    EXPECT_EQ(asked, 3);
}

} // namespace

namespace {

TEST(LxPopupMenu, ListWindowRunsCommandsAndShowsTheSelectedItemsHint)
{
    MenuFixture f;
    int opened = 0, exported = 0;
    f.open->OnClick = [&](TObject*) { ++opened; };
    f.exportItem->OnClick = [&](TObject*) { ++exported; }; // runs as its sub-menu opens
    f.open->SetHint("Otevře soubor");
    f.exportItem->SetHint("Uloží do jiného formátu");
    HWND list = LxPopupListWindow();
    // WM_COMMAND with the item's command runs its OnClick.
    SendMessageW(list, WM_COMMAND, f.open->Command(), 0);
    EXPECT_EQ(opened, 1);
    // The low word of the lParam, 3, is Export's position in the menu.
    SendMessageW(list, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(f.exportItem->Handle()), 3);
    EXPECT_EQ(exported, 1);

    HMENU h = f.menu->Handle();
    // A plain item is named by its command in the low word.
    SendMessageW(list, WM_MENUSELECT, MAKEWPARAM(f.open->Command(), MF_STRING), reinterpret_cast<LPARAM>(h));
    EXPECT_EQ(Application()->Hint(), "Otevře soubor");
    // An item that opens a sub-menu is named by its position.
    SendMessageW(list, WM_MENUSELECT, MAKEWPARAM(3, MF_POPUP), reinterpret_cast<LPARAM>(h));
    EXPECT_EQ(Application()->Hint(), "Uloží do jiného formátu");
    SendMessageW(list, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0); // the menu closed
    EXPECT_EQ(Application()->Hint(), "");
}

} // namespace
