// TSizeConstraints.
#include "platform/controls/size_constraints.h"

#include <algorithm>

// Holds minimum and maximum width and height, where 0 means no limit. Each setter keeps a nonzero
// minimum no greater than its nonzero maximum, and every real change fires OnChange.
IMPLEMENT_CLASS(TSizeConstraints)

void TSizeConstraints::Publish(TPublisher<TSizeConstraints>& p)
{
    p.Integer("MaxHeight", &TSizeConstraints::MaxHeight, &TSizeConstraints::SetMaxHeight, 0);
    p.Integer("MaxWidth", &TSizeConstraints::MaxWidth, &TSizeConstraints::SetMaxWidth, 0);
    p.Integer("MinHeight", &TSizeConstraints::MinHeight, &TSizeConstraints::SetMinHeight, 0);
    p.Integer("MinWidth", &TSizeConstraints::MinWidth, &TSizeConstraints::SetMinWidth, 0);
}

void TSizeConstraints::Assign(const TPersistent* Source)
{
    if (auto* s = dynamic_cast<const TSizeConstraints*>(Source)) {
        // An equal source changes nothing and fires no OnChange.
        if (s->minWidth_ == minWidth_ && s->minHeight_ == minHeight_ && s->maxWidth_ == maxWidth_ &&
            s->maxHeight_ == maxHeight_)
            return;
        minWidth_ = s->minWidth_;
        minHeight_ = s->minHeight_;
        maxWidth_ = s->maxWidth_;
        maxHeight_ = s->maxHeight_;
        OnChange(this);
        return;
    }
    TPersistent::Assign(Source);
}

void TSizeConstraints::Set(int& field, int& partner, int value, bool isMin)
{
    // Negative values become 0. Raising a min past its max, or lowering a max below its min, moves
    // the partner along: with max 100, setting min 150 makes max 150. A 0 partner is left alone.
    value = std::max(value, 0);
    if (value == field)
        return;
    field = value;
    if (value > 0 && partner > 0 && (isMin ? partner < value : partner > value))
        partner = value;
    OnChange(this);
}

void TSizeConstraints::SetMinWidth(int Value)
{
    Set(minWidth_, maxWidth_, Value, true);
}
void TSizeConstraints::SetMinHeight(int Value)
{
    Set(minHeight_, maxHeight_, Value, true);
}
void TSizeConstraints::SetMaxWidth(int Value)
{
    Set(maxWidth_, minWidth_, Value, false);
}
void TSizeConstraints::SetMaxHeight(int Value)
{
    Set(maxHeight_, minHeight_, Value, false);
}

void TSizeConstraints::Constrain(int& Width, int& Height) const
{
    // Max is applied before min, so min wins where both limit.
    if (maxWidth_ > 0)
        Width = std::min(Width, maxWidth_);
    if (maxHeight_ > 0)
        Height = std::min(Height, maxHeight_);
    Width = std::max(Width, minWidth_);
    Height = std::max(Height, minHeight_);
}
