// Forms and data modules: window styles, showing and hiding, the modal loop, activation, closing.
#include "platform/controls/forms.h"

#include "platform/classes/formdata.h"
#include "platform/controls/application.h"
#include "platform/controls/menus.h"
#include "platform/controls/testing.h"
#include "platform/rtl/scope_guard.h"
#include "platform/rtl/strings.h"

#include <algorithm>

IMPLEMENT_CLASS(TCustomForm)
IMPLEMENT_CLASS(TForm)
IMPLEMENT_CLASS(TDataModule)

DECLARE_ENUM_NAMES(TBorderIcon, "biSystemMenu", "biMinimize", "biMaximize", "biHelp")
DECLARE_ENUM_NAMES(TFormStyle, "fsNormal", "fsStayOnTop")
DECLARE_ENUM_NAMES(TPosition, "poDesigned", "poDefault", "poDefaultPosOnly", "poDefaultSizeOnly", "poScreenCenter",
                   "poDesktopCenter", "poMainFormCenter")
DECLARE_ENUM_NAMES(TWindowState, "wsNormal", "wsMinimized", "wsMaximized")

// Publishes an event field that a base class holds.
#define PUBLISH_EVENT(Class, Field) \
    p.Event(                        \
        #Field, [](const Class* c) -> const auto& { return c->Field; }, [](Class* c, const auto& e) { c->Field = e; })

// ---- TCustomForm -------------------------------------------------------------------------------------------
TCustomForm::TCustomForm(TComponent* AOwner) : TWinControl(AOwner), canvas_(std::make_unique<TControlCanvas>())
{
    canvas_->SetControl(this);
    controlStyle_ = TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
    // Form data may set Visible; AfterConstruction then shows the form through Show once all
    // controls exist.
    visible_ = false;
    SetColor(clBtnFace);
    left_ = 0;
    top_ = 0;
    width_ = 320;
    height_ = 240;
    Font()->OnChange = [this](TObject*) { FontChanged(); };
    icon_->OnChange = [this](TObject*) { UpdateIcon(); };
    // A change of limits re-applies the current bounds so that the size is clamped at once.
    constraints_->OnChange = [this](TObject*) { SetBounds(Left(), Top(), Width(), Height()); };
    SetParentFont(false);
    // Paired with RemoveForm in both BeforeDestruction and the destructor.
    Screen()->AddForm(this);
}

// Uses the form's own icon, else the application's; with neither, a null handle clears any icon
// set earlier. The big and small icons get the same handle.
void TCustomForm::UpdateIcon()
{
    if (!HandleAllocated())
        return;
    HICON h = nullptr;
    if (!icon_->Empty())
        h = icon_->Handle();
    else if (!Application()->Icon()->Empty())
        h = Application()->Icon()->Handle();
    SendMessageW(WindowHandle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(h));
    SendMessageW(WindowHandle(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(h));
}

TCustomForm::~TCustomForm()
{
    // After Free, BeforeDestruction has set destroyed_ already, so only unregistering and the
    // window teardown run here. On a plain delete, OnDestroy runs only when its handler is not
    // bound to this form.
    if (!destroyed_) {
        // Deleted without Free: handlers on the form itself would see a half-destroyed object.
        destroyed_ = true;
        Destroying();
        if (OnDestroy.Assigned() && OnDestroy.Data() != this)
            OnDestroy(this);
    }
    Screen()->RemoveForm(this);
    DestroyHandle();
    canvas_->FreeHandle();
}

void TCustomForm::AfterConstruction()
{
    // created_ makes a second call do nothing.
    if (created_)
        return;
    created_ = true;
    // The controls read from form data are aligned once at the end, not after each one.
    DisableAlign();
    try {
        InitInheritedComponent(this, TForm::StaticClass());
    } catch (...) {
        // Alignment is enabled again before the rethrow, so each DisableAlign stays matched by an
        // EnableAlign.
        EnableAlign();
        throw;
    }
    EnableAlign();
    DoCreate();
    if (Visible()) {
        // Cleared so that Show's SetVisible(true) sees a change and goes through UpdateShowing.
        visible_ = false;
        Show();
    }
}

void TCustomForm::DoCreate()
{
    OnCreate(this);
}

// Order: Destroying, hide the window, OnDestroy, then owned forms and data modules last to first,
// then unregister and drop the handle. destroyed_ makes repeated calls do nothing, so the later
// destructor of each owned form skips its own OnDestroy.
void TCustomForm::BeforeDestruction()
{
    if (destroyed_)
        return;
    destroyed_ = true;
    Destroying();
    if (Visible() && HandleAllocated())
        ShowWindow(WindowHandle(), SW_HIDE);
    DoDestroy();
    // Forms this one owns go after it: their own OnDestroy runs while they are whole.
    for (int i = ComponentCount() - 1; i >= 0; --i) {
        if (auto* f = dynamic_cast<TCustomForm*>(Components(i)))
            f->BeforeDestruction();
        else if (auto* d = dynamic_cast<TDataModule*>(Components(i)))
            d->BeforeDestruction();
    }
    Screen()->RemoveForm(this);
    DestroyHandle();
}

void TCustomForm::DoDestroy()
{
    try {
        // An exception from OnDestroy goes to the application's handler, so the teardown still
        // completes.
        OnDestroy(this);
    } catch (...) {
        Application()->HandleException(this);
    }
}

void TCustomForm::Free()
{
    // Handlers run while the object is whole; only then is it deleted.
    BeforeDestruction();
    delete this;
}

void TCustomForm::Release()
{
    // The form is freed later, when CM_RELEASE arrives through the message loop, so the code that
    // called Release can finish first. The flag keeps a second call from posting a second message.
    if (releasePending_)
        return;
    releasePending_ = true;
    PostMessageW(Handle(), CM_RELEASE, 0, 0);
}

void TCustomForm::CreateParams(TCreateParams& Params)
{
    TWinControl::CreateParams(Params);
    // The base styles are replaced outright; the border style alone decides the frame.
    Params.Style = WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    Params.ExStyle = 0;
    Params.WndParent = nullptr;
    TBorderIcons icons = borderIcons_;
    switch (borderStyle_) {
        case bsNone:
            Params.Style |= WS_POPUP;
            icons = {};
            break;
        case bsSingle:
            Params.Style |= WS_CAPTION | WS_BORDER;
            break;
        case bsSizeable:
            Params.Style |= WS_CAPTION | WS_THICKFRAME;
            break;
        case bsDialog:
            Params.Style |= WS_POPUP | WS_CAPTION;
            Params.ExStyle |= WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE;
            // The product of the two sets is their intersection: e.g. {biSystemMenu, biMinimize,
            // biMaximize} becomes {biSystemMenu} for a dialog.
            icons = icons * TBorderIcons{biSystemMenu, biHelp};
            break;
        case bsToolWindow:
            Params.Style |= WS_CAPTION;
            Params.ExStyle |= WS_EX_TOOLWINDOW;
            icons = icons * TBorderIcons{biSystemMenu};
            break;
        case bsSizeToolWin:
            Params.Style |= WS_CAPTION | WS_THICKFRAME;
            Params.ExStyle |= WS_EX_TOOLWINDOW;
            icons = icons * TBorderIcons{biSystemMenu};
            break;
    }
    // The minimize and maximize boxes need the system menu. The help button is added only without
    // either box: {biSystemMenu, biHelp} gets it, {biSystemMenu, biMinimize, biHelp} does not.
    if (icons.Contains(biSystemMenu)) {
        Params.Style |= WS_SYSMENU;
        if (icons.Contains(biMinimize))
            Params.Style |= WS_MINIMIZEBOX;
        if (icons.Contains(biMaximize))
            Params.Style |= WS_MAXIMIZEBOX;
        if (icons.Contains(biHelp) && !icons.Contains(biMinimize) && !icons.Contains(biMaximize))
            Params.ExStyle |= WS_EX_CONTEXTHELP;
    }
    if (formStyle_ == fsStayOnTop)
        Params.ExStyle |= WS_EX_TOPMOST;
    // The main form stands in the task bar; the others belong to the window that was active when they
    // were made, so they stay in front of it.
    TCustomForm* main = Application()->MainForm();
    if (main && main != this && main->HandleAllocated()) {
        HWND active = GetActiveWindow();
        TWinControl* activeForm = active ? FindOwnControl(active) : nullptr;
        // For example, a form made while another of our forms is active is owned by that form;
        // when a window of another program is active, the main form owns it.
        Params.WndParent =
            activeForm && activeForm != this && dynamic_cast<TCustomForm*>(activeForm) ? active : main->WindowHandle();
        // Wine marks an owned window that is not a dialog as one that skips the task bar, and a window manager
        // (openbox) gives the focus on mapping only to dialogs and to windows it lists: without a button of its
        // own such a window would open inactive. Dialogs and tool windows keep the owner's button.
        if (borderStyle_ == bsSingle || borderStyle_ == bsSizeable)
            Params.ExStyle |= WS_EX_APPWINDOW;
    }
    // poDefault leaves both place and size to the system, poDefaultPosOnly only the place, and
    // poDefaultSizeOnly only the size.
    if (position_ == poDefault || position_ == poDefaultPosOnly) {
        Params.X = CW_USEDEFAULT;
        Params.Y = CW_USEDEFAULT;
    }
    if (position_ == poDefault || position_ == poDefaultSizeOnly) {
        Params.Width = CW_USEDEFAULT;
        Params.Height = CW_USEDEFAULT;
    }
    Params.WindowClass.style = CS_DBLCLKS;
    // Loaded once per process and shared by every form's window class.
    static const HICON application = LoadIconW(nullptr, IDI_APPLICATION); // shared: loaded once
    Params.WindowClass.hIcon = application;
}

void TCustomForm::CreateWnd()
{
    // Runs again after each RecreateWnd, so the menu and icon come back on the rebuilt window.
    TWinControl::CreateWnd();
    ApplyMenu();
    UpdateIcon();
}

void TCustomForm::InitializeHandle()
{
    TWinControl::InitializeHandle();
    if (position_ != poDesigned)
        UpdateBounds();
}

void TCustomForm::ApplyMenu()
{
    if (!HandleAllocated())
        return;
    // Dialog and borderless forms show no menu bar even with a menu assigned; the menu is applied
    // again when the border style rebuilds the window.
    if (menu_ && borderStyle_ != bsDialog && borderStyle_ != bsNone)
        ::SetMenu(WindowHandle(), menu_->Handle());
    else
        ::SetMenu(WindowHandle(), nullptr);
}

void TCustomForm::SetMenu(TMainMenu* Value)
{
    if (menu_ == Value)
        return;
    menu_ = Value;
    // Registers for the menu's free notification.
    if (Value)
        Value->FreeNotification(this);
    ApplyMenu();
}

void TCustomForm::SetBorderStyle(TFormBorderStyle Value)
{
    if (borderStyle_ == Value)
        return;
    borderStyle_ = Value;
    // Border style and border icons are creation styles, so the window is rebuilt to apply them.
    RecreateWnd();
}

void TCustomForm::SetBorderIcons(TBorderIcons Value)
{
    if (borderIcons_ == Value)
        return;
    borderIcons_ = Value;
    RecreateWnd();
}

void TCustomForm::SetFormStyle(TFormStyle Value)
{
    if (formStyle_ == Value)
        return;
    formStyle_ = Value;
    // Topmost can be changed on a live window, so no rebuild is needed here.
    if (HandleAllocated())
        SetWindowPos(WindowHandle(), Value == fsStayOnTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

TWindowState TCustomForm::WindowState() const
{
    // A visible window reports its live state, so a user's minimise or maximise counts; otherwise
    // the stored state is what the next show uses.
    if (HandleAllocated() && IsWindowVisible(const_cast<TCustomForm*>(this)->WindowHandle())) {
        if (IsIconic(const_cast<TCustomForm*>(this)->WindowHandle()))
            return wsMinimized;
        if (IsZoomed(const_cast<TCustomForm*>(this)->WindowHandle()))
            return wsMaximized;
        return wsNormal;
    }
    return windowState_;
}

void TCustomForm::SetWindowState(TWindowState Value)
{
    windowState_ = Value;
    // The array follows the enum order wsNormal, wsMinimized, wsMaximized. Without a visible
    // window only the stored value changes, and UpdateShowing applies it later.
    if (HandleAllocated() && Visible()) {
        static const int show[] = {SW_SHOWNORMAL, SW_MINIMIZE, SW_SHOWMAXIMIZED};
        ShowWindow(WindowHandle(), show[Value]);
    }
}

void TCustomForm::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    constraints_->Constrain(AWidth, AHeight);
    TWinControl::SetBounds(ALeft, ATop, AWidth, AHeight);
}

TRect TCustomForm::ClientRect() const
{
    if (HandleAllocated())
        return TWinControl::ClientRect();
    // Without a window: the frame the styles will give.
    TCreateParams params;
    // The qualified call uses this class's styles, not an override's. For example, if the frame
    // adds 16 by 39, a 320 by 240 form reports a 304 by 201 client area; a result below 0 is
    // clamped to 0.
    const_cast<TCustomForm*>(this)->TCustomForm::CreateParams(params);
    RECT r{0, 0, 0, 0};
    AdjustWindowRectEx(&r, params.Style, menu_ != nullptr, params.ExStyle);
    int w = Width() - (r.right - r.left), h = Height() - (r.bottom - r.top);
    return Rect(0, 0, std::max(w, 0), std::max(h, 0));
}

void TCustomForm::SetClientSize(int AWidth, int AHeight)
{
    TRect c = ClientRect();
    // The frame difference is kept: a 320 wide form with a 304 wide client area asked for a client
    // width of 400 becomes 416 wide.
    SetBounds(Left(), Top(), Width() - c.Width() + AWidth, Height() - c.Height() + AHeight);
}

void TCustomForm::ApplyPosition()
{
    // Runs once per form, on its first show; later shows keep whatever place the form has then.
    if (positioned_)
        return;
    positioned_ = true;
    int x = Left(), y = Top();
    switch (position_) {
        case poScreenCenter:
        case poDesktopCenter:
            // On a 1920 by 1080 screen, a 320 by 240 form goes to (800, 420).
            x = (GetSystemMetrics(SM_CXSCREEN) - Width()) / 2;
            y = (GetSystemMetrics(SM_CYSCREEN) - Height()) / 2;
            break;
        case poMainFormCenter:
            if (TCustomForm* main = Application()->MainForm(); main && main != this) {
                x = main->Left() + (main->Width() - Width()) / 2;
                y = main->Top() + (main->Height() - Height()) / 2;
            } else {
                x = (GetSystemMetrics(SM_CXSCREEN) - Width()) / 2;
                y = (GetSystemMetrics(SM_CYSCREEN) - Height()) / 2;
            }
            break;
        default:
            // poDesigned and the poDefault kinds keep their bounds.
            return;
    }
    // A form larger than the screen is clamped so its top-left corner stays on screen.
    SetBounds(std::max(x, 0), std::max(y, 0), Width(), Height());
}

void TCustomForm::UpdateShowing()
{
    if (Visible()) {
        if (!HandleAllocated())
            CreateHandle();
        // A window that already shows is left alone, so OnShow does not run twice.
        if (IsWindowVisible(WindowHandle()))
            return;
        ApplyPosition();
        DoShow();
        if (!Visible())
            return; // OnShow hid it again
        if (windowState_ == wsMaximized && borderStyle_ != bsSizeable && borderStyle_ != bsSizeToolWin &&
            !IsZoomed(WindowHandle())) {
            // A window manager keeps a window that the user cannot resize at the size it was mapped with, even
            // maximised: such a window takes the maximised size before it shows, its border outside the work
            // area as Windows puts it, so that its caption and client area fill the work area exactly.
            MONITORINFO info{};
            info.cbSize = sizeof info;
            if (GetMonitorInfoW(MonitorFromWindow(WindowHandle(), MONITOR_DEFAULTTOPRIMARY), &info)) {
                const RECT& w = info.rcWork;
                RECT frame{0, 0, 0, 0};
                AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongW(WindowHandle(), GWL_STYLE)),
                                   GetMenu(WindowHandle()) != nullptr,
                                   static_cast<DWORD>(GetWindowLongW(WindowHandle(), GWL_EXSTYLE)));
                // For example, with a 4-pixel border and a work area of (0, 0, 1920, 1040), the
                // bounds become (-4, -4, 1928, 1048).
                const int border = frame.right; // the side and bottom border; the top one lies under the caption
                SetBounds(w.left - border, w.top - border, w.right - w.left + 2 * border,
                          w.bottom - w.top + 2 * border);
            }
        }
        static const int show[] = {SW_SHOWNORMAL, SW_SHOWMINIMIZED, SW_SHOWMAXIMIZED};
        // Indexed by the stored state in the same order as in SetWindowState.
        ShowWindow(WindowHandle(), show[windowState_]);
        if (formStyle_ == fsStayOnTop)
            SetWindowPos(WindowHandle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        // Runs after ShowWindow, so the window shows by then.
        Screen()->FormShown(this);
    } else {
        if (!HandleAllocated() || !IsWindowVisible(WindowHandle()))
            return;
        // Shown again, the window comes back in the state it has now (minimised to the tray from maximised,
        // say: restored from there, it is maximised again).
        windowState_ = WindowState();
        DoHide();
        ShowWindow(WindowHandle(), SW_HIDE);
    }
}

void TCustomForm::DoShow()
{
    OnShow(this);
}
void TCustomForm::DoHide()
{
    OnHide(this);
}

void TCustomForm::Show()
{
    SetVisible(true);
    // Taken to the foreground only when it really shows and accepts input, not when OnShow hid it
    // or a modal window keeps it disabled.
    if (HandleAllocated() && IsWindowVisible(WindowHandle()) && IsWindowEnabled(WindowHandle()))
        SetForegroundWindow(WindowHandle());
}

void TCustomForm::Hide()
{
    SetVisible(false);
}

TModalResult TCustomForm::ShowModal()
{
    // Raises for a form that already shows, is disabled or is already modal.
    if (Visible() || !Enabled() || modal_)
        throw EInvalidOperation("Cannot make a visible window modal");
    // A window still capturing the mouse is told to cancel its mode, so a drag does not go on past
    // the modal window's opening.
    if (GetCapture())
        SendMessageW(GetCapture(), WM_CANCELMODE, 0, 0);
    ReleaseCapture();
    HWND previous = GetActiveWindow();
    modal_ = true;
    modalResult_ = mrNone;
    // Constructed before the task windows are disabled, so it is destroyed after they are enabled
    // again on either way out.
    TModalLoopScope scope(this);
    std::vector<HWND> disabled = Application()->DisableTaskWindows(this);
    try {
        Show();
        // The loop ends when a result is set. Termination of the application counts as mrCancel.
        while (modalResult_ == mrNone) {
            if (Application()->Terminated()) {
                modalResult_ = mrCancel;
                break;
            }
            if (!RunScriptedUser(this))
                Application()->HandleMessage();
            else
                Application()->ProcessMessages();
            // CloseModal may set the result back to mrNone when OnCloseQuery refuses or OnClose
            // picks caNone, and then the loop goes on.
            if (modalResult_ != mrNone)
                CloseModal();
        }
    } catch (...) {
        // On an exception the owners are enabled again and the form is hidden before the rethrow,
        // so the application is not left disabled.
        modal_ = false;
        Application()->EnableTaskWindows(disabled);
        Hide();
        throw;
    }
    // The owners are enabled before the window hides: hiding the active window hands the activation to an
    // enabled window, and with the owners still disabled that would be another program's (the taskbar's),
    // leaving this program without the keyboard. No longer modal by then, so that the window can be shown
    // modally again from the activation that its hiding gives.
    modal_ = false;
    Application()->EnableTaskWindows(disabled);
    Hide();
    // Activation returns to the window that was active before, if it still exists, shows, is
    // enabled and did not get it back already.
    if (previous && IsWindow(previous) && IsWindowVisible(previous) && IsWindowEnabled(previous) &&
        GetActiveWindow() != previous)
        SetActiveWindow(previous);
    return modalResult_;
}

void TCustomForm::CloseModal()
{
    TCloseAction action = caNone;
    if (CloseQuery()) {
        // Any action other than caNone and caFree, caMinimize included, just lets the loop end
        // with its result; the caller's Hide then hides the form.
        action = caHide;
        DoClose(action);
    }
    switch (action) {
        case caNone:
            modalResult_ = mrNone;
            break;
        case caFree:
            // The form is freed only after the modal loop has returned its result, through the
            // posted release.
            Release();
            break;
        default:
            break;
    }
}

bool TCustomForm::CloseQuery()
{
    bool canClose = true;
    OnCloseQuery(this, canClose);
    return canClose;
}

void TCustomForm::DoClose(TCloseAction& Action)
{
    OnClose(this, Action);
}

void TCustomForm::Close()
{
    // A modal form only records mrCancel; the modal loop then runs the close queries through
    // CloseModal.
    if (modal_) {
        modalResult_ = mrCancel;
        return;
    }
    if (!CloseQuery())
        return;
    TCloseAction action = caHide;
    DoClose(action);
    if (action == caNone)
        return;
    // For the main form, any action but caNone ends the application instead of hiding or freeing
    // the form.
    if (Application()->MainForm() == this) {
        Application()->Terminate();
        return;
    }
    switch (action) {
        case caHide:
            Hide();
            break;
        case caMinimize:
            SetWindowState(wsMinimized);
            break;
        case caFree:
            Release();
            break;
        default:
            break;
    }
}

void TCustomForm::SetActiveControl(TWinControl* Value)
{
    if (activeControl_ == Value)
        return;
    // Only a control whose parent form is this form may be active; passing null clears it.
    if (Value && (Value == this || GetParentForm(Value) != this))
        throw EInvalidOperation("Invalid active control");
    activeControl_ = Value;
    // When focus cannot move now, the control is only remembered; WM_SETFOCUS and
    // SelectFirstControl use it later.
    if (Value && active_ && Value->CanFocus() && HandleAllocated() && IsWindowVisible(WindowHandle()))
        FocusControl(Value);
}

void TCustomForm::FocusControl(TWinControl* Control)
{
    if (!Control->CanFocus())
        throw EInvalidOperation("Cannot focus a disabled or invisible window");
    // Recorded even when the window does not show, so it gets the focus on activation.
    activeControl_ = Control;
    if (HandleAllocated() && IsWindowVisible(WindowHandle()))
        ::SetFocus(Control->Handle());
}

void TCustomForm::SetFocusedControl(TWinControl* Control)
{
    if (focusedControl_ == Control)
        return;
    TWinControl* old = focusedControl_;
    focusedControl_ = Control;
    activeControl_ = Control;
    // CM_EXIT goes out before the new control is recorded with the screen.
    if (old)
        old->Perform(CM_EXIT);
    Screen()->SetActiveControl(Control);
    Perform(CM_FOCUSCHANGED, 0, reinterpret_cast<LPARAM>(Control));
    // A CM_EXIT or CM_FOCUSCHANGED handler may have moved the focus on; CM_ENTER is then sent only
    // by the newer call.
    if (focusedControl_ == Control)
        Control->Perform(CM_ENTER);
}

void TCustomForm::ControlRemoving(TControl* Control)
{
    auto* w = dynamic_cast<TWinControl*>(Control);
    if (!w)
        return;
    // True when c is w itself or lies anywhere inside it, following the parent chain up.
    auto inside = [w](TWinControl* c) {
        for (const TControl* p = c; p; p = p->Parent())
            if (p == w)
                return true;
        return false;
    };
    if (activeControl_ && inside(activeControl_))
        activeControl_ = nullptr;
    if (focusedControl_ && inside(focusedControl_)) {
        focusedControl_ = nullptr;
        Screen()->SetActiveControl(nullptr);
    }
}

void TCustomForm::SelectFirstControl()
{
    TWinControl* c = activeControl_;
    // Falls back to the first control that FindNextControl yields when the remembered one is
    // missing or cannot take the focus.
    if (!c || !c->CanFocus())
        c = FindNextControl(nullptr, true, true, false);
    if (c && c->CanFocus())
        ::SetFocus(c->Handle());
}

bool TCustomForm::IsShortCut(WORD Key, TShiftState Shift)
{
    // The main menu is checked first, then the popup menus the form owns, in component order.
    if (menu_ && menu_->IsShortCut(Key, Shift))
        return true;
    for (int i = 0; i < ComponentCount(); ++i)
        if (auto* p = dynamic_cast<TPopupMenu*>(Components(i)); p && p->IsShortCut(Key, Shift))
            return true;
    return false;
}

void TCustomForm::Activate()
{
    // Set even when the handler is already running, so the re-entered call still marks the form
    // active.
    active_ = true;
    if (activating_)
        return; // a modal window opened from OnActivate closed: the running routine goes on
    activating_ = true;
    TScopeGuard restore([&] { activating_ = false; });
    OnActivate(this);
}

void TCustomForm::Deactivate()
{
    active_ = false;
    OnDeactivate(this);
}

void TCustomForm::Paint()
{
    OnPaint(this);
}

void TCustomForm::PaintWindow(HDC DC)
{
    canvas_->PaintOn(DC, [this] { Paint(); });
}

void TCustomForm::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
        case WM_ACTIVATE: {
            DefaultHandler(Message);
            if (LOWORD(Message.WParam) != WA_INACTIVE) {
                // On activation the form becomes the screen's active form and focus goes to its
                // control, except while it is minimised.
                Screen()->SetActiveForm(this);
                if (HandleAllocated() && !IsIconic(WindowHandle()))
                    SelectFirstControl();
            }
            // Deactivation says nothing here: another form of ours taking over tells us through its own
            // activation, and a switch to another program leaves the application's active form as it is.
            return;
        }
        case WM_ACTIVATEAPP:
            DefaultHandler(Message);
            Application()->AppActivated(Message.WParam != 0);
            return;
        case WM_SETFOCUS:
            // Focus given to the form window is passed on to its active control.
            if (activeControl_ && activeControl_->CanFocus() && activeControl_ != this) {
                ::SetFocus(activeControl_->Handle());
                return;
            }
            DefaultHandler(Message);
            return;
        case WM_CLOSE:
            // Close decides the outcome; the default handler is not called, so the system does not
            // destroy the window itself.
            Close();
            Message.Result = 0;
            return;
        case WM_GETMINMAXINFO: {
            DefaultHandler(Message);
            auto* info = reinterpret_cast<MINMAXINFO*>(Message.LParam);
            const TSizeConstraints& c = *constraints_;
            // A zero limit leaves the system's value; the maximised size is cut as well, so
            // maximising obeys MaxWidth and MaxHeight.
            if (c.MinWidth() > 0)
                info->ptMinTrackSize.x = c.MinWidth();
            if (c.MinHeight() > 0)
                info->ptMinTrackSize.y = c.MinHeight();
            if (c.MaxWidth() > 0) {
                info->ptMaxTrackSize.x = c.MaxWidth();
                info->ptMaxSize.x = std::min<LONG>(info->ptMaxSize.x, c.MaxWidth());
            }
            if (c.MaxHeight() > 0) {
                info->ptMaxTrackSize.y = c.MaxHeight();
                info->ptMaxSize.y = std::min<LONG>(info->ptMaxSize.y, c.MaxHeight());
            }
            Message.Result = 0;
            return;
        }
        case WM_COMMAND:
            // A zero LParam and a zero high word mark a menu command, as opposed to a control's
            // notification or an accelerator.
            if (Message.LParam == 0 && HIWORD(Message.WParam) == 0) {
                if (menu_ && menu_->DispatchCommand(LOWORD(Message.WParam)))
                    return;
                if (PopupList().DispatchCommand(LOWORD(Message.WParam)))
                    return;
            }
            break;
        case WM_INITMENUPOPUP:
            if (menu_ && menu_->DispatchPopup(reinterpret_cast<HMENU>(Message.WParam)))
                return;
            break;
        case WM_MENUSELECT:
            if (menu_)
                menu_->MenuSelect(Message.WParam, reinterpret_cast<HMENU>(Message.LParam));
            break;
        case WM_MEASUREITEM:
            if (reinterpret_cast<MEASUREITEMSTRUCT*>(Message.LParam)->CtlType == ODT_MENU && menu_ &&
                menu_->MeasureItem(*reinterpret_cast<MEASUREITEMSTRUCT*>(Message.LParam))) {
                Message.Result = 1;
                return;
            }
            break;
        case WM_DRAWITEM:
            if (reinterpret_cast<DRAWITEMSTRUCT*>(Message.LParam)->CtlType == ODT_MENU && menu_ &&
                menu_->DrawItem(*reinterpret_cast<DRAWITEMSTRUCT*>(Message.LParam))) {
                Message.Result = 1;
                return;
            }
            break;
        case WM_SYSCOMMAND:
            if (Application()->MainForm() == this) {
                // The system uses the low four bits of the command, so they are masked off before
                // comparing.
                switch (Message.WParam & 0xFFF0) {
                    case SC_MINIMIZE:
                        // The main form's minimise and restore go through the application rather
                        // than the window alone.
                        Application()->Minimize();
                        return;
                    case SC_RESTORE:
                        if (IsIconic(WindowHandle())) {
                            Application()->Restore();
                            return;
                        }
                        break;
                }
            }
            break;
        case CM_RELEASE:
            Free();
            return;
        case CM_DIALOGKEY: {
            WORD key = static_cast<WORD>(Message.WParam);
            // Tab without Ctrl moves the focus; a negative key state means the key is down, so
            // Shift moves backwards.
            if (key == VK_TAB && GetKeyState(VK_CONTROL) >= 0) {
                SelectNext(activeControl_, GetKeyState(VK_SHIFT) >= 0, true);
                Message.Result = 1;
                return;
            }
            if ((key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN) && activeControl_) {
                bool forward = key == VK_RIGHT || key == VK_DOWN;
                if (TWinControl* parent = activeControl_->Parent())
                    if (TWinControl* next = parent->FindNextControl(activeControl_, forward, false, true);
                        next && next != activeControl_)
                        FocusControl(next);
                // Arrow keys are consumed even when no other control takes the focus.
                Message.Result = 1;
                return;
            }
            break;
        }
    }
    TWinControl::Dispatch(Message);
}

// ---- TForm -------------------------------------------------------------------------------------------------
TForm::TForm(TComponent* AOwner) : TCustomForm(AOwner) {}

void TForm::Publish(TPublisher<TForm>& p)
{
    p.String("Caption", &TForm::Caption, &TForm::SetCaption);
    p.Integer("Left", &TForm::Left, &TForm::SetLeft);
    p.Integer("Top", &TForm::Top, &TForm::SetTop);
    p.Integer("Width", &TForm::Width, &TForm::SetWidth);
    p.Integer("Height", &TForm::Height, &TForm::SetHeight);
    // Derived from Width and Height, so they are not stored.
    p.Integer("ClientWidth", &TForm::ClientWidth, &TForm::SetClientWidth).Stored(false);
    p.Integer("ClientHeight", &TForm::ClientHeight, &TForm::SetClientHeight).Stored(false);
    p.Color("Color", &TForm::Color, &TForm::SetColor, clBtnFace);
    p.Object("Font", &TForm::Font);
    p.Boolean("Visible", &TForm::Visible, &TForm::SetVisible, false);
    p.Boolean("Enabled", &TForm::Enabled, &TForm::SetEnabled, true);
    p.String("Hint", &TForm::Hint, &TForm::SetHint);
    p.Boolean("ShowHint", &TForm::ShowHint, &TForm::SetShowHint, false);
    p.Component("PopupMenu", &TForm::PopupMenu, &TForm::SetPopupMenu);
    p.Enum("BorderStyle", &TForm::BorderStyle, &TForm::SetBorderStyle, bsSizeable);
    p.Set("BorderIcons", &TForm::BorderIcons, &TForm::SetBorderIcons,
          TBorderIcons{biSystemMenu, biMinimize, biMaximize});
    p.Enum("FormStyle", &TForm::FormStyle, &TForm::SetFormStyle, fsNormal);
    p.Enum("Position", &TForm::Position, &TForm::SetPosition, poDesigned);
    p.Enum("WindowState", &TForm::WindowState, &TForm::SetWindowState, wsNormal);
    p.Boolean("KeyPreview", &TForm::KeyPreview, &TForm::SetKeyPreview, false);
    p.Component("Menu", &TForm::Menu, &TForm::SetMenu);
    p.Object("Icon", &TForm::Icon);
    p.Object("Constraints", &TForm::Constraints);
    p.Component("ActiveControl", &TForm::ActiveControl, &TForm::SetActiveControl);
    p.Integer("Cursor", &TForm::Cursor, &TForm::SetCursor, crDefault);
    PUBLISH_EVENT(TForm, OnCreate);
    PUBLISH_EVENT(TForm, OnShow);
    PUBLISH_EVENT(TForm, OnActivate);
    PUBLISH_EVENT(TForm, OnDeactivate);
    PUBLISH_EVENT(TForm, OnPaint);
    PUBLISH_EVENT(TForm, OnResize);
    PUBLISH_EVENT(TForm, OnHide);
    PUBLISH_EVENT(TForm, OnDestroy);
    PUBLISH_EVENT(TForm, OnClose);
    PUBLISH_EVENT(TForm, OnCloseQuery);
    PUBLISH_EVENT(TForm, OnClick);
    PUBLISH_EVENT(TForm, OnDblClick);
    PUBLISH_EVENT(TForm, OnMouseDown);
    PUBLISH_EVENT(TForm, OnMouseUp);
    PUBLISH_EVENT(TForm, OnMouseMove);
    PUBLISH_EVENT(TForm, OnKeyDown);
    PUBLISH_EVENT(TForm, OnKeyUp);
    PUBLISH_EVENT(TForm, OnKeyPress);
}

// ---- TDataModule -------------------------------------------------------------------------------------------
TDataModule::TDataModule(TComponent* AOwner) : TComponent(AOwner)
{
    // Paired with RemoveDataModule in the destructor.
    Screen()->AddDataModule(this);
}

TDataModule::~TDataModule()
{
    // Same pattern as the form's destructor: OnDestroy runs here only on a plain delete, and only
    // when its handler is not bound to the module.
    if (!destroyed_) {
        destroyed_ = true;
        Destroying();
        if (OnDestroy.Assigned() && OnDestroy.Data() != this)
            OnDestroy(this);
    }
    Screen()->RemoveDataModule(this);
}

void TDataModule::AfterConstruction()
{
    if (created_)
        return;
    created_ = true;
    // Unlike a form, nothing is aligned or shown: the module's components are read and OnCreate
    // runs.
    InitInheritedComponent(this, TDataModule::StaticClass());
    OnCreate(this);
}

void TDataModule::BeforeDestruction()
{
    if (destroyed_)
        return;
    destroyed_ = true;
    // Unlike a form, owned components are not walked here.
    Destroying();
    try {
        OnDestroy(this);
    } catch (...) {
        Application()->HandleException(this);
    }
}

void TDataModule::Free()
{
    BeforeDestruction();
    delete this;
}

void TDataModule::Publish(TPublisher<TDataModule>& p)
{
    PUBLISH_EVENT(TDataModule, OnCreate);
    PUBLISH_EVENT(TDataModule, OnDestroy);
}
