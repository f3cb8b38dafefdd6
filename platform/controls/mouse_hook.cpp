// TThreadMouseHook: the process's one thread mouse hook and the control it serves.
#include "platform/controls/mouse_hook.h"

#include "platform/controls/application.h"
#include "platform/controls/controls.h"

#include <memory>

namespace {

// Hears when the hook's control is destroyed, so the hook never calls into a freed control.
class THookWatcher : public TComponent {
public:
    THookWatcher() : TComponent(nullptr) {}
    void Notification(TComponent* AComponent, TOperation Operation) override;
};

struct THookState {
    HHOOK hook = nullptr;
    TControl* target = nullptr;
    TMouseHookEvent handler;
    std::unique_ptr<THookWatcher> watcher;
};

THookState& State()
{
    static THookState* state = new THookState; // lives to the end: a hook may fire during shutdown
    return *state;
}

void Unhook()
{
    THookState& s = State();
    if (s.hook)
        UnhookWindowsHookEx(s.hook);
    if (s.target && s.watcher)
        s.target->RemoveFreeNotification(s.watcher.get());
    s.hook = nullptr;
    s.target = nullptr;
    s.handler = nullptr;
}

void THookWatcher::Notification(TComponent* AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == State().target)
        Unhook();
}

LRESULT CALLBACK MouseProc(int code, WPARAM wParam, LPARAM lParam)
{
    THookState& s = State();
    if (code == HC_ACTION && s.hook && s.handler) {
        // A copy: the handler may remove or replace the hook while it runs.
        TMouseHookEvent handler = s.handler;
        TControl* target = s.target;
        try {
            handler(static_cast<UINT>(wParam), *reinterpret_cast<const MOUSEHOOKSTRUCT*>(lParam));
        } catch (...) {
            Application()->HandleException(target);
        }
    }
    // The first argument is ignored by the system; the hook may be gone by now.
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

} // namespace

void TThreadMouseHook::Install(TControl* Target, TMouseHookEvent Handler)
{
    Unhook();
    THookState& s = State();
    HHOOK hook = SetWindowsHookExW(WH_MOUSE, MouseProc, nullptr, GetCurrentThreadId());
    if (!hook)
        throw EOutOfResources("Cannot install the mouse hook");
    if (!s.watcher)
        s.watcher = std::make_unique<THookWatcher>();
    s.hook = hook;
    s.target = Target;
    s.handler = std::move(Handler);
    if (Target)
        Target->FreeNotification(s.watcher.get());
}

void TThreadMouseHook::Remove(TControl* Target)
{
    if (!Target || Target == State().target)
        Unhook();
}

bool TThreadMouseHook::Active()
{
    return State().hook != nullptr;
}

TControl* TThreadMouseHook::Target()
{
    return State().target;
}
