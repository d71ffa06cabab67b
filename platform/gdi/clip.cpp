// Regions (as sets of rectangles) and the clip region of a DC.
#include "gdi/raster.h"

using namespace plat;
using namespace plat::gdi;

namespace {

HRGN newRegion(RectList rects) {
    auto region = std::make_shared<Region>();
    region->rects = std::move(rects);
    return addObject<HRGN>(regionTable(), std::move(region));
}

RectList rectRegion(int left, int top, int right, int bottom) {
    RECT r = normalizedRect(left, top, right, bottom);
    if (rectEmpty(r)) return {};
    return RectList{r};
}

// The DC's clip region in device coordinates; without one, everything the DC can reach.
RectList currentClip(DeviceContext& dc) {
    if (dc.state.clip) return *dc.state.clip;
    return RectList{RECT{-0x8000000, -0x8000000, 0x8000000, 0x8000000}};
}

int setClip(DeviceContext& dc, std::optional<RectList> clip) {
    dc.state.clip = std::move(clip);
    dc.refresh();
    return regionComplexity(dc.clip);
}

RECT deviceRect(DeviceContext& dc, int left, int top, int right, int bottom) {
    return logicalToDeviceRect(dc, RECT{left, top, right, bottom});
}

}  // namespace

HRGN WINAPI CreateRectRgn(int x1, int y1, int x2, int y2) { return newRegion(rectRegion(x1, y1, x2, y2)); }

HRGN WINAPI CreateRectRgnIndirect(const RECT* lprect) {
    if (!lprect) return nullptr;
    return CreateRectRgn(lprect->left, lprect->top, lprect->right, lprect->bottom);
}

BOOL WINAPI SetRectRgn(HRGN hrgn, int left, int top, int right, int bottom) {
    auto region = findRegion(hrgn);
    if (!region) return FALSE;
    region->rects = rectRegion(left, top, right, bottom);
    return TRUE;
}

int WINAPI CombineRgn(HRGN hrgnDst, HRGN hrgnSrc1, HRGN hrgnSrc2, int mode) {
    auto dst = findRegion(hrgnDst);
    auto a = findRegion(hrgnSrc1);
    if (!dst || !a) return ERROR;
    if (mode == RGN_COPY) {
        dst->rects = a->rects;
        return regionComplexity(dst->rects);
    }
    auto b = findRegion(hrgnSrc2);
    if (!b) return ERROR;
    RectList result;
    switch (mode) {
    case RGN_AND: result = intersectLists(a->rects, b->rects); break;
    case RGN_OR: result = unionLists(a->rects, b->rects); break;
    case RGN_DIFF:
        result = a->rects;
        for (const RECT& r : b->rects) result = subtractRect(result, r);
        break;
    case RGN_XOR: {
        RectList left = a->rects, right = b->rects;
        for (const RECT& r : b->rects) left = subtractRect(left, r);
        for (const RECT& r : a->rects) right = subtractRect(right, r);
        result = unionLists(left, right);
        break;
    }
    default: return ERROR;
    }
    dst->rects = std::move(result);
    return regionComplexity(dst->rects);
}

int WINAPI OffsetRgn(HRGN hrgn, int x, int y) {
    auto region = findRegion(hrgn);
    if (!region) return ERROR;
    region->rects = offsetList(region->rects, x, y);
    return regionComplexity(region->rects);
}

int WINAPI GetRgnBox(HRGN hrgn, LPRECT lprc) {
    auto region = findRegion(hrgn);
    if (!region || !lprc) return ERROR;
    *lprc = boundsOf(region->rects);
    return regionComplexity(region->rects);
}

BOOL WINAPI PtInRegion(HRGN hrgn, int x, int y) {
    auto region = findRegion(hrgn);
    return region && listContains(region->rects, x, y);
}

BOOL WINAPI RectInRegion(HRGN hrgn, const RECT* lprect) {
    auto region = findRegion(hrgn);
    if (!region || !lprect) return FALSE;
    RECT r = normalizedRect(lprect->left, lprect->top, lprect->right, lprect->bottom);
    return !intersectList(region->rects, r).empty();
}

BOOL WINAPI EqualRgn(HRGN hrgn1, HRGN hrgn2) {
    auto a = findRegion(hrgn1), b = findRegion(hrgn2);
    if (!a || !b) return FALSE;
    RectList onlyA = a->rects, onlyB = b->rects;
    for (const RECT& r : b->rects) onlyA = subtractRect(onlyA, r);
    for (const RECT& r : a->rects) onlyB = subtractRect(onlyB, r);
    return onlyA.empty() && onlyB.empty();
}

int WINAPI SelectClipRgn(HDC hdc, HRGN hrgn) { return ExtSelectClipRgn(hdc, hrgn, RGN_COPY); }

int WINAPI ExtSelectClipRgn(HDC hdc, HRGN hrgn, int mode) {
    DeviceContext* dc = findDC(hdc);
    if (!dc) return ERROR;
    if (!hrgn) {
        if (mode != RGN_COPY) return ERROR;
        return setClip(*dc, std::nullopt);
    }
    auto region = findRegion(hrgn);
    if (!region) return ERROR;
    RectList current = currentClip(*dc);
    switch (mode) {
    case RGN_COPY: return setClip(*dc, region->rects);
    case RGN_AND: return setClip(*dc, intersectLists(current, region->rects));
    case RGN_OR: return setClip(*dc, unionLists(dc->state.clip ? current : RectList{}, region->rects));
    case RGN_DIFF:
        for (const RECT& r : region->rects) current = subtractRect(current, r);
        return setClip(*dc, current);
    default: return ERROR;
    }
}

int WINAPI IntersectClipRect(HDC hdc, int left, int top, int right, int bottom) {
    DeviceContext* dc = findDC(hdc);
    if (!dc) return ERROR;
    return setClip(*dc, intersectList(currentClip(*dc), deviceRect(*dc, left, top, right, bottom)));
}

int WINAPI ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom) {
    DeviceContext* dc = findDC(hdc);
    if (!dc) return ERROR;
    return setClip(*dc, subtractRect(currentClip(*dc), deviceRect(*dc, left, top, right, bottom)));
}

int WINAPI OffsetClipRgn(HDC hdc, int x, int y) {
    DeviceContext* dc = findDC(hdc);
    if (!dc) return ERROR;
    if (!dc->state.clip) {
        dc->refresh();
        return regionComplexity(dc->clip);
    }
    int dx = dc->deviceLengthX(x) * (x < 0 ? -1 : 1), dy = dc->deviceLengthY(y) * (y < 0 ? -1 : 1);
    return setClip(*dc, offsetList(*dc->state.clip, dx, dy));
}

int WINAPI GetClipBox(HDC hdc, LPRECT lprect) {
    DeviceContext* dc = findDC(hdc);
    if (!dc || !lprect) return ERROR;
    if (dc->stale) dc->refresh();
    RECT b = dc->clipBounds;
    POINT a = dc->toLogical(b.left - dc->origin.x, b.top - dc->origin.y);
    POINT c = dc->toLogical(b.right - dc->origin.x, b.bottom - dc->origin.y);
    *lprect = normalizedRect(a.x, a.y, c.x, c.y);
    return regionComplexity(dc->clip);
}

int WINAPI GetClipRgn(HDC hdc, HRGN hrgn) {
    DeviceContext* dc = findDC(hdc);
    auto region = findRegion(hrgn);
    if (!dc || !region) return -1;
    if (!dc->state.clip) return 0;
    region->rects = *dc->state.clip;
    return 1;
}

BOOL WINAPI PtVisible(HDC hdc, int x, int y) {
    DeviceContext* dc = findDC(hdc);
    if (!dc) return FALSE;
    if (dc->stale) dc->refresh();
    POINT p = dc->toDevice(x, y);
    return listContains(dc->clip, p.x + dc->origin.x, p.y + dc->origin.y);
}

BOOL WINAPI RectVisible(HDC hdc, const RECT* lprect) {
    DeviceContext* dc = findDC(hdc);
    if (!dc || !lprect) return FALSE;
    if (dc->stale) dc->refresh();
    RECT r = toSurface(*dc, logicalToDeviceRect(*dc, *lprect));
    return !intersectList(dc->clip, r).empty();
}
