// A form with the standard controls, for the screenshot under Xvfb. Writes the file named by
// KASOMAT_READY_FILE once it has painted.
#include "controls/application.h"
#include "controls/buttons.h"
#include "controls/mask.h"
#include "controls/timer.h"
#include "tests/support/screenshot_program.h"

namespace {

// Creates a control of type T and places it at (x, y) with size w by h in the parent's client
// area. The owner is the parent's form when the parent has one, otherwise the parent itself. The
// caption is set only when one is given, so edits, memos and lists keep their own text.
template <class T>
T* Add(TWinControl* parent, int x, int y, int w, int h, const char* caption = nullptr)
{
    // Owner and parent differ for nested controls. A radio button put into the group box is owned
    // by the form, while SetParent below places it inside the group box.
    T* c = new T(GetParentForm(parent) ? static_cast<TComponent*>(GetParentForm(parent)) : parent);
    c->SetParent(parent);
    c->SetBounds(x, y, w, h);
    if (caption)
        c->SetCaption(caption);
    return c;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    TForm* form = nullptr;
    StartScreenshotProgram();
    Application()->CreateForm(form);
    form->SetCaption("Standardní prvky");
    form->SetBounds(60, 40, 520, 380);

    auto* label = Add<TLabel>(form, 10, 12, 60, 16, "&Hledat:");
    auto* edit = Add<TEdit>(form, 70, 8, 150, 21);
    edit->SetText("Částka 120 Kč");
    label->SetFocusControl(edit);
    auto* mask = Add<TMaskEdit>(form, 230, 8, 90, 21);
    mask->SetEditMask("!99/99/9999;1;_");
    mask->SetText("5.9.2001");
    auto* memo = Add<TMemo>(form, 330, 8, 170, 70);
    memo->Lines()->Add("Poznámka k položce");
    memo->Lines()->Add("druhý řádek");
    memo->SetScrollBars(ssVertical);

    auto* group = Add<TGroupBox>(form, 10, 40, 150, 80, "Hledat v poli");
    Add<TRadioButton>(group, 10, 20, 130, 17, "Datum")->SetChecked(true);
    Add<TRadioButton>(group, 10, 42, 130, 17, "Informační text");
    auto* radios = Add<TRadioGroup>(form, 170, 40, 150, 80, "Barva");
    // The items are added before SetColumns and SetItemIndex. Index 2 selects the third item.
    for (const char* s : {"Černá", "Bílá", "Červená", "Modrá"})
        radios->Items()->Add(s);
    radios->SetColumns(2);
    radios->SetItemIndex(2);

    auto* check = Add<TCheckBox>(form, 10, 130, 200, 17, "Zobrazovat stavový řádek");
    check->SetChecked(true);
    auto* gray = Add<TCheckBox>(form, 10, 150, 200, 17, "Nerozhodnuto");
    gray->SetAllowGrayed(true);
    // AllowGrayed is switched on before the box is put into its third, grayed state.
    gray->SetState(cbGrayed);

    auto* list = Add<TListBox>(form, 10, 175, 140, 90);
    for (const char* s : {"Leden", "Únor", "Březen", "Duben"})
        list->Items()->Add(s);
    // Index 1 selects the second of the four entries.
    list->SetItemIndex(1);
    auto* combo = Add<TComboBox>(form, 160, 175, 160, 21);
    // The list is filled after the style is set. ItemIndex 0 then shows the first entry.
    combo->SetStyle(csDropDownList);
    for (const char* s : {"Stoupání barev", "Textura"})
        combo->Items()->Add(s);
    combo->SetItemIndex(0);
    auto* colours = Add<TComboBox>(form, 160, 205, 160, 21);
    // With csOwnerDrawFixed, the item look comes from the OnDrawItem handler below.
    colours->SetStyle(csOwnerDrawFixed);
    for (const char* s : {"Červená", "Zelená", "Modrá"})
        colours->Items()->Add(s);
    colours->SetItemIndex(0);
    // The handler captures colours by reference. That local of WinMain lives until Run returns,
    // which is when the program ends.
    colours->OnDrawItem = [&](TWinControl*, int Index, TRect R, TOwnerDrawState) {
        // Index % 3 keeps the lookup inside the three-entry table. For example, item 2 gets
        // clBlue.
        static const TColor swatch[] = {clRed, clGreen, clBlue};
        TCanvas* c = colours->Canvas();
        // Fills the whole item with the brush as it stands, before the swatch colour is set.
        c->FillRect(R);
        TColor keep = c->Brush()->Color();
        c->Brush()->SetColor(swatch[Index % 3]);
        // The swatch is 20 pixels wide, inset 2 pixels from the item's left, top and bottom. The
        // text starts at 28, clear of it.
        c->Rectangle(R.Left + 2, R.Top + 2, R.Left + 22, R.Bottom - 2);
        // Puts the saved brush colour back, so the item text and the next FillRect do not take the
        // swatch colour.
        c->Brush()->SetColor(keep);
        c->TextOut(R.Left + 28, R.Top + 1, colours->Items()->Strings(Index));
    };
    Add<TStaticText>(form, 330, 90, 170, 17, "Pouze vedle sebe !");

    // Five buttons, 95 wide, step 100 apart: x runs 10, 110, 210, 310, 410. The last ends at 505,
    // inside the 520-wide form.
    int x = 10;
    for (TBitBtnKind k : {bkOK, bkCancel, bkYes, bkNo, bkHelp}) {
        auto* b = Add<TBitBtn>(form, x, 280, 95, 27);
        b->SetKind(k);
        x += 100;
    }
    auto* disabled = Add<TBitBtn>(form, 10, 315, 95, 27);
    disabled->SetKind(bkRetry);
    disabled->SetEnabled(false);
    auto* plain = Add<TButton>(form, 110, 315, 95, 27, "Start");
    plain->SetDefault(true);
    // The three speed buttons share group 1, with glyphs for bkOK, bkAll and bkIgnore. The middle
    // one starts down and the third is disabled.
    for (int i = 0; i < 3; ++i) {
        auto* s = Add<TSpeedButton>(form, 330 + i * 26, 175, 25, 25);
        s->SetGroupIndex(1);
        s->SetGlyph(MakeKindGlyph(i == 0 ? bkOK : i == 1 ? bkAll : bkIgnore).get());
        s->SetDown(i == 1);
        s->SetEnabled(i != 2);
    }
    auto* flat = Add<TSpeedButton>(form, 330, 205, 90, 25, "Plochý");
    flat->SetFlat(true);

    int step = 0;
    // The timer has no owner. It is a local that lasts until WinMain returns after Run.
    TTimer timer(nullptr);
    timer.SetInterval(300);
    // Fires every 300 ms, so SignalReady comes on the third tick, about 900 ms after the loop
    // starts. Later ticks push step past 3 and never signal again.
    timer.SetOnTimer([&](TObject*) {
        if (++step == 3)
            SignalReady();
    });
    Application()->Run();
    return 0;
}
