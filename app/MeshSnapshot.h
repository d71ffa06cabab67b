// A mesh held apart from any device: its layout, vertices, faces, attributes
// and materials. The scene keeps the displayed mesh this way while its device
// objects are rebuilt, so a rebuild neither re-reads the file nor loses edits.
#pragma once
#include <windows.h>
#include <d3d9.h>
#include <d3dx9.h>

#include <string>
#include <vector>

struct SnapshotMaterial {
    D3DMATERIAL9 material;
    std::string textureFile;  // empty when the material has no texture
    bool hasTextureFile;
};

class MeshSnapshot {
public:
    bool empty() const { return faceCount == 0; }
    void clear();
    // Copies the mesh and the materials (count entries, may be null).
    bool capture(ID3DXMesh* mesh, const D3DXMATERIAL* materials, DWORD count);
    // A system-memory mesh on the device with the captured contents.
    HRESULT rebuild(IDirect3DDevice9* device, ID3DXMesh** mesh) const;

    std::vector<SnapshotMaterial> materials;

private:
    std::vector<D3DVERTEXELEMENT9> declaration;
    DWORD options = 0;
    DWORD faceCount = 0;
    DWORD vertexCount = 0;
    std::vector<BYTE> vertices;
    std::vector<BYTE> indices;
    std::vector<DWORD> attributes;
};

// A .x file read by an open command and not yet made the displayed mesh.
struct PendingMeshFile {
    ID3DXMesh* mesh = nullptr;
    ID3DXBuffer* adjacency = nullptr;
    ID3DXBuffer* materials = nullptr;
    DWORD materialCount = 0;

    bool holdsMesh() const { return mesh != nullptr; }
    void release();
};
