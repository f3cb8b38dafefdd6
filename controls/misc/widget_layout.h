// Where a caption-bar widget sits: its button rectangle in window coordinates, from the system's caption
// metrics, the form's border style and icons, the widget's index among the form's widgets and its gap.
#pragma once

#include "platform/controls/forms.h"

// The caption and frame sizes the placement uses (the system's: SM_CXSIZE, SM_CXSMSIZE, SM_CXDLGFRAME,
// SM_CXFRAME and their heights).
struct TCaptionMetrics {
    int ButtonWidth = 0, ButtonHeight = 0;
    int SmallButtonWidth = 0, SmallButtonHeight = 0;
    int DlgFrameWidth = 0, DlgFrameHeight = 0;
    int FrameWidth = 0, FrameHeight = 0;
    static TCaptionMetrics System();
};

// The button of widget Index (0 for a form's first) on a form FormWidth wide, left of the system buttons and
// of the widgets before it. Empty for a form without border.
TRect WidgetButtonRect(const TCaptionMetrics& Metrics, TFormBorderStyle Border, TBorderIcons Icons, int FormWidth,
                       int Index, int Gap);
