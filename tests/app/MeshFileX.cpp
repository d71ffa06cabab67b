/*
 * Builds a system-memory D3DX mesh with position, normal and one texture coordinate, fills its
 * locked vertex and 16-bit index buffers from the vectors, and tags every face with attribute 0.
 * It then saves the mesh as a binary .x with one white material naming the texture or none.
 * Returns false if the mesh cannot be created or saved.
 */
#include "MeshFileX.h"

#include <algorithm>

bool writeMeshFileX(IDirect3DDevice9* device, const std::string& path, const std::vector<MeshFileVertex>& vertices,
                    const std::vector<WORD>& indices, const std::string& texture) {
    // Integer division drops any leftover indices that do not make a full triangle.
    const DWORD faces = static_cast<DWORD>(indices.size() / 3);
    ID3DXMesh* mesh = nullptr;
    if (FAILED(D3DXCreateMeshFVF(faces, static_cast<DWORD>(vertices.size()), D3DXMESH_SYSTEMMEM,
                                 D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1, device, &mesh)))
        return false;
    MeshFileVertex* v = nullptr;
    mesh->LockVertexBuffer(0, reinterpret_cast<void**>(&v));
    std::copy(vertices.begin(), vertices.end(), v);
    mesh->UnlockVertexBuffer();
    WORD* index = nullptr;
    mesh->LockIndexBuffer(0, reinterpret_cast<void**>(&index));
    std::copy(indices.begin(), indices.end(), index);
    mesh->UnlockIndexBuffer();
    DWORD* attributes = nullptr;
    mesh->LockAttributeBuffer(0, &attributes);
    std::fill(attributes, attributes + faces, 0u);
    mesh->UnlockAttributeBuffer();
    D3DXMATERIAL material = {};
    material.MatD3D.Diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
    // D3DXMATERIAL holds a non-const pointer. The string outlives the save because it is a
    // reference parameter.
    material.pTextureFilename = texture.empty() ? nullptr : const_cast<char*>(texture.c_str());
    const HRESULT saved = D3DXSaveMeshToXA(path.c_str(), mesh, nullptr, &material, nullptr, 1, D3DXF_FILEFORMAT_BINARY);
    mesh->Release();
    return SUCCEEDED(saved);
}
