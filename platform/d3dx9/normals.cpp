// D3DXComputeNormals: angle-weighted vertex normals written into the mesh's NORMAL component.
#include <string.h>

#include "mesh_access.h"
#include "out_of_memory.h"
#include "vertex_format.h"
#include "vertex_normals.h"

// With adjacency, vertices that meet across adjacent faces (their point representatives)
// share one normal; without it, each vertex sums only the faces that name it.
namespace {

std::vector<uint32_t> identityReps(DWORD vertexCount) {
    std::vector<uint32_t> reps(vertexCount);
    for (DWORD v = 0; v < vertexCount; ++v) reps[v] = v;
    return reps;
}

HRESULT computeNormals(LPD3DXBASEMESH pMesh, const DWORD* pAdjacency) {
    D3DVERTEXELEMENT9 declaration[MAX_FVF_DECL_SIZE];
    HRESULT hr = pMesh->GetDeclaration(declaration);
    if (FAILED(hr)) return hr;
    const D3DVERTEXELEMENT9* position = d3dx::findPosition(declaration);
    const D3DVERTEXELEMENT9* normal = d3dx::findElement(declaration, D3DDECLUSAGE_NORMAL, 0);
    if (!position || !normal || normal->Type != D3DDECLTYPE_FLOAT3) return D3DERR_INVALIDCALL;

    DWORD vertexCount = pMesh->GetNumVertices(), stride = pMesh->GetNumBytesPerVertex();
    std::vector<uint32_t> reps;
    if (pAdjacency) {
        reps.resize(vertexCount);
        if (FAILED(hr = pMesh->ConvertAdjacencyToPointReps(pAdjacency, reps.data()))) return hr;
    }
    // Positions and normals that share bytes are read whole before any normal is written.
    const bool apart = normal->Offset >= position->Offset + 12u || position->Offset >= normal->Offset + 12u;
    if (!apart && reps.empty()) reps = identityReps(vertexCount);
    d3dx::IndexLock indices(pMesh);
    if (FAILED(indices.result())) return indices.result();
    d3dx::VertexLock lock(pMesh, 0);
    if (FAILED(lock.result())) return lock.result();
    d3dx::writeAngleWeightedNormals(lock.data() + position->Offset, stride, vertexCount,
                                    {indices.data(), (pMesh->GetOptions() & D3DXMESH_32BIT) != 0},
                                    pMesh->GetNumFaces(), reps.empty() ? nullptr : reps.data(),
                                    lock.data() + normal->Offset, stride);
    return S_OK;
}

}  // namespace

HRESULT WINAPI D3DXComputeNormals(LPD3DXBASEMESH pMesh, const DWORD* pAdjacency) {
    if (!pMesh) return D3DERR_INVALIDCALL;
    return d3dx::outOfMemoryAsResult([&] { return computeNormals(pMesh, pAdjacency); });
}
