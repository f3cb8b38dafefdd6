// The navigator over a real table: buttons move and post, enable with the dataset's state, ask before
// deleting, report before and after each action, and share out the width.
#include "dbctrls_fixture.h"

namespace {

// Both handlers write to log. BeforeAction logs only the button's number. OnClick also logs the
// current Text 80 after the action, so each pair shows where the action led.
struct NavForm : DbForm {
    TDBNavigator* nav = nullptr;
    std::vector<std::string> log;
    NavForm()
    {
        nav = new TDBNavigator(form);
        nav->SetParent(form);
        nav->SetBounds(8, 8, 245, 25);
        nav->SetDataSource(source);
        nav->BeforeAction = [this](TObject*, TNavigateBtn b) { log.push_back("before " + std::to_string(b)); };
        nav->OnClick = [this](TObject*, TNavigateBtn b) {
            log.push_back("click " + std::to_string(b) + " " + table->FieldByName("Text 80")->AsString());
        };
        Show();
    }
    // The button clicked as the mouse does it.
    void Press(TNavigateBtn b)
    {
        TNavButton* button = nav->Buttons(b);
        // The centre of the button, in the navigator's client coordinates. The down and up
        // messages go to the navigator window itself, which works out which button lies under the
        // point.
        TPoint p{button->Left() + button->Width() / 2, button->Top() + button->Height() / 2};
        SendMessageW(nav->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.X, p.Y));
        SendMessageW(nav->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(p.X, p.Y));
        Application()->ProcessMessages();
    }
    std::string Enabled() const
    {
        std::string s;
        // One character per button in enum order 0 to 9, '1' for enabled. The test below labels
        // the columns with the buttons' initials.
        for (int i = 0; i < 10; ++i)
            s += nav->Buttons(static_cast<TNavigateBtn>(i))->Enabled() ? '1' : '0';
        return s;
    }
};

TEST(DBNavigator, ButtonsMoveAndPostInOrderOfTheirEvents)
{
    NavForm n;
    n.Press(nbNext);
    EXPECT_EQ(n.table->RecNo(), 2);
    n.Press(nbLast);
    n.Press(nbPrior);
    n.Press(nbFirst);
    EXPECT_EQ(n.table->RecNo(), 1);
    // The numbers are button values: 2 next, 3 last, 1 prior, 0 first. Prior from Výplata lands on
    // Plyn, and OnClick reports that landing.
    const std::vector<std::string> expected = {"before 2", "click 2 Plyn", "before 3", "click 3 Výplata",
                                               "before 1", "click 1 Plyn", "before 0", "click 0 Nájem"};
    EXPECT_EQ(n.log, expected);

    n.Press(nbEdit);
    EXPECT_EQ(n.table->State(), dsEdit);
    n.table->FieldByName("Text 80")->SetAsString("Nájemné");
    n.Press(nbPost);
    EXPECT_EQ(n.table->State(), dsBrowse);
    EXPECT_EQ(n.FileText(0), "Nájemné");

    n.Press(nbInsert);
    n.table->FieldByName("Text 80")->SetAsString("Zrušeno");
    n.Press(nbCancel);
    EXPECT_EQ(n.FileRows(), 3);
    // BtnClick runs the same action without mouse messages, so it also works when the navigator
    // has no visible buttons.
    n.nav->BtnClick(nbInsert); // driven by code, as hidden navigators are
    n.table->FieldByName("Text 80")->SetAsString("Nový");
    n.nav->BtnClick(nbPost);
    EXPECT_EQ(n.FileRows(), 4);
    // The row inserted while the first record was current is read back as file row 0.
    EXPECT_EQ(n.FileText(0), "Nový");
}

TEST(DBNavigator, ButtonsFollowTheDatasetState)
{
    NavForm n;
    //                     F P N L I D E P C R
    EXPECT_EQ(n.Enabled(), "0011111001");
    n.table->Next();
    EXPECT_EQ(n.Enabled(), "1111111001");
    n.table->Last();
    EXPECT_EQ(n.Enabled(), "1100111001");
    n.table->Edit();
    // In edit state the moving buttons stay as they were on the last record, Insert, Delete and
    // Edit are off, and Post and Cancel come on.
    EXPECT_EQ(n.Enabled(), "1100110111");
    n.table->Cancel();
    n.nav->SetEnabled(false);
    EXPECT_EQ(n.Enabled(), "0000000000");
    n.nav->SetEnabled(true);
    n.table->Close();
    EXPECT_EQ(n.Enabled(), "0000000000");
    n.table->SetReadOnly(true);
    n.table->Open();
    // A read-only table on its first record enables only Next and Last: no insert, delete, edit or
    // refresh.
    EXPECT_EQ(n.Enabled(), "0011000000");

    // With the dataset closed a click reports itself and does nothing else.
    n.table->Close();
    n.log.clear();
    n.nav->OnClick = [&](TObject*, TNavigateBtn b) { n.log.push_back("click " + std::to_string(b)); };
    n.nav->BtnClick(nbNext);
    // The BeforeAction handler still writes to the same log, so the single entry shows that a
    // closed dataset gets no BeforeAction and no move.
    EXPECT_EQ(n.log, std::vector<std::string>{"click 2"});
}

TEST(DBNavigator, DeleteAsksUnlessConfirmationIsOff)
{
    NavForm n;
    {
        TScriptedUser user;
        // The script answers the dialog with this caption with Cancel, which refuses the delete.
        user.SetModalResult("Potvrzení", mrCancel);
        n.Press(nbDelete);
        EXPECT_TRUE(user.Done());
    }
    EXPECT_EQ(n.FileRows(), 3);
    // Button 5 is Delete. The current row is still Nájem because nothing was deleted.
    EXPECT_EQ(n.log.back(), "click 5 Nájem"); // OnClick comes after a refused delete too
    {
        TScriptedUser user;
        user.SetModalResult("Potvrzení", mrOk);
        n.Press(nbDelete);
        EXPECT_TRUE(user.Done());
    }
    EXPECT_EQ(n.FileRows(), 2);
    EXPECT_EQ(n.FileText(0), "Plyn");

    n.nav->SetConfirmDelete(false);
    // No answers are scripted, so an empty Unexpected() list shows that no dialog appeared at all.
    TScriptedUser quiet;
    n.Press(nbDelete);
    EXPECT_TRUE(quiet.Unexpected().empty());
    EXPECT_EQ(n.FileRows(), 1);
}

TEST(DBNavigator, LayoutSpreadsTheSparePixelsAndHidesButtons)
{
    NavForm n;
    struct Case {
        TNavButtonSet visible;
        int width;
        std::vector<int> widths;
    };
    // At 245 pixels the ten buttons get 24 each and the five spare pixels go to every second
    // button, starting with Prior. At 240 nothing is left over. At 102 the four buttons get 25
    // each, and the two spare pixels go to Prior and Last.
    const Case cases[] = {
        {kAllNavButtons, 245, {24, 25, 24, 25, 24, 25, 24, 25, 24, 25}},
        {kAllNavButtons, 240, {24, 24, 24, 24, 24, 24, 24, 24, 24, 24}},
        {TNavButtonSet{nbFirst, nbPrior, nbNext, nbLast}, 102, {25, 26, 25, 26}},
    };
    for (const Case& c : cases) {
        n.nav->SetVisibleButtons(c.visible);
        n.nav->SetWidth(c.width);
        std::vector<int> widths;
        int x = 0;
        for (int i = 0; i < 10; ++i) {
            TNavButton* b = n.nav->Buttons(static_cast<TNavigateBtn>(i));
            if (!c.visible.Contains(static_cast<TNavigateBtn>(i))) {
                EXPECT_FALSE(b->Visible());
                // Hidden buttons are moved past the navigator's right edge as well as hidden.
                EXPECT_GT(b->Left(), c.width);
                continue;
            }
            EXPECT_EQ(b->Left(), x);
            x += b->Width();
            widths.push_back(b->Width());
        }
        EXPECT_EQ(widths, c.widths) << c.width;
        EXPECT_EQ(x, c.width);
    }

    // An empty entry leaves the first button's own hint in place; the second entry replaces
    // Prior's hint.
    n.nav->Hints()->Add("");
    n.nav->Hints()->Add("Předchozí");
    EXPECT_EQ(n.nav->Buttons(nbFirst)->Hint(), "First record");
    EXPECT_EQ(n.nav->Buttons(nbPrior)->Hint(), "Předchozí");
    n.nav->SetFlat(true);
    EXPECT_TRUE(n.nav->Buttons(nbPost)->Flat());
}

} // namespace
