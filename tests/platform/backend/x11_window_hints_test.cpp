// The frame a window manager gives our windows on X11, read back from the X server as a
// window manager reads it: the Motif hints (buttons, resizing), the window type and the
// window a dialog belongs to. Runs on a virtual X server (x11_display_on_xvfb).
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "backend/sdl/native_window.h"
#include "backend/sdl/sdl_backend.h"
#include "message_recorder.h"
#include "user/window_state.h"

// Xlib's macros (None, Bool, Status) last: they would clash with the headers above.
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

using testsupport::MessageRecorder;

namespace {

// The Motif hint bits a window manager reads.
enum : unsigned long { kFuncResize = 2, kFuncMinimize = 8, kFuncMaximize = 16, kFuncClose = 32 };
enum : unsigned long { kDecorResizeHandle = 4, kDecorTitle = 8, kDecorMinimize = 32, kDecorMaximize = 64 };

struct Frame {
    bool found = false;
    unsigned long functions = 0, decorations = 0;
    std::string type;
    ::Window transientFor = 0;
};

class X11Decorations : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display (the test runs under xvfb-run)";
        setenv("SDL_VIDEODRIVER", "x11", 1);
        ASSERT_NE(GetDesktopWindow(), nullptr);
        const plat::backend::Operations* sdl = plat::backend::sdlOperations();
        ASSERT_TRUE(sdl->init()) << SDL_GetError();
        plat::backend::select(sdl);
        rec.registerClass("Decorated");
        x = XOpenDisplay(nullptr);
        ASSERT_NE(x, nullptr);
    }
    void TearDown() override {
        if (x) XCloseDisplay(x);
    }
    static ::Window x11Window(HWND hwnd) {
        plat::user::Window* w = plat::user::findWindow(hwnd);
        auto* n = w ? static_cast<plat::backend::sdl::NativeWindow*>(w->native) : nullptr;
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (!n || !SDL_GetWindowWMInfo(n->window, &info) || info.subsystem != SDL_SYSWM_X11) return 0;
        return info.info.x11.window;
    }
    // What the X server holds for the native window of `hwnd`.
    Frame frameOf(HWND hwnd) {
        MessageRecorder::pump();
        Frame f;
        ::Window w = x11Window(hwnd);
        if (!w) return f;
        XSync(x, False);
        Atom motif = XInternAtom(x, "_MOTIF_WM_HINTS", False), actual;
        int format;
        unsigned long count, after;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(x, w, motif, 0, 5, False, AnyPropertyType, &actual, &format, &count, &after, &data) ==
                Success &&
            data && format == 32 && count >= 3) {
            const auto* v = reinterpret_cast<const unsigned long*>(data);
            f.found = (v[0] & 3) == 3;
            f.functions = v[1];
            f.decorations = v[2];
        }
        if (data) XFree(data);
        data = nullptr;
        Atom type = XInternAtom(x, "_NET_WM_WINDOW_TYPE", False);
        if (XGetWindowProperty(x, w, type, 0, 1, False, XA_ATOM, &actual, &format, &count, &after, &data) == Success &&
            data && count == 1) {
            char* name = XGetAtomName(x, *reinterpret_cast<const Atom*>(data));
            f.type = name ? name : "";
            if (name) XFree(name);
        }
        if (data) XFree(data);
        if (!XGetTransientForHint(x, w, &f.transientFor)) f.transientFor = 0;
        return f;
    }
    HWND create(DWORD exStyle, DWORD style, HWND owner, const char* title) {
        return CreateWindowExA(exStyle, "Decorated", title, style | WS_VISIBLE, 100, 100, 300, 200, owner, nullptr, nullptr,
                               nullptr);
    }
    MessageRecorder rec;
    Display* x = nullptr;
};

TEST_F(X11Decorations, TheButtonsAndTheKindOfFrameFollowTheStyles) {
    HWND frame = create(0, WS_OVERLAPPEDWINDOW, nullptr, "Frame");
    struct Case {
        const char* name;
        DWORD exStyle, style;
        bool owned;
        unsigned long functions, decorations;  // expected among the bits above
        const char* type;
    };
    const unsigned long allFunctions = kFuncResize | kFuncMinimize | kFuncMaximize | kFuncClose;
    const unsigned long allDecorations = kDecorResizeHandle | kDecorTitle | kDecorMinimize | kDecorMaximize;
    const std::vector<Case> cases = {
        {"an overlapped window", 0, WS_OVERLAPPEDWINDOW, false, allFunctions, allDecorations, "_NET_WM_WINDOW_TYPE_NORMAL"},
        {"a caption without boxes", 0, WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, false, kFuncClose, kDecorTitle,
         "_NET_WM_WINDOW_TYPE_NORMAL"},
        {"only a minimise box", 0, WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, false,
         kFuncClose | kFuncMinimize, kDecorTitle | kDecorMinimize, "_NET_WM_WINDOW_TYPE_NORMAL"},
        {"a modal dialog", WS_EX_DLGMODALFRAME, WS_POPUP | WS_CAPTION | WS_SYSMENU, true, kFuncClose, kDecorTitle,
         "_NET_WM_WINDOW_TYPE_DIALOG"},
        {"a modal dialog asking for boxes it cannot have", WS_EX_DLGMODALFRAME, WS_POPUP | WS_CAPTION, true, 0,
         kDecorTitle, "_NET_WM_WINDOW_TYPE_DIALOG"},
        {"a sizeable owned tool", 0, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, true, kFuncClose | kFuncResize,
         kDecorTitle | kDecorResizeHandle, "_NET_WM_WINDOW_TYPE_NORMAL"},
    };
    for (const Case& c : cases) {
        HWND h = create(c.exStyle, c.style, c.owned ? frame : nullptr, c.name);
        Frame f = frameOf(h);
        ASSERT_TRUE(f.found) << c.name << ": no Motif hints";
        EXPECT_EQ(f.functions & allFunctions, c.functions) << c.name;
        EXPECT_EQ(f.decorations & allDecorations, c.decorations) << c.name;
        EXPECT_EQ(f.type, c.type) << c.name;
        EXPECT_EQ(f.transientFor, c.owned ? x11Window(frame) : 0) << c.name << ": transient for its owner";
        DestroyWindow(h);
    }
}

TEST_F(X11Decorations, AStyleChangedLaterChangesTheFrame) {
    HWND h = create(0, WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, nullptr, "Changing");
    Frame f = frameOf(h);
    EXPECT_FALSE(f.functions & (kFuncMinimize | kFuncMaximize | kFuncResize));
    SetWindowLongA(h, GWL_STYLE, GetWindowLongA(h, GWL_STYLE) | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME);
    SetWindowPos(h, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    f = frameOf(h);
    EXPECT_EQ(f.functions & (kFuncMinimize | kFuncMaximize | kFuncResize), kFuncMinimize | kFuncMaximize | kFuncResize);
    EXPECT_EQ(f.decorations & (kDecorMinimize | kDecorMaximize), kDecorMinimize | kDecorMaximize);
    EXPECT_EQ(f.type, "_NET_WM_WINDOW_TYPE_NORMAL");
}

}  // namespace
