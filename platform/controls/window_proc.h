// Window procedures that reach an object: the window property binding, and hidden utility windows.
#pragma once

#include "platform/controls/messages.h"

#include <functional>

// Something that handles the messages of a window it owns. The binding is a window property, so
// whoever subclasses the window (SetWindowLongPtr + CallWindowProc) still reaches the object.
class TWindowTarget {
public:
    virtual ~TWindowTarget() = default;
    // Handles one message of hwnd; must not let an exception escape.
    virtual LRESULT HandleWindowMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) = 0;
};

// The window procedure every object-owned window class is registered with.
LRESULT CALLBACK ObjectWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Binds a target to the next window this thread creates with ObjectWindowProc (the binding happens on
// its first message, before CreateWindowEx returns). Cleared by that first message.
void SetCreatingWindowTarget(TWindowTarget* target);
// Binds or unbinds an existing window.
void AttachWindowTarget(HWND hwnd, TWindowTarget* target);
void DetachWindowTarget(HWND hwnd);
TWindowTarget* FindWindowTarget(HWND hwnd);

// A handler for a utility window. It sets Message.Result; for a message it does not handle it
// calls DefWindowProcW itself (or leaves it to DefaultUtilityHandler).
using TWndMethod = std::function<void(TMessage&)>;

// A hidden top-level window (it receives broadcasts such as WM_SETTINGCHANGE), never shown, whose
// messages go to method. Free it with DeallocateHWnd before the method's object goes.
HWND AllocateHWnd(TWndMethod method);
// A message-only window: timers, posted messages, no broadcasts.
HWND AllocateMessageHWnd(TWndMethod method);
void DeallocateHWnd(HWND wnd);
// DefWindowProcW for a utility window's message.
void DefaultUtilityHandler(HWND wnd, TMessage& message);
