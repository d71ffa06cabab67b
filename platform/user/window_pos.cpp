// Window placement: size, position, z-order, showing, and coordinate mapping.
#include <algorithm>

#include "backend/backend.h"
#include "user/focus.h"
#include "user/hooks.h"
#include "user/window_state.h"

namespace plat::user {

namespace {

// Window-position flags for WM_WINDOWPOSCHANGED telling that the client area did not move or size.
constexpr UINT kNoClientSize = 0x0800;
constexpr UINT kNoClientMove = 0x1000;

// Returns 0 unless the window has a menu, is top-level and lacks WS_CHILD. When the host has
// installed a menuBarHeight hook, the hook measures the bar for the window's current width;
// otherwise the one-line SM_CYMENU metric is used.
int menuBarHeight(const Window* w) {
    if (!w->menu || !isTopLevel(w) || (w->style & WS_CHILD)) return 0;
    if (hooks().menuBarHeight) return hooks().menuBarHeight(w->hwnd, w->menu, w->rect.right - w->rect.left);
    return GetSystemMetrics(SM_CYMENU);
}

// `children` is kept topmost first. The window is taken out of its parent's list and put back in,
// so it never appears twice. HWND_TOP, HWND_TOPMOST and HWND_NOTOPMOST first set or clear
// WS_EX_TOPMOST, then insert near the front. HWND_BOTTOM appends. Any other handle places the
// window just after that sibling. A window with no parent record is left where it is.
void moveInZOrder(Window* w, HWND insertAfter) {
    Window* parent = findWindow(w->parent);
    if (!parent) return;
    auto& siblings = parent->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), w->hwnd), siblings.end());
    if (insertAfter == HWND_TOP || insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST) {
        if (insertAfter == HWND_TOPMOST) w->exStyle |= WS_EX_TOPMOST;
        if (insertAfter == HWND_NOTOPMOST) w->exStyle &= ~WS_EX_TOPMOST;
        // A topmost window goes first. A non-topmost window starts here but steps past the leading
        // run of topmost siblings.
        auto pos = siblings.begin();
        // Windows that are not topmost stay below the topmost ones.
        if (!(w->exStyle & WS_EX_TOPMOST))
            while (pos != siblings.end() && findWindow(*pos) && (findWindow(*pos)->exStyle & WS_EX_TOPMOST)) ++pos;
        siblings.insert(pos, w->hwnd);
        return;
    }
    if (insertAfter == HWND_BOTTOM) {
        siblings.push_back(w->hwnd);
        return;
    }
    // The window itself was already removed, so it cannot be found as its own anchor. A handle
    // that is not a sibling puts the window at the very front, without the topmost check.
    auto it = std::find(siblings.begin(), siblings.end(), insertAfter);
    if (it == siblings.end())
        siblings.insert(siblings.begin(), w->hwnd);
    else
        siblings.insert(it + 1, w->hwnd);
}

LONG width(const RECT& r) { return r.right - r.left; }
LONG height(const RECT& r) { return r.bottom - r.top; }

// After a size change: the whole client area when the class asks for it (CS_HREDRAW for a
// new width, CS_VREDRAW for a new height), else only what the window gained; a window that
// shrinks keeps its pixels.
void invalidateResizedClient(Window* w, const RECT& oldClient) {
    // A window without a class counts as having no class style, so only the gained strips are
    // invalidated.
    UINT classStyle = w->cls ? w->cls->style : 0;
    bool newWidth = width(w->client) != width(oldClient), newHeight = height(w->client) != height(oldClient);
    if (((classStyle & CS_HREDRAW) && newWidth) || ((classStyle & CS_VREDRAW) && newHeight)) {
        invalidate(w, nullptr, true, true);
        return;
    }
    // The rectangles are in client coordinates from 0. For example, an old client of 100x50 that
    // becomes 120x40 gives right = {100,0,120,40}, which is invalidated. It gives below =
    // {0,50,120,40}, which has no height.
    RECT right{width(oldClient), 0, width(w->client), height(w->client)};
    RECT below{0, height(oldClient), width(w->client), height(w->client)};
    if (!rectEmpty(right)) invalidate(w, &right, true, true);
    if (!rectEmpty(below)) invalidate(w, &below, true, true);
}

// The client rectangle a WM_NCCALCSIZE answered, kept within the window.
RECT clampedClient(const Window* w, RECT c) {
    // Each edge is clamped in turn: left into the window, then right between left and the window's
    // right, and the same for top and bottom. The result is never inverted and never outside
    // `rect`. For example, window {0,0,100,80} and answer {10,-5,200,70} give {10,0,100,70}.
    c.left = std::clamp(c.left, w->rect.left, w->rect.right);
    c.right = std::clamp(c.right, c.left, w->rect.right);
    c.top = std::clamp(c.top, w->rect.top, w->rect.bottom);
    c.bottom = std::clamp(c.bottom, c.top, w->rect.bottom);
    return c;
}

// WM_NCCALCSIZE for a window that exists: the new window rectangle, the old one and the
// old client rectangle in; the new client rectangle out.
void recalcClientOfMoved(Window* w, const RECT& oldRect, const RECT& oldClient, WINDOWPOS* wp) {
    // rgrc[0] carries the new window rectangle (already stored in `rect`), rgrc[1] the old one,
    // and rgrc[2] the old client rectangle. Only rgrc[0] is read back, as the new client
    // rectangle.
    NCCALCSIZE_PARAMS params{};
    params.rgrc[0] = w->rect;
    params.rgrc[1] = oldRect;
    params.rgrc[2] = oldClient;
    params.lppos = wp;
    // The handle is kept because the window procedure may destroy the window during the send. The
    // window is then looked up again, and if it is gone its client rectangle is not touched.
    HWND hwnd = w->hwnd;
    send(hwnd, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&params));
    if (!(w = findWindow(hwnd))) return;
    w->client = clampedClient(w, params.rgrc[0]);
}

}  // namespace

RECT frameInsets(DWORD style, DWORD exStyle, bool menu) {
    RECT in{0, 0, 0, 0};
    int edge = 0;
    // Only one frame kind counts: a thick frame wins over a dialog frame, which wins over a single
    // border. Client and static edges then add to it. The horizontal metrics are used for all four
    // sides.
    if (style & WS_THICKFRAME)
        edge = GetSystemMetrics(SM_CXFRAME);
    else if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME))
        edge = GetSystemMetrics(SM_CXDLGFRAME);
    else if (style & WS_BORDER)
        edge = GetSystemMetrics(SM_CXBORDER);
    if (exStyle & WS_EX_CLIENTEDGE) edge += GetSystemMetrics(SM_CXEDGE);
    if (exStyle & WS_EX_STATICEDGE) edge += GetSystemMetrics(SM_CXBORDER);
    in = RECT{edge, edge, edge, edge};
    // WS_CAPTION is both WS_BORDER and WS_DLGFRAME, so only both bits together add a caption. Tool
    // windows get the small caption. For WS_OVERLAPPEDWINDOW this gives SM_CXFRAME on every side
    // plus SM_CYCAPTION on top.
    if ((style & WS_CAPTION) == WS_CAPTION)
        in.top += (exStyle & WS_EX_TOOLWINDOW) ? GetSystemMetrics(SM_CYSMCAPTION) : GetSystemMetrics(SM_CYCAPTION);
    if (menu) in.top += GetSystemMetrics(SM_CYMENU);
    return in;
}

// The default non-client size: what DefWindowProcA's WM_NCCALCSIZE takes off.
RECT defaultClientFor(const Window* w, const RECT& windowRect) {
    // The menu is left out here because menuBarHeight adds it. That covers only top-level windows
    // with a menu, and it may ask the hook.
    RECT in = frameInsets(w->style, w->exStyle, false);
    RECT c{windowRect.left + in.left, windowRect.top + in.top + menuBarHeight(w), windowRect.right - in.right,
           windowRect.bottom - in.bottom};
    // Scroll bars come off the right and bottom of the client area.
    if (w->style & WS_VSCROLL) c.right -= GetSystemMetrics(SM_CXVSCROLL);
    if (w->style & WS_HSCROLL) c.bottom -= GetSystemMetrics(SM_CYHSCROLL);
    // A frame larger than the window collapses the client area to zero width or height instead of
    // inverting it.
    if (c.right < c.left) c.right = c.left;
    if (c.bottom < c.top) c.bottom = c.top;
    return c;
}

// Uses the FALSE form of WM_NCCALCSIZE, where one rectangle goes in as the window rectangle and
// comes back as the client. The result is clamped into the window, and the window is looked up
// again after the send.
void recalcClient(Window* w) {
    RECT r = w->rect;
    HWND hwnd = w->hwnd;
    send(hwnd, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&r));
    if (!(w = findWindow(hwnd))) return;
    w->client = clampedClient(w, r);
}

MINMAXINFO defaultMinMaxInfo(const Window* w) {
    MINMAXINFO mmi{};
    RECT screen = desktop()->rect;
    RECT in = frameInsets(w->style, w->exStyle, false);
    // The maximised window is the screen grown by the whole frame that frameInsets measures,
    // placed so that the frame falls just outside the desktop. For example, with insets {4,27,4,4}
    // and an 800x600 screen, it is 808x631 at (-4,-27).
    mmi.ptMaxSize = POINT{width(screen) + in.left + in.right, height(screen) + in.top + in.bottom};
    mmi.ptMaxPosition = POINT{-in.left, -in.top};
    mmi.ptMinTrackSize = POINT{GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
    mmi.ptMaxTrackSize = POINT{GetSystemMetrics(SM_CXMAXTRACK), GetSystemMetrics(SM_CYMAXTRACK)};
    return mmi;
}

}  // namespace plat::user

using namespace plat;
using namespace plat::user;

BOOL WINAPI SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
    Window* w = findWindow(hwnd);
    // The desktop cannot be placed, and is refused like an unknown handle.
    if (!w || w == desktop()) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    bool wasVisible = (w->style & WS_VISIBLE) != 0;
    // Show and hide flags that would not change anything are dropped, so the later steps can treat
    // them as real changes.
    if (wasVisible) flags &= ~SWP_SHOWWINDOW;
    if (!wasVisible) flags &= ~SWP_HIDEWINDOW;
    // Inserting a window after itself means no z-order change.
    if (insertAfter == hwnd) flags |= SWP_NOZORDER;

    WINDOWPOS wp{hwnd, insertAfter, x, y, cx, cy, flags};
    // With SWP_NOMOVE or SWP_NOSIZE, the current values are filled in. WM_WINDOWPOSCHANGING then
    // sees the real geometry, and `moved` and `sized` come out false.
    if (flags & SWP_NOMOVE) {
        wp.x = w->rect.left;
        wp.y = w->rect.top;
    }
    if (flags & SWP_NOSIZE) {
        wp.cx = width(w->rect);
        wp.cy = height(w->rect);
    }
    // The window procedure may edit `wp` or destroy the window, so the window is looked up again.
    if (!(flags & SWP_NOSENDCHANGING)) {
        send(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&wp));
        if (!(w = findWindow(hwnd))) return FALSE;
    }
    // The flags are read back from `wp`, so any flags the handler changed take effect from here
    // on.
    flags = wp.flags;
    if (wp.cx < 0) wp.cx = 0;
    if (wp.cy < 0) wp.cy = 0;

    RECT oldRect = w->rect, oldClient = w->client;
    RECT newRect{wp.x, wp.y, wp.x + wp.cx, wp.y + wp.cy};
    bool moved = newRect.left != oldRect.left || newRect.top != oldRect.top;
    bool sized = width(newRect) != width(oldRect) || height(newRect) != height(oldRect);
    bool zChange = !(flags & SWP_NOZORDER);

    // `rect` must hold the new rectangle before WM_NCCALCSIZE, which sends it as rgrc[0].
    w->rect = newRect;
    if (sized || (flags & SWP_FRAMECHANGED)) {
        recalcClientOfMoved(w, oldRect, oldClient, &wp);
        if (!(w = findWindow(hwnd))) return FALSE;
    } else {
        // A pure move shifts the client rectangle by the same offset without asking the window.
        // For example, moving from (10,10) to (30,5) shifts the client by (20,-5).
        w->client = rectOffset(oldClient, newRect.left - oldRect.left, newRect.top - oldRect.top);
    }
    // The insert-after handle is taken from `wp`, so a change made during WM_WINDOWPOSCHANGING is
    // honoured.
    if (zChange) moveInZOrder(w, wp.hwndInsertAfter);
    if (flags & SWP_SHOWWINDOW) w->style |= WS_VISIBLE;
    if (flags & SWP_HIDEWINDOW) w->style &= ~WS_VISIBLE;
    bool nowVisible = (w->style & WS_VISIBLE) != 0;

    // The native window follows only after rectangle, z-order and visibility are all updated.
    if (isTopLevel(w)) syncNative(w);

    if (!(flags & SWP_NOREDRAW)) {
        bool changed = moved || sized || zChange || (flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW | SWP_FRAMECHANGED));
        // Showing and frame changes repaint the whole client area. A plain resize repaints only
        // what invalidateResizedClient picks.
        bool redrawAll = (flags & (SWP_SHOWWINDOW | SWP_FRAMECHANGED)) != 0;
        if (!isTopLevel(w)) {
            // Children share their top-level window's pixels: what they covered must be redrawn.
            if (wasVisible && changed && (moved || sized || (flags & SWP_HIDEWINDOW)))
                exposeParentArea(findWindow(w->parent), oldRect);
            redrawAll = redrawAll || moved || zChange;
        }
        // Hidden windows get no invalidation. A visible window whose only change was its size
        // keeps the pixels it still covers.
        if (nowVisible && (redrawAll || sized)) {
            invalidateFrame(w);
            if (redrawAll) invalidate(w, nullptr, true, true);
            else invalidateResizedClient(w, oldClient);
        }
    }

    // What the change invalidated is erased now, not at the next paint: a window that
    // presents its own pixels (the Direct3D view) is not wiped after it drew. A parent is
    // erased before its children: one without WS_CLIPCHILDREN erases over them.
    if (!(flags & (SWP_NOREDRAW | SWP_DEFERERASE)) && (moved || sized || (flags & (SWP_SHOWWINDOW | SWP_FRAMECHANGED)))) {
        // The parent is erased only if the child was visible and its old area may have been
        // uncovered. It is erased before the child, as the comment above requires.
        HWND parent = isTopLevel(w) ? nullptr : w->parent;
        if (parent && wasVisible && (moved || sized)) eraseShownTree(parent);
        eraseShownTree(hwnd);
        // Erasing may run window procedures. If the window is gone afterwards, the call still
        // reports success.
        if (!(w = findWindow(hwnd))) return TRUE;
    }
    // Only a top-level, non-child window that is being shown is activated, and only if
    // SWP_NOACTIVATE is absent.
    if ((flags & SWP_SHOWWINDOW) && !(flags & SWP_NOACTIVATE) && isTopLevel(w) && !(w->style & WS_CHILD))
        activateWindow(hwnd, WA_ACTIVE);
    // Child windows are told of every move or resize with WM_CHILDACTIVATE.
    if ((moved || sized) && (w = findWindow(hwnd)) && (w->style & WS_CHILD) && !isTopLevel(w)) {
        send(hwnd, WM_CHILDACTIVATE, 0, 0);
        if (!(w = findWindow(hwnd))) return TRUE;
    }
    if ((flags & SWP_HIDEWINDOW)) {
        hiddenWindow(w);
        if (!(w = findWindow(hwnd))) return TRUE;
    }

    // The client comparison uses the final rectangle, which the handlers may have changed. This
    // sets the no-client-size and no-client-move flags for WM_WINDOWPOSCHANGED.
    RECT newClient = w->client;
    if (width(newClient) == width(oldClient) && height(newClient) == height(oldClient)) wp.flags |= kNoClientSize;
    if (newClient.left == oldClient.left && newClient.top == oldClient.top) wp.flags |= kNoClientMove;
    // `wp` is refreshed from the stored rectangle, so WM_WINDOWPOSCHANGED reports the final
    // placement, including sizes clamped from negative to 0.
    wp.x = w->rect.left;
    wp.y = w->rect.top;
    wp.cx = width(w->rect);
    wp.cy = height(w->rect);
    send(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&wp));
    return TRUE;
}

BOOL WINAPI MoveWindow(HWND hwnd, int x, int y, int w, int h, BOOL repaint) {
    // Without repaint, SWP_NOREDRAW also skips the immediate erase, which checks that same flag.
    return SetWindowPos(hwnd, nullptr, x, y, w, h, SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

// Raises the window among its siblings and activates its top-level window.
BOOL WINAPI BringWindowToTop(HWND hwnd) {
    if (!SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE)) return FALSE;
    activateWindow(hwnd, WA_ACTIVE);
    return TRUE;
}

// Returns whether the window was visible before the call. Each branch sends WM_SHOWWINDOW before
// the window actually changes.
BOOL WINAPI ShowWindow(HWND hwnd, int command) {
    Window* w = findWindow(hwnd);
    if (!w || w == desktop()) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    BOOL wasVisible = (w->style & WS_VISIBLE) != 0;
    // Child windows keep their place among their siblings and never activate.
    UINT noActivate = isTopLevel(w) ? 0 : (SWP_NOACTIVATE | SWP_NOZORDER);
    switch (command) {
    case SW_HIDE:
        // Hiding a window that is already hidden sends nothing and returns FALSE.
        if (!wasVisible) return FALSE;
        send(hwnd, WM_SHOWWINDOW, FALSE, 0);
        SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return wasVisible;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMINNOACTIVE:
    case SW_FORCEMINIMIZE: {
        if (!wasVisible) send(hwnd, WM_SHOWWINDOW, TRUE, 0);
        if (!(w = findWindow(hwnd))) return wasVisible;
        if (!(w->style & WS_MINIMIZE)) {
            // The restore rectangle is saved only from the normal state. Minimising a maximised
            // window keeps the rectangle saved before it was maximised.
            if (!(w->style & WS_MAXIMIZE)) w->normalRect = w->rect;
            w->style = (w->style | WS_MINIMIZE) & ~WS_MAXIMIZE;
        }
        int iconW = GetSystemMetrics(SM_CXMIN), iconH = GetSystemMetrics(SM_CYMIN);
        // The minimised window is parked at (-32000,-32000) with the SM_CXMIN by SM_CYMIN size.
        // SWP_FRAMECHANGED makes the window recompute its client area for the new state.
        SetWindowPos(hwnd, nullptr, -32000, -32000, iconW, iconH,
                     SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED | (wasVisible ? 0 : SWP_SHOWWINDOW));
        // A minimised window that was active hands activation to another window.
        if ((w = findWindow(hwnd)) && state().active == hwnd) activateOtherThan(w);
        return wasVisible;
    }
    case SW_MAXIMIZE: {
        if (!wasVisible) send(hwnd, WM_SHOWWINDOW, TRUE, 0);
        if (!(w = findWindow(hwnd))) return wasVisible;
        if (!(w->style & (WS_MINIMIZE | WS_MAXIMIZE))) w->normalRect = w->rect;
        w->style = (w->style | WS_MAXIMIZE) & ~WS_MINIMIZE;
        // The application may adjust the defaults through WM_GETMINMAXINFO. Only the maximum
        // position and size place the window.
        MINMAXINFO mmi = defaultMinMaxInfo(w);
        send(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
        SetWindowPos(hwnd, HWND_TOP, mmi.ptMaxPosition.x, mmi.ptMaxPosition.y, mmi.ptMaxSize.x, mmi.ptMaxSize.y,
                     SWP_FRAMECHANGED | noActivate | (wasVisible ? 0 : SWP_SHOWWINDOW));
        return wasVisible;
    }
    case SW_SHOWNA:
    case SW_SHOWNOACTIVATE:
        // SW_SHOWNA and SW_SHOWNOACTIVATE add SWP_NOACTIVATE, so even a top-level window is shown
        // without activation.
        noActivate |= SWP_NOACTIVATE;
        [[fallthrough]];
    case SW_SHOW:
        // For a hidden top-level window, noActivate is 0, so SetWindowPos itself activates it
        // after the show.
        if (!wasVisible) {
            send(hwnd, WM_SHOWWINDOW, TRUE, 0);
            SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | noActivate);
        } else if (!noActivate && (w = findWindow(hwnd)) && isTopLevel(w)) {
            activateWindow(hwnd, WA_ACTIVE);
        }
        return wasVisible;
    default:  // SW_SHOWNORMAL, SW_RESTORE, SW_SHOWDEFAULT and the rest
        if (!wasVisible) send(hwnd, WM_SHOWWINDOW, TRUE, 0);
        if (!(w = findWindow(hwnd))) return wasVisible;
        // Restoring clears both state bits and moves the window back to `normalRect`.
        if (w->style & (WS_MINIMIZE | WS_MAXIMIZE)) {
            w->style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
            RECT r = w->normalRect;
            SetWindowPos(hwnd, HWND_TOP, r.left, r.top, r.right - r.left, r.bottom - r.top,
                         SWP_FRAMECHANGED | noActivate | (wasVisible ? 0 : SWP_SHOWWINDOW));
        } else if (!wasVisible) {
            SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | noActivate);
        } else if (isTopLevel(w)) {
            activateWindow(hwnd, WA_ACTIVE);
        }
        return wasVisible;
    }
}

BOOL WINAPI GetWindowRect(HWND hwnd, LPRECT rect) {
    Window* w = findWindow(hwnd);
    if (!w || !rect) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // Screen coordinates: the window's screen origin plus its stored size.
    POINT o = windowOrigin(w);
    *rect = RECT{o.x, o.y, o.x + width(w->rect), o.y + height(w->rect)};
    return TRUE;
}

BOOL WINAPI GetClientRect(HWND hwnd, LPRECT rect) {
    Window* w = findWindow(hwnd);
    if (!w || !rect) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    *rect = RECT{0, 0, width(w->client), height(w->client)};
    return TRUE;
}

BOOL WINAPI AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle) {
    if (!rect) return FALSE;
    // A style that is neither popup nor child counts as overlapped and always gets a caption.
    if (!(style & (WS_POPUP | WS_CHILD))) style |= WS_CAPTION;
    // For example, insets {4,27,4,4} turn {0,0,100,100} into {-4,-27,104,104}. A menu adds the
    // one-line SM_CYMENU, whatever the bar's real height.
    RECT in = frameInsets(style, exStyle, menu != FALSE);
    rect->left -= in.left;
    rect->top -= in.top;
    rect->right += in.right;
    rect->bottom += in.bottom;
    return TRUE;
}

BOOL WINAPI AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu) { return AdjustWindowRectEx(rect, style, menu, 0); }

int WINAPI MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count) {
    POINT a{0, 0}, b{0, 0};
    // A null handle or the desktop stands for screen coordinates, with origin 0,0. An unknown
    // handle returns 0 and leaves the points unchanged.
    if (from) {
        Window* w = findWindow(from);
        if (!w) return 0;
        a = clientOrigin(w);
        if (w == desktop()) a = POINT{0, 0};
    }
    if (to) {
        Window* w = findWindow(to);
        if (!w) return 0;
        b = clientOrigin(w);
        if (w == desktop()) b = POINT{0, 0};
    }
    LONG dx = a.x - b.x, dy = a.y - b.y;
    // A null `points` applies nothing, but the offset is still returned.
    for (UINT i = 0; points && i < count; ++i) {
        points[i].x += dx;
        points[i].y += dy;
    }
    // Each offset is cut to 16 bits. For example, from a client at (50,30) to the screen gives dx
    // 50 and dy 30, returned as MAKELONG(50,30).
    return MAKELONG(static_cast<WORD>(static_cast<SHORT>(dx)), static_cast<WORD>(static_cast<SHORT>(dy)));
}

BOOL WINAPI ClientToScreen(HWND hwnd, LPPOINT point) {
    // The handle is checked here because MapWindowPoints returns 0 both for an unknown window and
    // for a zero offset.
    if (!findWindow(hwnd) || !point) return FALSE;
    MapWindowPoints(hwnd, nullptr, point, 1);
    return TRUE;
}

BOOL WINAPI ScreenToClient(HWND hwnd, LPPOINT point) {
    if (!findWindow(hwnd) || !point) return FALSE;
    MapWindowPoints(nullptr, hwnd, point, 1);
    return TRUE;
}

BOOL WINAPI GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* placement) {
    Window* w = findWindow(hwnd);
    if (!w || !placement) return FALSE;
    placement->flags = 0;
    placement->showCmd = !(w->style & WS_VISIBLE)      ? SW_HIDE
                         : (w->style & WS_MINIMIZE)    ? SW_SHOWMINIMIZED
                         : (w->style & WS_MAXIMIZE)    ? SW_SHOWMAXIMIZED
                                                       : SW_SHOWNORMAL;
    // Minimised and maximised positions are always reported as -1,-1.
    placement->ptMinPosition = POINT{-1, -1};
    placement->ptMaxPosition = POINT{-1, -1};
    // While minimised or maximised, the normal position is the saved `normalRect`, otherwise the
    // current rectangle. Both are in the parent's client coordinates.
    placement->rcNormalPosition = (w->style & (WS_MINIMIZE | WS_MAXIMIZE)) ? w->normalRect : w->rect;
    return TRUE;
}

BOOL WINAPI SetWindowPlacement(HWND hwnd, const WINDOWPLACEMENT* placement) {
    Window* w = findWindow(hwnd);
    if (!w || !placement) return FALSE;
    const RECT& r = placement->rcNormalPosition;
    // In the minimised or maximised state, only the saved rectangle changes, and the later restore
    // in ShowWindow uses it. Otherwise the window moves now, before the show command is applied.
    if (w->style & (WS_MINIMIZE | WS_MAXIMIZE))
        w->normalRect = r;
    else
        SetWindowPos(hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(hwnd, static_cast<int>(placement->showCmd));
    return TRUE;
}
