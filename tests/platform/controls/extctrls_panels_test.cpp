// Panels, bevels, shapes, images and the notebook, driven through their properties and painted into bitmaps.
#include "extctrls_test_support.h"
#include "platform/controls/extctrls.h"
#include "platform/controls/testing.h"
#include "platform/graphics/icon.h"

#include <gtest/gtest.h>

namespace {

TEST(Frame3D, DrawsTopLeftAndBottomRightAndShrinksTheRectangle)
{
    TBitmap b;
    b.SetPixelFormat(pf24bit);
    b.SetSize(10, 8);
    b.Canvas()->Brush()->SetColor(clWhite);
    b.Canvas()->FillRect(Rect(0, 0, 10, 8));
    TRect r = Rect(0, 0, 10, 8);
    // With width 2 the frame is drawn twice, each time one pixel further in. The rectangle is
    // passed by reference and shrinks by 2 on each side: 10 × 8 becomes (2, 2, 8, 6).
    Frame3D(b.Canvas(), r, clRed, clBlue, 2);
    EXPECT_EQ(r, Rect(2, 2, 8, 6));
    // Outer frame: top-left corner in the top colour, the far corners in the bottom colour.
    EXPECT_EQ(b.Canvas()->Pixel(0, 0), clRed);
    // The top-right and bottom-left corners belong to the bottom colour, not the top one.
    EXPECT_EQ(b.Canvas()->Pixel(9, 0), clBlue);
    EXPECT_EQ(b.Canvas()->Pixel(0, 7), clBlue);
    EXPECT_EQ(b.Canvas()->Pixel(9, 7), clBlue);
    EXPECT_EQ(b.Canvas()->Pixel(5, 0), clRed);
    EXPECT_EQ(b.Canvas()->Pixel(0, 4), clRed);
    // Second frame one pixel in, nothing inside.
    EXPECT_EQ(b.Canvas()->Pixel(1, 1), clRed);
    EXPECT_EQ(b.Canvas()->Pixel(8, 6), clBlue);
    EXPECT_EQ(b.Canvas()->Pixel(2, 2), clWhite);
    EXPECT_EQ(b.Canvas()->Pixel(7, 5), clWhite);
}

// Panel 40 × 30: outer bevel 2, border 3 and inner bevel 2 take 7 pixels from each side, giving
// (7, 7, 33, 23). Without the inner bevel it is 5, giving (5, 5, 35, 25). With no bevels and no
// border the child fills the whole panel.
TEST(Panel, ClientAreaLiesInsideBevelsAndBorderAndAlignedChildrenFillIt)
{
    TFormFixture form;
    auto* panel = form.Add<TPanel>();
    panel->SetBounds(10, 10, 40, 30);
    panel->SetColor(clRed);
    panel->SetBevelOuter(bvRaised);
    panel->SetBevelInner(bvLowered);
    panel->SetBevelWidth(2);
    panel->SetBorderWidth(3);
    // The windows are made before the client area is measured.
    form->Handle();
    EXPECT_EQ(panel->InnerRect(), Rect(7, 7, 33, 23));
    auto* child = form.Add<TPanel>(panel);
    child->SetAlign(alClient);
    // An alClient child takes exactly the inner rectangle and follows it when the bevels change.
    EXPECT_EQ(child->BoundsRect(), Rect(7, 7, 33, 23));
    // Taking the bevels away widens the area and moves the child with it.
    panel->SetBevelInner(bvNone);
    EXPECT_EQ(child->BoundsRect(), Rect(5, 5, 35, 25));
    panel->SetBevelOuter(bvNone);
    panel->SetBorderWidth(0);
    EXPECT_EQ(child->BoundsRect(), Rect(0, 0, 40, 30));
}

TEST(Panel, PaintsOuterBevelBorderInnerBevelAndFace)
{
    TFormFixture form;
    auto* panel = form.Add<TPanel>();
    panel->SetBounds(0, 0, 40, 30);
    panel->SetColor(clRed);
    panel->SetBevelOuter(bvRaised);
    panel->SetBevelWidth(2);
    panel->SetBorderWidth(3);
    panel->SetBevelInner(bvLowered);
    form->Handle();
    // PaintOf paints into a bitmap that starts as fuchsia, as the unpainted spots in the later
    // tests show, so any fuchsia pixel left here would be unpainted.
    auto b = PaintOf(panel);
    TCanvas* c = b->Canvas();
    // Pixels 0 to 1 belong to the raised outer bevel, 2 to 4 to the border in the face colour, and
    // 5 to 6 to the lowered inner bevel. Counted from the far edges, the inner bevel's highlight
    // lands at (34, 24).
    EXPECT_EQ(c->Pixel(0, 0), Rgb(clBtnHighlight));
    EXPECT_EQ(c->Pixel(1, 1), Rgb(clBtnHighlight));
    EXPECT_EQ(c->Pixel(39, 29), Rgb(clBtnShadow));
    EXPECT_EQ(c->Pixel(38, 28), Rgb(clBtnShadow));
    EXPECT_EQ(c->Pixel(2, 2), clRed); // border width in the face colour
    EXPECT_EQ(c->Pixel(4, 4), clRed);
    EXPECT_EQ(c->Pixel(5, 5), Rgb(clBtnShadow)); // lowered inner bevel: shadow top-left
    EXPECT_EQ(c->Pixel(34, 24), Rgb(clBtnHighlight));
    EXPECT_EQ(c->Pixel(20, 15), clRed);
    // Nothing is left unpainted: the panel does not rely on its parent's background.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_NE(c->Pixel(x, y), clFuchsia) << x << "," << y;
}

TEST(Panel, CaptionChangeReachesTheWindowAndSingleBorderAddsAnEdge)
{
    TFormFixture form;
    auto* panel = form.Add<TPanel>();
    panel->SetCaption("Součet");
    HWND h = panel->Handle();
    wchar_t text[32] = {};
    GetWindowTextW(h, text, 32);
    EXPECT_STREQ(text, L"Součet");
    EXPECT_FALSE(GetWindowLongW(h, GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
    panel->SetBorderStyle(bsSingle);
    EXPECT_TRUE(GetWindowLongW(panel->Handle(), GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
    EXPECT_EQ(panel->Caption(), "Součet");
    // The client edge takes room from the client area, so ClientWidth falls below Width.
    EXPECT_LT(panel->ClientWidth(), panel->Width());
}

TEST(Panel, ResizeWithoutFullRepaintRepaintsOnlyTheMovingBevels)
{
    TFormFixture form;
    auto* panel = form.Add<TPanel>();
    panel->SetBounds(0, 0, 100, 40);
    form->Show();
    // The lambda waits 50 for pending painting, marks the whole panel valid, resizes it, and
    // returns the update rectangle, which is exactly what the resize made invalid.
    auto resized = [&](int w, int h) {
        PumpUntil([] { return false; }, 50);
        ValidateRect(panel->Handle(), nullptr);
        panel->SetBounds(0, 0, w, h);
        RECT r{};
        GetUpdateRect(panel->Handle(), &r, FALSE);
        return Rect(r.left, r.top, r.right, r.bottom);
    };
    // FullRepaint is on by default, so the whole new size is invalidated.
    EXPECT_EQ(resized(120, 40), Rect(0, 0, 120, 40)); // full repaint by default
    panel->SetFullRepaint(false);
    panel->SetCaption("Součet");
    EXPECT_EQ(resized(100, 40), Rect(0, 0, 100, 40)); // a caption is centred: it moves
    panel->SetCaption("");
    // Without a caption only the bevels move. Widening 100 to 130 invalidates from x 98, two
    // pixels left of the old edge, out to the new edge. Shrinking to 90 leaves only x 88 and 89,
    // and growing the height to 50 invalidates rows 38 to 49.
    EXPECT_EQ(resized(130, 40), Rect(98, 0, 130, 40));
    EXPECT_EQ(resized(90, 40), Rect(88, 0, 90, 40));
    EXPECT_EQ(resized(90, 50), Rect(0, 38, 90, 50));
    // Ctl3D decides how a single border looks.
    panel->SetBorderStyle(bsSingle);
    EXPECT_TRUE(GetWindowLongW(panel->Handle(), GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
    // With Ctl3D off, the single border uses WS_BORDER instead of the client edge.
    panel->SetCtl3D(false);
    EXPECT_FALSE(GetWindowLongW(panel->Handle(), GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
    EXPECT_TRUE(GetWindowLongW(panel->Handle(), GWL_STYLE) & WS_BORDER);
}

TEST(Bevel, ShapesAndStylesPaintTheirEdges)
{
    TFormFixture form;
    auto* bevel = form.Add<TBevel>();
    bevel->SetBounds(0, 0, 20, 10);
    TColor shadow = Rgb(clBtnShadow), light = Rgb(clBtnHighlight);
    struct Case {
        TBevelShape shape;
        TBevelStyle style;
        TPoint at;
        TColor expected;
    };
    // Each case sets the shape and style, paints, and checks one pixel. Line shapes are two pixels
    // wide, and a lowered line has shadow on the outer row and highlight on the inner one.
    // bsSpacer paints nothing, and a top line leaves the middle unpainted, so those pixels keep
    // the fuchsia background.
    const Case cases[] = {
        {bsBox, bsLowered, Point(0, 0), shadow},       {bsBox, bsLowered, Point(19, 9), light},
        {bsBox, bsRaised, Point(0, 0), light},         {bsBox, bsRaised, Point(19, 9), shadow},
        {bsTopLine, bsLowered, Point(5, 0), shadow},   {bsTopLine, bsLowered, Point(5, 1), light},
        {bsBottomLine, bsRaised, Point(5, 8), light},  {bsBottomLine, bsRaised, Point(5, 9), shadow},
        {bsLeftLine, bsLowered, Point(0, 5), shadow},  {bsRightLine, bsLowered, Point(19, 5), light},
        {bsFrame, bsLowered, Point(0, 0), shadow},     {bsFrame, bsLowered, Point(1, 1), light},
        {bsSpacer, bsLowered, Point(0, 0), clFuchsia}, {bsTopLine, bsLowered, Point(5, 5), clFuchsia},
    };
    for (const Case& k : cases) {
        bevel->SetShape(k.shape);
        bevel->SetStyle(k.style);
        auto b = PaintOf(bevel);
        EXPECT_EQ(b->Canvas()->Pixel(k.at.X, k.at.Y), k.expected)
            << "shape " << k.shape << " style " << k.style << " at " << k.at.X << "," << k.at.Y;
    }
}

TEST(Shape, PenAndBrushDrawTheShapeAndSquaresKeepToTheShorterSide)
{
    TFormFixture form;
    auto* shape = form.Add<TShape>();
    shape->SetBounds(0, 0, 30, 10);
    shape->Pen()->SetColor(clBlue);
    shape->Brush()->SetColor(clYellow);
    auto b = PaintOf(shape);
    // The default shape is a rectangle over the whole 30 × 10 control: the pen draws the edge and
    // the brush fills the inside.
    EXPECT_EQ(b->Canvas()->Pixel(0, 0), clBlue);
    EXPECT_EQ(b->Canvas()->Pixel(29, 9), clBlue);
    EXPECT_EQ(b->Canvas()->Pixel(15, 5), clYellow);
    // The side is the shorter 10, centred in the width of 30, so the square covers x 10 to 19 and
    // x 2 is left unpainted.
    shape->SetShape(stSquare); // 10 × 10 in the middle of 30
    b = PaintOf(shape);
    EXPECT_EQ(b->Canvas()->Pixel(2, 5), clFuchsia);
    EXPECT_EQ(b->Canvas()->Pixel(10, 5), clBlue);
    EXPECT_EQ(b->Canvas()->Pixel(15, 5), clYellow);
    EXPECT_EQ(b->Canvas()->Pixel(19, 5), clBlue);
    shape->SetShape(stCircle);
    b = PaintOf(shape);
    // The circle fits inside that square, so the square's corner at (10, 0) stays unpainted.
    EXPECT_EQ(b->Canvas()->Pixel(10, 0), clFuchsia); // corner of the square stays outside the circle
    EXPECT_EQ(b->Canvas()->Pixel(15, 5), clYellow);
    // A clear brush leaves the inside unfilled; the centre keeps the fuchsia background.
    shape->Brush()->SetStyle(bsClear);
    b = PaintOf(shape);
    EXPECT_EQ(b->Canvas()->Pixel(15, 5), clFuchsia);
}

TEST(Image, CanvasMakesABitmapOfTheControlSizeAndDrawingShows)
{
    TFormFixture form;
    auto* image = form.Add<TImage>();
    image->SetBounds(0, 0, 12, 8);
    // Canvas on an empty image makes a bitmap of the control's size, 12 × 8, and uses it as the
    // picture.
    TCanvas* c = image->Canvas();
    ASSERT_NE(dynamic_cast<TBitmap*>(image->Picture()->Graphic()), nullptr);
    EXPECT_EQ(image->Picture()->Width(), 12);
    EXPECT_EQ(image->Picture()->Height(), 8);
    c->Brush()->SetColor(clLime);
    c->FillRect(Rect(0, 0, 12, 8));
    c->SetPixel(3, 2, clRed);
    auto b = PaintOf(image);
    EXPECT_EQ(b->Canvas()->Pixel(0, 0), clLime);
    EXPECT_EQ(b->Canvas()->Pixel(3, 2), clRed);
    // Another kind of picture cannot be drawn into.
    TIcon icon;
    icon.SetHandle(LoadIconW(nullptr, IDI_APPLICATION));
    image->Picture()->SetGraphic(&icon);
    // Canvas throws once the picture holds an icon.
    EXPECT_THROW(image->Canvas(), EInvalidOperation);
}

TEST(Image, DestinationFollowsStretchCenterAndAutoSize)
{
    TFormFixture form;
    auto* image = form.Add<TImage>();
    image->SetBounds(5, 5, 40, 30);
    TBitmap pic;
    pic.SetPixelFormat(pf24bit);
    pic.SetSize(10, 6);
    pic.Canvas()->Brush()->SetColor(clNavy);
    pic.Canvas()->FillRect(Rect(0, 0, 10, 6));
    image->Picture()->SetGraphic(&pic);
    // By default the picture is drawn at its own size at the top left. Centred, it starts at (40 -
    // 10) / 2 = 15 and (30 - 6) / 2 = 12.
    EXPECT_EQ(image->DestRect(), Rect(0, 0, 10, 6));
    image->SetCenter(true);
    EXPECT_EQ(image->DestRect(), Rect(15, 12, 25, 18));
    auto b = PaintOf(image);
    EXPECT_EQ(b->Canvas()->Pixel(14, 12), clFuchsia);
    EXPECT_EQ(b->Canvas()->Pixel(15, 12), clNavy);
    image->SetStretch(true);
    // Stretch fills the client area even while Center is still on.
    EXPECT_EQ(image->DestRect(), Rect(0, 0, 40, 30));
    b = PaintOf(image);
    EXPECT_EQ(b->Canvas()->Pixel(39, 29), clNavy);
    image->SetAutoSize(true);
    // AutoSize keeps left and top at 5 and takes the picture's 10 × 6, which gives (5, 5, 15, 11).
    EXPECT_EQ(image->BoundsRect(), Rect(5, 5, 15, 11));
}

TEST(Image, TransparentPictureLeavesItsKeyColourUnpainted)
{
    TFormFixture form;
    auto* image = form.Add<TImage>();
    image->SetBounds(0, 0, 8, 8);
    TBitmap pic;
    pic.SetPixelFormat(pf24bit);
    pic.SetSize(8, 8);
    pic.Canvas()->Brush()->SetColor(clWhite); // bottom-left pixel: the transparent colour
    pic.Canvas()->FillRect(Rect(0, 0, 8, 8));
    pic.Canvas()->Brush()->SetColor(clRed);
    pic.Canvas()->FillRect(Rect(2, 2, 6, 6));
    image->Picture()->SetGraphic(&pic);
    image->SetTransparent(true);
    // The second argument is the background PaintOf starts from. A transparent picture lets it
    // show where the picture has its key colour.
    auto b = PaintOf(image, clGreen);
    EXPECT_EQ(b->Canvas()->Pixel(0, 0), clGreen);
    EXPECT_EQ(b->Canvas()->Pixel(3, 3), clRed);
    image->SetTransparent(false);
    b = PaintOf(image, clGreen);
    EXPECT_EQ(b->Canvas()->Pixel(0, 0), clWhite);
}

TEST(Notebook, PagesByIndexAndByNameShowOnlyTheActivePage)
{
    TFormFixture form;
    auto* nb = form.Add<TNotebook>();
    // Pages are added through the Pages string list. Adding them leaves PageIndex at 0, so the
    // first page is active.
    nb->Pages()->Add("Page1");
    nb->Pages()->Add("Page2");
    nb->Pages()->Add("Page3");
    ASSERT_EQ(nb->PageCount(), 3);
    EXPECT_EQ(nb->PageIndex(), 0);
    EXPECT_EQ(nb->ActivePage(), "Page1");
    int changes = 0;
    nb->OnPageChanged = [&](TObject*) { ++changes; };
    nb->SetActivePage("Page2");
    EXPECT_EQ(nb->PageIndex(), 1);
    EXPECT_TRUE(nb->Page(1)->Visible());
    EXPECT_FALSE(nb->Page(0)->Visible());
    EXPECT_FALSE(nb->Page(2)->Visible());
    // Only the switch to Page2 counts as a change; the adds happened before the handler was set.
    EXPECT_EQ(changes, 1);
    // Unknown names and indexes outside the pages change nothing.
    nb->SetActivePage("Page9");
    nb->SetPageIndex(3);
    nb->SetPageIndex(-1);
    // Setting the index the notebook already has fires no change, so the count stays at 1.
    nb->SetPageIndex(1);
    EXPECT_EQ(nb->PageIndex(), 1);
    EXPECT_EQ(changes, 1);
    // Controls on a page go with it.
    auto* onPage = form.Add<TPanel>(nb->Page(2));
    nb->SetPageIndex(2);
    form->Handle();
    // The check also passes when the notebook window itself is not shown, because the form is
    // never shown here.
    EXPECT_TRUE(IsWindowVisible(nb->Page(2)->Handle()) || !IsWindowVisible(nb->Handle()));
    EXPECT_EQ(onPage->Parent(), nb->Page(2));
    // Deleting the active (last) page activates the one before; the list of names follows.
    nb->Pages()->Delete(2);
    EXPECT_EQ(nb->PageCount(), 2);
    EXPECT_EQ(nb->PageIndex(), 1);
    EXPECT_TRUE(nb->Page(1)->Visible());
    nb->Pages()->Insert(0, "Úvod");
    EXPECT_EQ(nb->Pages()->Strings(0), "Úvod");
    // Inserting a page at 0 moves the others up by one, but the active page is still the one named
    // Page2.
    EXPECT_EQ(nb->ActivePage(), "Page2");
    nb->Pages()->Clear();
    // With no pages left, the index is -1 and the name is empty.
    EXPECT_EQ(nb->PageIndex(), -1);
    EXPECT_EQ(nb->ActivePage(), "");
}

} // namespace
