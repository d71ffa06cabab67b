// The window procedure of a form panel's outer and inner windows.
#include "Diagnostics.h"
#include "NewButton.h"
#include "ScrollPanel.h"

namespace {

const int kLineStep = 10;

void scrollPanel(ScrollPanel* panel, bool vertical, WPARAM wParam) {
    ScrollBar& bar = vertical ? panel->view.verticalScrollBar : panel->view.horizontalScrollBar;
    const int page = (vertical ? panel->height : panel->width) / 2;
    switch (LOWORD(wParam)) {
        case SB_LINEUP: bar.position -= kLineStep; break;
        case SB_LINEDOWN: bar.position += kLineStep; break;
        case SB_PAGEUP: bar.position -= page; break;
        case SB_PAGEDOWN: bar.position += page; break;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK: bar.position = static_cast<short>(HIWORD(wParam)); break;
        default: break;
    }
    if (bar.position > bar.maxscroll) bar.position = bar.maxscroll;
    if (bar.position < bar.minscroll) bar.position = bar.minscroll;
    SetWindowPos(panel->innerHwnd, nullptr, -panel->view.horizontalScrollBar.position,
                 -panel->view.verticalScrollBar.position, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    SetScrollPos(bar.hwnd, SB_CTL, bar.position, TRUE);
    InvalidateRect(panel->outerHwnd, nullptr, TRUE);
}

}  // namespace

LRESULT CALLBACK ScrollPanelWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    ScrollPanel* panel = findPanelByOuter(hwnd);
    if (!panel) panel = findPanelByInner(hwnd);
    if (!panel) {
        // Also every message of a window still being created.
        LogLine("iw == NULL");
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
    switch (message) {
        case WM_HSCROLL: scrollPanel(panel, false, wParam); return 0;
        case WM_VSCROLL: scrollPanel(panel, true, wParam); return 0;
        case WM_COMMAND: return SendMessageA(panel->parentHwnd, message, wParam, lParam);
        case WM_DRAWITEM: drawButtonItem(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)); return TRUE;
        case WM_CLOSE: DestroyWindow(hwnd); return 0;
        default: return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}
