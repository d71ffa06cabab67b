// A move or resize the user makes through the display's frame, bracketed as on the platform.
#pragma once
#include "windows.h"

namespace plat::user {

void beginSizeMove(HWND hwnd);
// Sends WM_EXITSIZEMOVE, then wakes the program's message loop.
void endSizeMove(HWND hwnd);

}  // namespace plat::user
