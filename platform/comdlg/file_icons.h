// The small pictures the file dialog's list shows before each name, drawn with GDI.
#pragma once
#include "windows.h"

namespace plat::comdlg {

constexpr int kFileIconSize = 16;

// A folder (yellow, with its tab) or a page with a turned corner, in the
// kFileIconSize square whose top-left corner is (x, y).
void drawFolderIcon(HDC dc, int x, int y);
void drawFileIcon(HDC dc, int x, int y);

}  // namespace plat::comdlg
