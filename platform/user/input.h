// Input from the display or from automation, in screen coordinates. Each call
// routes the event the way the platform does (capture, the topmost visible
// enabled window under the pointer, keyboard focus) and queues the message.
#pragma once
#include "windows.h"

namespace plat::user {

enum class MouseButton { Left, Right, Middle };

void injectMouseMove(int screenX, int screenY);
void injectMouseButton(MouseButton button, bool down, int screenX, int screenY);
// `delta` in WHEEL_DELTA units (120 per notch, positive away from the user).
void injectMouseWheel(int delta, int screenX, int screenY);
// A key as a virtual key; a down for a key already down is an auto-repeat.
void injectKey(UINT virtualKey, bool down);
// A character typed through an input method: WM_CHAR to the focus window.
void injectChar(UINT character);

// The window that a click at this screen position reaches (null when none),
// and its hit-test code.
HWND mouseTarget(POINT screen, LRESULT* hit);

}  // namespace plat::user
