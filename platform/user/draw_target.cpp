// Where a window's pixels live: its top-level window's surface, clipped to what shows.
#include "user/draw_target.h"

#include "user/window_state.h"

namespace plat::user {

namespace {

// Rectangle of `w` (window or client) in its top-level window's surface coordinates.
RECT surfaceRect(const Window* w, const Window* top, bool clientArea) {
    POINT origin = clientArea ? clientOrigin(w) : windowOrigin(w);
    POINT topOrigin = windowOrigin(top);
    LONG width = clientArea ? w->client.right - w->client.left : w->rect.right - w->rect.left;
    LONG height = clientArea ? w->client.bottom - w->client.top : w->rect.bottom - w->rect.top;
    LONG x = origin.x - topOrigin.x, y = origin.y - topOrigin.y;
    return RECT{x, y, x + width, y + height};
}

// Removes the visible siblings stacked above `w` from the region.
void clipSiblingsAbove(const Window* w, const Window* top, RectRegion& region) {
    const Window* parent = findWindow(w->parent);
    if (!parent) return;
    for (HWND s : parent->children) {
        if (s == w->hwnd) break;
        const Window* sibling = findWindow(s);
        if (sibling && (sibling->style & WS_VISIBLE)) region.subtract(surfaceRect(sibling, top, false));
    }
}

}  // namespace

bool windowDrawTarget(HWND hwnd, bool clientArea, DrawTarget* out) {
    Window* w = findWindow(hwnd);
    if (!w || !out || w == desktop()) return false;
    Window* top = topLevelOf(w);
    if (!top || !top->surface) return false;
    out->surface = top->surface.get();
    RECT area = surfaceRect(w, top, clientArea);
    out->origin = POINT{area.left, area.top};
    out->visible.clear();
    if (!reallyVisible(w)) return true;

    RectRegion region(rectIntersect(area, RECT{0, 0, top->surface->width, top->surface->height}));
    if (w->style & WS_CLIPCHILDREN)
        for (HWND c : w->children) {
            const Window* child = findWindow(c);
            if (child && (child->style & WS_VISIBLE)) region.subtract(surfaceRect(child, top, false));
        }
    for (const Window* a = w; a && a != top; a = findWindow(a->parent)) {
        const Window* parent = findWindow(a->parent);
        if (a->style & WS_CLIPSIBLINGS) clipSiblingsAbove(a, top, region);
        if (parent && parent != top) region.intersect(surfaceRect(parent, top, true));
        if (parent == top) region.intersect(surfaceRect(top, top, true));
    }
    out->visible = region.rects();
    return true;
}

}  // namespace plat::user
