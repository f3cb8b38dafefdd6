// The list box over the system's list window, and the strings of a system list.
#include "platform/controls/stdctrls.h"

#include "platform/controls/application.h"
#include "platform/controls/controls_publish.h"
#include "platform/controls/controls_texts.h"
#include "platform/controls/stdctrls_internal.h"
#include "platform/rtl/strings.h"

#include <algorithm>

using stdctrls_internal::GiveWindowId;
using stdctrls_internal::OwnerDraw;
using stdctrls_internal::Wide;

// ---- TWinListStrings ---------------------------------------------------------------------------------------
TWinListStrings::TWinListStrings(TWinControl* Control, const Messages& Msgs)
    : control_(Control), msgs_(Msgs), held_(std::make_unique<TStringList>())
{}

TWinListStrings::~TWinListStrings() = default;

// The window is the store whenever it exists. held_ is the store only while there is no window.
bool TWinListStrings::Live() const
{
    return control_->HandleAllocated();
}
HWND TWinListStrings::Wnd() const
{
    return control_->WindowHandle();
}

// Inside BeginUpdate/EndUpdate no change is reported. SetUpdateState sends the single OnChange at
// the end.
void TWinListStrings::Changed()
{
    if (UpdateCount() == 0)
        OnChange(this);
}

// This only affects held_. The window sorts through LBS_SORT, which is given at creation.
void TWinListStrings::SetSorted(bool Value)
{
    sorted_ = Value;
    held_->SetSorted(Value);
}

int TWinListStrings::GetCount() const
{
    if (!Live())
        return held_->Count();
    LRESULT n = SendMessageW(Wnd(), msgs_.getCount, 0, 0);
    // A negative reply such as LB_ERR counts as an empty list.
    return n < 0 ? 0 : static_cast<int>(n);
}

std::string TWinListStrings::Get(int Index) const
{
    if (!Live())
        return held_->Strings(Index);
    // The length comes first, so the buffer can be sized with one extra place for the terminator.
    // The error reply makes IndexError report the index.
    LRESULT len = SendMessageW(Wnd(), msgs_.getTextLen, static_cast<WPARAM>(Index), 0);
    if (len == static_cast<LRESULT>(msgs_.err) || len < 0)
        IndexError(Index);
    std::wstring w(static_cast<size_t>(len) + 1, L'\0');
    LRESULT got = SendMessageW(Wnd(), msgs_.getText, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(w.data()));
    // The buffer is trimmed to the count of characters the window copied, which removes the
    // terminator.
    w.resize(got < 0 ? 0 : static_cast<size_t>(got));
    return Utf16ToUtf8(w);
}

TObject* TWinListStrings::GetObject(int Index) const
{
    if (!Live())
        return held_->Objects(Index);
    // The bounds are checked here before the window is asked for the item's data.
    if (Index < 0 || Index >= GetCount())
        IndexError(Index);
    return reinterpret_cast<TObject*>(SendMessageW(Wnd(), msgs_.getItemData, static_cast<WPARAM>(Index), 0));
}

void TWinListStrings::PutObject(int Index, TObject* AObject)
{
    if (!Live()) {
        held_->SetObjects(Index, AObject);
        return;
    }
    if (Index < 0 || Index >= GetCount())
        IndexError(Index);
    SendMessageW(Wnd(), msgs_.setItemData, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(AObject));
}

int TWinListStrings::Add(const std::string& S)
{
    return AddObject(S, nullptr);
}

int TWinListStrings::AddObject(const std::string& S, TObject* AObject)
{
    int index;
    if (!Live()) {
        index = held_->AddObject(S, AObject);
    } else {
        // The temporary from Wide(S) lives until the end of the full expression, so its pointer
        // stays valid for the whole SendMessageW call.
        LRESULT r = SendMessageW(Wnd(), msgs_.addString, 0, reinterpret_cast<LPARAM>(Wide(S).c_str()));
        if (r < 0)
            throw EOutOfResources(ControlsText::CannotAddListItem);
        // This is the index where the window placed the string, which in a sorted list need not be
        // the last one.
        index = static_cast<int>(r);
        // Item data is sent only for a non-null object.
        if (AObject)
            SendMessageW(Wnd(), msgs_.setItemData, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(AObject));
    }
    Changed();
    return index;
}

void TWinListStrings::Insert(int Index, const std::string& S)
{
    // Index may equal Count, which appends.
    if (Index < 0 || Index > GetCount())
        IndexError(Index);
    if (!Live()) {
        // A sorted held list ignores Index and adds the string in sorted order.
        if (sorted_)
            held_->Add(S);
        else
            held_->Insert(Index, S);
    } else if (SendMessageW(Wnd(), msgs_.insertString, static_cast<WPARAM>(Index),
                            reinterpret_cast<LPARAM>(Wide(S).c_str())) < 0) {
        throw EOutOfResources(ControlsText::CannotAddListItem);
    }
    Changed();
}

void TWinListStrings::Delete(int Index)
{
    if (Index < 0 || Index >= GetCount())
        IndexError(Index);
    if (!Live())
        held_->Delete(Index);
    else
        SendMessageW(Wnd(), msgs_.deleteString, static_cast<WPARAM>(Index), 0);
    Changed();
}

void TWinListStrings::Clear()
{
    if (!Live())
        held_->Clear();
    else
        SendMessageW(Wnd(), msgs_.resetContent, 0, 0);
    Changed();
}

int TWinListStrings::IndexOf(const std::string& S) const
{
    // Exact match without case, as the window's own search does it.
    for (int i = 0; i < GetCount(); ++i)
        if (AnsiCompareText(Get(i), S) == 0)
            return i;
    return -1;
}

// Redraw is turned off while updating. When the update ends, the whole window is invalidated so
// the skipped painting happens, and OnChange fires once.
void TWinListStrings::SetUpdateState(bool Updating)
{
    if (Live())
        SendMessageW(Wnd(), WM_SETREDRAW, Updating ? 0 : 1, 0);
    if (!Updating) {
        if (Live())
            InvalidateRect(Wnd(), nullptr, TRUE);
        OnChange(this);
    }
}

// This must run while the window still exists, because every item and its data are read through
// the window's messages into a fresh list that then replaces held_.
void TWinListStrings::SaveFromWindow()
{
    if (!Live())
        return;
    auto list = std::make_unique<TStringList>();
    for (int i = 0; i < GetCount(); ++i)
        list->AddObject(Get(i), GetObject(i));
    list->SetSorted(sorted_);
    held_ = std::move(list);
}

// Adding with addString lets the window's own sorting apply. Data is attached at the index each
// add returns, and an item the window refused gets none.
void TWinListStrings::LoadIntoWindow()
{
    if (!Live())
        return;
    SendMessageW(Wnd(), msgs_.resetContent, 0, 0);
    for (int i = 0; i < held_->Count(); ++i) {
        LRESULT r = SendMessageW(Wnd(), msgs_.addString, 0, reinterpret_cast<LPARAM>(Wide(held_->Strings(i)).c_str()));
        if (r >= 0 && held_->Objects(i))
            SendMessageW(Wnd(), msgs_.setItemData, static_cast<WPARAM>(r), reinterpret_cast<LPARAM>(held_->Objects(i)));
    }
    // From here on the window holds the items. Emptying held_ keeps them from being held twice.
    held_->Clear();
}

// ---- TCustomListBox ----------------------------------------------------------------------------------------
namespace {
// Messages is filled by position, so this order must follow its fields. The last entry is the
// error reply that Get compares text lengths against.
const TWinListStrings::Messages kListBoxMessages{
    LB_GETCOUNT,     LB_GETTEXT,      LB_GETTEXTLEN,  LB_ADDSTRING,   LB_INSERTSTRING,
    LB_DELETESTRING, LB_RESETCONTENT, LB_GETITEMDATA, LB_SETITEMDATA, static_cast<UINT>(LB_ERR)};
} // namespace

TCustomListBox::TCustomListBox(TComponent* AOwner)
    : TWinControl(AOwner), items_(std::make_unique<TWinListStrings>(this, kListBoxMessages)),
      canvas_(std::make_unique<TControlCanvas>())
{
    canvas_->SetControl(this);
    // Clicks and double clicks come from the list's notifications.
    controlStyle_ = controlStyle_ - TControlStyle{csClickEvents, csDoubleClicks};
    width_ = 121;
    height_ = 97;
    color_ = clWindow;
    SetTabStop(true);
}

// The canvas releases its handle before the window is destroyed.
TCustomListBox::~TCustomListBox()
{
    canvas_->FreeHandle();
    DestroyHandle();
}

void TCustomListBox::CreateParams(TCreateParams& Params)
{
    TWinControl::CreateParams(Params);
    CreateSubClass(Params, L"LISTBOX");
    // LBS_NOTIFY is what sends the LBN_SELCHANGE and LBN_DBLCLK codes handled in Dispatch.
    // LBS_HASSTRINGS keeps the text in the window even when it is owner-drawn, so Get still works.
    Params.Style |= LBS_NOTIFY | LBS_HASSTRINGS | WS_VSCROLL | LBS_USETABSTOPS;
    if (sorted_)
        Params.Style |= LBS_SORT;
    if (multiSelect_)
        Params.Style |= extendedSelect_ ? LBS_EXTENDEDSEL : LBS_MULTIPLESEL;
    if (style_ == lbOwnerDrawFixed)
        Params.Style |= LBS_OWNERDRAWFIXED;
    else if (style_ == lbOwnerDrawVariable)
        Params.Style |= LBS_OWNERDRAWVARIABLE;
    if (!integralHeight_)
        Params.Style |= LBS_NOINTEGRALHEIGHT;
    if (borderStyle_ == bsSingle)
        Params.ExStyle |= WS_EX_CLIENTEDGE;
}

// The order matters: the items are loaded before the selection is restored, because LB_SETSEL and
// LB_SETCURSEL need the items to exist.
void TCustomListBox::InitializeHandle()
{
    TWinControl::InitializeHandle();
    HWND h = WindowHandle();
    GiveWindowId(h);
    if (style_ == lbOwnerDrawFixed)
        SendMessageW(h, LB_SETITEMHEIGHT, 0, itemHeight_);
    items_->LoadIntoWindow();
    if (multiSelect_) {
        for (size_t i = 0; i < selected_.size(); ++i)
            if (selected_[i])
                SendMessageW(h, LB_SETSEL, TRUE, static_cast<LPARAM>(i));
    } else if (itemIndex_ >= 0) {
        SendMessageW(h, LB_SETCURSEL, static_cast<WPARAM>(itemIndex_), 0);
    }
}

// The index, the selection and the items are captured while the window still exists, because
// Selected and SaveFromWindow read it. selected_ is rebuilt only for a multi-select list.
void TCustomListBox::DestroyWnd()
{
    if (HandleAllocated()) {
        itemIndex_ = ItemIndex();
        selected_.clear();
        if (multiSelect_)
            for (int i = 0; i < items_->Count(); ++i)
                selected_.push_back(Selected(i));
        items_->SaveFromWindow();
    }
    TWinControl::DestroyWnd();
}

int TCustomListBox::ItemIndex()
{
    if (!HandleAllocated())
        return itemIndex_;
    // A multi-select list answers with its caret index, which is the focused item and not a
    // selection.
    if (multiSelect_)
        return static_cast<int>(SendMessageW(WindowHandle(), LB_GETCARETINDEX, 0, 0));
    return static_cast<int>(SendMessageW(WindowHandle(), LB_GETCURSEL, 0, 0));
}

void TCustomListBox::SetItemIndex(int Value)
{
    // An out-of-range value means no selection. With 5 items, a value of 7 becomes -1.
    if (Value < -1 || Value >= items_->Count())
        Value = -1;
    if (!HandleAllocated()) {
        // Without a window, the value is kept in itemIndex_ until InitializeHandle applies it.
        itemIndex_ = Value;
        return;
    }
    if (multiSelect_)
        SendMessageW(WindowHandle(), LB_SETCARETINDEX, static_cast<WPARAM>(Value), 0);
    else
        SendMessageW(WindowHandle(), LB_SETCURSEL, static_cast<WPARAM>(Value), 0);
}

bool TCustomListBox::Selected(int Index)
{
    if (Index < 0 || Index >= items_->Count())
        throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
    if (!HandleAllocated())
        return multiSelect_ ? (static_cast<size_t>(Index) < selected_.size() && selected_[static_cast<size_t>(Index)])
                            : Index == itemIndex_;
    return SendMessageW(WindowHandle(), LB_GETSEL, static_cast<WPARAM>(Index), 0) > 0;
}

void TCustomListBox::SetSelected(int Index, bool Value)
{
    if (Index < 0 || Index >= items_->Count())
        throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
    if (!multiSelect_) {
        // In a single-select list, false clears the selection only when Index is the current item.
        if (Value)
            SetItemIndex(Index);
        else if (ItemIndex() == Index)
            SetItemIndex(-1);
        return;
    }
    if (!HandleAllocated()) {
        // selected_ grows on demand, and new entries start as false.
        if (selected_.size() <= static_cast<size_t>(Index))
            selected_.resize(static_cast<size_t>(Index) + 1);
        selected_[static_cast<size_t>(Index)] = Value;
        return;
    }
    SendMessageW(WindowHandle(), LB_SETSEL, Value ? TRUE : FALSE, Index);
}

int TCustomListBox::SelCount()
{
    // A single-select list has no selection count and answers -1.
    if (!multiSelect_)
        return -1;
    if (!HandleAllocated())
        return static_cast<int>(std::count(selected_.begin(), selected_.end(), true));
    return static_cast<int>(SendMessageW(WindowHandle(), LB_GETSELCOUNT, 0, 0));
}

void TCustomListBox::SetSorted(bool Value)
{
    if (sorted_ == Value)
        return;
    sorted_ = Value;
    // The string store learns the new order before the rebuild, and LBS_SORT is applied when
    // CreateParams runs again.
    items_->SetSorted(Value);
    RecreateWnd();
}

void TCustomListBox::SetMultiSelect(bool Value)
{
    if (multiSelect_ == Value)
        return;
    multiSelect_ = Value;
    RecreateWnd();
}

void TCustomListBox::SetExtendedSelect(bool Value)
{
    if (extendedSelect_ == Value)
        return;
    extendedSelect_ = Value;
    RecreateWnd();
}

void TCustomListBox::SetStyle(TListBoxStyle Value)
{
    if (style_ == Value)
        return;
    style_ = Value;
    RecreateWnd();
}

void TCustomListBox::SetItemHeight(int Value)
{
    // Heights of zero or less are ignored. Only the fixed owner-draw style takes the height live;
    // variable heights come from MeasureItem.
    if (Value <= 0 || itemHeight_ == Value)
        return;
    itemHeight_ = Value;
    if (HandleAllocated() && style_ == lbOwnerDrawFixed) {
        SendMessageW(WindowHandle(), LB_SETITEMHEIGHT, 0, Value);
        Invalidate();
    }
}

void TCustomListBox::SetIntegralHeight(bool Value)
{
    if (integralHeight_ == Value)
        return;
    integralHeight_ = Value;
    RecreateWnd();
}

void TCustomListBox::SetBorderStyle(TBorderStyle Value)
{
    if (borderStyle_ == Value)
        return;
    borderStyle_ = Value;
    RecreateWnd();
}

DWORD TCustomListBox::ListStyle() const
{
    // With a window, the window's real style is used. Without one, the owner-draw bit is looked up
    // by style_.
    if (WindowHandle())
        return static_cast<DWORD>(GetWindowLongW(WindowHandle(), GWL_STYLE));
    static const DWORD styles[] = {0, LBS_OWNERDRAWFIXED, LBS_OWNERDRAWVARIABLE};
    return styles[style_];
}

int TCustomListBox::TopIndex()
{
    return static_cast<int>(SendMessageW(Handle(), LB_GETTOPINDEX, 0, 0));
}
void TCustomListBox::SetTopIndex(int Value)
{
    SendMessageW(Handle(), LB_SETTOPINDEX, static_cast<WPARAM>(Value), 0);
}

int TCustomListBox::ItemAtPos(TPoint Pos, bool Existing)
{
    // LB_ITEMFROMPOINT packs the index into the low word and an outside flag into the high word.
    LRESULT r = SendMessageW(Handle(), LB_ITEMFROMPOINT, 0, MAKELPARAM(Pos.X, Pos.Y));
    int index = LOWORD(r);
    bool outside = HIWORD(r) != 0;
    // A point past the items gives -1 when an existing item is required, and otherwise Count. With
    // 3 items, a point below the last one gives 3.
    if (outside)
        return Existing ? -1 : items_->Count();
    return index;
}

TRect TCustomListBox::ItemRect(int Index)
{
    RECT r{};
    SendMessageW(Handle(), LB_GETITEMRECT, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(&r));
    return Rect(r.left, r.top, r.right, r.bottom);
}

void TCustomListBox::DrawItem(int Index, TRect R, TOwnerDrawState State)
{
    // An assigned OnDrawItem replaces the default drawing entirely. The default fills the
    // rectangle and writes the item's text 2 pixels in from the left.
    if (OnDrawItem.Assigned()) {
        OnDrawItem(this, Index, R, State);
        return;
    }
    canvas_->FillRect(R);
    if (Index < items_->Count())
        canvas_->TextOut(R.Left + 2, R.Top, items_->Strings(Index));
}

// The caller passes in itemHeight_ as Height, and the handler may change it.
void TCustomListBox::MeasureItem(int Index, int& Height)
{
    OnMeasureItem(this, Index, Height);
}

void TCustomListBox::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
        case CN_COMMAND:
            // Selection changes and double clicks are turned into Click and DblClick. The message
            // is consumed either way.
            switch (HIWORD(Message.WParam)) {
                case LBN_SELCHANGE:
                    Click();
                    break;
                case LBN_DBLCLK:
                    DblClick();
                    break;
            }
            return;
        case CN_DRAWITEM: {
            auto& d = *reinterpret_cast<DRAWITEMSTRUCT*>(Message.LParam);
            // A list that is not owner-drawn, or a message for another control type, is left to
            // the base.
            if (!(ListStyle() & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) || d.CtlType != ODT_LISTBOX)
                break;
            OwnerDraw(canvas_.get(), this, d, [this](int i, TRect r, TOwnerDrawState s) { DrawItem(i, r, s); });
            Message.Result = 1;
            return;
        }
        case CN_MEASUREITEM: {
            auto& m = *reinterpret_cast<MEASUREITEMSTRUCT*>(Message.LParam);
            if (!(ListStyle() & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) || m.CtlType != ODT_LISTBOX)
                break;
            int h = itemHeight_;
            if (ListStyle() & LBS_OWNERDRAWVARIABLE)
                MeasureItem(static_cast<int>(m.itemID), h);
            // The height is kept at 1 or more. A handler that sets 0 still gets 1.
            m.itemHeight = static_cast<UINT>(std::max(h, 1));
            Message.Result = 1;
            return;
        }
        case CN_CTLCOLORLISTBOX: {
            HDC dc = reinterpret_cast<HDC>(Message.WParam);
            SetTextColor(dc, static_cast<COLORREF>(ColorToRGB(Font()->Color())));
            SetBkColor(dc, static_cast<COLORREF>(ColorToRGB(Color())));
            SetDCBrushColor(dc, static_cast<COLORREF>(ColorToRGB(Color())));
            // The stock DC brush takes the control's colour, so nothing is created that would have
            // to be freed.
            Message.Result = reinterpret_cast<LRESULT>(GetStockObject(DC_BRUSH));
            return;
        }
    }
    TWinControl::Dispatch(Message);
}

void TListBox::Publish(TPublisher<TListBox>& p)
{
    PublishWinControl(p, {.color = clWindow, .tabStop = true});
    p.Enum("Style", &TListBox::Style, &TListBox::SetStyle, lbStandard);
    p.Boolean("Sorted", &TListBox::Sorted, &TListBox::SetSorted, false);
    p.Boolean("MultiSelect", &TListBox::MultiSelect, &TListBox::SetMultiSelect, false);
    p.Boolean("ExtendedSelect", &TListBox::ExtendedSelect, &TListBox::SetExtendedSelect, true);
    p.Integer("ItemHeight", &TListBox::ItemHeight, &TListBox::SetItemHeight, 16);
    p.Boolean("IntegralHeight", &TListBox::IntegralHeight, &TListBox::SetIntegralHeight, false);
    p.Enum("BorderStyle", &TListBox::BorderStyle, &TListBox::SetBorderStyle, bsSingle);
    p.Strings("Items", &TListBox::Items);
    PUBLISH_CONTROL_EVENT(TListBox, OnDrawItem);
    PUBLISH_CONTROL_EVENT(TListBox, OnMeasureItem);
}
