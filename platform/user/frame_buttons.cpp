#include "user/frame_buttons.h"

namespace plat::user {

void minimizeFromDisplay(HWND hwnd) {
    if (!IsWindow(hwnd) || IsIconic(hwnd) || !IsWindowEnabled(hwnd)) return;
    PostMessageA(hwnd, WM_SYSCOMMAND, SC_MINIMIZE, 0);
}

void restoreFromDisplay(HWND hwnd) {
    if (IsIconic(hwnd) || IsZoomed(hwnd)) SendMessageA(hwnd, WM_SYSCOMMAND, SC_RESTORE, 0);
}

}  // namespace plat::user
