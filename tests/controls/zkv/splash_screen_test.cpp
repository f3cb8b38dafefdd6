// The splash screen: its composed picture, the event order, a wait that keeps the program's messages flowing
// while its other windows take no input, and a window freed during the wait.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "controls/zkv/background.h"
#include "controls/zkv/splash_screen.h"
#include "platform/controls/application.h"
#include "platform/controls/timer.h"

namespace {

// With no delay set, OnRun gets the splash form while it is already shown. OnSplashDone follows
// with that same form as Sender.
TEST(ZkvSplashScreen, ZeroDelayShowsAndClosesAtOnceRunFirst)
{
    TZKVSplashScreen splash(nullptr);
    std::vector<std::string> log;
    TObject* runForm = nullptr;
    splash.SetOnRun([&](TObject* Sender) {
        runForm = Sender;
        auto* f = dynamic_cast<TSplashForm*>(Sender);
        ASSERT_NE(f, nullptr);
        log.push_back(f->Visible() ? "run, shown" : "run, hidden");
    });
    splash.SetOnSplashDone([&](TObject* Sender) {
        EXPECT_EQ(Sender, runForm);
        log.push_back("done");
    });
    EXPECT_TRUE(splash.Execute());
    EXPECT_EQ(log, (std::vector<std::string>{"run, shown", "done"}));
}

// The splash is 40 by 30 and the image 10 by 9, so the image sits at x = Round(30/2) = 15 and y =
// 10 and covers x 15 to 24 and y 10 to 18. The pixels just left of and above its corner must stay
// background.
TEST(ZkvSplashScreen, PictureIsBackgroundCentredImageAndTwoFrames)
{
    TComponent form(nullptr);
    auto* bg = new TZKVBackground(&form);
    bg->SetBackgroundStyle(bSolidcolor);
    bg->SetSolidColor(0x0000FF);
    TZKVSplashScreen splash(nullptr);
    splash.SetBackground(bg);
    splash.SetSplashWidth(40);
    splash.SetSplashHeight(30);
    TBitmap image;
    image.SetSize(10, 9);
    image.Canvas()->Brush()->SetColor(0x00FF00);
    image.Canvas()->FillRect(Rect(0, 0, 10, 9));
    splash.SetImage(&image);
    splash.OutsideFrame()->SetFrameStyle(frameSolid);
    splash.OutsideFrame()->SetSolid(0xFF0000);
    splash.InsideFrame()->SetShadow(0x000000);
    splash.SetBorderwidth(-1);  // ignored: stays 2

    const auto picture = splash.Compose();
    TCanvas* c = picture->Canvas();
    EXPECT_EQ(c->Pixel(5, 5), 0x0000FF);    // background
    EXPECT_EQ(c->Pixel(15, 11), 0x00FF00);  // image at Round(30 / 2) = 15, Round(21 / 2) = 10 (half to even)
    EXPECT_EQ(c->Pixel(14, 11), 0x0000FF);
    EXPECT_EQ(c->Pixel(15, 10), 0x00FF00);
    EXPECT_EQ(c->Pixel(15, 9), 0x0000FF);
    EXPECT_EQ(c->Pixel(20, 0), 0xFF0000);   // outside frame
    EXPECT_EQ(c->Pixel(20, 3), 0x000000);   // inside frame, lowered: shadow on top, 2 pixels in
    EXPECT_EQ(c->Pixel(20, 2), 0x0000FF);

    // A background that goes is forgotten.
    delete bg;
    EXPECT_EQ(splash.Background(), nullptr);
}

// Each 20 ms tick during the 300 ms wait shows that messages keep being pumped, and each tick must
// find the other form disabled. After Execute, that form must be enabled again.
TEST(ZkvSplashScreen, TheWaitKeepsMessagesFlowingAndOtherWindowsLocked)
{
    // Forms are freed with Free, so the pointer uses Free as its deleter.
    std::unique_ptr<TForm, void (*)(TForm*)> other(NewForm<TForm>(nullptr), [](TForm* f) { f->Free(); });
    other->SetCaption("Jiné okno");
    other->Show();
    int ticks = 0, lockedTicks = 0;
    TTimer timer(nullptr);
    timer.SetInterval(20);
    timer.SetOnTimer([&](TObject*) {
        ++ticks;
        if (!IsWindowEnabled(other->Handle()))
            ++lockedTicks;
    });
    TZKVSplashScreen splash(nullptr);
    splash.SetDelayInMsec(300);
    bool done = false;
    splash.SetOnSplashDone([&](TObject*) { done = true; });
    splash.Execute();
    // The timer stops before the checks, so later message pumping cannot add ticks taken after the
    // wait.
    timer.SetEnabled(false);
    EXPECT_TRUE(done);
    EXPECT_GT(ticks, 0);
    EXPECT_EQ(lockedTicks, ticks);
    EXPECT_TRUE(IsWindowEnabled(other->Handle()));
}

// OnRun starts a timer whose first tick frees the splash form about 20 ms into a 2000 ms wait.
// Execute must then return early and still report true.
TEST(ZkvSplashScreen, AWindowFreedDuringTheWaitEndsIt)
{
    TZKVSplashScreen splash(nullptr);
    splash.SetDelayInMsec(2000);
    TTimer timer(nullptr);
    timer.SetEnabled(false);
    timer.SetInterval(20);
    TSplashForm* form = nullptr;
    splash.SetOnRun([&](TObject* Sender) {
        form = static_cast<TSplashForm*>(Sender);
        timer.SetEnabled(true);
    });
    timer.SetOnTimer([&](TObject*) {
        // The timer is disabled first, so it fires only once and never frees the form twice.
        timer.SetEnabled(false);
        form->Free();
    });
    bool done = false;
    splash.SetOnSplashDone([&](TObject*) { done = true; });
    EXPECT_TRUE(splash.Execute());
    EXPECT_FALSE(done);  // nothing touched the freed window
}

} // namespace
