// The window frame's parts, in window coordinates.
#pragma once
#include "user/window_state.h"

namespace plat::user {

struct FrameLayout {
    RECT client{};
    RECT caption{};
    RECT closeBox{};
    RECT maxBox{};
    RECT minBox{};
    RECT menuBar{};
    int edge = 0;
};

FrameLayout frameLayout(const Window* w);
// DefWindowProcA's answer to WM_NCHITTEST.
LRESULT hitTest(Window* w, POINT screen);
// DefWindowProcA's WM_NCPAINT: frame, caption with title and buttons, menu bar.
void paintFrame(Window* w);
// DefWindowProcA's WM_NCCALCSIZE: the client rectangle for a window rectangle.
RECT defaultClientFor(const Window* w, const RECT& windowRect);

}  // namespace plat::user
