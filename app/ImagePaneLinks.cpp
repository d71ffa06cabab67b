// What the mesh code does to the image pane: show a material's image, close
// the image, and repaint the pane at once.
#include "ImageGroup.h"
#include "MeshVertexLayout.h"
#include "MyD3DApplication.h"
#include "ProcessOptions.h"

namespace {

const int kInitialScrollY = -30;

}  // namespace

BitmapHolder* CMyD3DApplication::ActiveBitmap() const {
    return imageGroup ? imageGroup->getActiveBitmap() : nullptr;
}

bool CMyD3DApplication::ImageSizeOfPane(float* width, float* height) const {
    BitmapHolder* bitmap = ActiveBitmap();
    *width = bitmap ? static_cast<float>(bitmap->getWidth()) : 0.0f;
    *height = bitmap ? static_cast<float>(bitmap->getHeight()) : 0.0f;
    return *width > 0.0f && *height > 0.0f;
}

void CMyD3DApplication::ShowImageOfMaterial(const char* name) {
    ImageWindow* pane = imageGroup ? imageGroup->getActiveWindow() : nullptr;
    if (!pane) return;
    pane->getBitmap()->loadImageFile(pane->getHwnd(), name, 0);
    ShowNewImage(pane);
    SendMessageA(pane->getHwnd(), WM_SIZE, 0, 0);
}

void CMyD3DApplication::ShowNewImage(ImageWindow* pane) {
    BitmapHolder* bitmap = pane->getBitmap();
    HWND paneWindow = pane->getHwnd();
    bitmap->horizontalScrollBar.create(false, paneWindow, moduleInstance);
    bitmap->verticalScrollBar.create(true, paneWindow, moduleInstance);
    bitmap->horizontalScrollBar.position = 0;
    bitmap->verticalScrollBar.position = kInitialScrollY;
    pane->scrollX = 0;
    pane->scrollY = kInitialScrollY;
}

void CMyD3DApplication::CloseImageOfMesh() {
    BitmapHolder* bitmap = ActiveBitmap();
    if (!bitmap) return;
    bitmap->releaseBits();
    textureFileName.clear();
    if (bitmap->hbm) DeleteObject(bitmap->hbm);
    bitmap->hbm = nullptr;
    if (bitmap->displayBitmap) DeleteObject(bitmap->displayBitmap);
    bitmap->displayBitmap = nullptr;
}

void CMyD3DApplication::AddFaceEdges(const void* indices, bool wide, DWORD faceCount) {
    if (!imageGroup) return;
    for (DWORD f = 0; f < faceCount; ++f) {
        const int a = static_cast<int>(IndexAt(indices, wide, 3 * f));
        const int b = static_cast<int>(IndexAt(indices, wide, 3 * f + 1));
        const int c = static_cast<int>(IndexAt(indices, wide, 3 * f + 2));
        imageGroup->addEdge(a, b);
        imageGroup->addEdge(a, c);
        imageGroup->addEdge(b, c);
    }
}

void CMyD3DApplication::RepaintImagePane() {
    HWND pane = imageGroup ? imageGroup->getActiveHwnd() : nullptr;
    if (!pane) return;
    RECT client;
    GetClientRect(pane, &client);
    InvalidateRect(pane, &client, TRUE);
    SendMessageA(pane, WM_PAINT, 0, 0);
}
