// Points where other areas of the layer plug into USER's window management:
// menus live in the controls area, but the menu bar sits in a window's frame.
#pragma once
#include "windows.h"

namespace plat::user {

struct Hooks {
    // Height of the menu bar of a top-level window `width` pixels wide; null: one
    // line of SM_CYMENU pixels whenever the window has a menu.
    int (*menuBarHeight)(HWND hwnd, HMENU menu, int width) = nullptr;
    // Draws the menu bar into `bar` (window coordinates of a whole-window DC).
    void (*paintMenuBar)(HWND hwnd, HMENU menu, HDC windowDC, const RECT& bar) = nullptr;
    // A click in the menu bar (WM_NCLBUTTONDOWN with HTMENU), screen position.
    void (*trackMenuBar)(HWND hwnd, HMENU menu, POINT screen) = nullptr;
    // WM_SYSCOMMAND SC_KEYMENU: Alt or F10 alone (key 0) or Alt with a character.
    void (*keyMenu)(HWND hwnd, HMENU menu, UINT character) = nullptr;
    // DestroyWindow destroys a top-level window's menu.
    void (*destroyMenu)(HMENU menu) = nullptr;
};

Hooks& hooks();

}  // namespace plat::user
