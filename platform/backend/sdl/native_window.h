// A top-level window as the display holds it, and what the event translator may ask
// of the display's windows (the SDL backend answers; tests answer with a fake).
#pragma once
#include <SDL_video.h>

#include <algorithm>
#include <deque>

#include "windows.h"

namespace plat::backend::sdl {

enum class NativeShow { Normal, Minimized, Maximized };

struct NativeWindow {
    SDL_Window* window = nullptr;
    Uint32 id = 0;  // SDL's window id, as events name it
    HWND hwnd = nullptr;
    RECT content{};     // screen rectangle the native window shows: the window less its decoration
    RECT decoration{};  // what the display's own frame stands in for
    bool transient = false;  // popup menus and drop-down lists: no frame, never take the keyboard
    bool limited = false;    // the display knows the sizes the user may give it
    NativeShow show = NativeShow::Normal;
    // The display itself moved or sized the window: our window follows, nothing goes back.
    bool following = false;
    // The window refused a maximise or restore from the display, which was asked to show it
    // as it is again: the display's places and sizes until it says so are not followed.
    bool heldBack = false;
    // Positions and sizes asked of the display whose events have not come back yet.
    std::deque<POINT> pendingMoves;
    std::deque<SIZE> pendingSizes;
};

class NativeWindows {
public:
    virtual ~NativeWindows() = default;
    virtual NativeWindow* byId(Uint32 id) = 0;
    virtual NativeWindow* byHwnd(HWND hwnd) = 0;
    // Brings the window to the front and gives it the keyboard.
    virtual void raise(NativeWindow& w) = 0;
    // The content sizes the user may give the window.
    virtual void limitSize(NativeWindow& w, SIZE smallest, SIZE largest) = 0;
    // Sets the content size.
    virtual void resize(NativeWindow& w, SIZE size) = 0;
    // The display holds the window maximised, whether or not it has said so yet.
    virtual bool maximizedOnDisplay(NativeWindow& w) = 0;
    // Asks the display to show the window maximised, or in its normal place.
    virtual void showAs(NativeWindow& w, NativeShow show) = 0;
};

inline LONG rectWidth(const RECT& r) { return r.right - r.left; }
inline LONG rectHeight(const RECT& r) { return r.bottom - r.top; }
inline RECT insetBy(const RECT& r, const RECT& by) {
    return RECT{r.left + by.left, r.top + by.top, r.right - by.right, r.bottom - by.bottom};
}
inline RECT outsetBy(const RECT& r, const RECT& by) {
    return RECT{r.left - by.left, r.top - by.top, r.right + by.right, r.bottom + by.bottom};
}

// An event that reports what we asked for: forgets that request and the older ones.
template <typename T, typename Same>
bool takeEcho(std::deque<T>& pending, const T& reported, Same same) {
    auto it = std::find_if(pending.begin(), pending.end(), [&](const T& p) { return same(p, reported); });
    if (it == pending.end()) return false;
    pending.erase(pending.begin(), it + 1);
    return true;
}

template <typename T>
void remember(std::deque<T>& pending, const T& asked) {
    constexpr size_t kLimit = 8;  // requests the display never answered are not kept for ever
    pending.push_back(asked);
    if (pending.size() > kLimit) pending.pop_front();
}

}  // namespace plat::backend::sdl
