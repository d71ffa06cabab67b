// What the display's own frame offers for a top-level window, from the window's styles.
// Kept free of the platform's headers so the X11 side can include it next to Xlib.
#pragma once
#include <cstdint>

namespace plat::backend::sdl {

struct NativeDecorations {
    bool title = false;        // a caption
    bool closeBox = false;     // WS_SYSMENU
    bool minimizeBox = false;  // WS_MINIMIZEBOX, with the system menu
    bool maximizeBox = false;  // WS_MAXIMIZEBOX, with the system menu
    bool resizable = false;    // WS_THICKFRAME
    bool dialog = false;       // a modal frame: the window manager treats it as a dialog
};

NativeDecorations decorationsFor(uint32_t style, uint32_t exStyle);

}  // namespace plat::backend::sdl
