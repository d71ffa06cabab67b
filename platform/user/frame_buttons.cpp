#include "user/frame_buttons.h"

namespace plat::user {

void minimizeFromDisplay(HWND hwnd) {
    if (!IsWindow(hwnd) || IsIconic(hwnd) || !IsWindowEnabled(hwnd)) return;
    PostMessageA(hwnd, WM_SYSCOMMAND, SC_MINIMIZE, 0);
}

bool maximizeFromDisplay(HWND hwnd) {
    if (!IsWindow(hwnd)) return false;
    if (IsZoomed(hwnd)) return true;
    if (!IsWindowEnabled(hwnd)) return false;
    SendMessageA(hwnd, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    return IsWindow(hwnd) && IsZoomed(hwnd);
}

bool restoreFromDisplay(HWND hwnd) {
    if (!IsWindow(hwnd)) return false;
    if (!IsIconic(hwnd) && !IsZoomed(hwnd)) return true;
    if (IsZoomed(hwnd) && !IsWindowEnabled(hwnd)) return false;
    SendMessageA(hwnd, WM_SYSCOMMAND, SC_RESTORE, 0);
    return IsWindow(hwnd) && !IsIconic(hwnd) && !IsZoomed(hwnd);
}

}  // namespace plat::user
