// Window classes: registration and class longs.
#include <strings.h>

#include "core/handles.h"
#include "user/control_support.h"
#include "user/window_state.h"

namespace plat::user {

WindowClass* findClass(const char* name, HINSTANCE instance) {
    if (!name) return nullptr;
    auto& classes = state().classes;
    if (IS_INTRESOURCE(name)) {
        auto it = classes.find(static_cast<ATOM>(reinterpret_cast<uintptr_t>(name)));
        return it == classes.end() ? nullptr : it->second.get();
    }
    for (auto& [atom, cls] : classes)
        if (strcasecmp(cls->name.c_str(), name) == 0) return cls.get();
    // The built-in control classes exist from the start, as the platform's own do.
    static bool builtInsRegistered = false;
    if (!builtInsRegistered) {
        builtInsRegistered = true;
        controls::registerControlClasses();
        return findClass(name, instance);
    }
    return nullptr;
}

}  // namespace plat::user

using namespace plat::user;

namespace {

ATOM registerClass(const WNDCLASSEXA& wc) {
    if (!wc.lpszClassName || !wc.lpfnWndProc || IS_INTRESOURCE(wc.lpszClassName) || wc.cbClsExtra < 0 ||
        wc.cbWndExtra < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (findClass(wc.lpszClassName, wc.hInstance)) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    auto cls = std::make_unique<WindowClass>();
    cls->atom = state().nextAtom++;
    cls->name = wc.lpszClassName;
    cls->style = wc.style;
    cls->proc = wc.lpfnWndProc;
    cls->classExtraBytes = wc.cbClsExtra;
    cls->windowExtraBytes = wc.cbWndExtra;
    cls->instance = wc.hInstance;
    cls->icon = wc.hIcon;
    cls->smallIcon = wc.hIconSm;
    cls->cursor = wc.hCursor;
    cls->background = wc.hbrBackground;
    cls->menuName = wc.lpszMenuName;
    cls->extra.assign(static_cast<size_t>(wc.cbClsExtra), 0);
    ATOM atom = cls->atom;
    state().classes[atom] = std::move(cls);
    return atom;
}

WindowClass* classOf(HWND hwnd) {
    Window* w = findWindow(hwnd);
    if (!w) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return w ? w->cls : nullptr;
}

template <class T>
T readExtra(const std::vector<BYTE>& bytes, int offset) {
    T value{};
    if (offset >= 0 && static_cast<size_t>(offset) + sizeof(T) <= bytes.size())
        memcpy(&value, bytes.data() + offset, sizeof(T));
    return value;
}

template <class T>
bool writeExtra(std::vector<BYTE>& bytes, int offset, T value) {
    if (offset < 0 || static_cast<size_t>(offset) + sizeof(T) > bytes.size()) return false;
    memcpy(bytes.data() + offset, &value, sizeof(T));
    return true;
}

// Class longs that hold handles: handles are 32-bit values, so LONG and
// pointer-sized accessors read the same thing.
ULONG_PTR getClassValue(WindowClass* c, int index, bool& ok) {
    ok = true;
    switch (index) {
    case GCL_MENUNAME: return reinterpret_cast<ULONG_PTR>(c->menuName);
    case GCL_HBRBACKGROUND: return reinterpret_cast<ULONG_PTR>(c->background);
    case GCL_HCURSOR: return reinterpret_cast<ULONG_PTR>(c->cursor);
    case GCL_HICON: return reinterpret_cast<ULONG_PTR>(c->icon);
    case GCL_HICONSM: return reinterpret_cast<ULONG_PTR>(c->smallIcon);
    case GCL_HMODULE: return reinterpret_cast<ULONG_PTR>(c->instance);
    case GCL_CBWNDEXTRA: return static_cast<ULONG_PTR>(c->windowExtraBytes);
    case GCL_CBCLSEXTRA: return static_cast<ULONG_PTR>(c->classExtraBytes);
    case GCL_WNDPROC: return reinterpret_cast<ULONG_PTR>(c->proc);
    case GCL_STYLE: return c->style;
    case GCW_ATOM: return c->atom;
    }
    ok = false;
    return 0;
}

ULONG_PTR setClassValue(WindowClass* c, int index, LONG_PTR value, bool& ok) {
    bool known;
    ULONG_PTR old = getClassValue(c, index, known);
    ok = true;
    switch (index) {
    case GCL_MENUNAME: c->menuName = reinterpret_cast<LPCSTR>(value); break;
    case GCL_HBRBACKGROUND: c->background = reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(static_cast<uint32_t>(value))); break;
    case GCL_HCURSOR: c->cursor = reinterpret_cast<HCURSOR>(static_cast<uintptr_t>(static_cast<uint32_t>(value))); break;
    case GCL_HICON: c->icon = reinterpret_cast<HICON>(static_cast<uintptr_t>(static_cast<uint32_t>(value))); break;
    case GCL_HICONSM: c->smallIcon = reinterpret_cast<HICON>(static_cast<uintptr_t>(static_cast<uint32_t>(value))); break;
    case GCL_HMODULE: c->instance = reinterpret_cast<HINSTANCE>(value); break;
    case GCL_WNDPROC: c->proc = reinterpret_cast<WNDPROC>(value); break;
    case GCL_STYLE: c->style = static_cast<UINT>(value); break;
    default: ok = false; return 0;
    }
    return old;
}

}  // namespace

ATOM WINAPI RegisterClassA(const WNDCLASSA* wc) {
    if (!wc) return 0;
    WNDCLASSEXA ex = {sizeof(ex),      wc->style,        wc->lpfnWndProc,   wc->cbClsExtra,   wc->cbWndExtra, wc->hInstance,
                      wc->hIcon,       wc->hCursor,      wc->hbrBackground, wc->lpszMenuName, wc->lpszClassName, nullptr};
    return registerClass(ex);
}

ATOM WINAPI RegisterClassExA(const WNDCLASSEXA* wc) {
    if (!wc || wc->cbSize != sizeof(WNDCLASSEXA)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return registerClass(*wc);
}

BOOL WINAPI UnregisterClassA(LPCSTR className, HINSTANCE instance) {
    WindowClass* cls = findClass(className, instance);
    if (!cls) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    bool inUse = false;
    // A class with windows stays registered.
    for (HWND h = GetTopWindow(nullptr); h && !inUse; h = GetWindow(h, GW_HWNDNEXT))
        if (findWindow(h)->cls == cls) inUse = true;
    if (inUse) return FALSE;
    state().classes.erase(cls->atom);
    return TRUE;
}

BOOL WINAPI GetClassInfoA(HINSTANCE instance, LPCSTR className, LPWNDCLASSA wc) {
    WindowClass* cls = findClass(className, instance);
    if (!cls || !wc) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    wc->style = cls->style;
    wc->lpfnWndProc = cls->proc;
    wc->cbClsExtra = cls->classExtraBytes;
    wc->cbWndExtra = cls->windowExtraBytes;
    wc->hInstance = cls->instance;
    wc->hIcon = cls->icon;
    wc->hCursor = cls->cursor;
    wc->hbrBackground = cls->background;
    wc->lpszMenuName = cls->menuName;
    wc->lpszClassName = cls->name.c_str();
    return TRUE;
}

ULONG_PTR WINAPI GetClassLongPtrA(HWND hwnd, int index) {
    WindowClass* c = classOf(hwnd);
    if (!c) return 0;
    if (index >= 0) return readExtra<ULONG_PTR>(c->extra, index);
    bool ok;
    ULONG_PTR v = getClassValue(c, index, ok);
    if (!ok) SetLastError(ERROR_INVALID_PARAMETER);
    return v;
}

ULONG_PTR WINAPI SetClassLongPtrA(HWND hwnd, int index, LONG_PTR value) {
    WindowClass* c = classOf(hwnd);
    if (!c) return 0;
    if (index >= 0) {
        ULONG_PTR old = readExtra<ULONG_PTR>(c->extra, index);
        if (!writeExtra<LONG_PTR>(c->extra, index, value)) SetLastError(ERROR_INVALID_PARAMETER);
        return old;
    }
    bool ok;
    ULONG_PTR old = setClassValue(c, index, value, ok);
    if (!ok) SetLastError(ERROR_INVALID_PARAMETER);
    return old;
}

DWORD WINAPI GetClassLongA(HWND hwnd, int index) {
    WindowClass* c = classOf(hwnd);
    if (!c) return 0;
    if (index >= 0) return readExtra<DWORD>(c->extra, index);
    return static_cast<DWORD>(GetClassLongPtrA(hwnd, index));
}

DWORD WINAPI SetClassLongA(HWND hwnd, int index, LONG value) {
    WindowClass* c = classOf(hwnd);
    if (!c) return 0;
    if (index >= 0) {
        DWORD old = readExtra<DWORD>(c->extra, index);
        if (!writeExtra<LONG>(c->extra, index, value)) SetLastError(ERROR_INVALID_PARAMETER);
        return old;
    }
    // Handles fit in a LONG; the value is widened without sign so it names the same handle.
    LONG_PTR wide = (index == GCL_WNDPROC || index == GCL_MENUNAME || index == GCL_HMODULE)
                        ? static_cast<LONG_PTR>(value)
                        : static_cast<LONG_PTR>(static_cast<uint32_t>(value));
    return static_cast<DWORD>(SetClassLongPtrA(hwnd, index, wide));
}

int WINAPI GetClassNameA(HWND hwnd, LPSTR name, int maxCount) {
    WindowClass* c = classOf(hwnd);
    if (!c || !name || maxCount <= 0) return 0;
    int n = static_cast<int>(c->name.size());
    if (n > maxCount - 1) n = maxCount - 1;
    memcpy(name, c->name.data(), static_cast<size_t>(n));
    name[n] = 0;
    return n;
}
