#include "user/size_move.h"

namespace plat::user {

void beginSizeMove(HWND hwnd) { SendMessageA(hwnd, WM_ENTERSIZEMOVE, 0, 0); }

// On the platform the move runs inside the dispatch of the message that began it, so the
// program's loop gets a message back when it ends. Here it comes while the loop may be
// waiting in GetMessage: a WM_NULL stands for that message, or a loop that paused for the
// move would go on waiting (and drawing nothing) until the next input.
void endSizeMove(HWND hwnd) {
    SendMessageA(hwnd, WM_EXITSIZEMOVE, 0, 0);
    if (IsWindow(hwnd)) PostMessageA(hwnd, WM_NULL, 0, 0);
}

}  // namespace plat::user
