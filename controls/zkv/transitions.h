// The slide show's transition effects as pure geometry: which parts of the new picture each step copies.
#pragma once

#include <vector>

#include "platform/graphics/geometry.h"

// One copy from the new picture onto the shown one; a source of another size than its target is stretched.
struct TZKVBlit {
    TRect dst;
    TRect src;
    bool operator==(const TZKVBlit&) const = default;
};

constexpr int kZKVTransitionCount = 55;

// The number of steps effect Effect (1..kZKVTransitionCount) takes over a picture of W x H (at least 1).
int TransitionSteps(int Effect, int W, int H);
// The copies of step Step (0 .. steps - 1). After the last step the whole new picture is shown, whatever the
// effect; an effect outside 1..kZKVTransitionCount copies it at once.
std::vector<TZKVBlit> TransitionStep(int Effect, int W, int H, int Step);
