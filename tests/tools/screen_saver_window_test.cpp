// The program's screen saver: a maximised, borderless, stay-on-top black window with its star field, closed by
// a click, a double click or its popup menu's "Konec Spořiče".
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "controls/misc/star_field.h"
#include "platform/controls/application.h"
#include "platform/controls/extctrls.h"
#include "platform/controls/menus.h"
#include "platform/controls/testing.h"
#include "platform/rtl/winapi.h"
#include "tools/screen_saver_window.h"

namespace {

TEST(ScreenSaverWindow, IsAFullScreenStarField)
{
    TSporic* f = NewForm<TSporic>(Application());
    EXPECT_EQ(f->Caption(), "Spořič obrazovky");
    EXPECT_EQ(f->BorderStyle(), bsNone);
    EXPECT_EQ(f->FormStyle(), fsStayOnTop);
    EXPECT_EQ(f->WindowState(), wsMaximized);
    EXPECT_EQ(f->Color(), clBlack);
    EXPECT_EQ(f->Hvezdy->NumberOfStars(), 300);
    EXPECT_EQ(f->Hvezdy->ZoomFactor(), 100);
    EXPECT_EQ(f->Hvezdy->Speed(), 15);
    EXPECT_TRUE(f->Hvezdy->WarpStart());
    EXPECT_EQ(f->Hvezdy->WarpInterval(), 1);
    EXPECT_EQ(f->Hvezdy->Align(), alClient);
    // Bevels are counted among the form's components by type, not looked up by name.
    int bevels = 0;
    for (int i = 0; i < f->ComponentCount(); ++i)
        bevels += dynamic_cast<TBevel*>(f->Components(i)) != nullptr;
    EXPECT_EQ(bevels, 4);
    f->Free();
}

TEST(ScreenSaverWindow, ClickDoubleClickOrTheMenuCloseIt)
{
    // Each action posts its messages instead of sending them, so they are handled by ShowModal's
    // message loop after the scripted action returns.
    const std::pair<const char*, std::function<void(TSporic*)>> ways[] = {
        {"click",
         [](TSporic* f) {
             HWND h = f->Hvezdy->Handle();
             // A press and release at (40, 40) lands inside the star field, which fills the
             // window.
             PostMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(40, 40));
             PostMessageW(h, WM_LBUTTONUP, 0, MAKELPARAM(40, 40));
         }},
        {"double click",
         [](TSporic* f) {
             HWND h = f->Hvezdy->Handle();
             PostMessageW(h, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(40, 40));
             PostMessageW(h, WM_LBUTTONUP, 0, MAKELPARAM(40, 40));
         }},
        {"Konec Spořiče", [](TSporic* f) { dynamic_cast<TMenuItem*>(f->FindComponent("KonecSporice"))->Click(); }},
    };
    for (const auto& [name, act] : ways) {
        SCOPED_TRACE(name);
        TSporic* f = NewForm<TSporic>(Application());
        TScriptedUser user;
        bool running = false;
        // The action first records whether the star field has a running timer, so the test checks
        // that the stars moved while the window was open.
        user.Act("Spořič obrazovky", [&](TCustomForm*) {
            running = f->Hvezdy->Timer() != nullptr;
            act(f);
        });
        // ShowModal returns only once one of the three ways has closed the window.
        f->ShowModal();
        EXPECT_TRUE(user.Done());
        EXPECT_TRUE(user.Unexpected().empty()) << "still open after the " << name;
        EXPECT_TRUE(running) << "the stars move";
        f->Free();
    }
}

} // namespace
