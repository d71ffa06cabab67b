// The points of the image pane written back as the mesh's texture coordinates,
// the device copies of the mesh and its markers, and saving as .x.
#include <cmath>
#include <list>

#include "ImageGroup.h"
#include "InterfaceRelease.h"
#include "MeshOptions.h"
#include "MeshVertexLayout.h"
#include "MyD3DApplication.h"
#include "ProcessOptions.h"

namespace {

float FiniteOrZero(float value) { return std::isfinite(value) ? value : 0.0f; }

}  // namespace

HRESULT CMyD3DApplication::WritePointsIntoMesh(ID3DXMesh* mesh, float vShift) {
    float width = 0.0f, height = 0.0f;
    if (!ImageSizeOfPane(&width, &height)) return S_OK;
    return WritePointsIntoMesh(mesh, vShift, width, height);
}

HRESULT CMyD3DApplication::WritePointsIntoMesh(ID3DXMesh* mesh, float vShift, float width, float height) {
    ImageWindow* pane = imageGroup ? imageGroup->getActiveWindow() : nullptr;
    MeshVertexLayout layout;
    if (!pane || !mesh || !MeshVertexLayout::describe(mesh, &layout) || !layout.hasTexCoord()) return S_OK;
    void* vertices = nullptr;
    const HRESULT result = mesh->LockVertexBuffer(D3DLOCK_NOSYSLOCK, &vertices);
    if (FAILED(result)) return result;
    const DWORD vertexCount = mesh->GetNumVertices();
    // The pane's own list, so that the paint that asked for this keeps its place.
    PointList& points = pane->pointList();
    DWORD k = 0;
    for (auto point = points.begin(); point != points.end() && k < vertexCount; ++point, ++k) {
        float* uv = layout.texCoord(vertices, k);
        // A point where its own coordinate put it gives that coordinate back
        // unrounded, so a mesh saved without edits keeps every bit.
        if (point->x == width * point->u && point->y == height * (point->v - vShift)) {
            uv[0] = FiniteOrZero(point->u);
            uv[1] = FiniteOrZero(point->v);
        } else {
            uv[0] = FiniteOrZero(point->x / width);
            uv[1] = FiniteOrZero(point->y / height + vShift);
        }
    }
    mesh->UnlockVertexBuffer();
    if (k > 0 && mesh == meshSlot.systemMesh) meshCoordsAsXFile = vShift != 0.0f;
    return S_OK;
}

HRESULT CMyD3DApplication::RenewDeviceCopy(MeshSlot* slot) {
    releaseAndClear(slot->deviceMesh);
    HRESULT result = CloneWithOwnLayout(slot->systemMesh, meshPoolFlags | D3DXMESH_VB_WRITEONLY, device, &slot->deviceMesh);
    if (FAILED(result)) return result;
    IDirect3DVertexBuffer9* buffer = nullptr;
    result = slot->systemMesh->GetVertexBuffer(&buffer);
    if (FAILED(result)) return result;
    // Borrowed: the mesh holds the buffer as long as it lives.
    slot->vertexBuffer = buffer;
    buffer->Release();
    return S_OK;
}

HRESULT CMyD3DApplication::UpdateDeviceMeshes(MeshSlot* slot) {
    if (!slot || !slot->systemMesh) return S_OK;
    const DWORD options = meshPoolFlags | D3DXMESH_VB_WRITEONLY;
    const DWORD vertexCount = slot->systemMesh->GetNumVertices();
    if (slot->markerSystemMeshes && slot->markerDeviceMeshes) {
        for (int i = 0; i < slot->markerCount && static_cast<DWORD>(i) < vertexCount; ++i) {
            // A marker never changes after it is made: a device copy that
            // exists is current, and only a release asks for a new one.
            if (!slot->markerSystemMeshes[i] || slot->markerDeviceMeshes[i]) continue;
            // Markers sharing one system copy share its device copy too.
            if (slot->shareDeviceCopyOfPrevious(i)) continue;
            CloneWithOwnLayout(slot->markerSystemMeshes[i], options, device, &slot->markerDeviceMeshes[i]);
        }
    }
    HRESULT result = RenewDeviceCopy(slot);
    if (FAILED(result)) return result;
    if (texCoordsValid) result = WritePointsIntoMesh(slot->systemMesh, 0.0f);
    return result;
}

HRESULT CMyD3DApplication::RefreshMeshFromPoints() {
    releaseAndClear(meshSlot.deviceMesh);
    UpdateDeviceMeshes(&meshSlot);
    return S_OK;
}

HRESULT CMyD3DApplication::SaveMeshX(ID3DXMesh* mesh) {
    if (mesh) {
        const HRESULT written = WritePointsIntoMesh(mesh, -1.0f);
        if (FAILED(written)) return written;
    } else {
        return E_POINTER;
    }
    return D3DXSaveMeshToXA(meshFileName, mesh, nullptr, meshMaterials, nullptr, materialCount,
                            D3DXF_FILEFORMAT_BINARY);
}

void CMyD3DApplication::KeepPointEditsInMesh(float width, float height) {
    if (meshSlot.systemMesh && unsavedEdits.pending(PanePoints()))
        WritePointsIntoMesh(meshSlot.systemMesh, meshCoordsAsXFile ? -1.0f : 0.0f, width, height);
}
