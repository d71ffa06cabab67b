// Where the frame's children lie, and a resize of the frame the way a border drag
// makes it: inside a size-move loop, so the device is reset once at its end.
#pragma once
#include <windows.h>

inline RECT ClientOf(HWND window) {
    RECT rect;
    GetClientRect(window, &rect);
    return rect;
}

inline RECT PlacementInFrame(HWND frame, HWND window) {
    RECT rect;
    GetWindowRect(window, &rect);
    MapWindowPoints(nullptr, frame, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

inline void DragFrameTo(HWND frame, int width, int height) {
    SendMessageA(frame, WM_ENTERSIZEMOVE, 0, 0);
    SetWindowPos(frame, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER);
    SendMessageA(frame, WM_EXITSIZEMOVE, 0, 0);
}

// The same, to a client area of this size.
inline void DragClientTo(HWND frame, int width, int height) {
    RECT outer;
    GetWindowRect(frame, &outer);
    const RECT client = ClientOf(frame);
    DragFrameTo(frame, width + (outer.right - outer.left) - client.right,
                height + (outer.bottom - outer.top) - client.bottom);
}
