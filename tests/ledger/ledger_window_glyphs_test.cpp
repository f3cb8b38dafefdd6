// The ledger window's pictures: the glyph strip resource, and a real window whose toolbar buttons show their
// cells instead of stand-in symbols and whose pop-up menus show a picture for every item.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "controls/lx/lx_popup_menu.h"
#include "controls/misc/ita_buttons.h"
#include "controls/misc/ita_toolbar.h"
#include "ledger/ledger_module.h"
#include "ledger/ledger_window.h"
#include "ledger/ledger_window_glyphs.h"
#include "ledger/stock_texts_module.h"
#include "platform/controls/application.h"
#include "platform/controls/imglist.h"
#include "platform/controls/menus.h"
#include "platform/db/table.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/canvas.h"
#include "tests/ledger/fake_ledger_host.h"
#include "tests/support/working_folder.h"

namespace {

// The colour the strip treats as transparent. The first test expects it in the bottom-left pixel.
// The tests count drawn pixels against it and expect white in its place in the menu images.
constexpr TColor Mask = clFuchsia;

// The cell's pixels as RGB values, row by row.
std::vector<TColor> CellPixels(TBitmap* Strip, int Index)
{
    std::vector<TColor> out;
    // Rows are the outer loop and columns the inner one, so entry p is y * LedgerGlyphSize + x.
    // Cell Index starts at column Index * LedgerGlyphSize; for Index 2 the columns read run from 2
    // * LedgerGlyphSize to 3 * LedgerGlyphSize - 1. With Index 0 it reads a single-cell bitmap, as
    // the later tests do with a button's glyph or a menu image.
    for (int y = 0; y < LedgerGlyphSize; ++y)
        for (int x = 0; x < LedgerGlyphSize; ++x)
            out.push_back(Strip->Canvas()->Pixel(Index * LedgerGlyphSize + x, y));
    return out;
}

TEST(LedgerWindowGlyphs, StripHasOneDistinctPictureInEveryCell)
{
    TBitmap strip;
    LoadLedgerGlyphStrip(&strip);
    // One row of exactly lgCount cells, so each TLedgerGlyph value below lgCount picks a whole
    // cell and no pixels are left over at the right.
    ASSERT_EQ(strip.Width(), lgCount * LedgerGlyphSize);
    ASSERT_EQ(strip.Height(), LedgerGlyphSize);
    // The transparent colour is the one the glyph strip takes from the bottom-left pixel.
    EXPECT_EQ(strip.Canvas()->Pixel(0, LedgerGlyphSize - 1), Mask);
    // Holds each cell's pixels. A failed insert means two cells hold exactly the same picture.
    std::set<std::vector<TColor>> seen;
    for (int i = 0; i < lgCount; ++i) {
        SCOPED_TRACE(i);
        const std::vector<TColor> cell = CellPixels(&strip, i);
        // Counts the pixels of the cell that differ from Mask, that is, the ones actually drawn.
        int drawn = 0;
        for (TColor c : cell)
            drawn += c != Mask;
        // More than 20 drawn pixels rules out an empty or almost empty cell. Fewer than all of
        // them means part of the cell stays transparent, so a cell filled solid fails as well.
        EXPECT_GT(drawn, 20);
        EXPECT_LT(drawn, LedgerGlyphSize * LedgerGlyphSize);
        EXPECT_TRUE(seen.insert(cell).second) << "the same picture twice";
    }
}

// Makes a real ledger window over Brezen.db and loads a separate copy of the strip, so the tests
// compare what the window shows with the resource itself.
class LedgerWindowGlyphsFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        module_ = new TLedgerDataModule(nullptr);
        module_->AfterConstruction();
        // Each module is published through its global (DataModule2, DataModule6) before
        // NewLedgerWindow is called. TearDown clears both globals again before it frees the
        // modules.
        DataModule2 = module_;
        texts_ = new TStockTextsModule(nullptr);
        texts_->AfterConstruction();
        DataModule6 = texts_;
        module_->Soubor("Brezen.db");
        texts_->Table1->Close();
        texts_->Table1->Open();
        // Kind 0 is the kind the window tests also pass for a month file such as Brezen.db.
        form_ = NewLedgerWindow(nullptr, host_, 0);
        LoadLedgerGlyphStrip(&strip_);
    }
    void TearDown() override
    {
        // The window goes before the modules it was built over. The cursor is put back to
        // crDefault so a cursor set during one test does not leak into the next.
        if (form_)
            form_->Free();
        DataModule2 = nullptr;
        DataModule6 = nullptr;
        module_->Free();
        texts_->Free();
        Screen()->SetCursor(crDefault);
    }

    // Declared first, so it is built before every other member and destroyed after all of them.
    TScratchWorkingFolder work_{"kasomat-ledger-glyphs"};
    TLedgerDataModule* module_ = nullptr;
    TStockTextsModule* texts_ = nullptr;
    TFakeLedgerHost host_;
    TLedgerWindow* form_ = nullptr;
    TBitmap strip_;
};

TEST_F(LedgerWindowGlyphsFixture, ToolbarButtonsShowTheirCellsInPlaceOfSymbols)
{
    struct Case {
        const char* button;
        TLedgerGlyph glyph;
        const char* caption;
    };
    // Every caption is empty except OkBtn's, which keeps "Zavřít" beside its picture.
    const Case cases[] = {
        {"BtnHledani", lgSearch, ""},
        {"BtnFiltrace", lgFilter, ""},
        {"S1", lgFirst, ""},
        {"S3", lgPrevious, ""},
        {"S2", lgNext, ""},
        {"S4", lgLast, ""},
        {"E1", lgInsert, ""},
        {"E2", lgDelete, ""},
        {"E3", lgPost, ""},
        {"E4", lgCancel, ""},
        {"MenuNastaveni", lgSettings, ""},
        {"MenuGrafu", lgChart, ""},
        {"itaTBButton13", lgRowColour, ""},
        {"OkBtn", lgClose, "Zavřít"},
        {"BtnCalc", lgCalculator, ""},
    };
    // BtnHledani's list is the reference. Every listed button, and every speed button on ToolBar1,
    // must hold this same pointer, so one list serves the whole toolbar.
    TitaGlyphs* glyphs = form_->BtnHledani->Glyphs();
    ASSERT_NE(glyphs, nullptr);
    // Same layout as the strip checked above: lgCount columns of LedgerGlyphSize square cells,
    // with Mask as the transparent colour.
    EXPECT_EQ(glyphs->Cols(), lgCount);
    EXPECT_EQ(glyphs->Width(), LedgerGlyphSize);
    EXPECT_EQ(glyphs->Height(), LedgerGlyphSize);
    EXPECT_EQ(glyphs->MaskColor(), Mask);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // A missing name and a component of another class both give nullptr here, and the ASSERT
        // then ends the test.
        auto* b = dynamic_cast<TitaSpeedButton*>(form_->FindComponent(c.button));
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->Glyphs(), glyphs);
        // The glyph index equals the TLedgerGlyph value, so the enum's order is the strip's cell
        // order.
        EXPECT_EQ(b->GlyphIndex(), c.glyph);
        EXPECT_EQ(b->Caption(), c.caption);
        // The button draws the cell the strip holds at that index.
        EXPECT_EQ(CellPixels(glyphs->GetGlyph(b->GlyphIndex()), 0), CellPixels(&strip_, c.glyph));
    }
    // No button of the toolbar is left without a picture.
    for (int i = 0; i < form_->ToolBar1->ControlCount(); ++i)
        if (auto* b = dynamic_cast<TitaSpeedButton*>(form_->ToolBar1->Controls(i))) {
            // This covers any speed button on the toolbar, including ones the table above does not
            // list.
            SCOPED_TRACE(b->Name());
            EXPECT_EQ(b->Glyphs(), glyphs);
        }
}

TEST_F(LedgerWindowGlyphsFixture, MenuItemsShowTheirPictures)
{
    struct Case {
        const char* item;
        TLedgerGlyph glyph;
    };
    // One picture can serve several items; for example lgClose is used for MZavrit, UZavrit and
    // Zavrit1, and lgMonthResult for both VlLeden and VlListopad.
    const Case cases[] = {
        {"MPruvodce", lgWizard},
        {"MSkrytCastka", lgHiddenAmount},
        {"VlLeden", lgMonthResult},
        {"VlListopad", lgMonthResult},
        {"UlozTXT", lgExportText},
        {"ExportovatdoHTML1", lgExportHtml},
        {"UPruvodce", lgWizard},
        {"USkrytCastka", lgHiddenAmount},
        {"UUlozTXT", lgExportText},
        {"UExportovatdoHTML", lgExportHtml},
        {"MZavrit", lgClose},
        {"UZavrit", lgClose},
        {"Pruvodce1", lgWizard},
        {"Hledat1", lgSearch},
        {"SkrytCastka", lgHiddenAmount},
        {"Kalkulacka1", lgCalculator},
        {"Kalend1", lgCalendar},
        {"Adresy1", lgAddresses},
        {"Telseznam1", lgPhoneBook},
        {"Telpdvolby1", lgAreaCodes},
        {"Zavrit1", lgClose},
        {"PridatNad1", lgInsertAbove},
        {"PPruvodce", lgWizard},
        {"Doplnek", lgSupplement},
        {"CastkaCelkem", lgTotal},
        {"Hledani", lgSearch},
        {"Sipky", lgArrows},
        {"Editace", lgEditing},
        {"TlGrafy", lgChart},
        {"TlKal", lgCalculator},
        {"Cas", lgClock},
        {"Automatickvkldndoplku1", lgWizard},
        {"BPozadi", lgBackground},
        {"Zpet", lgBack},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        auto* item = dynamic_cast<TMenuItem*>(form_->FindComponent(c.item));
        ASSERT_NE(item, nullptr);
        // The item's parent menu must be a TLxPopupMenu. The cast gives nullptr for an item of a
        // menu of any other class.
        auto* menu = dynamic_cast<TLxPopupMenu*>(item->GetParentMenu());
        ASSERT_NE(menu, nullptr);
        ASSERT_NE(menu->Images(), nullptr);
        EXPECT_TRUE(menu->IsOwnerDrawn());
        EXPECT_EQ(menu->Style(), msBtnLowered);
        EXPECT_FALSE(menu->ShowCheckMarks());
        // OnGetImageIndex fills index by reference. Starting from -1 makes a handler that leaves
        // it alone fail the ASSERT_GE, and the result must also lie below the image list's count.
        int index = -1;
        menu->OnGetImageIndex(menu, item, index);
        ASSERT_GE(index, 0);
        ASSERT_LT(index, menu->Images()->Count());
        // The list draws the strip's cell; its transparent part comes out white.
        TBitmap shown;
        // Compared pixel by pixel in the same row-major order. Drawn pixels must match the strip
        // exactly, and Mask pixels must come out clWhite; the ASSERT stops at the first pixel p
        // that differs.
        menu->Images()->GetBitmap(index, &shown);
        const std::vector<TColor> want = CellPixels(&strip_, c.glyph);
        const std::vector<TColor> got = CellPixels(&shown, 0);
        for (size_t p = 0; p < want.size(); ++p)
            if (want[p] != Mask)
                ASSERT_EQ(got[p], want[p]) << "pixel " << p;
            else
                ASSERT_EQ(got[p], clWhite) << "pixel " << p;
    }
    // Both grid menus close the window as the toolbar's "Zavřít" does, with Alt+X.
    for (const char* name : {"MZavrit", "UZavrit"}) {
        auto* item = dynamic_cast<TMenuItem*>(form_->FindComponent(name));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->Caption(), "Zavřít okno");
        // The shortcut is built as scAlt combined with 'X'.
        EXPECT_EQ(item->ShortCut(), TShortCut(scAlt | 'X'));
    }
    // Lines have no picture.
    auto* line = dynamic_cast<TMenuItem*>(form_->FindComponent("MN1"));
    ASSERT_NE(line, nullptr);
    auto* mesice = dynamic_cast<TLxPopupMenu*>(form_->Mesice);
    ASSERT_NE(mesice, nullptr);
    int index = -1;
    mesice->OnGetImageIndex(mesice, line, index);
    EXPECT_EQ(index, -1);
}

} // namespace
