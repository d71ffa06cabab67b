// SDL 2.26 wakes a waiting event loop by sending an event to one of its windows over a
// second connection to the X server. The server may take that event after the program
// has destroyed the window (the two connections are not ordered), and Xlib's default
// handler ends the process on the BadWindow error that follows. Such an error only says
// the window is gone, so it is dropped; every other error goes to the handler before.
#pragma once

namespace plat::backend::sdl {

// Does nothing unless SDL runs on its x11 video driver. Call after the video subsystem
// has started.
void ignoreEventsToDestroyedWindows();

}  // namespace plat::backend::sdl
