// The paint descriptions' setters, the shared background's client list, and the painters on real GDI bitmaps
// (text-free shapes only): frame rings on a 10 x 10 bitmap, gradient bands, texture tiles, brush and solid.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "controls/zkv/background.h"
#include "controls/zkv/fill_background.h"
#include "controls/zkv/painters.h"
#include "platform/rtl/exceptions.h"

namespace {

// A client that writes its repaints into a log instead of asking a window for them.
class RecordingFill : public TZKVFillBackground {
public:
    // Names the fill so its repaint entries in the log tell the clients apart.
    RecordingFill(TComponent* Owner, const std::string& Name, std::vector<std::string>& Log)
        : TZKVFillBackground(Owner), log_(Log)
    {
        SetName(Name);
    }
    // Replaces the window repaint with a log entry, so tests see each repaint request and its
    // order.
    void Invalidate() override { log_.push_back(Name()); }

private:
    // The log is held by reference and must outlive the fill.
    std::vector<std::string>& log_;
};

// A white bitmap to paint on.
std::unique_ptr<TBitmap> Canvas(int W, int H)
{
    // 24-bit pixels filled white, so every unpainted pixel reads 0xFFFFFF.
    auto b = std::make_unique<TBitmap>();
    b->SetPixelFormat(pf24bit);
    b->SetSize(W, H);
    b->Canvas()->Brush()->SetColor(clWhite);
    b->Canvas()->FillRect(Rect(0, 0, W, H));
    return b;
}

TEST(ZkvDescriptions, SettersIgnoreOutOfRangeValuesAndSignalRealChanges)
{
    int changes = 0;
    auto count = [&changes](TObject*) { ++changes; };

    TZKVGradient g;
    g.OnChange = count;
    // Both counts lie outside what the gradient accepts, so NoOfColors keeps 32, while 255 below
    // is taken.
    g.SetNoOfColors(1);
    g.SetNoOfColors(256);
    EXPECT_EQ(g.NoOfColors(), 32);
    EXPECT_EQ(changes, 2);  // refused, yet still a change signal
    g.SetNoOfColors(255);
    EXPECT_EQ(g.NoOfColors(), 255);
    changes = 0;
    // Setting the colour it already has gives no signal.
    g.SetBeginColor(g.BeginColor());
    EXPECT_EQ(changes, 0);

    TZKVFrame f;
    f.OnChange = count;
    // SetFrameWidth(0) leaves the width at 1, and neither this call nor the offset of -1 signals,
    // unlike the gradient's refused counts.
    f.SetFrameWidth(0);
    f.SetOffset(-1);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(f.FrameWidth(), 1);
    EXPECT_EQ(f.Thickness(), 1);
    f.SetFrameStyle(frameFramedUp);
    f.SetFrameWidth(3);
    f.SetOffset(2);
    // 8 is 3 + 2 + 3, two rings of width 3 around the offset. It is the same sum as the framed-up
    // ring case below, where 1 + 1 + 1 puts the inner rectangle 3 pixels in.
    EXPECT_EQ(f.Thickness(), 8);
    // The three setter calls give three signals.
    EXPECT_EQ(changes, 3);

    TZKVFont3D t;
    t.OnChange = count;
    changes = 0;
    // These calls leave the offset at 1 and the repetition width at 0, with no signal.
    t.SetOffset(0);
    t.SetRepetitionwidth(-1);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(t.Offset(), 1);
    EXPECT_EQ(t.Repetitionwidth(), 0);
}

TEST(ZkvDescriptions, AColourInBetweenThatIsNoColourIsRefusedWhereItIsSet)
{
    TZKVGradient g;
    TStringList good;
    // A colour name, a $-prefixed hex value and a decimal number are all accepted.
    for (const char* s : {"clRed", "$00FF00", "123"})
        good.Add(s);
    g.SetColorsInbetween(&good);
    // TColor keeps red in the low byte, so clRed reads 0x0000FF.
    EXPECT_EQ(g.InbetweenColors(), (std::vector<TColor>{0x0000FF, 0x00FF00, 123}));

    TStringList bad;
    bad.Add("clRed");
    bad.Add("zelená");
    // The whole list is refused at once: the stored list keeps its three earlier entries, and the
    // parsed colours stay as they were.
    EXPECT_THROW(g.SetColorsInbetween(&bad), EConvertError);
    EXPECT_EQ(g.ColorsInbetween()->Count(), 3);
    EXPECT_EQ(g.InbetweenColors().size(), 3u);

    // An edit of the list itself raises too, and painting keeps the last good colours.
    EXPECT_THROW(g.ColorsInbetween()->Add("nic"), EConvertError);
    EXPECT_EQ(g.InbetweenColors().size(), 3u);
    auto b = Canvas(8, 8);
    EXPECT_NO_THROW(PaintGradient(b->Canvas()->Handle(), g, 8, 8, true));
}

// A description made with a control as owner asks that control to repaint on a real change: two
// setter calls, two log entries.
TEST(ZkvDescriptions, ADescriptionOwnedByAControlRepaintsIt)
{
    std::vector<std::string> log;
    TComponent root(nullptr);
    auto* control = new RecordingFill(&root, "Ovladac", log);
    TZKVFrame frame(control);
    frame.SetFrameStyle(frameLowered);
    TZKVTexture texture(control);
    texture.SetImageStyle(isCenter);
    EXPECT_EQ(log, (std::vector<std::string>{"Ovladac", "Ovladac"}));
}

TEST(ZkvBackgroundClients, ChangeRepaintsClientsInOrderThenFiresOnChanged)
{
    std::vector<std::string> log;
    TComponent root(nullptr);
    auto* bg = new TZKVBackground(&root);
    auto* a = new RecordingFill(&root, "A", log);
    auto* b = new RecordingFill(&root, "B", log);
    a->SetBackground(bg);
    b->SetBackground(bg);
    // The handler checks that it is told the background itself as sender.
    bg->SetOnChanged([&](TObject* Sender) {
        EXPECT_EQ(Sender, bg);
        log.push_back("OnChanged");
    });
    // Drops whatever the setup logged, so only the changes below are compared.
    log.clear();

    bg->Gradient()->SetBeginColor(clRed);
    bg->SetBackgroundStyle(bTexture);
    bg->SetSolidColor(bg->SolidColor());  // no change
    // Each real change repaints the clients in the order they joined, then fires OnChanged once;
    // the unchanged solid colour adds nothing.
    EXPECT_EQ(log, (std::vector<std::string>{"A", "B", "OnChanged", "A", "B", "OnChanged"}));

    // A client that goes leaves the list; a later change does not touch it.
    delete a;
    log.clear();
    bg->Texture()->SetTransparentColor(clBlue);
    EXPECT_EQ(log, (std::vector<std::string>{"B", "OnChanged"}));

    // Pointing elsewhere moves the client to the other list.
    auto* other = new TZKVBackground(&root);
    b->SetBackground(other);
    // The client left the first background's list when it joined the other.
    EXPECT_TRUE(bg->Clients().empty());
    EXPECT_EQ(other->Clients(), (std::vector<TControl*>{b}));
}

TEST(ZkvBackgroundClients, ClientsForgetABackgroundThatGoes)
{
    std::vector<std::string> log;
    TComponent form(nullptr);
    auto sameForm = new TZKVBackground(&form);
    auto* a = new RecordingFill(&form, "A", log);
    a->SetBackground(sameForm);
    // Deleting the background clears the client's pointer to it.
    delete sameForm;
    EXPECT_EQ(a->Background(), nullptr);

    // The shared background usually lives on another form (the main window's).
    auto mainForm = std::make_unique<TComponent>(nullptr);
    auto* shared = new TZKVBackground(mainForm.get());
    auto* b = new RecordingFill(&form, "B", log);
    b->SetBackground(shared);
    // Freeing the other form frees the background it owns, which must clear b's pointer too.
    mainForm.reset();
    EXPECT_EQ(b->Background(), nullptr);
    delete b;  // must not reach the freed list
}

TEST(ZkvPainters, FrameRingsOnATenByTenBitmap)
{
    // Five distinct colours, so each pixel shows which part of the frame painted it.
    constexpr TColor W = 0xFFFFFF, Hl = 0x0000FF, Sh = 0xFF0000, So = 0x00FF00, Bk = 0x000000;
    const struct {
        TZKVFrameStyle style;
        int width;
        std::vector<TColor> top, bottom;  // column 5, from the edge inwards
        TRect inner;
    } cases[] = {
        {frameSolid, 1, {So, W, W}, {So, W, W}, Rect(1, 1, 9, 9)},
        {frameRaised, 1, {Hl, W, W}, {Sh, W, W}, Rect(1, 1, 9, 9)},
        {frameRaised, 2, {Hl, Hl, W}, {Sh, Sh, W}, Rect(2, 2, 8, 8)},
        {frameLowered, 1, {Sh, W, W}, {Hl, W, W}, Rect(1, 1, 9, 9)},
        {frameNone, 1, {W, W, W}, {W, W, W}, Rect(0, 0, 10, 10)},
        {frameFramedUp, 1, {Hl, W, Sh, W}, {Sh, W, Hl, W}, Rect(3, 3, 7, 7)},
        {frameFramedDown, 1, {Sh, W, Hl, W}, {Hl, W, Sh, W}, Rect(3, 3, 7, 7)},
        {framePanelUp, 1, {Hl, W, W}, {Bk, Sh, W}, Rect(2, 2, 8, 8)},
        {framePanelDown, 1, {Sh, Bk, W}, {W, Hl, W}, Rect(2, 2, 8, 8)},
        {frameLightBordered, 1, {W, Hl, W}, {Sh, Hl, W}, Rect(2, 2, 8, 8)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << EnumInfo<TZKVFrameStyle>().names[c.style] << " width " << c.width);
        TZKVFrame frame;
        frame.SetFrameStyle(c.style);
        frame.SetFrameWidth(c.width);
        // Offset 1 is the single white gap between the two rings of the framed styles.
        frame.SetOffset(1);
        frame.SetHighlight(Hl);
        frame.SetShadow(Sh);
        frame.SetSolid(So);
        auto b = Canvas(10, 10);
        // DrawFrame returns the rectangle left inside the frame: 1 pixel in for a single ring, 2
        // for the panel and bordered styles, 3 for the framed styles, and the whole bitmap for
        // frameNone.
        EXPECT_EQ(DrawFrame(frame, b->Canvas(), Rect(0, 0, 10, 10)), c.inner);
        for (size_t d = 0; d < c.top.size(); ++d) {
            // Row d from the top and row 9 - d from the bottom are checked at the same depth in
            // column 5.
            EXPECT_EQ(b->Canvas()->Pixel(5, static_cast<int>(d)), c.top[d]) << "top, depth " << d;
            EXPECT_EQ(b->Canvas()->Pixel(5, 9 - static_cast<int>(d)), c.bottom[d]) << "bottom, depth " << d;
        }
    }
}

TEST(ZkvPainters, GradientBandsForwardAndBack)
{
    TComponent root(nullptr);
    auto* bg = new TZKVBackground(&root);
    bg->Gradient()->SetBeginColor(0x000000);
    bg->Gradient()->SetEndColor(0x0000C8);
    // Two colours over 8 rows: the first band covers rows 0 to 4 and the second rows 5 to 7, where
    // the second step's rectangle, starting at y 5, paints over the first.
    bg->Gradient()->SetNoOfColors(2);
    // Rectangles (0, 0, 10, 9) in the first step and (0, 5, 10, 14) in the second.
    for (bool forward : {true, false}) {
        SCOPED_TRACE(forward ? "forward" : "reversed");
        auto b = Canvas(10, 8);
        bg->PaintTo(b->Canvas()->Handle(), 10, 8, forward);
        // The test expects these exact band colours, and reversing swaps which band gets which.
        const TColor first = forward ? 0x010101 : 0x0101C8, second = forward ? 0x0101C8 : 0x010101;
        EXPECT_EQ(b->Canvas()->Pixel(3, 0), first);
        EXPECT_EQ(b->Canvas()->Pixel(9, 4), first);
        EXPECT_EQ(b->Canvas()->Pixel(0, 5), second);
        EXPECT_EQ(b->Canvas()->Pixel(9, 7), second);
    }
}

TEST(ZkvPainters, TextureTilesCentresAndSwapsItsTransparentColour)
{
    constexpr TColor red = 0x0000FF, green = 0x00FF00, blue = 0xFF0000, grey = 0x808080, white = 0xFFFFFF;
    TComponent root(nullptr);
    auto* bg = new TZKVBackground(&root);
    bg->SetBackgroundStyle(bTexture);

    auto empty = Canvas(5, 3);
    bg->PaintTo(empty->Canvas()->Handle(), 5, 3, true);
    EXPECT_EQ(empty->Canvas()->Pixel(0, 0), white);  // no image: nothing painted

    auto image = Canvas(2, 2);
    image->Canvas()->SetPixel(0, 0, red);
    image->Canvas()->SetPixel(1, 0, green);
    image->Canvas()->SetPixel(0, 1, blue);
    image->Canvas()->SetPixel(1, 1, red);
    bg->Texture()->SetImage(image.get());

    auto plain = Canvas(5, 3);
    bg->PaintTo(plain->Canvas()->Handle(), 5, 3, true);
    EXPECT_EQ(plain->Canvas()->Pixel(4, 2), red);  // tile (2, 1), image pixel (0, 0)

    // Pixels of the transparent red are painted grey instead.
    bg->Texture()->SetTransparentColor(red);
    bg->Texture()->SetTransparentBackground(grey);
    auto tiled = Canvas(5, 3);
    bg->PaintTo(tiled->Canvas()->Handle(), 5, 3, true);
    // Tiles repeat every 2 pixels. (2, 0) and (4, 2) come from image pixel (0, 0), red turned
    // grey. (2, 1) comes from (0, 1), which is blue. (3, 1) comes from (1, 1), red turned grey.
    const struct {
        int x, y;
        TColor color;
    } tilePixels[] = {{0, 0, grey}, {1, 0, green}, {2, 0, grey}, {3, 0, green}, {2, 1, blue}, {3, 1, grey},
                      {4, 2, grey}};
    for (const auto& p : tilePixels)
        EXPECT_EQ(tiled->Canvas()->Pixel(p.x, p.y), p.color) << p.x << "," << p.y;
    EXPECT_EQ(image->Canvas()->Pixel(0, 0), red);  // the texture's own image is untouched

    // Centred, the 2 x 2 image lands at (6 - 2) / 2 = 2 on the 6 x 6 bitmap, so (2, 2) is image
    // pixel (0, 0) turned grey and (3, 2) is its green.
    bg->Texture()->SetImageStyle(isCenter);
    auto centred = Canvas(6, 6);
    bg->PaintTo(centred->Canvas()->Handle(), 6, 6, true);
    EXPECT_EQ(centred->Canvas()->Pixel(2, 2), grey);
    EXPECT_EQ(centred->Canvas()->Pixel(3, 2), green);
    EXPECT_EQ(centred->Canvas()->Pixel(1, 1), white);  // the rest keeps what it had
}

TEST(ZkvPainters, SolidAndBrushPatterns)
{
    TComponent root(nullptr);
    auto* bg = new TZKVBackground(&root);
    bg->SetSolidColor(0x00FFFF);
    // Horizontal black hatch lines; the styles below differ in what lies between them.
    bg->BrushFill()->SetBrushStyle(bsHorizontal);
    bg->BrushFill()->SetBrushColor(clBlack);
    // Expected colour sets: the solid style gives only the solid colour, and the two brush styles
    // give black lines with white or with the solid colour between them.
    const struct {
        TZKVBackStyle style;
        std::vector<TColor> allowed;
    } cases[] = {
        {bSolidcolor, {0x00FFFF}},
        {bBrushFillUseCurrent, {0x000000, 0xFFFFFF}},
        {bBrushFillSolidColor, {0x000000, 0x00FFFF}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(EnumInfo<TZKVBackStyle>().names[c.style]);
        bg->SetBackgroundStyle(c.style);
        auto b = Canvas(8, 8);
        bg->PaintTo(b->Canvas()->Handle(), 8, 8, true);
        std::vector<TColor> seen;
        // Column 3 over all 8 rows gathers each distinct colour once.
        for (int y = 0; y < 8; ++y) {
            const TColor p = b->Canvas()->Pixel(3, y);
            if (std::find(seen.begin(), seen.end(), p) == seen.end())
                seen.push_back(p);
        }
        // Sorting makes the comparison ignore the order in which the colours were met; the
        // expected sets are listed in ascending order.
        std::sort(seen.begin(), seen.end());
        EXPECT_EQ(seen, c.allowed);
    }
}

} // namespace
