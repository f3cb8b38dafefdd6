// Menus: menu items, the main menu of a form, pop-up menus, and shortcut values and texts.
#pragma once

#include "platform/controls/controls.h"

#include <vector>

// A key with its modifiers: the virtual key in the low byte, scShift/scCtrl/scAlt above.
using TShortCut = WORD;
constexpr TShortCut scShift = 0x2000, scCtrl = 0x4000, scAlt = 0x8000, scNone = 0;
TShortCut ShortCut(WORD Key, TShiftState Shift);
void ShortCutToKey(TShortCut ShortCut, WORD& Key, TShiftState& Shift);
// "Ctrl+S", "Shift+F5", "Del", "Alt+X"; empty for scNone.
std::string ShortCutToText(TShortCut ShortCut);
// The inverse of ShortCutToText (case-insensitive); scNone when the text names no key.
TShortCut TextToShortCut(const std::string& Text);

class TMenu;
class TMenuItem;

enum TMenuItemFind { fkCommand, fkHandle, fkShortCut };
enum TPopupAlignment { paLeft, paRight, paCenter };

// Owner-drawn items: the canvas is the menu's DC for the call.
using TMenuMeasureItemEvent = TEvent<void(TObject* Sender, TCanvas* ACanvas, int& Width, int& Height)>;
using TMenuDrawItemEvent = TEvent<void(TObject* Sender, TCanvas* ACanvas, TRect ARect, bool Selected)>;

class TMenuItem : public TComponent {
    DECLARE_CLASS(TMenuItem, TComponent)
public:
    explicit TMenuItem(TComponent* AOwner);
    ~TMenuItem() override;

    // Caption: "&" marks the access key, "-" alone makes a separator.
    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& Value);
    bool IsLine() const { return caption_ == "-"; }
    bool Checked() const { return checked_; }
    void SetChecked(bool Value);
    bool RadioItem() const { return radioItem_; }
    void SetRadioItem(bool Value);
    int GroupIndex() const { return groupIndex_; }
    void SetGroupIndex(int Value);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool Value);
    bool Visible() const { return visible_; }
    void SetVisible(bool Value);
    TShortCut ShortCut() const { return shortCut_; }
    void SetShortCut(TShortCut Value);
    bool Default() const { return default_; }
    void SetDefault(bool Value);
    int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int Value);
    const std::string& Hint() const { return hint_; }
    void SetHint(const std::string& Value) { hint_ = Value; }

    int Count() const { return static_cast<int>(items_.size()); }
    TMenuItem* Items(int Index) const { return items_.at(static_cast<size_t>(Index)); }
    TMenuItem* operator[](int Index) const { return Items(Index); }
    void Add(TMenuItem* Item);
    void Insert(int Index, TMenuItem* Item);
    void Delete(int Index);
    void Remove(TMenuItem* Item);
    void Clear(); // frees the sub-items
    int IndexOf(const TMenuItem* Item) const;
    // The sub-item with this caption (access-key "&" ignored, case-insensitive), or null.
    TMenuItem* Find(const std::string& ACaption) const;
    TMenuItem* Parent() const { return parent_; }
    TMenu* GetParentMenu() const;
    int MenuIndex() const { return parent_ ? parent_->IndexOf(this) : -1; }

    // The command number WM_COMMAND carries for this item, and its sub-menu (when it has sub-items).
    WORD Command() const { return command_; }
    HMENU Handle();

    // Runs OnClick (the user chose the item).
    virtual void Click();
    TNotifyEvent OnClick;
    TMenuMeasureItemEvent OnMeasureItem;
    TMenuDrawItemEvent OnDrawItem;
    virtual void MeasureItem(TCanvas* ACanvas, int& Width, int& Height);
    virtual void DrawItem(TCanvas* ACanvas, TRect ARect, bool Selected);

    bool HasParent() const override { return true; }
    TComponent* GetParentComponent() const override;
    void SetParentComponent(TComponent* Value) override;
    void GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root) override;
    static void Publish(TPublisher<TMenuItem>& p);

private:
    friend class TMenu;
    void Changed();
    void RebuildHandle();
    void AppendTo(HMENU Menu, bool OwnerDraw);
    void TurnSiblingsOff();

    std::string caption_;
    bool checked_ = false;
    bool radioItem_ = false;
    int groupIndex_ = 0;
    bool enabled_ = true;
    bool visible_ = true;
    TShortCut shortCut_ = 0;
    bool default_ = false;
    int imageIndex_ = -1;
    std::string hint_;
    TMenuItem* parent_ = nullptr;
    TMenu* menu_ = nullptr; // set on a menu's root item
    std::vector<TMenuItem*> items_;
    WORD command_ = 0;
    HMENU handle_ = nullptr;
};

class TMenu : public TComponent {
    DECLARE_CLASS(TMenu, TComponent)
public:
    explicit TMenu(TComponent* AOwner);
    ~TMenu() override;

    TMenuItem* Items() const { return items_; }
    HMENU Handle();
    bool OwnerDraw() const { return ownerDraw_; }
    void SetOwnerDraw(bool Value);

    TMenuItem* FindItem(UINT_PTR Value, TMenuItemFind Kind) const;
    // Runs the item with this command number; false when none has it.
    bool DispatchCommand(WORD ACommand);
    // A sub-menu is about to open: its item's OnClick runs so the handler can update the items.
    bool DispatchPopup(HMENU AMenu);
    // The item with this shortcut fires when it and its parents are enabled and visible.
    bool IsShortCut(WORD Key, TShiftState Shift);
    void MenuSelect(WPARAM WParam, HMENU AMenu);
    bool MeasureItem(MEASUREITEMSTRUCT& M);
    bool DrawItem(const DRAWITEMSTRUCT& D);

    void GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root) override;
    // Rebuilds the system menu after a change of an item.
    virtual void MenuChanged();

protected:
    friend class TMenuItem;
    virtual HMENU CreateMenuHandle() = 0;
    HMENU handle_ = nullptr;

private:
    TMenuItem* items_;
    bool ownerDraw_ = false;
};

class TMainMenu : public TMenu {
    DECLARE_CLASS(TMainMenu, TMenu)
public:
    explicit TMainMenu(TComponent* AOwner);
    void MenuChanged() override;
    static void Publish(TPublisher<TMainMenu>& p);

protected:
    HMENU CreateMenuHandle() override { return CreateMenu(); }
};

class TPopupMenu : public TMenu {
    DECLARE_CLASS(TPopupMenu, TMenu)
public:
    explicit TPopupMenu(TComponent* AOwner);
    ~TPopupMenu() override;

    bool AutoPopup() const { return autoPopup_; }
    void SetAutoPopup(bool Value) { autoPopup_ = Value; }
    TPopupAlignment Alignment() const { return alignment_; }
    void SetAlignment(TPopupAlignment Value) { alignment_ = Value; }
    // The control the menu was last opened on.
    TComponent* PopupComponent() const { return popupComponent_; }
    void SetPopupComponent(TComponent* Value);
    // Shows the menu at a screen point and runs the chosen item (OnPopup first).
    virtual void Popup(int X, int Y);
    TNotifyEvent OnPopup;

    void Notification(TComponent* AComponent, TOperation Operation) override;
    static void Publish(TPublisher<TPopupMenu>& p);

protected:
    HMENU CreateMenuHandle() override { return CreatePopupMenu(); }

private:
    bool autoPopup_ = true;
    TPopupAlignment alignment_ = paLeft;
    TComponent* popupComponent_ = nullptr;
};

// The window that owns every open pop-up menu: its WM_COMMAND, WM_MEASUREITEM, WM_DRAWITEM,
// WM_INITMENUPOPUP and WM_MENUSELECT reach the menus (code may subclass it for its own owner drawing).
class TPopupList {
public:
    TPopupList();
    ~TPopupList();
    HWND Window();
    void Add(TPopupMenu* Menu);
    void Remove(TPopupMenu* Menu);
    bool DispatchCommand(WORD ACommand);
    int Count() const { return static_cast<int>(menus_.size()); }

private:
    void WndProc(TMessage& Message);
    HWND window_ = nullptr;
    std::vector<TPopupMenu*> menus_;
};
TPopupList& PopupList();
