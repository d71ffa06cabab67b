// Keys of the display as the platform's virtual-key codes.
#pragma once
#include <SDL_keyboard.h>

#include "windows.h"

namespace plat::backend::sdl {

// The virtual key for a key of the display, 0 for keys the platform has no code for.
// Left and right Shift, Ctrl and Alt give the generic VK_SHIFT, VK_CONTROL and VK_MENU;
// the keypad gives its navigation keys while Num Lock is off.
UINT virtualKeyFor(const SDL_Keysym& key);

}  // namespace plat::backend::sdl
