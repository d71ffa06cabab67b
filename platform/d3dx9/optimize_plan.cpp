// Face sorting and vertex renumbering for Optimize and OptimizeInplace.
#include <algorithm>
#include <numeric>

#include "optimize_plan.h"
#include "mesh_topology.h"
#include "strips.h"
#include "vertex_cache_order.h"

namespace d3dx {

namespace {

constexpr uint32_t kUnassigned = 0xFFFFFFFFu;

// Reorders the faces of one attribute group for the cache or for strips.
void reorderGroup(const uint32_t* indices, const OptimizeOptions& options, uint32_t vertexCount,
                  std::vector<uint32_t>::iterator begin, std::vector<uint32_t>::iterator end,
                  std::vector<uint32_t>* localOf) {
    std::vector<uint32_t> local;
    local.reserve((end - begin) * 3);
    std::vector<uint32_t> used;
    for (auto it = begin; it != end; ++it) {
        for (int k = 0; k < 3; ++k) {
            uint32_t v = indices[3 * *it + k];
            if ((*localOf)[v] == kUnassigned) {
                (*localOf)[v] = (uint32_t)used.size();
                used.push_back(v);
            }
            local.push_back((*localOf)[v]);
        }
    }
    std::vector<uint32_t> order = options.vertexCache
                                      ? vertexCacheFaceOrder(local, (uint32_t)used.size(), options.cacheSize)
                                      : stripFaceOrder(local);
    std::vector<uint32_t> faces(begin, end);
    for (size_t i = 0; i < order.size(); ++i) begin[i] = faces[order[i]];
    for (uint32_t v : used) (*localOf)[v] = kUnassigned;
}

}  // namespace

OptimizeFailure planOptimize(const uint32_t* indices, const uint32_t* attributes, uint32_t faceCount,
                             uint32_t vertexCount, const OptimizeOptions& options, OptimizePlan* plan) {
    const bool reorderFaces = options.vertexCache || options.stripReorder;
    const bool sortByAttribute = options.attributeSort || reorderFaces;

    std::vector<uint32_t>& faces = plan->faceRemap;
    faces.clear();
    faces.reserve(faceCount);
    for (uint32_t f = 0; f < faceCount; ++f) {
        bool inRange = indices[3 * f] < vertexCount && indices[3 * f + 1] < vertexCount && indices[3 * f + 2] < vertexCount;
        if (inRange) faces.push_back(f);
        else if (!options.compact) return OptimizeFailure::IndexOutOfRange;
    }

    auto byAttribute = [&](uint32_t a, uint32_t b) { return attributes[a] < attributes[b]; };
    if (sortByAttribute && !std::is_sorted(faces.begin(), faces.end(), byAttribute))
        std::stable_sort(faces.begin(), faces.end(), byAttribute);

    if (reorderFaces) {
        std::vector<uint32_t> localOf(vertexCount, kUnassigned);
        for (size_t begin = 0; begin < faces.size();) {
            size_t end = begin;
            while (end < faces.size() && attributes[faces[end]] == attributes[faces[begin]]) ++end;
            reorderGroup(indices, options, vertexCount, faces.begin() + begin, faces.begin() + end, &localOf);
            begin = end;
        }
    }

    // Vertex numbering: see docs/d3dx-mesh-notes.md.
    std::vector<uint32_t>& remap = plan->vertexRemap;
    remap.clear();
    std::vector<uint32_t> newOf;
    plan->indices.resize(faces.size() * 3);
    if (options.ignoreVertices || !(reorderFaces || options.compact)) {
        remap.resize(vertexCount);
        std::iota(remap.begin(), remap.end(), 0u);
        for (size_t i = 0; i < faces.size(); ++i)
            for (int k = 0; k < 3; ++k) plan->indices[3 * i + k] = indices[3 * faces[i] + k];
    } else if (!reorderFaces) {
        // compact only: used vertices keep their relative order
        newOf.assign(vertexCount, kUnassigned);
        std::vector<bool> used(vertexCount, false);
        for (uint32_t f : faces)
            for (int k = 0; k < 3; ++k) used[indices[3 * f + k]] = true;
        for (uint32_t v = 0; v < vertexCount; ++v)
            if (used[v]) {
                newOf[v] = (uint32_t)remap.size();
                remap.push_back(v);
            }
        for (size_t i = 0; i < faces.size(); ++i)
            for (int k = 0; k < 3; ++k) plan->indices[3 * i + k] = newOf[indices[3 * faces[i] + k]];
    } else {
        // first use in the new face order; a vertex reached again from a later attribute group
        // is copied unless splitting is off
        newOf.assign(vertexCount, kUnassigned);
        std::vector<uint32_t> groupOf(vertexCount, kUnassigned), newInGroup(vertexCount, kUnassigned);
        uint32_t group = 0;
        for (size_t i = 0; i < faces.size(); ++i) {
            if (i > 0 && attributes[faces[i]] != attributes[faces[i - 1]]) ++group;
            for (int k = 0; k < 3; ++k) {
                uint32_t v = indices[3 * faces[i] + k];
                uint32_t n;
                if (groupOf[v] == group) {
                    n = newInGroup[v];
                } else if (newOf[v] == kUnassigned || !options.doNotSplit) {
                    n = (uint32_t)remap.size();
                    remap.push_back(v);
                    if (newOf[v] == kUnassigned) newOf[v] = n;
                    groupOf[v] = group;
                    newInGroup[v] = n;
                } else {
                    n = newOf[v];
                    groupOf[v] = group;
                    newInGroup[v] = n;
                }
                plan->indices[3 * i + k] = n;
            }
        }
        if (!options.compact)
            for (uint32_t v = 0; v < vertexCount; ++v)
                if (newOf[v] == kUnassigned) remap.push_back(v);
    }

    plan->attributes.resize(faces.size());
    for (size_t i = 0; i < faces.size(); ++i) plan->attributes[i] = attributes[faces[i]];
    plan->groups.clear();
    if (sortByAttribute)
        attributeGroupsOf(plan->indices.data(), plan->attributes.data(), (uint32_t)faces.size(), &plan->groups);
    return OptimizeFailure::None;
}

std::vector<uint32_t> remapAdjacency(const std::vector<uint32_t>& adjacency, const std::vector<uint32_t>& faceRemap,
                                     uint32_t oldFaceCount) {
    std::vector<uint32_t> newOfFace(oldFaceCount, kNoNeighbour);
    for (uint32_t n = 0; n < faceRemap.size(); ++n) newOfFace[faceRemap[n]] = n;
    std::vector<uint32_t> out(faceRemap.size() * 3, kNoNeighbour);
    for (uint32_t n = 0; n < faceRemap.size(); ++n)
        for (int k = 0; k < 3; ++k) {
            uint32_t old = adjacency[3 * faceRemap[n] + k];
            out[3 * n + k] = old < oldFaceCount ? newOfFace[old] : kNoNeighbour;
        }
    return out;
}

}  // namespace d3dx
