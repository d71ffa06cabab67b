// A mesh of the working layout (position, normal, one texture coordinate) and
// one material, written as a binary .x file through the program's own D3DX.
// Shared by the end-to-end tests and the benchmarks.
#pragma once
#include <d3d9.h>
#include <d3dx9.h>

#include <string>
#include <vector>

struct MeshFileVertex {
    float x, y, z, nx, ny, nz, u, v;
};

// Three indices a triangle; `texture` empty for an untextured material.
bool writeMeshFileX(IDirect3DDevice9* device, const std::string& path, const std::vector<MeshFileVertex>& vertices,
                    const std::vector<WORD>& indices, const std::string& texture);
