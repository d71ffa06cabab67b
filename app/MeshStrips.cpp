// The attribute-sorted system copy of the displayed mesh with its strips, and
// the vertex markers: one small marker mesh per vertex, all of them references
// to the one optimised copy made per open.
#include <algorithm>
#include <cstring>
#include <new>

#include "MediaFiles.h"
#include "InterfaceRelease.h"
#include "MeshOptions.h"
#include "MeshVertexLayout.h"
#include "MyD3DApplication.h"
#include "ProcessOptions.h"

namespace {

const char kMarkerMeshFile[] = "C:\\Varnholt\\Media\\cube.x";
const float kMarkerShrink = 3.0f;

D3DMATERIAL9 MarkerMaterial(float power) {
    D3DMATERIAL9 material = {};
    material.Diffuse.r = material.Diffuse.g = material.Diffuse.b = 0.6941f;
    material.Ambient = material.Diffuse;
    material.Specular.r = material.Specular.g = material.Specular.b = material.Specular.a = 1.0f;
    material.Emissive.a = 1.0f;
    material.Power = power;
    return material;
}

bool IsIdentityRemap(ID3DXBuffer* remap, DWORD vertexCount) {
    if (!remap) return true;
    if (remap->GetBufferSize() < vertexCount * sizeof(DWORD)) return false;
    const DWORD* order = static_cast<const DWORD*>(remap->GetBufferPointer());
    for (DWORD k = 0; k < vertexCount; ++k)
        if (order[k] != k) return false;
    return true;
}

// The optimised copy in system memory, its vertices in the order of the source:
// the points of the image pane are numbered by that order. Attribute sorting
// leaves the vertices alone; should the library move them all the same, the
// faces are sorted on an unchanged copy instead. A mesh of one attribute in
// system memory that its caller gives up is sorted in place and is the copy
// itself, its vertices not copied again; moved vertices could not be put back
// there, and fail it.
HRESULT OptimizeKeepingVertices(ID3DXMesh* mesh, DWORD options, MeshHandOver handOver, ID3DXMesh** optimized) {
    *optimized = nullptr;
    const DWORD sorting = (options | D3DXMESHOPT_IGNOREVERTS) &
                          ~(D3DXMESHOPT_COMPACT | D3DXMESHOPT_VERTEXCACHE | D3DXMESHOPT_STRIPREORDER);
    const bool inPlace = handOver == MeshHandOver::OneAttributeGivenUp &&
                         (mesh->GetOptions() & ~static_cast<DWORD>(D3DXMESH_32BIT)) == D3DXMESH_SYSTEMMEM;
    ID3DXBuffer* remap = nullptr;
    HRESULT result = inPlace ? mesh->OptimizeInplace(sorting, nullptr, nullptr, nullptr, &remap)
                             : mesh->Optimize(sorting | D3DXMESH_SYSTEMMEM, nullptr, nullptr, nullptr, &remap, optimized);
    if (FAILED(result)) return result;
    if (inPlace) {
        mesh->AddRef();
        *optimized = mesh;
    }
    const DWORD vertexCount = mesh->GetNumVertices();
    const bool kept = (*optimized)->GetNumVertices() == vertexCount && IsIdentityRemap(remap, vertexCount);
    releaseAndClear(remap);
    if (kept) return S_OK;
    releaseAndClear(*optimized);
    if (inPlace) return E_FAIL;
    IDirect3DDevice9* device = nullptr;
    mesh->GetDevice(&device);
    result = CloneWithOwnLayout(mesh, SystemMemoryOptions(mesh->GetOptions()), device, optimized);
    if (device) device->Release();
    return result;
}

}  // namespace

// Both strip forms of one attribute into the record; sets the too-long flag
// when the single strip holds more triangles than one draw call may.
static HRESULT FillStripEntry(ID3DXMesh* mesh, DWORD attribute, DWORD maxPrimitives, StripEntry* entry,
                              DWORD* tooLong) {
    HRESULT result = D3DXConvertMeshSubsetToSingleStrip(mesh, attribute, D3DXMESH_IB_MANAGED, &entry->singleStrip,
                                                        &entry->singleStripIndexCount);
    if (FAILED(result)) return result;
    if (entry->singleStripIndexCount - 2 > maxPrimitives) *tooLong = 1;
    ID3DXBuffer* lengths = nullptr;
    result = D3DXConvertMeshSubsetToStrips(mesh, attribute, D3DXMESH_IB_MANAGED, &entry->manyStrips, nullptr, &lengths,
                                           &entry->stripCount);
    if (FAILED(result)) return result;
    entry->stripLengths = new (std::nothrow) DWORD[entry->stripCount + 1];
    if (!entry->stripLengths) {
        releaseAndClear(lengths);
        return E_OUTOFMEMORY;
    }
    if (lengths && entry->stripCount > 0)
        std::memcpy(entry->stripLengths, lengths->GetBufferPointer(),
                    std::min<size_t>(lengths->GetBufferSize(), entry->stripCount * sizeof(DWORD)));
    releaseAndClear(lengths);
    return S_OK;
}

HRESULT CMyD3DApplication::PrepareMeshStrips(ID3DXMesh* mesh, DWORD options, MeshSlot* slot, MeshHandOver handOver) {
    if (!mesh || !slot) return E_POINTER;
    HRESULT result = OptimizeKeepingVertices(mesh, options, handOver, &slot->systemMesh);
    if (FAILED(result)) return result;
    slot->stripCount = materialCount;
    slot->strips = new (std::nothrow) StripEntry[materialCount];
    if (!slot->strips) {
        slot->stripCount = 0;
        return E_OUTOFMEMORY;
    }
    singleStripTooLong = 0;
    for (DWORD a = 0; a < materialCount; ++a) {
        result = FillStripEntry(slot->systemMesh, a, deviceCaps.MaxPrimitiveCount, &slot->strips[a],
                                &singleStripTooLong);
        if (FAILED(result)) return result;
    }
    return S_OK;
}

HRESULT CMyD3DApplication::PrepareMarkerStrips(ID3DXMesh* markerMesh, DWORD options, MeshSlot* slot, int k) {
    if (!markerMesh || !slot || k < 0 || k >= slot->markerCount) return E_INVALIDARG;
    HRESULT result = markerMesh->Optimize(options | D3DXMESH_SYSTEMMEM, nullptr, nullptr, nullptr, nullptr,
                                          &slot->markerSystemMeshes[k]);
    if (FAILED(result)) return result;
    // The slot holds one marker strip record, shared by every vertex.
    slot->sharedMarkerStrip.release();
    slot->markerStripCounts[k] = 1;
    slot->markerStrips[k] = &slot->sharedMarkerStrip;
    singleStripTooLong = 0;
    return FillStripEntry(slot->markerSystemMeshes[k], 0, deviceCaps.MaxPrimitiveCount, &slot->markerStrips[k][0],
                          &singleStripTooLong);
}

HRESULT CMyD3DApplication::CreateVertexMarkers(int n) {
    meshSlot.deleteMarkerArrays();
    if (!meshSlot.allocateMarkerArrays(n)) return E_OUTOFMEMORY;
    ID3DXMesh* marker = nullptr;
    ID3DXBuffer* markerAdjacency = nullptr;
    if (FAILED(LoadMarkerMesh(&marker, &markerAdjacency))) return S_OK;
    releaseAndClear(markerAdjacency);
    // Every marker is the same cube optimised the same way: the first is made,
    // the others refer to it.
    HRESULT result = n > 0 ? PrepareMarkerStrips(marker, D3DXMESHOPT_ATTRSORT, &meshSlot, 0) : S_OK;
    for (int k = 1; k < n && SUCCEEDED(result); ++k)
        if (!meshSlot.shareMarker(0, k)) result = E_FAIL;
    marker->Release();
    return result;
}

void CMyD3DApplication::FreeMarkerMaterials() {
    if (markerTextures) {
        for (DWORD i = 0; i < markerMaterialCount; ++i) releaseAndClear(markerTextures[i]);
    }
    deleteArrayAndClear(markerTextures);
    deleteArrayAndClear(markerMaterials);
    markerMaterialCount = 0;
}

HRESULT CMyD3DApplication::LoadMarkerMesh(ID3DXMesh** mesh, ID3DXBuffer** markerAdjacency) {
    meshReady = 0;
    // Every mesh opened loads the marker again: the last one's materials go first.
    FreeMarkerMaterials();
    *mesh = nullptr;
    *markerAdjacency = nullptr;
    ID3DXMesh* loaded = nullptr;
    ID3DXBuffer* materialBuffer = nullptr;
    char path[512];
    HRESULT result = LocateMediaFile(path, sizeof(path), kMarkerMeshFile);
    if (SUCCEEDED(result))
        result = D3DXLoadMeshFromXA(path, D3DXMESH_SYSTEMMEM, device, markerAdjacency, &materialBuffer, nullptr,
                                    &markerMaterialCount, &loaded);
    if (SUCCEEDED(result)) {
        markerMaterials = new (std::nothrow) D3DMATERIAL9[markerMaterialCount];
        markerTextures = new (std::nothrow) IDirect3DTexture9*[markerMaterialCount]();
        if (!markerMaterials || !markerTextures) result = E_OUTOFMEMORY;
    }
    if (SUCCEEDED(result)) {
        const D3DXMATERIAL* fileMaterials =
            materialBuffer ? static_cast<const D3DXMATERIAL*>(materialBuffer->GetBufferPointer()) : nullptr;
        for (DWORD i = 0; i < markerMaterialCount; ++i)
            markerMaterials[i] = MarkerMaterial(fileMaterials ? fileMaterials[i].MatD3D.Power : 0.0f);
    }
    releaseAndClear(materialBuffer);

    MeshVertexLayout layout;
    void* vertices = nullptr;
    if (SUCCEEDED(result) && !MeshVertexLayout::describe(loaded, &layout)) result = E_FAIL;
    if (SUCCEEDED(result)) result = loaded->LockVertexBuffer(D3DLOCK_NOSYSLOCK, &vertices);
    if (SUCCEEDED(result)) {
        const DWORD count = loaded->GetNumVertices();
        result = D3DXComputeBoundingSphere(reinterpret_cast<const D3DXVECTOR3*>(layout.position(vertices, 0)), count,
                                           layout.stride, &markerCentre, &markerRadius);
        for (DWORD k = 0; k < count; ++k) {
            float* position = layout.position(vertices, k);
            for (int axis = 0; axis < 3; ++axis) position[axis] /= kMarkerShrink;
        }
        loaded->UnlockVertexBuffer();
    }
    if (SUCCEEDED(result)) result = ConvertToWorkingFormat(&loaded);
    if (SUCCEEDED(result)) result = D3DXComputeNormals(loaded, nullptr);
    if (SUCCEEDED(result)) {
        *mesh = loaded;
        loaded = nullptr;
    }
    releaseAndClear(loaded);
    meshReady = 1;
    return result;
}
