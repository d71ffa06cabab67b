// D3DXConvertMeshSubsetToSingleStrip and D3DXConvertMeshSubsetToStrips: the faces of one
// attribute as triangle strips in a new index buffer of the mesh's index size.
#include <string.h>

#include "mesh_access.h"
#include "strips.h"

namespace {

HRESULT subsetStrips(ID3DXBaseMesh* mesh, DWORD attribute, std::vector<std::vector<uint32_t>>* strips) {
    std::vector<uint32_t> indices, attributes, subset;
    HRESULT hr = d3dx::readIndices(mesh, &indices);
    if (SUCCEEDED(hr)) hr = d3dx::readAttributes(mesh, &attributes);
    if (FAILED(hr)) return hr;
    for (size_t f = 0; f < attributes.size(); ++f)
        if (attributes[f] == attribute) subset.insert(subset.end(), &indices[3 * f], &indices[3 * f] + 3);
    *strips = d3dx::buildStrips(subset);
    return S_OK;
}

// The index buffer for the indices, on the mesh's device; none for an empty list.
HRESULT writeIndexBuffer(ID3DXBaseMesh* mesh, DWORD ibOptions, const std::vector<uint32_t>& indices,
                         IDirect3DIndexBuffer9** out) {
    *out = nullptr;
    if (indices.empty()) return S_OK;
    bool use32Bit = (mesh->GetOptions() & D3DXMESH_32BIT) != 0;
    IDirect3DDevice9* device = nullptr;
    mesh->GetDevice(&device);
    HRESULT hr = d3dx::createIndexBuffer(device, (UINT)(indices.size() * (use32Bit ? 4 : 2)),
                                         ibOptions & ~(DWORD)D3DXMESH_32BIT, use32Bit, out);
    if (device) device->Release();
    if (FAILED(hr)) return hr;
    void* data = nullptr;
    if (FAILED(hr = (*out)->Lock(0, 0, &data, 0))) {
        (*out)->Release();
        *out = nullptr;
        return hr;
    }
    if (use32Bit) {
        memcpy(data, indices.data(), indices.size() * sizeof(uint32_t));
    } else {
        WORD* narrow = static_cast<WORD*>(data);
        for (size_t i = 0; i < indices.size(); ++i) narrow[i] = (WORD)indices[i];
    }
    return (*out)->Unlock();
}

}  // namespace

// The strips joined by degenerate triangles that keep every strip starting at an even place.
// A subset without faces gives no index buffer and zero indices.
HRESULT WINAPI D3DXConvertMeshSubsetToSingleStrip(LPD3DXBASEMESH MeshIn, DWORD AttribId, DWORD IBOptions,
                                                  LPDIRECT3DINDEXBUFFER9* ppIndexBuffer, DWORD* pNumIndices) {
    if (!MeshIn || !ppIndexBuffer) return D3DERR_INVALIDCALL;
    *ppIndexBuffer = nullptr;
    std::vector<std::vector<uint32_t>> strips;
    HRESULT hr = subsetStrips(MeshIn, AttribId, &strips);
    if (FAILED(hr)) return hr;
    std::vector<uint32_t> joined = d3dx::joinStrips(strips);
    if (FAILED(hr = writeIndexBuffer(MeshIn, IBOptions, joined, ppIndexBuffer))) return hr;
    if (pNumIndices) *pNumIndices = (DWORD)joined.size();
    return S_OK;
}

// The strips one after another; strip s draws length[s] triangles from length[s] + 2 indices.
HRESULT WINAPI D3DXConvertMeshSubsetToStrips(LPD3DXBASEMESH MeshIn, DWORD AttribId, DWORD IBOptions,
                                             LPDIRECT3DINDEXBUFFER9* ppIndexBuffer, DWORD* pNumIndices,
                                             LPD3DXBUFFER* ppStripLengths, DWORD* pNumStrips) {
    if (!MeshIn || !ppIndexBuffer) return D3DERR_INVALIDCALL;
    *ppIndexBuffer = nullptr;
    if (ppStripLengths) *ppStripLengths = nullptr;
    std::vector<std::vector<uint32_t>> strips;
    HRESULT hr = subsetStrips(MeshIn, AttribId, &strips);
    if (FAILED(hr)) return hr;
    std::vector<uint32_t> all;
    std::vector<DWORD> lengths;
    for (const std::vector<uint32_t>& s : strips) {
        all.insert(all.end(), s.begin(), s.end());
        lengths.push_back((DWORD)(s.size() - 2));
    }
    if (ppStripLengths) {
        if (FAILED(hr = D3DXCreateBuffer((DWORD)(lengths.size() * sizeof(DWORD)), ppStripLengths))) return hr;
        if (!lengths.empty()) memcpy((*ppStripLengths)->GetBufferPointer(), lengths.data(), lengths.size() * sizeof(DWORD));
    }
    if (FAILED(hr = writeIndexBuffer(MeshIn, IBOptions, all, ppIndexBuffer))) {
        if (ppStripLengths && *ppStripLengths) {
            (*ppStripLengths)->Release();
            *ppStripLengths = nullptr;
        }
        return hr;
    }
    if (pNumIndices) *pNumIndices = (DWORD)all.size();
    if (pNumStrips) *pNumStrips = (DWORD)strips.size();
    return S_OK;
}
