// Activation of top-level windows and keyboard focus.
#pragma once
#include "user/window_state.h"

namespace plat::user {
// Makes a top-level window the active one (WM_NCACTIVATE, WM_ACTIVATE, raise).
void activateWindow(HWND hwnd, int how);
// The active window leaves: its owner or the next visible window takes over.
void activateOtherThan(Window* leaving);
// A window was hidden: focus, capture and activation leave it.
void hiddenWindow(Window* w);
// Another program took the keyboard: the active window deactivates and none takes over.
void deactivateApplication();
}  // namespace plat::user
