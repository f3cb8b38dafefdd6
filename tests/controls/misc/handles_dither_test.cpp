// The move and resize handles (hit zones, drag arithmetic, a drag fed as mouse messages, attaching) and the
// dithered overlay over a fake screen.
#include "controls/misc/dither_overlay.h"
#include "controls/misc/stretch_handle.h"

#include <gtest/gtest.h>

#include "paint_probe.h"
#include "platform/controls/application.h"
#include "platform/controls/extctrls.h"
#include "platform/controls/forms.h"

namespace {

// Dragging by (dx, dy) moves the edges the mode names. An edge stopped by the opposite one stays 5
// pixels from it, so top-left by 100 ends at 60 − 5 = 55 and 40 − 5 = 35.
TEST(HandleGeometry, DragBoundsPerModeKeepFivePixels)
{
    const TRect start = Rect(10, 10, 60, 40);
    struct Case {
        const char* name;
        int mode, dx, dy;
        TRect want;
    };
    // Side modes use only their own axis, and hmMove shifts all four edges so 50 × 30 stays 50 ×
    // 30.
    const Case cases[] = {
        {"bottom-right grows", hmBottomRight, 10, 4, Rect(10, 10, 70, 44)},
        {"top-left", hmTopLeft, 5, 5, Rect(15, 15, 60, 40)},
        {"top-left past the other corner stops at 5", hmTopLeft, 100, 100, Rect(55, 35, 60, 40)},
        {"top-right", hmTopRight, 10, -3, Rect(10, 7, 70, 40)},
        {"bottom-left", hmBottomLeft, -4, 6, Rect(6, 10, 60, 46)},
        {"top ignores dx", hmTop, 7, -2, Rect(10, 8, 60, 40)},
        {"left ignores dy", hmLeft, -3, 9, Rect(7, 10, 60, 40)},
        {"bottom up past the top stops at 5", hmBottom, 5, -100, Rect(10, 10, 60, 15)},
        {"right left past the left stops at 5", hmRight, -100, 0, Rect(10, 10, 15, 40)},
        {"move keeps the size", hmMove, 3, -4, Rect(13, 6, 63, 36)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(HandleDragBounds(c.mode, start, c.dx, c.dy), c.want);
    }
}

// Corners take points within 5 pixels of each corner, and sides take points within 3 pixels of the
// side's middle; anything else is hmMove. For a width of 55 the top middle is 27, so x = 31 is 4
// away and moves.
TEST(HandleGeometry, HitZonesAndTheirCursors)
{
    struct Case {
        TPoint point;
        int mode;
        TCursor cursor;
    };
    // Handles of 55 x 35 around a control of 50 x 30.
    const Case cases[] = {
        {Point(0, 0), hmTopLeft, crSizeNWSE},    {Point(54, 0), hmTopRight, crSizeNESW},
        {Point(2, 33), hmBottomLeft, crSizeNESW}, {Point(50, 30), hmBottomRight, crSizeNWSE},
        {Point(27, 1), hmTop, crSizeNS},          {Point(30, 34), hmBottom, crSizeNS},
        {Point(1, 17), hmLeft, crSizeWE},         {Point(53, 20), hmRight, crSizeWE},
        {Point(20, 10), hmMove, crHandPoint},     {Point(27, 17), hmMove, crHandPoint},
        {Point(31, 1), hmMove, crHandPoint},      // beyond 3 pixels of the middle
        {Point(6, 6), hmMove, crHandPoint},       // beyond 5 pixels of the corner
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.point.X) + "," + std::to_string(c.point.Y));
        const int mode = HandleDragMode(55, 35, c.point);
        EXPECT_EQ(mode, c.mode);
        // HandleModeCursor gives the resize cursor for a side or corner and passes the given
        // cursor through for hmMove.
        EXPECT_EQ(HandleModeCursor(mode, crHandPoint), c.cursor);
    }
}

// The handles are created with the form as owner but stay unattached and hidden until Attach.
struct HandlesOnForm : ::testing::Test {
    TForm* form = nullptr;
    TPanel* panel = nullptr;
    TStretchHandle* handles = nullptr;

    void SetUp() override
    {
        Application();
        form = new TForm(nullptr);
        form->SetBounds(40, 40, 300, 200);
        panel = new TPanel(form);
        panel->SetParent(form);
        panel->SetBounds(40, 40, 100, 60);
        handles = new TStretchHandle(form);
        form->Show();
        Application()->ProcessMessages();
    }
    void TearDown() override { form->Free(); }

    // Perform delivers the message straight to the handles, with the point in their own client
    // coordinates.
    void Mouse(UINT msg, int x, int y, WPARAM keys = 0)
    {
        handles->Perform(msg, keys, MAKELPARAM(x, y));
    }
};

TEST_F(HandlesOnForm, DraggingTheBottomRightGripResizesTheControl)
{
    EXPECT_FALSE(handles->Visible());
    handles->Attach(panel);
    EXPECT_TRUE(handles->Attached());
    EXPECT_TRUE(handles->Visible());
    // The handles extend 2 pixels left of and above the panel and 3 to the right and below, so
    // 40,40..140,100 becomes 38,38..143,103.
    EXPECT_EQ(handles->BoundsRect(), Rect(38, 38, 143, 103));
    EXPECT_EQ(handles->Overlay()->BoundsRect(), Rect(0, 0, form->ClientWidth(), form->ClientHeight()));

    // (103, 63) is 2 pixels in from the bottom-right of the 105 × 65 handles, inside the 5-pixel
    // corner zone.
    Mouse(WM_MOUSEMOVE, 103, 63);
    EXPECT_EQ(handles->Cursor(), crSizeNWSE);
    Mouse(WM_LBUTTONDOWN, 103, 63, MK_LBUTTON);
    Mouse(WM_MOUSEMOVE, 113, 67, MK_LBUTTON);
    // Dragging by (10, 4) moves only the band's bottom-right: 143 + 10 = 153 and 103 + 4 = 107.
    EXPECT_EQ(handles->Band(), Rect(38, 38, 153, 107));
    EXPECT_EQ(panel->BoundsRect(), Rect(40, 40, 140, 100)) << "the control waits for the release";
    Mouse(WM_LBUTTONUP, 113, 67);
    // On release the panel takes the band less the same 2- and 3-pixel margins, reaching 150 and
    // 104 at right and bottom, and the band is cleared.
    EXPECT_EQ(panel->BoundsRect(), Rect(40, 40, 150, 104));
    EXPECT_EQ(handles->Band(), TRect{});
}

TEST_F(HandlesOnForm, MovingStopsAtTheParentsEdge)
{
    handles->Attach(panel);
    // (30, 20) is in the middle zone, so the cursor is the configured DragCursor.
    Mouse(WM_MOUSEMOVE, 30, 20);
    EXPECT_EQ(handles->Cursor(), handles->DragCursor());
    Mouse(WM_LBUTTONDOWN, 30, 20, MK_LBUTTON);
    // The point (in the parent: 68, 58) goes far up and left; it is held at the client area's corner.
    Mouse(WM_LBUTTONUP, -500, -500);
    // The point moved by −68, −58 to reach the corner. So the handles' left and top go from 38, 38
    // to −30, −20, and the panel keeps its 2-pixel offset at −28, −18 with its size unchanged.
    EXPECT_EQ(handles->BoundsRect(), Bounds(38 - 68, 38 - 58, 105, 65));
    EXPECT_EQ(panel->BoundsRect(), Bounds(-28, -18, 100, 60));
}

// A refused Attach leaves the previous attachment and visibility as they were.
TEST_F(HandlesOnForm, AFormIsRefusedAndTheAttachmentStays)
{
    handles->Attach(panel);
    try {
        handles->Attach(form);
        ADD_FAILURE() << "a form was attached";
    } catch (const EControlInvalid& e) {
        EXPECT_EQ(e.Message(), "Handles can not be attached to this component.");
    }
    EXPECT_EQ(handles->AttachedControl(), panel);
    EXPECT_TRUE(handles->Visible());

    auto* other = new TPanel(form);
    other->SetParent(form);
    other->SetBounds(200, 20, 40, 40);
    handles->Attach(other);
    // The 40 × 40 panel at 200, 20 gets 45 × 45 handles at 198, 18.
    EXPECT_EQ(handles->BoundsRect(), Rect(198, 18, 243, 63));
    delete other;   // a control that goes takes the handles off
    EXPECT_FALSE(handles->Attached());
    EXPECT_FALSE(handles->Visible());
}

TEST(DitherOverlay, CoversTheFormOnceWithTheCheckeredScreen)
{
    Application();
    TForm* form = new TForm(nullptr);
    form->SetBounds(40, 40, 200, 150);
    form->Show();
    Application()->ProcessMessages();
    auto* dither = new TDitherMP(form);
    dither->SetColor(clNavy);
    TRect asked;
    // The screen source paints the captured area red and records the screen rectangle it was asked
    // for.
    dither->SetScreenSource([&](TCanvas* Dest, const TRect& ScreenRect) {
        asked = ScreenRect;
        Dest->Brush()->SetColor(clRed);
        Dest->FillRect(Rect(0, 0, ScreenRect.Width(), ScreenRect.Height()));
    });

    // Hide before any Show has no overlay to remove and must not fail.
    dither->Hide();   // nothing to hide
    dither->Show();
    TDitherWin* overlay = dither->Overlay();
    ASSERT_NE(overlay, nullptr);
    const int components = form->ComponentCount();
    // A second Show reuses the same overlay and adds no component to the form.
    dither->Show();
    EXPECT_EQ(dither->Overlay(), overlay);
    EXPECT_EQ(form->ComponentCount(), components);

    EXPECT_EQ(overlay->BoundsRect(), Rect(0, 0, form->ClientWidth(), form->ClientHeight()));
    const TPoint origin = form->ClientToScreen(Point(0, 0));
    // The asked rectangle is the form's client area in screen coordinates.
    EXPECT_EQ(asked, Bounds(origin.X, origin.Y, form->ClientWidth(), form->ClientHeight()));
    TCanvas* picture = overlay->Picture()->Canvas();
    // The picture is checkered: pixels where x + y is even keep the screen's red, and odd ones
    // take the dither colour. So (5, 7), with a sum of 12, is red.
    EXPECT_EQ(picture->Pixel(0, 0), Rgb(clRed));
    EXPECT_EQ(picture->Pixel(1, 0), Rgb(clNavy));
    EXPECT_EQ(picture->Pixel(0, 1), Rgb(clNavy));
    EXPECT_EQ(picture->Pixel(5, 7), Rgb(clRed));

    dither->Hide();
    // Hide frees the overlay and clears the pointer.
    EXPECT_EQ(dither->Overlay(), nullptr);
    dither->Show();
    // Deleting the overlay directly must also clear the pointer, so the Hide after it finds
    // nothing to free.
    delete dither->Overlay();   // the form frees its child first
    EXPECT_EQ(dither->Overlay(), nullptr);
    dither->Hide();
    form->Free();
}

}  // namespace
