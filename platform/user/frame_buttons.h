// Minimise, maximise and restore as the user asks for them through the display's frame or task bar.
#pragma once
#include "windows.h"

namespace plat::user {

// The display minimised the window. A disabled window (the owner of a modal dialog or box)
// takes no input from the user, so the program hears nothing and the window keeps its
// place, size and pixels while the display hides it and shows it again.
void minimizeFromDisplay(HWND hwnd);
// The display maximised the window. Returns whether the window is maximised now: a
// disabled one takes no maximise and keeps its place, size and pixels, and the display
// is to show it as it was.
bool maximizeFromDisplay(HWND hwnd);
// The display shows a minimised or maximised window again in its normal place. Returns
// whether the window is in its normal place now: a maximised one that is disabled takes no
// restore and stays maximised.
bool restoreFromDisplay(HWND hwnd);

}  // namespace plat::user
