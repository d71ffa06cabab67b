#include "backend/sdl/event_translator.h"

#include "backend/sdl/key_map.h"
#include "user/draw_target.h"
#include "user/focus.h"
#include "user/frame_buttons.h"
#include "user/input.h"
#include "user/size_move.h"
#include "user/window_state.h"

namespace plat::backend::sdl {

namespace {

bool samePoint(const POINT& a, const POINT& b) { return a.x == b.x && a.y == b.y; }
bool sameSize(const SIZE& a, const SIZE& b) { return a.cx == b.cx && a.cy == b.cy; }

}  // namespace

bool EventTranslator::screenPoint(Uint32 windowId, int x, int y, POINT* out) {
    NativeWindow* n = windows_.byId(windowId);
    if (!n) return false;
    *out = POINT{n->content.left + x, n->content.top + y};
    return true;
}

bool EventTranslator::isInput(const SDL_Event& event) {
    switch (event.type) {
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
    case SDL_KEYDOWN:
    case SDL_KEYUP: return true;
    default: return false;
    }
}

void EventTranslator::translate(const SDL_Event& event) {
    switch (event.type) {
    case SDL_MOUSEMOTION: {
        POINT p;
        if (screenPoint(event.motion.windowID, event.motion.x, event.motion.y, &p)) user::injectMouseMove(p.x, p.y);
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: mouseButton(event.button); break;
    case SDL_MOUSEWHEEL: {
        int notches = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
        if (notches == 0) break;
        POINT p;
        GetCursorPos(&p);
        user::injectMouseWheel(notches * WHEEL_DELTA, p.x, p.y);
        break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: key(event.key); break;
    case SDL_WINDOWEVENT: windowEvent(event.window); break;
    default: break;  // text input is not used: TranslateMessage makes the characters
    }
}

void EventTranslator::mouseButton(const SDL_MouseButtonEvent& e) {
    user::MouseButton button;
    switch (e.button) {
    case SDL_BUTTON_LEFT: button = user::MouseButton::Left; break;
    case SDL_BUTTON_RIGHT: button = user::MouseButton::Right; break;
    case SDL_BUTTON_MIDDLE: button = user::MouseButton::Middle; break;
    default: return;
    }
    POINT p;
    if (!screenPoint(e.windowID, e.x, e.y, &p)) return;
    bool down = e.type == SDL_MOUSEBUTTONDOWN;
    // A click on a window that a modal window disabled brings that modal window forward.
    if (down) {
        NativeWindow* n = windows_.byId(e.windowID);
        if (n && !IsWindowEnabled(n->hwnd)) bringForwardInstead(n->hwnd);
    }
    // Double clicks are the platform's own (class style, time and distance), so SDL's
    // click count plays no part.
    user::injectMouseButton(button, down, p.x, p.y);
}

void EventTranslator::key(const SDL_KeyboardEvent& e) {
    auto held = std::find_if(heldKeys_.begin(), heldKeys_.end(), [&](const HeldKey& k) { return k.code == e.keysym.sym; });
    if (e.type == SDL_KEYDOWN) {
        UINT vk = held != heldKeys_.end() ? held->vk : virtualKeyFor(e.keysym);
        if (!vk) return;
        if (held == heldKeys_.end()) heldKeys_.push_back(HeldKey{e.keysym.sym, vk});
        user::injectKey(vk, true);  // a key already down repeats
        return;
    }
    // A key pressed while another program had the keyboard is not ours to release.
    if (held == heldKeys_.end()) return;
    UINT vk = held->vk;
    heldKeys_.erase(held);
    // The other Shift (Ctrl, Alt) still held keeps the key down.
    for (const HeldKey& k : heldKeys_)
        if (k.vk == vk) return;
    user::injectKey(vk, false);
}

void EventTranslator::releaseHeldKeys() {
    std::vector<HeldKey> held;
    held.swap(heldKeys_);
    for (auto it = held.rbegin(); it != held.rend(); ++it) {
        bool again = std::any_of(it + 1, held.rend(), [&](const HeldKey& k) { return k.vk == it->vk; });
        if (!again) user::injectKey(it->vk, false);
    }
}

void EventTranslator::windowEvent(const SDL_WindowEvent& e) {
    NativeWindow* n = windows_.byId(e.windowID);
    if (!n) return;
    HWND hwnd = n->hwnd;
    switch (e.event) {
    case SDL_WINDOWEVENT_EXPOSED: user::surfaceChanged(hwnd); break;
    case SDL_WINDOWEVENT_MOVED: moved(*n, e.data1, e.data2); break;
    case SDL_WINDOWEVENT_SIZE_CHANGED: sized(*n, e.data1, e.data2, e.timestamp); break;
    case SDL_WINDOWEVENT_MINIMIZED:
        n->show = NativeShow::Minimized;
        user::minimizeFromDisplay(hwnd);
        break;
    case SDL_WINDOWEVENT_MAXIMIZED: maximized(*n); break;
    case SDL_WINDOWEVENT_RESTORED: restored(*n); break;
    case SDL_WINDOWEVENT_CLOSE:
        if (IsWindowEnabled(hwnd))
            PostMessageA(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
        else
            bringForwardInstead(hwnd);
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: focusGained(*n); break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        if (GetActiveWindow() == hwnd) losing_ = hwnd;
        break;
    default: break;
    }
}

// The display maximised the window: ours is maximised before it takes the display's place
// and size, so that the place it leaves stays its normal one, which restoring returns to.
// A disabled window refuses, and the display shows it in its place again. Returns whether
// the window is maximised.
bool EventTranslator::maximized(NativeWindow& n) {
    HWND hwnd = n.hwnd;
    n.show = NativeShow::Maximized;
    const bool taken = user::maximizeFromDisplay(hwnd);
    NativeWindow* again = windows_.byHwnd(hwnd);
    if (!again) return false;
    if (taken) {
        again->heldBack = false;
        return true;
    }
    again->show = NativeShow::Normal;
    if (!again->heldBack) {
        again->heldBack = true;
        windows_.showAs(*again, NativeShow::Normal);
    }
    return false;
}

// The display restored the window to the place it keeps for it: ours takes its normal
// place at once, leaving the display's where it is (the two agree but for rounding). A
// disabled maximised window refuses, and the display maximises it again.
void EventTranslator::restored(NativeWindow& n) {
    n.show = NativeShow::Normal;
    HWND hwnd = n.hwnd;
    if (!IsIconic(hwnd) && !IsZoomed(hwnd)) {
        n.heldBack = false;
        return;
    }
    n.following = true;
    const bool taken = user::restoreFromDisplay(hwnd);
    NativeWindow* again = windows_.byHwnd(hwnd);
    if (!again) return;
    again->following = false;
    if (!taken) {
        again->show = NativeShow::Maximized;
        if (!again->heldBack) {
            again->heldBack = true;
            windows_.showAs(*again, NativeShow::Maximized);
        }
        return;
    }
    again->heldBack = false;
    RECT now;
    if (GetWindowRect(hwnd, &now)) again->content = insetBy(now, again->decoration);
}

// A window manager may move and size a window it maximises before saying so: the
// maximising comes first all the same. Null when the window is gone or is to stay as it
// is until the display shows it so again.
NativeWindow* EventTranslator::maximisedFirst(NativeWindow& n) {
    const bool maximisedOnDisplay = windows_.maximizedOnDisplay(n);
    if (n.heldBack) {
        // The display's surface changes size on the way back: it gets the pixels again.
        user::surfaceChanged(n.hwnd);
        if (maximisedOnDisplay != (IsZoomed(n.hwnd) != FALSE)) return nullptr;
        n.heldBack = false;
    }
    if (n.show != NativeShow::Normal || !maximisedOnDisplay) return &n;
    HWND hwnd = n.hwnd;
    if (!maximized(n)) return nullptr;
    return windows_.byHwnd(hwnd);
}

void EventTranslator::moved(NativeWindow& window, int x, int y) {
    if (takeEcho(window.pendingMoves, POINT{x, y}, samePoint)) return;
    NativeWindow* n = maximisedFirst(window);
    if (!n || n->show == NativeShow::Minimized || (x == n->content.left && y == n->content.top)) return;
    follow(*n, RECT{x, y, x + rectWidth(n->content), y + rectHeight(n->content)});
}

void EventTranslator::sized(NativeWindow& window, int width, int height, Uint32 time) {
    if (takeEcho(window.pendingSizes, SIZE{width, height}, sameSize)) return;
    NativeWindow* n = maximisedFirst(window);
    if (!n || n->show == NativeShow::Minimized || (width == rectWidth(n->content) && height == rectHeight(n->content)))
        return;
    HWND hwnd = n->hwnd;
    // The user drags the display's frame: one size-move bracket around the sizes as they come.
    if (n->show == NativeShow::Normal && !IsZoomed(hwnd)) {
        auto it = std::find_if(sizing_.begin(), sizing_.end(), [&](const Sizing& s) { return s.hwnd == hwnd; });
        if (it != sizing_.end()) {
            it->lastEvent = time;
        } else {
            sizing_.push_back(Sizing{hwnd, time});
            user::beginSizeMove(hwnd);
            NativeWindow* again = windows_.byHwnd(hwnd);
            if (!again) return;
            limitToTracking(*again);
        }
    }
    NativeWindow* m = windows_.byHwnd(hwnd);
    if (!m) return;
    follow(*m, RECT{m->content.left, m->content.top, m->content.left + width, m->content.top + height});
}

void EventTranslator::limitToTracking(NativeWindow& n) {
    user::Window* w = user::findWindow(n.hwnd);
    if (!w) return;
    MINMAXINFO mmi = user::defaultMinMaxInfo(w);
    SendMessageA(n.hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
    LONG frameWidth = n.decoration.left + n.decoration.right, frameHeight = n.decoration.top + n.decoration.bottom;
    SIZE smallest{std::max<LONG>(1, mmi.ptMinTrackSize.x - frameWidth), std::max<LONG>(1, mmi.ptMinTrackSize.y - frameHeight)};
    SIZE largest{std::max(smallest.cx, static_cast<LONG>(mmi.ptMaxTrackSize.x - frameWidth)),
                 std::max(smallest.cy, static_cast<LONG>(mmi.ptMaxTrackSize.y - frameHeight))};
    if (NativeWindow* again = windows_.byHwnd(n.hwnd)) {
        again->limited = true;
        windows_.limitSize(*again, smallest, largest);
    }
}

void EventTranslator::follow(NativeWindow& n, const RECT& content) {
    HWND hwnd = n.hwnd;
    bool resized = rectWidth(content) != rectWidth(n.content) || rectHeight(content) != rectHeight(n.content);
    n.content = content;
    RECT r = outsetBy(content, n.decoration);
    n.following = true;
    // WM_WINDOWPOSCHANGING holds the size to WM_GETMINMAXINFO's limits.
    SetWindowPos(hwnd, nullptr, r.left, r.top, rectWidth(r), rectHeight(r), SWP_NOZORDER | SWP_NOACTIVATE);
    NativeWindow* m = windows_.byHwnd(hwnd);
    if (!m) return;
    m->following = false;
    RECT now;
    if (!GetWindowRect(hwnd, &now)) return;
    m->content = insetBy(now, m->decoration);
    // The window would not take that size: the display gets the one it took.
    if (rectWidth(m->content) != rectWidth(content) || rectHeight(m->content) != rectHeight(content))
        windows_.resize(*m, SIZE{rectWidth(m->content), rectHeight(m->content)});
    // A resized native window starts with no pixels.
    if (resized) user::surfaceChanged(hwnd);
}

void EventTranslator::focusGained(NativeWindow& n) {
    gained_ = true;
    // Without a window manager a menu takes the keyboard when shown; it stays ours.
    if (n.transient) return;
    HWND hwnd = n.hwnd;
    if (!IsWindowEnabled(hwnd)) {
        bringForwardInstead(hwnd);
        return;
    }
    if (GetActiveWindow() != hwnd) SetActiveWindow(hwnd);
    knownActive_ = GetActiveWindow();
}

void EventTranslator::bringForwardInstead(HWND disabled) {
    for (HWND h = GetTopWindow(nullptr); h; h = GetWindow(h, GW_HWNDNEXT)) {
        if (!IsWindowVisible(h) || !IsWindowEnabled(h)) continue;
        bool owned = false;
        for (HWND o = GetWindow(h, GW_OWNER); o && !owned; o = GetWindow(o, GW_OWNER)) owned = o == disabled;
        if (!owned) continue;
        NativeWindow* n = windows_.byHwnd(h);
        if (!n || n->transient) continue;
        windows_.raise(*n);
        if (GetActiveWindow() != h) SetActiveWindow(h);
        knownActive_ = GetActiveWindow();
        return;
    }
}

void EventTranslator::endOfBatch() {
    if (losing_ && !gained_ && GetActiveWindow() == losing_) {
        // Keys held when the keyboard went elsewhere are released while the focus can still hear it.
        releaseHeldKeys();
        user::deactivateApplication();
        knownActive_ = nullptr;
    }
    losing_ = nullptr;
    gained_ = false;
    HWND active = GetActiveWindow();
    if (active == knownActive_) return;
    knownActive_ = active;
    NativeWindow* n = windows_.byHwnd(active);
    if (!n || n->transient) return;
    windows_.raise(*n);
    // The window manager holds a sizeable window to its limits from the start.
    if (!n->limited && (GetWindowLongA(active, GWL_STYLE) & WS_THICKFRAME)) limitToTracking(*n);
}

int EventTranslator::settle(Uint32 now) {
    int next = -1;
    for (size_t i = 0; i < sizing_.size();) {
        Uint32 still = now - sizing_[i].lastEvent;
        if (still < kSettleMs) {
            int left = static_cast<int>(kSettleMs - still);
            if (next < 0 || left < next) next = left;
            ++i;
            continue;
        }
        HWND hwnd = sizing_[i].hwnd;
        sizing_.erase(sizing_.begin() + static_cast<long>(i));
        if (IsWindow(hwnd)) user::endSizeMove(hwnd);
        // The message may have started or ended other resizes: look again from the start.
        i = 0;
        next = -1;
    }
    return next;
}

int EventTranslator::untilSettled(Uint32 now) const {
    int next = -1;
    for (const Sizing& s : sizing_) {
        Uint32 still = now - s.lastEvent;
        int left = still < kSettleMs ? static_cast<int>(kSettleMs - still) : 0;
        if (next < 0 || left < next) next = left;
    }
    return next;
}

}  // namespace plat::backend::sdl
