// Adjacency and point representatives of a mesh.
#include <string.h>

#include "mesh.h"
#include "mesh_access.h"
#include "mesh_topology.h"
#include "vertex_format.h"

namespace d3dx {

HRESULT STDMETHODCALLTYPE Mesh::GenerateAdjacency(FLOAT Epsilon, DWORD* pAdjacency) {
    if (!pAdjacency) return D3DERR_INVALIDCALL;
    const D3DVERTEXELEMENT9* position = findPosition(declaration());
    if (!position) return D3DERR_INVALIDCALL;  // UpdateSemantics may have taken it away
    std::vector<uint32_t> indices;
    HRESULT hr = readIndices(this, &indices);
    if (FAILED(hr)) return hr;
    std::vector<uint32_t> reps;
    {
        VertexLock lock(this, D3DLOCK_READONLY);
        if (FAILED(lock.result())) return lock.result();
        reps = pointRepsFromPositions(reinterpret_cast<const float*>(lock.data() + position->Offset), vertexSize_,
                                      vertexCount_, Epsilon);
    }
    std::vector<uint32_t> adjacency = adjacencyFromPointReps(indices.data(), faceCount_, reps.data(), vertexCount_);
    memcpy(pAdjacency, adjacency.data(), adjacency.size() * sizeof(DWORD));
    return S_OK;
}

// Without point reps every vertex stands for itself.
HRESULT STDMETHODCALLTYPE Mesh::ConvertPointRepsToAdjacency(const DWORD* pPRep, DWORD* pAdjacency) {
    if (!pAdjacency) return D3DERR_INVALIDCALL;
    std::vector<uint32_t> indices;
    HRESULT hr = readIndices(this, &indices);
    if (FAILED(hr)) return hr;
    std::vector<uint32_t> adjacency = adjacencyFromPointReps(indices.data(), faceCount_, pPRep, vertexCount_);
    memcpy(pAdjacency, adjacency.data(), adjacency.size() * sizeof(DWORD));
    return S_OK;
}

// Without adjacency it is worked out from shared vertex numbers.
HRESULT STDMETHODCALLTYPE Mesh::ConvertAdjacencyToPointReps(const DWORD* pAdjacency, DWORD* pPRep) {
    if (!pPRep) return D3DERR_INVALIDCALL;
    std::vector<uint32_t> indices;
    HRESULT hr = readIndices(this, &indices);
    if (FAILED(hr)) return hr;
    std::vector<uint32_t> computed;
    if (!pAdjacency) {
        computed = adjacencyFromPointReps(indices.data(), faceCount_, nullptr, vertexCount_);
        pAdjacency = computed.data();
    }
    std::vector<uint32_t> reps = pointRepsFromAdjacency(indices.data(), faceCount_, pAdjacency, vertexCount_);
    memcpy(pPRep, reps.data(), reps.size() * sizeof(DWORD));
    return S_OK;
}

}  // namespace d3dx
