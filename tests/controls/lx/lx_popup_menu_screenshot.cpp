// An image pop-up menu opened with its sub-menu, for the screenshot under Xvfb: raised button style,
// pictures per item, a checked item in a pressed box, a disabled item and the margin strip. Writes the file
// named by KASOMAT_READY_FILE once the sub-menu is open, and closes the menu a little later.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "controls/lx/lx_popup_menu.h"
#include "platform/controls/application.h"
#include "platform/controls/forms.h"
#include "platform/controls/timer.h"
#include "platform/graphics/bitmap.h"

namespace {

std::unique_ptr<TBitmap> MakePicture(TColor fill, int shape)
{
    auto b = std::make_unique<TBitmap>();
    b->SetSize(16, 16);
    TCanvas* c = b->Canvas();
    c->Brush()->SetColor(clFuchsia);
    c->FillRect(Rect(0, 0, 16, 16));
    c->Brush()->SetColor(fill);
    c->Pen()->SetColor(clBlack);
    switch (shape) {
        case 0:
            c->Ellipse(1, 1, 15, 15);
            break;
        case 1:
            c->Rectangle(2, 2, 14, 14);
            break;
        default:
            c->Polygon({Point(1, 14), Point(8, 1), Point(15, 14)});
            break;
    }
    return b;
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    TForm* form = nullptr;
    Application()->Initialize();
    Application()->SetTitle("Kasomat");
    Application()->CreateForm(form);
    form->SetCaption("Nabídka s obrázky");
    form->SetBounds(80, 60, 520, 360);

    auto* menu = new TLxPopupMenu(form);
    menu->SetStyle(msBtnRaised);
    menu->SetShowCheckMarks(false);
    menu->SetLeftMargin(18);
    auto add = [&](TMenuItem* parent, const char* caption, const char* shortCut = "") {
        auto* item = new TMenuItem(form);
        item->SetCaption(caption);
        if (*shortCut)
            item->SetShortCut(TextToShortCut(shortCut));
        parent->Add(item);
        return item;
    };
    add(menu->Items(), "&Otevřít", "Ctrl+O");
    TMenuItem* save = add(menu->Items(), "&Uložit", "Ctrl+S");
    save->SetChecked(true);
    add(menu->Items(), "-");
    TMenuItem* exportItem = add(menu->Items(), "&Export");
    add(exportItem, "Do &HTML");
    add(exportItem, "Jako &text");
    add(exportItem, "-");
    add(exportItem, "&Nastavení exportu");
    add(menu->Items(), "&Tisk", "Ctrl+P")->SetEnabled(false);
    add(menu->Items(), "-");
    add(menu->Items(), "&Konec");

    std::vector<std::unique_ptr<TBitmap>> pictures;
    pictures.push_back(MakePicture(clYellow, 0));
    pictures.push_back(MakePicture(clLime, 1));
    pictures.push_back(MakePicture(clAqua, 2));
    menu->OnGetItemParams = [&](TObject*, TMenuItem* item, UINT, TFont*, TColor&, TGraphic*& graphic, int&) {
        // Every item gets a picture; the separators must not show it.
        graphic = pictures[static_cast<size_t>(item->MenuIndex()) % pictures.size()].get();
    };

    int ticks = 0;
    HWND list = nullptr;
    TTimer driver(nullptr);
    driver.SetInterval(250);
    driver.SetOnTimer([&](TObject*) {
        ++ticks;
        if (ticks == 2) {
            TPoint p = form->ClientToScreen(Point(30, 20));
            menu->Popup(p.X, p.Y); // returns when the menu closes
            return;
        }
        list = LxPopupListWindow();
        // Keys reach the open menu through the thread's queue: down to "Export", then into its sub-menu.
        if (ticks >= 3 && ticks <= 5)
            PostMessageW(list, WM_KEYDOWN, VK_DOWN, 0);
        else if (ticks == 6)
            PostMessageW(list, WM_KEYDOWN, VK_RIGHT, 0);
        else if (ticks == 7)
            PostMessageW(list, WM_KEYDOWN, VK_DOWN, 0);
        else if (ticks == 10) {
            if (const char* file = std::getenv("KASOMAT_READY_FILE"))
                if (FILE* f = std::fopen(file, "w"))
                    std::fclose(f);
        } else if (ticks == 24) {
            EndMenu();
        }
    });
    Application()->Run();
    return 0;
}
