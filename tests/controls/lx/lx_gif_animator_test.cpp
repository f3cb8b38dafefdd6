// The GIF animator: frame intervals, the tick's frame order with and without looping, and frame composition
// by the disposal rules (through the cache and fresh).
#include "controls/lx/lx_gif_animator.h"
#include "platform/classes/formdata.h"
#include "platform/controls/application.h"
#include "platform/controls/forms.h"
#include "tests/platform/graphics/gif_test_support.h"

#include <gtest/gtest.h>

using namespace giftest;

namespace {

// Frames of one colour each over a 4-colour global table (red, green, blue, yellow).
struct FrameDef {
    int left, top, width, height, color, disposal;
    uint32_t delay = 0;
    int transparent = -1;
};

std::unique_ptr<TGIFImage> BuildImage(const std::vector<FrameDef>& defs)
{
    lxgif::GifFile file;
    file.global.count = 4;
    file.global.colors = {0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF};
    file.bitsPerPixel = 2;
    file.colorResolution = 8;
    for (const FrameDef& s : defs) {
        lxgif::GifFrameData f;
        f.left = s.left;
        f.top = s.top;
        f.width = s.width;
        f.height = s.height;
        f.bitsPerPixel = 2;
        f.table = file.global;
        f.lzw = lxgif::EncodeLzw(MakeImage(s.width, s.height, 4, std::vector<int>(size_t(s.width * s.height), s.color)),
                                 false);
        f.delay = s.delay;
        f.disposal = s.disposal;
        if (s.transparent >= 0)
            f.transparentColor = file.global.colors[size_t(s.transparent)];
        file.frames.push_back(f);
    }
    const std::vector<uint8_t> bytes = lxgif::WriteGif(file);
    auto gif = std::make_unique<TGIFImage>();
    gif->LoadFromBytes(bytes.data(), bytes.size());
    return gif;
}

// An animator on a shown form; its timer never ticks by itself, the test calls the tick.
struct AnimatorFixture : testing::Test {
    TForm* form = nullptr;
    TLxGIFAnimator* anim = nullptr;
    std::vector<int> shown;
    int stops = 0;

    void SetUp() override
    {
        Application();
        form = new TForm(nullptr);
        form->SetBounds(40, 40, 200, 160);
        anim = new TLxGIFAnimator(form);
        anim->SetParent(form);
        anim->OnFrameChanged = [this](TObject*) { shown.push_back(anim->FrameIndex()); };
        anim->OnStop = [this](TObject*) { ++stops; };
        form->Show();
        Application()->ProcessMessages();
    }
    void TearDown() override { form->Free(); }

    void Tick()
    {
        anim->AnimationTimer()->SetEnabled(false);
        anim->AnimationTimer()->OnTimer()(anim->AnimationTimer());
    }
    void Load(const std::vector<FrameDef>& defs) { anim->SetImage(BuildImage(defs).get()); }
};

TColor At(TBitmap* b, int x, int y)
{
    return static_cast<TColor>(GetPixel(b->Canvas()->Handle(), x, y));
}

} // namespace

TEST_F(AnimatorFixture, IntervalsFollowTheFrameDelays)
{
    Load({{0, 0, 2, 2, 0, 0, 0}, {0, 0, 2, 2, 1, 0, 20000}, {0, 0, 2, 2, 2, 0, 120}});
    const unsigned want[] = {50, 10000, 120};
    for (int i = 0; i < 3; ++i) {
        anim->SetFrameIndex(i);
        EXPECT_EQ(anim->FrameInterval(), want[i]) << i;
    }
    anim->SetFrameIndex(3); // the frame count: ignored
    EXPECT_EQ(anim->FrameIndex(), 2);
    anim->SetFrameIndex(-1);
    EXPECT_EQ(anim->FrameIndex(), 2);

    // One frame: no interval, so the timer has nothing to wait for even when animating.
    Load({{0, 0, 2, 2, 0, 0, 500}});
    shown.clear();
    anim->SetAnimate(true);
    EXPECT_EQ(anim->FrameInterval(), 0u);
    EXPECT_EQ(anim->AnimationTimer()->Interval(), 0u);
    Tick();
    EXPECT_TRUE(shown.empty());
    anim->SetAnimate(false);
}

TEST_F(AnimatorFixture, LoopOffStopsBackOnTheFirstFrame)
{
    Load({{0, 0, 2, 2, 0, 0, 100}, {0, 0, 2, 2, 1, 0, 200}, {0, 0, 2, 2, 2, 0, 300}});
    EXPECT_EQ(anim->Width(), 2); // AutoSize
    anim->SetLoop(false);
    anim->SetAnimate(true);
    ASSERT_TRUE(anim->Animate());
    for (int i = 0; i < 3; ++i)
        Tick();
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 0}));
    EXPECT_FALSE(anim->Animate());
    EXPECT_EQ(stops, 1);

    // Looping, the sequence goes round and the interval follows each frame.
    shown.clear();
    anim->SetLoop(true);
    anim->SetAnimate(true);
    for (int i = 0; i < 5; ++i)
        Tick();
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 0, 1, 2}));
    EXPECT_TRUE(anim->Animate());
    EXPECT_EQ(anim->AnimationTimer()->Interval(), 300u);
    anim->SetAnimate(false);
    EXPECT_EQ(stops, 2);
}

TEST_F(AnimatorFixture, ComposesFramesByTheirDisposal)
{
    // A full red frame left in place; green top-left, cleared afterwards; blue bottom-right, restored
    // afterwards; a yellow dot.
    Load({{0, 0, 4, 4, 0, 1}, {0, 0, 2, 2, 1, 2}, {2, 2, 2, 2, 2, 3}, {1, 1, 1, 1, 3, 0}});
    const TColor R = static_cast<TColor>(0x0000FF), G = static_cast<TColor>(0x00FF00),
                 B = static_cast<TColor>(0xFF0000), Y = static_cast<TColor>(0x00FFFF),
                 W = static_cast<TColor>(ColorToRGB(clWindow));
    const std::vector<std::vector<TColor>> want = {
        {R, R, R, R, R, R, R, R, R, R, R, R, R, R, R, R},
        {G, G, R, R, G, G, R, R, R, R, R, R, R, R, R, R},
        {W, W, R, R, W, W, R, R, R, R, B, B, R, R, B, B},
        {W, W, R, R, W, Y, R, R, R, R, R, R, R, R, R, R},
    };
    auto pixels = [&] {
        std::vector<TColor> px;
        TBitmap* b = anim->ComposedFrame();
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                px.push_back(At(b, x, y));
        return px;
    };
    // Index by index, each step building on the cached picture of the one before.
    for (int i = 0; i < 4; ++i) {
        anim->SetFrameIndex(i);
        EXPECT_EQ(pixels(), want[size_t(i)]) << "cached " << i;
    }
    // Each index composed afresh.
    for (int i = 3; i >= 0; --i) {
        TGIFImage copy;
        copy.Assign(anim->Image());
        anim->SetImage(&copy); // drops the cache
        anim->SetFrameIndex(i);
        EXPECT_EQ(pixels(), want[size_t(i)]) << "fresh " << i;
    }
}

TEST_F(AnimatorFixture, TransparentFramesShowThroughToTheFramesBelow)
{
    // Frame 1 is blue with its blue transparent: frame 0 shows through all of it.
    Load({{0, 0, 2, 1, 1, 1}, {0, 0, 2, 1, 2, 1, 0, 2}});
    anim->SetFrameIndex(1);
    TBitmap* b = anim->ComposedFrame();
    EXPECT_EQ(At(b, 0, 0), static_cast<TColor>(0x00FF00));
    EXPECT_EQ(At(b, 1, 0), static_cast<TColor>(0x00FF00));
}
