// Reading animated cursor files: frames, rates by step, names, and damaged files.
#include "platform/graphics/ani_codec.h"
#include "platform/rtl/exceptions.h"
#include "tests/platform/graphics/ani_test_support.h"

#include <gtest/gtest.h>

using namespace giftest;
using namespace lxgif;

TEST(AniRead, FramesRatesAndNames)
{
    AniBuilder b;
    b.steps = 3;
    b.rates = {5, 7, 9};
    // Step 0 shows frame 1 at rate 5 and step 1 shows frame 0 at rate 7, so each frame takes the
    // rate of the first step that shows it.
    b.sequence = {1, 0, 1};
    b.icons = {"first", "second"};
    b.title = "Mince";
    b.author = "Kasomat";
    const std::vector<uint8_t> bytes = b.Build();
    const AniFile ani = ReadAni(bytes.data(), bytes.size());
    // Two frames come from the two icons, even though there are three steps.
    ASSERT_EQ(ani.frames.size(), 2u);
    EXPECT_EQ(std::string(ani.frames[0].icon.begin(), ani.frames[0].icon.end()), "first");
    EXPECT_EQ(ani.frames[0].rate, 7u); // frame 0 first shows at step 1
    EXPECT_EQ(ani.frames[1].rate, 5u);
    EXPECT_EQ(ani.title, "Mince");
    EXPECT_EQ(ani.author, "Kasomat");

    // Without rates and sequence: the default rate.
    AniBuilder plain;
    plain.icons = {"a", "bb", "ccc"};
    const std::vector<uint8_t> p = plain.Build();
    const AniFile simple = ReadAni(p.data(), p.size());
    ASSERT_EQ(simple.frames.size(), 3u);
    // With no rate chunk, every frame gets the header's default rate, 10 here.
    EXPECT_EQ(simple.frames[2].rate, plain.defaultRate);
}

TEST(AniRead, DamagedFilesRaiseTheReadError)
{
    // spoil changes the builder before Build; cut edits the finished bytes.
    struct Case {
        const char* name;
        std::function<void(AniBuilder&)> spoil;
        std::function<void(std::vector<uint8_t>&)> cut;
    } cases[] = {
        {"no icon flag", [](AniBuilder& b) { b.flags = 0; }, nullptr},
        {"no steps", [](AniBuilder& b) { b.steps = 0; }, nullptr},
        {"no frames", [](AniBuilder& b) { b.icons.clear(); }, nullptr},
        {"not ACON", nullptr, [](std::vector<uint8_t>& v) { v[8] = 'X'; }},
        {"cut inside the header", nullptr, [](std::vector<uint8_t>& v) { v.resize(30); }},
        {"chunk sizes past the end", nullptr,
         [](std::vector<uint8_t>& v) {
             // Writes 0xFF into every byte from offset 16 onward, starting with the size field of
             // the anih chunk, so every chunk claims more bytes than the file holds.
             for (size_t i = 12; i + 8 <= v.size(); i += 4)
                 std::fill(v.begin() + std::ptrdiff_t(i + 4), v.begin() + std::ptrdiff_t(i + 8), 0xFF);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AniBuilder b;
        b.icons = {"x"};
        if (c.spoil)
            c.spoil(b);
        std::vector<uint8_t> bytes = b.Build();
        if (c.cut)
            c.cut(bytes);
        // "cut inside the header" keeps 30 bytes, which ends inside the 36-byte anih body that
        // starts at offset 20.
        EXPECT_THROW(ReadAni(bytes.data(), bytes.size()), EReadError);
    }
    // A frame list cut short keeps the whole frames before the cut.
    AniBuilder b;
    b.icons = {"whole", "cut off here"};
    std::vector<uint8_t> bytes = b.Build();
    // The five bytes come off the body of the last icon chunk, "cut off here", which is 12 bytes
    // long and has no pad byte.
    bytes.resize(bytes.size() - 5);
    EXPECT_EQ(ReadAni(bytes.data(), bytes.size()).frames.size(), 2u);
}
