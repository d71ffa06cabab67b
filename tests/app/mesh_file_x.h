// A mesh of the working layout (position, normal, one texture coordinate) and
// its materials, written as a binary .x file through the program's own D3DX.
// Shared by the end-to-end tests and the benchmarks.
#pragma once
#include <d3d9.h>
#include <d3dx9.h>

#include <string>
#include <vector>

struct MeshFileVertex {
    float x, y, z, nx, ny, nz, u, v;
};

struct MeshFileMaterial {
    D3DMATERIAL9 colours;
    std::string texture;  // empty for none
};

// Three indices a triangle; one white material, `texture` empty for an untextured one.
bool writeMeshFileX(IDirect3DDevice9* device, const std::string& path, const std::vector<MeshFileVertex>& vertices,
                    const std::vector<WORD>& indices, const std::string& texture);
// The same with these materials; `attributes` gives each face its material (all 0 when empty).
bool writeMeshFileX(IDirect3DDevice9* device, const std::string& path, const std::vector<MeshFileVertex>& vertices,
                    const std::vector<WORD>& indices, const std::vector<MeshFileMaterial>& materials,
                    const std::vector<DWORD>& attributes);
