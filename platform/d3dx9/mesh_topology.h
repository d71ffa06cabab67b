// Face adjacency and point representatives of an indexed triangle list.
// Edge k of face f runs from corner k to corner (k + 1) % 3; adjacency[3f + k] names the face
// across it, or kNoNeighbour.
#pragma once
#include <stdint.h>
#include <vector>

namespace d3dx {

constexpr uint32_t kNoNeighbour = 0xFFFFFFFFu;

// Each vertex's representative: the lowest-numbered vertex whose position lies within
// epsilon of it (per component), chained transitively.
std::vector<uint32_t> pointRepsFromPositions(const float* positions, uint32_t stride, uint32_t vertexCount,
                                             float epsilon);

// Faces that share an edge of representatives are neighbours. An edge used by more than two
// faces pairs them in face order, opposite windings first.
std::vector<uint32_t> adjacencyFromPointReps(const uint32_t* indices, uint32_t faceCount, const uint32_t* pointReps,
                                             uint32_t vertexCount);

// Vertices that meet across an adjacent edge share a representative, the lowest of the group.
std::vector<uint32_t> pointRepsFromAdjacency(const uint32_t* indices, uint32_t faceCount, const uint32_t* adjacency,
                                             uint32_t vertexCount);

}  // namespace d3dx
