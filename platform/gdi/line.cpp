// Lines: MoveToEx, LineTo, Polyline, PolylineTo.
#include <vector>
#include "gdi/pen_stroke.h"

using namespace plat;
using namespace plat::gdi;

namespace {

// Strokes the logical points as one connected figure with the DC's pen.
bool strokeFigure(HDC hdc, const POINT* points, size_t count, bool continueStyle) {
    DrawScope scope(hdc);
    if (!scope) return false;
    DeviceContext& dc = scope.dc();
    if (!dc.state.penObject) return false;
    PenStroke stroke(dc, *dc.state.penObject);
    if (!stroke.visible()) return true;
    if (continueStyle) stroke.restartStyleAt(dc.styleStep);
    POINT previous = dc.toDevice(points[0].x, points[0].y);
    for (size_t i = 1; i < count; ++i) {
        POINT next = dc.toDevice(points[i].x, points[i].y);
        stroke.line(previous, next);
        previous = next;
    }
    dc.styleStep = stroke.styleStep();
    return true;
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

BOOL WINAPI LineTo(HDC hdc, int x, int y) {
    DeviceContext* dc = findDC(hdc);
    if (!dc) return FALSE;
    POINT points[2] = {dc->state.position, POINT{x, y}};
    bool ok = strokeFigure(hdc, points, 2, true);
    dc->state.position = points[1];
    return ok;
}

BOOL WINAPI Polyline(HDC hdc, const POINT* apt, int cpt) {
    if (!apt || cpt < 2) return FALSE;
    return strokeFigure(hdc, apt, static_cast<size_t>(cpt), false);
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
