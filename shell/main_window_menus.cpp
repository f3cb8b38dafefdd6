// The main window's pop-up menu pictures, cut from the ledger window's glyph strip.
#include "shell/main_window_menus.h"

#include <map>

#include "controls/lx/lx_popup_menu.h"
#include "controls/misc/ita_buttons.h"
#include "platform/controls/imglist.h"
#include "platform/graphics/bitmap.h"
#include "platform/rtl/exceptions.h"
#include "shell/main_window.h"

namespace {

// The strip's transparent colour.
constexpr TColor GlyphMask = clFuchsia;

} // namespace

// The three lists are built once, on the first call, and the returned reference stays valid for
// the rest of the run.
const std::vector<TMainMenuPictures>& MainWindowMenuPictures()
{
    // Ledgers show the month-result table, charts the chart, the tray's last items closing and the window.
    static const std::vector<TLedgerGlyph> ledgers = {lgMonthResult};
    static const std::vector<TLedgerGlyph> charts = {lgChart};
    // Entry i of a menu's list is the picture of item tag i + 1, and menus given equal lists end
    // up sharing one image list.
    static const std::vector<TMainMenuPictures> menus = {
        {"PopupMenu1", {lgCalculator, lgClose, lgArrows, lgBack}},
        {"LxPopupMenu1", ledgers},
        {"LxPopupMenu2", ledgers},
        {"LxPopupMenu6", ledgers},
        {"LxPopupMenu4", charts},
        {"LxPopupMenu5", charts},
        {"LxPopupMenu7", charts},
        {"LxPopupMenu3", {lgMonthResult, lgClose, lgBackground}},
        {"PopUpBudik", {lgClock, lgCancel}},
    };
    return menus;
}

void ApplyMainWindowMenuPictures(THlavni_Formular* Form)
{
    TBitmap strip;
    LoadLedgerGlyphStrip(&strip);
    // Keyed by the glyph list's contents, so menus asking for the same pictures in the same order
    // share one image list.
    std::map<std::vector<TLedgerGlyph>, TImageList*> lists;
    for (const TMainMenuPictures& m : MainWindowMenuPictures()) {
        auto* menu = dynamic_cast<TLxPopupMenu*>(Form->FindComponent(m.Menu));
        // A menu missing from the form, or one that is not a TLxPopupMenu, stops the whole call;
        // lists made before it stay owned by Form.
        if (!menu)
            throw EComponentError(std::string("Hlavni_Formular: chybí nabídka ") + m.Menu);
        TImageList*& list = lists[m.ByTag];
        if (!list) {
            list = new TImageList(LedgerGlyphSize, LedgerGlyphSize, Form);
            for (TLedgerGlyph g : m.ByTag) {
                TBitmap cell;
                TitaGlyphs::CopyCell(&strip, &cell, lgCount, g, 1);
                // Added in ByTag order, so image index i holds the picture of tag i + 1.
                list->AddMasked(&cell, GlyphMask);
            }
        }
        menu->SetImages(list);
    }
}
