// Shadow labels and speed buttons (up, down, flat, disabled, with a menu mark) on one form, for the
// screenshot under Xvfb. Writes the file named by KASOMAT_READY_FILE once the form has painted.
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "controls/lx/lx_label.h"
#include "controls/lx/lx_speed_button.h"
#include "platform/controls/application.h"
#include "platform/controls/forms.h"
#include "platform/controls/timer.h"

namespace {

// A 16 x 16 glyph on magenta: a filled disc with a dark rim, or a right-pointing arrow.
std::unique_ptr<TBitmap> MakeGlyph(TColor fill, bool arrow)
{
    // The whole square is first filled with fuchsia, so every pixel outside the shape has that
    // colour. The brush then changes to the fill colour for the shape's inside, and the black pen
    // draws its rim.
    auto b = std::make_unique<TBitmap>();
    b->SetSize(16, 16);
    TCanvas* c = b->Canvas();
    c->Brush()->SetColor(clFuchsia);
    c->FillRect(Rect(0, 0, 16, 16));
    c->Brush()->SetColor(fill);
    c->Pen()->SetColor(clBlack);
    // The shaft runs from x 2 to 8 between y 5 and 10. The head goes from (8, 1) to the tip at
    // (14, 8) and back to (8, 14).
    if (arrow)
        c->Polygon({Point(2, 5), Point(8, 5), Point(8, 1), Point(14, 8), Point(8, 14), Point(8, 10), Point(2, 10)});
    else
        c->Ellipse(1, 1, 15, 15);
    return b;
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    TForm* form = nullptr;
    Application()->Initialize();
    Application()->SetTitle("Kasomat");
    // CreateForm fills in form. Run then shows this form and returns only when it closes.
    Application()->CreateForm(form);
    form->SetCaption("Popisky a tlačítka");
    form->SetBounds(80, 60, 560, 330);

    struct LabelSpec {
        const char* caption;
        TShadowPosition pos;
        int size;
        TColor color, shadow;
        bool enabled;
    };
    // There is one label for each shadow position, plus two disabled labels, one with shadow size
    // 0 and one with size 2.
    const LabelSpec labels[] = {
        {"Stín vlevo nahoře", spLeftTop, 1, clNavy, clWhite, true},
        {"Stín vpravo dole", spRightBottom, 2, clMaroon, clGray, true},
        {"Stín vlevo dole", spLeftBottom, 2, clGreen, clSilver, true},
        {"Stín vpravo nahoře", spRightTop, 1, clBlack, clYellow, true},
        {"Nedostupný popisek", spLeftTop, 0, clBlack, clWhite, false},
        {"Nedostupný se stínem", spRightBottom, 2, clBlack, clWhite, false},
    };
    // Labels are 36 pixels apart from y = 12, so the six tops are 12, 48, 84, 120, 156 and 192.
    int y = 12;
    for (const LabelSpec& s : labels) {
        auto* l = new TLxLabel(form);
        l->SetParent(form);
        l->SetLeft(16);
        l->SetTop(y);
        l->Font()->SetName("Liberation Sans");
        l->Font()->SetHeight(-18);
        l->Font()->SetStyle({fsBold});
        l->Font()->SetColor(s.color);
        l->SetShadowColor(s.shadow);
        l->SetShadowSize(s.size);
        l->SetShadowPos(s.pos);
        l->SetCaption(s.caption);
        l->SetEnabled(s.enabled);
        y += 36;
    }

    // The buttons are handed raw pointers through get(). The bitmaps are locals of WinMain, so
    // they stay alive until Run returns.
    auto disc = MakeGlyph(clLime, false);
    auto arrow = MakeGlyph(clAqua, true);
    // The menu with its single item is attached only to "Nabídka", which shows the menu mark.
    auto* menu = new TPopupMenu(form);
    auto* item = new TMenuItem(form);
    item->SetCaption("Položka");
    menu->Items()->Add(item);

    struct ButtonSpec {
        const char* caption;
        TBitmap* glyph;
        TButtonLayout layout;
        int group;
        bool down, flat, enabled, dropDown;
    };
    // Only "Dolů" is set down and is alone in group 1. The rest are in group 0 and set up.
    const ButtonSpec buttons[] = {
        {"Uložit", disc.get(), blGlyphLeft, 0, false, false, true, false},
        {"Dolů", arrow.get(), blGlyphLeft, 1, true, false, true, false},
        {"Plochý", disc.get(), blGlyphLeft, 0, false, true, true, false},
        {"Zakázáno", arrow.get(), blGlyphLeft, 0, false, false, false, false},
        {"Nabídka", disc.get(), blGlyphLeft, 0, false, false, true, true},
        {"Nahoře", arrow.get(), blGlyphTop, 0, false, false, true, false},
    };
    // Buttons in this column start at x = 280. Each one is 30 high and the next starts 38 lower,
    // except a glyph-top button, which is 44 high with a 52 step. The tops are 16, 54, 92, 130,
    // 168 and 206.
    int x = 280;
    y = 16;
    for (const ButtonSpec& s : buttons) {
        auto* b = new TLxSpeedButton(form);
        b->SetParent(form);
        b->SetBounds(x, y, 110, s.layout == blGlyphTop ? 44 : 30);
        b->SetCaption(s.caption);
        b->SetGlyph(s.glyph);
        b->SetLayout(s.layout);
        b->SetGroupIndex(s.group);
        b->SetDown(s.down);
        b->SetFlat(s.flat);
        b->SetEnabled(s.enabled);
        if (s.dropDown)
            b->SetDropDownMenu(menu);
        y += s.layout == blGlyphTop ? 52 : 38;
    }
    // Glyph only, down and up, side by side.
    for (int i = 0; i < 2; ++i) {
        auto* b = new TLxSpeedButton(form);
        b->SetParent(form);
        // These two 25 x 25 buttons sit at x = 410 and 440, with top 16. They share group 2, and
        // only the first is set down.
        b->SetBounds(410 + i * 30, 16, 25, 25);
        b->SetGlyph(i ? arrow.get() : disc.get());
        b->SetGroupIndex(2);
        b->SetDown(i == 0);
    }

    // The timer fires every 200 ms. The file is written only on the third tick, about 600 ms in,
    // and only if the variable is set and the file opens. The empty file is closed at once. Later
    // ticks change nothing.
    int ticks = 0;
    TTimer ready(nullptr);
    ready.SetInterval(200);
    ready.SetOnTimer([&](TObject*) {
        if (++ticks == 3)
            if (const char* file = std::getenv("KASOMAT_READY_FILE"))
                if (FILE* f = std::fopen(file, "w"))
                    std::fclose(f);
    });
    Application()->Run();
    return 0;
}
