// The meshes the benchmarks load: a grid of columns x rows vertices with two triangles per cell
// (flat, or bent into a sphere), written as the files the readers take.
#pragma once
#include <stdint.h>

#include <vector>

struct BenchGrid {
    int columns, rows;
    std::vector<float> positions, normals, texCoords;  // per vertex: 3, 3 and 2 floats
    std::vector<uint32_t> faces;                       // three indices per face
};

// Two triangles for each cell of the first faceRows rows of cells of a grid of columns x rows
// vertices (vertex r * columns + c), three indices per face.
std::vector<uint32_t> gridCellFaces(int columns, int faceRows);

// Faces cover the first faceRows rows of cells (all of them when faceRows is negative).
BenchGrid makeBenchGrid(int columns, int rows, int faceRows = -1);

// A sphere of radius 1 about the origin: `rows` rings from pole to pole of `columns` vertices each,
// the first and last column meeting at the texture's seam; normals point outwards, texture
// coordinates run across the columns and down the rings, and every face has area.
BenchGrid makeBenchSphere(int columns, int rows);

// Writes the grid as a one-object .3ds file through the program's writer, with one material
// naming the texture (none when texture is null). False when the file could not be written.
bool writeBenchGrid3ds(const BenchGrid& grid, const char* path, const char* texture);
