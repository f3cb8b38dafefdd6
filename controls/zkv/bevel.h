// TZKVBevel: the class library's bevel in colours of its own.
#pragma once

#include "platform/controls/extctrls.h"

class TZKVBevel : public TBevel {
    DECLARE_CLASS(TZKVBevel, TBevel)
public:
    explicit TZKVBevel(TComponent* AOwner) : TBevel(AOwner) {}
    static void Publish(TPublisher<TZKVBevel>& p);

    // The light colour: a raised bevel's top and left.
    TColor Highlight() const { return highlight_; }
    void SetHighlight(TColor Value);
    // The dark colour: a lowered bevel's top and left.
    TColor Shadow() const { return shadow_; }
    void SetShadow(TColor Value);

protected:
    void Paint() override;

private:
    TColor highlight_ = clWhite;
    TColor shadow_ = clBlack;
};
