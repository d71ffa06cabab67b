// Reading an X file's bytes into a Scene, and a Scene into the loaded Geometry.
#pragma once
#include <cstddef>
#include <cstdint>

#include "xfile_geometry.h"

namespace xfile {

// Header, templates (skipped), Frames with their transforms, Meshes with their parts,
// Materials referenced by name; other objects are skipped.
Status readScene(const uint8_t* data, size_t size, Scene& out);

// Every mesh of the scene merged into one: positions and normals transformed by the
// accumulated frame matrices, polygons fan-triangulated, split normals resolved. The
// scene's arrays are taken over or changed where that saves a copy: it is used up.
Status buildGeometry(Scene&& scene, Geometry& out);

// Face adjacency: three entries per triangle, the neighbour across edges 0-1, 1-2, 2-0
// (0xFFFFFFFF for none), vertices compared through their point representatives.
void computeAdjacency(const Geometry& geometry, std::vector<uint32_t>& adjacency);
// The same into three entries per triangle at adjacency.
void computeAdjacency(const Geometry& geometry, uint32_t* adjacency);
// The same over indices held elsewhere (three per triangle), with scratch's memory reused
// for the work: a vector no longer needed spares fresh memory.
void computeAdjacency(const uint32_t* indices, size_t triangles, const std::vector<uint32_t>& pointReps,
                      uint32_t* adjacency, std::vector<uint32_t>& scratch);

// The material a mesh without a material list gets.
Material defaultMaterial();

}  // namespace xfile
