// TKeyStatus: the three toggles read through the system service for every combination, shown in status panels
// as the ledger window shows them, one update per reading, and the timer following Enabled and Interval.
#include "controls/misc/key_status.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/controls/application.h"
#include "platform/controls/comctrls.h"
#include "platform/controls/forms.h"
#include "platform/services/recording_fakes.h"

namespace {

TEST(KeyStatus, EveryToggleCombinationReachesTheStatusPanels)
{
    Application();
    TRecordingSystem system;
    TScopedSystemService installed(system);
    TForm* form = new TForm(nullptr);
    auto* bar = new TStatusBar(form);
    bar->SetParent(form);
    for (int i = 0; i < 3; ++i)
        bar->Panels()->Add();
    auto* keys = new TKeyStatus(form);
    int updates = 0;
    // The ledger window's handler: "123" while Num Lock is on, "ABC" while Caps Lock is on.
    keys->OnUpdate = [&](TObject* sender) {
        ++updates;
        auto* k = static_cast<TKeyStatus*>(sender);
        bar->Panels()->Items(0)->SetText(k->NumLock() == ksOn ? "123" : "");
        bar->Panels()->Items(1)->SetText(k->CapsLock() == ksOn ? "ABC" : "");
        bar->Panels()->Items(2)->SetText(k->ScrollLock() == ksOn ? "SCRL" : "");
    };
    for (int combination = 0; combination < 8; ++combination) {
        const bool num = combination & 1, caps = combination & 2, scroll = combination & 4;
        SCOPED_TRACE("num " + std::to_string(num) + " caps " + std::to_string(caps) + " scroll " +
                     std::to_string(scroll));
        system.SetKeyToggled(VK_NUMLOCK, num);
        system.SetKeyToggled(VK_CAPITAL, caps);
        system.SetKeyToggled(VK_SCROLL, scroll);
        keys->UpdateStates();
        EXPECT_EQ(keys->NumLock(), num ? ksOn : ksOff);
        EXPECT_EQ(keys->CapsLock(), caps ? ksOn : ksOff);
        EXPECT_EQ(keys->ScrollLock(), scroll ? ksOn : ksOff);
        EXPECT_EQ(bar->Panels()->Items(0)->Text(), num ? "123" : "");
        EXPECT_EQ(bar->Panels()->Items(1)->Text(), caps ? "ABC" : "");
        EXPECT_EQ(bar->Panels()->Items(2)->Text(), scroll ? "SCRL" : "");
    }
    // Every reading reports, changed or not.
    keys->UpdateStates();
    EXPECT_EQ(updates, 9);
    form->Free();
}

TEST(KeyStatus, TheTimerFollowsEnabledAndInterval)
{
    Application();
    TKeyStatus keys(nullptr);
    ASSERT_NE(keys.Timer(), nullptr);
    EXPECT_TRUE(keys.Timer()->Enabled());
    EXPECT_EQ(keys.Timer()->Interval(), 500u);
    keys.SetInterval(250);
    EXPECT_EQ(keys.Timer()->Interval(), 250u);
    keys.SetEnabled(false);
    EXPECT_FALSE(keys.Timer()->Enabled());
    keys.SetEnabled(true);
    EXPECT_TRUE(keys.Timer()->Enabled());
}

} // namespace
