// The display on SDL2: one native window per top-level window, showing the window's
// pixels; the window manager's frame stands in for our caption and border.
#pragma once
#include "backend/backend.h"

namespace plat::backend {
// The backend table; its init() fails when no display can be opened.
const Operations* sdlOperations();
// Why its last init() failed, in words for the user.
const char* sdlUnavailableReason();
}
