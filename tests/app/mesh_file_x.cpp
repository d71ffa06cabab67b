/*
 * Writes test meshes as binary .x files through D3DX. A system-memory mesh in the position, normal
 * and one-coordinate layout is filled from the caller's vectors, its faces are given materials,
 * and it is saved with D3DXSaveMeshToXA. The one-texture overload wraps the general one with a
 * single white material and no attributes.
 */
#include "mesh_file_x.h"

#include <algorithm>

bool writeMeshFileX(IDirect3DDevice9* device, const std::string& path, const std::vector<MeshFileVertex>& vertices,
                    const std::vector<WORD>& indices, const std::string& texture) {
    MeshFileMaterial white = {};
    white.colours.Diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
    white.texture = texture;
    return writeMeshFileX(device, path, vertices, indices, {white}, {});
}

bool writeMeshFileX(IDirect3DDevice9* device, const std::string& path, const std::vector<MeshFileVertex>& vertices,
                    const std::vector<WORD>& indices, const std::vector<MeshFileMaterial>& materials,
                    const std::vector<DWORD>& attributes) {
    const DWORD faces = static_cast<DWORD>(indices.size() / 3);
    ID3DXMesh* mesh = nullptr;
    if (FAILED(D3DXCreateMeshFVF(faces, static_cast<DWORD>(vertices.size()), D3DXMESH_SYSTEMMEM,
                                 D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1, device, &mesh)))
        return false;
    MeshFileVertex* v = nullptr;
    mesh->LockVertexBuffer(0, reinterpret_cast<void**>(&v));
    // Copied as raw vertices: MeshFileVertex's eight floats follow the FVF order of position,
    // normal and coordinate.
    std::copy(vertices.begin(), vertices.end(), v);
    mesh->UnlockVertexBuffer();
    WORD* index = nullptr;
    mesh->LockIndexBuffer(0, reinterpret_cast<void**>(&index));
    std::copy(indices.begin(), indices.end(), index);
    mesh->UnlockIndexBuffer();
    DWORD* ids = nullptr;
    mesh->LockAttributeBuffer(0, &ids);
    // Zeroed first, so faces past the end of `attributes` take material 0. At most `faces` entries
    // are copied.
    std::fill(ids, ids + faces, 0u);
    std::copy(attributes.begin(), attributes.begin() + std::min<size_t>(attributes.size(), faces), ids);
    mesh->UnlockAttributeBuffer();
    std::vector<D3DXMATERIAL> written;
    for (const MeshFileMaterial& m : materials) {
        D3DXMATERIAL material = {};
        material.MatD3D = m.colours;
        // An empty name is written as no texture.
        material.pTextureFilename = m.texture.empty() ? nullptr : const_cast<char*>(m.texture.c_str());
        written.push_back(material);
    }
    const HRESULT saved = D3DXSaveMeshToXA(path.c_str(), mesh, nullptr, written.data(), nullptr,
                                           static_cast<DWORD>(written.size()), D3DXF_FILEFORMAT_BINARY);
    // The mesh is released whether or not the save succeeded.
    mesh->Release();
    return SUCCEEDED(saved);
}
