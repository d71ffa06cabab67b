// Mouse and keyboard input: routing, capture, key state and the cursor.
#include "user/input.h"

#include <cctype>
#include <cstdlib>

#include "backend/backend.h"
#include "user/focus.h"
#include "user/message_queue.h"
#include "user/window_state.h"

namespace plat::user {

namespace {

BYTE syncKeys[256];   // as of the messages taken so far (GetKeyState)
BYTE asyncKeys[256];  // as of now (GetAsyncKeyState)

struct ClickMemory {
    HWND hwnd = nullptr;
    UINT message = 0;
    DWORD time = 0;
    POINT pos{0, 0};
};
ClickMemory lastClick;

void setKey(BYTE* keys, int vk, bool down) {
    if (vk <= 0 || vk > 255) return;
    if (down && !(keys[vk] & 0x80)) keys[vk] ^= 0x01;
    keys[vk] = static_cast<BYTE>(down ? (keys[vk] | 0x80) : (keys[vk] & ~0x80));
    // The side-specific keys also move the generic one.
    int generic = 0;
    if (vk == VK_LSHIFT || vk == VK_RSHIFT) generic = VK_SHIFT;
    if (vk == VK_LCONTROL || vk == VK_RCONTROL) generic = VK_CONTROL;
    if (vk == VK_LMENU || vk == VK_RMENU) generic = VK_MENU;
    if (generic) setKey(keys, generic, down);
}

bool asyncDown(int vk) { return (asyncKeys[vk] & 0x80) != 0; }

WPARAM mouseKeyFlags() {
    WPARAM f = 0;
    if (asyncDown(VK_LBUTTON)) f |= MK_LBUTTON;
    if (asyncDown(VK_RBUTTON)) f |= MK_RBUTTON;
    if (asyncDown(VK_MBUTTON)) f |= MK_MBUTTON;
    if (asyncDown(VK_SHIFT)) f |= MK_SHIFT;
    if (asyncDown(VK_CONTROL)) f |= MK_CONTROL;
    return f;
}

LPARAM packPoint(LONG x, LONG y) { return MAKELPARAM(static_cast<WORD>(static_cast<SHORT>(x)), static_cast<WORD>(static_cast<SHORT>(y))); }

POINT clampToClip(POINT p) {
    State& s = state();
    if (s.clipCursor) {
        p.x = std::max(s.cursorClip.left, std::min(p.x, s.cursorClip.right - 1));
        p.y = std::max(s.cursorClip.top, std::min(p.y, s.cursorClip.bottom - 1));
    }
    return p;
}

Window* childUnder(Window* parent, POINT screen) {
    POINT origin = clientOrigin(parent);
    LONG x = screen.x - origin.x, y = screen.y - origin.y;
    if (!rectContains(RECT{0, 0, parent->client.right - parent->client.left, parent->client.bottom - parent->client.top}, x, y))
        return nullptr;
    for (HWND c : parent->children) {
        Window* child = findWindow(c);
        if (child && (child->style & WS_VISIBLE) && rectContains(child->rect, x, y)) return child;
    }
    return nullptr;
}

void postMouse(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, int vk, bool down) {
    InputEntry e;
    e.msg = MSG{hwnd, msg, wParam, lParam, GetTickCount(), state().cursorPos};
    e.virtualKey = vk;
    e.down = down;
    queue().postInput(e);
}

UINT buttonMessage(MouseButton b, bool down) {
    switch (b) {
    case MouseButton::Left: return down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
    case MouseButton::Right: return down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
    default: return down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
    }
}

int buttonKey(MouseButton b) { return b == MouseButton::Left ? VK_LBUTTON : b == MouseButton::Right ? VK_RBUTTON : VK_MBUTTON; }

// Delivers a mouse event at the cursor position: capture first, else what lies under it.
void routeMouse(UINT clientMsg, int vk, bool down) {
    State& s = state();
    POINT pt = s.cursorPos;
    LRESULT hit = HTCLIENT;
    HWND target = s.capture;
    if (!target || !findWindow(target)) {
        target = mouseTarget(pt, &hit);
        if (!target) return;
        send(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target), MAKELPARAM(static_cast<WORD>(hit), clientMsg));
        if (!findWindow(target)) return;
    }
    bool isDown = clientMsg == WM_LBUTTONDOWN || clientMsg == WM_RBUTTONDOWN || clientMsg == WM_MBUTTONDOWN;
    if (isDown) {
        Window* top = topLevelOf(findWindow(target));
        if (top && s.active != top->hwnd && !(top->style & WS_CHILD)) {
            LRESULT how = send(target, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top->hwnd), MAKELPARAM(static_cast<WORD>(hit), clientMsg));
            if (how == MA_ACTIVATE || how == MA_ACTIVATEANDEAT) activateWindow(top->hwnd, WA_CLICKACTIVE);
            if (how == MA_ACTIVATEANDEAT || how == MA_NOACTIVATEANDEAT) return;
            if (!findWindow(target)) return;
        }
    }
    Window* w = findWindow(target);
    UINT msg = clientMsg;
    LPARAM lParam;
    WPARAM wParam;
    if (hit == HTCLIENT) {
        POINT o = clientOrigin(w);
        lParam = packPoint(pt.x - o.x, pt.y - o.y);
        wParam = mouseKeyFlags();
    } else {
        msg = clientMsg - WM_MOUSEMOVE + WM_NCMOUSEMOVE;
        lParam = packPoint(pt.x, pt.y);
        wParam = static_cast<WPARAM>(hit);
    }
    if (isDown) {
        bool allowDouble = hit != HTCLIENT || (w->cls->style & CS_DBLCLKS);
        DWORD now = GetTickCount();
        bool again = lastClick.hwnd == target && lastClick.message == msg && now - lastClick.time <= GetDoubleClickTime() &&
                     std::abs(pt.x - lastClick.pos.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
                     std::abs(pt.y - lastClick.pos.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
        if (allowDouble && again) {
            lastClick = ClickMemory{};
            msg += WM_LBUTTONDBLCLK - WM_LBUTTONDOWN;
        } else {
            lastClick = ClickMemory{target, msg, now, pt};
        }
    }
    postMouse(target, msg, wParam, lParam, vk, vk ? (isDown) : false);
}

char characterFor(UINT vk, bool shift, bool caps, bool control) {
    if (vk >= 'A' && vk <= 'Z') {
        if (control) return static_cast<char>(vk - 'A' + 1);
        bool upper = shift != caps;
        return static_cast<char>(upper ? vk : std::tolower(static_cast<int>(vk)));
    }
    if (control) return 0;
    if (vk >= '0' && vk <= '9') return shift ? ")!@#$%^&*("[vk - '0'] : static_cast<char>(vk);
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return static_cast<char>('0' + vk - VK_NUMPAD0);
    switch (vk) {
    case VK_SPACE: return ' ';
    case VK_RETURN: return '\r';
    case VK_BACK: return 8;
    case VK_TAB: return '\t';
    case VK_ESCAPE: return 27;
    case VK_MULTIPLY: return '*';
    case VK_ADD: return '+';
    case VK_SUBTRACT: return '-';
    case VK_DECIMAL: return '.';
    case VK_DIVIDE: return '/';
    case VK_OEM_1: return shift ? ':' : ';';
    case VK_OEM_PLUS: return shift ? '+' : '=';
    case VK_OEM_COMMA: return shift ? '<' : ',';
    case VK_OEM_MINUS: return shift ? '_' : '-';
    case VK_OEM_PERIOD: return shift ? '>' : '.';
    case VK_OEM_2: return shift ? '?' : '/';
    case VK_OEM_3: return shift ? '~' : '`';
    case VK_OEM_4: return shift ? '{' : '[';
    case VK_OEM_5: return shift ? '|' : '\\';
    case VK_OEM_6: return shift ? '}' : ']';
    case VK_OEM_7: return shift ? '"' : '\'';
    }
    return 0;
}

}  // namespace

HWND mouseTarget(POINT screen, LRESULT* hit) {
    Window* w = nullptr;
    for (HWND h : desktop()->children) {
        Window* top = findWindow(h);
        if (!top || !(top->style & WS_VISIBLE)) continue;
        POINT o = windowOrigin(top);
        if (!rectContains(RECT{o.x, o.y, o.x + top->rect.right - top->rect.left, o.y + top->rect.bottom - top->rect.top}, screen.x, screen.y))
            continue;
        w = top;
        break;
    }
    if (!w || (w->style & WS_DISABLED)) return nullptr;
    // A disabled child lets its parent have the click.
    while (Window* child = childUnder(w, screen)) {
        if (child->style & WS_DISABLED) break;
        w = child;
    }
    HWND hwnd = w->hwnd;
    LRESULT code = send(hwnd, WM_NCHITTEST, 0, packPoint(screen.x, screen.y));
    while (code == HTTRANSPARENT && findWindow(hwnd) && !isTopLevel(findWindow(hwnd))) {
        hwnd = findWindow(hwnd)->parent;
        code = send(hwnd, WM_NCHITTEST, 0, packPoint(screen.x, screen.y));
    }
    if (!findWindow(hwnd) || code == HTNOWHERE || code == HTTRANSPARENT) return nullptr;
    if (hit) *hit = code;
    return hwnd;
}

void applyInputState(const InputEntry& entry) {
    if (entry.virtualKey) setKey(syncKeys, entry.virtualKey, entry.down);
}

void injectMouseMove(int x, int y) {
    state().cursorPos = clampToClip(POINT{x, y});
    routeMouse(WM_MOUSEMOVE, 0, false);
}

void injectMouseButton(MouseButton button, bool down, int x, int y) {
    state().cursorPos = clampToClip(POINT{x, y});
    setKey(asyncKeys, buttonKey(button), down);
    routeMouse(buttonMessage(button, down), buttonKey(button), down);
}

void injectMouseWheel(int delta, int x, int y) {
    State& s = state();
    s.cursorPos = clampToClip(POINT{x, y});
    HWND target = GetFocus() ? GetFocus() : GetActiveWindow();
    if (!target) return;
    WPARAM wParam = MAKEWPARAM(static_cast<WORD>(mouseKeyFlags()), static_cast<WORD>(static_cast<SHORT>(delta)));
    postMouse(target, WM_MOUSEWHEEL, wParam, packPoint(s.cursorPos.x, s.cursorPos.y), 0, false);
}

void injectKey(UINT vk, bool down) {
    if (vk == 0 || vk > 255) return;
    bool wasDown = asyncDown(static_cast<int>(vk));
    setKey(asyncKeys, static_cast<int>(vk), down);
    HWND focus = GetFocus();
    HWND target = focus ? focus : GetActiveWindow();
    if (!target) return;
    bool alt = asyncDown(VK_MENU) || (vk == VK_MENU && !down && wasDown);
    bool sys = (alt && !asyncDown(VK_CONTROL)) || vk == VK_F10 || !focus;
    UINT msg = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
    UINT scan = MapVirtualKeyA(vk, 0);
    LPARAM lParam = 1 | (static_cast<LPARAM>(scan & 0xFF) << 16);
    if (alt && sys && vk != VK_F10) lParam |= 1L << 29;
    if (wasDown) lParam |= 1L << 30;
    if (!down) lParam |= static_cast<LPARAM>(1UL << 31);
    InputEntry e;
    e.msg = MSG{target, msg, vk, lParam, GetTickCount(), state().cursorPos};
    e.virtualKey = static_cast<int>(vk);
    e.down = down;
    queue().postInput(e);
}

void injectChar(UINT character) {
    HWND target = GetFocus();
    if (!target) return;
    InputEntry e;
    e.msg = MSG{target, WM_CHAR, character, 1, GetTickCount(), state().cursorPos};
    queue().postInput(e);
}

}  // namespace plat::user

using namespace plat;
using namespace plat::user;

BOOL WINAPI TranslateMessage(const MSG* msg) {
    if (!msg) return FALSE;
    if (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN) {
        return msg->message == WM_KEYUP || msg->message == WM_SYSKEYUP;
    }
    bool shift = GetKeyState(VK_SHIFT) < 0, control = GetKeyState(VK_CONTROL) < 0, caps = GetKeyState(VK_CAPITAL) & 1;
    bool alt = msg->message == WM_SYSKEYDOWN;
    char c = characterFor(static_cast<UINT>(msg->wParam), shift, caps, control && !alt);
    if (c) {
        MSG ch{msg->hwnd, static_cast<UINT>(alt ? WM_SYSCHAR : WM_CHAR), static_cast<WPARAM>(static_cast<unsigned char>(c)),
               msg->lParam, msg->time, msg->pt};
        queue().postFront(ch);
    }
    return TRUE;
}

HWND WINAPI SetCapture(HWND hwnd) {
    State& s = state();
    HWND old = s.capture;
    if (!findWindow(hwnd) || old == hwnd) return old;
    s.capture = hwnd;
    if (old && findWindow(old)) send(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
    if (Window* top = topLevelOf(findWindow(hwnd)); top && top->native) backend::current().setCapture(top->native, true);
    return old;
}

BOOL WINAPI ReleaseCapture(void) {
    State& s = state();
    HWND old = s.capture;
    if (!old) return TRUE;
    s.capture = nullptr;
    if (Window* top = topLevelOf(findWindow(old)); top && top->native) backend::current().setCapture(top->native, false);
    if (findWindow(old)) send(old, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

HWND WINAPI GetCapture(void) { return findWindow(state().capture) ? state().capture : nullptr; }

SHORT WINAPI GetKeyState(int vk) {
    if (vk <= 0 || vk > 255) return 0;
    BYTE k = syncKeys[vk];
    return static_cast<SHORT>(((k & 0x80) ? 0x8000 : 0) | (k & 0x01));
}

SHORT WINAPI GetAsyncKeyState(int vk) {
    if (vk <= 0 || vk > 255) return 0;
    return static_cast<SHORT>((asyncKeys[vk] & 0x80) ? 0x8000 : 0);
}

BOOL WINAPI GetKeyboardState(PBYTE keyState) {
    if (!keyState) return FALSE;
    memcpy(keyState, syncKeys, sizeof(syncKeys));
    return TRUE;
}

UINT WINAPI MapVirtualKeyA(UINT code, UINT mapType) {
    // Scan codes of a US keyboard for the keys the program may look at.
    static const struct {
        UINT vk, scan;
    } table[] = {{VK_ESCAPE, 0x01}, {VK_BACK, 0x0E}, {VK_TAB, 0x0F},  {VK_RETURN, 0x1C}, {VK_CONTROL, 0x1D},
                 {VK_SHIFT, 0x2A},  {VK_MENU, 0x38}, {VK_SPACE, 0x39}, {VK_F1, 0x3B},     {VK_F2, 0x3C},
                 {VK_F10, 0x44},    {'A', 0x1E},     {'X', 0x2D},      {'O', 0x18},       {'S', 0x1F}};
    for (const auto& e : table) {
        if (mapType == 0 && e.vk == code) return e.scan;
        if (mapType == 1 && e.scan == code) return e.vk;
    }
    return 0;
}

BOOL WINAPI GetCursorPos(LPPOINT point) {
    if (!point) return FALSE;
    *point = state().cursorPos;
    return TRUE;
}

BOOL WINAPI SetCursorPos(int x, int y) {
    POINT p = clampToClip(POINT{x, y});
    backend::current().warpCursor(p.x, p.y);
    injectMouseMove(p.x, p.y);
    return TRUE;
}

HCURSOR WINAPI SetCursor(HCURSOR cursor) {
    State& s = state();
    HCURSOR old = s.cursor;
    s.cursor = cursor;
    if (old != cursor && s.cursorShowCount >= 0) backend::current().setCursor(cursor);
    return old;
}

HCURSOR WINAPI GetCursor(void) { return state().cursor; }

int WINAPI ShowCursor(BOOL show) {
    State& s = state();
    int before = s.cursorShowCount;
    s.cursorShowCount += show ? 1 : -1;
    if ((before >= 0) != (s.cursorShowCount >= 0)) backend::current().showCursor(s.cursorShowCount >= 0);
    return s.cursorShowCount;
}

BOOL WINAPI ClipCursor(const RECT* rect) {
    State& s = state();
    s.clipCursor = rect != nullptr;
    if (rect) s.cursorClip = *rect;
    backend::current().clipCursor(rect);
    if (rect) s.cursorPos = clampToClip(s.cursorPos);
    return TRUE;
}

BOOL WINAPI GetClipCursor(LPRECT rect) {
    if (!rect) return FALSE;
    *rect = state().clipCursor ? state().cursorClip : desktop()->rect;
    return TRUE;
}

UINT WINAPI GetDoubleClickTime(void) { return 500; }

HWND WINAPI WindowFromPoint(POINT point) {
    Window* w = nullptr;
    for (HWND h : desktop()->children) {
        Window* top = findWindow(h);
        if (!top || !(top->style & WS_VISIBLE) || (top->style & WS_DISABLED)) continue;
        POINT o = windowOrigin(top);
        if (rectContains(RECT{o.x, o.y, o.x + top->rect.right - top->rect.left, o.y + top->rect.bottom - top->rect.top}, point.x, point.y)) {
            w = top;
            break;
        }
    }
    if (!w) return nullptr;
    while (Window* child = childUnder(w, point)) {
        if (child->style & WS_DISABLED) break;
        w = child;
    }
    return w->hwnd;
}

HWND WINAPI ChildWindowFromPoint(HWND parentHandle, POINT point) {
    Window* parent = findWindow(parentHandle);
    if (!parent) return nullptr;
    LONG width = parent->client.right - parent->client.left, height = parent->client.bottom - parent->client.top;
    if (!rectContains(RECT{0, 0, width, height}, point.x, point.y)) return nullptr;
    for (HWND c : parent->children) {
        Window* child = findWindow(c);
        if (child && rectContains(child->rect, point.x, point.y)) return c;
    }
    return parentHandle;
}

void WINAPI mouse_event(DWORD flags, DWORD dx, DWORD dy, DWORD data, ULONG_PTR) {
    POINT p = state().cursorPos;
    if (flags & MOUSEEVENTF_MOVE) {
        if (flags & MOUSEEVENTF_ABSOLUTE) {
            p.x = static_cast<LONG>(dx * static_cast<uint64_t>(GetSystemMetrics(SM_CXSCREEN)) / 65536);
            p.y = static_cast<LONG>(dy * static_cast<uint64_t>(GetSystemMetrics(SM_CYSCREEN)) / 65536);
        } else {
            p.x += static_cast<LONG>(dx);
            p.y += static_cast<LONG>(dy);
        }
        injectMouseMove(p.x, p.y);
    }
    if (flags & MOUSEEVENTF_LEFTDOWN) injectMouseButton(MouseButton::Left, true, p.x, p.y);
    if (flags & MOUSEEVENTF_LEFTUP) injectMouseButton(MouseButton::Left, false, p.x, p.y);
    if (flags & MOUSEEVENTF_RIGHTDOWN) injectMouseButton(MouseButton::Right, true, p.x, p.y);
    if (flags & MOUSEEVENTF_RIGHTUP) injectMouseButton(MouseButton::Right, false, p.x, p.y);
    if (flags & MOUSEEVENTF_MIDDLEDOWN) injectMouseButton(MouseButton::Middle, true, p.x, p.y);
    if (flags & MOUSEEVENTF_MIDDLEUP) injectMouseButton(MouseButton::Middle, false, p.x, p.y);
    if (flags & MOUSEEVENTF_WHEEL) injectMouseWheel(static_cast<int>(static_cast<int32_t>(data)), p.x, p.y);
}

void WINAPI keybd_event(BYTE vk, BYTE, DWORD flags, ULONG_PTR) { injectKey(vk, !(flags & KEYEVENTF_KEYUP)); }
