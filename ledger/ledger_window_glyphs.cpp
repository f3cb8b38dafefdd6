// The ledger window's pictures: toolbar button cells by button name, pop-up menu image lists by item tag.
#include "ledger/ledger_window_glyphs.h"

#include <map>

#include "controls/lx/lx_popup_menu.h"
#include "controls/misc/ita_buttons.h"
#include "ledger/ledger_window.h"
#include "platform/controls/form_parts.h"
#include "platform/controls/imglist.h"
#include "platform/controls/menus.h"
#include "platform/graphics/bitmap.h"
#include "platform/rtl/winapi.h"

// Resource name of the picture strip, looked up among the running program's own resources by
// LoadLedgerGlyphStrip.
const char* const LedgerGlyphResource = "LEDGERGLYPHS";

namespace {

// The strip's transparent colour (magenta).
constexpr TColor GlyphMask = clFuchsia;
// Tags above this show no picture.
constexpr int MaxPictureTag = 16;

// Handler for a pop-up menu's OnGetImageIndex: an item with tag t from 1 to 16 gets picture t - 1
// of the menu's image list, so tag 3 gives index 2; a tag of 0, a negative tag or one above 16
// leaves ImageIndex as the menu passed it in.
void PictureByTag(TObject*, TMenuItem* Item, int& ImageIndex)
{
    const int tag = Item->Tag();
    if (tag >= 1 && tag <= MaxPictureTag)
        ImageIndex = tag - 1;
}

} // namespace

const std::vector<TLedgerButtonGlyph>& LedgerButtonGlyphs()
{
    // Built once, on the first call. Each entry gives the component name, the strip cell and
    // whether the caption stays; only OkBtn keeps its caption.
    static const std::vector<TLedgerButtonGlyph> buttons = {
        {"BtnHledani", lgSearch, false},
        {"BtnFiltrace", lgFilter, false},
        {"S1", lgFirst, false},
        {"S3", lgPrevious, false},
        {"S2", lgNext, false},
        {"S4", lgLast, false},
        {"E1", lgInsert, false},
        {"E2", lgDelete, false},
        {"E3", lgPost, false},
        {"E4", lgCancel, false},
        {"MenuNastaveni", lgSettings, false},
        {"MenuGrafu", lgChart, false},
        {"itaTBButton13", lgRowColour, false},
        {"OkBtn", lgClose, true},
        {"BtnCalc", lgCalculator, false},
    };
    return buttons;
}

const std::vector<TLedgerMenuGlyphs>& LedgerMenuGlyphs()
{
    // The grid's two menus have the same tags, so they share one list.
    static const std::vector<TLedgerGlyph> ledgerMenu = {lgWizard,     lgHiddenAmount, lgMonthResult,
                                                         lgExportText, lgExportHtml,   lgClose};
    // Built once, on the first call. Mesice and Uziv1 name the same vector, so
    // ApplyLedgerWindowGlyphs gives them one image list.
    static const std::vector<TLedgerMenuGlyphs> menus = {
        {"Mesice", ledgerMenu},
        {"Uziv1", ledgerMenu},
        {"Standart",
         {lgWizard, lgSearch, lgHiddenAmount, lgCalculator, lgCalendar, lgAddresses, lgPhoneBook, lgAreaCodes,
          lgClose}},
        {"Pridani", {lgInsertAbove, lgWizard}},
        {"LxPopupMenu2",
         {lgSupplement, lgTotal, lgSearch, lgArrows, lgEditing, lgChart, lgCalculator, lgClock, lgWizard, lgBackground,
          lgBack}},
    };
    return menus;
}

void LoadLedgerGlyphStrip(TBitmap* Strip)
{
    // GetModuleHandleW(nullptr) is the executable's own module, so the strip comes from the
    // program's resources and not from a loaded library.
    Strip->LoadFromResourceName(GetModuleHandleW(nullptr), LedgerGlyphResource);
}

void ApplyLedgerWindowGlyphs(TLedgerWindow* Form)
{
    // The strip lives only for this call: the buttons get it through Assign into their one shared
    // glyph object, and the menus get cells cut out of it.
    TBitmap strip;
    LoadLedgerGlyphStrip(&strip);

    // Owned by Form, so it is freed with the window; every button below points at this one object.
    auto* glyphs = new TitaGlyphs(Form);
    glyphs->Picture()->Assign(&strip);
    // Splits the picture into lgCount equal cells across, so SetGlyphIndex(g) picks the cell at
    // enum position g.
    glyphs->SetCols(lgCount);
    glyphs->SetMaskColor(GlyphMask);
    for (const TLedgerButtonGlyph& g : LedgerButtonGlyphs()) {
        auto* button = FindPart<TitaSpeedButton>(Form, g.Button);
        button->SetGlyphs(glyphs);
        button->SetGlyphIndex(g.Glyph);
        if (!g.KeepsCaption)
            button->SetCaption("");
    }

    // Keyed by the whole glyph sequence, so menus with equal ByTag lists share one image list:
    // five menus get four lists here.
    std::map<std::vector<TLedgerGlyph>, TImageList*> lists;
    for (const TLedgerMenuGlyphs& m : LedgerMenuGlyphs()) {
        // operator[] inserts a null entry the first time a sequence is seen, and that null is what
        // starts building the list.
        TImageList*& list = lists[m.ByTag];
        if (!list) {
            list = new TImageList(LedgerGlyphSize, LedgerGlyphSize, Form);
            for (TLedgerGlyph g : m.ByTag) {
                TBitmap cell;
                TitaGlyphs::CopyCell(&strip, &cell, lgCount, g, 1);
                // Cells are added in ByTag order with magenta as transparent, so list index t - 1
                // holds the picture for tag t, as PictureByTag expects.
                list->AddMasked(&cell, GlyphMask);
            }
        }
        auto* menu = FindPart<TLxPopupMenu>(Form, m.Menu);
        menu->SetImages(list);
        // A handler the menu already has is kept; PictureByTag is set only where none is assigned.
        if (!menu->OnGetImageIndex.Assigned())
            menu->OnGetImageIndex = PictureByTag;
    }
}
