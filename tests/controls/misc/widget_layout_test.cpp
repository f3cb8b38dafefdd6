// The caption-bar widget's button rectangle per border style, icons, index and gap.
#include "controls/misc/widget_layout.h"

#include <gtest/gtest.h>

namespace {

// Each case gives WidgetButtonRect a 400-pixel-wide window, a border style, a set of icons, the
// widget's index and its gap, and compares the whole rectangle it returns.
TEST(WidgetLayout, ButtonRectanglePerBorderStyle)
{
    TCaptionMetrics m;
    // The comma operator assigns both fields in one statement.
    m.ButtonWidth = 18, m.ButtonHeight = 18;
    m.SmallButtonWidth = 12, m.SmallButtonHeight = 14;
    m.DlgFrameWidth = 3, m.DlgFrameHeight = 3;
    m.FrameWidth = 4, m.FrameHeight = 4;
    const TBorderIcons all{biSystemMenu, biMinimize, biMaximize};
    struct Case {
        const char* name;
        TFormBorderStyle border;
        TBorderIcons icons;
        int index, gap;
        TRect want;
    };
    // Neighbouring cases pin down the spacing. In the sizeable case the second button sits 326 -
    // 308 = 18 further left, which is button width 18 + gap 2 - 2. With gap 5 the first button
    // moves 3 left to 323, and the second sits at 302, that is 18 + 5 - 2 = 21 left of it.
    const Case cases[] = {
        {"sizeable, three system buttons", bsSizeable, all, 0, 2, Bounds(326, 6, 16, 14)},
        {"the second sits button width + gap - 2 further left", bsSizeable, all, 1, 2, Bounds(308, 6, 16, 14)},
        {"gap 5, first", bsSizeable, all, 0, 5, Bounds(323, 6, 16, 14)},
        {"gap 5, second: 21 further left", bsSizeable, all, 1, 5, Bounds(302, 6, 16, 14)},
        {"sizeable with help only", bsSizeable, TBorderIcons{biSystemMenu, biHelp}, 0, 2, Bounds(344, 6, 16, 14)},
        {"sizeable without system menu: no system buttons", bsSizeable, TBorderIcons{}, 0, 2, Bounds(380, 6, 16, 14)},
        {"single: fixed frame", bsSingle, TBorderIcons{biSystemMenu}, 0, 2, Bounds(363, 5, 16, 14)},
        {"dialog: no minimise or maximise", bsDialog, all, 0, 2, Bounds(362, 5, 16, 14)},
        {"dialog with help", bsDialog, TBorderIcons{biSystemMenu, biHelp}, 0, 2, Bounds(344, 5, 16, 14)},
        {"tool window: small buttons", bsToolWindow, TBorderIcons{biSystemMenu}, 0, 2, Bounds(375, 5, 10, 10)},
        {"sizeable tool window without close", bsSizeToolWin, TBorderIcons{}, 0, 2, Bounds(386, 6, 10, 10)},
        {"no border: no button", bsNone, all, 0, 2, TRect{}},
    };
    for (const Case& c : cases) {
        // SCOPED_TRACE puts the case's name on any failure inside the loop.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WidgetButtonRect(m, c.border, c.icons, 400, c.index, c.gap), c.want);
    }
}

}  // namespace
