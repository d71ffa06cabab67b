// Active window, foreground and keyboard focus.
#include "user/focus.h"

#include "user/dialog_manager.h"

namespace plat::user {

namespace {

bool inTree(HWND root, HWND h) { return h && (h == root || IsChild(root, h)); }

void changeActive(HWND hwnd, int how) {
    State& s = state();
    HWND old = s.active;
    if (old == hwnd) return;
    if (old && findWindow(old)) {
        send(old, WM_NCACTIVATE, FALSE, 0);
        send(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, IsIconic(old) ? 1 : 0), reinterpret_cast<LPARAM>(hwnd));
    }
    s.active = hwnd;
    if (!hwnd) {
        // Nothing of ours is active any more: the application itself lost activation.
        if (old && findWindow(old)) send(old, WM_ACTIVATEAPP, FALSE, 0);
        if (s.focus) SetFocus(nullptr);
        return;
    }
    if (!old) send(hwnd, WM_ACTIVATEAPP, TRUE, 0);
    Window* w = findWindow(hwnd);
    if (!w) return;
    if (desktop()->children.empty() || desktop()->children.front() != hwnd)
        SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    if (s.active != hwnd || !findWindow(hwnd)) return;
    send(hwnd, WM_NCACTIVATE, TRUE, 0);
    send(hwnd, WM_ACTIVATE, MAKEWPARAM(how, IsIconic(hwnd) ? 1 : 0), reinterpret_cast<LPARAM>(old));
}

}  // namespace

void activateWindow(HWND hwnd, int how) {
    Window* w = topLevelOf(findWindow(hwnd));
    if (!w || w == desktop() || (w->style & WS_CHILD)) return;
    changeActive(w->hwnd, how);
}

void activateOtherThan(Window* leaving) {
    HWND self = leaving->hwnd;
    if (state().active != self) return;
    Window* owner = findWindow(leaving->owner);
    if (owner && reallyVisible(owner) && !(owner->style & (WS_DISABLED | WS_MINIMIZE))) {
        changeActive(owner->hwnd, WA_ACTIVE);
        return;
    }
    for (HWND h : desktop()->children) {
        Window* w = findWindow(h);
        if (!w || h == self || !(w->style & WS_VISIBLE) || (w->style & (WS_DISABLED | WS_MINIMIZE))) continue;
        changeActive(h, WA_ACTIVE);
        return;
    }
    changeActive(nullptr, WA_INACTIVE);
}

void hiddenWindow(Window* w) {
    HWND hwnd = w->hwnd;
    State& s = state();
    if (inTree(hwnd, s.capture)) ReleaseCapture();
    if (inTree(hwnd, s.focus)) {
        Window* parent = isTopLevel(w) ? nullptr : findWindow(w->parent);
        SetFocus(parent ? parent->hwnd : nullptr);
    }
    if ((w = findWindow(hwnd)) && s.active == hwnd) activateOtherThan(w);
}

void windowGoingAway(Window* w) { hiddenWindow(w); }

void deactivateApplication() { changeActive(nullptr, WA_INACTIVE); }

}  // namespace plat::user

using namespace plat::user;

HWND WINAPI SetFocus(HWND hwnd) {
    State& s = state();
    HWND old = s.focus;
    if (hwnd) {
        Window* w = findWindow(hwnd);
        if (!w || w == desktop()) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
        Window* top = topLevelOf(w);
        if (top && s.active != top->hwnd) {
            activateWindow(top->hwnd, WA_ACTIVE);
            old = s.focus;
            if (!findWindow(hwnd)) return old;
        }
    }
    if (old == hwnd) return old;
    if (old && findWindow(old)) send(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    s.focus = hwnd;
    if (hwnd && findWindow(hwnd)) send(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
    if (hwnd && findWindow(hwnd) && s.focus == hwnd) dialogs::focusMoved(hwnd);
    return old;
}

HWND WINAPI GetFocus(void) { return findWindow(state().focus) ? state().focus : nullptr; }

HWND WINAPI SetActiveWindow(HWND hwnd) {
    HWND old = state().active;
    Window* w = findWindow(hwnd);
    if (!w) return nullptr;
    activateWindow(hwnd, WA_ACTIVE);
    return old;
}

HWND WINAPI GetActiveWindow(void) { return findWindow(state().active) ? state().active : nullptr; }

HWND WINAPI GetForegroundWindow(void) { return GetActiveWindow(); }

BOOL WINAPI SetForegroundWindow(HWND hwnd) {
    if (!findWindow(hwnd)) return FALSE;
    activateWindow(hwnd, WA_ACTIVE);
    return TRUE;
}
