// A plain push button, a visible child of its parent; the forms without a
// rectangle make no window.
#pragma once
#include <windows.h>

class PushButton {
public:
    PushButton() : hwnd(nullptr), parentHwnd(nullptr), instance(nullptr) {}
    PushButton(HWND parent, HINSTANCE instance) : PushButton() { initialise(parent, instance); }
    PushButton(HWND parent, HINSTANCE instance, int x, int y, int width, int height, const char* caption = "text",
               DWORD extraStyle = 0)
        : PushButton() {
        initialise(parent, instance, x, y, width, height, caption, extraStyle);
    }

    void initialise(HWND parent, HINSTANCE instance);
    void initialise(HWND parent, HINSTANCE instance, int x, int y, int width, int height,
                    const char* caption = "text", DWORD extraStyle = 0);
    HWND getHwnd() const { return hwnd; }

    HWND hwnd;
    HWND parentHwnd;
    HINSTANCE instance;
};
