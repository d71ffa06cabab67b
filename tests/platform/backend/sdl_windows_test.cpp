// The SDL backend's native windows on SDL's dummy video driver (no display needed):
// placement, title, flags and the pixels they show.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "backend/sdl/native_window.h"
#include "backend/sdl/sdl_backend.h"
#include "message_recorder.h"
#include "user/window_state.h"

using plat::backend::sdl::NativeWindow;
using testsupport::MessageRecorder;

namespace {

class SdlWindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_NE(GetDesktopWindow(), nullptr);  // the desktop keeps the headless screen size
        const plat::backend::Operations* sdl = plat::backend::sdlOperations();
        ASSERT_TRUE(sdl->init()) << SDL_GetError();
        plat::backend::select(sdl);
        rec.registerClass("Shown", 0, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    static NativeWindow* native(HWND hwnd) {
        plat::user::Window* w = plat::user::findWindow(hwnd);
        return w ? static_cast<NativeWindow*>(w->native) : nullptr;
    }
    static uint32_t shownPixel(HWND hwnd, int x, int y) {
        SDL_Surface* s = SDL_GetWindowSurface(native(hwnd)->window);
        const auto* row = reinterpret_cast<const uint8_t*>(s->pixels) + y * s->pitch;
        uint32_t px;
        memcpy(&px, row + x * 4, 4);
        return px & 0xFFFFFF;
    }
    MessageRecorder rec;
};

TEST_F(SdlWindowsTest, AFramedWindowShowsItsMenuBarAndClientUnderTheDisplaysOwnFrame) {
    HMENU bar = CreateMenu();
    AppendMenuA(bar, MF_STRING, 1, "&File");
    HWND h = CreateWindowExA(0, "Shown", "First title", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 80, 300, 200, nullptr,
                             bar, nullptr, nullptr);
    MessageRecorder::pump();
    NativeWindow* n = native(h);
    ASSERT_TRUE(n && n->window);
    RECT window, client;
    GetWindowRect(h, &window);
    GetClientRect(h, &client);
    POINT origin{0, 0};
    ClientToScreen(h, &origin);
    int x, y, width, height;
    SDL_GetWindowPosition(n->window, &x, &y);
    SDL_GetWindowSize(n->window, &width, &height);
    EXPECT_EQ(x, origin.x);
    EXPECT_EQ(width, client.right);
    EXPECT_LT(y, origin.y) << "the menu bar is shown above the client area";
    EXPECT_GT(y, window.top) << "our caption is not";
    EXPECT_EQ(y + height, origin.y + client.bottom);
    const int menuBar = origin.y - y;
    EXPECT_STREQ(SDL_GetWindowTitle(n->window), "First title");
    Uint32 flags = SDL_GetWindowFlags(n->window);
    EXPECT_TRUE(flags & SDL_WINDOW_RESIZABLE);
    EXPECT_FALSE(flags & SDL_WINDOW_BORDERLESS);
    EXPECT_FALSE(flags & (SDL_WINDOW_OPENGL | SDL_WINDOW_VULKAN)) << "the GL context belongs to Direct3D";

    // The client area is white (the class brush), then a red square drawn into it.
    EXPECT_EQ(shownPixel(h, 5, menuBar + 5), 0xFFFFFFu);
    HDC dc = GetDC(h);
    RECT square{10, 20, 30, 40};
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(dc, &square, red);
    DeleteObject(red);
    ReleaseDC(h, dc);
    MessageRecorder::pump();
    EXPECT_EQ(shownPixel(h, 10, menuBar + 20), 0xFF0000u);
    EXPECT_EQ(shownPixel(h, 29, menuBar + 39), 0xFF0000u);
    EXPECT_EQ(shownPixel(h, 30, menuBar + 40), 0xFFFFFFu);

    SetWindowTextA(h, "Second title");
    SetWindowPos(h, nullptr, 200, 150, 400, 300, SWP_NOZORDER);
    MessageRecorder::pump();
    SDL_GetWindowPosition(n->window, &x, &y);
    SDL_GetWindowSize(n->window, &width, &height);
    GetWindowRect(h, &window);
    GetClientRect(h, &client);
    EXPECT_EQ(x, 200 + (origin.x - 100));
    EXPECT_EQ(y, 150 + (origin.y - menuBar - 80));
    EXPECT_EQ(width, client.right);
    EXPECT_EQ(height, client.bottom + menuBar);
    EXPECT_STREQ(SDL_GetWindowTitle(n->window), "Second title");
    ShowWindow(h, SW_HIDE);
    EXPECT_FALSE(SDL_GetWindowFlags(n->window) & SDL_WINDOW_SHOWN);
}

TEST_F(SdlWindowsTest, APopupWithoutCaptionIsAnUndecoratedMenuAtItsExactPlace) {
    HWND h = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, "Shown", "", WS_POPUP | WS_BORDER | WS_VISIBLE, 40, 50, 120,
                             90, nullptr, nullptr, nullptr, nullptr);
    MessageRecorder::pump();
    NativeWindow* n = native(h);
    ASSERT_TRUE(n && n->window);
    EXPECT_TRUE(n->transient);
    Uint32 flags = SDL_GetWindowFlags(n->window);
    EXPECT_TRUE(flags & SDL_WINDOW_POPUP_MENU);
    EXPECT_TRUE(flags & SDL_WINDOW_BORDERLESS);
    int x, y, width, height;
    SDL_GetWindowPosition(n->window, &x, &y);
    SDL_GetWindowSize(n->window, &width, &height);
    EXPECT_EQ(x, 40);
    EXPECT_EQ(y, 50);
    EXPECT_EQ(width, 120);
    EXPECT_EQ(height, 90);
    EXPECT_EQ(shownPixel(h, 0, 0), 0x000000u) << "its own border";
    EXPECT_EQ(shownPixel(h, 5, 5), 0xFFFFFFu);
    DestroyWindow(h);
}

}  // namespace
