// TSizeConstraints: the smallest and largest size a form may be given, by the program or by the user dragging
// its frame. 0 means no limit.
#pragma once

#include "platform/classes/events.h"
#include "platform/classes/persistent.h"
#include "platform/classes/typinfo.h"

class TSizeConstraints : public TPersistent {
    DECLARE_CLASS(TSizeConstraints, TPersistent)
public:
    TSizeConstraints() = default;
    static void Publish(TPublisher<TSizeConstraints>& p);
    void Assign(const TPersistent* Source) override;

    int MinWidth() const { return minWidth_; }
    int MinHeight() const { return minHeight_; }
    int MaxWidth() const { return maxWidth_; }
    int MaxHeight() const { return maxHeight_; }
    // A negative value counts as 0. A minimum above the maximum raises the maximum to it, and a maximum below
    // the minimum lowers the minimum, so the pair always admits a size.
    void SetMinWidth(int Value);
    void SetMinHeight(int Value);
    void SetMaxWidth(int Value);
    void SetMaxHeight(int Value);

    // The size a request for Width x Height becomes.
    void Constrain(int& Width, int& Height) const;

    TNotifyEvent OnChange;

private:
    void Set(int& field, int& partner, int value, bool isMin);
    int minWidth_ = 0, minHeight_ = 0, maxWidth_ = 0, maxHeight_ = 0;
};
