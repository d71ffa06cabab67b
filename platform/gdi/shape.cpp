// Filled shapes: Rectangle, Ellipse, Polygon, PatBlt, FillRgn, PaintRgn.
#include <algorithm>
#include <cmath>
#include <vector>
#include "gdi/color.h"
#include "gdi/pen_stroke.h"

using namespace plat;
using namespace plat::gdi;

namespace {

struct Span {
    int left = 1, right = 0;  // inclusive; empty when left > right
    bool empty() const { return left > right; }
};

// Rows of the ellipse inscribed in [r.left, r.right) x [r.top, r.bottom), in device coordinates.
std::vector<Span> ellipseSpans(const RECT& r) {
    int h = r.bottom - r.top;
    std::vector<Span> spans(static_cast<size_t>(h));
    double cx = (r.left + r.right - 1) / 2.0, cy = (r.top + r.bottom - 1) / 2.0;
    double a = (r.right - r.left) / 2.0, b = h / 2.0;
    for (int i = 0; i < h; ++i) {
        double t = (r.top + i - cy) / b;
        double q = 1.0 - t * t;
        if (q < 0) continue;
        double half = a * std::sqrt(q);
        spans[i].left = static_cast<int>(std::ceil(cx - half - 1e-9));
        spans[i].right = static_cast<int>(std::floor(cx + half + 1e-9));
    }
    return spans;
}

void fillDeviceSpan(DeviceContext& dc, int y, int x0, int x1Inclusive, const Paint& paint, int rop2) {
    if (x0 > x1Inclusive) return;
    fillSurfaceSpan(dc, y + dc.origin.y, x0 + dc.origin.x, x1Inclusive + 1 + dc.origin.x, paint, rop2);
}

bool strokeClosed(DeviceContext& dc, const std::vector<POINT>& devicePoints) {
    if (!dc.state.penObject) return false;
    PenStroke stroke(dc, *dc.state.penObject);
    for (size_t i = 0; i < devicePoints.size(); ++i)
        stroke.line(devicePoints[i], devicePoints[(i + 1) % devicePoints.size()]);
    return true;
}

bool penIsNull(const DeviceContext& dc) {
    return !dc.state.penObject || (dc.state.penObject->style & PS_STYLE_MASK) == PS_NULL;
}

}  // namespace

BOOL WINAPI Rectangle(HDC hdc, int left, int top, int right, int bottom) {
    DrawScope scope(hdc);
    if (!scope) return FALSE;
    DeviceContext& dc = scope.dc();
    RECT r = logicalToDeviceRect(dc, RECT{left, top, right, bottom});
    if (r.right - r.left < 1 || r.bottom - r.top < 1) return TRUE;
    Paint brush = brushPaint(dc, dc.state.brushObject.get());
    int rop2 = dc.state.rop2;
    if (penIsNull(dc)) {
        // Without a pen the figure is one pixel narrower and shorter.
        fillSurfaceRect(dc, toSurface(dc, RECT{r.left, r.top, r.right - 1, r.bottom - 1}), brush, rop2);
        return TRUE;
    }
    const Pen& pen = *dc.state.penObject;
    if ((pen.style & PS_STYLE_MASK) == PS_INSIDEFRAME) {
        // The wide pen's outer edge lies on the bounding rectangle; a rectangle narrower
        // than the pen is all pen.
        int inset = (pen.width == 0 ? 1 : std::max(1, dc.deviceLengthX(pen.width))) / 2;
        if (r.right - r.left <= 2 * inset || r.bottom - r.top <= 2 * inset) {
            fillSurfaceRect(dc, toSurface(dc, r), solidPaint(deviceColor(dc, penPixel(dc, pen))), rop2);
            return TRUE;
        }
        r = RECT{r.left + inset, r.top + inset, r.right - inset, r.bottom - inset};
    }
    fillSurfaceRect(dc, toSurface(dc, RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}), brush, rop2);
    strokeClosed(dc, {POINT{r.left, r.top}, POINT{r.right - 1, r.top}, POINT{r.right - 1, r.bottom - 1},
                      POINT{r.left, r.bottom - 1}});
    return TRUE;
}

BOOL WINAPI Ellipse(HDC hdc, int left, int top, int right, int bottom) {
    DrawScope scope(hdc);
    if (!scope) return FALSE;
    DeviceContext& dc = scope.dc();
    RECT r = logicalToDeviceRect(dc, RECT{left, top, right, bottom});
    if (rectEmpty(r)) return TRUE;
    if ((long long)(r.bottom - r.top) * (r.right - r.left) > (1ll << 26)) return FALSE;
    std::vector<Span> outer = ellipseSpans(r);
    int rows = static_cast<int>(outer.size());
    Paint brush = brushPaint(dc, dc.state.brushObject.get());
    int rop2 = dc.state.rop2;
    if (penIsNull(dc)) {
        for (int i = 0; i < rows; ++i) fillDeviceSpan(dc, r.top + i, outer[i].left, outer[i].right, brush, rop2);
        return TRUE;
    }
    const Pen& pen = *dc.state.penObject;
    int width = pen.width == 0 ? 1 : std::max(1, dc.deviceLengthX(pen.width));
    std::vector<Span> inner(outer.size());
    if (width == 1) {
        // Interior: pixels whose four neighbours are all in the ellipse.
        for (int i = 0; i < rows; ++i) {
            if (outer[i].empty() || i == 0 || i == rows - 1) continue;
            inner[i].left = std::max({outer[i].left + 1, outer[i - 1].left, outer[i + 1].left});
            inner[i].right = std::min({outer[i].right - 1, outer[i - 1].right, outer[i + 1].right});
        }
    } else {
        RECT in{r.left + width, r.top + width, r.right - width, r.bottom - width};
        if (!rectEmpty(in)) {
            std::vector<Span> small = ellipseSpans(in);
            for (size_t i = 0; i < small.size(); ++i) inner[i + width] = small[i];
        }
    }
    Paint ink = solidPaint(deviceColor(dc, penPixel(dc, pen)));
    for (int i = 0; i < rows; ++i) {
        const Span& o = outer[i];
        if (o.empty()) continue;
        int y = r.top + i;
        const Span& in = inner[i];
        if (in.empty()) {
            fillDeviceSpan(dc, y, o.left, o.right, ink, rop2);
            continue;
        }
        fillDeviceSpan(dc, y, in.left, in.right, brush, rop2);
        fillDeviceSpan(dc, y, o.left, in.left - 1, ink, rop2);
        fillDeviceSpan(dc, y, in.right + 1, o.right, ink, rop2);
    }
    return TRUE;
}

BOOL WINAPI Polygon(HDC hdc, const POINT* apt, int cpt) {
    if (!apt || cpt < 2) return FALSE;
    DrawScope scope(hdc);
    if (!scope) return FALSE;
    DeviceContext& dc = scope.dc();
    std::vector<POINT> pts(static_cast<size_t>(cpt));
    for (int i = 0; i < cpt; ++i) pts[i] = dc.toDevice(apt[i].x, apt[i].y);
    Paint brush = brushPaint(dc, dc.state.brushObject.get());
    if (brush.kind != Paint::None) {
        // Alternate filling, sampled at pixel centres.
        int top = pts[0].y, bottom = pts[0].y;
        for (const POINT& p : pts) {
            top = std::min<int>(top, p.y);
            bottom = std::max<int>(bottom, p.y);
        }
        top = std::max<int>(top, dc.clipBounds.top - dc.origin.y);
        bottom = std::min<int>(bottom, dc.clipBounds.bottom - dc.origin.y);
        std::vector<double> xs;
        for (int y = top; y < bottom; ++y) {
            double sy = y + 0.5;
            xs.clear();
            for (size_t i = 0; i < pts.size(); ++i) {
                const POINT& a = pts[i];
                const POINT& b = pts[(i + 1) % pts.size()];
                if ((a.y <= sy) == (b.y <= sy)) continue;
                xs.push_back(a.x + (sy - a.y) * (double)(b.x - a.x) / (double)(b.y - a.y));
            }
            std::sort(xs.begin(), xs.end());
            for (size_t k = 0; k + 1 < xs.size(); k += 2) {
                int x0 = static_cast<int>(std::ceil(xs[k] - 0.5));
                int x1 = static_cast<int>(std::ceil(xs[k + 1] - 0.5)) - 1;
                fillDeviceSpan(dc, y, x0, x1, brush, dc.state.rop2);
            }
        }
    }
    if (!penIsNull(dc)) strokeClosed(dc, pts);
    return TRUE;
}

BOOL WINAPI PatBlt(HDC hdc, int x, int y, int w, int h, DWORD rop) {
    unsigned code = rop3Code(rop);
    if (rop3UsesSource(code)) return FALSE;
    DrawScope scope(hdc);
    if (!scope) return FALSE;
    DeviceContext& dc = scope.dc();
    RECT r = logicalToDeviceRect(dc, RECT{x, y, x + w, y + h});
    Paint paint = rop3UsesPattern(code) ? brushPaint(dc, dc.state.brushObject.get()) : solidPaint(0);
    if (paint.kind == Paint::None) return TRUE;
    fillSurfaceRect(dc, toSurface(dc, r), paint, rop2FromRop3(code));
    return TRUE;
}

BOOL WINAPI FillRgn(HDC hdc, HRGN hrgn, HBRUSH hbr) {
    auto region = findRegion(hrgn);
    auto brush = findBrush(hbr);
    if (!region || !brush) return FALSE;
    DrawScope scope(hdc);
    if (!scope) return FALSE;
    DeviceContext& dc = scope.dc();
    Paint paint = brushPaint(dc, brush.get());
    for (const RECT& r : region->rects) fillSurfaceRect(dc, toSurface(dc, logicalToDeviceRect(dc, r)), paint, R2_COPYPEN);
    return TRUE;
}

BOOL WINAPI PaintRgn(HDC hdc, HRGN hrgn) {
    DeviceContext* dc = findDC(hdc);
    if (!dc) return FALSE;
    return FillRgn(hdc, hrgn, handleFromValue<HBRUSH>(dc->state.brush));
}
