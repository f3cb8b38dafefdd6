// TKRBStar: seeded positions after a number of steps, the projection and its inset, the pixels one step writes
// with and without trails, the wrap of a star that passed the viewer, the star count's limit, and the timer's
// life with WarpStart, WarpInterval and a hidden panel.
#include "controls/misc/star_field.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "platform/controls/application.h"
#include "platform/controls/forms.h"
#include "platform/graphics/bitmap.h"
#include "platform/rtl/clock.h"

namespace {

// A 300 x 200 field without bevel on a form, and a bitmap of its size to draw steps on.
struct StarFixture {
    TForm* form = nullptr;
    TKRBStar* stars = nullptr;
    TBitmap bitmap;

    StarFixture()
    {
        Application();
        RandSeed = 20261212;
        form = new TForm(nullptr);
        form->SetBounds(40, 40, 340, 260);
        stars = new TKRBStar(form);
        stars->SetParent(form);
        stars->SetBevelOuter(bvNone);
        stars->SetBevelWidth(1);
        bitmap.SetSize(stars->Width(), stars->Height());
        Clear();
    }
    ~StarFixture() { form->Free(); }
    void Clear()
    {
        bitmap.Canvas()->Brush()->SetColor(clBlue);
        bitmap.Canvas()->FillRect(Rect(0, 0, bitmap.Width(), bitmap.Height()));
    }
    TColor At(int x, int y) { return bitmap.Canvas()->Pixel(x, y); }
};

TEST(StarField, ASeededFieldIsTheSameAfterNSteps)
{
    StarFixture a, b;
    RandSeed = 4711;
    a.stars->SetNumberOfStars(6);
    RandSeed = 4711;
    b.stars->SetNumberOfStars(6);
    ASSERT_EQ(a.stars->Depth(), 2000);
    TStarPoint seeded[6];
    for (int i = 0; i < 6; ++i) {
        seeded[i] = a.stars->Star(i);
        EXPECT_GE(seeded[i].X, -1000);
        EXPECT_LT(seeded[i].X, 1000);
        EXPECT_GE(seeded[i].Z, 0);
        EXPECT_LT(seeded[i].Z, 2000);
    }
    for (int step = 0; step < 150; ++step) {
        a.stars->AnimationStep(a.bitmap.Canvas());
        b.stars->AnimationStep(b.bitmap.Canvas());
    }
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const TStarPoint& s = a.stars->Star(i);
        EXPECT_EQ(s.X, b.stars->Star(i).X);
        EXPECT_EQ(s.Y, b.stars->Star(i).Y);
        EXPECT_EQ(s.Z, b.stars->Star(i).Z);
        EXPECT_EQ(s.X, seeded[i].X);
        EXPECT_EQ(s.Y, seeded[i].Y);
        if (i < 3) {
            EXPECT_EQ(s.Z, seeded[i].Z); // still stars do not move
        } else {
            // 150 steps of 20 take 3000 off, the wraps give back whole depths, and the last step's wrap is
            // still pending.
            float z = seeded[i].Z;
            for (int step = 0; step < 150; ++step) {
                if (z <= 0)
                    z += 2000;
                z -= 20;
            }
            EXPECT_EQ(s.Z, z);
        }
    }
}

TEST(StarField, ProjectionAndTheInsetEdge)
{
    StarFixture f;
    f.stars->SetNumberOfStars(2); // star 0 still, star 1 moving
    struct Case {
        const char* name;
        int index;
        TStarPoint star;
        int zoom;
        bool shown;
        TPoint at;
    };
    const Case cases[] = {
        {"still star at the centre", 0, {0, 0, 5}, 100, true, {150, 100}},
        {"still star, upper left", 0, {-150, -150, 5}, 100, true, {50, 40}},
        {"still star on the inset edge", 0, {-222, 0, 5}, 100, false, {}}, // x = 2
        {"still star just inside", 0, {-221, 0, 5}, 100, true, {3, 100}}, // -147.33 rounds to -147
        {"moving star", 1, {100, 50, 200}, 100, true, {250, 150}},
        {"moving star, half zoom", 1, {100, 50, 200}, 50, true, {200, 125}},
        {"moving star beside the panel", 1, {300, 0, 200}, 100, false, {}},
        {"moving star at depth 0", 1, {10, 10, 0}, 100, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        f.stars->SetZoomFactor(c.zoom);
        f.stars->SetStar(c.index, c.star);
        TPoint p{};
        EXPECT_EQ(f.stars->Project(c.index, p), c.shown);
        if (c.shown)
            EXPECT_EQ(p, c.at);
    }
}

TEST(StarField, OneStepErasesTheOldPlaceAndDrawsTheNew)
{
    StarFixture f;
    f.stars->SetNumberOfStars(1); // one moving star, no still one
    f.stars->SetSpeed(20);
    f.stars->SetStar(0, {100, 50, 200});
    f.Clear();
    f.stars->AnimationStep(f.bitmap.Canvas());
    // Old place (250, 150), depth index 2: a plus in the background colour.
    for (TPoint p : {TPoint{250, 150}, TPoint{249, 150}, TPoint{251, 150}, TPoint{250, 149}, TPoint{250, 151}})
        EXPECT_EQ(f.At(p.X, p.Y), clBlack) << p.X << "," << p.Y;
    // New place: z 180 gives (261.1, 155.6), depth index 1: a white plus.
    for (TPoint p : {TPoint{261, 156}, TPoint{260, 156}, TPoint{262, 156}, TPoint{261, 155}, TPoint{261, 157}})
        EXPECT_EQ(f.At(p.X, p.Y), clWhite) << p.X << "," << p.Y;
    EXPECT_EQ(f.At(100, 100), clBlue);
    EXPECT_EQ(f.stars->Star(0).Z, 180);

    // A far star (index 7 and more) is a single grey pixel.
    f.stars->SetStar(0, {500, 0, 1500});
    f.Clear();
    f.stars->AnimationStep(f.bitmap.Canvas());
    EXPECT_EQ(f.At(217, 100), clBlack); // z 1500: x 216.7, erased
    EXPECT_EQ(f.At(218, 100), TKRBStar::Brightness[11]); // z 1480: x 217.6, index 11
    EXPECT_EQ(f.At(219, 100), clBlue);

    // With trails the old place takes a grey of the table instead of the background.
    f.stars->SetWarp10(true);
    f.stars->SetStar(0, {100, 50, 200});
    f.Clear();
    f.stars->AnimationStep(f.bitmap.Canvas());
    const TColor trail = f.At(250, 150);
    EXPECT_NE(std::find(TKRBStar::Brightness.begin(), TKRBStar::Brightness.begin() + 15, trail),
              TKRBStar::Brightness.begin() + 15);
    EXPECT_NE(trail, clBlack);
}

TEST(StarField, AStarPastTheViewerComesBackFromTheDepth)
{
    StarFixture f;
    f.stars->SetNumberOfStars(1);
    f.stars->SetSpeed(20);
    f.stars->SetStar(0, {100, 50, 20});
    f.Clear();
    f.stars->AnimationStep(f.bitmap.Canvas());
    EXPECT_EQ(f.stars->Star(0).Z, 0);
    f.Clear();
    f.stars->AnimationStep(f.bitmap.Canvas()); // wrapped to 2000, then 20 closer
    EXPECT_EQ(f.stars->Star(0).Z, 1980);
    // Far outside on every axis: the pending wrap brings it back by whole depths before the step.
    f.stars->SetStar(0, {4500, -3200, 7000});
    f.stars->AnimationStep(f.bitmap.Canvas());
    EXPECT_EQ(f.stars->Star(0).X, 500);
    EXPECT_EQ(f.stars->Star(0).Y, 800);
    EXPECT_EQ(f.stars->Star(0).Z, 980); // 1000, then 20 closer
}

TEST(StarField, StarCountIsLimitedAndNoStarsDrawNothing)
{
    StarFixture f;
    f.stars->SetNumberOfStars(5000);
    EXPECT_EQ(f.stars->NumberOfStars(), 1000);
    f.stars->SetNumberOfStars(0);
    f.Clear();
    f.stars->AnimationStep(f.bitmap.Canvas());
    for (int y = 0; y < 200; y += 7)
        for (int x = 0; x < 300; x += 7)
            ASSERT_EQ(f.At(x, y), clBlue) << x << "," << y;
}

TEST(StarField, TheTimerRunsWhileWarpingAndStepsOnlyWhenSeen)
{
    struct Case {
        bool start;
        int interval;
        bool timer;
    };
    const Case cases[] = {{false, 1, false}, {true, 1, true}, {true, 0, false}, {true, 25, true}, {false, 25, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + " " + std::to_string(c.interval));
        StarFixture f;
        f.stars->SetWarpInterval(c.interval);
        f.stars->SetWarpStart(c.start);
        ASSERT_EQ(f.stars->Timer() != nullptr, c.timer);
        if (c.timer)
            EXPECT_EQ(f.stars->Timer()->Interval(), static_cast<unsigned>(c.interval));
    }
    // Switching the interval to 0 and back, and stopping, follow too.
    StarFixture f;
    f.stars->SetWarpStart(true);
    f.stars->SetWarpInterval(0);
    EXPECT_EQ(f.stars->Timer(), nullptr);
    f.stars->SetWarpInterval(3);
    ASSERT_NE(f.stars->Timer(), nullptr);

    // A tick steps the field only while the panel is showing.
    f.stars->SetNumberOfStars(2);
    f.stars->SetStar(1, {10, 10, 1000});
    f.stars->Timer()->OnTimer()(f.stars->Timer());
    EXPECT_EQ(f.stars->Star(1).Z, 1000); // the form was never shown
    f.form->Show();
    Application()->ProcessMessages();
    const float before = f.stars->Star(1).Z;
    f.stars->Timer()->OnTimer()(f.stars->Timer());
    EXPECT_EQ(f.stars->Star(1).Z, before - 20);
    f.stars->Hide();
    f.stars->Timer()->OnTimer()(f.stars->Timer());
    EXPECT_EQ(f.stars->Star(1).Z, before - 20);
    f.stars->SetWarpStart(false);
    EXPECT_EQ(f.stars->Timer(), nullptr);
}

} // namespace
