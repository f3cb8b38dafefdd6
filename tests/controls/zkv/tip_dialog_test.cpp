// The tip-of-the-day component driven through its real modal dialog: what the dialog shows, which events its
// buttons and check box fire (with the dialog as Sender), and the design-time trigger of the base class.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "controls/zkv/tip_dialog.h"
#include "platform/controls/buttons.h"
#include "platform/controls/stdctrls.h"
#include "platform/controls/testing.h"
#include "platform/rtl/clock.h"

namespace {

// With an empty tip list, the label shows the notice when the dialog opens and again after Next.
// OnOk checks that its Sender is the one OnNext saved, so both events come from the same dialog.
TEST(ZkvTipTricks, NoTipsShowsTheNoticeOnOpeningAndOnNext)
{
    TZKVTipTricks tips(nullptr);
    tips.SetTipDlgCaption("tipy pro Kasomat");
    std::vector<std::string> log;
    TObject* dialog = nullptr;
    tips.OnNext = [&](TObject* Sender) { log.push_back("next"); dialog = Sender; };
    tips.OnOk = [&](TObject* Sender) { log.push_back("ok"); EXPECT_EQ(Sender, dialog); };
    std::vector<std::string> shown;

    TScriptedUser user;
    // Records the tip label each time the action runs, once before the Next click and once after
    // it.
    auto tipText = [&](TCustomForm* f) { shown.push_back(static_cast<TTipDialog*>(f)->TipLabel->Caption()); };
    user.Act("TTipDialog", tipText)
        .ClickButton("TTipDialog", "Next Tip")
        .Act("TTipDialog", tipText)
        .Act("TTipDialog", [](TCustomForm* f) {
            auto* d = static_cast<TTipDialog*>(f);
            EXPECT_EQ(d->Caption(), "tipy pro Kasomat");
            EXPECT_EQ(d->DidYouKnowLabel->Caption(), "Did You Know ... ?");
            EXPECT_EQ(d->OkBtn->Caption(), "Ok");
            EXPECT_FALSE(d->Custom1Btn->Visible());
            EXPECT_EQ(d->SetupCheck->Caption(), "Show Tips At Startup");
            EXPECT_TRUE(d->SetupCheck->Checked());
        })
        .ClickButton("TTipDialog", "Ok");
    EXPECT_TRUE(tips.Execute());
    EXPECT_TRUE(user.Done());
    EXPECT_TRUE(user.Unexpected().empty());
    EXPECT_EQ(shown, (std::vector<std::string>{"No more Tips found", "No more Tips found"}));
    EXPECT_EQ(log, (std::vector<std::string>{"next", "ok"}));
}

// Changes made to the component's button and check-box details before Execute show up on the
// dialog. OnNext has no handler here, so the twenty Next clicks log nothing. Ticking the check box
// from code fires OnCheckClick, which puts 'check' ahead of the two button clicks.
TEST(ZkvTipTricks, ButtonsAndCheckBoxFollowTheirDescriptionsAndFireTheirEvents)
{
    TZKVTipTricks tips(nullptr);
    for (const char* t : {"První tip", "Druhý tip", "Třetí tip"})
        tips.Tips()->Add(t);
    tips.SetDidYouKnow("Víte že... ?");
    tips.NextTipBitBtn()->SetCaption("Další Tip");
    tips.OkBitBtn()->SetCaption("OK");
    tips.Custom1BitBtn()->SetCaption("Nápověda");
    tips.Custom1BitBtn()->SetVisible(true);
    tips.Custom2BitBtn()->SetEnabled(false);
    tips.SetupCheckbox()->SetCaption("Zobrazovat tipy vždy při spuštění");
    tips.SetupCheckbox()->SetChecked(false);
    std::vector<std::string> log;
    auto record = [&](const char* what) {
        return [&log, what](TObject* Sender) {
            EXPECT_NE(dynamic_cast<TTipDialog*>(Sender), nullptr) << what;
            log.push_back(what);
        };
    };
    tips.OnCustom1 = record("custom1");
    tips.OnCheckClick = record("check");
    tips.OnOk = record("ok");

    // The random seed is fixed before the dialog draws its tips.
    RandSeed = 12345;
    std::vector<std::string> shown;
    TScriptedUser user;
    user.Act("TTipDialog", [&](TCustomForm* f) {
            auto* d = static_cast<TTipDialog*>(f);
            EXPECT_EQ(d->DidYouKnowLabel->Caption(), "Víte že... ?");
            EXPECT_EQ(d->NextBtn->Caption(), "Další Tip");
            EXPECT_TRUE(d->Custom1Btn->Visible());
            EXPECT_FALSE(d->Custom2Btn->Enabled());
            EXPECT_EQ(d->SetupCheck->Caption(), "Zobrazovat tipy vždy při spuštění");
            EXPECT_FALSE(d->SetupCheck->Checked());
            for (int i = 0; i < 20; ++i) {
                shown.push_back(d->TipLabel->Caption());
                d->NextBtn->Click();
            }
            d->SetupCheck->SetChecked(true);
        })
        .ClickButton("TTipDialog", "Nápověda")
        .ClickButton("TTipDialog", "OK");
    tips.Execute();
    EXPECT_TRUE(user.Done());
    EXPECT_EQ(log, (std::vector<std::string>{"check", "custom1", "ok"}));
    // Every tip shown is one of the list, and twenty draws reach all three.
    std::vector<std::string> distinct;
    for (const auto& s : shown) {
        EXPECT_TRUE(s == "První tip" || s == "Druhý tip" || s == "Třetí tip") << s;
        if (std::find(distinct.begin(), distinct.end(), s) == distinct.end())
            distinct.push_back(s);
    }
    EXPECT_EQ(distinct.size(), 3u);
    // The details let go of the buttons that died with the dialog.
    EXPECT_NO_THROW(tips.OkBitBtn()->SetCaption("Zavřít"));
}

// Execute counts its runs and returns true, so the test sees how often the design-time text
// triggered it.
class CountingExec : public TZKVExecComponent {
public:
    using TZKVExecComponent::TZKVExecComponent;
    bool Execute() override { return ++runs > 0; }
    int runs = 0;
};

// Only the exact text '(Busy...)' runs Execute, and only once. Other spellings, a change of case
// and the empty string do nothing. Afterwards the property reads '(Execute)' again.
TEST(ZkvExecComponent, OnlyTheBusyTextRunsExecute)
{
    CountingExec c(nullptr);
    for (const char* text : {"(Execute)", "Busy", "(busy...)", ""})
        c.SetDesignExecute(text);
    EXPECT_EQ(c.runs, 0);
    c.SetDesignExecute("(Busy...)");
    EXPECT_EQ(c.runs, 1);
    EXPECT_EQ(c.DesignExecute(), "(Execute)");
}

} // namespace
