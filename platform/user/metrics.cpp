// System metrics, colours and the one monitor.
#include "backend/backend.h"
#include "core/handles.h"
#include "user/window_state.h"

using namespace plat;
using namespace plat::user;

namespace {

const COLORREF kSysColours[] = {
    RGB(212, 208, 200),  // COLOR_SCROLLBAR
    RGB(58, 110, 165),   // COLOR_BACKGROUND
    RGB(10, 36, 106),    // COLOR_ACTIVECAPTION
    RGB(128, 128, 128),  // COLOR_INACTIVECAPTION
    RGB(212, 208, 200),  // COLOR_MENU
    RGB(255, 255, 255),  // COLOR_WINDOW
    RGB(0, 0, 0),        // COLOR_WINDOWFRAME
    RGB(0, 0, 0),        // COLOR_MENUTEXT
    RGB(0, 0, 0),        // COLOR_WINDOWTEXT
    RGB(255, 255, 255),  // COLOR_CAPTIONTEXT
    RGB(212, 208, 200),  // COLOR_ACTIVEBORDER
    RGB(212, 208, 200),  // COLOR_INACTIVEBORDER
    RGB(128, 128, 128),  // COLOR_APPWORKSPACE
    RGB(10, 36, 106),    // COLOR_HIGHLIGHT
    RGB(255, 255, 255),  // COLOR_HIGHLIGHTTEXT
    RGB(212, 208, 200),  // COLOR_BTNFACE
    RGB(128, 128, 128),  // COLOR_BTNSHADOW
    RGB(128, 128, 128),  // COLOR_GRAYTEXT
    RGB(0, 0, 0),        // COLOR_BTNTEXT
    RGB(212, 208, 200),  // COLOR_INACTIVECAPTIONTEXT
    RGB(255, 255, 255),  // COLOR_BTNHIGHLIGHT
    RGB(64, 64, 64),     // COLOR_3DDKSHADOW
    RGB(212, 208, 200),  // COLOR_3DLIGHT
    RGB(0, 0, 0),        // COLOR_INFOTEXT
    RGB(255, 255, 225),  // COLOR_INFOBK
};
constexpr int kSysColourCount = sizeof(kSysColours) / sizeof(kSysColours[0]);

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

DWORD WINAPI GetSysColor(int index) { return (index >= 0 && index < kSysColourCount) ? kSysColours[index] : 0; }

HBRUSH WINAPI GetSysColorBrush(int index) {
    static HBRUSH brushes[kSysColourCount] = {};
    if (index < 0 || index >= kSysColourCount) return nullptr;
    if (!brushes[index]) brushes[index] = CreateSolidBrush(kSysColours[index]);
    return brushes[index];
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
