// TWizard: page sequences over skipped pages with Next, Back, Finish and refused moves, the buttons' captions and
// states, the page texts, the skip encoding, and form data.
#include "controls/misc/wizard.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/classes/formdata.h"
#include "platform/controls/application.h"
#include "platform/controls/forms.h"

namespace {

// A form with a wizard of Pages pages, its two buttons and two static texts; every event is logged.
struct WizardFixture {
    TForm* form = nullptr;
    TWizard* wizard = nullptr;
    TButton* next = nullptr;
    TButton* back = nullptr;
    TStaticText* header = nullptr;
    TStaticText* info = nullptr;
    // Every event handler appends one line here, so tests compare the log or its last entry.
    std::vector<std::string> log;

    // Pages get the captions Page0 to Page(Pages - 1); the page-text test reaches page 3 by its
    // caption Page3.
    explicit WizardFixture(int Pages)
    {
        Application();
        form = new TForm(nullptr);
        form->SetBounds(50, 50, 400, 300);
        wizard = new TWizard(form);
        // Giving each control the form as parent, not only as owner, puts it on the form's window.
        wizard->SetParent(form);
        wizard->SetBounds(0, 40, 400, 200);
        for (int i = 0; i < Pages; ++i)
            wizard->Pages()->Add("Page" + std::to_string(i));
        next = new TButton(form);
        next->SetParent(form);
        back = new TButton(form);
        back->SetParent(form);
        header = new TStaticText(form);
        header->SetParent(form);
        info = new TStaticText(form);
        info->SetParent(form);
        // Buttons and texts are linked after they exist; from here on the wizard sets Next's
        // caption, Back's enabled state and the two texts.
        wizard->SetButtonNext(next);
        wizard->SetButtonBack(back);
        wizard->SetStaticTextHeader(header);
        wizard->SetStaticTextInfo(info);
        wizard->OnButtonFinishClick = [this](TObject*) { log.push_back("finish"); };
        // Logs the entered page and the direction, as in "enter 3 forward".
        wizard->OnEnteringPage = [this](TObject*, int page, TWizardDirection d) {
            log.push_back("enter " + std::to_string(page) + (d == wdForward ? " forward" : " back"));
        };
    }
    // The form owns every control here, so freeing it frees them all.
    ~WizardFixture() { form->Free(); }
    // An empty log gives "", which a step's event field uses to mean no event.
    std::string Last() const { return log.empty() ? "" : log.back(); }
};

TEST(Wizard, PageSequencesPassOverSkippedPages)
{
    // One button press and the state expected right after it.
    struct Step {
        char button; // 'N' next, 'B' back
        int page;
        const char* nextCaption;
        bool backEnabled;
        const char* event; // the last event after the step, "" for none
    };
    struct Case {
        const char* name;
        int pages;
        std::set<int> skipped;
        std::vector<Step> steps;
    };
    // Four pages with page 2 skipped: Next goes from 0 to 1, then jumps over 2 to 3, where the
    // caption becomes &Finish. A further Next logs finish and stays on 3, and Back returns to 1,
    // not 2. A Back on page 0 is checked against "enter 0 back", which the step before already
    // left last, so the table cannot tell whether that press logs again.
    const Case cases[] = {
        {"four pages, page 2 skipped",
         4,
         {2},
         {{'N', 1, "&Next >", true, "enter 1 forward"},
          {'N', 3, "&Finish", true, "enter 3 forward"},
          {'N', 3, "&Finish", true, "finish"},
          {'B', 1, "&Next >", true, "enter 1 back"},
          {'B', 0, "&Next >", false, "enter 0 back"},
          {'B', 0, "&Next >", false, "enter 0 back"}}},
        {"four pages, both inner pages skipped",
         4,
         {1, 2},
         {{'N', 3, "&Finish", true, "enter 3 forward"}, {'B', 0, "&Next >", false, "enter 0 back"}}},
        {"no page skipped",
         3,
         {},
         {{'N', 1, "&Next >", true, "enter 1 forward"},
          {'N', 2, "&Finish", true, "enter 2 forward"},
          {'B', 1, "&Next >", true, "enter 1 back"}}},
        {"two pages",
         2,
         {},
         {{'N', 1, "&Finish", true, "enter 1 forward"},
          {'N', 1, "&Finish", true, "finish"},
          {'B', 0, "&Next >", false, "enter 0 back"}}},
        {"one page: Next finishes, Back does nothing",
         1,
         {},
         {{'N', 0, "&Finish", false, "finish"}, {'B', 0, "&Finish", false, "finish"}}},
    };
    // A fresh fixture for each case, so skips and events never carry over.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WizardFixture f(c.pages);
        // Skips are set before any click, while the wizard still shows page 0.
        for (int page : c.skipped)
            f.wizard->SetPageSkipped(page, true);
        // Back starts disabled on page 0 in every case.
        EXPECT_FALSE(f.back->Enabled());
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& s = c.steps[i];
            SCOPED_TRACE("step " + std::to_string(i + 1));
            (s.button == 'N' ? f.next : f.back)->Click();
            EXPECT_EQ(f.wizard->PageIndex(), s.page);
            // The page the wizard reports must also be the one made visible.
            EXPECT_TRUE(f.wizard->Page(s.page)->Visible());
            EXPECT_EQ(f.next->Caption(), s.nextCaption);
            EXPECT_EQ(f.back->Enabled(), s.backEnabled);
            EXPECT_EQ(f.Last(), s.event);
        }
    }
}

TEST(Wizard, ARefusedMoveLeavesPageButtonsAndCaptions)
{
    WizardFixture f(3);
    f.next->Click();
    ASSERT_EQ(f.wizard->PageIndex(), 1);
    const size_t events = f.log.size();
    std::vector<std::pair<TObject*, int>> asked;
    // The handler is told the pressed button and the page being left, and it vetoes the move by
    // setting allow to false.
    const auto refuse = [&](TObject* sender, int page, bool& allow) {
        asked.emplace_back(sender, page);
        allow = false;
    };
    f.wizard->OnButtonNextClick = refuse;
    f.wizard->OnButtonBackClick = refuse;
    f.next->Click();
    f.back->Click();
    EXPECT_EQ(f.wizard->PageIndex(), 1);
    EXPECT_EQ(f.next->Caption(), "&Next >");
    EXPECT_TRUE(f.back->Enabled());
    // No enter event was logged, since neither move happened.
    EXPECT_EQ(f.log.size(), events);
    // Each handler heard the button that was pressed and the page it would leave.
    EXPECT_EQ(asked, (std::vector<std::pair<TObject*, int>>{{f.next, 1}, {f.back, 1}}));
    // Finishing is not asked of the Next handler.
    f.wizard->OnButtonNextClick = nullptr;
    // With no handler, Next moves from page 1 to page 2, the last of three, so the following press
    // is a finish.
    f.next->Click();
    f.wizard->OnButtonNextClick = refuse;
    f.next->Click();
    EXPECT_EQ(f.Last(), "finish");
}

TEST(Wizard, PageTextsFollowThePage)
{
    WizardFixture f(4);
    std::vector<std::string> updates;
    // Each update records the page with the header and info text the wizard passes for it.
    f.wizard->OnUpdateHeaders = [&](TObject*, const std::string& h, const std::string& i, int page) {
        updates.push_back(std::to_string(page) + ":" + h + "|" + i);
    };
    TStringList headers;
    headers.Add("Vítejte");
    headers.Add("Částka");
    headers.Add("Datum");
    headers.Add("Hotovo");
    f.wizard->SetHeaderCaption(&headers);
    headers.Clear(); // the wizard keeps its own copy
    // Only page 0 gets an info line; later pages find none and pass an empty info text.
    f.wizard->InfoCaption()->Add("Průvodce vloží řádek.");
    EXPECT_EQ(f.header->Caption(), "Vítejte");
    EXPECT_EQ(f.info->Caption(), "Průvodce vloží řádek.");
    EXPECT_EQ(f.wizard->HeaderCaption()->Count(), 4);

    updates.clear();
    // Only real moves to existing pages report texts: the repeat of page 2 and the indexes 9 and
    // -1 add nothing, and SetActivePage reaches page 3 by its caption.
    f.wizard->SetPageIndex(2); // as the insert wizard moves with its own buttons
    f.wizard->SetPageIndex(2); // the same page: nothing
    f.wizard->SetPageIndex(9); // out of range: nothing
    f.wizard->SetPageIndex(-1);
    f.wizard->SetActivePage("Page3");
    EXPECT_EQ(updates, (std::vector<std::string>{"2:Datum|", "3:Hotovo|"}));
    EXPECT_EQ(f.header->Caption(), "Hotovo");
    EXPECT_EQ(f.info->Caption(), ""); // no info line for page 3
}

TEST(Wizard, SkippingKeepsTheHelpContextForUnskipping)
{
    struct Case {
        int context, skipped, unskipped;
    };
    // Skipping stores a negative help context: 5 becomes -5, a context already negative such as -3
    // is kept, and 0, which has no negative, becomes -2147483647. Unskipping restores 5 from -5
    // and turns -3 into 3. -2147483647 comes back as 0, and so does 2147483647, since skipping
    // stored it as that same value.
    const Case cases[] = {{0, -2147483647, 0}, {5, -5, 5}, {-3, -3, 3}, {2147483647, -2147483647, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.context);
        WizardFixture f(4);
        f.wizard->Page(1)->SetHelpContext(c.context);
        f.wizard->SetPageSkipped(1, true);
        EXPECT_EQ(f.wizard->Page(1)->HelpContext(), c.skipped);
        EXPECT_TRUE(f.wizard->IsPageSkipped(1));
        f.wizard->SetPageSkipped(1, false);
        EXPECT_EQ(f.wizard->Page(1)->HelpContext(), c.unskipped);
    }
    // The first and last page, and any page of a wizard under three pages, cannot be skipped.
    WizardFixture four(4);
    four.wizard->SetPageSkipped(0, true);
    four.wizard->SetPageSkipped(3, true);
    // Page 7 lies outside the four pages.
    four.wizard->SetPageSkipped(7, true);
    EXPECT_FALSE(four.wizard->IsPageSkipped(0));
    EXPECT_FALSE(four.wizard->IsPageSkipped(3));
    EXPECT_FALSE(four.wizard->IsPageSkipped(7));
    WizardFixture two(2);
    two.wizard->SetPageSkipped(1, true);
    EXPECT_FALSE(two.wizard->IsPageSkipped(1));
}

// HideButtons hides each linked button while it is disabled, so Back is hidden only on page 0.
TEST(Wizard, HideButtonsHidesWhatIsDisabled)
{
    WizardFixture f(3);
    f.wizard->SetHideButtons(true);
    EXPECT_FALSE(f.back->Visible());
    EXPECT_TRUE(f.next->Visible());
    f.next->Click();
    EXPECT_TRUE(f.back->Visible());
    f.back->Click();
    EXPECT_FALSE(f.back->Visible());
    f.wizard->SetHideButtons(false);
    // Turning HideButtons off shows Back again but leaves it disabled, since the wizard is back on
    // page 0.
    EXPECT_TRUE(f.back->Visible());
    EXPECT_FALSE(f.back->Enabled());
}

TEST(Wizard, ButtonsAndWizardMayGoInEitherOrder)
{
    {
        // Buttons freed first: the wizard steps on without them (as the insert wizard, which has none).
        WizardFixture f(3);
        // Deleting a linked button or text clears the wizard's link to it, as the checks below
        // expect.
        delete f.next;
        delete f.header;
        // Next is called directly with a null sender, since there is no button left to click.
        f.wizard->Next(nullptr);
        EXPECT_EQ(f.wizard->PageIndex(), 1);
        EXPECT_EQ(f.wizard->ButtonNext(), nullptr);
        EXPECT_EQ(f.wizard->StaticTextHeader(), nullptr);
    }
    {
        // Wizard freed first: a press of its old button reaches nothing.
        WizardFixture f(3);
        delete f.wizard;
        // The buttons outlive the wizard, and their clicks must reach none of its handlers, so
        // nothing is logged.
        f.next->Click();
        f.back->Click();
        EXPECT_TRUE(f.log.empty());
    }
}

TEST(Wizard, FormDataStartsOnTheFirstPageWithItsTexts)
{
    Application();
    // The loaded wizard starts on page 0 although the stored PageIndex is 2; the second page's
    // negative HelpContext carries its skip state.
    std::unique_ptr<TComponent> form(ReadComponentFromText("object Pruvodce: TForm\n"
                                                           "  object Wizard1: TWizard\n"
                                                           "    PageIndex = 2\n"
                                                           "    ButtonNext = Dalsi\n"
                                                           "    ButtonBack = Zpet\n"
                                                           "    StaticTextHeader = Nadpis\n"
                                                           "    HeaderCaption = ('Popis' 'Částka')\n"
                                                           "    object TPage\n"
                                                           "      Caption = 'Page1'\n"
                                                           "    end\n"
                                                           "    object TPage\n"
                                                           "      Caption = 'Page2'\n"
                                                           "      HelpContext = -4\n"
                                                           "    end\n"
                                                           "    object TPage\n"
                                                           "      Caption = 'Page3'\n"
                                                           "    end\n"
                                                           "  end\n"
                                                           "  object Dalsi: TButton\n"
                                                           "  end\n"
                                                           "  object Zpet: TButton\n"
                                                           "  end\n"
                                                           "  object Nadpis: TStaticText\n"
                                                           "  end\n"
                                                           "end\n",
                                                           nullptr));
    auto* wizard = static_cast<TWizard*>(form->FindComponent("Wizard1"));
    auto* next = static_cast<TButton*>(form->FindComponent("Dalsi"));
    auto* back = static_cast<TButton*>(form->FindComponent("Zpet"));
    auto* header = static_cast<TStaticText*>(form->FindComponent("Nadpis"));
    ASSERT_NE(wizard, nullptr);
    EXPECT_EQ(wizard->PageIndex(), 0);
    EXPECT_EQ(header->Caption(), "Popis");
    // The linked buttons get the wizard's own captions, though the form data gives them none.
    EXPECT_EQ(next->Caption(), "&Next >");
    EXPECT_EQ(back->Caption(), "< &Back");
    EXPECT_FALSE(back->Enabled());
    next->Click(); // the second page is stored as skipped
    EXPECT_EQ(wizard->PageIndex(), 2);
    EXPECT_EQ(next->Caption(), "&Finish");
    // HeaderCaption holds only two lines, so page 2 has none and its header goes empty.
    EXPECT_EQ(header->Caption(), "");
    // release hands the form over, so Free deletes it once and the unique_ptr does not delete it
    // as well.
    static_cast<TForm*>(form.release())->Free();
}

} // namespace
