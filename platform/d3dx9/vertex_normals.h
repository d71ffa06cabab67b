// Vertex normals of an indexed triangle list.
#pragma once
#include <stdint.h>
#include <vector>

#include "d3dx9math.h"

namespace d3dx {

// A mesh's indices as its index buffer holds them, 16 or 32 bits each, three per face.
struct FaceIndices {
    const void* data;
    bool wide;
};

// Each face's unit normal (v1 - v0) x (v2 - v0), the front side of a clockwise face in a
// left-handed frame, weighted by the face's angle at the vertex, summed over the faces that use
// the vertex (or any vertex of the same representative) and normalised. A vertex no face uses
// gets (0, 0, 0); faces naming a vertex past the count are left out. Each normal is written as
// three floats at normals + v * normalStride, which may lie in the vertices themselves beside
// the positions: without representatives the sums are gathered there, with no memory of their own.
void writeAngleWeightedNormals(const unsigned char* positions, uint32_t positionStride, uint32_t vertexCount,
                               FaceIndices indices, uint32_t faceCount, const uint32_t* pointReps,
                               unsigned char* normals, uint32_t normalStride);

// The same normals as an array of their own.
std::vector<D3DXVECTOR3> angleWeightedNormals(const unsigned char* positions, uint32_t stride, uint32_t vertexCount,
                                              const uint32_t* indices, uint32_t faceCount,
                                              const uint32_t* pointReps);

}  // namespace d3dx
