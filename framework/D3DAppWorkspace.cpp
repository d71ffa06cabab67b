// The image workspace of the frame's right half, and the split of the frame's
// client area between the Direct3D view and the image pane.
#include "D3DApplication.h"

#if __has_include("ImageGroup.h")
#include "BitmapHolder.h"
#include "ImageGroup.h"
#define MURRELIN_HAS_IMAGE_WORKSPACE 1
#else
#define MURRELIN_HAS_IMAGE_WORKSPACE 0
#endif

#if MURRELIN_HAS_IMAGE_WORKSPACE

void CD3DApplication::CreateImageWorkspace(HINSTANCE instance) {
    imageGroup = addImageGroup(frameWindow, instance, 300, 0, 300, 300);
    imageGroup->setWindowPlacement("TexWnd", 300, 0, 300, 300);
    imageGroup->setMaxPoints(7000);
    imageGroup->setMaxImages(1000);
    imageGroup->setActiveWindowFlag(true);
}

HWND CD3DApplication::ImagePaneWindow() const {
    return imageGroup != nullptr ? imageGroup->getActiveHwnd() : nullptr;
}

#else

// Until the image workspace is built there is no pane: the view still takes
// the left half and the right half stays empty.
void CD3DApplication::CreateImageWorkspace(HINSTANCE) { imageGroup = nullptr; }

HWND CD3DApplication::ImagePaneWindow() const { return nullptr; }

#endif

void CD3DApplication::LayOutHalves() {
    RECT frameClient;
    GetClientRect(frameWindow, &frameClient);
    const int half = (frameClient.right - frameClient.left) / 2;
    const int height = frameClient.bottom - frameClient.top;
    SetWindowPos(d3dWindow, nullptr, 0, 0, half, height, 0);
    HWND pane = ImagePaneWindow();
    if (pane == nullptr) return;
    SetWindowPos(pane, nullptr, half, 0, half, height, 0);
#if MURRELIN_HAS_IMAGE_WORKSPACE
    BitmapHolder* bitmap = imageGroup->getActiveBitmap();
    bitmap->horizontalScrollBar.moveScroll(pane);
    bitmap->verticalScrollBar.moveScroll(pane);
    bitmap->horizontalScrollBar.setWindowSize(half, height);
    bitmap->verticalScrollBar.setWindowSize(half, height);
#endif
}
