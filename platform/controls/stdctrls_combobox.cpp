// The combo box over the system's combo box window.
#include "platform/controls/stdctrls.h"

#include "platform/controls/application.h"
#include "platform/controls/controls_publish.h"
#include "platform/controls/stdctrls_internal.h"
#include "platform/rtl/strings.h"

#include <algorithm>

using stdctrls_internal::GiveWindowId;
using stdctrls_internal::OwnerDraw;
using stdctrls_internal::Wide;

// ---- TCustomComboBox ---------------------------------------------------------------------------------------
namespace {
// The shared list-strings type is driven through these combo box messages; the last entry is
// CB_ERR cast to UINT, so the window's -1 error result can be matched as an unsigned value.
const TWinListStrings::Messages kComboBoxMessages{
    CB_GETCOUNT,     CB_GETLBTEXT,    CB_GETLBTEXTLEN, CB_ADDSTRING,   CB_INSERTSTRING,
    CB_DELETESTRING, CB_RESETCONTENT, CB_GETITEMDATA,  CB_SETITEMDATA, static_cast<UINT>(CB_ERR)};
} // namespace

TCustomComboBox::TCustomComboBox(TComponent* AOwner)
    : TWinControl(AOwner), items_(std::make_unique<TWinListStrings>(this, kComboBoxMessages)),
      canvas_(std::make_unique<TControlCanvas>())
{
    canvas_->SetControl(this);
    // Click and double-click events are taken out of the control style; Dispatch raises Click
    // itself on CBN_SELCHANGE.
    controlStyle_ = controlStyle_ - TControlStyle{csClickEvents, csDoubleClicks};
    width_ = 145;
    height_ = 21;
    color_ = clWindow;
    SetTabStop(true);
}

TCustomComboBox::~TCustomComboBox()
{
    // The canvas was bound to this control in the constructor, so it gives up its handle before
    // DestroyHandle takes the window away.
    canvas_->FreeHandle();
    DestroyHandle();
}

// What the window is (a descendant may add owner drawing or pick the kind of box in its own CreateParams).
DWORD TCustomComboBox::BoxStyle() const
{
    // Once the window exists, its real style word is read, so style bits added during creation
    // count too; before that, style_ indexes the same table CreateParams uses.
    if (WindowHandle())
        return static_cast<DWORD>(GetWindowLongW(WindowHandle(), GWL_STYLE));
    static const DWORD styles[] = {CBS_DROPDOWN, CBS_SIMPLE, CBS_DROPDOWNLIST, CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED,
                                   CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE};
    return styles[style_];
}

bool TCustomComboBox::OwnerDrawn() const
{
    // The owner-draw flags sit above the two low bits that give the kind of box, so they can be
    // tested on their own.
    return (BoxStyle() & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0;
}
bool TCustomComboBox::HasEdit() const
{
    // The two low bits pick the kind: CBS_SIMPLE is 1, CBS_DROPDOWN 2 and CBS_DROPDOWNLIST 3, and
    // only the list has no edit; CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED & 3 is still 3.
    return (BoxStyle() & 3) != CBS_DROPDOWNLIST;
}

void TCustomComboBox::CreateParams(TCreateParams& Params)
{
    TWinControl::CreateParams(Params);
    CreateSubClass(Params, L"COMBOBOX");
    static const DWORD styles[] = {CBS_DROPDOWN, CBS_SIMPLE, CBS_DROPDOWNLIST, CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED,
                                   CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE};
    // CBS_HASSTRINGS keeps each item's text in the window even when owner drawn, so CB_GETLBTEXT
    // answers for every style.
    Params.Style |= styles[style_] | CBS_AUTOHSCROLL | CBS_HASSTRINGS | WS_VSCROLL;
    // For the height below: with height 21, item height 16 and eight drop-down items, the window
    // asks for 21 + 16 * 8 + 2 = 151 pixels, and a count of 0 still makes room for one item.
    if (sorted_)
        Params.Style |= CBS_SORT;
    // The window's height holds the dropped-down list too.
    if (style_ != csSimple)
        Params.Height = Height() + itemHeight_ * std::max(dropDownCount_, 1) + 2;
}

void TCustomComboBox::InitializeHandle()
{
    TWinControl::InitializeHandle();
    HWND h = WindowHandle();
    GiveWindowId(h);
    if (OwnerDrawn()) {
        // Index -1 sets the height of the selection field; a fixed owner-drawn list also takes
        // index 0 as the height of every item, while variable heights come from CN_MEASUREITEM.
        SendMessageW(h, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), itemHeight_);
        if (BoxStyle() & CBS_OWNERDRAWFIXED)
            SendMessageW(h, CB_SETITEMHEIGHT, 0, itemHeight_);
    }
    if (maxLength_ > 0)
        SendMessageW(h, CB_LIMITTEXT, static_cast<WPARAM>(maxLength_), 0);
    std::string text = text_;
    items_->LoadIntoWindow();
    // A stored selection wins over the text; without one, only a box with an edit is given the
    // text, since a drop-down list can show nothing but its items.
    if (itemIndex_ >= 0)
        SendMessageW(h, CB_SETCURSEL, static_cast<WPARAM>(itemIndex_), 0);
    else if (HasEdit())
        SetWindowTextW(h, Wide(text).c_str());
}

void TCustomComboBox::DestroyWnd()
{
    if (HandleAllocated()) {
        // The selection and items are read back before the window goes, so InitializeHandle can
        // restore them when SetStyle, SetSorted or SetItemHeight recreate it.
        itemIndex_ = ItemIndex();
        items_->SaveFromWindow();
    }
    TWinControl::DestroyWnd();
}

void TCustomComboBox::SetStyle(TComboBoxStyle Value)
{
    if (style_ == Value)
        return;
    style_ = Value;
    RecreateWnd();
}

int TCustomComboBox::ItemIndex()
{
    if (!HandleAllocated())
        return itemIndex_;
    // CB_GETCURSEL gives -1 (CB_ERR) when nothing is chosen, the same value the stored index uses.
    return static_cast<int>(SendMessageW(WindowHandle(), CB_GETCURSEL, 0, 0));
}

void TCustomComboBox::SetItemIndex(int Value)
{
    // Anything outside -1..Count-1 means no selection: 5 with three items picks nothing.
    if (Value < -1 || Value >= items_->Count())
        Value = -1;
    if (!HandleAllocated()) {
        itemIndex_ = Value;
        // Without a window, the text follows the index, so Text reads the chosen item or empty.
        text_ = Value >= 0 ? items_->Strings(Value) : std::string();
        return;
    }
    SendMessageW(WindowHandle(), CB_SETCURSEL, static_cast<WPARAM>(Value), 0);
}

void TCustomComboBox::Loaded()
{
    TWinControl::Loaded();
    // Form data may give the text before the items or the style: a list picks its item now.
    if (!HasEdit() && !text_.empty() && ItemIndex() < 0)
        SetItemIndex(items_->IndexOf(text_));
}

void TCustomComboBox::SetTextBuf(const std::string& Value)
{
    // While loading with no window, the text is only stored; Loaded and InitializeHandle apply it
    // once the items and style are known.
    if (ComponentState().Contains(csLoading) && !HandleAllocated()) {
        text_ = Value;
        return;
    }
    if (!HasEdit()) {
        // A list without an edit shows only its items: the text picks one (or none).
        SetItemIndex(items_->IndexOf(Value));
        // The stored text follows the outcome, so text that is not among the items leaves it
        // empty.
        text_ = ItemIndex() >= 0 ? items_->Strings(ItemIndex()) : std::string();
        return;
    }
    TWinControl::SetTextBuf(Value);
}

void TCustomComboBox::SetItemHeight(int Value)
{
    // Zero or negative heights are ignored; only owner-drawn boxes are recreated, because their
    // item height is given to the window at creation.
    if (Value <= 0 || itemHeight_ == Value)
        return;
    itemHeight_ = Value;
    if (OwnerDrawn())
        RecreateWnd();
}

void TCustomComboBox::SetSorted(bool Value)
{
    if (sorted_ == Value)
        return;
    sorted_ = Value;
    // CBS_SORT is set only when the window is created, so a change needs a new window; items_ is
    // told as well.
    items_->SetSorted(Value);
    RecreateWnd();
}

void TCustomComboBox::SetMaxLength(int Value)
{
    // Negative lengths become 0, which CB_LIMITTEXT takes as no set limit.
    if (Value < 0)
        Value = 0;
    maxLength_ = Value;
    if (HandleAllocated())
        SendMessageW(WindowHandle(), CB_LIMITTEXT, static_cast<WPARAM>(Value), 0);
}

bool TCustomComboBox::DroppedDown()
{
    // Without a window the list is never reported as dropped down.
    return HandleAllocated() && SendMessageW(WindowHandle(), CB_GETDROPPEDSTATE, 0, 0) != 0;
}

void TCustomComboBox::SetDroppedDown(bool Value)
{
    SendMessageW(Handle(), CB_SHOWDROPDOWN, Value ? TRUE : FALSE, 0);
}

int TCustomComboBox::SelStart()
{
    DWORD start = 0, end = 0;
    // CB_GETEDITSEL writes the start and end character positions; the length is end - start.
    SendMessageW(Handle(), CB_GETEDITSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return static_cast<int>(start);
}

void TCustomComboBox::SetSelStart(int Value)
{
    // MAKELPARAM puts the start in the low word and the end in the high word, 16 bits each; equal
    // values leave just a caret.
    SendMessageW(Handle(), CB_SETEDITSEL, 0, MAKELPARAM(Value, Value));
}

int TCustomComboBox::SelLength()
{
    DWORD start = 0, end = 0;
    SendMessageW(Handle(), CB_GETEDITSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return static_cast<int>(end - start);
}

void TCustomComboBox::SetSelLength(int Value)
{
    int start = SelStart();
    // The length counts from the current start: start 3 and length 4 selects positions 3 to 7.
    SendMessageW(Handle(), CB_SETEDITSEL, 0, MAKELPARAM(start, start + Value));
}

void TCustomComboBox::SelectAll()
{
    // 0xFFFF is the highest end the 16-bit word can hold, so the selection reaches past the end of
    // the text.
    SendMessageW(Handle(), CB_SETEDITSEL, 0, MAKELPARAM(0, 0xFFFF));
}

void TCustomComboBox::Clear()
{
    // The text goes first, then every item.
    SetText("");
    items_->Clear();
}

void TCustomComboBox::Change()
{
    OnChange(this);
}

void TCustomComboBox::DropDown()
{
    // OnDropDown runs before the list is measured, so items it adds count in the height.
    OnDropDown(this);
    // The list shows DropDownCount items (fewer when there are fewer).
    if (HandleAllocated() && (BoxStyle() & 3) != CBS_SIMPLE) {
        // The list shows up to DropDownCount rows: three items, count 8, item height 16 and height
        // 21 give 21 + 48 + 2 = 71 pixels; no items still gives one row.
        int n = std::clamp(items_->Count(), 1, std::max(dropDownCount_, 1));
        int itemH = static_cast<int>(SendMessageW(WindowHandle(), CB_GETITEMHEIGHT, 0, 0));
        // A zero or CB_ERR reply from the window falls back to the stored item height.
        if (itemH <= 0)
            itemH = itemHeight_;
        SetWindowPos(WindowHandle(), nullptr, 0, 0, Width(), Height() + itemH * n + 2,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    }
}

void TCustomComboBox::DrawItem(int Index, TRect R, TOwnerDrawState State)
{
    if (OnDrawItem.Assigned()) {
        OnDrawItem(this, Index, R, State);
        return;
    }
    // With no handler, the rectangle is filled and the item's text drawn 2 pixels in; an index at
    // or past the count gets only the fill.
    canvas_->FillRect(R);
    if (Index < items_->Count())
        canvas_->TextOut(R.Left + 2, R.Top, items_->Strings(Index));
}

void TCustomComboBox::MeasureItem(int Index, int& Height)
{
    OnMeasureItem(this, Index, Height);
}

void TCustomComboBox::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
        case CN_COMMAND:
            switch (HIWORD(Message.WParam)) {
                case CBN_DROPDOWN:
                    DropDown();
                    break;
                case CBN_EDITCHANGE:
                    Change();
                    break;
                // During CBN_SELCHANGE the edit still holds the old text, so the new item's text
                // is copied in first and Click and Change handlers read the new value.
                case CBN_SELCHANGE: {
                    int index = ItemIndex();
                    if (index >= 0 && HasEdit())
                        SetWindowTextW(WindowHandle(), Wide(items_->Strings(index)).c_str());
                    Click();
                    Change();
                    break;
                }
            }
            // Notifications never reach the base class's handler.
            return;
        case CN_DRAWITEM: {
            auto& d = *reinterpret_cast<DRAWITEMSTRUCT*>(Message.LParam);
            // Other controls' items, or a box that is not owner drawn, fall through to the base
            // class.
            if (!OwnerDrawn() || d.CtlType != ODT_COMBOBOX)
                break;
            OwnerDraw(canvas_.get(), this, d, [this](int i, TRect r, TOwnerDrawState s) { DrawItem(i, r, s); });
            Message.Result = 1;
            return;
        }
        case CN_MEASUREITEM: {
            auto& m = *reinterpret_cast<MEASUREITEMSTRUCT*>(Message.LParam);
            if (!OwnerDrawn() || m.CtlType != ODT_COMBOBOX)
                break;
            // Fixed boxes and the selection field (itemID -1) get itemHeight_; only items of a
            // variable box ask MeasureItem, and the result is never below 1.
            int h = itemHeight_;
            if ((BoxStyle() & CBS_OWNERDRAWVARIABLE) && static_cast<int>(m.itemID) >= 0)
                MeasureItem(static_cast<int>(m.itemID), h);
            m.itemHeight = static_cast<UINT>(std::max(h, 1));
            Message.Result = 1;
            return;
        }
        // The edit, the list and the static part share one colour scheme; the stock DC brush takes
        // the background colour, so no brush has to be made or freed.
        case CN_CTLCOLOREDIT:
        case CN_CTLCOLORLISTBOX:
        case CN_CTLCOLORSTATIC: {
            HDC dc = reinterpret_cast<HDC>(Message.WParam);
            SetTextColor(dc, static_cast<COLORREF>(ColorToRGB(Font()->Color())));
            SetBkColor(dc, static_cast<COLORREF>(ColorToRGB(Color())));
            SetDCBrushColor(dc, static_cast<COLORREF>(ColorToRGB(Color())));
            Message.Result = reinterpret_cast<LRESULT>(GetStockObject(DC_BRUSH));
            return;
        }
        case CM_WANTSPECIALKEY:
            // Enter and Esc close an open list before the form's default or cancel button sees them.
            if ((Message.WParam == VK_RETURN || Message.WParam == VK_ESCAPE) && DroppedDown()) {
                // Result 1 keeps the key for the combo while the list is open.
                Message.Result = 1;
                return;
            }
            break;
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORSTATIC:
            // The combo's own edit and list ask the combo itself.
            Message.Msg += CN_BASE;
            // The re-dispatch lands on the CN_CTLCOLOR cases above, so the parts get the same
            // colours as reflected requests.
            Dispatch(Message);
            return;
    }
    TWinControl::Dispatch(Message);
}

void TComboBox::Publish(TPublisher<TComboBox>& p)
{
    // The defaults given match the constructor's colour and tab stop.
    PublishWinControl(p, {.color = clWindow, .tabStop = true});
    p.Enum("Style", &TComboBox::Style, &TComboBox::SetStyle, csDropDown);
    p.Integer("DropDownCount", &TComboBox::DropDownCount, &TComboBox::SetDropDownCount, 8);
    p.Integer("ItemHeight", &TComboBox::ItemHeight, &TComboBox::SetItemHeight, 16);
    p.Integer("MaxLength", &TComboBox::MaxLength, &TComboBox::SetMaxLength, 0);
    p.Boolean("Sorted", &TComboBox::Sorted, &TComboBox::SetSorted, false);
    p.Strings("Items", &TComboBox::Items);
    p.String(
        "Text", [](const TComboBox* c) { return c->Text(); },
        [](TComboBox* c, const std::string& v) { c->SetText(v); });
    PUBLISH_CONTROL_EVENT(TComboBox, OnChange);
    PUBLISH_CONTROL_EVENT(TComboBox, OnDropDown);
    PUBLISH_CONTROL_EVENT(TComboBox, OnDrawItem);
    PUBLISH_CONTROL_EVENT(TComboBox, OnMeasureItem);
}
