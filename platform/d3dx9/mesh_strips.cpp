// D3DXConvertMeshSubsetToSingleStrip and D3DXConvertMeshSubsetToStrips: the faces of one
// attribute as triangle strips in a new index buffer of the mesh's index size.
#include <string.h>

#include "mesh.h"
#include "mesh_access.h"
#include "mesh_strips.h"
#include "out_of_memory.h"
#include "strips.h"

namespace {

// The program asks for both forms of one subset in a row, and for the same marker mesh at
// every vertex: the last subset's strips in both forms are kept, and the working arrays keep
// their room between calls, so that a repeated small subset costs no allocation here.
struct SubsetStrips {
    std::vector<uint32_t> subset;  // working array of the current call
    std::vector<uint32_t> faces;   // the subset the results below belong to
    bool known = false;
    std::vector<uint32_t> single;  // the strips joined into one
    std::vector<uint32_t> all;     // the strips one after another
    std::vector<DWORD> lengths;    // triangles per strip of all
    DWORD stripCount = 0;
};

// Results of larger subsets are let go after the call, so that no large arrays stay behind.
constexpr size_t kLargestKept = size_t(1) << 21;

SubsetStrips& lastSubset() {
    thread_local SubsetStrips kept;
    return kept;
}

void forgetIfLarge(SubsetStrips& kept) {
    if (kept.faces.size() <= kLargestKept && kept.subset.capacity() <= kLargestKept) return;
    kept = SubsetStrips();
}

}  // namespace

void d3dx::forgetKeptStrips() { lastSubset() = SubsetStrips(); }

namespace {

HRESULT subsetStrips(ID3DXBaseMesh* mesh, DWORD attribute, SubsetStrips& kept) {
    // The mesh finds the subset's faces through its own index of them, without reading the others.
    HRESULT hr = static_cast<d3dx::Mesh*>(mesh)->subsetIndices(attribute, &kept.subset);
    if (FAILED(hr)) return hr;
    if (kept.known && kept.faces == kept.subset) return S_OK;
    kept.known = false;
    std::vector<std::vector<uint32_t>> strips = d3dx::buildStrips(kept.subset);
    kept.single = d3dx::joinStrips(strips);
    size_t corners = 0;
    for (const std::vector<uint32_t>& s : strips) corners += s.size();
    kept.all.clear();
    kept.all.reserve(corners);
    kept.lengths.clear();
    kept.lengths.reserve(strips.size());
    for (const std::vector<uint32_t>& s : strips) {
        kept.all.insert(kept.all.end(), s.begin(), s.end());
        kept.lengths.push_back((DWORD)(s.size() - 2));
    }
    kept.stripCount = (DWORD)strips.size();
    kept.faces.swap(kept.subset);
    kept.known = true;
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
    SubsetStrips& kept = lastSubset();
    HRESULT hr = d3dx::outOfMemoryAsResult([&] { return subsetStrips(MeshIn, AttribId, kept); });
    if (SUCCEEDED(hr)) hr = writeIndexBuffer(MeshIn, IBOptions, kept.single, ppIndexBuffer);
    if (SUCCEEDED(hr) && pNumIndices) *pNumIndices = (DWORD)kept.single.size();
    forgetIfLarge(kept);
    return hr;
}

// The strips one after another; strip s draws length[s] triangles from length[s] + 2 indices.
HRESULT WINAPI D3DXConvertMeshSubsetToStrips(LPD3DXBASEMESH MeshIn, DWORD AttribId, DWORD IBOptions,
                                             LPDIRECT3DINDEXBUFFER9* ppIndexBuffer, DWORD* pNumIndices,
                                             LPD3DXBUFFER* ppStripLengths, DWORD* pNumStrips) {
    if (!MeshIn || !ppIndexBuffer) return D3DERR_INVALIDCALL;
    *ppIndexBuffer = nullptr;
    if (ppStripLengths) *ppStripLengths = nullptr;
    SubsetStrips& kept = lastSubset();
    HRESULT hr = d3dx::outOfMemoryAsResult([&] { return subsetStrips(MeshIn, AttribId, kept); });
    if (SUCCEEDED(hr) && ppStripLengths) {
        hr = D3DXCreateBuffer((DWORD)(kept.lengths.size() * sizeof(DWORD)), ppStripLengths);
        if (SUCCEEDED(hr) && !kept.lengths.empty())
            memcpy((*ppStripLengths)->GetBufferPointer(), kept.lengths.data(), kept.lengths.size() * sizeof(DWORD));
    }
    if (SUCCEEDED(hr)) hr = writeIndexBuffer(MeshIn, IBOptions, kept.all, ppIndexBuffer);
    if (FAILED(hr)) {
        if (ppStripLengths && *ppStripLengths) {
            (*ppStripLengths)->Release();
            *ppStripLengths = nullptr;
        }
    } else {
        if (pNumIndices) *pNumIndices = (DWORD)kept.all.size();
        if (pNumStrips) *pNumStrips = kept.stripCount;
    }
    forgetIfLarge(kept);
    return hr;
}
