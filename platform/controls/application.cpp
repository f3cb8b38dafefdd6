// The application and the screen: the message loop, exception reporting, hints, the active form, cursors.
#include "platform/controls/application.h"

#include "platform/classes/thread.h"
#include "platform/controls/controls_texts.h"
#include "platform/controls/forms.h"
#include "platform/controls/menus.h"
#include "platform/controls/testing.h"
#include "platform/rtl/strings.h"

#include <algorithm>
#include <memory>

IMPLEMENT_CLASS(TApplication)
IMPLEMENT_CLASS(THintWindow)
IMPLEMENT_CLASS(TScreen)

namespace {

std::unique_ptr<TScreen>& ScreenInstance()
{
    // A function-local static holder: the screen is built by Screen() on first use and freed at
    // process exit, when statics go in the reverse order of their construction.
    static std::unique_ptr<TScreen> screen;
    return screen;
}

std::unique_ptr<TApplication>& ApplicationInstance()
{
    static std::unique_ptr<TApplication> app;
    return app;
}

// The ID of the one timer the application window uses for hints; WndProc matches WM_TIMER's WParam
// against it to tell it from any other timer.
constexpr UINT_PTR kHintTimer = 1;

} // namespace

TApplication* Application()
{
    // The screen is made first so that it goes last: the forms the application frees at exit leave it.
    Screen();
    auto& app = ApplicationInstance();
    if (!app)
        app = std::make_unique<TApplication>(nullptr);
    return app.get();
}

TScreen* Screen()
{
    auto& screen = ScreenInstance();
    if (!screen)
        screen = std::make_unique<TScreen>(nullptr);
    return screen.get();
}

std::string GetShortHint(const std::string& Hint)
{
    // Only the first bar splits: "Save|Saves the file" gives "Save", and "a|b|c" gives "a".
    // Without a bar both parts are the whole hint.
    auto bar = Hint.find('|');
    return bar == std::string::npos ? Hint : Hint.substr(0, bar);
}

std::string GetLongHint(const std::string& Hint)
{
    auto bar = Hint.find('|');
    // "Save|Saves the file" gives "Saves the file", and "a|b|c" gives "b|c".
    return bar == std::string::npos ? Hint : Hint.substr(bar + 1);
}

// ---- TApplication ------------------------------------------------------------------------------------------
TApplication::TApplication(TComponent* AOwner) : TComponent(AOwner)
{
    // The hidden window's messages go to WndProc. The same handle carries the hint timer, the icon
    // and the wake-up posts.
    handle_ = AllocateHWnd([this](TMessage& m) { WndProc(m); });
    HWND wnd = handle_;
    // The handle is captured by value, so the callback doesn't touch the application. WndProc
    // answers CM_WAKEMAINTHREAD with CheckSynchronize, which runs the calls that workers queued.
    SetWakeMainThread([wnd] { PostMessageW(wnd, CM_WAKEMAINTHREAD, 0, 0); });
    wchar_t path[MAX_PATH]{};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring name = path;
    // The title is the program file's name without folder or extension: "C:\apps\Editor.exe" gives
    // "Editor".
    if (auto slash = name.find_last_of(L"\\/"); slash != std::wstring::npos)
        name = name.substr(slash + 1);
    if (auto dot = name.rfind(L'.'); dot != std::wstring::npos)
        name = name.substr(0, dot);
    title_ = Utf16ToUtf8(name);
    icon_ = std::make_unique<TIcon>();
    // LoadIconW hands out a handle the system shares, so the TIcon is given a copy of it.
    if (HICON main = LoadIconW(GetModuleHandleW(nullptr), L"MAINICON"))
        icon_->SetHandle(CopyIcon(main));
    // The handler is attached only after the resource icon is set, so setting that icon runs no
    // IconChanged during construction.
    icon_->OnChange = [this](TObject*) { IconChanged(); };
}

TApplication::~TApplication()
{
    Destroying();
    // Stops the hint timer while the window that owns it still exists.
    CancelHint();
    // Every owned form and data module gets BeforeDestruction before DestroyComponents frees any
    // of them. The loop runs from the last one made to the first.
    for (int i = ComponentCount() - 1; i >= 0; --i) {
        if (auto* f = dynamic_cast<TCustomForm*>(Components(i)))
            f->BeforeDestruction();
        else if (auto* d = dynamic_cast<TDataModule*>(Components(i)))
            d->BeforeDestruction();
    }
    DestroyComponents();
    // Cleared before the window is freed, so a worker's wake-up no longer posts to a dead handle.
    SetWakeMainThread(nullptr);
    DeallocateHWnd(handle_);
}

void TApplication::Initialize() {}

void TApplication::IconChanged()
{
    // An empty icon sends null, which takes the icon off the application window; the forms then
    // update their own.
    HICON h = icon_->Empty() ? nullptr : icon_->Handle();
    SendMessageW(handle_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(h));
    SendMessageW(handle_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(h));
    for (int i = 0; i < Screen()->FormCount(); ++i)
        Screen()->Forms(i)->UpdateIcon();
}

void TApplication::SetTitle(const std::string& Value)
{
    title_ = Value;
    SetWindowTextW(handle_, Utf8ToUtf16(Value).c_str());
}

void TApplication::FormCreated(TObject* Instance)
{
    // Only the first TCustomForm becomes the main form. Data modules fail the cast and never
    // count.
    if (!mainForm_)
        if (auto* f = dynamic_cast<TCustomForm*>(Instance)) {
            f->HandleNeeded();
            mainForm_ = f;
        }
}

void TApplication::FormDestroyed(TCustomForm* Form)
{
    if (mainForm_ == Form)
        mainForm_ = nullptr;
}

void TApplication::Run()
{
    if (mainForm_) {
        // A main form stored as minimised is shown first and then minimised through Minimize, so
        // OnMinimize fires as well.
        if (mainForm_->WindowState() == wsMinimized) {
            mainForm_->Show();
            Minimize();
        } else {
            mainForm_->Show();
        }
    }
    // A loop of the system's (a menu's, say) may take the quit message for itself: the request counts.
    while (!terminated_ && !terminateRequested_)
        HandleMessage();
    MSG quit;
    // Removes a quit message still in the queue after the loop ended, so a later loop, run after
    // ResetTerminated, does not end at once.
    PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
    terminated_ = true;
}

bool TApplication::ProcessMessage(MSG& Msg)
{
    // Returns false only when the queue is empty. A WM_QUIT counts as handled and only sets
    // terminated_.
    if (!PeekMessageW(&Msg, nullptr, 0, 0, PM_REMOVE))
        return false;
    if (Msg.message == WM_QUIT) {
        terminated_ = true;
        return true;
    }
    // IsWindow drops a dialog handle whose window has already gone.
    if (dialogHandle_ && IsWindow(dialogHandle_) && IsDialogMessageW(dialogHandle_, &Msg))
        return true;
    // A key message that a control consumed is neither translated nor dispatched. For a handled
    // WM_KEYDOWN this also means no WM_CHAR is made from it.
    if (!IsKeyMsg(Msg)) {
        TranslateMessage(&Msg);
        DispatchMessageW(&Msg);
    }
    return true;
}

bool TApplication::IsKeyMsg(MSG& Msg)
{
    UINT cn;
    switch (Msg.message) {
        case WM_KEYDOWN:
            cn = CN_KEYDOWN;
            break;
        case WM_SYSKEYDOWN:
            cn = CN_SYSKEYDOWN;
            break;
        case WM_CHAR:
            cn = CN_CHAR;
            break;
        case WM_SYSCHAR:
            cn = CN_SYSCHAR;
            break;
        default:
            return false;
    }
    // A key press hides a shown hint; a character message alone does not.
    if (Msg.message == WM_KEYDOWN || Msg.message == WM_SYSKEYDOWN)
        CancelHint();
    TWinControl* control = TWinControl::FindControl(Msg.hwnd);
    // A window that belongs to no control takes the normal route.
    if (!control)
        return false;
    try {
        return control->Perform(cn, Msg.wParam, Msg.lParam) != 0;
    } catch (...) {
        // The failure is reported, and the message counts as consumed so that it is not dispatched
        // as well.
        HandleException(control);
        return true;
    }
}

void TApplication::HandleMessage()
{
    MSG msg;
    // Idles only when the queue is empty, so each call either handles one message or waits.
    if (!ProcessMessage(msg))
        Idle();
}

void TApplication::ProcessMessages()
{
    MSG msg;
    // Runs until the queue is empty; a WM_QUIT met on the way sets terminated_ but does not stop
    // the loop.
    while (ProcessMessage(msg)) {}
}

void TApplication::Idle()
{
    // OnIdle may set Done to false to be called again at once, without waiting for a message.
    bool done = true;
    try {
        OnIdle(this, done);
        CheckSynchronize();
    } catch (...) {
        HandleException(this);
    }
    if (done)
        WaitMessage();
}

void TApplication::Terminate()
{
    terminateRequested_ = true;
    PostQuitMessage(0);
}

void TApplication::HandleException(TObject* Sender)
{
    std::exception_ptr p = std::current_exception();
    // With no exception being handled (a call outside a catch block) nothing is shown.
    if (!p)
        return;
    try {
        try {
            std::rethrow_exception(p);
        } catch (const EAbort&) {
        } catch (const std::exception& e) {
            if (OnException.Assigned())
                OnException(Sender, e);
            else
                ShowException(e);
        } catch (...) {
            // A thrown value that is not a std::exception shows the generic text.
            ShowException(Exception(ControlsText::UnknownError));
        }
    } catch (...) {
        // The handler itself failed: there is nobody left to tell.
    }
}

void TApplication::ShowException(const std::exception& E)
{
    std::string msg = E.what();
    // A message ending in a character above '.' gets a full stop: "Disk full" becomes "Disk
    // full.", while "Done!" stays as it is.
    if (!msg.empty() && static_cast<unsigned char>(msg.back()) > '.')
        msg += '.';
    SystemMessageBox(GetActiveWindow(), msg, title_, MB_OK | MB_ICONSTOP);
}

int TApplication::MessageBox(const std::string& Text, const std::string& Caption, UINT Flags)
{
    HWND owner = GetActiveWindow();
    // When no window of this thread is active, the box is owned by the main form if it has a
    // window.
    if (!owner && mainForm_ && mainForm_->HandleAllocated())
        owner = mainForm_->WindowHandle();
    return SystemMessageBox(owner, Text, Caption, Flags);
}

void TApplication::SetHint(const std::string& Value)
{
    // Setting the same text again does not call OnHint.
    if (hint_ == Value)
        return;
    hint_ = Value;
    try {
        OnHint(this);
    } catch (...) {
        HandleException(this);
    }
}

void TApplication::SetShowHint(bool Value)
{
    showHint_ = Value;
    // Turning hints off also hides the shown one and stops a pending timer.
    if (!Value)
        CancelHint();
}

namespace {

// The hint that applies to a control: its own, or the nearest parent's.
std::string EffectiveHint(const TControl* c)
{
    // A button with no hint on a panel whose hint is "Tools|Edit tools" gets the panel's hint.
    for (; c; c = c->Parent())
        if (!c->Hint().empty())
            return c->Hint();
    return {};
}

} // namespace

void TApplication::HintMouseMessage(TControl* Control, TMessage& Message) {}

void TApplication::NoteMouseControl(TControl* Control)
{
    // Moving within one control changes nothing, so the hint timer isn't restarted on every mouse
    // move.
    if (Control == mouseControl_)
        return;
    TControl* old = mouseControl_;
    // Set before the notifications, so CM_MOUSELEAVE and CM_MOUSEENTER handlers already see the
    // new control.
    mouseControl_ = Control;
    if (old)
        old->Perform(CM_MOUSELEAVE);
    if (Control)
        Control->Perform(CM_MOUSEENTER);
    // The long part goes to Hint (for a status bar, say); leaving every control clears it.
    SetHint(Control ? GetLongHint(EffectiveHint(Control)) : std::string());
    bool wasActive = hintActive_;
    CancelHint();
    // When a hint was showing, the next control's hint comes after 50 ms rather than after
    // HintPause (500 ms by default), so hints follow the mouse along a toolbar.
    if (Control && showHint_ && Control->ShowHint() && !GetShortHint(EffectiveHint(Control)).empty())
        StartHintTimer(wasActive ? 50 : hintPause_);
}

void TApplication::MouseLeftWindow(HWND Wnd)
{
    POINT p;
    GetCursorPos(&p);
    HWND under = WindowFromPoint(p);
    // The mouse control is cleared only when the point is over no window of a control, such as
    // another program's window or the desktop.
    if (!TWinControl::FindControl(under))
        NoteMouseControl(nullptr);
}

void TApplication::ControlDestroyed(TControl* Control)
{
    // Drops pointers to a control being freed, so neither the hint code nor MouseControl reaches
    // it.
    if (mouseControl_ == Control)
        mouseControl_ = nullptr;
    if (hintControl_ == Control)
        CancelHint();
}

void TApplication::StartHintTimer(int Delay)
{
    StopHintTimer();
    // A Delay of zero or less becomes 1 ms. A nonzero hintTimer_ marks the timer as running.
    hintTimer_ = SetTimer(handle_, kHintTimer, static_cast<UINT>(std::max(Delay, 1)), nullptr);
}

void TApplication::StopHintTimer()
{
    if (hintTimer_) {
        KillTimer(handle_, kHintTimer);
        hintTimer_ = 0;
    }
}

void TApplication::HintTimerExpired()
{
    StopHintTimer();
    // The one timer serves two phases: before a hint it shows one, and while a hint is up it hides
    // it after HintHidePause. Stopping it first makes each phase fire once.
    if (hintActive_) {
        CancelHint();
        return;
    }
    POINT p;
    GetCursorPos(&p);
    ActivateHint(Point(p.x, p.y));
}

void TApplication::ActivateHint(TPoint CursorPos)
{
    TControl* control = FindDragTarget(CursorPos, false);
    if (!control)
        return;
    std::string text = GetShortHint(EffectiveHint(control));
    // The hint is shown only when it has a short part and hints are on.
    if (text.empty() || !showHint_)
        return;
    if (!hintWindow_) {
        // Made once and kept; CancelHint only hides it.
        hintWindow_ = new THintWindow(this);
        hintWindow_->SetColor(hintColor_);
    }
    hintWindow_->SetColor(hintColor_);
    // The text wraps at 300 pixels wide.
    TRect r = hintWindow_->CalcHintRect(300, text);
    // The hint sits below the cursor: with a 32-pixel cursor it starts 20 pixels under the hot
    // spot.
    int dy = GetSystemMetrics(SM_CYCURSOR) / 2 + 4;
    r = Bounds(CursorPos.X, CursorPos.Y + dy, r.Width(), r.Height());
    hintWindow_->ActivateHint(r, text);
    hintActive_ = true;
    hintControl_ = control;
    // Now the timer counts the time until the hint hides (2500 ms by default).
    StartHintTimer(hintHidePause_);
}

void TApplication::CancelHint()
{
    StopHintTimer();
    if (hintWindow_ && hintWindow_->HandleAllocated())
        ShowWindow(hintWindow_->WindowHandle(), SW_HIDE);
    hintActive_ = false;
    hintControl_ = nullptr;
}

void TApplication::Minimize()
{
    if (mainForm_ && mainForm_->HandleAllocated())
        ShowWindow(mainForm_->WindowHandle(), SW_MINIMIZE);
    // OnMinimize fires even when there is no main form window.
    OnMinimize(this);
}

void TApplication::Restore()
{
    // Only a minimised window is restored: a maximised one stays maximised.
    if (mainForm_ && mainForm_->HandleAllocated() && IsIconic(mainForm_->WindowHandle()))
        ShowWindow(mainForm_->WindowHandle(), SW_RESTORE);
    OnRestore(this);
}

void TApplication::AppActivated(bool Active)
{
    // A repeated state fires no event. Losing activation hides the hint.
    if (active_ == Active)
        return;
    active_ = Active;
    if (!Active)
        CancelHint();
    (Active ? OnActivate : OnDeactivate)(this);
}

void TApplication::HookMainWindow(TWindowHook Hook, const void* Id)
{
    // Ids may repeat; UnhookMainWindow removes every hook with that Id.
    hooks_.emplace_back(Id, std::move(Hook));
}

void TApplication::UnhookMainWindow(const void* Id)
{
    hooks_.erase(std::remove_if(hooks_.begin(), hooks_.end(), [Id](auto& h) { return h.first == Id; }), hooks_.end());
}

void TApplication::WndProc(TMessage& Message)
{
    try {
        // The loop walks a copy of the list, so a hook may hook or unhook during the call. The
        // first hook that returns true ends the handling.
        for (auto& h : std::vector(hooks_))
            if (h.second(Message))
                return;
        switch (Message.Msg) {
            case CM_WAKEMAINTHREAD:
                CheckSynchronize();
                return;
            case WM_TIMER:
                if (Message.WParam == kHintTimer) {
                    HintTimerExpired();
                    return;
                }
                break;
        }
    } catch (...) {
        HandleException(this);
        return;
    }
    // Messages not handled here, timers with other IDs among them, go to the default handler. A
    // message whose handling threw an exception does not.
    DefaultUtilityHandler(handle_, Message);
}

bool TApplication::IsShortCut(TCustomForm* Form, WORD Key, TShiftState Shift)
{
    // A menu's shortcuts act only while its window is active: the main form's menu serves a key of a window
    // that has no form of its own (one the main form keeps active), never another form's.
    if (!mainForm_ || Form || !mainForm_->HandleAllocated() || GetActiveWindow() != mainForm_->WindowHandle() ||
        !IsWindowEnabled(mainForm_->WindowHandle()))
        return false;
    return mainForm_->Menu() && mainForm_->Menu()->IsShortCut(Key, Shift);
}

namespace {

struct DisableContext {
    HWND except;
    std::vector<HWND> windows;
};

BOOL CALLBACK DisableProc(HWND wnd, LPARAM param)
{
    auto* ctx = reinterpret_cast<DisableContext*>(param);
    // Hidden windows and windows already disabled are skipped, so the list holds only the windows
    // this call disabled. EnableTaskWindows then leaves the others as they were.
    if (wnd != ctx->except && IsWindowVisible(wnd) && IsWindowEnabled(wnd)) {
        EnableWindow(wnd, FALSE);
        ctx->windows.push_back(wnd);
    }
    // TRUE continues the enumeration over every top-level window of the thread.
    return TRUE;
}

} // namespace

std::vector<HWND> TApplication::DisableTaskWindows(TCustomForm* Except)
{
    DisableContext ctx{Except ? Except->Handle() : nullptr, {}};
    EnumThreadWindows(GetCurrentThreadId(), DisableProc, reinterpret_cast<LPARAM>(&ctx));
    return ctx.windows;
}

void TApplication::EnableTaskWindows(const std::vector<HWND>& Windows)
{
    for (HWND w : Windows)
        if (IsWindow(w))
            EnableWindow(w, TRUE);
}

// ---- THintWindow -------------------------------------------------------------------------------------------
THintWindow::THintWindow(TComponent* AOwner) : TCustomControl(AOwner)
{
    SetColor(clInfoBk);
    Font()->SetColor(clInfoText);
    // Not visible until ActivateHint shows it.
    visible_ = false;
}

void THintWindow::CreateParams(TCreateParams& Params)
{
    TCustomControl::CreateParams(Params);
    Params.Style = WS_POPUP | WS_BORDER;
    Params.ExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
    // Owned by the application's hidden window: a window without an owner gets a taskbar button (Wine's
    // taskbar gives one even to a tool window).
    Params.WndParent = Application()->Handle();
    // The system keeps the pixels under the hint, so hiding it needs no repaint of the windows
    // beneath.
    Params.WindowClass.style |= CS_SAVEBITS;
}

bool THintWindow::Showing() const
{
    // The const_cast is needed because WindowHandle is not const.
    return HandleAllocated() && IsWindowVisible(const_cast<THintWindow*>(this)->WindowHandle());
}

TRect THintWindow::CalcHintRect(int MaxWidth, const std::string& Hint)
{
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, Font()->Handle());
    RECT r{0, 0, MaxWidth, 0};
    std::wstring w = Utf8ToUtf16(Hint);
    // DT_CALCRECT only measures: it keeps the width within MaxWidth, wraps the words and sets the
    // height they need.
    DrawTextW(dc, w.c_str(), static_cast<int>(w.size()), &r, DT_CALCRECT | DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    // The extra space matches Paint's insets of 3 pixels at the sides and 1 at top and bottom; the
    // rest goes to the border. Text measuring 120 by 15 gives 128 by 19.
    return Rect(0, 0, r.right + 8, r.bottom + 4);
}

void THintWindow::ActivateHint(TRect Rect, const std::string& Hint)
{
    SetCaption(Hint);
    int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    if (Rect.Right > sw)
        Rect = Bounds(std::max(sw - Rect.Width(), 0), Rect.Top, Rect.Width(), Rect.Height());
    if (Rect.Bottom > sh)
        Rect = Bounds(Rect.Left, std::max(Rect.Top - Rect.Height() - 24, 0), Rect.Width(), Rect.Height());
    SetBounds(Rect.Left, Rect.Top, Rect.Width(), Rect.Height());
    SetWindowPos(Handle(), HWND_TOPMOST, Rect.Left, Rect.Top, Rect.Width(), Rect.Height(),
                 SWP_SHOWWINDOW | SWP_NOACTIVATE);
    Invalidate();
}

void THintWindow::Paint()
{
    TCanvas* c = Canvas();
    TRect r = ClientRect();
    c->Brush()->SetColor(Color());
    c->FillRect(r);
    c->Font()->SetColor(clInfoText);
    HDC dc = c->Handle();
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, static_cast<COLORREF>(ColorToRGB(clInfoText)));
    // The text keeps the same insets that CalcHintRect added.
    RECT tr{r.Left + 3, r.Top + 1, r.Right - 3, r.Bottom - 1};
    std::wstring w = Utf8ToUtf16(Caption());
    HGDIOBJ old = SelectObject(dc, Font()->Handle());
    DrawTextW(dc, w.c_str(), static_cast<int>(w.size()), &tr, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
    SelectObject(dc, old);
}

void THintWindow::Dispatch(TMessage& Message)
{
    if (Message.Msg == WM_NCHITTEST) {
        // Mouse messages pass through to the window under the hint, so the hint never becomes the
        // mouse control itself.
        Message.Result = HTTRANSPARENT;
        return;
    }
    TCustomControl::Dispatch(Message);
}

// ---- TScreen -----------------------------------------------------------------------------------------------
TScreen::TScreen(TComponent* AOwner) : TComponent(AOwner) {}

TScreen::~TScreen() = default;

void TScreen::SetCursor(TCursor Value)
{
    // Setting the same cursor again does nothing.
    if (cursor_ == Value)
        return;
    cursor_ = Value;
    if (Value == crDefault) {
        // Moving the cursor where it is asks the window under it for its own cursor again.
        POINT p;
        GetCursorPos(&p);
        SetCursorPos(p.x, p.y);
    } else {
        ::SetCursor(Cursors(Value));
    }
}

HCURSOR TScreen::Cursors(TCursor Index) const
{
    // Cursors the program registered come first, even for an index that has a system cursor.
    for (auto& c : cursors_)
        if (c.first == Index)
            return c.second;
    const wchar_t* id = IDC_ARROW;
    switch (Index) {
        case crNone:
            // crNone gives no cursor, which hides it.
            return nullptr;
        case crCross:
            id = IDC_CROSS;
            break;
        case crIBeam:
            id = IDC_IBEAM;
            break;
        case crSizeNESW:
            id = IDC_SIZENESW;
            break;
        case crSizeNS:
        case crVSplit:
            id = IDC_SIZENS;
            break;
        case crSizeNWSE:
            id = IDC_SIZENWSE;
            break;
        case crSizeWE:
        case crHSplit:
            id = IDC_SIZEWE;
            break;
        case crUpArrow:
            id = IDC_UPARROW;
            break;
        case crHourGlass:
        case crSQLWait:
            id = IDC_WAIT;
            break;
        case crNoDrop:
        case crNo:
            id = IDC_NO;
            break;
        case crAppStart:
            id = IDC_APPSTARTING;
            break;
        case crHelp:
            id = IDC_HELP;
            break;
        case crHandPoint:
            id = IDC_HAND;
            break;
        case crSizeAll:
            id = IDC_SIZEALL;
            break;
        default:
            break;
    }
    return LoadCursorW(nullptr, id);
}

void TScreen::SetCursors(TCursor Index, HCURSOR Handle)
{
    // Registering an index again replaces its handle.
    for (auto& c : cursors_)
        if (c.first == Index) {
            c.second = Handle;
            return;
        }
    cursors_.emplace_back(Index, Handle);
}

TRect TScreen::WorkAreaRect() const
{
    RECT r{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &r, 0);
    // The work area is the screen minus the taskbar, given as left, top, right, bottom.
    return Rect(r.left, r.top, r.right, r.bottom);
}

int TScreen::PixelsPerInch() const
{
    HDC dc = GetDC(nullptr);
    // The screen's vertical pixels per inch.
    int ppi = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(nullptr, dc);
    return ppi;
}

void TScreen::AddForm(TCustomForm* Form)
{
    // A form is listed once, however often it is added.
    if (std::find(forms_.begin(), forms_.end(), Form) == forms_.end())
        forms_.push_back(Form);
}

void TScreen::RemoveForm(TCustomForm* Form)
{
    forms_.erase(std::remove(forms_.begin(), forms_.end(), Form), forms_.end());
    if (activeForm_ == Form) {
        activeForm_ = nullptr;
        activeControl_ = nullptr;
    }
    // A focused control on the removed form is dropped even when that form was not the active one.
    if (activeControl_ && GetParentForm(activeControl_) == Form)
        activeControl_ = nullptr;
    // ApplicationInstance is used rather than Application(), so removing a form never creates an
    // application.
    if (auto& app = ApplicationInstance())
        app->FormDestroyed(Form);
}

void TScreen::AddDataModule(TDataModule* Module)
{
    dataModules_.push_back(Module);
}

void TScreen::RemoveDataModule(TDataModule* Module)
{
    dataModules_.erase(std::remove(dataModules_.begin(), dataModules_.end(), Module), dataModules_.end());
}

void TScreen::SetActiveForm(TCustomForm* Form)
{
    if (activeForm_ == Form)
        return; // back from another program: no new activation
    TCustomForm* old = activeForm_;
    activeForm_ = Form;
    // The most recent form first in the list, as the class library keeps it.
    forms_.erase(std::remove(forms_.begin(), forms_.end(), Form), forms_.end());
    forms_.insert(forms_.begin(), Form);
    if (old)
        old->Deactivate();
    OnActiveFormChange(this);
    // OnActiveFormChange may already have activated another form, and then this one is not told.
    if (Form == activeForm_)
        Form->Activate();
}

void TScreen::SetActiveControl(TWinControl* Control)
{
    if (activeControl_ == Control)
        return;
    activeControl_ = Control;
    OnActiveControlChange(this);
}

void TScreen::FormShown(TCustomForm* Form) {}

// ---- TBusyCursor -------------------------------------------------------------------------------------------
TBusyCursor::TBusyCursor(TCursor Cursor) : saved_(Screen()->Cursor())
{
    Screen()->SetCursor(Cursor);
}

TBusyCursor::~TBusyCursor()
{
    Screen()->SetCursor(saved_);
}
