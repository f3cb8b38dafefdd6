// The main window's pop-up menu pictures: an image list per menu, picture index = item tag - 1.
#pragma once

#include <string>
#include <vector>

#include "ledger/ledger_window_glyphs.h"

class THlavni_Formular;

struct TMainMenuPictures {
    const char* Menu;
    std::vector<TLedgerGlyph> ByTag; // the picture of tag 1, 2, ...
};

// Which menu shows which pictures (cells of the ledger window's glyph strip).
const std::vector<TMainMenuPictures>& MainWindowMenuPictures();
// Gives every pop-up menu of the main window its image list.
void ApplyMainWindowMenuPictures(THlavni_Formular* Form);
