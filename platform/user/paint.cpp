// Update regions and the paint cycle: InvalidateRect, BeginPaint, WM_PAINT.
#include "backend/backend.h"
#include "gdi/window_dc.h"
#include "user/draw_target.h"
#include "user/window_state.h"

namespace plat::user {

namespace {

RECT clientBox(const Window* w) { return RECT{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top}; }

bool hasFrame(const Window* w) {
    return w->client.left != w->rect.left || w->client.top != w->rect.top || w->client.right != w->rect.right ||
           w->client.bottom != w->rect.bottom;
}

bool matchesFilter(const Window* w, HWND filter) { return !filter || w->hwnd == filter || IsChild(filter, w->hwnd); }

// Sends WM_NCPAINT when the frame needs drawing.
void paintFrameIfDirty(Window* w) {
    if (!w->frameDirty) return;
    w->frameDirty = false;
    send(w->hwnd, WM_NCPAINT, 1, 0);
}

Window* findPaintable(Window* w, HWND filter) {
    if (!(w->style & WS_VISIBLE)) return nullptr;
    if (matchesFilter(w, filter)) {
        HWND hwnd = w->hwnd;
        paintFrameIfDirty(w);
        if (!(w = findWindow(hwnd))) return nullptr;
        if (!w->update.empty() || w->internalPaint) return w;
    }
    std::vector<HWND> children = w->children;
    for (HWND c : children) {
        Window* child = findWindow(c);
        if (!child) continue;
        if (Window* found = findPaintable(child, filter)) return found;
    }
    return nullptr;
}

void eraseNow(Window* w) {
    if (!w->erasePending) return;
    w->erasePending = false;
    RECT clip = w->update.bounds();
    HDC dc = gdi::createWindowDC(w->hwnd, true, &clip);
    if (!dc) return;
    send(w->hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    ReleaseDC(w->hwnd, dc);
}

void updateTree(HWND hwnd) {
    Window* w = findWindow(hwnd);
    if (!w || !reallyVisible(w)) return;
    paintFrameIfDirty(w);
    if (!(w = findWindow(hwnd))) return;
    if (!w->update.empty() || w->internalPaint) {
        send(hwnd, WM_PAINT, 0, 0);
        if (!(w = findWindow(hwnd))) return;
    }
    std::vector<HWND> children = w->children;
    for (HWND c : children) updateTree(c);
}

std::vector<HWND>& dirtyTops() {
    static std::vector<HWND> tops;
    return tops;
}

}  // namespace

void invalidate(Window* w, const RECT* rect, bool erase, bool children) {
    RECT box = clientBox(w);
    RECT r = rect ? rectIntersect(*rect, box) : box;
    if (!rectEmpty(r)) {
        w->update.add(r);
        if (erase) w->erasePending = true;
    }
    if (!children) return;
    // `r` in the parent's client coordinates, for comparing with the children's rectangles.
    RECT inParent = rect ? rectOffset(r, 0, 0) : box;
    for (HWND c : w->children) {
        Window* child = findWindow(c);
        if (!child || !(child->style & WS_VISIBLE)) continue;
        RECT part = rectIntersect(inParent, child->rect);
        if (rectEmpty(part)) continue;
        RECT clientPart = rectIntersect(part, child->client);
        if (clientPart.left != part.left || clientPart.top != part.top || clientPart.right != part.right ||
            clientPart.bottom != part.bottom)
            child->frameDirty = child->frameDirty || hasFrame(child);
        RECT childLocal = rectOffset(part, -child->client.left, -child->client.top);
        invalidate(child, &childLocal, erase, true);
    }
}

void eraseShownTree(HWND hwnd) {
    Window* w = findWindow(hwnd);
    if (!w || !reallyVisible(w)) return;
    paintFrameIfDirty(w);
    if (!(w = findWindow(hwnd))) return;
    eraseNow(w);
    if (!(w = findWindow(hwnd))) return;
    std::vector<HWND> children = w->children;
    for (HWND c : children) eraseShownTree(c);
    surfaceChanged(hwnd);
}

void invalidateFrame(Window* w) {
    if (hasFrame(w)) w->frameDirty = true;
}

void exposeParentArea(Window* parent, const RECT& area) {
    if (!parent || parent == desktop()) return;
    invalidate(parent, &area, true, true);
}

Window* nextWindowToPaint(HWND filter) {
    std::vector<HWND> tops = desktop()->children;
    for (HWND h : tops) {
        Window* w = findWindow(h);
        if (!w) continue;
        if (Window* found = findPaintable(w, filter)) return found;
    }
    return nullptr;
}

void markDirty(Window* top, const RECT& rect) {
    if (!top || !top->surface) return;
    RECT bounds{0, 0, top->surface->width, top->surface->height};
    RECT r = rectIntersect(rect, bounds);
    if (rectEmpty(r)) return;
    if (rectEmpty(top->dirty)) {
        top->dirty = r;
        dirtyTops().push_back(top->hwnd);
    } else {
        top->dirty.left = std::min(top->dirty.left, r.left);
        top->dirty.top = std::min(top->dirty.top, r.top);
        top->dirty.right = std::max(top->dirty.right, r.right);
        top->dirty.bottom = std::max(top->dirty.bottom, r.bottom);
    }
}

void presentDirtySurfaces() {
    std::vector<HWND> tops;
    tops.swap(dirtyTops());
    for (HWND h : tops) {
        Window* w = findWindow(h);
        if (!w || !w->surface || rectEmpty(w->dirty)) continue;
        RECT dirty = w->dirty;
        w->dirty = RECT{0, 0, 0, 0};
        if (w->native && (w->style & WS_VISIBLE)) backend::current().present(w->native, *w->surface, dirty);
    }
}

void surfaceChanged(HWND hwnd) {
    Window* top = topLevelOf(findWindow(hwnd));
    if (top && top->surface) markDirty(top, RECT{0, 0, top->surface->width, top->surface->height});
}

}  // namespace plat::user

using namespace plat;
using namespace plat::user;

BOOL WINAPI InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
    if (!hwnd) {
        for (HWND h : desktop()->children) {
            Window* w = findWindow(h);
            invalidateFrame(w);
            invalidate(w, nullptr, erase != FALSE, true);
        }
        return TRUE;
    }
    Window* w = findWindow(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    invalidate(w, rect, erase != FALSE, !(w->style & WS_CLIPCHILDREN));
    return TRUE;
}

BOOL WINAPI ValidateRect(HWND hwnd, const RECT* rect) {
    Window* w = findWindow(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (rect)
        w->update.subtract(*rect);
    else
        w->update.clear();
    if (w->update.empty()) {
        w->erasePending = false;
        w->internalPaint = false;
    }
    return TRUE;
}

BOOL WINAPI GetUpdateRect(HWND hwnd, LPRECT rect, BOOL erase) {
    Window* w = findWindow(hwnd);
    if (!w) return FALSE;
    if (w->update.empty()) {
        if (rect) *rect = RECT{0, 0, 0, 0};
        return FALSE;
    }
    if (rect) *rect = w->update.bounds();
    if (erase) eraseNow(w);
    return TRUE;
}

BOOL WINAPI UpdateWindow(HWND hwnd) {
    if (!findWindow(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    updateTree(hwnd);
    return TRUE;
}

BOOL WINAPI RedrawWindow(HWND hwnd, const RECT* update, HRGN, UINT flags) {
    Window* w = hwnd ? findWindow(hwnd) : desktop();
    if (!w) return FALSE;
    bool children = (flags & RDW_ALLCHILDREN) || (!(flags & RDW_NOCHILDREN) && !(w->style & WS_CLIPCHILDREN));
    if (flags & RDW_INVALIDATE) {
        if (w == desktop()) {
            InvalidateRect(nullptr, nullptr, (flags & RDW_ERASE) != 0);
        } else {
            invalidate(w, update, (flags & RDW_ERASE) != 0, children);
            if (flags & RDW_FRAME) invalidateFrame(w);
        }
    }
    if (flags & RDW_INTERNALPAINT) w->internalPaint = true;
    if (flags & RDW_VALIDATE) {
        if (update)
            w->update.subtract(*update);
        else
            w->update.clear();
        if (flags & RDW_NOERASE) w->erasePending = false;
        if (flags & RDW_NOFRAME) w->frameDirty = false;
        if (flags & RDW_NOINTERNALPAINT) w->internalPaint = false;
    }
    if (flags & RDW_UPDATENOW) {
        if (w == desktop()) {
            std::vector<HWND> tops = w->children;
            for (HWND h : tops) updateTree(h);
        } else {
            updateTree(w->hwnd);
        }
    } else if (flags & RDW_ERASENOW) {
        paintFrameIfDirty(w);
        if ((w = findWindow(hwnd))) eraseNow(w);
    }
    return TRUE;
}

HDC WINAPI BeginPaint(HWND hwnd, LPPAINTSTRUCT paint) {
    Window* w = findWindow(hwnd);
    if (!w || !paint) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    paintFrameIfDirty(w);
    if (!(w = findWindow(hwnd))) return nullptr;
    // What was invalidated before the window shrank lies partly outside it now.
    RECT clip = rectIntersect(w->update.bounds(), clientBox(w));
    if (rectEmpty(clip)) clip = RECT{0, 0, 0, 0};
    bool erase = w->erasePending;
    w->update.clear();
    w->erasePending = false;
    w->internalPaint = false;
    // A paint with nothing invalid gets an empty clip: it draws nothing.
    HDC dc = gdi::createWindowDC(hwnd, true, &clip);
    *paint = PAINTSTRUCT{};
    paint->hdc = dc;
    paint->rcPaint = clip;
    if (erase && dc) paint->fErase = send(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) ? FALSE : TRUE;
    return dc;
}

BOOL WINAPI EndPaint(HWND hwnd, const PAINTSTRUCT* paint) {
    if (!paint) return FALSE;
    if (paint->hdc) ReleaseDC(hwnd, paint->hdc);
    surfaceChanged(hwnd);
    return TRUE;
}

BOOL WINAPI LockWindowUpdate(HWND) { return TRUE; }
