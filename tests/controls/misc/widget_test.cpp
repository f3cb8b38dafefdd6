// The caption-bar widget on a real form: its owner, its place beside another widget, and its input fed as
// the non-client and client messages the form's window receives.
#include "controls/misc/widget.h"

#include <gtest/gtest.h>

#include "platform/controls/application.h"
#include "platform/controls/extctrls.h"
#include "platform/controls/menus.h"

namespace {

// A menu that records where it would drop instead of running the menu loop.
class TRecordingMenu : public TPopupMenu {
public:
    using TPopupMenu::TPopupMenu;
    // Overrides Popup without calling the base, so the test counts the drop and keeps its point
    // while no menu is shown.
    void Popup(int X, int Y) override
    {
        ++popups;
        at = Point(X, Y);
    }
    int popups = 0;
    TPoint at{};
};

// Each test starts with a shown 400 x 200 form whose one widget counts its clicks in clicks.
struct WidgetOnForm : ::testing::Test {
    TForm* form = nullptr;
    TWidget* widget = nullptr;
    int clicks = 0;

    void SetUp() override
    {
        // Called for the application object before any form is made.
        Application();
        form = new TForm(nullptr);
        form->SetCaption("Widget");
        form->SetBounds(60, 60, 400, 200);
        widget = new TWidget(form);
        widget->OnClick = TNotifyEvent([this](TObject*) { ++clicks; });
        form->Show();
        // Handles the messages that showing the form queued, before a test sends its own input.
        Application()->ProcessMessages();
    }
    // Freeing the form also frees the widgets and menus the tests made with it as owner.
    void TearDown() override { form->Free(); }

    RECT WindowRect() const
    {
        RECT wr;
        GetWindowRect(form->WindowHandle(), &wr);
        return wr;
    }
    // The screen point in the middle of the widget's button, or Dx pixels right of it.
    POINT ButtonPoint(int Dx = 0) const
    {
        const RECT wr = WindowRect();
        const TRect& r = widget->ButtonRect();
        // The button rectangle is taken relative to the window's top-left corner, so adding the
        // screen window rectangle's origin gives a screen point.
        return POINT{wr.left + (r.Left + r.Right) / 2 + Dx, wr.top + (r.Top + r.Bottom) / 2};
    }
    LRESULT Press(POINT screen)
    {
        // WM_NCLBUTTONDOWN carries screen coordinates; the result is what the form's window
        // procedure answered.
        return SendMessageW(form->Handle(), WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(screen.x, screen.y));
    }
    void Release(POINT screen)
    {
        // WM_LBUTTONUP carries client coordinates, so the release point is converted first.
        POINT client = screen;
        ScreenToClient(form->Handle(), &client);
        SendMessageW(form->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(client.x, client.y));
    }
};

TEST_F(WidgetOnForm, OnlyAFormMayOwnIt)
{
    try {
        TWidget w(nullptr);
        ADD_FAILURE() << "made without a form";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "A Widget must be owned by a form");
    }
    auto* panel = new TPanel(form);
    // A control that is not a form is refused too.
    EXPECT_THROW(TWidget w(panel), Exception);
}

TEST_F(WidgetOnForm, TheSecondWidgetSitsLeftOfTheFirst)
{
    widget->SetGap(4);
    auto* second = new TWidget(form);
    second->SetGap(4);
    EXPECT_EQ(widget->Index(), 0);
    EXPECT_EQ(second->Index(), 1);
    const int width = GetSystemMetrics(SM_CXSIZE);
    // With gap 4 the second button sits SM_CXSIZE + 2 pixels left of the first, at the same
    // height.
    EXPECT_EQ(second->ButtonRect().Left, widget->ButtonRect().Left - (width + 4 - 2));
    EXPECT_EQ(second->ButtonRect().Top, widget->ButtonRect().Top);
    EXPECT_GT(widget->ButtonRect().Width(), 0);
}

TEST_F(WidgetOnForm, ClicksOnlyWhenPressedAndReleasedOnTheButton)
{
    EXPECT_EQ(Press(ButtonPoint()), 0);
    EXPECT_TRUE(widget->Pressed());
    Release(ButtonPoint());
    EXPECT_FALSE(widget->Pressed());
    EXPECT_EQ(clicks, 1);

    Press(ButtonPoint());
    // 200 pixels right of the button's centre is off the button, so the release gives no click yet
    // still clears the pressed state.
    Release(ButtonPoint(200));   // released outside
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(widget->Pressed());

    // The form's window made again: the widget still watches it.
    form->RecreateWnd();
    Application()->ProcessMessages();
    // The count reaching 2 shows the widget's input still arrives through the new window handle.
    Press(ButtonPoint());
    Release(ButtonPoint());
    EXPECT_EQ(clicks, 2);
}

TEST_F(WidgetOnForm, APopupMenuDropsBelowTheButtonInsteadOfTheClick)
{
    auto* menu = new TRecordingMenu(form);
    widget->SetPopupMenu(menu);
    Press(ButtonPoint());
    Release(ButtonPoint());
    EXPECT_EQ(clicks, 0);
    ASSERT_EQ(menu->popups, 1);
    const RECT wr = WindowRect();
    // The menu drops at the button's bottom-left corner in screen coordinates, and the click
    // handler is not called.
    EXPECT_EQ(menu->at, Point(wr.left + widget->ButtonRect().Left, wr.top + widget->ButtonRect().Bottom));
}

TEST_F(WidgetOnForm, ADisabledWidgetSwallowsThePressAndShowsNoHint)
{
    widget->SetHint("Spořič obrazovky");
    widget->SetShowHint(true);
    const POINT p = ButtonPoint();
    SendMessageW(form->Handle(), WM_NCMOUSEMOVE, HTCAPTION, MAKELPARAM(p.x, p.y));
    // Moving over the button arms the hint; moving 150 pixels left, off the button, cancels it.
    EXPECT_TRUE(widget->HintWindow().Pending());
    const POINT away = ButtonPoint(-150);
    SendMessageW(form->Handle(), WM_NCMOUSEMOVE, HTCAPTION, MAKELPARAM(away.x, away.y));
    EXPECT_FALSE(widget->HintWindow().Pending());

    widget->SetEnabled(false);
    SendMessageW(form->Handle(), WM_NCMOUSEMOVE, HTCAPTION, MAKELPARAM(p.x, p.y));
    EXPECT_FALSE(widget->HintWindow().Pending());
    // Disabled, the widget neither arms the hint nor takes the press, and the release gives no
    // click.
    EXPECT_EQ(Press(p), 0);
    EXPECT_FALSE(widget->Pressed());
    Release(p);
    EXPECT_EQ(clicks, 0);
}

}  // namespace
