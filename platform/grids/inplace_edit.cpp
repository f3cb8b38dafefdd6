// TInplaceEdit, TPopupListbox and TInplaceEditList.
#include "platform/grids/inplace_edit.h"

#include "platform/rtl/strings.h"
#include "platform/rtl/winapi.h"

#include <algorithm>

IMPLEMENT_CLASS(TInplaceEdit)
IMPLEMENT_CLASS(TPopupListbox)
IMPLEMENT_CLASS(TInplaceEditList)

namespace {

// A grid that is still whole (not on its way out) to pass keys and text to.
TCustomGrid* LiveGrid(TCustomGrid* g)
{
    // Returns null both when there is no grid and when the grid's component state holds
    // csDestroying; callers here check the result before touching the grid, so an editor torn down
    // along with its grid makes no calls back into it.
    return g && !g->ComponentState().Contains(csDestroying) ? g : nullptr;
}

TPoint PointOf(LPARAM l)
{
    // The low word of a mouse message's lParam is x and the high word is y; each goes through
    // short so points left of or above the window come out negative (0xFFFF gives -1, not 65535).
    return Point(static_cast<short>(LOWORD(static_cast<DWORD>(l))), static_cast<short>(HIWORD(static_cast<DWORD>(l))));
}

} // namespace

// ---- TInplaceEdit ------------------------------------------------------------------------------------------
TInplaceEdit::TInplaceEdit(TComponent* AOwner) : TCustomEdit(AOwner)
{
    // The editor starts borderless, hidden, without auto-select and outside the tab order; it
    // becomes visible only when Move gets a non-empty rectangle.
    borderStyle_ = bsNone;
    visible_ = false;
    autoSelect_ = false;
    SetTabStop(false);
    // grid_ is not assigned here when the owner is not a TCustomGrid.
    if (auto* g = dynamic_cast<TCustomGrid*>(AOwner))
        grid_ = g;
}

void TInplaceEdit::CreateParams(TCreateParams& Params)
{
    TCustomEdit::CreateParams(Params);
    // Multi-line so the text area can leave room for a button; line breaks are never typed in.
    Params.Style = (Params.Style & ~static_cast<DWORD>(WS_TABSTOP | ES_AUTOVSCROLL)) | ES_MULTILINE;
}

// Loads the cell the grid recorded in editCell_, which need not be the current cell. The length
// limit from GetEditLimit is clamped to 0 or more, and the editor turns read-only when
// CanEditModify refuses. original_ keeps the loaded text for TextChanged.
void TInplaceEdit::UpdateContents()
{
    TCustomGrid* g = LiveGrid(grid_);
    if (!g)
        return;
    std::string text = g->GetEditText(g->editCell_.X, g->editCell_.Y);
    SetMaxLength(std::max(g->GetEditLimit(), 0));
    SetReadOnly(!g->CanEditModify());
    SetText(text);
    original_ = text;
    if (HandleAllocated())
        SelectAll();
}

// A plain string comparison with the last loaded value: typing and then restoring the exact text
// counts as unchanged.
bool TInplaceEdit::TextChanged() const
{
    return Text() != original_;
}

void TInplaceEdit::Move(const TRect& Rect)
{
    // A zero or negative width or height (the empty rectangle of a cell that is not shown) hides
    // the editor instead of sizing it.
    if (Rect.Width() <= 0 || Rect.Height() <= 0) {
        SetVisible(false);
        return;
    }
    SetBounds(Rect.Left, Rect.Top, Rect.Width(), Rect.Height());
    // The handle must exist before BoundsChanged, which returns early without one and would leave
    // the text area unset.
    HandleNeeded();
    BoundsChanged();
    SetVisible(true);
    Invalidate();
}

void TInplaceEdit::BoundsChanged()
{
    if (!HandleAllocated())
        return;
    // The text area is inset 2 pixels left and top and stops 2 pixels short of the right edge; the
    // max with 2 keeps it from inverting: a width of 3 gives right 1, clamped to 2, an empty area.
    RECT r{2, 2, std::max(Width() - 2, 2), std::max(Height(), 2)};
    SendMessageW(WindowHandle(), EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&r));
}

void TInplaceEdit::KeyDown(WORD& Key, TShiftState Shift)
{
    TCustomGrid* g = LiveGrid(grid_);
    if (g) {
        bool alwaysShown = g->Options().Contains(goAlwaysShowEditor);
        auto atStart = [&] { return SelStart() == 0 && SelLength() == 0; };
        // The caret position counts UTF-16 units while Text() is UTF-8, so the length is taken in
        // UTF-16: "é" is 2 bytes but 1 unit.
        auto atEnd = [&] { return SelLength() == 0 && SelStart() == static_cast<int>(Utf8ToUtf16(Text()).size()); };
        bool toGrid = false;
        switch (Key) {
            case VK_UP:
            case VK_DOWN:
            case VK_PRIOR:
            case VK_NEXT:
            case VK_ESCAPE:
            case VK_RETURN:
                toGrid = true;
                break;
            case VK_LEFT:
            case VK_HOME:
                // Left and Home leave the cell only when the editor always shows and the caret
                // sits at the start with nothing selected: with "abc" and the caret at 0, Left
                // moves to the previous cell; at 2 it moves the caret.
                toGrid = alwaysShown && atStart();
                break;
            case VK_RIGHT:
            case VK_END:
                toGrid = alwaysShown && atEnd();
                break;
            case VK_TAB:
                toGrid = !Shift.Contains(ssAlt);
                break;
            case VK_DELETE:
                toGrid = Shift.Contains(ssCtrl);
                break;
        }
        if (toGrid) {
            g->KeyDown(Key, Shift);
            // The grid zeroes Key when it handled the key; otherwise the edit processes it as
            // well.
            if (Key == 0)
                return;
        }
    }
    TCustomEdit::KeyDown(Key, Shift);
}

void TInplaceEdit::KeyPress(wchar_t& Key)
{
    TCustomGrid* g = LiveGrid(grid_);
    // The grid sees every character first and may zero it.
    if (g)
        g->KeyPress(Key);
    // Return, Escape, Tab and line feed are swallowed, so the multi-line edit never inserts a line
    // break or tab.
    if (Key == L'\r' || Key == 27 || Key == L'\t' || Key == L'\n') {
        Key = 0;
        return;
    }
    // Only printable characters go to CanEditAcceptKey; control characters such as backspace (8)
    // skip that check.
    if (Key >= L' ' && g && !g->CanEditAcceptKey(Key))
        Key = 0;
    if (Key != 0)
        TCustomEdit::KeyPress(Key);
}

void TInplaceEdit::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
        case WM_GETDLGCODE: {
            TCustomEdit::Dispatch(Message);
            // Clears the want-all-keys and want-tab codes that a multi-line edit asks for, keeping
            // arrows and characters; Tab is claimed only under goTabs, so otherwise dialog
            // navigation receives it.
            LRESULT code = (Message.Result & ~static_cast<LRESULT>(DLGC_WANTALLKEYS | DLGC_WANTTAB)) | DLGC_WANTARROWS |
                           DLGC_WANTCHARS;
            if (TCustomGrid* g = LiveGrid(grid_); g && g->Options().Contains(goTabs))
                code |= DLGC_WANTTAB;
            Message.Result = code;
            return;
        }
        case CM_WANTSPECIALKEY: {
            WORD key = static_cast<WORD>(Message.WParam);
            TCustomGrid* g = LiveGrid(grid_);
            // The key counts as special for Return, Escape and the four arrows, and for Tab only
            // under goTabs; the bool becomes a result of 1 or 0.
            Message.Result = key == VK_RETURN || key == VK_ESCAPE || key == VK_UP || key == VK_DOWN || key == VK_LEFT ||
                             key == VK_RIGHT || (key == VK_TAB && g && g->Options().Contains(goTabs));
            return;
        }
        case WM_KILLFOCUS: {
            TCustomEdit::Dispatch(Message);
            // What was typed reaches the cell when the focus goes to another control of the window (a button,
            // an edit). A message box or another window taking the focus leaves it in the editor: a text the
            // cell refused would be refused again over the box that says so.
            HWND to = reinterpret_cast<HWND>(Message.WParam);
            // A null target, where the focus goes to no window, counts as leaving the window.
            const bool sameWindow =
                to && HandleAllocated() && GetAncestor(to, GA_ROOT) == GetAncestor(WindowHandle(), GA_ROOT);
            if (TCustomGrid* g = LiveGrid(grid_)) {
                if (sameWindow)
                    g->UpdateText();
                // The selected cells are repainted on losing focus, as they are on gaining it
                // below.
                g->InvalidateRect(g->Selection());
            }
            return;
        }
        case WM_SETFOCUS:
            TCustomEdit::Dispatch(Message);
            if (TCustomGrid* g = LiveGrid(grid_))
                g->InvalidateRect(g->Selection());
            return;
        case WM_SIZE:
            TCustomEdit::Dispatch(Message);
            // The text area is recomputed for the new size; BoundsChanged is virtual, so the list
            // editor leaves room for its button.
            BoundsChanged();
            return;
    }
    TCustomEdit::Dispatch(Message);
}

// ---- TPopupListbox -----------------------------------------------------------------------------------------
TPopupListbox::TPopupListbox(TComponent* AOwner, TInplaceEditList* Editor) : TCustomListBox(AOwner), editor_(Editor)
{
    visible_ = false;
    SetTabStop(false);
    SetBorderStyle(bsNone);
}

void TPopupListbox::CreateParams(TCreateParams& Params)
{
    TCustomListBox::CreateParams(Params);
    // WS_POPUP replaces WS_CHILD so the list can reach past the grid and form; it is a topmost
    // tool window owned by the editor's top-level window, or unowned when the editor has no handle
    // yet.
    Params.Style = (Params.Style & ~static_cast<DWORD>(WS_CHILD | WS_TABSTOP | WS_VISIBLE)) | WS_POPUP | WS_BORDER;
    Params.ExStyle = (Params.ExStyle & ~static_cast<DWORD>(WS_EX_CLIENTEDGE)) | WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
    Params.WndParent = editor_ && editor_->HandleAllocated() ? GetAncestor(editor_->WindowHandle(), GA_ROOT) : nullptr;
}

void TPopupListbox::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
        case WM_MOUSEACTIVATE:
            // The editor keeps the focus while the list is used.
            Message.Result = MA_NOACTIVATE;
            return;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_MOUSEMOVE: {
            // The item under the pointer is selected, and only when it differs from the current
            // one; the list box's own handler is not called for these messages.
            int index = ItemAtPos(PointOf(Message.LParam), true);
            if (index >= 0 && index != ItemIndex())
                SetItemIndex(index);
            Message.Result = 0;
            return;
        }
        case WM_LBUTTONUP: {
            TPoint p = PointOf(Message.LParam);
            // Releasing the button accepts only inside the client area and over an item; a release
            // elsewhere leaves the list open.
            if (editor_ && ClientRect().Contains(p) && ItemAtPos(p, true) >= 0)
                editor_->CloseUp(true);
            Message.Result = 0;
            return;
        }
    }
    TCustomListBox::Dispatch(Message);
}

// ---- TInplaceEditList --------------------------------------------------------------------------------------
TInplaceEditList::TInplaceEditList(TComponent* AOwner)
    : TInplaceEdit(AOwner), items_(std::make_unique<TStringList>()), buttonWidth_(GetSystemMetrics(SM_CXVSCROLL))
{}

TInplaceEditList::~TInplaceEditList() = default;

void TInplaceEditList::SetEditStyle(TEditStyle Value)
{
    // Leaving the pick-list style closes an open list without accepting its choice; the text area
    // is redone afterwards because the button's room appears or goes away.
    if (Value == editStyle_)
        return;
    if (Value != esPickList)
        CloseUp(false);
    editStyle_ = Value;
    BoundsChanged();
    Invalidate();
}

void TInplaceEditList::UpdateContents()
{
    // An open list from the previous cell closes first, its choice discarded.
    CloseUp(false);
    TInplaceEdit::UpdateContents();
    items_->Clear();
    TCustomGrid* g = LiveGrid(grid_);
    TEditStyle style = g ? g->GetEditStyle(g->editCell_.X, g->editCell_.Y) : esSimple;
    if (style == esPickList && g)
        g->GetPickListItems(g->editCell_.X, g->editCell_.Y, items_.get());
    SetEditStyle(style);
    // Called again because SetEditStyle returns early when the style is unchanged.
    BoundsChanged();
}

TRect TInplaceEditList::ButtonRect() const
{
    if (editStyle_ != esPickList)
        return TRect{};
    // A strip buttonWidth_ wide at the right, full height; its left is clamped at 0, so a 10-pixel
    // editor with a 17-pixel button gives a button over the whole width.
    return Rect(std::max(Width() - buttonWidth_, 0), 0, Width(), Height());
}

void TInplaceEditList::BoundsChanged()
{
    if (!HandleAllocated())
        return;
    // With a width of 100 and a 17-pixel button the text area's right edge is 81.
    int right = Width() - 2 - (editStyle_ == esPickList ? buttonWidth_ : 0);
    RECT r{2, 2, std::max(right, 2), std::max(Height(), 2)};
    SendMessageW(WindowHandle(), EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&r));
}

void TInplaceEditList::PaintButton(HDC DC)
{
    TRect b = ButtonRect();
    if (b.Width() <= 0)
        return;
    RECT r{b.Left, b.Top, b.Right, b.Bottom};
    // The combo arrow is drawn pushed and flat while the list is open, and inactive when the
    // editor is disabled.
    UINT state = DFCS_SCROLLCOMBOBOX | (listVisible_ ? DFCS_PUSHED | DFCS_FLAT : 0);
    if (!Enabled())
        state |= DFCS_INACTIVE;
    DrawFrameControl(DC, &r, DFC_SCROLL, state);
}

void TInplaceEditList::DropDown()
{
    // The list drops only for the pick-list style, when it is closed and the editor has a visible
    // window.
    if (editStyle_ != esPickList || listVisible_ || !HandleAllocated() || !IsWindowVisible(WindowHandle()))
        return;
    // Created on first use and owned by this editor.
    if (!list_)
        list_ = new TPopupListbox(this, this);
    list_->SetFont(Font());
    list_->HandleNeeded();
    list_->Items()->Assign(items_.get());
    HWND lw = list_->Handle();
    // The list's handle must exist before it reports its item height, which is kept at 1 or more.
    int itemHeight = std::max(static_cast<int>(SendMessageW(lw, LB_GETITEMHEIGHT, 0, 0)), 1);
    // Between 1 and dropDownRows_ rows: no items gives 1 row, 20 items with 8 rows gives 8.
    int rows = std::clamp(items_->Count(), 1, dropDownRows_);
    int height = rows * itemHeight + 2 * GetSystemMetrics(SM_CYBORDER);
    int width = Width();
    POINT below{0, Height()}, above{0, 0};
    ::ClientToScreen(WindowHandle(), &below);
    ::ClientToScreen(WindowHandle(), &above);
    // Under the cell, or above it when the screen ends first.
    MONITORINFO mi{};
    mi.cbSize = sizeof mi;
    int y = below.y;
    // With 16-pixel items, 8 rows and 1-pixel borders the list is 130 pixels high; if that runs
    // past the work area's bottom and fits above, it opens above the editor instead.
    if (GetMonitorInfoW(MonitorFromWindow(WindowHandle(), MONITOR_DEFAULTTONEAREST), &mi) &&
        y + height > mi.rcWork.bottom && above.y - height >= mi.rcWork.top)
        y = above.y - height;
    // IndexOf gives -1 when the text matches no item, leaving nothing selected.
    list_->SetItemIndex(items_->IndexOf(Text()));
    // Shown without activation so the editor keeps the focus.
    SetWindowPos(lw, HWND_TOPMOST, below.x, y, width, height, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    listVisible_ = true;
    Invalidate();
}

void TInplaceEditList::CloseUp(bool Accept)
{
    if (!listVisible_)
        return;
    // Cleared first, so a nested call (as from WM_KILLFOCUS) returns at once.
    listVisible_ = false;
    // The selected item is read before the list is hidden.
    int index = list_ ? list_->ItemIndex() : -1;
    if (list_ && list_->HandleAllocated())
        SetWindowPos(list_->WindowHandle(), nullptr, 0, 0, 0, 0,
                     SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_HIDEWINDOW);
    Invalidate();
    TCustomGrid* g = LiveGrid(grid_);
    // The choice is taken only when it is a valid item and the grid lets the text change.
    if (Accept && g && index >= 0 && index < list_->Items()->Count() && g->CanEditModify()) {
        SetText(list_->Items()->Strings(index));
        if (HandleAllocated())
            SelectAll();
        // A value chosen from the list is a deliberate choice: it goes into the cell now.
        g->UpdateText();
    }
}

void TInplaceEditList::KeyDown(WORD& Key, TShiftState Shift)
{
    if (editStyle_ == esPickList) {
        // F4, or Alt with Up or Down, toggles the list; closing it this way accepts the choice.
        bool toggle = Key == VK_F4 || ((Key == VK_DOWN || Key == VK_UP) && Shift.Contains(ssAlt));
        if (toggle) {
            if (listVisible_)
                CloseUp(true);
            else
                DropDown();
            Key = 0;
            return;
        }
        if (listVisible_) {
            int count = list_->Items()->Count();
            int index = list_->ItemIndex();
            // A page is one row fewer than the list shows, at least 1: 8 rows page by 7.
            int page = std::max(dropDownRows_ - 1, 1);
            switch (Key) {
                case VK_RETURN:
                    CloseUp(true);
                    Key = 0;
                    return;
                case VK_ESCAPE:
                    CloseUp(false);
                    Key = 0;
                    return;
                case VK_UP:
                    // With nothing selected (-1) both Up and Down land on item 0.
                    index = std::max(index - 1, 0);
                    break;
                case VK_DOWN:
                    index = std::min(index + 1, count - 1);
                    break;
                case VK_PRIOR:
                    index = std::max(index - page, 0);
                    break;
                case VK_NEXT:
                    index = std::min(index + page, count - 1);
                    break;
                default:
                    // -2 marks a key the open list does not use; it goes to TInplaceEdit::KeyDown
                    // and may reach the grid.
                    index = -2;
                    break;
            }
            if (index != -2) {
                // With no items Down yields -1, so nothing is selected, but the key is still
                // consumed.
                if (count > 0)
                    list_->SetItemIndex(index);
                Key = 0;
                return;
            }
        }
    }
    TInplaceEdit::KeyDown(Key, Shift);
}

void TInplaceEditList::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
        case WM_PAINT:
            TInplaceEdit::Dispatch(Message);
            if (editStyle_ == esPickList && HandleAllocated()) {
                // The button is painted over the edit after its own painting, through a separate
                // device context.
                HDC dc = GetDC(WindowHandle());
                PaintButton(dc);
                ReleaseDC(WindowHandle(), dc);
            }
            return;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            if (ButtonRect().Contains(PointOf(Message.LParam))) {
                // The editor takes the focus before the list drops; losing the focus closes the
                // list.
                if (GetFocus() != WindowHandle())
                    ::SetFocus(WindowHandle());
                // A click on the button with the list open closes it without accepting, unlike F4.
                if (listVisible_)
                    CloseUp(false);
                else
                    DropDown();
                Message.Result = 0;
                return;
            }
            break;
        case WM_SETCURSOR: {
            POINT p;
            GetCursorPos(&p);
            ::ScreenToClient(WindowHandle(), &p);
            if (ButtonRect().Contains(Point(p.x, p.y))) {
                ::SetCursor(LoadCursorW(nullptr, IDC_ARROW));
                // Shows an arrow rather than the text cursor over the button; a result of 1 ends
                // cursor handling there.
                Message.Result = 1;
                return;
            }
            break;
        }
        case WM_KILLFOCUS:
            // Closes without accepting, then falls through to TInplaceEdit's handling, which may
            // send the text to the cell.
            CloseUp(false);
            break;
    }
    TInplaceEdit::Dispatch(Message);
}
