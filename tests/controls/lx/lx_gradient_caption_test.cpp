// The gradient caption: title-bar geometry, banded gradients, and the region the system's own frame
// painting is given.
#include <gtest/gtest.h>

#include <memory>

#include "controls/lx/lx_gradient_caption.h"
#include "controls/lx/lx_graphics.h"
#include "platform/classes/formdata.h"
#include "platform/controls/forms.h"
#include "platform/controls/menus.h"
#include "platform/controls/testing.h"
#include "platform/rtl/strings.h"

namespace {

TEST(LxCaptionGeometry, ButtonCountOverBorderStyleAndIcons)
{
    const TBorderIcons all{biSystemMenu, biMinimize, biMaximize, biHelp};
    struct Case {
        TFormBorderStyle style;
        TBorderIcons icons;
        int buttons;
    } cases[] = {
        {bsSizeable, {biSystemMenu, biMinimize}, 3}, // minimize and maximize come as a pair
        {bsSizeable, {biSystemMenu, biMinimize, biMaximize}, 3},
        {bsSizeable, all, 3}, // help gives way to minimize and maximize
        {bsSizeable, {biSystemMenu, biHelp}, 2},
        {bsSizeable, {biMinimize, biMaximize}, 0}, // no system menu, no buttons at all
        {bsSingle, {biSystemMenu}, 1},
        {bsDialog, all, 2}, // a dialog keeps close and help
        {bsDialog, {biSystemMenu}, 1},
        {bsToolWindow, all, 1},
        {bsSizeToolWin, {biMinimize}, 0},
        {bsNone, {biSystemMenu}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.style) + "/" + std::to_string(c.icons.Bits()));
        EXPECT_EQ(CaptionButtonCount(CaptionButtons(c.style, c.icons)), c.buttons);
    }
}

TEST(LxCaptionGeometry, TextRectLeavesFrameAndButtons)
{
    const TLxCaptionMetrics m{4, 4, 3, 3, 19, 18, 15, 14};
    const TRect window = Rect(100, 50, 500, 350);
    struct Case {
        TFormBorderStyle style;
        TBorderIcons icons;
        TRect want;
    } cases[] = {
        {bsSizeable, {biSystemMenu, biMinimize}, Rect(104, 54, 496 - 3 * 18, 54 + 18)},
        {bsDialog, {biSystemMenu}, Rect(103, 53, 497 - 18, 53 + 18)},
        {bsToolWindow, {biSystemMenu}, Rect(103, 53, 497 - 14, 53 + 14)},
        {bsSizeToolWin, {biSystemMenu}, Rect(104, 54, 496 - 14, 54 + 14)},
        {bsNone, {}, Rect(100, 50, 500, 50 + 18)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.style));
        EXPECT_EQ(CaptionTextRect(window, c.style, c.icons, m), c.want);
    }
}

// Pixel colour of a memory bitmap.
COLORREF Pixel(TBitmap& b, int x, int y)
{
    return GetPixel(b.Canvas()->Handle(), x, y);
}

TEST(LxGradientFill, BandsOnAMemoryBitmap)
{
    TBitmap b;
    b.SetPixelFormat(pf24bit);
    b.SetSize(300, 4);
    const TColor start = TColor(RGB(0, 0, 0)), end = TColor(RGB(252, 126, 63));
    // The caption's ramp: a quarter of it left of the bar. Size 375, 64 bands of 5 pixels, 55 left over.
    GradientFillRect(b.Canvas(), Rect(-75, 0, 300, 4), start, end, fdLeftToRight, 64);
    auto band = [](int i) { return RGB(MulDiv(i, 252, 63), MulDiv(i, 126, 63), MulDiv(i, 63, 63)); };
    EXPECT_EQ(Pixel(b, 0, 0), band(15)); // x 0 is the 16th band
    EXPECT_EQ(Pixel(b, 4, 3), band(15));
    EXPECT_EQ(Pixel(b, 5, 0), band(16));
    EXPECT_EQ(Pixel(b, 244, 0), band(63));
    EXPECT_EQ(Pixel(b, 245, 0), COLORREF(ColorToRGB(end))); // the remainder takes the end colour
    EXPECT_EQ(Pixel(b, 299, 3), COLORREF(ColorToRGB(end)));

    // Reverse direction: the ramp runs from the end colour, the remainder takes the start colour.
    GradientFillRect(b.Canvas(), Rect(0, 0, 300, 4), start, end, fdRightToLeft, 7); // 7 bands of 42, 6 over
    EXPECT_EQ(Pixel(b, 0, 0), COLORREF(ColorToRGB(end)));
    EXPECT_EQ(Pixel(b, 293, 0), RGB(0, 0, 0));
    EXPECT_EQ(Pixel(b, 294, 0), RGB(0, 0, 0));

    // Fewer than two colours: one fill in the start colour; an empty rectangle draws nothing.
    GradientFillRect(b.Canvas(), Rect(0, 0, 300, 4), TColor(RGB(9, 9, 9)), end, fdTopToBottom, 1);
    EXPECT_EQ(Pixel(b, 150, 3), RGB(9, 9, 9));
    GradientFillRect(b.Canvas(), Rect(10, 0, 10, 4), start, end, fdLeftToRight, 64);
    GradientFillRect(b.Canvas(), Rect(-2000000000, 0, 2000000000, 4), start, end, fdLeftToRight, 64); // no overflow
    EXPECT_EQ(Pixel(b, 150, 3), band(32)); // bands of 62 500 000 pixels: x 150 lies in the 33rd
}

TEST(LxMinimizeText, CutsFromTheRightDownToDots)
{
    TBitmap b;
    b.SetSize(10, 10);
    TCanvas* c = b.Canvas();
    const std::string text = "Měsíc prosinec";
    EXPECT_EQ(MinimizeText(text, c, 1000), text);
    std::string cut = MinimizeText(text, c, c->TextWidth(text) - 1);
    EXPECT_EQ(cut, "Měsíc prosin..."); // the first cut already takes two characters
    EXPECT_EQ(MinimizeText(text, c, 0), "...");
}

TEST(LxCaptionLine, PartsGiveWayByDirection)
{
    // Every character 10 pixels wide in every font.
    auto measure = [](int, const std::string& t) { return int(10 * Utf8Length(t)); };
    using Parts = std::vector<TLxCaptionText>;
    const TLxCaptionItemInfo a{"aaa"}, b{"bbbb"}, aGlued{"aaa", true, true}, aHidden{"aaa", false, false};
    struct Case {
        const char* name;
        std::vector<TLxCaptionItemInfo> items;
        THideDirection direction;
        int room;
        Parts want;
    } cases[] = {
        {"all fit", {a, b}, hdLeftToRight, 200, {{0, 0, "aaa"}, {1, 1, "bbbb"}, {-1, -1, "Form"}}},
        {"leftmost goes", {a, b}, hdLeftToRight, 90, {{1, 1, "bbbb"}, {-1, -1, "Form"}}},
        {"glued pair goes", {aGlued, b}, hdLeftToRight, 90, {{-1, -1, "Form"}}},
        {"hidden item", {aHidden, b}, hdLeftToRight, 200, {{1, 1, "bbbb"}, {-1, -1, "Form"}}},
        // No room even for the caption: dots alone, coloured like the last item.
        {"only dots", {a, b}, hdLeftToRight, 30, {{-1, 1, "..."}}},
        {"all fit", {a, b}, hdRightToLeft, 200, {{0, 0, "aaa"}, {1, 1, "bbbb"}, {-1, -1, "Form"}}},
        {"rightmost goes", {a, b}, hdRightToLeft, 60, {{0, 0, "aaa"}}},
        // The item glued to the one before stands in as dots, in the caption's font and colour.
        {"glued stands in", {aGlued, b}, hdRightToLeft, 65, {{0, 0, "aaa"}, {-1, -1, "..."}}},
        {"cut caption", {}, hdLeftToRight, 35, {{-1, -1, "..."}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " / " + std::to_string(c.room));
        EXPECT_EQ(LayoutCaptionLine(c.items, "Form", c.direction, c.room, measure), c.want);
    }
    EXPECT_EQ(LayoutCaptionLine({}, "Formulář", hdLeftToRight, 65, measure), (Parts{{-1, -1, "For..."}}));
}

// A form whose default non-client painting notes the region it is given.
class TRegionForm : public TForm {
public:
    explicit TRegionForm(TComponent* AOwner) : TForm(AOwner) {}
    HRGN seen = nullptr;
    bool barInSeen = true;
    RECT bar{};
    void WndProc(TMessage& Message) override
    {
        if (Message.Msg == WM_NCPAINT) {
            seen = reinterpret_cast<HRGN>(Message.WParam);
            barInSeen = RectInRegion(seen, &bar) != FALSE;
        }
        TForm::WndProc(Message);
    }
};

TEST(LxGradientCaptionHook, TheFramePaintingGetsTheRegionWithoutTheBar)
{
    TRegionForm* f = NewForm<TRegionForm>(nullptr);
    struct Free {
        TForm* f;
        ~Free() { f->Free(); }
    } free{f};
    f->SetBounds(40, 40, 320, 200);
    f->SetCaption("Adresy");
    auto* caption = new TLxGradientCaption(f);
    f->Show();
    caption->UpdateCaption();
    RECT wr;
    GetWindowRect(f->Handle(), &wr);
    TRect r = CaptionTextRect(Rect(wr.left, wr.top, wr.right, wr.bottom), f->BorderStyle(), f->BorderIcons(),
                              TLxCaptionMetrics::System());
    f->bar = RECT{r.Left, r.Top, r.Right, r.Bottom};

    HRGN region = CreateRectRgn(wr.left, wr.top, wr.right, wr.bottom);
    SendMessageW(f->Handle(), WM_NCPAINT, reinterpret_cast<WPARAM>(region), 0);
    EXPECT_NE(f->seen, region);
    EXPECT_FALSE(f->barInSeen);
    // The caller's region is untouched and still its own: it can be freed.
    RECT probe{wr.left + 1, wr.bottom - 2, wr.left + 2, wr.bottom - 1};
    EXPECT_TRUE(RectInRegion(region, &f->bar));
    EXPECT_TRUE(RectInRegion(region, &probe));
    EXPECT_TRUE(DeleteObject(region));

    // Switched off, the system paints all of it.
    bool deactivated = false;
    caption->OnDeactivate = [&](TObject*) { deactivated = true; };
    caption->SetActive(false);
    EXPECT_TRUE(deactivated);
    region = CreateRectRgn(wr.left, wr.top, wr.right, wr.bottom);
    SendMessageW(f->Handle(), WM_NCPAINT, reinterpret_cast<WPARAM>(region), 0);
    EXPECT_EQ(f->seen, region);
    EXPECT_TRUE(f->barInSeen);
    DeleteObject(region);
}

// A pop-up menu that notes where it would open instead of running the menu loop.
class TNotedPopup : public TPopupMenu {
public:
    explicit TNotedPopup(TComponent* AOwner) : TPopupMenu(AOwner) {}
    int shown = 0, x = 0, y = 0;
    void Popup(int X, int Y) override
    {
        ++shown;
        x = X;
        y = Y;
    }
};

// A form that notes the right clicks of its frame that reach it.
class TClickForm : public TForm {
public:
    explicit TClickForm(TComponent* AOwner) : TForm(AOwner) {}
    int downs = 0;
    void WndProc(TMessage& Message) override
    {
        if (Message.Msg == WM_NCRBUTTONDOWN)
            ++downs;
        TForm::WndProc(Message);
    }
};

TEST(LxGradientCaptionHook, RightClickInTheTitleBarOnlyOpensTheMenu)
{
    TClickForm* f = NewForm<TClickForm>(nullptr);
    struct Free {
        TForm* f;
        ~Free() { f->Free(); }
    } free{f};
    auto* caption = new TLxGradientCaption(f);
    auto* menu = new TNotedPopup(f);
    caption->SetPopupMenu(menu);
    caption->UpdateCaption();
    f->Show();
    HWND h = f->Handle();
    // In the title bar: the press never reaches the form (no system menu), the release opens ours at the
    // cursor, signed coordinates kept (a second monitor on the left).
    SendMessageW(h, WM_NCRBUTTONDOWN, HTCAPTION, MAKELPARAM(-5, 300));
    SendMessageW(h, WM_NCRBUTTONUP, HTCAPTION, MAKELPARAM(-5, 300));
    EXPECT_EQ(f->downs, 0);
    ASSERT_EQ(menu->shown, 1);
    EXPECT_EQ(menu->x, -5);
    EXPECT_EQ(menu->y, 300);
    EXPECT_EQ(menu->PopupComponent(), caption);
    // On the frame's border the click is the frame's own.
    SendMessageW(h, WM_NCRBUTTONDOWN, HTBOTTOM, MAKELPARAM(50, 50));
    SendMessageW(h, WM_NCRBUTTONUP, HTBOTTOM, MAKELPARAM(50, 50));
    EXPECT_EQ(f->downs, 1);
    EXPECT_EQ(menu->shown, 1);
    // A menu that goes is forgotten.
    delete menu;
    EXPECT_EQ(caption->PopupMenu(), nullptr);
}

TEST(LxGradientCaptionFormData, StoredValuesAndTheOwnerFormAsAFlag)
{
    TForm* f = NewForm<TForm>(nullptr);
    struct Free {
        TComponent* c;
        ~Free() { delete c; }
    } free{f};
    auto* hook = new TLxWindowHook(f);
    hook->SetName("Hook1");
    hook->SetWinControl(f);
    auto* caption = new TLxGradientCaption(f);
    caption->SetName("LxGradientCaption1");
    caption->SetFormCaption("Adresy");
    caption->SetGradientSteps(32);
    caption->SetActive(false);
    caption->Font()->SetName("Arial");
    const std::string text = WriteComponentToText(f);
    SCOPED_TRACE(text);
    EXPECT_NE(text.find("IsForm = True"), std::string::npos);
    EXPECT_EQ(text.find("WinControl"), std::string::npos); // a form cannot name itself
    EXPECT_NE(text.find("FormCaption = 'Adresy'"), std::string::npos);
    EXPECT_NE(text.find("DefaultFont = False"), std::string::npos);
    EXPECT_NE(text.find("Font.Name = 'Arial'"), std::string::npos);
    EXPECT_EQ(text.find("StartColor"), std::string::npos); // defaults are left out
    EXPECT_EQ(text.find("HideDirection"), std::string::npos);

    TComponent* read = ReadComponentFromText(text, nullptr);
    Free freeRead{read};
    auto* hookRead = dynamic_cast<TLxWindowHook*>(read->FindComponent("Hook1"));
    auto* captionRead = dynamic_cast<TLxGradientCaption*>(read->FindComponent("LxGradientCaption1"));
    ASSERT_TRUE(hookRead && captionRead);
    EXPECT_EQ(hookRead->WinControl(), read);
    EXPECT_EQ(captionRead->FormCaption(), "Adresy");
    EXPECT_EQ(captionRead->GradientSteps(), 32);
    EXPECT_FALSE(captionRead->Active());
    EXPECT_FALSE(captionRead->DefaultFont());
    EXPECT_EQ(captionRead->Font()->Name(), "Arial");
}

TEST(LxGradientCaptionHook, WindowTextChangesTheBar)
{
    TForm* f = NewForm<TForm>(nullptr);
    struct Free {
        TForm* f;
        ~Free() { f->Free(); }
    } free{f};
    auto* caption = new TLxGradientCaption(f);
    caption->SetFormCaption("Kalkulačka");
    caption->UpdateCaption();
    f->Show();
    f->SetCaption("Měsíc leden");
    EXPECT_EQ(caption->FormCaption(), "Měsíc leden");
    f->RecreateWnd();
    f->SetCaption("Měsíc únor");
    EXPECT_EQ(caption->FormCaption(), "Měsíc únor");
}

} // namespace
