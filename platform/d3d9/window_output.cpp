#include "d3d9/window_output.h"

namespace plat::d3d9 {

// Windows come with the USER part of the layer; without it no window exists.
bool windowClientSize(HWND window, UINT* width, UINT* height) { return false; }

void copyToWindow(HWND window, const std::vector<uint32_t>& image, UINT width, UINT height, const RECT& source,
                  const RECT* destination) {}

}  // namespace plat::d3d9
