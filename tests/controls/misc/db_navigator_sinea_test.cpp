// The captioned navigator: the layout of its buttons, its captions and defaults, and handlers that replace
// the standard actions only on an open dataset.
#include "controls/misc/db_navigator_sinea.h"

#include <gtest/gtest.h>

#include <string>

#include "ledger_grid_fixture.h"

namespace {

// Vertical with 4 buttons in 102 pixels: 102 / 4 is 25 with 2 left over. Unaligned, it shrinks to
// 100. Aligned, it keeps 102 and gives the spare pixels to the second and fourth buttons.
// Horizontal with 6 buttons in 245 gives 40 each and 240 in total. 62 / 3 is 20 with 2 left over,
// and the first and third buttons take them. Buttons never get smaller than 20 by 18. An empty set
// counts as one button and keeps 100 by 20.
TEST(NavigatorLayout, SizesAndButtonRectangles)
{
    const TNavButtonSet moves{nbFirst, nbPrior, nbNext, nbLast};
    struct Case {
        const char* name;
        TNavigOrientation orientation;
        bool aligned;
        TNavButtonSet visible;
        int width, height;
        int wantWidth, wantHeight;
        std::vector<TRect> shown; // the visible buttons in order
    };
    const Case cases[] = {
        {"vertical, 4 buttons, 102 high: shrinks to whole buttons",
         noVertical,
         false,
         moves,
         60,
         102,
         60,
         100,
         {Rect(0, 0, 60, 25), Rect(0, 25, 60, 50), Rect(0, 50, 60, 75), Rect(0, 75, 60, 100)}},
        {"vertical aligned, 102 high: the second and fourth get a pixel",
         noVertical,
         true,
         moves,
         60,
         102,
         60,
         102,
         {Rect(0, 0, 60, 25), Rect(0, 25, 60, 51), Rect(0, 51, 60, 76), Rect(0, 76, 60, 102)}},
        {"horizontal, 6 editing buttons, 245 wide",
         noHorizontal,
         false,
         kEditingNavButtons,
         245,
         25,
         240,
         25,
         {Rect(0, 0, 40, 25), Rect(40, 0, 80, 25), Rect(80, 0, 120, 25), Rect(120, 0, 160, 25), Rect(160, 0, 200, 25),
          Rect(200, 0, 240, 25)}},
        {"horizontal aligned, 3 buttons, 62 wide: the first and the third get a pixel",
         noHorizontal,
         true,
         TNavButtonSet{nbFirst, nbPost, nbRefresh},
         62,
         25,
         62,
         25,
         {Rect(0, 0, 21, 25), Rect(21, 0, 41, 25), Rect(41, 0, 62, 25)}},
        {"too small: the least size",
         noHorizontal,
         false,
         moves,
         30,
         5,
         80,
         18,
         {Rect(0, 0, 20, 18), Rect(20, 0, 40, 18), Rect(40, 0, 60, 18), Rect(60, 0, 80, 18)}},
        {"vertical too small",
         noVertical,
         false,
         TNavButtonSet{nbInsert, nbDelete},
         5,
         10,
         20,
         36,
         {Rect(0, 0, 20, 18), Rect(0, 18, 20, 36)}},
        {"no button visible counts as one", noHorizontal, false, TNavButtonSet{}, 100, 20, 100, 20, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TNavigatorLayout l = LayoutNavigator(c.orientation, c.aligned, c.visible, c.width, c.height);
        EXPECT_EQ(l.Width, c.wantWidth);
        EXPECT_EQ(l.Height, c.wantHeight);
        size_t next = 0;
        // Walks all ten button kinds by their enum index. Visible ones must match the expected
        // rectangles in order. Hidden ones lie one pixel past the far edge along the orientation.
        for (int i = 0; i < 10; ++i) {
            const TRect& r = l.Buttons[static_cast<size_t>(i)];
            if (c.visible.Contains(static_cast<TNavigateBtn>(i))) {
                ASSERT_LT(next, c.shown.size());
                EXPECT_EQ(r, c.shown[next++]) << "button " << i;
            } else if (c.orientation == noHorizontal) {
                EXPECT_EQ(r.Left, l.Width + 1) << "hidden button " << i; // just outside
            } else {
                EXPECT_EQ(r.Top, l.Height + 1) << "hidden button " << i;
            }
        }
        EXPECT_EQ(next, c.shown.size());
    }
}

// By default only the buttons from nbInsert onward show, six in all. All ten get a caption, margin
// 4 and spacing -1.
TEST(DBNavigatorSinea, ShowsTheEditingButtonsWithCzechCaptionsByDefault)
{
    TDBNavigatorSinea nav(nullptr);
    EXPECT_EQ(nav.VisibleButtons(), kEditingNavButtons);
    const char* captions[] = {"První",  "Předch",  "Další",  "Posled", "Přidat",
                              "Smazat", "Opravit", "Uložit", "Storno", "Obnovit"};
    for (int i = 0; i < 10; ++i) {
        TNavButton* b = nav.Buttons(static_cast<TNavigateBtn>(i));
        EXPECT_EQ(b->Caption(), captions[i]);
        EXPECT_EQ(b->Margin(), 4);
        EXPECT_EQ(b->Spacing(), -1);
        EXPECT_EQ(b->Visible(), i >= nbInsert);
    }
    // A shorter list captions only its buttons; the layout follows the orientation.
    TStringList two;
    // A two-line list replaces only the first two captions, and nbNext keeps its default.
    two.Add("A");
    two.Add("B");
    nav.SetCaptions(&two);
    EXPECT_EQ(nav.Buttons(nbPrior)->Caption(), "B");
    EXPECT_EQ(nav.Buttons(nbNext)->Caption(), "Další");
    nav.SetVisibleButtons({nbFirst, nbPrior, nbNext, nbLast});
    nav.SetNavigOrientation(noVertical);
    // The same numbers as the vertical layout case: 102 shrinks to 100, and the third button,
    // nbNext, spans 50 to 75.
    nav.SetBounds(0, 0, 60, 102);
    EXPECT_EQ(nav.Height(), 100);
    EXPECT_EQ(nav.Buttons(nbNext)->BoundsRect(), Rect(0, 50, 60, 75));
    EXPECT_FALSE(nav.Buttons(nbPost)->Visible());
}

using NavigatorOnLedger = LedgerGridFixture;

// While the dataset is open, a click handler takes the place of the standard action and OnClick.
// There is no confirmation box and nothing is deleted. Insert and Cancel have no handler, so they
// act normally and each raise OnClick, which takes after to 2. Once the dataset is closed, Delete
// runs the standard path and OnClick (after becomes 3), and the handler stays at 1.
TEST_F(NavigatorOnLedger, AHandlerReplacesTheStandardActionOnlyOnAnOpenDataset)
{
    auto* nav = new TDBNavigatorSinea(form);
    nav->SetParent(form);
    nav->SetBounds(0, 255, 480, 25);
    nav->SetDataSource(module->DataSource1);
    int handled = 0, after = 0;
    nav->OnClickDelete = [&](TObject* sender) {
        EXPECT_EQ(sender, nav);
        ++handled;
    };
    nav->OnClick = [&](TObject*, TNavigateBtn) { ++after; };
    Application()->ProcessMessages();

    // Open: only the handler, no question and no deletion.
    TScriptedUser user;
    nav->NavClick(nbDelete);
    EXPECT_EQ(handled, 1);
    EXPECT_EQ(after, 0);
    EXPECT_TRUE(user.MessageBoxes().empty());
    EXPECT_TRUE(user.Unexpected().empty());
    EXPECT_EQ(table->RecordCount(), Rows());

    // Buttons without a handler keep their action.
    nav->NavClick(nbInsert);
    EXPECT_EQ(table->State(), dsInsert);
    EXPECT_EQ(after, 1);
    nav->NavClick(nbCancel);
    EXPECT_EQ(table->State(), dsBrowse);

    // Closed: the standard (empty) action and OnClick, not the handler.
    table->Close();
    nav->NavClick(nbDelete);
    EXPECT_EQ(handled, 1);
    EXPECT_EQ(after, 3);
}

} // namespace
