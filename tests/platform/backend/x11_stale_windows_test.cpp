// An event sent to a window that is already gone, as SDL's wake-up of a waiting event
// loop can be when the window was destroyed just before: the program goes on, and other
// X errors still reach the handler that was there before. Runs on a virtual X server
// (x11_display_on_xvfb).
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "backend/sdl/sdl_backend.h"
#include "user/window_state.h"

// Xlib's macros (None, Bool, Status) last: they would clash with the headers above.
#include <X11/Xlib.h>

namespace {

// The request code of MapWindow in the X protocol (Xproto.h clashes with the platform's BOOL).
constexpr unsigned char kMapWindowRequest = 8;

std::vector<unsigned char> reachedBefore;

int recordError(Display*, XErrorEvent* error) {
    reachedBefore.push_back(error->request_code);
    return 0;
}

TEST(X11StaleWindows, AnEventToADestroyedWindowIsDroppedAndOtherErrorsGoOn) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display (the test runs under xvfb-run)";
    setenv("SDL_VIDEODRIVER", "x11", 1);
    ASSERT_NE(GetDesktopWindow(), nullptr);
    XSetErrorHandler(recordError);
    ASSERT_TRUE(plat::backend::sdlOperations()->init()) << SDL_GetError();

    Display* x = XOpenDisplay(nullptr);
    ASSERT_NE(x, nullptr);
    ::Window gone = XCreateSimpleWindow(x, DefaultRootWindow(x), 0, 0, 10, 10, 0, 0, 0);
    XDestroyWindow(x, gone);
    XEvent wake{};
    wake.xclient.type = ClientMessage;
    wake.xclient.window = gone;
    wake.xclient.message_type = XInternAtom(x, "_SDL_WAKEUP", False);
    wake.xclient.format = 8;
    XSendEvent(x, gone, False, NoEventMask, &wake);
    XSync(x, False);  // the error comes back here; Xlib's own handler would end the process
    EXPECT_TRUE(reachedBefore.empty());

    XMapWindow(x, gone);
    XSync(x, False);
    EXPECT_EQ(reachedBefore, std::vector<unsigned char>{kMapWindowRequest});
    XCloseDisplay(x);
}

}  // namespace
