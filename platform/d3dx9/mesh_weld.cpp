// D3DXWeldVertices: vertices equal within the epsilons become one.
#include <algorithm>
#include <math.h>
#include <string.h>

#include "mesh.h"
#include "mesh_access.h"
#include "nearby_positions.h"
#include "out_of_memory.h"
#include "vertex_format.h"

namespace d3dx {

namespace {

float epsilonFor(const D3DVERTEXELEMENT9& e, const D3DXWELDEPSILONS& eps) {
    switch (e.Usage) {
    case D3DDECLUSAGE_POSITION:
    case D3DDECLUSAGE_POSITIONT: return eps.Position;
    case D3DDECLUSAGE_BLENDWEIGHT: return eps.BlendWeights;
    case D3DDECLUSAGE_NORMAL: return eps.Normal;
    case D3DDECLUSAGE_PSIZE: return eps.PSize;
    case D3DDECLUSAGE_COLOR: return e.UsageIndex == 0 ? eps.Diffuse : eps.Specular;
    case D3DDECLUSAGE_TEXCOORD: return e.UsageIndex < 8 ? eps.Texcoord[e.UsageIndex] : 0.0f;
    case D3DDECLUSAGE_TANGENT: return eps.Tangent;
    case D3DDECLUSAGE_BINORMAL: return eps.Binormal;
    case D3DDECLUSAGE_TESSFACTOR: return eps.TessFactor;
    default: return 0.0f;
    }
}

// Float components within their epsilon, every other component byte for byte; with WELDALL
// only the positions count.
bool sameVertex(const BYTE* a, const BYTE* b, const D3DVERTEXELEMENT9* decl, const D3DXWELDEPSILONS& eps,
                bool positionsOnly) {
    for (UINT i = 0; i < MAX_FVF_DECL_SIZE && !isDeclEnd(decl[i]); ++i) {
        const D3DVERTEXELEMENT9& e = decl[i];
        bool isPosition = e.Usage == D3DDECLUSAGE_POSITION || e.Usage == D3DDECLUSAGE_POSITIONT;
        if (positionsOnly && !isPosition) continue;
        if (e.Type <= D3DDECLTYPE_FLOAT4) {
            float limit = epsilonFor(e, eps);
            for (UINT c = 0; c <= e.Type; ++c) {
                float x, y;
                memcpy(&x, a + e.Offset + 4 * c, 4);
                memcpy(&y, b + e.Offset + 4 * c, 4);
                if (!(fabsf(x - y) <= limit)) return false;
            }
        } else if (memcmp(a + e.Offset, b + e.Offset, declTypeSize(e.Type)) != 0) {
            return false;
        }
    }
    return true;
}

}  // namespace

}  // namespace d3dx

// Each group of matching vertices is replaced by its lowest-numbered vertex; unless DONOTREMOVEVERTICES is given,
// vertices no face uses any more are removed, the others keeping their order. Faces keep
// their order; the face remap is the identity.
namespace {

HRESULT weldVertices(LPD3DXMESH pMesh, DWORD Flags, const D3DXWELDEPSILONS* pEpsilons,
                     const DWORD* pAdjacencyIn, DWORD* pAdjacencyOut, DWORD* pFaceRemap,
                     LPD3DXBUFFER* ppVertexRemap) {
    if (ppVertexRemap) *ppVertexRemap = nullptr;
    if (!pMesh) return D3DERR_INVALIDCALL;
    D3DXWELDEPSILONS eps;
    if (pEpsilons) {
        eps = *pEpsilons;
    } else {
        float* all = &eps.Position;
        for (size_t i = 0; i < sizeof(eps) / sizeof(float); ++i) all[i] = 1.0e-6f;
    }
    D3DVERTEXELEMENT9 decl[MAX_FVF_DECL_SIZE];
    HRESULT hr = pMesh->GetDeclaration(decl);
    if (FAILED(hr)) return hr;
    const D3DVERTEXELEMENT9* position = d3dx::findPosition(decl);
    if (!position) return D3DERR_INVALIDCALL;
    DWORD vertexCount = pMesh->GetNumVertices(), faceCount = pMesh->GetNumFaces(), stride = pMesh->GetNumBytesPerVertex();
    std::vector<uint32_t> indices;
    if (FAILED(hr = d3dx::readIndices(pMesh, &indices))) return hr;

    std::vector<uint32_t> target(vertexCount);
    {
        d3dx::VertexLock lock(pMesh, D3DLOCK_READONLY);
        if (FAILED(lock.result())) return lock.result();
        for (uint32_t v = 0; v < vertexCount; ++v) target[v] = v;
        auto root = [&](uint32_t v) {
            while (target[v] != v) v = target[v] = target[target[v]];
            return v;
        };
        bool positionsOnly = (Flags & D3DXWELDEPSILONS_WELDALL) != 0;
        d3dx::forEachNearPair(lock.data() + position->Offset, stride, vertexCount, eps.Position, [&](uint32_t a, uint32_t b) {
            uint32_t ra = root(a), rb = root(b);
            if (ra == rb) return;
            if (!d3dx::sameVertex(lock.data() + (size_t)a * stride, lock.data() + (size_t)b * stride, decl, eps,
                                  positionsOnly))
                return;
            target[(std::max)(ra, rb)] = (std::min)(ra, rb);  // the lowest vertex of a group stands for it
        });
        for (uint32_t v = 0; v < vertexCount; ++v) target[v] = root(v);
    }
    for (uint32_t& i : indices)
        if (i < vertexCount) i = target[i];

    // keep the vertices still in use, in order
    std::vector<uint32_t> remap, newOf(vertexCount, 0xFFFFFFFFu);
    std::vector<bool> used(vertexCount, Flags & D3DXWELDEPSILONS_DONOTREMOVEVERTICES);
    for (uint32_t i : indices)
        if (i < vertexCount) used[i] = true;
    for (uint32_t v = 0; v < vertexCount; ++v)
        if (used[v]) {
            newOf[v] = (uint32_t)remap.size();
            remap.push_back(v);
        }

    std::vector<uint32_t> attributes;
    if (FAILED(hr = d3dx::readAttributes(pMesh, &attributes))) return hr;
    IDirect3DDevice9* device = nullptr;
    pMesh->GetDevice(&device);
    LPD3DXMESH welded = nullptr;
    hr = D3DXCreateMesh(faceCount, (DWORD)remap.size(), pMesh->GetOptions(), decl, device, &welded);
    if (device) device->Release();
    if (FAILED(hr)) return hr;
    {
        d3dx::VertexLock from(pMesh, D3DLOCK_READONLY), to(welded, 0);
        if (FAILED(hr = from.result()) || FAILED(hr = to.result())) {
            welded->Release();
            return hr;
        }
        for (size_t n = 0; n < remap.size(); ++n)
            memcpy(to.data() + n * stride, from.data() + (size_t)remap[n] * stride, stride);
    }
    void* indexData = nullptr;
    DWORD* attributeData = nullptr;
    if (SUCCEEDED(hr = welded->LockIndexBuffer(0, &indexData))) {
        bool use32Bit = (pMesh->GetOptions() & D3DXMESH_32BIT) != 0;
        for (size_t i = 0; i < indices.size(); ++i) {
            uint32_t n = indices[i] < vertexCount ? newOf[indices[i]] : indices[i];
            if (use32Bit) static_cast<DWORD*>(indexData)[i] = n;
            else static_cast<WORD*>(indexData)[i] = (WORD)n;
        }
        welded->UnlockIndexBuffer();
    }
    if (SUCCEEDED(hr) && SUCCEEDED(hr = welded->LockAttributeBuffer(0, &attributeData))) {
        if (!attributes.empty()) memcpy(attributeData, attributes.data(), attributes.size() * sizeof(DWORD));
        welded->UnlockAttributeBuffer();
    }
    DWORD tableSize = 0;
    pMesh->GetAttributeTable(nullptr, &tableSize);
    if (SUCCEEDED(hr) && tableSize > 0) {
        // faces stay in place; only the vertex ranges change, to the span each group now uses
        std::vector<D3DXATTRIBUTERANGE> table(tableSize);
        pMesh->GetAttributeTable(table.data(), &tableSize);
        for (D3DXATTRIBUTERANGE& r : table) {
            uint32_t low = 0xFFFFFFFFu, high = 0;
            for (DWORD f = r.FaceStart; f < r.FaceStart + r.FaceCount; ++f)
                for (int k = 0; k < 3; ++k) {
                    uint32_t old = indices[3 * f + k];
                    if (old >= vertexCount) continue;
                    uint32_t n = newOf[old];
                    low = (std::min)(low, n);
                    high = (std::max)(high, n);
                }
            r.VertexStart = low <= high ? low : 0;
            r.VertexCount = low <= high ? high - low + 1 : 0;
        }
        hr = welded->SetAttributeTable(table.data(), tableSize);
    }
    if (SUCCEEDED(hr) && ppVertexRemap && SUCCEEDED(hr = D3DXCreateBuffer((DWORD)(remap.size() * 4), ppVertexRemap)))
        memcpy((*ppVertexRemap)->GetBufferPointer(), remap.data(), remap.size() * 4);
    if (FAILED(hr)) {
        welded->Release();
        return hr;
    }
    static_cast<d3dx::Mesh*>(pMesh)->adopt(*static_cast<d3dx::Mesh*>(welded));
    welded->Release();
    if (pFaceRemap)
        for (DWORD f = 0; f < faceCount; ++f) pFaceRemap[f] = f;
    if (pAdjacencyOut) hr = pMesh->ConvertPointRepsToAdjacency(nullptr, pAdjacencyOut);
    return hr;
}

}  // namespace

HRESULT WINAPI D3DXWeldVertices(LPD3DXMESH pMesh, DWORD Flags, const D3DXWELDEPSILONS* pEpsilons,
                                const DWORD* pAdjacencyIn, DWORD* pAdjacencyOut, DWORD* pFaceRemap,
                                LPD3DXBUFFER* ppVertexRemap) {
    return d3dx::outOfMemoryAsResult([&] {
        return weldVertices(pMesh, Flags, pEpsilons, pAdjacencyIn, pAdjacencyOut, pFaceRemap, ppVertexRemap);
    });
}
