// Tells an X11 window manager what the window's styles say of its frame: which buttons
// (_MOTIF_WM_HINTS), whether it is a dialog (_NET_WM_WINDOW_TYPE) and which window it
// belongs to (WM_TRANSIENT_FOR). SDL alone cannot drop the minimise and maximise buttons.
#pragma once
#include <SDL_video.h>

#include "backend/sdl/native_decorations.h"
#include "windef.h"

namespace plat::backend::sdl {

// Does nothing unless SDL runs on its x11 video driver. `owner` may be null.
void applyX11Hints(SDL_Window* window, const NativeDecorations& decorations, SDL_Window* owner);

// The widths of the frame a window manager puts around the window (left, top, right,
// bottom), asked of it before the window is first shown; false on another video driver
// or without a window manager that answers.
bool x11FrameExtents(SDL_Window* window, RECT* extents);

}  // namespace plat::backend::sdl
