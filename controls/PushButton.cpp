#include "PushButton.h"

#include "Static.h"

void PushButton::initialise(HWND parent, HINSTANCE instanceHandle) {
    parentHwnd = parent;
    instance = instanceHandle;
}

void PushButton::initialise(HWND parent, HINSTANCE instanceHandle, int x, int y, int width, int height,
                            const char* caption, DWORD extraStyle) {
    initialise(parent, instanceHandle);
    hwnd = CreateWindowExA(0, "BUTTON", caption ? caption : "", kControlStyle | WS_GROUP | extraStyle, x, y, width,
                           height, parent, nullptr, instanceHandle, nullptr);
}
