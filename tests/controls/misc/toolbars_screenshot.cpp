// The ledger window's two docked toolbars, the button toolbar floating, or the calendar's flat hover buttons
// (by the first argument: docked, floating, hover), for the screenshots under Xvfb. Writes the file named by
// KASOMAT_READY_FILE once painted.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "controls/misc/hover_buttons.h"
#include "controls/misc/ita_toolbar.h"
#include "platform/controls/application.h"
#include "platform/controls/extctrls.h"
#include "platform/controls/forms.h"
#include "platform/controls/stdctrls.h"
#include "platform/controls/timer.h"

namespace {

// Each value is a 16-pixel cell index in the strip. gCount, 15, is the cell count, used for the
// strip's width of 16 * 15 = 240 and for SetCols.
enum Glyph { gSearch, gFilter, gFirst, gPrior, gNext, gLast, gAdd, gDelete, gPost, gCancel, gSettings, gChart,
             gColour, gClose, gCalc, gCount };

// A strip of 16 x 16 pictograms on olive, the strip's mask colour.
void DrawStrip(TitaGlyphs* g)
{
    TBitmap strip;
    strip.SetSize(16 * gCount, 16);
    TCanvas* c = strip.Canvas();
    c->Brush()->SetColor(clOlive);
    c->FillRect(Rect(0, 0, strip.Width(), 16));
    // Sets the pen and brush for a cell and returns its left edge; for example gPrior, 3, gives x
    // 48.
    auto cell = [&](int i, TColor pen, TColor brush) {
        c->Pen()->SetColor(pen);
        c->Brush()->SetColor(brush);
        return i * 16;
    };
    int x = cell(gSearch, clNavy, clWhite);
    c->Ellipse(x + 2, 2, x + 11, 11);
    // The 2-wide pen draws only the handle and is set back to 1, since pen state carries into the
    // following cells.
    c->Pen()->SetWidth(2);
    c->MoveTo(x + 10, 10);
    c->LineTo(x + 14, 14);
    c->Pen()->SetWidth(1);
    x = cell(gFilter, clBlack, clYellow);
    c->Polygon({Point(x + 2, 3), Point(x + 13, 3), Point(x + 9, 8), Point(x + 9, 13), Point(x + 6, 13),
                Point(x + 6, 8)});
    x = cell(gFirst, clBlack, clBlack);
    c->FillRect(Rect(x + 3, 4, x + 5, 12));
    c->Polygon({Point(x + 12, 4), Point(x + 12, 11), Point(x + 6, 8)});
    x = cell(gPrior, clBlack, clBlack);
    c->Polygon({Point(x + 10, 4), Point(x + 10, 11), Point(x + 5, 8)});
    x = cell(gNext, clBlack, clBlack);
    c->Polygon({Point(x + 6, 4), Point(x + 6, 11), Point(x + 11, 8)});
    x = cell(gLast, clBlack, clBlack);
    c->Polygon({Point(x + 4, 4), Point(x + 4, 11), Point(x + 10, 8)});
    c->FillRect(Rect(x + 11, 4, x + 13, 12));
    x = cell(gAdd, clGreen, clGreen);
    c->FillRect(Rect(x + 7, 3, x + 9, 13));
    c->FillRect(Rect(x + 3, 7, x + 13, 9));
    x = cell(gDelete, clRed, clRed);
    c->FillRect(Rect(x + 3, 7, x + 13, 9));
    x = cell(gPost, clGreen, clGreen);
    // Width 2 stays on for both the tick and the cross of gCancel, and goes back to 1 before
    // gSettings.
    c->Pen()->SetWidth(2);
    c->MoveTo(x + 3, 8);
    c->LineTo(x + 6, 12);
    c->LineTo(x + 13, 4);
    x = cell(gCancel, clMaroon, clMaroon);
    c->MoveTo(x + 4, 4);
    c->LineTo(x + 12, 12);
    c->MoveTo(x + 12, 4);
    c->LineTo(x + 4, 12);
    c->Pen()->SetWidth(1);
    x = cell(gSettings, clBlack, clGray);
    c->Ellipse(x + 3, 3, x + 13, 13);
    // The inner circle is filled with olive, the strip's mask colour, so the wheel gets a hole in
    // its centre.
    c->Brush()->SetColor(clOlive);
    c->Ellipse(x + 6, 6, x + 10, 10);
    x = cell(gChart, clBlack, clBlue);
    c->Rectangle(x + 2, 8, x + 5, 14);
    c->Brush()->SetColor(clRed);
    c->Rectangle(x + 6, 4, x + 9, 14);
    c->Brush()->SetColor(clLime);
    c->Rectangle(x + 10, 6, x + 13, 14);
    x = cell(gColour, clBlack, clRed);
    c->Rectangle(x + 2, 2, x + 8, 8);
    c->Brush()->SetColor(clBlue);
    c->Rectangle(x + 8, 2, x + 14, 8);
    c->Brush()->SetColor(clYellow);
    c->Rectangle(x + 5, 8, x + 11, 14);
    x = cell(gClose, clBlack, clMaroon);
    c->Rectangle(x + 4, 2, x + 12, 14);
    c->SetPixel(x + 10, 8, clYellow);
    x = cell(gCalc, clBlack, clSilver);
    c->Rectangle(x + 3, 1, x + 13, 15);
    c->Brush()->SetColor(clTeal);
    c->FillRect(Rect(x + 5, 3, x + 11, 6));
    // Draws two columns of three 2 x 1 keys under the teal display.
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 2; ++k)
            c->FillRect(Bounds(x + 5 + k * 4, 8 + r * 2, 2, 1));
    // SetCols(gCount) splits the 240-pixel strip into 15 glyphs of 16 pixels.
    g->Picture()->SetBitmap(&strip);
    g->SetCols(gCount);
}

// Unlike the Place in the components screenshot program, owner and parent are given separately:
// the form owns every control while the dock or a toolbar is its parent.
template <class T>
T* Place(TComponent* owner, TWinControl* parent, int x, int y, int w, int h)
{
    T* c = new T(owner);
    c->SetParent(parent);
    c->SetBounds(x, y, w, h);
    return c;
}

// Holds the pieces the timer needs later. All three stay null when the hover form is built.
struct TLedgerBars {
    TitaDock* dock = nullptr;
    TitaToolBar* text = nullptr;
    TitaToolBar* buttons = nullptr;
};

// The ledger window's dock: the text toolbar (29 high) above the button toolbar (30 high), both W - 16 wide,
// the buttons at their left positions.
TLedgerBars BuildLedger(TForm* form)
{
    form->SetCaption("Pokladní kniha");
    form->SetBounds(40, 40, 700, 330);
    // 700 - 16 = 684 is the width of both toolbars.
    const int w = form->Width() - 16;
    TLedgerBars bars;
    bars.dock = new TitaDock(form);
    bars.dock->SetParent(form);
    // 59 is the text toolbar's 29 plus the button toolbar's 30, which sits at y 29.
    bars.dock->SetHeight(59);
    auto* glyphs = new TitaGlyphs(form);
    DrawStrip(glyphs);

    bars.text = Place<TitaToolBar>(form, bars.dock, 0, 0, w, 29);
    bars.text->SetName("ToolTxt");
    bars.text->SetCaption("Text");
    auto* supplement = Place<TLabel>(form, bars.text, 16, 3, 305, 22);
    supplement->SetAutoSize(false);
    supplement->SetCaption("Záloha na elektřinu");
    supplement->Font()->SetName("Times New Roman");
    supplement->Font()->SetHeight(-19);
    supplement->Font()->SetStyle({fsBold});
    supplement->Font()->SetColor(clNavy);
    supplement->SetAlignment(taCenter);
    supplement->SetAutoSize(false);
    auto* total = Place<TLabel>(form, bars.text, 337, 3, 293, 22);
    total->SetAutoSize(false);
    total->SetCaption("Celkem: 12 480,00 Kč");
    total->Font()->SetName("Arial");
    total->Font()->SetHeight(-19);
    total->Font()->SetColor(clGreen);
    total->SetAlignment(taCenter);
    total->SetAutoSize(false);
    // The green circle sits at w - 28 = 656, near the text toolbar's right end.
    auto* led = Place<TShape>(form, bars.text, w - 38 + 10, 9, 12, 12);
    led->SetShape(stCircle);
    led->Brush()->SetColor(clLime);

    bars.buttons = Place<TitaToolBar>(form, bars.dock, 0, 29, w, 30);
    bars.buttons->SetName("ToolBar1");
    bars.buttons->SetCaption("Tlačítka");
    struct Item {
        int left;
        int glyph;   // -1: a separator
        const char* caption;
        const char* hint;
    };
    // Buttons are 22 wide and sit 22 apart from x 15. A separator takes 4 pixels, so after the one
    // at 59 the next button starts at 63. The captioned close button is 100 wide, from 317 to 417,
    // and the calculator follows at 420.
    const Item items[] = {
        {15, gSearch, "", "Hledání"}, {37, gFilter, "", "Filtr"}, {59, -1, "", ""},
        {63, gFirst, "", "První"}, {85, gPrior, "", "Předchozí"}, {107, gNext, "", "Další"}, {129, gLast, "", "Poslední"},
        {151, -1, "", ""}, {155, gAdd, "", "Přidat"}, {177, gDelete, "", "Smazat"}, {199, gPost, "", "Potvrdit"},
        {221, gCancel, "", "Stornuje editaci"}, {243, -1, "", ""}, {247, gSettings, "", "Nastavení"},
        {269, gChart, "", "Grafy"}, {291, gColour, "", "Barva textu tohoto řádku"}, {313, -1, "", ""},
        {317, gClose, "Zavřít", "Zavřít"}, {420, gCalc, "", "Kalkulačka"},
    };
    for (const Item& it : items) {
        if (it.glyph < 0) {
            // A 2-pixel left line, one pixel into the separator's 4-pixel gap.
            auto* sep = Place<TBevel>(form, bars.buttons, it.left + 1, 4, 2, 22);
            sep->SetShape(bsLeftLine);
            continue;
        }
        // Settings, chart and add become popup buttons and the rest plain buttons; both kinds are
        // then set up through the TitaSpeedButton base.
        const bool popup = it.glyph == gSettings || it.glyph == gChart || it.glyph == gAdd;
        TitaSpeedButton* b = popup ? static_cast<TitaSpeedButton*>(new TitaTBPopup(form))
                                   : static_cast<TitaSpeedButton*>(new TitaTBButton(form));
        b->SetParent(bars.buttons);
        b->SetAlign(alNone);
        // A non-empty caption gives the 100-pixel width, otherwise 22.
        b->SetBounds(it.left, 4, it.caption[0] ? 100 : 22, 22);
        b->SetGlyphs(glyphs);
        b->SetGlyphIndex(it.glyph);
        b->SetCaption(it.caption);
        b->SetHint(it.hint);
    }
    // The clock starts after the calculator, at 420 + 22 + 4 = 446, and is w - 542 = 142 wide, so
    // it ends at 588.
    auto* clock = Place<TLabel>(form, bars.buttons, 446, 7, w - 542, 18);
    clock->SetCaption("19:05:12");
    clock->Font()->SetName("Arial");
    clock->Font()->SetHeight(-13);
    clock->Font()->SetStyle({fsBold});
    clock->Font()->SetColor(clNavy);

    // A blank lowered panel in the window colour, set to alClient, fills the client area the other
    // controls leave.
    auto* grid = new TPanel(form);
    grid->SetParent(form);
    grid->SetAlign(alClient);
    grid->SetBevelOuter(bvLowered);
    grid->SetColor(clWindow);
    grid->SetCaption("");
    return bars;
}

// Five buttons 86 wide sit at 14 + i * 98, leaving 12-pixel gaps. Only the middle one, index 2, is
// named, which is how Hover finds it. A bottom-aligned dock 30 high holds one toolbar whose
// buttons use gFirst + 0 to 3, the four move glyphs.
void BuildHover(TForm* form)
{
    form->SetCaption("Kalendář");
    form->SetBounds(60, 60, 520, 200);
    form->SetColor(clWhite);
    const char* captions[] = {"<<  Rok", "<<  Měsíc", "Dnes", "Měsíc >>", "Rok >>"};
    for (int i = 0; i < 5; ++i) {
        auto* b = new TEncartaButton(form);
        b->SetParent(form);
        b->SetBounds(14 + i * 98, 20, 86, 22);
        b->SetButtonCaption(captions[i]);
        if (i == 2)
            b->SetName("Dnes");
    }
    auto* aol = new TAOLButton(form);
    aol->SetParent(form);
    aol->SetBounds(14, 70, 89, 23);
    aol->SetButtonCaption("Potvrdit");
    auto* dock = new TitaDock(form);
    dock->SetParent(form);
    dock->SetAlign(alBottom);
    dock->SetHeight(30);
    auto* bar = Place<TitaToolBar>(form, dock, 0, 0, 200, 30);
    auto* glyphs = new TitaGlyphs(form);
    DrawStrip(glyphs);
    for (int i = 0; i < 4; ++i) {
        auto* b = new TitaTBButton(form);
        b->SetParent(bar);
        b->SetAlign(alNone);
        b->SetBounds(15 + i * 22, 4, 22, 22);
        b->SetGlyphs(glyphs);
        b->SetGlyphIndex(gFirst + i);
    }
}

// The hover state as the mouse gives it, once the window shows.
void Hover(TForm* form)
{
    // Only the form's direct controls are searched. Toolbar buttons are reached through each
    // dock's ToolBars, and the one with the gNext glyph gets the same CM_MOUSEENTER as the named
    // button.
    for (int i = 0; i < form->ControlCount(); ++i) {
        TControl* c = form->Controls(i);
        if (c->Name() == "Dnes")
            c->Perform(CM_MOUSEENTER);
        if (auto* dock = dynamic_cast<TitaDock*>(c))
            for (TitaToolBar* bar : dock->ToolBars())
                for (int k = 0; k < bar->ControlCount(); ++k)
                    if (auto* b = dynamic_cast<TitaTBButton*>(bar->Controls(k)); b && b->GlyphIndex() == gNext)
                        b->Perform(CM_MOUSEENTER);
    }
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR CmdLine, int)
{
    // A null command line becomes empty, which builds the docked ledger; the words are matched as
    // substrings.
    const std::string what = CmdLine ? CmdLine : "";
    TForm* form = nullptr;
    Application()->Initialize();
    Application()->SetTitle("Kasomat");
    Application()->CreateForm(form);
    // bars keeps its null pointers when the hover form is built.
    TLedgerBars bars;
    if (what.find("hover") != std::string::npos)
        BuildHover(form);
    else
        bars = BuildLedger(form);

    int step = 0;
    TTimer timer(nullptr);
    timer.SetInterval(300);
    timer.SetOnTimer([&](TObject*) {
        ++step;
        // On the first tick, with the window shown, the button toolbar is taken out of the dock
        // and floated at the screen point of client (180, 160).
        if (step == 1 && what.find("floating") != std::string::npos) {
            bars.buttons->RemoveFromDock();
            const TPoint at = form->ClientToScreen(Point(180, 160));
            bars.buttons->FloatAt(at.X, at.Y);
        }
        if (step == 1 && what.find("hover") != std::string::npos)
            Hover(form);
        // Ready is written on the third tick, about 900 ms in, leaving two more intervals after
        // the floating or hover change for repainting. The write is skipped when
        // KASOMAT_READY_FILE is unset or cannot be opened.
        if (step == 3)
            if (const char* ready = std::getenv("KASOMAT_READY_FILE"))
                if (FILE* f = std::fopen(ready, "w"))
                    std::fclose(f);
    });
    Application()->Run();
    return 0;
}
