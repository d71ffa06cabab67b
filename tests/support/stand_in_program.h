// A small program with the real one's frame: class "D3D Window Parent", title
// "Murrelin", 700 x 700, white, closed by Esc or WM_CLOSE. Tests drive it in place
// of the program's entry.
#pragma once
#include <windows.h>

namespace testsupport {
int WINAPI StandInWinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand);
// Left clicks the frame's client area has had.
int standInClicks();
}  // namespace testsupport
