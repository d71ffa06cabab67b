// Single pixels: SetPixel, SetPixelV, GetPixel.
#include "gdi/color.h"
#include "gdi/raster.h"

using namespace plat;
using namespace plat::gdi;

namespace {
bool surfacePoint(DeviceContext& dc, int x, int y, POINT* out) {
    POINT d = dc.toDevice(x, y);
    POINT s{d.x + dc.origin.x, d.y + dc.origin.y};
    if (!listContains(dc.clip, s.x, s.y)) return false;
    *out = s;
    return true;
}
}  // namespace

COLORREF WINAPI SetPixel(HDC hdc, int x, int y, COLORREF color) {
    DrawScope scope(hdc);
    if (!scope) return CLR_INVALID;
    POINT p;
    if (!surfacePoint(scope.dc(), x, y, &p)) return CLR_INVALID;
    uint32_t pixel = toPixel(color);
    if (scope.dc().isMemory() && scope.dc().state.bitmapObject->bitsPixel == 1)
        pixel = (color & 0xFFFFFF) == 0 ? 0 : kPixelMask;
    scope.surface().row(p.y)[p.x] = pixel;
    return toColorRef(pixel);
}

BOOL WINAPI SetPixelV(HDC hdc, int x, int y, COLORREF color) { return SetPixel(hdc, x, y, color) != CLR_INVALID; }

COLORREF WINAPI GetPixel(HDC hdc, int x, int y) {
    DrawScope scope(hdc);
    if (!scope) return CLR_INVALID;
    POINT p;
    if (!surfacePoint(scope.dc(), x, y, &p)) return CLR_INVALID;
    return toColorRef(scope.surface().row(p.y)[p.x] & kPixelMask);
}
