#include "HeldCommands.h"

#include <utility>

namespace {

bool IsCommandOrClose(UINT message, WPARAM wParam) {
    return message == WM_COMMAND || message == WM_CLOSE || (message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_CLOSE);
}

}  // namespace

bool HeldCommands::hold(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!busy() || !IsCommandOrClose(message, wParam)) return false;
    MSG held = {};
    held.hwnd = window;
    held.message = message;
    held.wParam = wParam;
    held.lParam = lParam;
    waiting.push_back(held);
    return true;
}

void HeldCommands::finish() {
    if (--depth > 0) return;
    // Posted, not handled here: the operation's caller finishes first.
    const std::vector<MSG> ready = std::move(waiting);
    waiting.clear();
    for (const MSG& message : ready)
        if (IsWindow(message.hwnd)) PostMessageA(message.hwnd, message.message, message.wParam, message.lParam);
}
