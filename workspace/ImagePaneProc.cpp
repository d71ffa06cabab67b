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

// The pane's own input: what edits its points, zoom and scrolling.
InputGate::Input paneInput(UINT message) {
    switch (message) {
        case WM_LBUTTONDOWN:
        case WM_MOUSEMOVE:
        case WM_LBUTTONUP:
        case WM_COMMAND:
        case WM_HSCROLL:
        case WM_VSCROLL:
        case WM_KEYDOWN:
        case WM_KEYUP: return InputGate::Input::PaneEdit;
        default: return InputGate::Input::Free;
    }
}

LRESULT handlePaneMessage(ImageGroup* group, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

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
    InputGate* gate = group->getInputGate();
    if (!gate) return handlePaneMessage(group, hwnd, message, wParam, lParam);
    const InputGate::Input input = paneInput(message);
    if (gate->hold(hwnd, message, wParam, lParam, input)) return 0;
    const InputGate::Handling handling(*gate, input);
    return handlePaneMessage(group, hwnd, message, wParam, lParam);
}

namespace {

LRESULT handlePaneMessage(ImageGroup* group, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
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

}  // namespace
