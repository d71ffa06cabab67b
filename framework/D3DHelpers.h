// Small Direct3D helpers: format names, the device cursor made from a Windows
// cursor, material and light set-up, media textures, cube-map views and a
// cursor-driven rotation.
#pragma once
#include <windows.h>
#include <d3d9.h>
#include <d3dx9.h>

HRESULT SetDeviceCursorFromIcon(IDirect3DDevice9* device, HCURSOR cursor, bool addWatermark);
const char* FormatName(D3DFORMAT format, bool withPrefix);
D3DMATERIAL9* MakeMaterial(D3DMATERIAL9* material, float r, float g, float b, float a);
void MakeLight(D3DLIGHT9* light, D3DLIGHTTYPE type, float x, float y, float z);
HRESULT LoadMediaTexture(IDirect3DDevice9* device, const char* fileName, IDirect3DTexture9** texture,
                         D3DFORMAT format);
D3DXMATRIX CubeMapFaceViewMatrix(D3DCUBEMAP_FACES face);
D3DXQUATERNION QuaternionFromCursor(HWND window, float radius);
