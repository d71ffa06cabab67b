#include "backend/sdl/x11_window_hints.h"

#include <SDL_syswm.h>
#include <SDL_timer.h>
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

bool onX11(SDL_Window* window, Display** display, ::Window* x11) {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::strcmp(driver, "x11") == 0 && x11WindowOf(window, display, x11);
}

bool readFrameExtents(Display* display, ::Window x11, RECT* extents) {
    Atom actual;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    bool read = XGetWindowProperty(display, x11, XInternAtom(display, "_NET_FRAME_EXTENTS", False), 0, 4, False,
                                   XA_CARDINAL, &actual, &format, &count, &after, &data) == Success &&
                data && format == 32 && count == 4;
    if (read) {
        const auto* v = reinterpret_cast<const long*>(data);  // left, right, top, bottom
        *extents = RECT{static_cast<LONG>(v[0]), static_cast<LONG>(v[2]), static_cast<LONG>(v[1]), static_cast<LONG>(v[3])};
    }
    if (data) XFree(data);
    return read;
}

// Whether a window manager runs that answers _NET_REQUEST_FRAME_EXTENTS.
bool managerAnswersExtents(Display* display) {
    Atom actual;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    const Atom wanted = XInternAtom(display, "_NET_REQUEST_FRAME_EXTENTS", False);
    bool found = false;
    if (XGetWindowProperty(display, DefaultRootWindow(display), XInternAtom(display, "_NET_SUPPORTED", False), 0, 1024,
                           False, XA_ATOM, &actual, &format, &count, &after, &data) == Success &&
        data && format == 32) {
        const auto* atoms = reinterpret_cast<const Atom*>(data);
        for (unsigned long i = 0; i < count && !found; ++i) found = atoms[i] == wanted;
    }
    if (data) XFree(data);
    return found;
}

}  // namespace

bool x11FrameExtents(SDL_Window* window, RECT* extents) {
    Display* display = nullptr;
    ::Window x11 = 0;
    if (!onX11(window, &display, &x11)) return false;
    if (readFrameExtents(display, x11, extents)) return true;
    if (!managerAnswersExtents(display)) return false;
    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = x11;
    request.xclient.message_type = XInternAtom(display, "_NET_REQUEST_FRAME_EXTENTS", False);
    request.xclient.format = 32;
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &request);
    // The answer is a property the window manager sets; a window manager that is slow to
    // set it costs a tenth of a second, once for each window.
    for (int tries = 0; tries < 20; ++tries) {
        XSync(display, False);
        if (readFrameExtents(display, x11, extents)) return true;
        SDL_Delay(5);
    }
    return false;
}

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
