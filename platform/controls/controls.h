// The control core: TControl, TWinControl (a real window), TGraphicControl (painted on its parent) and
// TCustomControl (its own window, painted through a canvas).
#pragma once

#include "platform/classes/alignment.h"
#include "platform/classes/component.h"
#include "platform/classes/events.h"
#include "platform/classes/sets.h"
#include "platform/classes/typinfo.h"
#include "platform/controls/messages.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/colors.h"
#include "platform/graphics/gdi_objects.h"
#include "platform/graphics/geometry.h"

#include "platform/controls/window_proc.h"
#include <functional>

#include <memory>
#include <string>
#include <vector>

class TControl;
class TWinControl;
class TCustomForm;
class TPopupMenu;

// ---- Basic types -------------------------------------------------------------------------------------------
using TCursor = short;
constexpr TCursor crDefault = 0, crNone = -1, crArrow = -2, crCross = -3, crIBeam = -4, crSizeNESW = -6, crSizeNS = -7,
                  crSizeNWSE = -8, crSizeWE = -9, crUpArrow = -10, crHourGlass = -11, crDrag = -12, crNoDrop = -13,
                  crHSplit = -14, crVSplit = -15, crMultiDrag = -16, crSQLWait = -17, crNo = -18, crAppStart = -19,
                  crHelp = -20, crHandPoint = -21, crSizeAll = -22, crSize = -22;

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
enum TAnchorKind { akLeft, akTop, akRight, akBottom };
using TAnchors = TSet<TAnchorKind>;
DECLARE_ENUM_NAMES(TAlign, "alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient")
DECLARE_ENUM_NAMES(TAnchorKind, "akLeft", "akTop", "akRight", "akBottom")

enum TMouseButton { mbLeft, mbRight, mbMiddle };
enum TShiftStateItem { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
using TShiftState = TSet<TShiftStateItem>;

enum TControlStyleItem {
    csAcceptsControls,
    csCaptureMouse,
    csClickEvents,
    csFramed,
    csSetCaption,
    csOpaque,
    csDoubleClicks,
    csFixedWidth,
    csFixedHeight,
    csNoStdEvents,
    csReplicatable,
    csMenuEvents,
    csParentBackground
};
using TControlStyle = TSet<TControlStyleItem>;

enum TControlStateItem {
    csLButtonDown,
    csClicked,
    csPalette,
    csReadingState,
    csAlignmentNeeded,
    csFocusing,
    csCreating,
    csPaintCopy,
    csCustomPaint,
    csDestroyingHandle
};
using TControlState = TSet<TControlStateItem>;

using TMouseEvent = TEvent<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = TEvent<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
using TKeyEvent = TEvent<void(TObject* Sender, WORD& Key, TShiftState Shift)>;
using TKeyPressEvent = TEvent<void(TObject* Sender, wchar_t& Key)>;
using TContextPopupEvent = TEvent<void(TObject* Sender, TPoint MousePos, bool& Handled)>;

// Drag and drop between the program's controls (drag_drop.cpp).
enum TDragMode { dmManual, dmAutomatic };
enum TDragState { dsDragEnter, dsDragLeave, dsDragMove };
DECLARE_ENUM_NAMES(TDragMode, "dmManual", "dmAutomatic")
// What a drag carries when OnStartDrag gives one; otherwise the dragged control is the source. The handler that
// makes it keeps it and frees it in OnEndDrag.
class TDragObject : public TObject {
    DECLARE_CLASS(TDragObject, TObject)
};
using TDragOverEvent = TEvent<void(TObject* Sender, TObject* Source, int X, int Y, TDragState State, bool& Accept)>;
using TDragDropEvent = TEvent<void(TObject* Sender, TObject* Source, int X, int Y)>;
using TEndDragEvent = TEvent<void(TObject* Sender, TObject* Target, int X, int Y)>;
using TStartDragEvent = TEvent<void(TObject* Sender, TDragObject*& DragObject)>;

// Shift state from the keyboard now, and from a mouse message's key flags.
TShiftState KeyboardStateToShiftState();
TShiftState KeysToShiftState(WPARAM keys);

// A canvas on a control: the DC of the control's window, or of its parent's window clipped to the control.
class TControlCanvas : public TCanvas {
    DECLARE_CLASS(TControlCanvas, TCanvas)
public:
    TControlCanvas() = default;
    ~TControlCanvas() override;
    TControl* Control() const { return control_; }
    void SetControl(TControl* Value);
    // Lets go of a DC obtained here (a DC handed in through SetHandle is the giver's).
    void FreeHandle();
    // Draws through Paint on a paint message's DC, under the canvas lock and in the control's font; the DC
    // is the caller's again afterwards, whatever Paint does.
    void PaintOn(HDC DC, const std::function<void()>& Paint);

protected:
    void CreateHandle() override;

private:
    TControl* control_ = nullptr;
    HDC ownDC_ = nullptr;
    HWND ownWnd_ = nullptr;
};

// ---- TControl ----------------------------------------------------------------------------------------------
class TControl : public TComponent {
    DECLARE_CLASS(TControl, TComponent)
public:
    explicit TControl(TComponent* AOwner);
    ~TControl() override;

    // Parent control: a window control that shows this one. Setting it moves the control between parents.
    TWinControl* Parent() const { return parent_; }
    virtual void SetParent(TWinControl* AParent);

    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    void SetLeft(int Value) { SetBounds(Value, top_, width_, height_); }
    void SetTop(int Value) { SetBounds(left_, Value, width_, height_); }
    void SetWidth(int Value) { SetBounds(left_, top_, Value, height_); }
    void SetHeight(int Value) { SetBounds(left_, top_, width_, Value); }
    virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
    TRect BoundsRect() const { return Bounds(left_, top_, width_, height_); }
    void SetBoundsRect(const TRect& r) { SetBounds(r.Left, r.Top, r.Width(), r.Height()); }
    virtual TRect ClientRect() const { return Rect(0, 0, ClientWidth(), ClientHeight()); }
    virtual int ClientWidth() const { return width_; }
    virtual int ClientHeight() const { return height_; }
    void SetClientWidth(int Value);
    void SetClientHeight(int Value);
    virtual void SetClientSize(int AWidth, int AHeight);

    TAlign Align() const { return align_; }
    void SetAlign(TAlign Value);
    TAnchors Anchors() const { return anchors_; }
    void SetAnchors(TAnchors Value);

    bool Visible() const { return visible_; }
    void SetVisible(bool Value);
    void Show();
    void Hide();
    // Visible here and in every parent (a form: its window is showing).
    virtual bool IsShowing() const;
    bool Enabled() const { return enabled_; }
    virtual void SetEnabled(bool Value);

    // Caption and Text are the same string (the window text of a window control).
    std::string Caption() const { return GetText(); }
    void SetCaption(const std::string& Value) { SetText(Value); }
    std::string Text() const { return GetText(); }
    void SetText(const std::string& Value);

    TColor Color() const { return color_; }
    void SetColor(TColor Value);
    bool ParentColor() const { return parentColor_; }
    void SetParentColor(bool Value);
    TFont* Font() const { return font_.get(); }
    void SetFont(const TFont* Value);
    bool ParentFont() const { return parentFont_; }
    void SetParentFont(bool Value);

    const std::string& Hint() const { return hint_; }
    void SetHint(const std::string& Value) { hint_ = Value; }
    bool ShowHint() const { return showHint_; }
    void SetShowHint(bool Value);
    bool ParentShowHint() const { return parentShowHint_; }
    void SetParentShowHint(bool Value);

    TPopupMenu* PopupMenu() const { return popupMenu_; }
    void SetPopupMenu(TPopupMenu* Value);
    TCursor Cursor() const { return cursor_; }
    void SetCursor(TCursor Value);

    TControlStyle& ControlStyle() { return controlStyle_; }
    const TControlStyle& ControlStyle() const { return controlStyle_; }
    TControlState& ControlState() { return controlState_; }
    const TControlState& ControlState() const { return controlState_; }

    // Sends a message straight to the control's window procedure and returns its result.
    LRESULT Perform(UINT Msg, WPARAM WParam = 0, LPARAM LParam = 0);
    virtual void WndProc(TMessage& Message);
    // The control's message handlers; a descendant handles its messages and passes the rest on.
    virtual void Dispatch(TMessage& Message);
    // What happens to a message nobody handled.
    virtual void DefaultHandler(TMessage& Message);

    virtual void Invalidate();
    virtual void Update();
    virtual void Repaint();
    void Refresh() { Repaint(); }
    void BringToFront();
    void SendToBack();

    TPoint ClientToScreen(TPoint p) const;
    TPoint ScreenToClient(TPoint p) const;
    // Where the client area starts, in the parent's client coordinates.
    virtual TPoint ClientOrigin() const;

    // Event handlers.
    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TMouseMoveEvent OnMouseMove;
    TNotifyEvent OnResize;
    TContextPopupEvent OnContextPopup;

    // Drag and drop. With dmAutomatic a left press starts a drag (instead of the usual press handling); with
    // dmManual the program calls BeginDrag, typically from OnMouseDown. A drag that is not Immediate starts when
    // the mouse has moved Threshold pixels (-1: the system's drag distance) with the button down. While it runs,
    // the control under the mouse hears DragOver and says whether it would accept; releasing the button drops
    // on an accepting target (DragDrop); Esc, a lost capture or EndDrag(false) cancel. OnEndDrag ends every drag
    // that started, with the target or null. X and Y are client coordinates of the control told.
    TDragMode DragMode() const { return dragMode_; }
    void SetDragMode(TDragMode Value) { dragMode_ = Value; }
    TCursor DragCursor() const { return dragCursor_; }
    void SetDragCursor(TCursor Value) { dragCursor_ = Value; }
    void BeginDrag(bool Immediate, int Threshold = -1);
    void EndDrag(bool Drop);
    bool Dragging() const;
    // Asked of a target: Accept starts true when OnDragOver is assigned and false otherwise.
    virtual void DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept);
    virtual void DragDrop(TObject* Source, int X, int Y);
    TDragOverEvent OnDragOver;
    TDragDropEvent OnDragDrop;
    TEndDragEvent OnEndDrag;
    TStartDragEvent OnStartDrag;

    // Simulated user actions and their class-library entry points.
    virtual void Click();
    virtual void DblClick();

    // TComponent hooks.
    bool HasParent() const override { return true; }
    TComponent* GetParentComponent() const override;
    void SetParentComponent(TComponent* Value) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

    // The form this control is on (null when none).
    TCustomForm* ParentForm() const;

protected:
    virtual std::string GetText() const { return text_; }
    virtual void SetTextBuf(const std::string& Value);
    virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void MouseMove(TShiftState Shift, int X, int Y);
    virtual void Resize();
    virtual void VisibleChanging() {}
    // The parent places its aligned children again.
    void RequestAlign();
    // Distances to the parent's right and bottom edge, kept for the anchors.
    void UpdateAnchorRules();
    virtual void DoContextPopup(TPoint MousePos, bool& Handled);
    virtual void DoStartDrag(TDragObject*& DragObject);
    virtual void DoEndDrag(TObject* Target, int X, int Y);
    virtual void FontChanged();
    // The parent's client area in which this control is placed (graphic controls) — its window otherwise.
    HWND ParentWindowHandle() const;

    std::string text_;
    TControlStyle controlStyle_{csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
    TControlState controlState_;

    friend class TWinControl;
    friend class TControlDragRun;
    void HandleMouseMessage(TMessage& Message);
    void ParentColorChanged();
    void ParentFontChanged();

    TWinControl* parent_ = nullptr;
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    TAlign align_ = alNone;
    TAnchors anchors_{akLeft, akTop};
    int anchorRight_ = 0, anchorBottom_ = 0; // distance to the parent's right/bottom edge
    int anchorWidth_ = 0, anchorHeight_ = 0; // parent client size the distances belong to
    bool visible_ = true;
    bool enabled_ = true;
    TColor color_ = clWindow;
    bool parentColor_ = false;
    std::unique_ptr<TFont> font_;
    bool parentFont_ = true;
    std::string hint_;
    bool showHint_ = false;
    bool parentShowHint_ = true;
    TPopupMenu* popupMenu_ = nullptr;
    TCursor cursor_ = crDefault;
    TDragMode dragMode_ = dmManual;
    TCursor dragCursor_ = crDrag;
};

// ---- TWinControl -------------------------------------------------------------------------------------------
// What CreateParams fills before the window is made.
struct TCreateParams {
    std::wstring Caption;
    DWORD Style = 0;
    DWORD ExStyle = 0;
    int X = 0, Y = 0, Width = 0, Height = 0;
    HWND WndParent = nullptr;
    void* Param = nullptr;
    WNDCLASSW WindowClass{};
    std::wstring WinClassName;
};

// Something that watches the messages reaching a window control's window procedure (a window hook).
class TWindowMessageFilter {
public:
    virtual ~TWindowMessageFilter() = default;
    // Sees Message before the control; Next hands it on (to filters added earlier, then the control).
    virtual void FilterMessage(TWinControl* Control, TMessage& Message, const TWndMethod& Next) = 0;
    // The control is being destroyed and has forgotten this filter.
    virtual void ControlDestroyed(TWinControl* Control) {}
};

class TWinControl : public TControl, public TWindowTarget {
    DECLARE_CLASS(TWinControl, TControl)
public:
    explicit TWinControl(TComponent* AOwner);
    ~TWinControl() override;

    // The window, made on first use.
    HWND Handle();
    HWND WindowHandle() const { return handle_; }
    bool HandleAllocated() const { return handle_ != nullptr; }
    void HandleNeeded() { Handle(); }
    void RecreateWnd();
    // A window outside the class library to show this control in (no parent control).
    HWND ParentWindow() const { return parentWindow_; }
    void SetParentWindow(HWND Value);

    // Child controls in z-order (back to front), window and graphic ones together.
    int ControlCount() const { return static_cast<int>(controls_.size()); }
    TControl* Controls(int Index) const { return controls_.at(static_cast<size_t>(Index)); }
    void InsertControl(TControl* AControl);
    void RemoveControl(TControl* AControl);
    bool ContainsControl(const TControl* Control) const;
    // The child under a client point (visible, enabled ones unless AllowDisabled), graphic children first.
    TControl* ControlAtPos(TPoint Pos, bool AllowDisabled, bool AllowWinControls = false) const;
    // Sends a message to the child controls in turn; the first one that answers (a non-zero Result) ends it.
    void Broadcast(TMessage& Message);
    // Form data: the components a root owns without a parent, then the child controls the root owns.
    void GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root) override;
    void DisableAlign() { ++alignDisabled_; }
    void EnableAlign();
    void Realign() { AlignControls(nullptr); }

    int TabOrder() const;
    void SetTabOrder(int Value);
    bool TabStop() const { return tabStop_; }
    void SetTabStop(bool Value);
    // The window controls in tab order.
    std::vector<TWinControl*> TabList() const;
    // The next (or previous) control to take the focus after CurControl among this control's children.
    TWinControl* FindNextControl(TWinControl* CurControl, bool GoForward, bool CheckTabStop, bool CheckParent) const;
    void SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop);

    bool Focused() const;
    virtual bool CanFocus() const;
    virtual void SetFocus();

    TRect ClientRect() const override;
    int ClientWidth() const override { return ClientRect().Width(); }
    int ClientHeight() const override { return ClientRect().Height(); }
    TPoint ClientOrigin() const override;
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    bool IsShowing() const override;

    void Invalidate() override;
    void Update() override;
    void Repaint() override;

    void WndProc(TMessage& Message) override;
    void Dispatch(TMessage& Message) override;
    void DefaultHandler(TMessage& Message) override;

    TKeyEvent OnKeyDown;
    TKeyEvent OnKeyUp;
    TKeyPressEvent OnKeyPress;
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;

    // TWindowTarget: the window procedure's entry.
    LRESULT HandleWindowMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    // The window control that owns hwnd or the nearest parent window of it (null: none of ours).
    static TWinControl* FindControl(HWND hwnd);
    static TWinControl* FindOwnControl(HWND hwnd);

    // Message filters, kept across the re-creation of the window; the last added sees a message first.
    void AddMessageFilter(TWindowMessageFilter* Filter);
    void RemoveMessageFilter(TWindowMessageFilter* Filter);

    // Key events as the message loop raises them; true when the key was used up. Each asks the form
    // first when its KeyPreview is on.
    bool DoKeyDown(WORD& Key, TShiftState Shift);
    bool DoKeyUp(WORD& Key, TShiftState Shift);
    bool DoKeyPress(wchar_t& Key);

protected:
    virtual void CreateParams(TCreateParams& Params);
    virtual void CreateWnd();
    virtual void CreateWindowHandle(const TCreateParams& Params);
    virtual void DestroyWnd();
    virtual void DestroyWindowHandle();
    void CreateHandle();
    void DestroyHandle();
    // A system window class (L"BUTTON", L"EDIT" ...) to build on: its window procedure becomes the default.
    void CreateSubClass(TCreateParams& Params, const wchar_t* ControlClassName);
    virtual void CreateHandleChildren();
    // After the window exists: font, text, visibility.
    virtual void InitializeHandle();

    virtual void AlignControls(TControl* AControl);
    virtual void AdjustClientRect(TRect& Rect) {}
    virtual void PaintWindow(HDC DC);
    void PaintHandler(TMessage& Message);
    void PaintControls(HDC DC, TControl* First);
    virtual void KeyDown(WORD& Key, TShiftState Shift);
    virtual void KeyUp(WORD& Key, TShiftState Shift);
    virtual void KeyPress(wchar_t& Key);
    virtual void DoEnter();
    virtual void DoExit();
    // Applies Visible to the window.
    virtual void UpdateShowing();
    void UpdateBounds();
    // True when the control wants this key itself (WM_GETDLGCODE and CM_WANTSPECIALKEY).
    bool WantsKey(WORD Key, const MSG* Msg);
    void FontChanged() override;
    void SetTextBuf(const std::string& Value) override;
    std::string GetText() const override;

    WNDPROC defWndProc_ = nullptr;

private:
    // The form first when it previews keys, then the control; a key cleared to 0 is used up.
    template <class K, class F>
    bool PreviewKey(K& Key, F Handle);
    friend class TControl;
    friend class TCustomForm;
    void UpdateZOrder();
    void ReflectToChild(TMessage& Message, HWND child);
    void SetCursorFor(TMessage& Message);
    // What Dispatch does for each message the control answers itself.
    void WmEraseBkgnd(TMessage& Message);
    void WmBoundsChanged(TMessage& Message); // WM_WINDOWPOSCHANGED, WM_SIZE, WM_MOVE
    void WmSetFocus(TMessage& Message);
    void WmKeyDown(TMessage& Message); // and WM_SYSKEYDOWN
    void WmKeyUp(TMessage& Message); // and WM_SYSKEYUP
    void WmChar(TMessage& Message);
    void CnKeyDown(TMessage& Message); // and CN_SYSKEYDOWN
    void CnChar(TMessage& Message);
    void CnSysChar(TMessage& Message);
    void WmDrawItem(TMessage& Message);
    void WmMeasureItem(TMessage& Message);
    void WmMouseLeave(TMessage& Message);
    void WmContextMenu(TMessage& Message);
    void WmDestroy(TMessage& Message);
    void CmEnabledChanged();
    void CmColorChanged();
    void CmFontChanged();
    // Sends Msg to every child control.
    void NotifyControls(UINT Msg);

    HWND handle_ = nullptr;
    HWND parentWindow_ = nullptr;
    HBRUSH brush_ = nullptr;
    TColor brushColor_ = clNone;
    std::vector<TControl*> controls_;
    std::vector<TWinControl*> tabList_;
    bool tabStop_ = false;
    int alignDisabled_ = 0;
    bool aligning_ = false;
    TControl* captureControl_ = nullptr; // graphic child that got the mouse button
    bool trackingLeave_ = false;
    struct TFilterEntry {
        TWindowMessageFilter* Filter;
        unsigned Serial;
    };
    std::vector<TFilterEntry> filters_;
    unsigned filterSerial_ = 0;
    void FilterMessage(TMessage& Message, const std::vector<TFilterEntry>& Chain, size_t Count);
};

// ---- TGraphicControl ---------------------------------------------------------------------------------------
class TGraphicControl : public TControl {
    DECLARE_CLASS(TGraphicControl, TControl)
public:
    explicit TGraphicControl(TComponent* AOwner);
    ~TGraphicControl() override;
    TCanvas* Canvas() const;
    void Dispatch(TMessage& Message) override;

protected:
    // Draws on Canvas; the canvas's origin is the control's top-left corner.
    virtual void Paint() {}

private:
    std::unique_ptr<TControlCanvas> canvas_;
};

// ---- TCustomControl ----------------------------------------------------------------------------------------
class TCustomControl : public TWinControl {
    DECLARE_CLASS(TCustomControl, TWinControl)
public:
    explicit TCustomControl(TComponent* AOwner);
    ~TCustomControl() override;
    TCanvas* Canvas() const;

protected:
    virtual void Paint() {}
    void PaintWindow(HDC DC) override;

private:
    std::unique_ptr<TControlCanvas> canvas_;
};

// ---- Helpers -----------------------------------------------------------------------------------------------
// The form a control stands on, or null.
TCustomForm* GetParentForm(const TControl* Control);
// The control under a screen point (window controls of ours, then their graphic children).
TControl* FindDragTarget(TPoint Pos, bool AllowDisabled);
// Paints into DC, at the control's own origin, what lies behind the control: its parent's background and the
// graphic controls painted before it. A control that shows its parent through itself paints this first.
void PaintBehind(TControl* Control, HDC DC);
