#include "ImagePaneProc.h"

#include <windowsx.h>

#include "Diagnostics.h"
#include "ImageGroup.h"
#include "NewButton.h"
#include "ProcessOptions.h"

BYTE meshUpdatePending = 0;

void repaintNow(ImageGroup* group) {
    ImageWindow* pane = group->getActiveWindow();
    if (!pane) return;
    InvalidateRect(pane->getHwnd(), nullptr, TRUE);
    SendMessageA(pane->getHwnd(), WM_PAINT, 0, 0);
}

void takeScrollOffsets(ImageWindow* pane) {
    pane->scrollX = pane->getBitmap()->horizontalScrollBar.position;
    pane->scrollY = pane->getBitmap()->verticalScrollBar.position;
}

namespace {

void setKeyFlag(WPARAM key, BYTE value) {
    if (key == VK_SHIFT) shiftKeyDown = value;
    if (key == VK_CONTROL) controlKeyDown = value;
}

}  // namespace

LRESULT CALLBACK ImageWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!hwnd || constructingImageGroup) return DefWindowProcA(hwnd, message, wParam, lParam);
    ImageGroup* group = findGroupByWindow(hwnd);
    if (!group) {
        group = findGroupByBase(hwnd);
        if (message != WM_COMMAND && message != WM_DRAWITEM) return DefWindowProcA(hwnd, message, wParam, lParam);
        if (!group) {
            LogLine("iw == NULL");
            return DefWindowProcA(hwnd, message, wParam, lParam);
        }
    }
    switch (message) {
        case WM_PAINT: paintImagePane(group); return 0;
        case WM_LBUTTONDOWN:
            SetCapture(hwnd);
            pressInImagePane(group, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
            return 0;
        case WM_MOUSEMOVE: moveInImagePane(group, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)); return 0;
        case WM_LBUTTONUP:
            if (GetCapture() == hwnd) ReleaseCapture();
            releaseInImagePane(group);
            return 0;
        case WM_COMMAND: commandToImagePane(group, wParam, lParam); return 0;
        case WM_HSCROLL: scrollImagePane(group, false, wParam); return 0;
        case WM_VSCROLL: scrollImagePane(group, true, wParam); return 0;
        case WM_SIZE: resizeImagePane(group); return 0;
        case WM_KEYDOWN: setKeyFlag(wParam, 1); return 0;
        case WM_KEYUP: setKeyFlag(wParam, 0); return 0;
        case WM_DRAWITEM: drawButtonItem(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)); return 0;
        case WM_DESTROY:
        case WM_TIMER: return 0;
        default: return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}
