#include "backend/sdl/native_decorations.h"

#include "windows.h"

namespace plat::backend::sdl {

NativeDecorations decorationsFor(uint32_t style, uint32_t exStyle) {
    NativeDecorations d;
    d.title = (style & WS_CAPTION) == WS_CAPTION;
    d.closeBox = d.title && (style & WS_SYSMENU);
    // The boxes are drawn only beside a system menu.
    d.minimizeBox = d.closeBox && (style & WS_MINIMIZEBOX);
    d.maximizeBox = d.closeBox && (style & WS_MAXIMIZEBOX);
    d.resizable = (style & WS_THICKFRAME) != 0;
    // WS_CAPTION holds WS_DLGFRAME: a dialog frame is one without the thin border.
    d.dialog = (exStyle & WS_EX_DLGMODALFRAME) || (style & WS_CAPTION) == WS_DLGFRAME;
    return d;
}

}  // namespace plat::backend::sdl
