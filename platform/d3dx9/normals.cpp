// D3DXComputeNormals: angle-weighted vertex normals written into the mesh's NORMAL component.
#include <string.h>

#include "mesh_access.h"
#include "out_of_memory.h"
#include "vertex_format.h"
#include "vertex_normals.h"

// With adjacency, vertices that meet across adjacent faces (their point representatives)
// share one normal; without it, each vertex sums only the faces that name it.
namespace {

HRESULT computeNormals(LPD3DXBASEMESH pMesh, const DWORD* pAdjacency) {
    D3DVERTEXELEMENT9 declaration[MAX_FVF_DECL_SIZE];
    HRESULT hr = pMesh->GetDeclaration(declaration);
    if (FAILED(hr)) return hr;
    const D3DVERTEXELEMENT9* position = d3dx::findPosition(declaration);
    const D3DVERTEXELEMENT9* normal = d3dx::findElement(declaration, D3DDECLUSAGE_NORMAL, 0);
    if (!position || !normal || normal->Type != D3DDECLTYPE_FLOAT3) return D3DERR_INVALIDCALL;

    std::vector<uint32_t> indices;
    if (FAILED(hr = d3dx::readIndices(pMesh, &indices))) return hr;
    DWORD vertexCount = pMesh->GetNumVertices(), stride = pMesh->GetNumBytesPerVertex();
    std::vector<uint32_t> reps;
    if (pAdjacency) {
        reps.resize(vertexCount);
        if (FAILED(hr = pMesh->ConvertAdjacencyToPointReps(pAdjacency, reps.data()))) return hr;
    }
    d3dx::VertexLock lock(pMesh, 0);
    if (FAILED(lock.result())) return lock.result();
    std::vector<D3DXVECTOR3> normals =
        d3dx::angleWeightedNormals(lock.data() + position->Offset, stride, vertexCount, indices.data(),
                                   pMesh->GetNumFaces(), reps.empty() ? nullptr : reps.data());
    for (DWORD v = 0; v < vertexCount; ++v)
        memcpy(lock.data() + (size_t)v * stride + normal->Offset, &normals[v], sizeof(D3DXVECTOR3));
    return S_OK;
}

}  // namespace

HRESULT WINAPI D3DXComputeNormals(LPD3DXBASEMESH pMesh, const DWORD* pAdjacency) {
    if (!pMesh) return D3DERR_INVALIDCALL;
    return d3dx::outOfMemoryAsResult([&] { return computeNormals(pMesh, pAdjacency); });
}
