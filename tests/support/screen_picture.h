// Pictures of what a person would see: top-level windows composed at their screen
// positions, saved as PNG files for looking at.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

namespace gallery {

// Composes `windows` (bottom first) into the screen rectangle `area` and writes a PNG.
bool savePicture(const std::string& path, const RECT& area, const std::vector<HWND>& windows);

}  // namespace gallery
