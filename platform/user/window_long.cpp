// Window longs, text, properties and the menu-bar slot.
#include <cstring>

#include "user/window_state.h"

using namespace plat;
using namespace plat::user;

namespace {

Window* valid(HWND hwnd) {
    Window* w = findWindow(hwnd);
    if (!w) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return w;
}

template <class T>
T readExtra(const Window* w, int offset) {
    T value{};
    if (static_cast<size_t>(offset) + sizeof(T) <= w->extra.size())
        memcpy(&value, w->extra.data() + offset, sizeof(T));
    else
        SetLastError(ERROR_INVALID_PARAMETER);
    return value;
}

template <class T>
T writeExtra(Window* w, int offset, T value) {
    T old = readExtra<T>(w, offset);
    if (static_cast<size_t>(offset) + sizeof(T) <= w->extra.size()) memcpy(w->extra.data() + offset, &value, sizeof(T));
    return old;
}

void setStyle(Window* w, int index, DWORD value) {
    STYLESTRUCT ss{index == GWL_STYLE ? w->style : w->exStyle, value};
    HWND hwnd = w->hwnd;
    send(hwnd, WM_STYLECHANGING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&ss));
    if (!(w = findWindow(hwnd))) return;
    if (index == GWL_STYLE)
        w->style = ss.styleNew;
    else
        w->exStyle = ss.styleNew;
    send(hwnd, WM_STYLECHANGED, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&ss));
}

LONG_PTR getLong(Window* w, int index) {
    if (index >= 0) return readExtra<LONG_PTR>(w, index);
    switch (index) {
    case GWL_WNDPROC: return reinterpret_cast<LONG_PTR>(w->proc);
    case GWL_HINSTANCE: return reinterpret_cast<LONG_PTR>(w->instance);
    case GWL_HWNDPARENT: return reinterpret_cast<LONG_PTR>(isTopLevel(w) ? w->owner : w->parent);
    case GWL_STYLE: return static_cast<LONG>(w->style);
    case GWL_EXSTYLE: return static_cast<LONG>(w->exStyle);
    case GWL_USERDATA: return w->userData;
    case GWL_ID: return static_cast<LONG_PTR>(w->id);
    }
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
}

LONG_PTR setLong(Window* w, int index, LONG_PTR value) {
    LONG_PTR old = getLong(w, index);
    if (index >= 0) {
        writeExtra<LONG_PTR>(w, index, value);
        return old;
    }
    switch (index) {
    case GWL_WNDPROC: w->proc = reinterpret_cast<WNDPROC>(value); break;
    case GWL_HINSTANCE: w->instance = reinterpret_cast<HINSTANCE>(value); break;
    case GWL_HWNDPARENT:
        if (isTopLevel(w)) w->owner = reinterpret_cast<HWND>(value);
        break;
    case GWL_STYLE:
    case GWL_EXSTYLE: setStyle(w, index, static_cast<DWORD>(value)); break;
    case GWL_USERDATA: w->userData = value; break;
    case GWL_ID: w->id = static_cast<UINT_PTR>(value); break;
    default: return 0;
    }
    return old;
}

}  // namespace

LONG WINAPI GetWindowLongA(HWND hwnd, int index) {
    Window* w = valid(hwnd);
    if (!w) return 0;
    if (index >= 0) return readExtra<LONG>(w, index);
    return static_cast<LONG>(getLong(w, index));
}

LONG WINAPI SetWindowLongA(HWND hwnd, int index, LONG value) {
    Window* w = valid(hwnd);
    if (!w) return 0;
    if (index >= 0) return writeExtra<LONG>(w, index, value);
    if (index == GWL_STYLE || index == GWL_EXSTYLE)
        return static_cast<LONG>(setLong(w, index, static_cast<LONG_PTR>(static_cast<DWORD>(value))));
    return static_cast<LONG>(setLong(w, index, value));
}

LONG_PTR WINAPI GetWindowLongPtrA(HWND hwnd, int index) {
    Window* w = valid(hwnd);
    return w ? getLong(w, index) : 0;
}

LONG_PTR WINAPI SetWindowLongPtrA(HWND hwnd, int index, LONG_PTR value) {
    Window* w = valid(hwnd);
    return w ? setLong(w, index, value) : 0;
}

int WINAPI GetWindowTextA(HWND hwnd, LPSTR text, int maxCount) {
    if (!text || maxCount <= 0) return 0;
    text[0] = 0;
    if (!valid(hwnd)) return 0;
    return static_cast<int>(SendMessageA(hwnd, WM_GETTEXT, static_cast<WPARAM>(maxCount), reinterpret_cast<LPARAM>(text)));
}

int WINAPI GetWindowTextLengthA(HWND hwnd) {
    if (!valid(hwnd)) return 0;
    return static_cast<int>(SendMessageA(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

BOOL WINAPI SetWindowTextA(HWND hwnd, LPCSTR text) {
    if (!valid(hwnd)) return FALSE;
    return SendMessageA(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) != 0;
}

BOOL WINAPI SetPropA(HWND hwnd, LPCSTR name, HANDLE data) {
    Window* w = valid(hwnd);
    if (!w || !name) return FALSE;
    w->props[IS_INTRESOURCE(name) ? "#" + std::to_string(reinterpret_cast<uintptr_t>(name)) : std::string(name)] = data;
    return TRUE;
}

HANDLE WINAPI GetPropA(HWND hwnd, LPCSTR name) {
    Window* w = valid(hwnd);
    if (!w || !name) return nullptr;
    auto it = w->props.find(IS_INTRESOURCE(name) ? "#" + std::to_string(reinterpret_cast<uintptr_t>(name)) : std::string(name));
    return it == w->props.end() ? nullptr : it->second;
}

HANDLE WINAPI RemovePropA(HWND hwnd, LPCSTR name) {
    Window* w = valid(hwnd);
    if (!w || !name) return nullptr;
    std::string key = IS_INTRESOURCE(name) ? "#" + std::to_string(reinterpret_cast<uintptr_t>(name)) : std::string(name);
    auto it = w->props.find(key);
    if (it == w->props.end()) return nullptr;
    HANDLE data = it->second;
    w->props.erase(it);
    return data;
}

HMENU WINAPI GetMenu(HWND hwnd) {
    Window* w = valid(hwnd);
    return (w && isTopLevel(w) && !(w->style & WS_CHILD)) ? w->menu : nullptr;
}

// The menu bar changes the frame: the client area is recomputed and WM_SIZE follows.
BOOL WINAPI SetMenu(HWND hwnd, HMENU menu) {
    Window* w = valid(hwnd);
    if (!w || !isTopLevel(w) || (w->style & WS_CHILD)) return FALSE;
    w->menu = menu;
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    return TRUE;
}

BOOL WINAPI DrawMenuBar(HWND hwnd) {
    Window* w = valid(hwnd);
    if (!w) return FALSE;
    invalidateFrame(w);
    return TRUE;
}
