// Mapping modes: the window and viewport origins and extents of a DC.
#include <cstdlib>
#include "gdi/device_context.h"

using namespace plat;
using namespace plat::gdi;

namespace {

// Logical units per inch of the fixed mapping modes; 96 device pixels per inch, y up.
bool fixedModeExtents(int mode, SIZE* window, SIZE* viewport) {
    int perInch;
    switch (mode) {
    case MM_TEXT:
        *window = SIZE{1, 1};
        *viewport = SIZE{1, 1};
        return true;
    case MM_LOMETRIC: perInch = 254; break;
    case MM_HIMETRIC: perInch = 2540; break;
    case MM_LOENGLISH: perInch = 100; break;
    case MM_HIENGLISH: perInch = 1000; break;
    case MM_TWIPS: perInch = 1440; break;
    default: return false;
    }
    *window = SIZE{perInch, perInch};
    *viewport = SIZE{96, -96};
    return true;
}

void keepIsotropic(DcState& s) {
    if (s.mapMode != MM_ISOTROPIC || !s.windowExtent.cx || !s.windowExtent.cy) return;
    long long wx = std::llabs(s.windowExtent.cx), wy = std::llabs(s.windowExtent.cy);
    long long vx = std::llabs(s.viewportExtent.cx), vy = std::llabs(s.viewportExtent.cy);
    // Both axes take the smaller of the two scales.
    if (vx * wy < vy * wx) {
        long long ny = vx * wy / wx;
        s.viewportExtent.cy = static_cast<LONG>(s.viewportExtent.cy < 0 ? -ny : ny);
    } else {
        long long nx = vy * wx / wy;
        s.viewportExtent.cx = static_cast<LONG>(s.viewportExtent.cx < 0 ? -nx : nx);
    }
}

bool scalable(const DcState& s) { return s.mapMode == MM_ISOTROPIC || s.mapMode == MM_ANISOTROPIC; }

template <class T>
BOOL setPair(HDC hdc, T DcState::*field, T value, T* previous, bool needsScalable) {
    DeviceContext* dc = findDC(hdc);
    if (!dc) return FALSE;
    if (previous) *previous = dc->state.*field;
    if (needsScalable && !scalable(dc->state)) return TRUE;
    dc->state.*field = value;
    keepIsotropic(dc->state);
    return TRUE;
}

template <class T>
BOOL getPair(HDC hdc, T DcState::*field, T* out) {
    DeviceContext* dc = findDC(hdc);
    if (!dc || !out) return FALSE;
    *out = dc->state.*field;
    return TRUE;
}

}  // namespace

int WINAPI SetMapMode(HDC hdc, int mode) {
    DeviceContext* dc = findDC(hdc);
    if (!dc || mode < MM_MIN || mode > MM_MAX) return 0;
    int previous = dc->state.mapMode;
    SIZE window, viewport;
    if (fixedModeExtents(mode, &window, &viewport)) {
        dc->state.windowExtent = window;
        dc->state.viewportExtent = viewport;
    }
    dc->state.mapMode = mode;
    keepIsotropic(dc->state);
    return previous;
}

int WINAPI GetMapMode(HDC hdc) {
    DeviceContext* dc = findDC(hdc);
    return dc ? dc->state.mapMode : 0;
}

BOOL WINAPI DPtoLP(HDC hdc, LPPOINT lppt, int c) {
    DeviceContext* dc = findDC(hdc);
    if (!dc || (c > 0 && !lppt)) return FALSE;
    for (int i = 0; i < c; ++i) lppt[i] = dc->toLogical(lppt[i].x, lppt[i].y);
    return TRUE;
}

BOOL WINAPI LPtoDP(HDC hdc, LPPOINT lppt, int c) {
    DeviceContext* dc = findDC(hdc);
    if (!dc || (c > 0 && !lppt)) return FALSE;
    for (int i = 0; i < c; ++i) lppt[i] = dc->toDevice(lppt[i].x, lppt[i].y);
    return TRUE;
}

BOOL WINAPI SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT lppt) {
    return setPair(hdc, &DcState::windowOrigin, POINT{x, y}, lppt, false);
}
BOOL WINAPI GetWindowOrgEx(HDC hdc, LPPOINT lppt) { return getPair(hdc, &DcState::windowOrigin, lppt); }
BOOL WINAPI SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT lppt) {
    return setPair(hdc, &DcState::viewportOrigin, POINT{x, y}, lppt, false);
}
BOOL WINAPI GetViewportOrgEx(HDC hdc, LPPOINT lppt) { return getPair(hdc, &DcState::viewportOrigin, lppt); }

BOOL WINAPI OffsetViewportOrgEx(HDC hdc, int x, int y, LPPOINT lppt) {
    DeviceContext* dc = findDC(hdc);
    if (!dc) return FALSE;
    POINT o = dc->state.viewportOrigin;
    return SetViewportOrgEx(hdc, o.x + x, o.y + y, lppt);
}

BOOL WINAPI OffsetWindowOrgEx(HDC hdc, int x, int y, LPPOINT lppt) {
    DeviceContext* dc = findDC(hdc);
    if (!dc) return FALSE;
    POINT o = dc->state.windowOrigin;
    return SetWindowOrgEx(hdc, o.x + x, o.y + y, lppt);
}

BOOL WINAPI SetWindowExtEx(HDC hdc, int x, int y, LPSIZE lpsz) {
    if (x == 0 || y == 0) return FALSE;
    return setPair(hdc, &DcState::windowExtent, SIZE{x, y}, lpsz, true);
}
BOOL WINAPI GetWindowExtEx(HDC hdc, LPSIZE lpsize) { return getPair(hdc, &DcState::windowExtent, lpsize); }
BOOL WINAPI SetViewportExtEx(HDC hdc, int x, int y, LPSIZE lpsz) {
    if (x == 0 || y == 0) return FALSE;
    return setPair(hdc, &DcState::viewportExtent, SIZE{x, y}, lpsz, true);
}
BOOL WINAPI GetViewportExtEx(HDC hdc, LPSIZE lpsize) { return getPair(hdc, &DcState::viewportExtent, lpsize); }
