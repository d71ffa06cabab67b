// System metrics, colours and the one monitor.
#include "backend/backend.h"
#include "core/handles.h"
#include "user/window_state.h"

using namespace plat;
using namespace plat::user;

namespace {

const HMONITOR kMonitor = handleFromValue<HMONITOR>(0x7E000001);

RECT screenRect() { return desktop()->rect; }

}  // namespace

int WINAPI GetSystemMetrics(int index) {
    RECT s = screenRect();
    switch (index) {
    case SM_CXSCREEN:
    case SM_CXFULLSCREEN:
    case SM_CXVIRTUALSCREEN:
    case SM_CXMAXIMIZED: return s.right - s.left;
    case SM_CYSCREEN:
    case SM_CYVIRTUALSCREEN:
    case SM_CYMAXIMIZED: return s.bottom - s.top;
    case SM_CYFULLSCREEN: return s.bottom - s.top - 19;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB: return 16;
    case SM_CYCAPTION: return 19;
    case SM_CYSMCAPTION: return 15;
    case SM_CYMENU: return 19;
    case SM_CXBORDER:
    case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: return 3;
    case SM_CXFRAME:
    case SM_CYFRAME: return 4;
    case SM_CXEDGE:
    case SM_CYEDGE: return 2;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR: return 32;
    case SM_CXSMICON:
    case SM_CYSMICON: return 16;
    case SM_CXSIZE:
    case SM_CYSIZE: return 18;
    case SM_CXMIN: return 112;
    case SM_CYMIN: return 27;
    case SM_CXMINTRACK: return 112;
    case SM_CYMINTRACK: return 27;
    case SM_CXMAXTRACK: return s.right - s.left + 12;
    case SM_CYMAXTRACK: return s.bottom - s.top + 12;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK: return 4;
    case SM_CXICONSPACING:
    case SM_CYICONSPACING: return 75;
    case SM_MOUSEPRESENT:
    case SM_MOUSEWHEELPRESENT:
    case SM_CMONITORS: return 1;
    case SM_CMOUSEBUTTONS: return 3;
    default: return 0;
    }
}

BOOL WINAPI SystemParametersInfoA(UINT action, UINT, PVOID data, UINT) {
    switch (action) {
    case SPI_GETWORKAREA:
        if (!data) return FALSE;
        *static_cast<RECT*>(data) = screenRect();
        return TRUE;
    case SPI_GETSCREENSAVEACTIVE:
        if (data) *static_cast<BOOL*>(data) = FALSE;
        return TRUE;
    case SPI_SETSCREENSAVEACTIVE: return TRUE;
    }
    return FALSE;
}

HMONITOR WINAPI MonitorFromWindow(HWND, DWORD) { return kMonitor; }
HMONITOR WINAPI MonitorFromPoint(POINT, DWORD) { return kMonitor; }

BOOL WINAPI GetMonitorInfoA(HMONITOR monitor, LPMONITORINFO info) {
    if (monitor != kMonitor || !info) return FALSE;
    info->rcMonitor = screenRect();
    info->rcWork = screenRect();
    info->dwFlags = MONITORINFOF_PRIMARY;
    return TRUE;
}

BOOL WINAPI MessageBeep(UINT) { return TRUE; }
