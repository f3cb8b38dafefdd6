// Window messages of the control layer: the message record and the layer's own notices (CM_*, CN_*).
// The notices live in the WM_APP range, clear of the private messages 0xB052..0xB054 that components use.
#pragma once

#include "platform/rtl/winapi.h"

// One message as a control's window procedure sees it. Result is what the window procedure returns.
struct TMessage {
    UINT Msg = 0;
    WPARAM WParam = 0;
    LPARAM LParam = 0;
    LRESULT Result = 0;
};

// Notices between controls. WParam/LParam as noted; Result 0 unless noted.
constexpr UINT CM_BASE = WM_APP + 0x1000; // 0x9000
constexpr UINT CM_ACTIVATE = CM_BASE + 0; // the form became the application's active form
constexpr UINT CM_DEACTIVATE = CM_BASE + 1; // ... stopped being it
constexpr UINT CM_MOUSEENTER = CM_BASE + 2; // the mouse came over the control
constexpr UINT CM_MOUSELEAVE = CM_BASE + 3; // ... left it
constexpr UINT CM_ENABLEDCHANGED = CM_BASE + 4;
constexpr UINT CM_FONTCHANGED = CM_BASE + 5;
constexpr UINT CM_COLORCHANGED = CM_BASE + 6;
constexpr UINT CM_TEXTCHANGED = CM_BASE + 7;
constexpr UINT CM_VISIBLECHANGED = CM_BASE + 8; // WParam: the new Visible
constexpr UINT CM_SHOWINGCHANGED = CM_BASE + 9; // a window control's window is shown or hidden
constexpr UINT CM_DIALOGKEY = CM_BASE + 10; // WParam: virtual key a control did not want; Result 1 = used
constexpr UINT CM_DIALOGCHAR = CM_BASE + 11; // WParam: character of an Alt+key; Result 1 = used
constexpr UINT CM_FOCUSCHANGED = CM_BASE + 12; // LParam: the control that now has the focus (to the form)
constexpr UINT CM_BUTTONPRESSED = CM_BASE + 13; // WParam: group index, LParam: the button (to siblings)
constexpr UINT CM_PARENTFONTCHANGED = CM_BASE + 14;
constexpr UINT CM_PARENTCOLORCHANGED = CM_BASE + 15;
constexpr UINT CM_PARENTSHOWHINTCHANGED = CM_BASE + 16;
constexpr UINT CM_ENTER = CM_BASE + 17; // the control got the focus inside its form
constexpr UINT CM_EXIT = CM_BASE + 18; // ... lost it
constexpr UINT CM_CANCELMODE = CM_BASE + 19; // LParam: the control that takes the focus
constexpr UINT CM_SYSCOLORCHANGE = CM_BASE + 20;
constexpr UINT CM_HINTSHOW = CM_BASE + 21; // LParam: THintInfo*; Result 1 = no hint
constexpr UINT CM_WANTSPECIALKEY = CM_BASE + 22; // WParam: virtual key; Result 1 = the control takes it
constexpr UINT CM_RELEASE = CM_BASE + 23; // posted by TCustomForm::Release: frees the form
constexpr UINT CM_SHOWHINTCHANGED = CM_BASE + 24;
constexpr UINT CM_BORDERCHANGED = CM_BASE + 25;
constexpr UINT CM_TABSTOPCHANGED = CM_BASE + 26;
constexpr UINT CM_MENUCHANGED = CM_BASE + 27;
constexpr UINT CM_WAKEMAINTHREAD = CM_BASE + 28; // posted to the application window: run queued calls
constexpr UINT CM_CONTROLLISTCHANGE = CM_BASE + 29; // WParam: the control, LParam: 1 inserted, 0 removed

// Messages a parent reflects back to the child control they are about: CN_BASE + the original message.
constexpr UINT CN_BASE = WM_APP + 0x2000; // 0xA000
constexpr UINT CN_COMMAND = CN_BASE + WM_COMMAND;
constexpr UINT CN_NOTIFY = CN_BASE + WM_NOTIFY;
constexpr UINT CN_DRAWITEM = CN_BASE + WM_DRAWITEM;
constexpr UINT CN_MEASUREITEM = CN_BASE + WM_MEASUREITEM;
constexpr UINT CN_COMPAREITEM = CN_BASE + WM_COMPAREITEM;
constexpr UINT CN_DELETEITEM = CN_BASE + WM_DELETEITEM;
constexpr UINT CN_HSCROLL = CN_BASE + WM_HSCROLL;
constexpr UINT CN_VSCROLL = CN_BASE + WM_VSCROLL;
constexpr UINT CN_CTLCOLORBTN = CN_BASE + WM_CTLCOLORBTN;
constexpr UINT CN_CTLCOLOREDIT = CN_BASE + WM_CTLCOLOREDIT;
constexpr UINT CN_CTLCOLORLISTBOX = CN_BASE + WM_CTLCOLORLISTBOX;
constexpr UINT CN_CTLCOLORSTATIC = CN_BASE + WM_CTLCOLORSTATIC;
constexpr UINT CN_CHARTOITEM = CN_BASE + WM_CHARTOITEM;
constexpr UINT CN_VKEYTOITEM = CN_BASE + WM_VKEYTOITEM;
// Key messages the message loop hands to the focused control before translation: Result 1 = used up.
constexpr UINT CN_KEYDOWN = CN_BASE + WM_KEYDOWN;
constexpr UINT CN_KEYUP = CN_BASE + WM_KEYUP;
constexpr UINT CN_CHAR = CN_BASE + WM_CHAR;
constexpr UINT CN_SYSKEYDOWN = CN_BASE + WM_SYSKEYDOWN;
constexpr UINT CN_SYSCHAR = CN_BASE + WM_SYSCHAR;
