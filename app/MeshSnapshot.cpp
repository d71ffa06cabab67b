/*
 * Copies a mesh into plain byte vectors and rebuilds an equal system-memory mesh from them on a
 * device. capture records the layout, options, raw vertex, index and attribute bytes and the
 * materials; rebuild creates a mesh of the same face and vertex counts and copies the bytes back
 * in the same order. empty() reads faceCount, which capture sets only after every copy succeeds,
 * so a failed capture reads as empty. PendingMeshFile::release drops its mesh and buffers.
 */
#include "MeshSnapshot.h"

#include <cstring>

#include "InterfaceRelease.h"
#include "MeshOptions.h"

void PendingMeshFile::release() {
    releaseAndClear(mesh);
    releaseAndClear(adjacency);
    releaseAndClear(materials);
    materialCount = 0;
}

void MeshSnapshot::clear() {
    materials.clear();
    declaration.clear();
    options = 0;
    faceCount = 0;
    vertexCount = 0;
    vertices.clear();
    indices.clear();
    attributes.clear();
}

bool MeshSnapshot::capture(ID3DXMesh* mesh, const D3DXMATERIAL* source, DWORD count) {
    clear();
    if (!mesh) return false;
    D3DVERTEXELEMENT9 elements[MAX_FVF_DECL_SIZE];
    if (FAILED(mesh->GetDeclaration(elements))) return false;
    const UINT length = D3DXGetDeclLength(elements);
    // The end marker is kept too: the length excludes it, so length + 1 elements are copied.
    declaration.assign(elements, elements + length + 1);
    options = mesh->GetOptions();
    const DWORD faces = mesh->GetNumFaces();
    vertexCount = mesh->GetNumVertices();
    // The byte count follows the index size, e.g. 10 faces with 16-bit indices take 10 * 3 * 2 =
    // 60 bytes.
    const size_t indexSize = (options & D3DXMESH_32BIT) ? 4 : 2;
    vertices.resize(static_cast<size_t>(vertexCount) * mesh->GetNumBytesPerVertex());
    indices.resize(static_cast<size_t>(faces) * 3 * indexSize);
    attributes.resize(faces);

    void* data = nullptr;
    // The comma expression clears what was copied so far, then returns false.
    if (FAILED(mesh->LockVertexBuffer(D3DLOCK_READONLY, &data))) return clear(), false;
    if (!vertices.empty()) std::memcpy(vertices.data(), data, vertices.size());
    mesh->UnlockVertexBuffer();
    if (FAILED(mesh->LockIndexBuffer(D3DLOCK_READONLY, &data))) return clear(), false;
    if (!indices.empty()) std::memcpy(indices.data(), data, indices.size());
    mesh->UnlockIndexBuffer();
    DWORD* ids = nullptr;
    if (FAILED(mesh->LockAttributeBuffer(D3DLOCK_READONLY, &ids))) return clear(), false;
    if (!attributes.empty()) std::memcpy(attributes.data(), ids, attributes.size() * sizeof(DWORD));
    mesh->UnlockAttributeBuffer();

    for (DWORD i = 0; source && i < count; ++i) {
        SnapshotMaterial kept;
        kept.material = source[i].MatD3D;
        kept.hasTextureFile = source[i].pTextureFilename != nullptr;
        if (kept.hasTextureFile) kept.textureFile = source[i].pTextureFilename;
        materials.push_back(kept);
    }
    // Set last, so the snapshot stays empty until every buffer is copied.
    faceCount = faces;
    return true;
}

HRESULT MeshSnapshot::rebuild(IDirect3DDevice9* device, ID3DXMesh** mesh) const {
    if (!mesh) return E_POINTER;
    *mesh = nullptr;
    if (empty()) return E_FAIL;
    ID3DXMesh* made = nullptr;
    // The pool flags become system memory, while D3DXMESH_32BIT is kept, so the index size matches
    // the captured bytes.
    HRESULT result = D3DXCreateMesh(faceCount, vertexCount, SystemMemoryOptions(options),
                                    declaration.data(), device, &made);
    if (FAILED(result)) return result;
    void* data = nullptr;
    // Each lock runs only after the earlier ones succeeded; result carries the first failure.
    if (SUCCEEDED(result = made->LockVertexBuffer(0, &data))) {
        if (!vertices.empty()) std::memcpy(data, vertices.data(), vertices.size());
        made->UnlockVertexBuffer();
    }
    if (SUCCEEDED(result) && SUCCEEDED(result = made->LockIndexBuffer(0, &data))) {
        if (!indices.empty()) std::memcpy(data, indices.data(), indices.size());
        made->UnlockIndexBuffer();
    }
    DWORD* ids = nullptr;
    if (SUCCEEDED(result) && SUCCEEDED(result = made->LockAttributeBuffer(0, &ids))) {
        if (!attributes.empty()) std::memcpy(ids, attributes.data(), attributes.size() * sizeof(DWORD));
        made->UnlockAttributeBuffer();
    }
    // A partly filled mesh is released, and *mesh stays null.
    if (FAILED(result)) {
        made->Release();
        return result;
    }
    *mesh = made;
    return S_OK;
}
