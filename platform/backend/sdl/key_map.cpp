/*
 * Maps a key of the display to the platform's virtual-key code. Letters, digits and function keys
 * are worked out by arithmetic over their runs of keycodes. The keypad's digits and point depend
 * on the event's Num Lock state. Every other key is looked up in a table by linear search, and a
 * key in none of these gives 0.
 */
#include "backend/sdl/key_map.h"

namespace plat::backend::sdl {

namespace {

struct KeyPair {
    SDL_Keycode key;
    UINT vk;
};

// Each keycode appears once, so the order of entries does not matter. AltGr (SDLK_MODE) counts as
// Alt, and keypad Enter gives the same VK_RETURN as the main Enter.
constexpr KeyPair kNamedKeys[] = {
    {SDLK_RETURN, VK_RETURN},     {SDLK_ESCAPE, VK_ESCAPE},       {SDLK_BACKSPACE, VK_BACK},
    {SDLK_TAB, VK_TAB},           {SDLK_SPACE, VK_SPACE},         {SDLK_LSHIFT, VK_SHIFT},
    {SDLK_RSHIFT, VK_SHIFT},      {SDLK_LCTRL, VK_CONTROL},       {SDLK_RCTRL, VK_CONTROL},
    {SDLK_LALT, VK_MENU},         {SDLK_RALT, VK_MENU},           {SDLK_MODE, VK_MENU},
    {SDLK_PAUSE, VK_PAUSE},       {SDLK_CAPSLOCK, VK_CAPITAL},    {SDLK_PAGEUP, VK_PRIOR},
    {SDLK_PAGEDOWN, VK_NEXT},     {SDLK_END, VK_END},             {SDLK_HOME, VK_HOME},
    {SDLK_LEFT, VK_LEFT},         {SDLK_UP, VK_UP},               {SDLK_RIGHT, VK_RIGHT},
    {SDLK_DOWN, VK_DOWN},         {SDLK_PRINTSCREEN, VK_SNAPSHOT}, {SDLK_INSERT, VK_INSERT},
    {SDLK_DELETE, VK_DELETE},     {SDLK_HELP, VK_HELP},           {SDLK_LGUI, VK_LWIN},
    {SDLK_RGUI, VK_RWIN},         {SDLK_APPLICATION, VK_APPS},    {SDLK_NUMLOCKCLEAR, VK_NUMLOCK},
    {SDLK_SCROLLLOCK, VK_SCROLL}, {SDLK_KP_MULTIPLY, VK_MULTIPLY}, {SDLK_KP_PLUS, VK_ADD},
    {SDLK_KP_MINUS, VK_SUBTRACT}, {SDLK_KP_DIVIDE, VK_DIVIDE},    {SDLK_KP_ENTER, VK_RETURN},
    {SDLK_SEMICOLON, VK_OEM_1},   {SDLK_EQUALS, VK_OEM_PLUS},     {SDLK_COMMA, VK_OEM_COMMA},
    {SDLK_MINUS, VK_OEM_MINUS},   {SDLK_PERIOD, VK_OEM_PERIOD},   {SDLK_SLASH, VK_OEM_2},
    {SDLK_BACKQUOTE, VK_OEM_3},   {SDLK_LEFTBRACKET, VK_OEM_4},   {SDLK_BACKSLASH, VK_OEM_5},
    {SDLK_RIGHTBRACKET, VK_OEM_6}, {SDLK_QUOTE, VK_OEM_7},
};

// The keypad's digits and point: with Num Lock, and without it.
struct KeypadKey {
    SDL_Keycode key;
    UINT withNumLock, without;
};

constexpr KeypadKey kKeypad[] = {
    {SDLK_KP_0, VK_NUMPAD0, VK_INSERT}, {SDLK_KP_1, VK_NUMPAD1, VK_END},   {SDLK_KP_2, VK_NUMPAD2, VK_DOWN},
    {SDLK_KP_3, VK_NUMPAD3, VK_NEXT},   {SDLK_KP_4, VK_NUMPAD4, VK_LEFT},  {SDLK_KP_5, VK_NUMPAD5, VK_CLEAR},
    {SDLK_KP_6, VK_NUMPAD6, VK_RIGHT},  {SDLK_KP_7, VK_NUMPAD7, VK_HOME},  {SDLK_KP_8, VK_NUMPAD8, VK_UP},
    {SDLK_KP_9, VK_NUMPAD9, VK_PRIOR},  {SDLK_KP_PERIOD, VK_DECIMAL, VK_DELETE},
};

}  // namespace

UINT virtualKeyFor(const SDL_Keysym& key) {
    SDL_Keycode k = key.sym;
    // SDL's letter keycodes are lower-case ASCII, so 'q' gives 'A' + 16 = 'Q', the upper-case code
    // the platform uses for letter keys.
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<UINT>('A' + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<UINT>('0' + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<UINT>(VK_F1 + (k - SDLK_F1));
    // The platform's function-key codes run on without a gap, so F13 gives VK_F1 + 12 + 0, which
    // is VK_F13.
    if (k >= SDLK_F13 && k <= SDLK_F24) return static_cast<UINT>(VK_F1 + 12 + (k - SDLK_F13));
    // The Num Lock bit comes from the modifiers carried in the event. For example, keypad 7 gives
    // VK_NUMPAD7 while it is set and VK_HOME while it is not.
    for (const KeypadKey& p : kKeypad)
        if (p.key == k) return (key.mod & KMOD_NUM) ? p.withNumLock : p.without;
    for (const KeyPair& p : kNamedKeys)
        if (p.key == k) return p.vk;
    // EventTranslator::key drops a key-down that maps to 0, so such a key is never recorded as
    // held.
    return 0;
}

}  // namespace plat::backend::sdl
