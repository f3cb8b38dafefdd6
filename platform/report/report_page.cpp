// The laid-out report's pages and their font table.
#include "platform/report/report_page.h"

// Items refer to fonts by this index, so fonts equal in every field share one slot; the search is
// linear, and a new font takes the next index, e.g. 3 when three are stored.
int TReportPages::FontIndex(const TReportFontDef& Font)
{
    for (size_t i = 0; i < Fonts.size(); ++i)
        if (Fonts[i] == Font)
            return static_cast<int>(i);
    Fonts.push_back(Font);
    return static_cast<int>(Fonts.size()) - 1;
}

std::vector<const TPageItem*> TReportPages::FindText(int Page, std::string_view Text) const
{
    std::vector<const TPageItem*> found;
    // A page outside 0..Count()-1 gives an empty list.
    if (Page < 0 || Page >= Count())
        return found;
    for (const TPageItem& item : Pages[Page].Items)
        if (item.Kind == TPageItemKind::Text && item.Text == Text)
            found.push_back(&item);
    return found;
}
