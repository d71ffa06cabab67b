// The scene's device objects: the displayed mesh with its strips, the fixed
// render state, the light and the projection, and their release in the
// framework's order.
#include <cfloat>
#include <cmath>

#include "ImageGroup.h"
#include "InterfaceRelease.h"
#include "MyD3DApplication.h"
#include "ProcessOptions.h"
#include "TextureFont.h"

namespace {

const float kTrackballSphereRadius = 0.85f;

D3DLIGHT9 SceneLight() {
    D3DLIGHT9 light = {};
    light.Type = D3DLIGHT_DIRECTIONAL;
    light.Diffuse.r = light.Diffuse.g = light.Diffuse.b = 1.0f;
    light.Ambient.r = light.Ambient.g = light.Ambient.b = 0.3f;
    D3DXVECTOR3 direction(0.3f, -1.0f, 1.0f);
    D3DXVec3Normalize(reinterpret_cast<D3DXVECTOR3*>(&light.Direction), &direction);
    light.Range = std::sqrt(FLT_MAX);
    return light;
}

// How a mesh let go once its strips are made is handed over: when all of its faces have one
// attribute, sorting them moves nothing and the mesh itself can be the sorted copy.
MeshHandOver HandOverOfLetGoMesh(ID3DXMesh* mesh) {
    DWORD* attributes = nullptr;
    if (FAILED(mesh->LockAttributeBuffer(D3DLOCK_READONLY, &attributes))) return MeshHandOver::Kept;
    const DWORD faces = mesh->GetNumFaces();
    bool oneAttribute = true;
    for (DWORD f = 1; f < faces && oneAttribute; ++f) oneAttribute = attributes[f] == attributes[0];
    mesh->UnlockAttributeBuffer();
    return oneAttribute ? MeshHandOver::OneAttributeGivenUp : MeshHandOver::Kept;
}

}  // namespace

HRESULT CMyD3DApplication::InitOnce() {
    SetClassLongPtrA(d3dWindow, GCLP_HCURSOR, reinterpret_cast<LONG_PTR>(LoadCursorA(nullptr, IDC_SIZEALL)));
    return S_OK;
}

HRESULT CMyD3DApplication::CreateDeviceResources() {
    // A load shows boxes of its own: what arrives meanwhile waits for it.
    const InputGate::Operation load(inputGate, InputGate::Kind::Load);
    if (font) font->CreateDeviceResources(device);
    ID3DXMesh* mesh = nullptr;
    ID3DXBuffer* loadedAdjacency = nullptr;
    bool keptMarkers = false;
    if (!pendingMeshFile.holdsMesh() && !keptMesh.empty()) {
        if (FAILED(RestoreKeptMesh(&mesh))) return S_OK;
        keptMarkers = meshSlot.markerCount > 0;
    } else if (FAILED(LoadMeshX(&mesh, &loadedAdjacency))) {
        return S_OK;
    }
    releaseAndClear(adjacency);
    adjacency = loadedAdjacency;
    const HRESULT prepared = PrepareMeshStrips(mesh, D3DXMESHOPT_ATTRSORT, &meshSlot, HandOverOfLetGoMesh(mesh));
    mesh->Release();
    if (SUCCEEDED(prepared) && keptMarkers && meshSlot.systemMesh)
        CreateVertexMarkers(static_cast<int>(meshSlot.systemMesh->GetNumVertices()));
    return prepared;
}

HRESULT CMyD3DApplication::RestoreDeviceResources() {
    if (font) font->RestoreDeviceResources();
    device->SetRenderState(D3DRS_LIGHTING, TRUE);
    device->SetRenderState(D3DRS_DITHERENABLE, TRUE);
    device->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
    device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
    const D3DLIGHT9 light = SceneLight();
    device->SetLight(0, &light);
    device->LightEnable(0, TRUE);

    trackball.SetWindow(static_cast<int>(backBufferDesc.Width), static_cast<int>(backBufferDesc.Height),
                        kTrackballSphereRadius);
    trackball.SetTranslationRadius(meshRadius);

    D3DXMATRIXA16 projection;
    const float aspect = static_cast<float>(backBufferDesc.Width) / static_cast<float>(backBufferDesc.Height);
    D3DXMatrixPerspectiveFovLH(&projection, D3DX_PI / 4, aspect, meshRadius / 64.0f, meshRadius * 200.0f);
    device->SetTransform(D3DTS_PROJECTION, &projection);

    UpdateDeviceMeshes(&meshSlot);
    return S_OK;
}

HRESULT CMyD3DApplication::InvalidateDeviceResources() {
    if (font) font->InvalidateDeviceResources();
    meshSlot.releaseInterfaces();
    return S_OK;
}

HRESULT CMyD3DApplication::DestroyDeviceResources() {
    if (font) font->DestroyDeviceResources();
    // Kept unless a newly read file is about to take its place.
    if (!pendingMeshFile.holdsMesh() && !replacingWith3dsRecord && meshSlot.systemMesh)
        keptMesh.capture(meshSlot.systemMesh, meshMaterials, materialCount);
    FreeMaterialArrays();
    FreeMarkerMaterials();
    meshSlot.releaseAll();
    materialCount = 0;
    return S_OK;
}

HRESULT CMyD3DApplication::ShutdownApp() {
    delete font;
    font = nullptr;
    pendingMeshFile.release();
    keptMesh.clear();
    releaseAndClear(adjacency);
    delete font;
    font = nullptr;
    return S_OK;
}

HRESULT CMyD3DApplication::RebuildScene() {
    InvalidateDeviceResources();
    meshSlot.freeArray();
    DestroyDeviceResources();
    const HRESULT created = CreateDeviceResources();
    RestoreDeviceResources();
    return created;
}
