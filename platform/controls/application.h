// The application and the screen: the message loop, exception reporting, hints, the active form, cursors.
#pragma once

#include "controls/controls.h"
#include "controls/forms.h"
#include "graphics/icon.h"

#include <exception>
#include <functional>
#include <memory>
#include <vector>

class TCustomForm;
class TDataModule;
class TMainMenu;
class THintWindow;

using TIdleEvent = TEvent<void(TObject* Sender, bool& Done)>;
using TExceptionEvent = TEvent<void(TObject* Sender, const std::exception& E)>;
// A hook on the application window's messages: true when the message was handled.
using TWindowHook = std::function<bool(TMessage& Message)>;

// The hint part before "|" and after it.
std::string GetShortHint(const std::string& Hint);
std::string GetLongHint(const std::string& Hint);

class TApplication : public TComponent {
    DECLARE_CLASS(TApplication, TComponent)
public:
    explicit TApplication(TComponent* AOwner);
    ~TApplication() override;

    // The hidden application window: wakes the loop for worker calls, receives broadcasts.
    HWND Handle() const { return handle_; }
    void Initialize();
    const std::string& Title() const { return title_; }
    void SetTitle(const std::string& Value);
    // The program's icon: the MAINICON resource when the program has one. Forms without an icon of their
    // own show it, and so does the taskbar.
    TIcon* Icon() const { return icon_.get(); }
    void SetIcon(const TIcon* Value) { icon_->Assign(Value); }

    // Makes a form or data module owned by the application. The first form made becomes MainForm.
    template <class T>
    void CreateForm(T*& Reference)
    {
        FormCreated(NewForm<T>(this, &Reference));
    }
    TCustomForm* MainForm() const { return mainForm_; }
    // Shows the main form and runs the message loop until Terminate (closing the main form).
    void Run();
    // Handles one message, or idles (OnIdle) and waits for the next when there is none.
    void HandleMessage();
    // Handles every message waiting now.
    void ProcessMessages();
    void Terminate();
    bool Terminated() const { return terminated_; }
    // Tests run several loops in one process: a new loop may start once the last one ended.
    void ResetTerminated() { terminated_ = terminateRequested_ = false; }

    // Shows the exception being handled (call it inside a catch block): OnException when set, else a
    // message box with the message. EAbort shows nothing.
    void HandleException(TObject* Sender);
    void ShowException(const std::exception& E);
    // A system message box over the active window (MB_OK, MB_YESNO ... and an icon); returns IDOK, IDYES ...
    int MessageBox(const std::string& Text, const std::string& Caption, UINT Flags = MB_OK);
    // The modeless dialog whose keys the message loop hands to IsDialogMessage (a find dialog, say).
    HWND DialogHandle() const { return dialogHandle_; }
    void SetDialogHandle(HWND Value) { dialogHandle_ = Value; }

    // Hints.
    const std::string& Hint() const { return hint_; }
    void SetHint(const std::string& Value);
    TColor HintColor() const { return hintColor_; }
    void SetHintColor(TColor Value) { hintColor_ = Value; }
    int HintPause() const { return hintPause_; }
    void SetHintPause(int Value) { hintPause_ = Value; }
    int HintHidePause() const { return hintHidePause_; }
    void SetHintHidePause(int Value) { hintHidePause_ = Value; }
    bool ShowHint() const { return showHint_; }
    void SetShowHint(bool Value);
    // Shows the hint of the control under CursorPos now, without the pause.
    void ActivateHint(TPoint CursorPos);
    void CancelHint();
    THintWindow* HintWindow() const { return hintWindow_; }

    void Minimize();
    void Restore();

    // Window hooks on the application window, called before its own handling.
    void HookMainWindow(TWindowHook Hook, const void* Id);
    void UnhookMainWindow(const void* Id);

    TNotifyEvent OnHint;
    TIdleEvent OnIdle;
    TExceptionEvent OnException;
    TNotifyEvent OnMinimize;
    TNotifyEvent OnRestore;
    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;

    // Used by the control layer.
    void FormCreated(TObject* Instance);
    bool IsShortCut(TCustomForm* Form, WORD Key, TShiftState Shift);
    std::vector<HWND> DisableTaskWindows(TCustomForm* Except);
    void EnableTaskWindows(const std::vector<HWND>& Windows);
    void HintMouseMessage(TControl* Control, TMessage& Message);
    void NoteMouseControl(TControl* Control);
    void MouseLeftWindow(HWND Wnd);
    TControl* MouseControl() const { return mouseControl_; }
    TControl* HintControl() const { return hintControl_; }
    void ControlDestroyed(TControl* Control);
    void AppActivated(bool Active);
    void FormDestroyed(TCustomForm* Form);

private:
    void IconChanged();
    bool ProcessMessage(MSG& Msg);
    bool IsKeyMsg(MSG& Msg);
    void Idle();
    void WndProc(TMessage& Message);
    void HintTimerExpired();
    void StartHintTimer(int Delay);
    void StopHintTimer();

    HWND handle_ = nullptr;
    HWND dialogHandle_ = nullptr;
    std::string title_;
    std::unique_ptr<TIcon> icon_;
    TCustomForm* mainForm_ = nullptr;
    bool terminated_ = false;
    bool terminateRequested_ = false;
    bool active_ = true;
    std::string hint_;
    TColor hintColor_ = clInfoBk;
    int hintPause_ = 500;
    int hintHidePause_ = 2500;
    bool showHint_ = true;
    THintWindow* hintWindow_ = nullptr;
    TControl* mouseControl_ = nullptr;
    TControl* hintControl_ = nullptr;
    bool hintActive_ = false;
    UINT_PTR hintTimer_ = 0;
    std::vector<std::pair<const void*, TWindowHook>> hooks_;
};

// The small window that shows a control's short hint.
class THintWindow : public TCustomControl {
    DECLARE_CLASS(THintWindow, TCustomControl)
public:
    explicit THintWindow(TComponent* AOwner);
    // Shows Hint in the screen rectangle Rect.
    virtual void ActivateHint(TRect Rect, const std::string& Hint);
    virtual TRect CalcHintRect(int MaxWidth, const std::string& Hint);
    void ReleaseHandle() { DestroyHandle(); }
    bool Showing() const;

protected:
    void CreateParams(TCreateParams& Params) override;
    void Paint() override;
    void Dispatch(TMessage& Message) override;
};

class TScreen : public TComponent {
    DECLARE_CLASS(TScreen, TComponent)
public:
    explicit TScreen(TComponent* AOwner);
    ~TScreen() override;

    // The cursor over every window of the program; crDefault gives each control its own again.
    TCursor Cursor() const { return cursor_; }
    void SetCursor(TCursor Value);
    // Cursor handles by index: the system's for the negative ones, the program's own (loaded from its
    // resources, say) for the positive ones. An unknown index gives the arrow.
    HCURSOR Cursors(TCursor Index) const;
    void SetCursors(TCursor Index, HCURSOR Handle);

    int FormCount() const { return static_cast<int>(forms_.size()); }
    TCustomForm* Forms(int Index) const { return forms_.at(static_cast<size_t>(Index)); }
    int DataModuleCount() const { return static_cast<int>(dataModules_.size()); }
    TDataModule* DataModules(int Index) const { return dataModules_.at(static_cast<size_t>(Index)); }
    TCustomForm* ActiveForm() const { return activeForm_; }
    TWinControl* ActiveControl() const { return activeControl_; }
    int Width() const { return GetSystemMetrics(SM_CXSCREEN); }
    int Height() const { return GetSystemMetrics(SM_CYSCREEN); }
    TRect WorkAreaRect() const;
    int WorkAreaWidth() const { return WorkAreaRect().Width(); }
    int WorkAreaHeight() const { return WorkAreaRect().Height(); }
    int PixelsPerInch() const;

    TNotifyEvent OnActiveFormChange;
    TNotifyEvent OnActiveControlChange;

    // Used by the forms.
    void AddForm(TCustomForm* Form);
    void RemoveForm(TCustomForm* Form);
    void AddDataModule(TDataModule* Module);
    void RemoveDataModule(TDataModule* Module);
    void SetActiveForm(TCustomForm* Form);
    void SetActiveControl(TWinControl* Control);
    void FormShown(TCustomForm* Form);

private:
    TCursor cursor_ = crDefault;
    std::vector<std::pair<TCursor, HCURSOR>> cursors_;
    std::vector<TCustomForm*> forms_;
    std::vector<TDataModule*> dataModules_;
    TCustomForm* activeForm_ = nullptr;
    TWinControl* activeControl_ = nullptr;
};

// A system message box, through the scripted-user hook when a test has one (the exception box comes here,
// and so do MessageBox and MessageDlg). Returns the button's ID (IDOK, IDYES ...).
int SystemMessageBox(HWND Owner, const std::string& Text, const std::string& Caption, UINT Flags);

// The one application and screen of the process, made on first use.
TApplication* Application();
TScreen* Screen();

// Sets the screen cursor (the hourglass by default) for its lifetime and puts back the one before, also
// when an exception leaves the scope. Nested scopes restore in turn.
class TBusyCursor {
public:
    explicit TBusyCursor(TCursor Cursor = crHourGlass);
    ~TBusyCursor();
    TBusyCursor(const TBusyCursor&) = delete;
    TBusyCursor& operator=(const TBusyCursor&) = delete;

private:
    TCursor saved_;
};
