#include "MyD3DApplication.h"

#include <cstring>
#include <new>

#include "Diagnostics.h"
#include "MediaFiles.h"
#include "ProcessOptions.h"
#include "StringUtilities.h"
#include "TextureFont.h"

CMyD3DApplication theApp;

namespace {

const D3DCOLOR kViewBackground = D3DCOLOR_XRGB(0, 0, 255);

}  // namespace

CMyD3DApplication::CMyD3DApplication()
    : meshCentre(0.0f, 0.0f, 0.0f), markerCentre(0.0f, 0.0f, 0.0f), meshRadius(0.0f), markerRadius(0.0f) {
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column) worldMatrix.m[row][column] = 0.0f;
    windowTitle = "Varnholt: Texture Mapping in D3D";
    deviceEnumerator.usesDepthBuffer = true;
    showCursorWhenFullscreen = true;
    vertexCacheOptimized = 1;
    stripReordered = 0;
    drawManyStrips = 0;
    drawSingleStrip = 0;
    forceStandardFvf = 1;
    singleStripTooLong = 0;
    meshPoolFlags = D3DXMESH_MANAGED;
    font = new (std::nothrow) CTextureFont("Arial", 12, D3DFONT_BOLD);
    initialDirectory[0] = 0;
    GetSampleMediaFolder(initialDirectory, sizeof(initialDirectory));
    CopyStringChars(meshFileName, "knot.x", sizeof(meshFileName));
    objectsPerSide = 1;
    materialCount = 0;
    markerMaterialCount = 0;
    textures = nullptr;
    markerTextures = nullptr;
    materials = nullptr;
    markerMaterials = nullptr;
    adjacency = nullptr;
    meshMaterials = nullptr;
}

CMyD3DApplication::~CMyD3DApplication() {}

HRESULT CMyD3DApplication::UpdateFrame() { return S_OK; }

HRESULT CMyD3DApplication::RenderScene() {
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kViewBackground, 1.0f, 0);
    return S_OK;
}

LRESULT CMyD3DApplication::MsgProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_KEYDOWN && wParam == VK_SHIFT) LogLine("WM_KEYDOWN in CMyD3DApplication::MsgProc");
    trackball.HandleMouse(hWnd, message, wParam, lParam);
    return CD3DApplication::MsgProc(hWnd, message, wParam, lParam);
}

LRESULT CMyD3DApplication::MsgProcMain(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_KEYDOWN && wParam == VK_SHIFT) LogLine("WM_KEYDOWN in CMyD3DApplication::MsgProcMain");
    trackball.HandleMouse(hWnd, message, wParam, lParam);
    // While fullscreen the view covers the screen and keeps its place.
    if (message == WM_SIZE && d3dWindow != nullptr && windowed) LayOutHalves();
    return CD3DApplication::MsgProc(hWnd, message, wParam, lParam);
}
