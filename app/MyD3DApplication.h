// The one application object: the framework's hooks filled in for the mesh
// and texture-mapping application.
#pragma once
#include <windows.h>
#include <d3d9.h>
#include <d3dx9.h>

#include "D3DApplication.h"
#include "Trackball.h"

class CTextureFont;

class CMyD3DApplication : public CD3DApplication {
public:
    CMyD3DApplication();
    ~CMyD3DApplication() override;

    HRESULT InitOnce() override;
    HRESULT CreateDeviceResources() override;
    HRESULT RestoreDeviceResources() override;
    HRESULT UpdateFrame() override;
    HRESULT RenderScene() override;
    HRESULT InvalidateDeviceResources() override;
    HRESULT DestroyDeviceResources() override;
    HRESULT ShutdownApp() override;
    LRESULT MsgProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    LRESULT MsgProcMain(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) override;

    // The image pane asks for this after its points changed.
    HRESULT RefreshMeshFromPoints();

    char meshFileName[512];
    char initialDirectory[512];
    DWORD vertexCacheOptimized;
    DWORD stripReordered;
    DWORD drawManyStrips;
    DWORD drawSingleStrip;
    DWORD forceStandardFvf;
    DWORD singleStripTooLong;
    CTextureFont* font;
    CTrackballRotator trackball;
    D3DXVECTOR3 meshCentre;
    D3DXVECTOR3 markerCentre;
    float meshRadius;
    float markerRadius;
    D3DXMATRIXA16 worldMatrix;
    int objectsPerSide;
    DWORD meshPoolFlags;
    DWORD materialCount;
    DWORD markerMaterialCount;
    IDirect3DTexture9** textures;
    IDirect3DTexture9** markerTextures;
    D3DMATERIAL9* materials;
    D3DMATERIAL9* markerMaterials;
    ID3DXBuffer* adjacency;
};

extern CMyD3DApplication theApp;
