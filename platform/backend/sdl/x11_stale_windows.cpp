#include "backend/sdl/x11_stale_windows.h"

#include <SDL_video.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>

#include <cstring>

namespace plat::backend::sdl {

namespace {

XErrorHandler previousHandler = nullptr;

int dropEventsToDestroyedWindows(Display* display, XErrorEvent* error) {
    if (error->error_code == BadWindow && error->request_code == X_SendEvent) return 0;
    return previousHandler ? previousHandler(display, error) : 0;
}

}  // namespace

void ignoreEventsToDestroyedWindows() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0) return;
    XErrorHandler was = XSetErrorHandler(dropEventsToDestroyedWindows);
    if (was != dropEventsToDestroyedWindows) previousHandler = was;
}

}  // namespace plat::backend::sdl
