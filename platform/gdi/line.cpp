// Lines: MoveToEx, LineTo, Polyline, PolylineTo, PolyPolyline.
#include <algorithm>
#include <cstdlib>
#include <vector>
#include "gdi/pen_stroke.h"

using namespace plat;
using namespace plat::gdi;

namespace {

// Strokes `figureCount` connected figures of `counts[f]` points each (logical, or
// device when `device` is set) under one resolution of the DC and its pen. Each
// figure's pattern starts again; the first continues the last line's when `continueStyle`.
bool strokeFigures(HDC hdc, const POINT* points, const DWORD* counts, DWORD figureCount, bool continueStyle,
                   bool device = false) {
    DrawScope scope(hdc);
    if (!scope) return false;
    DeviceContext& dc = scope.dc();
    if (!dc.state.penObject) return false;
    PenStroke stroke(dc, *dc.state.penObject);
    if (!stroke.visible()) return true;
    auto map = [&](const POINT& p) { return device ? p : dc.toDevice(p.x, p.y); };
    for (DWORD figure = 0; figure < figureCount; ++figure) {
        stroke.restartStyleAt(figure == 0 && continueStyle ? dc.styleStep : 0);
        POINT previous = map(points[0]);
        for (DWORD i = 1; i < counts[figure]; ++i) {
            POINT next = map(points[i]);
            stroke.line(previous, next);
            previous = next;
        }
        points += counts[figure];
    }
    dc.styleStep = stroke.styleStep();
    return true;
}

bool strokeFigure(HDC hdc, const POINT* points, size_t count, bool continueStyle, bool device = false) {
    const DWORD pointCount = static_cast<DWORD>(count);
    return strokeFigures(hdc, points, &pointCount, 1, continueStyle, device);
}

}  // namespace

BOOL WINAPI MoveToEx(HDC hdc, int x, int y, LPPOINT lppt) {
    DeviceContext* dc = findDC(hdc);
    if (!dc) return FALSE;
    if (lppt) *lppt = dc->state.position;
    dc->state.position = POINT{x, y};
    dc->styleStep = 0;
    return TRUE;
}

// A device line wholly outside the clip only moves the dash pattern along.
bool outsideClip(DeviceContext& dc, POINT a, POINT b) {
    if (dc.stale) dc.refresh();
    const Pen* pen = dc.state.penObject.get();
    if (!pen || !dc.surface) return false;
    long long pad = pen->width > 1 ? dc.deviceLengthX(pen->width) : 1;
    long long left = std::min(a.x, b.x) + (long long)dc.origin.x - pad, right = std::max(a.x, b.x) + (long long)dc.origin.x + pad;
    long long top = std::min(a.y, b.y) + (long long)dc.origin.y - pad, bottom = std::max(a.y, b.y) + (long long)dc.origin.y + pad;
    const RECT& c = dc.clipBounds;
    if (right < c.left || left >= c.right || bottom < c.top || top >= c.bottom) {
        dc.styleStep += static_cast<unsigned>(std::max(std::llabs((long long)b.x - a.x), std::llabs((long long)b.y - a.y)));
        return true;
    }
    return false;
}

BOOL WINAPI LineTo(HDC hdc, int x, int y) {
    DeviceContext* dc = findDC(hdc);
    if (!dc) return FALSE;
    POINT from = dc->state.position;
    dc->state.position = POINT{x, y};
    POINT points[2] = {dc->toDevice(from.x, from.y), dc->toDevice(x, y)};
    if (outsideClip(*dc, points[0], points[1])) return TRUE;
    return strokeFigure(hdc, points, 2, true, true);
}

BOOL WINAPI Polyline(HDC hdc, const POINT* apt, int cpt) {
    if (!apt || cpt < 2) return FALSE;
    return strokeFigure(hdc, apt, static_cast<size_t>(cpt), false);
}

// Each figure as a Polyline of its own (its pattern starts again), under one
// resolution of the DC and its pen.
BOOL WINAPI PolyPolyline(HDC hdc, const POINT* apt, const DWORD* asz, DWORD csz) {
    if (!apt || !asz) return FALSE;
    for (DWORD i = 0; i < csz; ++i)
        if (asz[i] < 2) return FALSE;
    return strokeFigures(hdc, apt, asz, csz, false);
}

BOOL WINAPI PolylineTo(HDC hdc, const POINT* apt, DWORD cpt) {
    DeviceContext* dc = findDC(hdc);
    if (!dc || !apt) return FALSE;
    if (cpt == 0) return TRUE;
    std::vector<POINT> points;
    points.reserve(cpt + 1);
    points.push_back(dc->state.position);
    points.insert(points.end(), apt, apt + cpt);
    bool ok = strokeFigure(hdc, points.data(), points.size(), true);
    dc->state.position = apt[cpt - 1];
    return ok;
}
