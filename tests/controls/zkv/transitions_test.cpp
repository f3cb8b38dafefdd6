// The slide show's transitions played on a grid of numbered pixels: every effect ends on the whole new picture
// and copies only from inside it.
#include "controls/zkv/transitions.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Plays every step of Effect onto a W x H grid of zeros from a source whose pixel (x, y) is 1 + y * W + x,
// stretching the way StretchBlt does with nearest pixels.
std::vector<int> Play(int Effect, int W, int H)
{
    std::vector<int> shown(static_cast<size_t>(W * H), 0);
    const int steps = TransitionSteps(Effect, W, H);
    for (int step = 0; step < steps; ++step) {
        for (const TZKVBlit& b : TransitionStep(Effect, W, H, step)) {
            EXPECT_TRUE(b.src.Left >= 0 && b.src.Top >= 0 && b.src.Right <= W && b.src.Bottom <= H) << "step " << step;
            EXPECT_TRUE(b.dst.Left >= 0 && b.dst.Top >= 0 && b.dst.Right <= W && b.dst.Bottom <= H) << "step " << step;
            EXPECT_GT(b.dst.Width(), 0);
            EXPECT_GT(b.dst.Height(), 0);
            for (int y = b.dst.Top; y < b.dst.Bottom; ++y)
                for (int x = b.dst.Left; x < b.dst.Right; ++x) {
                    const int sx = b.src.Left + (x - b.dst.Left) * b.src.Width() / b.dst.Width();
                    const int sy = b.src.Top + (y - b.dst.Top) * b.src.Height() / b.dst.Height();
                    shown[static_cast<size_t>(y * W + x)] = 1 + sy * W + sx;
                }
        }
    }
    return shown;
}

TEST(ZKVTransitions, EveryEffectEndsOnTheWholeNewPicture)
{
    const struct {
        int w, h;
    } sizes[] = {{37, 23}, {1, 1}, {200, 3}, {3, 90}, {64, 64}};
    for (const auto& s : sizes) {
        std::vector<int> whole(static_cast<size_t>(s.w * s.h));
        for (int i = 0; i < s.w * s.h; ++i)
            whole[static_cast<size_t>(i)] = i + 1;
        // 0 and 56 are no effects: they copy at once.
        for (int effect = 0; effect <= kZKVTransitionCount + 1; ++effect) {
            SCOPED_TRACE(testing::Message() << "effect " << effect << " on " << s.w << " x " << s.h);
            EXPECT_GE(TransitionSteps(effect, s.w, s.h), 1);
            EXPECT_EQ(Play(effect, s.w, s.h), whole);
        }
    }
}

TEST(ZKVTransitions, EffectsEnterStepByStep)
{
    // The first step of a strip, square or growing effect shows only part of the new picture.
    for (int effect = 1; effect <= kZKVTransitionCount; ++effect) {
        SCOPED_TRACE(testing::Message() << "effect " << effect);
        ASSERT_GT(TransitionSteps(effect, 40, 30), 1);
        int covered = 0;
        for (const TZKVBlit& b : TransitionStep(effect, 40, 30, 0))
            covered += b.dst.Width() * b.dst.Height();
        if (effect != kZKVTransitionCount)
            EXPECT_LT(covered, 40 * 30);
        else
            EXPECT_LT(TransitionStep(effect, 40, 30, 0)[0].src.Width(), 40) << "a small middle part, stretched";
    }
    EXPECT_TRUE(TransitionStep(1, 40, 30, 99).empty());
    EXPECT_TRUE(TransitionStep(1, 0, 30, 0).empty());
}

} // namespace
