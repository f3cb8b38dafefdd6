// The control core: TControl, TWinControl, TGraphicControl, TCustomControl and the control canvas.
#include "platform/controls/controls.h"

#include "platform/classes/typinfo.h"
#include "platform/controls/application.h"
#include "platform/controls/controls_texts.h"
#include "platform/controls/forms.h"
#include "platform/controls/menus.h"
#include "platform/rtl/scope_guard.h"
#include "platform/rtl/strings.h"

#include <algorithm>
#include <utility>

IMPLEMENT_CLASS(TControlCanvas)
IMPLEMENT_CLASS(TControl)
IMPLEMENT_CLASS(TWinControl)
IMPLEMENT_CLASS(TGraphicControl)
IMPLEMENT_CLASS(TCustomControl)

// ---- Shift states ------------------------------------------------------------------------------------------
TShiftState KeyboardStateToShiftState()
{
    // GetKeyState returns a short whose high bit is set while the key is down, so a negative value
    // means pressed. It reads the key state that goes with the message now being handled, not the
    // live hardware state.
    TShiftState s;
    if (GetKeyState(VK_SHIFT) < 0)
        s.Include(ssShift);
    if (GetKeyState(VK_CONTROL) < 0)
        s.Include(ssCtrl);
    if (GetKeyState(VK_MENU) < 0)
        s.Include(ssAlt);
    if (GetKeyState(VK_LBUTTON) < 0)
        s.Include(ssLeft);
    if (GetKeyState(VK_RBUTTON) < 0)
        s.Include(ssRight);
    if (GetKeyState(VK_MBUTTON) < 0)
        s.Include(ssMiddle);
    return s;
}

// The MK_ flags in a mouse message's wParam carry Shift, Ctrl and the three buttons as they were
// when the message was posted.
TShiftState KeysToShiftState(WPARAM keys)
{
    TShiftState s;
    if (keys & MK_SHIFT)
        s.Include(ssShift);
    if (keys & MK_CONTROL)
        s.Include(ssCtrl);
    if (keys & MK_LBUTTON)
        s.Include(ssLeft);
    if (keys & MK_RBUTTON)
        s.Include(ssRight);
    if (keys & MK_MBUTTON)
        s.Include(ssMiddle);
    // Mouse messages carry no Alt bit, so Alt alone is read from the keyboard state.
    if (GetKeyState(VK_MENU) < 0)
        s.Include(ssAlt);
    return s;
}

namespace {

TPoint MessagePoint(LPARAM lParam)
{
    // Client coordinates are signed 16-bit values. Casting each word to short keeps negative
    // values. For example, a captured mouse 10 pixels left of the window gives a low word of
    // 0xFFF6, which becomes x = -10.
    return Point(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
}

LPARAM PointParam(int x, int y)
{
    // This is the inverse of MessagePoint: each coordinate is cut to 16 bits, so -10 is stored as
    // 0xFFF6 in the low word.
    return MAKELPARAM(static_cast<WORD>(static_cast<short>(x)), static_cast<WORD>(static_cast<short>(y)));
}

bool IsMouseMessage(UINT msg)
{
    // The range runs from WM_MOUSEMOVE to WM_MBUTTONDBLCLK. The wheel and extra-button messages,
    // which come after WM_MBUTTONDBLCLK, fall outside it.
    return msg >= WM_MOUSEFIRST && msg <= WM_MBUTTONDBLCLK;
}

// The keys a text edit acts on itself (clipboard, select all, undo): in an edit they come before any menu's
// shortcut, so that pasting into a field never runs a command.
bool IsTextEditingKey(WORD Key, TShiftState Shift)
{
    // Intersecting with the three modifiers drops the mouse buttons and ssDouble, so a held mouse
    // button does not change the match. The equality tests then require exactly one modifier:
    // Ctrl+V matches, but Ctrl+Shift+V does not.
    const TShiftState mods = Shift * TShiftState{ssShift, ssCtrl, ssAlt};
    if (mods == TShiftState{ssCtrl})
        return Key == 'C' || Key == 'V' || Key == 'X' || Key == 'A' || Key == 'Z' || Key == VK_INSERT;
    if (mods == TShiftState{ssShift})
        return Key == VK_INSERT || Key == VK_DELETE;
    return false;
}

// The window with the keyboard focus edits text (an edit control, or the edit of a combo box).
bool FocusEditsText()
{
    HWND focus = ::GetFocus();
    // Edit controls answer WM_GETDLGCODE with DLGC_HASSETSEL. When no window of this thread has
    // the focus, GetFocus gives null and the result is false.
    return focus && (SendMessageW(focus, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) != 0;
}

} // namespace

// ---- TControlCanvas ----------------------------------------------------------------------------------------
TControlCanvas::~TControlCanvas()
{
    // Releases the cached DC that CreateHandle may have taken.
    FreeHandle();
}

void TControlCanvas::SetControl(TControl* Value)
{
    // A DC taken for the old control belongs to that control's window, so it is released before
    // the canvas is bound to another control.
    if (control_ == Value)
        return;
    FreeHandle();
    control_ = Value;
}

void TControlCanvas::FreeHandle()
{
    // Only a DC obtained by CreateHandle is owned and released. A DC handed in through PaintOn
    // leaves ownDC_ null and is never released here.
    if (ownDC_) {
        SetHandle(nullptr);
        ReleaseDC(ownWnd_, ownDC_);
        ownDC_ = nullptr;
        ownWnd_ = nullptr;
    }
}

void TControlCanvas::PaintOn(HDC DC, const std::function<void()>& Paint)
{
    // The lock is held for the whole paint, and any owned DC is released first so that it is not
    // lost when the handle is replaced. The guard detaches the borrowed DC and unlocks even when
    // Paint throws, so the canvas never keeps a DC its caller will end. The font is copied from
    // the control at every paint, so a font change shows without a separate notification.
    Lock();
    FreeHandle();
    SetHandle(DC);
    TScopeGuard release([&] {
        SetHandle(nullptr);
        Unlock();
    });
    if (control_)
        Font()->Assign(control_->Font());
    Paint();
}

// A windowed control draws in its own window. A graphic control draws in its parent's window, with
// the origin moved to its Left/Top and clipping set to its size, so drawing at (0,0) lands on its
// own corner. Without a control, or without a parent window, the canvas stays without a handle.
// Note that win->Handle() creates the window when it does not exist yet.
void TControlCanvas::CreateHandle()
{
    if (!control_)
        return;
    HWND wnd = nullptr;
    TPoint origin{};
    if (auto* win = dynamic_cast<TWinControl*>(control_)) {
        wnd = win->Handle();
    } else if (control_->Parent()) {
        wnd = control_->Parent()->Handle();
        origin = Point(control_->Left(), control_->Top());
    }
    if (!wnd)
        return;
    // DCX_CACHE hands out a shared DC that must go back through ReleaseDC, which FreeHandle does.
    // DCX_CLIPSIBLINGS keeps drawing off overlapping sibling windows.
    HDC dc = GetDCEx(wnd, nullptr, DCX_CACHE | DCX_CLIPSIBLINGS);
    if (!dc)
        return;
    if (!dynamic_cast<TWinControl*>(control_)) {
        SetViewportOrgEx(dc, origin.X, origin.Y, nullptr);
        IntersectClipRect(dc, 0, 0, control_->Width(), control_->Height());
    }
    ownDC_ = dc;
    ownWnd_ = wnd;
    SetHandle(dc);
}

// ---- TControl ----------------------------------------------------------------------------------------------
TControl::TControl(TComponent* AOwner) : TComponent(AOwner), font_(std::make_unique<TFont>())
{
    // Any change made to the control's own font clears parentFont_, so later font changes of the
    // parent no longer overwrite it. ParentFontChanged detaches this handler while it copies for
    // that reason.
    font_->OnChange = [this](TObject*) {
        parentFont_ = false;
        FontChanged();
    };
}

TControl::~TControl()
{
    // The application keeps pointers to the hint control and to the control under the mouse. They
    // are cleared here so that no later mouse or hint message reaches a freed control. After that,
    // the parent drops its pointer through RemoveControl.
    Destroying();
    if (Application()->HintControl() == this || Application()->MouseControl() == this)
        Application()->ControlDestroyed(this);
    if (parent_)
        parent_->RemoveControl(this);
}

TComponent* TControl::GetParentComponent() const
{
    return parent_;
}

void TControl::SetParentComponent(TComponent* Value)
{
    // Only a windowed control can be a parent. Any other component passed here is ignored.
    if (auto* w = dynamic_cast<TWinControl*>(Value))
        SetParent(w);
}

void TControl::Notification(TComponent* AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    // SetPopupMenu registers for the menu's free notification, so freeing the menu arrives here
    // and clears the pointer.
    if (Operation == opRemove && AComponent == popupMenu_)
        popupMenu_ = nullptr;
}

void TControl::SetParent(TWinControl* AParent)
{
    // The control leaves its old parent before InsertControl sets parent_ to the new one. A null
    // AParent just detaches the control.
    if (parent_ == AParent)
        return;
    if (AParent == this)
        throw EInvalidOperation("A control cannot have itself as its parent");
    if (parent_)
        parent_->RemoveControl(this);
    if (AParent)
        AParent->InsertControl(this);
}

TCustomForm* TControl::ParentForm() const
{
    return GetParentForm(this);
}

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    // Negative sizes are clamped to zero. For example, SetBounds(10, 10, -5, 20) stores a width of
    // 0.
    if (AWidth < 0)
        AWidth = 0;
    if (AHeight < 0)
        AHeight = 0;
    if (ALeft == left_ && ATop == top_ && AWidth == width_ && AHeight == height_)
        return;
    bool sized = AWidth != width_ || AHeight != height_;
    // The old area must be invalidated before the fields change, because after the assignment
    // below the old rectangle is no longer known. The new area is invalidated further on.
    if (parent_ && visible_) {
        // The old place shows the parent again where the new one does not cover it: erase it even under an
        // opaque control (a label that shrinks with a lighter font would leave its old letters).
        if (HWND wnd = ParentWindowHandle()) {
            RECT r{left_, top_, left_ + width_, top_ + height_};
            InvalidateRect(wnd, &r, TRUE);
        }
    }
    left_ = ALeft;
    top_ = ATop;
    width_ = AWidth;
    height_ = AHeight;
    if (parent_ && visible_)
        Invalidate();
    // Anchor distances are recorded from the new bounds before the parent realigns. The parent's
    // pass may move the control again, and while it runs UpdateAnchorRules does nothing, so moves
    // made by the layout do not become new rules. A pure move does not fire OnResize.
    UpdateAnchorRules();
    RequestAlign();
    if (sized)
        Resize();
}

void TControl::SetClientWidth(int Value)
{
    SetClientSize(Value, ClientHeight());
}
void TControl::SetClientHeight(int Value)
{
    SetClientSize(ClientWidth(), Value);
}

void TControl::SetClientSize(int AWidth, int AHeight)
{
    TRect client = ClientRect();
    // The new outer size adds the frame (outer minus client) to the requested client size. For
    // example, a width of 200 with a client width of 184 and Value 300 gives a width of 316.
    SetBounds(left_, top_, width_ - client.Width() + AWidth, height_ - client.Height() + AHeight);
}

void TControl::UpdateAnchorRules()
{
    // While the parent is aligning, positions come from its layout, and recording them would
    // replace the distances the anchors must keep. For example, a parent client 400 wide with a
    // control at left 300 and width 50 records anchorRight_ = 50.
    if (!parent_ || (parent_ && parent_->aligning_))
        return;
    TRect r = parent_->ClientRect();
    anchorWidth_ = r.Width();
    anchorHeight_ = r.Height();
    anchorRight_ = anchorWidth_ - (left_ + width_);
    anchorBottom_ = anchorHeight_ - (top_ + height_);
}

void TControl::RequestAlign()
{
    // The control passes itself so that the parent's anchor step skips it and keeps the position
    // just set.
    if (parent_)
        parent_->AlignControls(this);
}

void TControl::SetAlign(TAlign Value)
{
    if (align_ == Value)
        return;
    align_ = Value;
    RequestAlign();
}

void TControl::SetAnchors(TAnchors Value)
{
    if (anchors_ == Value)
        return;
    anchors_ = Value;
    UpdateAnchorRules();
}

void TControl::Resize()
{
    OnResize(this);
}

void TControl::SetVisible(bool Value)
{
    if (visible_ == Value)
        return;
    // For a graphic control, CM_VISIBLECHANGED repaints its area; for a windowed control, it shows
    // or hides the window. The parent then realigns, because alignment skips hidden controls.
    VisibleChanging();
    visible_ = Value;
    Perform(CM_VISIBLECHANGED, Value ? 1 : 0);
    RequestAlign();
}

void TControl::Show()
{
    // The whole parent chain is made visible first, recursively up to the top control, so the
    // control actually appears.
    if (parent_)
        parent_->Show();
    SetVisible(true);
}

void TControl::Hide()
{
    SetVisible(false);
}

bool TControl::IsShowing() const
{
    // A graphic control is showing when it and every ancestor up the chain are visible.
    // TWinControl overrides this with the window's visibility.
    return visible_ && (!parent_ || parent_->IsShowing());
}

void TControl::SetEnabled(bool Value)
{
    if (enabled_ == Value)
        return;
    enabled_ = Value;
    Perform(CM_ENABLEDCHANGED);
}

void TControl::SetText(const std::string& Value)
{
    // The comparison uses GetText, which reads the live window text for a windowed control, so
    // CM_TEXTCHANGED is sent only on a real change.
    if (GetText() == Value)
        return;
    SetTextBuf(Value);
    Perform(CM_TEXTCHANGED);
}

void TControl::SetTextBuf(const std::string& Value)
{
    text_ = Value;
}

void TControl::SetColor(TColor Value)
{
    if (color_ == Value)
        return;
    color_ = Value;
    // An explicit colour stops the control following its parent. On a windowed control,
    // CM_COLORCHANGED repaints it and passes CM_PARENTCOLORCHANGED down to its children.
    parentColor_ = false;
    Perform(CM_COLORCHANGED);
}

void TControl::SetParentColor(bool Value)
{
    if (parentColor_ == Value)
        return;
    parentColor_ = Value;
    // Turning ParentColor on takes the parent's colour at once. Turning it off keeps the current
    // colour.
    if (Value)
        ParentColorChanged();
}

void TControl::ParentColorChanged()
{
    // The colour is written directly, not through SetColor, so parentColor_ stays true.
    if (parentColor_ && parent_ && color_ != parent_->Color()) {
        color_ = parent_->Color();
        Perform(CM_COLORCHANGED);
    }
}

void TControl::SetFont(const TFont* Value)
{
    font_->Assign(Value);
}

void TControl::SetParentFont(bool Value)
{
    if (parentFont_ == Value)
        return;
    parentFont_ = Value;
    if (Value)
        ParentFontChanged();
}

void TControl::ParentFontChanged()
{
    if (parentFont_ && parent_) {
        // The OnChange handler set in the constructor would clear parentFont_ during this copy. It
        // is saved, detached, and restored around the Assign.
        TNotifyEvent keep = font_->OnChange;
        font_->OnChange = nullptr;
        font_->Assign(parent_->Font());
        font_->OnChange = keep;
        FontChanged();
    }
}

void TControl::FontChanged()
{
    Perform(CM_FONTCHANGED);
}

void TControl::SetShowHint(bool Value)
{
    // Setting ShowHint directly always stops following the parent, even when the value does not
    // change.
    parentShowHint_ = false;
    if (showHint_ == Value)
        return;
    showHint_ = Value;
    Perform(CM_SHOWHINTCHANGED);
}

void TControl::SetParentShowHint(bool Value)
{
    if (parentShowHint_ == Value)
        return;
    parentShowHint_ = Value;
    // Turning ParentShowHint on copies the parent's value without sending CM_SHOWHINTCHANGED.
    if (Value && parent_)
        showHint_ = parent_->ShowHint();
}

void TControl::SetPopupMenu(TPopupMenu* Value)
{
    if (popupMenu_ == Value)
        return;
    popupMenu_ = Value;
    if (Value)
        Value->FreeNotification(this);
}

void TControl::SetCursor(TCursor Value)
{
    if (cursor_ == Value)
        return;
    cursor_ = Value;
    // The cursor on screen changes at once only when the mouse is over this control. A screen-wide
    // cursor other than crDefault takes precedence over the control's own.
    POINT p;
    GetCursorPos(&p);
    if (FindDragTarget(Point(p.x, p.y), true) == this)
        ::SetCursor(Screen()->Cursors(Screen()->Cursor() != crDefault ? Screen()->Cursor() : Value));
}

LRESULT TControl::Perform(UINT Msg, WPARAM WParam, LPARAM LParam)
{
    // The message goes straight through WndProc, without the window or the message queue, so it
    // also works for graphic controls and for controls without a window. The result stays 0 unless
    // a handler sets it.
    TMessage m{Msg, WParam, LParam, 0};
    WndProc(m);
    return m.Result;
}

void TControl::WndProc(TMessage& Message)
{
    // In automatic drag mode, a left press starts the drag and is consumed, so the usual mouse
    // handling does not run.
    if ((Message.Msg == WM_LBUTTONDOWN || Message.Msg == WM_LBUTTONDBLCLK) && dragMode_ == dmAutomatic && !Dragging()) {
        BeginDrag(false);
        return;
    }
    // Mouse movement drives hints, and any button press or double click hides the current hint.
    if (Message.Msg == WM_MOUSEMOVE)
        Application()->HintMouseMessage(this, Message);
    else if (Message.Msg >= WM_LBUTTONDOWN && Message.Msg <= WM_MBUTTONDBLCLK)
        Application()->CancelHint();
    Dispatch(Message);
}

void TControl::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
        case WM_RBUTTONDBLCLK:
        case WM_MBUTTONDOWN:
        case WM_MBUTTONUP:
        case WM_MBUTTONDBLCLK:
        case WM_MOUSEMOVE:
            HandleMouseMessage(Message);
            // A windowed control also passes the message to its window procedure, so a system
            // control still reacts to the mouse. Graphic controls have no window to pass it to.
            if (dynamic_cast<TWinControl*>(this))
                DefaultHandler(Message);
            break;
        case CM_ENABLEDCHANGED:
        case CM_COLORCHANGED:
        case CM_VISIBLECHANGED:
        case CM_TEXTCHANGED:
        case CM_FONTCHANGED:
            // A graphic control has no window, so a change of state just repaints its area in the
            // parent. Windowed controls handle these messages in TWinControl::Dispatch before they
            // reach this point.
            if (!dynamic_cast<TWinControl*>(this))
                Invalidate();
            else
                DefaultHandler(Message);
            break;
        case CM_PARENTCOLORCHANGED:
            ParentColorChanged();
            break;
        case CM_PARENTFONTCHANGED:
            ParentFontChanged();
            break;
        case CM_PARENTSHOWHINTCHANGED:
            if (parentShowHint_ && parent_)
                showHint_ = parent_->ShowHint();
            break;
        default:
            DefaultHandler(Message);
    }
}

void TControl::DefaultHandler(TMessage& Message)
{
    // A message that nothing handles gives 0.
    Message.Result = 0;
}

void TControl::HandleMouseMessage(TMessage& Message)
{
    TPoint p = MessagePoint(Message.LParam);
    TShiftState shift = KeysToShiftState(Message.WParam);
    // csLButtonDown is recorded only for controls that capture the mouse, and csClicked marks a
    // press that may later become a click. On a double click, DblClick runs before MouseDown, and
    // MouseDown then sees ssDouble.
    auto down = [&](TMouseButton b, bool dbl) {
        if (b == mbLeft) {
            if (controlStyle_.Contains(csCaptureMouse))
                controlState_.Include(csLButtonDown);
            if (controlStyle_.Contains(csClickEvents))
                controlState_.Include(csClicked);
            if (dbl && controlStyle_.Contains(csDoubleClicks))
                DblClick();
        }
        if (dbl)
            shift.Include(ssDouble);
        MouseDown(b, shift, p.X, p.Y);
    };
    auto up = [&](TMouseButton b) {
        // A click needs the left press to have been seen on this control, and the release to fall
        // inside its client area. For example, pressing a button, dragging off it and releasing
        // gives no Click. The flags are cleared before Click runs, and MouseUp follows Click.
        bool click = b == mbLeft && controlState_.Contains(csClicked);
        if (b == mbLeft)
            controlState_ = controlState_ - TControlState{csClicked, csLButtonDown};
        if (click && ClientRect().Contains(p))
            Click();
        MouseUp(b, shift, p.X, p.Y);
    };
    switch (Message.Msg) {
        case WM_LBUTTONDOWN:
            down(mbLeft, false);
            break;
        case WM_LBUTTONDBLCLK:
            down(mbLeft, true);
            break;
        case WM_RBUTTONDOWN:
            down(mbRight, false);
            break;
        case WM_RBUTTONDBLCLK:
            down(mbRight, true);
            break;
        case WM_MBUTTONDOWN:
            down(mbMiddle, false);
            break;
        case WM_MBUTTONDBLCLK:
            down(mbMiddle, true);
            break;
        case WM_LBUTTONUP:
            up(mbLeft);
            break;
        case WM_RBUTTONUP:
            up(mbRight);
            break;
        case WM_MBUTTONUP:
            up(mbMiddle);
            break;
        case WM_MOUSEMOVE:
            MouseMove(shift, p.X, p.Y);
            break;
    }
}

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    OnMouseDown(this, Button, Shift, X, Y);
}
void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    OnMouseUp(this, Button, Shift, X, Y);
}
void TControl::MouseMove(TShiftState Shift, int X, int Y)
{
    OnMouseMove(this, Shift, X, Y);
}
void TControl::Click()
{
    OnClick(this);
}
void TControl::DblClick()
{
    OnDblClick(this);
}

void TControl::DoContextPopup(TPoint MousePos, bool& Handled)
{
    OnContextPopup(this, MousePos, Handled);
}

HWND TControl::ParentWindowHandle() const
{
    // The parent's window is used only when it already exists; the HandleAllocated test means
    // asking here never creates it. Without one, Invalidate and Repaint do nothing.
    return parent_ && parent_->HandleAllocated() ? parent_->WindowHandle() : nullptr;
}

void TControl::Invalidate()
{
    if (HWND wnd = ParentWindowHandle()) {
        RECT r{left_, top_, left_ + width_, top_ + height_};
        // An opaque control paints its whole area, so the background is not erased first.
        InvalidateRect(wnd, &r, !controlStyle_.Contains(csOpaque));
    }
}

void TControl::Update()
{
    // A graphic control is painted during its parent's WM_PAINT, so updating means updating the
    // parent.
    if (parent_)
        parent_->Update();
}

void TControl::Repaint()
{
    if (!visible_ || !ParentWindowHandle())
        return;
    Invalidate();
    Update();
}

void TControl::BringToFront()
{
    if (!parent_)
        return;
    // The order of controls_ is the paint order and the reverse of the hit-test order:
    // PaintControls walks it from the front, and ControlAtPos from the back. The last entry is
    // therefore on top. Windows of windowed controls are reordered as well.
    auto& list = parent_->controls_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    list.push_back(this);
    if (auto* w = dynamic_cast<TWinControl*>(this); w && w->HandleAllocated())
        SetWindowPos(w->handle_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    else
        Invalidate();
}

void TControl::SendToBack()
{
    if (!parent_)
        return;
    auto& list = parent_->controls_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    // At the front of the list, the control is painted first and found by hit tests last.
    list.insert(list.begin(), this);
    if (auto* w = dynamic_cast<TWinControl*>(this); w && w->HandleAllocated())
        SetWindowPos(w->handle_, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    else
        Invalidate();
}

TPoint TControl::ClientOrigin() const
{
    // The origin is built up by adding each control's offset to its parent's client origin. A
    // control without a parent uses its own Left/Top.
    if (!parent_)
        return Point(left_, top_);
    TPoint p = parent_->ClientOrigin();
    return Point(p.X + left_, p.Y + top_);
}

TPoint TControl::ClientToScreen(TPoint p) const
{
    TPoint o = ClientOrigin();
    return Point(p.X + o.X, p.Y + o.Y);
}

TPoint TControl::ScreenToClient(TPoint p) const
{
    TPoint o = ClientOrigin();
    return Point(p.X - o.X, p.Y - o.Y);
}

// ---- TWinControl -------------------------------------------------------------------------------------------
TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {}

TWinControl::~TWinControl()
{
    // The window goes first. Filters are then told from a list swapped out of filters_, so a
    // filter that removes itself during ControlDestroyed cannot disturb the loop. Each
    // SetParent(nullptr) removes the last child from controls_, so the while loop ends.
    Destroying();
    DestroyHandle();
    for (TFilterEntry e : std::exchange(filters_, {}))
        e.Filter->ControlDestroyed(this);
    // Children that are not owned by us lose their parent; owned ones are freed by their owner.
    while (!controls_.empty())
        controls_.back()->SetParent(nullptr);
    if (brush_)
        DeleteObject(brush_);
}

HWND TWinControl::Handle()
{
    // The window is created on the first request, which may also create the windows of the parent
    // chain.
    if (!handle_)
        CreateHandle();
    return handle_;
}

void TWinControl::SetParentWindow(HWND Value)
{
    if (parentWindow_ == Value)
        return;
    parentWindow_ = Value;
    // Only a control without a parent uses parentWindow_. Changing it moves an existing window
    // under the new host; clearing it destroys the window.
    if (!Parent() && handle_) {
        if (Value)
            ::SetParent(handle_, Value);
        else
            DestroyHandle();
    }
}

void TWinControl::CreateParams(TCreateParams& Params)
{
    // Params are rebuilt from defaults each time. The caption comes from the stored text, and
    // WS_CLIPCHILDREN is set only for controls that hold controls. Parent()->Handle() may create
    // the parent's window here.
    Params = TCreateParams{};
    Params.Caption = Utf8ToUtf16(text_);
    Params.Style = WS_CHILD | WS_CLIPSIBLINGS;
    if (controlStyle_.Contains(csAcceptsControls))
        Params.Style |= WS_CLIPCHILDREN;
    if (tabStop_)
        Params.Style |= WS_TABSTOP;
    if (!Enabled())
        Params.Style |= WS_DISABLED;
    Params.X = Left();
    Params.Y = Top();
    Params.Width = Width();
    Params.Height = Height();
    if (Parent())
        Params.WndParent = Parent()->Handle();
    else
        Params.WndParent = parentWindow_;
    Params.WindowClass.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    // DefWindowProcW is the default procedure, and CreateSubClass replaces it with a system
    // class's procedure. CreateWnd saves it as defWndProc_ for DefaultHandler and registers the
    // class with ObjectWindowProc instead.
    Params.WindowClass.lpfnWndProc = DefWindowProcW;
    // A shared system cursor: the handle never changes, and Wine asks its server about the display at each load
    // (CreateParams runs for every window and for every frame measured before a form has one).
    static const HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);
    Params.WindowClass.hCursor = arrow;
    Params.WindowClass.hbrBackground = nullptr;
    // The class name joins a fixed prefix and ClassName(), so each control class gets its own
    // window class, which CreateWnd registers once.
    Params.WinClassName = L"Kasomat." + Utf8ToUtf16(ClassName());
}

void TWinControl::CreateSubClass(TCreateParams& Params, const wchar_t* ControlClassName)
{
    WNDCLASSW wc{};
    // System classes are looked up first, then the module's own. The whole class is copied,
    // including its procedure, so DefaultHandler forwards messages to the system control. The
    // DC-sharing and global styles are dropped because the class is registered again under this
    // module's own name, while the redraw bits from CreateParams are kept.
    if (!GetClassInfoW(nullptr, ControlClassName, &wc) &&
        !GetClassInfoW(GetModuleHandleW(nullptr), ControlClassName, &wc))
        throw EOutOfResources("Window class not found: " + Utf16ToUtf8(ControlClassName));
    UINT keep = Params.WindowClass.style & (CS_VREDRAW | CS_HREDRAW);
    Params.WindowClass = wc;
    Params.WindowClass.style = (wc.style & ~(CS_OWNDC | CS_CLASSDC | CS_PARENTDC | CS_GLOBALCLASS)) | keep;
}

void TWinControl::CreateWnd()
{
    TCreateParams params;
    CreateParams(params);
    // A child window without a parent fails here with the control's name rather than inside
    // CreateWindowExW.
    if ((params.Style & WS_CHILD) && !params.WndParent)
        throw EInvalidOperation("Control '" + Name() + "' has no parent window");
    defWndProc_ = params.WindowClass.lpfnWndProc;
    HINSTANCE inst = GetModuleHandleW(nullptr);
    WNDCLASSW existing{};
    // A class is registered only the first time. Once it exists, the class fields from later
    // CreateParams calls for the same name are not used.
    if (!GetClassInfoW(inst, params.WinClassName.c_str(), &existing)) {
        WNDCLASSW wc = params.WindowClass;
        wc.lpfnWndProc = ObjectWindowProc;
        wc.hInstance = inst;
        wc.lpszClassName = params.WinClassName.c_str();
        if (!RegisterClassW(&wc))
            throw EOutOfResources(ControlsText::CannotCreateWindow);
    }
    CreateWindowHandle(params);
    if (!handle_)
        throw EOutOfResources(ControlsText::CannotCreateWindow);
    InitializeHandle();
}

void TWinControl::CreateWindowHandle(const TCreateParams& Params)
{
    // Messages sent during CreateWindowExW arrive before handle_ is set. The creating target lets
    // them reach this object, and HandleWindowMessage then fills handle_. The target is cleared
    // whether or not creation succeeded.
    SetCreatingWindowTarget(this);
    HWND wnd = CreateWindowExW(Params.ExStyle, Params.WinClassName.c_str(), Params.Caption.c_str(), Params.Style,
                               Params.X, Params.Y, Params.Width, Params.Height, Params.WndParent, nullptr,
                               GetModuleHandleW(nullptr), Params.Param);
    SetCreatingWindowTarget(nullptr);
    if (wnd)
        handle_ = wnd;
}

void TWinControl::InitializeHandle()
{
    // CreateWindowExW sets no font, so it is sent afterwards. UpdateBounds then reads the bounds
    // the system actually gave the window.
    if (HFONT f = Font()->Handle())
        SendMessageW(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(f), 0);
    UpdateBounds();
}

void TWinControl::CreateHandle()
{
    if (handle_)
        return;
    // The parent's window comes first, and making it makes this control's window as well: asking for
    // both here would make a second window of which the first knows nothing.
    if (Parent() && !Parent()->HandleAllocated()) {
        Parent()->HandleNeeded();
        if (handle_)
            return;
    }
    // csCreating is set only while CreateWnd runs; the guard clears it even when CreateWnd throws.
    controlState_.Include(csCreating);
    {
        TScopeGuard restore([&] { controlState_.Exclude(csCreating); });
        CreateWnd();
    }
    // Child windows are created only after this one exists, and then put in list order. A
    // top-level window without a host is not shown here; RecreateWnd shows it itself.
    CreateHandleChildren();
    UpdateZOrder();
    if (Parent() || parentWindow_)
        UpdateShowing();
}

void TWinControl::CreateHandleChildren()
{
    // The loop runs over a copy so that a child adding or removing controls while its window is
    // made cannot disturb it. Realign comes after every child exists, because alignment reads real
    // client rectangles.
    for (TControl* c : std::vector<TControl*>(controls_))
        if (auto* w = dynamic_cast<TWinControl*>(c))
            w->CreateHandle();
    Realign();
}

void TWinControl::UpdateZOrder()
{
    // Walking from the last control to the first, each window is placed below the one before it.
    // For controls [A, B, C], C goes to the top, B under C, and A under B.
    HWND after = HWND_TOP;
    for (auto it = controls_.rbegin(); it != controls_.rend(); ++it)
        if (auto* w = dynamic_cast<TWinControl*>(*it); w && w->handle_) {
            SetWindowPos(w->handle_, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
            after = w->handle_;
        }
}

void TWinControl::DestroyHandle()
{
    if (!handle_)
        return;
    // csDestroyingHandle is visible to handlers only while DestroyWnd runs.
    controlState_.Include(csDestroyingHandle);
    DestroyWnd();
    controlState_.Exclude(csDestroyingHandle);
}

void TWinControl::DestroyWnd()
{
    // The text is saved before the window goes, so it survives into the next window.
    text_ = GetText();
    DestroyWindowHandle();
}

void TWinControl::DestroyWindowHandle()
{
    HWND wnd = handle_;
    if (wnd)
        DestroyWindow(wnd);
    // handle_ is cleared even when it was already null.
    handle_ = nullptr;
}

void TWinControl::RecreateWnd()
{
    if (!handle_)
        return;
    // Focus is checked before the window is destroyed, and restored afterwards only if the control
    // can still take it.
    bool hadFocus = Focused();
    DestroyHandle();
    CreateHandle();
    if (!Parent() && !parentWindow_)
        UpdateShowing(); // a top-level window shows itself again
    if (hadFocus && CanFocus())
        SetFocus();
}

void TWinControl::UpdateShowing()
{
    if (!handle_)
        return;
    bool show = Visible();
    // The window is shown only when its state differs, and it is always hidden when the control is
    // not visible. SW_SHOWNOACTIVATE keeps showing from taking activation.
    if (show != (IsWindowVisible(handle_) != FALSE) || !show)
        ShowWindow(handle_, show ? SW_SHOWNOACTIVATE : SW_HIDE);
}

void TWinControl::UpdateBounds()
{
    if (!handle_)
        return;
    RECT r;
    // GetWindowRect gives screen coordinates. For a child window, both corners are mapped into the
    // parent's client coordinates, while a top-level window keeps screen coordinates. A minimized
    // window is skipped so that its icon position does not replace the stored bounds.
    GetWindowRect(handle_, &r);
    HWND parent = GetParent(handle_);
    if ((GetWindowLongW(handle_, GWL_STYLE) & WS_CHILD) && parent)
        MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    int l = r.left, t = r.top, w = r.right - r.left, h = r.bottom - r.top;
    if (IsIconic(handle_))
        return;
    if (l == Left() && t == Top() && w == Width() && h == Height())
        return;
    // Only a change of size realigns the children and fires OnResize.
    bool sized = w != Width() || h != Height();
    left_ = l;
    top_ = t;
    width_ = w;
    height_ = h;
    UpdateAnchorRules();
    if (sized) {
        Realign();
        Resize();
    }
}

void TWinControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    if (AWidth < 0)
        AWidth = 0;
    if (AHeight < 0)
        AHeight = 0;
    if (ALeft == Left() && ATop == Top() && AWidth == Width() && AHeight == Height())
        return;
    // When a window exists, SetWindowPos sends WM_WINDOWPOSCHANGED synchronously, and that updates
    // the fields. If they still differ from the request afterwards, TControl::SetBounds stores the
    // request. Otherwise only the parent realigns.
    if (handle_ && !IsIconic(handle_)) {
        // WM_WINDOWPOSCHANGED brings the new bounds back through UpdateBounds.
        SetWindowPos(handle_, nullptr, ALeft, ATop, AWidth, AHeight, SWP_NOZORDER | SWP_NOACTIVATE);
        if (Left() != ALeft || Top() != ATop || Width() != AWidth || Height() != AHeight)
            TControl::SetBounds(ALeft, ATop, AWidth, AHeight);
        else
            RequestAlign();
    } else {
        // Without a window, or while minimized, the request is stored directly and the same layout
        // steps follow as for a real move.
        bool sized = AWidth != Width() || AHeight != Height();
        left_ = ALeft;
        top_ = ATop;
        width_ = AWidth;
        height_ = AHeight;
        UpdateAnchorRules();
        RequestAlign();
        if (sized) {
            Realign();
            Resize();
        }
    }
}

TRect TWinControl::ClientRect() const
{
    // With a window, the system gives the client area without borders. Without one, the whole
    // bounds count as client area.
    if (handle_) {
        RECT r;
        GetClientRect(handle_, &r);
        return Rect(r.left, r.top, r.right, r.bottom);
    }
    return Rect(0, 0, Width(), Height());
}

TPoint TWinControl::ClientOrigin() const
{
    if (handle_) {
        POINT p{0, 0};
        ::ClientToScreen(handle_, &p);
        return Point(p.x, p.y);
    }
    return TControl::ClientOrigin();
}

bool TWinControl::IsShowing() const
{
    // A window counts as showing when the system reports it and every ancestor window visible; a
    // control without a window is never showing.
    if (handle_)
        return IsWindowVisible(handle_) != FALSE;
    return false;
}

void TWinControl::Invalidate()
{
    // The whole window is invalidated. Graphic children repaint inside its WM_PAINT through
    // PaintControls.
    if (handle_)
        InvalidateRect(handle_, nullptr, !controlStyle_.Contains(csOpaque));
}

void TWinControl::Update()
{
    if (handle_)
        UpdateWindow(handle_);
}

void TWinControl::Repaint()
{
    Invalidate();
    Update();
}

void TWinControl::InsertControl(TControl* AControl)
{
    // parent_ is set first so that the calls below see the parent. The control joins the end of
    // controls_, which puts it on top, and a windowed control also joins the end of the tab order.
    // Its window is created at once if this parent already has one. It then takes the inherited
    // colour, font and hint setting, records its anchor distances, and is aligned. The
    // CM_CONTROLLISTCHANGE lParam is 1 for an insert.
    AControl->parent_ = this;
    controls_.push_back(AControl);
    if (auto* w = dynamic_cast<TWinControl*>(AControl)) {
        tabList_.push_back(w);
        if (handle_)
            w->CreateHandle();
    } else {
        AControl->Invalidate();
    }
    AControl->ParentColorChanged();
    AControl->ParentFontChanged();
    if (AControl->parentShowHint_)
        AControl->showHint_ = ShowHint();
    AControl->UpdateAnchorRules();
    Perform(CM_CONTROLLISTCHANGE, reinterpret_cast<WPARAM>(AControl), 1);
    AlignControls(AControl);
}

void TWinControl::RemoveControl(TControl* AControl)
{
    // A control that is not a child is ignored. CM_CONTROLLISTCHANGE, with lParam 0, and the
    // form's notice both come while the control is still in the lists. Its window is destroyed
    // unless this parent is itself being destroyed. The capture pointer is cleared so that later
    // mouse messages do not reach the removed control.
    if (!ContainsControl(AControl))
        return;
    Perform(CM_CONTROLLISTCHANGE, reinterpret_cast<WPARAM>(AControl), 0);
    if (auto* form = GetParentForm(this))
        form->ControlRemoving(AControl);
    if (auto* w = dynamic_cast<TWinControl*>(AControl)) {
        if (w->handle_ && !ComponentState().Contains(csDestroying))
            w->DestroyHandle();
        tabList_.erase(std::remove(tabList_.begin(), tabList_.end(), w), tabList_.end());
    } else {
        AControl->Invalidate();
    }
    if (captureControl_ == AControl)
        captureControl_ = nullptr;
    controls_.erase(std::remove(controls_.begin(), controls_.end(), AControl), controls_.end());
    AControl->parent_ = nullptr;
    if (!ComponentState().Contains(csDestroying))
        Realign();
}

bool TWinControl::ContainsControl(const TControl* Control) const
{
    return std::find(controls_.begin(), controls_.end(), Control) != controls_.end();
}

TControl* TWinControl::ControlAtPos(TPoint Pos, bool AllowDisabled, bool AllowWinControls) const
{
    // The search runs from the top-most control down. The first visible control whose bounds, in
    // this control's client coordinates, contain Pos is returned; disabled controls are skipped
    // unless allowed, and windowed controls unless AllowWinControls.
    for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
        TControl* c = *it;
        bool isWin = dynamic_cast<TWinControl*>(c) != nullptr;
        if (isWin && !AllowWinControls)
            continue;
        if (c->Visible() && (AllowDisabled || c->Enabled()) && c->BoundsRect().Contains(Pos))
            return c;
    }
    return nullptr;
}

void TWinControl::GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root)
{
    // Only children owned by Root are passed to Proc. Controls parented here but owned elsewhere
    // are left out.
    TComponent::GetChildren(Proc, Root);
    for (TControl* c : std::vector<TControl*>(controls_))
        if (c->Owner() == Root)
            Proc(c);
}

void TWinControl::Broadcast(TMessage& Message)
{
    // Broadcasting stops at the first child whose handling sets a nonzero Result. The same message
    // object is passed to each child, so that Result reaches the caller.
    for (TControl* c : std::vector<TControl*>(controls_)) {
        c->WndProc(Message);
        if (Message.Result != 0)
            return;
    }
}

void TWinControl::EnableAlign()
{
    // alignDisabled_ counts nesting. Only the call that brings it to zero realigns, and calls made
    // at zero do nothing.
    if (alignDisabled_ > 0 && --alignDisabled_ == 0)
        Realign();
}

void TWinControl::AlignControls(TControl* AControl)
{
    // SetBounds on a child calls back into this method through RequestAlign, and aligning_ stops
    // that nested pass.
    if (alignDisabled_ > 0 || aligning_)
        return;
    // Cleared however the placing ends: a child's OnResize that throws must not stop this parent aligning.
    TRestoreOnExit aligning(aligning_, true);
    // r shrinks as edge-aligned controls take space, and AdjustClientRect lets a subclass reserve
    // an area first. The anchor step uses the full, unadjusted client size.
    TRect r = ClientRect();
    AdjustClientRect(r);
    int fullW = ClientRect().Width(), fullH = ClientRect().Height();
    auto place = [&](TAlign a) {
        for (TControl* c : std::vector<TControl*>(controls_)) {
            if (c->align_ != a || !c->Visible())
                continue;
            int w = c->Width(), h = c->Height();
            switch (a) {
                case alTop:
                    c->SetBounds(r.Left, r.Top, r.Width(), h);
                    // The space taken is the height the child really has after SetBounds, which
                    // may differ from the height asked for.
                    r.Top += c->Height();
                    break;
                case alBottom:
                    r.Bottom -= h;
                    c->SetBounds(r.Left, r.Bottom, r.Width(), h);
                    break;
                case alLeft:
                    c->SetBounds(r.Left, r.Top, w, r.Height());
                    r.Left += c->Width();
                    break;
                case alRight:
                    r.Right -= w;
                    c->SetBounds(r.Right, r.Top, w, r.Height());
                    break;
                case alClient:
                    c->SetBounds(r.Left, r.Top, r.Width(), r.Height());
                    break;
                default:
                    break;
            }
        }
    };
    // All alTop controls are placed first, then alBottom, alLeft, alRight and alClient, each group
    // in list order. For example, in a 400x300 client, a top control 30 high gets (0,0,400,30). A
    // left control 100 wide then gets (0,30,100,270), and an alClient control gets what remains, x
    // = 100, y = 30, 300 by 270. Every alClient control gets that same remaining rectangle.
    for (TAlign a : {alTop, alBottom, alLeft, alRight, alClient})
        place(a);
    // Anchored controls keep their distance to the edges they are anchored to.
    for (TControl* c : std::vector<TControl*>(controls_)) {
        // Skipped are aligned controls, the control whose change started this pass, and controls
        // with no recorded parent size (both values zero).
        if (c->align_ != alNone || c == AControl || (c->anchorWidth_ == 0 && c->anchorHeight_ == 0))
            continue;
        TAnchors a = c->anchors_;
        int l = c->Left(), t = c->Top(), w = c->Width(), h = c->Height();
        // When the client grows from 400 to 500, a control with anchorRight_ 50, left 300 and
        // width 50 changes as follows. With akLeft as well, its width stretches to 500-50-300 =
        // 150. Without akLeft, it moves to left 500-50-50 = 400.
        if (a.Contains(akRight)) {
            if (a.Contains(akLeft))
                w = fullW - c->anchorRight_ - l;
            else
                l = fullW - c->anchorRight_ - w;
        }
        if (a.Contains(akBottom)) {
            if (a.Contains(akTop))
                h = fullH - c->anchorBottom_ - t;
            else
                t = fullH - c->anchorBottom_ - h;
        }
        // aligning_ is still set, so this SetBounds leaves the recorded distances unchanged.
        c->SetBounds(l, t, w, h);
    }
}

int TWinControl::TabOrder() const
{
    // The tab order is the position in the parent's tabList_, or -1 without a parent.
    if (!Parent())
        return -1;
    auto& list = Parent()->tabList_;
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void TWinControl::SetTabOrder(int Value)
{
    if (!Parent())
        return;
    auto& list = Parent()->tabList_;
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end())
        return;
    list.erase(it);
    // A value out of range puts the control last. For example, with 3 other entries, Value 7
    // becomes 3.
    if (Value < 0 || Value > static_cast<int>(list.size()))
        Value = static_cast<int>(list.size());
    list.insert(list.begin() + Value, this);
}

void TWinControl::SetTabStop(bool Value)
{
    if (tabStop_ == Value)
        return;
    tabStop_ = Value;
    // The live window's style is updated too, so the system's dialog navigation matches.
    if (handle_) {
        LONG style = GetWindowLongW(handle_, GWL_STYLE);
        SetWindowLongW(handle_, GWL_STYLE, Value ? style | WS_TABSTOP : style & ~WS_TABSTOP);
    }
    Perform(CM_TABSTOPCHANGED);
}

std::vector<TWinControl*> TWinControl::TabList() const
{
    return tabList_;
}

TWinControl* TWinControl::FindNextControl(TWinControl* CurControl, bool GoForward, bool CheckTabStop,
                                          bool CheckParent) const
{
    // Every window control below this one, depth first in tab order.
    std::vector<TWinControl*> all;
    // The walk is depth first, so each child is followed by its own descendants. For example,
    // [Panel, Edit1], with Edit2 inside Panel, gives [Panel, Edit2, Edit1].
    std::function<void(const TWinControl*)> collect = [&](const TWinControl* w) {
        for (TWinControl* c : w->tabList_) {
            all.push_back(c);
            collect(c);
        }
    };
    collect(this);
    if (all.empty())
        return nullptr;
    int n = static_cast<int>(all.size());
    int start = -1;
    for (int i = 0; i < n; ++i)
        if (all[i] == CurControl)
            start = i;
    // When CurControl is null or not found, the start is chosen so the first step lands on the
    // first entry going forward (n-1 → 0) or on the last going backward (0 → n-1).
    if (start < 0)
        start = GoForward ? n - 1 : 0;
    int i = start;
    for (int step = 0; step < n; ++step) {
        i = GoForward ? (i + 1) % n : (i + n - 1) % n;
        TWinControl* c = all[i];
        // A candidate must pass the tab-stop and same-parent tests when they apply, be focusable,
        // and not be a container. The walk stops after n steps or on coming back to CurControl.
        if ((!CheckTabStop || c->TabStop()) && (!CheckParent || c->Parent() == CurControl->Parent()) && c->CanFocus() &&
            !c->controlStyle_.Contains(csAcceptsControls))
            return c;
        if (c == CurControl)
            break;
    }
    return nullptr;
}

void TWinControl::SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop)
{
    // The same-parent test applies only when tab stops are ignored and a current control exists,
    // so such moves stay among siblings.
    if (TWinControl* next = FindNextControl(CurControl, GoForward, CheckTabStop, !CheckTabStop && CurControl))
        next->SetFocus();
}

bool TWinControl::Focused() const
{
    return handle_ && GetFocus() == handle_;
}

bool TWinControl::CanFocus() const
{
    // Every control up the chain must be visible and enabled. Its form, if any, must also be
    // visible, although a form itself may be focused while hidden.
    const TControl* c = this;
    while (c) {
        if (!c->Visible() || !c->Enabled())
            return false;
        if (!c->Parent())
            break;
        c = c->Parent();
    }
    auto* form = GetParentForm(this);
    return !form || form->Visible() || form == this;
}

void TWinControl::SetFocus()
{
    auto* form = GetParentForm(this);
    // Inside a form, focus always goes through the form's FocusControl. Handle() may create the
    // window before it takes the focus.
    if (form && form != this) {
        form->FocusControl(this);
        return;
    }
    if (!CanFocus())
        throw EInvalidOperation("Cannot focus a disabled or invisible window");
    ::SetFocus(Handle());
}

void TWinControl::PaintWindow(HDC DC)
{
    // The DC travels as WM_PAINT's wParam, so the system control's procedure paints into it.
    // TCustomControl replaces this with its own Paint.
    TMessage m{WM_PAINT, reinterpret_cast<WPARAM>(DC), 0, 0};
    DefaultHandler(m);
}

void TWinControl::PaintHandler(TMessage& Message)
{
    HDC dc = reinterpret_cast<HDC>(Message.WParam);
    PAINTSTRUCT ps{};
    // A DC in WParam comes from a caller painting into its own DC; otherwise BeginPaint and
    // EndPaint bracket the paint. SaveDC and RestoreDC keep state changed by PaintWindow away from
    // the graphic children.
    if (!dc)
        dc = BeginPaint(handle_, &ps);
    int saved = SaveDC(dc);
    // Window children paint themselves; keep the graphic children's area for them.
    PaintWindow(dc);
    RestoreDC(dc, saved);
    PaintControls(dc, nullptr);
    if (!Message.WParam)
        EndPaint(handle_, &ps);
    Message.Result = 0;
}

void TWinControl::PaintControls(HDC DC, TControl* First)
{
    // Painting starts at First in list order, or at the start when First is null. Windowed and
    // hidden controls are skipped, and so are controls outside the DC's visible region. Each child
    // paints at its own (0,0), clipped to its size, and the DC state is restored after every
    // child.
    bool started = First == nullptr;
    for (TControl* c : std::vector<TControl*>(controls_)) {
        if (!started) {
            started = c == First;
            if (!started)
                continue;
        }
        if (dynamic_cast<TWinControl*>(c) || !c->Visible())
            continue;
        RECT r{c->Left(), c->Top(), c->Left() + c->Width(), c->Top() + c->Height()};
        if (!RectVisible(DC, &r))
            continue;
        int saved = SaveDC(DC);
        POINT org;
        GetViewportOrgEx(DC, &org);
        SetViewportOrgEx(DC, org.x + c->Left(), org.y + c->Top(), nullptr);
        IntersectClipRect(DC, 0, 0, c->Width(), c->Height());
        c->Perform(WM_PAINT, reinterpret_cast<WPARAM>(DC), 0);
        RestoreDC(DC, saved);
    }
}

LRESULT TWinControl::HandleWindowMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (!handle_)
        handle_ = hwnd; // messages sent while CreateWindowEx is still running
    TMessage m{msg, wParam, lParam, 0};
    // No exception from a handler passes back through the window procedure into system code;
    // Application()->HandleException takes it, and m.Result keeps what was set before the throw.
    try {
        if (filters_.empty()) {
            WndProc(m);
        } else {
            std::vector<TFilterEntry> chain = filters_; // filters may come and go while they run
            FilterMessage(m, chain, chain.size());
        }
    } catch (...) {
        Application()->HandleException(this);
    }
    // WM_NCDESTROY is the window's last message. The object is detached from the handle, and
    // handle_ is cleared only if it still refers to this window.
    if (msg == WM_NCDESTROY) {
        DetachWindowTarget(hwnd);
        if (handle_ == hwnd)
            handle_ = nullptr;
    }
    return m.Result;
}

void TWinControl::AddMessageFilter(TWindowMessageFilter* Filter)
{
    // Adding a filter again moves it to the end, where it runs first, and gives it a new serial.
    RemoveMessageFilter(Filter);
    filters_.push_back({Filter, ++filterSerial_});
}

void TWinControl::RemoveMessageFilter(TWindowMessageFilter* Filter)
{
    std::erase_if(filters_, [Filter](const TFilterEntry& e) { return e.Filter == Filter; });
}

// Runs the first Count filters of Chain, last first. A filter removed meanwhile is passed over; the serial
// tells a filter added again (or a new one at a freed one's address) from the one in the chain.
void TWinControl::FilterMessage(TMessage& Message, const std::vector<TFilterEntry>& Chain, size_t Count)
{
    // Each filter gets a continuation that runs the entries before it. A filter that does not call
    // the continuation stops the message there. For example, with chain [A, B, C], C runs first;
    // calling on runs B, then A, then WndProc. If B was removed meanwhile, C's continuation goes
    // straight to A.
    while (Count > 0) {
        TFilterEntry e = Chain[--Count];
        bool present =
            std::any_of(filters_.begin(), filters_.end(), [&](const TFilterEntry& f) { return f.Serial == e.Serial; });
        if (present) {
            e.Filter->FilterMessage(this, Message,
                                    [this, &Chain, Count](TMessage& M) { FilterMessage(M, Chain, Count); });
            return;
        }
    }
    WndProc(Message);
}

TWinControl* TWinControl::FindOwnControl(HWND hwnd)
{
    // This finds only windows that belong to objects of this library.
    return dynamic_cast<TWinControl*>(FindWindowTarget(hwnd));
}

TWinControl* TWinControl::FindControl(HWND hwnd)
{
    // The walk climbs from a child window to its parents until it meets a control, so a window
    // inside a control maps to that control. It stops at the first top-level window.
    while (hwnd) {
        if (TWinControl* c = FindOwnControl(hwnd))
            return c;
        if (!(GetWindowLongW(hwnd, GWL_STYLE) & WS_CHILD))
            return nullptr;
        hwnd = GetParent(hwnd);
    }
    return nullptr;
}

void TWinControl::WndProc(TMessage& Message)
{
    // A mouse message over a graphic child goes to that child, or to the control holding the
    // capture. On a left press, a control with csCaptureMouse takes the capture, so dragging
    // outside keeps reaching it.
    if (IsMouseMessage(Message.Msg) && Message.Msg != WM_MOUSEWHEEL) {
        TPoint p = MessagePoint(Message.LParam);
        TControl* target = captureControl_;
        if (!target) {
            target = ControlAtPos(p, false);
            if (target && (Message.Msg == WM_LBUTTONDOWN || Message.Msg == WM_LBUTTONDBLCLK) &&
                target->controlStyle_.Contains(csCaptureMouse)) {
                captureControl_ = target;
                SetCapture(handle_);
            }
        }
        if (Message.Msg == WM_MOUSEMOVE) {
            // The application learns which control is under the mouse. A leave notification is
            // requested only once, until WM_MOUSELEAVE resets trackingLeave_.
            Application()->NoteMouseControl(target ? target : this);
            if (!trackingLeave_ && handle_) {
                TRACKMOUSEEVENT t{sizeof t, TME_LEAVE, handle_, 0};
                trackingLeave_ = TrackMouseEvent(&t) != FALSE;
            }
        }
        if (target) {
            // Coordinates are made relative to the child: a press at (120,45) on a child at
            // (100,40) arrives as (20,5). On a left release, the capture is released before the
            // child handles the message.
            TMessage tm{Message.Msg, Message.WParam, PointParam(p.X - target->Left(), p.Y - target->Top()), 0};
            if (Message.Msg == WM_LBUTTONUP && captureControl_ == target) {
                captureControl_ = nullptr;
                if (GetCapture() == handle_)
                    ReleaseCapture();
            }
            target->WndProc(tm);
            Message.Result = tm.Result;
            // The window's default handling turns a right button's release into WM_CONTEXTMENU: a graphic
            // control's pop-up menu (or its parent's) comes that way.
            if (Message.Msg == WM_RBUTTONUP && handle_)
                DefaultHandler(Message);
            return;
        }
    }
    TControl::WndProc(Message);
}

void TWinControl::SetCursorFor(TMessage& Message)
{
    // Only WM_SETCURSOR for this window's client area is handled. The screen-wide cursor comes
    // first, then the cursor of the graphic child under the mouse, then this control's own. When
    // all of them are crDefault, default handling uses the class cursor. A Result of 1 tells the
    // system the cursor is set.
    if (reinterpret_cast<HWND>(Message.WParam) == handle_ && LOWORD(Message.LParam) == HTCLIENT) {
        TCursor c = Screen()->Cursor();
        if (c == crDefault) {
            POINT p;
            GetCursorPos(&p);
            ::ScreenToClient(handle_, &p);
            TControl* under = ControlAtPos(Point(p.x, p.y), false);
            c = under ? under->Cursor() : Cursor();
            if (c == crDefault && under)
                c = Cursor();
        }
        if (c != crDefault) {
            ::SetCursor(Screen()->Cursors(c));
            Message.Result = 1;
            return;
        }
    }
    DefaultHandler(Message);
}

void TWinControl::ReflectToChild(TMessage& Message, HWND child)
{
    // A notification about a child window goes to that child's object as CN_BASE + Msg, so the
    // child handles its own command. Messages about this window itself, or about unknown windows,
    // get default handling.
    TWinControl* c = child && child != handle_ ? FindOwnControl(child) : nullptr;
    if (c)
        Message.Result = c->Perform(CN_BASE + Message.Msg, Message.WParam, Message.LParam);
    else
        DefaultHandler(Message);
}

// The handlers below: one per message that a windowed control answers itself.
void TWinControl::WmEraseBkgnd(TMessage& Message)
{
    // An opaque control reports the background as erased without drawing it. The brush is cached
    // and made again only when Color changes; the destructor deletes it.
    if (controlStyle_.Contains(csOpaque)) {
        Message.Result = 1;
        return;
    }
    HDC dc = reinterpret_cast<HDC>(Message.WParam);
    if (!brush_ || brushColor_ != Color()) {
        if (brush_)
            DeleteObject(brush_);
        brush_ = CreateSolidBrush(static_cast<COLORREF>(ColorToRGB(Color())));
        brushColor_ = Color();
    }
    RECT r;
    GetClientRect(handle_, &r);
    FillRect(dc, &r, brush_);
    Message.Result = 1;
}

void TWinControl::WmBoundsChanged(TMessage& Message)
{
    // The default handling of WM_WINDOWPOSCHANGED may produce WM_SIZE and WM_MOVE, so UpdateBounds
    // can run more than once; it returns early when nothing changed.
    DefaultHandler(Message);
    UpdateBounds();
}

void TWinControl::WmSetFocus(TMessage& Message)
{
    DefaultHandler(Message);
    // The form records which of its controls now has the focus.
    if (auto* form = GetParentForm(this); form && form != this)
        form->SetFocusedControl(this);
}

void TWinControl::WmKeyDown(TMessage& Message)
{
    WORD key = static_cast<WORD>(Message.WParam);
    // Handlers may change Key. A key set to 0 counts as handled, and the window procedure does not
    // see it. Otherwise, the key as changed is passed on to the window.
    if (DoKeyDown(key, KeyboardStateToShiftState()))
        return;
    Message.WParam = key;
    DefaultHandler(Message);
}

void TWinControl::WmKeyUp(TMessage& Message)
{
    WORD key = static_cast<WORD>(Message.WParam);
    if (DoKeyUp(key, KeyboardStateToShiftState()))
        return;
    Message.WParam = key;
    DefaultHandler(Message);
}

void TWinControl::WmChar(TMessage& Message)
{
    wchar_t ch = static_cast<wchar_t>(Message.WParam);
    if (DoKeyPress(ch))
        return;
    Message.WParam = ch;
    DefaultHandler(Message);
}

void TWinControl::CnKeyDown(TMessage& Message)
{
    // Before translation: menu shortcuts, then the keys a dialog uses (Tab, arrows, Enter, Esc).
    WORD key = static_cast<WORD>(Message.WParam);
    TShiftState shift = KeyboardStateToShiftState();
    auto* form = GetParentForm(this);
    // Only for CN_KEYDOWN, an editing key in a focused edit gives Result 0, so the edit receives
    // it and no shortcut runs. The form's shortcuts come next, then the application's, and Result
    // 1 means consumed.
    if (Message.Msg == CN_KEYDOWN && IsTextEditingKey(key, shift) && FocusEditsText()) {
        Message.Result = 0;
        return;
    }
    if (form && form->IsShortCut(key, shift)) {
        Message.Result = 1;
        return;
    }
    if (Application()->IsShortCut(form, key, shift)) {
        Message.Result = 1;
        return;
    }
    if (Message.Msg == CN_KEYDOWN) {
        switch (key) {
            case VK_TAB:
            case VK_LEFT:
            case VK_RIGHT:
            case VK_UP:
            case VK_DOWN:
            case VK_RETURN:
            case VK_EXECUTE:
            case VK_ESCAPE:
            case VK_CANCEL:
                // A dialog key goes to the form only when the control does not want it. An edit
                // that wants arrows keeps them, while Tab goes to the form.
                if (!WantsKey(key, nullptr) && form && form->Perform(CM_DIALOGKEY, key, Message.LParam)) {
                    Message.Result = 1;
                    return;
                }
                break;
        }
    }
    Message.Result = 0;
}

void TWinControl::CnChar(TMessage& Message)
{
    Message.Result = 0;
    // Characters are offered to the form as dialog characters only when the control wants neither
    // characters nor all keys. System characters (Alt+letter) are always offered.
    if (!(SendMessageW(handle_, WM_GETDLGCODE, 0, 0) & (DLGC_WANTCHARS | DLGC_WANTALLKEYS)))
        if (auto* form = GetParentForm(this))
            Message.Result = form->Perform(CM_DIALOGCHAR, Message.WParam, Message.LParam);
}

void TWinControl::CnSysChar(TMessage& Message)
{
    Message.Result = 0;
    if (auto* form = GetParentForm(this))
        Message.Result = form->Perform(CM_DIALOGCHAR, Message.WParam, Message.LParam);
}

void TWinControl::WmDrawItem(TMessage& Message)
{
    // Owner-drawn menu items get default handling, and items of a control are reflected to the
    // control named in the struct.
    auto* d = reinterpret_cast<DRAWITEMSTRUCT*>(Message.LParam);
    if (d->CtlType == ODT_MENU)
        DefaultHandler(Message);
    else
        ReflectToChild(Message, d->hwndItem);
}

void TWinControl::WmMeasureItem(TMessage& Message)
{
    auto* m = reinterpret_cast<MEASUREITEMSTRUCT*>(Message.LParam);
    // MEASUREITEMSTRUCT carries no window handle, so the child is found by its control ID.
    if (m->CtlType == ODT_MENU)
        DefaultHandler(Message);
    else
        ReflectToChild(Message, GetDlgItem(handle_, static_cast<int>(m->CtlID)));
}

void TWinControl::WmMouseLeave(TMessage& Message)
{
    // Clearing the flag makes the next mouse move request a new leave notification.
    trackingLeave_ = false;
    Application()->MouseLeftWindow(handle_);
    DefaultHandler(Message);
}

void TWinControl::WmContextMenu(TMessage& Message)
{
    TPoint screen = MessagePoint(Message.LParam);
    TPoint client;
    // An lParam of -1 means the menu was asked for from the keyboard, so the point becomes the
    // control's centre. The graphic child under the point is the target, or this control.
    // OnContextPopup may handle it; otherwise the target's menu is used, or else this control's
    // menu. Without a menu that pops up automatically, the message gets default handling.
    if (Message.LParam == -1) {
        client = Point(Width() / 2, Height() / 2);
        screen = ClientToScreen(client);
    } else {
        client = ScreenToClient(screen);
    }
    TControl* target = ControlAtPos(client, false);
    if (!target)
        target = this;
    bool handled = false;
    TPoint local = target == this ? client : Point(client.X - target->Left(), client.Y - target->Top());
    target->DoContextPopup(local, handled);
    if (handled) {
        Message.Result = 1;
        return;
    }
    TPopupMenu* menu = target->PopupMenu();
    if (!menu && target != this)
        menu = PopupMenu();
    if (menu && menu->AutoPopup()) {
        menu->SetPopupComponent(target);
        menu->Popup(screen.X, screen.Y);
        Message.Result = 1;
        return;
    }
    DefaultHandler(Message);
}

void TWinControl::WmDestroy(TMessage& Message)
{
    // The window text is saved in text_ while the window still exists, so GetText without a window
    // returns the last text. The buffer has room for the terminator, which is then cut off.
    if (handle_) {
        int n = GetWindowTextLengthW(handle_);
        std::wstring w(static_cast<size_t>(n) + 1, L'\0');
        GetWindowTextW(handle_, w.data(), n + 1);
        w.resize(static_cast<size_t>(n));
        text_ = Utf16ToUtf8(w);
    }
    DefaultHandler(Message);
}

void TWinControl::CmEnabledChanged()
{
    // EnableWindow keeps the window's enabled state in line with Enabled().
    if (handle_)
        EnableWindow(handle_, Enabled());
}

void TWinControl::CmColorChanged()
{
    Invalidate();
    // Every child receives CM_PARENTCOLORCHANGED, and those following their parent take the new
    // colour. A windowed child then repeats this for its own children.
    NotifyControls(CM_PARENTCOLORCHANGED);
}

void TWinControl::CmFontChanged()
{
    if (handle_) {
        // An lParam of 1 asks the window to redraw with the new font.
        SendMessageW(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(Font()->Handle()), 1);
        Invalidate();
    }
    NotifyControls(CM_PARENTFONTCHANGED);
}

// Over a copy: a child may add or remove controls while it answers.
void TWinControl::NotifyControls(UINT Msg)
{
    TMessage m{Msg, 0, 0, 0};
    for (TControl* c : std::vector<TControl*>(controls_))
        c->WndProc(m);
}

// The switch only picks the handler.
void TWinControl::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
        case WM_PAINT:
            PaintHandler(Message);
            return;
        case WM_ERASEBKGND:
            WmEraseBkgnd(Message);
            return;
        case WM_WINDOWPOSCHANGED:
        case WM_SIZE:
        case WM_MOVE:
            WmBoundsChanged(Message);
            return;
        case WM_SETFOCUS:
            WmSetFocus(Message);
            return;
        case WM_KILLFOCUS:
            DefaultHandler(Message);
            return;
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            WmKeyDown(Message);
            return;
        case WM_KEYUP:
        case WM_SYSKEYUP:
            WmKeyUp(Message);
            return;
        case WM_CHAR:
            WmChar(Message);
            return;
        case CN_KEYDOWN:
        case CN_SYSKEYDOWN:
            CnKeyDown(Message);
            return;
        case CN_CHAR:
            CnChar(Message);
            return;
        case CN_SYSCHAR:
            CnSysChar(Message);
            return;
        // Notifications from child windows are reflected back to the child that sent them.
        case WM_COMMAND:
            ReflectToChild(Message, reinterpret_cast<HWND>(Message.LParam));
            return;
        case WM_NOTIFY:
            ReflectToChild(Message, reinterpret_cast<NMHDR*>(Message.LParam)->hwndFrom);
            return;
        case WM_HSCROLL:
        case WM_VSCROLL:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORSCROLLBAR:
            ReflectToChild(Message, reinterpret_cast<HWND>(Message.LParam));
            return;
        case WM_DRAWITEM:
            WmDrawItem(Message);
            return;
        case WM_MEASUREITEM:
            WmMeasureItem(Message);
            return;
        case WM_COMPAREITEM:
            ReflectToChild(Message, reinterpret_cast<COMPAREITEMSTRUCT*>(Message.LParam)->hwndItem);
            return;
        case WM_DELETEITEM:
            ReflectToChild(Message, reinterpret_cast<DELETEITEMSTRUCT*>(Message.LParam)->hwndItem);
            return;
        case WM_SETCURSOR:
            SetCursorFor(Message);
            return;
        case WM_MOUSELEAVE:
            WmMouseLeave(Message);
            return;
        case WM_CONTEXTMENU:
            WmContextMenu(Message);
            return;
        case WM_DESTROY:
            WmDestroy(Message);
            return;
        case CM_ENABLEDCHANGED:
            CmEnabledChanged();
            return;
        case CM_VISIBLECHANGED:
            UpdateShowing();
            return;
        case CM_COLORCHANGED:
            CmColorChanged();
            return;
        case CM_FONTCHANGED:
            CmFontChanged();
            return;
        case CM_SHOWHINTCHANGED:
            NotifyControls(CM_PARENTSHOWHINTCHANGED);
            return;
        case CM_DIALOGKEY:
        case CM_DIALOGCHAR:
            Broadcast(Message);
            return;
        case CM_ENTER:
            DoEnter();
            return;
        case CM_EXIT:
            DoExit();
            return;
        // There is nothing to do on a text change: SetTextBuf has already set the window text.
        case CM_TEXTCHANGED:
            return;
    }
    // Everything else goes to TControl::Dispatch, which covers mouse messages, changes inherited
    // from the parent, and default handling.
    TControl::Dispatch(Message);
}

void TWinControl::DefaultHandler(TMessage& Message)
{
    // CM_* messages, from CM_BASE up, belong to this library and never go to a window procedure.
    // Without a window the result is 0.
    if (handle_ && Message.Msg < CM_BASE)
        Message.Result = CallWindowProcW(defWndProc_ ? defWndProc_ : DefWindowProcW, handle_, Message.Msg,
                                         Message.WParam, Message.LParam);
    else
        Message.Result = 0;
}

bool TWinControl::WantsKey(WORD Key, const MSG* Msg)
{
    // CM_WANTSPECIALKEY lets a control claim a key before the window's dialog code is asked.
    if (Perform(CM_WANTSPECIALKEY, Key) != 0)
        return true;
    if (!handle_)
        return false;
    LRESULT code = SendMessageW(handle_, WM_GETDLGCODE, Key, 0);
    if (code & DLGC_WANTALLKEYS)
        return true;
    switch (Key) {
        case VK_TAB:
            return (code & DLGC_WANTTAB) != 0;
        case VK_LEFT:
        case VK_RIGHT:
        case VK_UP:
        case VK_DOWN:
            return (code & DLGC_WANTARROWS) != 0;
        default:
            return false;
    }
}

template <class K, class F>
bool TWinControl::PreviewKey(K& Key, F Handle)
{
    auto* form = GetParentForm(this);
    // With KeyPreview on, the form's handler sees the key first, and zeroing it keeps the
    // control's handler from running. The result is true when the key ends at 0.
    if (form && form != this && form->KeyPreview()) {
        Handle(form, Key);
        if (Key == 0)
            return true;
    }
    Handle(this, Key);
    return Key == 0;
}

bool TWinControl::DoKeyDown(WORD& Key, TShiftState Shift)
{
    return PreviewKey(Key, [Shift](TWinControl* Target, WORD& K) { Target->KeyDown(K, Shift); });
}

bool TWinControl::DoKeyUp(WORD& Key, TShiftState Shift)
{
    return PreviewKey(Key, [Shift](TWinControl* Target, WORD& K) { Target->KeyUp(K, Shift); });
}

bool TWinControl::DoKeyPress(wchar_t& Key)
{
    return PreviewKey(Key, [](TWinControl* Target, wchar_t& K) { Target->KeyPress(K); });
}

void TWinControl::KeyDown(WORD& Key, TShiftState Shift)
{
    OnKeyDown(this, Key, Shift);
}
void TWinControl::KeyUp(WORD& Key, TShiftState Shift)
{
    OnKeyUp(this, Key, Shift);
}
void TWinControl::KeyPress(wchar_t& Key)
{
    OnKeyPress(this, Key);
}
void TWinControl::DoEnter()
{
    OnEnter(this);
}
void TWinControl::DoExit()
{
    OnExit(this);
}

void TWinControl::FontChanged()
{
    Perform(CM_FONTCHANGED);
}

void TWinControl::SetTextBuf(const std::string& Value)
{
    // The text is stored and also pushed to the window; DestroyWnd and WmDestroy keep text_
    // current when the window goes.
    text_ = Value;
    if (handle_)
        SetWindowTextW(handle_, Utf8ToUtf16(Value).c_str());
}

std::string TWinControl::GetText() const
{
    // With a window, the window text is the one that counts, since the user may have typed in it.
    // GetWindowTextW returns the count actually copied, and the string is cut to that count.
    if (!handle_)
        return text_;
    int n = GetWindowTextLengthW(handle_);
    std::wstring w(static_cast<size_t>(n) + 1, L'\0');
    int got = GetWindowTextW(handle_, w.data(), n + 1);
    w.resize(static_cast<size_t>(got));
    return Utf16ToUtf8(w);
}

// ---- TGraphicControl ---------------------------------------------------------------------------------------
TGraphicControl::TGraphicControl(TComponent* AOwner) : TControl(AOwner), canvas_(std::make_unique<TControlCanvas>())
{
    // A graphic control's canvas takes its DC from the parent's window, with this control's origin
    // and clipping.
    canvas_->SetControl(this);
}

TGraphicControl::~TGraphicControl()
{
    // Any DC the canvas still holds is released here.
    canvas_->FreeHandle();
}

TCanvas* TGraphicControl::Canvas() const
{
    return canvas_.get();
}

void TGraphicControl::Dispatch(TMessage& Message)
{
    // A graphic control paints only into a DC passed in WParam, as PaintControls and PaintBehind
    // do. A WM_PAINT without a DC goes on to TControl::Dispatch.
    if (Message.Msg == WM_PAINT && Message.WParam) {
        canvas_->PaintOn(reinterpret_cast<HDC>(Message.WParam), [this] { Paint(); });
        return;
    }
    TControl::Dispatch(Message);
}

// ---- TCustomControl ----------------------------------------------------------------------------------------
TCustomControl::TCustomControl(TComponent* AOwner) : TWinControl(AOwner), canvas_(std::make_unique<TControlCanvas>())
{
    canvas_->SetControl(this);
}

TCustomControl::~TCustomControl()
{
    canvas_->FreeHandle();
}

TCanvas* TCustomControl::Canvas() const
{
    return canvas_.get();
}

void TCustomControl::PaintWindow(HDC DC)
{
    // The window's paint goes through Canvas and Paint instead of a system procedure.
    canvas_->PaintOn(DC, [this] { Paint(); });
}

// ---- Helpers -----------------------------------------------------------------------------------------------
void PaintBehind(TControl* Control, HDC DC)
{
    // The DC's origin is this control's corner. First the parent's background is drawn, with the
    // origin shifted back by Left/Top: for a control at (50,20), the parent's point (50,20) lands
    // on (0,0). Then the overlapping graphic siblings listed earlier are drawn. csPaintCopy is set
    // on the parent and on each sibling while it paints, and the destructor clears it even when
    // painting throws.
    TWinControl* parent = Control->Parent();
    if (!parent)
        return;
    struct PaintCopy {
        TControl* c;
        explicit PaintCopy(TControl* control) : c(control) { c->ControlState().Include(csPaintCopy); }
        ~PaintCopy() { c->ControlState().Exclude(csPaintCopy); }
    } parentMark(parent);
    int saved = SaveDC(DC);
    POINT org;
    GetViewportOrgEx(DC, &org);
    SetViewportOrgEx(DC, org.x - Control->Left(), org.y - Control->Top(), nullptr);
    TRect client = parent->ClientRect();
    IntersectClipRect(DC, 0, 0, client.Width(), client.Height());
    parent->Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(DC), 0);
    RestoreDC(DC, saved);
    // The graphic controls painted before this one show through it as well.
    TRect self = Control->BoundsRect();
    for (int i = 0; i < parent->ControlCount(); ++i) {
        TControl* c = parent->Controls(i);
        if (c == Control)
            break;
        if (dynamic_cast<TWinControl*>(c) || !c->Visible())
            continue;
        TRect r = c->BoundsRect();
        // Rectangles are half-open, so siblings that only touch an edge are skipped. Siblings
        // after Control lie above it and are not drawn.
        if (r.Right <= self.Left || r.Left >= self.Right || r.Bottom <= self.Top || r.Top >= self.Bottom)
            continue;
        PaintCopy mark(c);
        int s = SaveDC(DC);
        SetViewportOrgEx(DC, org.x + c->Left() - Control->Left(), org.y + c->Top() - Control->Top(), nullptr);
        IntersectClipRect(DC, 0, 0, c->Width(), c->Height());
        c->Perform(WM_PAINT, reinterpret_cast<WPARAM>(DC), 0);
        RestoreDC(DC, s);
    }
}

TCustomForm* GetParentForm(const TControl* Control)
{
    const TControl* c = Control;
    // The walk goes to the top control, which counts as a form only if it is a TCustomForm, so a
    // control outside any form gives null. The control itself may be the form.
    while (c && c->Parent())
        c = c->Parent();
    return const_cast<TCustomForm*>(dynamic_cast<const TCustomForm*>(c));
}

TControl* FindDragTarget(TPoint Pos, bool AllowDisabled)
{
    // The window under the screen point leads to the nearest control of this library, and then to
    // the child under the point, one level deep, or else that control itself. A point over a
    // window that maps to no control gives null.
    HWND wnd = WindowFromPoint(POINT{Pos.X, Pos.Y});
    TWinControl* w = TWinControl::FindControl(wnd);
    if (!w)
        return nullptr;
    if (TControl* c = w->ControlAtPos(w->ScreenToClient(Pos), AllowDisabled))
        return c;
    return w;
}
