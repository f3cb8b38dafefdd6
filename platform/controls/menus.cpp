// Menus: menu items, the main menu of a form, pop-up menus, and shortcut values and texts.
#include "platform/controls/menus.h"

#include "platform/controls/application.h"
#include "platform/controls/forms.h"
#include "platform/rtl/scope_guard.h"
#include "platform/rtl/strings.h"

#include <algorithm>
#include <cctype>

IMPLEMENT_CLASS(TMenuItem)
IMPLEMENT_CLASS(TMenu)
IMPLEMENT_CLASS(TMainMenu)
IMPLEMENT_CLASS(TPopupMenu)

DECLARE_ENUM_NAMES(TPopupAlignment, "paLeft", "paRight", "paCenter")

// ---- Shortcuts ---------------------------------------------------------------------------------------------
namespace {

// One table serves both directions: key to name in KeyToText and name to key in TextToKey.
struct KeyName {
    WORD key;
    const char* name;
};
const KeyName kKeyNames[] = {
    {VK_BACK, "BkSp"},  {VK_TAB, "Tab"},     {VK_ESCAPE, "Esc"}, {VK_RETURN, "Enter"}, {VK_SPACE, "Space"},
    {VK_PRIOR, "PgUp"}, {VK_NEXT, "PgDn"},   {VK_END, "End"},    {VK_HOME, "Home"},    {VK_LEFT, "Left"},
    {VK_UP, "Up"},      {VK_RIGHT, "Right"}, {VK_DOWN, "Down"},  {VK_INSERT, "Ins"},   {VK_DELETE, "Del"},
};

// Digits and letters are their own names, and F1 to F24 become "F1" to "F24". Keys with no name
// give an empty string, which makes ShortCutToText return empty.
std::string KeyToText(WORD key)
{
    if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z'))
        return std::string(1, static_cast<char>(key));
    if (key >= VK_F1 && key <= VK_F24)
        return "F" + std::to_string(key - VK_F1 + 1);
    for (const auto& k : kKeyNames)
        if (k.key == key)
            return k.name;
    return {};
}

bool SameText(const std::string& a, const std::string& b)
{
    // Compares byte by byte, ignoring case through std::tolower, so lengths must match exactly.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

WORD TextToKey(const std::string& text)
{
    if (text.size() == 1) {
        // A single character is upper-cased first, so "s" and "S" both give 'S', and "F" alone is
        // the letter F.
        char c = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'))
            return static_cast<WORD>(c);
    }
    if (text.size() >= 2 && (text[0] == 'F' || text[0] == 'f')) {
        int n = 0;
        bool digits = true;
        for (size_t i = 1; i < text.size(); ++i) {
            if (!std::isdigit(static_cast<unsigned char>(text[i])))
                digits = false;
            else
                n = n * 10 + (text[i] - '0');
        }
        // "f12" gives VK_F12. "F0", "F25" and "F1x" fall through to the name table and give 0.
        if (digits && n >= 1 && n <= 24)
            return static_cast<WORD>(VK_F1 + n - 1);
    }
    for (const auto& k : kKeyNames)
        if (SameText(text, k.name))
            return k.key;
    return 0;
}

// Command numbers for WM_COMMAND, below the system commands.
std::vector<bool>& UsedCommands()
{
    // One flag per command number, shared by every menu item in the process. Number 0 is never
    // handed out, so FreeCommand can treat 0 as no command.
    static std::vector<bool> used(0xF000, false);
    return used;
}

WORD AllocateCommand()
{
    auto& used = UsedCommands();
    // First-fit allocation, so freed numbers are reused. It throws once all numbers from 1 to
    // 0xEFFF are taken.
    for (size_t i = 1; i < used.size(); ++i)
        if (!used[i]) {
            used[i] = true;
            return static_cast<WORD>(i);
        }
    throw EMenuError("Too many menu items");
}

void FreeCommand(WORD c)
{
    if (c)
        UsedCommands()[c] = false;
}

// '&' marks a hotkey and is dropped; "&&" stands for one '&'. For example, "Save &As && Close"
// gives "Save As & Close".
std::string StripHotkey(const std::string& s)
{
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '&') {
            if (i + 1 < s.size() && s[i + 1] == '&') {
                out += '&';
                ++i;
            }
            continue;
        }
        out += s[i];
    }
    return out;
}

} // namespace

TShortCut ShortCut(WORD Key, TShiftState Shift)
{
    // Only keys that fit in the low byte can be shortcuts. Modifiers are ORed in above that byte.
    if (Key & 0xFF00)
        return 0;
    TShortCut s = Key;
    if (Shift.Contains(ssShift))
        s |= scShift;
    if (Shift.Contains(ssCtrl))
        s |= scCtrl;
    if (Shift.Contains(ssAlt))
        s |= scAlt;
    return s;
}

void ShortCutToKey(TShortCut ShortCut, WORD& Key, TShiftState& Shift)
{
    // The key is the low byte, and each modifier bit becomes its shift state.
    Key = ShortCut & 0xFF;
    Shift = {};
    if (ShortCut & scShift)
        Shift.Include(ssShift);
    if (ShortCut & scCtrl)
        Shift.Include(ssCtrl);
    if (ShortCut & scAlt)
        Shift.Include(ssAlt);
}

std::string ShortCutToText(TShortCut ShortCut)
{
    // A key with no name gives an empty text even when modifiers are set. The modifiers always
    // appear in the order Shift, Ctrl, Alt, so Ctrl+Shift+S gives "Shift+Ctrl+S".
    std::string name = KeyToText(ShortCut & 0xFF);
    if (name.empty())
        return {};
    std::string s;
    if (ShortCut & scShift)
        s += "Shift+";
    if (ShortCut & scCtrl)
        s += "Ctrl+";
    if (ShortCut & scAlt)
        s += "Alt+";
    return s + name;
}

TShortCut TextToShortCut(const std::string& Text)
{
    TShortCut mods = 0;
    std::string rest = Text;
    for (;;) {
        auto plus = rest.find('+');
        // Every part before the last '+' must be a modifier name, ignoring case; any other word
        // gives scNone. A '+' at the very end stops the split, so the whole remaining text is
        // looked up as the key. For example, "ctrl+shift+f2" gives VK_F2 with Ctrl and Shift.
        if (plus == std::string::npos || plus == rest.size() - 1)
            break;
        std::string part = rest.substr(0, plus);
        if (SameText(part, "Shift"))
            mods |= scShift;
        else if (SameText(part, "Ctrl"))
            mods |= scCtrl;
        else if (SameText(part, "Alt"))
            mods |= scAlt;
        else
            return scNone;
        rest = rest.substr(plus + 1);
    }
    WORD key = TextToKey(rest);
    return key ? static_cast<TShortCut>(key | mods) : scNone;
}

// ---- TMenuItem ---------------------------------------------------------------------------------------------
TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner), command_(AllocateCommand()) {}

TMenuItem::~TMenuItem()
{
    Destroying();
    // The item leaves its parent first, which also removes it from the parent's native menu.
    if (parent_)
        parent_->Remove(this);
    while (!items_.empty()) {
        TMenuItem* child = items_.back();
        items_.pop_back();
        // Clearing parent_ keeps the child's destructor from calling Remove on this item while it
        // is being destroyed.
        child->parent_ = nullptr;
        delete child;
    }
    if (handle_)
        DestroyMenu(handle_);
    // The command number goes back to the shared pool only once the native menu is gone.
    FreeCommand(command_);
}

TMenu* TMenuItem::GetParentMenu() const
{
    const TMenuItem* i = this;
    while (i->parent_)
        i = i->parent_;
    // Returns the menu_ of the topmost item, which TMenu sets on its root item.
    return i->menu_;
}

TComponent* TMenuItem::GetParentComponent() const
{
    // Top-level items report the owning menu itself, not the hidden root item.
    if (parent_ && parent_->menu_)
        return parent_->menu_;
    return parent_;
}

void TMenuItem::SetParentComponent(TComponent* Value)
{
    if (parent_)
        parent_->Remove(this);
    // A menu takes the item at the end of its top level, and an item takes it as its last child.
    // Any other component only detaches it.
    if (auto* menu = dynamic_cast<TMenu*>(Value))
        menu->Items()->Add(this);
    else if (auto* item = dynamic_cast<TMenuItem*>(Value))
        item->Add(this);
}

void TMenuItem::GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root)
{
    for (TMenuItem* i : items_)
        Proc(i);
}

void TMenuItem::Changed()
{
    // Every property setter ends here. Each change rebuilds the whole native menu through
    // MenuChanged, but only for an item attached to a menu.
    if (TMenu* m = GetParentMenu())
        m->MenuChanged();
}

void TMenuItem::SetCaption(const std::string& Value)
{
    if (caption_ == Value)
        return;
    caption_ = Value;
    Changed();
}

void TMenuItem::TurnSiblingsOff()
{
    if (!parent_)
        return;
    // A radio group is the siblings under the same parent with RadioItem set and the same
    // GroupIndex. Their flags are cleared directly, and the caller calls Changed once.
    for (TMenuItem* i : parent_->items_)
        if (i != this && i->radioItem_ && i->groupIndex_ == groupIndex_)
            i->checked_ = false;
}

void TMenuItem::SetChecked(bool Value)
{
    if (checked_ == Value)
        return;
    checked_ = Value;
    if (Value && radioItem_)
        TurnSiblingsOff();
    Changed();
}

void TMenuItem::SetRadioItem(bool Value)
{
    if (radioItem_ == Value)
        return;
    radioItem_ = Value;
    // Turning a checked item into a radio item, or moving one to another group, unchecks the
    // others in that group.
    if (Value && checked_)
        TurnSiblingsOff();
    Changed();
}

void TMenuItem::SetGroupIndex(int Value)
{
    if (groupIndex_ == Value)
        return;
    groupIndex_ = Value;
    if (radioItem_ && checked_)
        TurnSiblingsOff();
    Changed();
}

void TMenuItem::SetEnabled(bool Value)
{
    if (enabled_ == Value)
        return;
    enabled_ = Value;
    Changed();
}

void TMenuItem::SetVisible(bool Value)
{
    if (visible_ == Value)
        return;
    visible_ = Value;
    Changed();
}

void TMenuItem::SetShortCut(TShortCut Value)
{
    if (shortCut_ == Value)
        return;
    shortCut_ = Value;
    Changed();
}

void TMenuItem::SetDefault(bool Value)
{
    if (default_ == Value)
        return;
    // At most one default per level. All siblings, this one included, are cleared before the new
    // value is set.
    if (Value && parent_)
        for (TMenuItem* i : parent_->items_)
            i->default_ = false;
    default_ = Value;
    Changed();
}

void TMenuItem::SetImageIndex(int Value)
{
    if (imageIndex_ == Value)
        return;
    imageIndex_ = Value;
    Changed();
}

void TMenuItem::Add(TMenuItem* Item)
{
    Insert(Count(), Item);
}

void TMenuItem::Insert(int Index, TMenuItem* Item)
{
    if (!Item)
        return;
    // An item can have only one parent. Index may equal Count, which appends. A null item is
    // ignored.
    if (Item->parent_)
        throw EMenuError("Menu inserted twice");
    if (Index < 0 || Index > Count())
        throw EMenuError("Menu index out of range");
    items_.insert(items_.begin() + Index, Item);
    Item->parent_ = this;
    Changed();
}

void TMenuItem::Delete(int Index)
{
    if (Index < 0 || Index >= Count())
        throw EMenuError("Menu index out of range");
    TMenuItem* item = items_[static_cast<size_t>(Index)];
    items_.erase(items_.begin() + Index);
    // The item is detached, not destroyed, and the caller becomes its owner. Its entry is removed
    // by command number from this item's native menu.
    item->parent_ = nullptr;
    if (handle_)
        RemoveMenu(handle_, item->command_, MF_BYCOMMAND);
    Changed();
}

void TMenuItem::Remove(TMenuItem* Item)
{
    int i = IndexOf(Item);
    if (i < 0)
        throw EMenuError("Menu item not found");
    Delete(i);
}

void TMenuItem::Clear()
{
    // The loop ends because each child's destructor erases it from items_.
    while (!items_.empty()) {
        TMenuItem* child = items_.back();
        delete child; // removes itself
    }
}

int TMenuItem::IndexOf(const TMenuItem* Item) const
{
    auto it = std::find(items_.begin(), items_.end(), Item);
    return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

TMenuItem* TMenuItem::Find(const std::string& ACaption) const
{
    // Only direct children are searched. Hotkey markers and case are ignored, and the first match
    // wins, so "File" finds "&File".
    std::string want = StripHotkey(ACaption);
    for (TMenuItem* i : items_)
        if (SameText(StripHotkey(i->caption_), want))
            return i;
    return nullptr;
}

HMENU TMenuItem::Handle()
{
    if (!handle_) {
        // The root item of a menu shares the menu's handle. Other items create a popup menu on
        // first use and fill it.
        if (menu_)
            return menu_->Handle();
        handle_ = CreatePopupMenu();
        RebuildHandle();
    }
    return handle_;
}

void TMenuItem::RebuildHandle()
{
    HMENU h = menu_ ? menu_->handle_ : handle_;
    if (!h)
        return;
    // RemoveMenu leaves submenu handles alive, so the child items keep and reuse their own
    // handles.
    while (GetMenuItemCount(h) > 0)
        RemoveMenu(h, 0, MF_BYPOSITION);
    TMenu* m = GetParentMenu();
    bool od = m && m->OwnerDraw();
    for (TMenuItem* i : items_) {
        if (!i->visible_)
            continue;
        // A submenu is built before its item is appended, so the item's hSubMenu already holds a
        // filled menu. Hidden items, and everything under them, are left out.
        if (!i->items_.empty()) {
            if (!i->handle_)
                i->handle_ = CreatePopupMenu();
            i->RebuildHandle();
        }
        i->AppendTo(h, od);
    }
}

void TMenuItem::AppendTo(HMENU Menu, bool OwnerDraw)
{
    std::wstring text = Utf8ToUtf16(caption_);
    // The key's column begins where the widest caption ends (Wine leaves no gap there): blanks keep the two apart.
    const wchar_t* const shortCutGap = L"   \t";
    // Only items inside a submenu, or on a popup menu's top level, show their shortcut. Items on
    // the main menu bar never do. The tab starts the shortcut column.
    if (shortCut_ && parent_ && !parent_->menu_)
        text += shortCutGap + Utf8ToUtf16(ShortCutToText(shortCut_));
    else if (shortCut_ && parent_ && dynamic_cast<TPopupMenu*>(parent_->menu_))
        text += shortCutGap + Utf8ToUtf16(ShortCutToText(shortCut_));
    MENUITEMINFOW mii{};
    mii.cbSize = sizeof mii;
    mii.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_STRING | MIIM_DATA | MIIM_SUBMENU;
    mii.fType = IsLine() ? MFT_SEPARATOR : MFT_STRING;
    if (radioItem_)
        mii.fType |= MFT_RADIOCHECK;
    if (OwnerDraw && !IsLine())
        mii.fType |= MFT_OWNERDRAW;
    mii.fState =
        (checked_ ? MFS_CHECKED : 0) | (enabled_ ? 0 : MFS_DISABLED | MFS_GRAYED) | (default_ ? MFS_DEFAULT : 0);
    mii.wID = command_;
    mii.hSubMenu = items_.empty() ? nullptr : handle_;
    // Each native entry carries a pointer to its item.
    mii.dwItemData = reinterpret_cast<ULONG_PTR>(this);
    mii.dwTypeData = IsLine() ? nullptr : text.data();
    if (IsLine())
        mii.fMask &= ~MIIM_STRING;
    InsertMenuItemW(Menu, static_cast<UINT>(GetMenuItemCount(Menu)), TRUE, &mii);
}

void TMenuItem::Click()
{
    OnClick(this);
}

void TMenuItem::MeasureItem(TCanvas* ACanvas, int& Width, int& Height)
{
    // An assigned handler sets the whole size on its own. The default width is the caption plus
    // the shortcut text plus 24 pixels. The height is never less than the system menu height,
    // except for a line, which is 8.
    if (OnMeasureItem.Assigned()) {
        OnMeasureItem(this, ACanvas, Width, Height);
        return;
    }
    std::string text = StripHotkey(caption_);
    if (shortCut_)
        text += "    " + ShortCutToText(shortCut_);
    Width = ACanvas->TextWidth(text) + 24;
    Height = IsLine() ? 8 : std::max(ACanvas->TextHeight("Wg") + 4, GetSystemMetrics(SM_CYMENU));
}

void TMenuItem::DrawItem(TCanvas* ACanvas, TRect ARect, bool Selected)
{
    // An assigned handler draws everything. The default fills the background, draws a line as a
    // rule across the middle, and writes other captions 18 pixels in, without their hotkey
    // markers.
    if (OnDrawItem.Assigned()) {
        OnDrawItem(this, ACanvas, ARect, Selected);
        return;
    }
    ACanvas->Brush()->SetColor(Selected ? clHighlight : clMenu);
    ACanvas->FillRect(ARect);
    if (IsLine()) {
        ACanvas->Pen()->SetColor(clBtnShadow);
        int y = (ARect.Top + ARect.Bottom) / 2;
        ACanvas->MoveTo(ARect.Left + 2, y);
        ACanvas->LineTo(ARect.Right - 2, y);
        return;
    }
    ACanvas->Font()->SetColor(!enabled_ ? clGrayText : Selected ? clHighlightText : clMenuText);
    ACanvas->Brush()->SetColor(Selected ? clHighlight : clMenu);
    ACanvas->TextOut(ARect.Left + 18, ARect.Top + 2, StripHotkey(caption_));
}

void TMenuItem::Publish(TPublisher<TMenuItem>& p)
{
    p.String("Caption", &TMenuItem::Caption, &TMenuItem::SetCaption);
    p.Boolean("Checked", &TMenuItem::Checked, &TMenuItem::SetChecked, false);
    p.Boolean("RadioItem", &TMenuItem::RadioItem, &TMenuItem::SetRadioItem, false);
    p.Integer("GroupIndex", &TMenuItem::GroupIndex, &TMenuItem::SetGroupIndex, 0);
    p.Boolean("Enabled", &TMenuItem::Enabled, &TMenuItem::SetEnabled, true);
    p.Boolean("Visible", &TMenuItem::Visible, &TMenuItem::SetVisible, true);
    p.Integer("ShortCut", &TMenuItem::ShortCut, &TMenuItem::SetShortCut, 0);
    p.Boolean("Default", &TMenuItem::Default, &TMenuItem::SetDefault, false);
    p.Integer("ImageIndex", &TMenuItem::ImageIndex, &TMenuItem::SetImageIndex, -1);
    p.String("Hint", &TMenuItem::Hint, &TMenuItem::SetHint);
    p.Integer("Tag", &TMenuItem::Tag, &TMenuItem::SetTag, 0);
    p.Event("OnClick", &TMenuItem::OnClick);
    p.Event("OnMeasureItem", &TMenuItem::OnMeasureItem);
    p.Event("OnDrawItem", &TMenuItem::OnDrawItem);
}

// ---- TMenu -------------------------------------------------------------------------------------------------
TMenu::TMenu(TComponent* AOwner) : TComponent(AOwner), items_(new TMenuItem(nullptr))
{
    // The menu owns a root item that has no owner. Top-level items are its children, and menu_
    // links it back to the menu.
    items_->menu_ = this;
}

TMenu::~TMenu()
{
    Destroying();
    // Deleting the root frees the whole item tree before the menu handle is destroyed.
    delete items_;
    if (handle_)
        DestroyMenu(handle_);
}

HMENU TMenu::Handle()
{
    if (!handle_) {
        // The handle comes from CreateMenuHandle on first use and is filled from the root.
        handle_ = CreateMenuHandle();
        items_->RebuildHandle();
    }
    return handle_;
}

void TMenu::SetOwnerDraw(bool Value)
{
    if (ownerDraw_ == Value)
        return;
    ownerDraw_ = Value;
    MenuChanged();
}

void TMenu::MenuChanged()
{
    // Without a handle there is nothing to update. The tree is read when the handle is created.
    if (handle_)
        items_->RebuildHandle();
}

void TMenu::GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root)
{
    for (int i = 0; i < items_->Count(); ++i)
        Proc(items_->Items(i));
}

namespace {

TMenuItem* FindIn(TMenuItem* root, const std::function<bool(TMenuItem*)>& match)
{
    // Depth-first, parents before their children. The first match wins, and root itself is never
    // tested.
    for (int i = 0; i < root->Count(); ++i) {
        TMenuItem* item = root->Items(i);
        if (match(item))
            return item;
        if (TMenuItem* found = FindIn(item, match))
            return found;
    }
    return nullptr;
}

} // namespace

TMenuItem* TMenu::FindItem(UINT_PTR Value, TMenuItemFind Kind) const
{
    return FindIn(items_, [&](TMenuItem* i) {
        switch (Kind) {
            case fkCommand:
                return i->Command() == Value;
            case fkHandle:
                // Items without a submenu handle never match by handle. A zero shortcut never
                // matches, so looking up 0 finds nothing.
                return i->handle_ && reinterpret_cast<UINT_PTR>(i->handle_) == Value;
            case fkShortCut:
                return i->ShortCut() != 0 && i->ShortCut() == Value;
        }
        return false;
    });
}

bool TMenu::DispatchCommand(WORD ACommand)
{
    TMenuItem* item = FindItem(ACommand, fkCommand);
    if (!item)
        return false;
    item->Click();
    return true;
}

bool TMenu::DispatchPopup(HMENU AMenu)
{
    // The item whose submenu is opening gets a click, so its OnClick can change the submenu before
    // it shows.
    TMenuItem* item = FindItem(reinterpret_cast<UINT_PTR>(AMenu), fkHandle);
    if (!item)
        return false;
    item->Click();
    return true;
}

bool TMenu::IsShortCut(WORD Key, TShiftState Shift)
{
    // Only Shift, Ctrl and Alt are kept from the shift state.
    TShortCut sc = ::ShortCut(Key, Shift * TShiftState{ssShift, ssCtrl, ssAlt});
    if (!sc)
        return false;
    TMenuItem* item = FindIn(items_, [&](TMenuItem* i) {
        if (i->ShortCut() != sc)
            return false;
        // The item fires only if it and each of its ancestors below the root are enabled and
        // visible.
        for (TMenuItem* p = i; p && p != items_; p = p->Parent())
            if (!p->Enabled() || !p->Visible())
                return false;
        return true;
    });
    if (!item)
        return false;
    item->Click();
    return true;
}

void TMenu::MenuSelect(WPARAM WParam, HMENU AMenu)
{
    TMenuItem* item = nullptr;
    // With MF_POPUP set, LOWORD is the position of a submenu within AMenu. Otherwise it is a
    // command number.
    if (HIWORD(WParam) & MF_POPUP) {
        if (HMENU sub = GetSubMenu(AMenu, LOWORD(WParam)))
            item = FindItem(reinterpret_cast<UINT_PTR>(sub), fkHandle);
    } else {
        item = FindItem(LOWORD(WParam), fkCommand);
    }
    if (item)
        Application()->SetHint(GetLongHint(item->Hint()));
}

bool TMenu::MeasureItem(MEASUREITEMSTRUCT& M)
{
    TMenuItem* item = FindItem(M.itemID, fkCommand);
    if (!item)
        return false;
    HDC dc = GetDC(nullptr);
    TCanvas canvas;
    canvas.SetHandle(dc);
    int w = static_cast<int>(M.itemWidth), h = static_cast<int>(M.itemHeight);
    {
        // The guard releases the screen DC even when the handler throws. Negative sizes are then
        // clamped to 0.
        TScopeGuard release([&] {
            canvas.SetHandle(nullptr);
            ReleaseDC(nullptr, dc);
        });
        item->MeasureItem(&canvas, w, h);
    }
    M.itemWidth = static_cast<UINT>(std::max(w, 0));
    M.itemHeight = static_cast<UINT>(std::max(h, 0));
    return true;
}

bool TMenu::DrawItem(const DRAWITEMSTRUCT& D)
{
    TMenuItem* item = FindItem(D.itemID, fkCommand);
    if (!item)
        return false;
    TCanvas canvas;
    canvas.SetHandle(D.hDC);
    // Restoring the saved state undoes whatever the canvas selected into the system's DC.
    int saved = SaveDC(D.hDC);
    TScopeGuard restore([&] {
        canvas.SetHandle(nullptr);
        RestoreDC(D.hDC, saved);
    });
    item->DrawItem(&canvas, Rect(D.rcItem.left, D.rcItem.top, D.rcItem.right, D.rcItem.bottom),
                   (D.itemState & ODS_SELECTED) != 0);
    return true;
}

// ---- TMainMenu ---------------------------------------------------------------------------------------------
TMainMenu::TMainMenu(TComponent* AOwner) : TMenu(AOwner) {}

void TMainMenu::MenuChanged()
{
    TMenu::MenuChanged();
    // The bar is redrawn only when this is the form's current menu and the form's window exists.
    if (auto* form = dynamic_cast<TCustomForm*>(Owner()); form && form->Menu() == this && form->HandleAllocated())
        DrawMenuBar(form->WindowHandle());
}

void TMainMenu::Publish(TPublisher<TMainMenu>& p)
{
    p.Boolean("OwnerDraw", &TMainMenu::OwnerDraw, &TMainMenu::SetOwnerDraw, false);
}

// ---- TPopupMenu --------------------------------------------------------------------------------------------
TPopupMenu::TPopupMenu(TComponent* AOwner) : TMenu(AOwner)
{
    // Each popup menu joins the process-wide list, whose hidden window receives the menu messages.
    PopupList().Add(this);
}

TPopupMenu::~TPopupMenu()
{
    Destroying();
    PopupList().Remove(this);
}

void TPopupMenu::SetPopupComponent(TComponent* Value)
{
    if (popupComponent_ == Value)
        return;
    popupComponent_ = Value;
    // FreeNotification makes Notification clear the pointer when that component is destroyed.
    if (Value)
        Value->FreeNotification(this);
}

void TPopupMenu::Notification(TComponent* AComponent, TOperation Operation)
{
    TMenu::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == popupComponent_)
        popupComponent_ = nullptr;
}

void TPopupMenu::Popup(int X, int Y)
{
    // OnPopup runs first. MenuChanged then rebuilds an existing handle, so the shown menu reflects
    // any changes the handler made. An empty menu is never shown.
    OnPopup(this);
    HMENU h = Handle();
    MenuChanged();
    if (GetMenuItemCount(h) <= 0)
        return;
    static const UINT align[] = {TPM_LEFTALIGN, TPM_RIGHTALIGN, TPM_CENTERALIGN};
    Application()->CancelHint();
    UINT cmd = static_cast<UINT>(
        TrackPopupMenu(h, align[alignment_] | TPM_RETURNCMD | TPM_RIGHTBUTTON, X, Y, 0, PopupList().Window(), nullptr));
    if (cmd)
        DispatchCommand(static_cast<WORD>(cmd));
}

void TPopupMenu::Publish(TPublisher<TPopupMenu>& p)
{
    p.Boolean("AutoPopup", &TPopupMenu::AutoPopup, &TPopupMenu::SetAutoPopup, true);
    p.Enum("Alignment", &TPopupMenu::Alignment, &TPopupMenu::SetAlignment, paLeft);
    p.Boolean("OwnerDraw", &TPopupMenu::OwnerDraw, &TPopupMenu::SetOwnerDraw, false);
    p.Event("OnPopup", &TPopupMenu::OnPopup);
}

// ---- TPopupList --------------------------------------------------------------------------------------------
TPopupList::TPopupList() = default;

TPopupList::~TPopupList()
{
    if (window_)
        DeallocateHWnd(window_);
}

TPopupList& PopupList()
{
    // Created on first use and shared by every popup menu.
    static TPopupList list;
    return list;
}

HWND TPopupList::Window()
{
    if (!window_)
        window_ = AllocateHWnd([this](TMessage& m) { WndProc(m); });
    return window_;
}

void TPopupList::Add(TPopupMenu* Menu)
{
    menus_.push_back(Menu);
}

void TPopupList::Remove(TPopupMenu* Menu)
{
    menus_.erase(std::remove(menus_.begin(), menus_.end(), Menu), menus_.end());
}

bool TPopupList::DispatchCommand(WORD ACommand)
{
    // Each loop here runs over a copy, so a handler that creates or destroys a popup menu does not
    // upset it.
    for (TPopupMenu* m : std::vector(menus_))
        if (m->DispatchCommand(ACommand))
            return true;
    return false;
}

void TPopupList::WndProc(TMessage& Message)
{
    try {
        switch (Message.Msg) {
            case WM_COMMAND:
                if (DispatchCommand(LOWORD(Message.WParam)))
                    return;
                break;
            case WM_INITMENUPOPUP:
                for (TPopupMenu* m : std::vector(menus_))
                    if (m->DispatchPopup(reinterpret_cast<HMENU>(Message.WParam)))
                        return;
                break;
            // Every popup menu gets the selection, not just the first one.
            case WM_MENUSELECT:
                for (TPopupMenu* m : std::vector(menus_))
                    m->MenuSelect(Message.WParam, reinterpret_cast<HMENU>(Message.LParam));
                break;
            case WM_MEASUREITEM:
                for (TPopupMenu* m : std::vector(menus_))
                    if (m->MeasureItem(*reinterpret_cast<MEASUREITEMSTRUCT*>(Message.LParam))) {
                        // Result 1 tells the system the item was measured or drawn.
                        Message.Result = 1;
                        return;
                    }
                break;
            case WM_DRAWITEM:
                for (TPopupMenu* m : std::vector(menus_))
                    if (m->DrawItem(*reinterpret_cast<DRAWITEMSTRUCT*>(Message.LParam))) {
                        Message.Result = 1;
                        return;
                    }
                break;
        }
    } catch (...) {
        // An exception from a handler is reported through the application and goes no further.
        // Messages not handled here go to the default handler.
        Application()->HandleException(nullptr);
        return;
    }
    DefaultUtilityHandler(window_, Message);
}
