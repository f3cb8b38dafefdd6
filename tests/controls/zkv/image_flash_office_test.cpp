// The picture with its edge band, the blinking label and the rounded button with its lamp: the band's pixels
// on a small bitmap, the picture's place, the label's visibility tick by tick and its timer when it is freed,
// the button's three mouse flags through real mouse messages with the lamp's colour in each, and form data
// naming the three classes.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include "controls/zkv/background.h"
#include "controls/zkv/flash_label.h"
#include "controls/zkv/image3d.h"
#include "controls/zkv/office_button.h"
#include "platform/classes/formdata.h"
#include "platform/controls/application.h"
#include "platform/controls/forms.h"
#include "platform/controls/testing.h"
#include "platform/rtl/clock.h"

namespace {

// The form is borderless, 400 x 200 and red, so red is what a test reads wherever a control paints
// nothing. The destructor frees the form unless a test has already freed it and set form to null.
struct Form {
    TForm* form;
    Form()
    {
        Application();
        form = NewForm<TForm>(nullptr);
        form->SetBorderStyle(bsNone);
        form->SetBounds(0, 0, 400, 200);
        form->SetColor(clRed);
    }
    ~Form()
    {
        if (form)
            form->Free();
    }
    template <class C>
    C* Add(int Left, int Top)
    {
        // The control is created with the form as owner, then parented and placed at Left, Top in
        // form coordinates.
        auto* c = new C(form);
        c->SetParent(form);
        c->SetLeft(Left);
        c->SetTop(Top);
        return c;
    }
    // A pixel of the shown form after Control has painted again.
    COLORREF Pixel(TControl* Control, int X, int Y) const
    {
        // Repaint comes first so the pixel shows the control's current state. The point is then
        // moved by the control's Left and Top into form coordinates.
        Control->Repaint();
        HDC dc = GetDC(form->Handle());
        COLORREF c = GetPixel(dc, Control->Left() + X, Control->Top() + Y);
        ReleaseDC(form->Handle(), dc);
        return c;
    }
};

// A W x H picture all of one grey.
void GreyPicture(TBitmap* b, int W, int H, int Grey)
{
    b->SetPixelFormat(pf24bit);
    b->SetSize(W, H);
    b->Canvas()->Brush()->SetColor(static_cast<TColor>(RGB(Grey, Grey, Grey)));
    b->Canvas()->FillRect(Rect(0, 0, W, H));
}

int GreyAt(TZKVImage* Image, int X, int Y)
{
    // The shown bitmap is read directly, not the screen. Red must equal blue so the band stays
    // grey.
    COLORREF c = GetPixel(Image->Shown()->Canvas()->Handle(), X, Y);
    EXPECT_EQ(GetRValue(c), GetBValue(c));
    return GetRValue(c);
}

// When raised, the top and left sides lighten and the bottom and right darken; sunk swaps them. At
// Intensity 100: 100 + 15500 / 200 = 177 (77.5 truncated) and 100 - 10000 / 200 = 50. At 200 the
// result is 255 and 0, and at 0 it stays 100.
TEST(ZKVImage, EdgeBandIsLighterOnTwoSidesAndDarkerOnTheOther)
{
    // A 10 x 8 picture of grey 100. Lighter: 100 + 155 * Intensity / 200; darker: 100 - 100 * Intensity / 200.
    const struct {
        const char* name;
        bool sunk;
        int borderwidth, intensity;
        int top, left, bottom, right; // the middle of each side's outermost line
        // Point (5, 1) is on the top side's second line, so it keeps 100 when the band is 1 wide.
        int secondLine; // (5, 1): in a band 2 wide, not in one 1 wide
    } cases[] = {
        {"raised, 2 wide, 100", false, 2, 100, 177, 177, 50, 50, 177},
        {"sunk, 2 wide, 100", true, 2, 100, 50, 50, 177, 177, 50},
        {"raised, 1 wide, 100", false, 1, 100, 177, 177, 50, 50, 100},
        {"sunk, 1 wide, the most", true, 1, 200, 0, 0, 255, 255, 100},
        {"raised, 2 wide, none", false, 2, 0, 100, 100, 100, 100, 100},
    };
    Form f;
    auto* image = f.Add<TZKVImage>(0, 0);
    TBitmap picture;
    GreyPicture(&picture, 10, 8, 100);
    image->SetPicture(&picture);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        image->SetBorder3DIn(c.sunk);
        image->SetBorderwidth(c.borderwidth);
        image->SetIntensity(c.intensity);
        ASSERT_EQ(image->Shown()->Width(), 10);
        ASSERT_EQ(image->Shown()->Height(), 8);
        EXPECT_EQ(GreyAt(image, 5, 0), c.top);
        EXPECT_EQ(GreyAt(image, 0, 4), c.left);
        EXPECT_EQ(GreyAt(image, 5, 7), c.bottom);
        EXPECT_EQ(GreyAt(image, 9, 4), c.right);
        EXPECT_EQ(GreyAt(image, 5, 1), c.secondLine);
        EXPECT_EQ(GreyAt(image, 4, 3), 100) << "the inside stays";
        // Changing the band never touches the source bitmap, because the band is drawn on the
        // shown copy.
        EXPECT_EQ(GetPixel(picture.Canvas()->Handle(), 5, 0), RGB(100, 100, 100)) << "the picture is copied";
    }

    // Out-of-range values are ignored.
    image->SetIntensity(201);
    image->SetIntensity(-1);
    // Both 201 and -1 are refused, so the 0 from the last table case stays.
    EXPECT_EQ(image->Intensity(), 0);
    image->SetIntensity(200);
    image->SetBorderwidth(0);
    // Borderwidth 0 is refused too, keeping the 2 from the last case.
    EXPECT_EQ(image->Borderwidth(), 2);

    // A band wider than half the picture covers it without going past the middle: each half keeps its side.
    image->SetBorder3DIn(false);
    image->SetBorderwidth(50);
    // On the 10 x 8 picture, (3, 3) lies nearer the top and left edges, so it takes the full
    // lighter 255 at Intensity 200. (6, 4) lies nearer the bottom and right, so it takes 0.
    EXPECT_EQ(GreyAt(image, 3, 3), 255);
    EXPECT_EQ(GreyAt(image, 6, 4), 0);
}

TEST(ZKVImage, PictureGoesTopLeftOrCentredAndNothingShowsWithoutOne)
{
    Form f;
    auto* image = f.Add<TZKVImage>(20, 30);
    // The image is 60 x 41 with a 1-wide band at Intensity 0, so the band leaves the grey
    // unchanged.
    image->SetBounds(20, 30, 60, 41);
    image->SetBorderwidth(1);
    image->SetIntensity(0);
    f.form->Show();

    // Nothing set, then an empty picture, then none: the form shows through and nothing breaks.
    EXPECT_EQ(f.Pixel(image, 0, 0), RGB(255, 0, 0));
    TBitmap empty;
    image->SetPicture(&empty);
    EXPECT_EQ(f.Pixel(image, 30, 20), RGB(255, 0, 0));
    image->SetPicture(nullptr);
    EXPECT_TRUE(image->Shown()->Empty());
    EXPECT_EQ(f.Pixel(image, 30, 20), RGB(255, 0, 0));

    TBitmap picture;
    GreyPicture(&picture, 11, 8, 64);
    image->SetPicture(&picture);
    const struct {
        bool center;
        TPoint origin; // 60 div 2 - 11 div 2, 41 div 2 - 8 div 2 when centred
    } cases[] = {{false, Point(0, 0)}, {true, Point(25, 16)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.center ? "centred" : "top-left");
        image->SetCenter(c.center);
        EXPECT_EQ(image->PictureOrigin(), c.origin);
        EXPECT_EQ(f.Pixel(image, c.origin.X, c.origin.Y), RGB(64, 64, 64));
        // The picture's first and last pixels are grey 64, and one pixel past both edges the red
        // form shows.
        EXPECT_EQ(f.Pixel(image, c.origin.X + 10, c.origin.Y + 7), RGB(64, 64, 64));
        EXPECT_EQ(f.Pixel(image, c.origin.X + 11, c.origin.Y + 8), RGB(255, 0, 0));
    }
}

// A clock the flash label's timer reads while the test steps it.
class SteppedClock : public Clock {
public:
    TDateTime Now() override { return 0; }
    uint32_t TickCount() override { return ticks_.load(); }
    void Step(uint32_t ms) { ticks_ += ms; }

private:
    std::atomic<uint32_t> ticks_{1000};
};

// A new label flashes every 500 ms with its timer running. Each direct Tick turns its visibility
// over only while Flash is on and the timer runs. When the timer is stopped a Tick shows the
// label, and a restart keeps the label visible.
TEST(ZKVFlashLabel, EachTickTurnsItsVisibilityOverWhileFlashIsOn)
{
    SteppedClock clock; // never stepped: only the test ticks
    ScopedClock installed(clock);
    Form f;
    auto* label = f.Add<TZVKFlashLabel>(10, 10);
    label->SetCaption("Pozor");
    EXPECT_TRUE(label->Flash());
    EXPECT_EQ(label->Interval(), 500);
    EXPECT_TRUE(label->Running());

    enum Step { Tick, FlashOff, FlashOn, Stop, Restart };
    const struct {
        Step step;
        bool visible, running;
    } steps[] = {
        {Tick, false, true}, {Tick, true, true},
        {Tick, false, true}, {FlashOff, true, false}, // turning it off shows the label again
        {Tick, true, false}, {FlashOn, true, true},
        {Tick, false, true}, {Stop, false, false}, // Interval 0 stops the timer, Flash stays on
        {Tick, true, false}, {Restart, true, true},
    };
    // i numbers each step for SCOPED_TRACE.
    int i = 0;
    for (const auto& s : steps) {
        SCOPED_TRACE(i++);
        switch (s.step) {
            case Tick:
                label->Tick();
                break;
            case FlashOff:
                label->SetFlash(false);
                break;
            case FlashOn:
                label->SetFlash(true);
                break;
            case Stop:
                label->SetInterval(0);
                break;
            case Restart:
                label->SetInterval(500);
                break;
        }
        EXPECT_EQ(label->Visible(), s.visible);
        EXPECT_EQ(label->Running(), s.running);
    }
    // -1 and 70000 are both refused, so the 500 from Restart stays.
    label->SetInterval(-1);
    label->SetInterval(70000);
    EXPECT_EQ(label->Interval(), 500);
}

TEST(ZKVFlashLabel, TimerBlinksItAndStopsWhenItIsFreed)
{
    SteppedClock clock;
    ScopedClock installed(clock);
    Form f;
    auto* label = f.Add<TZVKFlashLabel>(10, 10);
    label->SetCaption("Pozor");
    // At 100 ms, each blink needs about ten of blinkTo's 10 ms steps.
    label->SetInterval(100);
    f.form->Show();
    // The clock moves on in small steps until the tick has come: the worker starts each interval on its own
    // time, which a single step could overtake.
    auto blinkTo = [&](bool Visible) {
        return PumpUntil([&] {
            if (label->Visible() == Visible)
                return true;
            clock.Step(10);
            return false;
        });
    };
    ASSERT_TRUE(blinkTo(false));
    ASSERT_TRUE(blinkTo(true));
    ASSERT_TRUE(blinkTo(false));

    // A tick handed to the main thread but not run yet is dropped with the label.
    clock.Step(100);
    Sleep(60);
    delete label;
    for (int i = 0; i < 5; ++i) {
        clock.Step(100);
        PumpUntil([] { return false; }, 30);
    }
    EXPECT_EQ(f.form->ControlCount(), 0);

    // Freeing the form with a blinking label on it, as closing a window does.
    f.Add<TZVKFlashLabel>(10, 10)->SetInterval(100);
    clock.Step(100);
    Sleep(60);
    f.form->Free();
    // form is nulled so the Form destructor does not free it again, and the pump runs any tick
    // handed over before the form was freed.
    f.form = nullptr;
    PumpUntil([] { return false; }, 60);
}

TEST(ZKVOfficeButton, MouseSetsItsThreeFlagsAndTheLampShowsThem)
{
    Form f;
    auto* button = f.Add<TZKVOfficeButton>(20, 20);
    // The default size is 100 x 25, so with Left and Top at 20 the button covers form x 20 to 119
    // and y 20 to 44. (60, 30) and (70, 35) are inside it; (300, 150) is outside.
    EXPECT_EQ(button->Width(), 100);
    EXPECT_EQ(button->Height(), 25);
    button->SetCaption("Uložit");
    int clicks = 0;
    button->OnClick = [&](TObject*) { ++clicks; };
    f.form->Show();
    const TRect lamp = button->LampRect();
    // This is the lamp's centre in button coordinates, which Pixel moves to the form.
    const int cx = (lamp.Left + lamp.Right) / 2, cy = (lamp.Top + lamp.Bottom) / 2;
    EXPECT_EQ(f.Pixel(button, cx, lamp.Top), RGB(128, 128, 128)) << "the lamp's rim, upper side";
    EXPECT_EQ(f.Pixel(button, cx, lamp.Bottom - 1), RGB(192, 192, 192)) << "the lamp's rim, lower side";

    // The lamp shows normal when the pointer is off the button or the press has gone, out when the
    // pointer is over with no press, and in when pressed with the pointer over.
    const COLORREF normal = RGB(0, 0, 128), in = RGB(0, 255, 255), out = RGB(0, 128, 128);
    const struct {
        const char* name;
        UINT msg;
        int x, y; // on the form
        bool over, pressed, pressedOver;
        COLORREF lamp;
    } steps[] = {
        {"nothing yet", 0, 0, 0, false, false, false, normal},
        {"mouse comes over", WM_MOUSEMOVE, 60, 30, true, false, false, out},
        {"pressed", WM_LBUTTONDOWN, 60, 30, true, true, true, in},
        {"moved off, still held", WM_MOUSEMOVE, 300, 150, false, true, false, normal},
        {"back over, still held", WM_MOUSEMOVE, 70, 35, true, true, true, in},
        {"let go", WM_LBUTTONUP, 70, 35, false, false, false, normal},
        {"moved off", WM_MOUSEMOVE, 300, 150, false, false, false, normal},
        {"comes over again", WM_MOUSEMOVE, 75, 35, true, false, false, out},
        {"moved off again", WM_MOUSEMOVE, 300, 150, false, false, false, normal},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        if (s.msg)
            SendMessageW(f.form->Handle(), s.msg, s.msg == WM_LBUTTONDOWN ? MK_LBUTTON : 0, MAKELPARAM(s.x, s.y));
        EXPECT_EQ(button->MouseOver(), s.over);
        EXPECT_EQ(button->Pressed(), s.pressed);
        EXPECT_EQ(button->PressedOver(), s.pressedOver);
        EXPECT_EQ(f.Pixel(button, cx, cy), s.lamp);
    }
    // The one press and release over the button counts as one click.
    EXPECT_EQ(clicks, 1);
}

TEST(ZKVExtraControls, FormDataNamesTheClasses)
{
    Application();
    // The form text names each class and sets nested Font3D.Style3D. Background = Pozadi refers to
    // a sibling component by name and must resolve to that object.
    std::unique_ptr<TComponent> form(ReadComponentFromText("object Okno: TForm\n"
                                                           "  object Pozadi: TZKVBackground\n"
                                                           "  end\n"
                                                           "  object Obrazek: TZKVImage\n"
                                                           "    Center = True\n"
                                                           "    Border3DIn = True\n"
                                                           "    Borderwidth = 3\n"
                                                           "    Intensity = 150\n"
                                                           "  end\n"
                                                           "  object Blikac: TZVKFlashLabel\n"
                                                           "    Caption = 'Pozor'\n"
                                                           "    Interval = 250\n"
                                                           "  end\n"
                                                           "  object Stojici: TZVKFlashLabel\n"
                                                           "    Flash = False\n"
                                                           "  end\n"
                                                           "  object Ulozit: TZKVOfficeButton\n"
                                                           "    Caption = 'Uložit'\n"
                                                           "    LedIn = clRed\n"
                                                           "    RoundSize = 10\n"
                                                           "    Background = Pozadi\n"
                                                           "    Font3D.Style3D = fontRaised\n"
                                                           "  end\n"
                                                           "end\n",
                                                           nullptr));
    auto* image = dynamic_cast<TZKVImage*>(form->FindComponent("Obrazek"));
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(image->Center());
    EXPECT_TRUE(image->Border3DIn());
    EXPECT_EQ(image->Borderwidth(), 3);
    EXPECT_EQ(image->Intensity(), 150);
    auto* blinking = dynamic_cast<TZVKFlashLabel*>(form->FindComponent("Blikac"));
    ASSERT_NE(blinking, nullptr);
    EXPECT_EQ(blinking->Caption(), "Pozor");
    EXPECT_EQ(blinking->Interval(), 250);
    EXPECT_TRUE(blinking->Running());
    auto* still = dynamic_cast<TZVKFlashLabel*>(form->FindComponent("Stojici"));
    ASSERT_NE(still, nullptr);
    // Flash = False leaves the timer stopped, while Blikac keeps the default Flash and runs at 250
    // ms.
    EXPECT_FALSE(still->Running());
    auto* button = dynamic_cast<TZKVOfficeButton*>(form->FindComponent("Ulozit"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->Caption(), "Uložit");
    EXPECT_EQ(button->LedIn(), clRed);
    // In TColor's byte order blue is the high byte, so 0x800000 is the RGB(0, 0, 128) the lamp
    // showed as normal.
    EXPECT_EQ(button->LedNormal(), static_cast<TColor>(0x800000));
    EXPECT_EQ(button->RoundSize(), 10);
    EXPECT_EQ(button->Background(), form->FindComponent("Pozadi"));
    EXPECT_EQ(button->Font3D()->Style3D(), fontRaised);
    // The unique_ptr gives up the form so that it is freed once, through Free rather than delete.
    static_cast<TForm*>(form.release())->Free();
}

} // namespace
