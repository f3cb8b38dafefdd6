// A mouse hook for the calling thread (WH_MOUSE) that hands every mouse message the thread takes from its queue to
// one control, for pop-up lists that close when the user clicks anywhere else. One such hook is in force in the
// process at a time; it is removed when asked, when another is installed, or when its control is destroyed, and
// removing it from inside its own handler is safe.
#pragma once

#include "platform/rtl/winapi.h"

#include <functional>

class TControl;

// Message is the mouse message (WM_LBUTTONDOWN, WM_NCLBUTTONUP ...); Info holds its screen point and window.
using TMouseHookEvent = std::function<void(UINT Message, const MOUSEHOOKSTRUCT& Info)>;

class TThreadMouseHook {
public:
    // Installs the hook for the calling thread with Handler for Target (replacing a hook in force). Raises
    // EOutOfResources when the system refuses the hook.
    static void Install(TControl* Target, TMouseHookEvent Handler);
    // Removes the hook when it was installed for Target (any hook when Target is null).
    static void Remove(TControl* Target = nullptr);
    static bool Active();
    static TControl* Target();
};
