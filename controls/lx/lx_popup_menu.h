// TLxPopupMenu: a pop-up menu that draws its own items (button-like selection, pictures from an image list or
// per item, check marks in a pressed box, embossed disabled text, a margin strip), and TLxPopupList, the hidden
// window that owns these menus while they are open and hands their owner-draw messages to the right menu.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "platform/controls/imglist.h"
#include "platform/controls/menus.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/graphic.h"

// Form data makes the menu by class name: a source that includes this header links it.
extern const char kLxPopupMenuLinked;
[[gnu::used]] static const char* const kLxPopupMenuLink = &kLxPopupMenuLinked;

enum TLxMenuStyle { msStandard, msOwnerDraw, msBtnLowered, msBtnRaised };
DECLARE_ENUM_NAMES(TLxMenuStyle, "msStandard", "msOwnerDraw", "msBtnLowered", "msBtnRaised")

// State is the ODS_* bits of the item (0 while measuring). A handler may set the font, the fill colour (clNone:
// no fill), a picture and, for a bitmap, the number of cells side by side in it (2 to 5 draw one cell).
using TItemParamsEvent = TEvent<void(TObject* Sender, TMenuItem* Item, UINT State, TFont* Font, TColor& Color,
                                     TGraphic*& Graphic, int& NumGlyphs)>;
using TItemImageEvent = TEvent<void(TObject* Sender, TMenuItem* Item, int& ImageIndex)>;
using TDrawMenuItemEvent = TEvent<void(TObject* Sender, TMenuItem* Item, TRect Rect, UINT State)>;
using TMeasureMenuItemEvent = TEvent<void(TObject* Sender, TMenuItem* Item, int& Width, int& Height)>;
using TDrawMarginEvent = TEvent<void(TObject* Sender, TRect Rect)>;

// The cell of a multi-cell item picture: 1 disabled, else 3 checked, else 2 selected, else 0; a cell the
// picture does not have is 0.
int MenuPictureCell(UINT State, int NumGlyphs);

// One item of a menu as the menu-character search sees it.
struct TMenuCharEntry {
    std::string Caption;
    bool Enabled = true;
};
// The answer to WM_MENUCHAR: items whose access key is Key, or else whose caption starts with it (case
// ignored); the first enabled one after the highlighted item (else the first) is executed when it is the only
// enabled match and selected when there are more; a match that is disabled, with no enabled one, closes the
// menu. 0 when nothing matches.
LRESULT MenuCharAnswer(const std::vector<TMenuCharEntry>& Items, wchar_t Key, int Highlighted);

class TLxPopupMenu : public TPopupMenu {
    DECLARE_CLASS(TLxPopupMenu, TPopupMenu)
public:
    explicit TLxPopupMenu(TComponent* AOwner);
    ~TLxPopupMenu() override;

    TLxMenuStyle Style() const { return style_; }
    void SetStyle(TLxMenuStyle Value);
    bool ShowCheckMarks() const { return showCheckMarks_; }
    void SetShowCheckMarks(bool Value) { showCheckMarks_ = Value; }
    TCustomImageList* Images() const { return images_; }
    void SetImages(TCustomImageList* Value);
    int LeftMargin() const { return leftMargin_; }
    void SetLeftMargin(int Value) { leftMargin_ = std::max(Value, 0); }
    int MinTextOffset() const { return minTextOffset_; }
    void SetMinTextOffset(int Value) { minTextOffset_ = std::max(Value, 0); }
    TCursor Cursor() const { return cursor_; }
    void SetCursor(TCursor Value) { cursor_ = Value; }

    TItemParamsEvent OnGetItemParams;
    TItemImageEvent OnGetImageIndex;
    TDrawMenuItemEvent OnDrawItem;
    TMeasureMenuItemEvent OnMeasureItem;
    TDrawMarginEvent OnDrawMargin;

    // Owner drawing is on with a style other than msStandard or an image list that has images.
    bool IsOwnerDrawn() const;
    void Popup(int X, int Y) override;
    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void MenuChanged() override;
    static void Publish(TPublisher<TLxPopupMenu>& p);

    // The item an owner-draw message is about: by its item data, else by command, else by sub-menu handle.
    TMenuItem* FindOwnItem(ULONG_PTR ItemData, UINT ItemID) const;
    // Message handlers of the list window; false when the item is not this menu's.
    bool WMMeasureItem(MEASUREITEMSTRUCT& M);
    bool WMDrawItem(const DRAWITEMSTRUCT& D);
    // WM_MENUCHAR over the items of Menu; false when Menu is not this menu's.
    bool WMMenuChar(HMENU Menu, wchar_t Key, LRESULT& Result);

protected:
    virtual void DrawItem(TMenuItem* Item, TRect R, UINT State);
    virtual void DrawMargin(TRect R);
    virtual void SetOwnerDrawMenu(bool On);
    virtual void GetItemParams(TMenuItem* Item, UINT State, TFont* Font, TColor& Color, TGraphic*& Graphic,
                               int& NumGlyphs);
    virtual void GetImageIndex(TMenuItem* Item, int& ImageIndex);
    virtual void MeasureItem(TMenuItem* Item, int& Width, int& Height);

private:
    void ImagesChanged();
    void SetMenuFont(TCanvas* Canvas);
    void MarkOwnerDrawnLines(TMenuItem* Parent);
    bool IsTopLevel(const TMenuItem* Item) const { return Item->Parent() == Items(); }
    TMenuItem* ItemOfHandle(HMENU Menu) const;
    void Paint(TMenuItem* Item, TRect R, TGraphic* Graphic, int NumGlyphs, int ImageIndex, UINT State);

    TLxMenuStyle style_ = msStandard;
    bool showCheckMarks_ = true;
    TCustomImageList* images_ = nullptr;
    int leftMargin_ = 0;
    int minTextOffset_ = 0;
    TCursor cursor_ = crDefault;
    TCanvas canvas_;
    TChangeLink imageLink_;
    bool wasOwnerDrawn_ = false;
};

// The hidden window every TLxPopupMenu opens with: it exists while at least one such menu does.
HWND LxPopupListWindow();
