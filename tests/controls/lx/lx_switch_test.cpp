// TLxSwitch: the state sequence and its events, toggling by click, key and accelerator, the pictures.
#include "controls/lx/lx_switch.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/controls/application.h"
#include "platform/controls/forms.h"

namespace {

// The switch's OnOn, OnOff and OnClick handlers append to log. Each test can then read the order
// of events as one string.
struct SwitchFixture {
    TForm* form = nullptr;
    TLxSwitch* sw = nullptr;
    std::string log;
    SwitchFixture()
    {
        Application();
        form = new TForm(nullptr);
        sw = new TLxSwitch(form);
        sw->SetParent(form);
        sw->OnOn = [this](TObject*) { log += "on "; };
        sw->OnOff = [this](TObject*) { log += "off "; };
        sw->OnClick = [this](TObject*) { log += "click "; };
        // This creates the switch's window, so that the messages sent through Perform reach a live
        // control.
        sw->HandleNeeded();
    }
    // Only the form is deleted. The switch was created with the form as its owner.
    ~SwitchFixture() { delete form; }
};

// Only a real change fires an event. Of the four calls, the first and the third set the state the
// switch already has, so the log holds just "on off ".
TEST(LxSwitch, StateSequenceFiresOneEventPerChange)
{
    SwitchFixture f;
    f.sw->SetStateOn(false); // unchanged: nothing
    f.sw->SetStateOn(true);
    f.sw->SetStateOn(true);
    f.sw->SetStateOn(false);
    EXPECT_EQ(f.log, "on off ");
}

TEST(LxSwitch, ClickKeyAndAcceleratorToggle)
{
    SwitchFixture f;
    // A press and release at (5,5) inside the control toggles the switch from off to on. This logs
    // "on " and then "click ".
    f.sw->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    f.sw->Perform(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    EXPECT_TRUE(f.sw->StateOn());
    f.sw->Perform(WM_KEYDOWN, VK_SPACE, 0);
    EXPECT_FALSE(f.sw->StateOn());
    // Space is the default toggle key, so Return does nothing until SetToggleKey makes it the
    // toggle key.
    f.sw->Perform(WM_KEYDOWN, VK_RETURN, 0); // not the toggle key
    EXPECT_FALSE(f.sw->StateOn());
    f.sw->SetToggleKey(VK_RETURN);
    f.sw->Perform(WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_TRUE(f.sw->StateOn());
    f.sw->SetCaption("&Budík");
    f.form->Show();
    // The "&" in the caption marks "B" as the accelerator. CM_DIALOGCHAR with 'b' returns 1 and
    // toggles, while 'x' returns 0 and leaves the state as it is.
    EXPECT_EQ(f.sw->Perform(CM_DIALOGCHAR, 'b'), 1);
    EXPECT_FALSE(f.sw->StateOn());
    EXPECT_EQ(f.sw->Perform(CM_DIALOGCHAR, 'x'), 0);
    // Only the mouse toggle adds "click". The space key, Return and the accelerator log only
    // "off", "on" and "off".
    EXPECT_EQ(f.log, "on click off on off ");
}

TEST(LxSwitch, PictureFollowsStateEnabledAndUserGlyphs)
{
    SwitchFixture f;
    TBitmap* off = f.sw->GlyphOff();
    TBitmap* on = f.sw->GlyphOn();
    EXPECT_EQ(f.sw->CurrentPicture(), off);
    f.sw->SetStateOn(true);
    EXPECT_EQ(f.sw->CurrentPicture(), on);
    f.sw->SetEnabled(false);
    // Disabled, the switch shows a third bitmap, distinct from both glyphs, with the same width as
    // the on glyph.
    TBitmap* grey = f.sw->CurrentPicture();
    EXPECT_NE(grey, on);
    EXPECT_NE(grey, off);
    EXPECT_EQ(grey->Width(), on->Width());

    TBitmap mine;
    mine.SetSize(10, 12);
    f.sw->SetGlyphOn(&mine);
    // After one user glyph UserGlyphs reads 2. Setting the glyph back to nullptr makes it read 0
    // and restores the default on glyph, the same height as the off glyph.
    EXPECT_EQ(f.sw->UserGlyphs(), 2u);
    EXPECT_EQ(f.sw->CurrentPicture()->Height(), 12); // the disabled picture is made again
    f.sw->SetGlyphOn(nullptr);
    EXPECT_EQ(f.sw->UserGlyphs(), 0u);
    EXPECT_EQ(f.sw->GlyphOn()->Height(), off->Height());
}

TEST(LxSwitch, PicturePlaceLeavesRoomForTheCaption)
{
    SwitchFixture f;
    f.sw->SetBounds(0, 0, 100, 80);
    TBitmap* g = f.sw->GlyphOff();
    int w = g->Width(), h = g->Height();
    struct Case {
        TTextPos pos;
        TRect at;
    };
    // The picture sits on the side away from the caption. tpLeft pushes it to the right edge at x
    // = 100 - w, and tpAbove pushes it to the bottom at y = 80 - h. tpNone centres it: a picture
    // 16 pixels wide would start at x = (100 - 16) / 2 = 42.
    const Case cases[] = {{tpNone, Bounds((100 - w) / 2, (80 - h) / 2, w, h)},
                          {tpLeft, Bounds(100 - w, (80 - h) / 2, w, h)},
                          {tpRight, Bounds(0, (80 - h) / 2, w, h)},
                          {tpAbove, Bounds((100 - w) / 2, 80 - h, w, h)},
                          {tpBelow, Bounds((100 - w) / 2, 0, w, h)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.pos));
        f.sw->SetTextPosition(c.pos);
        EXPECT_EQ(f.sw->PictureRect(), c.at);
    }
}

} // namespace
