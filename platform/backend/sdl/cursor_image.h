// Cursors as the display shows them: its own pointers for the platform's standard
// shapes, a picture for every other cursor (those made from icons).
#pragma once
#include <cstdint>
#include <vector>

#include "windows.h"

namespace plat::backend::sdl {

// The display's pointer (an SDL_SystemCursor) for a standard cursor; -1 for any other.
int systemCursorFor(HCURSOR cursor);

struct CursorImage {
    int width = 0;
    int height = 0;
    POINT hotspot{0, 0};
    std::vector<uint32_t> argb;  // 0xAARRGGBB, rows top-down; alpha 0 where the background shows
};

// The picture of a cursor or icon; false when the handle is none.
bool cursorImage(HCURSOR cursor, CursorImage* out);

}  // namespace plat::backend::sdl
