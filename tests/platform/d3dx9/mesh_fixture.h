// ID3DXMesh objects made from the test meshes, without a device (memory buffers).
#pragma once
#include <string.h>

#include <vector>

#include "d3dx9.h"
#include "test_meshes.h"

// Format 0x112: position, normal, one texture coordinate; the normal and texture coordinate
// carry distinct values per vertex so that moved vertices are told apart.
inline LPD3DXMESH makeMesh(const TestMesh& mesh, DWORD options = D3DXMESH_SYSTEMMEM) {
    LPD3DXMESH out = nullptr;
    // The mesh is made without a device. On failure the caller gets nullptr and has to check for
    // it.
    if (FAILED(D3DXCreateMeshFVF(mesh.faceCount(), mesh.vertexCount(), options, D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1,
                                 nullptr, &out)))
        return nullptr;
    float* v = nullptr;
    out->LockVertexBuffer(0, reinterpret_cast<void**>(&v));
    // Each vertex is 8 floats, 32 bytes: position in floats 0 to 2, normal in 3 to 5, texture
    // coordinate in 6 and 7. Vertex 3, for example, gets normal (3, -3, 0.5) and texture
    // coordinate (3/7, 0).
    for (uint32_t i = 0; i < mesh.vertexCount(); ++i, v += 8) {
        memcpy(v, &mesh.positions[3 * i], 12);
        v[3] = (float)i;
        v[4] = -(float)i;
        v[5] = 0.5f;
        v[6] = (float)i / 7.0f;
        v[7] = 1.0f - (float)i / 3.0f;
    }
    out->UnlockVertexBuffer();
    void* indices = nullptr;
    out->LockIndexBuffer(0, &indices);
    for (size_t i = 0; i < mesh.indices.size(); ++i) {
        // The index width follows the options: DWORDs when D3DXMESH_32BIT is set, WORDs otherwise.
        if (options & D3DXMESH_32BIT) static_cast<DWORD*>(indices)[i] = mesh.indices[i];
        else static_cast<WORD*>(indices)[i] = (WORD)mesh.indices[i];
    }
    out->UnlockIndexBuffer();
    DWORD* attributes = nullptr;
    out->LockAttributeBuffer(0, &attributes);
    // One attribute per face, copied as DWORDs.
    memcpy(attributes, mesh.attributes.data(), mesh.attributes.size() * sizeof(DWORD));
    out->UnlockAttributeBuffer();
    return out;
}

inline std::vector<uint32_t> meshIndices(ID3DXBaseMesh* mesh) {
    // Three indices per face are read and widened to 32 bits whatever the mesh's index width, so
    // callers compare both widths the same way.
    std::vector<uint32_t> out(mesh->GetNumFaces() * 3);
    void* data = nullptr;
    mesh->LockIndexBuffer(D3DLOCK_READONLY, &data);
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = (mesh->GetOptions() & D3DXMESH_32BIT) ? static_cast<DWORD*>(data)[i] : static_cast<WORD*>(data)[i];
    mesh->UnlockIndexBuffer();
    return out;
}

inline std::vector<BYTE> meshVertices(ID3DXBaseMesh* mesh) {
    // These are the raw bytes of every vertex in the mesh's own layout, GetNumBytesPerVertex
    // apart.
    std::vector<BYTE> out(mesh->GetNumVertices() * mesh->GetNumBytesPerVertex());
    void* data = nullptr;
    mesh->LockVertexBuffer(D3DLOCK_READONLY, &data);
    memcpy(out.data(), data, out.size());
    mesh->UnlockVertexBuffer();
    return out;
}

inline std::vector<DWORD> meshAttributes(ID3DXMesh* mesh) {
    DWORD* data = nullptr;
    mesh->LockAttributeBuffer(D3DLOCK_READONLY, &data);
    std::vector<DWORD> out(data, data + mesh->GetNumFaces());
    mesh->UnlockAttributeBuffer();
    return out;
}

inline std::vector<D3DXATTRIBUTERANGE> attributeTable(ID3DXMesh* mesh) {
    DWORD size = 0;
    // The first call only reports the number of ranges. A mesh with no table gives 0 and an empty
    // vector, and the second call is then skipped.
    mesh->GetAttributeTable(nullptr, &size);
    std::vector<D3DXATTRIBUTERANGE> table(size);
    if (size) mesh->GetAttributeTable(table.data(), &size);
    return table;
}
