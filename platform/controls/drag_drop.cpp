// Drag and drop between the program's controls: BeginDrag, the drag under way (a hidden window holds the mouse
// capture, a keyboard hook watches for Esc), DragOver, DragDrop and the end of the drag.
#include "platform/controls/application.h"
#include "platform/controls/controls.h"
#include "platform/controls/window_proc.h"

#include <cstdlib>

// One TControlDragRun object carries every drag from BeginDrag to its end. Begin records the
// source and the cursor position, hooks this thread's keyboard and gives the mouse capture to a
// hidden window whose messages reach Handle. MoveTo waits until the cursor leaves a threshold
// square, then Start asks the source for a drag object, and each later move sends the control
// under the cursor DragOver with enter, move or leave and sets the cursor. Finish undoes hook and
// capture, drops on or leaves the target, and reports DoEndDrag to a source still present if the
// drag had started.
IMPLEMENT_CLASS(TDragObject)

// The program's one drag. It lives for the whole run, so a handler that ends the drag, or starts another, while
// the drag code is still on the stack finds it whole; each step checks that its drag is still the one under way.
class TControlDragRun : public TComponent {
public:
    static TControlDragRun& Get()
    {
        static TControlDragRun* run = new TControlDragRun; // never freed: the capture window may see late messages
        return *run;
    }
    void Begin(TControl* source, bool immediate, int threshold);
    // Drops on the target when drop is true and the target accepts; cancels otherwise.
    void Finish(bool drop);
    bool Active() const { return active_; }
    TControl* Source() const { return source_; }
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    TControlDragRun() : TComponent(nullptr) {}
    void Handle(TMessage& m);
    void MoveTo(TPoint screen);
    void Start();
    void SetTarget(TControl* target);
    // What DragOver and DragDrop receive: the object the source gave from OnStartDrag, or the
    // source control itself when it gave none.
    TObject* DragSource() const { return object_ ? static_cast<TObject*>(object_) : source_; }
    static TPoint MessagePos();
    static LRESULT CALLBACK KeyProc(int code, WPARAM wParam, LPARAM lParam);

    bool active_ = false;
    unsigned run_ = 0; // changes with every Begin and Finish
    TControl* source_ = nullptr;
    TControl* target_ = nullptr;
    TDragObject* object_ = nullptr;
    // Both are screen coordinates; start_ is fixed at Begin for the threshold test, last_ follows
    // the cursor and is used by Start and Finish.
    TPoint start_, last_;
    int threshold_ = 0;
    // Stays false until the cursor passes the threshold (or Begin was immediate); a drag that
    // never started ends with no DragOver, DragDrop or DoEndDrag at all.
    bool started_ = false;
    // The current target's last answer from DragOver; a drop happens only when it is true.
    bool accepted_ = false;
    HWND capture_ = nullptr;
    HHOOK keys_ = nullptr;
};

void TControlDragRun::Begin(TControl* source, bool immediate, int threshold)
{
    // A drag still under way is cancelled first, so its source gets its end event before the new
    // source takes over.
    if (active_)
        Finish(false);
    // The capture window is made once and kept for every later drag.
    if (!capture_)
        capture_ = AllocateHWnd([this](TMessage& m) { Handle(m); });
    active_ = true;
    ++run_;
    source_ = source;
    target_ = nullptr;
    object_ = nullptr;
    started_ = accepted_ = false;
    // A negative threshold takes the system's drag width; with 5, the drag starts only once the
    // cursor moves more than 5 pixels in X or in Y.
    threshold_ = threshold >= 0 ? threshold : GetSystemMetrics(SM_CXDRAG);
    POINT p;
    GetCursorPos(&p);
    start_ = last_ = Point(p.x, p.y);
    // Registers for removal notices, so Notification learns if the source is freed mid-drag.
    source_->FreeNotification(this);
    // A hook for this thread's keyboard only, used for Esc.
    keys_ = SetWindowsHookExW(WH_KEYBOARD, KeyProc, nullptr, GetCurrentThreadId());
    // Mouse messages now go to Handle even while the cursor is over other windows.
    SetCapture(capture_);
    if (immediate)
        Start();
}

void TControlDragRun::Notification(TComponent* AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    if (Operation != opRemove || !active_)
        return;
    // Cleared so MoveTo and Finish never call into the freed target.
    if (AComponent == target_)
        target_ = nullptr;
    if (AComponent == source_) {
        // The dragged control is going: the drag ends without telling it.
        source_ = nullptr;
        try {
            // With source_ null, Finish only releases hook and capture and returns before any
            // DragOver, DragDrop or DoEndDrag.
            Finish(false);
        } catch (...) {
            Application()->HandleException(this);
        }
    }
}

LRESULT CALLBACK TControlDragRun::KeyProc(int code, WPARAM wParam, LPARAM lParam)
{
    TControlDragRun& d = Get();
    // Esc going down cancels the drag and goes no further.
    if (code == HC_ACTION && wParam == VK_ESCAPE && !(lParam & 0x80000000) && d.active_) {
        // Kept before Finish clears source_, so the exception is still reported against the
        // dragged control.
        TControl* source = d.source_;
        try {
            d.Finish(false);
        } catch (...) {
            Application()->HandleException(source);
        }
        // A nonzero result keeps this Esc press from reaching the focused window.
        return 1;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

TPoint TControlDragRun::MessagePos()
{
    const DWORD pos = GetMessagePos();
    // The two 16-bit halves are signed, so positions on a monitor left of or above the primary one
    // come out negative instead of near 65535.
    return Point(static_cast<short>(LOWORD(pos)), static_cast<short>(HIWORD(pos)));
}

void TControlDragRun::Start()
{
    // If DoStartDrag's handler ended the drag or began another, run_ has moved on and this step
    // stops without touching the new drag's state.
    const unsigned run = run_;
    started_ = true;
    TDragObject* object = nullptr;
    source_->DoStartDrag(object);
    if (run != run_)
        return;
    object_ = object;
    // The target is looked up at once, where the drag began or crossed the threshold.
    MoveTo(last_);
}

void TControlDragRun::SetTarget(TControl* target)
{
    // The source keeps its registration, since Begin made it and the source's removal must still
    // be heard.
    if (target_ && target_ != source_)
        target_->RemoveFreeNotification(this);
    target_ = target;
    if (target_)
        target_->FreeNotification(this);
}

void TControlDragRun::MoveTo(TPoint screen)
{
    const unsigned run = run_;
    last_ = screen;
    if (!started_) {
        // Example: start (100,100), threshold 4; a move to (104,100) does nothing, (105,100)
        // starts the drag.
        if (std::abs(screen.X - start_.X) > threshold_ || std::abs(screen.Y - start_.Y) > threshold_)
            Start();
        return;
    }
    TControl* target = FindDragTarget(screen, false);
    if (target != target_) {
        if (TControl* old = target_) {
            // Cleared before the leave call, so a handler that frees the old control or restarts
            // the drag finds no stale target.
            SetTarget(nullptr);
            bool ignored = false;
            const TPoint p = old->ScreenToClient(screen);
            old->DragOver(DragSource(), p.X, p.Y, dsDragLeave, ignored);
            if (run != run_)
                return;
        }
        SetTarget(target);
        // A new target refuses until its own DragOver answers.
        accepted_ = false;
        if (target_) {
            const TPoint p = target_->ScreenToClient(screen);
            bool accept = false;
            target_->DragOver(DragSource(), p.X, p.Y, dsDragEnter, accept);
            if (run != run_)
                return;
            accepted_ = accept;
        }
    } else if (target_) {
        const TPoint p = target_->ScreenToClient(screen);
        bool accept = false;
        target_->DragOver(DragSource(), p.X, p.Y, dsDragMove, accept);
        if (run != run_)
            return;
        accepted_ = accept;
    }
    ::SetCursor(Screen()->Cursors(accepted_ && target_ ? source_->DragCursor() : crNoDrop));
}

void TControlDragRun::Handle(TMessage& m)
{
    // Lets each case tell whether a handler already ended or replaced this drag.
    const unsigned run = run_;
    if (active_) {
        try {
            switch (m.Msg) {
                case WM_MOUSEMOVE:
                    MoveTo(MessagePos());
                    return;
                case WM_LBUTTONUP:
                    MoveTo(MessagePos());
                    // The final move's DragOver may have ended the drag; only the same run drops.
                    if (run == run_)
                        Finish(true);
                    return;
                case WM_RBUTTONDOWN:
                case WM_CANCELMODE:
                    Finish(false);
                    return;
                case WM_CAPTURECHANGED:
                    // LParam names the window gaining the capture; losing it to any other window
                    // cancels the drag.
                    if (reinterpret_cast<HWND>(m.LParam) != capture_)
                        Finish(false);
                    return;
            }
        } catch (...) {
            Application()->HandleException(source_);
            if (run == run_)
                Finish(false);
            return;
        }
    }
    // Messages outside a drag, and those not listed, get default handling.
    DefaultUtilityHandler(capture_, m);
}

void TControlDragRun::Finish(bool drop)
{
    if (!active_)
        return;
    // Marked over and renumbered first, so handlers called below see no drag and any step still on
    // the stack stops.
    active_ = false;
    ++run_;
    if (keys_)
        UnhookWindowsHookEx(keys_);
    keys_ = nullptr;
    // Released only if the capture window still holds it, leaving another window's capture alone.
    if (GetCapture() == capture_)
        ReleaseCapture();
    // Copied before the fields are cleared, because DragDrop or DoEndDrag handlers may begin a new
    // drag that reuses them.
    TControl* source = source_;
    TControl* target = target_;
    TObject* dragged = DragSource();
    if (source)
        source->RemoveFreeNotification(this);
    SetTarget(nullptr);
    source_ = nullptr;
    object_ = nullptr;
    if (!started_ || !source)
        return;
    TPoint p{};
    if (target) {
        p = target->ScreenToClient(last_);
        // Only an accepting target gets the drop; otherwise it gets a leave, and the source's end
        // event names no target and reports 0,0.
        if (drop && accepted_) {
            target->DragDrop(dragged, p.X, p.Y);
        } else {
            bool ignored = false;
            target->DragOver(dragged, p.X, p.Y, dsDragLeave, ignored);
            target = nullptr;
        }
    }
    source->DoEndDrag(target, target ? p.X : 0, target ? p.Y : 0);
}

// ---- TControl ----------------------------------------------------------------------------------------------------

void TControl::BeginDrag(bool Immediate, int Threshold)
{
    // A press that its parent window captured for this control now belongs to the drag.
    if (parent_ && parent_->captureControl_ == this)
        parent_->captureControl_ = nullptr;
    // The press that began the drag must not count as a click when the button comes up.
    controlState_ = controlState_ - TControlState{csClicked, csLButtonDown};
    TControlDragRun::Get().Begin(this, Immediate, Threshold);
}

void TControl::EndDrag(bool Drop)
{
    // Only the control being dragged can end the drag.
    if (Dragging())
        TControlDragRun::Get().Finish(Drop);
}

bool TControl::Dragging() const
{
    const TControlDragRun& d = TControlDragRun::Get();
    return d.Active() && d.Source() == this;
}

void TControl::DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept)
{
    // With no OnDragOver handler a control refuses every drag; with one, Accept starts true and
    // the handler may refuse.
    Accept = static_cast<bool>(OnDragOver);
    if (Accept)
        OnDragOver(this, Source, X, Y, State, Accept);
}

void TControl::DragDrop(TObject* Source, int X, int Y)
{
    OnDragDrop(this, Source, X, Y);
}

void TControl::DoStartDrag(TDragObject*& DragObject)
{
    OnStartDrag(this, DragObject);
}

void TControl::DoEndDrag(TObject* Target, int X, int Y)
{
    OnEndDrag(this, Target, X, Y);
}
