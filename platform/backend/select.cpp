// Chooses the display. Each backend adds its factory to the list below.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "backend/backend.h"
#include "backend/headless/headless_backend.h"
#include "backend/sdl/sdl_backend.h"

namespace plat::backend {

namespace {

const Operations* chosen = nullptr;

const Operations* tryStart(const Operations* ops) { return ops && ops->init() ? ops : nullptr; }

const Operations* choose() {
    const char* wanted = std::getenv("MURRELIN_DISPLAY");
    const Operations* sdl = sdlOperations();
    if (wanted && std::strcmp(wanted, "headless") == 0) return tryStart(headlessOperations());
    if (wanted && std::strcmp(wanted, "sdl") == 0) {
        if (const Operations* ops = tryStart(sdl)) return ops;
        // The user asked for a window: running on without one would look like a hang.
        std::fprintf(stderr,
                     "murrelin: MURRELIN_DISPLAY=sdl asks for a window, but no display can be opened (%s); "
                     "set DISPLAY to an X display, or MURRELIN_DISPLAY=headless to run without one\n",
                     sdlUnavailableReason());
        std::exit(1);
    }
    if (wanted && *wanted) std::fprintf(stderr, "murrelin: unknown MURRELIN_DISPLAY '%s'; choosing one\n", wanted);
    if (const Operations* ops = tryStart(sdl)) return ops;
    // Otherwise a program started from a terminal without a display would sit silent.
    std::fputs(
        "murrelin: no display found; running headless with no window (set DISPLAY to an X display, "
        "or MURRELIN_DISPLAY=sdl to insist on one)\n",
        stderr);
    return tryStart(headlessOperations());
}

}  // namespace

const Operations& current() {
    if (!chosen) chosen = choose();
    return *chosen;
}

void select(const Operations* ops) { chosen = ops; }

}  // namespace plat::backend
