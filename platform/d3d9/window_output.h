// Where Present puts its pixels: the client area of a window.
#pragma once
#include "d3d9/windows_headers.h"
#include <cstdint>
#include <vector>

namespace plat::d3d9 {

// The size of a window's client area; false for a window that does not exist.
bool windowClientSize(HWND window, UINT* width, UINT* height);

// Copies `source` of the image (width x height 0xAARRGGBB pixels) stretched onto
// `destination` of the window's client area (the whole area when null).
void copyToWindow(HWND window, const std::vector<uint32_t>& image, UINT width, UINT height, const RECT& source,
                  const RECT* destination);

}  // namespace plat::d3d9
