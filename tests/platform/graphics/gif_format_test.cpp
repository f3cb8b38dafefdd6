// Reading and writing GIF files: a table of tiny hand-built files, the writer's rules and round trips.
#include "platform/graphics/gif_format.h"
#include "platform/graphics/gif_texts.h"
#include "platform/rtl/exceptions.h"
#include "tests/platform/graphics/gif_test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace giftest;
using namespace lxgif;

namespace {

// Builds GIF bytes piece by piece.
struct GifBytes {
    std::vector<uint8_t> b;
    // Each builder method appends to b and returns *this, so one expression can chain a whole
    // file; the cast keeps only the low byte of each value.
    GifBytes& Raw(std::initializer_list<int> v)
    {
        for (int x : v)
            b.push_back(uint8_t(x));
        return *this;
    }
    GifBytes& Str(const std::string& s)
    {
        b.insert(b.end(), s.begin(), s.end());
        return *this;
    }
    // Writes a 16-bit value in little-endian order; for example, 40000 (0x9C40) becomes 0x40 then
    // 0x9C.
    GifBytes& Word(int v) { return Raw({v & 255, (v >> 8) & 255}); }
    // Header, screen and a global table of 2^bits grey-ish entries (entry i = i, 16i, 255 - i).
    GifBytes& Head(const char* version, int w, int h, int bits, int background = 0)
    {
        // The signature is "GIF" and the three-character version, then the screen width and height
        // as words.
        Str(std::string("GIF") + version).Word(w).Word(h);
        // With bits 0 the packed field, background index and aspect byte are all zero, so there is
        // no global table.
        if (bits == 0)
            return Raw({0, 0, 0});
        // 0x80 marks a global table, 0x70 is colour resolution field 7 (read back as 8), and bits
        // - 1 sets the table size; bits 2 gives 0xF1 and 4 entries.
        Raw({0x80 | 0x70 | (bits - 1), background, 0});
        for (int i = 0; i < (1 << bits); ++i)
            Raw({i, (16 * i) & 255, 255 - i});
        return *this;
    }
    GifBytes& Control(int flags, int delay, int transparent)
    {
        // A graphic control extension: block size 4, then flags (bit 0 turns on the transparent
        // index, bits 2 to 4 hold the disposal), the delay word, the transparent index and the
        // terminator.
        return Raw({'!', 0xF9, 4, flags}).Word(delay).Raw({transparent, 0});
    }
    GifBytes& Comment(const std::string& s)
    {
        // The whole text goes in a single sub-block whose length is one byte, so the helper suits
        // only strings up to 255 bytes.
        Raw({'!', 0xFE, int(s.size())});
        return Str(s).Raw({0});
    }
    GifBytes& Loop(int count)
    {
        // An application block of 11 bytes, then a 3-byte sub-block holding 1 and the loop count
        // word, then the terminator.
        Raw({'!', 0xFF, 11}).Str("NETSCAPE2.0").Raw({3, 1});
        return Word(count).Raw({0});
    }
    // An image descriptor and the pixels, coded at the given depth.
    GifBytes& Frame(int x, int y, int w, int h, int bits, const std::vector<int>& px, int flags = 0)
    {
        // In the image descriptor flags, 0x80 adds a local table, 0x40 marks interlacing and the
        // low 3 bits give the table size.
        Raw({','}).Word(x).Word(y).Word(w).Word(h).Raw({flags});
        // The local table has 2 << (flags & 7) entries, and entry i is (255 - i, i, 7); with flags
        // & 7 = 3 that is 16 entries, and entry 2 reads back as 0x0702FD.
        if (flags & 0x80)
            for (int i = 0; i < (2 << (flags & 7)); ++i)
                Raw({255 - i, i, 7});
        // The depth is rounded up to 1, 4 or 8 because MakeImage packs only those. The encoded
        // stream is appended as it is, in interlaced row order when 0x40 is set.
        const std::vector<uint8_t> lzw = EncodeLzw(MakeImage(w, h,
                                                             bits <= 1   ? 1
                                                             : bits <= 4 ? 4
                                                                         : 8,
                                                             px),
                                                   (flags & 0x40) != 0);
        b.insert(b.end(), lzw.begin(), lzw.end());
        return *this;
    }
    // ';' is the trailer byte that ends a GIF file.
    GifBytes& End() { return Raw({';'}); }
};

// Packs the colour that Head writes as table entry i, with the first byte in the lowest bits;
// Grey(3) is 0xFC3003.
uint32_t Grey(int i)
{
    return uint32_t(i) | uint32_t((16 * i) & 255) << 8 | uint32_t(255 - i) << 16;
}

// Decodes the frame to a palette image and flattens it to indices in display order, row by row.
std::vector<int> FramePixels(const GifFrameData& f)
{
    return Pixels(FrameToDib(f));
}

// Returns the message of an E thrown by fn. Other exception types pass through, and a fixed text
// stands in when nothing is thrown, so EXPECT_EQ prints a readable mismatch.
template <class E>
std::string Raised(const std::function<void()>& fn)
{
    try {
        fn();
    } catch (const E& e) {
        return e.what();
    }
    return "(nothing raised)";
}

} // namespace

TEST(GifRead, HandBuiltFiles)
{
    // Serves both as the pixels written and as the indices expected back.
    const std::vector<int> four{0, 1, 2, 3};
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        std::function<void(const GifFile&)> check;
    } cases[] = {
        {"one 87a frame", GifBytes().Head("87a", 2, 2, 2, 3).Frame(0, 0, 2, 2, 2, four).End().b,
         [&](const GifFile& f) {
             // Version 87a is read as 1, and 89a as 2.
             EXPECT_EQ(f.version, 1);
             ASSERT_EQ(f.frames.size(), 1u);
             // Background index 3 is turned into a colour through the global table.
             EXPECT_EQ(f.background, Grey(3));
             EXPECT_EQ(f.colorResolution, 8);
             EXPECT_EQ(FramePixels(f.frames[0]), four);
             EXPECT_FALSE(f.frames[0].corrupted);
         }},
        {"three frames: delays, disposals, origins",
         GifBytes()
             .Head("89a", 4, 4, 2)
             .Control(1 << 2, 10, 0)
             .Frame(0, 0, 4, 4, 2, std::vector<int>(16, 1))
             .Control(2 << 2, 0, 0)
             .Frame(1, 1, 2, 2, 2, four)
             .Control(3 << 2, 65535, 0)
             .Frame(3, 2, 1, 2, 2, {2, 3})
             .End()
             .b,
         [&](const GifFile& f) {
             ASSERT_EQ(f.frames.size(), 3u);
             // Delays are stored in hundredths of a second and read back times ten, so 10 gives
             // 100 and 65535 gives 655350.
             EXPECT_EQ(f.frames[0].delay, 100u);
             EXPECT_EQ(f.frames[1].delay, 0u);
             EXPECT_EQ(f.frames[2].delay, 655350u); // no 16-bit wrap
             // The disposal comes from bits 2 to 4 of the control flags, so 1 << 2 reads as 1 and
             // 3 << 2 as 3.
             EXPECT_EQ(f.frames[0].disposal, 1);
             EXPECT_EQ(f.frames[1].disposal, 2);
             EXPECT_EQ(f.frames[2].disposal, 3);
             EXPECT_EQ(f.frames[2].left, 3);
             EXPECT_EQ(f.frames[2].top, 2);
             EXPECT_EQ(FramePixels(f.frames[1]), four);
         }},
        {"transparent index inside and outside the table",
         GifBytes()
             .Head("89a", 1, 1, 1)
             .Control(1, 0, 1)
             .Frame(0, 0, 1, 1, 1, {0})
             .Control(1, 0, 9)
             .Frame(0, 0, 1, 1, 1, {1})
             .End()
             .b,
         [&](const GifFile& f) {
             ASSERT_EQ(f.frames.size(), 2u);
             // Index 1 lies inside the 2-entry global table and becomes its colour; index 9 lies
             // past the table and gives kGifNoColor.
             EXPECT_EQ(f.frames[0].transparentColor, Grey(1));
             EXPECT_EQ(f.frames[1].transparentColor, kGifNoColor);
         }},
        {"local table and interlace",
         GifBytes().Head("89a", 3, 5, 1).Frame(0, 0, 3, 5, 4, RandomPixels(15, 16, 3), 0x80 | 0x40 | 3).End().b,
         [&](const GifFile& f) {
             ASSERT_EQ(f.frames.size(), 1u);
             const GifFrameData& fr = f.frames[0];
             EXPECT_TRUE(fr.localTable);
             EXPECT_TRUE(fr.interlaced);
             EXPECT_EQ(fr.bitsPerPixel, 4);
             // This is entry 2 of the local table that Frame writes: (253, 2, 7).
             EXPECT_EQ(fr.table.colors[2], 0x0702FDu);
             EXPECT_EQ(FramePixels(fr), RandomPixels(15, 16, 3));
         }},
        {"loop count 0", GifBytes().Head("89a", 1, 1, 1).Loop(0).Frame(0, 0, 1, 1, 1, {0}).End().b,
         [](const GifFile& f) {
             // A loop count of 0 still sets looping.
             EXPECT_TRUE(f.looping);
             EXPECT_EQ(f.loopCount, 0);
         }},
        {"loop count 40000 is capped", GifBytes().Head("89a", 1, 1, 1).Loop(40000).Frame(0, 0, 1, 1, 1, {0}).End().b,
         [](const GifFile& f) {
             EXPECT_TRUE(f.looping);
             // The loop count word was 40000, and the reader limits it to 30000.
             EXPECT_EQ(f.loopCount, 30000);
         }},
        {"missing trailer", GifBytes().Head("89a", 1, 1, 1).Frame(0, 0, 1, 1, 1, {1}).Frame(0, 0, 1, 1, 1, {0}).b,
         [](const GifFile& f) { EXPECT_EQ(f.frames.size(), 2u); }},
        {"zero bytes after a frame",
         GifBytes().Head("89a", 1, 1, 1).Frame(0, 0, 1, 1, 1, {1}).Raw({0, 0, 0}).Frame(0, 0, 1, 1, 1, {0}).End().b,
         [](const GifFile& f) { EXPECT_EQ(f.frames.size(), 2u); }},
        {"comments without a frame make the image comment",
         GifBytes().Head("89a", 1, 1, 1).Comment("first").Comment("second").End().b,
         [](const GifFile& f) {
             EXPECT_TRUE(f.frames.empty());
             EXPECT_EQ(f.comment, (std::vector<std::string>{"first", "\r\n\r\n", "second"}));
         }},
        {"a plain text block drops the held blocks",
         GifBytes()
             .Head("89a", 1, 1, 1)
             .Control(1, 5, 0)
             .Raw({'!', 0x01, 12, 0, 0, 0, 0, 0, 0, 0, 0, 8, 8, 1, 0, 2})
             .Str("hi")
             .Raw({0})
             .Frame(0, 0, 1, 1, 1, {0})
             .End()
             .b,
         [](const GifFile& f) {
             // The plain text block (label 0x01, 12 bytes of fields, then a 2-byte "hi" sub-block)
             // discards the pending control block, so its delay of 5 does not reach the frame.
             ASSERT_EQ(f.frames.size(), 1u);
             EXPECT_TRUE(f.frames[0].extensions.empty());
             EXPECT_EQ(f.frames[0].delay, 0u);
         }},
        {"zero frame size takes the screen's", GifBytes().Head("87a", 2, 1, 1).Frame(0, 0, 0, 0, 1, {}).End().b,
         [](const GifFile& f) {
             // The frame is declared 0×0 with no pixels and takes the 2×1 screen size.
             EXPECT_EQ(f.frames.at(0).width, 2);
             EXPECT_EQ(f.frames.at(0).height, 1);
         }},
        {"frame outside the screen widens it, never past 65535",
         GifBytes().Head("87a", 1, 1, 1).Frame(65534, 3, 2, 1, 1, {0, 1}).End().b,
         [](const GifFile& f) {
             // The frame spans x 65534 to 65535 and y 3, so the screen grows to 65535 wide (at
             // most) and to 3 + 1 = 4 high.
             EXPECT_EQ(f.screenWidth, 65535);
             EXPECT_EQ(f.screenHeight, 4);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An exception fails only the current case and the loop goes on to the next.
        try {
            c.check(ReadGif(c.bytes.data(), c.bytes.size()));
        } catch (const std::exception& e) {
            ADD_FAILURE() << "raised " << e.what();
        }
    }
}

TEST(GifRead, DamagedFiles)
{
    // Reads tolerantly unless false is passed.
    auto read = [](const std::vector<uint8_t>& b, bool tolerant = true) {
        return ReadGif(b.data(), b.size(), tolerant);
    };
    // Only 87a and 89a are known versions, so 88a is refused.
    EXPECT_EQ(Raised<EInvalidGraphicOperation>([&] { read(GifBytes().Str("GIF88a").b); }), Text(kErrUnknownVersion));
    // A wrong signature gets the same unknown-version message as a wrong version.
    EXPECT_EQ(Raised<EInvalidGraphicOperation>([&] { read(GifBytes().Str("JIF89a").b); }), Text(kErrUnknownVersion));
    // The signature is matched regardless of letter case. The file has a 1×1 screen, no global
    // table and only the trailer.
    EXPECT_NO_THROW(read(GifBytes().Str("gif89a").Word(1).Word(1).Raw({0, 0, 0, ';'}).b));
    EXPECT_EQ(Raised<EInvalidGraphicOperation>([&] {
                  // 0x7A is not a known extension label, and the message shows the label in hex.
                  read(GifBytes().Head("89a", 1, 1, 1).Raw({'!', 0x7A, 0}).b);
              }),
              "Nerozpoznaný rozšířený blok: 7a");
    // A byte that is neither ',', '!' nor ';' where a block should start raises a read error, not
    // a format error.
    EXPECT_EQ(Raised<EReadError>([&] { read(GifBytes().Head("89a", 1, 1, 1).Raw({'x'}).b); }), "Stream read error");
    // A global table cut short.
    std::vector<uint8_t> shortTable = GifBytes().Head("89a", 1, 1, 3).b;
    // The header and screen take 13 bytes and the 8-entry table needs 24 more; cutting at 20
    // leaves 7 table bytes.
    shortTable.resize(20);
    EXPECT_EQ(Raised<EReadError>([&] { read(shortTable); }), "Stream read error");
    // An absurd frame size is refused before anything is allocated.
    EXPECT_EQ(Raised<EReadError>([&] {
                  // The descriptor asks for a 65535×65535 frame, followed by minimum code size 2,
                  // a 2-byte sub-block, the terminator and the trailer.
                  read(GifBytes()
                           .Head("89a", 1, 1, 1)
                           .Raw({','})
                           .Word(0)
                           .Word(0)
                           .Word(65535)
                           .Word(65535)
                           .Raw({0, 2, 2, 0x4C, 0x01, 0, ';'})
                           .b);
              }),
              "Stream read error");

    // A frame cut in its data: tolerant reading keeps the rows that were decoded; strict reading refuses it.
    const std::vector<int> px = RandomPixels(64 * 64, 256, 5, 4);
    // The file has no trailer, and the cut below also drops part of the frame's code stream.
    std::vector<uint8_t> cut = GifBytes().Head("89a", 64, 64, 8).Frame(0, 0, 64, 64, 8, px).b;
    // Drops the last third of the bytes.
    cut.resize(cut.size() - cut.size() / 3);
    const GifFile f = read(cut);
    ASSERT_EQ(f.frames.size(), 1u);
    EXPECT_TRUE(f.frames[0].corrupted);
    const std::vector<int> got = FramePixels(f.frames[0]);
    // At least the first 8 rows (64 × 8 pixels) decode to the source values.
    EXPECT_TRUE(std::equal(px.begin(), px.begin() + 64 * 8, got.begin()));
    // The pixels that were not decoded are left as 0.
    EXPECT_EQ(got.back(), 0);
    // Strict reading turns the same cut into a read error.
    EXPECT_EQ(Raised<EReadError>([&] { read(cut, false); }), "Stream read error");
}

TEST(GifWrite, RulesOfTheWriter)
{
    GifFile empty;
    // A file with no frames cannot be written.
    EXPECT_EQ(Raised<EInvalidGraphicOperation>([&] { WriteGif(empty); }), Text(kErrNoData));

    auto oneFrame = [] {
        const std::vector<uint8_t> b = GifBytes().Head("87a", 2, 1, 1).Frame(0, 0, 2, 1, 1, {0, 1}).End().b;
        return ReadGif(b.data(), b.size());
    };
    // With a single frame, looping writes no NETSCAPE block and the file stays 87a.
    GifFile looped = oneFrame();
    looped.looping = true;
    std::vector<uint8_t> out = WriteGif(looped);
    EXPECT_EQ(std::string(out.begin(), out.begin() + 6), "GIF87a");
    // The end iterator is moved back one so the search pattern leaves out the string's terminating
    // zero.
    EXPECT_EQ(std::search(out.begin(), out.end(), std::begin("NETSCAPE"), std::end("NETSCAPE") - 1), out.end());

    GifFile commented = oneFrame();
    commented.comment = {"Kasomat"};
    out = WriteGif(commented);
    // A comment needs an 89a extension, so the version rises to 89a.
    EXPECT_EQ(std::string(out.begin(), out.begin() + 6), "GIF89a");
    EXPECT_EQ(ReadGif(out.data(), out.size()).comment, commented.comment);

    // An 87a file with looping and two frames gets a loop block and so must say 89a.
    GifFile two = oneFrame();
    two.frames.push_back(two.frames[0]);
    two.looping = true;
    two.loopCount = 7;
    out = WriteGif(two);
    EXPECT_EQ(std::string(out.begin(), out.begin() + 6), "GIF89a");
    const GifFile back = ReadGif(out.data(), out.size());
    EXPECT_TRUE(back.looping);
    EXPECT_EQ(back.loopCount, 7);
}

TEST(GifWrite, RoundTripKeepsFramesAndTheirSettings)
{
    GifFile file;
    // The global table is 1-bit, matching frame 0, whose table becomes the global one below.
    file.bitsPerPixel = 1;
    file.colorResolution = 8;
    file.looping = true;
    file.loopCount = 0;
    file.comment = {std::string(600, 'x'), "konec"}; // a line longer than one sub-block comes back cut
    // Each row is width, height and bits per pixel for one frame.
    const int sizes[][3] = {{5, 3, 1}, {16, 9, 4}, {31, 20, 8}};
    for (int i = 0; i < 3; ++i) {
        GifFrameData fr;
        const DibImage img =
            MakeImage(sizes[i][0], sizes[i][1], sizes[i][2],
                      RandomPixels(size_t(sizes[i][0] * sizes[i][1]), 1 << sizes[i][2], unsigned(i), 3));
        DibToFrame(img, fr);
        // Frame 0 uses the global table, which is set equal to its own table; frames 1 and 2 carry
        // local tables.
        fr.localTable = i > 0;
        if (i == 0)
            file.global = fr.table;
        fr.left = i;
        fr.top = 2 * i;
        // The delays 1234, 2468 and 3702 come back cut to whole tens: 1230, 2460 and 3700.
        fr.delay = 1234u * unsigned(i + 1);
        fr.disposal = i + 1;
        // The transparent colour is table entry 1, stored as a colour rather than an index.
        fr.transparentColor = fr.table.colors[1];
        file.frames.push_back(fr);
    }
    file.frames[1].interlaced = true;
    // The code stream is replaced by an interlaced encoding of other 16×9 pixels at 4 bits, so the
    // flag and the stored row order agree.
    file.frames[1].lzw = EncodeLzw(MakeImage(16, 9, 4, RandomPixels(144, 16, 1, 3)), true);
    std::vector<uint8_t> out = WriteGif(file);
    const GifFile back = ReadGif(out.data(), out.size(), false);
    ASSERT_EQ(back.frames.size(), 3u);
    EXPECT_EQ(back.version, 2);
    // The 600-character line comes back as 255 + 255 + 90 characters.
    EXPECT_EQ(back.comment,
              (std::vector<std::string>{std::string(255, 'x'), std::string(255, 'x'), std::string(90, 'x'), "konec"}));
    EXPECT_TRUE(back.looping);
    EXPECT_EQ(back.loopCount, 0);
    // The screen is set by frame 2, at (2, 4) and 31×20: 2 + 31 = 33 wide and 4 + 20 = 24 high.
    EXPECT_EQ(back.screenWidth, 33);
    EXPECT_EQ(back.screenHeight, 24);
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const GifFrameData& a = file.frames[i];
        const GifFrameData& b = back.frames[i];
        // The delay goes out in hundredths, so any remainder below ten is lost.
        EXPECT_EQ(b.delay, a.delay / 10 * 10);
        EXPECT_EQ(b.disposal, a.disposal);
        EXPECT_EQ(b.transparentColor, a.transparentColor);
        EXPECT_EQ(b.left, a.left);
        EXPECT_EQ(b.top, a.top);
        EXPECT_EQ(b.interlaced, a.interlaced);
        EXPECT_EQ(b.table, a.table);
        EXPECT_EQ(FramePixels(b), FramePixels(a));
    }
}
