#include "backend/sdl/x11_window_hints.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstring>

namespace plat::backend::sdl {

namespace {

// The Motif window-manager hints, as window managers read the property.
struct MotifHints {
    unsigned long flags;
    unsigned long functions;
    unsigned long decorations;
    long inputMode;
    unsigned long status;
};
enum : unsigned long { kHintFunctions = 1, kHintDecorations = 2 };
enum : unsigned long { kFuncResize = 2, kFuncMove = 4, kFuncMinimize = 8, kFuncMaximize = 16, kFuncClose = 32 };
enum : unsigned long {
    kDecorBorder = 2,
    kDecorResizeHandle = 4,
    kDecorTitle = 8,
    kDecorMenu = 16,
    kDecorMinimize = 32,
    kDecorMaximize = 64
};

MotifHints motifHintsFor(const NativeDecorations& d) {
    MotifHints h{kHintFunctions | kHintDecorations, kFuncMove, kDecorBorder, 0, 0};
    if (d.title) h.decorations |= kDecorTitle;
    if (d.closeBox) h.functions |= kFuncClose, h.decorations |= kDecorMenu;
    if (d.minimizeBox) h.functions |= kFuncMinimize, h.decorations |= kDecorMinimize;
    if (d.maximizeBox) h.functions |= kFuncMaximize, h.decorations |= kDecorMaximize;
    if (d.resizable) h.functions |= kFuncResize, h.decorations |= kDecorResizeHandle;
    return h;
}

bool x11WindowOf(SDL_Window* window, Display** display, ::Window* x11) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    *display = info.info.x11.display;
    *x11 = info.info.x11.window;
    return true;
}

}  // namespace

void applyX11Hints(SDL_Window* window, const NativeDecorations& decorations, SDL_Window* owner) {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0) return;
    Display* display = nullptr;
    ::Window x11 = 0;
    if (!x11WindowOf(window, &display, &x11)) return;

    MotifHints hints = motifHintsFor(decorations);
    Atom motif = XInternAtom(display, "_MOTIF_WM_HINTS", False);
    XChangeProperty(display, x11, motif, motif, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&hints), 5);

    Atom type = XInternAtom(display, "_NET_WM_WINDOW_TYPE", False);
    Atom kind = XInternAtom(display, decorations.dialog ? "_NET_WM_WINDOW_TYPE_DIALOG" : "_NET_WM_WINDOW_TYPE_NORMAL", False);
    XChangeProperty(display, x11, type, XA_ATOM, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&kind), 1);

    Display* ownerDisplay = nullptr;
    ::Window ownerX11 = 0;
    if (owner && x11WindowOf(owner, &ownerDisplay, &ownerX11) && ownerDisplay == display)
        XSetTransientForHint(display, x11, ownerX11);
    else
        XDeleteProperty(display, x11, XA_WM_TRANSIENT_FOR);
    XFlush(display);
}

}  // namespace plat::backend::sdl
