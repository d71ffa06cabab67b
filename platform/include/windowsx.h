// Message cracker macros.
#pragma once
#include "windows.h"

#define GET_X_LPARAM(lp) ((int)(short)LOWORD(lp))
#define GET_Y_LPARAM(lp) ((int)(short)HIWORD(lp))
#define GlobalAllocPtr(flags, cb) (GlobalLock(GlobalAlloc((flags), (cb))))
#define GlobalPtrHandle(lp) ((HGLOBAL)GlobalHandle(lp))
#define GlobalUnlockPtr(lp) GlobalUnlock(GlobalPtrHandle(lp))
#define GlobalFreePtr(lp) (GlobalUnlockPtr(lp), (BOOL)(ULONG_PTR)GlobalFree(GlobalPtrHandle(lp)))
#define SubclassWindow(hwnd, proc) ((WNDPROC)SetWindowLongPtrA((hwnd), GWLP_WNDPROC, (LONG_PTR)(proc)))
#define GetWindowInstance(hwnd) ((HMODULE)GetWindowLongPtrA(hwnd, GWLP_HINSTANCE))
#define GetWindowStyle(hwnd) ((DWORD)GetWindowLongA(hwnd, GWL_STYLE))
