// The press and group rules that the three speed buttons share, case by case; the buttons' own window tests
// drive the same rules through real mouse messages.
#include <gtest/gtest.h>

#include "platform/controls/speed_press.h"

// For a 25 x 20 button, Open accepts x 0 to 24 and y 0 to 19. BottomInclusive also accepts the row
// y = 20 inside those columns, so (12,20) and (24,20) differ between the rules. (25,20) and
// (-1,20) fail both because of x.
TEST(SpeedPress, InsideByEdgeRule)
{
    struct Case {
        int x, y;
        bool open, bottomInclusive;
    };
    // A 25 x 20 button.
    const Case cases[] = {
        {0, 0, true, true},     {24, 19, true, true},   {12, 10, true, true},   {25, 10, false, false},
        {-1, 10, false, false}, {12, -1, false, false}, {12, 20, false, true},  {24, 20, false, true},
        {25, 20, false, false}, {12, 21, false, false}, {-1, 20, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(PressInside(25, 20, c.x, c.y, TPressEdge::Open), c.open);
        EXPECT_EQ(PressInside(25, 20, c.x, c.y, TPressEdge::BottomInclusive), c.bottomInclusive);
    }
    // A button of zero size contains no point, not even the origin.
    EXPECT_FALSE(PressInside(0, 0, 0, 0, TPressEdge::Open));
}

TEST(SpeedPress, HeldReleasedAndRestingStates)
{
    struct Case {
        const char* name;
        int group;
        bool down, inside;
        TButtonState held, rest;
        bool toggle, click;
    };
    const Case cases[] = {
        {"plain, inside", 0, false, true, bsDown, bsUp, false, true},
        {"plain, outside", 0, false, false, bsUp, bsUp, false, false},
        {"grouped up, inside", 2, false, true, bsDown, bsUp, true, true},
        {"grouped up, outside", 2, false, false, bsUp, bsUp, false, false},
        {"grouped down, inside", 2, true, true, bsExclusive, bsExclusive, true, true},
        {"grouped down, outside", 2, true, false, bsExclusive, bsExclusive, false, false},
        // Down left over on a button taken out of its group rests up.
        {"ungrouped but down", 0, true, true, bsExclusive, bsUp, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // HeldState gives bsExclusive for a down button wherever the mouse is. For an up button it
        // gives bsDown inside and bsUp outside.
        EXPECT_EQ(HeldState(c.down, c.inside), c.held);
        // RestState gives bsExclusive only when the button is both grouped and down, so the last
        // case rests up.
        EXPECT_EQ(RestState(c.group, c.down), c.rest);
        // A release inside always clicks. It also toggles only for a grouped button, and a release
        // outside does neither.
        const TPressRelease r = ReleasePress(c.group, c.inside);
        EXPECT_EQ(r.Toggle, c.toggle);
        EXPECT_EQ(r.Click, c.click);
    }
}

TEST(SpeedPress, APressShowsDownAndFollowsTheMouseOnlyWhileHeld)
{
    bool held = false;
    TButtonState state = bsUp;
    // MovePress returns whether the face changed. Without a press, moving inside changes nothing.
    EXPECT_FALSE(MovePress(held, false, true, state)); // no press yet
    EXPECT_EQ(state, bsUp);
    EXPECT_TRUE(BeginPress(false, state, held));
    EXPECT_TRUE(held);
    EXPECT_EQ(state, bsDown);
    // Moving inside while already showing bsDown is no change. Leaving changes it to bsUp, and
    // coming back changes it to bsDown again.
    EXPECT_FALSE(MovePress(held, false, true, state));
    EXPECT_TRUE(MovePress(held, false, false, state));
    EXPECT_EQ(state, bsUp);
    EXPECT_TRUE(MovePress(held, false, true, state));
    EXPECT_EQ(state, bsDown);
    // A down button keeps its exclusive face through the press.
    held = false;
    state = bsExclusive;
    // Pressing a down button sets held but returns false, since the face stays bsExclusive. Moving
    // outside keeps that face too.
    EXPECT_FALSE(BeginPress(true, state, held));
    EXPECT_TRUE(held);
    EXPECT_FALSE(MovePress(held, true, false, state));
    EXPECT_EQ(state, bsExclusive);
}

TEST(SpeedPress, DownFollowsGroupAndAllowAllUp)
{
    struct Case {
        const char* name;
        bool down, value;
        int group;
        bool allowAllUp, loading, result;
    };
    // Outside loading, group 0 never goes down from up. Loading accepts the value as given, before
    // any group is set. A down button comes up only with AllowAllUp, and this applies even in
    // group 0.
    const Case cases[] = {
        {"ungrouped never goes down", false, true, 0, true, false, false},
        {"grouped goes down", false, true, 1, false, false, true},
        {"down without AllowAllUp stays down", true, false, 1, false, false, true},
        {"down with AllowAllUp comes up", true, false, 1, true, false, false},
        {"form data may set Down before the group", false, true, 0, false, true, true},
        {"form data may let it up", true, false, 1, false, true, false},
        {"ungrouped but down stays down without AllowAllUp", true, false, 0, false, false, true},
        {"ungrouped but down comes up with AllowAllUp", true, false, 0, true, false, false},
        {"no change", true, true, 1, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NextDown(c.down, c.value, c.group, c.allowAllUp, c.loading), c.result);
    }
}

TEST(SpeedPress, GroupNoticeReleasesTheOtherDownButton)
{
    struct Case {
        const char* name;
        int own;
        bool ownDown;
        int notice;
        bool fromOther, senderDown;
        bool goUp, takeAllowAllUp;
    };
    const Case cases[] = {
        {"another went down", 1, true, 1, true, true, true, true},
        {"another changed AllowAllUp", 1, true, 1, true, false, false, true},
        {"this one was up", 1, false, 1, true, true, false, true},
        {"another group", 1, true, 2, true, true, false, false},
        {"its own notice", 1, true, 1, false, true, false, false},
        {"ungrouped buttons share AllowAllUp too", 0, false, 0, true, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only a notice from another button in the same group counts. It takes that button's
        // AllowAllUp, and it sends this button up only when both this button and the sender are
        // down. Group 0 shares AllowAllUp as well.
        const TGroupAnswer a = AnswerGroupNotice(c.own, c.ownDown, c.notice, c.fromOther, c.senderDown);
        EXPECT_EQ(a.GoUp, c.goUp);
        EXPECT_EQ(a.TakeAllowAllUp, c.takeAllowAllUp);
    }
}
