// Meshes and models the tests open, written by the program's own writers:
// .x files through D3DXSaveMeshToXA and .3ds files through Model3dsFile.
#pragma once
#include <windows.h>
#include <d3d9.h>
#include <d3dx9.h>

#include <cstdint>
#include <string>
#include <vector>

struct TestMesh {
    std::vector<float> positions;   // x, y, z per vertex
    std::vector<float> texCoords;   // u, v per vertex
    std::vector<uint32_t> faces;    // three vertices per face
    std::vector<DWORD> attributes;  // one per face; empty means all 0
    std::vector<std::string> textures;  // one per material, "" for none
    DWORD fvf = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1;
    float specularPower = 20.0f;
};

// One triangle, positions (0,0,5) (2,0,5) (0,4,5), coordinates given.
TestMesh triangleMesh(const std::vector<float>& texCoords, const std::string& texture);

HRESULT writeMeshX(IDirect3DDevice9* device, const std::string& path, const TestMesh& mesh);

struct LoadedX {
    HRESULT result = E_FAIL;
    std::vector<float> texCoords;
    std::vector<D3DMATERIAL9> materials;
    std::vector<std::string> textures;
};
LoadedX readMeshX(IDirect3DDevice9* device, const std::string& path);

struct Model3ds {
    std::vector<float> positions;
    std::vector<float> texCoords;
    std::vector<uint32_t> faces;
    std::string texture;
    bool damaged = false;
};

bool writeModel3ds(const std::string& path, const Model3ds& model);
Model3ds readModel3ds(const std::string& path);
