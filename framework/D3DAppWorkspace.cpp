// The image workspace of the frame's right half, and the split of the frame's
// client area between the Direct3D view and the image pane.
#include "D3DApplication.h"

void CD3DApplication::CreateImageWorkspace(HINSTANCE instance) {
    imageGroup = imageWorkspace.create != nullptr ? imageWorkspace.create(frameWindow, instance) : nullptr;
}

HWND CD3DApplication::ImagePaneWindow() const {
    if (imageGroup == nullptr || imageWorkspace.paneWindow == nullptr) return nullptr;
    return imageWorkspace.paneWindow(imageGroup);
}

void CD3DApplication::LayOutHalves() {
    RECT frameClient;
    GetClientRect(frameWindow, &frameClient);
    const int half = (frameClient.right - frameClient.left) / 2;
    const int height = frameClient.bottom - frameClient.top;
    SetWindowPos(d3dWindow, nullptr, 0, 0, half, height, 0);
    HWND pane = ImagePaneWindow();
    if (pane == nullptr) return;
    SetWindowPos(pane, nullptr, half, 0, half, height, 0);
    if (imageWorkspace.fitScrollBars != nullptr) imageWorkspace.fitScrollBars(imageGroup, pane, half, height);
}
