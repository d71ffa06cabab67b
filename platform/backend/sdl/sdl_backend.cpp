#include "backend/sdl/sdl_backend.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "backend/sdl/cursor_image.h"
#include "backend/sdl/event_translator.h"
#include "backend/sdl/x11_stale_windows.h"
#include "backend/sdl/x11_window_hints.h"
#include "user/message_queue.h"

namespace plat::backend {
namespace {

using sdl::NativeShow;
using sdl::NativeWindow;

bool hasDecoration(const RECT& d) { return d.left || d.top || d.right || d.bottom; }

class SdlDisplay : public sdl::NativeWindows {
public:
    sdl::EventTranslator translator{*this};

    NativeWindow* byId(Uint32 id) override {
        for (auto& w : windows_)
            if (w->id == id) return w.get();
        return nullptr;
    }
    NativeWindow* byHwnd(HWND hwnd) override {
        if (!hwnd) return nullptr;
        for (auto& w : windows_)
            if (w->hwnd == hwnd) return w.get();
        return nullptr;
    }
    NativeWindow* byCookie(void* cookie) {
        for (auto& w : windows_)
            if (w.get() == cookie) return w.get();
        return nullptr;
    }
    void raise(NativeWindow& w) override {
        SDL_RaiseWindow(w.window);
        // Without a window manager nobody else hands out the keyboard.
        if (SDL_GetWindowFlags(w.window) & SDL_WINDOW_SHOWN) SDL_SetWindowInputFocus(w.window);
    }
    void limitSize(NativeWindow& w, SIZE smallest, SIZE largest) override {
        SDL_SetWindowMinimumSize(w.window, smallest.cx, smallest.cy);
        SDL_SetWindowMaximumSize(w.window, largest.cx, largest.cy);
    }
    void resize(NativeWindow& w, SIZE size) override {
        sdl::remember(w.pendingSizes, size);
        SDL_SetWindowSize(w.window, size.cx, size.cy);
    }

    bool maximizedOnDisplay(NativeWindow& w) override {
        return (SDL_GetWindowFlags(w.window) & SDL_WINDOW_MAXIMIZED) != 0;
    }
    void showAs(NativeWindow& w, NativeShow show) override {
        if (show == NativeShow::Maximized) {
            SDL_MaximizeWindow(w.window);
            return;
        }
        // Window managers differ in where they restore a window: it goes where it was.
        SDL_RestoreWindow(w.window);
        sdl::remember(w.pendingMoves, POINT{w.content.left, w.content.top});
        SDL_SetWindowPosition(w.window, w.content.left, w.content.top);
        SIZE size{std::max<LONG>(1, sdl::rectWidth(w.content)), std::max<LONG>(1, sdl::rectHeight(w.content))};
        sdl::remember(w.pendingSizes, size);
        SDL_SetWindowSize(w.window, size.cx, size.cy);
    }

    void* create(const WindowDesc& desc);
    void destroy(void* cookie);
    void update(void* cookie, const WindowDesc& desc);
    void present(void* cookie, const Surface& pixels, const RECT& dirty);
    SDL_Cursor* cursorFor(HCURSOR cursor);

private:
    struct Applied {
        std::string title;
        DWORD style = 0;
        DWORD exStyle = 0;
        bool visible = false;
        HWND owner = nullptr;
        bool hinted = false;  // the display was told the frame the styles ask for
        bool shown = false;   // has been on the screen
    };
    void apply(NativeWindow& n, Applied& was, const WindowDesc& desc);
    void placeInsideFrame(NativeWindow& n);
    void keyboardBack(NativeWindow& leaving);

    std::vector<std::unique_ptr<NativeWindow>> windows_;
    std::map<NativeWindow*, Applied> applied_;
    std::map<HCURSOR, SDL_Cursor*> cursors_;
};

SdlDisplay& display() {
    static SdlDisplay d;
    return d;
}

void* SdlDisplay::create(const WindowDesc& desc) {
    auto n = std::make_unique<NativeWindow>();
    n->hwnd = desc.hwnd;
    n->decoration = desc.decoration;
    // A popup without a caption is a menu or a drop-down list: placed exactly, never decorated.
    n->transient = desc.popup && !hasDecoration(desc.decoration);
    n->content = sdl::insetBy(desc.windowRect, desc.decoration);
    Uint32 flags = SDL_WINDOW_HIDDEN;
    if (n->transient)
        flags |= SDL_WINDOW_POPUP_MENU | SDL_WINDOW_SKIP_TASKBAR | SDL_WINDOW_BORDERLESS;
    else if (!hasDecoration(desc.decoration))
        flags |= SDL_WINDOW_BORDERLESS;
    if (hasDecoration(desc.decoration) && (desc.style & WS_THICKFRAME)) flags |= SDL_WINDOW_RESIZABLE;
    n->window = SDL_CreateWindow(desc.title, n->content.left, n->content.top, std::max<LONG>(1, sdl::rectWidth(n->content)),
                                 std::max<LONG>(1, sdl::rectHeight(n->content)), flags);
    if (!n->window) {
        std::fprintf(stderr, "murrelin: cannot open a window on the display: %s\n", SDL_GetError());
        return nullptr;
    }
    n->id = SDL_GetWindowID(n->window);
    NativeWindow* raw = n.get();
    windows_.push_back(std::move(n));
    Applied& was = applied_[raw];
    was.title = desc.title ? desc.title : "";
    was.style = desc.style;
    was.exStyle = desc.exStyle;
    apply(*raw, was, desc);
    return raw;
}

// A menu or list that took the keyboard (there is no window manager to stop it) hands it
// back to the active window as it goes.
void SdlDisplay::keyboardBack(NativeWindow& leaving) {
    if (!leaving.transient || SDL_GetKeyboardFocus() != leaving.window) return;
    NativeWindow* active = byHwnd(GetActiveWindow());
    if (active && active != &leaving) raise(*active);
}

void SdlDisplay::destroy(void* cookie) {
    NativeWindow* n = byCookie(cookie);
    if (!n) return;
    keyboardBack(*n);
    SDL_DestroyWindow(n->window);
    applied_.erase(n);
    windows_.erase(std::find_if(windows_.begin(), windows_.end(), [&](auto& w) { return w.get() == n; }));
}

void SdlDisplay::update(void* cookie, const WindowDesc& desc) {
    if (NativeWindow* n = byCookie(cookie)) apply(*n, applied_[n], desc);
}

// Brings the native window to what our window says, leaving alone what the display
// itself changed (it reports that as events, and our window follows).
void SdlDisplay::apply(NativeWindow& n, Applied& was, const WindowDesc& desc) {
    SDL_Window* win = n.window;
    const char* title = desc.title ? desc.title : "";
    if (was.title != title) {
        was.title = title;
        SDL_SetWindowTitle(win, title);
    }
    const DWORD frameStyles = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME;
    bool framed = hasDecoration(desc.decoration);
    bool rehint = framed && !n.transient &&
                  (!was.hinted || !hasDecoration(n.decoration) || ((desc.style ^ was.style) & frameStyles) ||
                   ((desc.exStyle ^ was.exStyle) & WS_EX_DLGMODALFRAME) || desc.owner != was.owner);
    if (!n.transient) {
        bool wasFramed = hasDecoration(n.decoration);
        if (framed != wasFramed) SDL_SetWindowBordered(win, framed ? SDL_TRUE : SDL_FALSE);
        n.decoration = desc.decoration;
        bool sizeable = framed && (desc.style & WS_THICKFRAME);
        if (sizeable != (wasFramed && (was.style & WS_THICKFRAME))) SDL_SetWindowResizable(win, sizeable ? SDL_TRUE : SDL_FALSE);
        bool topmost = (desc.exStyle & WS_EX_TOPMOST) != 0;
        if (topmost != ((was.exStyle & WS_EX_TOPMOST) != 0)) SDL_SetWindowAlwaysOnTop(win, topmost ? SDL_TRUE : SDL_FALSE);
    }
    was.style = desc.style;
    was.exStyle = desc.exStyle;

    NativeShow want = (desc.style & WS_MINIMIZE) ? NativeShow::Minimized
                      : (desc.style & WS_MAXIMIZE) ? NativeShow::Maximized
                                                   : NativeShow::Normal;
    if (want != n.show) {
        n.show = want;
        if (want == NativeShow::Minimized) SDL_MinimizeWindow(win);
        if (want == NativeShow::Maximized) SDL_MaximizeWindow(win);
        if (want == NativeShow::Normal) SDL_RestoreWindow(win);
    }
    // Minimised and maximised windows are placed by the window manager.
    if (want == NativeShow::Normal) {
        RECT content = sdl::insetBy(desc.windowRect, desc.decoration);
        if (!n.following) {
            if (content.left != n.content.left || content.top != n.content.top) {
                sdl::remember(n.pendingMoves, POINT{content.left, content.top});
                SDL_SetWindowPosition(win, content.left, content.top);
            }
            SIZE size{std::max<LONG>(1, sdl::rectWidth(content)), std::max<LONG>(1, sdl::rectHeight(content))};
            if (size.cx != sdl::rectWidth(n.content) || size.cy != sdl::rectHeight(n.content)) {
                sdl::remember(n.pendingSizes, size);
                SDL_SetWindowSize(win, size.cx, size.cy);
            }
        }
        n.content = content;
    }
    // An owned window stays above its owner; the window manager learns of it here.
    if (desc.owner != was.owner) {
        was.owner = desc.owner;
        NativeWindow* owner = byHwnd(desc.owner);
        if (owner && !n.transient) SDL_SetWindowModalFor(win, owner->window);
    }
    // After SDL's own calls, which write the frame hints their way.
    if (rehint) {
        was.hinted = true;
        NativeWindow* owner = byHwnd(desc.owner);
        sdl::applyX11Hints(win, sdl::decorationsFor(desc.style, desc.exStyle), owner ? owner->window : nullptr);
    }
    if (desc.visible != was.visible) {
        was.visible = desc.visible;
        if (desc.visible) {
            if (!was.shown && framed && !n.transient && want == NativeShow::Normal) placeInsideFrame(n);
            was.shown = true;
            SDL_ShowWindow(win);
            if (n.transient) SDL_RaiseWindow(win);
        } else {
            keyboardBack(n);
            SDL_HideWindow(win);
        }
    }
}

// A window manager places a window new to it by the corner of the frame it adds, so that
// what the window shows would land lower and to the right by that frame: the corner goes
// where the frame's own corner is to be.
void SdlDisplay::placeInsideFrame(NativeWindow& n) {
    RECT frame;
    if (!sdl::x11FrameExtents(n.window, &frame) || (!frame.left && !frame.top)) return;
    POINT corner{n.content.left - frame.left, n.content.top - frame.top};
    sdl::remember(n.pendingMoves, corner);
    sdl::remember(n.pendingMoves, POINT{n.content.left, n.content.top});
    SDL_SetWindowPosition(n.window, corner.x, corner.y);
}

void SdlDisplay::present(void* cookie, const Surface& pixels, const RECT& dirty) {
    NativeWindow* n = byCookie(cookie);
    if (!n) return;
    SDL_Surface* target = SDL_GetWindowSurface(n->window);
    if (!target) return;
    // The part of our pixels the native window shows: all but the decoration.
    const RECT& d = n->decoration;
    RECT shown{d.left, d.top, std::min<LONG>(pixels.width - d.right, d.left + target->w),
               std::min<LONG>(pixels.height - d.bottom, d.top + target->h)};
    RECT r{std::max(dirty.left, shown.left), std::max(dirty.top, shown.top), std::min(dirty.right, shown.right),
           std::min(dirty.bottom, shown.bottom)};
    if (r.right <= r.left || r.bottom <= r.top) return;
    if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return;
    const uint32_t* from = pixels.row(r.top) + r.left;
    auto* to = static_cast<uint8_t*>(target->pixels) + static_cast<size_t>(r.top - d.top) * target->pitch +
               static_cast<size_t>(r.left - d.left) * target->format->BytesPerPixel;
    SDL_ConvertPixels(r.right - r.left, r.bottom - r.top, SDL_PIXELFORMAT_RGB888, from, pixels.width * 4,
                      target->format->format, to, target->pitch);
    if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
    SDL_Rect changed{r.left - d.left, r.top - d.top, r.right - r.left, r.bottom - r.top};
    SDL_UpdateWindowSurfaceRects(n->window, &changed, 1);
}

SDL_Cursor* SdlDisplay::cursorFor(HCURSOR cursor) {
    auto it = cursors_.find(cursor);
    if (it != cursors_.end()) return it->second;
    SDL_Cursor* made = nullptr;
    int shape = sdl::systemCursorFor(cursor);
    sdl::CursorImage image;
    if (shape >= 0) {
        made = SDL_CreateSystemCursor(static_cast<SDL_SystemCursor>(shape));
    } else if (sdl::cursorImage(cursor, &image)) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(image.argb.data(), image.width, image.height, 32,
                                                            image.width * 4, SDL_PIXELFORMAT_ARGB8888);
        if (s) {
            made = SDL_CreateColorCursor(s, image.hotspot.x, image.hotspot.y);
            SDL_FreeSurface(s);
        }
    }
    if (!made) made = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
    // Handles are never reused, so a cursor made once serves for the process.
    cursors_[cursor] = made;
    return made;
}

bool cursorWanted = true;  // ShowCursor's count is not negative
bool cursorNull = false;   // SetCursor(NULL): no pointer over our windows

void showPointer() { SDL_ShowCursor(cursorWanted && !cursorNull ? SDL_ENABLE : SDL_DISABLE); }

std::string unavailable = "the sdl display was not tried";

bool init() {
    // Only a desktop that is there: an unset display means headless, not a console driver.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) {
        unavailable = "neither DISPLAY nor WAYLAND_DISPLAY is set";
        return false;
    }
    // The Direct3D view draws with its own GL context: SDL must not make one of its own.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Menus are placed at exact screen positions, which X11 allows and Wayland does not.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,wayland");
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // A click that activates a window is also a click in it, as on the platform.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        unavailable = SDL_GetError();
        return false;
    }
    sdl::ignoreEventsToDestroyedWindows();
    SDL_StopTextInput();
    return true;
}

void shutdown() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }

void screenSize(int* width, int* height) {
    SDL_Rect r{0, 0, 1280, 1024};
    SDL_GetDisplayBounds(0, &r);
    *width = r.w;
    *height = r.h;
}

void* createWindow(const WindowDesc& desc) { return display().create(desc); }
void destroyWindow(void* native) { display().destroy(native); }
void updateWindow(void* native, const WindowDesc& desc) { display().update(native, desc); }
void present(void* native, const Surface& pixels, const RECT& dirty) { display().present(native, pixels, dirty); }

bool inputWaiting() {
    const user::MessageQueue& q = user::queue();
    return !q.empty(nullptr, WM_KEYFIRST, WM_KEYLAST) || !q.empty(nullptr, WM_MOUSEFIRST, WM_MOUSELAST);
}

// An input event waits in SDL's queue while the program has not yet taken the input
// before it: a click that sets the capture or a key that moves the focus decides where
// the next event goes, as when the platform routes input as it is read.
bool held = false;

bool pumpEvents() {
    SdlDisplay& d = display();
    bool any = false;
    held = false;
    SDL_PumpEvents();
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) {
        if (sdl::EventTranslator::isInput(event) && inputWaiting()) {
            held = true;
            break;
        }
        SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
        any = true;
        d.translator.translate(event);
    }
    d.translator.endOfBatch();
    d.translator.settle(SDL_GetTicks());
    return any;
}

void waitEvents(int timeoutMs) {
    int settle = display().translator.untilSettled(SDL_GetTicks());
    if (settle >= 0 && (timeoutMs < 0 || settle < timeoutMs)) timeoutMs = settle;
    // Held events stay in SDL's queue, so waiting on it would not block: a message loop that
    // leaves the input before them untaken only gets a short nap.
    if (held) timeoutMs = timeoutMs < 0 ? 10 : std::min(timeoutMs, 10);
    if (timeoutMs < 0)
        SDL_WaitEvent(nullptr);
    else if (held)
        SDL_Delay(static_cast<Uint32>(timeoutMs));
    else if (timeoutMs > 0)
        SDL_WaitEventTimeout(nullptr, timeoutMs);
}

void setCursor(HCURSOR cursor) {
    cursorNull = cursor == nullptr;
    if (cursor) SDL_SetCursor(display().cursorFor(cursor));
    showPointer();
}

void showCursor(bool show) {
    cursorWanted = show;
    showPointer();
}

void warpCursor(int screenX, int screenY) { SDL_WarpMouseGlobal(screenX, screenY); }

// The pointer's confinement is kept by the layer's own pointer position; the display's
// pointer is not grabbed, so that a program that forgets to free it cannot hold the desktop.
void clipCursor(const RECT*) {}

// While a button is held SDL keeps the pointer's events coming to the window that was
// pressed, which is what capture needs from the display.
void setCapture(void*, bool) {}

const Operations kSdl = {
    "sdl",      init,       shutdown,  screenSize, createWindow, destroyWindow, updateWindow, present,
    pumpEvents, waitEvents, setCursor, showCursor, warpCursor,   clipCursor,    setCapture,
};

}  // namespace

const Operations* sdlOperations() { return &kSdl; }

const char* sdlUnavailableReason() { return unavailable.c_str(); }

}  // namespace plat::backend
