// The display behind the layer. The core calls these operations and never names a
// backend; each backend (backend/headless, backend/sdl) fills the table in a folder
// of its own, and turns its events into input through plat::user::inject*.
#pragma once
#include "core/surface.h"
#include "windef.h"

namespace plat::backend {

// What a backend needs to know about one top-level window. Rectangles are in
// screen coordinates; the surface covers windowRect, the client area lies inside it.
struct WindowDesc {
    HWND hwnd = nullptr;
    RECT windowRect{};
    RECT clientRect{};
    const char* title = "";
    DWORD style = 0;
    DWORD exStyle = 0;
    bool visible = false;
    bool popup = false;  // WS_POPUP: dialogs and message boxes
    HWND owner = nullptr;
    // Border and caption widths that a decorated native window draws itself (the
    // display's title bar stands in for ours); zero for a window without a caption.
    RECT decoration{};
};

struct Operations {
    const char* name;
    // Starts the display; false when it is not available (the next backend is tried).
    bool (*init)();
    void (*shutdown)();
    void (*screenSize)(int* width, int* height);

    // One native window per top-level window; the returned cookie is handed back below.
    void* (*createWindow)(const WindowDesc& desc);
    void (*destroyWindow)(void* native);
    // Position, size, title or visibility changed.
    void (*updateWindow)(void* native, const WindowDesc& desc);
    // Shows the window's pixels; `dirty` is the changed part in surface coordinates.
    void (*present)(void* native, const Surface& pixels, const RECT& dirty);

    // Moves pending native events into the queue without blocking; true when any came.
    bool (*pumpEvents)();
    // Blocks until an event arrives or timeoutMs passes (-1: no limit).
    void (*waitEvents)(int timeoutMs);

    void (*setCursor)(HCURSOR cursor);  // null hides the pointer over our windows
    void (*showCursor)(bool show);
    void (*warpCursor)(int screenX, int screenY);
    void (*clipCursor)(const RECT* screenRect);  // null frees it
    void (*setCapture)(void* native, bool captured);
};

// The backend in use, chosen on first use from MURRELIN_DISPLAY (headless, sdl);
// without the variable the first one that starts, falling back to headless.
const Operations& current();
// Replaces the backend in use (tests); the windows that exist are not moved over.
void select(const Operations* ops);

}  // namespace plat::backend
