/*
 * Exercises the topology helpers directly on fixture meshes. Adjacency is built from point
 * representatives, and point representatives are built from positions within a tolerance and
 * recovered from adjacency; angle-weighted vertex normals are checked as well. Adjacency holds
 * three entries per face: the neighbour across each edge, or kNoNeighbour on a border.
 */
#include <gtest/gtest.h>
#include <math.h>

#include "d3dx9/mesh_topology.h"
#include "d3dx9/vertex_normals.h"
#include "test_meshes.h"

using d3dx::kNoNeighbour;

TEST(MeshTopology, AdjacencyOfAQuadAndAClosedBox) {
    TestMesh quad = gridMesh(1, 1);
    auto adjacency = d3dx::adjacencyFromPointReps(quad.indices.data(), 2, nullptr, quad.vertexCount());
    // face 0 = (0, 2, 1): its edge 2 -> 1 (corner 1) meets face 1 = (1, 2, 3) edge 1 -> 2 (corner 0)
    EXPECT_EQ(adjacency, (std::vector<uint32_t>{kNoNeighbour, 1, kNoNeighbour, 0, kNoNeighbour, kNoNeighbour}));

    TestMesh box = boxMesh(2);
    auto boxAdjacency = d3dx::adjacencyFromPointReps(box.indices.data(), box.faceCount(), nullptr, box.vertexCount());
    for (uint32_t f = 0; f < box.faceCount(); ++f)
        for (int k = 0; k < 3; ++k) {
            uint32_t g = boxAdjacency[3 * f + k];
            ASSERT_NE(g, kNoNeighbour) << "face " << f << " edge " << k << ": a closed box has no border";
            // Each neighbour g must list f among its own three entries.
            EXPECT_NE(std::find(&boxAdjacency[3 * g], &boxAdjacency[3 * g] + 3, f), &boxAdjacency[3 * g] + 3)
                << "adjacency is symmetric";
        }
}

TEST(MeshTopology, PointRepsJoinCopiesAtOnePosition) {
    // two triangles with their own copies of the shared edge's vertices
    std::vector<float> positions = {0, 0, 0, 0, 1, 0, 1, 0, 0, 1, 0, 0.0005f, 0, 1, 0, 1, 1, 0};
    std::vector<uint32_t> indices = {0, 1, 2, 3, 4, 5};
    auto exact = d3dx::pointRepsFromPositions(positions.data(), 12, 6, 0.0f);
    // With zero tolerance only vertex 4 joins vertex 1; every other vertex represents itself.
    EXPECT_EQ(exact, (std::vector<uint32_t>{0, 1, 2, 3, 1, 5}));
    auto loose = d3dx::pointRepsFromPositions(positions.data(), 12, 6, 0.001f);
    // A tolerance of 0.001 exceeds the 0.0005 gap, so vertex 3 also joins vertex 2.
    EXPECT_EQ(loose, (std::vector<uint32_t>{0, 1, 2, 2, 1, 5}));
    auto adjacency = d3dx::adjacencyFromPointReps(indices.data(), 2, loose.data(), 6);
    // Under these representatives, face 1's edge 3 -> 4 becomes 2 -> 1 and meets face 0's edge 1
    // -> 2 at corner 1.
    EXPECT_EQ(adjacency, (std::vector<uint32_t>{kNoNeighbour, 1, kNoNeighbour, 0, kNoNeighbour, kNoNeighbour}));
    auto reps = d3dx::pointRepsFromAdjacency(indices.data(), 2, adjacency.data(), 6);
    // Going back from adjacency recovers the same representatives.
    EXPECT_EQ(reps, loose);
}

TEST(VertexNormals, AngleWeightingIsSymmetricAtABoxCorner) {
    TestMesh box = boxMesh(1);
    auto normals = d3dx::angleWeightedNormals(reinterpret_cast<const unsigned char*>(box.positions.data()), 12,
                                              box.vertexCount(), box.indices.data(), box.faceCount(), nullptr);
    for (uint32_t v = 0; v < box.vertexCount(); ++v) {
        // outward diagonal of the corner
        for (int c = 0; c < 3; ++c) {
            // Each corner normal points along the corner's outward diagonal, about ±0.577 per
            // component, with the sign set by which side of 0.5 the coordinate lies.
            float want = (box.positions[3 * v + c] > 0.5f ? 1.0f : -1.0f) / sqrtf(3.0f);
            EXPECT_NEAR(normals[v][c], want, 1e-5f) << "vertex " << v << " component " << c;
        }
    }
    TestMesh grid = gridMesh(2, 2);
    auto flat = d3dx::angleWeightedNormals(reinterpret_cast<const unsigned char*>(grid.positions.data()), 12,
                                           grid.vertexCount(), grid.indices.data(), grid.faceCount(), nullptr);
    for (auto& n : flat) EXPECT_EQ(n, D3DXVECTOR3(0, 0, -1)) << "clockwise faces seen from -z";
}
