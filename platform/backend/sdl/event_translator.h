// Turns the display's events into the platform's input and window messages: mouse and
// keys through the same routing as automation, the window manager's moves, sizes,
// minimise/maximise/restore, close requests and keyboard focus into our windows' own.
#pragma once
#include <SDL_events.h>

#include <vector>

#include "backend/sdl/native_window.h"

namespace plat::backend::sdl {

class EventTranslator {
public:
    // A user resize ends once no size has come for this long.
    static constexpr Uint32 kSettleMs = 250;

    explicit EventTranslator(NativeWindows& windows) : windows_(windows) {}

    void translate(const SDL_Event& event);
    // Mouse and key events: routed by capture and focus, which the messages before them may change.
    static bool isInput(const SDL_Event& event);
    // After each batch of events: the application deactivates when the keyboard went to
    // another program, and a window the program activated comes to the front.
    void endOfBatch();
    // Ends the user resizes that settled by `now` (WM_EXITSIZEMOVE); milliseconds until
    // the next one settles, -1 when none is going on.
    int settle(Uint32 now);
    // The same wait, ending nothing.
    int untilSettled(Uint32 now) const;

private:
    void mouseButton(const SDL_MouseButtonEvent& e);
    void key(const SDL_KeyboardEvent& e);
    void windowEvent(const SDL_WindowEvent& e);
    bool maximized(NativeWindow& n);
    void restored(NativeWindow& n);
    NativeWindow* maximisedFirst(NativeWindow& n);
    void moved(NativeWindow& n, int x, int y);
    void sized(NativeWindow& n, int width, int height, Uint32 time);
    void follow(NativeWindow& n, const RECT& content);
    void limitToTracking(NativeWindow& n);
    void focusGained(NativeWindow& n);
    void bringForwardInstead(HWND disabled);
    void releaseHeldKeys();
    bool screenPoint(Uint32 windowId, int x, int y, POINT* out);

    struct Sizing {
        HWND hwnd;
        Uint32 lastEvent;
    };

    NativeWindows& windows_;
    std::vector<Sizing> sizing_;
    struct HeldKey {
        SDL_Keycode code;  // left and right apart
        UINT vk;
    };
    std::vector<HeldKey> heldKeys_;
    HWND losing_ = nullptr;              // was active and lost the keyboard in this batch
    bool gained_ = false;
    HWND knownActive_ = nullptr;  // the active window the display knows about
};

}  // namespace plat::backend::sdl
