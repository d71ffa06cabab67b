// USER's records of classes and windows, shared by the files of this area.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/rect_region.h"
#include "core/surface.h"
#include "windows.h"

namespace plat::user {

struct WindowClass {
    ATOM atom = 0;
    std::string name;
    UINT style = 0;
    WNDPROC proc = nullptr;
    int classExtraBytes = 0;
    int windowExtraBytes = 0;
    HINSTANCE instance = nullptr;
    HICON icon = nullptr;
    HICON smallIcon = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
    LPCSTR menuName = nullptr;
    std::vector<BYTE> extra;
};

struct Window {
    HWND hwnd = nullptr;
    WindowClass* cls = nullptr;
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    HWND parent = nullptr;  // the desktop for top-level windows
    HWND owner = nullptr;
    std::vector<HWND> children;  // z-order, topmost first
    RECT rect{};                 // window rectangle in the parent's client coordinates
    RECT client{};               // client rectangle in the same coordinates
    std::string text;
    UINT_PTR id = 0;      // child identifier
    HMENU menu = nullptr;  // top-level windows' menu bar
    HINSTANCE instance = nullptr;
    LONG_PTR userData = 0;
    std::vector<BYTE> extra;
    std::map<std::string, HANDLE> props;

    RectRegion update;  // client coordinates
    bool erasePending = false;
    bool frameDirty = false;
    bool internalPaint = false;
    bool destroying = false;
    bool created = false;  // WM_NCCREATE accepted
    bool sizeMoveOwed = false;  // created visible: WM_SIZE and WM_MOVE come with the show
    RECT normalRect{};     // placement before minimise or maximise

    // Top-level windows own the pixels of their whole tree.
    std::unique_ptr<Surface> surface;
    void* native = nullptr;
    RECT dirty{};
};

struct State {
    std::map<ATOM, std::unique_ptr<WindowClass>> classes;
    ATOM nextAtom = 0xC000;
    HWND desktop = nullptr;
    HWND focus = nullptr;
    HWND active = nullptr;
    HWND capture = nullptr;
    HCURSOR cursor = nullptr;
    int cursorShowCount = 0;
    POINT cursorPos{0, 0};
    bool clipCursor = false;
    RECT cursorClip{};
};

State& state();
Window* findWindow(HWND hwnd);
Window* desktop();
WindowClass* findClass(const char* name, HINSTANCE instance);

inline bool isChildStyle(DWORD style) { return (style & (WS_CHILD | WS_POPUP)) == WS_CHILD; }
bool isTopLevel(const Window* w);
Window* topLevelOf(Window* w);
// Client-area origin of a window in screen coordinates.
POINT clientOrigin(const Window* w);
// Window-rectangle origin in screen coordinates.
POINT windowOrigin(const Window* w);
// Visible here means WS_VISIBLE on the window and every ancestor.
bool reallyVisible(const Window* w);

uint32_t addWindow(std::unique_ptr<Window> w);
std::vector<HWND> allWindows();
MINMAXINFO defaultMinMaxInfo(const Window* w);
// WM_PARENTNOTIFY to every ancestor of a child window.
void notifyParents(Window* w, WPARAM wParam, LPARAM lParam);

// Calls the window procedure (the send path of every message).
LRESULT callProc(Window* w, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT send(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Non-client frame thickness for a style, as AdjustWindowRectEx adds it.
RECT frameInsets(DWORD style, DWORD exStyle, bool menu);
// Recomputes `client` from `rect` through WM_NCCALCSIZE.
void recalcClient(Window* w);

// Painting bookkeeping (paint.cpp).
void invalidate(Window* w, const RECT* clientRect, bool erase, bool children);
void invalidateFrame(Window* w);
// A window just shown, moved or sized gets its frame drawn and its invalid background
// erased at once (its children with it), before any WM_PAINT.
void eraseShownTree(HWND hwnd);
void exposeParentArea(Window* parent, const RECT& areaInParentClient);
Window* nextWindowToPaint(HWND filter);
void presentDirtySurfaces();
void markDirty(Window* top, const RECT& surfaceRect);

// Native windows of top-level windows (window.cpp).
void syncNative(Window* w);

// Activation and focus bookkeeping (focus.cpp).
void windowGoingAway(Window* w);

}  // namespace plat::user
