// The face and vertex order of an optimised mesh, worked out on plain arrays.
// How vertices move and split is written down in docs/d3dx-mesh-notes.md.
#pragma once
#include <stdint.h>
#include <vector>

namespace d3dx {

struct OptimizeOptions {
    bool compact = false;       // drop unused vertices and faces with an index out of range
    bool attributeSort = false;
    bool vertexCache = false;   // implies attributeSort
    bool stripReorder = false;  // implies attributeSort
    bool ignoreVertices = false;
    bool doNotSplit = false;
    uint32_t cacheSize = 16;
};

struct AttributeGroup {
    uint32_t attributeId;
    uint32_t faceStart, faceCount;
    uint32_t vertexStart, vertexCount;
};

struct OptimizePlan {
    std::vector<uint32_t> faceRemap;    // new face -> old face
    std::vector<uint32_t> vertexRemap;  // new vertex -> old vertex
    std::vector<uint32_t> indices;      // three per new face, new vertex numbers
    std::vector<uint32_t> attributes;   // one per new face
    std::vector<AttributeGroup> groups; // filled when the faces end up sorted by attribute
};

enum class OptimizeFailure { None, IndexOutOfRange };

// The plan's arrays are refilled, keeping their room.
OptimizeFailure planOptimize(const uint32_t* indices, const uint32_t* attributes, uint32_t faceCount,
                             uint32_t vertexCount, const OptimizeOptions& options, OptimizePlan* plan);

// Attribute groups of faces already sorted by attribute (vertex ranges from min to max used).
// Each run of faces of one attribute is a group; its vertex range is worked out in locals that
// the indices cannot alias.
template <typename Index>
void attributeGroupsOf(const Index* indices, const uint32_t* attributes, uint32_t faceCount,
                       std::vector<AttributeGroup>* out) {
    std::vector<AttributeGroup>& groups = *out;
    groups.clear();
    for (uint32_t f = 0; f < faceCount;) {
        const uint32_t attribute = attributes[f], first = f;
        uint32_t low = indices[3 * (size_t)f], high = low;
        for (; f < faceCount && attributes[f] == attribute; ++f)
            for (int k = 0; k < 3; ++k) {
                const uint32_t v = indices[3 * (size_t)f + k];
                low = v < low ? v : low;
                high = v > high ? v : high;
            }
        groups.push_back({attribute, first, f - first, low, high - low + 1});
    }
}

// Adjacency of the optimised faces from the adjacency of the original ones.
std::vector<uint32_t> remapAdjacency(const std::vector<uint32_t>& adjacency, const std::vector<uint32_t>& faceRemap,
                                     uint32_t oldFaceCount);

}  // namespace d3dx
