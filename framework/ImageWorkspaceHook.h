// The image workspace in the frame's right half belongs to the application: the
// framework reaches it only through these operations, which the application sets.
// Left empty, the frame has no pane and the view takes the left half alone.
#pragma once
#include <windows.h>

class ImageGroup;

struct ImageWorkspaceHook {
    // Creates the workspace inside the frame; returns its group.
    ImageGroup* (*create)(HWND frame, HINSTANCE instance) = nullptr;
    // The group's active pane window, or null.
    HWND (*paneWindow)(ImageGroup* group) = nullptr;
    // Fits the active pane's scroll bars to a pane of the given size.
    void (*fitScrollBars)(ImageGroup* group, HWND pane, int width, int height) = nullptr;
};
