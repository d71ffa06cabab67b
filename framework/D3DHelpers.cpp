#include "D3DHelpers.h"

#include <cmath>
#include <cstring>

#include "MediaFiles.h"

D3DMATERIAL9* MakeMaterial(D3DMATERIAL9* material, float r, float g, float b, float a) {
    memset(material, 0, sizeof(D3DMATERIAL9));
    material->Diffuse.r = material->Ambient.r = r;
    material->Diffuse.g = material->Ambient.g = g;
    material->Diffuse.b = material->Ambient.b = b;
    material->Diffuse.a = material->Ambient.a = a;
    return material;
}

void MakeLight(D3DLIGHT9* light, D3DLIGHTTYPE type, float x, float y, float z) {
    memset(light, 0, sizeof(D3DLIGHT9));
    light->Type = type;
    light->Diffuse.r = 1.0f;
    light->Diffuse.g = 1.0f;
    light->Diffuse.b = 1.0f;
    light->Position = D3DXVECTOR3(x, y, z);
    D3DXVECTOR3 direction(x, y, z);
    D3DXVec3Normalize(reinterpret_cast<D3DXVECTOR3*>(&light->Direction), &direction);
    light->Range = 1000.0f;
}

HRESULT LoadMediaTexture(IDirect3DDevice9* device, const char* fileName, IDirect3DTexture9** texture,
                         D3DFORMAT format) {
    char path[MAX_PATH];
    const HRESULT found = LocateMediaFile(path, sizeof(path), fileName);
    if (FAILED(found)) return found;
    return D3DXCreateTextureFromFileExA(device, path, D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, 0, format,
                                        D3DPOOL_MANAGED, D3DX_FILTER_TRIANGLE | D3DX_FILTER_MIRROR,
                                        D3DX_FILTER_TRIANGLE | D3DX_FILTER_MIRROR, 0, nullptr, nullptr, texture);
}

D3DXMATRIX CubeMapFaceViewMatrix(D3DCUBEMAP_FACES face) {
    D3DXVECTOR3 eye(0.0f, 0.0f, 0.0f);
    D3DXVECTOR3 lookAt(0.0f, 0.0f, 1.0f);
    D3DXVECTOR3 up(0.0f, 1.0f, 0.0f);
    switch (face) {
    case D3DCUBEMAP_FACE_POSITIVE_X:
        lookAt = D3DXVECTOR3(1.0f, 0.0f, 0.0f);
        break;
    case D3DCUBEMAP_FACE_NEGATIVE_X:
        lookAt = D3DXVECTOR3(-1.0f, 0.0f, 0.0f);
        break;
    case D3DCUBEMAP_FACE_POSITIVE_Y:
        lookAt = D3DXVECTOR3(0.0f, 1.0f, 0.0f);
        up = D3DXVECTOR3(0.0f, 0.0f, -1.0f);
        break;
    case D3DCUBEMAP_FACE_NEGATIVE_Y:
        lookAt = D3DXVECTOR3(0.0f, -1.0f, 0.0f);
        up = D3DXVECTOR3(0.0f, 0.0f, 1.0f);
        break;
    case D3DCUBEMAP_FACE_POSITIVE_Z:
        break;
    case D3DCUBEMAP_FACE_NEGATIVE_Z:
        lookAt = D3DXVECTOR3(0.0f, 0.0f, -1.0f);
        break;
    default:
        break;
    }
    D3DXMATRIX view;
    D3DXMatrixLookAtLH(&view, &eye, &lookAt, &up);
    return view;
}

D3DXQUATERNION QuaternionFromCursor(HWND window, float radius) {
    POINT cursor;
    GetCursorPos(&cursor);
    ScreenToClient(window, &cursor);
    RECT client;
    GetClientRect(window, &client);
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    if (width <= 0 || height <= 0 || !(radius > 0.0f)) return D3DXQUATERNION(0.0f, 0.0f, 0.0f, 1.0f);

    const float sx = 2.0f * cursor.x / width - 1.0f;
    const float sy = 2.0f * cursor.y / height - 1.0f;
    if (sx == 0.0f && sy == 0.0f) return D3DXQUATERNION(0.0f, 0.0f, 0.0f, 1.0f);

    const float d = sqrtf(sx * sx + sy * sy);
    const float z = d < radius * 0.70710678f ? sqrtf(radius * radius - d * d) : radius * radius / (2.0f * d);
    D3DXVECTOR3 p1(sx, sy, z);
    D3DXVECTOR3 p2(0.0f, 0.0f, radius);
    D3DXVECTOR3 axis;
    D3DXVec3Cross(&axis, &p1, &p2);
    D3DXVECTOR3 difference = p2 - p1;
    float t = D3DXVec3Length(&difference) / (2.0f * radius);
    if (t > 1.0f) t = 1.0f;
    if (t < -1.0f) t = -1.0f;
    D3DXQUATERNION result;
    D3DXQuaternionRotationAxis(&result, &axis, 2.0f * asinf(t));
    return result;
}
