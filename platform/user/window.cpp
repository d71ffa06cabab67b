// Windows: creation, destruction, showing and the window tree.
#include <algorithm>
#include <cstring>

#include "backend/backend.h"
#include "core/handles.h"
#include "gdi/window_dc.h"
#include "user/hooks.h"
#include "user/message_queue.h"
#include "user/window_state.h"

namespace plat::user {

namespace {

HandleTable<Window>& windowTable() {
    static HandleTable<Window> table(HandleKind::Window);
    return table;
}

LRESULT CALLBACK desktopProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

Window* makeDesktop() {
    static WindowClass desktopClass;
    desktopClass.atom = 0x8001;
    desktopClass.name = "#32769";
    desktopClass.proc = desktopProc;
    auto w = std::make_unique<Window>();
    Window* raw = w.get();
    raw->hwnd = handleFromValue<HWND>(windowTable().add(std::move(w)));
    raw->cls = &desktopClass;
    raw->proc = desktopProc;
    raw->style = WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN;
    int width = 0, height = 0;
    backend::current().screenSize(&width, &height);
    raw->rect = RECT{0, 0, width, height};
    raw->client = raw->rect;
    raw->created = true;
    return raw;
}

int defaultPlacementCounter = 0;

void unlinkFromParent(Window* w) {
    Window* parent = findWindow(w->parent);
    if (!parent) return;
    auto& siblings = parent->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), w->hwnd), siblings.end());
}

bool isDescendantOf(const Window* w, HWND ancestor) {
    for (const Window* p = findWindow(w->parent); p; p = findWindow(p->parent))
        if (p->hwnd == ancestor) return true;
    return false;
}

void sendDestroyToTree(HWND hwnd) {
    if (!findWindow(hwnd)) return;
    send(hwnd, WM_DESTROY, 0, 0);
    Window* w = findWindow(hwnd);
    if (!w) return;
    std::vector<HWND> children = w->children;
    for (HWND child : children) {
        if (Window* c = findWindow(child)) c->destroying = true;
        sendDestroyToTree(child);
    }
}

void freeTree(HWND hwnd) {
    Window* w = findWindow(hwnd);
    if (!w) return;
    std::vector<HWND> children = w->children;
    for (HWND child : children) freeTree(child);
    w = findWindow(hwnd);
    if (!w) return;
    send(hwnd, WM_NCDESTROY, 0, 0);
    w = findWindow(hwnd);
    if (!w) return;
    queue().forgetWindow(hwnd);
    if (w->native) backend::current().destroyWindow(w->native);
    if (w->menu && isTopLevel(w) && hooks().destroyMenu) hooks().destroyMenu(w->menu);
    unlinkFromParent(w);
    gdi::windowDestroyed(hwnd);  // DCs still held on it must not draw into a freed surface
    windowTable().remove(hwnd);
}

POINT defaultPosition(const RECT& screen) {
    int step = 26 * (defaultPlacementCounter++ % 8);
    return POINT{screen.left + 26 + step, screen.top + 26 + step};
}

}  // namespace

State& state() {
    static State s;
    return s;
}

Window* desktop() {
    static Window* d = makeDesktop();
    state().desktop = d->hwnd;
    return d;
}

Window* findWindow(HWND hwnd) {
    if (!hwnd) return nullptr;
    desktop();
    return windowTable().get(hwnd);
}

bool isTopLevel(const Window* w) { return w && w->parent == desktop()->hwnd; }

Window* topLevelOf(Window* w) {
    while (w && !isTopLevel(w)) w = findWindow(w->parent);
    return w;
}

POINT clientOrigin(const Window* w) {
    POINT p{0, 0};
    for (; w; w = findWindow(w->parent)) {
        p.x += w->client.left;
        p.y += w->client.top;
        if (isTopLevel(w)) break;
    }
    return p;
}

POINT windowOrigin(const Window* w) {
    POINT p{w->rect.left, w->rect.top};
    if (!isTopLevel(w)) {
        POINT parent = clientOrigin(findWindow(w->parent));
        p.x += parent.x;
        p.y += parent.y;
    }
    return p;
}

bool reallyVisible(const Window* w) {
    for (; w; w = findWindow(w->parent)) {
        if (!(w->style & WS_VISIBLE)) return false;
        if (isTopLevel(w)) return true;
    }
    return false;
}

LRESULT callProc(Window* w, UINT msg, WPARAM wParam, LPARAM lParam) {
    WNDPROC proc = w->proc;
    HWND hwnd = w->hwnd;
    if (!proc) return 0;
    return queue().deliver(proc, hwnd, msg, wParam, lParam);
}

LRESULT send(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Window* w = findWindow(hwnd);
    return w ? callProc(w, msg, wParam, lParam) : 0;
}

void syncNative(Window* w) {
    if (!isTopLevel(w)) return;
    backend::WindowDesc desc;
    desc.hwnd = w->hwnd;
    desc.windowRect = w->rect;
    desc.clientRect = w->client;
    desc.title = w->text.c_str();
    desc.style = w->style;
    desc.exStyle = w->exStyle;
    desc.visible = (w->style & WS_VISIBLE) != 0;
    desc.popup = (w->style & WS_POPUP) != 0;
    desc.owner = w->owner;
    if ((w->style & WS_CAPTION) == WS_CAPTION) desc.decoration = frameInsets(w->style, w->exStyle, false);
    int width = w->rect.right - w->rect.left, height = w->rect.bottom - w->rect.top;
    if (!w->surface) w->surface = std::make_unique<Surface>();
    if (w->surface->width != width || w->surface->height != height) {
        Surface resized;
        resized.resize(width, height, 0xFFFFFF);
        int rows = std::min(height, w->surface->height), cols = std::min(width, w->surface->width);
        for (int y = 0; y < rows; ++y) memcpy(resized.row(y), w->surface->row(y), sizeof(uint32_t) * cols);
        *w->surface = std::move(resized);
    }
    if (!w->native)
        w->native = backend::current().createWindow(desc);
    else
        backend::current().updateWindow(w->native, desc);
}

uint32_t addWindow(std::unique_ptr<Window> w) { return windowTable().add(std::move(w)); }

void notifyParents(Window* w, WPARAM wParam, LPARAM lParam) {
    HWND self = w->hwnd;
    for (Window* p = findWindow(w->parent); p && p != desktop(); p = findWindow(p->parent)) {
        HWND ph = p->hwnd;
        send(ph, WM_PARENTNOTIFY, wParam, lParam);
        if (!(p = findWindow(ph)) || isTopLevel(p) || (p->exStyle & WS_EX_NOPARENTNOTIFY)) break;
    }
    (void)self;
}

std::vector<HWND> allWindows() {
    std::vector<HWND> out;
    windowTable().forEach([&](uint32_t value, Window&) { out.push_back(handleFromValue<HWND>(value)); });
    return out;
}

}  // namespace plat::user

using namespace plat;
using namespace plat::user;

HWND WINAPI CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                            int height, HWND parentHandle, HMENU menu, HINSTANCE instance, LPVOID param) {
    WindowClass* cls = findClass(className, instance);
    if (!cls) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    Window* parent = nullptr;
    HWND owner = nullptr;
    bool child = isChildStyle(style);
    if (parentHandle == HWND_MESSAGE) parentHandle = nullptr;
    if (child) {
        parent = findWindow(parentHandle);
        if (!parent) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
    } else {
        if (parentHandle) {
            Window* ownerWindow = topLevelOf(findWindow(parentHandle));
            if (!ownerWindow) {
                SetLastError(ERROR_INVALID_WINDOW_HANDLE);
                return nullptr;
            }
            owner = ownerWindow->hwnd;
        }
        parent = desktop();
        // Overlapped windows always have a caption and clip their siblings.
        if (!(style & WS_POPUP)) style |= WS_CAPTION | WS_CLIPSIBLINGS;
    }

    auto created = std::make_unique<Window>();
    Window* w = created.get();
    uint32_t value = addWindow(std::move(created));
    if (!value) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    HWND hwnd = handleFromValue<HWND>(value);
    w->hwnd = hwnd;
    w->cls = cls;
    w->proc = cls->proc;
    w->style = style & ~WS_VISIBLE;
    w->exStyle = exStyle;
    w->parent = parent->hwnd;
    w->owner = owner;
    w->text = windowName && !IS_INTRESOURCE(windowName) ? windowName : "";
    w->instance = instance;
    w->extra.assign(static_cast<size_t>(cls->windowExtraBytes), 0);
    if (child)
        w->id = reinterpret_cast<UINT_PTR>(menu);
    else
        w->menu = menu;

    // Placement: CW_USEDEFAULT picks a cascade position and a size of three quarters of the screen.
    RECT screen = desktop()->rect;
    if (!child && !(style & WS_POPUP)) {
        if (x == CW_USEDEFAULT) {
            POINT p = defaultPosition(screen);
            x = p.x;
            y = p.y;
        }
        if (width == CW_USEDEFAULT) {
            width = (screen.right - screen.left) * 3 / 4;
            height = (screen.bottom - screen.top) * 3 / 4;
        }
    } else {
        if (x == CW_USEDEFAULT) x = y = 0;
        if (width == CW_USEDEFAULT) width = height = 0;
    }
    if (width < 0) width = 0;
    if (height < 0) height = 0;

    if (child)
        parent->children.push_back(hwnd);  // new children go below their siblings: z-order is creation order
    else
        parent->children.insert(parent->children.begin(), hwnd);

    // Sizeable and overlapped windows are held to their tracking limits from the start.
    if (!child && ((style & WS_THICKFRAME) || !(style & WS_POPUP))) {
        MINMAXINFO mmi = defaultMinMaxInfo(w);
        send(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
        width = std::clamp(width, static_cast<int>(mmi.ptMinTrackSize.x), static_cast<int>(std::max(mmi.ptMinTrackSize.x, mmi.ptMaxTrackSize.x)));
        height = std::clamp(height, static_cast<int>(mmi.ptMinTrackSize.y), static_cast<int>(std::max(mmi.ptMinTrackSize.y, mmi.ptMaxTrackSize.y)));
        if (!(w = findWindow(hwnd))) return nullptr;
    }
    w->rect = RECT{x, y, x + width, y + height};
    w->client = w->rect;
    if (isTopLevel(w)) syncNative(w);

    CREATESTRUCTA cs = {param, instance, menu, parentHandle, height, width, y, x,
                        static_cast<LONG>(style),  windowName, className, exStyle};
    if (!send(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
        if (findWindow(hwnd)) DestroyWindow(hwnd);
        return nullptr;
    }
    if (!(w = findWindow(hwnd))) return nullptr;
    w->created = true;
    recalcClient(w);
    if (send(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        if (findWindow(hwnd)) DestroyWindow(hwnd);
        return nullptr;
    }
    if (!(w = findWindow(hwnd))) return nullptr;
    if (!child && (style & WS_VISIBLE)) {
        w->sizeMoveOwed = true;
    } else {
        send(hwnd, WM_SIZE, SIZE_RESTORED,
             MAKELONG(w->client.right - w->client.left, w->client.bottom - w->client.top));
        if (!(w = findWindow(hwnd))) return nullptr;
        send(hwnd, WM_MOVE, 0, MAKELONG(w->client.left, w->client.top));
        if (!(w = findWindow(hwnd))) return nullptr;
    }

    if (child && !(exStyle & WS_EX_NOPARENTNOTIFY)) notifyParents(w, MAKEWPARAM(WM_CREATE, w->id), reinterpret_cast<LPARAM>(hwnd));
    if (!findWindow(hwnd)) return nullptr;

    if (style & WS_VISIBLE) {
        int show = (style & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED : (style & WS_MINIMIZE) ? SW_SHOWMINIMIZED : SW_SHOW;
        ShowWindow(hwnd, show);
    }
    return findWindow(hwnd) ? hwnd : nullptr;
}

BOOL WINAPI DestroyWindow(HWND hwnd) {
    Window* w = findWindow(hwnd);
    if (!w || w == desktop()) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (w->destroying) return TRUE;
    w->destroying = true;

    if (!isTopLevel(w) && !(w->exStyle & WS_EX_NOPARENTNOTIFY))
        notifyParents(w, MAKEWPARAM(WM_DESTROY, w->id), reinterpret_cast<LPARAM>(hwnd));

    // Owned windows go first.
    for (HWND other : allWindows()) {
        Window* o = findWindow(other);
        if (o && o->owner == hwnd && !o->destroying) DestroyWindow(other);
    }
    if (!(w = findWindow(hwnd))) return TRUE;

    if (w->style & WS_VISIBLE) {
        SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        if (!(w = findWindow(hwnd))) return TRUE;
    }
    windowGoingAway(w);
    sendDestroyToTree(hwnd);
    freeTree(hwnd);
    return TRUE;
}

BOOL WINAPI IsWindow(HWND hwnd) { return findWindow(hwnd) != nullptr; }

BOOL WINAPI IsWindowVisible(HWND hwnd) {
    Window* w = findWindow(hwnd);
    return w && reallyVisible(w);
}

BOOL WINAPI IsWindowEnabled(HWND hwnd) {
    Window* w = findWindow(hwnd);
    return w && !(w->style & WS_DISABLED);
}

BOOL WINAPI EnableWindow(HWND hwnd, BOOL enable) {
    Window* w = findWindow(hwnd);
    if (!w) return FALSE;
    BOOL wasDisabled = (w->style & WS_DISABLED) != 0;
    if (enable && wasDisabled) {
        w->style &= ~WS_DISABLED;
        send(hwnd, WM_ENABLE, TRUE, 0);
    } else if (!enable && !wasDisabled) {
        send(hwnd, WM_CANCELMODE, 0, 0);
        if (!(w = findWindow(hwnd))) return FALSE;
        w->style |= WS_DISABLED;
        if (state().focus == hwnd || (state().focus && IsChild(hwnd, state().focus))) SetFocus(nullptr);
        if (state().capture == hwnd) ReleaseCapture();
        send(hwnd, WM_ENABLE, FALSE, 0);
    }
    return wasDisabled;
}

BOOL WINAPI IsChild(HWND parent, HWND hwnd) {
    Window* w = findWindow(hwnd);
    if (!w || !findWindow(parent)) return FALSE;
    for (; w && !isTopLevel(w); w = findWindow(w->parent))
        if (w->parent == parent) return TRUE;
    return FALSE;
}

BOOL WINAPI IsIconic(HWND hwnd) {
    Window* w = findWindow(hwnd);
    return w && (w->style & WS_MINIMIZE);
}

BOOL WINAPI IsZoomed(HWND hwnd) {
    Window* w = findWindow(hwnd);
    return w && (w->style & WS_MAXIMIZE);
}

HWND WINAPI GetParent(HWND hwnd) {
    Window* w = findWindow(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    if (w->style & WS_CHILD) return isTopLevel(w) ? nullptr : w->parent;
    return (w->style & WS_POPUP) ? w->owner : nullptr;
}

HWND WINAPI SetParent(HWND childHandle, HWND newParent) {
    Window* w = findWindow(childHandle);
    Window* parent = newParent ? findWindow(newParent) : desktop();
    if (!w || !parent || w == desktop()) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    if (isDescendantOf(parent, childHandle) || parent == w) return nullptr;
    HWND old = isTopLevel(w) ? nullptr : w->parent;
    bool visible = (w->style & WS_VISIBLE) != 0;
    if (visible) ShowWindow(childHandle, SW_HIDE);
    unlinkFromParent(w);
    w->parent = parent->hwnd;
    parent->children.insert(parent->children.begin(), childHandle);
    if (isTopLevel(w))
        syncNative(w);
    else if (w->native) {
        backend::current().destroyWindow(w->native);
        w->native = nullptr;
        w->surface.reset();
    }
    if (visible) ShowWindow(childHandle, SW_SHOWNA);
    return old ? old : desktop()->hwnd;
}

HWND WINAPI GetAncestor(HWND hwnd, UINT flags) {
    Window* w = findWindow(hwnd);
    if (!w || w == desktop()) return nullptr;
    switch (flags) {
    case GA_PARENT: return w->parent;
    case GA_ROOT: return topLevelOf(w)->hwnd;
    case GA_ROOTOWNER: {
        Window* top = topLevelOf(w);
        while (top->owner && findWindow(top->owner)) top = findWindow(top->owner);
        return top->hwnd;
    }
    }
    return nullptr;
}

HWND WINAPI GetWindow(HWND hwnd, UINT command) {
    Window* w = findWindow(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    if (command == GW_CHILD) return w->children.empty() ? nullptr : w->children.front();
    if (command == GW_OWNER) return w->owner;
    Window* parent = findWindow(w->parent);
    if (!parent) return nullptr;
    auto& siblings = parent->children;
    auto it = std::find(siblings.begin(), siblings.end(), hwnd);
    switch (command) {
    case GW_HWNDFIRST: return siblings.front();
    case GW_HWNDLAST: return siblings.back();
    case GW_HWNDNEXT: return (it == siblings.end() || it + 1 == siblings.end()) ? nullptr : *(it + 1);
    case GW_HWNDPREV: return (it == siblings.begin() || it == siblings.end()) ? nullptr : *(it - 1);
    }
    return nullptr;
}

HWND WINAPI GetTopWindow(HWND hwnd) {
    Window* w = hwnd ? findWindow(hwnd) : desktop();
    return (w && !w->children.empty()) ? w->children.front() : nullptr;
}

HWND WINAPI GetDesktopWindow(void) { return desktop()->hwnd; }

HWND WINAPI GetDlgItem(HWND dialog, int id) {
    Window* w = findWindow(dialog);
    if (!w) return nullptr;
    for (HWND c : w->children) {
        Window* child = findWindow(c);
        if (child && static_cast<int>(child->id) == id) return c;
    }
    return nullptr;
}

int WINAPI GetDlgCtrlID(HWND hwnd) {
    Window* w = findWindow(hwnd);
    return (w && !isTopLevel(w)) ? static_cast<int>(w->id) : 0;
}

HWND WINAPI FindWindowExA(HWND parentHandle, HWND childAfter, LPCSTR className, LPCSTR windowName) {
    Window* parent = parentHandle ? findWindow(parentHandle) : desktop();
    if (!parent) return nullptr;
    WindowClass* cls = className ? findClass(className, nullptr) : nullptr;
    if (className && !cls) return nullptr;
    bool started = childAfter == nullptr;
    for (HWND c : parent->children) {
        if (!started) {
            started = c == childAfter;
            continue;
        }
        Window* w = findWindow(c);
        if (!w) continue;
        if (cls && w->cls != cls) continue;
        if (windowName && w->text != windowName) continue;
        return c;
    }
    return nullptr;
}

HWND WINAPI FindWindowA(LPCSTR className, LPCSTR windowName) {
    return FindWindowExA(nullptr, nullptr, className, windowName);
}

BOOL WINAPI EnumChildWindows(HWND parentHandle, WNDENUMPROC proc, LPARAM lParam) {
    Window* parent = parentHandle ? findWindow(parentHandle) : desktop();
    if (!parent || !proc) return FALSE;
    std::vector<HWND> order;
    std::vector<HWND> stack(parent->children.rbegin(), parent->children.rend());
    while (!stack.empty()) {
        HWND h = stack.back();
        stack.pop_back();
        Window* w = findWindow(h);
        if (!w) continue;
        order.push_back(h);
        stack.insert(stack.end(), w->children.rbegin(), w->children.rend());
    }
    for (HWND h : order)
        if (findWindow(h) && !proc(h, lParam)) break;
    return TRUE;
}

BOOL WINAPI EnumWindows(WNDENUMPROC proc, LPARAM lParam) {
    if (!proc) return FALSE;
    std::vector<HWND> tops = desktop()->children;
    for (HWND h : tops)
        if (findWindow(h) && !proc(h, lParam)) break;
    return TRUE;
}

DWORD WINAPI GetWindowThreadProcessId(HWND hwnd, LPDWORD processId) {
    if (processId) *processId = GetCurrentProcessId();
    return findWindow(hwnd) ? GetCurrentThreadId() : 0;
}
