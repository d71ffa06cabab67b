// What the mesh code does to the image pane: show a material's image, close
// the image, lay the mesh's points and edges over it, and repaint the pane at once.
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

bool CMyD3DApplication::ShowImageOfMaterial(const char* name) {
    ImageWindow* pane = imageGroup ? imageGroup->getActiveWindow() : nullptr;
    if (!pane) return false;
    const bool shown = pane->getBitmap()->loadNamedImage(pane->getHwnd(), name);
    ShowNewImage(pane);
    SendMessageA(pane->getHwnd(), WM_SIZE, 0, 0);
    return shown;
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

const PointList& CMyD3DApplication::PanePoints() const {
    static const PointList none;
    ImageWindow* pane = imageGroup ? imageGroup->getActiveWindow() : nullptr;
    return pane ? pane->pointList() : none;
}

void CMyD3DApplication::PlacePointsOfMesh(ID3DXMesh* mesh, float rowsDown) {
    if (!imageGroup) return;
    imageGroup->clearEdges();
    imageGroup->removeAllPoints();
    float width = 0.0f, height = 0.0f;
    MeshVertexLayout layout;
    // Without an image of some size there is nothing to place the points on.
    if (!mesh || !ImageSizeOfPane(&width, &height) || !MeshVertexLayout::describe(mesh, &layout)) return;
    void* indices = nullptr;
    if (SUCCEEDED(mesh->LockIndexBuffer(D3DLOCK_READONLY, &indices))) {
        AddFaceEdges(indices, (mesh->GetOptions() & D3DXMESH_32BIT) != 0, mesh->GetNumFaces());
        mesh->UnlockIndexBuffer();
    }
    void* vertices = nullptr;
    if (FAILED(mesh->LockVertexBuffer(D3DLOCK_READONLY, &vertices))) return;
    PointRecord point;
    point.x = 0.0f;
    point.y = 0.0f;
    const DWORD vertexCount = mesh->GetNumVertices();
    for (DWORD k = 0; k < vertexCount; ++k) {
        if (layout.hasTexCoord()) {
            const float* uv = layout.texCoord(vertices, k);
            point.x = width * uv[0];
            point.y = height * (rowsDown + uv[1]);
            // An unmoved point gives these back unrounded.
            point.u = uv[0];
            point.v = uv[1];
        }
        imageGroup->addPoint(point);
    }
    mesh->UnlockVertexBuffer();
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
