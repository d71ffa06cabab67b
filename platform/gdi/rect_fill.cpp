// USER's rectangle painting: FillRect, FrameRect, InvertRect, DrawFocusRect, DrawEdge.
#include "gdi/color.h"
#include "gdi/raster.h"
#include "winuser_gdi.h"

using namespace plat;
using namespace plat::gdi;

namespace {

// FillRect and FrameRect also take a system colour index plus one as the brush.
std::shared_ptr<Brush> brushFromHandle(HBRUSH hbr) {
    uintptr_t raw = reinterpret_cast<uintptr_t>(hbr);
    if (raw >= 1 && raw <= COLOR_MENUBAR + 1) return findBrush(GetSysColorBrush(static_cast<int>(raw - 1)));
    return findBrush(hbr);
}

void fillDeviceRect(DeviceContext& dc, const RECT& device, const Paint& paint, int rop2) {
    fillSurfaceRect(dc, toSurface(dc, device), paint, rop2);
}

// The one-pixel border inside a surface rectangle, each pixel painted once.
void fillBorder(DeviceContext& dc, const RECT& r, const Paint& paint, int rop2) {
    if (rectEmpty(r)) return;
    fillSurfaceRect(dc, RECT{r.left, r.top, r.right, r.top + 1}, paint, rop2);
    if (r.bottom - 1 > r.top) fillSurfaceRect(dc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, paint, rop2);
    fillSurfaceRect(dc, RECT{r.left, r.top + 1, r.left + 1, r.bottom - 1}, paint, rop2);
    if (r.right - 1 > r.left) fillSurfaceRect(dc, RECT{r.right - 1, r.top + 1, r.right, r.bottom - 1}, paint, rop2);
}

// FillRect's and FrameRect's common part: the brush (or colour index) and the DC
// checked, the rectangle in device units; 1 when painted.
template <class Draw>
int paintWithBrush(HDC hDC, const RECT* lprc, HBRUSH hbr, Draw draw) {
    if (!lprc) return 0;
    auto brush = brushFromHandle(hbr);
    if (!brush) return 0;
    DrawScope scope(hDC);
    if (!scope) return 0;
    DeviceContext& dc = scope.dc();
    draw(dc, logicalToDeviceRect(dc, *lprc), brushPaint(dc, brush.get()));
    return 1;
}

}  // namespace

int WINAPI FillRect(HDC hDC, const RECT* lprc, HBRUSH hbr) {
    return paintWithBrush(hDC, lprc, hbr, [](DeviceContext& dc, const RECT& device, const Paint& paint) {
        fillDeviceRect(dc, device, paint, R2_COPYPEN);
    });
}

int WINAPI FrameRect(HDC hDC, const RECT* lprc, HBRUSH hbr) {
    return paintWithBrush(hDC, lprc, hbr, [](DeviceContext& dc, const RECT& device, const Paint& paint) {
        fillBorder(dc, toSurface(dc, device), paint, R2_COPYPEN);
    });
}

BOOL WINAPI InvertRect(HDC hDC, const RECT* lprc) {
    if (!lprc) return FALSE;
    DrawScope scope(hDC);
    if (!scope) return FALSE;
    DeviceContext& dc = scope.dc();
    fillDeviceRect(dc, logicalToDeviceRect(dc, *lprc), solidPaint(0), R2_NOT);
    return TRUE;
}

BOOL WINAPI DrawFocusRect(HDC hDC, const RECT* lprc) {
    if (!lprc) return FALSE;
    DrawScope scope(hDC);
    if (!scope) return FALSE;
    DeviceContext& dc = scope.dc();
    RECT r = toSurface(dc, logicalToDeviceRect(dc, *lprc));
    if (rectEmpty(r)) return TRUE;
    // Every other pixel of the outline inverted, so a second call takes it away.
    Paint dots;
    dots.kind = Paint::Pattern;
    dots.tileWidth = dots.tileHeight = 2;
    dots.tile = {kPixelMask, 0, 0, kPixelMask};
    dots.skip = {0, 1, 1, 0};
    dots.originX = r.left;
    dots.originY = r.top;
    fillBorder(dc, r, dots, R2_XORPEN);
    return TRUE;
}

BOOL WINAPI DrawEdge(HDC hdc, LPRECT qrc, UINT edge, UINT grfFlags) {
    if (!qrc) return FALSE;
    DrawScope scope(hdc);
    if (!scope) return FALSE;
    DeviceContext& dc = scope.dc();
    RECT r = logicalToDeviceRect(dc, *qrc);
    // Outer ring first, then inner; each ring: top-left colour and bottom-right colour.
    struct Ring {
        UINT raised, sunken;
        int raisedTopLeft, raisedBottomRight, sunkenTopLeft, sunkenBottomRight;
    };
    const Ring rings[2] = {
        {BDR_RAISEDOUTER, BDR_SUNKENOUTER, COLOR_3DLIGHT, COLOR_3DDKSHADOW, COLOR_3DSHADOW, COLOR_3DHIGHLIGHT},
        {BDR_RAISEDINNER, BDR_SUNKENINNER, COLOR_3DHIGHLIGHT, COLOR_3DSHADOW, COLOR_3DDKSHADOW, COLOR_3DLIGHT},
    };
    for (const Ring& ring : rings) {
        if (!(edge & (ring.raised | ring.sunken)) || rectEmpty(r)) continue;
        bool raised = (edge & ring.raised) != 0;
        uint32_t tl = toPixel(GetSysColor(raised ? ring.raisedTopLeft : ring.sunkenTopLeft));
        uint32_t br = toPixel(GetSysColor(raised ? ring.raisedBottomRight : ring.sunkenBottomRight));
        if (grfFlags & BF_MONO) tl = br = toPixel(GetSysColor(COLOR_WINDOWFRAME));
        else if (grfFlags & BF_FLAT) tl = br = toPixel(GetSysColor(COLOR_3DSHADOW));
        if (grfFlags & BF_TOP) fillDeviceRect(dc, RECT{r.left, r.top, r.right, r.top + 1}, solidPaint(tl), R2_COPYPEN);
        if (grfFlags & BF_LEFT) fillDeviceRect(dc, RECT{r.left, r.top, r.left + 1, r.bottom}, solidPaint(tl), R2_COPYPEN);
        if (grfFlags & BF_BOTTOM)
            fillDeviceRect(dc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, solidPaint(br), R2_COPYPEN);
        if (grfFlags & BF_RIGHT)
            fillDeviceRect(dc, RECT{r.right - 1, r.top, r.right, r.bottom}, solidPaint(br), R2_COPYPEN);
        if (grfFlags & BF_LEFT) ++r.left;
        if (grfFlags & BF_TOP) ++r.top;
        if (grfFlags & BF_RIGHT) --r.right;
        if (grfFlags & BF_BOTTOM) --r.bottom;
    }
    if (grfFlags & BF_MIDDLE) fillDeviceRect(dc, r, solidPaint(toPixel(GetSysColor(COLOR_3DFACE))), R2_COPYPEN);
    if (grfFlags & BF_ADJUST) {
        POINT a = dc.toLogical(r.left, r.top), b = dc.toLogical(r.right, r.bottom);
        *qrc = RECT{a.x, a.y, b.x, b.y};
    }
    return TRUE;
}
