// Forms and data modules: TCustomForm/TForm (top-level windows with modal loops, activation and closing)
// and TDataModule (a non-visual root read from form data).
#pragma once

#include "classes/typinfo.h"
#include "controls/controls.h"
#include "controls/size_constraints.h"
#include "graphics/icon.h"

#include <memory>

class TMainMenu;
class TPopupMenu;

enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
DECLARE_ENUM_NAMES(TFormBorderStyle, "bsNone", "bsSingle", "bsSizeable", "bsDialog", "bsToolWindow", "bsSizeToolWin")
// The border of a control: bsNone or bsSingle.
using TBorderStyle = TFormBorderStyle;
enum TBorderIcon { biSystemMenu, biMinimize, biMaximize, biHelp };
using TBorderIcons = TSet<TBorderIcon>;
enum TFormStyle { fsNormal, fsStayOnTop };
enum TPosition { poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter, poDesktopCenter,
                 poMainFormCenter };
enum TWindowState { wsNormal, wsMinimized, wsMaximized };
enum TCloseAction { caNone, caHide, caFree, caMinimize };

using TModalResult = int;
constexpr TModalResult mrNone = 0, mrOk = IDOK, mrCancel = IDCANCEL, mrAbort = IDABORT, mrRetry = IDRETRY,
                       mrIgnore = IDIGNORE, mrYes = IDYES, mrNo = IDNO, mrAll = mrNo + 1,
                       mrNoToAll = mrAll + 1, mrYesToAll = mrNoToAll + 1;

using TCloseEvent = TEvent<void(TObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = TEvent<void(TObject* Sender, bool& CanClose)>;

class TCustomForm : public TWinControl {
    DECLARE_CLASS(TCustomForm, TWinControl)
public:
    explicit TCustomForm(TComponent* AOwner);
    ~TCustomForm() override;

    // Reads the form's data (the resource named after its class, when there is one) and runs OnCreate.
    // NewForm and TApplication::CreateForm call it once the object is complete.
    virtual void AfterConstruction();
    // Runs OnDestroy and takes down the window while the object is still whole. Free and Release call it;
    // the destructor does it for forms deleted directly (handlers of the form itself are then skipped).
    virtual void BeforeDestruction();
    // Destroys the form now (OnDestroy runs first).
    void Free();
    // Destroys the form once the messages pending now are handled (safe from its own event handlers).
    void Release();

    TFormBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TFormBorderStyle Value);
    TBorderIcons BorderIcons() const { return borderIcons_; }
    void SetBorderIcons(TBorderIcons Value);
    TFormStyle FormStyle() const { return formStyle_; }
    void SetFormStyle(TFormStyle Value);
    TPosition Position() const { return position_; }
    void SetPosition(TPosition Value) { position_ = Value; }
    TWindowState WindowState() const;
    void SetWindowState(TWindowState Value);
    bool KeyPreview() const { return keyPreview_; }
    void SetKeyPreview(bool Value) { keyPreview_ = Value; }
    TMainMenu* Menu() const { return menu_; }
    void SetMenu(TMainMenu* Value);
    // The form's own icon; an empty one shows the application's.
    TIcon* Icon() const { return icon_.get(); }
    void SetIcon(const TIcon* Value) { icon_->Assign(Value); }
    // Puts the icon in force on the window (the application calls it when its own icon changes).
    void UpdateIcon();
    TWinControl* ActiveControl() const { return activeControl_; }
    void SetActiveControl(TWinControl* Value);
    // The smallest and largest size: SetBounds keeps to it, and so does the user's dragging of the frame and
    // maximising (WM_GETMINMAXINFO).
    TSizeConstraints* Constraints() const { return constraints_.get(); }
    void SetConstraints(const TSizeConstraints* Value) { constraints_->Assign(Value); }
    TCanvas* Canvas() const { return canvas_.get(); }
    bool Active() const { return active_; }

    TModalResult ModalResult() const { return modalResult_; }
    void SetModalResult(TModalResult Value) { modalResult_ = Value; }
    bool Modal() const { return modal_; }

    void Show();
    void Hide();
    TModalResult ShowModal();
    void Close();
    virtual bool CloseQuery();
    // Gives the focus to Control (and makes the form active when it is showing).
    void FocusControl(TWinControl* Control);
    // Called by a control of the form when it receives the focus.
    void SetFocusedControl(TWinControl* Control);
    // A control leaves the form: forget it as the active or focused control.
    void ControlRemoving(TControl* Control);

    // Menu shortcuts of this form: its main menu, then the pop-up menus it owns. True when one fired.
    virtual bool IsShortCut(WORD Key, TShiftState Shift);

    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    void SetClientSize(int AWidth, int AHeight) override;
    TRect ClientRect() const override;
    bool IsShowing() const override { return Visible() && HandleAllocated() && IsWindowVisible(WindowHandle()); }

    TNotifyEvent OnCreate;
    TNotifyEvent OnShow;
    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;
    TNotifyEvent OnPaint;
    TNotifyEvent OnHide;
    TNotifyEvent OnDestroy;
    TCloseEvent OnClose;
    TCloseQueryEvent OnCloseQuery;

    void Dispatch(TMessage& Message) override;
    // Runs the activation work (OnActivate) and deactivation; TScreen calls them when the application's active
    // form changes. OnActivate never runs inside itself.
    void Activate();
    void Deactivate();

protected:
    friend class TWinControl;
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void InitializeHandle() override;
    void UpdateShowing() override;
    void PaintWindow(HDC DC) override;
    void DoCreate();
    void DoDestroy();
    virtual void DoShow();
    virtual void DoHide();
    virtual void DoClose(TCloseAction& Action);
    virtual void Paint();
    void CloseModal();

private:
    void ApplyPosition();
    void ApplyMenu();
    void SelectFirstControl();

    TFormBorderStyle borderStyle_ = bsSizeable;
    TBorderIcons borderIcons_{biSystemMenu, biMinimize, biMaximize};
    std::unique_ptr<TIcon> icon_ = std::make_unique<TIcon>();
    std::unique_ptr<TSizeConstraints> constraints_ = std::make_unique<TSizeConstraints>();
    TFormStyle formStyle_ = fsNormal;
    TPosition position_ = poDesigned;
    TWindowState windowState_ = wsNormal;
    bool keyPreview_ = false;
    TMainMenu* menu_ = nullptr;
    TWinControl* activeControl_ = nullptr;
    TWinControl* focusedControl_ = nullptr;
    std::unique_ptr<TControlCanvas> canvas_;
    TModalResult modalResult_ = mrNone;
    bool modal_ = false;
    bool active_ = false;
    bool activating_ = false;       // inside OnActivate
    bool positioned_ = false;
    bool created_ = false;          // AfterConstruction ran
    bool destroyed_ = false;        // BeforeDestruction ran
    bool releasePending_ = false;
};

class TForm : public TCustomForm {
    DECLARE_CLASS(TForm, TCustomForm)
public:
    explicit TForm(TComponent* AOwner);
    static void Publish(TPublisher<TForm>& p);
};

// Makes a form or data module of class T owned by AOwner and finishes it (form data, OnCreate). Reference, when
// given, names the new object already while it finishes (OnCreate may use it) and is cleared when that fails.
template <class T>
T* NewForm(TComponent* AOwner, T** Reference = nullptr)
{
    T* f = new T(AOwner);
    if (Reference)
        *Reference = f;
    try {
        f->AfterConstruction();
    } catch (...) {
        if (Reference)
            *Reference = nullptr;
        f->BeforeDestruction();
        delete f;
        throw;
    }
    return f;
}

class TDataModule : public TComponent {
    DECLARE_CLASS(TDataModule, TComponent)
public:
    explicit TDataModule(TComponent* AOwner);
    ~TDataModule() override;
    virtual void AfterConstruction();
    virtual void BeforeDestruction();
    void Free();

    TNotifyEvent OnCreate;
    TNotifyEvent OnDestroy;
    static void Publish(TPublisher<TDataModule>& p);

private:
    bool created_ = false;
    bool destroyed_ = false;
};
