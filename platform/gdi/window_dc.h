// Device contexts on window surfaces, made for USER's GetDC and BeginPaint.
#pragma once
#include "windef.h"

namespace plat::gdi {
// A DC drawing into the window's client area (or whole window), further clipped to
// `clip` (client coordinates) when given.
HDC createWindowDC(HWND hwnd, bool clientArea, const RECT* clip);
// The window a DC belongs to, or null for memory DCs.
HWND windowOfDC(HDC dc);
// USER calls this when a window goes: DCs still held on it draw nothing from then on.
void windowDestroyed(HWND hwnd);
}  // namespace plat::gdi
