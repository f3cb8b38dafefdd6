// The one way into the Windows API: windows.h with the macros that collide with class-library names removed.
#pragma once

#ifndef UNICODE
#define UNICODE
#endif
#ifndef _UNICODE
#define _UNICODE
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif

// windows.h first: the other system headers need its types.
#include <windows.h>

#include <commctrl.h>
#include <commdlg.h>
#include <shellapi.h>

// Names the class library uses for its own methods.
#undef TextOut
#undef DrawText
#undef LoadBitmap
#undef LoadIcon
#undef LoadCursor
#undef GetObject
#undef CreateWindow
#undef CreateFont
#undef MessageBox
#undef FindText
#undef ReplaceText
#undef FindWindow
#undef GetClassName
#undef SendMessage
#undef PostMessage
#undef DeleteFile
#undef CopyFile
#undef MoveFile
#undef RemoveDirectory
#undef CreateDirectory
#undef GetUserName
#undef GetComputerName
#undef CreateEvent
#undef CreateMutex
#undef Yield
#undef RGB_
#undef ChangeDirectory
