// The pictures of the ledger window: the toolbar buttons' cells and the pop-up menus' image lists, all cut from
// the one glyph strip resource "LEDGERGLYPHS".
#pragma once

#include <string>
#include <vector>

class TBitmap;
class TLedgerWindow;

// Cells of the strip, in the order resources/ledger/make-ledger-glyphs.py draws them.
enum TLedgerGlyph {
    lgSearch,
    lgFilter,
    lgFirst,
    lgPrevious,
    lgNext,
    lgLast,
    lgInsert,
    lgDelete,
    lgPost,
    lgCancel,
    lgSettings,
    lgChart,
    lgRowColour,
    lgClose,
    lgCalculator,
    lgWizard,
    lgHiddenAmount,
    lgMonthResult,
    lgExportText,
    lgExportHtml,
    lgCalendar,
    lgAddresses,
    lgPhoneBook,
    lgAreaCodes,
    lgSupplement,
    lgTotal,
    lgArrows,
    lgEditing,
    lgClock,
    lgBackground,
    lgBack,
    lgInsertAbove,
    lgCount
};

constexpr int LedgerGlyphSize = 16;
extern const char* const LedgerGlyphResource;

// A toolbar button of ToolBar1 by component name and its cell; a button whose caption is a word keeps it
// beside the picture, the others lose their stand-in symbol.
struct TLedgerButtonGlyph {
    const char* Button;
    TLedgerGlyph Glyph;
    bool KeepsCaption;
};
const std::vector<TLedgerButtonGlyph>& LedgerButtonGlyphs();

// A pop-up menu's pictures in the order of its items' tags: the item with tag t shows ByTag[t - 1].
struct TLedgerMenuGlyphs {
    const char* Menu;
    std::vector<TLedgerGlyph> ByTag;
};
const std::vector<TLedgerMenuGlyphs>& LedgerMenuGlyphs();

// The strip from the program's resources; raises EResNotFound when it is missing.
void LoadLedgerGlyphStrip(TBitmap* Strip);

// Gives the window's toolbar buttons their cells and its pop-up menus their pictures. The glyph strip and the
// image lists are owned by the window and go with it.
void ApplyLedgerWindowGlyphs(TLedgerWindow* Form);
