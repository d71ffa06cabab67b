#include <gtest/gtest.h>
#include <windows.h>

#include "backend/sdl/key_map.h"

using plat::backend::sdl::virtualKeyFor;

namespace {

TEST(KeyMapTest, DisplayKeysGiveThePlatformsVirtualKeys) {
    struct Case {
        SDL_Keycode key;
        Uint16 mod;
        UINT vk;
    } cases[] = {
        {SDLK_a, 0, 'A'},           {SDLK_z, KMOD_SHIFT, 'Z'},  {SDLK_0, 0, '0'},
        {SDLK_9, 0, '9'},           {SDLK_F1, 0, VK_F1},        {SDLK_F12, 0, VK_F12},
        {SDLK_F13, 0, VK_F12 + 1},  {SDLK_RETURN, 0, VK_RETURN}, {SDLK_KP_ENTER, 0, VK_RETURN},
        {SDLK_ESCAPE, 0, VK_ESCAPE}, {SDLK_LSHIFT, 0, VK_SHIFT}, {SDLK_RSHIFT, 0, VK_SHIFT},
        {SDLK_LCTRL, 0, VK_CONTROL}, {SDLK_RALT, 0, VK_MENU},    {SDLK_DELETE, 0, VK_DELETE},
        {SDLK_PAGEUP, 0, VK_PRIOR}, {SDLK_LEFT, 0, VK_LEFT},     {SDLK_COMMA, 0, VK_OEM_COMMA},
        {SDLK_BACKQUOTE, 0, VK_OEM_3}, {SDLK_KP_PLUS, 0, VK_ADD},
        {SDLK_KP_7, KMOD_NUM, VK_NUMPAD7}, {SDLK_KP_7, 0, VK_HOME},
        {SDLK_KP_PERIOD, KMOD_NUM, VK_DECIMAL}, {SDLK_KP_PERIOD, 0, VK_DELETE},
        {SDLK_AUDIOPLAY, 0, 0},
    };
    for (const Case& c : cases) {
        SDL_Keysym k{};
        k.sym = c.key;
        k.mod = c.mod;
        EXPECT_EQ(virtualKeyFor(k), c.vk) << SDL_GetKeyName(c.key) << " mod " << c.mod;
    }
}

}  // namespace
