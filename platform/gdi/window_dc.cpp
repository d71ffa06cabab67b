// Device contexts on windows: GetDC, GetWindowDC, ReleaseDC and the DC of BeginPaint.
#include "gdi/window_dc.h"
#include "gdi/device_context.h"
#include "winuser_gdi.h"

namespace plat::gdi {

extern void (*windowChangedHook)(HWND);

HDC createWindowDC(HWND hwnd, bool clientArea, const RECT* clip) {
    auto dc = std::make_unique<DeviceContext>();
    if (!user::windowDrawTarget(hwnd, clientArea, &dc->target)) return nullptr;
    windowChangedHook = &user::surfaceChanged;
    dc->window = hwnd;
    dc->clientArea = clientArea;
    dc->releasable = true;
    if (clip) dc->paintClip = *clip;
    initDefaultState(dc->state);
    return addDC(std::move(dc));
}

HWND windowOfDC(HDC hdc) {
    DeviceContext* dc = findDC(hdc);
    return dc ? dc->window : nullptr;
}

void windowDestroyed(HWND hwnd) {
    dcTable().forEach([&](uint32_t, DeviceContext& dc) {
        if (dc.window != hwnd) return;
        dc.target.surface = nullptr;
        dc.target.visible.clear();
        dc.stale = true;
    });
}

}  // namespace plat::gdi

using namespace plat;
using namespace plat::gdi;

namespace {

// The screen's DC: it measures and makes compatible objects; what is drawn into it goes nowhere.
HDC createScreenDC() {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP pixel = createBitmapObject(1, 1, 32);
    if (dc && pixel) SelectObject(dc, pixel);
    if (DeviceContext* made = findDC(dc)) made->releasable = true;
    return dc;
}

}  // namespace

HDC WINAPI GetDC(HWND hWnd) {
    if (!hWnd) return createScreenDC();
    return createWindowDC(hWnd, true, nullptr);
}

HDC WINAPI GetWindowDC(HWND hWnd) {
    if (!hWnd) return createScreenDC();
    return createWindowDC(hWnd, false, nullptr);
}

HDC WINAPI GetDCEx(HWND hWnd, HRGN, DWORD flags) {
    const DWORD windowFlag = 0x1;  // DCX_WINDOW
    return (flags & windowFlag) ? GetWindowDC(hWnd) : GetDC(hWnd);
}

int WINAPI ReleaseDC(HWND, HDC hDC) {
    DeviceContext* dc = findDC(hDC);
    if (!dc || !dc->releasable) return 0;
    if (!dc->isMemory()) notifyWindowChanged(*dc);
    DeleteDC(hDC);
    return 1;
}

HWND WINAPI WindowFromDC(HDC hDC) { return windowOfDC(hDC); }
