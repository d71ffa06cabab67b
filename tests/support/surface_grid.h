// Pixels of a window as an ASCII grid, so tests can state the picture they expect.
#pragma once
#include <windows.h>

#include <map>
#include <string>

namespace testsupport {

// One character per pixel of `area` (client coordinates of `hwnd`), rows joined
// by '\n'. `legend` maps 0xRRGGBB colours to characters; others show as '?'.
std::string clientGrid(HWND hwnd, const RECT& area, const std::map<uint32_t, char>& legend);
// The 0xRRGGBB colour at a client position of a window.
uint32_t clientPixel(HWND hwnd, int x, int y);

}  // namespace testsupport
