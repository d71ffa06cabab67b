/*
 * Checks planOptimize, which turns a mesh's indices and attributes into a plan without touching
 * vertex data. The plan holds reordered indices and attributes, a face remap, a vertex remap and
 * per-attribute groups. Every flag combination in kFlagCases runs on every mesh from meshes(), and
 * the plan is checked against its input. The remaps must reproduce each original face in corner
 * order, and sorting options must leave attributes ordered and fully grouped. Options that neither
 * move nor compact vertices must keep the identity vertex remap. Further tests cover splitting per
 * attribute, compaction and FIFO cache efficiency.
 */
#include <gtest/gtest.h>
#include <numeric>
#include <set>

#include "d3dx9/optimize_plan.h"
#include "test_meshes.h"

namespace {

struct FlagCase {
    const char* name;
    d3dx::OptimizeOptions options;
};

// Arguments follow the field order compact, attributeSort, vertexCache, stripReorder,
// ignoreVertices, doNotSplit.
d3dx::OptimizeOptions make(bool compact, bool sort, bool cache, bool strip, bool ignore, bool noSplit) {
    d3dx::OptimizeOptions o;
    o.compact = compact;
    o.attributeSort = sort;
    o.vertexCache = cache;
    o.stripReorder = strip;
    o.ignoreVertices = ignore;
    o.doNotSplit = noSplit;
    return o;
}

// Some cases set more than their names say: both the vertexcache compact and the vertexcache
// donotsplit cases also sort by attribute.
const FlagCase kFlagCases[] = {
    {"none", make(false, false, false, false, false, false)},
    {"compact", make(true, false, false, false, false, false)},
    {"attrsort", make(false, true, false, false, false, false)},
    {"attrsort compact", make(true, true, false, false, false, false)},
    {"vertexcache", make(false, false, true, false, false, false)},
    {"vertexcache compact", make(true, true, true, false, false, false)},
    {"vertexcache donotsplit", make(false, true, true, false, false, true)},
    {"stripreorder", make(false, false, false, true, false, false)},
    {"stripreorder ignoreverts", make(false, false, false, true, true, false)},
    {"vertexcache ignoreverts", make(true, false, true, false, true, false)},
};

std::vector<TestMesh> meshes() {
    TestMesh withUnused = gridMesh(4, 3, 2);
    withUnused.name += " with two unused vertices";
    // Two vertices go ahead of the grid and every index is shifted by 2, so vertices 0 and 1 are
    // used by no face.
    withUnused.positions.insert(withUnused.positions.begin(), {9, 9, 9, 8, 8, 8});
    for (uint32_t& i : withUnused.indices) i += 2;
    return {gridMesh(9, 6, 3), boxMesh(3, 4), boxMesh(2), withUnused};
}

// Simulated FIFO cache misses per face.
double missesPerFace(const std::vector<uint32_t>& indices, size_t cacheSize) {
    // A hit leaves the cache order alone; a miss appends the vertex and evicts the oldest once
    // more than cacheSize are held. For example, 0,1,2,2,1,3 gives 4 misses over 2 faces, or 2.0.
    std::vector<uint32_t> cache;
    size_t misses = 0;
    for (uint32_t v : indices) {
        if (std::find(cache.begin(), cache.end(), v) != cache.end()) continue;
        ++misses;
        cache.push_back(v);
        if (cache.size() > cacheSize) cache.erase(cache.begin());
    }
    return (double)misses / (indices.size() / 3);
}

}  // namespace

TEST(OptimizePlan, RemapsAgreeWithTheOutput) {
    for (const TestMesh& mesh : meshes()) {
        for (const FlagCase& c : kFlagCases) {
            std::string name = mesh.name + " / " + c.name;
            d3dx::OptimizePlan plan;
            ASSERT_EQ(d3dx::planOptimize(mesh.indices.data(), mesh.attributes.data(), mesh.faceCount(),
                                         mesh.vertexCount(), c.options, &plan),
                      d3dx::OptimizeFailure::None)
                << name;
            // every face's vertices are the remapped originals, in the same corner order
            ASSERT_EQ(plan.faceRemap.size(), mesh.faceCount()) << name;
            std::vector<uint32_t> sorted = plan.faceRemap;
            std::sort(sorted.begin(), sorted.end());
            std::vector<uint32_t> identity(mesh.faceCount());
            std::iota(identity.begin(), identity.end(), 0u);
            EXPECT_EQ(sorted, identity) << name << ": face remap is a permutation";
            for (uint32_t n = 0; n < plan.faceRemap.size(); ++n) {
                uint32_t old = plan.faceRemap[n];
                // Output face n must carry the attribute and, through vertexRemap, the corners of
                // input face faceRemap[n].
                EXPECT_EQ(plan.attributes[n], mesh.attributes[old]) << name << " face " << n;
                for (int k = 0; k < 3; ++k) {
                    uint32_t v = plan.indices[3 * n + k];
                    // Plan indices address the new vertex list, whose entries name input vertices
                    // through vertexRemap.
                    ASSERT_LT(v, plan.vertexRemap.size()) << name;
                    EXPECT_EQ(plan.vertexRemap[v], mesh.indices[3 * old + k]) << name << " face " << n << " corner " << k;
                }
            }
            for (uint32_t v : plan.vertexRemap) EXPECT_LT(v, mesh.vertexCount()) << name;

            // Any of these three options orders faces by attribute, and the groups together must
            // cover every face.
            bool sortsFaces = c.options.attributeSort || c.options.vertexCache || c.options.stripReorder;
            if (sortsFaces) {
                EXPECT_TRUE(std::is_sorted(plan.attributes.begin(), plan.attributes.end())) << name;
                uint32_t faces = 0;
                for (auto& g : plan.groups) faces += g.faceCount;
                EXPECT_EQ(faces, mesh.faceCount()) << name;
            } else {
                EXPECT_TRUE(plan.groups.empty()) << name;
            }
            // Vertices stay in place unless a cache or strip reorder may move them, or compaction
            // runs without ignoreVertices.
            bool movesVertices = !c.options.ignoreVertices && (c.options.vertexCache || c.options.stripReorder);
            if (!movesVertices && !(c.options.compact && !c.options.ignoreVertices)) {
                std::vector<uint32_t> same(mesh.vertexCount());
                std::iota(same.begin(), same.end(), 0u);
                EXPECT_EQ(plan.vertexRemap, same) << name << ": vertices stay where they were";
            }
        }
    }
}

TEST(OptimizePlan, SplittingGivesEachAttributeItsOwnVertices) {
    TestMesh mesh = boxMesh(3, 6);  // every side its own attribute: edge vertices are shared
    d3dx::OptimizePlan split, whole;
    d3dx::planOptimize(mesh.indices.data(), mesh.attributes.data(), mesh.faceCount(), mesh.vertexCount(),
                       make(false, true, true, false, false, false), &split);
    d3dx::planOptimize(mesh.indices.data(), mesh.attributes.data(), mesh.faceCount(), mesh.vertexCount(),
                       make(false, true, true, false, false, true), &whole);
    EXPECT_EQ(split.vertexRemap.size(), 6u * 16u) << "each side keeps a 4x4 grid of its own";
    // With doNotSplit, edge vertices stay shared, so the plan keeps the mesh's own vertex count.
    EXPECT_EQ(whole.vertexRemap.size(), mesh.vertexCount());
    uint32_t next = 0;
    for (auto& g : split.groups) {
        // Groups lay their vertex ranges end to end from 0, in group order.
        EXPECT_EQ(g.vertexStart, next) << "attribute " << g.attributeId;
        next += g.vertexCount;
    }
    EXPECT_EQ(next, split.vertexRemap.size());
}

TEST(OptimizePlan, CompactDropsUnusedVerticesAndOutOfRangeFaces) {
    TestMesh mesh = gridMesh(2, 1);  // vertices 0..5
    mesh.positions.insert(mesh.positions.end(), {7, 7, 7});  // vertex 6 unused
    // A fifth face names vertex 99, well past the 7 vertices.
    mesh.indices.insert(mesh.indices.end(), {0, 1, 99});
    mesh.attributes.push_back(0);
    d3dx::OptimizePlan plan;
    // Without compact, the out-of-range face is an error.
    EXPECT_EQ(d3dx::planOptimize(mesh.indices.data(), mesh.attributes.data(), mesh.faceCount(), mesh.vertexCount(),
                                 make(false, true, false, false, false, false), &plan),
              d3dx::OptimizeFailure::IndexOutOfRange);
    ASSERT_EQ(d3dx::planOptimize(mesh.indices.data(), mesh.attributes.data(), mesh.faceCount(), mesh.vertexCount(),
                                 make(true, true, false, false, false, false), &plan),
              d3dx::OptimizeFailure::None);
    // With compact, the bad face is dropped, leaving the four grid faces in order, and unused
    // vertex 6 disappears from the remap.
    EXPECT_EQ(plan.faceRemap, (std::vector<uint32_t>{0, 1, 2, 3}));
    EXPECT_EQ(plan.vertexRemap, (std::vector<uint32_t>{0, 1, 2, 3, 4, 5}));
}

TEST(OptimizePlan, VertexCacheOrderBeatsRowOrder) {
    TestMesh mesh = gridMesh(60, 60);
    d3dx::OptimizePlan plan;
    d3dx::planOptimize(mesh.indices.data(), mesh.attributes.data(), mesh.faceCount(), mesh.vertexCount(),
                       make(false, true, true, false, false, false), &plan);
    // A 16-entry FIFO over 60 × 60 cells, or 7200 faces, first in row order and then in plan
    // order.
    double before = missesPerFace(mesh.indices, 16), after = missesPerFace(plan.indices, 16);
    // The absolute bound makes the plan good in its own right, not only better than row order.
    EXPECT_LT(after, 0.8) << "before " << before;
    EXPECT_LT(after, before);
}
