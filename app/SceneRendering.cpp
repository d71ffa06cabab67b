// Each frame: the world and view matrices from the trackball and the mesh's
// bounding sphere, then the mesh and a marker at every vertex whose point is
// selected in the image pane.
#include "ImageGroup.h"
#include "MyD3DApplication.h"
#include "ProcessOptions.h"

namespace {

const D3DCOLOR kViewBackground = D3DCOLOR_XRGB(0, 0, 255);
const float kEyeDistance = -3.7f;

}  // namespace

HRESULT CMyD3DApplication::UpdateFrame() {
    const float r = meshRadius;
    const int n = objectsPerSide;
    D3DXMATRIXA16 centre, grid;
    D3DXMatrixTranslation(&centre, -meshCentre.x, -meshCentre.y, -meshCentre.z);
    D3DXMatrixTranslation(&grid, -r * (n - 1), -r * (n - 1), 0.0f);
    D3DXMatrixMultiply(&worldMatrix, &centre, trackball.GetTranslationMatrix());
    D3DXMatrixMultiply(&worldMatrix, &worldMatrix, trackball.GetRotationMatrix());
    D3DXMatrixMultiply(&worldMatrix, &worldMatrix, &grid);

    const D3DXVECTOR3 eye(0.0f, 0.0f, kEyeDistance * r * n);
    const D3DXVECTOR3 lookAt(0.0f, 0.0f, 0.0f);
    const D3DXVECTOR3 up(0.0f, 1.0f, 0.0f);
    D3DXMATRIXA16 view;
    D3DXMatrixLookAtLH(&view, &eye, &lookAt, &up);
    device->SetTransform(D3DTS_VIEW, &view);
    return S_OK;
}

void CMyD3DApplication::DrawSelectedMarkers(const BYTE* vertices, DWORD vertexCount, DWORD vertexSize) {
    if (imageGroup == nullptr) return;
    const int points = imageGroup->numPoints();
    imageGroup->resetPointIterator();
    D3DXMATRIXA16 scaling, placed;
    D3DXMatrixScaling(&scaling, markerScale, markerScale, markerScale);
    for (DWORD k = 0; k < vertexCount && static_cast<int>(k) < points; ++k) {
        const PointRecord* point = imageGroup->nextPoint();
        if (point == nullptr) break;
        if (!point->selected) continue;
        meshReady = 1;
        const float* position = reinterpret_cast<const float*>(vertices + static_cast<size_t>(k) * vertexSize);
        D3DXMATRIXA16 translation;
        D3DXMatrixTranslation(&translation, position[0], position[1], position[2]);
        D3DXMatrixMultiply(&placed, &scaling, &translation);
        D3DXMatrixMultiply(&placed, &placed, &worldMatrix);
        device->SetTransform(D3DTS_WORLD, &placed);
        DrawVertexMarker(&meshSlot, static_cast<int>(k));
    }
}

HRESULT CMyD3DApplication::RenderScene() {
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kViewBackground, 1.0f, 0);
    if (FAILED(device->BeginScene())) return S_OK;
    // Every copy of the grid is drawn with the same world matrix.
    for (int row = 0; row < objectsPerSide; ++row) {
        for (int column = 0; column < objectsPerSide; ++column) {
            if (!meshOpened || meshSlot.systemMesh == nullptr) continue;
            IDirect3DVertexBuffer9* buffer = nullptr;
            if (FAILED(meshSlot.systemMesh->GetVertexBuffer(&buffer))) continue;
            BYTE* vertices = nullptr;
            if (SUCCEEDED(buffer->Lock(0, 0, reinterpret_cast<void**>(&vertices), D3DLOCK_NOSYSLOCK | D3DLOCK_READONLY))) {
                D3DXMATRIXA16 world, identity;
                D3DXMatrixTranslation(&identity, 0.0f, 0.0f, 0.0f);
                D3DXMatrixMultiply(&world, &worldMatrix, &identity);
                device->SetTransform(D3DTS_WORLD, &world);
                DrawMesh(&meshSlot);
                DrawSelectedMarkers(vertices, meshSlot.systemMesh->GetNumVertices(),
                                    D3DXGetFVFVertexSize(meshSlot.systemMesh->GetFVF()));
                buffer->Unlock();
            }
            buffer->Release();
        }
    }
    device->EndScene();
    return S_OK;
}

HRESULT CMyD3DApplication::DrawAttributes(ID3DXMesh* deviceCopy, IDirect3DVertexBuffer9* stripVertices,
                                          StripEntry* strips, DWORD stripRecords, DWORD attributes,
                                          const D3DMATERIAL9* attributeMaterials,
                                          IDirect3DTexture9* const* attributeTextures) {
    if (deviceCopy == nullptr) return S_OK;
    const bool stripMode = drawSingleStrip || drawManyStrips;
    const DWORD vertexCount = deviceCopy->GetNumVertices();
    for (DWORD i = 0; i < attributes; ++i) {
        if (attributeMaterials != nullptr) device->SetMaterial(&attributeMaterials[i]);
        device->SetTexture(0, attributeTextures != nullptr ? attributeTextures[i] : nullptr);
        if (!stripMode) {
            deviceCopy->DrawSubset(i);
            continue;
        }
        if (strips == nullptr || i >= stripRecords) continue;
        const DWORD fvf = deviceCopy->GetFVF();
        device->SetFVF(fvf);
        device->SetStreamSource(0, stripVertices, 0, D3DXGetFVFVertexSize(fvf));
        const StripEntry& entry = strips[i];
        if (drawSingleStrip) {
            if (singleStripTooLong) continue;
            device->SetIndices(entry.singleStrip);
            HRESULT hr = device->DrawIndexedPrimitive(D3DPT_TRIANGLESTRIP, 0, 0, vertexCount, 0,
                                                      entry.singleStripIndexCount - 2);
            if (FAILED(hr)) return hr;
        } else {
            device->SetIndices(entry.manyStrips);
            UINT start = 0;
            for (DWORD s = 0; s < entry.stripCount; ++s) {
                HRESULT hr =
                    device->DrawIndexedPrimitive(D3DPT_TRIANGLESTRIP, 0, 0, vertexCount, start, entry.stripLengths[s]);
                if (FAILED(hr)) return hr;
                start += entry.stripLengths[s] + 2;
            }
        }
    }
    return S_OK;
}

HRESULT CMyD3DApplication::DrawMesh(MeshSlot* slot) {
    return DrawAttributes(slot->deviceMesh, slot->vertexBuffer, slot->strips, slot->stripCount, materialCount,
                          materials, textures);
}

HRESULT CMyD3DApplication::DrawVertexMarker(MeshSlot* slot, int k) {
    if (slot->markerDeviceMeshes == nullptr || k < 0 || k >= slot->markerCount) return S_OK;
    ID3DXMesh* marker = slot->markerDeviceMeshes[k];
    if (marker == nullptr) return S_OK;
    IDirect3DVertexBuffer9* markerVertices = nullptr;
    const bool stripMode = drawSingleStrip || drawManyStrips;
    if (stripMode && FAILED(marker->GetVertexBuffer(&markerVertices))) return S_OK;
    const HRESULT hr =
        DrawAttributes(marker, markerVertices, slot->markerStrips ? slot->markerStrips[k] : nullptr,
                       slot->markerStripCounts ? slot->markerStripCounts[k] : 0, markerMaterialCount, markerMaterials,
                       markerTextures);
    if (markerVertices != nullptr) markerVertices->Release();
    return hr;
}
