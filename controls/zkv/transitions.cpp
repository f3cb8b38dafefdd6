// The slide show's transition effects as pure geometry: which parts of the new picture each step copies.
//
// Effects 1-30 reveal strips (rows or columns, 1, 4 or 16 pixels thick) forwards, backwards, interleaved,
// from the middle out or from the edges in; 31-45 reveal squares of 1 to 16 pixels scattered, row by row or
// backwards; 46-54 stretch the whole picture into a rectangle growing from an edge, a corner or the middle;
// 55 stretches a growing middle part of the picture over the whole.
#include "controls/zkv/transitions.h"

#include <algorithm>
#include <cstdint>
#include <numeric>

namespace {

// Caps strip and square effects. With 300 rows of 1-pixel strips there are 300 units but only 32
// steps, so each step reveals 9 or 10 rows.
constexpr int kMaxSteps = 32;
// Grow and GrowPart always take this many steps, whatever the picture size.
constexpr int kStretchSteps = 16;

enum class Order { Forward, Backward, Interleaved, MiddleOut, EdgesIn, Scattered };

struct Effect {
    // Instant stays in place for every number outside 1..55.
    enum Kind { Strips, Squares, Grow, GrowPart, Instant } kind = Instant;
    bool columns = false;
    int size = 1;
    Order order = Order::Forward;
    int anchor = 0; // Grow: 0 left, 1 right, 2 top, 3 bottom, 4..7 corners, 8 middle
};

// For example, n = 20 gives i = 19: columns, since 19 >= 15; orders[19 % 15 / 3] = orders[1] =
// Backward; sizes[19 % 3] = 4. So effect 20 reveals 4-pixel columns from the right. n = 38 gives i
// = 7: Forward squares of 4 pixels.
Effect Describe(int n)
{
    Effect e;
    if (n >= 1 && n <= 30) {
        const int i = n - 1;
        static const Order orders[] = {Order::Forward, Order::Backward, Order::Interleaved, Order::MiddleOut,
                                       Order::EdgesIn};
        static const int sizes[] = {1, 4, 16};
        e.kind = Effect::Strips;
        e.columns = i >= 15;
        e.order = orders[i % 15 / 3];
        e.size = sizes[i % 3];
    } else if (n >= 31 && n <= 45) {
        const int i = n - 31;
        static const Order orders[] = {Order::Scattered, Order::Forward, Order::Backward};
        static const int sizes[] = {1, 2, 4, 8, 16};
        e.kind = Effect::Squares;
        e.order = orders[i / 5];
        e.size = sizes[i % 5];
    } else if (n >= 46 && n <= 54) {
        e.kind = Effect::Grow;
        e.anchor = n - 46;
    } else if (n == 55) {
        e.kind = Effect::GrowPart;
    }
    return e;
}

// The indices 0..Count-1 in the order they are revealed.
std::vector<int> Sequence(int Count, Order O)
{
    std::vector<int> s(static_cast<size_t>(Count));
    std::iota(s.begin(), s.end(), 0);
    switch (O) {
        case Order::Forward:
            break;
        case Order::Backward:
            std::reverse(s.begin(), s.end());
            break;
        case Order::Interleaved:
            // Even indices first, then odd ones, each group in its original order. A Count of 5
            // gives 0,2,4,1,3.
            std::stable_partition(s.begin(), s.end(), [](int i) { return i % 2 == 0; });
            break;
        case Order::MiddleOut:
        case Order::EdgesIn: {
            std::vector<int> out;
            // Takes indices in pairs from both ends. A Count of 5 gives 0,4,1,3,2 for EdgesIn, and
            // the reversal below turns it into 2,3,1,4,0 for MiddleOut. A Count of 0 gives an
            // empty list.
            for (int lo = 0, hi = Count - 1; lo <= hi; ++lo, --hi) {
                out.push_back(lo);
                if (hi != lo)
                    out.push_back(hi);
            }
            if (O == Order::MiddleOut)
                std::reverse(out.begin(), out.end());
            s = out;
            break;
        }
        case Order::Scattered: {
            // A fixed shuffle, so that a slide show looks the same every time.
            uint32_t state = 0x2545F491u;
            // A Fisher-Yates shuffle. Each swap partner (state >> 8) % (i + 1) lies in 0..i, so
            // the result is always a permutation of 0..Count-1.
            for (int i = Count - 1; i > 0; --i) {
                state = state * 1664525u + 1013904223u;
                std::swap(s[static_cast<size_t>(i)], s[(state >> 8) % static_cast<uint32_t>(i + 1)]);
            }
            break;
        }
    }
    return s;
}

// Rounds up, so a partial last cell counts: 300 pixels in 16-pixel cells gives 19 cells, the last
// one 12 pixels wide.
int Cells(int Length, int Size)
{
    return (Length + Size - 1) / Size;
}

int UnitCount(const Effect& E, int W, int H)
{
    if (E.kind == Effect::Strips)
        return Cells(E.columns ? W : H, E.size);
    return Cells(W, E.size) * Cells(H, E.size);
}

// Squares are numbered row by row. With W = 10 and s = 4 there are 3 across, so index 4 is the
// square at x 4, y 4. The last row and column are clipped to the picture.
TRect Unit(const Effect& E, int W, int H, int Index)
{
    const int s = E.size;
    if (E.kind == Effect::Strips) {
        if (E.columns)
            return Rect(Index * s, 0, std::min(W, Index * s + s), H);
        return Rect(0, Index * s, W, std::min(H, Index * s + s));
    }
    const int across = Cells(W, s);
    const int x = Index % across * s, y = Index / across * s;
    return Rect(x, y, std::min(W, x + s), std::min(H, y + s));
}

TRect Growing(int Anchor, int W, int H, int Step, int Steps)
{
    // Grows in proportion to Step + 1 and is never less than 1 pixel. With W = 300 and 16 steps,
    // step 0 gives w = 18 and step 15 gives the full 300.
    const int w = std::max(1, W * (Step + 1) / Steps), h = std::max(1, H * (Step + 1) / Steps);
    switch (Anchor) {
        case 0:
            return Rect(0, 0, w, H);
        case 1:
            return Rect(W - w, 0, W, H);
        case 2:
            return Rect(0, 0, W, h);
        case 3:
            return Rect(0, H - h, W, H);
        case 4:
            return Rect(0, 0, w, h);
        case 5:
            return Rect(W - w, 0, W, h);
        case 6:
            return Rect(0, H - h, w, H);
        case 7:
            return Rect(W - w, H - h, W, H);
        default:
            // Anchor 8, and any other value, centres the rectangle.
            return Rect((W - w) / 2, (H - h) / 2, (W - w) / 2 + w, (H - h) / 2 + h);
    }
}

} // namespace

int TransitionSteps(int EffectNo, int W, int H)
{
    // An empty picture takes a single step; TransitionStep then copies nothing.
    if (W <= 0 || H <= 0)
        return 1;
    const Effect e = Describe(EffectNo);
    switch (e.kind) {
        case Effect::Strips:
        case Effect::Squares:
            return std::clamp(UnitCount(e, W, H), 1, kMaxSteps);
        case Effect::Grow:
        case Effect::GrowPart:
            return kStretchSteps;
        case Effect::Instant:
            break;
    }
    return 1;
}

std::vector<TZKVBlit> TransitionStep(int EffectNo, int W, int H, int Step)
{
    const TRect whole = Rect(0, 0, W, H);
    const int steps = TransitionSteps(EffectNo, W, H);
    // An empty picture or a Step outside 0..steps-1 yields no copies at all.
    if (W <= 0 || H <= 0 || Step < 0 || Step >= steps)
        return {};
    // The last step of Grow and GrowPart shows the whole picture unstretched. Instant is excluded
    // here because it has only one step.
    if (Step == steps - 1 && steps > 1 && Describe(EffectNo).kind >= Effect::Grow)
        return {{whole, whole}};
    const Effect e = Describe(EffectNo);
    std::vector<TZKVBlit> out;
    switch (e.kind) {
        case Effect::Strips:
        case Effect::Squares: {
            const int count = UnitCount(e, W, H);
            const std::vector<int> order = Sequence(count, e.order);
            // Step k takes its even share of the sequence.
            const int from = static_cast<int>(static_cast<int64_t>(count) * Step / steps);
            // The 64-bit product keeps count times step within range. Consecutive steps share
            // their bounds and the last ends at count, so each unit is revealed exactly once: with
            // count 300 and 32 steps, step 0 covers 0..8 and step 1 covers 9..17.
            const int to = static_cast<int>(static_cast<int64_t>(count) * (Step + 1) / steps);
            for (int i = from; i < to; ++i) {
                const TRect r = Unit(e, W, H, order[static_cast<size_t>(i)]);
                out.push_back({r, r});
            }
            break;
        }
        case Effect::Grow:
            // The whole new picture is squeezed into the growing rectangle.
            out.push_back({Growing(e.anchor, W, H, Step, steps), whole});
            break;
        case Effect::GrowPart:
            // The growing middle part of the new picture is stretched over the whole target.
            out.push_back({whole, Growing(8, W, H, Step, steps)});
            break;
        case Effect::Instant:
            out.push_back({whole, whole});
            break;
    }
    return out;
}
