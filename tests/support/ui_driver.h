// Steps a person takes, for the controls' tests: clicks and keys at window positions,
// through the layer's input routing, with the queue pumped after each step.
#pragma once
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "message_recorder.h"
#include "user/input.h"

namespace uidriver {

inline void pump() { testsupport::MessageRecorder::pump(); }

inline POINT toScreen(HWND hwnd, int x, int y) {
    POINT p{x, y};
    ClientToScreen(hwnd, &p);
    return p;
}

inline void moveTo(HWND hwnd, int x, int y) {
    POINT p = toScreen(hwnd, x, y);
    plat::user::injectMouseMove(p.x, p.y);
    pump();
}

inline void press(HWND hwnd, int x, int y) {
    POINT p = toScreen(hwnd, x, y);
    plat::user::injectMouseMove(p.x, p.y);
    plat::user::injectMouseButton(plat::user::MouseButton::Left, true, p.x, p.y);
    pump();
}

inline void release(HWND hwnd, int x, int y) {
    POINT p = toScreen(hwnd, x, y);
    plat::user::injectMouseMove(p.x, p.y);
    plat::user::injectMouseButton(plat::user::MouseButton::Left, false, p.x, p.y);
    pump();
}

inline void click(HWND hwnd, int x, int y) {
    press(hwnd, x, y);
    release(hwnd, x, y);
}

// Clicks at a screen position (menus and drop-down lists live in their own windows).
inline void clickScreen(POINT p) {
    plat::user::injectMouseMove(p.x, p.y);
    plat::user::injectMouseButton(plat::user::MouseButton::Left, true, p.x, p.y);
    plat::user::injectMouseButton(plat::user::MouseButton::Left, false, p.x, p.y);
    pump();
}

inline void key(UINT vk) {
    plat::user::injectKey(vk, true);
    plat::user::injectKey(vk, false);
    pump();
}

// A key with modifiers held (VK_CONTROL, VK_SHIFT, VK_MENU).
inline void chord(std::initializer_list<UINT> held, UINT vk) {
    for (UINT m : held) plat::user::injectKey(m, true);
    plat::user::injectKey(vk, true);
    plat::user::injectKey(vk, false);
    for (UINT m : held) plat::user::injectKey(m, false);
    pump();
}

inline void type(const std::string& text) {
    for (char c : text) plat::user::injectChar(static_cast<unsigned char>(c));
    pump();
}

// Input without pumping, for steps that run inside a modal loop (the loop takes them).
inline void keyIn(UINT vk) {
    plat::user::injectKey(vk, true);
    plat::user::injectKey(vk, false);
}
inline void chordIn(std::initializer_list<UINT> held, UINT vk) {
    for (UINT m : held) plat::user::injectKey(m, true);
    keyIn(vk);
    for (UINT m : held) plat::user::injectKey(m, false);
}
inline void typeIn(const std::string& text) {
    for (char c : text) plat::user::injectChar(static_cast<unsigned char>(c));
}
inline void clickIn(POINT screen) {
    plat::user::injectMouseMove(screen.x, screen.y);
    plat::user::injectMouseButton(plat::user::MouseButton::Left, true, screen.x, screen.y);
    plat::user::injectMouseButton(plat::user::MouseButton::Left, false, screen.x, screen.y);
}

// Runs steps from inside the next modal loop (a dialog's, a menu's), one per timer
// tick: a tick comes only when the loop has taken everything the previous step queued,
// so each step sees the focus and windows the previous one left.
class DuringModal {
public:
    explicit DuringModal(std::vector<std::function<void()>> steps) : steps_(std::move(steps)) {
        WNDCLASSA wc{};
        wc.lpfnWndProc = proc;
        wc.lpszClassName = "DuringModalTicker";
        RegisterClassA(&wc);
        current_ = this;
        window_ = CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
        SetTimer(window_, 1, 10, nullptr);
    }
    ~DuringModal() {
        KillTimer(window_, 1);
        DestroyWindow(window_);
        current_ = nullptr;
    }
    bool finished() const { return next_ >= steps_.size(); }

private:
    static LRESULT CALLBACK proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
        if (msg == WM_TIMER && current_) {
            DuringModal& d = *current_;
            if (d.next_ < d.steps_.size()) {
                auto step = d.steps_[d.next_++];
                step();
            }
            if (d.next_ >= d.steps_.size()) KillTimer(hwnd, 1);
            return 0;
        }
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
    static inline DuringModal* current_ = nullptr;
    std::vector<std::function<void()>> steps_;
    size_t next_ = 0;
    HWND window_ = nullptr;
};

}  // namespace uidriver
