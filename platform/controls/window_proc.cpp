// Window procedures that reach an object: the window property binding, and hidden utility windows.
#include "platform/controls/window_proc.h"

#include <memory>
#include <unordered_map>

namespace {

const wchar_t kTargetProp[] = L"Kasomat.WindowTarget";
thread_local TWindowTarget* creatingTarget = nullptr;
// The bindings this thread made, beside the property: every message looks its object up, and under Wine each
// property read is a request to its server. The property stays the binding for other threads.
// Never freed: windows are destroyed at exit after the statics have gone.
thread_local std::unordered_map<HWND, TWindowTarget*>* boundHereMap = nullptr;

std::unordered_map<HWND, TWindowTarget*>& BoundHere()
{
    if (!boundHereMap)
        boundHereMap = new std::unordered_map<HWND, TWindowTarget*>;
    return *boundHereMap;
}

// A utility window's object: its handler, owned by the window through the property binding.
class TUtilityWindow final : public TWindowTarget {
public:
    explicit TUtilityWindow(TWndMethod method) : method_(std::move(method)) {}
    // Until CreateWindowEx returns, the handler does not know its window yet: the system's default
    // handling makes the window.
    bool ready = false;

    LRESULT HandleWindowMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (!ready)
            return DefWindowProcW(hwnd, msg, wParam, lParam);
        TMessage m{msg, wParam, lParam, 0};
        try {
            if (method_)
                method_(m);
            else
                m.Result = DefWindowProcW(hwnd, msg, wParam, lParam);
        } catch (...) {
            // A utility handler has no one to report to; keep the exception out of the system's frames.
            m.Result = 0;
        }
        return m.Result;
    }

private:
    TWndMethod method_;
};

const wchar_t kUtilityClass[] = L"KasomatUtilWindow";

void RegisterUtilityClass()
{
    WNDCLASSW wc{};
    HINSTANCE inst = GetModuleHandleW(nullptr);
    if (GetClassInfoW(inst, kUtilityClass, &wc))
        return;
    wc.lpfnWndProc = ObjectWindowProc;
    wc.hInstance = inst;
    wc.lpszClassName = kUtilityClass;
    RegisterClassW(&wc);
}

HWND CreateUtilityWindow(TWndMethod method, HWND parent)
{
    RegisterUtilityClass();
    auto* target = new TUtilityWindow(std::move(method));
    SetCreatingWindowTarget(target);
    HWND wnd = CreateWindowExW(WS_EX_TOOLWINDOW, kUtilityClass, L"", WS_POPUP, 0, 0, 0, 0, parent, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
    SetCreatingWindowTarget(nullptr);
    if (!wnd) {
        delete target;
        return nullptr;
    }
    target->ready = true;
    return wnd;
}

} // namespace

void SetCreatingWindowTarget(TWindowTarget* target)
{
    creatingTarget = target;
}

void AttachWindowTarget(HWND hwnd, TWindowTarget* target)
{
    SetPropW(hwnd, kTargetProp, target);
    if (target)
        BoundHere()[hwnd] = target;
    else
        BoundHere().erase(hwnd);
}

void DetachWindowTarget(HWND hwnd)
{
    RemovePropW(hwnd, kTargetProp);
    BoundHere().erase(hwnd);
}

TWindowTarget* FindWindowTarget(HWND hwnd)
{
    if (!hwnd)
        return nullptr;
    auto& bound = BoundHere();
    if (const auto it = bound.find(hwnd); it != bound.end())
        return it->second;
    return static_cast<TWindowTarget*>(GetPropW(hwnd, kTargetProp));
}

LRESULT CALLBACK ObjectWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    TWindowTarget* target = FindWindowTarget(hwnd);
    if (!target && creatingTarget) {
        target = creatingTarget;
        creatingTarget = nullptr;
        AttachWindowTarget(hwnd, target);
    }
    if (!target)
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    const LRESULT result = target->HandleWindowMessage(hwnd, msg, wParam, lParam);
    // The window's last message: its handle may come back for another window.
    if (msg == WM_NCDESTROY)
        BoundHere().erase(hwnd);
    return result;
}

HWND AllocateHWnd(TWndMethod method)
{
    return CreateUtilityWindow(std::move(method), nullptr);
}

HWND AllocateMessageHWnd(TWndMethod method)
{
    return CreateUtilityWindow(std::move(method), HWND_MESSAGE);
}

void DeallocateHWnd(HWND wnd)
{
    if (!wnd)
        return;
    auto* target = dynamic_cast<TUtilityWindow*>(FindWindowTarget(wnd));
    DetachWindowTarget(wnd);
    DestroyWindow(wnd);
    delete target;
}

void DefaultUtilityHandler(HWND wnd, TMessage& message)
{
    message.Result = DefWindowProcW(wnd, message.Msg, message.WParam, message.LParam);
}
