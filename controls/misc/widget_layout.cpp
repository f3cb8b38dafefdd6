// The caption-bar widget's placement rule.
#include "controls/misc/widget_layout.h"

// Reads the system metrics afresh on each call, so every placement follows the current system
// settings.
TCaptionMetrics TCaptionMetrics::System()
{
    TCaptionMetrics m;
    m.ButtonWidth = GetSystemMetrics(SM_CXSIZE);
    m.ButtonHeight = GetSystemMetrics(SM_CYSIZE);
    m.SmallButtonWidth = GetSystemMetrics(SM_CXSMSIZE);
    m.SmallButtonHeight = GetSystemMetrics(SM_CYSMSIZE);
    m.DlgFrameWidth = GetSystemMetrics(SM_CXDLGFRAME);
    m.DlgFrameHeight = GetSystemMetrics(SM_CYDLGFRAME);
    m.FrameWidth = GetSystemMetrics(SM_CXFRAME);
    m.FrameHeight = GetSystemMetrics(SM_CYFRAME);
    return m;
}

TRect WidgetButtonRect(const TCaptionMetrics& Metrics, TFormBorderStyle Border, TBorderIcons Icons, int FormWidth,
                       int Index, int Gap)
{
    // A borderless form has no caption bar, so the widget gets an empty rectangle and is not drawn
    // in it.
    if (Border == bsNone)
        return TRect{};
    const bool sysMenu = Icons.Contains(biSystemMenu);
    int width, height, distance;
    if (Border == bsToolWindow || Border == bsSizeToolWin) {
        width = Metrics.SmallButtonWidth;
        height = Metrics.SmallButtonHeight;
        distance = Border == bsToolWindow ? Metrics.DlgFrameWidth : Metrics.FrameWidth;
        if (sysMenu)
            distance += width;
    } else {
        width = Metrics.ButtonWidth;
        height = Metrics.ButtonHeight;
        distance = Border == bsSingle ? Metrics.DlgFrameWidth : Metrics.FrameWidth;
        if (sysMenu) {
            distance += width;
            // Minimize and maximize always come as a pair of slots, and a dialog frame never shows
            // them; the help button takes one slot, and only when that pair is absent.
            if (Border != bsDialog && (Icons.Contains(biMinimize) || Icons.Contains(biMaximize)))
                distance += 2 * width;
            else if (Icons.Contains(biHelp))
                distance += width;
        }
    }
    // Each widget before this one adds its width plus Gap - 2; for Index 2, width 18 and Gap 2
    // that adds 36.
    distance += (Gap - 2 + width) * Index;
    const bool fixedTop = Border == bsSingle || Border == bsDialog || Border == bsToolWindow;
    const int top = fixedTop ? Metrics.DlgFrameHeight : Metrics.FrameHeight;
    // For FormWidth 400, distance 58, width 18, height 18 and Gap 2, this gives left 326, a width
    // of 16 and a height of 14.
    return Bounds(FormWidth - distance - width + 4 - Gap, top + 2, width - 2, height - 4);
}
