// Stand-ins for the display's windows and events, so that the translation of SDL
// events into messages runs without a display.
#pragma once
#include <SDL_events.h>
#include <windows.h>

#include <memory>
#include <vector>

#include "backend/sdl/native_window.h"

namespace displaytest {

using plat::backend::sdl::NativeWindow;

class FakeNatives : public plat::backend::sdl::NativeWindows {
public:
    // A native window for a top-level window as the SDL backend would make it: a
    // window with a caption leaves its frame to the display.
    NativeWindow& add(HWND hwnd, Uint32 id) {
        auto n = std::make_unique<NativeWindow>();
        n->hwnd = hwnd;
        n->id = id;
        DWORD style = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
        if ((style & WS_CAPTION) == WS_CAPTION) {
            RECT grow{0, 0, 0, 0};
            AdjustWindowRectEx(&grow, style, FALSE, static_cast<DWORD>(GetWindowLongA(hwnd, GWL_EXSTYLE)));
            n->decoration = RECT{-grow.left, -grow.top, grow.right, grow.bottom};
        }
        RECT r;
        GetWindowRect(hwnd, &r);
        n->content = plat::backend::sdl::insetBy(r, n->decoration);
        windows.push_back(std::move(n));
        return *windows.back();
    }

    NativeWindow* byId(Uint32 id) override {
        for (auto& w : windows)
            if (w->id == id) return w.get();
        return nullptr;
    }
    NativeWindow* byHwnd(HWND hwnd) override {
        for (auto& w : windows)
            if (w->hwnd == hwnd) return w.get();
        return nullptr;
    }
    void raise(NativeWindow& w) override { raised.push_back(w.hwnd); }
    void limitSize(NativeWindow&, SIZE smallest, SIZE largest) override {
        limitSmallest = smallest;
        limitLargest = largest;
    }
    void resize(NativeWindow&, SIZE size) override { resized.push_back(size); }
    bool maximizedOnDisplay(NativeWindow& w) override { return w.hwnd == maximizedOnDisplayHwnd; }
    void showAs(NativeWindow&, plat::backend::sdl::NativeShow show) override { shownAs.push_back(show); }

    std::vector<std::unique_ptr<NativeWindow>> windows;
    std::vector<HWND> raised;
    std::vector<SIZE> resized;
    std::vector<plat::backend::sdl::NativeShow> shownAs;  // what the display was asked to show again
    SIZE limitSmallest{0, 0}, limitLargest{0, 0};
    HWND maximizedOnDisplayHwnd = nullptr;  // the display has maximised it, said or not
};

inline SDL_Event motion(Uint32 window, int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = window;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

inline SDL_Event button(Uint32 window, Uint8 which, bool down, int x, int y, Uint8 clicks = 1) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = window;
    e.button.button = which;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = clicks;
    e.button.x = x;
    e.button.y = y;
    return e;
}

inline SDL_Event wheel(Uint32 window, int notches, bool flipped = false) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.windowID = window;
    e.wheel.y = notches;
    e.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
    return e;
}

inline SDL_Event key(SDL_Keycode code, bool down, bool repeat = false, Uint16 mod = 0) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.sym = code;
    e.key.keysym.mod = mod;
    return e;
}

inline SDL_Event windowEvent(Uint32 window, Uint8 what, int data1 = 0, int data2 = 0, Uint32 time = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = window;
    e.window.event = what;
    e.window.data1 = data1;
    e.window.data2 = data2;
    e.window.timestamp = time;
    return e;
}

}  // namespace displaytest
