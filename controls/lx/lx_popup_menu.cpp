// TLxPopupMenu: owner-drawn pop-up menu items with pictures; TLxPopupList routes the menus' messages.
#include "controls/lx/lx_popup_menu.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "controls/lx/lx_button_paint.h"
#include "controls/lx/lx_graphics.h"
#include "platform/controls/application.h"
#include "platform/controls/extctrls.h"
#include "platform/controls/stdctrls.h"
#include "platform/controls/window_proc.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/icon.h"
#include "platform/rtl/strings.h"

IMPLEMENT_CLASS(TLxPopupMenu)

const char kLxPopupMenuLinked = 1;

// ---- The list window ---------------------------------------------------------------------------------------
namespace {

// TLxPopupList keeps every live TLxPopupMenu and one hidden utility window; Popup passes that
// window to TrackPopupMenu as owner, so the menu messages arrive at WndProc, which offers each one
// to the menus in turn until one claims it.
class TLxPopupList {
public:
    void Add(TLxPopupMenu* Menu) { menus_.push_back(Menu); }
    // Erases every copy of Menu; once the list is empty the window is freed, and a later Window()
    // after a new Add makes a fresh one.
    void Remove(TLxPopupMenu* Menu)
    {
        menus_.erase(std::remove(menus_.begin(), menus_.end(), Menu), menus_.end());
        if (menus_.empty() && window_) {
            DeallocateHWnd(window_);
            window_ = nullptr;
        }
    }
    // Made at the first pop-up, not with the first menu: a window costs Wine a hundred server requests, and a
    // form's pop-up menus are made with the form.
    HWND Window()
    {
        // While no menu is registered no window is made and nullptr is returned.
        if (!window_ && !menus_.empty())
            window_ = AllocateHWnd([this](TMessage& m) { WndProc(m); });
        return window_;
    }

private:
    void WndProc(TMessage& Message);
    HWND window_ = nullptr;
    std::vector<TLxPopupMenu*> menus_;
};

// A function-local static, made on first use and shared by every menu of the process.
TLxPopupList& PopupMenus()
{
    static TLxPopupList list;
    return list;
}

void TLxPopupList::WndProc(TMessage& Message)
{
    try {
        // The loop walks a copy so that a menu added to or removed from menus_ by a handler called
        // below does not disturb the iteration.
        std::vector<TLxPopupMenu*> menus = menus_;
        switch (Message.Msg) {
            // The first menu that recognises the item answers; Result 1 reports the message
            // handled, and the return skips DefaultUtilityHandler.
            case WM_MEASUREITEM: {
                auto& m = *reinterpret_cast<MEASUREITEMSTRUCT*>(Message.LParam);
                if (m.CtlType == ODT_MENU)
                    for (TLxPopupMenu* menu : menus)
                        if (menu->IsOwnerDrawn() && menu->WMMeasureItem(m)) {
                            Message.Result = 1;
                            return;
                        }
                break;
            }
            case WM_DRAWITEM: {
                auto& d = *reinterpret_cast<DRAWITEMSTRUCT*>(Message.LParam);
                if (d.CtlType == ODT_MENU)
                    for (TLxPopupMenu* menu : menus)
                        if (menu->IsOwnerDrawn() && menu->WMDrawItem(d)) {
                            Message.Result = 1;
                            return;
                        }
                break;
            }
            case WM_MENUCHAR: {
                // The low word of WParam is the typed character and LParam the menu's handle; the
                // menu that knows the handle fills Result itself.
                auto key = static_cast<wchar_t>(LOWORD(Message.WParam));
                for (TLxPopupMenu* menu : menus)
                    if (menu->IsOwnerDrawn() &&
                        menu->WMMenuChar(reinterpret_cast<HMENU>(Message.LParam), key, Message.Result))
                        return;
                break;
            }
            case WM_COMMAND:
                // The low word of WParam is the command id; the search stops at the first menu
                // whose DispatchCommand takes it.
                for (TLxPopupMenu* menu : menus)
                    if (menu->DispatchCommand(LOWORD(Message.WParam)))
                        return;
                break;
            case WM_INITMENUPOPUP:
                // WParam is the handle of the sub-menu about to open.
                for (TLxPopupMenu* menu : menus)
                    if (menu->DispatchPopup(reinterpret_cast<HMENU>(Message.WParam)))
                        return;
                break;
            case WM_MENUSELECT: {
                HMENU h = reinterpret_cast<HMENU>(Message.LParam);
                // Flags of 0xFFFF with a null menu mean the menu closed; for a sub-menu entry the
                // low word is a position, turned into the sub-menu's handle by GetSubMenu,
                // otherwise it is a command id.
                UINT flags = HIWORD(Message.WParam);
                TMenuItem* item = nullptr;
                TLxPopupMenu* owner = nullptr;
                if (h && flags != 0xFFFF)
                    for (TLxPopupMenu* menu : menus) {
                        if (flags & MF_POPUP) {
                            if (HMENU sub = GetSubMenu(h, LOWORD(Message.WParam)))
                                item = menu->FindItem(reinterpret_cast<UINT_PTR>(sub), fkHandle);
                        } else {
                            item = menu->FindItem(LOWORD(Message.WParam), fkCommand);
                        }
                        if (item) {
                            owner = menu;
                            break;
                        }
                    }
                // The hint shown is the item's long hint; the cursor is the owning menu's own, or
                // the arrow when that is crDefault; with no item found the hint is cleared.
                if (item) {
                    Application()->SetHint(GetLongHint(item->Hint()));
                    SetCursor(Screen()->Cursors(owner->Cursor() == crDefault ? crArrow : owner->Cursor()));
                } else {
                    Application()->SetHint("");
                }
                break;
            }
        }
    } catch (...) {
        // An exception from any handler goes to the application's handler, and the message is then
        // not passed on.
        Application()->HandleException(nullptr);
        return;
    }
    // Reached for every message no menu claimed, including the unhandled message types.
    DefaultUtilityHandler(window_, Message);
}

bool NewStyleSystem()
{
    // The low byte of GetVersion's low word is the major version; 4 or above counts as the new
    // style, e.g. 6 gives true.
    return LOBYTE(LOWORD(GetVersion())) >= 4;
}

int CheckGap()
{
    // Thirty per cent of the check mark's width, rounded: a width of 13 gives 3.9, so 4.
    return static_cast<int>(std::lround(LOWORD(GetMenuCheckMarkDimensions()) * 0.3));
}

TSize CheckSize()
{
    // GetMenuCheckMarkDimensions packs the width in the low word and the height in the high word.
    LONG d = GetMenuCheckMarkDimensions();
    return {LOWORD(d), HIWORD(d)};
}

// A picture's size in a menu: one cell of a multi-cell bitmap; an icon at the size of its own image.
TSize PictureSize(TGraphic* Graphic, int NumGlyphs)
{
    if (auto* icon = dynamic_cast<TIcon*>(Graphic)) {
        ICONINFO info{};
        // Starts at the system icon size; a colour bitmap replaces it, and with only a mask the
        // mask's stacked halves give height / 2, e.g. 32x64 gives 32x32.
        TSize s{GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON)};
        if (GetIconInfo(icon->Handle(), &info)) {
            BITMAP bm{};
            if (info.hbmColor && GetObjectW(info.hbmColor, sizeof bm, &bm))
                s = {bm.bmWidth, bm.bmHeight};
            else if (info.hbmMask && GetObjectW(info.hbmMask, sizeof bm, &bm))
                s = {bm.bmWidth, bm.bmHeight / 2};
            // GetIconInfo hands back bitmaps the caller must delete, whichever of them was
            // measured.
            if (info.hbmColor)
                DeleteObject(info.hbmColor);
            if (info.hbmMask)
                DeleteObject(info.hbmMask);
        }
        return s;
    }
    int w = Graphic->Width();
    // Only a bitmap of 2 to 5 cells is split: an 80-wide bitmap with 4 glyphs gives 20; any other
    // count keeps the full width.
    if (dynamic_cast<TBitmap*>(Graphic) && NumGlyphs >= 2 && NumGlyphs <= 5)
        w /= NumGlyphs;
    return {w, Graphic->Height()};
}

void FillWith(HDC DC, const TRect& R, TColor Color)
{
    // A temporary brush per call, deleted once the rectangle is filled.
    HBRUSH b = CreateSolidBrush(static_cast<COLORREF>(ColorToRGB(Color)));
    RECT r{R.Left, R.Top, R.Right, R.Bottom};
    FillRect(DC, &r, b);
    DeleteObject(b);
}

// A monochrome check mark or bullet of the system, laid in Color at (X, Y).
void DrawCheck(HDC DC, int X, int Y, bool Radio, TColor Color)
{
    TSize c = CheckSize();
    HDC mem = CreateCompatibleDC(DC);
    HBITMAP mono = CreateBitmap(c.cx, c.cy, 1, 1, nullptr);
    HGDIOBJ old = SelectObject(mem, mono);
    RECT r{0, 0, c.cx, c.cy};
    DrawFrameControl(mem, &r, DFC_MENU, Radio ? DFCS_MENUBULLET : DFCS_MENUCHECK);
    HBRUSH brush = CreateSolidBrush(static_cast<COLORREF>(ColorToRGB(Color)));
    HGDIOBJ oldBrush = SelectObject(DC, brush);
    // In a colour blit the monochrome source takes the DC's text and background colours, so black
    // and white keep it a plain mask; both are put back afterwards.
    COLORREF oldText = SetTextColor(DC, RGB(0, 0, 0));
    COLORREF oldBk = SetBkColor(DC, RGB(255, 255, 255));
    // Where the mask is black the brush goes, elsewhere the destination stays.
    BitBlt(DC, X, Y, c.cx, c.cy, mem, 0, 0, 0x00E20746);
    SetTextColor(DC, oldText);
    SetBkColor(DC, oldBk);
    SelectObject(DC, oldBrush);
    DeleteObject(brush);
    // The mask bitmap is selected out of the memory DC before it is deleted.
    SelectObject(mem, old);
    DeleteObject(mono);
    DeleteDC(mem);
}

// How far apart two colours look: the largest difference of one channel.
int ColourDistance(TColor A, TColor B)
{
    // ColorToRGB resolves system colours first; shifts 0, 8 and 16 pick the three channel bytes,
    // e.g. (200,10,10) against (180,40,10) gives 30.
    const int32_t a = ColorToRGB(A), b = ColorToRGB(B);
    int most = 0;
    for (int shift = 0; shift <= 16; shift += 8)
        most = std::max(most, std::abs(((a >> shift) & 0xFF) - ((b >> shift) & 0xFF)));
    return most;
}

// Of two colours the one that stands out more from Back: on a menu as light as the highlight colour (Wine's
// white menus) the shadow colour takes the highlight's part.
TColor StandingOut(TColor Back, TColor Preferred, TColor Other)
{
    // Preferred wins when it is at least 48 from Back or at least as far as Other; a white
    // highlight on a white menu has distance 0, so a darker shadow wins.
    return ColourDistance(Preferred, Back) >= 48 || ColourDistance(Preferred, Back) >= ColourDistance(Other, Back)
               ? Preferred
               : Other;
}

bool SameDeviceColor(HDC DC, TColor A, TColor B)
{
    // Compared after mapping to the device's nearest colours, so two colours that show alike on a
    // palette display count as equal.
    return GetNearestColor(DC, static_cast<COLORREF>(ColorToRGB(A))) ==
           GetNearestColor(DC, static_cast<COLORREF>(ColorToRGB(B)));
}

// A text's width with its tabs expanded, as the items draw it.
int ExpandedWidth(TCanvas* Canvas, const std::string& Text)
{
    TRect r = Rect(0, 0, 0, 0);
    // DT_CALCRECT only measures: the zero rectangle grows to the text's extent and nothing is
    // drawn.
    LxPaint::DrawTextUtf8(LxPaint::TextDC(Canvas), Text, r, DT_CALCRECT | DT_SINGLELINE | DT_EXPANDTABS | DT_NOPREFIX);
    return r.Width();
}

// The widest text of Part over the visible siblings of Item.
int WidestOverSiblings(TCanvas* Canvas, TMenuItem* Item, const std::function<std::string(TMenuItem*)>& Part)
{
    // An item without a parent is measured alone; otherwise only visible siblings count, so every
    // item of one menu shares the same column width.
    TMenuItem* parent = Item->Parent();
    if (!parent)
        return ExpandedWidth(Canvas, Part(Item));
    int w = 0;
    for (int i = 0; i < parent->Count(); ++i)
        if (parent->Items(i)->Visible())
            w = std::max(w, ExpandedWidth(Canvas, Part(parent->Items(i))));
    return w;
}

std::string CaptionPart(TMenuItem* Item)
{
    // The hotkey marker is stripped, and the two tabs add the gap before the shortcut column to
    // the measured width.
    return LxPaint::StripHotkey(Item->Caption()) + "\t\t";
}

std::string ShortCutPart(TMenuItem* Item)
{
    // The trailing space leaves a margin after the shortcut text.
    return ShortCutToText(Item->ShortCut()) + " ";
}

// Restores a DC and lets the canvas go however a drawing ends.
struct TDCScope {
    TCanvas& canvas;
    HDC dc;
    int saved;
    // SaveDC runs before the canvas takes the handle; the destructor detaches the canvas and then
    // restores the DC, undoing font, brush and clip changes such as the IntersectClipRect in
    // WMDrawItem.
    TDCScope(TCanvas& c, HDC d) : canvas(c), dc(d), saved(SaveDC(d)) { canvas.SetHandle(d); }
    ~TDCScope()
    {
        canvas.SetHandle(nullptr);
        RestoreDC(dc, saved);
    }
};

} // namespace

HWND LxPopupListWindow()
{
    // Makes the shared list window on the first call while a menu exists.
    return PopupMenus().Window();
}

int MenuPictureCell(UINT State, int NumGlyphs)
{
    // Cells run 0 normal, 1 disabled, 2 selected, 3 checked; disabled wins over checked, which
    // wins over selected, and a cell the bitmap lacks falls back to 0, e.g. checked with 3 glyphs
    // gives 0.
    int cell = (State & (ODS_DISABLED | ODS_GRAYED)) ? 1 : (State & ODS_CHECKED) ? 3 : (State & ODS_SELECTED) ? 2 : 0;
    return cell < NumGlyphs ? cell : 0;
}

LRESULT MenuCharAnswer(const std::vector<TMenuCharEntry>& Items, wchar_t Key, int Highlighted)
{
    // The key is compared as upper-case UTF-8 text.
    std::string key;
    AppendUtf8(key, static_cast<char32_t>(Key));
    key = AnsiUpperCase(key);
    auto firstLetter = [&](const std::string& caption) {
        std::u32string s = Utf8ToU32(LxPaint::StripHotkey(caption));
        if (s.empty())
            return false;
        std::string first;
        AppendUtf8(first, s[0]);
        return AnsiUpperCase(first) == key;
    };
    // Items whose accelerator is Key come first; only when there is none does the first letter of
    // a caption, hotkey marker stripped, count.
    std::vector<int> matches;
    for (int i = 0; i < static_cast<int>(Items.size()); ++i)
        if (IsAccel(Key, Items[static_cast<size_t>(i)].Caption))
            matches.push_back(i);
    if (matches.empty())
        for (int i = 0; i < static_cast<int>(Items.size()); ++i)
            if (firstLetter(Items[static_cast<size_t>(i)].Caption))
                matches.push_back(i);
    // No match answers 0, leaving the key to Windows' default handling.
    if (matches.empty())
        return 0;
    std::vector<int> enabled;
    for (int i : matches)
        if (Items[static_cast<size_t>(i)].Enabled)
            enabled.push_back(i);
    // Matches that are all disabled close the menu.
    if (enabled.empty())
        return MAKELRESULT(0, MNC_CLOSE);
    // The next enabled match after the highlighted position is chosen, wrapping to the first:
    // matches 1 and 4 with 1 highlighted give 4, and -1 gives the first.
    int chosen = enabled.front();
    for (int i : enabled)
        if (i > Highlighted) {
            chosen = i;
            break;
        }
    // The index goes in the low word; several matches select so repeated presses cycle, a single
    // one executes.
    return MAKELRESULT(chosen, enabled.size() > 1 ? MNC_SELECT : MNC_EXECUTE);
}

// ---- TLxPopupMenu ------------------------------------------------------------------------------------------
TLxPopupMenu::TLxPopupMenu(TComponent* AOwner) : TPopupMenu(AOwner)
{
    // Each menu registers in the shared list for its whole life; image-list changes reach
    // ImagesChanged through the link.
    PopupMenus().Add(this);
    imageLink_.OnChange = [this](TObject*) { ImagesChanged(); };
}

TLxPopupMenu::~TLxPopupMenu()
{
    // The link is unregistered before removal; removing the last menu frees the list window.
    if (images_)
        images_->UnRegisterChanges(&imageLink_);
    PopupMenus().Remove(this);
}

bool TLxPopupMenu::IsOwnerDrawn() const
{
    // Owner-drawn for any non-standard style, or for an image list holding at least one image.
    return style_ != msStandard || (images_ && images_->Count() > 0);
}

void TLxPopupMenu::SetStyle(TLxMenuStyle Value)
{
    if (style_ == Value)
        return;
    style_ = Value;
    SetOwnerDrawMenu(IsOwnerDrawn());
}

// FreeNotification lets Notification clear images_ when the list is destroyed; the menu is
// declared again only when the owner-drawn state changes.
void TLxPopupMenu::SetImages(TCustomImageList* Value)
{
    if (images_ == Value)
        return;
    bool was = IsOwnerDrawn();
    if (images_)
        images_->UnRegisterChanges(&imageLink_);
    images_ = Value;
    if (images_) {
        images_->RegisterChanges(&imageLink_);
        images_->FreeNotification(this);
    }
    if (IsOwnerDrawn() != was)
        SetOwnerDrawMenu(IsOwnerDrawn());
}

void TLxPopupMenu::ImagesChanged()
{
    // An image list gaining its first image or losing its last one flips the owner-drawn state.
    if (IsOwnerDrawn() != OwnerDraw())
        SetOwnerDrawMenu(IsOwnerDrawn());
}

void TLxPopupMenu::Notification(TComponent* AComponent, TOperation Operation)
{
    TPopupMenu::Notification(AComponent, Operation);
    // The freed list is dropped before the menu is declared again, so nothing reaches it
    // afterwards.
    if (Operation == opRemove && AComponent == images_) {
        images_ = nullptr;
        SetOwnerDrawMenu(IsOwnerDrawn());
    }
}

void TLxPopupMenu::Loaded()
{
    TPopupMenu::Loaded();
    // Setters run during streaming leave the owner-draw flag to this one call after loading.
    if (IsOwnerDrawn())
        SetOwnerDrawMenu(true);
}

void TLxPopupMenu::SetOwnerDrawMenu(bool On)
{
    // At design time the menu is never switched to owner drawing.
    if (ComponentState().Contains(csDesigning))
        return;
    // The menu is declared again to Windows with the flag on or off on every item, sub-menus included.
    if (OwnerDraw() != On)
        SetOwnerDraw(On);
    else
        MenuChanged();
}

// After the base rebuild, separators are marked again, but only once the menu has a handle.
void TLxPopupMenu::MenuChanged()
{
    TPopupMenu::MenuChanged();
    if (OwnerDraw() && handle_)
        MarkOwnerDrawnLines(Items());
}

void TLxPopupMenu::MarkOwnerDrawnLines(TMenuItem* Parent)
{
    // The root uses the menu's own handle, sub-items their own; positions count visible items
    // only, matching the items Windows holds.
    HMENU h = Parent == Items() ? handle_ : Parent->Handle();
    int pos = 0;
    for (int i = 0; i < Parent->Count(); ++i) {
        TMenuItem* item = Parent->Items(i);
        if (!item->Visible())
            continue;
        if (item->IsLine()) {
            // Separators are drawn here too, so they take the menu's height and look.
            MENUITEMINFOW mii{};
            mii.cbSize = sizeof mii;
            mii.fMask = MIIM_FTYPE | MIIM_DATA;
            mii.fType = MFT_SEPARATOR | MFT_OWNERDRAW;
            mii.dwItemData = reinterpret_cast<ULONG_PTR>(item);
            // TRUE addresses by position; the item pointer in the data lets FindOwnItem find the
            // separator later.
            SetMenuItemInfoW(h, static_cast<UINT>(pos), TRUE, &mii);
        } else if (item->Count() > 0) {
            MarkOwnerDrawnLines(item);
        }
        ++pos;
    }
}

void TLxPopupMenu::Popup(int X, int Y)
{
    // OnPopup runs first so that changes it makes to the items are in the menu declared next; an
    // empty menu is not shown.
    OnPopup(this);
    HMENU h = Handle();
    if (IsOwnerDrawn())
        SetOwnerDrawMenu(true);
    else
        MenuChanged();
    if (GetMenuItemCount(h) <= 0)
        return;
    // Indexed by Alignment() in the order left, right, centre.
    static const UINT align[] = {TPM_LEFTALIGN, TPM_RIGHTALIGN, TPM_CENTERALIGN};
    Application()->CancelHint();
    // The list window owns the tracking, so the menu's messages reach TLxPopupList::WndProc.
    TrackPopupMenu(h, align[Alignment()] | TPM_RIGHTBUTTON, X, Y, 0, LxPopupListWindow(), nullptr);
}

TMenuItem* TLxPopupMenu::FindOwnItem(ULONG_PTR ItemData, UINT ItemID) const
{
    // The item data names the item object; it counts only when the object is one of this menu's.
    std::function<TMenuItem*(TMenuItem*)> byData = [&](TMenuItem* parent) -> TMenuItem* {
        for (int i = 0; i < parent->Count(); ++i) {
            TMenuItem* item = parent->Items(i);
            if (reinterpret_cast<ULONG_PTR>(item) == ItemData)
                return item;
            if (TMenuItem* found = byData(item))
                return found;
        }
        return nullptr;
    };
    if (ItemData)
        if (TMenuItem* item = byData(Items()))
            return item;
    // Without matching data the item is looked up by command id, then as a sub-menu handle.
    if (TMenuItem* item = FindItem(ItemID, fkCommand))
        return item;
    return FindItem(ItemID, fkHandle);
}

TMenuItem* TLxPopupMenu::ItemOfHandle(HMENU Menu) const
{
    if (!Menu)
        return nullptr;
    // The root handle maps to the root item itself.
    if (handle_ == Menu)
        return Items();
    return FindItem(reinterpret_cast<UINT_PTR>(Menu), fkHandle);
}

bool TLxPopupMenu::WMMenuChar(HMENU Menu, wchar_t Key, LRESULT& Result)
{
    TMenuItem* parent = ItemOfHandle(Menu);
    // False for a menu that is not this one's, so the list asks the next menu.
    if (!parent)
        return false;
    std::vector<TMenuCharEntry> entries;
    int highlighted = -1;
    for (int i = 0; i < parent->Count(); ++i) {
        TMenuItem* item = parent->Items(i);
        if (!item->Visible())
            continue;
        // Only visible items get entries, so an entry's index is its position in the Windows menu;
        // separators get an empty caption and never match.
        int pos = static_cast<int>(entries.size());
        if (GetMenuState(Menu, static_cast<UINT>(pos), MF_BYPOSITION) & MF_HILITE)
            highlighted = pos;
        entries.push_back({item->IsLine() ? std::string() : item->Caption(), item->Enabled()});
    }
    Result = MenuCharAnswer(entries, Key, highlighted);
    return true;
}

void TLxPopupMenu::SetMenuFont(TCanvas* Canvas)
{
    TFont* f = Canvas->Font();
    NONCLIENTMETRICSW ncm{};
    ncm.cbSize = sizeof ncm;
    // The system's menu font when the non-client metrics can be read; bold for any weight from
    // FW_BOLD up, other styles dropped.
    if (NewStyleSystem() && SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof ncm, &ncm, 0)) {
        f->SetName(Utf16ToUtf8(ncm.lfMenuFont.lfFaceName));
        f->SetHeight(ncm.lfMenuFont.lfHeight);
        f->SetStyle(ncm.lfMenuFont.lfWeight >= FW_BOLD ? TFontStyles{fsBold} : TFontStyles{});
    } else {
        // Without the metrics a fixed face at size 8.
        f->SetName(NewStyleSystem() ? "MS Sans Serif" : "System");
        f->SetSize(8);
        f->SetStyle({});
    }
    f->SetColor(clMenuText);
}

void TLxPopupMenu::GetItemParams(TMenuItem* Item, UINT State, TFont* Font, TColor& Color, TGraphic*& Graphic,
                                 int& NumGlyphs)
{
    // The event may change the font, background colour, picture and glyph count; a separator never
    // keeps a picture.
    OnGetItemParams(this, Item, State, Font, Color, Graphic, NumGlyphs);
    if (Item->IsLine())
        Graphic = nullptr;
}

void TLxPopupMenu::GetImageIndex(TMenuItem* Item, int& ImageIndex)
{
    // The event is asked only with an image list and for a non-separator; otherwise the index
    // stays as given.
    if (images_ && !Item->IsLine())
        OnGetImageIndex(this, Item, ImageIndex);
}

void TLxPopupMenu::MeasureItem(TMenuItem* Item, int& Width, int& Height)
{
    // The event has the last word on the size, before the margin is added.
    OnMeasureItem(this, Item, Width, Height);
}

bool TLxPopupMenu::WMMeasureItem(MEASUREITEMSTRUCT& M)
{
    TMenuItem* item = FindOwnItem(M.itemData, M.itemID);
    if (!item)
        return false;
    HDC dc = GetDC(nullptr);
    // Declared before the scope, so the scope restores the DC before the screen DC is released.
    std::unique_ptr<HDC__, void (*)(HDC)> release(dc, [](HDC d) { ReleaseDC(nullptr, d); });
    TDCScope scope(canvas_, dc);
    TCanvas* c = &canvas_;
    SetMenuFont(c);
    if (item->Default())
        c->Font()->SetStyle(c->Font()->Style() + TFontStyles{fsBold});
    TColor color = c->Brush()->Color();
    TGraphic* graphic = nullptr;
    int numGlyphs = 1;
    GetItemParams(item, 0, c->Font(), color, graphic, numGlyphs);
    int imageIndex = -1;
    GetImageIndex(item, imageIndex);
    int gap = CheckGap();
    // The base height is the system's menu row height, 2 less on new-style systems.
    int h = GetSystemMetrics(SM_CYMENU) - (NewStyleSystem() ? 2 : 0);
    int w = 2 * gap;
    int textOffset = minTextOffset_;
    if (images_)
        textOffset = std::max(minTextOffset_, images_->Width() + 2);
    bool hasShortCut = item->ShortCut() != scNone;
    // With a shortcut the caption column is the widest among siblings, so shortcuts line up;
    // otherwise the item's own caption and a space.
    w += hasShortCut ? WidestOverSiblings(c, item, CaptionPart) : ExpandedWidth(c, CaptionPart(item));
    w += hasShortCut ? WidestOverSiblings(c, item, ShortCutPart) : ExpandedWidth(c, " ");
    // Room for the sub-menu arrow, as two tabs.
    if (item->Count() > 0)
        w += ExpandedWidth(c, "\t\t");
    if (showCheckMarks_)
        w += CheckSize().cx;
    if (item->IsLine()) {
        // A separator is half the text height, at least 9: a text height of 16 gives 9.
        h = std::max(c->TextHeight("-") / 2, 9);
    } else {
        h = std::max(h, c->TextHeight(item->Caption().empty() ? " " : item->Caption()));
        bool validIndex = images_ && imageIndex >= 0 && imageIndex < images_->Count();
        // With an image list the picture column is reserved even for an item without a valid
        // index; only a valid index raises the height, to image height + 4.
        if (images_) {
            w += std::max(images_->Width() + 2, textOffset);
            if (validIndex)
                h = std::max(h, images_->Height() + 4);
        } else if (graphic && !graphic->Empty()) {
            TSize s = PictureSize(graphic, numGlyphs);
            w += std::max(s.cx + 2, textOffset);
            h = std::max(h, s.cy + 4);
        } else if (textOffset > 0) {
            w += textOffset;
        }
    }
    MeasureItem(item, w, h);
    // Items of the root make room for the left margin band plus one pixel.
    if (IsTopLevel(item))
        w += leftMargin_ + 1;
    // Negative results from the event are clamped to 0.
    M.itemWidth = static_cast<UINT>(std::max(w, 0));
    M.itemHeight = static_cast<UINT>(std::max(h, 0));
    return true;
}

bool TLxPopupMenu::WMDrawItem(const DRAWITEMSTRUCT& D)
{
    TMenuItem* item = FindOwnItem(D.itemData, D.itemID);
    if (!item)
        return false;
    TDCScope scope(canvas_, D.hDC);
    TCanvas* c = &canvas_;
    TRect r = Rect(D.rcItem.left, D.rcItem.top, D.rcItem.right, D.rcItem.bottom);
    // The band is drawn only on a full redraw of a root item, from the top over the whole clip
    // height, so it covers the menu's full height.
    if (IsTopLevel(item) && leftMargin_ >= 1 && (D.itemAction & ODA_DRAWENTIRE)) {
        RECT clip{};
        GetClipBox(D.hDC, &clip);
        DrawMargin(Rect(0, 0, leftMargin_, clip.bottom));
    }
    SetMenuFont(c);
    c->Font()->SetColor(clMenuText);
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(clMenu);
    if (D.itemState & ODS_DEFAULT)
        c->Font()->SetStyle(c->Font()->Style() + TFontStyles{fsBold});
    // The selected item takes the system's selection colours in every style: a button style's frame alone is
    // lost where the menu is as light as the highlight colour.
    if (D.itemState & ODS_SELECTED) {
        c->Brush()->SetColor(clHighlight);
        c->Font()->SetColor(clHighlightText);
    }
    if (IsTopLevel(item))
        r.Left += leftMargin_ + 1;
    // Painting is clipped to the item; the scope's RestoreDC lifts the clip afterwards.
    IntersectClipRect(c->Handle(), r.Left, r.Top, r.Right, r.Bottom);
    DrawItem(item, r, D.itemState);
    return true;
}

void TLxPopupMenu::DrawItem(TMenuItem* Item, TRect R, UINT State)
{
    TCanvas* c = &canvas_;
    // The brush colour set in WMDrawItem is the event's default; clNone skips the background fill.
    TColor color = c->Brush()->Color();
    TGraphic* graphic = nullptr;
    int numGlyphs = 1;
    GetItemParams(Item, State, c->Font(), color, graphic, numGlyphs);
    if (color != clNone) {
        c->Brush()->SetStyle(bsSolid);
        c->Brush()->SetColor(color);
        c->FillRect(R);
    }
    // OnDrawItem replaces all painting but the background fill.
    if (OnDrawItem.Assigned()) {
        OnDrawItem(this, Item, R, State);
        return;
    }
    int imageIndex = -1;
    GetImageIndex(Item, imageIndex);
    Paint(Item, R, graphic, numGlyphs, imageIndex, State);
}

void TLxPopupMenu::DrawMargin(TRect R)
{
    // OnDrawMargin replaces the whole default band.
    if (OnDrawMargin.Assigned()) {
        OnDrawMargin(this, R);
        return;
    }
    TCanvas* c = &canvas_;
    TRect band = R;
    if (NewStyleSystem())
        band.Right -= 3;
    ::GradientFillRect(c, band, clBlue, static_cast<TColor>(RGB(0, 0, 255 / 4)), fdTopToBottom, 32);
    if (NewStyleSystem()) {
        FillWith(c->Handle(), Rect(R.Right - 2, R.Top, R.Right - 1, R.Bottom), clBtnShadow);
        FillWith(c->Handle(), Rect(R.Right - 1, R.Top, R.Right, R.Bottom), clBtnHighlight);
    }
}

void TLxPopupMenu::Paint(TMenuItem* Item, TRect R, TGraphic* Graphic, int NumGlyphs, int ImageIndex, UINT State)
{
    TCanvas* c = &canvas_;
    HDC dc = c->Handle();
    bool selected = State & ODS_SELECTED;
    bool disabled = State & (ODS_DISABLED | ODS_GRAYED);
    bool checked = State & ODS_CHECKED;
    bool buttonStyle = style_ == msBtnLowered || style_ == msBtnRaised;
    // A checked item in a button style without check marks shows a pressed box around its picture
    // in place of a mark.
    bool pressedBox = checked && !showCheckMarks_ && buttonStyle;
    // A selected item lies on the highlight colour whatever the style (see WMDrawItem).
    TColor shadow = selected ? clGrayText : clBtnShadow;
    // The offset highlight copy of disabled text is drawn only on new-style systems and, when
    // selected, only where grey text and highlight show alike.
    bool highlightPass = NewStyleSystem() && (!selected || SameDeviceColor(dc, clGrayText, clHighlight));
    // The pressed box's light colour: the highlight, or the shadow where the highlight does not show on the menu.
    TColor boxLight = StandingOut(clMenu, clBtnHighlight, clBtnShadow);
    int gap = CheckGap();
    TSize check = showCheckMarks_ ? CheckSize() : TSize{2, 0};
    // The text starts after the check column: with a gap of 4 and a 13-wide mark, x is 21; without
    // check marks the column is 2 wide.
    int x = 2 * gap + check.cx;
    if (selected && buttonStyle) {
        if (style_ == msBtnLowered)
            Frame3D(c, R, clBtnShadow, clBtnHighlight, 1);
        else
            Frame3D(c, R, clBtnHighlight, clBtnShadow, 1);
    }
    if (checked && showCheckMarks_)
        DrawCheck(dc, R.Left + (x - check.cx) / 2, (R.Top + R.Bottom - check.cy) / 2, Item->RadioItem(),
                  c->Font()->Color());
    int t = minTextOffset_;
    if (images_)
        t = std::max(t, images_->Width() + 2);
    bool hasPicture = Graphic && !Graphic->Empty();
    // Without check marks the picture column moves left to the gap when there is a picture or a
    // text offset.
    if (!showCheckMarks_ && (hasPicture || t > 0))
        x = gap;

    auto paintPressedBox = [&](TRect box) {
        // The box is inset one pixel top and bottom; selected it is plain menu colour, otherwise a
        // two-colour pattern of menu and boxLight, framed sunken.
        if (!pressedBox)
            return;
        box.Top += 1;
        box.Bottom -= 1;
        if (selected) {
            FillWith(dc, box, clMenu);
        } else {
            std::unique_ptr<TBitmap> pattern(CreateTwoColorsBrush(clMenu, boxLight));
            HBRUSH b = CreatePatternBrush(pattern->Handle());
            RECT r{box.Left, box.Top, box.Right, box.Bottom};
            FillRect(dc, &r, b);
            DeleteObject(b);
        }
        Frame3D(c, box, shadow, selected ? clBtnHighlight : boxLight, 1);
    };
    // The disabled-picture colours follow the selection alone, whatever the style.
    TColor pictureShadow = selected ? clGrayText : clBtnShadow;
    bool pictureHighlight = NewStyleSystem() && (!selected || SameDeviceColor(dc, clGrayText, clHighlight));

    // An image list with a valid index takes precedence over the item's Graphic.
    if (images_ && ImageIndex >= 0 && ImageIndex < images_->Count()) {
        int w = std::max(images_->Width() + 2, t);
        paintPressedBox(Bounds(R.Left + x - 1, R.Top, w + 2, R.Height()));
        // The image is centred in its column of width w and vertically in the item.
        int ix = R.Left + x + (w - images_->Width()) / 2, iy = (R.Top + R.Bottom - images_->Height()) / 2;
        if (disabled)
            ImageListDrawDisabled(images_, c, ix, iy, ImageIndex, clBtnHighlight, pictureShadow, pictureHighlight);
        else
            ImageList_Draw(images_->Handle(), ImageIndex, dc, ix, iy, ILD_NORMAL);
        x += w + gap;
    } else if (hasPicture && !Item->IsLine()) {
        TSize s = PictureSize(Graphic, NumGlyphs);
        int w = std::max(s.cx + 2, t);
        paintPressedBox(Bounds(R.Left + x - 1, R.Top, w + 2, R.Height()));
        int px = R.Left + x + (w - s.cx) / 2, py = (R.Top + R.Bottom - s.cy) / 2;
        if (auto* bitmap = dynamic_cast<TBitmap*>(Graphic)) {
            TColor key = bitmap->TransparentColor();
            // A multi-cell bitmap shows the cell for the state, so its disabled look comes from
            // the cell, not from embossing.
            if (NumGlyphs >= 2 && NumGlyphs <= 5) {
                TBitmap part;
                AssignBitmapCell(bitmap, &part, NumGlyphs, 1, MenuPictureCell(State, NumGlyphs));
                DrawBitmapTransparent(c, px, py, &part, key);
            } else if (disabled) {
                // A disabled single-cell bitmap is laid on white, then embossed in menu colours
                // and drawn with the menu colour transparent.
                auto white = LxPaint::OnWhite(bitmap, key);
                std::unique_ptr<TBitmap> embossed(CreateDisabledBitmapEx(white.get(), clBlack, clMenu, clBtnHighlight,
                                                                         pictureShadow, pictureHighlight));
                DrawBitmapTransparent(c, px, py, embossed.get(), clMenu);
            } else if (bitmap->Monochrome() && !pressedBox) {
                // A monochrome bitmap is copied straight unless a pressed box lies under it, where
                // transparency keeps the box visible.
                BitBlt(dc, px, py, s.cx, s.cy, bitmap->Canvas()->Handle(), 0, 0, SRCCOPY);
            } else {
                DrawBitmapTransparent(c, px, py, bitmap, key);
            }
        } else if (auto* icon = dynamic_cast<TIcon*>(Graphic)) {
            DrawIconEx(dc, px, py, icon->Handle(), s.cx, s.cy, 0, nullptr, DI_NORMAL);
        } else {
            c->Draw(px, py, Graphic);
        }
        x += w + gap;
    } else if (t > 0) {
        TRect box = Bounds(R.Left + x - 1, R.Top, t + 2, R.Height());
        if (pressedBox) {
            paintPressedBox(box);
            TSize mark = CheckSize();
            DrawCheck(dc, box.Left + 2 + (t - mark.cx) / 2, (R.Top + R.Bottom - mark.cy) / 2 + 1, Item->RadioItem(),
                      c->Font()->Color());
        }
        x += t + gap;
    }

    if (Item->IsLine()) {
        // New-style systems draw an etched pair of one-pixel lines; older ones one dark line two
        // pixels high.
        int y = (R.Top + R.Bottom) / 2 - 1;
        if (NewStyleSystem()) {
            FillWith(dc, Rect(R.Left, y, R.Right, y + 1), clBtnShadow);
            FillWith(dc, Rect(R.Left, y + 1, R.Right, y + 2), clBtnHighlight);
        } else {
            FillWith(dc, Rect(R.Left, y + 1, R.Right, y + 3), clMenuText);
        }
        return;
    }

    SetBkMode(dc, TRANSPARENT);
    // The text is centred vertically on the height of "Ay".
    int y = (R.Top + R.Bottom - c->TextHeight("Ay")) / 2;
    UINT flags = DT_SINGLELINE | DT_EXPANDTABS;
    // Only items without a sub-menu draw a shortcut, placed at the widest sibling caption, tabs
    // included.
    bool shortCut = Item->ShortCut() != scNone && Item->Count() == 0;
    int s = shortCut ? WidestOverSiblings(c, Item, CaptionPart) : 0;
    auto text = [&](int dx, int dy, TColor color) {
        SetTextColor(dc, static_cast<COLORREF>(ColorToRGB(color)));
        TRect tr = Rect(R.Left + x + dx, y + dy, R.Right, R.Bottom);
        // Without DT_NOPREFIX the hotkey marker shows as an underline.
        LxPaint::DrawTextUtf8(dc, Item->Caption(), tr, flags);
        if (shortCut) {
            TRect sr = Rect(R.Left + x + s + dx, y + dy, R.Right, R.Bottom);
            LxPaint::DrawTextUtf8(dc, ShortCutToText(Item->ShortCut()), sr, flags);
        }
    };
    // Disabled text is drawn once in the highlight colour offset by one pixel, then in the shadow
    // colour on top.
    if (disabled) {
        if (highlightPass)
            text(1, 1, clBtnHighlight);
        text(0, 0, shadow);
    } else {
        text(0, 0, c->Font()->Color());
    }
}

void TLxPopupMenu::Publish(TPublisher<TLxPopupMenu>& p)
{
    // The last argument of each entry is the value streaming treats as the default.
    p.Enum("Style", &TLxPopupMenu::Style, &TLxPopupMenu::SetStyle, msStandard);
    p.Boolean("ShowCheckMarks", &TLxPopupMenu::ShowCheckMarks, &TLxPopupMenu::SetShowCheckMarks, true);
    p.Component("Images", &TLxPopupMenu::Images, &TLxPopupMenu::SetImages);
    p.Integer("LeftMargin", &TLxPopupMenu::LeftMargin, &TLxPopupMenu::SetLeftMargin, 0);
    p.Integer("MinTextOffset", &TLxPopupMenu::MinTextOffset, &TLxPopupMenu::SetMinTextOffset, 0);
    p.Integer("Cursor", &TLxPopupMenu::Cursor, &TLxPopupMenu::SetCursor, crDefault);
    p.Event("OnGetItemParams", &TLxPopupMenu::OnGetItemParams);
    p.Event("OnGetImageIndex", &TLxPopupMenu::OnGetImageIndex);
    p.Event("OnDrawItem", &TLxPopupMenu::OnDrawItem);
    p.Event("OnMeasureItem", &TLxPopupMenu::OnMeasureItem);
    p.Event("OnDrawMargin", &TLxPopupMenu::OnDrawMargin);
}
