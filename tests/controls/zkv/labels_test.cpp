// The set's labels, panel and slide show: auto size and the text rectangle, the 3-D caption's passes as an
// enhanced metafile records them, the data-aware label following its field, the panel's frames and child
// margin, form data naming the classes, and a slide show freed in the middle of a transition.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <random>
#include <vector>

#include "controls/zkv/background.h"
#include "controls/zkv/db_label.h"
#include "controls/zkv/label.h"
#include "controls/zkv/panel.h"
#include "controls/zkv/presentation.h"
#include "platform/classes/formdata.h"
#include "platform/controls/application.h"
#include "platform/controls/forms.h"
#include "platform/controls/messages.h"
#include "platform/controls/testing.h"
#include "platform/db/table.h"
#include "platform/paradox/paradox_table.h"
#include "platform/rtl/clock.h"
#include "platform/rtl/strings.h"

namespace {

// Test form holder: builds a borderless 400 x 200 red form and frees it when the holder goes out
// of scope. A test that frees the form itself must null the pointer first, as the transition test
// does. The red colour differs from every colour the tests look for.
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
        // The null check lets a test free the form early without it being freed a second time
        // here.
        if (form)
            form->Free();
    }
    // Creates a control of type C with the form as owner and as parent, placed at Left, Top with
    // its default size. Tests delete some controls themselves; the rest stay with the form.
    template <class C>
    C* Add(int Left, int Top)
    {
        auto* c = new C(form);
        c->SetParent(form);
        c->SetLeft(Left);
        c->SetTop(Top);
        return c;
    }
};

// The caption's extent in the label's font, as DrawText measures it.
TSize TextSize(TControl* Label, const std::string& Text, UINT Flags = 0)
{
    // The label's font is selected into a screen DC so the measurement uses the same face and size
    // the label paints with.
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, Label->Font()->Handle());
    std::wstring w = Utf8ToUtf16(Text);
    // DT_CALCRECT widens right and bottom to the text's extent. The wide starting limit keeps a
    // single line from being clipped. Flags lets a caller add DT_NOPREFIX, so an ampersand is
    // measured as a character and not as an accelerator marker.
    RECT r{0, 0, 0x7FFF, 0};
    DrawTextW(dc, w.c_str(), static_cast<int>(w.size()), &r, DT_CALCRECT | DT_EXPANDTABS | Flags);
    // The old object is put back before the DC is released, so the label's font handle is not left
    // selected in the screen DC.
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return {r.right, r.bottom};
}

// Each row gives the width and height the label must add to its text's extent. Example, "raised by
// 3": offset 3 once on each axis, plus the 2 pixels the right edge always takes, so extraW = 5 and
// extraH = 3. "Only the highlight" adds nothing beyond the flat case even with offset 2. The
// repetition row adds offset plus repetition width, 1 + 4 = 5, on both axes. The solid frame of 3
// takes 3 across but 6 down.
TEST(ZKVLabel, AutoSizeMakesRoomForThe3DPassesAndTheFrame)
{
    const struct {
        const char* name;
        bool threeD;
        TZKVStyle3D style;
        int offset;
        TZKVRepeat repetition;
        int repetitionWidth;
        TZKVFrameStyle frame;
        int frameWidth;
        int extraW, extraH; // beyond the text's own extent
    } cases[] = {
        {"flat text, no frame (which still takes 2 at the right)", false, fontInset, 1, repeatNone, 0, frameNone, 1, 2,
         0},
        {"inset by 1", true, fontInset, 1, repeatNone, 0, frameNone, 1, 1 + 2, 1},
        {"raised by 3", true, fontRaised, 3, repeatNone, 0, frameNone, 1, 3 + 2, 3},
        {"only the highlight, up-left", true, fontOnlyHighlight, 2, repeatNone, 0, frameNone, 1, 2, 0},
        {"repeated on the shadow side 4 times", true, fontInset, 1, repeatOnShadow, 4, frameNone, 1, 5 + 2, 5},
        {"solid frame 3 wide", true, fontInset, 1, repeatNone, 0, frameSolid, 3, 1 + 3, 1 + 6},
        {"framed up, 2 wide", false, fontInset, 1, repeatNone, 0, frameFramedUp, 2, 4, 4},
    };
    Form f;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh label with default settings, so nothing set by an earlier row
        // carries over.
        auto* l = f.Add<TZKVLabel>(10, 10);
        l->Font3D()->SetThreeDimensional(c.threeD);
        l->Font3D()->SetStyle3D(c.style);
        l->Font3D()->SetOffset(c.offset);
        l->Font3D()->SetRepetition(c.repetition);
        l->Font3D()->SetRepetitionwidth(c.repetitionWidth);
        l->Frame()->SetFrameStyle(c.frame);
        l->Frame()->SetFrameWidth(c.frameWidth);
        // The caption is set last, after every 3-D and frame setting. The auto-sized bounds must
        // therefore already include all of them.
        l->SetCaption("Příjmy celkem");
        const TSize text = TextSize(l, "Příjmy celkem");
        EXPECT_EQ(l->Width(), text.cx + c.extraW);
        EXPECT_EQ(l->Height(), text.cy + c.extraH);
        delete l;
    }

    // Right-aligned labels keep their right edge; without auto size the size stays.
    auto* l = f.Add<TZKVLabel>(10, 40);
    l->SetCaption("Kč");
    l->SetAlignment(taRightJustify);
    // With right alignment, growing from "Kč" to "Celkem Kč" must move Left by the extra width so
    // that Left + Width stays put.
    const int right = l->Left() + l->Width();
    l->SetCaption("Celkem Kč");
    EXPECT_EQ(l->Left() + l->Width(), right);
    EXPECT_EQ(l->Width(), TextSize(l, "Celkem Kč").cx + 1 + 2);
    // Once auto size is off, the explicit 300 x 50 bounds must survive both a caption change and a
    // frame change.
    l->SetAutoSize(false);
    l->SetBounds(0, 0, 300, 50);
    l->SetCaption("x");
    l->Frame()->SetFrameStyle(frameSolid);
    EXPECT_EQ(l->Width(), 300);
    EXPECT_EQ(l->Height(), 50);
}

// One 100 x 40 label is reused, and each row sets style, width and offset, so earlier rows leave
// nothing behind. Left is always 0. frameNone still loses 2 at the right. Solid width 3 loses 3 at
// top, bottom and right. Framed down, width 2 with offset 3, loses 2 at top and bottom and 7 at
// the right.
TEST(ZKVLabel, TextRectangleLosesTheFrame)
{
    const struct {
        TZKVFrameStyle style;
        int width, offset;
        TRect expected; // in a 100 x 40 label
    } cases[] = {
        {frameNone, 1, 0, Rect(0, 0, 98, 40)},
        {frameSolid, 3, 0, Rect(0, 3, 97, 37)},
        {frameRaised, 1, 0, Rect(0, 1, 99, 39)},
        {frameFramedDown, 2, 3, Rect(0, 2, 93, 38)},
    };
    Form f;
    auto* l = f.Add<TZKVLabel>(0, 0);
    l->SetAutoSize(false);
    l->SetBounds(0, 0, 100, 40);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "frame style " << c.style);
        l->Frame()->SetFrameStyle(c.style);
        l->Frame()->SetFrameWidth(c.width);
        l->Frame()->SetOffset(c.offset);
        EXPECT_EQ(l->TextRect(), c.expected);
    }
}

// What an enhanced metafile recorded of a control's painting: each text drawn (where and in which colour),
// and whether anything was filled or copied.
struct Recording {
    // One EMR_EXTTEXTOUTW record: its reference point and the text colour in force when it was
    // drawn. The defaulted == lets EXPECT_EQ compare whole vectors in drawing order.
    struct Text {
        int x, y;
        COLORREF color;
        bool operator==(const Text&) const = default;
    };
    std::vector<Text> texts;
    // Counts blits, region fills or paints and rectangles. Any of these means the control filled
    // an area rather than only drawing text.
    int fills = 0;
};

struct RecordingState {
    Recording rec;
    // Tracks the latest EMR_SETTEXTCOLOR, because a text record does not carry its own colour. It
    // starts at 0 until the first colour record.
    COLORREF color = 0;
};

// Enumeration callback. Returning nonzero keeps the enumeration going to the end, and record types
// not listed are ignored.
int CALLBACK CollectRecord(HDC, HANDLETABLE*, const ENHMETARECORD* r, int, LPARAM data)
{
    auto* s = reinterpret_cast<RecordingState*>(data);
    switch (r->iType) {
        case EMR_SETTEXTCOLOR:
            s->color = reinterpret_cast<const EMRSETTEXTCOLOR*>(r)->crColor;
            break;
        case EMR_EXTTEXTOUTW: {
            const auto* t = reinterpret_cast<const EMREXTTEXTOUTW*>(r);
            s->rec.texts.push_back({t->emrtext.ptlReference.x, t->emrtext.ptlReference.y, s->color});
            break;
        }
        case EMR_BITBLT:
        case EMR_STRETCHBLT:
        case EMR_FILLRGN:
        case EMR_PAINTRGN:
        case EMR_RECTANGLE:
            ++s->rec.fills;
            break;
    }
    return 1;
}

Recording Record(TControl* Control)
{
    // The screen DC serves only as the metafile's reference device, so it is released as soon as
    // the metafile DC exists.
    HDC screen = GetDC(nullptr);
    HDC emf = CreateEnhMetaFileW(screen, nullptr, nullptr, nullptr);
    ReleaseDC(nullptr, screen);
    // WM_PAINT carries the metafile DC in WPARAM, so the control's painting is recorded instead of
    // reaching the screen.
    TMessage paint{WM_PAINT, reinterpret_cast<WPARAM>(emf), 0, 0};
    Control->Dispatch(paint);
    HENHMETAFILE meta = CloseEnhMetaFile(emf);
    RecordingState state;
    // A null target DC means nothing is played back; each record only passes through CollectRecord
    // in order.
    EnumEnhMetaFile(nullptr, meta, CollectRecord, &state, nullptr);
    DeleteEnhMetaFile(meta);
    return state.rec;
}

// Each row lists text passes in drawing order, relative to a text rectangle at (0, 0). Raised puts
// the highlight up-left and the shadow down-right; inset swaps them; the face comes last. With
// offset 2 and repetition width 2 on the shadow side, the face moves to (2, 2). Repeats come at
// (4, 4) and (3, 3), then the shadow at (4, 4). A disabled label ignores every 3-D setting and
// draws a highlight pass, then a gray pass one pixel up-left.
TEST(ZKVLabel, CaptionIsDrawnInItsThreeDPasses)
{
    // Four distinct colours let each pass be identified by colour alone.
    const COLORREF hl = RGB(255, 255, 255), sh = RGB(0, 0, 128), rep = RGB(0, 128, 0), face = RGB(128, 0, 0);
    using T = Recording::Text;
    const struct {
        const char* name;
        TZKVStyle3D style;
        TZKVRepeat repetition;
        int repetitionWidth;
        bool enabled;
        std::vector<T> passes; // at a text rectangle starting at (0, 0)
    } cases[] = {
        {"raised by 2", fontRaised, repeatNone, 0, true, {{-2, -2, hl}, {2, 2, sh}, {0, 0, face}}},
        {"inset by 2", fontInset, repeatNone, 0, true, {{-2, -2, sh}, {2, 2, hl}, {0, 0, face}}},
        {"shadow outline",
         fontOutLineShadow,
         repeatNone,
         0,
         true,
         {{-1, -1, sh}, {1, -1, sh}, {1, 1, sh}, {-1, 1, sh}, {0, 0, face}}},
        {"repeated twice on the shadow side",
         fontOnlyShadow,
         repeatOnShadow,
         2,
         true,
         {{4, 4, rep}, {3, 3, rep}, {4, 4, sh}, {2, 2, face}}},
        {"disabled: no 3-D at all",
         fontRaised,
         repeatOnShadow,
         2,
         false,
         {{0, 0, static_cast<COLORREF>(ColorToRGB(clBtnHighlight))},
          {-1, -1, static_cast<COLORREF>(ColorToRGB(clGrayText))}}},
    };
    Form f;
    auto* l = f.Add<TZKVLabel>(0, 0);
    l->SetAutoSize(false);
    l->SetBounds(0, 0, 200, 40);
    l->SetCaption("Zůstatek");
    l->Font()->SetColor(static_cast<TColor>(face));
    l->Font3D()->SetOffset(2);
    l->Font3D()->SetHighlight(static_cast<TColor>(hl));
    l->Font3D()->SetShadow(static_cast<TColor>(sh));
    l->Font3D()->SetRepetitionColor(static_cast<TColor>(rep));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        l->Font3D()->SetStyle3D(c.style);
        l->Font3D()->SetRepetition(c.repetition);
        l->Font3D()->SetRepetitionwidth(c.repetitionWidth);
        l->SetEnabled(c.enabled);
        // Each row is checked with no frame and with a solid frame. Only y is shifted, by
        // TextRect().Top, because the frame leaves the text rectangle's left edge at 0.
        for (auto frame : {frameNone, frameSolid}) {
            l->Frame()->SetFrameStyle(frame);
            std::vector<T> expected = c.passes;
            for (T& t : expected)
                t.y += l->TextRect().Top;
            EXPECT_EQ(Record(l).texts, expected) << "frame style " << frame;
        }
    }
}

// An opaque label on a lime solid background records at least one fill; turning on transparency
// must remove every fill. The background also keeps a list of the controls using it, and deleting
// the label must take it off.
TEST(ZKVLabel, TransparentLabelPaintsNeitherItsColourNorItsBackground)
{
    Form f;
    auto* back = new TZKVBackground(f.form);
    back->SetBackgroundStyle(bSolidcolor);
    back->SetSolidColor(clLime);
    auto* l = f.Add<TZKVLabel>(0, 0);
    l->SetAutoSize(false);
    l->SetBounds(0, 0, 100, 40);
    l->SetColor(clYellow);
    l->SetBackground(back);
    EXPECT_GT(Record(l).fills, 0);
    l->SetTransparent(true);
    EXPECT_EQ(Record(l).fills, 0);
    EXPECT_EQ(back->Clients(), std::vector<TControl*>{l});
    delete l;
    EXPECT_TRUE(back->Clients().empty()) << "a freed label leaves the background's list";
}

// The text is filled from a red background. Every red pixel must lie inside the measured text
// extent, and more than 20 must appear. Every other pixel must be the label's white, so the label
// has to paint its whole 160 x 40 area. The 3-D passes are off so no offset copy adds other
// colours.
TEST(ZKVLabel, TextFilledWithABackgroundShowsItOnlyInTheLetters)
{
    Form f;
    auto* fill = new TZKVBackground(f.form);
    fill->SetBackgroundStyle(bSolidcolor);
    fill->SetSolidColor(clRed);
    auto* l = f.Add<TZKVLabel>(0, 0);
    l->SetAutoSize(false);
    l->SetBounds(0, 0, 160, 40);
    l->SetColor(clWhite);
    l->Font3D()->SetThreeDimensional(false);
    l->SetFontBackground(fill);
    l->SetCaption("MMM");
    const TSize text = TextSize(l, "MMM");

    // A 24-bit target lets GetPixel return exact RGB values for the equality checks.
    TBitmap target;
    target.SetPixelFormat(pf24bit);
    target.SetSize(160, 40);
    TMessage paint{WM_PAINT, reinterpret_cast<WPARAM>(target.Canvas()->Handle()), 0, 0};
    l->Dispatch(paint);
    int red = 0, other = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 160; ++x) {
            const COLORREF p = GetPixel(target.Canvas()->Handle(), x, y);
            if (p == RGB(255, 0, 0)) {
                ++red;
                EXPECT_TRUE(x < text.cx && y < text.cy) << x << ", " << y << " lies outside the letters";
            } else if (p != RGB(255, 255, 255)) {
                ++other;
            }
        }
    EXPECT_GT(red, 20);
    EXPECT_EQ(other, 0);
}

// Fixture with a Paradox table holding two rows in one 40-character text field. The table and data
// source are owned by the form and the table is left closed. The folder name carries a random
// number so separate runs do not share files.
struct ZKVDBLabel : ::testing::Test {
    ZKVDBLabel()
    {
        std::random_device rd;
        folder = std::filesystem::temp_directory_path() / ("kasomat-zkvlabel-" + std::to_string(rd()));
        std::filesystem::create_directories(folder);
        TParadoxTable::Create((folder / "Polozky.db").string(), {{"Text", TPxFieldType::Alpha, 40}});
        {
            TParadoxTable t((folder / "Polozky.db").string());
            for (const char* text : {"Nájem", "Elektřina & plyn"}) {
                TParadoxRecord r = t.NewRecord();
                r[0] = TParadoxValue::Text(text);
                t.Append(r);
            }
        }
        table = new TTable(f.form);
        table->SetDatabaseName(folder.string());
        table->SetTableName("Polozky.db");
        source = new TDataSource(f.form);
        source->SetDataSet(table);
    }
    ~ZKVDBLabel() override
    {
        // This runs before any member is destroyed, so the form and the table still exist. The
        // folder is then removed with an error_code, so a failed removal cannot throw from the
        // destructor.
        table->Close();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    Form f;
    std::filesystem::path folder;
    TTable* table;
    TDataSource* source;
};

// The caption stays empty while the table is closed. It follows the current record through Open,
// Next, Post and Prior, and empties again on Close. Deleting the data source must clear the
// label's link and caption. ShowAccelChar is off, so an ampersand is shown as text.
TEST_F(ZKVDBLabel, CaptionFollowsTheFieldThroughScrollPostAndClose)
{
    auto* l = f.Add<TZKVDBLabel>(10, 10);
    EXPECT_FALSE(l->ShowAccelChar());
    l->SetDataSource(source);
    l->SetDataField("Text");
    EXPECT_EQ(l->Caption(), "") << "no field yet: empty at run time";
    table->Open();
    EXPECT_EQ(l->Caption(), "Nájem");
    table->Next();
    EXPECT_EQ(l->Caption(), "Elektřina & plyn");
    // DT_NOPREFIX measures "&" as a visible character; the +1 +2 is the default label's 3-D and
    // right-edge allowance.
    EXPECT_EQ(l->Width(), TextSize(l, "Elektřina & plyn", DT_NOPREFIX).cx + 1 + 2)
        << "auto size follows the field, the ampersand shown";
    table->Edit();
    table->FieldByName("Text")->SetAsString("Voda");
    table->Post();
    EXPECT_EQ(l->Caption(), "Voda");
    table->Prior();
    EXPECT_EQ(l->Caption(), "Nájem");
    table->Close();
    EXPECT_EQ(l->Caption(), "");
    table->Open();
    delete source;
    EXPECT_EQ(l->DataSource(), nullptr);
    EXPECT_EQ(l->Caption(), "");
}

// A client-aligned child must fill the panel minus margin on every side, and CaptionRect must
// equal that area. Example: a gap of 3 gives 1 for the outer frame, 3 + 1 for the gap, and 1 for
// the inner frame, totalling 6. frameNone frames take no room even with width 1, and the dialog
// frame takes 3 plus the inner frame's 1.
TEST(ZKVPanel, FramesAndChildMargin)
{
    const struct {
        const char* name;
        bool dlgFrame;
        TZKVFrameStyle outer;
        int outerWidth;
        TZKVFrameStyle inner;
        int borderwidth;
        int margin;
    } cases[] = {
        {"both frames of width 1, no gap", false, frameRaised, 1, frameLowered, 0, 2},
        {"a gap of 3 (and the pixel around it)", false, frameRaised, 1, frameLowered, 3, 1 + 4 + 1},
        {"frameNone frames take no room", false, frameNone, 1, frameNone, 0, 0},
        {"solid outer frame 4 wide", false, frameSolid, 4, frameNone, 0, 4},
        {"dialog frame", true, frameNone, 1, frameRaised, 0, 3 + 1},
    };
    Form f;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The settings are applied after the child is aligned, so the expected bounds hold only if
        // the panel realigns on each change. A fresh panel per row keeps earlier settings out.
        auto* p = f.Add<TZKVPanel>(0, 0);
        p->SetBounds(0, 0, 120, 80);
        auto* child = new TPanel(f.form);
        child->SetParent(p);
        child->SetAlign(alClient);
        p->SetDlgFrame(c.dlgFrame);
        p->FrameOuter()->SetFrameStyle(c.outer);
        p->FrameOuter()->SetFrameWidth(c.outerWidth);
        p->FrameInner()->SetFrameStyle(c.inner);
        p->SetBorderwidth(c.borderwidth);
        EXPECT_EQ(child->BoundsRect(), Rect(c.margin, c.margin, 120 - c.margin, 80 - c.margin));
        EXPECT_EQ(p->CaptionRect(), child->BoundsRect());
        delete p;
    }

    // The inner frame lies directly inside the outer one without a gap, Borderwidth + 1 further in with one.
    auto* p = f.Add<TZKVPanel>(0, 0);
    p->SetBounds(0, 0, 60, 40);
    p->SetBevelOuter(bvNone);
    p->FrameOuter()->SetFrameStyle(frameSolid);
    p->FrameOuter()->SetSolid(clRed);
    p->FrameInner()->SetFrameStyle(frameSolid);
    p->FrameInner()->SetSolid(clBlue);
    p->SetColor(clWhite);
    p->SetBorderwidth(0);
    EXPECT_EQ(p->Borderwidth(), 0);
    f.form->Show();
    auto pixel = [&](int x) {
        p->Repaint();
        HDC dc = GetDC(p->Handle());
        COLORREF c = GetPixel(dc, x, 20);
        ReleaseDC(p->Handle(), dc);
        return c;
    };
    EXPECT_EQ(pixel(0), RGB(255, 0, 0));
    EXPECT_EQ(pixel(1), RGB(0, 0, 255));
    p->SetBorderwidth(2);
    EXPECT_EQ(pixel(1), RGB(255, 255, 255));
    EXPECT_EQ(pixel(4), RGB(0, 0, 255));
    // A negative width must be refused, leaving the 2 set just before.
    p->SetBorderwidth(-1);
    EXPECT_EQ(p->Borderwidth(), 2) << "only values above 0 are taken";
}

TEST(ZKVLabels, FormDataNamesTheClasses)
{
    // The text form data must name each class well enough for FindComponent plus dynamic_cast to
    // find the right type. The Background reference must resolve to the sibling component by name.
    // The bold check covers a font style the text never sets, so it comes from the label's own
    // default. The show must be running once loaded with one slide.
    Application();
    std::unique_ptr<TComponent> form(ReadComponentFromText("object Okno: TForm\n"
                                                           "  object Pozadi: TZKVBackground\n"
                                                           "  end\n"
                                                           "  object Nadpis: TZKVLabel\n"
                                                           "    Caption = 'Příjmy'\n"
                                                           "    Background = Pozadi\n"
                                                           "    Font3D.Style3D = fontRaised\n"
                                                           "    Frame.FrameStyle = frameSolid\n"
                                                           "  end\n"
                                                           "  object Castka: TZKVDBLabel\n"
                                                           "    DataField = 'Castka'\n"
                                                           "  end\n"
                                                           "  object Ramecek: TZKVPanel\n"
                                                           "    Caption = 'Souhrn'\n"
                                                           "    DlgFrame = True\n"
                                                           "    Borderwidth = 2\n"
                                                           "  end\n"
                                                           "  object Prezentace: TZKVPresentation\n"
                                                           "    Speed = 2000\n"
                                                           "    Slides = <\n"
                                                           "      item\n"
                                                           "        ID = 7\n"
                                                           "        Text = 'Vítejte'\n"
                                                           "        Effect = 12\n"
                                                           "      end>\n"
                                                           "  end\n"
                                                           "end\n",
                                                           nullptr));
    auto* label = dynamic_cast<TZKVLabel*>(form->FindComponent("Nadpis"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Caption(), "Příjmy");
    EXPECT_EQ(label->Background(), form->FindComponent("Pozadi"));
    EXPECT_EQ(label->Font3D()->Style3D(), fontRaised);
    EXPECT_EQ(label->Frame()->FrameStyle(), frameSolid);
    EXPECT_TRUE(label->Font()->Style().Contains(fsBold));
    auto* db = dynamic_cast<TZKVDBLabel*>(form->FindComponent("Castka"));
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(db->DataField(), "Castka");
    auto* panel = dynamic_cast<TZKVPanel*>(form->FindComponent("Ramecek"));
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->DlgFrame());
    EXPECT_EQ(panel->Borderwidth(), 2);
    auto* show = dynamic_cast<TZKVPresentation*>(form->FindComponent("Prezentace"));
    ASSERT_NE(show, nullptr);
    EXPECT_EQ(show->Speed(), 2000);
    ASSERT_EQ(show->Slides()->Count(), 1);
    EXPECT_EQ(show->Slides()->Items(0)->SlideID(), 7);
    EXPECT_EQ(show->Slides()->Items(0)->Text(), "Vítejte");
    EXPECT_EQ(show->Slides()->Items(0)->Effect(), 12);
    EXPECT_TRUE(show->Running());
    // release() hands the form back from the unique_ptr so Free is its only teardown.
    static_cast<TForm*>(form.release())->Free();
}

// A clock the slide timer's worker reads while the test steps it.
class SteppedClock : public Clock {
public:
    // Now always reports 0; only TickCount moves, and only by Step. The counter is atomic because
    // the slide timer's worker reads it on another thread while the test writes it.
    TDateTime Now() override { return 0; }
    uint32_t TickCount() override { return ticks_.load(); }
    void Step(uint32_t ms) { ticks_ += ms; }

private:
    std::atomic<uint32_t> ticks_{1000};
};

// A slide showing a 10 x 10 square of Color.
void AddPictureSlide(TZKVPresentation* Show, TColor Color, int Effect)
{
    // The bitmap is a local, so the later pixel checks only pass if the slide keeps the picture
    // itself. Style 2 is the one these picture slides use.
    TZKVSlide* s = Show->Slides()->Add();
    TBitmap b;
    b.SetPixelFormat(pf24bit);
    b.SetSize(10, 10);
    b.Canvas()->Brush()->SetColor(Color);
    b.Canvas()->FillRect(Rect(0, 0, 10, 10));
    s->SetStyle(2);
    s->SetEffect(Effect);
    s->SetBitmap(&b);
}

// Members are destroyed in reverse order: the form and its show go first, then the clock is
// uninstalled, and the clock object last. The show's timer therefore never reads a destroyed
// clock. Speed 100 is the interval NextSlide steps by, and the two callbacks count finished slides
// and loops.
struct ZKVPresentation : ::testing::Test {
    ZKVPresentation()
    {
        show = f.Add<TZKVPresentation>(0, 0);
        show->SetBounds(0, 0, 60, 30);
        show->SetSpeed(100);
        show->SetOnSlideDone([this](TObject*) { ++slidesDone; });
        show->SetOnLoopDone([this](TObject*) { ++loopsDone; });
        f.form->Show();
    }
    // One interval on the clock, then until the slide has entered.
    void NextSlide()
    {
        const int before = slidesDone;
        clock.Step(static_cast<uint32_t>(show->Speed()));
        // Stepping the clock alone shows nothing until messages are pumped, so this waits until
        // the slide-done count rises.
        ASSERT_TRUE(PumpUntil([&] { return slidesDone > before; }));
    }
    // (30, 15) is the centre of the 60 x 30 show, where the 10 x 10 picture lands.
    COLORREF Middle() const { return GetPixel(show->Shown()->Canvas()->Handle(), 30, 15); }

    SteppedClock clock;
    ScopedClock installed{clock};
    Form f;
    TZKVPresentation* show;
    int slidesDone = 0, loopsDone = 0;
};

// Three slides give indexes 0, 1, 2, each centred over the show's colour, which the corner pixel
// (1, 1) must show. A negative speed is refused and 100 stays. The fourth interval wraps to slide
// 0, fires the loop callback once and stops the show. A further 1000 ms must add no slide. With
// KeepLooping set, three Advance calls go 1, 2, 0 and complete a second loop, with 4 + 3 = 7
// slides done.
TEST_F(ZKVPresentation, ShowsEachSlideAndStopsAfterOneLoopUnlessKeptLooping)
{
    AddPictureSlide(show, clRed, 7);
    AddPictureSlide(show, clLime, 0); // a random effect
    AddPictureSlide(show, clBlue, 55);
    show->SetSpeed(-5);
    EXPECT_EQ(show->Speed(), 100);
    EXPECT_TRUE(show->Running());
    const COLORREF colours[] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)};
    for (int i = 0; i < 3; ++i) {
        NextSlide();
        EXPECT_EQ(show->SlideIndex(), i);
        EXPECT_EQ(Middle(), colours[i]);
        EXPECT_EQ(GetPixel(show->Shown()->Canvas()->Handle(), 1, 1), static_cast<COLORREF>(ColorToRGB(show->Color())))
            << "the picture is centred over the label's colour";
    }
    EXPECT_EQ(loopsDone, 0);
    NextSlide();
    EXPECT_EQ(show->SlideIndex(), 0);
    EXPECT_EQ(Middle(), colours[0]);
    EXPECT_EQ(loopsDone, 1);
    EXPECT_FALSE(show->Running());
    clock.Step(1000);
    // The condition never holds, so this only pumps for its whole limit, giving any stray timer
    // step time to arrive.
    PumpUntil([] { return false; }, 100);
    EXPECT_EQ(slidesDone, 4) << "stopped";

    show->SetKeepLooping(true);
    show->Advance();
    show->Advance();
    show->Advance(); // back at the first: the loop is done again
    EXPECT_TRUE(PumpUntil([&] { return loopsDone == 2; }));
    EXPECT_EQ(slidesDone, 7) << "each advance ends the transition before it";
}

TEST_F(ZKVPresentation, FreedInTheMiddleOfATransitionLeavesNothingRunning)
{
    // Effect 31 moves in many steps, so the transition is still running 60 pumped units after it
    // starts.
    AddPictureSlide(show, clRed, 31); // pixel by pixel: many steps
    AddPictureSlide(show, clBlue, 31);
    NextSlide();
    clock.Step(100);
    ASSERT_TRUE(PumpUntil([&] { return show->InTransition(); }));
    PumpUntil([] { return false; }, 60);
    ASSERT_TRUE(show->InTransition());
    // The form is freed directly and the holder's pointer cleared so ~Form does not free it again;
    // show then points at a freed object and is not used. Five more intervals are pumped, and the
    // counters must stay where the first slide left them.
    f.form->Free(); // as closing the form does
    f.form = nullptr;
    for (int i = 0; i < 5; ++i) {
        clock.Step(100);
        PumpUntil([] { return false; }, 40);
    }
    EXPECT_EQ(slidesDone, 1) << "no step and no slide reached the freed show";
    EXPECT_EQ(loopsDone, 0);
}

} // namespace
