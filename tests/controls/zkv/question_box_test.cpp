// The question box: its layout for a question's width, the picture for each kind, and the answer each way
// of closing it gives.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "controls/zkv/button.h"
#include "controls/zkv/label.h"
#include "controls/zkv/question_box.h"
#include "platform/controls/application.h"
#include "platform/controls/extctrls.h"
#include "platform/controls/stdctrls.h"
#include "platform/controls/testing.h"
#include "platform/rtl/winapi.h"

namespace {

// Sizes follow the text width w: the form is w+78 and the panel w+20, never below the design 200
// and 142, and half the growth goes to both button lefts and the last field. For 300 the growth is
// 378-200 = 178, so half is 89, Ano moves 20+89 = 109 and Ne moves 100+89 = 189.
TEST(QuestionBox, LayoutFollowsTheTextWidth)
{
    struct Case {
        int text;
        TDotazLayout layout;
    };
    const Case cases[] = {
        {300, {378, 320, 109, 189, 89}}, // the box widens and moves left to stay centred
        {122, {200, 142, 20, 100, 0}}, // exactly the design room
        {123, {201, 143, 20, 100, 0}}, // odd widths: halves round down
        {1000, {1078, 1020, 459, 539, 439}},
        {40, {200, 142, 20, 100, 0}}, // a short question keeps the design box, both buttons inside
        {0, {200, 142, 20, 100, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(DotazLayout(c.text), c.layout);
    }
}

// What the box looked like while it was up.
struct Seen {
    std::string caption, question;
    // -2 marks a form that was not the question box. It is kept apart from -1, which a negative
    // kind shows.
    int image = -2, width = 0, textWidth = 0, panelWidth = 0, ano = 0, ne = 0, centre = 0;
};

// Reads the live controls of the box handed to a scripted action. Any other form gives the
// defaults, so its checks fail instead of crashing. The centre is the screen x of the box's
// middle, Left plus half of Width.
Seen Look(TCustomForm* f)
{
    auto* box = dynamic_cast<TDotazFrm*>(f);
    Seen s;
    if (!box)
        return s;
    s.caption = box->Caption();
    s.question = box->text->Caption();
    s.image = box->ShownImage();
    s.width = box->Width();
    s.textWidth = box->widthtxt->Width();
    s.panelWidth = box->Panel->Width();
    s.ano = box->BtAno->Left();
    s.ne = box->BtNe->Left();
    s.centre = box->Left() + box->Width() / 2;
    return s;
}

// Kinds 0 to 3 pick their own picture, kinds 4 and 5 fall back to picture 0, and a negative kind
// shows -1. The expected sizes come from DotazLayout of the width the label really took, so the
// check holds whatever the font measures.
TEST(QuestionBox, KindChoosesThePictureAndTheBoxFitsTheQuestion)
{
    struct Case {
        int kind;
        int image;
        const char* question;
    };
    const Case cases[] = {
        {0, 0, "Smazat tento záznam ?"},
        {1, 1, "Existuje další disketa se zálohou ? Pokud ano vložte ji do mechaniky"},
        {2, 2, "Chybí datum"},
        {3, 3, "Vložit pravidelnou platbu s názvem \"Nájem – červenec, žluťoučký kůň úpěl ďábelské ódy\""},
        {4, 0, "Smazat ?"},
        {5, 0, "Smazat ?"},
        {-1, -1, "Smazat ?"},
    };
    const int screenCentre = GetSystemMetrics(SM_CXSCREEN) / 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Seen seen;
        TScriptedUser user;
        // The action runs while the modal box is up. The click then closes it with Ano, so
        // ZobrazDotaz returns true.
        user.Act("Dotaz č. " + std::to_string(c.kind), [&](TCustomForm* f) { seen = Look(f); })
            .ClickButton("Dotaz č. " + std::to_string(c.kind), "Ano");
        EXPECT_TRUE(ZobrazDotaz("Dotaz č. " + std::to_string(c.kind), c.question, c.kind));
        EXPECT_TRUE(user.Done());
        EXPECT_TRUE(user.Unexpected().empty());
        EXPECT_EQ(seen.question, c.question);
        EXPECT_EQ(seen.image, c.kind < 0 ? -1 : c.image);
        ASSERT_GT(seen.textWidth, 0);
        const TDotazLayout l = DotazLayout(seen.textWidth);
        EXPECT_EQ(seen.width, l.FormWidth);
        EXPECT_EQ(seen.panelWidth, l.PanelWidth);
        EXPECT_EQ(seen.ano, l.AnoLeft);
        EXPECT_EQ(seen.ne, l.NeLeft);
        EXPECT_NEAR(seen.centre, screenCentre, 2); // still centred on the screen
    }
}

// FormShow and FormActivate run a second time on a box that is already laid out. A layout step
// that added to Left, Width or ClientHeight again would show up here.
TEST(QuestionBox, ShowingOrActivatingAgainMovesNothing)
{
    const std::string caption = "Další disketa";
    int before[3] = {}, after[3] = {};
    TScriptedUser user;
    user.Act(caption,
             [&](TCustomForm* f) {
                 auto* box = dynamic_cast<TDotazFrm*>(f);
                 ASSERT_NE(box, nullptr);
                 before[0] = box->Left(), before[1] = box->Width(), before[2] = box->ClientHeight();
                 box->FormShow(box);
                 box->FormActivate(box);
                 after[0] = box->Left(), after[1] = box->Width(), after[2] = box->ClientHeight();
             })
        .ClickButton(caption, "Ne");
    EXPECT_FALSE(ZobrazDotaz(caption, "Existuje další disketa se zálohou ? Pokud ano vložte ji do mechaniky", 2));
    EXPECT_TRUE(user.Done());
    // Pinning the height at 94 keeps the loop below from passing on two arrays of zeros if the
    // action never ran.
    EXPECT_EQ(before[2], 94);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(after[i], before[i]) << i;
}

// Each case scripts an Ano click and then its own way of closing, and ZobrazDotaz is called twice:
// the first box takes the Ano and the second takes the case's action. Enter answers like Ano,
// while Esc and the close command answer like Ne.
TEST(QuestionBox, OnlyAnoAnswersYes)
{
    const std::string caption = "Smazat ?";
    using TDo = std::function<void(TScriptedUser&)>;
    struct Case {
        const char* name;
        TDo act;
        bool answer;
    };
    const Case cases[] = {
        {"Ano", [&](TScriptedUser& u) { u.ClickButton(caption, "Ano"); }, true},
        {"Ne", [&](TScriptedUser& u) { u.ClickButton(caption, "Ne"); }, false},
        {"Enter",
         [&](TScriptedUser& u) {
             // The key goes to the focused control, or to the form when nothing has focus, where a
             // real key press would land.
             u.Act(caption,
                   [](TCustomForm* f) { SimulateKey(f->ActiveControl() ? f->ActiveControl() : f, VK_RETURN); });
         },
         true},
        {"Esc",
         [&](TScriptedUser& u) {
             u.Act(caption,
                   [](TCustomForm* f) { SimulateKey(f->ActiveControl() ? f->ActiveControl() : f, VK_ESCAPE); });
         },
         false},
        {"close box",
         [&](TScriptedUser& u) {
             // The message is posted rather than sent, so the close is handled inside the box's
             // own modal loop, like a click on the title bar's close button.
             u.Act(caption, [](TCustomForm* f) { PostMessageW(f->Handle(), WM_SYSCOMMAND, SC_CLOSE, 0); });
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each way follows an earlier "Ano": nothing of that answer may carry over.
        TScriptedUser user;
        user.ClickButton(caption, "Ano");
        c.act(user);
        EXPECT_TRUE(ZobrazDotaz(caption, "Chcete smazat tuto položku ?", 1));
        EXPECT_EQ(ZobrazDotaz(caption, "Chcete smazat tuto položku ?", 1), c.answer);
        EXPECT_TRUE(user.Done());
        EXPECT_TRUE(user.Unexpected().empty());
    }
}

} // namespace
