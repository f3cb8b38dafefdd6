// The LX controls' two screen cursors, installed at start-up.
#include "controls/lx/lx_cursors.h"

#include "platform/controls/application.h"

void InstallLxCursors()
{
    HINSTANCE module = GetModuleHandleW(nullptr);
    Screen()->SetCursors(crHand, LoadCursorW(module, L"LX_HANDCUR"));
    Screen()->SetCursors(crDragHand, LoadCursorW(module, L"LX_DRAGCUR"));
}

namespace {

// Built into every program with the resources (an object library), so it runs before the program's
// own code as the library's start-up.
const bool installed = (InstallLxCursors(), true);

} // namespace
