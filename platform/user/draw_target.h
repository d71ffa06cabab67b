// How GDI and Direct3D find where a window's pixels live.
#pragma once
#include <vector>
#include "core/surface.h"
#include "windef.h"

namespace plat {

// The surface that a window draws into, where the window's origin sits in it,
// and the parts of the surface the window may touch (its visible rectangle less
// overlapping siblings and, with WS_CLIPCHILDREN, its children).
struct DrawTarget {
    Surface* surface = nullptr;
    POINT origin{0, 0};
    std::vector<RECT> visible;  // surface coordinates, non-overlapping
};

namespace user {
// clientArea: true for the client area (GetDC, BeginPaint), false for the whole window.
bool windowDrawTarget(HWND hwnd, bool clientArea, DrawTarget* out);
// Tells the display that a top-level window's pixels changed.
void surfaceChanged(HWND hwnd);
}  // namespace user

}  // namespace plat
