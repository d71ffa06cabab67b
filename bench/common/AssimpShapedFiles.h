// Meshes shaped as assimp writes them, made from our own grids with the `assimp` tool
// (assimp-utils): our OBJ exported by `assimp export`, which writes one vertex per face corner.
#pragma once
#include <string>

#include "BenchGrid.h"

// The grid as an OBJ file with positions, texture coordinates and normals, and one material
// without a texture in `materialPath` (so that no image is loaded).
bool writeBenchGridObj(const BenchGrid& grid, const char* path, const char* materialPath);

// Whether the assimp tool is installed; says so on standard error when it is not.
bool assimpToolThere();

// `assimp export FROM TO`, the format taken from TO's ending.
bool assimpExport(const char* from, const char* to);

// An .x file read by our reader and written again in binary by our writer: the same vertices.
bool rewriteXInBinary(const char* from, const char* to);

// A binary .x of the grid as assimp would have written it (assimp writes text .x only): the grid's
// OBJ exported by assimp to text .x, written again in binary. The files on the way are left in
// the current folder under `stem`. False (with the reason on standard error) when it cannot be made.
bool writeAssimpShapedBinaryX(const BenchGrid& grid, const std::string& stem, const char* path);
